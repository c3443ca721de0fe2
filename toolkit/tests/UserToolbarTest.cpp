/*
 * Drives a tool bar window with synthetic mouse, keyboard and control messages and checks its
 * layout, painted pixels, click reports, tips, input field and popup list. A fixture builds the
 * bar inside a host window and points its reports at a recording window, whose handler copies each
 * report and may then write an answer into the bar's own structure. That answer decides whether a
 * field or a list opens, which the derived fixtures build on. Time moves by a test clock, so
 * clicks have to be spaced by hand to pass the bar's 50 ms guard, and queued work has to be
 * drained before results are read.
 */
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "SuggestTestSupport.h"
#include "WindowRecorder.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/windows/StringTable.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/ColorShading.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/TitleTip.h"
#include "toolkit/UserToolbar.h"

namespace vuna::test {
namespace {

using plat::Hwnd;
using plat::Point;
using plat::Rect;

// Command ids of the test items. SetUp maps an icon to all of them but kInput and kPlain, and the
// expected widths rely on that: an item with one of those two ids is laid out without room for an
// image. The ids need not be unique within a bar; kPlain is used twice in one row.
constexpr int32_t kOpen = 41001;
constexpr int32_t kSave = 41002;
constexpr int32_t kFind = 41003;
constexpr int32_t kFilter = 41004;
constexpr int32_t kReload = 41005;
constexpr int32_t kInput = 41006;
constexpr int32_t kInput2 = 41007;
constexpr int32_t kPlain = 41008;
constexpr uint32_t kWarningIcon = 10256;
constexpr uint32_t kCheckIcon = 10055;

// What the receiver saw of one click report, read during the send.
struct Report {
    // The WPARAM of the message: the item's command for a click on an item, 0 for empty space,
    // Enter in the field and a choice from the list.
    plat::WParam command = 0;
    // A copy taken before onClick runs, so it shows what the bar sent and not what the test
    // answered. Its item pointer still refers to the bar's own item and must not be followed once
    // the items are removed or the bar is replaced.
    ToolbarClickInfo info;
    // The reported item's state bits at the time of the send.
    uint32_t itemState = 0;
};

// The pixel's alpha is dropped, so results compare directly with theme colours. The point must lie
// inside the image; unlike CountColour, nothing is clipped here.
plat::ColorRef ColourAt(const QImage& image, int32_t x, int32_t y) {
    const QRgb p = image.pixel(x, y);
    return plat::RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

// Counts exact matches only; blended edge pixels of text and icons do not count. Right and bottom
// are exclusive and the area is clipped to the image, so an area outside it gives 0 rather than an
// invalid pixel read.
int32_t CountColour(const QImage& image, const Rect& area, plat::ColorRef colour) {
    int32_t n = 0;
    for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, image.height()); ++y)
        for (int32_t x = std::max(area.left, 0); x < std::min(area.right, image.width()); ++x)
            n += ColourAt(image, x, y) == colour ? 1 : 0;
    return n;
}

// A tool bar across the top of the harness's host, reporting to a window that records the clicks.
class UserToolbarTest : public AppearanceWindowTest {
protected:
    // The tests write positions out from this size: 299 and 27 are the last column and row, 150
    // and 14 lie near the middle of an edge. A change here means changing those numbers too.
    static constexpr Rect kBarRect{0, 0, 300, 28};

    // Order matters: the manager needs its metrics and image list for 96 dpi before commands can
    // be mapped to icons, and the receiver must exist before Make hands its handle to a bar.
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
        ASSERT_NE(Manager().GetImageList(), nullptr);
        // One icon serves for all of them, as the tests check where an image goes and how much
        // room it takes, not which one it is.
        for (const int32_t command : {kOpen, kSave, kFind, kFilter, kReload, kInput2})
            Manager().MapCommandToIcon(uint32_t(command), kWarningIcon);
        // Without an image index the text buttons would be laid out without icon room, and the
        // layout tests would fail far from the cause.
        ASSERT_GE(Manager().GetCommandImageIndex(kOpen), 0);
        // Placed at y 150, clear of the bar, which ends at y 28.
        ASSERT_TRUE(m_receiver.Create(Host(), Rect::FromSize(0, 150, 20, 20), u"",
                                      plat::WS_CHILD | plat::WS_VISIBLE));
        // Runs inside the bar's send. It records first and answers second, so whatever onClick
        // writes into the structure reaches the bar when the send returns but leaves the recorded
        // copy alone. Returning false leaves other messages to the recorder's normal handling.
        m_receiver.handler = [this](plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                    plat::LResult&) {
            if (msg != UserToolbar::ClickMessage()) return false;
            auto* info = plat::UnpackPointer<ToolbarClickInfo>(lParam);
            // The item is null for reports from empty space, so the state falls back to 0. It is
            // read now because the bar takes the pressed bit away again once the send is over.
            clicks.push_back({wParam, *info, info->item ? info->item->state : 0});
            if (onClick) onClick(*info);
            return true;
        };
    }

    // The bar is a child of the host, so it goes before the base class clears up its own part.
    void TearDown() override {
        bar.reset();
        AppearanceWindowTest::TearDown();
    }

    // Builds a fresh bar in the order the bar needs: window, receiver, items, layout. Items get
    // their rectangles from UpdateLayout, so a test that adds items later has to call it itself. A
    // second call in one test replaces the bar, which leaves earlier item references, item
    // pointers and window handles stale.
    UserToolbar& Make(int32_t borderLines, int32_t layoutMode, const std::function<void(UserToolbar&)>& add,
                      const Rect& rect = kBarRect) {
        // The old bar is destroyed by this assignment, before the new one creates its window, so
        // the two windows never exist together.
        bar = std::make_unique<UserToolbar>(borderLines, layoutMode);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(bar->Create(Host(), rect));
        bar->SetNotifyWindow(m_receiver.GetHwnd());
        add(*bar);
        bar->UpdateLayout();
        plat::test::Drain();
        return *bar;
    }

    Hwnd Bar() const { return bar->GetHwnd(); }
    Hwnd Receiver() const { return m_receiver.GetHwnd(); }
    // Items are counted in the order they were added, separators included. The reference lives
    // only as long as the bar's item list stays as it is.
    const ToolbarItem& Item(size_t i) const { return bar->GetItems()[i]; }
    static Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Delivers the message straight to the bar with the point in its client coordinates and no key
    // flags. The reports have arrived when this returns, since the bar sends them from within its
    // handler.
    void Send(plat::MsgId msg, Point p) { plat::SendMessage(Bar(), msg, 0, plat::PackPoint(p)); }
    // A move with the pointer over the bar, as the platform reports it.
    void MoveTo(Point p) {
        // No real pointer is moving, so the widget's under-mouse mark is set by hand before the
        // message goes out; Leave takes it back.
        plat::WidgetOf(Bar())->setAttribute(Qt::WA_UnderMouse, true);
        Send(plat::WM_MOUSEMOVE, p);
        plat::test::Drain();
    }
    // The counterpart of MoveTo. The mark is cleared before the event is sent, so the bar finds
    // the pointer gone while it handles the event.
    void Leave() {
        plat::WidgetOf(Bar())->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(plat::WidgetOf(Bar()), &leave);
        plat::test::Drain();
    }
    // Forces a full repaint before the picture is taken. Tests that write straight into an item
    // need this, as nothing else tells the bar that it has changed. The checks after MoveTo use
    // Snapshot directly, without invalidating the bar first.
    QImage Shot() {
        plat::InvalidateRect(Bar(), nullptr, false);
        plat::test::Drain();
        return plat::test::Snapshot(Bar());
    }
    // Moves the test clock that both the tip's delay and the click guard run by, so 199 and 200 ms
    // can be told apart exactly and nothing really sleeps.
    static void Wait(uint64_t ms) { plat::test::Clock().Advance(ms); }

