#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "app/frame/CCoolContextMenu.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Surface.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

using plat::DrawKind;
using plat::DrawRecord;

constexpr uint32_t kOpen = 57601;
constexpr uint32_t kNoImage = 40001;
constexpr uint32_t kGrayed = 40002;

// A window that counts "Menu::TrackItem".
class TrackSink : public plat::Window {
public:
    std::vector<plat::WParam> tracked;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        static const plat::MsgId trackItem = plat::RegisterWindowMessage(u"Menu::TrackItem");
        if (msg != trackItem) return false;
        tracked.push_back(wParam);
        result = 0;
        return true;
    }
};

// A popup of an item with an icon, one without, a grayed one, a separator and a submenu.
class CoolMenuTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(m_owner.Create(Host(), {0, 0, 100, 100}, u"", plat::WS_CHILD));
        m_popup = plat::CreatePopupMenu();
        m_sub = plat::CreatePopupMenu();
        plat::AppendMenu(m_sub, plat::MF_STRING, 40100, u"Inner");
        plat::AppendMenu(m_popup, plat::MF_STRING, kOpen, u"&Open...\tCtrl+O");
        plat::AppendMenu(m_popup, plat::MF_STRING | plat::MF_CHECKED, kNoImage, u"Plain");
        plat::AppendMenu(m_popup, plat::MF_STRING | plat::MF_GRAYED, kGrayed, u"Grayed");
        plat::AppendMenu(m_popup, plat::MF_SEPARATOR, 0, u"");
        plat::AppendMenu(m_popup, plat::MF_POPUP, reinterpret_cast<uintptr_t>(m_sub), u"More");
        m_before = Snapshot();
    }
    void TearDown() override {
        m_menu.OnMenuClose();
        plat::DestroyMenu(m_popup);
        ActiveWindowTest::TearDown();
    }

    struct Item {
        uint32_t state;
        std::u16string text;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> Snapshot() const {
        std::vector<Item> items;
        for (int32_t i = 0; i < plat::GetMenuItemCount(m_popup); ++i)
            items.push_back({plat::GetMenuState(m_popup, uint32_t(i), plat::MF_BYPOSITION) & 0xFFFF,
                             plat::GetMenuString(m_popup, uint32_t(i), plat::MF_BYPOSITION)});
        return items;
    }

    void Open() {
        plat::LResult result = -1;
        ASSERT_TRUE(m_menu.ProcessMenuMessage(m_owner.GetHwnd(), plat::WM_INITMENUPOPUP,
                                              reinterpret_cast<plat::WParam>(m_popup), plat::MakeLParam(0, 0),
                                              result));
    }

    std::vector<DrawRecord> Draw(int32_t position, uint32_t itemState) {
        return Draw(m_menu, position, itemState);
    }
    std::vector<DrawRecord> Draw(CCoolContextMenu& menu, int32_t position, uint32_t itemState) {
        plat::Surface surface({200, 24});
        plat::DeviceContext dc(surface);
        plat::DrawLog log;
        dc.SetDrawLog(&log);
        plat::DrawItemStruct draw;
        draw.ctlType = plat::ODT_MENU;
        draw.itemState = itemState;
        draw.hdc = &dc;
        draw.rcItem = {0, 0, 200, 24};
        draw.itemData = plat::GetMenuItemData(m_popup, uint32_t(position), plat::MF_BYPOSITION);
        EXPECT_TRUE(menu.OnDrawItem(draw));
        return log.Records();
    }

    TrackSink m_owner;
    CCoolContextMenu m_menu;
    plat::HMenu m_popup = nullptr;
    plat::HMenu m_sub = nullptr;
    std::vector<Item> m_before;
};

