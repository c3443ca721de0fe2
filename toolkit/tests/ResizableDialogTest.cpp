#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "LayoutTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/QtBridge.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/TitleTip.h"

namespace vuna::test {
namespace {

using plat::Rect;
using ResizableDialog::ApplyAttach;
using ResizableDialog::OffsetKeeping;

constexpr int32_t kHelp = int32_t(ID_HELP);

TEST(LayoutAttach, EveryTypeMovesItsEdgeFromTheReference) {
    const Rect c{100, 50, 160, 80};  // 60 x 30
    const Rect r{10, 20, 310, 220};  // 300 x 200
    struct Case {
        int32_t type;
        int32_t offset;
        Rect want;
    };
    // Offsets 7 for the pixel types, 500 per mille (and extra 3) for the ratio types.
    const Case cases[] = {
        {2, 7, {17, 50, 160, 80}},
        {3, 7, {317, 50, 160, 80}},
        {4, 500, {163, 50, 160, 80}},
        {5, 7, {100, 50, 317, 80}},
        {6, 7, {100, 50, 17, 80}},
        {7, 500, {100, 50, 163, 80}},
        {8, 7, {100, 27, 160, 80}},
        {9, 7, {100, 227, 160, 80}},
        {10, 500, {100, 123, 160, 80}},
        {11, 7, {100, 50, 160, 27}},
        {12, 7, {100, 50, 160, 227}},
        {13, 500, {100, 50, 160, 123}},
        {14, 7, {100, 27, 160, 57}},
        {15, 7, {100, 227, 160, 257}},
        {16, 500, {100, 123, 160, 153}},
        {17, 7, {100, -3, 160, 27}},
        {18, 7, {100, 197, 160, 227}},
        {20, 7, {17, 50, 77, 80}},
        {21, 7, {317, 50, 377, 80}},
        {22, 500, {163, 50, 223, 80}},
        {23, 7, {257, 50, 317, 80}},
        {24, 7, {-43, 50, 17, 80}},
        {26, 7, {100, 112, 160, 142}},
        {28, 7, {10, 50, 310, 80}},
        {29, 7, {100, 20, 160, 220}},
        {30, 7, r},
        {31, 7, {318, 105, 378, 135}},
        {32, 500, {100, 50, 160, 153}},
        {33, 500, {100, 50, 253, 80}},
        // Types without an effect.
        {0, 7, c},
        {1, 7, c},
        {19, 7, c},
        {25, 7, c},
        {27, 7, c},
        {34, 7, c},
        {-1, 7, c},
    };
    for (const Case& k : cases) {
        Rect moved = c;
        ApplyAttach(moved, r, k.type, k.offset, 3, 8);
        EXPECT_EQ(moved, k.want) << "type " << k.type;
    }
}

TEST(LayoutAttach, RatiosTruncateTowardZero) {
    struct Case {
        int32_t type;
        Rect r;
        int32_t offset;
        int32_t want;  // the edge the type sets
    };
    const Case cases[] = {
        {4, {0, 0, 801, 10}, 500, 400}, {4, {0, 0, 300, 10}, -5, -1},
        {7, {0, 0, 300, 10}, -5, -1},   {4, {20, 0, 320, 10}, -5, 19},
        {10, {0, 0, 10, 100}, 333, 33}, {13, {0, 5, 10, 105}, -999, -94},
        {22, {0, 0, 999, 10}, 1, 0},    {4, {0, 0, 2000000, 10}, 1000, 2000000},
    };
    for (const Case& k : cases) {
        Rect c{1, 2, 3, 4};
        ApplyAttach(c, k.r, k.type, k.offset, 0, 8);
        const int32_t edge = k.type == 4 || k.type == 22 ? c.left
                             : k.type == 7               ? c.right
                             : k.type == 10              ? c.top
                                                         : c.bottom;
        EXPECT_EQ(edge, k.want) << "type " << k.type << " offset " << k.offset;
    }
}

// An offset left open is the one for which the rule keeps the control where it stands.
TEST(LayoutAttach, OffsetsLeftOpenKeepThePresentPlace) {
    const Rect c{100, 50, 160, 80};
    const Rect r{10, 20, 310, 220};
    for (const int32_t type :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 26, 32, 33}) {
        Rect moved = c;
        ApplyAttach(moved, r, type, OffsetKeeping(c, r, type, 0), 0, 8);
        EXPECT_EQ(moved, c) << "type " << type;
    }
    EXPECT_EQ(OffsetKeeping(c, r, 5, 0), -150);
    EXPECT_EQ(OffsetKeeping(c, r, 4, 0), 300) << "per mille";
}

class ResizableDialogTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
    }
    std::unique_ptr<LayoutDialog> Make(const std::vector<int32_t>& ids, int32_t width, int32_t height) {
        auto dialog = std::make_unique<LayoutDialog>(ids);
        EXPECT_TRUE(dialog->Create(Host()));
        dialog->SetClientSize(width, height);
        return dialog;
    }
};

