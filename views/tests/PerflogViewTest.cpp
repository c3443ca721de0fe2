/*
 * Tests the log view's performance-log mode, in which the values stored in a recent-file entry
 * become counters of a process monitor. PerflogEntry builds the entry, the view opens on it and
 * reports through the overridden pane callbacks, and the tests compare those records with the
 * monitor's own counter list. The entry stays shared with the open view, so a test changes it in
 * place and then calls UpdateProcessCounters to make the view look again. The counters name the
 * running test process, so the monitor has something real to sample.
 */
#include <unistd.h>

#include "ViewFixture.h"
#include "orvik/ProcessMonitor.h"

namespace vuna::test {
namespace {

// One process value for PerflogEntry. It is filled by position, so the field order matters; the
// defaults let a test give just the path and the enabled state.
struct Value {
    std::u16string path;
    bool enabled;
    int32_t unit = 0;
    int32_t color = 0x0000FF;
    std::u16string name = u"value";
    int32_t pane = 0;
};

// A performance-log view over a monitor of this process; the fixture is the values pane, which
// records what it is handed.
class PerflogViewTest : public ViewFixture {
protected:
    void AddCounter(CLargeFileView*, const std::shared_ptr<ValueCollector>& counter) override {
        added.push_back(counter);
    }
    void RemoveCounters(CLargeFileView*,
                        const std::vector<std::shared_ptr<ValueCollector>>& counters) override {
        // One inner list per call: removed.size() counts the calls, removed[0].size() the counters
        // taken away by the first of them.
        removed.push_back(counters);
    }
    void RefreshValues(CLargeFileView*) override { ++refreshes; }
    void NewValues(CLargeFileView*) override { ++newValues; }
    // Plays the user at the dialog. For OK the new interval is written into the entry before
    // returning, so the view can read it from there; for Cancel the entry stays as it was.
    bool EditProcessSettings(const CIRecentFileSetting& entry) override {
        ++dialogs;
        if (processDialogAnswer) {
            Setting(entry).setInterval(2500);
        }
        return processDialogAnswer;
    }

    static std::u16string Counter(const char16_t* name) {
        return u"\\Process(" + Orvik::ProcessMonitor::processInstance(getpid()) + u")\\" + name;
    }
    // A wrapper over the entry's own process setting, not a detached copy: what is set through it
    // shows up in the entry, and PerflogEntry, the dialog and the rebuild test rely on that.
    static CIProcessSetting Setting(const CIRecentFileSetting& entry) {
        return CIProcessSetting(entry.get()->GetProcessSetting(), false);
    }
    CIRecentFileSetting PerflogEntry(const std::string& path, const std::vector<Value>& values) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setType(CLargeFileView::kTypePerflog);
        CIProcessSetting setting = Setting(entry);
        setting.setName(Orvik::ProcessMonitor::processInstance(getpid()).c_str());
        // The two intervals differ on purpose: 100 is expected back as the monitor's interval and
        // 300 as the scale of the counters, so a mix-up of the two fails a test.
        setting.setInterval(100);
        setting.setDefaultGraphInterval(300);
        for (const Value& v : values) {
            CIProcessValue value(setting.get()->AddNewProcessValue(), false);
            value.setCounterPath(v.path.c_str());
            value.setEnabled(v.enabled);
            value.setUnit(v.unit);
            value.setLineColor(v.color);
            value.setDisplayName(v.name.c_str());
            value.setOutputPane(v.pane);
        }
        return entry;
    }
    // The monitor's counter paths in its own order. Without a monitor the list is empty as well,
    // so a test that must tell the two apart has to look at GetProcessMonitor itself.
    std::vector<std::u16string> MonitorCounters() const {
        std::vector<std::u16string> out;
        const Orvik::ProcessMonitor* monitor = view->GetProcessMonitor();
        for (uint64_t i = 0; monitor && i < monitor->size(); ++i) out.push_back(monitor->getCounterAt(i));
        return out;
    }