TEST_F(CoolMenuTest, ItemsAreOwnerDrawnWhileOpenAndGetTheirOwnTypeAndTextBackOnClose) {
    Open();
    for (int32_t i = 0; i < plat::GetMenuItemCount(m_popup); ++i) {
        if (!plat::GetSubMenu(m_popup, i)) {
            EXPECT_TRUE(plat::GetMenuState(m_popup, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_OWNERDRAW)
                << i;
        }
        EXPECT_NE(plat::GetMenuItemData(m_popup, uint32_t(i), plat::MF_BYPOSITION), 0u) << i;
    }
    // Opened again while open: no second record.
    Open();
    plat::LResult result = 0;
    EXPECT_FALSE(m_menu.ProcessMenuMessage(m_owner.GetHwnd(), plat::WM_MENUSELECT, plat::MakeWParam(kOpen, 0),
                                           reinterpret_cast<plat::LParam>(m_popup), result));
    EXPECT_FALSE(m_menu.ProcessMenuMessage(m_owner.GetHwnd(), plat::WM_MENUSELECT,
                                           plat::MakeWParam(0, 0xFFFF), 0, result));
    EXPECT_EQ(m_owner.tracked.size(), 2u) << "every WM_MENUSELECT is passed on as Menu::TrackItem";
    EXPECT_EQ(Snapshot(), m_before);
    for (int32_t i = 0; i < plat::GetMenuItemCount(m_popup); ++i)
        EXPECT_EQ(plat::GetMenuItemData(m_popup, uint32_t(i), plat::MF_BYPOSITION), 0u);
    EXPECT_EQ(m_menu.OpenPopups(), 0u);
}

TEST_F(CoolMenuTest, TheSystemMenuIsNotOwnerDrawn) {
    plat::LResult result = 0;
    EXPECT_FALSE(m_menu.ProcessMenuMessage(m_owner.GetHwnd(), plat::WM_INITMENUPOPUP,
                                           reinterpret_cast<plat::WParam>(m_popup), plat::MakeLParam(0, 1),
                                           result));
    EXPECT_EQ(Snapshot(), m_before);
}

TEST_F(CoolMenuTest, MeasuresTextItemsByTheirTextAndSeparatorsAtHalfAMenuLine) {
    Open();
    auto measure = [&](int32_t position) {
        plat::MeasureItemStruct m{plat::ODT_MENU,
                                  0,
                                  0,
                                  0,
                                  0,
                                  plat::GetMenuItemData(m_popup, uint32_t(position), plat::MF_BYPOSITION)};
        EXPECT_TRUE(m_menu.OnMeasureItem(m));
        return m;
    };
    const plat::MeasureItemStruct open = measure(0), plain = measure(1), separator = measure(3);
    EXPECT_GT(open.itemWidth, plain.itemWidth);
    EXPECT_GT(open.itemHeight, 6u);
    EXPECT_EQ(separator.itemWidth, 0u);
    EXPECT_LT(separator.itemHeight, open.itemHeight);
    // An item that is not one of ours is left to the next handler.
    plat::MeasureItemStruct foreign{plat::ODT_MENU, 0, 0, 0, 0, 1234};
    EXPECT_FALSE(m_menu.OnMeasureItem(foreign));
}

TEST_F(CoolMenuTest, GrayedSelectedTextTakesTheMeanOfTheTwoTextColours) {
    Open();
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const plat::ColorRef a = theme[ThemeColors::menuSelectedText].GetColor();
    const plat::ColorRef b = theme[ThemeColors::disabledText].GetColor();
    auto mean = [&](int shift) { return (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2 << shift; };
    const plat::ColorRef expected = plat::ColorRef(mean(0) | mean(8) | mean(16));
    struct Case {
        uint32_t state;
        plat::ColorRef text;
    };
    for (const Case& c : {Case{plat::ODS_SELECTED, a}, Case{plat::ODS_SELECTED | plat::ODS_GRAYED, expected},
                          Case{0, theme[ThemeColors::menuText].GetColor()}}) {
        const std::vector<DrawRecord> records = Draw(2, c.state & ~plat::ODS_GRAYED);
        bool found = false;
        for (const DrawRecord& r : records)
            if (r.kind == DrawKind::DrawText && r.text == u"Grayed") {
                found = true;
                // The item is grayed by its own state; the selection decides the rest.
                if (c.state & plat::ODS_SELECTED)
                    EXPECT_EQ(r.color, expected);
                else
                    EXPECT_EQ(r.color, theme[ThemeColors::disabledText].GetColor());
            }
        EXPECT_TRUE(found);
    }
    // A grayed selected item that is not grayed by its own state.
    const std::vector<DrawRecord> open = Draw(0, plat::ODS_SELECTED | plat::ODS_GRAYED);
    for (const DrawRecord& r : open) {
        if (r.kind == DrawKind::DrawText && r.text == u"Open...") {
            EXPECT_EQ(r.color, expected);
        }
    }
}

TEST_F(CoolMenuTest, ACheckedItemWithoutImageShowsTheCheckMarkIcon) {
    Open();
    const int32_t check = AppearanceManager::GetInstance().GetImageIndex(CCoolContextMenu::kCheckMarkIcon);
    ASSERT_GE(check, 0);
    auto images = [](const std::vector<DrawRecord>& records) {
        std::vector<uint32_t> out;
        for (const DrawRecord& r : records)
            if (r.kind == DrawKind::ImageList) out.push_back(r.flags);
        return out;
    };
    const std::vector<uint32_t> plain = images(Draw(1, 0));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], uint32_t(check));
    // Unchecked through the override: no image at all.
    m_menu.CheckOverrides()[kNoImage] = false;
    EXPECT_TRUE(images(Draw(1, 0)).empty());
    // The key text is drawn apart from the caption, and the separator is one line.
    std::vector<std::u16string> texts;
    for (const DrawRecord& r : Draw(0, 0))
        if (r.kind == DrawKind::DrawText) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Open...", u"Ctrl+O"}));
    size_t lines = 0;
    for (const DrawRecord& r : Draw(3, 0)) lines += r.kind == DrawKind::Line;
    EXPECT_EQ(lines, 1u);
}

