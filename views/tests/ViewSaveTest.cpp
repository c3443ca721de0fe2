// Saving from the log view, checked by the files on disk: Save of derived content, Save as, copies,
// the selection to a file, keeping and removing the selected lines, NUL replacement.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <deque>
#include <optional>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "platform/core/Keys.h"
#include "engine/TracedLock.h"
#include "views/FileCopyJob.h"
#include "views/OpenFileNameTable.h"
#include "views/ViewCommands.h"

namespace vuna::test {
namespace {

// Every seventh line is a warning, starting with "WARN request 3", then 10 and 17. The number in
// the text shows which original line a derived line came from.
std::string LogLine(int64_t i) {
    return std::string(i % 7 == 3 ? "WARN" : "INFO") + " request " + std::to_string(i);
}

// Binary mode keeps NUL bytes and line ends as they are on disk. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens app.log and keeps an untouched copy of it, fixture.txt. Expected contents are cut from the
// copy by sed and grep, so they stay independent of the view and remain available after a save has
// overwritten app.log. Message boxes and the save dialog are answered from fields the tests set.
class ViewSaveTest : public ViewFixture {
protected:
    static constexpr int64_t kLines = 300;

    // The base fixture comes first. The message hook and the temporary folder are in place before
    // Open, so the view already works with both when it loads the file.
    void SetUp() override {
        ViewFixture::SetUp();
        m_path = WriteLines("app.log", kLines, LogLine);
        m_fixture = (Dir() / "fixture.txt").string();
        std::filesystem::copy_file(m_path, m_fixture);
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                // Each box is recorded as "caption: text", the form the tests compare with.
                messageBoxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
                // A question no test prepared for is answered with Cancel and still recorded, so
                // it shows up in the checks instead of blocking the run.
                if (answers.empty()) return int32_t(plat::IDCANCEL);
                const int32_t a = answers.front();
                answers.pop_front();
                return a;
            });
        // A subfolder, so that files made there don't count as strays beside the opened file.
        std::filesystem::create_directories(Dir() / "temp");
        FileSystem::setTempFolder(Orvik::fromUtf8((Dir() / "temp").string()));
        Open();
    }
    void TearDown() override {
        ViewFixture::TearDown();
        FileSystem::setTempFolder(u"");
    }

    // Also used in mid-test to start again from the file on disk. A failed assertion here records
    // a fatal failure but returns only from this helper, not from the calling test.
    void Open() {
        OpenView(m_path, NewEntry(m_path));
        ASSERT_TRUE(PumpUntilIndexed());
    }

    bool AutomationCallInProgress() override { return automation; }
    // ---- ViewDialogs ----
    std::optional<std::u16string> ChooseSaveFile(const std::u16string& title, const std::u16string&,
                                                 const std::u16string& key, const std::u16string& extension,
                                                 const std::u16string& proposed,
                                                 const std::u16string& folder) override {
        // Joins the arguments with bars for one comparison per dialog; the unnamed second argument
        // is left out.
        dialogs.push_back(title + u"|" + key + u"|" + extension + u"|" + proposed + u"|" + folder);
        // An empty optional stands for a cancelled dialog.
        return dialogAnswer;
    }

