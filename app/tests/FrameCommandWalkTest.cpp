#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/CommandResources.h"
#include "app/frame/CommandTable.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/BarConstants.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// One place where a user reaches a command.
struct Reach {
    uint32_t id;
    std::string path;  // "Edit > Filter content...", "Tool bar > ...", "Key Ctrl+R"
    bool tabMenu = false;
    plat::HMenu popup = nullptr;  // the popup that holds a menu item
};

std::string Caption(std::u16string text) {
    text = text.substr(0, text.find(u'\t'));
    std::u16string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return Orvik::toUtf8(shown);
}

void WalkMenu(plat::HMenu menu, const std::string& path, bool tabMenu, std::vector<Reach>& out) {
    for (int32_t i = 0, n = plat::GetMenuItemCount(menu); i < n; ++i) {
        const std::string caption = Caption(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
        const std::string here = path.empty() ? caption : path + " > " + caption;
        if (const plat::HMenu sub = plat::GetSubMenu(menu, i)) {
            WalkMenu(sub, here, tabMenu, out);
            continue;
        }
        // A popup's state holds its item count: only items are asked whether they separate.
        if (plat::GetMenuState(menu, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_SEPARATOR) continue;
        const uint32_t id = plat::GetMenuItemID(menu, i);
        // Placeholders of lists that are empty stand disabled for no command.
        if (id != 0 && id != uint32_t(-1) && caption != "(empty)") out.push_back({id, here, tabMenu, menu});
    }
}

// The README's list of commands disabled for want of their work.
std::set<std::string> ReadmeList() {
    std::ifstream in(VUNA_README);
    std::set<std::string> listed;
    std::string line;
    bool inSection = false, inList = false;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inSection = line == "## What it does not do (yet)";
        if (!inSection) continue;
        if (line.starts_with("- ")) inList = line.find("shown disabled") != std::string::npos;
        if (inList && line.starts_with("  - ")) listed.insert(line.substr(4));
    }
    return listed;
}

class FrameCommandWalkTest : public MainFrameFixture {
protected:
    // Two views, the active one with a selection: the states most commands apply to.
    void OpenViews() {
        Start();
        ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("first.log", 40))), nullptr);
        CFileView* active = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("second.log", 40)));
        ASSERT_NE(active, nullptr);
        plat::test::Drain();
        VirtualLineFile* file = active->GetLogView()->GetLineFile();
        ASSERT_NE(file, nullptr);
        file->SetTemporarySelection(2, 5, true, false);
        file->CommitTemporarySelection();
        m_frame->OnIdle();
    }

    std::vector<Reach> Reachable() {
        std::vector<Reach> all;
        WalkMenu(m_frame->Menu(), "", false, all);
        const plat::HMenu menus = plat::LoadMenu(kContextMenusId);
        m_contextMenus.push_back(menus);
        // The view tab's menu, the one context menu whose commands are the frame's.
        WalkMenu(plat::GetSubMenu(plat::GetSubMenu(menus, 0), 1), "Tab menu", true, all);
        for (const uint32_t id : CMainFrame::ToolbarButtons())
            if (id != 0) all.push_back({id, "Tool bar > " + Orvik::toUtf8(m_frame->GetToolTipText(id))});
        for (const plat::Accel& key : MainAccelerators())
            all.push_back({key.cmd, "Key " + Orvik::toUtf8(MenuKeyText(key))});
        return all;
    }

    void TearDown() override {
        for (const plat::HMenu menu : m_contextMenus) plat::DestroyMenu(menu);
        MainFrameFixture::TearDown();
    }

    std::vector<plat::HMenu> m_contextMenus;
};

bool HasWork(const Reach& reach) {
    return reach.tabMenu ? CMainFrame::TabMenuCommandHasWork(reach.id) : CMainFrame::CommandHasWork(reach.id);
}

// The first handler the frame's table has for the command, or "" when none of its rows names it.
std::string FrameHandler(uint32_t id) {
    const auto& table = CMainFrame::MessageMapTable();
    for (const size_t i : table.Candidates(plat::WM_COMMAND, id, 0)) {
        const auto& entry = table.Entries()[i];
        if ((entry.match == MapMatch::Command || entry.match == MapMatch::CommandSet) && entry.handler)
            return entry.handlerName;
    }
    return "";
}

