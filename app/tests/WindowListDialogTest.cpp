#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "MainFrameCloseSupport.h"
#include "dialogs/CWindowListDialog.h"
#include "platform/core/Codes.h"
#include "platform/windows/Window.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

// Six views a to f (paths in that order); the window list over them.
class WindowListDialogTest : public test::CloseFixture {
protected:
    void OpenList() {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32891, 0);
        plat::test::Drain();
        dialog = m_frame->WindowListDialog();
        ASSERT_NE(dialog, nullptr);
        list = dialog->List();
        ASSERT_NE(list, nullptr);
    }
    std::string Lines() const {
        std::string lines;
        for (CFileView* view : list->views)
            lines += const_cast<WindowListDialogTest*>(this)->names[view->GetHwnd().Value()];
        return lines;
    }
    std::string Selected() const {
        std::string selected;
        for (int64_t line : list->GetSelectedLines()) selected += std::to_string(line);
        return selected;
    }
    char Active() {
        // The dialog holds the focus: the view brought to the front last.
        CFileView* view = m_frame->GetActiveView(true);
        return view ? names[view->GetHwnd().Value()] : '-';
    }
    void Click(int64_t line) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = line;
        list->HandleListEvent(event);
    }
    void Button(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::WParam(id), 0);
        plat::test::Drain();
    }

    CWindowListDialog* dialog = nullptr;
    CWindowList* list = nullptr;
};

// Ctrl+W opens one dialog however often it comes; at opening the active view's line is selected;
// single lines clicked bring their views to the front while the dialog stays; Cancel leaves the
// last one in front.
TEST_F(WindowListDialogTest, OpensOnceSelectsTheActiveViewAndActivatesClickedLines) {
    StartWith(6);
    m_frame->ActivateViewAtLine(View('d')->GetHwnd(), -1);
    OpenList();
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32891, 0);
    plat::test::Drain();
    EXPECT_EQ(m_frame->WindowListDialog(), dialog) << "a second Ctrl+W makes no second dialog";
    EXPECT_EQ(Lines(), "abcdef");
    EXPECT_EQ(Selected(), "3");
    for (int64_t line : {0, 4, 2}) {
        Click(line);
        EXPECT_EQ(Active(), char('a' + line));
        EXPECT_EQ(Selected(), std::to_string(line));
        EXPECT_EQ(m_frame->WindowListDialog(), dialog);
    }
    Button(plat::IDCANCEL);
    EXPECT_EQ(m_frame->WindowListDialog(), nullptr);
    EXPECT_EQ(Active(), 'c');
}

// The three close buttons: "&Close" on lines 3 and 5 closes line 5 first and then selects the
// line now third; "Close a&ll" stops at a view that stays and still closes the dialog; "Close
// &others" keeps exactly the selected views.
TEST_F(WindowListDialogTest, CloseButtons) {
    struct Case {
        const char* name;
        int32_t button;
        std::vector<int64_t> select;
        char refuses;
        std::string closedOrder;
        std::string left;
        bool dialogOpen;
        std::string selectedAfter;
        char activeAfter;
    };
    const Case cases[] = {
        {"close 3 and 5", CWindowListDialog::kCloseId, {2, 4}, 0, "ec", "abdf", true, "2", 'd'},
        {"close all, third refuses", CWindowListDialog::kCloseAllId, {}, 'c', "ab", "cdef", false, "", 0},
        {"close others", CWindowListDialog::kCloseOthersId, {1, 3}, 0, "acef", "bd", true, "", 0},
        {"close every line", CWindowListDialog::kCloseId, {0, 1, 2, 3, 4, 5}, 0, "fedcba", "", false, "", 0},
    };
    StartWith(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenList();
        list->ClearSelection(true);
        for (int64_t line : c.select) list->SelectLine(line, 0, false, true);
        if (c.refuses) MakeChanged(View(c.refuses));
        answers = {{u"Save changes?", {plat::IDCANCEL}}};
        std::string order;
        onClosing = [&](CFileView* view) {
            if (view) order += names[view->GetHwnd().Value()];
        };
        Button(c.button);
        onClosing = nullptr;
        EXPECT_EQ(order, c.closedOrder);
        EXPECT_EQ(Open(), c.left);
        EXPECT_EQ(m_frame->WindowListDialog() != nullptr, c.dialogOpen);
        if (c.dialogOpen) {
            EXPECT_EQ(Lines(), c.left);
            EXPECT_EQ(Selected(), c.selectedAfter);
            if (c.activeAfter) {
                EXPECT_EQ(Active(), c.activeAfter);
            }
            Button(plat::IDCANCEL);
        }
        // Six views again, named by their files.
        MacroRuntime::MessageBoxesDisabled() = true;
        while (!m_frame->Views().empty())
            ASSERT_TRUE(m_frame->QuerySaveOnClose(m_frame->Views().front(), true));
        MacroRuntime::MessageBoxesDisabled() = false;
        names.clear();
        for (size_t i = 0; i < filePaths.size(); ++i) {
            m_frame->OpenFile(Orvik::fromUtf8(filePaths[i]));
            Name(m_frame->Views().back(), char('a' + i));
        }
        plat::test::Drain();
    }
}

// Lines follow the paths without regard to case; a view opened while the dialog is open joins
// in path order, and a clone shows its number.
TEST_F(WindowListDialogTest, LinesSortByPathWithoutRegardToCase) {
    Start();
    for (const char* name : {"C.log", "b.log", "a.log"}) {
        m_frame->OpenFile(Orvik::fromUtf8(WriteLog(name, 5)));
        Name(m_frame->Views().back(), char(std::tolower(name[0])));
    }
    plat::test::Drain();
    OpenList();
    EXPECT_EQ(Lines(), "abc");
    m_frame->OpenFile(Orvik::fromUtf8(WriteLog("B.LOG", 5)));
    Name(m_frame->Views().back(), 'B');
    dialog->UpdateViewList();
    const std::string lines = Lines();
    EXPECT_TRUE(lines == "abBc" || lines == "aBbc") << lines;
    CFileView* clone = m_frame->CloneView(View('a'));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(CWindowList::RowText(clone), Orvik::fromUtf8("2 : " + (m_temp / "a.log")));
    EXPECT_EQ(CWindowList::RowText(View('a')), Orvik::fromUtf8(m_temp / "a.log"));
}

}  // namespace
}  // namespace vuna
