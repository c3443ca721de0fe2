// Editing session files from the frame: File > Sessions > Edit... and New... and the views'
// "Edit current session", with the session dialog scripted through the frame's runner.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSessionDialog.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
using test::MainFrameTempFolderFixture;

std::u16string U(const fs::path& path) { return Orvik::fromUtf8(path.string()); }

class MainFrameSessionEditTest : public MainFrameTempFolderFixture {
protected:
    // What the scripted user does in the dialog; the result is the button that closes it.
    using Actions = std::function<int32_t(CSessionDialog&)>;

    void SetUp() override {
        MainFrameTempFolderFixture::SetUp();
        plat::SetMessageBoxHook([this](plat::Hwnd, std::u16string_view text, std::u16string_view, uint32_t) {
            boxes.push_back(Orvik::toUtf8(std::u16string(text)));
            return int32_t(plat::IDOK);
        });
    }
    void TearDown() override {
        CMainFrame::SetSessionDialogRunner(nullptr);
        plat::FileDialog::SetTestHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        MainFrameTempFolderFixture::TearDown();
    }
    fs::path Dir() { return fs::path(m_temp.Path()); }
    // The dialog made modeless over its owner, the script run, then closed by the script's button.
    void Act(const Actions& script) {
        CMainFrame::SetSessionDialogRunner(
            [this, script](CSessionDialog& dialog, plat::Hwnd owner) -> intptr_t {
                if (!dialog.Create(owner)) return -1;
                edited.push_back(dialog.SessionFileName());
                titles.push_back(plat::GetWindowText(dialog.GetHwnd()));
                const int32_t button = script(dialog);
                plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(button), 0);
                return dialog.EndCode();
            });
    }
    // The file dialogs answer these paths in turn, the last one again after them.
    void Answer(std::vector<fs::path> paths) {
        plat::FileDialog::SetTestHook(
            [this, paths](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                requests.push_back(request);
                answer.files = {U(paths[std::min(requests.size(), paths.size()) - 1])};
                return true;
            });
    }
    std::u16string WriteSession(const std::string& name, const std::vector<fs::path>& patterns) {
        const std::u16string path = U(Dir() / name);
        ConfigBasePtr base = createConfigBase();
        CISession session(dynamic_cast<::Session*>(
                              base->createRoot(path.c_str(), ::GetConfigFactory(), ::Session::kTypeId)),
                          false);
        for (const fs::path& pattern : patterns)
            CIFileGroupEntry(session.get()->AddNewEntry(), false).setFilePattern(U(pattern).c_str());
        EXPECT_TRUE(base->save());
        return path;
    }
    static void SetPatterns(CSessionDialog& dialog, const std::vector<fs::path>& patterns) {
        ::Session* session = dialog.WorkingSession().get();
        session->ClearEntry();
        for (const fs::path& pattern : patterns)
            CIFileGroupEntry(session->AddNewEntry(), false).setFilePattern(U(pattern).c_str());
    }
    std::vector<std::u16string> ViewPaths() {
        std::vector<std::u16string> paths;
        for (CFileView* view : m_frame->Views()) paths.push_back(view->GetLogView()->GetFilePath());
        return paths;
    }
    std::vector<std::u16string> RecentSessions() {
        return config::GetAppConfigRoot().getRecentSettings().getRecentSession();
    }
    void Command(uint32_t id) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0); }
    void WriteLogs() {
        fs::create_directories(Dir() / "in");
        for (const char* name : {"a.log", "b.log"}) test::WriteFile((Dir() / "in" / name).string(), "line\n");
    }

    std::vector<plat::FileDialogRequest> requests;
    std::vector<std::u16string> edited, titles;
    std::vector<std::string> boxes;
};

// New...: a name typed without an extension gets ".vnsf"; the file is made only when OK saved a
// difference, and the chosen folder is kept for the next time.
TEST_F(MainFrameSessionEditTest, NewCreatesTheFileOnlyWhenOkSavedADifference) {
    Start();
    WriteLogs();
    fs::create_directories(Dir() / "sessions");
    const fs::path created = Dir() / "sessions" / "new.vnsf";
    Answer({Dir() / "sessions" / "new"});
    Act([](CSessionDialog&) { return plat::IDOK; });
    Command(33146);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Create session");
    EXPECT_EQ(edited, std::vector<std::u16string>{U(created)});
    EXPECT_EQ(titles, std::vector<std::u16string>{u"Edit session: new.vnsf"});
    EXPECT_FALSE(fs::exists(created));
    EXPECT_EQ(
        std::u16string(config::GetAppConfigRoot().getRecentSettings().getDirectories().getSessionOpenDir()),
        U(Dir() / "sessions") + u"/");

    requests.clear();
    Answer({created});
    Act([this](CSessionDialog& dialog) {
        SetPatterns(dialog, {Dir() / "in" / "a.log"});
        return plat::IDOK;
    });
    Command(33146);
    EXPECT_TRUE(fs::exists(created));
    EXPECT_TRUE(ViewPaths().empty()) << "OK opens nothing of a session without open views";
    EXPECT_TRUE(boxes.empty());
}

