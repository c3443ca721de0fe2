#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/COutputView.h"
#include "views/ValueItem.h"

class ValueCollector;

namespace vuna {

class CLargeFileView;

// The values pane: the values macros attached to the active log view, name and value in two
// columns. A click on an entry that names a line of the log view makes it the view's current
// line. User-interface thread only.
class CValueView : public COutputView<CValueView> {
public:
    static constexpr int32_t kNameColumnWidth = 250;
    static constexpr int32_t kValueColumnWidth = 300;
    // The icons of the value kinds: error, warning and any other marked kind.
    static constexpr uint32_t kIconError = 10256;
    static constexpr uint32_t kIconWarning = 10260;
    static constexpr uint32_t kIconOther = 10055;

    CValueView();
    ~CValueView() override;

    // The view whose values are shown, with its value root; without a root the pane's own empty
    // root is shown. The list is refreshed.
    void AttachView(CLargeFileView* view, std::shared_ptr<ValueItem> root = {});
    // As AttachView, but a view equal to the current one changes nothing.
    void SetView(CLargeFileView* view, std::shared_ptr<ValueItem> root = {});
    CLargeFileView* AttachedView() const { return m_view; }
    const std::shared_ptr<ValueItem>& ShownRoot() const { return m_root; }
    // The entries changed: the line count follows the root's children.
    void Refresh();

    // The counters of performance-log views' monitors. Those of the attached view follow its
    // values, name in the counter's colour, its last sample with the unit as value.
    void AddCounter(CLargeFileView* view, std::shared_ptr<ValueCollector> counter);
    void RemoveCounters(CLargeFileView* view, const std::vector<std::shared_ptr<ValueCollector>>& counters);
    std::vector<std::shared_ptr<ValueCollector>> CountersOf(const CLargeFileView* view) const;
    // New samples of view's counters: its rows are painted again when it is the attached view.
    void CountersSampled(CLargeFileView* view);
    // The text behind a value of a monitor unit code.
    static const char16_t* UnitText(uint32_t code);
    // The last sample of a counter with its unit; empty before the first sample.
    static std::u16string CounterValueText(ValueCollector& counter);
    // The colour record the rows are painted with; a performance-log view sets its standard colours.
    PaneColorSet& PaintColors() { return m_colors; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    void OnPaneCommand(int32_t) {}
    void OnClipboardCopy(plat::WParam) {}
    void OnPaneCreated();
    void OnPaneSettingsChanged();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // Column 0 the widest name, column 1 the rest of the client width.
    void FitColumns();
    const ValueItem* Entry(int64_t line) const;
    // The counter shown at a line below the value entries; null elsewhere.
    ValueCollector* CounterAt(int64_t line) const;
    int64_t EntryCount() const;
    bool CounterCellInfo(ValueCollector& counter, int64_t line, int32_t column, TreeListCellInfo& cell);

    struct ShownCounter {
        CLargeFileView* view;
        std::shared_ptr<ValueCollector> counter;
    };

    CLargeFileView* m_view = nullptr;
    plat::Hwnd m_viewWindow;
    std::shared_ptr<ValueItem> m_ownRoot;
    std::shared_ptr<ValueItem> m_root;
    // The one image slot the value cells hand out.
    uint32_t m_image = 0;
    // In the order they were handed over; the view is a key only, never called.
    std::vector<ShownCounter> m_counters;
    // The attached view's counters, in that order.
    std::vector<ValueCollector*> m_shownCounters;
    // The value cell text of the counter row being painted.
    std::u16string m_counterText;
};

}  // namespace vuna