TEST_F(ResizableDialogTest, StandardButtonsStandRightToLeftAboveTheBottom) {
    auto d = Make({plat::IDOK, kHelp, 1047, 1048}, 500, 300);
    for (const int32_t id : {plat::IDOK, kHelp, 1047, 1048}) d->Place(id, Rect::FromSize(30, 30, 75, 23));
    d->AddRules(ResizableDialog::LayoutEngine::StandardButtonRules(1047, 1048, 0));
    d->InitializeLayout();
    EXPECT_EQ(d->ItemRect(plat::IDOK), Rect::FromSize(500 - 8 - 75, 300 - 12 - 23, 75, 23));
    EXPECT_EQ(d->ItemRect(1047), Rect::FromSize(500 - 8 - 75 - 8 - 75, 265, 75, 23));
    EXPECT_EQ(d->ItemRect(1048), Rect::FromSize(500 - 3 * (8 + 75), 265, 75, 23));
    EXPECT_EQ(d->ItemRect(kHelp), Rect::FromSize(8, 265, 75, 23));
    // They follow a new size.
    d->SetClientSize(640, 420);
    EXPECT_EQ(d->ItemRect(1048), Rect::FromSize(640 - 3 * (8 + 75), 420 - 35, 75, 23));
    EXPECT_EQ(d->ItemRect(kHelp), Rect::FromSize(8, 385, 75, 23));
}

TEST_F(ResizableDialogTest, ButtonRowsPutCancelRightmost) {
    struct Case {
        bool help;
        std::vector<int32_t> rightToLeft;  // from Cancel leftwards
        int32_t ignored;
    };
    const Case cases[] = {
        {true, {plat::IDCANCEL, plat::IDOK, 1033, 1030, 1031}, 0},
        // Without Help at most two further buttons follow.
        {false, {plat::IDCANCEL, plat::IDOK, 1033, 1030}, 1031},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> ids{plat::IDOK, plat::IDCANCEL, 1033, 1030, 1031};
        if (c.help) ids.push_back(kHelp);
        auto d = Make(ids, 600, 300);
        for (const int32_t id : ids) d->Place(id, Rect::FromSize(40, 40, 70, 20));
        d->AddButtonRowRules(1033, 1030, 1031);
        d->InitializeLayout();
        int32_t right = 600 - 8;
        for (const int32_t id : c.rightToLeft) {
            EXPECT_EQ(d->ItemRect(id), Rect::FromSize(right - 70, 300 - 12 - 20, 70, 20))
                << id << " help " << c.help;
            right -= 70 + 8;
        }
        if (c.help) {
            EXPECT_EQ(d->ItemRect(kHelp), Rect::FromSize(8, 268, 70, 20));
        }
        if (c.ignored) {
            EXPECT_EQ(d->ItemRect(c.ignored), Rect::FromSize(40, 40, 70, 20));
        }
    }
}

// Named for the run on a real X display too: the window system must keep the minimum.
TEST_F(ResizableDialogTest, MinimumTrackSizeFollowsTheDpi) {
    auto d = Make({plat::IDOK}, 400, 300);
    d->Place(plat::IDOK, Rect::FromSize(10, 10, 75, 23));
    d->AddRule({plat::IDOK, 0, 23, -8, 0, {}});
    EXPECT_EQ(d->GetMinimumTrackSize(), (plat::Size{0, 0})) << "none before the layout starts";
    d->InitializeLayout();
    EXPECT_EQ(d->GetMinimumTrackSize(), (plat::Size{400, 300}));
    struct Case {
        int32_t dpi;
        plat::Size minimum;
    };
    for (const Case& c : {Case{96, {400, 300}}, Case{144, {600, 450}}, Case{120, {500, 375}}}) {
        d->dpi = c.dpi;
        d->InitializeLayout();
        EXPECT_EQ(d->GetMinimumTrackSize(), c.minimum) << c.dpi;
        d->SetClientSize(c.minimum.cx - 100, c.minimum.cy - 50);
        EXPECT_EQ(plat::GetWindowRect(d->GetHwnd()).GetSize(), c.minimum) << c.dpi;
        // The window system's own resizing is held as well.
        QWidget* widget = plat::WidgetOf(d->GetHwnd());
        ASSERT_TRUE(widget);
        widget->resize(c.minimum.cx / 2, c.minimum.cy / 2);
        QCoreApplication::processEvents();
        plat::test::Drain();
        EXPECT_GE(plat::GetWindowRect(d->GetHwnd()).Width(), c.minimum.cx) << c.dpi;
        EXPECT_GE(plat::GetWindowRect(d->GetHwnd()).Height(), c.minimum.cy) << c.dpi;
        EXPECT_GE(widget->width(), c.minimum.cx) << c.dpi;
        EXPECT_GE(widget->height(), c.minimum.cy) << c.dpi;
        d->SetClientSize(c.minimum.cx + 40, c.minimum.cy + 30);
        EXPECT_EQ(plat::GetWindowRect(d->GetHwnd()).GetSize(),
                  (plat::Size{c.minimum.cx + 40, c.minimum.cy + 30}));
    }
}

