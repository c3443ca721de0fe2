#include <chrono>
#include <filesystem>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "MainFrameCloseSupport.h"
#include "RemoteServers.h"
#include "app/frame/docking/DockMessages.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"

namespace vuna {
namespace {

class TabMenuTest : public test::CloseFixture {
protected:
    void TearDown() override {
        plat::SetMenuPopupChooser({});
        CloseFixture::TearDown();
    }
    // Right click on the view's tab; the menu answers with command and records what it offered.
    void RightClickTab(CFileView* view, uint32_t command) {
        offered.clear();
        plat::SetMenuPopupChooser([this, command](plat::HMenu popup, plat::Point) {
            for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i) {
                offered.insert(plat::GetMenuItemID(popup, i));
                if (plat::GetSubMenu(popup, i))
                    offeredPopups.insert(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
            }
            return command;
        });
        TabPointRecord record{{100, 100}, view->GetHwnd()};
        plat::SendMessage(m_frame->GetHwnd(),
                          plat::RegisterWindowMessage(u"SimpleTabControl::ContextMenuMessage"), 0,
                          plat::PackPointer<plat::LParam>(&record));
    }
    std::set<uint32_t> offered;
    std::set<std::u16string> offeredPopups;
};

// "Close and delete" from the tab of a view that is not the active one asks about that view's
// file, deletes it and no other, and closes that view; No does neither; a path that is no
// regular file any more is not deleted, the failure is reported and the view stays; "Close"
// posts the close, which runs from the queue.
TEST_F(TabMenuTest, TabMenuActsOnTheTabsView) {
    StartWith(3);
    m_frame->ActivateViewAtLine(View('a')->GetHwnd(), -1);
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        char tab;
        uint32_t command;
        int32_t answer;
        bool folderInPlace;
        bool fileGone;
        bool closed;
    };
    const Case cases[] = {
        {"no", 'c', 32988, plat::IDNO, false, false, false},
        {"no regular file", 'b', 32988, plat::IDYES, true, false, false},
        {"yes", 'c', 32988, plat::IDYES, false, true, true},
        {"close", 'b', 57602, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileView* view = View(c.tab);
        ASSERT_NE(view, nullptr);
        const std::string path = filePaths[size_t(c.tab - 'a')];
        if (c.folderInPlace) {
            fs::rename(path, path + ".moved");
            fs::create_directory(path);
        }
        answers = {{u"Close and delete file?", {c.answer}}};
        messages.clear();
        const plat::Hwnd window = view->GetHwnd();
        RightClickTab(view, c.command);
        if (c.command == 32988) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages[0].text, Orvik::fromUtf8("Close and delete file\n\"" + path +
                                                        "\"?\nSay \"Yes\" to proceed \"No\" to cancel!"));
        }
        if (c.closed) {
            EXPECT_NE(m_frame->ViewFromWindow(window), nullptr) << "the close is posted";
        }
        plat::test::Drain();
        EXPECT_EQ(m_frame->ViewFromWindow(window) == nullptr, c.closed);
        EXPECT_EQ(!fs::exists(path), c.fileGone);
        EXPECT_TRUE(fs::exists(filePaths[0])) << "the active view's file";
        EXPECT_NE(View('a'), nullptr);
        if (c.folderInPlace) {
            EXPECT_TRUE(fs::is_directory(path));
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_NE(messages[1].text.find(u"Could not delete file"), std::u16string::npos);
            fs::remove(path);
            fs::rename(path + ".moved", path);
        }
    }
    EXPECT_EQ(Open(), "a");
}

// The commands left out of the view's menus, for a plain view without selection, the same view
// with a selection, its snippet view and a view of a URL; the tab menu offers what is left.
TEST_F(TabMenuTest, DroppedCommandsByView) {
    StartWith(2);
    CFileView* snippets = m_frame->FindViewByName(View('a'), true);
    ASSERT_NE(snippets, nullptr);
    // An address opens only once its first load succeeds.
    ServedFiles served;
    served.put("/remote.log", "remote line\n");
    HttpServer http(served);
    if (!http.running()) GTEST_SKIP() << "no loopback HTTP server";
    CFileView* url = m_frame->OpenFile(Orvik::fromUtf8(http.url("/remote.log")), 1);
    plat::test::Drain();
    struct Case {
        const char* name;
        CFileView* view;
        bool select;
        std::set<uint32_t> dropped;
        std::set<uint32_t> kept;
    };
    const Case cases[] = {
        {"plain",
         View('a'),
         false,
         {32882, 32872, 32982, 33109, 32826, 57632, 32942, 32946, 32985, 32983, 33008, 57603, 32874},
         {32988, 32865, 32868, 32950, 57602}},
        {"with selection", View('a'), true, {32942, 32985}, {32882, 32982, 33109, 32826, 57632, 32988}},
        {"snippets", snippets, false, {32988, 32865, 32983, 32982, 32950}, {57602, 32868}},
        {"url", url, false, {32868, 32988}, {32865, 57602}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.view) {
            ADD_FAILURE() << "no view";
            continue;
        }
        if (c.select) {
            VirtualLineFile* file = c.view->GetLogView()->GetLineFile();
            file->SetTemporarySelection(1, 2, true, false);
            file->CommitTemporarySelection();
        }
        const std::set<uint32_t> dropped = m_frame->GetDroppedViewCommands({}, c.view);
        for (uint32_t id : c.dropped) EXPECT_TRUE(dropped.count(id)) << id;
        for (uint32_t id : c.kept) EXPECT_FALSE(dropped.count(id)) << id;
        RightClickTab(c.view, 0);
        for (uint32_t id : dropped) EXPECT_FALSE(offered.count(id)) << "offered " << id;
        for (uint32_t id : c.kept) EXPECT_TRUE(offered.count(id)) << "not offered " << id;
    }
}

// One view hands its quick selection to all views; a quick find is repeated by the other views
// that have a quick text.
TEST_F(TabMenuTest, QuickSelectionAndQuickFindBroadcasts) {
    StartWith(3);
    const std::u16string text = u"line 1";
    plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::BroadcastQuickSelect"), 0,
                      plat::PackPointer<plat::LParam>(text.c_str()));
    for (char name : {'a', 'b', 'c'})
        EXPECT_EQ(View(name)->GetLogView()->GetQuickHighlightString(), text) << name;
    // Received, so that it is not broadcast itself.
    View('c')->GetLogView()->SetQuickHighlightString(u"", true);
    const plat::LParam sender = View('a')->GetLogView()->GetHwnd().ToLParam();
    plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::BroadcastQuickFind"), 0,
                      sender);
    const auto findsText = [&](char name) {
        const FindParameters& find = View(name)->GetLogView()->GetViewFindParameters();
        return !find.expressions.empty() && find.expressions[0].text == text;
    };
    EXPECT_TRUE(findsText('b')) << "b repeats the quick find";
    EXPECT_FALSE(findsText('a')) << "not the sender";
    EXPECT_FALSE(findsText('c')) << "no quick text";
}

}  // namespace
}  // namespace vuna