    // Measures with the manager's default font, so that expected widths follow whatever font the
    // machine has instead of fixed numbers. The previous font is selected again before the context
    // is released.
    int32_t TextWidth(std::u16string_view text) {
        plat::DeviceContext* dc = plat::GetDC(Bar());
        const plat::HFont previous = dc->SelectObject(*Manager().GetDefaultFont());
        plat::Size size{0, 0};
        dc->GetTextExtentPoint32(text, &size);
        dc->SelectObject(previous);
        plat::ReleaseDC(Bar(), dc);
        return size.cx;
    }

    std::unique_ptr<UserToolbar> bar;
    std::vector<Report> clicks;
    // The test's answer to a report, called with the bar's own structure. Left empty, a click is
    // recorded and nothing opens. It is also called for the reports of Enter and of list choices,
    // so an answer meant for clicks has to check the reason.
    std::function<void(ToolbarClickInfo&)> onClick;

private:
    WindowRecorder m_receiver;
};

TEST(AddColourComponentsTest, AddsAndScalesBackWhenAChannelPasses255) {
    struct Case {
        plat::ColorRef colour;
        int32_t dr, dg, db;
        plat::ColorRef expected;
    };
    // The first two cases stay below 255 and are plain sums. In the fourth, red reaches 270, so
    // every channel is multiplied by 255 / 270: 10 becomes 9.4, rounded to 9, and 250 becomes
    // 236.1, rounded to 236. The last one lands exactly on 255 and is not scaled.
    const Case cases[] = {
        {plat::RGB(100, 100, 100), 70, 0, 0, plat::RGB(170, 100, 100)},
        {plat::RGB(100, 100, 100), 0, 70, 0, plat::RGB(100, 170, 100)},
        // 310 is the largest: every channel times 255 / 310, rounded.
        {plat::RGB(240, 240, 240), 0, 70, 0, plat::RGB(197, 255, 197)},
        {plat::RGB(200, 10, 250), 70, 0, 0, plat::RGB(255, 9, 236)},
        {plat::RGB(185, 0, 0), 70, 0, 0, plat::RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddColourComponents(c.colour, c.dr, c.dg, c.db), c.expected) << std::hex << c.colour;
    }
}

// Every kind in one row: where each item lies follows from the icon size i, gap2 g, the text
// widths and the bar height H.
TEST_F(UserToolbarTest, RowLayoutPlacesEveryKindAfterTheLast) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddItem(kSave, eToolbarItem_IconArrow, u"");
        b.AddItem(kPlain, eToolbarItem_Arrow, u"");
        b.AddTextButton(kFind, u"Find", 0);
        b.AddItem(kPlain, eToolbarItem_Text, u"Plain");
        b.AddItem(kReload, eToolbarItem_Progress, u"Reading");
        b.AddSeparator();
        b.AddItem(kInput, eToolbarItem_InputField, u"abc");
        b.AddItem(kInput2, eToolbarItem_InputField, u"");
        b.AddTextButton(kFilter, u"", 0);
    });
    // The expected positions below are written in the bar's own metrics, so these are first
    // checked against the manager; otherwise a bar with wrong metrics would agree with itself.
    const int32_t i = bar->GetIconSize().cx;
    const int32_t g = bar->GetGap2();
    const int32_t H = kBarRect.Height();
    const int32_t t = (H - i) / 2;
    ASSERT_EQ(i, Manager().GetIconSizeValue());
    ASSERT_EQ(g, 2 * Manager().GetGap());
    ASSERT_GT(g, 0);
    // Measured after Make, since TextWidth needs the bar's window for its device context.
    const int32_t find = TextWidth(u"Find");
    const int32_t plain = TextWidth(u"Plain");
    const int32_t reading = TextWidth(u"Reading");
    const int32_t abc = TextWidth(u"abc");
    struct Case {
        const char* what;
        Rect expected;
    };
    std::vector<Case> cases;
    // x is where the next item starts; the row begins one gap2 in from the bar's edge.
    int32_t x = g;
    // Both the rectangle and the next start are worked out from the old x as arguments, and only
    // then is x replaced.
    const auto add = [&](const char* what, Rect r, int32_t next) {
        cases.push_back({what, r});
        x = next;
    };
    // For example, with i = 16 and g = 6, t is (28 - 16) / 2 = 6. The icon takes x 6 to 22 and the
    // next item starts at 28; the icon with arrow takes 28 to 60, next 66; the bare arrow takes 66
    // to 82 over the full height, next 85, as it is followed by half a gap2 only.
    add("icon", {x, t, x + i, t + i}, x + i + g);
    add("icon with arrow", {x, t, x + 2 * i, t + i}, x + 2 * i + g);
    add("bare arrow", {x, 0, x + i, H}, x + i + g / 2);
    add("text with image", {x, 0, x + g / 2 + find + i + g, H}, x + g / 2 + find + i + g + g / 2);
    add("text without image", {x, 0, x + g / 2 + plain, H}, x + g / 2 + plain + g / 2);
    add("progress", {x, 0, x + g / 2 + reading + i + g, H}, x + g / 2 + reading + i + g + g / 2);
    // A separator has no width: left equals right, and it is followed by a full gap2. A point on
    // it therefore lies in no item.
    add("separator", {x, t, x, H - t}, x + g);
    add("input field", {x, 0, x + 5 * g + abc, H}, x + 5 * g + abc + g);
    // The second field starts where the first ends: they touch.
    x -= g;
    // This field has an icon and no text, so i + g is added to the 5 g an input field takes by
    // itself. The one before it has text but no icon, as its command is not mapped.
    add("input field after one", {x, 0, x + 5 * g + i + g, H}, x + 5 * g + i + g + g);
    add("text button without text", {x, 0, x + g / 2 + i + g, H}, 0);
    ASSERT_EQ(bar->GetItems().size(), cases.size());
    // The index stored in each item has to equal its place in the list, because the click reports
    // carry it.
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(Item(k).rect, cases[k].expected) << cases[k].what;
        EXPECT_EQ(Item(k).index, int32_t(k)) << cases[k].what;
    }
    EXPECT_EQ(Item(8).rect.left, Item(7).rect.right) << "two input fields in a row touch";
    // The list has one entry for each item, with 0 for the separator and kPlain appearing twice.
    EXPECT_EQ(bar->GetCommandIds(), (std::vector<int32_t>{kOpen, kSave, kPlain, kFind, kPlain, kReload, 0,
                                                          kInput, kInput2, kFilter}));

    // An input field as the first item starts at the bar's edge.
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) { b.AddItem(kInput, eToolbarItem_InputField, u""); });
    // The field is stretched to the edge, not shifted: its right end stays at g + 5 g, where it
    // would be with the usual start. With g = 6 that is 0 to 36 instead of 6 to 36.
    EXPECT_EQ(Item(0).rect, (Rect{0, 0, g + 5 * g, H}));

    // The image of a text button without text stands in the middle of the button.
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) { b.AddTextButton(kFilter, u"", 0); });
    // The image is found as the smallest rectangle around all pixels that differ from the
    // background. That works because the button is neither hot nor checked; a fill would count as
    // part of the image.
    const QImage shot = Shot();
    const plat::ColorRef back = ThemeColor(ThemeColors::barBack);
    Rect ink;
    const Rect r = Item(0).rect;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t px = r.left; px < r.right; ++px)
            if (ColourAt(shot, px, y) != back) ink = Rect::Union(ink, {px, y, px + 1, y + 1});
    ASSERT_FALSE(ink.IsEmpty());
    // The free space left and right may differ by one pixel, as an odd remainder cannot be split
    // evenly.
    EXPECT_NEAR(ink.left - r.left, r.right - ink.right, 1);
}

