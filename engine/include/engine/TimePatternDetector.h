#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/PatternItemList.h"

namespace vuna {

class VirtualLineFile;

// One numeric field of a time stamp: per column (offset in characters from the line start), how
// many standalone digit runs of its width fall inside or outside its value range.
class DigitFieldDetector {
public:
    DigitFieldDetector(std::int32_t digits, std::int32_t minimum, std::int32_t maximum);

    // Counts the runs of the line. A run is standalone when neither neighbour is a digit, when it
    // starts the line, or always for 3 digits (a fraction written right after other digits).
    void ScanLine(const std::u16string& line);
    // Keeps the in-range columns seen in at least a tenth of the lines up to lastLine and in at
    // least 95 % of the best column's count; rising and out-of-range keep only those columns.
    void PruneColumns(std::int64_t lastLine);
    // Whether this field has a column where a field starting at column (2 digits and a
    // separator before) would be followed by it.
    bool FollowsAt(std::int32_t column) const;

    std::int32_t Digits() const { return m_digits; }
    const std::map<std::int32_t, std::int64_t>& InRange() const { return m_inRange; }
    const std::map<std::int32_t, std::int64_t>& Rising() const { return m_rising; }
    const std::map<std::int32_t, std::int64_t>& OutOfRange() const { return m_outOfRange; }

private:
    std::map<std::int32_t, std::int64_t> m_inRange;
    std::map<std::int32_t, std::int64_t> m_rising;
    std::map<std::int32_t, std::int64_t> m_outOfRange;
    std::map<std::int32_t, std::int32_t> m_last;
    std::int32_t m_minimum;
    std::int32_t m_maximum;
    std::int32_t m_digits;
    PatternItemList16 m_pattern;  // finds the next run of m_digits digits; made on first use
    bool m_compiled = false;
};

// Proposes a time-stamp pattern for a file that has none, from its first 10,000 lines: numeric
// fields standing at the same column in most lines give a pattern text (such as
// "YYYY-MM-DD hh:mm:ss.lll"), kept only when it parses enough of the lines and their times rise.
// Local to one call on the asking thread; reads the file through GetLine.
class TimePatternDetector {
public:
    static constexpr std::int64_t kMaxLines = 10000;

    // The numeric fields, in the order of the detectors.
    enum Field { kYear, kYear2, kMonth, kDay, kHour, kMinute, kSecond, kMilli, kMicro, kSeven, kFieldCount };

    // The year ranges follow the current UTC year.
    TimePatternDetector();
    // The same with the year given (for a fixed calendar).
    explicit TimePatternDetector(std::int32_t currentYear);

    // The proposed pattern, or an empty text.
    std::u16string Detect(VirtualLineFile& file);

    // Of the last Detect: the highest line scanned (0 when none), and how many lines before it
    // the result parses with a time.
    std::int64_t LastLineScanned() const { return m_lastLine; }
    std::int64_t ParsedLines() const { return m_parsedLines; }

private:
    void PruneColumns();
    std::int32_t CountTwoDigitColumns() const;
    std::set<std::int32_t> CandidateLayouts() const;
    std::u16string FindPattern(VirtualLineFile& file);
    bool BuildPattern(VirtualLineFile& file, std::int32_t layout);
    // The chosen column of the field, or -1 when none is free; marks its columns used.
    std::int32_t PickColumn(Field field, std::set<std::int32_t>& used) const;
    bool VerifyPattern(VirtualLineFile& file);
    bool Kept(Field field) const { return !m_fields[field].InRange().empty(); }

    DigitFieldDetector m_fields[kFieldCount];
    std::u16string m_result;
    std::int64_t m_lastLine = 0;
    std::int64_t m_parsedLines = 0;
};

}  // namespace vuna
