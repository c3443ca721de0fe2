#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "TestHarness.h"
#include "app/InstallPaths.h"
#include "app/StartupRun.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "config/AppConfigRoot.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageLoop.h"

namespace vuna::test {

// The program's folders inside one temporary folder.
inline InstallPaths PathsIn(const TempFolder& temp) {
    InstallPaths paths;
    paths.executablePath = Orvik::fromUtf8(temp / "bin/vuna");
    paths.programFolder = Orvik::fromUtf8(temp / "bin");
    paths.userDataFolder = Orvik::fromUtf8(temp / "user");
    paths.commonDataFolder = Orvik::fromUtf8(temp / "share");
    paths.cacheFolder = Orvik::fromUtf8(temp / "cache");
    paths.mainConfigFile = Orvik::fromUtf8(temp / "user/vuna.cfg");
    return paths;
}

// A message box as the hook saw it.
struct ShownMessage {
    std::u16string text;
    std::u16string caption;
};

// A main frame over a configuration of its own, created and through its deferred start-up; every
// message box is recorded and answered with OK.
class MainFrameFixture : public ::testing::Test {
protected:
    // Runs the test clock and the messages until done holds; false after 60 s.
    static bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            plat::test::Clock().Advance(10);
            plat::test::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void SetUp() override {
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                messages.push_back({std::u16string(text), std::u16string(caption)});
                return 1;
            });
        m_paths = PathsIn(m_temp);
        m_run.Begin(m_paths);
        // No view asks whether to keep the time-stamp pattern it found.
        if (CIAppConfig config = config::GetAppConfigRoot(); config.get())
            config.setAutoDetectTimePatterns(false);
        m_frame = std::make_unique<CMainFrame>();
        // The frame's list of temporary files stays inside the test's folder.
        m_frame->SetTempFilesList(Orvik::fromUtf8(m_temp / "user/tmpfiles.cfg"));
    }

    void TearDown() override {
        if (m_frame && m_frame->IsWindow())
            plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
        m_frame.reset();
        m_run.End();
        plat::SetMessageBoxHook({});
    }

    // Creates the window and runs what its creation posted.
    void Start(std::vector<std::u16string> arguments = {}) {
        ASSERT_TRUE(m_frame->CreateFrame());
        m_frame->SetCommandLine(std::move(arguments));
        plat::test::Drain();
        ASSERT_TRUE(m_frame->StartupDone());
    }

    // The captions of the views' tabs, left to right.
    std::vector<std::u16string> TabCaptions() {
        std::vector<std::u16string> captions;
        if (SimpleTabControl* strip = m_frame->ViewDockFrame().GetStrip())
            for (const TabItem& tab : strip->GetTabs()) captions.push_back(tab.text);
        return captions;
    }

    std::string WriteLog(const std::string& name, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "2026-12-31 10:00:00 INFO line " + std::to_string(i) + "\n";
        const std::string path = m_temp / name;
        WriteFile(path, text);
        return path;
    }

    TempFolder m_temp;
    InstallPaths m_paths;
    plat::MessageLoop m_loop;
    StartupRun m_run;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<ShownMessage> messages;
};

// The frame fixture with the library's temporary folder in the test folder's "tmp", so that the
// files a test makes there are its own and go with it.
class MainFrameTempFolderFixture : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        m_oldTemp = FileSystem::getTempFolder();
        std::filesystem::create_directories(m_temp / "tmp");
        FileSystem::setTempFolder(Orvik::fromUtf8(m_temp / "tmp"));
    }
    void TearDown() override {
        MainFrameFixture::TearDown();
        FileSystem::setTempFolder(m_oldTemp);
    }

private:
    std::u16string m_oldTemp;
};

// The live configuration's shared menu: its caption and one entry per (name, command).
inline void SetSharedMenu(const std::u16string& caption,
                          const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    CIAppConfig config = config::GetAppConfigRoot();
    ASSERT_TRUE(config.get());
    CISharedConfig shared(config.get()->GetSharedConfig(), false);
    ASSERT_TRUE(shared.get());
    CIMenu menu(shared.get()->GetMenu(), false);
    ASSERT_TRUE(menu.get());
    menu.setName(caption.c_str());
    menu.get()->ClearEntry();
    for (const auto& [name, command] : entries) {
        CIMenu entry(menu.get()->AddNewEntry(), false);
        entry.setName(name.c_str());
        entry.setCommand(command.c_str());
    }
}

// The same with each entry running "Macros.<name>".
inline void SetSharedMacroMenu(const std::u16string& caption, const std::vector<std::u16string>& names) {
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    for (const std::u16string& name : names) entries.emplace_back(name, u"Macros." + name);
    SetSharedMenu(caption, entries);
}

}  // namespace vuna::test
