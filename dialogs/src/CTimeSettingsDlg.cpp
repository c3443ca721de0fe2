#include "dialogs/CTimeSettingsDlg.h"

#include <array>
#include <cstdio>
#include <vector>

#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/FormatTimeOffset.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// The radio buttons with the kind each stands for, in the order the kind is looked for.
struct Kind {
    int32_t id;
    int32_t type;
};
constexpr std::array<Kind, 4> kKinds{{{CTimeSettingsDlg::kOriginal, 0},
                                      {CTimeSettingsDlg::kUtcToLocal, 2},
                                      {CTimeSettingsDlg::kLocalToUtc, 3},
                                      {CTimeSettingsDlg::kAddOffset, 1}}};

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t at) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) return parts;
        start = end + 1;
    }
}

// Leading blanks, then digits up to the first other character; false past 64 bits.
bool ReadDecimal(std::u16string_view text, int64_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (__builtin_mul_overflow(value, int64_t(10), &value) ||
            __builtin_add_overflow(value, int64_t(text[i] - u'0'), &value))
            return false;
    }
    return true;
}

// a * unit + b, false on overflow.
bool AddScaled(int64_t& sum, int64_t a, int64_t unit) {
    int64_t scaled = 0;
    return !__builtin_mul_overflow(a, unit, &scaled) && !__builtin_add_overflow(sum, scaled, &sum);
}

constexpr int64_t kSecond = 1000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

}  // namespace

plat::DialogTemplate CTimeSettingsDlg::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Time offset settings", plat::WS_THICKFRAME, 475, 192);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    const uint32_t radio = plat::WS_TABSTOP | plat::BS_AUTORADIOBUTTON | plat::BS_NOTIFY;
    const uint32_t check = plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX | plat::BS_NOTIFY;
    t.items = {
        {u"Button", u"Use &original ", kOriginal, radio | plat::WS_GROUP, 0, at(7, 7, 55, 10), {}},
        {u"Button", u"&UTC to local", kUtcToLocal, radio, 0, at(7, 22, 108, 10), {}},
        {u"Button", u"&Local to UTC", kLocalToUtc, radio, 0, at(7, 36, 109, 10), {}},
        {u"Button", u"&Add time offset (e.g. +02:30)", kAddOffset, radio, 0, at(7, 48, 112, 10), {}},
        {u"Edit",
         u"",
         kOffsetEdit,
         plat::WS_TABSTOP | plat::ES_AUTOHSCROLL | plat::WS_GROUP,
         0,
         at(125, 34, 93, 12),
         {}},
        {u"Button", u"&Show changed timestamps", kShowChanged, check, 0, at(7, 67, 101, 10), {}},
        {u"Static",
         u"Apply this to all files matching: ",
         kApplyLabel,
         plat::WS_DISABLED,
         0,
         at(7, 82, 108, 8),
         {}},
        {u"Edit", u"", kApplyPattern, plat::ES_AUTOHSCROLL | plat::WS_DISABLED, 0, at(140, 79, 137, 14), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(260, 109, 50, 12), {}},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         at(203, 109, 50, 12),
         {}},
        {u"Button", u"Help", kHelp, plat::WS_TABSTOP, 0, at(7, 109, 56, 12), {}},
        {u"Button",
         u"&Change timestamps in clipboard copy",
         kCopyChanged,
         check,
         0,
         at(112, 66, 180, 10),
         {}},
        {u"Button", u"Pick lines...", kPickLines, plat::WS_TABSTOP, 0, at(146, 109, 50, 12), {}},
    };
    return t;
}

CTimeSettingsDlg::CTimeSettingsDlg(CITimeSettings settings)
    : CToolDialog(MakeTemplate(), kPlacementName), m_settings(std::move(settings)) {}

bool CTimeSettingsDlg::ParseOffset(std::u16string_view text, std::optional<int64_t>& offset) {
    offset.reset();
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    if (text.empty()) return true;
    const bool negative = text.front() == u'-';
    for (const char16_t sign : {u'-', u'+'}) {
        while (!text.empty() && text.front() == sign) text.remove_prefix(1);
        while (!text.empty() && text.back() == sign) text.remove_suffix(1);
    }
    const std::vector<std::u16string_view> dotted = Split(text, u'.');
    if (dotted.size() >= 3) return false;
    int64_t fraction = 0;
    if (dotted.size() == 2) {
        std::u16string digits(dotted[1]);
        if (digits.size() < 6) digits.append(6 - digits.size(), u'0');
        if (!ReadDecimal(digits, fraction)) return false;
    }
    const std::vector<std::u16string_view> parts = Split(dotted[0], u':');
    std::array<int64_t, 3> n{};
    for (size_t i = 0; i < parts.size() && i < n.size(); ++i)
        if (!ReadDecimal(parts[i], n[i])) return false;
    int64_t value = 0;
    bool ok = true;
    switch (parts.size()) {
        case 1:
            ok = fraction != 0 ? AddScaled(value, n[0], kSecond) : AddScaled(value, n[0], kHour);
            break;
        case 2:
            ok = fraction != 0 ? AddScaled(value, n[0], kMinute) && AddScaled(value, n[1], kSecond)
                               : AddScaled(value, n[0], kHour) && AddScaled(value, n[1], kMinute);
            break;
        case 3:
            ok = AddScaled(value, n[0], kHour) && AddScaled(value, n[1], kMinute) &&
                 AddScaled(value, n[2], kSecond);
            break;
        default:
            // Four or more parts: only a fraction counts.
            break;
    }
    if (!ok || __builtin_add_overflow(value, fraction, &value)) return false;
    offset = negative ? -value : value;
    return true;
}

