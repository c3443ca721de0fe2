/*
 * Checks the hints dialog from its marked source text to the pixels it draws. PrepareMarkedText is
 * tested alone first: it strips the marks and returns the bold stretches as runs. The fixture then
 * replaces the hook that opens documents by one that records targets, and the tests drive the real
 * dialog with messages, as its text control would. Dark mode and the hook are global state, so
 * TearDown resets both. The last test only saves a picture and is skipped unless an environment
 * variable names the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ScreenshotSupport.h"
#include "TestHarness.h"
#include "app/frame/CMessageDialog.h"
#include "orvik/TextConvert.h"
#include "platform/controls/RichTextControl.h"
#include "platform/core/Codes.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {
namespace {

// One marked text and what must come out of it. The positions in bold count in the shown text,
// after the marks are gone.
struct MarkCase {
    const char16_t* marked;
    const char16_t* shown;
    std::vector<std::pair<int32_t, int32_t>> bold;  // start, length
};

TEST(PrepareMarkedText, MarksBecomeRunsAndLeaveTheText) {
    // In "a\\b{b}c\\b{}d\\b{e}" the shown text is "abcde": b is the run (1, 1), the empty mark
    // leaves a run of length 0 at 3, behind "abc", and e is (4, 1). A mark that is never closed
    // drops everything from the mark on, while a lone "}" is plain text.
    const MarkCase cases[] = {
        {u"\\b{Heading:}\n\nBody", u"Heading:\n\nBody", {{0, 8}}},
        {u"Plain text, no marks } at all", u"Plain text, no marks } at all", {}},
        {u"before \\b{open without end", u"before ", {}},
        {u"a\\b{b}c\\b{}d\\b{e}", u"abcde", {{1, 1}, {3, 0}, {4, 1}}},
        {u"", u"", {}},
    };
    for (const MarkCase& c : cases) {
        // Both outputs start with old content, so the cases without marks or text also show that
        // the function replaces what it finds there.
        std::u16string shown = u"stale";
        std::vector<FormatRun> runs(1);
        PrepareMarkedText(c.marked, HintsTextMarks(), shown, runs);
        EXPECT_EQ(shown, c.shown) << Orvik::toUtf8(c.marked);
        // Stops here on a different count, since the loop below indexes c.bold by the position in
        // runs.
        ASSERT_EQ(runs.size(), c.bold.size()) << Orvik::toUtf8(c.marked);
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.bold[i].first);
            EXPECT_EQ(runs[i].length, c.bold[i].second);
            EXPECT_EQ(runs[i].format.mask, plat::CFM_BOLD);
            EXPECT_EQ(runs[i].format.effects, plat::CFE_BOLD);
        }
    }
}

class MessageDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        plat::Shell::SetOpenDocumentHook([this](std::u16string_view target) {
            opened.emplace_back(target);
            return true;
        });
    }
    void TearDown() override {
        plat::Shell::SetOpenDocumentHook({});
        AppearanceManager::GetInstance().SetDarkMode(false);
        ActiveWindowTest::TearDown();
    }
    // Sends the dialog the EN_LINK notification that a rich text control sends its parent, so no
    // mouse position has to be worked out. The range is what the control would report as the link;
    // end is exclusive.
    void Click(plat::Hwnd dialog, int32_t first, int32_t end, plat::MsgId mouse = plat::WM_LBUTTONDOWN) {
        plat::EnLink link;
        link.hdr.hwndFrom = plat::GetDlgItem(dialog, CMessageDialog::kTextId);
        link.hdr.idFrom = uintptr_t(CMessageDialog::kTextId);
        link.hdr.code = uint32_t(plat::EN_LINK);
        link.msg = mouse;
        link.chrg = {first, end};
        EXPECT_EQ(plat::SendMessage(dialog, plat::WM_NOTIFY, plat::WParam(CMessageDialog::kTextId),
                                    plat::PackPointer<plat::LParam>(&link)),
                  0);
    }
    std::vector<std::u16string> opened;
};

// The heading bold without its marks, the two links found by their phrases, and a click opens
// exactly the link it hits.
TEST_F(MessageDialogTest, HeadingLinksAndClicks) {
    CMessageDialog dialog;
    const plat::Hwnd hwnd = dialog.Create(Host());
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Hints for this update");
    const plat::Hwnd text = plat::GetDlgItem(hwnd, CMessageDialog::kTextId);
    const std::u16string shown = plat::GetWindowText(text);
    const std::u16string heading = u"Incompatible changes in the automation interface:";
    ASSERT_TRUE(shown.starts_with(heading + u"\n\n")) << Orvik::toUtf8(shown);
    EXPECT_EQ(shown.find(u"\\b{"), std::u16string::npos);

    plat::CharRange range{0, int32_t(heading.size())};
    plat::SendRecord(text, plat::EM_EXSETSEL, 0, range);
    plat::CharFormat format;
    plat::SendRecord(text, plat::EM_GETCHARFORMAT, plat::SCF_SELECTION, format);
    EXPECT_TRUE(format.effects & plat::CFE_BOLD);
    // Skips the two line breaks after the heading and selects the next 8 characters, which must no
    // longer be bold.
    range = {int32_t(heading.size()) + 2, int32_t(heading.size()) + 10};
    plat::SendRecord(text, plat::EM_EXSETSEL, 0, range);
    plat::SendRecord(text, plat::EM_GETCHARFORMAT, plat::SCF_SELECTION, format);
    EXPECT_FALSE(format.effects & plat::CFE_BOLD);

    const std::u16string mail(SupportMailAddress());
    // A phrase that is not found gives npos, which becomes -1 in the cast and is caught by the
    // ASSERT_GE lines.
    const int32_t version = int32_t(shown.find(u"version 1.2.2270"));
    const int32_t address = int32_t(shown.find(mail));
    ASSERT_GE(version, 0);
    ASSERT_GE(address, 0);
    const std::vector<LinkRange> links = dialog.GetLinkRanges();
    ASSERT_EQ(links.size(), 2u);
    // "version 1.2.2270" has 16 characters, so the exclusive end lies 16 behind its start.
    EXPECT_EQ(links[0], LinkRange(version, version + 16));
    EXPECT_EQ(links[1], LinkRange(address, address + int32_t(mail.size())));

    Click(hwnd, links[0].first, links[0].second);
    Click(hwnd, links[1].first, links[1].second);
    EXPECT_EQ(opened, (std::vector<std::u16string>{std::u16string(LegacySetupUrl()), u"mailto:" + mail}));
    // Beside the links, a part of one, a release: nothing.
    opened.clear();
    Click(hwnd, 0, 5);
    // One character short at the end, then at the start: only the exact range of a link opens it,
    // an overlap does not.
    Click(hwnd, links[0].first, links[0].second - 1);
    Click(hwnd, links[0].first + 1, links[0].second);
    Click(hwnd, links[1].first, links[1].second, plat::WM_LBUTTONUP);
    EXPECT_TRUE(opened.empty());

    plat::ShowWindow(hwnd, plat::SW_SHOW);
    plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(plat::IDOK, 0), 0);
    // OK hides the window; the test destroys it itself afterwards.
    EXPECT_FALSE(plat::IsWindowVisible(hwnd));
    plat::DestroyWindow(hwnd);
}

TEST_F(MessageDialogTest, TextColoursFollowTheMode) {
    for (const bool dark : {false, true}) {
        // The mode is set before the dialog is created, and each mode gets a dialog of its own.
        AppearanceManager::GetInstance().SetDarkMode(dark);
        CMessageDialog dialog;
        const plat::Hwnd hwnd = dialog.Create(Host());
        ASSERT_TRUE(hwnd);
        const plat::Hwnd text = plat::GetDlgItem(hwnd, CMessageDialog::kTextId);
        plat::CharFormat format;
        plat::SendRecord(text, plat::EM_GETCHARFORMAT, plat::SCF_DEFAULT, format);
        EXPECT_FALSE(format.effects & plat::CFE_AUTOCOLOR) << dark;
        // CFE_AUTOCOLOR must be off, because with it the control would ignore textColor and take
        // the system's text colour.
        EXPECT_EQ(format.textColor, dark ? plat::ColorRef(0xFFFFFF) : plat::GetSysColor(plat::COLOR_INFOTEXT))
            << dark;
        plat::ShowWindow(hwnd, plat::SW_SHOW);
        QWidget* widget = plat::WidgetOf(text);
        ASSERT_TRUE(widget);
        const QImage shot = widget->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // Below the last line of text, inside the border.
        const QColor corner = shot.pixelColor(shot.width() / 2, shot.height() - 8);
        const plat::ColorRef expected =
            dark ? AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::windowBack].GetColor()
                 : plat::GetSysColor(plat::COLOR_BTNFACE);
        // A ColorRef keeps red in the lowest byte: red 1, green 2, blue 3 gives 0x030201.
        EXPECT_EQ(plat::ColorRef(corner.red() | corner.green() << 8 | corner.blue() << 16), expected) << dark;
        plat::DestroyWindow(hwnd);
    }
}

// For a look under a real display: VUNA_MESSAGE_DIALOG_SCREENSHOT names the picture.
TEST_F(MessageDialogTest, Screenshot) {
    const char* file = std::getenv("VUNA_MESSAGE_DIALOG_SCREENSHOT");
    if (!file || !*file) GTEST_SKIP() << "VUNA_MESSAGE_DIALOG_SCREENSHOT names no file";
    CMessageDialog dialog;
    const plat::Hwnd hwnd = dialog.Create({});
    ASSERT_TRUE(hwnd);
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    test::Pump(500);
    EXPECT_TRUE(test::Grab(hwnd).save(QString::fromUtf8(file)));
    plat::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace vuna