TEST_F(ResizableDialogTest, SizesNoRuleChangesAreRecordedAndRescaledForANewDpi) {
    auto d = Make({plat::IDOK, 1200}, 400, 300);
    d->Place(plat::IDOK, Rect::FromSize(10, 10, 75, 23));
    d->Place(1200, Rect::FromSize(10, 50, 100, 40));
    d->AddRule({plat::IDOK, 0, 23, -8, 0, {}});   // width kept
    d->AddRule({plat::IDOK, 0, 18, -12, 0, {}});  // height kept
    d->AddRule({1200, 0, 5, -8, 0, {}});          // only the right edge, so its width changes
    d->InitializeLayout();
    const auto& records = d->GetSizeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.at(plat::IDOK).width, 75);
    EXPECT_EQ(records.at(plat::IDOK).height, 23);
    EXPECT_EQ(records.at(1200).width, -1);
    EXPECT_EQ(records.at(1200).height, 40);
    EXPECT_EQ(d->GetRecordDpi(), 96);
    struct Case {
        int32_t dpi;
        plat::Size ok;
        int32_t height1200;
    };
    for (const Case& c : {Case{120, {94, 29}, 50}, Case{144, {113, 35}, 60}, Case{96, {75, 23}, 40}}) {
        d->dpi = c.dpi;
        d->ApplyLayout();
        EXPECT_EQ(d->ItemRect(plat::IDOK).GetSize(), c.ok) << c.dpi;
        EXPECT_EQ(d->ItemRect(plat::IDOK).right, 400 - 8) << c.dpi;
        EXPECT_EQ(d->ItemRect(1200).Height(), c.height1200) << c.dpi;
        EXPECT_EQ(d->ItemRect(1200).right, 400 - 8) << c.dpi;
    }
}

TEST_F(ResizableDialogTest, ASecondLayoutWithoutASizeChangeMovesAndPaintsNothing) {
    auto d = Make({plat::IDOK, 1200}, 400, 300);
    d->Place(plat::IDOK, Rect::FromSize(10, 10, 75, 23));
    d->Place(1200, Rect::FromSize(10, 50, 100, 40));
    d->AddRules({{plat::IDOK, 0, 23, -8, 0, {{-1, 0, 18, -12, 0, {}}}}, {1200, 0, 5, -8, 0, {}}});
    d->InitializeLayout();
    plat::ShowWindow(d->GetHwnd(), plat::SW_SHOWNA);
    plat::test::Drain();
    d->ClearLogs();
    d->SetClientSize(500, 360);
    plat::test::Drain();
    EXPECT_EQ(d->ItemMessages(plat::WM_WINDOWPOSCHANGED), 2u) << "both items follow the size";
    EXPECT_GE(d->Count(plat::WM_PAINT), 1u);
    EXPECT_EQ(d->ItemMessages(plat::WM_PAINT), 2u) << "moved items repaint";

    d->ClearLogs();
    d->ApplyLayout();
    plat::test::Drain();
    EXPECT_EQ(d->ItemMessages(plat::WM_WINDOWPOSCHANGED), 0u);
    EXPECT_EQ(d->ItemMessages(plat::WM_PAINT), 0u);
    EXPECT_EQ(d->Count(plat::WM_PAINT), 0u) << "nothing invalidated";
}