    // Replaces the selection rather than adding to it. Spans are zero-based with both ends
    // included, in lines of the content now shown, not of the original file.
    void Select(const std::vector<std::pair<int64_t, int64_t>>& spans) {
        view->GetLineFile()->ClearSelection();
        for (const auto& [a, b] : spans) view->GetLineFile()->SelectLines(a, b);
    }
    // Derived content arrives through the message loop, so this pumps until the state has changed
    // and the line positions are valid as well; counts and line texts are read only after that.
    bool Shows(int32_t state) {
        return PumpUntil([&] { return view->GetContentState() == state && view->AreLinePositionsValid(); });
    }
    // Runs a filter for text to its end.
    void Filter(const std::u16string& text) {
        view->FilterContent(text, false, true);
        // The filtered state alone is not taken as the end of the run; the status text must also
        // say "Finished" before the result is compared.
        ASSERT_TRUE(PumpUntil([&] {
            return view->GetContentState() == CLargeFileView::kContentFiltered &&
                   view->GetStatusText().find(u"Finished") != std::u16string::npos &&
                   view->AreLinePositionsValid();
        }));
    }
    // The image the tab was last given in the slot, -1 none.
    int32_t LastTabImage(uint32_t slot) const {
        // Searches from the newest message back. The high 16 bits of wParam hold the slot and the
        // low 16 the image, so 0x10007 sets image 7 in slot 1.
        for (auto it = tabs.received.rbegin(); it != tabs.received.rend(); ++it) {
            if (it->name == u"SimpleTabControl::SetImage" && (uint32_t(it->wParam) >> 16) == slot)
                return int32_t(it->wParam & 0xFFFF);
        }
        return -1;
    }
    static int32_t ImageOf(int32_t icon) {
        return AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon));
    }
    std::string Sed(const std::string& script) { return Shell("sed -n '" + script + "' " + m_fixture); }
    std::string Grep(const std::string& text) { return Shell("grep '" + text + "' " + m_fixture); }
    std::string Temp(const std::string& name) const { return (Dir() / name).string(); }
    // Files in the folder of the opened file that are none of the test's own.
    std::vector<std::string> Strays(const std::vector<std::string>& known) {
        // Finds temporary or partial files a save left behind. Folders are skipped, but a symbolic
        // link to a file counts as a regular file here, so tests that create one must list it as
        // known.
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Dir())) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name != "app.log" && name != "fixture.txt" &&
                std::find(known.begin(), known.end(), name) == known.end())
                out.push_back(name);
        }
        return out;
    }

    std::string m_path;
    // Never written after SetUp; the source of all the expected contents taken by Sed and Grep.
    std::string m_fixture;
    // Answers for coming message boxes, used up from the front, one for each box.
    std::deque<int32_t> answers;
    std::vector<std::u16string> dialogs;
    // Stays set from one dialog to the next until a test changes or resets it.
    std::optional<std::u16string> dialogAnswer;
    // Makes the view believe that a macro's call is running.
    bool automation = false;
};

// Save writes exactly the shown lines over the file and goes on with it at the same place; the
// questions ask nothing in the filtered state.
TEST_F(ViewSaveTest, SaveWritesTheShownContent) {
    struct Case {
        const char* what;
        std::function<void()> derive;
        int32_t state;
        // Computed while the table is built, before the first case saves over app.log.
        std::string want;  // filled from the fixture below
    };
    const Case cases[] = {
        {"filtered", [&] { Filter(u"WARN"); }, CLargeFileView::kContentFiltered, Grep("WARN")},
        {"kept",
         [&] {
             Select({{10, 19}, {40, 40}});
             view->KeepSelectionOnly();
         },
         CLargeFileView::kContentSelectionKept, Sed("11,20p;41p")},
        {"removed",
         [&] {
             Select({{0, 4}, {100, 299}});
             view->DeleteSelection();
         },
         CLargeFileView::kContentRemoved, Sed("6,100p")},
    };
    for (const Case& c : cases) {
        // The case before has cut the file down to its own lines, so the full content is put back
        // and opened again before the next one derives from it.
        std::filesystem::copy_file(m_fixture, m_path, std::filesystem::copy_options::overwrite_existing);
        Open();
        c.derive();
        ASSERT_TRUE(Shows(c.state)) << c.what;
        // A filter only hides lines and doesn't count as a change: no star in the caption, its own
        // icon, and no question on leaving. Kept and removed content does count.
        const bool changed = c.state != CLargeFileView::kContentFiltered;
        EXPECT_EQ(view->GetTabCaption().back() == u'*', changed)
            << c.what << ": " << Orvik::toUtf8(view->GetTabCaption());
        EXPECT_EQ(LastTabImage(1),
                  ImageOf(changed ? CLargeFileView::kIconDerived : CLargeFileView::kIconFilter))
            << c.what;
        messageBoxes.clear();
        if (!changed) {
            EXPECT_TRUE(view->QuerySaveChanges()) << c.what;
            EXPECT_TRUE(view->RequireSavedChanges()) << c.what;
            EXPECT_TRUE(messageBoxes.empty()) << c.what << ": the filtered state asks nothing";
        }
        view->SetCurrentLine(3, true, false, false);
        ASSERT_TRUE(view->Save(true)) << c.what;
        EXPECT_EQ(ReadFile(m_path), c.want) << c.what;
        EXPECT_EQ(view->GetContentState(), 0) << c.what;
        // After the save the derived file is no longer in use: the view shows the original file
        // object again, under the same path.
        EXPECT_EQ(view->GetLineFile(), view->GetOriginalFile()) << c.what;
        EXPECT_EQ(view->GetLineFile()->GetPath(), m_path) << c.what;
        // The written file is indexed anew, and the restored position is checked only once that is
        // done.
        ASSERT_TRUE(PumpUntilIndexed()) << c.what;
        EXPECT_EQ(view->GetFocusLine(), 3) << c.what << ": the position is restored";
        EXPECT_EQ(view->GetTabCaption().back() == u'*', false) << c.what;
        EXPECT_EQ(LastTabImage(1), ImageOf(CLargeFileView::kIconBlank))
            << c.what << ": the second image goes";
        EXPECT_TRUE(messageBoxes.empty()) << c.what;
        EXPECT_EQ(Strays({}), std::vector<std::string>()) << c.what;
    }
}

