// The "Optimize find speed" dialog run as a user would: inputs typed, Run and Stop clicked, the
// dialog closed; the runner works on the real engine over small generated files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CPerfTestDlg.h"
#include "dialogs/CProcessDialog.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/DialogNumbers.h"
#include "findspeed/PerfTestFile.h"
#include "engine/WorkTuningTable.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// An empty path counts as missing without asking the system, which lets the tests pass on a name
// the dialog has not set yet.
bool Exists(const std::u16string& path) {
    return !path.empty() && ::access(Orvik::toUtf8(path).c_str(), F_OK) == 0;
}

// Gives every test a new configuration root and a hook in place of message boxes, then drives the
// dialog through window messages. The runner works on real threads while the dialog's timer
// follows the harness clock, so a test that waits for progress has to move both on, as TickUntil
// does.
class PerfTestDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
        recent = root.getRecentSettings();
        // Answers a message box with OK at once and keeps its text for the test. The hook captures
        // this, so TearDown has to put the previous one back before the fixture is destroyed.
        previousHook = plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view, uint32_t) {
                messages.emplace_back(text);
                return int32_t(plat::IDOK);
            });
    }
    void TearDown() override {
        dialog.reset();
        plat::SetMessageBoxHook(previousHook);
        config::SetAppConfigRoot(nullptr);
        // The tuning table is a singleton that outlives the test, so it is set up anew for the
        // machine's processor count and later tests do not start from what a speed test left
        // there.
        WorkTuningTable::Instance().Init(Orvik::ThreadPool::getCpuCount());
        ActiveWindowTest::TearDown();
    }
    plat::Hwnd Open() {
        dialog = std::make_unique<CPerfTestDlg>();
        dialog->mainWindow = Host();
        EXPECT_TRUE(dialog->Create(Host()));
        return dialog->GetHwnd();
    }
    // Sends the command a button sends to its dialog, so the effect can be checked as soon as the
    // call returns. It does not ask whether the button is enabled; HelpButtons uses that to click
    // a grey one.
    void Click(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND,
                          plat::MakeWParam(uint16_t(id), plat::BN_CLICKED), 0);
    }
    std::u16string Text(int32_t id) const { return plat::GetDlgItemText(dialog->GetHwnd(), id); }
    void Type(int32_t id, const std::u16string& text) { plat::SetDlgItemText(dialog->GetHwnd(), id, text); }
    // Lets the progress timer tick until done holds (bounded).
    template <class F>
    bool TickUntil(F done) {
        // The harness clock makes the timer fire, while the sleep gives the runner's threads real
        // time to work. With 20,000 turns of at least a millisecond the wait ends after 20 seconds
        // or somewhat more.
        for (int i = 0; i < 20'000 && !done(); ++i) {
            plat::test::Clock().Advance(CPerfTestDlg::kProgressPeriodMs);
            plat::test::Drain();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    CIAppConfig root;
    CIRecentSettings recent;
    plat::MessageBoxHook previousHook;
    std::vector<std::u16string> messages;
    std::unique_ptr<CPerfTestDlg> dialog;
};

// The inputs come from the recent settings and go back there on OK and on Cancel alike.
TEST_F(PerfTestDialogTest, TheFiveInputsAreStoredOnOkAndOnCancel) {
    // The passes depend on their order: OK comes first, meets the defaults and stores 12, and the
    // Cancel pass then has to open with that 12 before it types 13.
    for (const int32_t button : {int32_t(plat::IDOK), int32_t(plat::IDCANCEL)}) {
        SCOPED_TRACE(button);
        Open();
        if (button == plat::IDOK) {
            EXPECT_EQ(Text(CPerfTestDlg::kStandardSizeId), u"1000");
            EXPECT_EQ(Text(CPerfTestDlg::kRegexSizeId), u"50");
            EXPECT_EQ(Text(CPerfTestDlg::kThreadsId), u"32");
            EXPECT_EQ(Text(CPerfTestDlg::kStandardFileId), u"");
        } else {
            EXPECT_EQ(Text(CPerfTestDlg::kStandardSizeId), u"12");
            EXPECT_EQ(Text(CPerfTestDlg::kStandardFileId), u"/data/big.log");
        }
        Type(CPerfTestDlg::kStandardSizeId, button == plat::IDOK ? u"12" : u"13");
        Type(CPerfTestDlg::kRegexSizeId, u"7");
        Type(CPerfTestDlg::kThreadsId, u"6");
        Type(CPerfTestDlg::kStandardFileId, u"/data/big.log");
        Type(CPerfTestDlg::kRegexFileId, u"/data/regex.log");
        Click(button);
        EXPECT_EQ(recent.getStandardTestSize(), button == plat::IDOK ? 12 : 13);
        EXPECT_EQ(recent.getRegexTestSize(), 7);
        EXPECT_EQ(recent.getMaxTestThreads(), 6);
        EXPECT_EQ(std::u16string(recent.getStandardTestFile()), u"/data/big.log");
        EXPECT_EQ(std::u16string(recent.getRegexTestFile()), u"/data/regex.log");
        // Either way of closing stores the window's placement, which for this dialog goes under
        // the key ExportImportDialog.
        EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(u"ExportImportDialog"), 1u);
        dialog.reset();
    }
}

