#include "engine/TimePatternDetector.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/LineDisplayText.h"
#include "engine/internal/SimplePatternMatcher.h"
#include "engine/TimestampFormat.h"
#include "engine/ValueExtractionPattern.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters the pattern language reads as fields: a line's own character of this kind cannot be
// written into a pattern as a literal.
bool isFieldLetter(char16_t c) {
    return std::u16string_view(u"YMDhmsliZ").find(c) != std::u16string_view::npos;
}

std::int32_t utcYear() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return parts.tm_year + 1900;
}

using Field = TimePatternDetector::Field;
using enum TimePatternDetector::Field;

// The fields of each layout in placing order; layout 8 and 9 add their fraction afterwards.
struct Layout {
    std::int32_t number;
    std::vector<Field> fields;
};
const Layout kLayouts[] = {
    {1, {kHour, kMinute, kSecond}},
    {2, {kHour, kMinute, kSecond, kMilli}},
    {3, {kYear2, kMonth, kDay, kHour, kMinute}},
    {4, {kYear, kMonth, kDay, kHour, kMinute}},
    {5, {kYear2, kMonth, kDay, kHour, kMinute, kSecond}},
    {6, {kYear, kMonth, kDay, kHour, kMinute, kSecond}},
    {7, {kYear2, kMonth, kDay, kHour, kMinute, kSecond, kMilli, kMicro, kSeven}},
    {8, {kYear, kMonth, kDay, kHour, kMinute, kSecond}},
    {9, {kYear, kMonth, kDay, kHour, kMinute, kSecond}},
};

const char16_t kFieldLetter[] = {u'Y', u'Y', u'M', u'D', u'h', u'm', u's', u'l', u'i', u'i'};

}  // namespace

DigitFieldDetector::DigitFieldDetector(std::int32_t digits, std::int32_t minimum, std::int32_t maximum)
    : m_minimum(minimum), m_maximum(maximum), m_digits(digits) {}

void DigitFieldDetector::ScanLine(const std::u16string& line) {
    if (!m_compiled) {
        // A leading * makes the run float, so one match call finds the first run in the text.
        const std::u16string text = u"*[d" + Orvik::fromUtf8(std::to_string(m_digits)) + u"]";
        m_pattern =
            ValueExtractionPattern(text, Orvik::toUtf8(text), eMatchMode_SimplePatterns, true).GetSimple16();
        m_compiled = true;
    }
    if (m_pattern.items.size() < 2) return;
    const char16_t* begin = line.data();
    const char16_t* end = begin + line.size();
    PatternItem<char16_t>& run = m_pattern.items.back();
    const char16_t* from = begin;
    while (from < end && MatchSimplePattern(&m_pattern.items.front(), from, end)) {
        const char16_t* at = run.matchBegin;
        const char16_t* after = at + m_digits;
        from = after + 1;
        const bool standalone =
            m_digits == 3 || at == begin || (!isDigit(at[-1]) && (after == end || !isDigit(*after)));
        if (!standalone) continue;
        std::int32_t value = 0;
        for (const char16_t* p = at; p < after; ++p) value = value * 10 + (*p - u'0');
        const auto column = static_cast<std::int32_t>(at - begin);
        if (value < m_minimum || value > m_maximum) {
            ++m_outOfRange[column];
        } else {
            const auto last = m_last.find(column);
            if (value >= (last == m_last.end() ? 0 : last->second)) ++m_rising[column];
            ++m_inRange[column];
        }
        m_last[column] = value;
    }
}

void DigitFieldDetector::PruneColumns(std::int64_t lastLine) {
    std::int64_t best = 0;
    for (const auto& [column, count] : m_inRange) best = std::max(best, count);
    std::erase_if(m_inRange, [&](const auto& entry) {
        return entry.second < lastLine / 10 || entry.second < best * 95 / 100;
    });
    const auto notKept = [&](const auto& entry) { return !m_inRange.contains(entry.first); };
    std::erase_if(m_rising, notKept);
    std::erase_if(m_outOfRange, notKept);
}

bool DigitFieldDetector::FollowsAt(std::int32_t column) const { return m_inRange.contains(column + 3); }

