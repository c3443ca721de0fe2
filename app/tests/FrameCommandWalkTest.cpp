#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "app/CommandResources.h"
#include "app/frame/CommandTable.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "platform/controls/FileDialog.h"
#include "TestHarness.h"
#include "platform/shell/ClipboardService.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/Window.h"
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
    void OpenViews(std::vector<std::u16string> arguments = {}) {
        Start(std::move(arguments));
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

// What a user could see of a command's work, as named texts: a change in any is an effect.
using Observed = std::map<std::string, std::string>;

std::string Hash(const QImage& image) {
    return image.isNull()
               ? "-"
               : std::to_string(std::hash<std::string_view>()(std::string_view(
                     reinterpret_cast<const char*>(image.constBits()), size_t(image.sizeInBytes()))));
}

int VisibleTopLevels() {
    int n = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible() ? 1 : 0;
    return n;
}

class FrameCommandEffectTest : public FrameCommandWalkTest {
protected:
    void SetUp() override {
        FrameCommandWalkTest::SetUp();
        plat::ClipboardService::Install();
        // Programs the commands hand things to are stand-ins that note their arguments.
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const std::string bin = m_temp / "bin";
        std::filesystem::create_directories(bin);
        for (const char* name : {"xdg-open", "editor"}) {
            const std::string script = "#!/bin/sh\n/bin/echo \"" + std::string(name) + " $*\" >> '" +
                                       (m_temp / "launched.txt") + "'\n";
            WriteFile(bin + "/" + name, script);
            std::filesystem::permissions(bin + "/" + name, std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", bin.c_str(), 1);
        plat::FileDialog::SetTestHook([this](const plat::FileDialogRequest&, plat::FileDialogAnswer&) {
            ++m_fileDialogs;
            return false;
        });
        OpenViews();
        Prepare();
        plat::SetMenuPopupChooser([this](plat::HMenu, plat::Point) -> uint32_t {
            ++m_popups;
            return 0;
        });
    }

    void TearDown() override {
        plat::SetMenuPopupChooser({});
        plat::FileDialog::SetTestHook({});
        ::setenv("PATH", m_oldPath.c_str(), 1);
        FrameCommandWalkTest::TearDown();
        plat::ClipboardService::Uninstall();
    }

    Observed Observe() {
        Observed o;
        o["frame"] = m_frame->IsWindow() ? "open" : "closed";
        o["message boxes"] = std::to_string(messages.size());
        o["file dialogs"] = std::to_string(m_fileDialogs);
        o["menus"] = std::to_string(m_popups);
        o["dialogs"] = std::to_string(m_dialogs);
        o["windows"] = std::to_string(VisibleTopLevels());
        std::ifstream launched(m_temp / "launched.txt");
        o["launched"] = std::string(std::istreambuf_iterator<char>(launched), {});
        if (!m_frame->IsWindow()) return o;
        const plat::Hwnd frame = m_frame->GetHwnd();
        // The system's clipboard: what other programs can paste.
        o["clipboard"] = Orvik::toUtf8(Orvik::ClipboardHelper::getClipboardData(frame.Value()));
        for (int32_t pane = 0; pane < CMainFrame::kPaneCount; ++pane)
            o["status " + std::to_string(pane)] = Orvik::toUtf8(m_frame->GetStatusPaneText(pane));
        o["title"] = Orvik::toUtf8(plat::GetWindowText(frame));
        const plat::Rect r = plat::GetWindowRect(frame);
        o["place"] = std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                     "," + std::to_string(r.bottom) + (plat::IsWindowVisible(frame) ? "" : " hidden");
        o["output"] = std::to_string(m_frame->OutputPane().Lines().size()) + " " +
                      std::to_string(m_frame->MacroPane().Lines().size());
        std::string panes;
        for (int32_t i = 0; i < CMainFrame::kPaneWindowCount; ++i) {
            const plat::Hwnd pane = m_frame->GetPaneWindow(i);
            panes += pane && plat::IsWindowVisible(pane) ? '1' : '0';
        }
        o["panes"] = panes + (plat::IsWindowVisible(m_frame->PaneDockFrame().GetHwnd()) ? "+" : "-");
        o["bars"] =
            std::to_string(plat::IsWindowVisible(m_frame->ToolBar().GetHwnd())) +
            std::to_string(m_frame->StatusBar() && plat::IsWindowVisible(m_frame->StatusBar()->GetHwnd()));
        o["focus"] = std::to_string(plat::GetFocus().Value());
        // The command's own check mark or text (a toggle shows itself there).
        m_frame->OnIdle();
        if (const auto* state = m_frame->CommandUi().UIGetState(m_command))
            o["command"] = std::to_string(state->enabled) + std::to_string(state->checked) +
                           (state->text ? Orvik::toUtf8(*state->text) : "");
        o["views"] = std::to_string(m_frame->Views().size()) + " " +
                     std::to_string(m_frame->GetActiveViewWindow(false).Value());
        std::string tabs;
        for (const std::u16string& tab : TabCaptions()) tabs += Orvik::toUtf8(tab) + "|";
        o["tabs"] = tabs;
        for (CFileView* view : m_frame->Views()) {
            CLargeFileView* log = view->GetLogView();
            if (!log) continue;
            const std::string key = "view " + std::to_string(view->GetHwnd().Value()) + " ";
            o[key + "lines"] =
                std::to_string(log->GetLineCount()) + " at " + std::to_string(log->GetFocusLine());
            o[key + "state"] = std::to_string(log->GetContentState()) + " " +
                               std::to_string(log->GetDeltaBase()) + " " + std::to_string(log->IsHexMode()) +
                               std::to_string(log->IsFollowingTail()) +
                               std::to_string(log->GetDeleteOnClose()) + std::to_string(log->IsLockSync()) +
                               std::to_string(log->IsFilterRunning()) + std::to_string(log->IsCleared());
            o[key + "found"] = std::to_string(log->GetFindMatchCount());
            if (VirtualLineFile* file = log->GetLineFile())
                o[key + "marks"] = std::to_string(file->Selection().Count()) + " " +
                                   std::to_string(file->GetBookmarks().size());
            o[key + "picture"] = Hash(plat::test::Snapshot(log->GetHwnd()));
        }
        return o;
    }

    // Sends the command with a closer standing by: a dialog it opens is cancelled, counted, and
    // the command returns.
    void Run(uint32_t id) {
        std::set<const QWidget*> before;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) before.insert(w);
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || before.count(w)) continue;
                ++m_dialogs;
                w->close();  // a dialog answers it with IDCANCEL
            }
        });
        closer.start();
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
        closer.stop();
    }

    // What the frame hands to other programs is noted; an editor is set so that there is one to start.
    void Prepare() {
        m_frame->SetFileManagerShower([this](const std::u16string& path) {
            std::ofstream(m_temp / "launched.txt", std::ios::app)
                << "file manager " << Orvik::toUtf8(path) << "\n";
        });
        config::GetAppConfigRoot().setEditorPath(u"editor");
        // A last macro for "Repeat last macro": its run is remembered in the recent macros.
        config::GetAppConfigRoot().getRecentSettings().setLastSelectedMacro(u"WalkMacro");
    }

    // The command's state as the user finds it where the command is reached.
    bool Enabled(const Reach& reach) {
        m_frame->OnIdle();
        if (const auto* state = m_frame->CommandUi().UIGetState(reach.id); state && !state->enabled)
            return false;
        if (reach.popup) {
            plat::SendMessage(m_frame->GetHwnd(), plat::WM_INITMENUPOPUP, plat::WParam(reach.popup), 0);
            return !(plat::GetMenuState(reach.popup, reach.id, plat::MF_BYCOMMAND) & plat::MF_GRAYED);
        }
        m_frame->CommandUi().UIUpdateToolBar(true);
        if (reach.path.starts_with("Tool bar"))
            return plat::SendMessage(m_frame->ToolBar().GetHwnd(), plat::TB_ISBUTTONENABLED, reach.id, 0) !=
                   0;
        return true;
    }

    // Fresh when an earlier command closed the frame or changed the views the commands work on.
    // The last frame's files stay closed: the new one has the two views alone.
    bool Ready() {
        if (m_frame->IsWindow() && m_frame->Views().size() == 2) return false;
        FrameCommandWalkTest::TearDown();
        m_contextMenus.clear();
        FrameCommandWalkTest::SetUp();
        OpenViews({u"/noreopen"});
        Prepare();
        return true;
    }

    std::string m_oldPath;
    uint32_t m_command = 0;
    int m_fileDialogs = 0;
    int m_popups = 0;
    int m_dialogs = 0;
};