TEST_F(UserToolbarTest, EqualLayoutRoundsTheSharedWidthToTheNearestPixel) {
    // (300 - 2 x 2) / 3 = 98.7: every item 99 wide.
    Make(0, UserToolbar::kLayoutEqual, [](UserToolbar& b) {
        b.AddTextButton(kOpen, u"One", 0);
        b.AddTextButton(kSave, u"Two", 0);
        b.AddTextButton(kFind, u"Three", 0);
    });
    // The row starts a third of gap2 in, here 2 pixels, and the same is kept free on the right,
    // which gives the 2 x 2 taken off the width.
    const int32_t x0 = bar->GetGap2() / 3;
    ASSERT_EQ(x0, 2);
    const int32_t i = bar->GetIconSize().cy;
    const int32_t t = (kBarRect.Height() - i) / 2;
    // The items touch: 2 to 101, 101 to 200 and 200 to 299. Cutting 98.7 down to 98 would end the
    // row at 296 and leave a wider margin on the right. Their height is the icon's, not the bar's.
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(Item(size_t(k)).rect, (Rect{x0 + k * 99, t, x0 + (k + 1) * 99, t + i})) << k;
}

TEST_F(UserToolbarTest, HeightQueryAndUpdateAfterADpiChange) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddButton(kSave);
    });
    // cx starts at 7 to show that the answer fills in the height only and leaves the width as the
    // caller had it.
    plat::Size size{7, 0};
    // WPARAM 1 asks for the height the bar would like: the icon with a gap2 above and below. That
    // is not the height the window has at the moment.
    EXPECT_EQ(plat::SendMessage(Bar(), UserToolbar::kMsgGetHeight, 1, plat::PackPointer(&size)), 1);
    EXPECT_EQ(size.cy, bar->GetIconSize().cy + 2 * bar->GetGap2());
    EXPECT_EQ(size.cx, 7);

    // Either message takes the new metrics and lays the items out with them.
    for (const plat::MsgId msg : {UserToolbar::UpdateMessage(), plat::WM_DPICHANGED}) {
        // Back to 96 dpi first, with a message so that the bar takes it over; otherwise the second
        // round would start at 144 and see no growth.
        Manager().ReinitializeForDpi(nullptr, 96);
        plat::SendMessage(Bar(), msg);
        const int32_t before = bar->GetIconSize().cx;
        Manager().ReinitializeForDpi(nullptr, 144);
        const int32_t after = Manager().GetIconSizeValue();
        ASSERT_GT(after, before);
        // The bar keeps its own copy of the metrics. A changed manager alone must not move items,
        // or the hit areas would no longer match what was last laid out.
        EXPECT_EQ(Item(0).rect.Width(), before) << "nothing changes before the message";
        plat::SendMessage(Bar(), msg);
        EXPECT_EQ(bar->GetIconSize().cx, after) << msg;
        EXPECT_EQ(bar->GetGap2(), 2 * Manager().GetGap()) << msg;
        const int32_t g = bar->GetGap2();
        EXPECT_EQ(Item(0).rect.Width(), after) << msg;
        EXPECT_EQ(Item(1).rect.left, g + after + g) << msg;
        EXPECT_EQ(Item(0).rect.top, (kBarRect.Height() - after) / 2) << msg;
    }
}

// The fills of hot and checked items, and the arrows, in the shades of the bar's background.
TEST_F(UserToolbarTest, HotAndCheckedItemsAndArrowsPaintInTheirShades) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddItem(kPlain, eToolbarItem_Text, u"A");
        b.AddItem(kOpen, eToolbarItem_Text, u"B");
        b.AddItem(kSave, eToolbarItem_Text, u"C");
        b.AddItem(kFind, eToolbarItem_Arrow, u"");
        b.AddItem(kFilter, eToolbarItem_IconArrow, u"");
        b.AddItem(kReload, eToolbarItem_Text, u"D");
    });
    // After these calls item 1 and item 2 are checked and enabled, item 5 is checked but disabled,
    // and the rest are in their plain state. Item 2 is the one that later becomes hot as well.
    bar->SetChecked(kOpen, true);
    bar->SetChecked(kSave, true);
    bar->SetButtonState(kReload, true, false);
    const plat::ColorRef back = ThemeColor(ThemeColors::barBack);
    const plat::ColorRef hot = ShadeColor(back, 25);
    const plat::ColorRef checked = ShadeColor(back, 50);
    const plat::ColorRef arrow = ShadeColor(back, 70);
    // A colour value holds blue in the high byte, then green, then red, so this is full blue and
    // green without red.
    const plat::ColorRef cyan = 0xFFFF00;
    // If the two shades met, the checks could not tell a hot item from one that is hot and
    // checked.
    ASSERT_NE(hot, checked);
    // A corner inside each text item, where no letter is.
    const auto corner = [&](const QImage& shot, size_t k) {
        return ColourAt(shot, Item(k).rect.left + 1, 1);
    };

    QImage shot = Shot();
    EXPECT_EQ(corner(shot, 0), back) << "neither hot nor checked";
    EXPECT_EQ(corner(shot, 1), hot) << "checked only";
    EXPECT_EQ(corner(shot, 5), back) << "disabled and checked";
    // The fill reaches one pixel beyond the item.
    EXPECT_EQ(ColourAt(shot, Item(1).rect.left - 1, 1), hot);
    // The arrow's pixels are counted instead of looked up, as its exact shape is of no interest:
    // one shade has to be there and the other must not.
    EXPECT_GT(CountColour(shot, Item(3).rect, arrow), 0);
    EXPECT_EQ(CountColour(shot, Item(3).rect, cyan), 0);

    // One column in from the left edge is already inside the item.
    MoveTo({Item(0).rect.left + 1, 5});
    shot = plat::test::Snapshot(Bar());
    EXPECT_EQ(corner(shot, 0), hot) << "hot only";
    MoveTo({Item(2).rect.left + 1, 5});
    shot = plat::test::Snapshot(Bar());
    // Moving on has to repaint the item left behind as well as the new one.
    EXPECT_EQ(corner(shot, 0), back) << "no longer hot";
    // Being hot and being checked add up to the darker step of 50, while item 1, checked without
    // the pointer, stays at 25.
    EXPECT_EQ(corner(shot, 2), checked) << "hot and checked";
    EXPECT_EQ(corner(shot, 1), hot);
    MoveTo({Item(5).rect.left + 1, 5});
    EXPECT_EQ(corner(plat::test::Snapshot(Bar()), 5), back) << "a disabled item is never filled";

    // The bare arrow turns cyan while hot.
    MoveTo(Centre(Item(3).rect));
    shot = plat::test::Snapshot(Bar());
    EXPECT_GT(CountColour(shot, Item(3).rect, cyan), 0);
    EXPECT_EQ(CountColour(shot, Item(3).rect, arrow), 0);

    // The icon with an arrow: over the icon the whole item is filled and the arrow keeps its
    // shade; over the arrow only the arrow part is filled, and the arrow turns cyan.
    const Rect r = Item(4).rect;
    // The item is 2 i wide: the icon takes the left half and the arrow the half that starts at
    // left + i. IsHotOnArrow tells which half the pointer is in.
    const int32_t i = bar->GetIconSize().cx;
    MoveTo({r.left + 2, Centre(r).y});
    EXPECT_FALSE(bar->IsHotOnArrow());
    shot = plat::test::Snapshot(Bar());
    EXPECT_EQ(ColourAt(shot, r.left - 1, r.top), hot);
    EXPECT_EQ(CountColour(shot, r, cyan), 0);
    EXPECT_GT(CountColour(shot, r, arrow), 0);
    MoveTo({r.right - 2, Centre(r).y});
    EXPECT_TRUE(bar->IsHotOnArrow());
    shot = plat::test::Snapshot(Bar());
    // The fill of the whole item starts one column before it. That column being plain background,
    // while the one at left + i is filled, shows that only the arrow half is hot.
    EXPECT_EQ(ColourAt(shot, r.left - 1, r.top), back);
    EXPECT_EQ(ColourAt(shot, r.left + i, r.top), hot);
    EXPECT_GT(CountColour(shot, r, cyan), 0);

    // Leaving the bar has to clear the hot item; without that the last one would stay lit after
    // the pointer has gone.
    Leave();
    EXPECT_EQ(bar->GetHotIndex(), -1);
    EXPECT_EQ(CountColour(plat::test::Snapshot(Bar()), Item(3).rect, cyan), 0);
}

