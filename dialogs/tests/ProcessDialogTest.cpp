// The "Process settings" dialog and its list with a child process of the test's own: offered,
// filtered, chosen; the memory of display names, units and colours per counter name.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CProcessDialog.h"
#include "dialogs/ProcessImages.h"
#include "orvik/ProcessMonitor.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TreeListEvent.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespace, or it would
// name a different variable.
extern char** environ;

namespace vuna {
namespace {

namespace fs = std::filesystem;

// A copy of sleep under a name of the test's own, running until the test ends.
class ChildProcess {
public:
    // Callers check Running() before they rely on the child: when no folder could be made or the
    // start failed, the id stays at -1 and no process exists.
    explicit ChildProcess(const std::string& name) {
        // mkdtemp writes the final name over the six X characters, so this has to be an array that
        // can be changed.
        char folder[] = "/tmp/vuna_process_XXXXXX";
        if (!mkdtemp(folder)) return;
        m_folder = folder;
        path = m_folder + "/" + name;
        fs::copy_file("/bin/sleep", path);
        fs::permissions(path, fs::perms::owner_all);
        // The argument 30 lets the child end by itself after half a minute, even if the destructor
        // never runs.
        char* argv[] = {path.data(), const_cast<char*>("30"), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) m_pid = -1;
        // The kernel knows the executable once the exec has run.
        for (int i = 0; i < 5000 && m_pid > 0; ++i) {
            std::error_code error;
            // The overload with an error code returns an empty path when the link cannot be read,
            // so the loop goes on instead of throwing. It gives up after 5000 turns of about a
            // millisecond.
            if (fs::read_symlink("/proc/" + std::to_string(m_pid) + "/exe", error) == path) break;
            usleep(1000);
        }
    }
    ~ChildProcess() {
        // The test for a positive id matters: kill with -1 would signal every process the user may
        // signal. waitpid then collects the child, so no zombie remains and its file is no longer
        // in use when the folder is removed.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_folder.empty()) fs::remove_all(m_folder);
    }
    bool Running() const { return m_pid > 0; }
    std::string path;

private:
    std::string m_folder;
    pid_t m_pid = -1;
};

// Reads the drop-down by selecting one entry after the other and taking the text of the selection.
// The earlier selection is lost: at the end none is selected. A test that wants a choice acted
// upon sends CBN_SELCHANGE itself.
std::vector<std::u16string> ComboItems(plat::Hwnd dialog) {
    std::vector<std::u16string> items;
    const plat::LResult n =
        plat::SendDlgItemMessage(dialog, CProcessDialog::kProcessComboId, plat::CB_GETCOUNT);
    for (plat::LResult i = 0; i < n; ++i) {
        plat::SendDlgItemMessage(dialog, CProcessDialog::kProcessComboId, plat::CB_SETCURSEL,
                                 plat::WParam(i));
        items.push_back(GetComboSelectionText(dialog, CProcessDialog::kProcessComboId));
    }
    plat::SendDlgItemMessage(dialog, CProcessDialog::kProcessComboId, plat::CB_SETCURSEL, plat::WParam(-1));
    return items;
}

bool Contains(const std::vector<std::u16string>& list, const std::u16string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A process folder of the test's making: numeric entries with exe links, in no particular order.
TEST(ProcessImages, ListedInPidOrderWithoutUnreadableOnes) {
    char name[] = "/tmp/vuna_proc_XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    const fs::path folder = name;
    // The targets need not exist, since a symbolic link may point nowhere. An empty target makes a
    // process folder without a link.
    const auto process = [&](const std::string& pid, const std::string& target) {
        fs::create_directories(folder / pid);
        if (!target.empty()) fs::create_symlink(target, folder / pid / "exe");
    };
    process("12", "/usr/bin/editor (deleted)");
    process("3", "/opt/tool/bin/tool");
    process("7", "");  // gone meanwhile: no link any more
    process("100", "/usr/bin/a (deleted) b");
    // Neither name is a number, so neither is taken for a process.
    fs::create_directories(folder / "self0");
    fs::create_directories(folder / "sys");
    // The ids are ordered as numbers, 3, 12, 100; as text, 100 would come first. The mark "
    // (deleted)" is cut off at the end of a path, as for 12, but stays in the middle of one, as
    // for 100.
    EXPECT_EQ(
        EnumerateProcessImages(folder.string()),
        (std::vector<std::u16string>{u"/opt/tool/bin/tool", u"/usr/bin/editor", u"/usr/bin/a (deleted) b"}));
    // Only the first 2048 ids are looked at (7 among them, left out): 3, 12, 100 and 1000 .. 3043.
    for (int pid = 1000; pid < 1000 + 2100; ++pid)
        process(std::to_string(pid), "/bin/p" + std::to_string(pid));
    // The four small ids leave 2044 of the 2048 places, which reach from 1000 to 3043. Id 7 takes
    // a place but has no link, hence one name fewer than the limit.
    const std::vector<std::u16string> many = EnumerateProcessImages(folder.string());
    EXPECT_EQ(many.size(), kMaxProcesses - 1);
    EXPECT_EQ(many.back(), u"/bin/p3043");
    fs::remove_all(folder);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(EnumerateProcessImages(folder.string()).empty());
}

TEST(ProcessImages, NameAsTheMonitorKnowsIt) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
    };
    // Linux keeps at most 15 bytes of a process name, so "vuna_long_process_name" ends after
    // "proce". The limit counts UTF-8 bytes and no character is split: seven "ä" take 14 bytes,
    // and an eighth would need 16.
    const Case cases[] = {
        {u"/usr/bin/python3.11", u"python3.11"},
        {u"/opt/x/vuna_long_process_name", u"vuna_long_proce"},
        {u"sleep", u"sleep"},
        {u"<unknown>", u"<unknown>"},
        {u"/a/äääääääää", u"äääääää"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProcessNameOf(c.path), c.name) << Orvik::toUtf8(c.path);
}

TEST(ProcessValueList, UnitGuess) {
    struct Case {
        const char16_t* path;
        int32_t unit;
    };
    // The cases show the precedence: a percent sign wins over everything, then "bytes/s" in any
    // case gives 5, "bytes" elsewhere 2, a remaining "/sec" 4, and anything else 1. So "Bytes
    // read/sec" is 2, because the slash does not follow the word directly.
    const Case cases[] = {
        {u"\\Process(x)\\% Processor Time", 3},       {u"\\Process(x)\\% Bytes/sec", 3},
        {u"\\Process(x)\\IO Read Bytes/sec", 5},      {u"\\Process(x)\\io read BYTES/S", 5},
        {u"\\Process(x)\\Working Set Bytes", 2},      {u"\\Process(x)\\Bytes read/sec", 2},
        {u"\\Process(x)\\IO Read Operations/sec", 4}, {u"\\Process(x)\\Thread Count", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProcessValueList::GuessUnit(c.path), c.unit) << Orvik::toUtf8(c.path);
    // The counter name is what follows the last backslash, or the whole text where there is none.
    EXPECT_EQ(CProcessValueList::CounterName(u"\\Process(x)\\Thread Count"), u"Thread Count");
    EXPECT_EQ(CProcessValueList::CounterName(u"plain"), u"plain");
}

// Sets up a configuration with one recent-file entry and keeps wrappers of its process settings
// and of the dictionary. The dialog works on the same entry, so tests prepare values and read
// results through these wrappers, also after the dialog is gone.
class ProcessDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
        recent = root.getRecentSettings();
        dictionary = CIDictionary(recent.get()->GetDictionary(), false);
        entry = CIRecentFileSetting(recent.get()->AddNewRecentFileSetting(), false);
        entry.setType(6);
        settings = CIProcessSetting(entry.get()->GetProcessSetting(), false);
    }
    void TearDown() override {
        dialog.reset();
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Every dialog of a test opens on the same entry, so a second one sees what the first has
    // stored.
    plat::Hwnd Open() {
        dialog = std::make_unique<CProcessDialog>(entry);
        dialog->mainWindow = Host();
        EXPECT_TRUE(dialog->Create(Host()));
        return dialog->GetHwnd();
    }
    void Command(int32_t id, uint16_t code) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(uint16_t(id), code), 0);
    }
    // The text is set first and the notification of an edited text sent after it by hand, since
    // the dialog filters by what the edit holds at that moment.
    void TypeFilter(const std::u16string& text) {
        plat::SetDlgItemText(dialog->GetHwnd(), CProcessDialog::kProcessComboId, text);
        Command(CProcessDialog::kProcessComboId, plat::CBN_EDITCHANGE);
    }
    // Writes straight into the settings, past the dialog. Values that are to be completed at
    // opening must therefore be added before Open().
    CIProcessValue AddValue(const std::u16string& path, int32_t unit, int32_t color,
                            const std::u16string& name) {
        CIProcessValue value(settings.get()->AddNewProcessValue(), false);
        value.setCounterPath(path.c_str());
        value.setUnit(unit);
        value.setLineColor(color);
        value.setDisplayName(name.c_str());
        return value;
    }
    // A key is made of the kind of memory, two colons and the counter name, as in
    // "CounterUnit::CPU". Units and colours are kept as text, colours as eight hexadecimal digits.
    void Remember(const std::u16string& text, const std::u16string& value) {
        CITranslate t(dictionary.get()->AddNewTranslation(), false);
        t.setText(text.c_str());
        t.setDisplayName(value.c_str());
    }
    // Keeps the dictionary's own order, so a comparison also shows where a new entry was put.
    std::vector<std::pair<std::u16string, std::u16string>> Entries() const {
        std::vector<std::pair<std::u16string, std::u16string>> out;
        for (uint64_t i = 0; i < dictionary.get()->GetTranslationCount(); ++i) {
            const CITranslate t(dictionary.get()->GetTranslationAt(i), false);
            out.emplace_back(t.getText(), t.getDisplayName());
        }
        return out;
    }
    // Hands the list the event that ends the editing of a cell, without opening an editor. Texts
    // and choices travel in text; a colour travels in detail, with text null.
    void EndEdit(int64_t line, int32_t column, const char16_t* text, int32_t detail = 0) {
        TreeListEvent event(TreeListEventKind::EditEnded);
        event.line = line;
        event.column = column;
        event.columnId = column;
        event.text = text;
        event.detail = detail;
        dialog->List()->HandleListEvent(event);
    }

