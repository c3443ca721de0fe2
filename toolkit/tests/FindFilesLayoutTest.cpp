#include "LayoutTestSupport.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/core/Codes.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ListColumnStore.h"

namespace vuna::test {
namespace {

using plat::Rect;
using L = FindFilesLayout;

constexpr int32_t kHelp = int32_t(ID_HELP);

struct ItemRect {
    int32_t id;
    Rect rect;
};

// The layout as its rules give it at 600 x 400 and the default ratios, worked out by hand: the
// dialog starts from it, so the first application moves nothing.
const ItemRect kDesign[] = {
    {plat::IDOK, {517, 365, 592, 388}},
    {kHelp, {8, 365, 83, 388}},
    {L::kButton1, {434, 365, 509, 388}},
    {L::kButton2, {351, 365, 426, 388}},
    {L::kBand, {8, 329, 592, 349}},
    {L::kHorizontalSplitter, {8, 80, 300, 85}},
    {L::kVerticalSplitter, {300, 8, 305, 313}},
    {L::kTopLeftLower, {8, 58, 300, 80}},
    {L::kTopLeft, {8, 8, 300, 58}},
    {L::kRightColumn, {305, 8, 592, 313}},
    {L::kBottomLeft, {8, 85, 300, 313}},
};

// The same dialog at 801 x 500: buttons 8 apart and 12 above the bottom, the band 16 above them,
// the vertical splitter at 500 per mille of 801 (400), the horizontal one at 200 of 500 (100),
// each 2 * 8 / 3 = 5 pixels thick, the panes between them.
const ItemRect kAt801x500[] = {
    {plat::IDOK, {718, 465, 793, 488}},
    {kHelp, {8, 465, 83, 488}},
    {L::kButton1, {635, 465, 710, 488}},
    {L::kButton2, {552, 465, 627, 488}},
    {L::kBand, {8, 429, 793, 449}},
    {L::kHorizontalSplitter, {8, 100, 400, 105}},
    {L::kVerticalSplitter, {400, 8, 405, 413}},
    {L::kTopLeftLower, {8, 78, 400, 100}},
    {L::kTopLeft, {8, 8, 400, 78}},
    {L::kRightColumn, {405, 8, 793, 413}},
    {L::kBottomLeft, {8, 105, 400, 413}},
};

class FindFilesLayoutTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
    }
    void TearDown() override {
        dialog.reset();
        config::SetAppConfigRoot(nullptr);
        AppearanceWindowTest::TearDown();
    }
    // The dialog at its design, laid out by the find-in-files rules.
    void MakeDialog() {
        std::vector<int32_t> ids;
        for (const ItemRect& item : kDesign) ids.push_back(item.id);
        dialog = std::make_unique<LayoutDialog>(ids);
        ASSERT_TRUE(dialog->Create(Host()));
        dialog->SetClientSize(600, 400);
        for (const ItemRect& item : kDesign) dialog->Place(item.id, item.rect);
        layout.Load();
        dialog->findFiles = &layout;
        dialog->AddRules(layout.Rules());
        dialog->ClearLogs();
        dialog->InitializeLayout();
    }
    void ExpectRects(const ItemRect* begin, const ItemRect* end, const char* what) {
        for (const ItemRect* item = begin; item != end; ++item)
            EXPECT_EQ(dialog->ItemRect(item->id), item->rect) << what << ": item " << item->id;
    }
    // A drag of the splitter to a point of the dialog's client area.
    void Drag(int32_t splitter, plat::Point client) {
        const plat::Hwnd s = dialog->Item(splitter);
        const plat::Point screen = plat::ClientToScreen(dialog->GetHwnd(), client);
        plat::SendMessage(s, plat::WM_LBUTTONDOWN, 0, plat::PackPoint({1, 1}));
        plat::SendMessage(s, plat::WM_MOUSEMOVE, 0, plat::PackPoint(plat::ScreenToClient(s, screen)));
        plat::SendMessage(s, plat::WM_LBUTTONUP, 0, plat::PackPoint({1, 1}));
    }

    CIAppConfig root;
    FindFilesLayout layout;
    std::unique_ptr<LayoutDialog> dialog;
};

TEST_F(FindFilesLayoutTest, TheRulesGiveTheRectanglesWorkedOutByHand) {
    MakeDialog();
    ExpectRects(std::begin(kDesign), std::end(kDesign), "design");
    EXPECT_EQ(dialog->ItemMessages(plat::WM_WINDOWPOSCHANGED), 0u) << "the design matches the rules";
    dialog->SetClientSize(801, 500);
    ExpectRects(std::begin(kAt801x500), std::end(kAt801x500), "801 x 500");
    dialog->SetClientSize(600, 400);
    ExpectRects(std::begin(kDesign), std::end(kDesign), "back at the design");
}