// Edit... on a session whose views are open: after OK with a change they are closed and the
// session opens again with its new entries; Cancel leaves them.
TEST_F(MainFrameSessionEditTest, EditClosesAndReopensTheViewsOfAChangedSession) {
    Start();
    WriteLogs();
    const std::u16string session = WriteSession("s.vnsf", {Dir() / "in" / "a.log", Dir() / "in" / "b.log"});
    m_frame->OpenSession(session, true);
    ASSERT_EQ(ViewPaths(), (std::vector<std::u16string>{U(Dir() / "in/a.log"), U(Dir() / "in/b.log")}));

    Answer({Orvik::toUtf8(session)});
    Act([this](CSessionDialog& dialog) {
        SetPatterns(dialog, {Dir() / "in" / "b.log"});
        return plat::IDCANCEL;
    });
    Command(33124);
    EXPECT_EQ(requests.back().title, u"Open session");
    EXPECT_EQ(ViewPaths().size(), 2u);

    Act([this](CSessionDialog& dialog) {
        SetPatterns(dialog, {Dir() / "in" / "b.log"});
        return plat::IDOK;
    });
    Command(33124);
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "in/b.log")});
    EXPECT_EQ(m_frame->Views().front()->GetLogView()->GetRecentFile().getSessionPath(), session);

    // OK without a change leaves the views alone.
    Act([](CSessionDialog&) { return plat::IDOK; });
    const CFileView* before = m_frame->Views().front();
    Command(33124);
    ASSERT_EQ(m_frame->Views().size(), 1u);
    EXPECT_EQ(m_frame->Views().front(), before);
}

// "&Open" after Save as opens the Save-as file, the session the dialog edits by then.
TEST_F(MainFrameSessionEditTest, OpenAfterSaveAsOpensTheNewFile) {
    Start();
    WriteLogs();
    const std::u16string first = WriteSession("first.vnsf", {Dir() / "in" / "a.log"});
    const fs::path second = Dir() / "second.vnsf";
    Answer({Orvik::toUtf8(first), second});
    Act([this](CSessionDialog& dialog) {
        SetPatterns(dialog, {Dir() / "in" / "b.log"});
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, CSessionDialog::kSaveAsId, 0);
        return CSessionDialog::kOpenId;
    });
    Command(33124);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].title, u"Save session");
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "in/b.log")});
    EXPECT_EQ(RecentSessions().front(), U(second));
}

// "Edit current session" edits the session the active view came from and opens what "&Open"
// hands back; a view of no session edits nothing.
TEST_F(MainFrameSessionEditTest, EditCurrentSessionEditsTheActiveViewsSession) {
    Start();
    WriteLogs();
    Act([](CSessionDialog&) { return CSessionDialog::kOpenId; });
    m_frame->OpenFile(U(Dir() / "in/a.log"));
    Command(33147);
    EXPECT_TRUE(edited.empty());

    const std::u16string session = WriteSession("s.vnsf", {Dir() / "in" / "b.log"});
    m_frame->OpenSession(session, true);
    ASSERT_EQ(ViewPaths().size(), 2u);
    m_frame->ActivateViewAtLine(m_frame->Views().back()->GetLogView()->GetHwnd(), -1);
    Command(33147);
    EXPECT_EQ(edited, std::vector<std::u16string>{session});
    EXPECT_EQ(RecentSessions().front(), session);
    EXPECT_TRUE(requests.empty()) << "no file dialog for the current session";
}

// A session file that cannot be read whole is not edited: OK would write the part that was read
// over all of it.
TEST_F(MainFrameSessionEditTest, ADamagedSessionFileIsNotEdited) {
    Start();
    const fs::path damaged = Dir() / "damaged.vnsf";
    const std::string text =
        "<Root Type=\"60\"><CloseOtherFiles>1</CloseOtherFiles><Entry Type=\"53\"><FilePattern>/x";
    test::WriteFile(damaged.string(), text);
    Answer({damaged});
    Act([](CSessionDialog&) { return plat::IDOK; });
    Command(33124);
    EXPECT_TRUE(edited.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(damaged.string()), std::string::npos) << boxes[0];
    std::ifstream in(damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

}  // namespace
}  // namespace vuna