// Run makes both files and starts; Stop ends it and restores "Run..."; the same sizes reuse both
// files, another regex size makes only that file anew; closing deletes what was generated.
TEST_F(PerfTestDialogTest, GeneratedFilesAreMadeReusedAndDeleted) {
    Open();
    Type(CPerfTestDlg::kStandardSizeId, u"2");
    Type(CPerfTestDlg::kRegexSizeId, u"1");
    Type(CPerfTestDlg::kThreadsId, u"3");
    Click(CPerfTestDlg::kRunId);
    EXPECT_EQ(Text(CPerfTestDlg::kRunId), u"Stop");
    const std::u16string standard = dialog->GeneratedStandardFile();
    const std::u16string regex = dialog->GeneratedRegexFile();
    ASSERT_TRUE(Exists(standard));
    ASSERT_TRUE(Exists(regex));
    // Two megabytes are 2,097,152 bytes, and 78 goes into that 26,886 times. One more makes 26,887
    // units of 78 bytes, or 2,097,186 bytes: the file is a whole number of units and 34 bytes
    // above the size asked for.
    EXPECT_EQ(std::filesystem::file_size(Orvik::toUtf8(standard)), (2 * 1048576 / 78 + 1) * 78u);
    // The timer copies the runner's progress into the list.
    CPerfTestList* list = dialog->List();
    ASSERT_NE(list, nullptr);
    // The row changes only when the timer copies the runner's state, so the test waits for the
    // first iteration instead of reading the list right after the click.
    EXPECT_TRUE(TickUntil([&] { return list->rows[0].iteration >= 1; }));
    EXPECT_NE(list->GetCellText(0, 1), u"0");
    // Run and Stop are the same button, so what a click does depends on the state before it. The
    // runner has to be idle by the time this click returns; the test does not wait for it.
    Click(CPerfTestDlg::kRunId);
    EXPECT_EQ(Text(CPerfTestDlg::kRunId), u"Run...");
    EXPECT_FALSE(dialog->Runner().IsRunning());

    // Neither size has changed since the last run, so both paths must be the same as before. The
    // second click stops the test again, as the next one is meant to start it.
    Click(CPerfTestDlg::kRunId);
    EXPECT_EQ(dialog->GeneratedStandardFile(), standard);
    EXPECT_EQ(dialog->GeneratedRegexFile(), regex);
    Click(CPerfTestDlg::kRunId);

    Type(CPerfTestDlg::kRegexSizeId, u"2");
    Click(CPerfTestDlg::kRunId);
    EXPECT_EQ(dialog->GeneratedStandardFile(), standard);
    const std::u16string regex2 = dialog->GeneratedRegexFile();
    EXPECT_NE(regex2, regex);
    EXPECT_FALSE(Exists(regex)) << "the file of the old size is deleted";
    EXPECT_TRUE(Exists(regex2));

    // Closing while the test runs stops it first.
    Click(plat::IDCANCEL);
    EXPECT_FALSE(dialog->Runner().IsRunning());
    EXPECT_FALSE(Exists(standard));
    EXPECT_FALSE(Exists(regex2));
}