TEST_F(UserToolbarTest, ProgressTintsTheDoneShareGreenAndAFailureRed) {
    Make(0, UserToolbar::kLayoutRow,
         [](UserToolbar& b) { b.AddItem(kPlain, eToolbarItem_Progress, u"Reading the file"); });
    // The pointer stays valid through the test because no items are added or removed after it is
    // fetched.
    ToolbarItem* item = bar->FindItem(kPlain);
    ASSERT_NE(item, nullptr);
    const plat::ColorRef back = ThemeColor(ThemeColors::barBack);
    const plat::ColorRef green = AddColourComponents(back, 0, 70, 0);
    const plat::ColorRef red = AddColourComponents(back, 70, 0, 0);
    const Rect r = item->rect;
    struct Case {
        int16_t percent;
        bool failed;
        // Columns of the tint from the item's left.
        int32_t greenWidth;
        bool allRed;
    };
    // The tint is measured against the item's width, which depends on the font, so the expected
    // columns are computed from it. At a width of 93 and 40 percent, 37.2 rounds to 37 columns.
    const int32_t w = r.Width();
    // A finished job at 100 percent shows no green at all, just as one at 0 does. A failure
    // colours the full width whatever the percentage, except at 0, where nothing is tinted.
    const Case cases[] = {
        {40, false, int32_t(std::lround(w * 0.4)), false},
        {100, false, 0, false},
        {0, false, 0, false},
        {100, true, 0, true},
        {40, true, 0, true},
        {0, true, 0, false},
    };
    for (const Case& c : cases) {
        // Percentage and state are written straight into the item, so the picture has to come from
        // Shot, which invalidates the bar.
        item->percent = c.percent;
        item->state = c.failed ? uint32_t(eToolbarState_Failed) : 0u;
        const QImage shot = Shot();
        const std::string what = std::to_string(c.percent) + (c.failed ? " failed" : "");
        // Row 1 holds no text.
        EXPECT_EQ(CountColour(shot, {r.left, 1, r.right, 2}, green), c.greenWidth) << what;
        if (c.greenWidth > 0) {
            // The count alone would accept green columns anywhere, so the last tinted column and
            // the first plain one are checked too.
            EXPECT_EQ(ColourAt(shot, r.left + c.greenWidth - 1, 1), green) << what;
            EXPECT_EQ(ColourAt(shot, r.left + c.greenWidth, 1), back) << what;
        }
        EXPECT_EQ(CountColour(shot, {r.left, 1, r.right, 2}, red), c.allRed ? w : 0) << what;
    }
}

TEST_F(UserToolbarTest, EqualLayoutIsFramedWithLinesBetweenItems) {
    Make(0, UserToolbar::kLayoutEqual, [](UserToolbar& b) {
        b.AddTextButton(kOpen, u"One", 0);
        b.AddTextButton(kSave, u"Two", 0);
        b.AddTextButton(kFind, u"Three", 0);
    });
    const plat::ColorRef line = ShadeColor(ThemeColor(ThemeColors::barBack), 40);
    const QImage shot = Shot();
    // One row below the top of the items, where the separating lines run.
    const int32_t mid = Item(0).rect.top + 1;
    for (const Point p : {Point{0, 10}, Point{299, 10}, Point{150, 0}, Point{150, 27}})
        EXPECT_EQ(ColourAt(shot, p.x, p.y), line) << p.x << "," << p.y;
    // The line is drawn in the column at an item's right end, which is also the first column of
    // its neighbour: 101 for the first item and 200 for the second.
    EXPECT_EQ(ColourAt(shot, Item(0).rect.right, mid), line);
    EXPECT_EQ(ColourAt(shot, Item(1).rect.right, mid), line);
    // Inside the frame only those two: none after the last item.
    EXPECT_EQ(CountColour(shot, {1, mid, 299, mid + 1}, line), 2);
}

TEST_F(UserToolbarTest, BorderBitsAndTheFrameDrawTheirEdges) {
    const plat::ColorRef back = ThemeColor(ThemeColors::barBack);
    const plat::ColorRef line = ShadeColor(back, 40);
    // One point near the middle of each edge, away from the corners, where two edges would meet
    // and a lined neighbour could be mistaken for the edge being tested.
    const Point left{0, 14}, right{299, 14}, top{150, 0}, bottom{150, 27};
    struct Case {
        int32_t bits;
        bool frame;
        std::vector<Point> lined;
        plat::ColorRef colour;
    };
    // The single border bits and the frame use different shades, 40 and 50, so each case names its
    // colour. The combined case shows that bits can be joined, and the last that a bar draws no
    // edge unless asked.
    const Case cases[] = {
        {UserToolbar::kBorderLeft, false, {left}, line},
        {UserToolbar::kBorderRight, false, {right}, line},
        {UserToolbar::kBorderTop, false, {top}, line},
        {UserToolbar::kBorderBottom, false, {bottom}, line},
        {UserToolbar::kBorderTop | UserToolbar::kBorderBottom, false, {top, bottom}, line},
        {0, true, {left, right, top, bottom}, ShadeColor(back, 50)},
        {0, false, {}, line},
    };
    for (const Case& c : cases) {
        // No items are added, so the only thing that can change an edge pixel is a border or the
        // frame.
        Make(c.bits, UserToolbar::kLayoutRow, [&](UserToolbar& b) { b.SetFrame(c.frame); });
        const QImage shot = Shot();
        for (const Point p : {left, right, top, bottom}) {
            // Edges that were not asked for must still show the background, so all four are
            // checked in every case.
            const bool want = std::find(c.lined.begin(), c.lined.end(), p) != c.lined.end();
            EXPECT_EQ(ColourAt(shot, p.x, p.y), want ? c.colour : back)
                << "bits " << c.bits << " frame " << c.frame << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(UserToolbarTest, APressReportsTheItemAndADoubleClickFollowsIt) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddItem(kSave, eToolbarItem_IconArrow, u"");
    });
    const Rect r = Item(1).rect;
    // Two pixels from the right end, which is in the arrow half of an icon with an arrow.
    const Point at{r.right - 2, r.top + 3};
    Send(plat::WM_LBUTTONDOWN, at);
    // The clock does not move between the two messages, yet both are reported: a double click is
    // not held back by the guard that drops quick repeated presses.
    Send(plat::WM_LBUTTONDBLCLK, at);
    ASSERT_EQ(clicks.size(), 2u);
    const Rect window = plat::GetWindowRect(Bar());
    for (const Report& c : clicks) {
        // The reports arrive in the order of the messages, so the first is the press and the
        // second the double click. They differ in reason and in the double click mark; everything
        // else checked in this loop is the same for both.
        const int32_t reason =
            &c == &clicks[0] ? ToolbarClickInfo::kItemClick : ToolbarClickInfo::kItemDoubleClick;
        EXPECT_EQ(c.info.reason, reason);
        EXPECT_EQ(c.command, plat::WParam(kSave));
        EXPECT_EQ(c.info.index, 1);
        EXPECT_EQ(c.info.item, &Item(1));
        EXPECT_TRUE(c.info.onArrow);
        EXPECT_EQ(c.info.doubleClick, reason == ToolbarClickInfo::kItemDoubleClick);
        EXPECT_EQ(c.info.point, at);
        EXPECT_EQ(c.info.screenPoint, plat::ClientToScreen(Bar(), at));
        // Where a popup would go: level with the item's left side but below the whole bar, not
        // directly below the item. It is in screen coordinates, unlike point.
        EXPECT_EQ(c.info.popupPoint, (Point{r.left + window.left, window.bottom}));
        EXPECT_EQ(c.info.windowRect, window);
        EXPECT_EQ(c.info.window, Bar());
    }
    // Pressed only while the press is reported, and only on the arrow part.
    EXPECT_TRUE(clicks[0].itemState & eToolbarState_Pressed);
    EXPECT_FALSE(clicks[1].itemState & eToolbarState_Pressed);
    EXPECT_FALSE(Item(1).state & eToolbarState_Pressed);
    clicks.clear();
    // Past the 50 ms guard that the reported click has set.
    Wait(100);
    Send(plat::WM_LBUTTONDOWN, Centre(Item(0).rect));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(clicks[0].info.onArrow);
    EXPECT_FALSE(clicks[0].itemState & eToolbarState_Pressed);
}