TEST_F(FrameCommandWalkTest, EveryReachableCommandHasItsWorkOrIsDisabledAndSaysSo) {
    OpenViews();
    const plat::Hwnd frame = m_frame->GetHwnd();
    for (const Reach& reach : Reachable()) {
        SCOPED_TRACE(reach.path + " " + std::to_string(reach.id));
        const std::string handler = FrameHandler(reach.id);
        if (handler.empty() && reach.popup && !reach.tabMenu &&
            (plat::GetMenuState(reach.popup, reach.id, plat::MF_BYCOMMAND) & plat::MF_GRAYED))
            continue;  // grey for good: no command stands behind it
        if (HasWork(reach)) {
            // The output panes, the tray and the dialogs have menus of their own; these are the frame's.
            EXPECT_FALSE(handler.empty() && !reach.tabMenu) << "reachable and enabled, but no handler";
            EXPECT_NE(handler, "OnNotAvailableYet");
            continue;
        }
        if (reach.popup && !reach.tabMenu) {
            plat::SendMessage(frame, plat::WM_INITMENUPOPUP, plat::WParam(reach.popup), 0);
            EXPECT_TRUE(plat::GetMenuState(reach.popup, reach.id, plat::MF_BYCOMMAND) & plat::MF_GRAYED);
            // Hovering the grey item puts up the prompt.
            m_frame->SetStatusPaneText(0, u"");
            plat::SendMessage(frame, plat::WM_MENUSELECT, plat::MakeWParam(int32_t(reach.id), 0),
                              plat::LParam(reach.popup));
            EXPECT_EQ(m_frame->GetStatusPaneText(0), CMainFrame::kNotAvailablePrompt);
        }
        if (reach.path.starts_with("Tool bar")) {
            m_frame->CommandUi().UIUpdateToolBar(true);
            EXPECT_EQ(plat::SendMessage(m_frame->ToolBar().GetHwnd(), plat::TB_ISBUTTONENABLED, reach.id, 0),
                      0);
        }
        if (reach.tabMenu) continue;
        // A key reaches a disabled command anyway: it says why nothing happens.
        m_frame->SetStatusPaneText(0, u"");
        plat::SendMessage(frame, plat::WM_COMMAND, reach.id, 0);
        EXPECT_EQ(m_frame->GetStatusPaneText(0), CMainFrame::kNotAvailablePrompt);
    }
    // Keys and tool-bar buttons of commands the menus list already say nothing new.
    std::set<std::string> listed;
    std::set<uint32_t> inMenus;
    for (const Reach& reach : Reachable())
        if (!HasWork(reach) && reach.popup) inMenus.insert(reach.id);
    for (const Reach& reach : Reachable()) {
        if (HasWork(reach)) continue;
        if (!reach.popup && inMenus.count(reach.id)) continue;
        listed.insert(reach.path);
    }
    std::string readme;
    for (const std::string& path : listed) readme += "  - " + path + "\n";
    EXPECT_EQ(ReadmeList(), listed) << "the README's list should read:\n" << readme;
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A view's own button or key that needs a dialog the program lacks says so instead of nothing.
TEST_F(FrameCommandWalkTest, ViewDialogsThatAreNotBuiltSaySo) {
    ViewDialogs& dialogs = *m_frame;
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"content filter", [&] { return !dialogs.EditContentFilter({}, u"x").get(); }},
        {"highlight", [&] { return !dialogs.EditHighlightFilter({}).get(); }},
        {"aliases", [&] { return !dialogs.EditAliases({}).get(); }},
        {"context lines", [&] { return !dialogs.AskContextLines(); }},
        {"delta range", [&] { return !dialogs.AskDeltaTimeRange(); }},
        {"append files", [&] { return !dialogs.ChooseAppendFiles({u"/tmp/a.log"}); }},
        {"process settings", [&] { return !dialogs.EditProcessSettings({}); }},
    };
    for (const auto& [name, ask] : cases) {
        m_frame->SetStatusPaneText(0, u"");
        EXPECT_TRUE(ask()) << name << " answers as a cancel";
        EXPECT_EQ(m_frame->GetStatusPaneText(0), CMainFrame::kNotAvailablePrompt) << name;
    }
}

}  // namespace
}  // namespace vuna::test
