#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/CallbackEvent.h"
#include "engine/LineDisplayText.h"

namespace vuna {

class VirtualLineFile;
struct LineRecord;
struct TreeListLayout;

// How far the rows of a tree-list show their lines: a row prepares the characters up to its right
// edge, and a line that goes on past what a row can ever show ends in the cut mark. The lengths of
// long lines are kept per line file, so that they are looked up once rather than on every paint.
class LongLineLengths {
public:
    // A row shows a line up to this many characters; what lies beyond is cut.
    static constexpr std::size_t kMaxShownUnits = kMaxDisplayUnits;
    static constexpr char16_t kCutMark[] = u" \u2026[cut]";
    // Never less is prepared than the start the colouring looks at, so that it sees the same text
    // wherever the row is scrolled to.
    static constexpr std::size_t kLeastRowUnits = 65536;
    // A record of a line shorter than this holds all of it; a longer one may be the line's start.
    static constexpr std::int64_t kWholeRecordUnits = 65536;

    // The most bytes the text of units characters comes from: four a unit in the widest
    // encodings, and a unit more for a surrogate pair cut in two.
    static constexpr std::int64_t ReadBytes(std::size_t units) { return 4 * (std::int64_t(units) + 1); }
    // How many characters a row of the layout prepares: twice the columns up to its right edge
    // (a proportional face fits more of its narrow letters), at least kLeastRowUnits.
    static std::size_t RowUnits(const TreeListLayout& layout);

    // What the record of a line held when its text was prepared.
    struct Source {
        std::int64_t line = 0;
        std::int64_t position = 0;
        // The characters (bytes for 8-bit text) the record holds.
        std::int64_t recordUnits = 0;
        bool wide = false;
        // UTF-8 is decoded up to kMaxUtf8DecodeBytes only.
        bool utf8 = false;
        // What the text was decoded with: the lengths shown are kept for one.
        const void* decoding = nullptr;
    };
    static Source SourceOf(const LineRecord& record, std::int64_t line);
    // What a row shows of its line.
    struct Shown {
        // The characters up to the row's end, the cut mark included.
        std::int64_t units = 0;
        // The estimate units replaced now that the row's text reached its end; 0 when none.
        std::int64_t estimate = 0;
    };

    // The length of the line in characters (in bytes for 8-bit text, an upper bound for UTF-8).
    // lineCount is the count of lines the caller shows: the last one ends at the file's end.
    std::int64_t FullUnits(VirtualLineFile& file, std::int64_t lineCount, const Source& source);
    // Ends content, the line's text prepared for a row up to units characters: with the cut mark
    // when the line goes on past what a row can show.
    Shown EndRowText(VirtualLineFile& file, std::int64_t lineCount, const Source& source, std::size_t units,
                     std::u16string& content);
    // The lines may have moved or read differently: their lengths are looked up again.
    void Clear();

private:
    void Follow(VirtualLineFile& file, const void* decoding);

    // Where each long line ends, by its start.
    std::map<std::int64_t, std::int64_t> m_ends;
    // How many characters a long line shows scrolled to its end, by its start, once a row reached
    // it: for UTF-8 the bytes are only a bound.
    std::map<std::int64_t, std::int64_t> m_shown;
    CallbackEvent::Guid m_file{};
    const void* m_decoding = nullptr;
};

}  // namespace vuna
