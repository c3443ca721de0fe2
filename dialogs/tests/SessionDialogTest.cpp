// The session dialog offscreen over session files written at test time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSessionDialog.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

std::u16string U(const fs::path& path) { return Orvik::fromUtf8(path.string()); }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Nanoseconds of the last change; -1 for a missing file.
int64_t ModifiedAt(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

class SessionDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        dir = fs::temp_directory_path() / ("vuna-session-dialog-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "logs");
        for (const char* name : {"a.log", "b.log", "c.txt"}) std::ofstream(dir / "logs" / name) << name;
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                boxes.push_back(Orvik::toUtf8(std::u16string(caption)) + ": " +
                                Orvik::toUtf8(std::u16string(text)));
                return int32_t(plat::IDOK);
            });
    }
    void TearDown() override {
        dialog.reset();
        plat::FileDialog::SetTestHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // A session of one pattern, set up further by the caller, saved under name.
    fs::path WriteSession(const std::string& name, const std::function<void(CISession&)>& setup = nullptr) {
        const fs::path path = dir / name;
        ConfigBasePtr base = createConfigBase();
        CISession session(dynamic_cast<::Session*>(
                              base->createRoot(U(path).c_str(), ::GetConfigFactory(), ::Session::kTypeId)),
                          false);
        CIFileGroupEntry entry(session.get()->AddNewEntry(), false);
        entry.setFilePattern(U(dir / "logs" / "*.log").c_str());
        if (setup) setup(session);
        EXPECT_TRUE(base->save());
        return path;
    }
    // The dialog over the file as the frame makes it: loaded when it exists, else a new session.
    void Open(const fs::path& path) {
        ConfigBasePtr base = createConfigBase();
        CISession session;
        if (base->load(U(path).c_str(), ::GetConfigFactory()))
            session = CISession(base->getRoot(), false);
        else
            session =
                CISession(base->createRoot(U(path).c_str(), ::GetConfigFactory(), ::Session::kTypeId), false);
        ASSERT_TRUE(session.get());
        dialog = std::make_unique<CSessionDialog>(std::move(session), std::move(base));
        ASSERT_TRUE(dialog->Create(Host()));
        hwnd = dialog->GetHwnd();
    }
    void WaitIdle() {
        while (dialog->Matches()->Update().Running()) {
            plat::test::Drain();
            std::this_thread::yield();
        }
        plat::test::Drain();
    }
    void Command(int32_t id) { plat::SendMessage(hwnd, plat::WM_COMMAND, plat::WParam(id), 0); }
    void Click(int32_t id, bool on) {
        plat::CheckDlgButton(hwnd, id, on ? uint32_t(plat::BST_CHECKED) : uint32_t(plat::BST_UNCHECKED));
        Command(id);
    }
    bool Enabled(int32_t id) const { return plat::IsWindowEnabled(plat::GetDlgItem(hwnd, id)); }
    void SetText(int32_t id, std::u16string_view text) { plat::SetDlgItemText(hwnd, id, text); }
    // Save as answers with path; the request is kept.
    void AnswerSaveAs(const fs::path& path) {
        plat::FileDialog::SetTestHook(
            [this, path](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                saveRequest = request;
                answer.files = {U(path)};
                return true;
            });
    }
    void ChangePattern(const fs::path& pattern) {
        CIFileGroupEntry entry = dialog->Entries()->EntryAt(0);
        ASSERT_TRUE(entry.get());
        entry.setFilePattern(U(pattern).c_str());
    }
    static std::u16string Pattern(const fs::path& session) {
        ConfigBasePtr base = createConfigBase();
        if (!base->load(U(session).c_str(), ::GetConfigFactory())) return u"<unreadable>";
        CISession loaded(base->getRoot(), false);
        if (!loaded.get() || loaded.get()->GetEntryCount() == 0) return u"<none>";
        return CIFileGroupEntry(loaded.get()->GetEntryAt(0), false).getFilePattern();
    }

    fs::path dir;
    CIAppConfig program;
    std::unique_ptr<CSessionDialog> dialog;
    plat::Hwnd hwnd;
    std::vector<std::string> boxes;
    plat::FileDialogRequest saveRequest;
};