    CIAppConfig root;
    CIRecentSettings recent;
    CIDictionary dictionary;
    CIRecentFileSetting entry;
    CIProcessSetting settings;
    std::unique_ptr<CProcessDialog> dialog;
};

// The child is offered; typing narrows the list in any case, stores the filter and opens the
// drop-down; choosing it fills the list with the sampler's counters, named after the process.
TEST_F(ProcessDialogTest, ChoosingARunningProcess) {
    ChildProcess child("VunaProbeSleep");
    ASSERT_TRUE(child.Running());
    const std::u16string image = Orvik::fromUtf8(child.path);
    const plat::Hwnd hwnd = Open();
    const std::vector<std::u16string> all = ComboItems(hwnd);
    EXPECT_TRUE(Contains(all, image));
    EXPECT_GT(all.size(), 1u);
    EXPECT_EQ(all, dialog->ProcessNames()) << "an empty filter offers all, in enumeration order";

    // The last letter counts: "vunaprobes" finds VunaProbeSleep but would not find vunaprobecount,
    // the name another test gives its child.
    TypeFilter(u"vunaprobes");
    EXPECT_EQ(ComboItems(hwnd), std::vector<std::u16string>{image});
    EXPECT_EQ(std::u16string(recent.getProcessFilter()), u"vunaprobes");
    EXPECT_EQ(plat::SendDlgItemMessage(hwnd, CProcessDialog::kProcessComboId, plat::CB_GETDROPPEDSTATE), 1);

    // Added so that the choice has something to replace: had the counters been appended, the count
    // below would be one too high.
    AddValue(u"\\Process(old)\\Stale", 1, 0, u"old");
    // The filter has left the child as the single entry, so index 0 is the child.
    plat::SendDlgItemMessage(hwnd, CProcessDialog::kProcessComboId, plat::CB_SETCURSEL, 0);
    Command(CProcessDialog::kProcessComboId, plat::CBN_SELCHANGE);
    // The name has 14 characters and so is not shortened; the sampler knows the process by the
    // same name as the file.
    const std::vector<std::u16string> counters = Orvik::ProcessMonitor::getCounters(u"VunaProbeSleep");
    ASSERT_FALSE(counters.empty());
    EXPECT_EQ(std::u16string(settings.getName()), u"VunaProbeSleep");
    // The loop below reads the settings by the index of the counters, so the counts have to agree
    // before it starts.
    ASSERT_EQ(settings.getProcessValueCount(), counters.size());
    for (uint64_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ(std::u16string(settings.getProcessValueAt(i).getCounterPath()), counters[i]);
    EXPECT_EQ(dialog->List()->Layout().lineCount, int64_t(counters.size()));

    // A filter that matches nothing leaves the list as it is.
    TypeFilter(u"no such process at all");
    EXPECT_TRUE(ComboItems(hwnd).empty());
    EXPECT_EQ(settings.getProcessValueCount(), counters.size());
    dialog.reset();

    // The filter is back the next time.
    const plat::Hwnd again = Open();
    EXPECT_EQ(plat::GetDlgItemText(again, CProcessDialog::kProcessComboId), u"no such process at all");
}

// A process without counters (it ended, or its name is unknown) empties the list but is named.
TEST_F(ProcessDialogTest, AProcessWithoutCountersEmptiesTheList) {
    AddValue(u"\\Process(old)\\Stale", 1, 0, u"old");
    Open();
    // This name contains no slash, so it is taken as it stands and stored as the process name.
    dialog->List()->SelectProcess(u"<unknown>");
    EXPECT_EQ(settings.getProcessValueCount(), 0u);
    EXPECT_EQ(std::u16string(settings.getName()), u"<unknown>");
}

// Remembered units and colours reach only values with unit 0; remembered display names only the
// values a choice creates; a loaded value without display name shows its counter name.
TEST_F(ProcessDialogTest, RememberedValuesAtOpening) {
    Remember(u"CounterDisplay::Thread Count", u"Threads");
    Remember(u"CounterUnit::Thread Count", u"4");
    Remember(u"CounterColor::Thread Count", u"00FF8000");
    // Neither text can be read as a number. They still count as remembered and are read as 0, so
    // the value Handles ends with unit 0 and colour 0 instead of a guessed unit and its own
    // colour.
    Remember(u"CounterUnit::Handles", u"x");
    Remember(u"CounterColor::Handles", u"zz");
    Remember(u"Other::Thing", u"kept");
    AddValue(u"\\Process(a)\\Thread Count", 0, 0x123456, u"");
    AddValue(u"\\Process(a)\\Thread Count", 2, 0x123456, u"");
    AddValue(u"\\Process(a)\\Handles", 0, 0x123456, u"Own");
    AddValue(u"\\Process(a)\\IO Read Bytes/sec", 0, 0x123456, u"");
    Open();
    struct Expect {
        const char16_t* name;
        int32_t unit;
        int32_t color;
    };
    // The first value has unit 0 and takes the remembered 4 and FF8000. The second has the same
    // counter but unit 2, so it keeps both its own unit and colour. The last has nothing
    // remembered: its unit is guessed from "Bytes/sec" as 5 and its colour stays. The remembered
    // name "Threads" appears nowhere, as these values were loaded and not chosen.
    const Expect expected[] = {{u"Thread Count", 4, 0x00FF8000},
                               {u"Thread Count", 2, 0x123456},
                               {u"Own", 0, 0},
                               {u"IO Read Bytes/sec", 5, 0x123456}};
    ASSERT_EQ(settings.getProcessValueCount(), 4u);
    for (uint64_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CIProcessValue v = settings.getProcessValueAt(i);
        EXPECT_EQ(std::u16string(v.getDisplayName()), expected[i].name);
        EXPECT_EQ(v.getUnit(), expected[i].unit);
        EXPECT_EQ(v.getLineColor(), expected[i].color);
    }
    EXPECT_EQ(dialog->List()->GetCellText(0, CProcessValueList::kUnit), u"PerSecond");
    EXPECT_EQ(dialog->List()->GetCellText(2, CProcessValueList::kUnit), u"Undefined");
    EXPECT_EQ(dialog->List()->GetCellText(0, CProcessValueList::kColor), u"00FF8000");

    // A new choice takes the remembered display name.
    ChildProcess child("vunaprobecount");
    ASSERT_TRUE(child.Running());
    dialog->List()->SelectProcess(u"vunaprobecount");
    // Without this flag the test would pass if the new list held no Thread Count at all, as the
    // checks in the loop would never run.
    bool found = false;
    for (uint64_t i = 0; i < settings.getProcessValueCount(); ++i) {
        const CIProcessValue v = settings.getProcessValueAt(i);
        if (CProcessValueList::CounterName(v.getCounterPath()) != u"Thread Count") continue;
        found = true;
        EXPECT_EQ(std::u16string(v.getDisplayName()), u"Threads");
        EXPECT_EQ(v.getUnit(), 4);
    }
    EXPECT_TRUE(found);
}

// Edits go into the memory, which the dictionary receives on OK and on Cancel; an existing key is
// updated (compared exactly), others stay, none is removed.
TEST_F(ProcessDialogTest, EditsAreRememberedOnOkAndCancel) {
    // The two unit keys differ in case alone; an edit of the unit of CPU may change the first and
    // must leave the second at "1".
    Remember(u"CounterUnit::CPU", u"1");
    Remember(u"counterunit::CPU", u"1");
    Remember(u"CounterDisplay::Gone", u"stays");
    AddValue(u"\\Process(a)\\CPU", 3, 0, u"CPU");
    for (const int32_t button : {int32_t(plat::IDOK), int32_t(plat::IDCANCEL)}) {
        SCOPED_TRACE(button);
        Open();
        EndEdit(0, CProcessValueList::kDisplayName, button == plat::IDOK ? u"Processor" : u"Processor 2");
        // The unit is chosen by its name and remembered as its number: "Percent" is stored as 3
        // and "Counter" as 1.
        EndEdit(0, CProcessValueList::kUnit, button == plat::IDOK ? u"Percent" : u"Counter");
        EndEdit(0, CProcessValueList::kColor, nullptr, 0x00A0B0C0);
        // The pane is read by its leading digits, so "3x" gives 3. It leaves no entry in the
        // dictionary.
        EndEdit(0, CProcessValueList::kPane, u"3x");
        Command(button, plat::BN_CLICKED);
        dialog.reset();
        const CIProcessValue v = settings.getProcessValueAt(0);
        EXPECT_EQ(std::u16string(v.getDisplayName()), button == plat::IDOK ? u"Processor" : u"Processor 2");
        EXPECT_EQ(v.getOutputPane(), 3);
        EXPECT_EQ(v.getLineColor(), 0x00A0B0C0);
        // The three entries from the start keep their places, with CounterUnit::CPU changed where
        // it stands. The keys for name and colour are new in the first pass and come after them;
        // the second pass finds them and updates them, so the count stays at five.
        const std::vector<std::pair<std::u16string, std::u16string>> expected = {
            {u"CounterUnit::CPU", button == plat::IDOK ? u"3" : u"1"},
            {u"counterunit::CPU", u"1"},
            {u"CounterDisplay::Gone", u"stays"},
            {u"CounterDisplay::CPU", button == plat::IDOK ? u"Processor" : u"Processor 2"},
            {u"CounterColor::CPU", u"00A0B0C0"},
        };
        EXPECT_EQ(Entries(), expected);
    }
}

// OK stores the interval as typed and the reset flag; Cancel keeps the new process but neither.
TEST_F(ProcessDialogTest, IntervalAndResetFlag) {
    struct Case {
        int32_t button;
        const char16_t* interval;
        uint32_t stored;
        bool autoReload;
    };
    // The interval is read as an unsigned number from its leading digits: "250ms" gives 250, an
    // empty text 0, and "-1" wraps to 4294967295. Cancel leaves the 1000 set before opening.
    const Case cases[] = {
        {plat::IDOK, u"250ms", 250, true},
        {plat::IDOK, u"", 0, false},
        {plat::IDOK, u"-1", 4294967295u, true},
        {plat::IDCANCEL, u"77", 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.interval));
        // The cases share one entry, so what the previous one stored has to be put back first.
        settings.setInterval(1000);
        settings.setAutoReload(false);
        settings.setName(u"before");
        const plat::Hwnd hwnd = Open();
        EXPECT_EQ(plat::GetDlgItemText(hwnd, CProcessDialog::kIntervalId), u"1000");
        plat::SetDlgItemText(hwnd, CProcessDialog::kIntervalId, c.interval);
        plat::CheckDlgButton(hwnd, CProcessDialog::kAutoReloadId, 1);
        dialog->List()->SelectProcess(u"<unknown>");
        Command(c.button, plat::BN_CLICKED);
        EXPECT_EQ(settings.getInterval(), c.stored);
        // The box is ticked in every case, so the stored flag depends on the button alone.
        EXPECT_EQ(settings.getAutoReload(), c.button == plat::IDOK);
        EXPECT_EQ(std::u16string(settings.getName()), u"<unknown>") << "the choice stays also on Cancel";
        // This dialog's placement goes under the key PreferencesDialog, on OK and on Cancel alike.
        EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(u"PreferencesDialog"), 1u);
        dialog.reset();
    }
}

