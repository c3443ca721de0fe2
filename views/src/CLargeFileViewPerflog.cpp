// The performance-log view: counters of a process sampled by the monitor and handed to the values
// pane, and the view's own list of values.
#include <algorithm>
#include <set>

#include "orvik/CritSect.h"
#include "platform/windows/TimerService.h"
#include "views/CLargeFileView.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"

namespace vuna {

namespace {

CIProcessSetting ProcessSettingOf(const CIRecentFileSetting& entry) {
    return entry.get() ? CIProcessSetting(entry.get()->GetProcessSetting(), false) : CIProcessSetting();
}

// The counter paths of the enabled values, each once.
std::set<std::u16string> EnabledCounterPaths(const CIProcessSetting& setting) {
    std::set<std::u16string> paths;
    const uint64_t n = setting.get() ? setting.getProcessValueCount() : 0;
    for (uint64_t i = 0; i < n; ++i) {
        const CIProcessValue value = setting.getProcessValueAt(i);
        if (value.get() && value.getEnabled()) {
            paths.insert(std::u16string(value.getCounterPath()));
        }
    }
    return paths;
}

}  // namespace

void CLargeFileView::CreateProcessMonitor() {
    const CIProcessSetting setting = ProcessSettingOf(m_recentFile);
    const std::u16string name = setting.get() ? std::u16string(setting.getName()) : std::u16string();
    const uint32_t interval = setting.get() ? uint32_t(setting.getInterval()) : 1000u;
    m_processMonitor = std::make_unique<Orvik::ProcessMonitor>(name.c_str(), m_filePath.c_str(), interval);
}

bool CLargeFileView::MonitorUnitCode(int32_t unit, uint32_t& code) {
    // Undefined, Counter, Bytes, Percent, CountPerSecond, BytesPerSecond.
    static constexpr uint32_t kCodes[] = {0, 8, 5, 9, 7, 6};
    if (unit < 0 || unit >= int32_t(std::size(kCodes))) {
        return false;
    }
    code = kCodes[unit];
    return true;
}

uint32_t CLargeFileView::CounterUnitCode(const ValueCollector& counter) { return counter.style; }

void CLargeFileView::ConfigureCounter(const CIProcessValue& value, ValueCollector& counter,
                                      double graphInterval) {
    counter.axis = value.getOutputPane();
    counter.color = uint32_t(value.getLineColor());
    counter.label = value.getDisplayName();
    counter.offset = 0.0;
    counter.scale = graphInterval;
    uint32_t code = 0;
    if (MonitorUnitCode(value.getUnit(), code)) {
        counter.style = code;
    }
}

void CLargeFileView::AddProcessCounters() {
    const CIProcessSetting setting = ProcessSettingOf(m_recentFile);
    const double graphInterval = setting.get() ? double(uint32_t(setting.getDefaultGraphInterval())) : 600.0;
    const uint64_t n = setting.get() ? setting.getProcessValueCount() : 0;
    ViewHost* host = GetViewHost();
    for (uint64_t i = 0; i < n; ++i) {
        const CIProcessValue value = setting.getProcessValueAt(i);
        if (!value.get() || !value.getEnabled()) {
            continue;
        }
        const std::u16string path(value.getCounterPath());
        std::shared_ptr<ValueCollector> counter = m_processMonitor->addCounter(path.c_str());
        ConfigureCounter(value, *counter, graphInterval);
        if (host) {
            host->AddCounter(this, counter);
        }
    }
    m_processMonitor->start();
}

void CLargeFileView::StartProcessMonitor() {
    if (!m_processMonitor) {
        return;
    }
    if (IsWindow()) {
        plat::SetTimer(GetHwnd(), kTimerProcessValues, 250);
    }
    AddProcessCounters();
    // The tool bar was built before the monitor existed.
    BuildToolbar();
}

void CLargeFileView::UpdateProcessCounters(ColorRecord* paneColors) {
    if (paneColors) {
        paneColors->standardBg = m_colorRecord.standardBg;
        paneColors->standardFg = m_colorRecord.standardFg;
    }
    if (!m_processMonitor) {
        return;
    }
    const std::set<std::u16string> wanted = EnabledCounterPaths(ProcessSettingOf(m_recentFile));
    std::set<std::u16string> present;
    for (uint64_t i = 0; i < m_processMonitor->size(); ++i) {
        present.insert(m_processMonitor->getCounterAt(i));
    }
    const bool same = wanted == present;
    {
        // Once through the monitor's lock: a sample being handed over finishes first.
        CritSectLock lock(m_processMonitor->getLock());
    }
    if (same) {
        return;
    }
    const std::vector<std::shared_ptr<ValueCollector>> old = m_processMonitor->end();
    if (ViewHost* host = GetViewHost()) {
        host->RemoveCounters(this, old);
    }
    AddProcessCounters();
}

void CLargeFileView::EndProcessMonitor() {
    if (!m_processMonitor) {
        return;
    }
    const std::vector<std::shared_ptr<ValueCollector>> old = m_processMonitor->end();
    if (ViewHost* host = GetViewHost()) {
        host->RemoveCounters(this, old);
    }
    m_processMonitor.reset();
    if (IsWindow()) {
        plat::KillTimer(GetHwnd(), kTimerProcessValues);
    }
}

void CLargeFileView::OnProcessValuesTimer() {
    if (m_processMonitor && m_processMonitor->hasNewData()) {
        if (ViewHost* host = GetViewHost()) {
            host->NewValues(this);
        }
    }
}

void CLargeFileView::EditProcessSettings() {
    ViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs || !m_recentFile.get() || !dialogs->EditProcessSettings(m_recentFile)) {
        return;
    }
    const CIProcessSetting setting = ProcessSettingOf(m_recentFile);
    if (m_processMonitor && setting.get()) {
        m_processMonitor->setInterval(uint32_t(setting.getInterval()));
    }
}

void CLargeFileView::ClearProcessValues() {
    if (m_processMonitor) {
        m_processMonitor->clearValues();
    }
}

void CLargeFileView::AddValue(std::shared_ptr<ValueItem> item) {
    if (!item) {
        return;
    }
    auto& values = m_valueItem->children;
    const auto same = std::find_if(values.begin(), values.end(), [&](const std::shared_ptr<ValueItem>& v) {
        return v && v->name == item->name;
    });
    if (same != values.end()) {
        *same = std::move(item);
    } else {
        values.push_back(std::move(item));
    }
    if (ViewHost* host = GetViewHost()) {
        host->RefreshValues(this);
    }
}

void CLargeFileView::RemoveValue(const std::u16string& name) {
    auto& values = m_valueItem->children;
    const auto found = std::find_if(values.begin(), values.end(), [&](const std::shared_ptr<ValueItem>& v) {
        return v && v->name == name;
    });
    if (found == values.end()) {
        return;
    }
    values.erase(found);
    if (ViewHost* host = GetViewHost()) {
        host->RefreshValues(this);
    }
}

void CLargeFileView::RemoveAllValues() {
    m_valueItem->children.clear();
    if (ViewHost* host = GetViewHost()) {
        host->RefreshValues(this);
    }
}

}  // namespace vuna