// A file named in an edit is used as typed, never generated over, never deleted.
TEST_F(PerfTestDialogTest, NamedFilesAreUsedAndKept) {
    // The test made this file, so it also removes it at the end. It is named in both edits, which
    // leaves the dialog nothing to generate.
    const std::u16string named = CreatePerfTestFile(100'000);
    ASSERT_TRUE(Exists(named));
    Open();
    Type(CPerfTestDlg::kStandardFileId, named);
    Type(CPerfTestDlg::kRegexFileId, named);
    Type(CPerfTestDlg::kThreadsId, u"2");
    Click(CPerfTestDlg::kRunId);
    // Both names stay empty because each edit names a file; the size edits play no part here.
    EXPECT_TRUE(dialog->GeneratedStandardFile().empty());
    EXPECT_TRUE(dialog->GeneratedRegexFile().empty());
    // Ends by itself or by the stop of OK.
    Click(plat::IDOK);
    EXPECT_TRUE(Exists(named));
    std::filesystem::remove(Orvik::toUtf8(named));
}

// Refused inputs say why in a message box and leave the dialog idle.
TEST_F(PerfTestDialogTest, RefusedInputs) {
    struct Case {
        const char16_t* standard;
        const char16_t* regex;
        const char16_t* threads;
        const char16_t* message;
    };
    // 1 and 1025 lie just outside the allowed thread counts, and "x" has no digits, so it is read
    // as 0 and refused for the same reason.
    const Case cases[] = {
        {u"-1", u"1", u"4", u"Sizes must be 0 or more."},
        {u"1", u"-5", u"4", u"Sizes must be 0 or more."},
        {u"1", u"1", u"1", u"The largest thread count must lie between 2 and 1024."},
        {u"1", u"1", u"x", u"The largest thread count must lie between 2 and 1024."},
        {u"1", u"1", u"1025", u"The largest thread count must lie between 2 and 1024."},
    };
    Open();
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one message belongs to this click. The ASSERT
        // below also guards the access to messages[0].
        messages.clear();
        Type(CPerfTestDlg::kStandardSizeId, c.standard);
        Type(CPerfTestDlg::kRegexSizeId, c.regex);
        Type(CPerfTestDlg::kThreadsId, c.threads);
        Click(CPerfTestDlg::kRunId);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(Text(CPerfTestDlg::kRunId), u"Run...");
        EXPECT_FALSE(dialog->Runner().IsRunning());
        // The inputs are checked before any file is made, so a refused run leaves nothing behind
        // to delete.
        EXPECT_TRUE(dialog->GeneratedStandardFile().empty());
    }
}

// The cells of the five find types and the four-number columns (threads, size, blocks, divider).
TEST_F(PerfTestDialogTest, ListCells) {
    Open();
    CPerfTestList* list = dialog->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 5u);
    const char16_t* names[] = {u"Plain text / case sensitive", u"Plain text / case insensitive",
                               u"Regular expressions", u"Simple patterns / case sensitive",
                               u"Simple patterns / case insensitive"};
    for (int64_t line = 0; line < 5; ++line) EXPECT_EQ(list->GetCellText(line, 0), names[line]);
    EXPECT_EQ(list->GetCellText(0, 2), u"5 10 4 4") << "the starting values";
    // The cell's order differs from the order of the members: {7, 12, 3, 9} is shown as "3 12 7
    // 9", so the first member is the block count and the third the thread count.
    list->rows[1].current = {7, 12, 3, 9};
    list->rows[1].best = {2, 3, 4, 5};
    list->rows[1].iteration = 17;
    list->rows[1].lastSpeed = 1234.567;
    list->rows[1].bestSpeed = 3.0;
    // Speeds have two decimals and are padded on the left to five characters: 1234.567 becomes
    // 1234.57, and 3.0 becomes " 3.00" with a leading blank.
    const std::u16string expected[] = {
        u"Plain text / case insensitive", u"17", u"3 12 7 9", u"1234.57 MB/s", u"4 3 2 5", u" 3.00 MB/s"};
    for (int32_t column = 0; column < 6; ++column) EXPECT_EQ(list->GetCellText(1, column), expected[column]);
    EXPECT_EQ(list->GetCellText(5, 0), u"");
    EXPECT_EQ(list->GetCellText(0, 6), u"");
    // The first three columns open at their defaults, the others at their creation width.
    EXPECT_EQ(list->Layout().columns[0].width, 250);
    EXPECT_EQ(list->Layout().columns[3].width, 100);
}