// OK without a change writes nothing, for a stored session with a user name and a password (whose
// stored forms are scrambled afresh at every write) and for a file that does not exist yet.
TEST_F(SessionDialogTest, OkWithoutAChangeWritesNothing) {
    const fs::path stored = WriteSession("stored.vnsf", [](CISession& s) {
        s.setPlainUserName(u"admin");
        s.setPlainPassword(u"secret");
        s.setInterval(30);
    });
    const std::string before = Read(stored);
    const int64_t time = ModifiedAt(stored);
    Open(stored);
    EXPECT_EQ(plat::GetDlgItemText(hwnd, CSessionDialog::kUserNameId), u"admin");
    EXPECT_EQ(plat::GetDlgItemText(hwnd, CSessionDialog::kPasswordId), u"secret");
    EXPECT_EQ(plat::GetDlgItemText(hwnd, CSessionDialog::kIntervalId), u"30");
    EXPECT_EQ(plat::GetDlgItemText(hwnd, CSessionDialog::kTimeoutId), u"500");
    Command(plat::IDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_FALSE(dialog->Changed());
    EXPECT_EQ(Read(stored), before);
    EXPECT_EQ(ModifiedAt(stored), time);

    const fs::path fresh = dir / "fresh.vnsf";
    Open(fresh);
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Edit session: fresh.vnsf");
    Command(plat::IDOK);
    EXPECT_FALSE(dialog->Changed());
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(boxes.empty());
}

// A changed pattern and OK rewrite the file; Open with a change saves first and ends with its id;
// Cancel after a change keeps the file as it was.
TEST_F(SessionDialogTest, OkAndOpenSaveAChangeCancelDropsIt) {
    struct Case {
        const char* what;
        int32_t close;
        bool saved;
    };
    const Case cases[] = {
        {"OK", plat::IDOK, true},
        {"Open", CSessionDialog::kOpenId, true},
        {"Cancel", plat::IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = WriteSession(std::string(c.what) + ".vnsf");
        Open(path);
        ChangePattern(dir / "logs" / "*.txt");
        SetText(CSessionDialog::kUserNameId, u"operator");
        Command(c.close);
        EXPECT_EQ(dialog->EndCode(), c.close);
        EXPECT_EQ(dialog->Changed(), c.saved);
        EXPECT_FALSE(dialog->SavedAs());
        EXPECT_EQ(Pattern(path), U(dir / "logs" / (c.saved ? "*.txt" : "*.log")));
        EXPECT_EQ(dialog->FileSession().getPlainUserName(), c.saved ? u"operator" : u"");
        EXPECT_EQ(dialog->SessionFileName(), U(path));
    }
}

// Save as writes the new file at once and the dialog goes on with it: a later Cancel leaves it
// written and the first file unchanged, a later OK saves further changes into it. A name without
// an extension gets ".vnsf".
TEST_F(SessionDialogTest, SaveAsWritesTheNewFileAndTheDialogGoesOnWithIt) {
    const fs::path first = WriteSession("first.vnsf");
    const std::string before = Read(first);
    Open(first);
    ChangePattern(dir / "logs" / "a.log");
    AnswerSaveAs(dir / "second");
    Command(CSessionDialog::kSaveAsId);
    EXPECT_EQ(saveRequest.title, u"Save session");
    EXPECT_EQ(saveRequest.fileName, u"first.vnsf");
    EXPECT_EQ(saveRequest.defaultExtension, u"vnsf");
    EXPECT_EQ(plat::FileDialog::NameFilters(saveRequest.filter),
              std::vector<std::u16string>{u"Session file (*.vnsf)"});
    const fs::path second = dir / "second.vnsf";
    EXPECT_TRUE(dialog->SavedAs());
    EXPECT_EQ(dialog->SessionFileName(), U(second));
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Edit session: second.vnsf");
    EXPECT_EQ(Pattern(second), U(dir / "logs" / "a.log"));
    Command(plat::IDCANCEL);
    EXPECT_EQ(dialog->EndCode(), plat::IDCANCEL);
    EXPECT_FALSE(dialog->Changed());
    EXPECT_EQ(Read(first), before);
    EXPECT_EQ(Pattern(second), U(dir / "logs" / "a.log"));

    Open(first);
    AnswerSaveAs(dir / "third.vnsf");
    Command(CSessionDialog::kSaveAsId);
    ChangePattern(dir / "logs" / "b.log");
    Command(plat::IDOK);
    EXPECT_TRUE(dialog->Changed());
    EXPECT_TRUE(dialog->SavedAs());
    EXPECT_EQ(Pattern(dir / "third.vnsf"), U(dir / "logs" / "b.log"));
    EXPECT_EQ(Read(first), before);
}

// Save as onto the file the dialog edits rewrites it with the dialog's values.
TEST_F(SessionDialogTest, SaveAsOntoTheCurrentFileRewritesIt) {
    const fs::path path = WriteSession("same.vnsf");
    Open(path);
    Click(CSessionDialog::kCloseFilesId, true);
    AnswerSaveAs(path);
    Command(CSessionDialog::kSaveAsId);
    EXPECT_TRUE(dialog->SavedAs());
    ConfigBasePtr base = createConfigBase();
    ASSERT_TRUE(base->load(U(path).c_str(), ::GetConfigFactory()));
    EXPECT_TRUE(CISession(base->getRoot(), false).getCloseOtherFiles());
}

// A file that cannot be written (its folder is a regular file, which holds even for root): OK,
// Open and Save as show the box naming the file and keep the dialog open without setting a flag,
// and a second OK tries again.
TEST_F(SessionDialogTest, AFailedWriteIsShownAndTheDialogStaysOpen) {
    std::ofstream(dir / "plain") << "not a folder";
    const fs::path path = dir / "plain" / "s.vnsf";
    Open(path);
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    CIFileGroupEntry(dialog->WorkingSession().get()->AddNewEntry(), false);
    for (const int32_t id : {int32_t(plat::IDOK), int32_t(CSessionDialog::kOpenId), int32_t(plat::IDOK)}) {
        SCOPED_TRACE(id);
        boxes.clear();
        ChangePattern(dir / "logs" / "c.txt");
        Command(id);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find((dir / "plain" / "s.vnsf").string()), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("Not a directory"), std::string::npos) << boxes[0];
        EXPECT_EQ(dialog->EndCode(), 0);
        EXPECT_FALSE(dialog->Changed());
        EXPECT_TRUE(plat::IsWindowVisible(hwnd));
    }
    boxes.clear();
    AnswerSaveAs(dir / "plain" / "other.vnsf");
    Command(CSessionDialog::kSaveAsId);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(dialog->SavedAs());
    EXPECT_EQ(dialog->SessionFileName(), U(path));
    // A folder that works takes the same edits.
    AnswerSaveAs(dir / "good.vnsf");
    Command(CSessionDialog::kSaveAsId);
    EXPECT_TRUE(dialog->SavedAs());
    EXPECT_EQ(Pattern(dir / "good.vnsf"), U(dir / "logs" / "c.txt"));
}

// The dependent controls follow the check boxes at open and after clicks.
TEST_F(SessionDialogTest, DependentControlsAsTable) {
    struct Case {
        const char* what;
        bool merge, continuous, cyclic;
        // 1074 interval, 1072 continuous, 1078 timeout, 1077 new data only, 1092 its label.
        bool interval, continuousOn, timeout, newData, label;
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, false, false, false, false},
        {"cyclic only", false, false, true, true, false, false, false, false},
        {"merge", true, false, true, true, true, false, false, false},
        {"merge continuously", true, true, false, false, true, true, true, true},
        {"continuous without merge", false, true, true, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = WriteSession("controls.vnsf", [&](CISession& s) {
            s.setMergeToSingleFile(c.merge);
            s.setContinousMerge(c.continuous);
            s.setNewDataMerge(true);
            s.setUpdateCyclic(c.cyclic);
            s.setTargetFile(u"/tmp/target.log");
        });
        Open(path);
        EXPECT_EQ(Enabled(CSessionDialog::kIntervalId), c.interval);
        EXPECT_EQ(Enabled(CSessionDialog::kContinuousId), c.continuousOn);
        EXPECT_EQ(Enabled(CSessionDialog::kTimeoutId), c.timeout);
        EXPECT_EQ(Enabled(CSessionDialog::kNewDataOnlyId), c.newData);
        EXPECT_EQ(Enabled(CSessionDialog::kTimeoutLabelId), c.label);
        EXPECT_FALSE(Enabled(CSessionDialog::kBrowseSampleId));
        EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(hwnd, CSessionDialog::kUnusedComboId)));
        EXPECT_TRUE(dialog->TipTitle().empty());
        Command(plat::IDCANCEL);
    }
    // "Continuous" clicked off clears "New data only" and disables it with the timeout.
    Open(WriteSession("click.vnsf", [](CISession& s) {
        s.setMergeToSingleFile(true);
        s.setContinousMerge(true);
        s.setNewDataMerge(true);
        s.setTargetFile(u"/tmp/target.log");
    }));
    ASSERT_TRUE(Enabled(CSessionDialog::kNewDataOnlyId));
    Click(CSessionDialog::kContinuousId, false);
    EXPECT_EQ(plat::IsDlgButtonChecked(hwnd, CSessionDialog::kNewDataOnlyId), uint32_t(plat::BST_UNCHECKED));
    EXPECT_FALSE(Enabled(CSessionDialog::kNewDataOnlyId));
    EXPECT_FALSE(Enabled(CSessionDialog::kTimeoutId));
    EXPECT_FALSE(Enabled(CSessionDialog::kTimeoutLabelId));
    Click(CSessionDialog::kCyclicUpdateId, false);
    EXPECT_FALSE(Enabled(CSessionDialog::kIntervalId));
    Click(CSessionDialog::kMergeFilesId, false);
    EXPECT_FALSE(Enabled(CSessionDialog::kContinuousId));
    Command(plat::IDOK);
    EXPECT_FALSE(dialog->FileSession().getNewDataMerge());
    EXPECT_FALSE(dialog->FileSession().getMergeToSingleFile());
}