TEST_F(UserToolbarTest, EitherButtonClicksAndEmptySpaceReportsWithoutAnItem) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddSeparator();
        b.AddButton(kSave);
    });
    // Item 2 is disabled before the table is built, for the case that expects it to be reported
    // all the same.
    bar->EnableButton(kSave, false);
    struct Case {
        plat::MsgId msg;
        Point at;
        int32_t reason;
        plat::WParam command;
    };
    // Far right of the last item but still inside the bar.
    const Point empty{280, 14};
    // Even the separator's own left column counts as empty space, since its rectangle has no width
    // to be hit.
    const Point separator{Item(1).rect.left, 14};
    const Case cases[] = {
        {plat::WM_LBUTTONDOWN, Centre(Item(0).rect), ToolbarClickInfo::kItemClick, kOpen},
        {plat::WM_RBUTTONDOWN, Centre(Item(0).rect), ToolbarClickInfo::kItemClick, kOpen},
        // Disabled items are reported too; the receiver decides.
        {plat::WM_RBUTTONDOWN, Centre(Item(2).rect), ToolbarClickInfo::kItemClick, kSave},
        {plat::WM_LBUTTONDOWN, empty, ToolbarClickInfo::kEmptyClick, 0},
        {plat::WM_RBUTTONDOWN, separator, ToolbarClickInfo::kEmptyClick, 0},
        {plat::WM_LBUTTONDBLCLK, empty, ToolbarClickInfo::kEmptyDoubleClick, 0},
    };
    for (const Case& c : cases) {
        clicks.clear();
        // An item click from the case before would otherwise guard this one and swallow it.
        Wait(100);
        Send(c.msg, c.at);
        ASSERT_EQ(clicks.size(), 1u) << c.reason;
        EXPECT_EQ(clicks[0].info.reason, c.reason);
        EXPECT_EQ(clicks[0].command, c.command) << c.reason;
        // A report has an item exactly when it has a command; here a command of 0 stands for empty
        // space.
        EXPECT_EQ(clicks[0].info.item == nullptr, c.command == 0) << c.reason;
        EXPECT_EQ(clicks[0].info.index, c.command == 0 ? -1 : (c.command == kOpen ? 0 : 2)) << c.reason;
        EXPECT_EQ(clicks[0].info.point, c.at);
    }
}

// A press within 50 ms of the last click reported on an item is dropped; ticks are compared as
// differences, so the guard holds across the wrap of the 32-bit tick count.
TEST_F(UserToolbarTest, APressWithinFiftyMillisecondsOfTheLastItemClickIsDropped) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) { b.AddButton(kOpen); });
    const Point at = Centre(Item(0).rect);
    struct Press {
        uint64_t wait;
        Point at;
        bool reported;
    };
    const Point empty{250, 14};
    // In times from the start: 100 is reported, 149 is only 49 later and dropped, 150 is 50 later
    // and reported. That third press would fail if a dropped press renewed the guard. Empty space
    // at 160 is dropped, at 200 and 201 reported. The item at 202 is accepted because the guard
    // still counts from 150, not from the click at 201.
    const Press presses[] = {
        {100, at, true},
        {49, at, false},
        {1, at, true},
        // Empty space is guarded too, but sets no guard of its own.
        {10, empty, false},
        {40, empty, true},
        {1, empty, true},
        {1, at, true},
    };
    // The same presses run twice, so the results must depend on time differences alone and not on
    // where the tick count stands.
    const auto run = [&](const char* where) {
        for (size_t k = 0; k < std::size(presses); ++k) {
            const size_t before = clicks.size();
            Wait(presses[k].wait);
            Send(plat::WM_LBUTTONDOWN, presses[k].at);
            EXPECT_EQ(clicks.size() - before, presses[k].reported ? 1u : 0u) << where << " press " << k;
        }
    };
    run("from the start");
    // 20 ms before the wrap: the first two presses lie across it.
    Wait(uint64_t(UINT32_MAX) - plat::GetTickCount() + 1 - 120);
    run("across the wrap");
    // Proof that the wrap really took place: the run ends 82 ms after it.
    EXPECT_LT(plat::GetTickCount(), 1000u);
}

// The receiver may change the items while it handles the click; the press ends on what is left.
TEST_F(UserToolbarTest, AReceiverThatRemovesTheItemsDuringTheClick) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) { b.AddItem(kFind, eToolbarItem_Arrow, u""); });
    // The items vanish while the bar is still inside its send, so nothing it held about the
    // pressed item can be used after that call. The recorded item pointer is stale too, which is
    // why only the number of reports is checked.
    onClick = [this](ToolbarClickInfo&) { bar->RemoveAllButtons(); };
    Send(plat::WM_LBUTTONDOWN, Centre(Item(0).rect));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(bar->GetItems().empty());
    EXPECT_EQ(bar->GetHotIndex(), -1);
    // Work the press has queued must also cope with an empty bar, so it is run before the test
    // ends.
    plat::test::Drain();
}

TEST_F(UserToolbarTest, AClickGivesTheFocusBackToTheWindowThatHadIt) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) { b.AddButton(kOpen); });
    WindowRecorder other;
    ASSERT_TRUE(other.Create(Host(), Rect::FromSize(0, 100, 20, 20), u"", plat::WS_CHILD | plat::WS_VISIBLE));
    // The focus has to be somewhere else first, or there would be nothing to give back.
    plat::SetFocus(other.GetHwnd());
    Hwnd focusDuringSend;
    onClick = [&](ToolbarClickInfo&) { focusDuringSend = plat::GetFocus(); };
    Send(plat::WM_LBUTTONDOWN, Centre(Item(0).rect));
    // The bar holds the focus for the length of the send and returns it afterwards, as this click
    // opens nothing.
    EXPECT_EQ(focusDuringSend, Bar());
    EXPECT_EQ(plat::GetFocus(), other.GetHwnd());
}

TEST_F(UserToolbarTest, StateChangesByCallAndByMessage) {
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddButton(kSave);
        b.AddTextButton(kFind, u"Find", eToolbarState_Checked);
    });
    // Masks out the other state bits, such as those that follow the mouse, so that the comparisons
    // can be exact.
    const auto state = [&](size_t k) {
        return Item(k).state & (eToolbarState_Checked | eToolbarState_Disabled);
    };
    bar->SetChecked(kOpen, true);
    // Without the exclusive argument, checking one item leaves the others alone; item 2 was added
    // checked and is unmarked by the next call only.
    EXPECT_EQ(state(0), uint32_t(eToolbarState_Checked));
    // Exclusive: the others lose their mark.
    bar->SetChecked(kSave, true, true);
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(state(2), 0u);
    EXPECT_EQ(state(1), uint32_t(eToolbarState_Checked));
    // WPARAM is the command and LPARAM the new value, 0 for off. Disabling leaves the check mark
    // in place, so both bits are set afterwards.
    plat::SendMessage(Bar(), UserToolbar::kMsgEnable, kSave, 0);
    EXPECT_EQ(state(1), uint32_t(eToolbarState_Checked | eToolbarState_Disabled));
    plat::SendMessage(Bar(), UserToolbar::kMsgEnable, kSave, 1);
    plat::SendMessage(Bar(), UserToolbar::kMsgCheck, kSave, 0);
    EXPECT_EQ(state(1), 0u);
    plat::SendMessage(Bar(), UserToolbar::kMsgCheck, kOpen, 1);
    EXPECT_EQ(state(0), uint32_t(eToolbarState_Checked));

    // With relayout a new text moves what follows; without it the text stays.
    const int32_t right = Item(2).rect.right;
    // The arguments after the command are checked, enabled, relayout, text and image. A new text
    // changes the item's width, which is why it is taken over only together with a relayout.
    bar->SetButtonState(kFind, false, true, false, u"Find in all files");
    EXPECT_EQ(Item(2).text, u"Find");
    bar->SetButtonState(kFind, true, true, true, u"Find in all files");
    EXPECT_EQ(Item(2).text, u"Find in all files");
    EXPECT_GT(Item(2).rect.right, right);
    EXPECT_EQ(state(2), uint32_t(eToolbarState_Checked));
    // A null text with an image index changes the image alone, and this works without relayout.
    // Unchecking and disabling happen in the same call.
    bar->SetButtonState(kFind, false, false, false, nullptr, 3);
    EXPECT_EQ(Item(2).image, 3);
    EXPECT_EQ(state(2), uint32_t(eToolbarState_Disabled));

    bar->RemoveAllButtons();
    EXPECT_TRUE(bar->GetCommandIds().empty());
    // Looking up a command that is no longer there gives null.
    EXPECT_EQ(bar->FindItem(kOpen), nullptr);
}

