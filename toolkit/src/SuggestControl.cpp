/*
 * Shows a popup list of suggestions next to a field and tells the owner window what the user
 * picks. Show creates the window when there is none, fills it, places it by the anchor and
 * captures the mouse. Selection changes come back as FocusChanged events in OnListEvent, where
 * m_navigating and m_armed decide between a navigation notice, a choice that may close the popup,
 * and silence. The owner hears of a choice during the call, through a registered message and a
 * WM_NOTIFY record, and may call back into the control meanwhile.
 */
#include "toolkit/SuggestControl.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "orvik/DebugMessenger.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Monitor.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/RedrawLock.h"

namespace vuna {

namespace {

// WS_VISIBLE is left out, so that the popup appears only once Show has filled and placed it.
constexpr uint32_t kPopupStyle =
    plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_BORDER | plat::WS_THICKFRAME;

// Atomic, so that popups made on different threads still get different numbers in their captions.
std::atomic<int32_t> g_popupNumber{0};

// Keys pressed on the way to a combination (Alt before Alt+Enter): no choice of their own.
bool IsModifierKey(uint32_t key) {
    switch (key) {
        case plat::VK_SHIFT:
        case plat::VK_CONTROL:
        case plat::VK_MENU:
        case plat::VK_LSHIFT:
        case plat::VK_RSHIFT:
        case plat::VK_LCONTROL:
        case plat::VK_RCONTROL:
        case plat::VK_LMENU:
        case plat::VK_RMENU:
        case plat::VK_LWIN:
        case plat::VK_RWIN:
        case plat::VK_CAPITAL:
            return true;
        default:
            return false;
    }
}

bool Tracing() {
    const Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    return log.isActive() && log.getLevel() > 2;
}

void Trace(const char16_t* text) {
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelDebug, text);
    }
}

// WM_GETFONT answers null for a window that uses the system font, so callers have to check the
// result.
plat::HFont FontOf(plat::Hwnd hwnd) {
    return plat::HFont::FromParam(uintptr_t(plat::SendMessage(hwnd, plat::WM_GETFONT)));
}

}  // namespace

SuggestControl::SuggestControl() {
    m_caption = FormatString(u"Client %d", ++g_popupNumber);
    // The owner's field keeps the focus while the user clicks in the list.
    m_focusOnClick = false;
    // An entry's icon is part of the entry: a press on it chooses the entry like one on its text.
    m_ignoreItemGlyphs = true;
}

// The window goes first, while the members its closing events may use still exist.
SuggestControl::~SuggestControl() {
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
}

plat::MsgId SuggestControl::SelectItemMessageId() {
    // A registered id is known only at run time, so a receiver has to compare with it and cannot
    // use it as a case label.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"Suggest::selectItem");
    return id;
}

