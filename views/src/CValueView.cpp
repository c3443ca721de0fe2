/*
 * Shows a two-column list of names and values: first the children of the root item, then the
 * counters registered for the attached view. A line number below EntryCount() belongs to an entry,
 * and the lines after that to m_shownCounters, so painting, clicks and measuring all ask Entry()
 * first and CounterAt() second. Refresh() rebuilds the shown counters and the line count, and has
 * to run after a change to the view, the root or the counters of the attached view. A click on an
 * entry that names a line moves the attached view there.
 */
#include "views/CValueView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "orvik/CritSect.h"
#include "orvik/ValueCollector.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Shared by all panes of this class: the first is titled "Client 0", and a closed pane's number is
// not handed out again.
std::atomic<int32_t> g_valueViewNumber{0};
constexpr int32_t kFormatRight = 2;

}  // namespace

// m_root starts at an empty item of the pane's own, so it is not null before a view is attached.
// Members are initialised in the order of their declaration, so m_ownRoot has to be declared
// before m_root.
CValueView::CValueView()
    : COutputView<CValueView>(FormatString(u"Client %d", g_valueViewNumber++)),
      m_ownRoot(std::make_shared<ValueItem>()),
      m_root(m_ownRoot) {
    // Cells with icons and alignment: laid out as cells, not as runs of text.
    m_simpleTextRows = false;
}

CValueView::~CValueView() = default;

void CValueView::OnPaneCreated() {
    AddColumn(u"Line numbers", kNameColumnWidth, 0, 0, -1, -1, 0);
    AddColumn(u"Line numbers", kValueColumnWidth, 1, kFormatRight, -1, -1, 0);
    UpdateLayout(-1, false);
    Refresh();
}

void CValueView::OnPaneSettingsChanged() { FitColumns(); }

// The window handle is stored beside the pointer so that a later click can test whether the view
// still exists without touching the view itself. The selection is cleared because its line numbers
// refer to the rows of the previous root.
void CValueView::AttachView(CLargeFileView* view, std::shared_ptr<ValueItem> root) {
    m_view = view;
    m_viewWindow = view ? view->GetHwnd() : plat::Hwnd{};
    // Without a root of its own the view's value list is shown.
    if (!root && view) root = view->GetValueItem();
    m_root = root ? std::move(root) : m_ownRoot;
    TreeListSelectionHandler<CValueView>::Clear();
    Refresh();
}

// A null root means "no change" when the view stays the same, so a root given earlier is kept.
// With another view, a null root makes AttachView() take that view's own value list.
void CValueView::SetView(CLargeFileView* view, std::shared_ptr<ValueItem> root) {
    if (view == m_view && (!root || root == m_root)) {
        return;
    }
    AttachView(view, std::move(root));
    ApplyFont(ConfiguredPaneFont());
}

// m_shownCounters holds plain pointers; the shared pointers in m_counters keep the objects alive.
// The list is therefore rebuilt whenever an owner may have gone.
void CValueView::Refresh() {
    m_shownCounters.clear();
    for (const ShownCounter& shown : m_counters) {
        if (m_view && shown.view == m_view) m_shownCounters.push_back(shown.counter.get());
    }
    SyncLineCount(EntryCount() + int64_t(m_shownCounters.size()));
    InvalidateAll();
}

int64_t CValueView::EntryCount() const { return m_root ? int64_t(m_root->children.size()) : 0; }

ValueCollector* CValueView::CounterAt(int64_t line) const {
    const int64_t index = line - EntryCount();
    if (line < 0 || index < 0 || index >= int64_t(m_shownCounters.size())) return nullptr;
    return m_shownCounters[size_t(index)];
}

// A pair of view and counter is kept once, but the same counter may be registered for several
// views. Counters of a view that is not attached are only stored; they appear when Refresh() runs
// after that view is attached.
void CValueView::AddCounter(CLargeFileView* view, std::shared_ptr<ValueCollector> counter) {
    if (!view || !counter) return;
    for (const ShownCounter& shown : m_counters) {
        if (shown.view == view && shown.counter == counter) return;
    }
    m_counters.push_back({view, std::move(counter)});
    if (view == m_view) Refresh();
}