// Commands the fixture cannot show at work, with the reason. Those marked "fault" are enabled
// and do nothing here: they wait for their fix.
const std::map<uint32_t, const char*> kWithoutVisibleEffect = {
    {32883, "moves the other view to the active one's time: both files have the same time stamps"},
    {32992, "the two views stand side by side already"},
    {32855, "no trigger is set in the fixture: there is nothing to switch on or off"},
};

// Every enabled command of the menus, the tool bar and the keys changes something a user sees.
TEST_F(FrameCommandEffectTest, EveryEnabledCommandChangesSomethingObservable) {
    std::set<uint32_t> sent;
    const std::vector<Reach> all = Reachable();
    for (size_t i = 0; i < all.size(); ++i) {
        Reach reach = all[i];
        if (reach.tabMenu || !HasWork(reach) || FrameHandler(reach.id).empty() || sent.count(reach.id))
            continue;
        if (kWithoutVisibleEffect.count(reach.id)) continue;
        SCOPED_TRACE(reach.path + " " + std::to_string(reach.id));
        // A new frame has new menus: the item is found again in them.
        if (Ready()) {
            const std::vector<Reach> now = Reachable();
            const auto same = std::find_if(now.begin(), now.end(), [&](const Reach& r) {
                return r.id == reach.id && r.path == reach.path;
            });
            ASSERT_NE(same, now.end());
            reach = *same;
        }
        if (HasFatalFailure()) return;
        if (!Enabled(reach)) continue;
        sent.insert(reach.id);
        m_frame->SetStatusPaneText(0, u"(before)");
        CIAppConfig config = config::GetAppConfigRoot();
        std::unique_ptr<AppConfig, void (*)(AppConfig*)> kept(config.get()->Clone(),
                                                              [](AppConfig* c) { c->Release(); });
        m_command = reach.id;
        Orvik::ClipboardHelper::copyString(u"(before)", false, m_frame->GetHwnd().Value());
        std::filesystem::remove(m_temp / "launched.txt");
        const Observed before = Observe();
        Run(reach.id);
        Observed after = Observe();
        const bool configChanged = kept->Compare(config.get()) != 0;
        // A program the command starts notes its arguments a moment later: wait until they are written.
        const auto launched = [this] {
            std::error_code error;
            return std::filesystem::file_size(m_temp / "launched.txt", error) > 0 && !error;
        };
        for (int i = 0; i < 3000 && after == before && !configChanged; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (launched()) after = Observe();
        }
        EXPECT_TRUE(before != after || configChanged)
            << "enabled, but nothing changed; the clipboard holds \"" << after.at("clipboard") << "\"";
    }
}

}  // namespace
}  // namespace vuna::test