TimePatternDetector::TimePatternDetector() : TimePatternDetector(utcYear()) {}

TimePatternDetector::TimePatternDetector(std::int32_t year)
    : m_fields{{4, year - 20, year + 2},
               {2, year % 100 - 20, year % 100 + 2},
               {2, 1, 12},
               {2, 1, 31},
               {2, 0, 23},
               {2, 0, 59},
               {2, 0, 59},
               {3, 0, 999},
               {6, 0, 999999},
               {7, 0, 9999999}} {}

std::u16string TimePatternDetector::Detect(VirtualLineFile& file) {
    m_result.clear();
    m_lastLine = 0;
    m_parsedLines = 0;
    std::u16string text;
    for (std::int64_t n = 0; n < kMaxLines && n < static_cast<std::int64_t>(file.GetLineCount()); ++n) {
        const LineRecord* line = file.GetLine(n);
        if (line == nullptr) continue;
        GetLineDisplayText(*line, text, 0);
        for (auto& field : m_fields) field.ScanLine(text);
        m_lastLine = n;
    }
    PruneColumns();
    return FindPattern(file);
}

void TimePatternDetector::PruneColumns() {
    for (auto& field : m_fields) field.PruneColumns(m_lastLine);
}

std::int32_t TimePatternDetector::CountTwoDigitColumns() const {
    std::set<std::int32_t> columns;
    for (Field f : {kYear2, kMonth, kDay, kHour, kMinute, kSecond})
        for (const auto& [column, count] : m_fields[f].InRange()) columns.insert(column);
    return static_cast<std::int32_t>(columns.size());
}

std::set<std::int32_t> TimePatternDetector::CandidateLayouts() const {
    const std::int32_t c = CountTwoDigitColumns();
    std::set<std::int32_t> layouts;
    if (Kept(kYear)) {
        if (c == 4) {
            layouts.insert(4);
        } else if (c >= 5) {
            layouts.insert(6);
            if (Kept(kMilli)) layouts.insert(8);
            if (Kept(kMicro) || Kept(kSeven)) layouts.insert(9);
        }
        return layouts;
    }
    if (c == 3)
        layouts.insert(1);
    else if (c == 5)
        layouts.insert(3);
    else if (c >= 6)
        layouts.insert(5);
    if (!layouts.empty() && Kept(kMilli)) layouts.insert(2);
    return layouts;
}

std::u16string TimePatternDetector::FindPattern(VirtualLineFile& file) {
    const std::set<std::int32_t> layouts = CandidateLayouts();
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout)
        if (BuildPattern(file, *layout)) return m_result;
    m_result.clear();
    m_parsedLines = 0;
    return m_result;
}

std::int32_t TimePatternDetector::PickColumn(Field field, std::set<std::int32_t>& used) const {
    std::int32_t chosen = -1;
    std::int64_t best = 0;
    for (const auto& [column, count] : m_fields[field].InRange())
        if (!used.contains(column) && count > best) {
            chosen = column;
            best = count;
        }
    if (chosen < 0) return -1;
    for (std::int32_t c = chosen - 1; c <= chosen + m_fields[field].Digits(); ++c) used.insert(c);
    return chosen;
}