// The anchor is in screen coordinates. While the window lives it is reused: font, column and
// m_owner stay as they were when it was created, but the related window, entries and position are
// renewed by this call.
void SuggestControl::Show(const plat::Rect& anchor, int32_t maxVisible, const std::vector<SuggestItem>& items,
                          plat::Hwnd related, bool noActivate, bool showImages) {
    m_closeAfterChoice = false;
    m_firstMove = true;
    m_showImages = showImages;
    m_relatedWindow = related;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (!IsWindow()) {
        if (!Create(related, anchor, u"Suggest", kPopupStyle)) {
            return;
        }
        // The popup tries the font of the related window, then that of its parent, then the
        // default one.
        plat::HFont font = FontOf(related);
        if (!font) {
            font = FontOf(plat::GetParent(related));
        }
        plat::HFont* matching = font ? appearance.GetMatchingFont(font) : nullptr;
        if (!matching) {
            matching = appearance.GetDefaultFont();
        }
        if (matching) {
            SetFont(matching);
        }
        if (m_layout.columns.empty()) {
            AddColumn(u"", INT_MAX, 0, 0, -1, -1, 0);
        }
        // The list is one column of entries; a header would only take a row.
        m_layout.headerVisible = false;
        SetLineCount(0);
        m_owner = related;
    }
    const plat::Hwnd hwnd = GetHwnd();
    {
        RedrawLock lock;
        BeginRedrawLock(lock, hwnd, true, false, false);
        // With the capture, presses outside the popup reach it too, and OnListEvent can close it
        // on them.
        plat::SetCapture(hwnd);
        m_capturing = true;
        m_items = items;
        // Cleared directly and not through SelectIndex, so that dropping the old selection is not
        // taken for a choice.
        m_selectedLine = -1;
        SetLineCount(int64_t(m_items.size()));
        UpdateLayout(-1, false);
        EndRedrawLock(lock);
    }

    const int32_t h = m_layout.lineHeight;
    const int32_t p = plat::MulDiv(1, appearance.GetScreenDpi().vertical, 96);
    const int32_t n = std::max(0, std::min(maxVisible, int32_t(m_items.size())));
    // With 30 entries, maxVisible 8, a line height of 20 and 96 DPI this is 8 * 20 + 2 * 1 = 162.
    // A negative maxVisible counts as 0.
    const int32_t height = n * h + 2 * p;
    plat::Rect r{anchor.left, anchor.bottom, anchor.right, anchor.bottom + height};
    plat::MonitorInfo monitor;
    // An anchor from 1000 to 1020 and a height of 162 would end at 1182. On a monitor that ends at
    // 1080 the popup therefore goes above the anchor, from 838 to 1000.
    if (plat::GetMonitorInfo(plat::MonitorFromRect(anchor, plat::MONITOR_DEFAULTTONEAREST), &monitor) &&
        r.bottom > monitor.rcMonitor.bottom) {
        r.top = anchor.top - height;
        r.bottom = anchor.top;
    }
    if (m_autoWidth) {
        // Besides the text and its insets, the width covers the scroll bar, the border allowance
        // and one line height to spare. Pictures need a further square of line height and an
        // inset.
        r.right = r.left + WidestTextWidth() + 3 * m_layout.cellInset + TreeListScrollBarThickness(m_layout) +
                  h + 2 * p;
        if (m_showImages) {
            r.right += h + m_layout.cellInset;
        }
    }
    plat::MoveWindow(hwnd, r.left, r.top, r.Width(), r.Height(), true);
    // The pane's visibleLines follow from the new window size, and the scrolling below relies on
    // them.
    UpdateLayout(-1, false);
    const auto first =
        std::find_if(m_items.begin(), m_items.end(), [](const SuggestItem& i) { return i.highlighted; });
    // Only the first highlighted entry counts. It is scrolled into view but not selected, so the
    // owner gets no notification.
    if (first != m_items.end() && !m_layout.panes.empty()) {
        const int64_t line = int64_t(first - m_items.begin());
        const TreeListPane& pane = m_layout.panes[0];
        if (line < pane.topLine) {
            SetTopLine(line, 0);
        } else if (line >= pane.topLine + pane.visibleLines) {
            SetTopLine(line - pane.visibleLines + 1, 0);
        }
    }
    plat::ShowWindow(hwnd, noActivate ? plat::SW_SHOWNOACTIVATE : plat::SW_SHOWNORMAL);
    plat::UpdateWindow(hwnd);
}

// WM_CLOSE is sent, not posted, so it has been handled before the focus goes back to the related
// window.
void SuggestControl::Close() {
    Trace(u"Closing ...");
    if (IsWindow()) {
        Trace(u"Is a window  ...");
        plat::SendMessage(GetHwnd(), plat::WM_CLOSE);
        Trace(u"back to related ...");
        plat::SetFocus(m_relatedWindow);
    }
    m_capturing = false;
}

// m_armed is off during the move, so that the FocusChanged event it raises does not choose the
// entry and close the popup. With nothing selected, -1 + 1 asks for the first entry.
void SuggestControl::SelectNext() {
    m_armed = false;
    SelectIndex(m_selectedLine + 1);
    // A move that changed nothing raised no event to arm it again.
    m_armed = true;
}

void SuggestControl::SelectPrevious() {
    m_armed = false;
    // With nothing selected, -1 - 1 gives -2, which becomes 0, the first entry.
    SelectIndex(std::max<int64_t>(m_selectedLine - 1, 0));
    m_armed = true;
}

void SuggestControl::PageDown() {
    // A page is at least one line, so the selection can still move when there is no pane or no
    // whole line fits.
    const int64_t page = m_layout.panes.empty() ? 1 : std::max<int64_t>(m_layout.panes[0].visibleLines, 1);
    m_armed = false;
    SelectIndex(m_selectedLine + page);
    m_armed = true;
}

void SuggestControl::PageUp() {
    const int64_t page = m_layout.panes.empty() ? 1 : std::max<int64_t>(m_layout.panes[0].visibleLines, 1);
    m_armed = false;
    SelectIndex(std::max<int64_t>(m_selectedLine - page, 0));
    m_armed = true;
}

// An empty result can mean no selection or an entry with empty text; the selected index tells them
// apart.
std::u16string SuggestControl::GetSelectedText() const {
    if (m_selectedLine < 0 || m_selectedLine >= int64_t(m_items.size())) {
        return {};
    }
    return m_items[size_t(m_selectedLine)].text;
}

