#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestHarness.h"
#include "config/ConfigInterfaces.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Input.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CLargeFileView.h"
#include "views/FrameNotification.h"
#include "views/ViewContextRecord.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna::test {

// The main frame as the view sees it: records by name every registered message it receives and
// the code of every frame notification, and answers "CMainFrame::MoveDeleteFlag".
class RecordingFrame : public plat::Window {
public:
    struct Received {
        std::u16string name;
        plat::WParam wParam = 0;
        plat::LParam lParam = 0;
        // The text a message carries as a wide string in wParam ("CMainFrame::CloseDelete").
        std::u16string text;
    };
    std::vector<Received> received;
    std::vector<int32_t> notifications;
    plat::LResult moveDeleteAnswer = 0;
    ViewContextRecord lastContext;

    size_t Count(std::u16string_view name) const {
        size_t n = 0;
        for (const Received& r : received) n += r.name == name;
        return n;
    }

    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg == plat::WM_NOTIFY) {
            notifications.push_back(plat::UnpackPointer<const FrameNotification>(lParam)->header.code);
            result = 0;
            return true;
        }
        const std::u16string_view name = NameOfViewMessage(msg);
        if (name.empty()) {
            return false;
        }
        Received r{std::u16string(name), wParam, lParam, {}};
        if (msg == CloseDeleteMessageId() && wParam) {
            r.text = plat::UnpackPointer<const char16_t>(wParam);
        }
        // The record lives only while the message is sent.
        if (msg == TabContextMenuMessageId() && lParam) {
            lastContext = *plat::UnpackPointer<const ViewContextRecord>(lParam);
        }
        received.push_back(r);
        result = msg == MoveDeleteFlagMessageId() ? moveDeleteAnswer : 0;
        return true;
    }
};

// The program around a view, for tests: host and dialogs, the main frame window, the tab strip and
// the per-file window the view lives in, a configuration root and a folder of generated files.
class ViewFixture : public ::testing::Test, public ViewHost, public ViewDialogs {
protected:
    static constexpr plat::Size kViewSize{640, 400};