// The check boxes: Collect switches Show with it; Show follows a click only while collected.
TEST_F(ProcessDialogTest, CollectAndShow) {
    AddValue(u"\\Process(a)\\CPU", 3, 0, u"CPU");
    Open();
    CProcessValueList* list = dialog->List();
    const auto click = [&](int32_t column) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = 0;
        event.column = column;
        event.columnId = column;
        list->HandleListEvent(event);
    };
    // Taken once before the clicks: the wrapper refers to the value in the settings, so each later
    // check sees the current state.
    const CIProcessValue v = settings.getProcessValueAt(0);
    // The new value is not collected yet, so this click on Show must change nothing.
    click(CProcessValueList::kShow);
    EXPECT_FALSE(v.getViewEnabled()) << "not while the value is not collected";
    click(CProcessValueList::kCollect);
    EXPECT_TRUE(v.getEnabled());
    EXPECT_TRUE(v.getViewEnabled());
    click(CProcessValueList::kShow);
    EXPECT_FALSE(v.getViewEnabled());
    // Show is already off from the click before, so this checks that switching Collect off does
    // not turn it on again.
    click(CProcessValueList::kCollect);
    EXPECT_FALSE(v.getEnabled());
    EXPECT_FALSE(v.getViewEnabled());
    TreeListCellInfo cell;
    // With Collect off, the cell for Show is still a check box but is marked as disabled, which
    // matches the click that had no effect above.
    ASSERT_TRUE(list->GetCellInfo(0, 4, CProcessValueList::kShow, cell));
    EXPECT_EQ(cell.kind, eCellKind_CheckBox);
    EXPECT_EQ(cell.checkDisabled, 1);
}

}  // namespace
}  // namespace vuna