// The refusals, questions and failures, each checked by what is on disk afterwards.
TEST_F(ViewSaveTest, RefusalsQuestionsAndFailures) {
    const std::string original = ReadFile(m_fixture);
    // A second name for the opened file. The refusal must go by the file the path leads to, since
    // comparing the names would let this one through.
    std::filesystem::create_symlink(m_path, Temp("link.log"));
    const std::u16string refusedAs =
        u"Save as to origin is not allowed!: \"Save as\" to the original file path is not allowed!";
    // Each run returns whether something was written. Calls that return the written path give an
    // empty one on refusal, hence the !empty() in the cases.
    struct Case {
        const char* what;
        std::vector<int32_t> answers;
        std::function<bool()> run;
        std::vector<std::u16string> boxes;
    };
    const Case cases[] = {
        {"save as onto the shown file",
         {},
         [&] { return view->SaveAs(Orvik::fromUtf8(m_path)); },
         {refusedAs}},
        {"save as onto a link to it",
         {},
         [&] { return view->SaveAs(Orvik::fromUtf8(Temp("link.log"))); },
         {refusedAs}},
        {"save as onto another spelling",
         {},
         [&] { return view->SaveAs(Orvik::fromUtf8(Temp("./temp/../app.log"))); },
         {refusedAs}},
        {"copy onto the shown file",
         {},
         [&] { return !view->SaveCopyAs(Orvik::fromUtf8(Temp("link.log"))).empty(); },
         {refusedAs}},
        {"selection onto the shown file",
         {},
         [&] {
             Select({{1, 2}});
             return !view->SaveSelectionAs(Orvik::fromUtf8(Temp("link.log"))).empty();
         },
         {u"Target path invalid!: Saving the selection to the original path is not allowed!"}},
        {"overwrite cancelled",
         {plat::IDCANCEL},
         [&] {
             // The path comes from the dialog here, and other.log exists, so the overwrite
             // question is asked and answered with Cancel.
             dialogAnswer = Orvik::fromUtf8(Temp("other.log"));
             return view->SaveAs(u"");
         },
         {u"Overwrite existing file?: Overwrite existing file?"}},
        {"selection overwrite cancelled",
         {plat::IDCANCEL},
         [&] {
             Select({{1, 2}});
             dialogAnswer = Orvik::fromUtf8(Temp("other.log"));
             return !view->SaveSelectionAs(u"").empty();
         },
         {u"Overwrite existing file?: Overwrite existing file?"}},
        {"selection onto a folder that cannot be replaced",
         {},
         [&] {
             // The inner folder keeps the target from being empty, so an ordinary remove of it
             // fails and the error box appears.
             std::filesystem::create_directories(Dir() / "folder" / "inside");
             Select({{1, 2}});
             return !view->SaveSelectionAs(Orvik::fromUtf8(Temp("folder"))).empty();
         },
         {u"Remove failed!: Remove of target file failed!\nCheck for write protection or missing access "
          u"rights!"}},
        {"dialog cancelled",
         {},
         [&] {
             // The answer from an earlier case is still set and would otherwise be used again.
             dialogAnswer.reset();
             return view->SaveAs(u"");
         },
         {}},
        {"no selection",
         {},
         [&] { return !view->SaveSelectionAs(Orvik::fromUtf8(Temp("new.log"))).empty(); },
         {}},
    };
    for (const Case& c : cases) {
        // Every case starts with a fresh other.log and a newly opened view, so no selection or
        // damage carries over. The last case relies on this to have nothing selected.
        WriteLines("other.log", 1, [](int64_t) { return std::string("other"); });
        Open();
        // Replaces the whole queue, dropping answers an earlier case did not use.
        answers.assign(c.answers.begin(), c.answers.end());
        messageBoxes.clear();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(messageBoxes, c.boxes) << c.what;
        EXPECT_EQ(ReadFile(m_path), original) << c.what;
        EXPECT_EQ(ReadFile(Temp("other.log")), "other\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(Temp("new.log"))) << c.what;
        EXPECT_EQ(view->GetFilePath(), Orvik::fromUtf8(m_path)) << c.what;
        EXPECT_EQ(Strays({"other.log", "link.log"}), std::vector<std::string>()) << c.what;
    }
}

// A save that cannot replace the file says so and keeps the changed content; the question's Yes
// then makes the caller stop.
TEST_F(ViewSaveTest, FailedSaveKeepsTheChangesAndStopsTheCaller) {
    Select({{10, 19}});
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    // With its target gone the save cannot replace the file. The kept lines are in a file of their
    // own, so the view can go on showing them.
    std::filesystem::remove(m_path);
    // Yes to saving the changes, then OK for the box that reports the failure.
    answers = {plat::IDYES, plat::IDOK};
    EXPECT_FALSE(view->QuerySaveChanges());
    ASSERT_EQ(messageBoxes.size(), 2u) << Orvik::toUtf8(messageBoxes.back());
    // Only the beginning is compared, because the file's path follows in the text.
    EXPECT_EQ(messageBoxes[0].rfind(u"Save changes?: Do you want to save changes in file \"", 0), 0u);
    EXPECT_EQ(messageBoxes[1],
              u"Save failed!: Save file failed!\nCheck for sufficient rights or that it is not "
              u"opened in another application!");
    // The failed save must not lose the only copy of the change: the ten kept lines are still
    // shown.
    EXPECT_EQ(view->GetContentState(), CLargeFileView::kContentSelectionKept);
    EXPECT_EQ(view->GetLineCount(), 10);
    // No means different things to the two questions. RequireSavedChanges needs a save and returns
    // false; QuerySaveChanges drops the changes, goes back to the original content and returns
    // true. Cancel stops the caller and keeps the content.
    answers = {plat::IDNO};
    EXPECT_FALSE(view->RequireSavedChanges());
    answers = {plat::IDCANCEL};
    EXPECT_FALSE(view->QuerySaveChanges());
    answers = {plat::IDNO};
    EXPECT_TRUE(view->QuerySaveChanges()) << "No drops the changes";
    EXPECT_EQ(view->GetContentState(), 0);
}

// During a macro's call nothing is asked, and what would need an answer is not done: the file is
// not overwritten unasked, a macro's Save with force still writes.
TEST_F(ViewSaveTest, MacroCallsAreNotAsked) {
    Select({{10, 19}});
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    automation = true;
    // With no one to ask, a false result makes the caller stop, and the changed content stays for
    // the forced save below.
    EXPECT_FALSE(view->QuerySaveChanges());
    EXPECT_FALSE(view->RequireSavedChanges());
    EXPECT_FALSE(view->Save(false));
    EXPECT_TRUE(messageBoxes.empty());
    // The refused calls have left the file with its full content.
    EXPECT_EQ(ReadFile(m_path), ReadFile(m_fixture));
    EXPECT_TRUE(view->Save(true));
    EXPECT_EQ(ReadFile(m_path), Sed("11,20p"));
}

// The kept lines reach the file by a copy (the temporary folder on another file system): a write
// that fails on the way leaves the old file byte for byte and no partial file beside it.
TEST_F(ViewSaveTest, InterruptedSaveLeavesTheOldFile) {
    if (::access("/dev/shm", W_OK) != 0) GTEST_SKIP() << "no second file system";
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string shm = "/dev/shm/vuna-save-" + std::to_string(::getpid());
    std::filesystem::create_directories(shm);
    // Must be set before the lines are kept, because the derived file is created in this folder.
    // From another file system it can't simply be renamed over the target and has to be copied.
    FileSystem::setTempFolder(Orvik::fromUtf8(shm));
    Select({{0, 149}});
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    // Makes sure the derived file really lies on the other file system; without that the copy
    // would not be tested.
    ASSERT_EQ(view->GetLineFile()->GetPath().rfind(shm, 0), 0u);
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the size limit returns an error instead of ending the
    // process.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The 150 kept lines take 2440 bytes, so the copy breaks off partway. Only the soft limit is
    // lowered, which lets the process raise it again.
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is held back until the old limit is in force again, so that the checks and their
    // output run without it.
    const bool saved = view->Save(true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(m_path), ReadFile(m_fixture));
    EXPECT_EQ(Strays({}), std::vector<std::string>());
    // The changed content is still shown, so the save can be tried again as it is.
    EXPECT_EQ(view->GetContentState(), CLargeFileView::kContentSelectionKept);
    // Without the limit the same save goes through.
    messageBoxes.clear();
    EXPECT_TRUE(view->Save(true));
    EXPECT_EQ(ReadFile(m_path), Sed("1,150p"));
    EXPECT_TRUE(messageBoxes.empty());
    // The setting is changed before the folder it names is deleted.
    FileSystem::setTempFolder(u"");
    std::filesystem::remove_all(shm);
}

// Keep and delete work on what is shown: the table of kept ranges maps their lines back to the
// unchanged file through both steps.
TEST_F(ViewSaveTest, KeptRangesMapLinesBack) {
    Select({{10, 19}, {40, 40}});
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    const std::pair<int64_t, int64_t> kept[] = {{0, 10}, {9, 19}, {10, 40}, {11, -1}, {-1, -1}};
    for (const auto& [line, original] : kept) EXPECT_EQ(view->GetOriginalLine(line), original) << line;
    Select({{0, 4}});
    view->DeleteSelection();
    ASSERT_TRUE(Shows(CLargeFileView::kContentRemoved));
    EXPECT_EQ(view->GetLineCount(), 6);
    const std::pair<int64_t, int64_t> removed[] = {{0, 15}, {4, 19}, {5, 40}, {6, -1}};
    for (const auto& [line, original] : removed) EXPECT_EQ(view->GetOriginalLine(line), original) << line;
    // Compares the text too, so the table and the derived file must agree on which line this is.
    EXPECT_EQ(Orvik::toUtf8(view->GetLineFile()->GetLineText(5)), LogLine(40));
    view->BackToOrigin();
    EXPECT_EQ(view->GetOriginalLine(0), -1) << "the unchanged file has no table";
}

// Save as goes on with the new file under its name; a copy and the selection leave the view where
// it is; the dialogs get the title, the folder and a free name.
TEST_F(ViewSaveTest, SaveAsCopiesAndSelectionFiles) {
    const std::u16string folder = Orvik::fromUtf8(Dir().string() + "/");
    // Copy of the unchanged file through the dialog.
    dialogAnswer = Orvik::fromUtf8(Temp("copy.log"));
    // copy.log doesn't exist yet, so the dialog's answer is taken without an overwrite question.
    EXPECT_EQ(view->SaveCopyAs(u""), Orvik::fromUtf8(Temp("copy.log")));
    EXPECT_EQ(ReadFile(Temp("copy.log")), ReadFile(m_fixture));
    EXPECT_EQ(view->GetFilePath(), Orvik::fromUtf8(m_path));
    // The selection into a file that exists: OK replaces it whole.
    WriteLines("sel.log", 1000, [](int64_t) { return std::string("old"); });
    // The old file has 1000 lines and the selection three, so a write that did not replace the
    // file whole would leave old lines behind.
    Select({{5, 6}, {8, 8}});
    dialogAnswer = Orvik::fromUtf8(Temp("sel.log"));
    answers = {plat::IDOK};
    EXPECT_EQ(view->SaveSelectionAs(u""), Orvik::fromUtf8(Temp("sel.log")));
    EXPECT_EQ(ReadFile(Temp("sel.log")), Sed("6,7p;9p"));
    // The folder of the chosen path is remembered, with its trailing slash.
    EXPECT_EQ(std::u16string(Config().getRecentSettings().getDirectories().getSaveSelectionAsDir()), folder);
    // Save as of kept lines: the view goes over to the new file.
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    view->SetCurrentLine(1, true, false, false);
    EXPECT_TRUE(view->SaveAs(Orvik::fromUtf8(Temp("kept.log"))));
    EXPECT_EQ(ReadFile(Temp("kept.log")), Sed("6,7p;9p"));
    EXPECT_EQ(ReadFile(m_path), ReadFile(m_fixture)) << "the opened file stays as it was";
    EXPECT_EQ(view->GetFilePath(), Orvik::fromUtf8(Temp("kept.log")));
    // The entry for recent files has to follow the new name as well, not only the view.
    EXPECT_EQ(std::u16string(view->GetRecentFile().getCurrentPath()), Orvik::fromUtf8(Temp("kept.log")));
    EXPECT_EQ(view->GetContentState(), 0);
    ASSERT_TRUE(PumpUntilIndexed());
    EXPECT_EQ(view->GetLineCount(), 3);
    EXPECT_EQ(view->GetFocusLine(), 1);
    // The table counts open views by file name. Moving to the new file must release the old name
    // and register the new one exactly once.
    EXPECT_EQ(OpenFileNameTable::Instance().CountOf(Orvik::fromUtf8(m_path)), 0);
    EXPECT_EQ(OpenFileNameTable::Instance().CountOf(Orvik::fromUtf8(Temp("kept.log"))), 1);
    // Two entries only: Save as was given its path and opened no dialog. Both propose app(1).log,
    // the first free name made from app.log.
    EXPECT_EQ(dialogs, (std::vector<std::u16string>{
                           u"Save file|SaveFile|log|app(1).log|" + folder,
                           u"Save selection as file|SaveFile|log|app(1).log|" + folder,
                       }));
    EXPECT_EQ(Strays({"copy.log", "sel.log", "kept.log"}), std::vector<std::string>());
}

// A number in brackets at the end of the name is counted up, otherwise numbering starts at 1, and
// names already on disk are skipped. From app(3).log the next is 4, which exists, so 5 is
// returned; app.log gets 1 although app(4).log exists.
TEST_F(ViewSaveTest, UniqueFileNames) {
    for (const char* name : {"app(4).log", "ab(2).txt", "x(1).log", "x(2).log"}) {
        WriteLines(name, 1, [](int64_t) { return std::string("x"); });
    }
    const std::string d = Dir().string() + "/";
    const std::pair<std::string, std::u16string> cases[] = {
        {"app.log", u"app(1).log"},
        {"app(3).log", u"app(5).log"},
        {"app(9).log", u"app(10).log"},
        {"ab(2).txt", u"ab(3).txt"},
        {"a(1).log", u"a(2).log"},
        {"(2).log", u"(2)(1).log"},  // nothing before the number: not renumbered
        {"x.log", u"x(3).log"},
        {"name(a).log", u"name(a)(1).log"},
        {"noext", u"noext(1)"},
    };
    for (const auto& [path, want] : cases) {
        // Takes a full path, whose folder is searched for taken names, but returns the name alone.
        EXPECT_EQ(CLargeFileView::MakeUniqueFileName(Orvik::fromUtf8(d + path)), want) << path;
    }
}

TEST_F(ViewSaveTest, ModifyLinesWaitsOnlyWhenAsked) {
    EXPECT_TRUE(view->ModifyLines({{0, 2, {u"first"}}}, true));
    EXPECT_EQ(ReadFile(m_path), "first\n" + Sed("3,$p"));
    EXPECT_EQ(view->GetLineCount(), kLines - 1) << "the view has seen the change when it returns";
    EXPECT_TRUE(view->ModifyLines({{1, 1, {u"second"}}}, false));
    EXPECT_EQ(ReadFile(m_path), "first\nsecond\n" + Sed("3,$p"));
    // The range ends before it starts.
    EXPECT_FALSE(view->ModifyLines({{5, 2, {}}}, true)) << "a modification the line file refuses";
}

TEST_F(ViewSaveTest, DeleteKeyRemovesTheSelectionOrQuickFilters) {
    plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_DELETE, 0);
    EXPECT_EQ(view->GetContentState(), 0) << "nothing selected, no quick text";
    Select({{0, 99}});
    plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_DELETE, 0);
    ASSERT_TRUE(Shows(CLargeFileView::kContentRemoved));
    EXPECT_EQ(view->GetLineCount(), kLines - 100);
    // With a quick text the key filters it out, after the changed content was saved.
    view->SetQuickHighlightString(u"WARN");
    // The removal of the first 100 lines is still unsaved, and the filter works on the saved file,
    // so the key first asks and this Yes writes it.
    answers = {plat::IDYES};
    plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_DELETE, 0);
    EXPECT_EQ(ReadFile(m_path), Sed("101,$p"));
    ASSERT_TRUE(Shows(CLargeFileView::kContentFiltered));
    // grep -vc counts the lines without the text: 200 lines are left, 29 of them warnings, so 171
    // are shown.
    EXPECT_EQ(view->GetLineCount(), std::stoll(Shell("sed -n '101,$p' " + m_fixture + " | grep -vc WARN")));
}