// Merging without a target shows the tip, and OK still saves.
TEST_F(SessionDialogTest, MissingTargetTipOnlyInforms) {
    const fs::path path = WriteSession("tip.vnsf");
    Open(path);
    EXPECT_TRUE(dialog->TipTitle().empty());
    Click(CSessionDialog::kMergeFilesId, true);
    EXPECT_EQ(dialog->TipTitle(), u"Missing target");
    Command(plat::IDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_TRUE(dialog->Changed());
    EXPECT_TRUE(dialog->TipTitle().empty());
    ConfigBasePtr base = createConfigBase();
    ASSERT_TRUE(base->load(U(path).c_str(), ::GetConfigFactory()));
    EXPECT_TRUE(CISession(base->getRoot(), false).getMergeToSingleFile());
}

// The number edits read the leading digits, as the dialogs always have.
TEST_F(SessionDialogTest, NumberEditsAsTable) {
    struct Case {
        const char16_t* text;
        int32_t stored;
    };
    const Case cases[] = {
        {u"abc", 0}, {u"", 0}, {u"12s", 12}, {u"99999999999", 2147483647}, {u"-5", -5}, {u"45", 45},
    };
    const fs::path path = WriteSession("numbers.vnsf");
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.text));
        Open(path);
        SetText(CSessionDialog::kIntervalId, c.text);
        Command(plat::IDOK);
        EXPECT_EQ(dialog->FileSession().getInterval(), c.stored);
        Open(path);
        EXPECT_EQ(plat::GetDlgItemText(hwnd, CSessionDialog::kIntervalId),
                  Orvik::fromUtf8(std::to_string(c.stored)));
        Command(plat::IDCANCEL);
    }
}