std::string ReadLog(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ResizableDialogTest, RulesInheritFromTheRuleAddedLast) {
    auto d = Make({1, 2, 7}, 300, 200);
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("vuna-layout-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& messenger = Orvik::DebugMessenger::getInstance();
    messenger.openDumpFile(Orvik::fromUtf8(log.string()).c_str(), false);
    // Nothing to inherit from: refused, each with a line in the debug log.
    EXPECT_FALSE(d->AddRule({-1, 0, 2, 8, 0, {}}));
    EXPECT_FALSE(d->AddRule({5, -1, 2, 8, 0, {}}));
    EXPECT_FALSE(d->AddRule({5, 0, 0, 8, 0, {{5, 0, 8, 1, 0, {}}}}));
    EXPECT_FALSE(d->AddRuleForControl(3));
    EXPECT_FALSE(d->AddRuleOfType(18));
    messenger.closeDumpFile();
    const std::string text = ReadLog(log);
    std::filesystem::remove(log);
    size_t lines = 0;
    for (size_t at = text.find("Layout rule refused"); at != std::string::npos;
         at = text.find("Layout rule refused", at + 1))
        ++lines;
    EXPECT_EQ(lines, 5u) << text;
    EXPECT_TRUE(d->GetRules().empty());
    EXPECT_EQ(d->FindRule(1, 2), nullptr);

    EXPECT_TRUE(d->AddRule({1, 0, 23, -8, 5, {}}));
    EXPECT_TRUE(d->AddRuleOfType(18));
    EXPECT_TRUE(d->AddRuleForControl(2));
    EXPECT_TRUE(d->AddRule({-1, -1, 0, 4, 0, {}}));
    EXPECT_TRUE(d->AddRule({7, 1, 2, 1, 0, {{-1, 0, 8, 2, 0, {}}, {-1, -1, 0, 3, 0, {}}}}));
    struct Want {
        int32_t control, reference, type, offset, extra;
    };
    const Want want[] = {{1, 0, 23, -8, 5}, {1, 0, 18, 0, 0}, {2, 0, 18, 0, 0}, {2, 0, 18, 4, 0},
                         {7, 1, 2, 1, 0},   {7, 0, 8, 2, 0},  {7, 0, 8, 3, 0}};
    ASSERT_EQ(d->GetRules().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const DialogLayoutRule& r = d->GetRules()[i];
        EXPECT_EQ(r.controlId, want[i].control) << i;
        EXPECT_EQ(r.referenceId, want[i].reference) << i;
        EXPECT_EQ(r.type, want[i].type) << i;
        EXPECT_EQ(r.offset, want[i].offset) << i;
        EXPECT_EQ(r.extra, want[i].extra) << i;
        EXPECT_TRUE(r.nested.empty()) << i;
    }
    EXPECT_EQ(d->FindRule(7, 8), &d->GetRules()[5]) << "the first of the two";
    EXPECT_EQ(d->FindRule(99, 2), &d->GetRules().back()) << "none: the last rule";
}

TEST_F(ResizableDialogTest, ARuleForAMissingItemMovesNothing) {
    auto d = Make({1}, 300, 200);
    d->Place(1, Rect::FromSize(20, 20, 50, 20));
    d->AddRule({4242, 0, 2, 10, 0, {}});
    d->AddRule({1, 4242, 3, 5, 0, {}});  // the missing item's empty rectangle as reference
    d->InitializeLayout();
    ResizableDialog::RectMap map;
    EXPECT_TRUE(d->GetControlRect(4242, map).IsEmpty());
    EXPECT_EQ(d->ItemRect(1), Rect::FromSize(5, 20, 65, 20)) << "left = 0 + 5 of the empty rectangle";
}

TEST_F(ResizableDialogTest, OffsetsLeftOpenAreTakenFromTheDesign) {
    constexpr int32_t open = DialogLayoutRule::kLeftOpen;
    auto d = Make({1, 1300}, 600, 400);
    d->Place(1, Rect::FromSize(600 - 30 - 80, 400 - 20 - 25, 80, 25));
    d->Place(1300, Rect::FromSize(150, 10, 100, 300));
    d->AddRules({{1, 0, 23, open, 0, {}},
                 {1, 0, 18, open, 0, {}},
                 {1300, 0, 4, open, 0, {}},
                 {1300, 0, 12, open, 0, {}}});
    d->InitializeLayout();
    EXPECT_EQ(d->GetRules()[0].offset, -30);
    EXPECT_EQ(d->GetRules()[1].offset, -20);
    EXPECT_EQ(d->GetRules()[2].offset, 250) << "a quarter, per mille";
    EXPECT_EQ(d->GetRules()[3].offset, -90);
    EXPECT_EQ(d->ItemRect(1), Rect::FromSize(490, 355, 80, 25)) << "nothing moves at the design size";
    d->SetClientSize(800, 500);
    EXPECT_EQ(d->ItemRect(1), Rect::FromSize(800 - 30 - 80, 500 - 20 - 25, 80, 25));
    EXPECT_EQ(d->ItemRect(1300), (Rect{200, 10, 250, 410}));
}

TEST_F(ResizableDialogTest, MovesHideTheTitleTipAndTheLayoutTimerRebuilds) {
    auto d = Make({1}, 300, 200);
    d->Place(1, Rect::FromSize(20, 20, 50, 20));
    d->AddRule({1, 0, 23, -8, 0, {}});
    d->InitializeLayout();
    CreateTitleTip(Host());
    const plat::Point at{100, 100};
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"hint", u"", -1, 0));
    plat::SetWindowPos(d->GetHwnd(), {}, 120, 90, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    EXPECT_FALSE(HideTitleTip()) << "the move hid it";
    DestroyTitleTip();

    d->Place(1, Rect::FromSize(20, 20, 50, 20));
    EXPECT_EQ(plat::SendMessage(d->GetHwnd(), plat::WM_TIMER, 4711), 0);
    EXPECT_EQ(d->rebuilds, 1);
    EXPECT_EQ(d->ItemRect(1).right, 292) << "applied again";
    plat::SendMessage(d->GetHwnd(), plat::WM_TIMER, 4712);
    EXPECT_EQ(d->rebuilds, 1) << "other timers are the dialog's";
}

