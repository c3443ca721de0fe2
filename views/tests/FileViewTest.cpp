/*
 * Drives real CFileView windows inside a recording tab strip and checks the splitter, the tool bar
 * row, tab captions and images, the file information text and socket sources. A test opens a view
 * through the fixture, which creates the window, builds its content and pumps messages until the
 * line positions are valid; captions and images then reach the strip as registered messages.
 * Configuration, appearance and the table of open names are shared between views, so the order in
 * which windows open and settings change matters. Loopback connections feed the socket tests.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "ViewFixture.h"
#include "orvik/Calendar.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/GdiConstants.h"
#include "engine/FormatGroupedNumber.h"
#include "views/FormatByteSize.h"
#include "toolkit/SplitterImpl.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"
#include "views/OpenFileNameTable.h"
#include "views/SocketLogSource.h"

namespace vuna::test {
namespace {

// The tab strip around per-file windows: one tab per child window, its caption and images as the
// view sets them.
class TabStrip : public plat::Window {
public:
    struct Tab {
        std::u16string caption;
        // The index is the image slot; a value is the low 16 bits of the message's wParam.
        std::vector<uint32_t> images;
    };
    // Keyed by the handle value of the strip's direct child, which is the per-file window.
    std::map<uint64_t, Tab> tabs;
    // The two logs keep what arrived in order, repeats included, where a tab holds just its latest
    // state; tests count sends with them.
    std::vector<std::u16string> captionsSent;
    std::vector<uint32_t> imagesSent;

    // Climbs the parents to the strip's direct child, so that a message naming a nested log view
    // still finds its per-file window's tab. The index operator makes the tab at its first use.
    Tab& TabOf(plat::Hwnd window) {
        while (window && plat::GetParent(window) != GetHwnd()) window = plat::GetParent(window);
        return tabs[window.Value()];
    }

    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        const plat::Hwnd from = plat::Hwnd::FromParam(uintptr_t(lParam));
        if (msg == TabSetTextMessageId()) {
            // The text is copied into a string at once, so the record does not depend on the
            // sender's buffer after the call.
            captionsSent.push_back(plat::UnpackPointer<const char16_t>(wParam));
            TabOf(from).caption = captionsSent.back();
        } else if (msg == TabSetImageMessageId()) {
            imagesSent.push_back(uint32_t(wParam));
            std::vector<uint32_t>& images = TabOf(from).images;
            // The high word carries the slot and the low word the image index: 0x00030007 means
            // image 7 in slot 3. A slot beyond the end is appended without padding, so a sender
            // has to fill the slots in order for the positions to hold.
            const size_t slot = uint32_t(wParam) >> 16;
            if (slot < images.size()) {
                images[slot] = uint32_t(wParam) & 0xFFFFu;
            } else {
                images.push_back(uint32_t(wParam) & 0xFFFFu);
            }
        } else if (msg == TabGetImageCountMessageId()) {
            // Looking with contains first keeps a mere question from adding an empty tab to the
            // map.
            result = tabs.contains(from.Value()) ? plat::LResult(tabs[from.Value()].images.size()) : 0;
            return true;
        } else {
            return false;
        }
        result = 0;
        return true;
    }
};

// Hosts per-file windows in the strip and closes the ones a test leaves open.
class FileViewTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // As the program sets it up at start: the gaps and icon size at 96 DPI.
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // A child of the base fixture's frame, so the base set-up has to come first.
        ASSERT_TRUE(
            strip.Create(frame.GetHwnd(), {0, 0, 700, 700}, u"strip", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override {
        while (!fileViews.empty()) Close(fileViews.back());
        // Close takes a view off the list, which ends the loop above; the views' windows are gone
        // before the base fixture cleans up.
        ViewFixture::TearDown();
    }

    // A per-file window created before its first size, as the main frame creates it.
    CFileView& Open(const std::string& path, const CIRecentFileSetting& entry, plat::Rect rect = {}) {
        // A heap object without an owning pointer: its window deletes it when destroyed, so the
        // returned reference is good until Close.
        CFileView* created = new CFileView(Orvik::fromUtf8(path), nullptr, entry, false, nullptr);
        EXPECT_TRUE(created->Create(strip.GetHwnd(), rect));
        // Content is built once the window exists; the wait below then lets the line positions
        // become valid before a test looks at the view.
        created->InitializeContent();
        fileViews.push_back(created);
        PumpUntil([created] { return created->GetLogView()->AreLinePositionsValid(); });
        return *created;
    }
    // Destroying the window deletes the object.
    void Close(CFileView* fileView) {
        // Taken off the list first, so that no pointer to the deleted object stays behind for
        // TearDown.
        std::erase(fileViews, fileView);
        plat::DestroyWindow(fileView->GetHwnd());
        plat::test::Drain();
    }
    // Gives a window's rectangle in its parent's client coordinates: the top left corner is
    // converted and the size added to it.
    static plat::Rect PlaceOf(plat::Hwnd hwnd) {
        const plat::Rect r = plat::GetWindowRect(hwnd);
        const plat::Point p = plat::ScreenToClient(plat::GetParent(hwnd), {r.left, r.top});
        return {p.x, p.y, p.x + r.Width(), p.y + r.Height()};
    }
    // Moves the cursor as well as sending the message, so that code asking for the cursor's
    // position and code reading lParam see the same point; p is in client coordinates. A button-up
    // carries no pressed button, unlike the other messages.
    static void Mouse(CFileView& v, plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(v.GetHwnd(), p));
        plat::SendMessage(v.GetHwnd(), msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(p));
    }
    // Counts the pattern fills done with PATINVERT. Inverting the same pixels twice restores them,
    // so a bar drawn and removed by one fill each time adds two.
    static size_t Inversions(const plat::DrawLog& log) {
        size_t n = 0;
        for (const plat::DrawRecord& r : log.OfKind(plat::DrawKind::PatBlt)) n += r.flags == plat::PATINVERT;
        return n;
    }
    // Sets the file's times as local calendar times.
    static void SetTimes(const std::string& path, std::tm write, std::tm access) {
        // -1 lets mktime work out whether summer time applies; the zero of a fresh tm would mean
        // standard time and could shift the hour.
        write.tm_isdst = -1;
        access.tm_isdst = -1;
        // utimensat takes the access time first and the write time second. The nanoseconds are
        // zero, hence the .000 in the expected texts.
        const timespec times[2] = {{std::mktime(&access), 0}, {std::mktime(&write), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    TabStrip strip;
    // Open views in the order of opening; the pointers do not own the objects.
    std::vector<CFileView*> fileViews;
};

TEST_F(FileViewTest, SplitterFollowsTheEntryTheSizeTheMouseAndTheMessages) {
    const std::string path = WriteLines("split.log", 20, NumberedLine);
    CFileView& v = Open(path, NewEntry(path));
    const plat::Hwnd hwnd = v.GetHwnd();
    // Created before its first size: the stored three quarters wait as a proportion.
    EXPECT_EQ(v.GetProportionalPos(), 7500);
    ASSERT_TRUE(v.IsToolbarShown());
    EXPECT_EQ(v.ToolbarRowHeight(), 25);

    // position counts pixels below the tool bar, proportional is in ten-thousandths of the usable
    // height, and divider is the value stored in the entry, here a hundred times the proportion.
    // The steps build on one another, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t position;
        int32_t proportional;
        int32_t divider;
    };
    plat::DrawLog log;
    // Both panes shown, as an event-log view has them, so that the bar can be taken.
    const auto bothPanes = [&] { v.SetSinglePaneMode(CFileView::SPLIT_PANE_NONE); };
    // At 600 pixels high, 600 - 25 - 4 = 571 are usable. The registered message's 100 pixels give
    // 100 * 10000 / 571 = 1751.3, kept as 1751, and the double-click puts the bar at half, 285.
    // The drag to 385 gives 6742.6, rounded to 6743.
    const Step steps[] = {
        // Below the 25-pixel row: 375 - 4 usable, three quarters of it.
        {"first size", [&] { plat::MoveWindow(hwnd, 0, 0, 640, 400, true); }, 278, 7500, 750000},
        {"resize", [&] { plat::MoveWindow(hwnd, 0, 0, 640, 600, true); }, 428, 7500, 750000},
        {"registered message",
         [&] { EXPECT_EQ(plat::SendMessage(hwnd, SplitterSetPosMessage(), 100, 0), 0); }, 100, 1751, 175100},
        {"double-click",
         [&] {
             // Stays in force for the two drags that follow.
             bothPanes();
             // The y value is the tool bar's 25 pixels, the bar's position of 100 and one more
             // pixel, a point inside the 4-pixel bar.
             Mouse(v, plat::WM_LBUTTONDBLCLK, {100, 25 + 100 + 1});
         },
         285, 4991, 499100},
        {"drag ended by Escape",
         [&] {
             // Records both drags: the log is attached here and detached at the end of the last
             // step.
             plat::SetWindowDrawLog(hwnd, &log);
             Mouse(v, plat::WM_LBUTTONDOWN, {100, 25 + 285 + 1});
             Mouse(v, plat::WM_MOUSEMOVE, {100, 25 + 385 + 1});
             // Escape drops the 100-pixel move, so position, proportion and stored divider stay at
             // the double-click's values.
             plat::SendMessage(hwnd, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
         },
         285, 4991, 499100},
        {"drag ended by Enter",
         [&] {
             Mouse(v, plat::WM_LBUTTONDOWN, {100, 25 + 285 + 1});
             Mouse(v, plat::WM_MOUSEMOVE, {100, 25 + 385 + 1});
             // Enter accepts the position reached, without a button-up message.
             plat::SendMessage(hwnd, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
             plat::SetWindowDrawLog(hwnd, nullptr);
         },
         385, 6743, 674300},
    };
    for (const Step& s : steps) {
        s.act();
        SCOPED_TRACE(s.what);
        EXPECT_EQ(v.GetSplitterPos(), s.position);
        EXPECT_EQ(v.GetProportionalPos(), s.proportional);
        // The view's entry has to follow at once, since a window opened from it starts with this
        // stored value.
        EXPECT_EQ(v.GetLogView()->GetRecentFile().getDividerPosition(), s.divider);
        EXPECT_EQ(PlaceOf(v.GetLogView()->GetHwnd()).top, 25);
        EXPECT_EQ(PlaceOf(v.GetToolbarWindow()), (plat::Rect{0, 0, 640, 25}));
    }
    // Each drag showed its ghost bar and took it away again.
    EXPECT_GT(Inversions(log), 0u);
    // An odd count would mean an inverted bar left on the screen.
    EXPECT_EQ(Inversions(log) % 2, 0u);
    // Ending a drag by a key must also give the mouse back.
    EXPECT_NE(plat::GetCapture(), hwnd);
}

TEST_F(FileViewTest, TheLogViewAloneTakesTheRowBelowTheToolBar) {
    const std::string path = WriteLines("alone.log", 20, NumberedLine);
    CFileView& v = Open(path, NewEntry(path), {0, 0, 640, 400});
    // The view starts with its upper pane alone, so the log view gets the whole 375 pixels below
    // the tool bar.
    EXPECT_EQ(v.GetSinglePaneMode(), CFileView::SPLIT_PANE_TOP);
    EXPECT_EQ(PlaceOf(v.GetLogView()->GetHwnd()), (plat::Rect{0, 25, 640, 400}));
    // The lower pane is the find-match pane, hidden.
    ASSERT_NE(v.GetFindMatchView(), nullptr);
    EXPECT_EQ(v.GetSplitterPane(CFileView::SPLIT_PANE_BOTTOM), v.GetFindMatchView()->GetHwnd());
    EXPECT_FALSE(plat::IsWindowVisible(v.GetFindMatchView()->GetHwnd()));

    // Any other value than -1 leaves the tool bar as it is, even with the setting switched off.
    Config().setShowLocalToolbars(false);
    EXPECT_EQ(plat::SendMessage(v.GetHwnd(), UpdateViewSettingsMessageId(), 0x40, 0), 1);
    EXPECT_TRUE(v.IsToolbarShown());
    EXPECT_EQ(plat::SendMessage(v.GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(intptr_t(-1)), 0),
              1);
    EXPECT_FALSE(v.IsToolbarShown());
    EXPECT_FALSE(v.GetToolbarWindow());
    // Without the tool bar the log view starts at 0 and gains its 25 pixels.
    EXPECT_EQ(PlaceOf(v.GetLogView()->GetHwnd()), (plat::Rect{0, 0, 640, 400}));
    Config().setShowLocalToolbars(true);
    plat::SendMessage(v.GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(intptr_t(-1)), 0);
    EXPECT_TRUE(v.IsToolbarShown());
    EXPECT_EQ(PlaceOf(v.GetLogView()->GetHwnd()), (plat::Rect{0, 25, 640, 400}));
    EXPECT_EQ(PlaceOf(v.GetHwnd()), (plat::Rect{0, 0, 640, 400}));
}

// A stored divider keeps the truncating format, and every position reads back as itself: a
// window reopened again and again keeps its bar where it was.
TEST_F(FileViewTest, EveryDividerPositionReadsBackAsItself) {
    int32_t cut = 0;
    for (int32_t position = 0; position <= CFileView::kPropMax; ++position) {
        const int32_t stored = CFileView::DividerFromProportional(position);
        cut += stored != position * 100;
        // Reading back must undo the truncation: 15699 / 100 is 156.99, which has to come out as
        // 157, not 156.
        ASSERT_EQ(CFileView::ProportionalFromDivider(stored), position) << "stored as " << stored;
    }
    // The format as before: 157 is stored as 15,699, like 114 other positions.
    EXPECT_EQ(CFileView::DividerFromProportional(157), 15699);
    EXPECT_EQ(cut, 115);

    const std::string path = WriteLines("reopen.log", 20, NumberedLine);
    CIRecentFileSetting entry = NewEntry(path);
    entry.setDividerPosition(15699);
    CFileView& v = Open(path, entry);
    EXPECT_EQ(v.GetProportionalPos(), 157);
    // Sizing must keep the stored proportion and not take it back from whole pixels: with 371
    // usable pixels, a bar at 5 would give 135 and a bar at 6 would give 162, neither of them 157.
    plat::MoveWindow(v.GetHwnd(), 0, 0, 640, 400, true);
    EXPECT_EQ(v.GetLogView()->GetRecentFile().getDividerPosition(), 15699);
}

TEST_F(FileViewTest, SourcesWithoutAViewAreRefusedBeforeAnythingIsBuilt) {
    const std::string path = WriteLines("refused.log", 3, NumberedLine);
    for (const int32_t type : {CFileView::kTypeOther, 7, 42, -1}) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setType(type);
        SCOPED_TRACE(type);
        EXPECT_FALSE(CFileView::RefusalReason(entry).empty());
        // The constructor throws before a window exists; the checks below show that neither the
        // table of open names nor the entry's divider was touched.
        EXPECT_THROW(CFileView(Orvik::fromUtf8(path), nullptr, entry, false, nullptr), std::invalid_argument);
        EXPECT_EQ(OpenFileNameTable::Instance().CountOf(Orvik::fromUtf8(path)), 0);
        EXPECT_EQ(entry.getDividerPosition(), 750000);
    }
}

TEST_F(FileViewTest, CaptionsFollowTheTemplateAndTheOtherOpenPaths) {
    std::filesystem::create_directories(Dir() / "logs" / "app1");
    std::filesystem::create_directories(Dir() / "logs" / "app2");
    const std::string first = WriteLines("logs/app1/server.log", 3, NumberedLine);
    const std::string second = WriteLines("logs/app2/server.log", 3, NumberedLine);
    std::tm seven{};
    // tm counts years from 1900 and months from 0, so month 2 is March, shown as 03 by the ${MM}
    // case.
    seven.tm_year = 2024 - 1900;
    seven.tm_mon = 2;
    seven.tm_mday = 4;
    seven.tm_hour = 7;
    seven.tm_min = 5;
    seven.tm_sec = 9;
    SetTimes(first, seven, seven);
    CIAppearance appearance = Config().getAppearance();

    CFileView& a = Open(first, NewEntry(first), {0, 0, 300, 200});
    CLargeFileView& view = *a.GetLogView();
    // With the name open once, the template waits for a second path unless always asked for.
    appearance.setExtendedFileDisplay(u"${Name} (${DIFF})");
    EXPECT_EQ(view.GetTabTitle(), u"server.log");
    appearance.setShowAlwaysExtendedFileDisplay(true);
    // With no second path to differ from, ${DIFF} leaves the brackets empty.
    EXPECT_EQ(view.GetTabTitle(), u"server.log ()");
    appearance.setShowAlwaysExtendedFileDisplay(false);
    CFileView& b = Open(second, NewEntry(second), {0, 0, 300, 200});

    struct Case {
        const char16_t* pattern;
        const char16_t* title;
    };
    // The second path is open by now, so ${DIFF} yields the directory that tells the two apart,
    // app1. ${D0} is the directory holding the file and ${D1} the one above it, both with their
    // separator. ${h} leaves out the leading zero that ${hh} keeps, and ${D9} is expected to add
    // nothing.
    const Case cases[] = {
        {u"${Name} (${DIFF})", u"server.log (app1)"},     {u"${D1}${D0}${Name}", u"logs/app1/server.log"},
        {u"${YY}|${YYYY}|${MM}|${DD}", u"24|2024|03|04"}, {u"${h}:${mm}:${ss} ${hh}", u"7:05:09 07"},
        {u"[${<DIFF>}] ${Name}", u"[<app1>] server.log"}, {u"${D9}${Name}", u"server.log"},
    };
    for (const Case& c : cases) {
        appearance.setExtendedFileDisplay(c.pattern);
        EXPECT_EQ(view.GetTabTitle(), c.title) << Orvik::toUtf8(c.pattern);
    }
    appearance.setExtendedFileDisplay(u"");
    EXPECT_EQ(view.GetTabTitle(), u"server.log");

    // The same caption goes out once; dropping the cache sends it again.
    appearance.setExtendedFileDisplay(u"${Name} (${DIFF})");
    // Opening the views has sent captions already; the count below starts from here.
    strip.captionsSent.clear();
    view.UpdateTabText(false);
    view.UpdateTabText(false);
    EXPECT_EQ(strip.captionsSent, (std::vector<std::u16string>{u"server.log (app1)"}));
    view.UpdateTabText(true);
    EXPECT_EQ(strip.captionsSent.size(), 2u);
    EXPECT_EQ(strip.TabOf(a.GetHwnd()).caption, u"server.log (app1)");
    b.GetLogView()->UpdateTabText(false);
    EXPECT_EQ(strip.TabOf(b.GetHwnd()).caption, u"server.log (app2)");

    // A second view of the same file counts itself.
    CIRecentFileSetting again = NewEntry(first);
    // The count is of views already there: 1 makes this one the second, captioned with " : 2".
    again.setCurrentViewCount(1);
    appearance.setExtendedFileDisplay(u"");
    CFileView& c = Open(first, again, {0, 0, 300, 200});
    EXPECT_EQ(strip.TabOf(c.GetHwnd()).caption, u"server.log : 2");
}

TEST_F(FileViewTest, TabImagesFillTheSlotsUpToTheOneAsked) {
    const std::string path = WriteLines("images.log", 3, NumberedLine);
    CFileView& v = Open(path, NewEntry(path), {0, 0, 300, 200});
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // The strip receives image indexes, not icon ids, so the expected values go through the same
    // lookup.
    const uint32_t file = uint32_t(appearance.GetImageIndex(CLargeFileView::kIconFileView));
    const uint32_t blank = uint32_t(appearance.GetImageIndex(CLargeFileView::kIconBlank));
    const uint32_t mark = uint32_t(appearance.GetImageIndex(CLargeFileView::kIconMarkedLine));
    ASSERT_EQ(strip.TabOf(v.GetHwnd()).images, (std::vector<uint32_t>{file}));
    // The tab has slot 0 alone; asking for slot 3 must first fill 1 and 2 with blanks, as the
    // strip would otherwise append the mark at slot 1.
    v.GetLogView()->SetTabImageAt(CLargeFileView::kIconMarkedLine, 3);
    EXPECT_EQ(strip.TabOf(v.GetHwnd()).images, (std::vector<uint32_t>{file, blank, blank, mark}));
    // A slot the tab has is replaced in place.
    v.GetLogView()->SetTabImageAt(CLargeFileView::kIconBlank, 0);
    EXPECT_EQ(strip.TabOf(v.GetHwnd()).images, (std::vector<uint32_t>{blank, blank, blank, mark}));
}

TEST_F(FileViewTest, TabImageTellsAChangingASettledAndAnEmptyFile) {
    Config().setIdleDelay(1000);
    const std::string path = WriteLines("grow.log", 10, NumberedLine);
    CFileView& v = Open(path, NewEntry(path), {0, 0, 300, 200});
    CLargeFileView& view = *v.GetLogView();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const auto image = [&] { return strip.TabOf(v.GetHwnd()).images.at(0); };
    const auto index = [&](int32_t icon) { return uint32_t(appearance.GetImageIndex(uint32_t(icon))); };
    // Steps of 100 ms, with the queue drained after each, let a timer due midway be handled before
    // the clock goes on. A span is rounded up to whole steps.
    const auto advance = [](uint32_t ms) {
        for (uint32_t done = 0; done < ms; done += 100) {
            plat::test::Clock().Advance(100);
            plat::test::Drain();
        }
    };
    advance(600);
    EXPECT_EQ(image(), index(CLargeFileView::kIconFileView));

    // The temporary stream closes at the end of the statement, so the new line is in the file
    // before the view looks.
    std::ofstream(path, std::ios::app) << NumberedLine(10) << "\n";
    ASSERT_TRUE(PumpUntil([&] {
        view.UpdateNow();
        return view.GetLineCount() == 11;
    }));
    // The change is seen while the clock runs on, so the images are waited for, not timed.
    EXPECT_TRUE(PumpUntil([&] { return image() == index(CLargeFileView::kIconBlank); }))
        << "while the file has just changed";
    // Longer than the idle delay of 1000 set above, after which the file counts as settled.
    advance(1500);
    EXPECT_EQ(image(), index(CLargeFileView::kIconFileView)) << "once the idle delay has passed";

    std::ofstream(path, std::ios::trunc).close();
    // The file still exists but holds nothing; it is expected to show the same icon as a deleted
    // one.
    ASSERT_TRUE(PumpUntil([&] {
        view.UpdateNow();
        return image() == index(CLargeFileView::kIconDeleted);
    }));
}

TEST_F(FileViewTest, FileInformationShowsSizeAndTimes) {
    const std::string same = WriteLines("same.log", 1000, NumberedLine);
    const std::string apart = WriteLines("apart.log", 1000, NumberedLine);
    std::tm write{};
    write.tm_year = 2023 - 1900;
    write.tm_mon = 10;
    write.tm_mday = 21;
    write.tm_hour = 13;
    write.tm_min = 14;
    write.tm_sec = 15;
    std::tm access = write;
    access.tm_mday = 22;
    // One size serves both files, as they hold the same 1000 lines.
    const uint64_t size = std::filesystem::file_size(same);
    const std::u16string sizeLine = u"\nSize : " + FormatByteSize(size) + u" (" +
                                    FormatGroupedNumber(int64_t(size)) + u" bytes)\nCreated:     ";

    struct Case {
        std::string path;
        std::u16string tail;
    };
    // The access line is expected just where its time differs from the write time.
    const Case cases[] = {
        {same, u"\nLast write:  21.11.2023 13:14:15.000"},
        {apart, u"\nLast write:  21.11.2023 13:14:15.000\nLast access: 22.11.2023 13:14:15.000"},
    };
    for (const Case& c : cases) {
        CFileView& v = Open(c.path, NewEntry(c.path), {0, 0, 300, 200});
        // Set once the view has read the file, which moved its last access.
        SetTimes(c.path, write, c.path == same ? write : access);
        const std::u16string text = v.GetLogView()->GetFileInfoText();
        const std::u16string head = Orvik::fromUtf8(c.path) + sizeLine;
        ASSERT_EQ(text.substr(0, head.size()), head);
        ASSERT_GE(text.size(), head.size() + c.tail.size());
        // Compared from the end, because the text between head and tail depends on when and where
        // the test runs.
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail);
        // The birth time or nothing: never the write time in its place.
        const std::u16string created = text.substr(head.size(), text.size() - head.size() - c.tail.size());
        EXPECT_TRUE(created.empty() || created.find(u"2023") == std::u16string::npos)
            << Orvik::toUtf8(created);
        std::filesystem::remove(c.path);
        // The text is made afresh at this call, so the removal shows at once although the view is
        // still open.
        EXPECT_EQ(v.GetLogView()->GetFileInfoText(),
                  Orvik::fromUtf8(c.path) + u"\nCannot access file / file is not existing");
        Close(&v);
    }
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A port on 127.0.0.1 that nothing listens on right now.
uint16_t FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces zero the port, and binding to port 0 makes the system choose an unused one, which
    // getsockname reads back. Closing the socket frees the port, and nothing reserves it for the
    // caller.
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&where), sizeof where);
    socklen_t length = sizeof where;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&where), &length);
    ::close(s);
    return ntohs(where.sin_port);
}

// A connected client socket, or -1 when the connection is refused.
int ConnectLoopback(uint16_t port) {
    // The caller owns the returned descriptor and has to close it; after a failed connect it is
    // closed here.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

using SocketViewTest = FileViewTest;

TEST_F(SocketViewTest, ViewsOnOneAddressShareTheSourceUntilTheLastCloses) {
    const uint16_t port = FreeLoopbackPort();
    const std::u16string address = u"127.0.0.1:" + Orvik::fromUtf8(std::to_string(port));
    // setFilePath puts the address into the entry, which is how it reaches the view; Open itself
    // gets an empty path.
    CIRecentFileSetting entry = NewEntry("SOCKET");
    entry.setType(CFileView::kTypeSocket);
    entry.setFilePath(address.c_str());
    CFileView& first = Open("", entry, {0, 0, 300, 200});
    CFileView& second = Open("", entry, {0, 0, 300, 200});
    ASSERT_TRUE(first.GetSocketSource());
    // Both views must hold the same source, as a second listener on the same address and port
    // could not normally bind.
    EXPECT_EQ(first.GetSocketSource(), second.GetSocketSource());
    EXPECT_TRUE(first.GetSocketSource()->IsListening());
    EXPECT_EQ(first.GetSocketSource()->Port(), port);

    const int client = ConnectLoopback(port);
    ASSERT_GE(client, 0);
    const char sent[] = "alpha\nbe\0ta\n";
    // sizeof counts the embedded NUL and the closing one; less 1 it gives 12 bytes, where strlen
    // would stop at 8 and lose the end of the second line.
    ASSERT_EQ(::send(client, sent, sizeof sent - 1, 0), ssize_t(sizeof sent - 1));
    // The lines of one connection have to reach both views.
    for (CFileView* v : {&first, &second}) {
        CLargeFileView& view = *v->GetLogView();
        ASSERT_TRUE(PumpUntil([&view] {
            view.UpdateNow();
            return view.GetLineCount() >= 2;
        }));
        // The text is the last column, whatever columns come before it.
        EXPECT_EQ(view.GetCellTexts(0).back(), u"alpha");
        // The NUL byte arrives as a blank.
        EXPECT_EQ(view.GetCellTexts(1).back(), u"be ta");
    }
    ::close(client);

    // One view closed: the source still listens for the other.
    Close(&first);
    const int again = ConnectLoopback(port);
    EXPECT_GE(again, 0);
    if (again >= 0) ::close(again);
    Close(&second);
    // With the last view gone nothing listens any more, so the connection is refused.
    EXPECT_EQ(ConnectLoopback(port), -1);
}

TEST_F(SocketViewTest, MalformedAddressesGiveNoWindow) {
    // In turn: a third part, no colon, an empty port, an empty host, port 0, a port above 65535
    // and a port with a trailing letter.
    for (const char16_t* text : {u"a:5000:x", u"5000", u"127.0.0.1:", u":5000", u"127.0.0.1:0",
                                 u"127.0.0.1:70000", u"127.0.0.1:50x"}) {
        CIRecentFileSetting entry = NewEntry("SOCKET");
        entry.setType(CFileView::kTypeSocket);
        entry.setFilePath(text);
        SCOPED_TRACE(Orvik::toUtf8(text));
        const std::u16string why = CFileView::RefusalReason(entry);
        // The reason has to quote the address, so that a user can tell which entry was refused.
        EXPECT_NE(why.find(text), std::u16string::npos) << Orvik::toUtf8(why);
        EXPECT_THROW(CFileView(u"", nullptr, entry, false, nullptr), std::invalid_argument);
        EXPECT_EQ(std::u16string(entry.getFilePath()), text);
        // Acquiring the source directly refuses the same texts, without a view in front of it.
        EXPECT_EQ(AcquireSocketLogSource(text), nullptr);
    }
}

// An address that is not this machine's: nothing listens, and the view still stands.
TEST_F(SocketViewTest, ASourceThatCannotListenShowsAnEmptyView) {
    CIRecentFileSetting entry = NewEntry("SOCKET");
    entry.setType(CFileView::kTypeSocket);
    entry.setFilePath(u"192.0.2.1:5000");
    CFileView& v = Open("", entry, {0, 0, 300, 200});
    ASSERT_TRUE(v.GetSocketSource());
    // A well-formed address that cannot be listened on is no reason to refuse the view: the source
    // exists, does not listen and supplies no lines.
    EXPECT_FALSE(v.GetSocketSource()->IsListening());
    EXPECT_EQ(v.GetLogView()->GetLineCount(), 0);
}

}  // namespace
}  // namespace vuna::test
