/*
 * Asks for a range of delta times in seconds and leaves it in minDelta and maxDelta as whole
 * microseconds. OnInit fills the two edit boxes from the recent settings; OnCloseCmd reads them
 * back, puts them in order and remembers them before the dialog ends. A negative bound stands for
 * an empty box in both directions: ReadBound gives -1 for empty text, and OnInit leaves the box
 * blank for a negative value.
 */
#include "dialogs/CDeltaTimeDialog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Styles.h"

namespace vuna {
plat::DialogTemplate CDeltaTimeDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Find delta times in range", plat::WS_CLIPCHILDREN, 238, 64);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Static", u"&From (min time in seconds)", 1028, 0, 0, at(7, 9, 140, 8), {}},
        {u"Edit", u"", kFromId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(150, 7, 81, 12), {}},
        {u"Static", u"&To (max time in seconds, any if empty):", 1029, 0, 0, at(7, 25, 140, 8), {}},
        {u"Edit", u"", kToId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(150, 23, 81, 12), {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(125, 45, 50, 12), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(181, 45, 50, 12), {}},
    };
    return t;
}

CDeltaTimeDialog::CDeltaTimeDialog() : CToolDialog(MakeTemplate(), kPlacementName) {}

std::u16string CDeltaTimeDialog::FormatSeconds(double value, int32_t decimals) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // failure; the clamp to 0..511 keeps the copy inside text.
    std::string s(text, size_t(std::max(0, std::min(n, int(sizeof text) - 1))));
    // Zeros are cut only when there is a decimal point: 0.100000 becomes 0.1 and 5.000000 becomes
    // 5, while 100 printed without decimals keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return Orvik::fromUtf8(s);
}

int64_t CDeltaTimeDialog::ReadBound(std::u16string_view text) {
    if (text.empty()) return -1;
    std::string narrow = Orvik::toUtf8(std::u16string(text));
    size_t start = narrow.find_first_not_of(" \t\r\n");
    // Text of blanks alone counts as 0, not as the open bound -1.
    if (start == std::string::npos) return 0;
    // from_chars takes no plus sign; the runtime's conversion does.
    if (narrow[start] == '+') ++start;
    double seconds = 0;
    const char* begin = narrow.data() + start;
    const auto [end, ec] = std::from_chars(begin, narrow.data() + narrow.size(), seconds);
    if (end == begin) return 0;
    if (ec == std::errc::result_out_of_range) seconds = begin[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    if (std::isnan(seconds)) return 0;
    // Fractions of a microsecond are cut toward zero: 1.5 gives 1500000 and 0.0000019 gives 1.
    const double micro = std::trunc(seconds * 1000000.0);
    // 2^63 is exact as a double; anything at or past it is held at the end of the range.
    if (micro >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (micro <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(micro);
}

void CDeltaTimeDialog::OnInit() {
    AddButtonRowRules();
    AddRule({kFromId, 0, 5, -ResizableDialog::ScaleVertical(8), 0, {}});
    AddRule({kToId, 0, 5, -ResizableDialog::ScaleVertical(8), 0, {}});
    const CIRecentSettings recent = RecentSettings();
    const double from = recent.get() ? recent.getLastDeltaMin() : 0.1;
    const double to = recent.get() ? recent.getLastDeltaMax() : -1.0;
    if (from >= 0) SetItemText(kFromId, FormatSeconds(from, 6));
    if (to >= 0) SetItemText(kToId, FormatSeconds(to, 6));
}

void CDeltaTimeDialog::OnCloseCmd(int32_t id) {
    minDelta = ReadBound(ItemText(kFromId));
    maxDelta = ReadBound(ItemText(kToId));
    // Reversed input such as 5 and 2 is swapped. An empty upper bound is -1 and must stay where it
    // is, or From 0.1 without a limit would turn into the range -1 to 100000.
    if (maxDelta >= 0 && maxDelta < minDelta) std::swap(minDelta, maxDelta);
    // Cancel remembers what was typed as well.
    CIRecentSettings recent = RecentSettings();
    if (recent.get()) {
        recent.setLastDeltaMin(double(minDelta) / 1000000.0);
        // An empty box is stored as -0.000001, which is still negative, so OnInit shows it blank
        // again next time.
        recent.setLastDeltaMax(double(maxDelta) / 1000000.0);
    }
    EndWith(id);
}

}  // namespace vuna
