// The small tool dialogs as a user fills them in: the texts they read, what they store in the
// recent settings, and the links of the About box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CDeltaTimeDialog.h"
#include "dialogs/CSocketDialog.h"
#include "dialogs/CTimeSettingsDlg.h"
#include "dialogs/ContextLinesDialog.h"
#include "dialogs/DialogNumbers.h"
#include "orvik/TextConvert.h"
#include "platform/controls/RichTextControl.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/HyperLink.h"
#include "toolkit/MarkRichEditLink.h"
#include "views/FormatTimeOffset.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// Drives small dialogs through the messages a user's actions cause, then checks the dialog's
// public fields and the configuration behind it. Each fixture test gets its own configuration
// root, registered as the global one before a dialog opens and withdrawn before it dies. The usual
// path is Show, Type, Press, and then a look at the settings or at a second dialog that reads them
// back. The plain tests need no window and feed texts straight to the static conversion functions.
// TimeSettingsDialogTest builds on the same fixture and adds a fixed time zone and a view host.
class ToolDialogsTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty
        // root.
        ASSERT_TRUE(root.get());
        // Dialogs such as CSocketDialog are given no settings, yet the tests see their changes in
        // recent. The root must therefore be registered before such a dialog is built.
        config::SetAppConfigRoot(root.get());
        recent = root.getRecentSettings();
    }
    // The global root was set from a plain pointer into this fixture, so it is withdrawn while
    // root still exists.
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Create returns at once and runs no modal loop, so the test itself sends what follows. The
    // assertion returns only from Show; the calling test goes on after a failure.
    void Show(plat::Dialog& dialog) { ASSERT_TRUE(dialog.Create(Host())); }
    // Packs the command as the window system does, with the control id in the low 16 bits and the
    // notification code above it: id 2 with code 1 gives 0x10002. The default code 0 is a plain
    // button click.
    static void Press(plat::Dialog& dialog, int32_t id, uint16_t code = 0) {
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND,
                          plat::WParam(uint32_t(id) | (uint32_t(code) << 16)), 0);
    }
    static std::u16string Text(const plat::Dialog& dialog, int32_t id) {
        return plat::GetDlgItemText(dialog.GetHwnd(), id);
    }
    // Replaces the whole text in one step, so what the edit held before does not matter.
    static void Type(const plat::Dialog& dialog, int32_t id, const std::u16string& text) {
        plat::SetDlgItemText(dialog.GetHwnd(), id, text);
    }

    CIAppConfig root;
    // Declared after root, so it is destroyed first and does not outlive the configuration it came
    // from.
    CIRecentSettings recent;
};