int32_t CTimeSettingsDlg::ZoneBiasAt(std::time_t when) {
    // TZ may have changed since the last call.
    ::tzset();
    struct tm local {};
    if (::localtime_r(&when, &local) == nullptr) return 0;
    return int32_t(-local.tm_gmtoff / 60);
}

std::u16string CTimeSettingsDlg::ZoneCaption(const std::u16string& caption, int32_t bias, bool opposite) {
    const int32_t magnitude = bias < 0 ? -bias : bias;
    const bool plus = (bias < 0) != opposite;
    char text[32];
    std::snprintf(text, sizeof text, " (%s%02d:%02d)", plus ? "+" : "-", magnitude / 60, magnitude % 60);
    return caption + Orvik::fromUtf8(text);
}

void CTimeSettingsDlg::CheckKind(int32_t radio) {
    const plat::Hwnd hwnd = GetHwnd();
    for (const int32_t id : {kAddOffset, kOriginal, kUtcToLocal, kLocalToUtc})
        plat::CheckDlgButton(hwnd, id, uint32_t(id == radio ? plat::BST_CHECKED : plat::BST_UNCHECKED));
}

void CTimeSettingsDlg::OnInit() {
    const plat::Hwnd hwnd = GetHwnd();
    if (ViewHost* host = GetViewHost(); host && m_settings.get()) {
        TimeOffsetPickState& pick = host->TimeOffsetPick();
        if (pick.countdown < 0) {
            // The first pick is in the second element.
            m_settings.setTimeOffset(pick.times[1] - pick.times[0]);
            m_settings.setTimeOffsetType(1);
            pick.countdown = 0;
        }
    }
    const int32_t bias = ZoneBiasAt(clock != 0 ? clock : std::time(nullptr));
    SetItemText(kUtcToLocal, ZoneCaption(ItemText(kUtcToLocal), bias, false));
    SetItemText(kLocalToUtc, ZoneCaption(ItemText(kLocalToUtc), bias, true));

    const int32_t s8 = ResizableDialog::ScaleVertical(8);
    AddRule({kOriginal, 0, 20, s8, 0, {}});
    AddRule({kOriginal, 0, 14, s8, 0, {}});
    int32_t previous = kOriginal;
    for (const int32_t id : {kUtcToLocal, kLocalToUtc, kAddOffset, kShowChanged, kApplyLabel}) {
        AddRule({id, previous, 2, 0, 0, {}});
        AddRule({id, previous, 15, s8, 0, {}});
        previous = id;
    }
    const auto beside = [&](int32_t control, int32_t label) {
        AddRule({control, label, 21, s8, 0, {}});
        AddRule({control, label, 26, 0, 0, {}});
    };
    beside(kOffsetEdit, kAddOffset);
    beside(kApplyPattern, kApplyLabel);
    AddRule({kApplyPattern, kOffsetEdit, 2, 0, 0, {}});
    AddRule({kApplyPattern, 0, 5, -s8, 0, {}});
    beside(kCopyChanged, kShowChanged);
    AddRule({kCopyChanged, kOffsetEdit, 20, 0, 0, {}});
    AddButtonRowRules(kPickLines);

    if (m_settings.get()) {
        SetItemText(kOffsetEdit, FormatTimeOffset(m_settings.getTimeOffset()));
        const int32_t type = m_settings.getTimeOffsetType();
        int32_t radio = kOriginal;
        for (const Kind& kind : kKinds)
            if (kind.type == type && type >= 1 && type <= 3) radio = kind.id;
        CheckKind(radio);
        plat::CheckDlgButton(hwnd, kShowChanged, m_settings.getShowChangedTimestamps() ? 1 : 0);
        plat::CheckDlgButton(hwnd, kCopyChanged, m_settings.getCopyChangedTimestamps() ? 1 : 0);
    } else {
        CheckKind(kOriginal);
    }
}

bool CTimeSettingsDlg::OnCommand(int32_t id, uint16_t code) {
    if (id == kPickLines) {
        OnCloseCmd(id);
        return true;
    }
    if (code == plat::BN_DOUBLECLICKED && (id == kOriginal || id == kUtcToLocal || id == kLocalToUtc ||
                                           id == kAddOffset || id == kShowChanged)) {
        // The click before the double click has already checked the button.
        OnCloseCmd(plat::IDOK);
        return true;
    }
    if (id == kHelp) {
        if (showHelpTopic) showHelpTopic(kHelpTopic);
        return true;
    }
    if (code == plat::EN_CHANGE) {
        CheckKind(kAddOffset);
        return true;
    }
    return false;
}

void CTimeSettingsDlg::OnCloseCmd(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (m_settings.get() && id == plat::IDOK) {
        int32_t type = 0;
        for (const Kind& kind : kKinds) {
            if (plat::IsDlgButtonChecked(hwnd, kind.id) == plat::BST_CHECKED) {
                type = kind.type;
                break;
            }
        }
        m_settings.setTimeOffsetType(type);
        m_settings.setShowChangedTimestamps(plat::IsDlgButtonChecked(hwnd, kShowChanged) ==
                                            plat::BST_CHECKED);
        m_settings.setCopyChangedTimestamps(plat::IsDlgButtonChecked(hwnd, kCopyChanged) ==
                                            plat::BST_CHECKED);
        std::optional<int64_t> offset;
        if (ParseOffset(ItemText(kOffsetEdit), offset) && offset) m_settings.setTimeOffset(*offset);
    } else if (m_settings.get() && id == kPickLines) {
        m_settings.setTimeOffsetType(0);
    }
    EndWith(id);
}

}  // namespace vuna