// The tooltip: after 200 ms at rest over an item, the first line of its command's string, at
// most 1024 characters, under the point as a plain tip without title or image.
class UserToolbarTipTest : public UserToolbarTest {
protected:
    void SetUp() override {
        UserToolbarTest::SetUp();
        // The tip is a single shared window behind GetTitleTip, so it has to exist before the
        // pointer rests on a bar.
        CreateTitleTip(Host());
        ASSERT_NE(GetTitleTip(), nullptr);
    }
    void TearDown() override {
        // Destroyed before the base fixture takes down the bar and the host it was created for.
        DestroyTitleTip();
        UserToolbarTest::TearDown();
    }
    static Hwnd Tip() { return GetTitleTip()->GetHwnd(); }
    static bool TipVisible() { return plat::IsWindowVisible(Tip()); }
    // The rectangle a plain tip with this body takes at a point of the bar.
    Rect ExpectedTip(Point at, std::u16string_view body) {
        EXPECT_TRUE(ShowTitleTip(&at, false, Bar(), body, u"", -1, CTitleTip::kRectangle));
        const Rect r = plat::GetWindowRect(Tip());
        HideTitleTip();
        return r;
    }
};

TEST_F(UserToolbarTipTest, RestingOverAnItemShowsTheFirstLineOfItsString) {
    // Longer than the limit of 1024, so that the cut can be seen.
    const std::u16string longLine(1500, u'w');
    plat::RegisterString(kOpen, u"Open a file\nChoose one or more files to view");
    plat::RegisterString(kSave, longLine);
    plat::RegisterString(kFind, u"Find text");
    // The line ends with a carriage return and a line feed; neither may end up in the tip.
    plat::RegisterString(kReload, u"Close the view\r\nAsks before it drops unsaved snippets");
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddButton(kSave);
        b.AddButton(kFind);
        b.AddButton(kFilter);
        b.AddButton(kReload);
    });
    // An item's own text wins over the string registered for its command, so "Find text" must not
    // appear.
    bar->FindItem(kFind)->tooltip = u"Own words";
    struct Case {
        size_t item;
        std::u16string body;
    };
    const Case cases[] = {
        {0, u"Open a file"},
        {4, u"Close the view"},
        {1, longLine.substr(0, 1024)},
        {2, u"Own words"},
        // No string: no tip.
        {3, u""},
    };
    for (const Case& c : cases) {
        // Drops the hot item and the tip of the case before, so that each case starts its 200 ms
        // from a new move.
        Leave();
        const Point at{Item(c.item).rect.left + 3, Item(c.item).rect.top + 4};
        MoveTo(at);
        // One millisecond short of the delay, and then exactly on it.
        Wait(199);
        EXPECT_FALSE(TipVisible()) << c.item;
        Wait(1);
        EXPECT_EQ(TipVisible(), !c.body.empty()) << c.item;
        EXPECT_EQ(bar->IsTipShown(), !c.body.empty()) << c.item;
        if (c.body.empty()) continue;
        const Rect shown = plat::GetWindowRect(Tip());
        // The tip's left follows the pointer, but its top is the item's lower edge, so it does not
        // cover the item.
        EXPECT_EQ(shown.TopLeft(), plat::ClientToScreen(Bar(), {at.x, Item(c.item).rect.bottom})) << c.item;
        EXPECT_EQ(shown, ExpectedTip({at.x, Item(c.item).rect.bottom}, c.body)) << c.item;
    }
}

TEST_F(UserToolbarTipTest, MovingOnOrLeavingHidesTheTip) {
    plat::RegisterString(kOpen, u"Open a file");
    plat::RegisterString(kSave, u"Save");
    Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
        b.AddButton(kOpen);
        b.AddButton(kSave);
    });
    // Moves within 200 ms of each other keep the tip back.
    for (int k = 0; k < 4; ++k) {
        MoveTo({Item(0).rect.left + 1 + k, 8});
        Wait(150);
    }
    EXPECT_FALSE(TipVisible());
    Wait(50);
    ASSERT_TRUE(TipVisible());
    // Movement inside the item leaves a visible tip alone, whereas the same movement before it
    // appears would delay it.
    MoveTo({Item(0).rect.left + 6, 9});
    EXPECT_TRUE(TipVisible()) << "still the same item";
    MoveTo(Centre(Item(1).rect));
    EXPECT_FALSE(TipVisible()) << "another item";
    // The new item has to wait its full 200 ms; a tip that was visible a moment ago gives no head
    // start.
    Wait(200);
    ASSERT_TRUE(TipVisible());
    Leave();
    EXPECT_FALSE(TipVisible());
    EXPECT_FALSE(bar->IsTipShown());
    // Well past the delay, to show that no timer is left running.
    Wait(1000);
    EXPECT_FALSE(TipVisible()) << "no tip after leaving";
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A click answered with action 2 opens the input field over the item; Enter reports its text.
class UserToolbarInputTest : public UserToolbarTest {
protected:
    void SetUp() override {
        UserToolbarTest::SetUp();
        Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
            b.AddButton(kOpen);
            b.AddItem(kInput, eToolbarItem_InputField, u"Pattern");
        });
        // Answers item clicks only. The report for Enter passes through here as well, and
        // answering that one would ask the bar to open the field again.
        onClick = [this](ToolbarClickInfo& info) {
            if (info.reason == ToolbarClickInfo::kItemClick) {
                info.action = ToolbarClickInfo::kInputField;
                info.text = firstText;
            }
        };
    }
    Hwnd Edit() const { return bar->GetEdit().GetHwnd(); }
    // Waits past the click guard, so it can be called repeatedly, then presses the input item. The
    // drain lets queued work finish before the field is examined.
    void Open() {
        Wait(100);
        Send(plat::WM_LBUTTONDOWN, Centre(Item(1).rect));
        plat::test::Drain();
    }
    // Read when the click arrives, so a test sets it before calling Open.
    std::u16string firstText = u"error";
};