// Stored column widths count only with one per column and not all 0; every close stores them.
TEST_F(SessionDialogTest, StoredColumnWidthsAsTable) {
    struct Case {
        const char* what;
        std::vector<int32_t> stored;
        std::vector<int32_t> shown;
    };
    const std::vector<int32_t> defaults = {60, 400, 80, 80, 80};
    const Case cases[] = {
        {"none", {}, defaults},
        {"another count", {10, 20, 30}, defaults},
        {"all 0", {0, 0, 0, 0, 0}, defaults},
        {"one per column", {70, 300, 90, 0, 40}, {70, 300, 90, 0, 40}},
    };
    const fs::path path = WriteSession("columns.vnsf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveListColumns(CSessionDialog::kEntryListKey, c.stored);
        Open(path);
        std::vector<int32_t> widths;
        for (const auto& column : dialog->Entries()->Layout().columns) widths.push_back(column.width);
        EXPECT_EQ(widths, c.shown);
        Command(plat::IDCANCEL);
        EXPECT_EQ(LoadListColumns(CSessionDialog::kEntryListKey), c.shown);
        EXPECT_EQ(LoadListColumns(CSessionDialog::kMatchListKey).size(), 3u);
    }
}

// A stored placement larger than the main window comes back inside it.
TEST_F(SessionDialogTest, StoredPlacementIsFittedIntoTheMainWindow) {
    // A main window that can hold the dialog's smallest size.
    plat::MoveWindow(Host(), 20, 20, 1100, 800, true);
    const plat::Rect main = plat::GetWindowRect(Host());
    AppearanceManager::GetInstance().SetStoredWindowRect(
        CSessionDialog::kPlacementName, {{-50, -40, main.Width() + 400, main.Height() + 300}, 96});
    Open(WriteSession("placed.vnsf"));
    const plat::Rect placed = plat::GetWindowRect(hwnd);
    EXPECT_GE(placed.left, main.left);
    EXPECT_GE(placed.top, main.top);
    EXPECT_LE(placed.right, main.right);
    EXPECT_LE(placed.bottom, main.bottom);
    EXPECT_EQ(placed.Width(), main.Width());
    Command(plat::IDCANCEL);
}

