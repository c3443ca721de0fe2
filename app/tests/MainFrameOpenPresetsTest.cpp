// What a new view takes over when it opens (gallery presets, its split set, its line preview, the
// file it shows), and favorite sets.
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "dialogs/CFavoritesSetupDialog.h"
#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WindowSubclass.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameTempFolderFixture;

// The frame's WM_COMMAND ids in the order they came.
struct CommandSpy {
    // Notes the command and passes every message on, so the frame still carries it out. The
    // address of the spy travels in refData.
    static plat::LResult Proc(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              uintptr_t, uintptr_t refData) {
        // The id is the low word of wParam; the high word tells where the command came from and is
        // masked off.
        if (msg == plat::WM_COMMAND)
            reinterpret_cast<CommandSpy*>(refData)->ids.push_back(uint32_t(wParam & 0xFFFF));
        return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    std::vector<uint32_t> ids;
};

// Builds the configuration entries and three-line log files the tests need and reads back what the
// frame opened. Its helpers that touch the configuration work with or without a started frame, but
// ViewPaths needs the frame.
class MainFrameOpenPresetsTest : public MainFrameTempFolderFixture {
protected:
    void SetUp() override { MainFrameTempFolderFixture::SetUp(); }
    CIAppConfig Config() { return config::GetAppConfigRoot(); }
    std::u16string Log(const std::string& name) { return Orvik::fromUtf8(WriteLog(name, 3)); }
    // Each call adds a new collection with one set in it, so a case never sees patterns added by
    // an earlier one.
    CIFavoriteSet NewSet() {
        CIFavoriteSetCollection collection(Config().get()->AddNewFavoriteSetCollection(), false);
        return collection.createFavoriteSet();
    }
    // By default a pattern has no date offset, opens its files and has no age limit, which is what
    // 0 minutes stands for.
    void AddPattern(CIFavoriteSet& set, const std::u16string& pattern, int32_t dateOffset = 0,
                    bool open = true, int32_t minutes = 0) {
        CIFavoriteFileEntry entry = set.createFilePattern();
        entry.setPattern(pattern.c_str());
        entry.setDateOffset(dateOffset);
        entry.setOpen(open);
        entry.setTimeOffset(minutes);
    }
    // Gives the path each view really reads, which for a performance log is not the path it was
    // opened with.
    std::vector<std::u16string> ViewPaths() {
        std::vector<std::u16string> paths;
        for (CFileView* view : m_frame->Views()) paths.push_back(view->GetLogView()->GetFilePath());
        return paths;
    }
};

TEST_F(MainFrameOpenPresetsTest, TheGalleryPresetsOfANewView) {
    Start();
    CIGallery gallery = Config().getGallery();
    // The pattern is a list separated by semicolons whose first part matches none of the files, so
    // app1.log has to be found by the second part.
    CIStoredContentFilter byPattern = gallery.createFilter();
    byPattern.setName(u"Errors");
    byPattern.setFilePattern(u"*.nomatch;app*.log");
    CIStoredHighlightFilter other = gallery.createHighlightFilter();
    other.setName(u"Other");
    other.setFilePattern(u"*.log");
    // This set has no file pattern, so only its name in the recent file entry can lead to it.
    CIStoredHighlightFilter byName = gallery.createHighlightFilter();
    byName.setName(u"Mine");
    CIRecentSettings recent = Config().getRecentSettings();
    recent.setApplyRecentFilters(true);
    recent.setApplyRecentHighlights(true);

    struct Case {
        const char* what;
        std::string file;
        std::u16string highlightName;  // the entry's own highlight set
        std::u16string filter;         // expected, empty: none
        std::u16string highlight;      // expected
    };
    // app1.log also matches the *.log of Other, which was created first, and still gets Mine: the
    // name goes before the patterns. db.txt matches no pattern and stays without either.
    const Case cases[] = {
        {"the file pattern picks the filter, the name picks the highlights", "app1.log", u"Mine", u"Errors",
         u"Mine"},
        {"without a name the first matching pattern", "app2.log", u"", u"Errors", u"Other"},
        {"no name and no pattern", "db.txt", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const std::u16string path = Log(c.file);
        // The entry exists before the view does, as it does for a file opened before.
        CIRecentFileSetting entry(Config().getRecentSettings().get()->AddNewRecentFileSetting(), false);
        entry.setFilePath(path.c_str());
        entry.setHighlght(c.highlightName.c_str());
        CFileView* view = m_frame->OpenViewFromSetting(entry, true, false, false, false);
        ASSERT_TRUE(view) << c.what;
        const CIStoredContentFilter& filter = view->GetLogView()->GetContentFilter();
        // A view without a filter holds an empty wrapper, so get() is tested before the name is
        // read.
        EXPECT_EQ(filter.get() ? std::u16string(filter.getName()) : u"", c.filter) << c.what;
        const CIStoredHighlightFilter& highlight = view->GetLogView()->GetHighlightFilter();
        EXPECT_EQ(highlight.get() ? std::u16string(highlight.getName()) : u"", c.highlight) << c.what;
    }

    // With the recent filters off the gallery's filter stays away.
    recent.setApplyRecentFilters(false);
    // app3.log would match app*.log, so the switch alone keeps the filter away.
    CFileView* plain = m_frame->OpenFile(Log("app3.log"), CFileView::kTypeFile, false);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetLogView()->GetContentFilter().get());
}

TEST_F(MainFrameOpenPresetsTest, APartOfASplitSetFindsItsSetByFolderAndOriginalName) {
    Start();
    ::RecentSettings* recent = Config().getRecentSettings().get();
    // A split records the target folder and the name of the file it split.
    const std::u16string folder = Orvik::fromUtf8(m_temp / "logs");
    struct Split {
        std::u16string path;
        std::u16string name;
        int32_t count;
    };
    // The first entry has the right folder but another name, the second the right name in another
    // folder, and the third both. The different counts 3, 5 and 7 tell which one was picked.
    const Split splits[] = {{folder, u"other.log", 3},
                            {Orvik::fromUtf8(m_temp / "elsewhere"), u"Big.log", 5},
                            {folder, u"Big.log", 7}};
    for (const Split& s : splits) {
        CISplitInfo info(recent->AddNewSplitInfo(), false);
        info.setPath(s.path.c_str());
        info.setName(s.name.c_str());
        info.setCount(s.count);
    }
    struct Case {
        std::string file;
        int32_t splitCount;
    };
    // big_3.log is taken apart into big, the part number 3 and .log, which gives Big.log
    // regardless of case and so the count 7. The others have no number after the underscore, no
    // underscore, or no name before it, and get 0.
    const Case cases[] = {
        {"logs/big_3.log", 7}, {"logs/big_x.log", 0}, {"logs/big3.log", 0}, {"logs/_3.log", 0}};
    for (const Case& c : cases) {
        CFileView* view = m_frame->OpenFile(Log(c.file), CFileView::kTypeFile, false);
        ASSERT_TRUE(view) << c.file;
        EXPECT_EQ(view->GetLogView()->GetRecentFile().getSplitCount(), c.splitCount) << c.file;
    }
    // The matching entry was added last, so finding it at index 0 shows that it was moved.
    const CISplitInfo first(recent->GetSplitInfoAt(0), false);
    EXPECT_EQ(std::u16string(first.getPath()), folder) << "the set found moves to the front";
    EXPECT_EQ(std::u16string(first.getName()), u"Big.log");
}

TEST_F(MainFrameOpenPresetsTest, TheLocalFileAndLinePreviewOfANewView) {
    Start();
    CILinePreview defaults = Config().getLinePreview();
    // The program's value is changed before any view opens, since a view takes it over while
    // opening.
    defaults.setWrapSize(77);
    const std::u16string given = Log("perf.log");
    CFileView* perf = m_frame->OpenFile(given, CFileView::kTypePerflog, false);
    ASSERT_TRUE(perf);
    const std::u16string shown = perf->GetLogView()->GetFilePath();
    EXPECT_NE(shown, given) << "a performance log writes a new temporary file";
    // rfind with position 0 can match only at the beginning, so this checks that the path starts
    // with the temporary folder.
    EXPECT_EQ(shown.rfind(Orvik::fromUtf8(m_temp / "tmp/"), 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 4), u".log");

    CFileView* plain = m_frame->OpenFile(Log("plain.log"), CFileView::kTypeFile, false);
    ASSERT_TRUE(plain);
    const CILinePreview preview(plain->GetLogView()->GetRecentFile().get()->GetLinePreview(), false);
    EXPECT_EQ(preview.getWrapSize(), 77) << "an unset line preview takes the program's";
}

TEST_F(MainFrameOpenPresetsTest, AFavoriteSetClosesTheOthersOpensItsFilesAndArrangesThem) {
    // One view is open from the start, so the first case has something to close.
    Start({Log("before.log")});
    const std::u16string a = Log("set/a.log");
    const std::u16string b = Log("set/b.log");
    Log("set/skipped.txt");
    // The patterns name the folder through this variable, so its expansion is checked along with
    // the rest.
    const test::ScopedEnv env("VUNA_FAVORITES", m_temp / "set");
    struct Case {
        const char* what;
        bool closeOthers;
        int32_t arrangeMode;
        std::vector<uint32_t> commands;
    };
    // 32972 comes with both sets that close the other files, and 33181 follows only for
    // arrangement 6. Mode 8 has no arrangement, so no second command is sent.
    const Case cases[] = {
        {"arranged one left and tabbed right", true, 6, {32972, 33181}},
        {"an arrangement past the table", true, 8, {32972}},
        {"without closing never arranged", false, 6, {}},
    };
    // The cases build on each other: the first two leave a.log and b.log open, so the third, which
    // closes nothing, must find both and add no second view of either.
    for (const Case& c : cases) {
        CIFavoriteSet set = NewSet();
        set.setCloseOtherFiles(c.closeOthers);
        set.setArrangeMode(c.arrangeMode);
        AddPattern(set, u"%VUNA_FAVORITES%/*.log");
        // skipped.txt exists and matches, so only the entry's open flag keeps it out.
        AddPattern(set, u"%VUNA_FAVORITES%/*.txt", 0, false);
        const std::vector<std::u16string> before = ViewPaths();
        CommandSpy spy;
        // The spy lives for one round of the loop, so the subclass has to be removed before the
        // round ends. Removal needs the same procedure and the same id, 3. Draining first lets
        // posted commands be counted too.
        plat::SetWindowSubclass(m_frame->GetHwnd(), &CommandSpy::Proc, 3, reinterpret_cast<uintptr_t>(&spy));
        m_frame->OpenFavoriteSet(set);
        plat::test::Drain();
        plat::RemoveWindowSubclass(m_frame->GetHwnd(), &CommandSpy::Proc, 3);
        EXPECT_EQ(spy.ids, c.commands) << c.what;
        std::vector<std::u16string> expected = c.closeOthers ? std::vector<std::u16string>{a, b} : before;
        std::vector<std::u16string> paths = ViewPaths();
        // The folder is listed in the file system's order.
        std::sort(paths.begin(), paths.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(paths, expected) << c.what << ": open views are reused, the closed entry is left";
    }
}

TEST_F(MainFrameOpenPresetsTest, TheFilesOfAFavoriteSet) {
    Start();
    // Calendar days are plain numbers, so today less one is yesterday, the same day the offset of
    // -1 in the first case below asks for.
    const unsigned yesterday = Calendar::today() - 1;
    const SYSTEMTIME date = Calendar::getSystemTime(yesterday);
    char stamp[16];
    // The remainders keep the fields to 4, 2 and 2 digits, so the text takes 8 characters and its
    // end mark and fits the 16 bytes.
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u", unsigned(date.wYear) % 10000,
                  unsigned(date.wMonth) % 100, unsigned(date.wDay) % 100);
    const std::u16string dated = Log("fav/app_" + std::string(stamp) + ".log");
    const std::u16string fresh = Log("fav/fresh.log");
    const std::u16string old = Log("fav/old.log");
    // Written two hours ago.
    const timeval times[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimes(Orvik::toUtf8(old).c_str(), times), 0);
    const std::u16string folder = Orvik::fromUtf8(m_temp / "fav/");
    struct Case {
        const char* what;
        bool usePatterns;
        std::u16string pattern;
        int32_t dateOffset;
        int32_t minutes;
        std::vector<std::u16string> files;
    };
    // Without patterns the placeholders stay literal text, which no file name matches. With a
    // limit of 60 minutes *.log drops old.log, set back 7200 seconds or 120 minutes, and keeps the
    // two files just written. The remote address passes even with a limit, as its age isn't looked
    // up.
    const Case cases[] = {
        {"yesterday's file by the date placeholders",
         true,
         folder + u"app_${YYYY}${MM}${DD}.log",
         -1,
         0,
         {dated}},
        {"placeholders kept without patterns", false, folder + u"app_${YYYY}${MM}${DD}.log", -1, 0, {}},
        {"only files of the last hour", true, folder + u"*.log", 0, 60, {dated, fresh}},
        {"a remote address, whether it exists or not",
         true,
         u"sftp://127.0.0.1:1/x.log",
         0,
         60,
         {u"sftp://127.0.0.1:1/x.log"}},
    };
    for (const Case& c : cases) {
        CIFavoriteSet set = NewSet();
        set.setUsePatterns(c.usePatterns);
        AddPattern(set, c.pattern, c.dateOffset, true, c.minutes);
        std::vector<std::u16string> files;
        for (const CMainFrame::FavoriteFile& file : CMainFrame::CollectFavoriteSetFiles(set))
            files.push_back(file.path);
        // Both lists are sorted, so the order in which files are collected isn't part of the
        // check.
        std::sort(files.begin(), files.end());
        std::vector<std::u16string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << c.what;
    }
}

TEST_F(MainFrameOpenPresetsTest, OpenedFilesAreRememberedForTheirFileSystemOnceTheStartIsOver) {
    const std::u16string atStart = Log("start.log");
    Start({atStart});
    EXPECT_NE(CMainFrame::FindDriveFolder(atStart), atStart)
        << "the last run's files are no choice of folder";
    const std::u16string later = Log("later/b.log");
    ASSERT_TRUE(m_frame->OpenFile(later, CFileView::kTypeFile, false));
    // This test creates no file at the path asked for, so the lookup must not depend on the file
    // being there.
    EXPECT_EQ(CMainFrame::FindDriveFolder(Orvik::fromUtf8(m_temp / "elsewhere/x.log")), later)
        << "any path of the same file system finds it";
    CMainFrame::RememberDriveFolder(u"relative/c.log");
    // Had the relative path been stored, it could have taken the place of the path remembered
    // before it.
    EXPECT_EQ(CMainFrame::FindDriveFolder(later), later) << "a relative path is not remembered";
    EXPECT_EQ(CMainFrame::FindDriveFolder(u"relative/c.log"), u"");
}

// A set chosen from the menu with Ctrl held is edited first, and its files open after either
// button; without Ctrl they open at once.
TEST_F(MainFrameOpenPresetsTest, CtrlEditsTheChosenFavoriteSetFirst) {
    Start();
    const std::u16string a = Log("menu/a.log");
    const std::u16string b = Log("menu/b.log");
    CIFavoriteSet set = NewSet();
    set.setName(u"Menu set");
    AddPattern(set, a);
    // The menu's list of sets is built here, so the call has to come after the set is complete and
    // before the command that picks from it.
    m_frame->UpdateFavoritesMenu();
    ASSERT_EQ(m_frame->MenuFavoriteSets().size(), 1u);
    std::vector<std::u16string> editedNames;
    std::vector<size_t> viewsWhileEditing;
    // Takes the place of the modal loop: it creates the dialog, acts as the user and returns the
    // button. It captures local variables by reference, hence its removal at the end of the test.
    CMainFrame::SetFavoritesSetupRunner([&](CFavoritesSetupDialog& dialog, plat::Hwnd owner) {
        EXPECT_EQ(owner, m_frame->GetHwnd());
        EXPECT_TRUE(dialog.Create(owner));
        editedNames.push_back(plat::GetDlgItemText(dialog.GetHwnd(), CFavoritesSetupDialog::kNameEdit));
        viewsWhileEditing.push_back(m_frame->Views().size());
        // The user adds the second file and cancels: the set opens as it was.
        dialog.EntryList()->InsertNewEntry();
        // Index 0 is the pattern of a.log and index 1 the entry just inserted. The change goes
        // straight into the set, so Cancel has to take it back.
        set.getFilePatternAt(1).setPattern(b.c_str());
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        return intptr_t(plat::IDCANCEL);
    });
    // Ctrl is down only during the SendMessage, so the frame has to read it while it handles the
    // command. It is released before the queue is drained.
    plat::SetKeyDown(plat::VK_CONTROL, true);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33184, 0);
    plat::ResetKeyState();
    plat::test::Drain();
    ASSERT_EQ(editedNames, std::vector<std::u16string>{u"Menu set"});
    EXPECT_EQ(viewsWhileEditing, std::vector<size_t>{0}) << "the editor comes before the files";
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{a});
    // The count is back at 1: cancelling removed the inserted entry, which is also why b.log was
    // not opened.
    EXPECT_EQ(set.getFilePatternCount(), 1u);

    // Without Ctrl no editor; a number past the sets does nothing.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33184, 0);
    // 33184 is the first set of the menu, so 33185 would be a second one, and there is only one.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33185, 0);
    plat::test::Drain();
    EXPECT_EQ(editedNames.size(), 1u);
    CMainFrame::SetFavoritesSetupRunner({});
}

}  // namespace
}  // namespace vuna
