#include "toolkit/CustomCombobox.h"

#include <algorithm>

#include "platform/drawing/Bitmap.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Msg.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/ThemeColors.h"

namespace vuna {

namespace {

constexpr int32_t kEditId = 1001;

// Shrinks by one pixel on a side only where the extent leaves room for it.
plat::Rect HotRect(plat::Rect r) {
    const int32_t dx = r.Width() < 2 ? 0 : 1;
    const int32_t dy = r.Height() < 2 ? 0 : 1;
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

}  // namespace

CCustomCombobox::CCustomCombobox() : m_edit(*this, kEditMap), m_popup(std::make_unique<SuggestControl>()) {}

CCustomCombobox::~CCustomCombobox() { DropPopup(); }

int32_t CCustomCombobox::Scaled(int32_t n) const {
    return plat::MulDiv(n, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
}

void CCustomCombobox::CreateEditControl() {
    const plat::Hwnd hwnd = GetHwnd();
    m_buttonWidth = Scaled(16);
    m_edit.Create(hwnd, {0, 0, 1, 1}, u"", plat::WS_CHILD | plat::WS_VISIBLE, 0, kEditId);
    plat::ShowWindow(m_edit.GetHwnd(), plat::SW_SHOW);
    plat::HFont font = plat::GetFont(plat::GetParent(hwnd));
    if (!font) {
        if (plat::HFont* fallback = AppearanceManager::GetInstance().GetDefaultFont()) {
            font = *fallback;
        }
    }
    plat::SetFont(hwnd, font, false);
    plat::SetFont(m_edit.GetHwnd(), font, false);
    if (plat::DeviceContext* dc = plat::GetDC(m_edit.GetHwnd())) {
        const plat::HFont old = font ? dc->SelectObject(font) : plat::HFont();
        plat::TextMetric tm;
        if (dc->GetTextMetrics(&tm)) {
            m_textHeight = tm.height;
        }
        if (font) {
            dc->SelectObject(old);
        }
        plat::ReleaseDC(m_edit.GetHwnd(), dc);
    }
    LayoutEdit();
}

std::u16string CCustomCombobox::GetText() const { return plat::GetWindowText(m_edit.GetHwnd()); }

void CCustomCombobox::SetText(std::u16string_view text, bool caretToEnd) {
    const bool saved = m_settingText;
    m_settingText = true;
    plat::SetWindowText(m_edit.GetHwnd(), text);
    if (caretToEnd) {
        const auto end = plat::WParam(plat::GetWindowTextLength(m_edit.GetHwnd()));
        plat::SendMessage(m_edit.GetHwnd(), plat::EM_SETSEL, end, plat::LParam(end));
        plat::SendMessage(m_edit.GetHwnd(), plat::EM_SCROLLCARET);
    }
    m_settingText = saved;
}

void CCustomCombobox::SetItems(const std::vector<std::u16string>& texts) {
    m_items.clear();
    for (const std::u16string& text : texts) {
        m_items.push_back({text, -1, false});
    }
}

bool CCustomCombobox::IsPopupOpen() const {
    return m_popup && m_popup->IsWindow() && plat::IsWindowVisible(m_popup->GetHwnd());
}

void CCustomCombobox::ClosePopup() {
    if (m_popup && m_popup->IsWindow()) {
        m_popup->Close();
    }
}

void CCustomCombobox::DropPopup() {
    // Close would give the focus back to the box and keep it from the window that takes it.
    if (m_popup && m_popup->IsWindow()) {
        plat::SendMessage(m_popup->GetHwnd(), plat::WM_CLOSE);
    }
}

bool CCustomCombobox::TailSelected() const {
    uint32_t start = 0;
    uint32_t end = 0;
    plat::SendMessage(m_edit.GetHwnd(), plat::EM_GETSEL, plat::PackPointer<plat::WParam>(&start),
                      plat::PackPointer(&end));
    const auto length = uint32_t(plat::GetWindowTextLength(m_edit.GetHwnd()));
    return start < end && end == length;
}

void CCustomCombobox::ShowSuggestions(bool forced) {
    if (m_items.empty()) {
        ClosePopup();
        m_current = -1;
        return;
    }
    if (m_items.size() == 1 && m_items[0].text == GetText() && !TailSelected()) {
        ClosePopup();
        m_current = -1;
        return;
    }
    const bool images =
        std::any_of(m_items.begin(), m_items.end(), [](const SuggestItem& item) { return item.image >= 0; });
    m_popup->Show(plat::GetWindowRect(GetHwnd()), kMaxRows, m_items, GetHwnd(), !forced, images);
    m_popup->SetOwner(GetHwnd());
    m_current = -1;
}

void CCustomCombobox::MoveToCurrent() {
    if (m_current < 0 || size_t(m_current) >= m_items.size() || !m_popup->IsWindow() ||
        !m_popup->IsCapturing()) {
        return;
    }
    const int64_t before = m_popup->GetSelection();
    // Moves of the owner: the popup takes them as browsing, never as a choice.
    for (size_t guard = m_items.size() + 1; m_popup->GetSelection() < m_current && guard; --guard) {
        m_popup->SelectNext();
    }
    for (size_t guard = m_items.size() + 1; m_popup->GetSelection() > m_current && guard; --guard) {
        m_popup->SelectPrevious();
    }
    if (m_popup->GetSelection() != before) {
        Notify(plat::CBN_SELCHANGE);
    }
}

void CCustomCombobox::Notify(uint16_t code) {
    const plat::Hwnd hwnd = GetHwnd();
    plat::SendMessage(plat::GetParent(hwnd), plat::WM_COMMAND,
                      plat::MakeWParam(plat::GetDlgCtrlID(hwnd), code), hwnd.ToLParam());
}

void CCustomCombobox::SendEditNotify(int32_t code) {
    plat::NotifyHeader header;
    header.hwndFrom = m_edit.GetHwnd();
    header.idFrom = uintptr_t(kEditId);
    header.code = code;
    plat::SendMessage(GetHwnd(), plat::WM_NOTIFY, plat::WParam(kEditId), plat::PackPointer(&header));
}

plat::Rect CCustomCombobox::ButtonRect() const {
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    return {std::max(client.left, client.right - m_buttonWidth), client.top, client.right, client.bottom};
}

void CCustomCombobox::LayoutEdit() {
    if (!m_edit.IsWindow()) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t x = client.left + Scaled(1);
    const int32_t width = std::max(0, client.right - x - Scaled(18));
    int32_t top = client.top;
    int32_t height = client.Height();
    if (m_textHeight > 0) {
        height = m_textHeight;
        top = client.top + (client.Height() - m_textHeight) / 2;
    }
    plat::MoveWindow(m_edit.GetHwnd(), x, top, width, height, true);
}

void CCustomCombobox::Paint(plat::DeviceContext& target) {
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Rect client = plat::GetClientRect(hwnd);
    if (client.IsEmpty()) {
        return;
    }
    plat::DeviceContext* dc = plat::CreateCompatibleDC(&target);
    if (!dc) {
        return;
    }
    const plat::HBitmap bitmap = plat::CreateCompatibleBitmap(&target, client.Width(), client.Height());
    const plat::HBitmap oldBitmap = dc->SelectObject(bitmap);
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    dc->FillSolidRect(client, colors[ThemeColors::windowBack].GetColor());
    dc->FrameRect(client, colors[ThemeColors::windowText].GetBrush());
    const plat::Rect button = ButtonRect();
    if (m_hot) {
        dc->FillSolidRect(HotRect(button), colors[ThemeColors::disabledText].GetColor());
    }
    const bool enabled = plat::IsWindowEnabled(hwnd);
    const plat::HPen oldPen =
        dc->SelectObject(colors[enabled ? ThemeColors::scrollArrow : ThemeColors::disabledText].GetPen());
    dc->MoveToEx(button.left, button.top, nullptr);
    dc->LineTo(button.left, button.bottom);
    const int32_t top = button.top + (button.Height() - m_buttonWidth) / 2;
    DrawDirectionArrow(*dc, {button.left, top, button.left + m_buttonWidth, top + m_buttonWidth}, eArrowDown,
                       true);
    dc->SelectObject(oldPen);
    target.BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0, plat::SRCCOPY);
    dc->SelectObject(oldBitmap);
    plat::DeleteObject(bitmap);
    plat::DeleteDC(dc);
}

void CCustomCombobox::OnTextChanged() {
    Notify(plat::CBN_EDITCHANGE);
    ShowSuggestions(false);
    if (!m_deleting) {
        plat::SetFocus(m_edit.GetHwnd());
    }
    m_current = -1;
}

plat::LResult CCustomCombobox::OnEditNotify(int32_t code) {
    const auto last = int32_t(m_items.size()) - 1;
    const int32_t page = m_popup->IsWindow() && !m_popup->Layout().panes.empty()
                             ? std::max(1, m_popup->Layout().panes[0].visibleLines)
                             : 1;
    switch (code) {
        case kEditDown:
            m_current = std::min(m_current + 1, last);
            MoveToCurrent();
            return 0;
        case kEditPageDown:
            m_current = std::min(m_current + page, last);
            MoveToCurrent();
            return 0;
        case kEditUp:
            m_current = std::clamp(m_current - 1, 0, std::max(last, 0));
            MoveToCurrent();
            return 0;
        case kEditPageUp:
            m_current = std::max(m_current - page, 0);
            MoveToCurrent();
            return 0;
        case kEditAltDown:
            ShowSuggestions(false);
            return 0;
        case kEditTaken:
            Notify(kSuggestionTaken);
            ShowSuggestions(false);
            return 0;
        case kEditLostFocus:
            // The focus stays within the box when it went to the edit, the frame or the popup.
            if (m_focusPeer != m_edit.GetHwnd() && m_focusPeer != GetHwnd() &&
                !(m_popup->IsWindow() && m_focusPeer == m_popup->GetHwnd())) {
                DropPopup();
            }
            return 0;
        case kEditConfirmed:
            ClosePopup();
            return 0;
        case kEditHasSelection:
            return m_popup->IsWindow() && m_popup->GetSelection() >= 0 ? 1 : 0;
        case kEditTakeSelection:
            if (m_popup->IsWindow() && m_popup->GetSelection() >= 0) {
                SetText(m_popup->GetSelectedText(), true);
            }
            return 0;
        case kEditConfirmText:
            Notify(plat::CBN_SELENDOK);
            return 0;
        default:
            return 0;
    }
}

void CCustomCombobox::OnPopupNotify(const SuggestNotify& notify) {
    const bool saved = m_inNotify;
    m_inNotify = true;
    if (notify.action == SuggestNotify::kChosen) {
        m_current = int32_t(notify.index);
        const std::u16string text = notify.text ? notify.text : u"";
        SetText(text, true);
        plat::SetFocus(m_edit.GetHwnd());
        ClosePopup();
        const auto end = plat::WParam(plat::GetWindowTextLength(m_edit.GetHwnd()));
        plat::SendMessage(m_edit.GetHwnd(), plat::EM_SETSEL, end, plat::LParam(end));
        Notify(plat::CBN_SELENDOK);
    } else if (notify.action == SuggestNotify::kNavigated) {
        Notify(plat::CBN_SELCHANGE);
    }
    m_inNotify = saved;
}

bool CCustomCombobox::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using namespace plat;
    if (mapId == kEditMap) {
        return ProcessEditMessage(hwnd, msg, wParam, lParam, result);
    }
    if (mapId != 0) {
        return false;
    }
    result = 0;
    switch (msg) {
        case WM_CREATE:
        case WM_DESTROY:
        case WM_CLOSE:
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SIZE:
            LayoutEdit();
            return true;
        case WM_PAINT: {
            PaintStruct ps;
            if (DeviceContext* dc = BeginPaint(hwnd, &ps)) {
                Paint(*dc);
                EndPaint(hwnd, &ps);
            }
            return true;
        }
        case WM_MOUSEMOVE: {
            const bool hot = PtInRect(ButtonRect(), UnpackPoint(lParam));
            if (hot != m_hot) {
                m_hot = hot;
                const Rect button = ButtonRect();
                InvalidateRect(hwnd, &button, false);
                UpdateWindow(hwnd);
                TrackMouseEventInfo track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd;
                TrackMouseEvent(track);
            }
            return true;
        }
        case WM_MOUSELEAVE: {
            m_hot = false;
            const Rect button = ButtonRect();
            InvalidateRect(hwnd, &button, false);
            UpdateWindow(hwnd);
            TrackMouseEventInfo track;
            track.dwFlags = TME_LEAVE | TME_CANCEL;
            track.hwndTrack = hwnd;
            TrackMouseEvent(track);
            return true;
        }
        case WM_LBUTTONDOWN:
            if (PtInRect(ButtonRect(), UnpackPoint(lParam))) {
                if (IsPopupOpen()) {
                    ClosePopup();
                } else {
                    Notify(CBN_DROPDOWN);
                    ShowSuggestions(true);
                }
            }
            return true;
        case WM_SETFOCUS: {
            const Hwnd from = Hwnd::FromParam(uintptr_t(wParam));
            const bool inside =
                from == m_edit.GetHwnd() || (m_popup->IsWindow() && from == m_popup->GetHwnd());
            plat::SetFocus(m_edit.GetHwnd());
            if (!inside) {
                Notify(CBN_SETFOCUS);
            }
            return true;
        }
        case WM_KILLFOCUS: {
            const Hwnd to = Hwnd::FromParam(uintptr_t(wParam));
            if (!m_inNotify && m_popup->IsWindow() && to != m_edit.GetHwnd() && to != m_popup->GetHwnd()) {
                DropPopup();
            }
            return true;
        }
        case WM_ENABLE:
            EnableWindow(m_edit.GetHwnd(), wParam != 0);
            ShowWindow(m_edit.GetHwnd(), wParam ? SW_SHOW : SW_HIDE);
            InvalidateRect(hwnd, nullptr, false);
            return true;
        case WM_CTLCOLOREDIT:
            result = SendMessage(GetParent(hwnd), msg, wParam, lParam);
            return true;
        case WM_COMMAND:
            if (Hwnd::FromParam(uintptr_t(lParam)) == m_edit.GetHwnd()) {
                switch (HiWord(wParam)) {
                    case EN_CHANGE:
                        if (!m_settingText && !m_inNotify) {
                            OnTextChanged();
                        }
                        return true;
                    case EN_SETFOCUS:
                    case EN_KILLFOCUS:
                        // A move between the edit, the frame and the popup is no focus change
                        // of the combo box.
                        if (m_focusPeer != hwnd &&
                            !(m_popup->IsWindow() && m_focusPeer == m_popup->GetHwnd())) {
                            Notify(HiWord(wParam) == EN_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
                        }
                        return true;
                    default:
                        return true;
                }
            }
            return false;
        case WM_NOTIFY: {
            const auto* header = UnpackPointer<const NotifyHeader>(lParam);
            if (!header) {
                return false;
            }
            if (m_popup->IsWindow() && header->hwndFrom == m_popup->GetHwnd()) {
                OnPopupNotify(*UnpackPointer<const SuggestNotify>(lParam));
                return true;
            }
            if (header->hwndFrom == m_edit.GetHwnd()) {
                const bool saved = m_inNotify;
                m_inNotify = true;
                result = OnEditNotify(header->code);
                m_inNotify = saved;
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

bool CCustomCombobox::ProcessEditMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                         plat::LParam lParam, plat::LResult& result) {
    using namespace plat;
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (uint32_t(wParam)) {
                case VK_BACK:
                case VK_DELETE:
                    m_deleting = true;
                    return false;
                case VK_TAB:
                    if (TailSelected()) {
                        const auto end = WParam(GetWindowTextLength(hwnd));
                        SendMessage(hwnd, EM_SETSEL, end, LParam(end));
                        result = 0;
                        return true;
                    }
                    return false;
                case VK_PRIOR:
                case VK_NEXT:
                case VK_UP:
                case VK_DOWN: {
                    const bool alt = msg == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
                    const uint32_t key = uint32_t(wParam);
                    SendEditNotify(key == VK_PRIOR  ? kEditPageUp
                                   : key == VK_NEXT ? kEditPageDown
                                   : key == VK_UP   ? kEditUp
                                   : alt            ? kEditAltDown
                                                    : kEditDown);
                    result = 0;
                    return true;
                }
                default:
                    m_deleting = false;
                    return false;
            }
        case WM_CHAR:
            // A single-line field takes neither: the keys have been acted on above.
            if (wParam == '\t' || wParam == '\r' || wParam == 27) {
                result = 0;
                return true;
            }
            return false;
        case WM_GETDLGCODE: {
            result = DLGC_WANTALLKEYS;
            const auto* pending = UnpackPointer<const Msg>(lParam);
            if (!pending || pending->message != WM_KEYDOWN) {
                return true;
            }
            const auto key = uint32_t(pending->wParam);
            const auto hasSelection = [&] {
                NotifyHeader header{hwnd, uintptr_t(kEditId), kEditHasSelection};
                return SendMessage(GetHwnd(), WM_NOTIFY, WParam(kEditId), PackPointer(&header)) != 0;
            };
            if (key == VK_TAB || key == VK_RETURN) {
                if (hasSelection()) {
                    SendEditNotify(kEditTakeSelection);
                    SendEditNotify(kEditTaken);
                    return true;
                }
                if (key == VK_TAB && TailSelected()) {
                    const auto end = WParam(GetWindowTextLength(hwnd));
                    SendMessage(hwnd, EM_SETSEL, end, LParam(end));
                    SendEditNotify(kEditTaken);
                    return true;
                }
                SendEditNotify(kEditConfirmed);
                SendEditNotify(kEditConfirmText);
                result = 0;
                return true;
            }
            if (key == VK_ESCAPE) {
                result = 0;
            }
            return true;
        }
        case WM_SETFOCUS:
            m_focusPeer = Hwnd::FromParam(uintptr_t(wParam));
            SendEditNotify(kEditGotFocus);
            return false;
        case WM_KILLFOCUS:
            m_focusPeer = Hwnd::FromParam(uintptr_t(wParam));
            SendEditNotify(kEditLostFocus);
            return false;
        default:
            return false;
    }
}

}  // namespace vuna
