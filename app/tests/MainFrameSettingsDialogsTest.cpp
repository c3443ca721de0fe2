// The frame's commands of the preferences, the find-speed dialog and the process settings dialog,
// with the dialogs run by a script in place of the user.
#include <functional>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "dialogs/CPerfTestDlg.h"
#include "dialogs/CProcessDialog.h"
#include "dialogs/CSettingsDialog.h"
#include "dialogs/CSettingsList.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TestClock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

class MainFrameSettingsDialogsTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        CMainFrame::SetPerfTestDialogRunner([this](CPerfTestDlg& dialog, plat::Hwnd) {
            ++perfTestDialogs;
            // The dialog comes up and is closed with Escape's command.
            EXPECT_TRUE(dialog.Create(m_frame->GetHwnd()));
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
            return intptr_t(plat::IDCANCEL);
        });
        CMainFrame::SetProcessDialogRunner([this](CProcessDialog& dialog, plat::Hwnd) {
            ++processDialogs;
            EXPECT_TRUE(dialog.Create(m_frame->GetHwnd()));
            if (processAnswer == plat::IDOK) dialog.List()->SelectProcess(u"<unknown>");
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(processAnswer), 0);
            return processAnswer;
        });
        CMainFrame::SetSettingsDialogRunner([this](CSettingsDialog& dialog, plat::Hwnd) {
            ++settingsDialogs;
            EXPECT_TRUE(dialog.Create(m_frame->GetHwnd()));
            busyWhileOpen = *m_frame->EditDialogBusyFlag();
            lineFile = dialog.List() ? dialog.List()->lineFile : nullptr;
            if (settingsScript) settingsScript(dialog);
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(settingsAnswer), 0);
            return settingsAnswer;
        });
        Start(StartArguments());
    }
    virtual std::vector<std::u16string> StartArguments() { return {}; }
    void TearDown() override {
        plat::ResetKeyState();
        CMainFrame::SetPerfTestDialogRunner({});
        CMainFrame::SetProcessDialogRunner({});
        CMainFrame::SetSettingsDialogRunner({});
        MainFrameFixture::TearDown();
    }
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }
    uint64_t RecentFiles() const {
        return config::GetAppConfigRoot().getRecentSettings().get()->GetRecentFileSettingCount();
    }

    int perfTestDialogs = 0;
    int processDialogs = 0;
    int settingsDialogs = 0;
    bool busyWhileOpen = false;
    const VirtualLineFile* lineFile = nullptr;
    intptr_t settingsAnswer = plat::IDCANCEL;
    std::function<void(CSettingsDialog&)> settingsScript;
    intptr_t processAnswer = plat::IDCANCEL;
};

// Preferences with Ctrl, Shift and Alt (or AltGr) held runs the find-speed dialog and nothing
// else; without them the preferences; 33251 runs the find-speed dialog always.
TEST_F(MainFrameSettingsDialogsTest, PreferencesWithCtrlShiftAltOpenTheFindSpeedDialog) {
    struct Case {
        const char* keys;
        std::vector<uint32_t> down;
        int dialogs;
    };
    const Case cases[] = {
        {"Ctrl+Shift+Alt", {plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU}, 1},
        {"Ctrl+Shift+AltGr", {plat::VK_LCONTROL, plat::VK_SHIFT, plat::VK_RMENU}, 1},
        {"Ctrl+Alt", {plat::VK_CONTROL, plat::VK_MENU}, 0},
        {"Shift+Alt", {plat::VK_SHIFT, plat::VK_MENU}, 0},
        {"Ctrl+Shift", {plat::VK_CONTROL, plat::VK_SHIFT}, 0},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        plat::ResetKeyState();
        for (const uint32_t key : c.down) plat::SetKeyDown(key, true);
        perfTestDialogs = 0;
        settingsDialogs = 0;
        Command(32795);
        EXPECT_EQ(perfTestDialogs, c.dialogs);
        EXPECT_EQ(settingsDialogs, 1 - c.dialogs);
    }
    plat::ResetKeyState();
    perfTestDialogs = 0;
    Command(33251);
    EXPECT_EQ(perfTestDialogs, 1);
}