// Old line numbers mean nothing for new entries, so the selection is dropped, without a
// notification. The line count is set before the layout that depends on it.
void SuggestControl::SetItems(const std::vector<SuggestItem>& items) {
    m_items = items;
    m_selectedLine = -1;
    SetLineCount(int64_t(m_items.size()));
    UpdateLayout(-1, false);
    InvalidateAll();
}

void SuggestControl::SetFont(plat::HFont* font) {
    // The qualified name reaches the base class, as a plain call would recurse. The layout is then
    // renewed because line heights depend on the font.
    CTreeListView<SuggestControl>::SetFont(font);
    UpdateLayout(-1, false);
    if (IsWindow()) {
        InvalidateAll();
        plat::UpdateWindow(GetHwnd());
    }
}

int32_t SuggestControl::WidestTextWidth() {
    if (!IsWindow()) {
        return 0;
    }
    plat::DeviceContext* dc = plat::GetDC(GetHwnd());
    if (!dc) {
        return 0;
    }
    // Extents depend on the font selected in the device context, so the list's own font is put in
    // for measuring and the former one put back before the release.
    const plat::HFont old = m_font && *m_font ? dc->SelectObject(*m_font) : plat::HFont();
    int32_t widest = 0;
    for (const SuggestItem& item : m_items) {
        plat::Size size;
        if (dc->GetTextExtentPoint32(item.text, &size)) {
            widest = std::max(widest, size.cx);
        }
    }
    if (old) {
        dc->SelectObject(old);
    }
    plat::ReleaseDC(GetHwnd(), dc);
    return widest;
}

// The lParam names the related window, which can differ from m_owner once Show has been called
// again for another field. A kind of 0 comes with a changed or clicked selection, 1 with a double
// click.
void SuggestControl::SendSelectItem(plat::WParam kind) {
    plat::SendMessage(m_owner, SelectItemMessageId(), kind, m_relatedWindow.ToLParam());
}

void SuggestControl::Notify(int32_t action) {
    // A copy: the owner may replace the entries while it handles the notification.
    const std::u16string text = GetSelectedText();
    SuggestNotify record;
    record.header.hwndFrom = GetHwnd();
    record.header.idFrom = 0;
    record.header.code = 0;
    // Points into the local copy, so an owner that needs the text after the call has to copy it.
    record.text = text.c_str();
    record.index = m_selectedLine;
    record.action = action;
    plat::SendRecord(m_owner, plat::WM_NOTIFY, 0, record);
}

void SuggestControl::NotifyChoice() {
    if (m_selectedLine >= 0 && m_selectedLine < int64_t(m_items.size())) {
        // Tells the LeftDown branch of OnListEvent that this click has chosen already, so that it
        // does not choose a second time.
        m_choiceMade = true;
        Notify(SuggestNotify::kChosen);
    }
}

// The registered message goes out even with nothing selected, but the rest needs a selection. The
// flag is set before the notification and read again after it: an owner that calls Show while
// handling the choice resets it, and the popup stays open.
void SuggestControl::ChooseAndMaybeClose() {
    SendSelectItem(0);
    if (m_selectedLine < 0) {
        return;
    }
    m_closeAfterChoice = true;
    NotifyChoice();
    Trace(u"Close with selection change ...");
    if (m_closeAfterChoice) {
        Close();
    }
}