// Help shows the dialog's topic where the program has help, and is grey where it has none.
TEST_F(PerfTestDialogTest, HelpButtons) {
    std::vector<std::u16string> shown;
    // Without a handler the help buttons are grey and nothing is recorded, so whatever ends up in
    // shown comes from the second pass.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        SetDialogHelpHandler(
            installed ? DialogHelpHandler([&](std::u16string_view topic) { shown.emplace_back(topic); })
                      : DialogHelpHandler());
        const plat::Hwnd perf = Open();
        EXPECT_EQ(plat::IsWindowEnabled(plat::GetDlgItem(perf, CPerfTestDlg::kHelpId)), installed);
        Click(CPerfTestDlg::kHelpId);
        CProcessDialog process{CIRecentFileSetting()};
        ASSERT_TRUE(process.Create(Host()));
        const plat::Hwnd hwnd = process.GetHwnd();
        EXPECT_EQ(plat::IsWindowEnabled(plat::GetDlgItem(hwnd, CProcessDialog::kHelpId)), installed);
        plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(CProcessDialog::kHelpId, plat::BN_CLICKED),
                          0);
        // The help message takes the same way as the button and asks for the same topic, which is
        // why the second topic is expected twice.
        plat::SendMessage(hwnd, plat::WM_HELP, 0, 0);
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(hwnd, CProcessDialog::kApplyId)));
        plat::DestroyWindow(hwnd);
        dialog.reset();
    }
    // The handler refers to the local vector, so it must be removed before the test returns.
    SetDialogHelpHandler({});
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"::/Files/58E6902535FA25438102AB4F40409E62.html",
                                                  u"::/Files/4B4AC6A1ABA7F74CAC56B607D983DF36.html",
                                                  u"::/Files/4B4AC6A1ABA7F74CAC56B607D983DF36.html"}));
}

// Numbers as the edits are read: leading digits, a sign, 0 without digits.
TEST(DialogNumbers, LeadingNumbers) {
    struct Case {
        const char16_t* text;
        std::int32_t asInt;
        std::uint32_t asUnsigned;
    };
    // Values out of range stop at the limits of the type: 99999999999 gives 2147483647 signed and
    // 4294967295 unsigned. A small negative number wraps when read as unsigned, so -3 is
    // 4294967296 - 3 = 4294967293. Leading blanks are skipped, but a blank between sign and digits
    // ends the number, so "- 5" is 0.
    const Case cases[] = {
        {u"250ms", 250, 250},
        {u"", 0, 0},
        {u"  42", 42, 42},
        {u"-3", -3, 4294967293u},
        {u"+7x", 7, 7},
        {u"ms250", 0, 0},
        {u"99999999999", 2147483647, 4294967295u},
        {u"-99999999999", -2147483647 - 1, 4294967295u},
        {u"4294967295", 2147483647, 4294967295u},
        {u"- 5", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingInt(c.text), c.asInt) << Orvik::toUtf8(c.text);
        EXPECT_EQ(LeadingUnsigned(c.text), c.asUnsigned) << Orvik::toUtf8(c.text);
    }
}

}  // namespace
}  // namespace vuna