TEST_F(ResizableDialogTest, PlacementIsRestoredWithinTheMainFrame) {
    WindowRecorder frame;
    ASSERT_TRUE(frame.Create({}, Rect::FromSize(100, 100, 800, 600), u"frame", plat::WS_POPUP));
    struct Case {
        Rect stored;  // screen, as the dialog stood when it closed
        Rect frameNow;
        Rect want;
    };
    const Case cases[] = {
        {Rect::FromSize(200, 150, 300, 200), Rect::FromSize(100, 100, 800, 600),
         Rect::FromSize(200, 150, 300, 200)},
        // The frame moved: the dialog keeps its place relative to it.
        {Rect::FromSize(200, 150, 300, 200), Rect::FromSize(300, 50, 800, 600),
         Rect::FromSize(400, 100, 300, 200)},
        // Past the frame's right and bottom edges: moved back in.
        {Rect::FromSize(700, 600, 300, 200), Rect::FromSize(100, 100, 800, 600),
         Rect::FromSize(600, 500, 300, 200)},
        // Larger than the frame: cut to it.
        {Rect::FromSize(150, 120, 1000, 900), Rect::FromSize(100, 100, 800, 600),
         Rect::FromSize(100, 100, 800, 600)},
    };
    for (const Case& c : cases) {
        auto d = Make({}, 300, 200);
        plat::SetWindowPos(frame.GetHwnd(), {}, 100, 100, 800, 600, plat::SWP_NOZORDER);
        plat::SetWindowPos(d->GetHwnd(), {}, c.stored.left, c.stored.top, c.stored.Width(), c.stored.Height(),
                           plat::SWP_NOZORDER);
        StoreDialogPlacement(d->GetHwnd(), u"LayoutTestDialog", frame.GetHwnd());
        plat::SetWindowPos(frame.GetHwnd(), {}, c.frameNow.left, c.frameNow.top, c.frameNow.Width(),
                           c.frameNow.Height(), plat::SWP_NOZORDER);
        plat::SetWindowPos(d->GetHwnd(), {}, 0, 0, 300, 200, plat::SWP_NOZORDER);
        RestoreDialogPlacement(d->GetHwnd(), u"LayoutTestDialog", frame.GetHwnd());
        EXPECT_EQ(plat::GetWindowRect(d->GetHwnd()), c.want) << c.stored.left << "," << c.stored.top;
    }
    // Nothing stored under the name: the present rectangle, fitted into the frame.
    auto d = Make({}, 300, 200);
    plat::SetWindowPos(d->GetHwnd(), {}, 0, 0, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    RestoreDialogPlacement(d->GetHwnd(), u"NeverStored", frame.GetHwnd());
    EXPECT_EQ(plat::GetWindowRect(d->GetHwnd()), Rect::FromSize(100, 100, 300, 200));
}

}  // namespace
}  // namespace vuna::test