// Works in stages: closing, focus and capture events are settled first, then the event may move
// the selection, and what is left is treated as hover, key or click. A selection change re-enters
// this method with FocusChanged before the outer call has returned.
bool SuggestControl::OnListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const plat::Hwnd hwnd = GetHwnd();
    switch (event.kind) {
        case Kind::RightDown:
            InvalidateAll();
            Close();
            return true;
        case Kind::LeftDown:
            // The test uses the window rectangle, frame included, so a press on the border does
            // not close the popup.
            if (!plat::PtInRect(plat::GetWindowRect(hwnd), event.screenPoint)) {
                Close();
                return true;
            }
            break;
        case Kind::FocusChanged:
            // Navigation goes before arming: keys and hovering only report the new entry, while a
            // click, which clears m_navigating below, goes on to choose it.
            if (m_navigating) {
                Notify(SuggestNotify::kNavigated);
            } else if (m_armed) {
                ChooseAndMaybeClose();
            }
            m_armed = true;
            return true;
        case Kind::FocusLost:
            return !(m_keepOnFocusLoss || plat::GetFocus() == m_relatedWindow);
        case Kind::Created:
            plat::SetCapture(hwnd);
            m_capturing = true;
            return true;
        case Kind::Closing:
            // Another window may hold the capture by now, and it must not lose it here.
            if (plat::GetCapture() == hwnd) {
                plat::ReleaseCapture();
            }
            m_capturing = false;
            return true;
        default:
            break;
    }

    // The flags hold for this event and for the selection change it raises, then go back.
    const bool outerNavigating = m_navigating;
    const bool outerChoice = m_choiceMade;
    m_navigating = event.kind != Kind::LeftDown;
    m_choiceMade = false;
    // The destructor restores the flags on whichever return is taken below. It writes to the
    // control, so the control must not be deleted while it handles an event, not even from the
    // owner's notification.
    struct Restore {
        SuggestControl& self;
        bool navigating;
        bool choice;
        ~Restore() {
            self.m_navigating = navigating;
            self.m_choiceMade = choice;
        }
    } restore{*this, outerNavigating, outerChoice};

    if (MoveSelectionByEvent(event)) {
        return true;
    }
    switch (event.kind) {
        case Kind::MouseHover: {
            const plat::Point at = event.clientPoint;
            // A line height of 20 gives 5, so the pointer must leave a square of 10 by 10 pixels
            // before hovering selects again. Small tremors thus do not override a selection made
            // by key.
            const int32_t q = std::max(m_layout.lineHeight / 4, 1);
            const plat::Rect around{at.x - q, at.y - q, at.x + q, at.y + q};
            // The popup may open under a resting pointer, so the first hover only records the
            // place and selects nothing.
            if (m_firstMove) {
                m_firstMove = false;
                m_hoverRect = around;
                return true;
            }
            plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
            if (!plat::PtInRect(m_hoverRect, at)) {
                m_hoverRect = around;
                // The captured mouse also reports positions outside the list, and those must not
                // select a line.
                const bool inside = plat::PtInRect(plat::GetClientRect(hwnd), at);
                if (m_navigating && inside && event.line >= 0 && event.line < m_layout.lineCount) {
                    SelectIndex(event.line);
                }
            }
            return true;
        }
        case Kind::DoubleClick:
            SendSelectItem(1);
            return true;
        case Kind::KeyDown:
            switch (uint32_t(event.value)) {
                case plat::VK_ESCAPE:
                    Close();
                    break;
                case plat::VK_RETURN:
                    NotifyChoice();
                    if (event.alt) {
                        Close();
                    } else {
                        NotifyChoice();
                    }
                    break;
                case plat::VK_F4:
                    if (event.alt) {
                        Close();
                    } else {
                        NotifyChoice();
                    }
                    break;
                default:
                    if (!IsModifierKey(uint32_t(event.value))) {
                        // A key that neither moved the selection nor has a case above, such as a
                        // letter, chooses the selected entry without closing the popup.
                        NotifyChoice();
                    }
                    break;
            }
            return true;
        case Kind::LeftDown:
            // A click that changed the selection has chosen already; one on the entry that the
            // pointer had selected chooses it here, with the same closing rule.
            if (!m_choiceMade) {
                ChooseAndMaybeClose();
            }
            return true;
        default:
            return false;
    }
}

// The cell receives pointers, not copies: its text lies in m_items and its image in m_cellImage. A
// later call can overwrite the image and SetItems replaces the text, so the cell has to be used
// before either.
bool SuggestControl::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || line >= int64_t(m_items.size())) {
        return false;
    }
    const SuggestItem& item = m_items[size_t(line)];
    cell.text = item.text.c_str();
    if (item.image != -1 || m_showImages) {
        const int32_t index =
            item.image == -1 ? -1 : AppearanceManager::GetInstance().GetImageIndex(uint32_t(item.image));
        // Without an image of its own an entry keeps an empty slot, so that the texts line up.
        if (index >= 0 || m_showImages) {
            m_cellImage = index >= 0 ? uint32_t(index) : 0xFFFFu;
            cell.images = &m_cellImage;
            cell.imageCount = 1;
        }
    }
    cell.selected = line == m_selectedLine;
    return true;
}

// A window that does not exist gives an empty rectangle. For a client area starting at (100, 50),
// a rectangle from (110, 60) to (210, 160) becomes (10, 10) to (110, 110).
plat::Rect ScreenRectToClient(plat::Hwnd window, const plat::Rect& screenRect) {
    if (!plat::IsWindow(window)) {
        return {};
    }
    const plat::Point topLeft = plat::ScreenToClient(window, {screenRect.left, screenRect.top});
    const plat::Point bottomRight = plat::ScreenToClient(window, {screenRect.right, screenRect.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace vuna
