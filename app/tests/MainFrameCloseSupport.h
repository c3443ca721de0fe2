/*
 * Gives the tests of closing a real frame whose outside influences they control: the macros' veto,
 * the answers to message boxes and the result of save-as. SetUp puts a frame with a test connector
 * in place and hooks all three to fixture fields, which are read at each call, so a test can
 * change them between closes. StartWith then opens the files and gives their views letters, by
 * which View finds a view and Open reports what is left.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "engine/OpenSettings.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {

// The macros as a test sets them up: an OnClose handler that denies or allows.
class TestConnector : public ViewMacroConnector {
public:
    // Every view gets the same connection number, so one set of flags and one call count serve all
    // views of the frame.
    int64_t Connect(plat::Hwnd, const std::u16string&, std::u16string&) override { return 1; }
    void Disconnect(int64_t) override {}
    // The tests call ReloadExtensions on a view after changing onClose, so that the view takes up
    // the new state.
    bool HasHandler(int64_t, MacroHandler handler) override {
        return handler == MacroHandler::OnClose && onClose;
    }
    // Returning false is the veto, which leads to the "Close anyway?" question when message boxes
    // are enabled.
    bool OnClose(int64_t, CallError&) override {
        ++calls;
        return allow;
    }
    bool onClose = false;
    bool allow = true;
    int calls = 0;
};

class ConnectedFrame : public CMainFrame {
public:
    ViewMacroConnector* MacroConnector() override { return &connector; }
    TestConnector connector;
};

// Views named a, b, c, ... by the order their files were opened in; every question is answered
// from a table by caption (OK when none is given) and recorded.
class CloseFixture : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // Replaces the base fixture's frame before the hooks below are added, as they belong to
        // the frame object.
        m_frame = std::make_unique<ConnectedFrame>();
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                messages.push_back({std::u16string(text), std::u16string(caption)});
                const auto answer = answers.find(std::u16string(caption));
                // A caption with no entry, or with an empty list, is answered with OK.
                if (answer == answers.end() || answer->second.empty()) return plat::IDOK;
                const int32_t next = answer->second.front();
                // The last answer is never removed and so repeats: {IDNO, IDYES} gives IDNO once
                // and then IDYES each time, while {IDCANCEL} cancels every question.
                if (answer->second.size() > 1) answer->second.erase(answer->second.begin());
                return next;
            });
        // The tests' own reactions, dropped before the fixture closes the frame.
        m_frame->AddViewClosingHook([this](CFileView* view) {
            if (onClosing) onClosing(view);
        });
        m_frame->SetSaveAsHandler([this](CLargeFileView&) {
            ++saveAsCalls;
            return saveAsResult;
        });
    }
    void TearDown() override {
        // A test's reaction often captures its local variables by reference, and these are gone by
        // now, so it must not run when the base TearDown closes the frame.
        onClosing = nullptr;
        MacroRuntime::MessageBoxesDisabled() = false;
        // These flags belong to the runtime and outlive the fixture. A call still marked as in
        // progress would also make the frame put off its close.
        MacroRuntime::CallInProgress() = false;
        MacroRuntime::StopRequested() = false;
        answers.clear();
        MainFrameFixture::TearDown();
    }

    // The cast holds only while m_frame is the ConnectedFrame made in SetUp.
    ConnectedFrame& Frame() { return static_cast<ConnectedFrame&>(*m_frame); }

    // Letters follow the index, so StartWith(3) writes a.log, b.log and c.log and names their
    // views a, b and c. The paths are kept so that a test can reopen a closed file.
    void StartWith(size_t files) {
        std::vector<std::u16string> paths;
        for (size_t i = 0; i < files; ++i) {
            const std::string path = WriteLog(std::string(1, char('a' + i)) + ".log", 30);
            paths.push_back(Orvik::fromUtf8(path));
            filePaths.push_back(path);
        }
        Start(paths);
        ASSERT_EQ(m_frame->Views().size(), files);
        for (size_t i = 0; i < files; ++i) Name(m_frame->Views()[i], char('a' + i));
    }
    // The key is the window handle, so a reopened file has a new view and must be named again.
    void Name(CFileView* view, char name) { names[view->GetHwnd().Value()] = name; }
    // Gives null once the view of that name has closed, which tests use to see whether it is gone.
    CFileView* View(char name) {
        for (CFileView* view : m_frame->Views())
            if (names[view->GetHwnd().Value()] == name) return view;
        return nullptr;
    }
    std::string Open() {
        std::string open;
        for (CFileView* view : m_frame->Views())
            open += names.count(view->GetHwnd().Value()) ? names[view->GetHwnd().Value()] : '?';
        // Sorting makes the result independent of the frame's view order: with b and c left it is
        // "bc".
        std::sort(open.begin(), open.end());
        return open;
    }
    // Content that differs from the file: the view shows a derived copy in state 3.
    void MakeChanged(CFileView* view) {
        // The counter gives each call a file of its own, so a second changed view does not
        // overwrite the first one's content.
        const std::string copy = m_temp / ("derived-" + std::to_string(++m_derived) + ".log");
        test::WriteFile(copy, "kept line\n");
        OpenSettings settings;
        view->GetLogView()->ChangeLineFile(new VirtualLineFile(settings, copy), 3);
        ASSERT_EQ(view->GetLogView()->GetContentState(), 3);
    }
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        // Handles what the command left in the message queue, so that checks after this call see
        // its full effect.
        plat::test::Drain();
    }
    std::vector<std::u16string> Captions() const {
        std::vector<std::u16string> captions;
        for (const test::ShownMessage& m : messages) captions.push_back(m.caption);
        return captions;
    }

    std::function<void(CFileView*)> onClosing;
    std::map<uint64_t, char> names;
    std::vector<std::string> filePaths;
    std::map<std::u16string, std::vector<int32_t>> answers;
    int saveAsCalls = 0;
    bool saveAsResult = true;
    int m_derived = 0;
};

}  // namespace vuna::test