TEST_F(FindFilesLayoutTest, MovingTheVerticalSplitterStoresItsRatioAndRebuildsTheRules) {
    MakeDialog();
    dialog->SetClientSize(801, 500);
    struct Case {
        int32_t x;  // client
        int32_t ratio;
        int32_t left;  // of the splitter afterwards
    };
    // Clamped to 0.2 and 0.8 of 801 (160 and 641), ratio = x * 1000 / 801 rounded.
    const Case cases[] = {{300, 375, 300}, {50, 200, 160}, {790, 800, 640}, {641, 800, 640}, {400, 499, 399}};
    for (const Case& c : cases) {
        Drag(L::kVerticalSplitter, {c.x, 200});
        EXPECT_EQ(layout.ratios[1], c.ratio) << c.x;
        EXPECT_EQ(LoadListColumns(L::kSplitterKey), (std::vector<int32_t>{200, c.ratio})) << c.x;
        ASSERT_TRUE(dialog->FindRule(L::kVerticalSplitter, 4));
        EXPECT_EQ(dialog->FindRule(L::kVerticalSplitter, 4)->offset, c.ratio) << c.x;
        EXPECT_EQ(dialog->GetRules().size(), layout.Rules().size()) << "rebuilt, not appended";
        EXPECT_EQ(dialog->ItemRect(L::kVerticalSplitter).left, c.left) << c.x;
        EXPECT_EQ(dialog->ItemRect(L::kRightColumn).left, c.left + 5) << c.x;
        EXPECT_EQ(dialog->ItemRect(L::kBottomLeft).right, c.left) << c.x;
    }
}

TEST_F(FindFilesLayoutTest, MovingTheHorizontalSplitterChangesItsRule) {
    MakeDialog();
    dialog->SetClientSize(801, 500);
    struct Case {
        int32_t y;
        int32_t ratio;
        int32_t top;
    };
    const Case cases[] = {{250, 500, 250}, {20, 200, 100}, {480, 800, 400}, {333, 666, 333}};
    for (const Case& c : cases) {
        Drag(L::kHorizontalSplitter, {100, c.y});
        EXPECT_EQ(layout.ratios[0], c.ratio) << c.y;
        EXPECT_EQ(dialog->FindRule(L::kHorizontalSplitter, 10)->offset, c.ratio) << c.y;
        EXPECT_EQ(dialog->ItemRect(L::kHorizontalSplitter).top, c.top) << c.y;
        EXPECT_EQ(dialog->ItemRect(L::kBottomLeft).top, c.top + 5) << c.y;
        EXPECT_EQ(dialog->ItemRect(L::kTopLeftLower).bottom, c.top) << c.y;
    }
    // The layout timer builds the rules again from the ratios.
    EXPECT_EQ(
        plat::SendMessage(dialog->GetHwnd(), plat::WM_TIMER, ResizableDialog::LayoutEngine::kLayoutTimer), 0);
    EXPECT_EQ(dialog->rebuilds, 1);
    EXPECT_EQ(dialog->ItemRect(L::kHorizontalSplitter).top, 333);
}

TEST_F(FindFilesLayoutTest, StoredRatiosCountOnlyAsAPair) {
    struct Case {
        std::vector<int32_t> stored;
        std::array<int32_t, 2> want;
    };
    const Case cases[] = {
        {{300, 600}, {300, 600}}, {{300}, {200, 500}}, {{300, 600, 700}, {200, 500}}, {{}, {200, 500}}};
    for (const Case& c : cases) {
        SaveListColumns(L::kSplitterKey, c.stored);
        FindFilesLayout loaded;
        loaded.Load();
        EXPECT_EQ(loaded.ratios, c.want) << c.stored.size();
    }
}

TEST_F(FindFilesLayoutTest, ADialogWithoutSizeKeepsItsRatio) {
    LayoutDialog empty({L::kVerticalSplitter});
    ASSERT_TRUE(empty.Create(Host()));
    empty.SetClientSize(0, 0);
    EXPECT_EQ(empty.SplitterRatio(400, true, 0.2, 0.8, 345), 345);
    EXPECT_EQ(empty.SplitterRatio(400, false, 0.2, 0.8, 678), 678);
}

}  // namespace
}  // namespace vuna::test
