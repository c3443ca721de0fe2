// The test window's system-log view and the values pane of its performance-log views.
#include <cstdio>

#include "ViewFrame.h"
#include "orvik/TextConvert.h"
#include "orvik/ValueCollector.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/FakeEventSource.h"
#include "views/SysLogReader.h"

namespace vuna::viewwindow {

// Opens the system log under an entry whose path is the selection text. On failure error holds the
// reason and no tab has been added; the entry found or added for the selection stays.
bool ViewFrame::OpenSysLog(const std::string& selection, std::string& error) {
    // The test records stand in for the journal where they are named.
    SysLogReader::SetSourceFactory(&FakeEventSource::ForSelection);
    const std::u16string text = Orvik::fromUtf8(selection);
    CIRecentFileSetting entry = FindOrAddEntry(text);
    if (!entry.get()) {
        error = "the configuration has no recent settings";
        return false;
    }
    // The entry may be one that already existed: its type is overwritten in any case, its encoding
    // only when one was given on the command line.
    entry.setType(CFileView::kTypeSysLog);
    if (!m_options.encoding.empty()) {
        entry.setEncoding(Orvik::fromUtf8(m_options.encoding).c_str());
    }
    CFileView* fileView = nullptr;
    try {
        // The path argument is empty because a system log has no file to open; the selection
        // reaches the view through the entry.
        fileView = new CFileView(u"", nullptr, entry, false, nullptr);
    } catch (const std::exception& e) {
        error = "cannot open " + selection + ": " + e.what();
        return false;
    }
    if (!fileView->Create(m_tabs.GetHwnd(), {0, 0, 10, 10})) {
        delete fileView;
        error = "the window of " + selection + " could not be made";
        return false;
    }
    // An empty path after creation is taken as nothing read. That is only reported: the tab is
    // still added and the call succeeds.
    if (fileView->GetLogView()->GetFilePath().empty()) {
        std::fprintf(stderr, "system log %s: nothing could be read\n", selection.c_str());
    }
    // Both lists grow together, as TabOfView relies on equal positions.
    m_fileViews.push_back(fileView);
    m_tabs.Add(fileView->GetHwnd());
    return true;
}

void ViewFrame::AddCounter(CLargeFileView*, const std::shared_ptr<ValueCollector>& counter) {
    // The mask drops the top byte of the colour, so 0xFF123456 is printed as 0x123456.
    std::printf("counter %s unit %u pane %d colour 0x%06X\n", Orvik::toUtf8(counter->label).c_str(),
                unsigned(CLargeFileView::CounterUnitCode(*counter)), int(counter->axis),
                unsigned(counter->color & 0xFFFFFFu));
    std::fflush(stdout);
}

void ViewFrame::RemoveCounters(CLargeFileView*,
                               const std::vector<std::shared_ptr<ValueCollector>>& counters) {
    std::printf("counters removed %zu\n", counters.size());
    std::fflush(stdout);
}

void ViewFrame::RefreshValues(CLargeFileView* view) {
    std::printf("values %zu\n", view->GetValueItem()->children.size());
    std::fflush(stdout);
}

// The flag belongs to the frame, not to a view: once one view has reported new samples, the first
// samples of another print nothing.
void ViewFrame::NewValues(CLargeFileView*) {
    if (!m_newValuesSeen) {
        m_newValuesSeen = true;
        std::printf("new values\n");
        std::fflush(stdout);
    }
}

// Without a queued interval the dialog counts as cancelled and the entry is left untouched.
bool ViewFrame::EditProcessSettings(const CIRecentFileSetting& entry) {
    const std::optional<uint32_t> interval = m_dialogs.ProcessInterval();
    if (!interval) {
        return false;
    }
    CIProcessSetting setting(entry.get()->GetProcessSetting(), false);
    if (setting.get()) {
        setting.setInterval(*interval);
    }
    return true;
}

}  // namespace vuna::viewwindow