// The owner's check marks of a popup of choices decide, after the overrides, whether an item is
// drawn checked.
TEST_F(CoolMenuTest, TheOwnersChoiceMarksDecideTheCheckMark) {
    std::map<uint32_t, bool> choices;
    CCoolContextMenu menu(&choices);
    plat::LResult result = 0;
    ASSERT_TRUE(menu.ProcessMenuMessage(m_owner.GetHwnd(), plat::WM_INITMENUPOPUP,
                                        reinterpret_cast<plat::WParam>(m_popup), 0, result));
    const auto imageCount = [&](int32_t position) {
        size_t count = 0;
        for (const DrawRecord& r : Draw(menu, position, 0)) count += r.kind == DrawKind::ImageList;
        return count;
    };
    EXPECT_EQ(imageCount(1), 1u) << "checked by its state: the check mark";
    choices[kNoImage] = false;
    EXPECT_EQ(imageCount(1), 0u) << "the owner's mark says unchecked";
    choices[kGrayed] = true;
    EXPECT_EQ(imageCount(2), 1u) << "the owner's mark says checked";
    menu.CheckOverrides()[kGrayed] = false;
    EXPECT_EQ(imageCount(2), 0u) << "an override goes first";
    menu.OnMenuClose();
}

TEST(CoolMenuText, LongTextsAreCutWithoutSplittingASurrogatePair) {
    std::u16string text(199, u'a');
    text += u"\U0001F600tail";
    const std::u16string cut = CCoolContextMenu::CutItemText(text);
    EXPECT_EQ(cut.size(), 199u);
    EXPECT_EQ(CCoolContextMenu::CutItemText(std::u16string(250, u'b')).size(), 200u);
    EXPECT_EQ(CCoolContextMenu::CutItemText(u"short"), u"short");
}

// The popup and its submenus get the dark menu brush only in dark mode.
TEST_F(CoolMenuTest, DarkModeGivesThePopupAndItsSubmenusTheMenuBrush) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const bool wasDark = appearance.IsDarkMode();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        appearance.SetDarkMode(dark);
        plat::SetMenuInfo(m_popup, {plat::MIM_BACKGROUND | plat::MIM_APPLYTOSUBMENUS, {}});
        Open();
        for (const plat::HMenu menu : {m_popup, m_sub}) {
            plat::MenuInfo info{plat::MIM_BACKGROUND, {}};
            ASSERT_TRUE(plat::GetMenuInfo(menu, &info));
            EXPECT_EQ(info.hbrBack, dark ? appearance.GetMenuBrush() : plat::HBrush());
        }
        m_menu.OnMenuClose();
    }
    appearance.SetDarkMode(wasDark);
}

}  // namespace
}  // namespace vuna