void CValueView::RemoveCounters(CLargeFileView* view,
                                const std::vector<std::shared_ptr<ValueCollector>>& counters) {
    const auto gone = std::remove_if(m_counters.begin(), m_counters.end(), [&](const ShownCounter& shown) {
        return shown.view == view &&
               std::find(counters.begin(), counters.end(), shown.counter) != counters.end();
    });
    if (gone == m_counters.end()) return;
    m_counters.erase(gone, m_counters.end());
    // The rows go at once: a removed counter is never painted from the stale list.
    Refresh();
}

std::vector<std::shared_ptr<ValueCollector>> CValueView::CountersOf(const CLargeFileView* view) const {
    std::vector<std::shared_ptr<ValueCollector>> out;
    for (const ShownCounter& shown : m_counters) {
        if (shown.view == view) out.push_back(shown.counter);
    }
    return out;
}

// New samples change texts but not the number of rows, so a repaint is enough and the line count
// is left alone.
void CValueView::CountersSampled(CLargeFileView* view) {
    if (view && view == m_view && !m_shownCounters.empty()) InvalidateAll();
}

// An unknown code gives an empty text, and CounterValueText() then leaves out the separating space
// too.
const char16_t* CValueView::UnitText(uint32_t code) {
    switch (code) {
        case 5:
            return u"bytes";
        case 6:
            return u"bytes/s";
        case 7:
            return u"/s";
        case 9:
            return u"%";
        default:
            return u"";
    }
}

// Formats the newest sample: 1536 with style 5 gives "1536 bytes", and 2.5 with style 9 gives
// "2.50 %". Without samples the text is empty and has no unit either.
std::u16string CValueView::CounterValueText(ValueCollector& counter) {
    double last = 0.0;
    {
        // The lock covers just the check and the copy of the last sample; the formatting works on
        // the copy, so it does not hold up other users of the lock.
        CritSectLock lock(counter.lock);
        if (counter.values.count() == 0) return {};
        last = counter.values[counter.values.count() - 1];
    }
    char number[64];
    // Below 1e15 a double holds whole numbers exactly, so they can be printed without decimals.
    // Infinity and NaN are ruled out first and take the other format.
    const bool whole = std::isfinite(last) && std::fabs(last) < 1e15 && std::floor(last) == last;
    std::snprintf(number, sizeof number, whole ? "%.0f" : "%.2f", last);
    // The length is measured in the buffer and not taken from snprintf, whose result for a very
    // large value would exceed the 64 characters really there.
    std::u16string text(number, number + std::char_traits<char>::length(number));
    const std::u16string unit = UnitText(counter.style);
    if (!unit.empty()) text += u" " + unit;
    return text;
}

bool CValueView::CounterCellInfo(ValueCollector& counter, int64_t line, int32_t column,
                                 TreeListCellInfo& cell) {
    cell.selected = IsSelected(line) ? 1 : 0;
    cell.textColor = m_colors.standardFg;
    cell.backColor = cell.selected ? m_colors.selectedBg : m_colors.standardBg;
    if (column == 0) {
        // The name in the counter's line colour, as a legend; one that would vanish on the
        // background keeps the standard text colour.
        const plat::ColorRef own = counter.color & 0xFFFFFFu;
        if (own != (cell.backColor & 0xFFFFFFu)) cell.textColor = own;
        cell.text = counter.label.c_str();
        return true;
    }
    if (column != 1) return false;
    // Kept in a member so that the characters outlive this call. The next counter value cell
    // overwrites them, so the cell has to be used before that.
    m_counterText = CounterValueText(counter);
    // Beside the values' texts, not at the far edge of the wide column.
    cell.format = 0;
    cell.text = m_counterText.c_str();
    return true;
}

const ValueItem* CValueView::Entry(int64_t line) const {
    if (!m_root || line < 0 || line >= int64_t(m_root->children.size())) {
        return nullptr;
    }
    return m_root->children[size_t(line)].get();
}