// NUL characters become blanks in the file itself, from derived content too.
TEST_F(ViewSaveTest, NulReplacementRewritesTheOpenedFile) {
    // Built by length, because a NUL inside a string literal would end the text there.
    const std::string nul(1, '\0');
    const std::string content = "a" + nul + "b\nc\n" + nul + "\n";
    const std::string path = Temp("nul.log");
    { std::ofstream(path, std::ios::binary) << content; }
    ::chmod(path.c_str(), 0640);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    // The kept line "c" has no NUL itself. The command must still reach the first and third lines
    // of the opened file, which the view isn't showing.
    Select({{1, 1}});
    view->KeepSelectionOnly();
    ASSERT_TRUE(Shows(CLargeFileView::kContentSelectionKept));
    // "Eliminate null-bytes" of the command table.
    ASSERT_TRUE(RunViewCommand(*view, 33042));
    EXPECT_EQ(view->GetContentState(), 0);
    EXPECT_EQ(ReadFile(path), "a b\nc\n \n");
    // The rewrite must keep the file's permissions; a file newly created with default rights would
    // usually not have 0640.
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The view takes in the rewritten content through the message loop, so its text is waited for.
    ASSERT_TRUE(PumpUntil([&] { return Orvik::toUtf8(view->GetLineFile()->GetLineText(0)) == "a b"; }));
    EXPECT_EQ(Strays({"nul.log"}), std::vector<std::string>());
}

