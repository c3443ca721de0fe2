/*
 * Opens the View popup with a click on the menu bar and checks its colors, the help in the status
 * bar and the clean-up after closing. The popup runs inside the SendMessage of the click, so the
 * steps that act on it are queued in a PopupScript beforehand. What they capture, an image and a
 * help text, is compared once the popup is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PopupScript.h"
#include "MainFrameSupport.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::test {
namespace {

// The position of the menu bar's item with this text, -1 for none.
int32_t BarItem(plat::HMenu bar, std::u16string_view text) {
    // The text is compared as stored, with its ampersand, so callers pass "&View" and not "View".
    for (int32_t i = 0; i < plat::GetMenuItemCount(bar); ++i)
        if (plat::GetMenuString(bar, uint32_t(i), plat::MF_BYPOSITION) == text) return i;
    return -1;
}

// Alpha is dropped, and a set is enough because only the presence of a color matters, not where it
// is or how often.
std::set<plat::ColorRef> Colors(const QImage& image) {
    std::set<plat::ColorRef> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            colors.insert(plat::RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))));
        }
    return colors;
}

using MainFrameMenusTest = MainFrameFixture;

// The View popup opened from the menu bar shows the frame's own drawing of its items, its
// highlighted item's help in pane 0 and "Ready" once it closed, and the items are plain again.
TEST_F(MainFrameMenusTest, MenuBarPopupIsDrawnByTheFrameAndShowsItsHelp) {
    Start();
    ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("shown.log", 20))), nullptr);
    m_frame->OnIdle();
    plat::test::Drain();
    plat::MenuBar& bar = m_frame->MenuBar();
    const int32_t view = BarItem(bar.GetMenu(), u"&View");
    ASSERT_GE(view, 0);
    const plat::HMenu popup = plat::GetSubMenu(bar.GetMenu(), view);
    // The kind and text of each item; the command states follow the view.
    const auto items = [popup] {
        std::vector<std::pair<uint32_t, std::u16string>> out;
        for (uint32_t i = 0; i < uint32_t(plat::GetMenuItemCount(popup)); ++i)
            out.emplace_back(plat::GetMenuState(popup, i, plat::MF_BYPOSITION) &
                                 (plat::MF_OWNERDRAW | plat::MF_SEPARATOR | plat::MF_POPUP),
                             plat::GetMenuString(popup, i, plat::MF_BYPOSITION));
        return out;
    };
    // The owner-draw bit is part of this snapshot, so an item left in the frame's drawing mode
    // after closing would differ from it.
    const auto before = items();

    QImage shown;
    std::u16string help;
    {
        // Down highlights the first item, then the picture is taken, then Escape closes the popup.
        // Without the last step the SendMessage below would not return.
        PopupScript script({PopupScript::Key(Qt::Key_Down),
                            [&](QWidget* widget) {
                                // Image and help have to be taken while the popup is open, since
                                // pane 0 goes back to "Ready" when it closes.
                                shown = widget->grab().toImage();
                                help = m_frame->GetStatusPaneText(0);
                            },
                            PopupScript::Key(Qt::Key_Escape)});
        // The click lands two pixels inside the item's top left corner, so it doesn't depend on
        // the width of the text.
        const plat::Rect item = bar.GetItemRect(view);
        plat::SendMessage(bar.GetHwnd(), plat::WM_LBUTTONDOWN, 0,
                          plat::PackPoint({item.left + 2, item.top + 2}));
    }
    ASSERT_FALSE(shown.isNull());
    const ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const std::set<plat::ColorRef> colors = Colors(shown);
    for (const ThemeColors::Entry entry : {ThemeColors::menuGutter, ThemeColors::menuSelectedBack,
                                           ThemeColors::menuBack, ThemeColors::menuSeparator})
        EXPECT_TRUE(colors.count(theme[entry].GetColor())) << ThemeColors::Name(entry);
    EXPECT_EQ(help, m_frame->GetMenuHelpText(32797)) << "the first item, Goto line..., was highlighted";
    EXPECT_FALSE(help.empty());
    EXPECT_EQ(m_frame->GetStatusPaneText(0), u"Ready");

    EXPECT_EQ(items(), before);
    EXPECT_EQ(m_frame->CoolMenu().OpenPopups(), 0u);
}

}  // namespace
}  // namespace vuna::test