// Makes the name column as wide as its widest text and gives the rest to the values. It needs both
// columns, a window and a root, and does nothing before they exist.
void CValueView::FitColumns() {
    if (m_layout.columns.size() < 2 || !IsWindow() || !m_root) {
        return;
    }
    int32_t widest = 0;
    if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
        // Measured with the pane's font, since the context starts with another one. That font is
        // put back below before the context is released.
        const plat::HFont previous = m_font && *m_font ? dc->SelectObject(*m_font) : plat::HFont{};
        for (const auto& entry : m_root->children) {
            plat::Size extent;
            if (entry && dc->GetTextExtentPoint32(entry->name, &extent)) {
                widest = std::max(widest, extent.cx);
            }
        }
        for (const ValueCollector* counter : m_shownCounters) {
            plat::Size extent;
            if (dc->GetTextExtentPoint32(counter->label, &extent)) widest = std::max(widest, extent.cx);
        }
        if (m_font && *m_font) {
            dc->SelectObject(previous);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }
    // The first column's cells keep a margin before the text and an inset on both sides of it.
    const int32_t nameWidth = widest + 3 * m_layout.cellInset + 2;
    const int32_t client = plat::GetClientRect(GetHwnd()).Width();
    SetColumnWidth(0, nameWidth);
    // With a text of 100, an inset of 4 and a client width of 400, the names get 114 and the
    // values 286. In a client narrower than the name column the value column gets 0 instead of a
    // negative width.
    SetColumnWidth(1, std::max(client - nameWidth, 0));
    UpdateLayout(-1, false);
    InvalidateAll();
}

bool CValueView::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    const ValueItem* entry = Entry(line);
    if (!entry) {
        ValueCollector* counter = CounterAt(line);
        return counter ? CounterCellInfo(*counter, line, column, cell) : false;
    }
    cell.selected = IsSelected(line) ? 1 : 0;
    const PaneLineColors colors = LineKindColors(m_colors, entry->kind);
    cell.textColor = colors.text;
    cell.backColor = colors.back;
    // Selection replaces only the background; the text keeps the colour of its kind.
    if (cell.selected) {
        cell.backColor = m_colors.selectedBg;
    }
    if (column == 0) {
        cell.text = entry->name.c_str();
        return true;
    }
    if (column != 1) {
        return false;
    }
    cell.format = entry->textFormat;
    cell.text = entry->value.c_str();
    if (entry->showIcon) {
        // Kind 0 has no icon: the count stays 0 although an image index is set below.
        cell.imageCount = entry->kind != 0 ? 1 : 0;
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        switch (entry->kind) {
            case 0:
                m_image = 0;
                break;
            case 3:
                // Stored unsigned, so a negative index for a missing icon shows up only after the
                // cast back to signed below.
                m_image = uint32_t(appearance.GetImageIndex(kIconError));
                break;
            case 2:
                m_image = uint32_t(appearance.GetImageIndex(kIconWarning));
                break;
            default:
                m_image = uint32_t(appearance.GetImageIndex(kIconOther));
                break;
        }
        // An icon the appearance manager does not have is left out rather than drawn as garbage.
        if (int32_t(m_image) < 0) {
            cell.imageCount = 0;
        }
        // Points at a member because the cell is read after this call returns. The next entry with
        // an icon overwrites the index.
        cell.images = &m_image;
    }
    return true;
}

bool CValueView::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown: {
            const ValueItem* entry = Entry(event.line);
            // A view closes with its window: the pane never reaches one whose window is gone.
            CLargeFileView* view = m_view && plat::IsWindow(m_viewWindow) ? m_view : nullptr;
            if (entry && entry->line >= 0 && view) {
                view->SetCurrentLine(entry->line, true, false, false);
                const TreeListLayout& layout = view->Layout();
                if (!layout.panes.empty()) {
                    // The test for empty panes has to come first: with no panes the upper bound
                    // would be -1, and clamp is undefined when it lies below the lower one.
                    const int32_t active =
                        std::clamp<int32_t>(layout.activePane, 0, int32_t(layout.panes.size()) - 1);
                    const TreeListPane& pane = layout.panes[size_t(active)];
                    if (entry->line < pane.topLine) {
                        view->SetTopLine(entry->line, active);
                    } else if (entry->line >= pane.topLine + pane.visibleLines) {
                        view->SetTopLine(entry->line - pane.visibleLines + 1, active);
                    }
                }
                return true;
            }
            // A click below the entries selects nothing: no range may name a missing entry.
            return entry || CounterAt(event.line) ? SelectLine(event.line, event.shift, event.ctrl) : true;
        }
        case TreeListEventKind::KeyDown:
            return HandleKey(uint32_t(event.value), event.shift, event.ctrl);
        case TreeListEventKind::ContextMenu:
            RequestPaneContextMenu(GetHwnd());
            return true;
        default:
            return false;
    }
}

bool CValueView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Reported as handled with result 0, so the base class does not get this message for map 0.
    if (mapId == 0 && msg == ClipboardCopyMessageId()) {
        result = 0;
        return true;
    }
    return COutputView<CValueView>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
