/*
 * Detects which time pattern the file uses, reads line times with it, and runs the delta time
 * searches and collections. SetTimePatterns comes first: it tries the patterns on the start of the
 * file, compiles the winner for both character widths and queues a new index run. The Start
 * methods do nothing without a pattern and otherwise queue an action. SearchDeltaTimes and
 * CollectDeltaTimes then run a driver on the pool, which hands its results to a callback that
 * stores them in m_find or m_time and sends progress events between the started and finished ones.
 */
#include "engine/VirtualLineFile.h"

#include <algorithm>
#include <cstring>

#include "BlockLockScope.h"
#include "TimePassLoop.h"
#include "engine/AsyncAction.h"
#include "engine/internal/CollectionDriver.h"
#include "engine/internal/DeltaSearchDriver.h"
#include "engine/internal/DetectTimePattern.h"
#include "engine/internal/UsedTimeText.h"
#include "engine/internal/FindState.h"
#include "engine/internal/FormatGroupedNumber.h"
#include "engine/internal/TimeState.h"
#include "engine/TracedLock.h"
#include "engine/WorkTuningTable.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna {
namespace {

constexpr std::int64_t kDetectionBytes = 1048576;
// 24 * 3600 * 1000000, added to a shifted time that falls below zero.
constexpr std::int64_t kDayMicroseconds = 86400000000LL;
constexpr std::int64_t kLastTimestampLines = 1000;  // lines before the last one

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

CallbackEvent TimeEvent(eCallbackEvent kind, eAsyncActionType action, std::u16string text = {},
                        std::uint16_t percent = 0, std::int64_t value = 0) {
    CallbackEvent event;
    // The number is drawn when the event is built, so the numbers follow the order of building,
    // not of sending.
    event.sequence = CallbackEvent::NextSequence();
    event.kind = kind;
    event.action = action;
    event.text = std::move(text);
    event.percent = percent;
    event.value = value;
    return event;
}

}  // namespace

// ---- time pattern ---------------------------------------------------------------------------

std::u16string VirtualLineFile::GetTimePattern() const {
    TracedLock hold(m_index.Lock());
    return m_timePattern;
}

bool VirtualLineFile::HasTimePattern() const {
    TracedLock hold(m_index.Lock());
    return m_format8.length > 0 || m_format16.length > 0;
}

TimestampFormat<char> VirtualLineFile::GetTimestampFormat8() const {
    TracedLock hold(m_index.Lock());
    return m_format8;
}

TimestampFormat<char16_t> VirtualLineFile::GetTimestampFormat16() const {
    TracedLock hold(m_index.Lock());
    return m_format16;
}

// Fills both lists in the order of the pattern vectors, so one index names the same pattern in all
// of them. Must run again after each change of those vectors, as in SetTimePatterns.
void VirtualLineFile::BuildTimePatternTextLists() {
    m_patternTextsW.clear();
    m_patternTextsA.clear();
    m_patternTextsW.reserve(m_patterns.size());
    m_patternTextsA.reserve(m_patternsUtf8.size());
    for (const auto& p : m_patterns) m_patternTextsW.push_back(p.c_str());
    for (const auto& p : m_patternsUtf8) m_patternTextsA.push_back(p.c_str());
}