TEST(ToolDialogTexts, OffsetTextsReadAndWriteMicroseconds) {
    constexpr int64_t kHour = 3600000000;
    // Without a fraction the parts count down from hours: 2:30 is 9000 seconds and -1 is minus one
    // hour. A nonzero fraction makes the last part seconds, so 1:30.5 is 90.5 seconds, while
    // 1:30.0 still means an hour and a half, 5400000000. Repeated minus signs count as one. With
    // four parts the whole numbers add nothing and only the fraction is left, 500000 for .5.
    const struct {
        const char16_t* text;
        bool valid;
        // Empty means that no offset was given, which is valid for blank text and is not the same
        // as an offset of zero. Numbers too large for 64-bit microseconds are invalid instead.
        std::optional<int64_t> offset;
    } reads[] = {
        {u"+02:30", true, 9000000000},
        {u"2:30", true, 9000000000},
        {u"02:30", true, 9000000000},
        {u"-1", true, -kHour},
        {u"1.5", true, 1500000},
        {u"1:30.5", true, 90500000},
        {u"1:30.0", true, 5400000000},
        {u"1.2.3", false, std::nullopt},
        {u"--2", true, -2 * kHour},
        {u"   ", true, std::nullopt},
        {u"", true, std::nullopt},
        {u"1:2:3:4", true, 0},
        {u"1:2:3:4.5", true, 500000},
        {u"99999999999999999999", false, std::nullopt},
        {u"9999999999999", false, std::nullopt},
    };
    for (const auto& c : reads) {
        // Starts with a value no row expects, so a blank text passes only if ParseOffset really
        // resets the result.
        std::optional<int64_t> offset = 77;
        EXPECT_EQ(CTimeSettingsDlg::ParseOffset(c.text, offset), c.valid) << Orvik::toUtf8(c.text);
        if (c.valid) {
            EXPECT_EQ(offset, c.offset) << Orvik::toUtf8(c.text);
        }
    }
    // The sign and hours:minutes are always there; seconds appear only when needed and the
    // fraction loses its trailing zeros. So 9000000000 ends at the minutes, and 1000010 gives
    // .00001 rather than .000010.
    const struct {
        int64_t offset;
        const char16_t* text;
    } writes[] = {
        {9000000000, u"+02:30"},       {-90000000, u"-00:01:30"},      {1500000, u"+00:00:01.5"},
        {1000010, u"+00:00:01.00001"}, {1000001, u"+00:00:01.000001"},
    };
    for (const auto& c : writes) EXPECT_EQ(FormatTimeOffset(c.offset), c.text) << c.offset;

    // What the dialog writes it reads back unchanged, to the microsecond.
    std::mt19937_64 random(7);
    // 500 hours either way also covers negative values and hour counts of three digits.
    std::uniform_int_distribution<int64_t> any(-500 * kHour, 500 * kHour);
    for (int i = 0; i < 2000; ++i) {
        const int64_t value = any(random);
        std::optional<int64_t> back;
        // This works because seconds are written with all three parts: 90 seconds become
        // +00:01:30, whereas 01:30 would be read as 90 minutes. The assertion stops at the first
        // text that cannot be read, before back is compared.
        ASSERT_TRUE(CTimeSettingsDlg::ParseOffset(FormatTimeOffset(value), back));
        EXPECT_EQ(back, value) << Orvik::toUtf8(FormatTimeOffset(value));
    }
}

TEST(ToolDialogTexts, CountsAndSecondsAsTheEditsGiveThem) {
    // Reading stops at the first character that is no digit, and a text without a leading number
    // gives 0. The result keeps to 32 bits: -3 wraps to 4294967296 - 3 = 4294967293, and
    // 99999999999 is held at the maximum 4294967295.
    const struct {
        const char16_t* text;
        uint64_t count;
    } counts[] = {{u"12abc", 12}, {u"-3", 4294967293u}, {u"", 0},
                  {u"abc", 0},    {u" +7", 7},          {u"99999999999", 4294967295u}};
    for (const auto& c : counts) EXPECT_EQ(LeadingUnsigned(c.text), c.count) << Orvik::toUtf8(c.text);

    // Six decimals at most, without trailing zeros. -0.0000001 rounds to zero at that precision
    // and has to show as 0, without a minus sign.
    const struct {
        double seconds;
        const char16_t* text;
    } formats[] = {{0.1, u"0.1"}, {10, u"10"}, {0.25, u"0.25"}, {-0.0000001, u"0"}, {1.5, u"1.5"}};
    for (const auto& c : formats)
        EXPECT_EQ(CDeltaTimeDialog::FormatSeconds(c.seconds, 6), c.text) << c.seconds;

    // An empty edit gives -1, which stands for no bound, while text that is no number gives 0.
    // Parts of a microsecond are dropped, so 0.0000015 gives 1. Infinite and huge values stop at
    // the ends of int64_t instead of overflowing.
    const struct {
        const char16_t* text;
        int64_t micro;
    } bounds[] = {
        {u"", -1},
        {u"1.5", 1500000},
        {u"0.0000015", 1},
        {u"x", 0},
        {u" +2", 2000000},
        {u"inf", INT64_MAX},
        {u"-inf", INT64_MIN},
        {u"nan", 0},
        {u"1e300", INT64_MAX},
    };
    for (const auto& c : bounds)
        EXPECT_EQ(CDeltaTimeDialog::ReadBound(c.text), c.micro) << Orvik::toUtf8(c.text);
}