TEST_F(UserToolbarInputTest, TheFieldOpensOverTheItemWithTheFocusAndEnterReportsItsText) {
    WindowRecorder other;
    ASSERT_TRUE(other.Create(Host(), Rect::FromSize(0, 100, 20, 20), u"", plat::WS_CHILD | plat::WS_VISIBLE));
    plat::SetFocus(other.GetHwnd());
    Open();
    ASSERT_EQ(clicks.size(), 1u);
    ASSERT_TRUE(plat::IsWindow(Edit()));
    EXPECT_TRUE(plat::IsWindowVisible(Edit()));
    EXPECT_EQ(bar->GetPopupIndex(), 1);
    const Rect item = Item(1).rect;
    // The field is a window with its own screen rectangle, so the item's corner is converted from
    // the bar's coordinates; the size is taken over unchanged.
    EXPECT_EQ(plat::GetWindowRect(Edit()),
              Rect::FromSize(plat::ClientToScreen(Bar(), item.TopLeft()).x,
                             plat::ClientToScreen(Bar(), item.TopLeft()).y, item.Width(), item.Height()));
    EXPECT_EQ(plat::GetFont(Edit()), *Manager().GetDefaultFont());
    EXPECT_EQ(plat::GetFocus(), Edit()) << "the focus is not given back after an input field";
    EXPECT_EQ(plat::GetWindowText(Edit()), u"error");

    // Replaced so that the report can be told apart from the text the field was opened with.
    plat::SetWindowText(Edit(), u"error 42");
    plat::SendMessage(Edit(), plat::WM_CHAR, u'\r');
    plat::test::Drain();
    ASSERT_EQ(clicks.size(), 2u);
    const Report& enter = clicks[1];
    EXPECT_EQ(enter.info.reason, ToolbarClickInfo::kInputEnter);
    // Enter carries no command; the receiver tells the field by the index and item in the report.
    EXPECT_EQ(enter.command, 0u);
    EXPECT_EQ(enter.info.text, u"error 42");
    EXPECT_EQ(enter.info.index, 1);
    EXPECT_EQ(enter.info.item, &Item(1));
    EXPECT_FALSE(plat::IsWindow(Edit())) << "Enter closes the field";
    EXPECT_EQ(bar->GetPopupIndex(), -1);
}

