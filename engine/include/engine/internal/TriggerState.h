#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextSearcher.h"
#include "engine/TracedCriticalSection.h"
#include "engine/TriggerPattern.h"
#include "engine/ValueExtractionPattern.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

struct CodePageTable;

// The trigger rules of a line file and what their search keeps between blocks: the search
// position (only text from there on is searched), the text of an unterminated last line of a full
// block, the pending match that waits for the view and the match the view took last. Everything
// is under the trigger lock; the block analysis calls in while it holds the block lock (block
// lock, then trigger lock), the view takes matches on its own thread.
class TriggerState {
public:
    TriggerState() = default;
    TriggerState(const TriggerState&) = delete;
    TriggerState& operator=(const TriggerState&) = delete;

    TracedCriticalSection& Lock() VUNA_RETURN_CAPABILITY(m_lock) { return m_lock; }

    // Compiles the rules for 8-bit text (UTF-8, or the code page of table) and UTF-16 text; rules
    // with an empty text and rules that do not compile are dropped. Only text from start on is
    // searched; the match counter starts again.
    void Set(const std::vector<TriggerPattern>& rules, std::int32_t mode, std::int64_t start,
             const CodePageTable* table);
    bool HasRules() const { return m_ruleCount.load() > 0; }
    std::int32_t GetMode();
    std::int64_t GetMatchCount();

    // The analysis of the block at offset (index x blockSize): the unterminated line kept from the
    // block before is completed with this block's first line and searched, then the block from the
    // search position on. full: the block has the whole block size. True when a match was recorded.
    bool AnalyzeBlock(const std::uint8_t* data, std::int64_t length, std::int64_t offset,
                      std::int64_t blockSize, bool full, bool wide);

    // The pending match, unless it is the match taken last; it becomes the match taken last.
    TriggerMatch Take();
    // The file was replaced or cleared: positions start again at 0, so the search starts at 0
    // and neither a waiting match nor the match taken last refer to the new content.
    void Restart();

private:
    struct Rule {
        ValueExtractionPattern pattern;
        std::unique_ptr<TextSearcher<char>> text8;
        std::unique_ptr<TextSearcher<char16_t>> text16;
        std::int32_t flags = 0;
        std::int64_t index = 0;  // in the list the view handed over
    };
    struct Found {
        std::int64_t at = -1;    // units from the text's start
        std::int64_t past = -1;  // just past the match
        std::int64_t rule = 0;
    };
    template <class CharT>
    Found FindLastTrigger(const CharT* begin, const CharT* end) VUNA_REQUIRES(m_lock);
    template <class CharT>
    bool ScanBlockForTriggers(const std::uint8_t* data, std::int64_t length, std::int64_t offset,
                              std::int64_t blockSize, bool full) VUNA_REQUIRES(m_lock);
    void RecordTriggerHit(std::int64_t position, std::int64_t rule) VUNA_REQUIRES(m_lock);

    TracedCriticalSection m_lock;
    std::vector<Rule> m_rules VUNA_GUARDED_BY(m_lock);
    std::atomic<std::size_t> m_ruleCount{0};  // written under the lock
    std::int32_t m_mode VUNA_GUARDED_BY(m_lock) = 0;
    std::int64_t m_matchCount VUNA_GUARDED_BY(m_lock) = 0;
    std::int64_t m_searchPosition VUNA_GUARDED_BY(m_lock) = 0;
    // The unterminated last line of the last full block searched, and where it starts.
    std::string m_pendingText VUNA_GUARDED_BY(m_lock);
    std::int64_t m_pendingPosition VUNA_GUARDED_BY(m_lock) = -1;
    TriggerMatch m_pending VUNA_GUARDED_BY(m_lock);
    TriggerMatch m_taken VUNA_GUARDED_BY(m_lock);
};

}  // namespace vuna
