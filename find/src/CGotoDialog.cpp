/*
 * Runs a small modal prompt for a line number or position and leaves the answer in three readings.
 * MakeTemplate builds the window, OnInitDialog fills in the texts, placement and layout, and
 * OnCloseCmd reads the edit field before the dialog ends. The same text is kept raw, parsed as a
 * number and parsed as a time, so the caller picks the reading that fits. ProcessWindowMessage
 * ties these steps to the window messages and passes the rest to the layout and the base class.
 */
#include "find/CGotoDialog.h"

#include <algorithm>
#include <limits>

#include "engine/TimestampFormat.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// Tried in this order: the longest first, so that a shorter one never takes the start of a
// longer stamp.
constexpr const char16_t* kTimePatterns[] = {u"hh:mm:ss.lll.iii", u"hh:mm:ss.lll", u"hh:mm:ss", u"hh:mm"};

// Returns the value of a hexadecimal digit, or -1 for another character; the caller still has to
// reject values that are too large for its base.
int32_t DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

CGotoDialog::CGotoDialog() : CCtlColored<plat::Dialog>(MakeTemplate()) {}

CGotoDialog::~CGotoDialog() = default;

plat::DialogTemplate CGotoDialog::MakeTemplate() {
    plat::DialogTemplate t = plat::DialogTemplate::Popup(
        u"Goto line / position", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 332, 108);
    // The label stands directly before the edit so that its & mnemonic leads to the edit.
    // OnInitDialog replaces the caption and the label text with m_title and m_label.
    t.AddItem(u"Static", u"&Line number: ", kLabel, 0, plat::Rect::FromSize(11, 9, 53, 8));
    t.AddItem(u"Edit", u"", kEdit, plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_AUTOHSCROLL,
              plat::Rect::FromSize(66, 7, 101, 12));
    t.AddItem(u"Button", u"OK", kOk, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
              plat::Rect::FromSize(62, 34, 50, 12));
    t.AddItem(u"Button", u"Cancel", kCancel, plat::WS_TABSTOP | plat::BS_PUSHBUTTON,
              plat::Rect::FromSize(117, 34, 50, 12));
    return t;
}

// Reads digits up to the first character that is none in the chosen base; no digits give 0. The
// base is 16 after "$" or "0x", so "$10" and "0x10" both give 16.
uint64_t CGotoDialog::ParseNumber(std::u16string_view text) {
    bool hex = false;
    if (!text.empty() && text.front() == u'$') {
        hex = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        hex = true;
        text.remove_prefix(2);
    } else {
        // Without a prefix, one letter from a to f anywhere in the text makes the whole number
        // hexadecimal: "1f" gives 31, while "10" stays ten.
        hex = std::any_of(text.begin(), text.end(),
                          [](char16_t c) { return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); });
    }
    const uint64_t base = hex ? 16 : 10;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    bool saturated = false;
    for (const char16_t c : text) {
        const int32_t digit = DigitValue(c);
        if (digit < 0 || uint64_t(digit) >= base) break;
        if (saturated) continue;
        // Tests before multiplying, so the product can't wrap. For 18446744073709551616 the value
        // before the last digit is 1844674407370955161, above (kMax - 6) / 10 =
        // 1844674407370955160, and the result stays at kMax.
        if (value > (kMax - uint64_t(digit)) / base) {
            saturated = true;
            value = kMax;
            continue;
        }
        value = value * base + uint64_t(digit);
    }
    return value;
}

// Returns the first pattern's value that matches at the very start of the text, or -1 when none
// does. A stamp found further in doesn't count.
int64_t CGotoDialog::ParseTime(std::u16string_view text) {
    // The view need not end in a null, and the copy keeps both pointers valid through the loop.
    const std::u16string owned(text);
    const char16_t* begin = owned.c_str();
    const char16_t* end = begin + owned.size();
    for (const char16_t* pattern : kTimePatterns) {
        TimestampFormat<char16_t> format;
        format.Parse(pattern);
        int64_t value = -1;
        if (FindTimestampW(format, begin, end, &value, nullptr) == begin) return value;
    }
    return -1;
}

void CGotoDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont()) {
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    }
    plat::SetWindowText(hwnd, m_title);
    plat::SetDlgItemText(hwnd, kLabel, m_label);
    // Rules are cleared before they are added, so a repeated initialisation doesn't pile them up;
    // InitializeLayout comes after the last one.
    ClearRules();
    AddButtonRowRules();
    AddRule({kEdit, 0, 5, -8, 0, {}});
    // The placement first: it may cut the dialog into the main window, which the minimum
    // tracking size taken by the layout would refuse afterwards.
    ApplyPlacement();
    InitializeLayout();
    m_edit = plat::GetDlgItem(hwnd, kEdit);
}

void CGotoDialog::ApplyPlacement() {
    const plat::Hwnd hwnd = GetHwnd();
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreDialogPlacement(hwnd, kPlacementName, main);
}

// OK and Cancel both come through here and both store the text; the id given to EndDialog is what
// tells the caller which it was. The controls and the window rectangle are read before EndDialog.
void CGotoDialog::OnCloseCmd(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    m_text = plat::GetWindowText(plat::GetDlgItem(hwnd, kEdit));
    m_number = ParseNumber(m_text);
    m_time = ParseTime(m_text);
    if (const plat::Hwnd main = plat::GetParent(hwnd)) StoreDialogPlacement(hwnd, kPlacementName, main);
    plat::EndDialog(hwnd, id);
}

bool CGotoDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Message maps other than the main one belong to the base class.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        if (id == kOk || id == kCancel) {
            OnCloseCmd(id);
            result = 0;
            return true;
        }
    }
    // A move only hides the tip; the message still goes on to the layout and the base class.
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
