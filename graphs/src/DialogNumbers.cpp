/*
 * Converts between the text of dialog fields and numbers. Reading never reports an error: blanks
 * in front are skipped, text after the number is ignored, and text without a number gives 0.
 * Writing turns the number into text first and then sets the field.
 */
#include "graphs/DialogNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "platform/windows/Dialog.h"

namespace vuna {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

}  // namespace

// For example, " -12px" gives -12.
int32_t ParseDialogInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // The negative range is one larger, so -2147483648 can be read. Cutting to the limit after
    // each digit keeps the product far inside 64 bits, however many digits follow.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > limit) value = limit;
    }
    return int32_t(negative ? -value : value);
}

// " -1.5e3 m" becomes "1.5e3" and gives -1500. A comma ends the number, so "1,5" gives 1.
double ParseDialogDouble(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // Only the characters a decimal number can hold go to the conversion, as narrow text.
    std::string narrow;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool part =
            (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'-' || c == u'+';
        if (!part) break;
        narrow.push_back(char(c));
    }
    // A sign after the number's own sign is no number.
    if (narrow.empty() || narrow.front() == '-' || narrow.front() == '+') return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // Nothing was converted, as for "e5" or a lone point.
    if (end == narrow.data()) return 0.0;
    // from_chars leaves the value unchanged in this case, so it is set here: "1e999" gives
    // HUGE_VAL and "1e-999" gives 0.
    if (error == std::errc::result_out_of_range) {
        // The C library's answer: the largest value for an overflow, 0 for an underflow.
        value = narrow.find_first_of("eE") != std::string::npos && narrow.find("e-") == std::string::npos &&
                        narrow.find("E-") == std::string::npos
                    ? HUGE_VAL
                    : 0.0;
    }
    return negative ? -value : value;
}

// Rounds to 5 decimals and drops the zeros at the end: 2.5 is written as "2.5", 3 as "3" and
// 0.123456 as "0.12346", so reading a field back can give a slightly different value.
std::u16string FormatDialogDouble(double value) {
    // Large enough for the longest case: the largest double has 309 digits, plus sign, point and 5
    // decimals.
    char buffer[1024];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
    // Not-a-number and infinities have no decimals to cut.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // Small negative values round to this: -0.000001 becomes "-0.00000" and is cut to "-0".
    if (text == "-0") text = "0";
    return std::u16string(text.begin(), text.end());
}

// An empty field gives 0, the same as a typed 0.
int32_t GetDlgItemInteger(plat::Hwnd dialog, int32_t id) {
    return ParseDialogInteger(plat::GetDlgItemText(dialog, id));
}

double GetDlgItemDouble(plat::Hwnd dialog, int32_t id) {
    return ParseDialogDouble(plat::GetDlgItemText(dialog, id));
}

void SetDlgItemInteger(plat::Hwnd dialog, int32_t id, int32_t value) {
    const std::string text = std::to_string(value);
    plat::SetDlgItemText(dialog, id, std::u16string(text.begin(), text.end()));
}

void SetDlgItemDouble(plat::Hwnd dialog, int32_t id, double value) {
    plat::SetDlgItemText(dialog, id, FormatDialogDouble(value));
}

}  // namespace vuna