TEST_F(ToolDialogsTest, ContextLinesAreStoredOnOkOnly) {
    {
        ContextLinesDialog dialog(recent);
        Show(dialog);
        // A fresh configuration holds 10 for both counts, so the 3 typed below would show up if
        // Cancel stored it.
        EXPECT_EQ(Text(dialog, ContextLinesDialog::kBeforeId), u"10");
        EXPECT_EQ(Text(dialog, ContextLinesDialog::kBehindId), u"10");
        Type(dialog, ContextLinesDialog::kBeforeId, u"3");
        Press(dialog, plat::IDCANCEL);
    }
    EXPECT_EQ(recent.getContextLinesBefore(), 10);
    ContextLinesDialog dialog(recent);
    Show(dialog);
    // The edits follow the LeadingUnsigned rules: 12abc counts as 12 and an empty edit as 0.
    Type(dialog, ContextLinesDialog::kBeforeId, u"12abc");
    Type(dialog, ContextLinesDialog::kBehindId, u"");
    Press(dialog, plat::IDOK);
    // The dialog's own fields stay readable after it has closed, which is how a caller gets the
    // counts.
    EXPECT_EQ(dialog.linesBefore, 12u);
    EXPECT_EQ(dialog.linesBehind, 0u);
    EXPECT_EQ(recent.getContextLinesBefore(), 12);
    EXPECT_EQ(recent.getContextLinesBehind(), 0);
}

TEST_F(ToolDialogsTest, DeltaBoundsAreOrderedAndRememberedAlsoOnCancel) {
    // Bounds in the wrong order are swapped, so 5 and 2 come back as 2000000 and 5000000. The
    // second row shows that -1 takes no part in this: an open upper bound stays the upper one
    // although it is the smaller number. The last row leaves by Cancel and is remembered all the
    // same.
    const struct {
        const char16_t* from;
        const char16_t* to;
        int32_t button;
        int64_t min, max;
        const char16_t* shownFrom;
        const char16_t* shownTo;
    } cases[] = {
        {u"5", u"2", plat::IDOK, 2000000, 5000000, u"2", u"5"},
        {u"5", u"", plat::IDOK, 5000000, -1, u"5", u""},
        {u"", u"", plat::IDOK, -1, -1, u"", u""},
        {u"0.25", u"10", plat::IDCANCEL, 250000, 10000000, u"0.25", u"10"},
    };
    {
        // Must come before the cases, because each of them replaces the remembered bounds and the
        // initial 0.1 would be gone.
        CDeltaTimeDialog first;
        Show(first);
        EXPECT_EQ(Text(first, CDeltaTimeDialog::kFromId), u"0.1");
        EXPECT_EQ(Text(first, CDeltaTimeDialog::kToId), u"");
        Press(first, plat::IDCANCEL);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.from) + " / " + Orvik::toUtf8(c.to));
        {
            CDeltaTimeDialog dialog;
            Show(dialog);
            Type(dialog, CDeltaTimeDialog::kFromId, c.from);
            Type(dialog, CDeltaTimeDialog::kToId, c.to);
            Press(dialog, c.button);
            EXPECT_EQ(dialog.minDelta, c.min);
            EXPECT_EQ(dialog.maxDelta, c.max);
        }
        // A new object, opened after the first one is destroyed, so its texts can only come from
        // what was remembered outside the dialog.
        CDeltaTimeDialog again;
        Show(again);
        EXPECT_EQ(Text(again, CDeltaTimeDialog::kFromId), c.shownFrom);
        EXPECT_EQ(Text(again, CDeltaTimeDialog::kToId), c.shownTo);
        // Cancel remembers the bounds too, but the texts are untouched here, and the next case
        // overwrites both edits anyway.
        Press(again, plat::IDCANCEL);
    }
}