void VirtualLineFile::SetTimePatterns(const std::vector<std::u16string>& patterns) {
    // An unchanged list returns here, which spares the detection read and the new index run.
    if (patterns == m_patterns) return;
    bool found = false;
    {
        BlockLockScope hold(*this);
        m_patterns = patterns;
        m_patternsUtf8.clear();
        for (const auto& p : m_patterns) m_patternsUtf8.push_back(Orvik::toUtf8(p));
        BuildTimePatternTextLists();
        // The old pattern goes before the detection, so that none of it stays in use when no
        // buffer can be had.
        m_timePattern.clear();
        m_format8.Parse("");
        m_format16.Parse(u"");
        ReadBuffer* buffer = m_reader.CreateReadBuffer(kDetectionBytes, false);
        if (buffer != nullptr) {
            buffer->noChecksum = true;
            FillReadBuffer(buffer, 0, true);
            // Limited to the bytes read, so the length passed on can't become negative: with a
            // mark of 3 bytes and 2 bytes read, 2 are skipped and 0 remain.
            const std::int64_t skip = std::min<std::int64_t>(m_bomLength, buffer->dataLength);
            DetectTimePatternIn(buffer->data + skip, buffer->dataLength - skip);
            m_reader.ReleaseReadBuffer(buffer);
        }
        found = m_format8.length > 0 || m_format16.length > 0;
        if (found) {
            // Block times in the index depend on the pattern, so the init action queued below has
            // to go over the file again.
            m_index.MarkIncomplete();
            // The statistic's samples were taken with the old times.
            m_index.SetDensitySamples({});
        }
    }
    // The cached value was read with the old pattern, so it goes even when no new pattern was
    // found.
    m_time->ForgetLastTimestamp();
    if (found) QueueAction(eAsyncAction_init);
}

// Tries the patterns in the file's own character width. The result is an index into m_patterns and
// m_patternsUtf8 alike, and CompileTimePattern takes a negative one as no pattern.
void VirtualLineFile::DetectTimePatternIn(const std::uint8_t* data, std::int64_t length) {
    std::int32_t index = -1;
    if (m_wide) {
        const auto* text = reinterpret_cast<const char16_t*>(data);
        // Halved because the length is in bytes; an odd last byte is left out.
        index = DetectTimePattern(m_patterns, text, text + length / 2);
    } else {
        const auto* text = reinterpret_cast<const char*>(data);
        index = DetectTimePattern(m_patternsUtf8, text, text + length);
    }
    CompileTimePattern(index);
}

