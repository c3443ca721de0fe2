/*
 * Checks the frame's background work, mostly against a clock that the tests move by hand: fonts
 * and dialog placements applied at the start, the list of temporary files, the status panes and
 * the minimised state. A tick each second collects newly made temporary files into the frame's
 * set, and every tenth tick adds those not yet recorded to the list file, with the process id. The
 * expected results therefore depend on the ticks counted since Start.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/ConfigFiles.h"
#include "config/ConfigInterfaces.h"
#include "config/ConfigWrappers.h"
#include "orvik/FileSystem.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Font.h"
#include "platform/windows/WindowPlacement.h"
#include "toolkit/AppearanceManager.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

struct ListEntry {
    std::u16string path;
    uint32_t processId;
    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

class MainFrameHousekeepingTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        m_list = Orvik::fromUtf8(m_temp / "user/tmpfiles.cfg");
        // Set before Start, so the recording goes to a list in the test's temporary folder.
        m_frame->SetTempFilesList(m_list);
        // Names that earlier tests registered are not this test's.
        (void)FileSystem::getTempFileList();
    }
    // Files made through getTempFileName are deleted here; for one that is already gone, remove
    // just returns false.
    void TearDown() override {
        for (const std::u16string& made : m_made) std::filesystem::remove(Orvik::toUtf8(made));
        MainFrameFixture::TearDown();
    }
    std::u16string MakeTempFile() {
        m_made.push_back(FileSystem::getTempFileName(u".tmp", true));
        return m_made.back();
    }
    // A missing list and an empty one both give no entries, so a test that must tell them apart
    // asks for the file itself.
    static std::vector<ListEntry> Entries(const std::u16string& list) {
        std::vector<ListEntry> entries;
        if (!std::filesystem::exists(Orvik::toUtf8(list))) return entries;
        const config::ConfigFiles::File file = config::ConfigFiles::load(list, TempStorage::kTypeId);
        const CITempStorage storage(file.base->getRoot(), false);
        for (uint64_t i = 0, n = storage.get()->GetTempFileCount(); i < n; ++i) {
            const CITempFileEntry entry(storage.get()->GetTempFileAt(i), false);
            entries.push_back({entry.getPath(), uint32_t(entry.getProcessId())});
        }
        return entries;
    }
    std::vector<ListEntry> Entries() const { return Entries(m_list); }
    static uint32_t Self() { return uint32_t(::getpid()); }

    std::u16string m_list;
    std::vector<std::u16string> m_made;
};

TEST_F(MainFrameHousekeepingTest, CreationAppliesTheConfiguredFontsAndTheStoredDialogPlacements) {
    CIAppConfig config = config::GetAppConfigRoot();
    CIAppearance look = config.getAppearance();
    // An empty face name is replaced in the configuration itself: Consolas is read back from the
    // same object after Start.
    look.getLogWindowFont().setFaceName(u"");
    look.getViewFont().setFaceName(u"DejaVu Serif");
    look.getViewFont().setSize(13);
    struct Placement {
        const char16_t* name;
        int32_t x, y, w, h, dpi;
        plat::Rect rect;
    };
    // The stored form is x, y, width and height, the expected one has edges: 10 + 300 = 310 and 20
    // + 200 = 220, or -40 + 50 = 10. A negative x and a dpi of 0 are passed on unchanged.
    const Placement placements[] = {
        {u"HousekeepingFind", 10, 20, 300, 200, 144, {10, 20, 310, 220}},
        {u"HousekeepingQuery", -40, 0, 50, 30, 0, {-40, 0, 10, 30}},
    };
    CIRecentSettings recent = config.getRecentSettings();
    for (const Placement& p : placements) {
        CIWindowsPosition stored(recent.get()->AddNewDialogPosition(), false);
        stored.setName(p.name);
        stored.setX(p.x), stored.setY(p.y), stored.setW(p.w), stored.setH(p.h), stored.setDpi(p.dpi);
    }

    Start();
    EXPECT_EQ(std::u16string(look.getLogWindowFont().getFaceName()), u"Consolas");
    plat::LogFont font;
    ASSERT_TRUE(plat::GetObject(*AppearanceManager::GetInstance().GetDefaultFont(), &font));
    EXPECT_EQ(font.faceName, u"DejaVu Serif") << "the user-interface font is the configured one";
    const auto& stored = AppearanceManager::GetInstance().GetStoredPlacements();
    for (const Placement& p : placements) {
        SCOPED_TRACE(Orvik::toUtf8(p.name));
        const auto found = stored.find(p.name);
        ASSERT_NE(found, stored.end());
        EXPECT_EQ(found->second.rect, p.rect);
        EXPECT_EQ(found->second.dpi, p.dpi);
    }
}

TEST_F(MainFrameHousekeepingTest, TemporaryFilesAreCollectedEverySecondAndRecordedEveryTenth) {
    // An entry of another instance stays in the list.
    {
        // The list does not exist yet; load still gives a root that entries can be added to, and
        // save makes the file.
        const config::ConfigFiles::File file = config::ConfigFiles::load(m_list, TempStorage::kTypeId);
        const CITempStorage storage(file.base->getRoot(), false);
        CITempFileEntry other(storage.get()->AddNewTempFile(), false);
        other.setPath(u"/elsewhere/other.tmp");
        other.setProcessId(1);
        ASSERT_TRUE(config::ConfigFiles::save(file));
    }
    Start();
    const std::u16string first = MakeTempFile(), second = MakeTempFile();
    plat::test::Clock().Advance(1000);
    EXPECT_EQ(m_frame->TempFiles(), (std::set<std::u16string>{first, second}));
    const std::vector<ListEntry> before = {{u"/elsewhere/other.tmp", 1}};
    EXPECT_EQ(Entries(), before) << "not written before the tenth tick";

    // Tick 10 adds this process's files behind the entry already there. They come in the sorted
    // order of the set, which need not be the order in which they were made.
    plat::test::Clock().Advance(9000);
    std::vector<ListEntry> expected = before;
    for (const std::u16string& made : std::set<std::u16string>{first, second})
        expected.push_back({made, Self()});
    EXPECT_EQ(Entries(), expected);

    // Nothing new: the list is not written again.
    std::filesystem::remove(Orvik::toUtf8(m_list));
    // Tick 20 would write, but both files are already recorded, so the removed list stays away.
    plat::test::Clock().Advance(10000);
    EXPECT_FALSE(std::filesystem::exists(Orvik::toUtf8(m_list)));

    // A new file is recorded once, at the next tenth tick, and only its own entry is added.
    const std::u16string third = MakeTempFile();
    // Tick 29 still writes nothing, and tick 30 does. The earlier entries do not return, as the
    // frame adds to what the list on disk holds and does not write its whole set.
    plat::test::Clock().Advance(9000);
    EXPECT_TRUE(m_frame->TempFiles().count(third));
    EXPECT_FALSE(std::filesystem::exists(Orvik::toUtf8(m_list)));
    plat::test::Clock().Advance(1000);
    EXPECT_EQ(Entries(), (std::vector<ListEntry>{{third, Self()}}));
}

TEST_F(MainFrameHousekeepingTest, AListThatCannotBeWrittenIsTriedAgainWithEveryFile) {
    Start();
    const std::u16string made = MakeTempFile();
    plat::test::Clock().Advance(1000);
    // A regular file where the list's folder should be.
    test::WriteFile(m_temp / "blocked", "x");
    const std::u16string blocked = Orvik::fromUtf8(m_temp / "blocked/tmpfiles.cfg");
    m_frame->SetTempFilesList(blocked);
    // The failed attempt must leave the file unrecorded; otherwise the second call, with a list
    // that can be written, would have nothing to add.
    EXPECT_FALSE(m_frame->RecordTempFiles());
    m_frame->SetTempFilesList(m_list);
    EXPECT_TRUE(m_frame->RecordTempFiles());
    EXPECT_EQ(Entries(), (std::vector<ListEntry>{{made, Self()}}));
}

TEST_F(MainFrameHousekeepingTest, StatusPanesWaitForTheStartUpGraceTime) {
    Start();
    m_frame->SetStatusPaneText(2, u"stale");
    m_frame->OnIdle();
    EXPECT_EQ(m_frame->GetStatusPaneText(2), u"stale") << "within the first 300 ms";
    // The clock stands at 300 ms, short of the first tick at 1000, so it is OnIdle that empties
    // the pane.
    plat::test::Clock().Advance(300);
    m_frame->OnIdle();
    EXPECT_EQ(m_frame->GetStatusPaneText(2), u"") << "no view: the pane is emptied";
}

TEST_F(MainFrameHousekeepingTest, EachSecondTickRenewsTheStatusPanesAndExpiresTheMessage) {
    Start();
    m_frame->SetStatusPaneText(1, u"Copied");
    m_frame->SetStatusPaneText(2, u"stale");
    plat::test::Clock().Advance(1000);
    EXPECT_EQ(m_frame->GetStatusPaneText(2), u"");
    EXPECT_EQ(m_frame->GetStatusPaneText(1), u"Copied");
    // The message is there at 1000 ms and gone at 3000, while the first tick renewed pane 2
    // without a call of OnIdle.
    plat::test::Clock().Advance(2000);
    EXPECT_EQ(m_frame->GetStatusPaneText(1), u"");
}

TEST_F(MainFrameHousekeepingTest, ViewsSeeTheFrameMinimisedOnlyWhileItIs) {
    Start();
    ViewHost& host = *m_frame;
    EXPECT_FALSE(host.MainWindowMinimized());
    plat::ShowWindow(m_frame->GetHwnd(), plat::SW_MINIMIZE);
    EXPECT_TRUE(host.MainWindowMinimized());
    plat::ShowWindow(m_frame->GetHwnd(), plat::SW_RESTORE);
    EXPECT_FALSE(host.MainWindowMinimized());
}

}  // namespace
}  // namespace vuna