// The matching list shows the entries' files; a changed entry restarts it; closing while a scan
// runs returns only when it ended.
TEST_F(SessionDialogTest, MatchingFilesFollowTheEntries) {
    Open(WriteSession("matches.vnsf"));
    WaitIdle();
    EXPECT_EQ(dialog->Matches()->LineCount(), 2);
    ChangePattern(dir / "logs" / "*.*");
    dialog->Entries()->NotifyMatchingFileListUpdate();
    WaitIdle();
    EXPECT_EQ(dialog->Matches()->LineCount(), 3);
    Click(CSessionDialog::kUsePatternsId, false);
    EXPECT_FALSE(dialog->WorkingSession().getUsePatterns());
    Command(plat::IDCANCEL);
    EXPECT_FALSE(dialog->Matches()->Update().Running());
}

// A scan that waits on an unreachable folder: it ends only when it is told to stop.
class StoppedOnlyFinder : public FileGroupFinder {
public:
    std::vector<Orvik::FileFind::Entry> Find(std::u16string_view, bool,
                                             const std::atomic<bool>* stop) override {
        waiting.store(true);
        while (!(stop && stop->load())) std::this_thread::yield();
        stopped.store(true);
        return {};
    }
    std::atomic<bool> waiting{false}, stopped{false};
};

// Escape while the matching files are still searched: the dialog ends only once the scan has been
// stopped and joined, no restart follows, and the cursor is the old one again.
TEST_F(SessionDialogTest, ClosingDuringAScanWaitsForItsEnd) {
    StoppedOnlyFinder finder;
    MatchingFileUpdate::SetFinder(&finder);
    Open(WriteSession("held.vnsf"));
    while (!finder.waiting.load()) std::this_thread::yield();
    const plat::HCursor before = plat::GetCursor();
    Command(plat::IDCANCEL);
    EXPECT_TRUE(finder.stopped.load());
    EXPECT_FALSE(dialog->Matches()->Update().Running());
    EXPECT_FALSE(dialog->Matches()->Update().RestartPending());
    EXPECT_EQ(dialog->EndCode(), plat::IDCANCEL);
    EXPECT_EQ(plat::GetCursor(), before);
    dialog.reset();
    MatchingFileUpdate::SetFinder(nullptr);
}

}  // namespace
}  // namespace vuna