    void SetUp() override {
        AppearanceManager::Shutdown();
        plat::test::Drain();
        // The pointer and the key state are process-wide: each test starts as a fresh process
        // does, whatever the tests before it left behind.
        plat::ResetKeyState();
        plat::SetCursorPos({0, 0});
        m_dir = std::filesystem::temp_directory_path() /
                ("vuna-view-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_config = CIAppConfig(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        SetViewHost(this);
        SetViewDialogs(this);
        ASSERT_TRUE(frame.Create({}, {0, 0, kViewSize.cx + 40, kViewSize.cy + 40}, u"frame",
                                 plat::WS_POPUP | plat::WS_CLIPCHILDREN));
        ASSERT_TRUE(tabs.Create(frame.GetHwnd(), {0, 0, kViewSize.cx + 20, kViewSize.cy + 20}, u"tabs",
                                plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(m_fileView.Create(tabs.GetHwnd(), {0, 0, kViewSize.cx, kViewSize.cy}, u"file view",
                                      plat::WS_CHILD | plat::WS_VISIBLE));
        plat::ShowWindow(frame.GetHwnd(), plat::SW_SHOW);
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                messageBoxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
                return messageBoxAnswer;
            });
    }

    void TearDown() override {
        CloseView();
        plat::SetMessageBoxHook({});
        plat::test::Drain();
        plat::DestroyWindow(frame.GetHwnd());
        plat::test::Drain();
        SetViewHost(nullptr);
        SetViewDialogs(nullptr);
        m_config = CIAppConfig();
        AppearanceManager::Shutdown();
        std::filesystem::remove_all(m_dir);
    }

    // ---- ViewHost ----
    plat::Hwnd MainWindow() override { return frame.GetHwnd(); }
    CIAppConfig AppConfig() override { return m_config; }
    bool AutomationCallInProgress() override { return false; }
    bool MacroRunning() override { return macroRunning; }
    void ViewActivated(plat::Hwnd) override {}
    ViewMacroConnector* MacroConnector() override { return nullptr; }
    void SaveConfigFile() override { ++configSaves; }

    CIAppConfig& Config() { return m_config; }

    // A new file of count lines, line i (0-based) being line(i), each ended by "\n".
    std::string WriteLines(const std::string& name, int64_t count,
                           const std::function<std::string(int64_t)>& line) {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        std::string chunk;
        for (int64_t i = 0; i < count; ++i) {
            chunk += line(i);
            chunk += '\n';
            if (chunk.size() > (1u << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
        return path;
    }
    static std::string NumberedLine(int64_t i) {
        return "line " + std::to_string(i + 1) + " of the generated log, with some text after the number";
    }

    CIRecentFileSetting NewEntry(const std::string& path) {
        CIRecentFileSetting entry(GetConfigFactory()->CreateConfigObject(::RecentFileSetting::kTypeId),
                                  false);
        entry.setFilePath(Orvik::fromUtf8(path).c_str());
        entry.setCurrentPath(Orvik::fromUtf8(path).c_str());
        return entry;
    }

    // Constructs the view in the per-file window and, with load, opens its content.
    CLargeFileView& OpenView(const std::string& path, const CIRecentFileSetting& entry, bool load = true) {
        CloseView();
        view = std::make_unique<CLargeFileView>(Orvik::fromUtf8(path), entry, 0);
        EXPECT_TRUE(view->Create(m_fileView.GetHwnd(), {0, 0, kViewSize.cx, kViewSize.cy}));
        if (load) {
            view->InitializeContent();
        }
        return *view;
    }

    // The close as the main frame does it: pending events, the final message, then the windows.
    void CloseView() {
        if (!view) {
            return;
        }
        if (!view->IsClosing()) {
            view->OnLineFileEvents();
            view->OnFinalMessage();
        }
        plat::DestroyWindow(view->GetHwnd());
        plat::test::Drain();
        view.reset();
    }

    // Delivers messages, moving the test clock, until done holds; false after a minute.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            plat::test::Clock().Advance(10);
            plat::test::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool PumpUntilIndexed() {
        return PumpUntil([this] { return view->AreLinePositionsValid(); });
    }
    // A case-sensitive regular-expression find over the view's file; the find is queued, so it
    // has run once the results hold the expected number of matches.
    void FindRegex(const char16_t* pattern, int64_t expected) {
        VirtualLineFile& file = *view->GetLineFile();
        FindParameters request;
        FindExpression e;
        e.text = pattern;
        e.type = eFindExpression_Regex;
        e.matchCase = true;
        request.expressions.push_back(e);
        ASSERT_EQ(file.PrepareFind(request), 0);
        ASSERT_TRUE(PumpUntil([&] {
            if (file.IsFindRunning()) return false;
            file.CommitFindResults();
            return file.GetFindMatchCount() == expected;
        }));
    }

    // Takes every posted message off the queue; the caller dispatches what it wants.
    static std::vector<plat::Msg> TakePosted() {
        std::vector<plat::Msg> out;
        plat::Msg msg;
        while (plat::PeekMessage(msg, plat::PM_REMOVE)) out.push_back(msg);
        return out;
    }
    static size_t CountOf(const std::vector<plat::Msg>& msgs, plat::MsgId id) {
        size_t n = 0;
        for (const plat::Msg& m : msgs) n += m.message == id;
        return n;
    }

    // What the file view painted, in Windows colour order (red in the lowest byte).
    plat::ColorRef Pixel(int32_t x, int32_t y) const {
        const QImage image = plat::test::Snapshot(view->GetHwnd());
        const QRgb rgb = image.pixel(x, y);
        return plat::RGB(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
    }

    static std::string Shell(const std::string& command) {
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    std::filesystem::path Dir() const { return m_dir; }

    RecordingFrame frame;
    // The tab strip: the view's grandparent.
    RecordingFrame tabs;
    std::unique_ptr<CLargeFileView> view;
    std::vector<std::u16string> messageBoxes;
    int32_t messageBoxAnswer = plat::IDNO;
    bool macroRunning = false;
    // Times the view asked the host to save the configuration.
    int32_t configSaves = 0;

private:
    std::filesystem::path m_dir;
    CIAppConfig m_config;
    plat::Window m_fileView;
};

}  // namespace vuna::test