// Without a view the dialog has no line file; Cancel leaves the configuration as it was.
TEST_F(MainFrameSettingsDialogsTest, PreferencesWithoutAViewCancelChangesNothing) {
    settingsScript = [](CSettingsDialog& dialog) { dialog.WorkingConfig().get()->SetReloadTimeout(1234); };
    Command(32795);
    EXPECT_EQ(settingsDialogs, 1);
    EXPECT_EQ(lineFile, nullptr);
    EXPECT_NE(config::GetAppConfigRoot().getReloadTimeout(), 1234);
    EXPECT_FALSE(*m_frame->EditDialogBusyFlag());
}

class MainFrameSettingsDialogsViewTest : public MainFrameSettingsDialogsTest {
protected:
    std::vector<std::u16string> StartArguments() override { return {Orvik::fromUtf8(WriteLog("a.log", 20))}; }
};

// Over a view the dialog gets its line file and holds the editing flag while open; OK hands the
// change to the live configuration and the frame's change set, and the focus goes back.
TEST_F(MainFrameSettingsDialogsViewTest, PreferencesOverTheActiveViewApplyOnOk) {
    ASSERT_EQ(m_frame->Views().size(), 1u);
    CLargeFileView* view = m_frame->Views().front()->GetLogView();
    plat::SetFocus(view->GetHwnd());
    settingsAnswer = plat::IDOK;
    settingsScript = [](CSettingsDialog& dialog) {
        CISharedConfig(dialog.WorkingConfig().get()->GetSharedConfig(), false).setReloadTimeout(77);
        plat::SetFocus(dialog.List()->GetHwnd());
    };
    Command(32795);
    EXPECT_EQ(settingsDialogs, 1);
    EXPECT_EQ(lineFile, view->GetLineFile());
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(*m_frame->EditDialogBusyFlag());
    const CISharedConfig shared(config::GetAppConfigRoot().get()->GetSharedConfig(), false);
    EXPECT_EQ(shared.getReloadTimeout(), 77);
    EXPECT_EQ(plat::GetFocus(), view->GetHwnd());
    // The frame applies the change set 100 ms later: the shared-configuration timer takes 77 minutes.
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_EQ(m_frame->FrameTimerPeriod(8), 77 * 60000);
}

// 33070: Cancel leaves no new recent file; OK names the entry after the process and opens it.
TEST_F(MainFrameSettingsDialogsTest, ProcessViewCommand) {
    const uint64_t before = RecentFiles();
    Command(33070);
    EXPECT_EQ(processDialogs, 1);
    EXPECT_EQ(RecentFiles(), before);
    EXPECT_TRUE(m_frame->Views().empty());

    processAnswer = plat::IDOK;
    Command(33070);
    EXPECT_EQ(processDialogs, 2);
    ASSERT_EQ(m_frame->Views().size(), 1u);
    const CIRecentFileSetting entry = m_frame->Views().front()->GetLogView()->GetRecentFile();
    ASSERT_TRUE(entry.get());
    EXPECT_EQ(entry.getType(), CFileView::kTypePerflog);
    EXPECT_EQ(std::u16string(entry.getFilePath()), u"<unknown>");
}

// A performance view's own request runs the same dialog over its entry; true on OK only.
TEST_F(MainFrameSettingsDialogsTest, ViewsEditTheirProcessSettings) {
    ViewDialogs& dialogs = *m_frame;
    EXPECT_FALSE(dialogs.EditProcessSettings({}));
    EXPECT_EQ(processDialogs, 0) << "no entry, no dialog";
    CIRecentFileSetting entry(config::GetAppConfigRoot().getRecentSettings().get()->AddNewRecentFileSetting(),
                              false);
    entry.setType(CFileView::kTypePerflog);
    EXPECT_FALSE(dialogs.EditProcessSettings(entry));
    processAnswer = plat::IDOK;
    EXPECT_TRUE(dialogs.EditProcessSettings(entry));
    EXPECT_EQ(processDialogs, 2);
}

}  // namespace
}  // namespace vuna
