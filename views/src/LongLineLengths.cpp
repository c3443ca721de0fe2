#include "views/LongLineLengths.h"

#include <algorithm>

#include "engine/CodePageDecoder.h"
#include "engine/CodePages.h"
#include "engine/LineRecord.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {

namespace {

// Lengths of long lines kept at most; the lines a screen shows need a few.
constexpr std::size_t kMaxKept = 4096;

}  // namespace

std::size_t LongLineLengths::RowUnits(const TreeListLayout& layout) {
    const int64_t cw = std::max<int64_t>(layout.averageCharWidth, 1);
    const int64_t right = int64_t(std::max(layout.hScrollPos, 0)) + std::max(layout.innerRect.Width(), 0);
    const int64_t units = std::max<int64_t>(2 * (right / cw) + 256, int64_t(kLeastRowUnits));
    return std::size_t(std::min<int64_t>(units, int64_t(kMaxShownUnits)));
}

LongLineLengths::Source LongLineLengths::SourceOf(const LineRecord& record, int64_t line) {
    Source s;
    s.line = line;
    s.position = record.position;
    s.recordUnits = int64_t(record.length);
    s.wide = record.wide;
    const CodePageTable* table = record.decoder ? record.decoder->Table() : nullptr;
    s.utf8 = !record.wide && record.decoder && !table;
    s.decoding = table;
    return s;
}

void LongLineLengths::Clear() {
    m_ends.clear();
    m_shown.clear();
}

void LongLineLengths::Follow(VirtualLineFile& file, const void* decoding) {
    if (m_file != file.GetId()) {
        Clear();
        m_file = file.GetId();
    }
    if (m_decoding != decoding) {
        m_shown.clear();
        m_decoding = decoding;
    }
}

int64_t LongLineLengths::FullUnits(VirtualLineFile& file, int64_t lineCount, const Source& s) {
    if (s.recordUnits < kWholeRecordUnits) {
        return s.recordUnits;
    }
    Follow(file, s.decoding);
    int64_t next = -1;
    // A line before another ends in a line feed, the last one may not.
    int64_t lineFeed = 1;
    if (const auto known = m_ends.find(s.position); known != m_ends.end()) {
        next = known->second;
    } else if (s.line + 1 < lineCount) {
        next = file.LineToPosition(s.line + 1);
        if (next > s.position) {
            if (m_ends.size() >= kMaxKept) {
                m_ends.clear();
            }
            m_ends[s.position] = next;
        }
    } else {
        // The last line may still grow: its end is the file's end now.
        next = file.GetFileSize(false);
        lineFeed = 0;
    }
    const int64_t unit = s.wide ? 2 : 1;
    // A carriage return before the line feed counts as a character.
    return std::max(s.recordUnits, (next - s.position) / unit - lineFeed);
}

LongLineLengths::Shown LongLineLengths::EndRowText(VirtualLineFile& file, int64_t lineCount, const Source& s,
                                                   std::size_t units, std::u16string& content) {
    const int64_t limit =
        s.utf8 ? int64_t(std::min(kMaxShownUnits, kMaxUtf8DecodeBytes)) : int64_t(kMaxShownUnits);
    const int64_t full = FullUnits(file, lineCount, s);
    // A record that holds less than asked for and not the whole line: the page holds no more.
    const bool pageBound = s.recordUnits < full && s.recordUnits * (s.wide ? 2 : 1) < ReadBytes(units);
    const int64_t reach = std::min({full, limit, pageBound ? s.recordUnits : full});
    const bool cut = full > reach;
    // The text stopped short of the units asked for: it is all a row of this line ever shows.
    const bool ended = content.size() < units || units >= kMaxShownUnits;
    if (cut && ended) {
        content += kCutMark;
    }
    const int64_t size = int64_t(content.size());
    const int64_t mark = int64_t(std::char_traits<char16_t>::length(kCutMark));
    Shown shown;
    shown.units = cut ? std::max(reach + mark, size) : std::max(full, size);
    if (full < kWholeRecordUnits) {
        // The record held the line: its text is the line's own length, however its bytes decode.
        shown.units = size;
        return shown;
    }
    Follow(file, s.decoding);
    if (ended && (cut || s.recordUnits >= full)) {
        if (shown.units != size) {
            if (m_shown.size() >= kMaxKept) {
                m_shown.clear();
            }
            if (m_shown.insert_or_assign(s.position, size).second) {
                shown.estimate = shown.units;
            }
        }
        shown.units = size;
    } else if (const auto known = m_shown.find(s.position); known != m_shown.end()) {
        shown.units = known->second;
    }
    return shown;
}

}  // namespace vuna