    std::vector<std::shared_ptr<ValueCollector>> added;
    std::vector<std::vector<std::shared_ptr<ValueCollector>>> removed;
    int refreshes = 0;
    int newValues = 0;
    int dialogs = 0;
    bool processDialogAnswer = true;
};

TEST_F(PerflogViewTest, OnlyPerformanceLogsHaveAMonitor) {
    const std::string path = WriteLines("plain.log", 3, NumberedLine);
    OpenView(path, NewEntry(path));
    EXPECT_EQ(view->GetProcessMonitor(), nullptr);
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    OpenView(perf, PerflogEntry(perf, {}));
    ASSERT_NE(view->GetProcessMonitor(), nullptr);
    EXPECT_EQ(view->GetProcessMonitor()->getInterval(), 100u);
}

TEST_F(PerflogViewTest, TheStartCountsOnlyEnabledValuesInOrderWithTheirSettings) {
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    OpenView(perf, PerflogEntry(perf, {{Counter(u"Working Set"), false}, {Counter(u"Thread Count"), false}}));
    EXPECT_TRUE(view->GetProcessMonitor()->isRunning()) << "started also without counters";
    EXPECT_TRUE(MonitorCounters().empty());
    EXPECT_TRUE(added.empty());

    added.clear();
    // The disabled value stands between two enabled ones, so the expected list shows both that it
    // is skipped and that the order of the others holds. The last field, the pane, comes back as
    // the counter's axis: 1 for the first value.
    OpenView(perf, PerflogEntry(perf, {{Counter(u"Working Set"), true, 2, 0x112233, u"memory", 1},
                                       {Counter(u"Handle Count"), false},
                                       {Counter(u"Thread Count"), true, 1, 0x445566, u"threads", 0}}));
    EXPECT_EQ(MonitorCounters(),
              (std::vector<std::u16string>{Counter(u"Working Set"), Counter(u"Thread Count")}));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->label, u"memory");
    EXPECT_EQ(added[0]->color, 0x112233u);
    EXPECT_EQ(added[0]->axis, 1);
    EXPECT_EQ(added[0]->scale, 300.0);
    EXPECT_EQ(CLargeFileView::CounterUnitCode(*added[0]), 5u);
    EXPECT_EQ(added[1]->label, u"threads");
    EXPECT_EQ(CLargeFileView::CounterUnitCode(*added[1]), 8u);
    EXPECT_TRUE(view->GetProcessMonitor()->isRunning());
}

// Works on the entry and a bare counter without opening a view, so the path "x" need not name a
// real counter.
TEST_F(PerflogViewTest, UnitsMapToTheMonitorsCodesAndOthersLeaveTheCode) {
    struct Case {
        int32_t unit;
        uint32_t code;  // 77: the code the counter had
    } const cases[] = {{0, 0}, {1, 8}, {2, 5}, {3, 9}, {4, 7}, {5, 6}, {6, 77}, {-1, 77}, {100, 77}};
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    const CIRecentFileSetting entry = PerflogEntry(perf, {{u"x", true}});
    CIProcessValue value = Setting(entry).getProcessValueAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        value.setUnit(c.unit);
        ValueCollector counter;
        // 77 is not among the codes that units 0 to 5 give, so reading it back proves the code was
        // left alone, as for 6, -1 and 100. The scale is set to 12 even then.
        counter.style = 77;
        CLargeFileView::ConfigureCounter(value, counter, 12.0);
        EXPECT_EQ(CLargeFileView::CounterUnitCode(counter), c.code);
        EXPECT_EQ(counter.scale, 12.0);
    }
}

TEST_F(PerflogViewTest, CountersAreRebuiltOnlyWhenTheEnabledPathsChange) {
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    const CIRecentFileSetting entry =
        PerflogEntry(perf, {{Counter(u"Working Set"), true}, {Counter(u"Thread Count"), true}});
    OpenView(perf, entry);
    ASSERT_EQ(added.size(), 2u);
    // Reaches the same settings the open view uses, so the changes below need no reopening, just a
    // call of UpdateProcessCounters.
    CIProcessSetting setting = Setting(entry);

    // A colour, a second value with the same path, a disabled value: the same set of paths.
    setting.getProcessValueAt(0).setLineColor(0x00FF00);
    // The twin repeats an enabled path: the set is still Working Set and Thread Count, so nothing
    // is rebuilt although three values are now enabled.
    CIProcessValue twin(setting.get()->AddNewProcessValue(), false);
    twin.setCounterPath(Counter(u"Working Set").c_str());
    twin.setEnabled(true);
    // Has no setEnabled call yet and relies on a new value starting out disabled; its path would
    // otherwise be a third one and force the rebuild too early.
    CIProcessValue off(setting.get()->AddNewProcessValue(), false);
    off.setCounterPath(Counter(u"Handle Count").c_str());
    view->UpdateProcessCounters();
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(added.size(), 2u);

    // Now the set grows to three paths. The two old counters go in a single call, then all four
    // enabled values are added: 2 from the start plus 4 makes 6 in the record, while the monitor
    // holds just the 4 new ones.
    off.setEnabled(true);
    view->UpdateProcessCounters();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].size(), 2u);
    // Every enabled value again, the twin too.
    EXPECT_EQ(added.size(), 2u + 4u);
    EXPECT_EQ(MonitorCounters().size(), 4u);
    EXPECT_TRUE(view->GetProcessMonitor()->isRunning());
}

