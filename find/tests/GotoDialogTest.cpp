/*
 * Checks the goto dialog at two levels. The table test calls the static parsers directly and needs
 * no window. The other tests use the fixture, whose Open creates and shows a real dialog for the
 * host window and whose TearDown removes it. They drive the dialog with messages and size changes,
 * then read back its result fields, its control positions and the placement kept in the shared
 * AppearanceManager.
 */
#include <limits>

#include "FindTestSupport.h"
#include "find/CGotoDialog.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna::test {
namespace {

// Numbers too large for 64 bits are expected to stop here instead of wrapping, so 2^64 and 2^64 -
// 1 give the same result.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// Every example and edge case of the parse, number and time from one text.
TEST(GotoDialogParse, NumberAndTimeOfTheText) {
    struct Case {
        const char16_t* text;
        uint64_t number;
        int64_t time;
    };
    // Times count microseconds, with -1 for none: 12:34 is (12 * 3600 + 34 * 60) * 1'000'000 =
    // 45'240'000'000. The hour needs two digits, so 8:15 has no time, but ranges are unchecked, so
    // 25:61 has one. A hex letter makes the number hexadecimal even without a prefix: 1a is 26,
    // while 12g stops at the g and stays 12.
    const Case cases[] = {
        {u"1234", 1234, -1},
        {u"$ff", 255, -1},
        {u"0x1F", 31, -1},
        {u"0X1f", 31, -1},
        {u"1a", 26, -1},
        {u"12:34", 12, 45'240'000'000},
        {u"12:34:56.789", 12, 45'296'789'000},
        {u"12:34:56.789.012", 12, 45'296'789'012},
        {u"12:34:56", 12, 45'296'000'000},
        {u"08:15:00", 8, 29'700'000'000},
        {u"8:15", 8, -1},
        {u" 12:34", 0, -1},
        {u"25:61", 25, 25 * 3'600'000'000LL + 61 * 60'000'000LL},
        {u"abc", 2748, -1},
        {u"ABC", 2748, -1},
        {u"0", 0, -1},
        {u"09", 9, -1},
        {u"12g", 12, -1},
        {u"", 0, -1},
        {u"xyz", 0, -1},
        {u"$", 0, -1},
        {u"18446744073709551615", kMax, -1},
        {u"18446744073709551616", kMax, -1},
        {u"99999999999999999999999", kMax, -1},
        {u"$10000000000000000", kMax, -1},
        {u"4294967296", 4294967296ULL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.text));
        EXPECT_EQ(CGotoDialog::ParseNumber(c.text), c.number);
        EXPECT_EQ(CGotoDialog::ParseTime(c.text), c.time);
    }
}

class GotoDialogTest : public FindWindowTest {
protected:
    // The window is destroyed while its object still exists, and both go before the base fixture
    // cleans up. IsWindow skips a window already gone.
    void TearDown() override {
        if (m_dialog && plat::IsWindow(m_dialog->GetHwnd())) plat::DestroyWindow(m_dialog->GetHwnd());
        m_dialog.reset();
        FindWindowTest::TearDown();
    }
    CGotoDialog& Open() {
        m_dialog = std::make_unique<CGotoDialog>();
        m_dialog->m_title = u"Goto file offset (bytes)";
        m_dialog->m_label = u"Fi&le offset:";
        // Not fatal: ASSERT macros need a void function, so a failed Create is reported and the
        // test runs on.
        EXPECT_TRUE(m_dialog->Create(Host()));
        plat::ShowWindow(m_dialog->GetHwnd(), plat::SW_SHOW);
        return *m_dialog;
    }
    // Moves a control's screen rectangle into client coordinates, so that layouts can be compared:
    // with the client origin at screen x 100, a control at 130 comes out at 30.
    plat::Rect ItemRect(int32_t id) const {
        const plat::Hwnd hwnd = m_dialog->GetHwnd();
        plat::Rect r = plat::GetWindowRect(plat::GetDlgItem(hwnd, id));
        const plat::Point origin = plat::ClientToScreen(hwnd, {0, 0});
        r.Offset(-origin.x, -origin.y);
        return r;
    }
    std::unique_ptr<CGotoDialog> m_dialog;
};

// Caption and label from the caller; OK reads the edit's text; the placement is stored.
TEST_F(GotoDialogTest, OkReadsTheTextAndStoresThePlacement) {
    CGotoDialog& dialog = Open();
    const plat::Hwnd hwnd = dialog.GetHwnd();
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Goto file offset (bytes)");
    EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(hwnd, CGotoDialog::kLabel)), u"Fi&le offset:");
    EXPECT_EQ(dialog.m_edit, plat::GetDlgItem(hwnd, CGotoDialog::kEdit));
    plat::SetWindowText(dialog.m_edit, u"12:34");
    // SendMessage returns only after the dialog has handled the click, so the fields can be read
    // at once.
    plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(CGotoDialog::kOk, plat::BN_CLICKED), 0);
    EXPECT_EQ(dialog.m_text, u"12:34");
    EXPECT_EQ(dialog.m_number, 12u);
    EXPECT_EQ(dialog.m_time, 45'240'000'000);
    EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(u"GotoDialog"), 1u);
}

// Larger: OK and Cancel stay at the bottom right, the edit widens; never below the first size.
TEST_F(GotoDialogTest, EnlargingKeepsTheButtonsAtTheBottomRightAndWidensTheEdit) {
    CGotoDialog& dialog = Open();
    const plat::Hwnd hwnd = dialog.GetHwnd();
    const plat::Rect first = plat::GetWindowRect(hwnd);
    const plat::Rect label = ItemRect(CGotoDialog::kLabel);
    const plat::Rect edit = ItemRect(CGotoDialog::kEdit);
    const plat::Rect ok = ItemRect(CGotoDialog::kOk);
    const plat::Rect cancel = ItemRect(CGotoDialog::kCancel);
    plat::SetWindowPos(hwnd, {}, 0, 0, first.Width() + 120, first.Height() + 60,
                       plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    plat::test::Drain();
    const plat::Rect client = plat::GetClientRect(hwnd);
    const plat::Rect ok2 = ItemRect(CGotoDialog::kOk);
    const plat::Rect cancel2 = ItemRect(CGotoDialog::kCancel);
    const plat::Rect edit2 = ItemRect(CGotoDialog::kEdit);
    EXPECT_EQ(cancel2.left - cancel.left, 120);
    EXPECT_EQ(ok2.left - ok.left, 120);
    EXPECT_EQ(cancel2.top - cancel.top, 60);
    // Both sides are the right margin, as client.right - 120 is the old client edge: 420 - 410
    // against 420 - 120 - 290, 10 each.
    EXPECT_EQ(client.right - cancel2.right, client.right - 120 - cancel.right);
    EXPECT_EQ(edit2.Width() - edit.Width(), 120);
    EXPECT_EQ(edit2.left, edit.left);
    EXPECT_EQ(ItemRect(CGotoDialog::kLabel), label);

    plat::SetWindowPos(hwnd, {}, 0, 0, 50, 20, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    plat::test::Drain();
    const plat::Rect small = plat::GetWindowRect(hwnd);
    EXPECT_GE(small.Width(), first.Width());
    EXPECT_GE(small.Height(), first.Height());
}

// The whole rectangle must match the main window's, position as well as size.
TEST_F(GotoDialogTest, AStoredPlacementLargerThanTheMainWindowIsCutToIt) {
    AppearanceManager::GetInstance().SetStoredWindowRect(CGotoDialog::kPlacementName,
                                                         {{500, 400, 3000, 2000}, 96});
    CGotoDialog& dialog = Open();
    EXPECT_EQ(plat::GetWindowRect(dialog.GetHwnd()), plat::GetWindowRect(Host()));
}

}  // namespace
}  // namespace vuna::test