// Only the pick state of the host is used here.
class PickHost : public ViewHost {
public:
    plat::Hwnd MainWindow() override { return {}; }
    // Asks for the global root at each call, since the host is built with the fixture, before
    // SetUp has registered one.
    CIAppConfig AppConfig() override { return config::GetAppConfigRoot(); }
    bool AutomationCallInProgress() override { return false; }
    bool MacroRunning() override { return false; }
    void ViewActivated(plat::Hwnd) override {}
    ViewMacroConnector* MacroConnector() override { return nullptr; }
};

// Fixes the time zone, because the captions show the local distance from UTC, and installs a host
// to carry the line pick. The settings under test belong to a new recent-file entry, so each test
// starts with untouched ones.
class TimeSettingsDialogTest : public ToolDialogsTest {
protected:
    void SetUp() override {
        ToolDialogsTest::SetUp();
        const char* old = std::getenv("TZ");
        // Copied into a string, because setenv may invalidate the pointer from getenv. Empty means
        // TZ was not set, which TearDown must tell apart from an empty value.
        m_oldTz = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        SetViewHost(&m_host);
        entry = CIRecentFileSetting(recent.get()->AddNewRecentFileSetting(), false);
        settings = CITimeSettings(entry.get()->GetTimeSettings(), false);
        ASSERT_TRUE(settings.get());
    }
    // Undoes SetUp in reverse. The zone is process-wide, so it is put back for later tests, and
    // tzset is needed for the C library to take the change up.
    void TearDown() override {
        SetViewHost(nullptr);
        if (m_oldTz) {
            ::setenv("TZ", m_oldTz->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        ToolDialogsTest::TearDown();
    }
    // A winter day: Berlin is an hour ahead of UTC.
    static constexpr std::time_t kWinter = 1768478400;  // 2026-01-15 12:00 UTC

    // Installed by address, so TearDown clears the global host before this member goes.
    PickHost m_host;
    CIRecentFileSetting entry;
    CITimeSettings settings;

private:
    std::optional<std::string> m_oldTz;
};

TEST_F(TimeSettingsDialogTest, ZoneCaptionsAndTheKindsTheButtonsWrite) {
    // The minutes are UTC minus local time, so the shown sign is the opposite one: -330 gives
    // +05:30. Zero has no sign of its own, and the last argument chooses it.
    EXPECT_EQ(CTimeSettingsDlg::ZoneCaption(u"x", -330, false), u"x (+05:30)");
    EXPECT_EQ(CTimeSettingsDlg::ZoneCaption(u"x", 0, false), u"x (-00:00)");
    EXPECT_EQ(CTimeSettingsDlg::ZoneCaption(u"x", 0, true), u"x (+00:00)");
    {
        CTimeSettingsDlg dialog(settings);
        // The captions are worked out for this moment; with the real clock they would change to
        // two hours in summer.
        dialog.clock = kWinter;
        Show(dialog);
        EXPECT_EQ(Text(dialog, CTimeSettingsDlg::kUtcToLocal), u"&UTC to local (+01:00)");
        EXPECT_EQ(Text(dialog, CTimeSettingsDlg::kLocalToUtc), u"&Local to UTC (-01:00)");
        EXPECT_EQ(plat::IsDlgButtonChecked(dialog.GetHwnd(), CTimeSettingsDlg::kOriginal), plat::BST_CHECKED)
            << "setting the offset text must not leave 'Add time offset' checked";
        // A double click on a radio button accepts with its kind.
        plat::SendDlgItemMessage(dialog.GetHwnd(), CTimeSettingsDlg::kLocalToUtc, plat::BM_CLICK);
        // The click has already selected the button, and this second notification is what accepts
        // the dialog, with no press of OK.
        Press(dialog, CTimeSettingsDlg::kLocalToUtc, plat::BN_DOUBLECLICKED);
        EXPECT_FALSE(plat::IsWindowVisible(dialog.GetHwnd()));
    }
    // The stored kinds seen in these tests are 0 for no change, 1 for an added offset and 3 for
    // local to UTC.
    EXPECT_EQ(settings.getTimeOffsetType(), 3);
    {
        // Typing an offset chooses "Add time offset"; OK writes it.
        CTimeSettingsDlg dialog(settings);
        Show(dialog);
        // Setting the text from outside counts as an edit by the user, whereas the text the dialog
        // fills in while opening must leave the choice alone, as checked above.
        plat::SetDlgItemText(dialog.GetHwnd(), CTimeSettingsDlg::kOffsetEdit, u"-1:30");
        EXPECT_EQ(plat::IsDlgButtonChecked(dialog.GetHwnd(), CTimeSettingsDlg::kAddOffset),
                  plat::BST_CHECKED);
        plat::CheckDlgButton(dialog.GetHwnd(), CTimeSettingsDlg::kShowChanged, 1);
        Press(dialog, plat::IDOK);
    }
    EXPECT_EQ(settings.getTimeOffsetType(), 1);
    // -1:30 is minus 90 minutes, or -5400 seconds, in microseconds.
    EXPECT_EQ(settings.getTimeOffset(), -5400000000);
    EXPECT_TRUE(settings.getShowChangedTimestamps());
    {
        // Cancel writes nothing; "Pick lines..." only the kind none.
        CTimeSettingsDlg dialog(settings);
        Show(dialog);
        plat::SetDlgItemText(dialog.GetHwnd(), CTimeSettingsDlg::kOffsetEdit, u"5");
        Press(dialog, plat::IDCANCEL);
    }
    EXPECT_EQ(settings.getTimeOffset(), -5400000000);
    CTimeSettingsDlg dialog(settings);
    Show(dialog);
    plat::SetDlgItemText(dialog.GetHwnd(), CTimeSettingsDlg::kOffsetEdit, u"5");
    // The typed 5 has just selected the added offset, yet this button stores kind 0. The earlier
    // offset stays in the settings and only stops being applied.
    Press(dialog, CTimeSettingsDlg::kPickLines);
    EXPECT_EQ(settings.getTimeOffsetType(), 0);
    EXPECT_EQ(settings.getTimeOffset(), -5400000000);
}

TEST_F(TimeSettingsDialogTest, PickedLinesOpenAsTheCustomOffset) {
    // A reference into the host, so the reset the dialog makes on opening can be seen through it.
    TimeOffsetPickState& pick = m_host.TimeOffsetPick();
    // The first pick lands in the second element.
    pick = TimeOffsetPickState{-1, {1000000, 4500000}};
    // The offset is the second element minus the first: 4500000 - 1000000 = 3500000, or 3.5
    // seconds. The countdown of -1 marks a finished pick, and opening sets it to 0 so the same
    // pick is not used twice.
    CTimeSettingsDlg dialog(settings);
    Show(dialog);
    EXPECT_EQ(pick.countdown, 0);
    EXPECT_EQ(settings.getTimeOffsetType(), 1) << "written before anything is shown, so Cancel keeps it";
    EXPECT_EQ(settings.getTimeOffset(), 3500000);
    EXPECT_EQ(Text(dialog, CTimeSettingsDlg::kOffsetEdit), u"+00:00:03.5");
    EXPECT_EQ(plat::IsDlgButtonChecked(dialog.GetHwnd(), CTimeSettingsDlg::kAddOffset), plat::BST_CHECKED);
    Press(dialog, plat::IDCANCEL);
    EXPECT_EQ(settings.getTimeOffset(), 3500000);
}

TEST_F(ToolDialogsTest, SocketAddressesAreKeptNewestLastAtMostTwenty) {
    // Reads the stored addresses by index, oldest first.
    const auto list = [this] {
        std::vector<std::u16string> all;
        for (uint64_t i = 0; i < recent.getRecentSocketCount(); ++i)
            all.push_back(recent.getRecentSocketAt(i));
        return all;
    };
    for (const char16_t* a : {u"a", u"b", u"c"}) recent.addRecentSocket(a, true);
    {
        CSocketDialog dialog;
        Show(dialog);
        const plat::Hwnd combo = plat::GetDlgItem(dialog.GetHwnd(), CSocketDialog::kAddressId);
        ASSERT_EQ(plat::SendMessage(combo, plat::CB_GETCOUNT), 3);
        EXPECT_EQ(Text(dialog, CSocketDialog::kAddressId), u"c") << "the newest is selected";
        // Index 1 is the middle of three entries, so it is b whichever way round the box lists
        // them.
        plat::SendMessage(combo, plat::CB_SETCURSEL, 1);
        EXPECT_EQ(Text(dialog, CSocketDialog::kAddressId), u"b");
        Press(dialog, plat::IDOK);
        EXPECT_EQ(dialog.address, u"b");
    }
    // Accepting a known address moves it to the newest place instead of adding it twice.
    EXPECT_EQ(list(), (std::vector<std::u16string>{u"a", u"c", u"b"}));
    {
        // Cancel with a remembered address in the box drops it.
        CSocketDialog dialog;
        Show(dialog);
        Type(dialog, CSocketDialog::kAddressId, u"c");
        Press(dialog, plat::IDCANCEL);
    }
    EXPECT_EQ(list(), (std::vector<std::u16string>{u"a", u"b"}));
    // Starts at two entries and adds h:2 to h:19. Each text is new, so the count grows every time
    // and the loop ends.
    while (recent.getRecentSocketCount() < 20)
        recent.addRecentSocket(Orvik::fromUtf8("h:" + std::to_string(recent.getRecentSocketCount())).c_str(),
                               true);
    CSocketDialog dialog;
    Show(dialog);
    Type(dialog, CSocketDialog::kAddressId, u"127.0.0.1:5000");
    Press(dialog, plat::IDOK);
    const std::vector<std::u16string> after = list();
    // Fatal, because front and back below need a list that is not empty. The new address is the
    // 21st, so a is dropped.
    ASSERT_EQ(after.size(), 20u);
    EXPECT_EQ(after.front(), u"b") << "the oldest went";
    EXPECT_EQ(after.back(), u"127.0.0.1:5000");
}

TEST(ToolDialogTexts, LinkOccurrencesCountOverlaps) {
    // The skip is the number of earlier matches to pass over, and the search resumes one character
    // after the last match began. In aaa the pattern aa is found at 0 and at 1, so skip 1 gives 1
    // to 3 and skip 2 finds nothing. The end of a range lies one past its last character.
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        int32_t skip;
        std::optional<LinkRange> range;
    } cases[] = {
        {u"aa", u"aaa", 1, LinkRange{1, 3}},
        {u"aa", u"aaa", 2, std::nullopt},
        {u"see", u"x see y see", 1, LinkRange{8, 11}},
        {u"see", u"x see y see", 0, LinkRange{2, 5}},
        {u"zz", u"aaa", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLinkOccurrence(c.pattern, c.text, c.skip), c.range)
            << Orvik::toUtf8(c.text) << " " << c.skip;
}

TEST_F(ToolDialogsTest, AboutLinksReachTheirPagesTopicsAndMail) {
    std::vector<std::u16string> pages, topics, mails;
    // The opener is shared by all HyperLink controls and captures local lists by reference, so it
    // is taken away again before this test ends.
    HyperLink::SetOpener([&](std::u16string_view url) {
        pages.emplace_back(url);
        return true;
    });
    CAboutDlg dialog;
    // Set before Show, as the system information already carries the version when the dialog
    // opens.
    dialog.versionText = u"1.2.3";
    dialog.openPage = [&](std::u16string_view url) { pages.emplace_back(url); };
    dialog.showHelpTopic = [&](std::u16string_view topic) { topics.emplace_back(topic); };
    dialog.sendMail = [&](std::u16string_view to, std::u16string_view subject) {
        mails.push_back(std::u16string(to) + u"|" + std::u16string(subject));
    };
    Show(dialog);
    const std::u16string credits = CAboutDlg::CreditsText();
    const std::vector<LinkRange>& ranges = dialog.GetLinkRanges();
    // Fatal, because words and the fixed indexes below rely on six ranges.
    ASSERT_EQ(ranges.size(), 6u);
    const char16_t* words[] = {u"CURL",    u"OpenSSL",          u"see full license",
                               u"libssh2", u"see full license", u"Qt toolkit"};
    for (size_t i = 0; i < ranges.size(); ++i)
        EXPECT_EQ(credits.substr(size_t(ranges[i].first), size_t(ranges[i].second - ranges[i].first)),
                  words[i]);
    EXPECT_GT(ranges[4].first, ranges[2].first) << "the second licence link is the second occurrence";
    const std::u16string info = Text(dialog, CAboutDlg::kSystemInfo);
    // Only the first line is compared, and it may end in either kind of line break.
    EXPECT_EQ(info.substr(0, info.find_first_of(u"\r\n")), u"Vuna version 1.2.3") << Orvik::toUtf8(info);

    for (const LinkRange& range : ranges) {
        // Rebuilds the notification a rich edit sends when the mouse goes down on a link. The
        // dialog gets only the character range and must find the target from that.
        plat::EnLink link;
        link.hdr = {plat::GetDlgItem(dialog.GetHwnd(), CAboutDlg::kCredits), CAboutDlg::kCredits,
                    plat::EN_LINK};
        link.msg = plat::WM_LBUTTONDOWN;
        link.chrg = {range.first, range.second};
        plat::SendRecord(dialog.GetHwnd(), plat::WM_NOTIFY, link.hdr.idFrom, link);
    }
    // "OpenSSL" inside "OpenSSL-project" is no link.
    dialog.OnLink({int32_t(credits.find(u"OpenSSL-project")), int32_t(credits.find(u"OpenSSL-project")) + 7});
    // Four of the six ranges open pages and the two licence ones open topics. Links are told by
    // position, not by text: the seven characters of the other "OpenSSL" would otherwise add a
    // fifth page.
    EXPECT_EQ(pages, (std::vector<std::u16string>{CAboutDlg::kCurlPage, CAboutDlg::kOpenSslPage,
                                                  CAboutDlg::kSsh2Page, CAboutDlg::kToolkitPage}));
    EXPECT_EQ(topics,
              (std::vector<std::u16string>{CAboutDlg::kOpenSslLicenseTopic, CAboutDlg::kSsh2LicenseTopic}));

    // Emptied so that the web link below is compared alone.
    pages.clear();
    for (const int32_t id : {CAboutDlg::kSupportLink, CAboutDlg::kInfoLink, CAboutDlg::kWebLink}) {
        // The cast also checks that the control is served by a HyperLink object and not by a plain
        // label.
        auto* link = dynamic_cast<HyperLink*>(plat::WindowFromHandle(plat::GetDlgItem(dialog.GetHwnd(), id)));
        ASSERT_NE(link, nullptr) << id;
        link->Click();
    }
    EXPECT_EQ(mails,
              (std::vector<std::u16string>{std::u16string(CAboutDlg::kSupportAddress) + u"|support query",
                                           std::u16string(CAboutDlg::kInfoAddress) + u"|information query"}));
    EXPECT_EQ(pages, (std::vector<std::u16string>{CAboutDlg::kWebAddress}));
    HyperLink::SetOpener({});
    Press(dialog, plat::IDCANCEL);
}

}  // namespace
}  // namespace vuna