bool TimePatternDetector::BuildPattern(VirtualLineFile& file, std::int32_t layout) {
    const auto* entry = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [&](const Layout& l) { return l.number == layout; });
    if (entry == std::end(kLayouts)) return false;
    std::int32_t column[kFieldCount];
    std::fill(std::begin(column), std::end(column), -1);
    std::set<std::int32_t> used;
    for (Field f : entry->fields) column[f] = PickColumn(f, used);
    const std::int32_t second = column[kSecond];
    if (second >= 0 && layout == 8) {
        if (m_fields[kMilli].FollowsAt(second)) column[kMilli] = PickColumn(kMilli, used);
    } else if (second >= 0 && layout == 9) {
        for (Field f : {kSeven, kMicro, kMilli})
            if (m_fields[f].FollowsAt(second)) {
                column[f] = PickColumn(f, used);
                break;
            }
    }

    std::size_t size = 0;
    for (int f = 0; f < kFieldCount; ++f)
        if (column[f] >= 0) size = std::max(size, static_cast<std::size_t>(column[f] + m_fields[f].Digits()));
    std::u16string text(size, u'?');
    const auto write = [&](std::int32_t at, char16_t letter, std::int32_t count) {
        std::fill_n(text.begin() + at, count, letter);
    };
    for (Field f : {kYear, kYear2, kMonth, kDay, kHour, kMinute, kSecond})
        if (column[f] >= 0) write(column[f], kFieldLetter[f], m_fields[f].Digits());
    // The fraction is written as milliseconds and microseconds; a seventh digit stays a wildcard.
    for (Field f : {kSeven, kMicro, kMilli})
        if (column[f] >= 0) {
            write(column[f], u'l', 3);
            if (f != kMilli) write(column[f] + 3, u'i', 3);
            break;
        }
    text.erase(text.find_last_not_of(u'?') + 1);
    if (const std::size_t fields = text.find_first_not_of(u'?'); fields != std::u16string::npos && fields > 0)
        text.replace(0, fields, u"*");
    m_result = text;
    return VerifyPattern(file);
}

bool TimePatternDetector::VerifyPattern(VirtualLineFile& file) {
    const auto wildcards = static_cast<std::int64_t>(std::count(m_result.begin(), m_result.end(), u'?'));
    const auto others = static_cast<std::int64_t>(m_result.size()) - wildcards;
    if (m_result.empty() || wildcards > 2 * others / 3) return false;
    TimestampFormat<char16_t> format;
    format.Parse(m_result);
    const std::size_t skip = m_result.front() == u'*' ? 1 : 0;

    std::vector<std::int64_t> times;
    std::vector<std::u16string> prefixes;
    std::map<std::u16string, std::int64_t> separators;
    std::u16string text;
    for (std::int64_t n = 0; n < m_lastLine; ++n) {
        const LineRecord* line = file.GetLine(n);
        if (line == nullptr) continue;
        GetLineDisplayText(*line, text, 0);
        std::int64_t value = -1;
        const char16_t* at =
            FindTimestampW(format, text.c_str(), text.c_str() + text.size(), &value, nullptr);
        if (at == nullptr || value <= 0) continue;
        times.push_back(value);
        prefixes.emplace_back(text.c_str(), at);
        std::u16string separator;
        for (std::size_t k = skip; k < m_result.size(); ++k)
            if (m_result[k] == u'?') separator.push_back(at[k - skip]);
        ++separators[separator];
    }
    const auto count = static_cast<std::int64_t>(times.size());
    if (count < m_lastLine / 10) return false;
    // The first time rises from nothing, as a column's first value does while scanning.
    std::int64_t rising = 0;
    std::int64_t previous = 0;
    for (std::int64_t t : times) {
        if (t >= previous) ++rising;
        previous = t;
    }
    if (!separators.empty() && count * 90 / 100 < rising) {
        const auto common = std::find_if(separators.begin(), separators.end(),
                                         [&](const auto& s) { return count * 90 / 100 < s.second; });
        if (common != separators.end()) {
            // A field letter of the line would be read as a field: that place stays a wildcard.
            std::size_t next = 0;
            for (char16_t& c : m_result) {
                if (c != u'?' || next >= common->first.size()) continue;
                const char16_t own = common->first[next++];
                if (!isFieldLetter(own)) c = own;
            }
        }
        const bool samePrefix = std::all_of(prefixes.begin(), prefixes.end(),
                                            [&](const auto& p) { return p == prefixes.front(); });
        if (samePrefix && m_result.front() == u'*') {
            const std::u16string& prefix = prefixes.front();
            // Nor can a prefix holding field letters, or beginning with *, stand for itself.
            if (std::none_of(prefix.begin(), prefix.end(), isFieldLetter) &&
                (prefix.empty() || prefix.front() != u'*'))
                m_result.replace(0, 1, prefix);
        }
    }
    m_parsedLines = count;
    return rising >= count * 90 / 100;
}

}  // namespace vuna