// Keeps both formats and the pattern text in step: either all three come from the same entry or
// all three are empty. An index outside the list counts as none.
void VirtualLineFile::CompileTimePattern(std::int32_t index) {
    const bool none = index < 0 || static_cast<std::size_t>(index) >= m_patterns.size();
    if (none) {
        m_format8.Parse("");
        m_format16.Parse(u"");
        m_timePattern.clear();
    } else {
        const auto at = static_cast<std::size_t>(index);
        m_format8.Parse(m_patternsUtf8[at]);
        m_format16.Parse(m_patterns[at]);
        m_timePattern = m_patterns[at];
        if (tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(u"Time pattern detected: %s", m_timePattern);
    }
    // Read from the wide format for a narrow file too, which works because both formats are parsed
    // from the same pattern.
    m_hasMilliseconds = m_format16.milliPos >= 0;
    m_hasMicroseconds = m_format16.microPos >= 0;
}

std::int64_t VirtualLineFile::BlockFirstTime(const ReadBuffer& buffer, std::int64_t offset) const {
    return FirstTimestampIn(buffer.data, buffer.dataLength, offset, m_wide, m_format8, m_format16);
}

// Sets the record's time to its stamp, or to -1 without one. With a shift in effect it also builds
// a second text with the shifted stamp, while r.time and r.text keep the unshifted values. That
// text lives in m_shiftBuffer, which the next shifted line overwrites, so shiftedText must be used
// or copied before then.
void VirtualLineFile::AttachLineTime(LineRecord& r, bool withShiftedTime) {
    r.time = -1;
    r.shiftedText = nullptr;
    if (r.text == nullptr) return;
    std::int64_t stampOffset = -1;  // in characters
    if (m_wide && m_format16.length > 0) {
        const auto* text = reinterpret_cast<const char16_t*>(r.text);
        if (const char16_t* at = FindTimestampW(m_format16, text, text + r.length, &r.time, nullptr))
            stampOffset = at - text;
    } else if (!m_wide && m_format8.length > 0) {
        const auto* text = reinterpret_cast<const char*>(r.text);
        if (const char* at = FindTimestampA(m_format8, text, text + r.length, &r.time, nullptr))
            stampOffset = at - text;
    }
    if (stampOffset < 0) {
        // Reset here because the finders were given r.time to write to.
        r.time = -1;
        return;
    }
    const std::int64_t shift = withShiftedTime ? m_time->EffectiveShift() : 0;
    if (shift == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(r.length) * (m_wide ? 2 : 1);
    // Sized in bytes with two zero bytes behind the text, enough to end it in either width: 10
    // wide characters take 20 bytes in a buffer of 22.
    m_shiftBuffer.assign(bytes + 2, 0);
    std::memcpy(m_shiftBuffer.data(), r.text, bytes);
    std::int64_t shifted = r.time + shift;
    // Wraps to the day before: a stamp of 00:30 is 1800000000, a shift of minus one hour gives
    // -1800000000, and adding a day gives 84600000000, which is 23:30.
    if (shifted < 0) shifted += kDayMicroseconds;
    // The offset counts characters, so it is added after the cast to the character type.
    if (m_wide)
        m_format16.Format(reinterpret_cast<char16_t*>(m_shiftBuffer.data()) + stampOffset, shifted);
    else
        m_format8.Format(reinterpret_cast<char*>(m_shiftBuffer.data()) + stampOffset, shifted);
    r.shiftedText = m_shiftBuffer.data();
}

// Walks back from the last line to the nearest one with a time and caches it. A failed walk isn't
// cached, so the next call tries again, which suits a file that gains timed lines later.
std::int64_t VirtualLineFile::GetLastTimestamp() {
    const std::int64_t cached = m_time->LastTimestamp();
    if (cached >= 0) return cached;
    const auto count = static_cast<std::int64_t>(GetLineCount());
    const std::int64_t last = count - 1;
    for (std::int64_t n = last; n >= 0 && n >= last - kLastTimestampLines; --n) {
        const LineRecord* r = GetLine(n, false);
        if (r != nullptr && r->time >= 0) {
            m_time->SetLastTimestamp(r->time);
            return r->time;
        }
    }
    return -1;
}

// ---- delta times ----------------------------------------------------------------------------

void VirtualLineFile::SetTimePassPlan(const TimePassPlan& plan) { m_time->SetPassPlan(plan); }

// Gathers what a pass needs to read the file by its path. CharT must match m_wide, as the callers
// see to, because it picks the format.
template <class CharT>
TimePassInput<CharT> VirtualLineFile::MakeTimePassInput() {
    TimePassInput<CharT> input;
    input.path = GetPath();
    input.bomLength = m_bomLength;
    input.ownerFlag = &m_mirrorFlag;
    input.sectionStart = m_reader.GetHandle().GetSectionStart();
    input.size = m_reader.GetSize();
    {
        // The format is taken under the lock, as SetTimePatterns may be replacing it on another
        // thread.
        BlockLockScope hold(*this);
        if constexpr (sizeof(CharT) == 1)
            input.format = m_format8;
        else
            input.format = m_format16;
    }
    input.cancel = CancelFlag();
    const WorkTuning tuning = WorkTuningTable::Instance().Get(eWorkCategory_DeltaTimeSearch);
    // A plan set through SetTimePassPlan wins over the one derived from the tuning table.
    input.plan = m_time->GetPassPlan().value_or(TimePassPlan::FromTuning(tuning));
    return input;
}

// Shows -1 as no limit, and also a maximum that isn't above the minimum: a minimum of 500 with a
// maximum of 200 reads [500,<any>].
std::u16string VirtualLineFile::RangeText(std::int64_t value, bool isMaximum) const {
    if (value == -1 || (isMaximum && value <= m_time->GetDeltaRange().minimum)) return u"<any>";
    return FormatGroupedNumber(value);
}

void VirtualLineFile::StartDeltaTimeSearch(std::int64_t minimum, std::int64_t maximum,
                                           std::int64_t maxMatches) {
    if (!HasTimePattern()) return;
    // Stored before the action is queued, because SearchDeltaTimes reads the range from m_time
    // when it runs.
    m_time->SetDeltaRange({minimum, maximum, maxMatches});
    // Delta matches belong to no expression. The request is the UI thread's: it changes here,
    // not on the action thread.
    m_find->ClearRequestExpressions();
    QueueAction(eAsyncAction_search);
}

void VirtualLineFile::StartDeltaTimeCollection() {
    if (HasTimePattern()) QueueAction(eAsyncAction_collect);
}

std::vector<std::int64_t> VirtualLineFile::CopyDeltaTable() { return m_time->CopyDeltas(); }

void VirtualLineFile::SearchDeltaTimes(Orvik::ThreadPool& pool) {
    m_time->MarkDeltaResult();
    PerformanceTimer timer(true);
    // One range for the whole run, though the view may set the next one meanwhile.
    const TimeState::DeltaRange range = m_time->GetDeltaRange();
    const std::u16string startText =
        Orvik::format(u"Searching for delta times [%s,%s]", RangeText(range.minimum, false),
                      RangeText(range.maximum, true));
    // Delta matches fill the view's slot.
    m_find->ResetForDeltaSearch(startText);
    SendEvent(TimeEvent(eCallbackEvent_AsyncActionStarted, eAsyncActionType_DeltaTimeSearch, startText));

    const WorkTuning tuning = WorkTuningTable::Instance().Get(eWorkCategory_DeltaTimeSearch);
    pool.setSize(tuning.threads);
    TraceTimePassTuning(tuning);
    const std::int64_t size = m_reader.GetSize();
    // Each call replaces the stored matches instead of adding to them, so the count is that of the
    // latest list. The lock ends before the event is sent, so a receiver may take it.
    auto handOver = [&](std::vector<FindMatch>&& matches, std::uint16_t percent, bool final) {
        std::int64_t count = 0;
        {
            TracedLock hold(m_find->Lock());
            m_find->Result().matches = std::move(matches);
            count = static_cast<std::int64_t>(m_find->Result().matches.size());
            m_find->Result().matchesFromStart = count;
            m_find->Result().percent = percent;
            const double seconds = timer.lap();
            m_find->Result().elapsedSeconds = seconds;
            // The share of the file covered so far over the time taken: 200000000 bytes at 50
            // percent after 2 seconds give 50000000 per second. The check avoids a division by
            // zero.
            m_find->Result().bytesPerSecond =
                seconds > 0 ? static_cast<double>(size) * percent / 100.0 / seconds : 0.0;
            m_find->Result().uncommitted = true;
        }
        // The last hand-over sends no progress, since the finished event below reports the same
        // count and percentage.
        if (final) return;
        SendEvent(TimeEvent(eCallbackEvent_AsyncActionProgress, eAsyncActionType_DeltaTimeSearch, {}, percent,
                            count));
    };
    if (m_wide)
        DeltaSearchDriver<char16_t>::Run(MakeTimePassInput<char16_t>(), range.minimum, range.maximum,
                                         range.maxMatches, pool, handOver);
    else
        DeltaSearchDriver<char>::Run(MakeTimePassInput<char>(), range.minimum, range.maximum,
                                     range.maxMatches, pool, handOver);

    const bool canceled = IsCanceled();
    std::u16string finishText;
    std::int64_t count = 0;
    std::uint16_t percent = 0;
    {
        // Count and percentage are read back from what the callback stored, so the message, the
        // event and the view's slot agree.
        TracedLock hold(m_find->Lock());
        count = static_cast<std::int64_t>(m_find->Result().matches.size());
        percent = m_find->Result().percent;
        finishText = Orvik::format(u"Delta time search finished%s: %lld matches, used time = %s",
                                   canceled ? u" (canceled)" : u"", static_cast<long long>(count),
                                   UsedTimeText(timer.lap()));
        m_find->Result().messages.push_back(finishText);
        // The view's slot tells a cut result from a whole one, as after a find.
        m_find->SetSlotCanceled(canceled);
    }
    CallbackEvent finished = TimeEvent(eCallbackEvent_AsyncActionFinished, eAsyncActionType_DeltaTimeSearch,
                                       finishText, percent, count);
    finished.canceled = canceled;
    SendEvent(std::move(finished));
}

void VirtualLineFile::CollectDeltaTimes(Orvik::ThreadPool& pool) {
    m_time->MarkDeltaResult();
    PerformanceTimer timer(true);
    const TimeState::DeltaRange range = m_time->GetDeltaRange();
    SendEvent(TimeEvent(eCallbackEvent_AsyncActionStarted, eAsyncActionType_CollectDeltaTimes,
                        Orvik::format(u"Collecting delta times in range [%s,%s]",
                                      RangeText(range.minimum, false), RangeText(range.maximum, true))));
    // Must come before the pass, because the callback appends to the table and old deltas would
    // otherwise stay in it.
    m_time->ClearDeltas();

    const WorkTuning tuning = WorkTuningTable::Instance().Get(eWorkCategory_DeltaTimeSearch);
    pool.setSize(tuning.threads);
    TraceTimePassTuning(tuning);
    std::uint16_t reached = 0;
    // Unlike in the search, each batch is added to those before it, and the progress event carries
    // the count that AppendDeltas returns.
    auto handOver = [&](std::vector<std::int64_t>&& deltas, std::uint16_t percent, bool final) {
        // Kept outside the callback for the finished event, which reports 0 if no batch was ever
        // handed over.
        reached = percent;
        const std::int64_t count = m_time->AppendDeltas(deltas);
        if (final) return;
        SendEvent(TimeEvent(eCallbackEvent_AsyncActionProgress, eAsyncActionType_CollectDeltaTimes, {},
                            percent, count));
    };
    if (m_wide)
        CollectionDriver<char16_t>::Run(MakeTimePassInput<char16_t>(), pool, handOver);
    else
        CollectionDriver<char>::Run(MakeTimePassInput<char>(), pool, handOver);

    const std::int64_t count = m_time->DeltaCount();
    CallbackEvent finished =
        TimeEvent(eCallbackEvent_AsyncActionFinished, eAsyncActionType_CollectDeltaTimes,
                  Orvik::format(u"Collecting delta times finished, %d matches, used time = %s",
                                static_cast<int>(count), UsedTimeText(timer.lap())),
                  reached, count);
    finished.canceled = IsCanceled();
    SendEvent(std::move(finished));
}

std::int64_t VirtualLineFile::GetMinimumDelta() const { return m_time->GetDeltaRange().minimum; }

std::int64_t VirtualLineFile::GetMaximumDelta() const { return m_time->GetDeltaRange().maximum; }

bool VirtualLineFile::IsDeltaResult() const { return m_time->IsDeltaResult(); }

void VirtualLineFile::ClearDeltaResult() { m_time->ClearDeltaResult(); }

bool VirtualLineFile::TakeDeltaTableChanged() { return m_time->TakeDeltasChanged(); }

// Needs no new index run, as AttachLineTime keeps the stored times unshifted and applies the shift
// to a copy of the text.
void VirtualLineFile::SetTimeShift(std::int64_t microseconds) { m_time->SetShift(microseconds); }

void VirtualLineFile::SetTimeShiftOn(bool on) { m_time->SetShiftOn(on); }

std::int64_t VirtualLineFile::GetTimeShift() const { return m_time->Shift(); }

bool VirtualLineFile::IsTimeShiftOn() const { return m_time->ShiftOn(); }

}  // namespace vuna