// Escape or a lost focus ends the field without a report; the next one opens with the
// receiver's new text.
TEST_F(UserToolbarInputTest, AFieldEndedOtherwiseReportsNothingAndTheNextOneStartsAfresh) {
    WindowRecorder other;
    ASSERT_TRUE(other.Create(Host(), Rect::FromSize(0, 100, 20, 20), u"", plat::WS_CHILD | plat::WS_VISIBLE));
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    // Two ways to end the field other than Enter. The functions look up the field when they are
    // called, since each round opens a new one.
    const Case cases[] = {
        {"Escape", [&] { plat::SendMessage(Edit(), plat::WM_CHAR, 27); }},
        {"focus elsewhere", [&] { plat::SetFocus(other.GetHwnd()); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Gives "text 0" and then "text 1", so a field that kept the text of the round before
        // would be noticed.
        firstText = u"text " + std::u16string(1, char16_t(u'0' + n++));
        Open();
        ASSERT_TRUE(plat::IsWindow(Edit())) << c.how;
        EXPECT_EQ(plat::GetWindowText(Edit()), firstText) << c.how;
        // Typed text that must be thrown away: it may appear neither in a report nor in the next
        // field.
        plat::SetWindowText(Edit(), u"typed");
        // Removes the report of the opening click, so anything found afterwards was caused by
        // ending the field.
        clicks.clear();
        c.end();
        plat::test::Drain();
        EXPECT_TRUE(clicks.empty()) << c.how;
        // The field counts as ended if it is destroyed or merely hidden.
        EXPECT_FALSE(plat::IsWindow(Edit()) && plat::IsWindowVisible(Edit())) << c.how;
        EXPECT_EQ(bar->GetPopupIndex(), -1) << c.how;
    }
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A click answered with action 1 shows the receiver's entries as a popup list under the item.
class UserToolbarPopupTest : public UserToolbarTest {
protected:
    void SetUp() override {
        UserToolbarTest::SetUp();
        Make(0, UserToolbar::kLayoutRow, [](UserToolbar& b) {
            b.AddButton(kOpen);
            b.AddItem(kSave, eToolbarItem_IconArrow, u"");
            b.AddItem(kInput, eToolbarItem_InputField, u"");
        });
        // Fills in the bar's structure during the send. The early return keeps the reports of
        // choices and Enter unanswered, so they do not open another list.
        onClick = [this](ToolbarClickInfo& info) {
            if (info.reason != ToolbarClickInfo::kItemClick) return;
            info.action = action;
            info.choice = choice;
            info.text = u"first";
            for (const char16_t* text : {u"One", u"Two", u"Three", u"Four"})
                info.entries.push_back({text, -1, false});
        };
        ASSERT_TRUE(
            m_other.Create(Host(), Rect::FromSize(0, 100, 20, 20), u"", plat::WS_CHILD | plat::WS_VISIBLE));
        // Gives the focus a known owner, so the tests can see whether opening a list takes it
        // away.
        plat::SetFocus(m_other.GetHwnd());
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave the popup open, so capture and key state
        // are put back before the windows go.
        plat::ReleaseCapture();
        plat::ResetKeyState();
        UserToolbarTest::TearDown();
    }
    SuggestControl& Popup() { return bar->GetSuggest(); }
    // Presses near the item's right end: that is the arrow half of the icon with arrow, and simply
    // inside the item for the input field. The wait passes the click guard.
    void OpenAt(size_t item) {
        Wait(100);
        const Rect r = Item(item).rect;
        Send(plat::WM_LBUTTONDOWN, {r.right - 2, Centre(r).y});
        plat::test::Drain();
    }
    Rect ItemOnScreen(size_t item) const {
        const Rect r = Item(item).rect;
        const Point a = plat::ClientToScreen(Bar(), r.TopLeft());
        return Rect::FromSize(a.x, a.y, r.Width(), r.Height());
    }
    // The middle of a shown entry, in screen coordinates.
    Point Row(int64_t line) {
        const TreeListLayout& l = Popup().Layout();
        const TreeListPane& pane = l.panes[0];
        const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
        return plat::ClientToScreen(Popup().GetHwnd(), {pane.rect.left + 20, y});
    }
    // The pointers refer into clicks and become stale when another report is recorded or the list
    // is cleared.
    std::vector<const Report*> Choices() const {
        std::vector<const Report*> out;
        for (const Report& c : clicks)
            if (c.info.reason == ToolbarClickInfo::kPopupChoice) out.push_back(&c);
        return out;
    }

    // Like choice, this is read when the click arrives, so a test sets both before OpenAt.
    int32_t action = ToolbarClickInfo::kPopupList;
    int32_t choice = -1;
    WindowRecorder m_other;
};

TEST_F(UserToolbarPopupTest, TheReceiversChoiceAloneCarriesTheCheckMark) {
    struct Case {
        int32_t choice;
        std::vector<int32_t> images;
    };
    // The choice is an index into the entries counted from 0, and -1 stands for none. The entries
    // arrive without images, so a check mark can only have been put there by the bar.
    const Case cases[] = {
        {2, {-1, -1, UserToolbar::kCheckMarkIcon, -1}},
        {0, {UserToolbar::kCheckMarkIcon, -1, -1, -1}},
        {-1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        choice = c.choice;
        clicks.clear();
        // Set again in each round, so that the focus check below does not depend on how the last
        // popup closed.
        plat::SetFocus(m_other.GetHwnd());
        OpenAt(1);
        ASSERT_TRUE(Popup().IsWindow()) << c.choice;
        EXPECT_TRUE(plat::IsWindowVisible(Popup().GetHwnd())) << c.choice;
        std::vector<int32_t> images;
        for (const SuggestItem& e : Popup().GetItems()) images.push_back(e.image);
        EXPECT_EQ(images, c.images) << c.choice;
        EXPECT_EQ(bar->GetPopupIndex(), 1) << c.choice;
        // Under the item, and the focus back where it was: the popup is not activated.
        const Rect popup = plat::GetWindowRect(Popup().GetHwnd());
        EXPECT_EQ(popup.left, ItemOnScreen(1).left) << c.choice;
        EXPECT_EQ(popup.top, ItemOnScreen(1).bottom) << c.choice;
        EXPECT_EQ(plat::GetFocus(), m_other.GetHwnd()) << c.choice;
        Popup().Close();
        plat::test::Drain();
    }
}

// Enter in an activated popup notifies its choice twice; the tool bar reports it once and closes
// the popup. A click on an entry is one choice too.
TEST_F(UserToolbarPopupTest, OneChoiceIsReportedOnceWhateverThePopupSends) {
    struct Case {
        const char* how;
        std::function<void()> choose;
        int64_t index;
        const char16_t* text;
    };
    const Case cases[] = {
        {"Enter",
         [&] {
             // The popup opens without taking the focus, so it is given here to act as an
             // activated one. Nothing is selected at first: the first Down goes to entry 0 and the
             // second to entry 1.
             plat::SetFocus(Popup().GetHwnd());
             SendKey(Popup().GetHwnd(), Qt::Key_Down);
             SendKey(Popup().GetHwnd(), Qt::Key_Down);
             SendKey(Popup().GetHwnd(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
         },
         1, u"Two"},
        {"click", [&] { Click(Popup().GetHwnd(), Row(2)); }, 2, u"Three"},
    };
    for (const Case& c : cases) {
        clicks.clear();
        OpenAt(1);
        ASSERT_TRUE(Popup().IsWindow()) << c.how;
        c.choose();
        plat::test::Drain();
        // The opening click is in clicks as well, so the choices are picked out by their reason.
        const std::vector<const Report*> chosen = Choices();
        ASSERT_EQ(chosen.size(), 1u) << c.how;
        EXPECT_EQ(chosen[0]->command, 0u) << c.how;
        EXPECT_EQ(chosen[0]->info.choice, c.index) << c.how;
        // The text is that of the chosen entry, not the "first" the receiver had supplied.
        EXPECT_EQ(chosen[0]->info.text, c.text) << c.how;
        EXPECT_EQ(chosen[0]->info.index, 1) << c.how;
        EXPECT_FALSE(Popup().IsWindow()) << c.how;
        EXPECT_EQ(bar->GetPopupIndex(), -1) << c.how;
    }
}

// Action 2 with entries: the list drops under the field, the field has the focus, and Enter in
// it reports its text and closes both.
TEST_F(UserToolbarPopupTest, AnInputFieldWithSuggestions) {
    // Set before the click, because the handler copies it into the answer.
    action = ToolbarClickInfo::kInputField;
    OpenAt(2);
    const Hwnd edit = bar->GetEdit().GetHwnd();
    ASSERT_TRUE(plat::IsWindow(edit));
    ASSERT_TRUE(Popup().IsWindow());
    EXPECT_EQ(Popup().GetItems().size(), 4u);
    // Typing has to reach the field, so the list below it must not take the focus when it opens.
    EXPECT_EQ(plat::GetFocus(), edit);
    EXPECT_EQ(plat::GetWindowText(edit), u"first");
    EXPECT_EQ(plat::GetWindowRect(Popup().GetHwnd()).top, ItemOnScreen(2).bottom);
    plat::SendMessage(edit, plat::WM_CHAR, u'\r');
    plat::test::Drain();
    // The opening click and Enter, nothing more: closing the list along with the field must not
    // count as a choice.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].info.reason, ToolbarClickInfo::kInputEnter);
    EXPECT_EQ(clicks[1].info.text, u"first");
    EXPECT_FALSE(plat::IsWindow(edit));
    EXPECT_FALSE(Popup().IsWindow());
    // A list left holding the mouse capture would swallow later clicks elsewhere.
    EXPECT_EQ(plat::GetCapture(), Hwnd{});
}

// Closing the bar closes what it opened; the bar itself stays. Its end takes them along too.
TEST_F(UserToolbarPopupTest, ClosingOrEndingTheBarTakesItsFieldAndListAlong) {
    action = ToolbarClickInfo::kInputField;
    OpenAt(2);
    ASSERT_TRUE(plat::IsWindow(bar->GetEdit().GetHwnd()));
    ASSERT_TRUE(Popup().IsWindow());
    // The bar treats this message as a request to close its field and list and does not pass it on
    // to its own destruction.
    plat::SendMessage(Bar(), plat::WM_CLOSE);
    plat::test::Drain();
    EXPECT_TRUE(plat::IsWindow(Bar()));
    EXPECT_FALSE(plat::IsWindow(bar->GetEdit().GetHwnd()));
    EXPECT_FALSE(Popup().IsWindow());
    EXPECT_EQ(bar->GetPopupIndex(), -1);

    OpenAt(2);
    // The handles are copied first, because the edit and the popup are reached through the bar,
    // which is gone after the reset.
    const Hwnd edit = bar->GetEdit().GetHwnd();
    const Hwnd popup = Popup().GetHwnd();
    ASSERT_TRUE(plat::IsWindow(edit) && plat::IsWindow(popup));
    bar.reset();
    plat::test::Drain();
    EXPECT_FALSE(plat::IsWindow(edit));
    EXPECT_FALSE(plat::IsWindow(popup));
    EXPECT_EQ(plat::GetCapture(), Hwnd{});
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// The bar under the editable lists: framed, five buttons, a repeated press dropped, a press
// between the buttons reported without an item, the private messages answered.
TEST_F(UserToolbarTest, TheListButtonBar) {
    // Built by hand, as Make creates a plain UserToolbar; the steps follow the same order. Since
    // bar points to the base type, the fixture's helpers work on it unchanged.
    bar = std::make_unique<ListButtonBar>();
    ASSERT_TRUE(bar->Create(Host(), kBarRect));
    bar->SetNotifyWindow(Receiver());
    for (const int32_t command : {kOpen, kSave, kFind, kFilter, kReload}) bar->AddTextButton(command, u"", 0);
    bar->UpdateLayout();
    plat::test::Drain();
    // Shade 50 is the one a frame uses, while single border bits use 40.
    const plat::ColorRef frame = ShadeColor(ThemeColor(ThemeColors::barBack), 50);
    const QImage shot = Shot();
    for (const Point p : {Point{150, 0}, Point{150, 27}, Point{299, 14}})
        EXPECT_EQ(ColourAt(shot, p.x, p.y), frame);

    Wait(100);
    Send(plat::WM_LBUTTONDOWN, Centre(Item(1).rect));
    // 30 ms is within the 50 ms guard, so the second press is dropped.
    Wait(30);
    Send(plat::WM_LBUTTONDOWN, Centre(Item(1).rect));
    ASSERT_EQ(clicks.size(), 1u) << "two presses 30 ms apart are one click";
    EXPECT_EQ(clicks[0].command, plat::WParam(kSave));
    Wait(100);
    // 20 pixels beyond the last button, where no item lies.
    Send(plat::WM_LBUTTONDOWN, {Item(4).rect.right + 20, 14});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].command, 0u);
    EXPECT_EQ(clicks[1].info.item, nullptr);

    // The enable and check messages return 0 although they take effect, so the result is seen in
    // the item's state.
    EXPECT_EQ(plat::SendMessage(Bar(), UserToolbar::kMsgEnable, kFind, 0), 0);
    EXPECT_NE(Item(2).state & eToolbarState_Disabled, 0u);
    EXPECT_EQ(plat::SendMessage(Bar(), UserToolbar::kMsgCheck, kFind, 1), 0);
    EXPECT_NE(Item(2).state & eToolbarState_Checked, 0u);
    plat::Size size{0, 0};
    // WPARAM 0 is turned down: the result is 0 and the size stays as it was. With 1 the height is
    // filled in and the result is 1.
    EXPECT_EQ(plat::SendMessage(Bar(), UserToolbar::kMsgGetHeight, 0, plat::PackPointer(&size)), 0);
    EXPECT_EQ(size.cy, 0);
    EXPECT_EQ(plat::SendMessage(Bar(), UserToolbar::kMsgGetHeight, 1, plat::PackPointer(&size)), 1);
    EXPECT_EQ(size.cy, bar->GetIconSize().cy + 2 * bar->GetGap2());
}

}  // namespace
}  // namespace vuna::test