TEST_F(PerflogViewTest, TheValuesPanesColoursTakeTheViewsStandardColoursAlsoWithoutAMonitor) {
    const std::string plain = WriteLines("plain.log", 3, NumberedLine);
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    for (const bool perflog : {false, true}) {
        SCOPED_TRACE(perflog);
        OpenView(perflog ? perf : plain,
                 perflog ? PerflogEntry(perf, {{Counter(u"Thread Count"), true}}) : NewEntry(plain));
        // The record is not cleared between the rounds and opening the performance log adds a
        // counter to it, so the baseline is taken after the open and before the update.
        const size_t counters = added.size();
        ColorRecord pane;
        // Three different values, so that a colour which was not copied, or was copied into the
        // wrong field, shows.
        pane.standardBg = 0x010203;
        pane.standardFg = 0x040506;
        pane.selectedBg = 0x070809;
        view->UpdateProcessCounters(&pane);
        EXPECT_EQ(pane.standardBg, view->GetColorRecord().standardBg);
        EXPECT_EQ(pane.standardFg, view->GetColorRecord().standardFg);
        EXPECT_EQ(pane.selectedBg, 0x070809u) << "only the standard colours";
        EXPECT_EQ(added.size(), counters) << "the same paths keep their counters";
        EXPECT_TRUE(removed.empty());
    }
}

TEST_F(PerflogViewTest, CloseOfTheViewWindowEndsTheMonitorAndKeepsTheWindow) {
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    OpenView(perf, PerflogEntry(perf, {{Counter(u"Thread Count"), true}}));
    // The effect is checked straight after the send, without pumping: the monitor has to be gone
    // by the time the message is handled, while the window itself lives on.
    plat::SendMessage(view->GetHwnd(), plat::WM_CLOSE);
    EXPECT_EQ(view->GetProcessMonitor(), nullptr);
    EXPECT_TRUE(view->IsWindow());
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].size(), 1u);
    // An update after the close finds no monitor and must not hand the same counters to the pane
    // for removal a second time.
    view->UpdateProcessCounters();
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(PerflogViewTest, NewSamplesReachTheValuesPaneAndTheViewsLines) {
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    OpenView(perf, PerflogEntry(perf, {{Counter(u"Thread Count"), true}}));
    EXPECT_TRUE(PumpUntil([this] { return newValues > 0; }));
    // The view shows the monitor's output file, read again at once when asked to.
    ASSERT_TRUE(PumpUntil([this] {
        // Asked again on each poll, because the monitor writes its output in its own time and one
        // early read could find the file still empty.
        view->UpdateNow();
        return view->GetLineCount() > 0;
    }));
    // The first line names the counter in its last cell, since the entry has just one counter.
    EXPECT_NE(view->GetCellTexts(0).back().find(Counter(u"Thread Count")), std::u16string::npos);
}

TEST_F(PerflogViewTest, TheProcessDialogSetsTheIntervalOnlyOnOk) {
    const std::string perf = WriteLines("perf.log", 0, NumberedLine);
    OpenView(perf, PerflogEntry(perf, {}));
    // Cancel comes first, while the interval is still 100; after an OK the entry would hold 2500
    // and an ignored Cancel could not be told from an obeyed one.
    processDialogAnswer = false;
    view->EditProcessSettings();
    EXPECT_EQ(view->GetProcessMonitor()->getInterval(), 100u);
    processDialogAnswer = true;
    view->EditProcessSettings();
    EXPECT_EQ(view->GetProcessMonitor()->getInterval(), 2500u);
    EXPECT_EQ(dialogs, 2);
}

TEST_F(PerflogViewTest, TheValueListReplacesByExactNameAndRemovesTheFirst) {
    const std::string path = WriteLines("plain.log", 3, NumberedLine);
    OpenView(path, NewEntry(path));
    const auto item = [](const char16_t* name, const char16_t* value) {
        auto v = std::make_shared<ValueItem>();
        v->name = name;
        v->value = value;
        return v;
    };
    // Flattens the children of the view's root item to "name=value" texts, so one comparison
    // covers names, values and order.
    const auto list = [this] {
        std::vector<std::u16string> out;
        for (const auto& v : view->GetValueItem()->children) out.push_back(v->name + u"=" + v->value);
        return out;
    };
    // The steps build on each other: list is the whole content after the step, and refreshes is
    // the running total since the start, not the step's own share. Removing an unknown name leaves
    // the total at 5, whereas clearing an already empty list still counts as a refresh.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::u16string> list;
        int refreshes;
    } const steps[] = {
        {"remove all of an empty list", [&] { view->RemoveAllValues(); }, {}, 1},
        {"add", [&] { view->AddValue(item(u"a", u"1")); }, {u"a=1"}, 2},
        {"add another", [&] { view->AddValue(item(u"b", u"2")); }, {u"a=1", u"b=2"}, 3},
        {"same name replaces in place", [&] { view->AddValue(item(u"a", u"3")); }, {u"a=3", u"b=2"}, 4},
        {"other case appends", [&] { view->AddValue(item(u"A", u"4")); }, {u"a=3", u"b=2", u"A=4"}, 5},
        {"remove unknown", [&] { view->RemoveValue(u"c"); }, {u"a=3", u"b=2", u"A=4"}, 5},
        {"remove by exact name", [&] { view->RemoveValue(u"a"); }, {u"b=2", u"A=4"}, 6},
        {"remove all", [&] { view->RemoveAllValues(); }, {}, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(list(), s.list);
        EXPECT_EQ(refreshes, s.refreshes);
    }
}

}  // namespace
}  // namespace vuna::test
