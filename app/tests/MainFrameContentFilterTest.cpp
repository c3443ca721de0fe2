/*
 * Drives the frame's content filter command (32825) end to end and checks what it leaves in the
 * gallery's stored filters. The fixture replaces the frame's dialog runner with a lambda that
 * creates the dialog modeless, records its starting entries, then either types a filter name or
 * presses one button, and returns the dialog's result to the frame. Tests steer that lambda
 * through name and button, set before the command is sent, and read opened, startEntries and
 * startText afterwards. The runner is set on CMainFrame itself, not on one frame, so teardown has
 * to take it out again.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/docking/DockMessages.h"
#include "platform/windows/MenuPopup.h"
#include "dialogs/CNewFilterDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// sendEvent delivers synchronously, so the events can live on the stack and the key is handled
// before this returns.
void SendKey(QWidget* target, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The handle may belong to the wanted widget itself or to a container around it, so both are
// tried. Null means neither matched.
template <class W>
W* WidgetIn(plat::Hwnd hwnd) {
    QWidget* outer = plat::WidgetOf(hwnd);
    if (!outer) return nullptr;
    if (auto* self = qobject_cast<W*>(outer)) return self;
    return outer->findChild<W*>();
}

// Edit > Filter content... over a view: the user adds a filter with Insert, names it, Enter ends
// the name and Enter again is OK. The dialog is made modeless and typed into as the user would.
class MainFrameContentFilterTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        CMainFrame::SetContentFilterDialogRunner(
            [this](CNewFilterDialog& dialog, plat::Hwnd owner) -> intptr_t {
                // Counted before Create, so a failed creation still shows as an opening.
                ++opened;
                if (!dialog.Create(owner)) return -1;
                // -1 means the dialog has no entry list, which keeps that case apart from an empty
                // list (0).
                startEntries = dialog.EntryList() ? int64_t(dialog.EntryList()->Count()) : -1;
                // Only the last entry is read. With no entries startText keeps its earlier value.
                if (dialog.EntryList() && startEntries > 0)
                    startText = dialog.EntryList()->ChildAt(startEntries - 1).getStartMatch().getExpression();
                ContentFilterGalleryList* gallery = dialog.GalleryList();
                if (gallery && !name.empty()) {
                    plat::SetFocus(gallery->GetHwnd());
                    plat::SendMessage(gallery->GetHwnd(), plat::WM_KEYDOWN, plat::VK_INSERT, 1);
                    if (QLineEdit* editor = WidgetIn<QLineEdit>(gallery->EditorWindow())) {
                        // The text argument is what the line edit inserts. The key code matches a
                        // Qt letter key only for capitals, such as the E of "Errors".
                        for (const char16_t c : name) SendKey(editor, Qt::Key(c), QString(QChar(c)));
                        SendKey(editor, Qt::Key_Return);
                    }
                    // The end of the name edit has to be processed before the second Return, which
                    // is meant for the gallery and not for the editor.
                    plat::test::Drain();
                    SendKey(plat::WidgetOf(gallery->GetHwnd()), Qt::Key_Return);
                    plat::test::Drain();
                } else {
                    plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(button, 0), 0);
                }
                // The result is read while the dialog's window still exists.
                const intptr_t result = dialog.Result();
                plat::DestroyWindow(dialog.GetHwnd());
                return result;
            });
    }
    void TearDown() override {
        // The lambda captures this fixture, so it must be gone before the fixture is.
        CMainFrame::SetContentFilterDialogRunner({});
        MainFrameFixture::TearDown();
    }
    CLargeFileView* ActiveLogView() {
        CFileView* view = m_frame->GetActiveView(true);
        return view ? view->GetLogView() : nullptr;
    }

    int opened = 0;
    int64_t startEntries = -1;
    std::u16string startText;
    // A non-empty name selects the typing path. Left empty, the dialog is closed with button
    // instead.
    std::u16string name;
    int32_t button = plat::IDCANCEL;
};

TEST_F(MainFrameContentFilterTest, FilterContentOverAViewAddsANamedFilterFirstInTheGallery) {
    const std::u16string log = Orvik::fromUtf8(WriteLog("a.log", 20));
    Start({log});
    ASSERT_NE(ActiveLogView(), nullptr);
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    // An existing filter makes the order visible: the new one must take index 0 and push "old" to
    // 1.
    gallery.createFilter().setName(u"old");
    // No letter of the frame's plain-key accelerators (C, D, M, W), which a modeless dialog would lose.
    name = u"Errors";
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32825, 0);
    plat::test::Drain();
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(gallery.getFilterCount(), 2u);
    const CIStoredContentFilter first = gallery.getFilterAt(0);
    EXPECT_EQ(std::u16string(first.getName()), u"Errors");
    EXPECT_EQ(std::u16string(first.getUID()).size(), 32u);
    EXPECT_EQ(std::u16string(gallery.getFilterAt(1).getName()), u"old");
}

// The view's quick-highlight text becomes a new entry only from the tab menu's "Add to filter
// settings..": from the menu the dialog opens without it. Cancel takes the new filter away again.
TEST_F(MainFrameContentFilterTest, TheQuickHighlightTextComesOnlyFromTheTabMenu) {
    const std::u16string log = Orvik::fromUtf8(WriteLog("a.log", 20));
    Start({log});
    CFileView* fileView = m_frame->GetActiveView(true);
    CLargeFileView* view = ActiveLogView();
    ASSERT_NE(view, nullptr);
    view->SetQuickHighlightString(u"line 3");
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    button = plat::IDCANCEL;
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32825, 0);
    plat::test::Drain();
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(startEntries, 0) << "no text from the menu";

    // Stands in for the user's choice in the tab menu by answering 32969 for whatever popup is
    // shown.
    plat::SetMenuPopupChooser([](plat::HMenu, plat::Point) -> uint32_t { return 32969; });
    // The message carries only a pointer to this record, so it has to stay in scope until the
    // message is handled.
    TabPointRecord record{{100, 100}, fileView->GetHwnd()};
    plat::SendMessage(m_frame->GetHwnd(),
                      plat::RegisterWindowMessage(u"SimpleTabControl::ContextMenuMessage"), 0,
                      plat::PackPointer<plat::LParam>(&record));
    plat::test::Drain();
    // Reset before the assertions, because a failing ASSERT leaves the test at once and TearDown
    // does not clear the chooser.
    plat::SetMenuPopupChooser({});
    // The count runs over the whole test, so 2 means the tab menu opened the dialog once more.
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(startEntries, 1);
    EXPECT_EQ(startText, u"line 3");
    EXPECT_EQ(gallery.getFilterCount(), 0u) << "Cancel removed the new filter";
}

// Without a view the dialog edits the gallery alone and the frame applies nothing.
TEST_F(MainFrameContentFilterTest, WithoutAViewTheDialogEditsTheGallery) {
    Start();
    button = plat::IDOK;
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32825, 0);
    plat::test::Drain();
    EXPECT_EQ(opened, 1);
    // 0 and not -1: the entry list exists even without a view, but holds nothing.
    EXPECT_EQ(startEntries, 0);
    // The busy flag must be down again once the dialog has ended with OK.
    EXPECT_FALSE(*m_frame->EditDialogBusyFlag());
}

}  // namespace
}  // namespace vuna::test