// The copy's progress: counts and percentages at the thresholds, an empty file, cancel, the mode.
TEST(FileCopyJobTest, ProgressTextsAndCopies) {
    // A unit is used up to and including 1024 of it, so 1024 bytes stay bytes and 1025 become "1
    // kB". Megabytes get one decimal and gigabytes two.
    const std::pair<int64_t, const char16_t*> sizes[] = {
        {0, u"0 B"},          {1024, u"1024 B"},          {1025, u"1 kB"},          {1048576, u"1024 kB"},
        {1048577, u"1.0 MB"}, {1073741824, u"1024.0 MB"}, {1073741825, u"1.00 GB"}, {3LL << 30, u"3.00 GB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(FormatCopyBytes(bytes), text) << bytes;

    FileCopyJob job;
    // The total comes first, then the bytes copied. A total of zero counts as 100 percent, which
    // avoids a division by zero.
    EXPECT_EQ(CopyProgressRoutine(0, 0, job), kCopyContinue);
    EXPECT_EQ(FormatCopyProgress(job).rfind(u"100 % (0 B) done\r\n0 B remaining (", 0), 0u);
    // 1 MB of 3 gives 33 percent, cut to a whole number, with 2.0 MB remaining. The text after the
    // bracket is left out of the comparison.
    EXPECT_EQ(CopyProgressRoutine(3 << 20, 1 << 20, job), kCopyContinue);
    EXPECT_EQ(FormatCopyProgress(job).rfind(u"33 % (1024 kB) done\r\n2.0 MB remaining (", 0), 0u);
    job.cancel = true;
    EXPECT_EQ(CopyProgressRoutine(3 << 20, 2 << 20, job), kCopyCancel);

    // This test has no view fixture, so it makes a folder of its own and removes it at the end.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("vuna-copy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string source = dir + "/source.log", target = dir + "/target.log";
    { std::ofstream(source, std::ios::binary) << std::string(3 << 20, 'q'); }
    ::chmod(source.c_str(), 0640);
    bool result = false;
    FileCopyJob copy;
    // Success is reported twice, by the return value and through result, and finished is set as
    // well; a cancelled copy sets finished too.
    EXPECT_TRUE(CopyFileWithProgress(result, source, target, copy, nullptr));
    EXPECT_TRUE(result && copy.finished.load());
    EXPECT_EQ(ReadFile(target), ReadFile(source));
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Removed so that source.log is the only entry when the cancelled copy is checked below.
    std::filesystem::remove(target);

    FileCopyJob cancelled;
    // Set before the copy starts. As result is still true from the copy before, the call has to
    // write false itself.
    cancelled.cancel = true;
    EXPECT_FALSE(CopyFileWithProgress(result, source, target, cancelled, nullptr));
    EXPECT_FALSE(result);
    EXPECT_TRUE(cancelled.finished.load());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1)
        << "a cancel leaves no target and no part";

    { std::ofstream(dir + "/empty.log", std::ios::binary); }
    FileCopyJob empty;
    EXPECT_TRUE(CopyFileWithProgress(result, dir + "/empty.log", target, empty, nullptr));
    EXPECT_EQ(ReadFile(target), "");
    {
        // percent is read under the job's lock, unlike the atomic finished flag.
        TracedLock hold(empty.lock);
        EXPECT_EQ(empty.percent, 100);
    }
    // A missing source fails without creating the target.
    EXPECT_FALSE(CopyFileWithProgress(result, dir + "/missing.log", dir + "/m.log", empty, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir + "/m.log"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vuna::test
