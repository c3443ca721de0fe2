#include <cstdlib>
#include <string>

#include "AppTestSupport.h"
#include "ScreenshotSupport.h"
#include "TestHarness.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CMessageDialog.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

constexpr char16_t kHints[] =
    u"What changed in this version\r\n\r\nSaved filters now carry an id of their own.\r\n"
    u"Dark mode follows the desktop on the first start.";

class MessageDialogTest : public plat::test::ActiveWindowTest {};

// The text stands in the field; OK and Cancel both end the dialog.
TEST_F(MessageDialogTest, ShowsItsTextUntilOk) {
    for (const int32_t button : {plat::IDOK, plat::IDCANCEL}) {
        CMessageDialog dialog(u"Vuna", kHints);
        const plat::Hwnd hwnd = dialog.Create(Host());
        ASSERT_TRUE(hwnd);
        EXPECT_EQ(plat::GetDlgItemText(hwnd, CMessageDialog::kTextId), kHints);
        EXPECT_EQ(plat::GetWindowText(hwnd), u"Vuna");
        plat::ShowWindow(hwnd, plat::SW_SHOW);
        plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(button, 0), 0);
        EXPECT_FALSE(plat::IsWindowVisible(hwnd)) << button;
        plat::DestroyWindow(hwnd);
    }
}

// The page of the help folder, without a byte-order mark; none without the page.
TEST(UpdateHints, PageOfTheHelpFolder) {
    test::TempFolder temp;
    EXPECT_FALSE(CMainFrame::ReadUpdateHints(Orvik::fromUtf8(temp.Path())));
    EXPECT_FALSE(CMainFrame::ReadUpdateHints(u""));
    test::WriteFile(temp / "UpdateHints.txt",
                    "\xEF\xBB\xBFNeu: gr\xC3\xBC\xC3\x9F"
                    "e");
    EXPECT_EQ(CMainFrame::ReadUpdateHints(Orvik::fromUtf8(temp.Path())), u"Neu: gr\u00fc\u00dfe");
}

// For a look under a real display: VUNA_MESSAGE_DIALOG_SCREENSHOT names the picture.
TEST_F(MessageDialogTest, Screenshot) {
    const char* file = std::getenv("VUNA_MESSAGE_DIALOG_SCREENSHOT");
    if (!file || !*file) GTEST_SKIP() << "VUNA_MESSAGE_DIALOG_SCREENSHOT names no file";
    CMessageDialog dialog(u"Vuna - after the update", kHints);
    const plat::Hwnd hwnd = dialog.Create({});
    ASSERT_TRUE(hwnd);
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    test::Pump(500);
    EXPECT_TRUE(test::Grab(hwnd).save(QString::fromUtf8(file)));
    plat::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace vuna
