/*
 * Turns a find request into matches, counts and bookmarks of a line file. PrepareFind checks and
 * compiles the expressions, stores the request and queues the find action; RunFind then takes that
 * request and sends it either to the threaded SearchFile or to the sequential FindBytePattern.
 * SearchFile reads chunks from a start line to the end and then the part before it, lets pool
 * threads search them into a shared SearchContext, and publishes intermediate and final results
 * into the running result. That result is shared with readers and guarded by the find-result lock,
 * which is taken before the context lock when both are needed. Reaching the match limit raises the
 * same cancel flag as a cancel from outside, so a separate flag records which of the two ended the
 * run.
 */
#include <algorithm>
#include <chrono>
#include <cstring>

#include "BlockLockScope.h"
#include "CaseFolding.h"
#include "engine/AsyncAction.h"
#include "engine/DataProvider.h"
#include "engine/internal/FindState.h"
#include "engine/internal/FindTexts.h"
#include "engine/internal/UsedTimeText.h"
#include "engine/internal/LineFileBackground.h"
#include "engine/internal/MultiExpression.h"
#include "engine/PatternItemList.h"
#include "engine/internal/SearchContext.h"
#include "engine/internal/SearchWorkPackage.h"
#include "engine/SharedFileHandle.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "engine/WildcardToRegex.h"
#include "engine/WorkTuningTable.h"
#include "orvik/DebugMessenger.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

// Asked before the trace messages, some of which are written per chunk, so that their arguments
// are not prepared when nobody reads them.
bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

using Clock = std::chrono::steady_clock;

// Bytes that FindBytePattern asks for per read, and so also the distance between its checks for a
// cancel.
constexpr std::int64_t kBytePatternReadSize = 10 * 1024 * 1024;
// What the find's read ring may hold: with more threads its blocks get smaller, not more memory.
constexpr std::int64_t kRingBudget = 64 * 1024 * 1024;
// Lower bound for a block when the ring budget is divided among many blocks. It wins over the
// budget.
constexpr std::int64_t kSmallestRingBlock = 1024 * 1024;

bool holdsAnyOf(std::u16string_view text, std::u16string_view characters) {
    return text.find_first_of(characters) != std::u16string_view::npos;
}

// Whether ignoring case can change what the text matches (a letter of any script).
bool hasCasedLetter(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A surrogate pair is joined into one code point and its second half is skipped: D801 DC00
        // gives 0x10000 + (1 << 10) + 0 = 0x10400. A half without its partner is tested as it
        // stands.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
        if (HasCaseVariants(c)) return true;
    }
    return false;
}

std::int64_t millisecondsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Restores the find-running flag however the action ends.
class FindRunningScope {
public:
    // The old value is kept and put back, rather than false, so a scope opened inside another does
    // not clear the flag too early.
    explicit FindRunningScope(std::atomic<bool>& flag) : m_flag(flag), m_previous(flag.exchange(true)) {}
    ~FindRunningScope() { m_flag.store(m_previous); }
    FindRunningScope(const FindRunningScope&) = delete;
    FindRunningScope& operator=(const FindRunningScope&) = delete;

private:
    std::atomic<bool>& m_flag;
    bool m_previous;
};

// The matches of a run as the running result keeps them: wrapped part first.
void joinParts(RunningFindResult& result, const std::vector<FindMatch>& wrapped,
               const std::vector<FindMatch>& first) {
    // Copies, because the search goes on and still adds to both lists. The wrapped part lies
    // before the start position in the file, so putting it first gives file order: 3 wrapped and 5
    // first matches make a list of 8 with 3 before the start.
    result.matches.clear();
    result.matches.reserve(wrapped.size() + first.size());
    result.matches.insert(result.matches.end(), wrapped.begin(), wrapped.end());
    result.matches.insert(result.matches.end(), first.begin(), first.end());
    result.matchesBeforeStart = static_cast<std::int64_t>(wrapped.size());
    result.matchesFromStart = static_cast<std::int64_t>(first.size());
}

// The same at the end of a run: the parts are moved, not copied, since nothing reads them after.
void takeParts(RunningFindResult& result, std::vector<FindMatch>& wrapped, std::vector<FindMatch>& first) {
    // The sizes are read before anything is moved, as both lists may be empty afterwards.
    result.matchesBeforeStart = static_cast<std::int64_t>(wrapped.size());
    result.matchesFromStart = static_cast<std::int64_t>(first.size());
    if (!wrapped.empty() && !first.empty()) {
        wrapped.reserve(wrapped.size() + first.size());
        wrapped.insert(wrapped.end(), first.begin(), first.end());
        first.clear();
    }
    // If both parts had matches, wrapped now holds the joined list. Otherwise the part that is not
    // empty is moved without copying an element.
    result.matches = std::move(wrapped.empty() ? first : wrapped);
}

}  // namespace

// ---- request -------------------------------------------------------------------------------

std::int32_t VirtualLineFile::PrepareFind(const FindParameters& request) {
    // Prepared on a copy: a request that fails leaves the running find and the current request alone.
    FindParameters prepared = request;
    // Without a code page table the narrow text is taken as UTF-8, which the narrow regular
    // expression has to be told.
    const bool utf8 = m_decoder.Table() == nullptr;
    for (FindExpression& e : prepared.expressions) {
        // Narrow and wide forms are both filled in, whatever the width of the file. The errors
        // below are judged by the form that fits the file.
        e.narrowText = m_decoder.Encode(e.text, '?');
        e.narrowPattern = e.narrowText;
        e.codePage = m_decoder.Table();
        std::string narrowRegex;
        std::u16string wideRegex;
        if (e.type == eFindExpression_Wildcards) {
            // Without a wildcard character the expression is plain text. The type is changed
            // before the chain below tests it, so such an expression also gets the case check made
            // for text.
            if (!holdsAnyOf(e.text, kFindWildcardCharacters)) {
                e.type = eFindExpression_Text;
            } else {
                narrowRegex = WildcardToRegex(std::string_view(e.narrowPattern));
                wideRegex = WildcardToRegex(std::u16string_view(e.text));
            }
        } else if (e.type == eFindExpression_Regex) {
            // The same step down for a regular expression that contains no special character,
            // which spares the regex engine.
            if (!holdsAnyOf(e.text, kFindSpecialCharacters)) {
                e.type = eFindExpression_Text;
            } else {
                narrowRegex = e.narrowPattern;
                wideRegex = e.text;
            }
        }
        if (e.type == eFindExpression_Wildcards || e.type == eFindExpression_Regex) {
            e.narrowRegex = Regex8(narrowRegex, !e.matchCase, utf8);
            e.wideRegex = Regex16(wideRegex, !e.matchCase, true);
            // An error in the form that this file does not use does not reject the request.
            const std::string& error = m_wide ? e.wideRegex.GetError() : e.narrowRegex.GetError();
            if (!error.empty()) {
                if (tracing())
                    Orvik::DebugMessenger::getInstance().writeMessage(u"Find expression does not compile: %s",
                                                                      error);
                return -1;
            }
        } else if (e.type == eFindExpression_SimplePattern) {
            // A pattern with a syntax error would search for part of what was asked.
            std::string error;
            // Compiled into a temporary just to learn whether the syntax is right; the compiled
            // items are dropped and the error text is kept for the trace.
            const bool compiled = m_wide ? PatternItemList16().compile(e.text, error, e.matchCase)
                                         : PatternItemList8().compile(e.narrowPattern, error, e.matchCase);
            if (!compiled) {
                if (tracing())
                    Orvik::DebugMessenger::getInstance().writeMessage(u"Find pattern does not compile: %s",
                                                                      error);
                return -1;
            }
        } else if (e.type == eFindExpression_Text && !e.matchCase && !hasCasedLetter(e.text)) {
            // Case makes no difference to a text such as 12345, so it is searched as an exact
            // text. SearchCategoryOf then also picks the tuning for exact text.
            e.matchCase = true;
        }
        // The literal part before the first special character. If there is none, find_first_of
        // returns npos and substr takes the whole text. An expression that begins with a special
        // character gets an empty prefix.
        const std::size_t special = e.text.find_first_of(kFindSpecialCharacters);
        e.widePrefix = e.text.substr(0, special);
        e.prefix = Orvik::toUtf8(e.widePrefix);
    }
    // Stored before the action is queued, so that the action finds this request. A return of -1
    // above leaves both steps out.
    m_find->SetRequest(std::move(prepared));
    QueueAction(eAsyncAction_find);
    return 0;
}

// Looks at the current request. SearchFile passes the request of its own run instead, as the
// current one may be replaced meanwhile.
eWorkCategory VirtualLineFile::GetSearchCategory() const { return SearchCategoryOf(m_find->Parameters()); }

// One category has to cover the whole request, so the most demanding expression decides: a regular
// expression settles it at once, then a simple pattern, then text. One expression that ignores
// case is enough for the variant that ignores case. An exact pattern together with a text ignoring
// case gives the simple pattern category that ignores case.
eWorkCategory VirtualLineFile::SearchCategoryOf(const FindParameters& request) {
    const auto& expressions = request.expressions;
    if (expressions.empty()) return eWorkCategory_Text;
    bool pattern = false;
    bool ignoreCase = false;
    for (const FindExpression& e : expressions) {
        if (e.type == eFindExpression_Regex) return eWorkCategory_Regex;
        if (e.type == eFindExpression_SimplePattern) pattern = true;
        if (!e.matchCase) ignoreCase = true;
    }
    if (pattern) return ignoreCase ? eWorkCategory_SimplePatternIgnoreCase : eWorkCategory_SimplePattern;
    return ignoreCase ? eWorkCategory_TextIgnoreCase : eWorkCategory_Text;
}

// ---- the find action -----------------------------------------------------------------------

void VirtualLineFile::RunFind(Orvik::ThreadPool& pool) {
    FindRunningScope running(m_find->RunningFlag());
    ClearDeltaResult();
    // Taken once per run. SearchFile and FindBytePattern reach the same request through
    // RunningRequest, so a new PrepareFind does not change a run under way.
    const FindParameters& request = m_find->TakeRunningRequest();
    const eAsyncActionType action = request.countOnly ? eAsyncActionType_Count : eAsyncActionType_Find;
    // Set before the first event goes out, so that the events of this run belong to its slot and
    // request.
    m_find->SetEventRequest(request.slot, request.requestId);

    CallbackEvent started;
    started.sequence = CallbackEvent::NextSequence();
    started.kind = eCallbackEvent_AsyncActionStarted;
    started.action = action;
    started.text = MakeFindStartText(request);
    SendEvent(std::move(started));
    {
        TracedLock hold(m_find->Lock());
        // A negative time marks a run that has no time yet; the finish text raises it to 0.
        m_find->Result().elapsedSeconds = -1.0;
    }

    if (request.bytePattern) {
        // The byte pattern comes as hex digits in the first expression, two per byte: 0D0A gives
        // the bytes 0x0D and 0x0A, and 0D0 gives just 0x0D.
        std::string bytes;
        const std::u16string hex =
            request.expressions.empty() ? std::u16string() : request.expressions[0].text;
        // An odd last digit makes no byte and is left out.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(HexNibble(hex[i]) << 4 | HexNibble(hex[i + 1])));
        FindBytePattern(bytes);
    } else if (m_wide) {
        // The character type of the setup follows the width of the file, and with it the terms,
        // the chunks and the context.
        SearchSetup<char16_t> setup;
        setup.terms = MakeSearchTerms<char16_t>(request);
        SearchFile(pool, setup, request.startPosition);
    } else {
        SearchSetup<char> setup;
        setup.terms = MakeSearchTerms<char>(request);
        SearchFile(pool, setup, request.startPosition);
    }

    CallbackEvent finished;
    finished.sequence = CallbackEvent::NextSequence();
    finished.kind = eCallbackEvent_AsyncActionFinished;
    finished.action = action;
    // Also set when the match limit ended the run, as that raises the cancel flag.
    finished.canceled = IsCanceled();
    {
        // Value, text and percentage are read under one lock, so they describe the same state of
        // the result. The event is sent after the lock is released.
        TracedLock hold(m_find->Lock());
        finished.value = request.countOnly ? m_find->Result().totalCount
                                           : static_cast<std::int64_t>(m_find->Result().matches.size());
        finished.cutLines = m_find->Result().cutLines;
        finished.text = MakeFindFinishText(request, finished.canceled, finished.value,
                                           std::max(m_find->Result().elapsedSeconds, 0.0), finished.cutLines);
        finished.percent = m_find->Result().percent;
        // The event took what it reports: the commit may now move the matches into the slot.
        m_find->Result().runEnded = true;
    }
    SendEvent(std::move(finished));
}

// This thread hands out the chunks and reports progress while the pool searches. The steps are
// fixed: tune the pool, find the start line, hand out chunks until the end, a cancel or the limit,
// wait for the pool, merge what is queued, and only then move the lists into the result.
template <class CharT>
void VirtualLineFile::SearchFile(Orvik::ThreadPool& pool, SearchSetup<CharT>& setup,
                                 std::int64_t startPosition) {
    PerformanceTimer timer(true);
    const FindParameters& request = m_find->RunningRequest();
    auto& log = Orvik::DebugMessenger::getInstance();
    m_find->SetMaxMatchesExceeded(false);
    setup.countOnly = request.countOnly;
    setup.valueType = request.valueType;
    setup.values = &m_find->Values();
    m_find->ResetForRun();

    if (tracing()) log.writeMessage(u"Create search input");
    WorkTuning tuning = WorkTuningTable::Instance().Get(SearchCategoryOf(request));
    // A thread count set by the caller replaces the tuned one; 0 keeps the tuning.
    if (const std::int32_t threads = m_find->Threads(); threads > 0) tuning.threads = threads;
    pool.setSize(tuning.threads);
    if (tracing())
        log.writeMessage(u"Find with %d threads / size = %d, blocks = %d, divider = %d", tuning.threads,
                         tuning.size, tuning.blocks, tuning.divider);

    SharedFileHandle& handle = m_reader.GetHandle();
    const std::int64_t sectionStart = handle.GetSectionStart();
    // Clamped to 0 for a file shorter than its section start. The search is then skipped, but the
    // run is still finished with an empty result.
    const std::int64_t size = std::max<std::int64_t>(handle.GetFileSize() - sectionStart, 0);
    // An absolute file position, while start and size are relative to the section.
    setup.dataEnd = sectionStart + size;
    std::int64_t startLine = 0;
    // A start of 0 or one at or past the end means a search from the beginning without a wrapped
    // part. Otherwise SearchStart moves it back to the beginning of its line and fills in
    // startLine.
    const std::int64_t start =
        startPosition > 0 && startPosition < size ? SearchStart(startPosition, startLine) : 0;

    const std::atomic<std::uint8_t>* cancel = CancelFlag();
    auto canceled = [&] { return cancel != nullptr && cancel->load() != 0; };
    bool stoppedByLimit = false;
    const std::int32_t divider = std::max(tuning.divider, 1);
    // Created after the pool got its size, because it is laid out for the larger of the pool's
    // maximum and the number of processors.
    SearchContext<CharT> context(request, setup, startLine, sectionStart,
                                 std::max<std::size_t>(pool.maxSize(), Orvik::ThreadPool::getCpuCount()));
    context.dataBytes = size;

    if (size > 0) {
        std::int64_t blockSize = static_cast<std::int64_t>(std::max(tuning.size, 1)) * 1048576;
        // Smaller blocks on a network path, so that one slow read holds up less. The file's own
        // block size remains the lower limit.
        if (m_isNetworkPath) blockSize /= 4;
        blockSize = std::max<std::int64_t>(blockSize, m_settings.blockSize);
        // Two blocks per thread: one being searched, one read ahead, so no thread waits for a read.
        const std::int32_t ringBlocks = std::max({tuning.blocks, 2 * tuning.threads, 2});
        // With 16 threads and at most 32 tuned blocks the ring has 32 blocks; at 4 MiB each they
        // would take 128 MiB, so they shrink to 2 MiB. The result is cut to a multiple of 64 KiB:
        // 48 blocks give 1398101 and then 1376256 bytes. With 128 blocks the share would be 512
        // KiB, and the lower bound of 1 MiB lets the ring exceed the budget.
        if (blockSize * ringBlocks > kRingBudget)
            blockSize = std::max({kRingBudget / ringBlocks / 65536 * 65536, kSmallestRingBlock,
                                  static_cast<std::int64_t>(m_settings.blockSize)});
        while (blockSize / 2 > size && blockSize > 4096) blockSize /= 2;
        // Declared before the provider, which keeps its address and must not outlive it.
        std::atomic<bool> stopReading{false};
        DataProvider<CharT> provider(GetPath(), m_bomLength, &m_mirrorFlag, true, start, sectionStart,
                                     static_cast<std::uint64_t>(blockSize),
                                     static_cast<std::uint64_t>(blockSize / divider), divider,
                                     static_cast<std::uint32_t>(ringBlocks), false, &stopReading);
        // Asked once for the whole run. Without a callback the matches are not copied for
        // intermediate results.
        const bool reportProgress = [&] {
            TracedLock hold(m_callbackLock);
            return m_callback != nullptr;
        }();
        bool firstChunk = true;
        Clock::time_point lastSent = Clock::now();
        std::int64_t lastPermille = 0;
        // The cancel makes packages already queued stop as well. stoppedByLimit remembers the
        // reason, as the flag alone looks like a cancel by the user.
        auto stopAtLimit = [&] {
            m_find->SetMaxMatchesExceeded(true);
            stoppedByLimit = true;
            if (m_backgroundWork) m_backgroundWork->Actions().RaiseCancel();
        };
        while (!provider.IsExhausted() && !canceled()) {
            // Checked before every hand-out: a chunk after the one that filled the lists is not read.
            if (context.IsFull()) {
                stopAtLimit();
                break;
            }
            // Comes back empty after a short wait, so that a cancel is seen while blocks are busy.
            Chunk<CharT>* chunk = provider.NextChunk();
            // No chunk does not mean the end of the data; the loop condition decides that after
            // looking at the cancel flag again.
            if (chunk == nullptr) continue;
            // The cancel may have come while NextChunk waited. No package owns the chunk yet, so
            // it has to be given back here.
            if (canceled()) {
                provider.ReleaseChunk(chunk);
                break;
            }
            if (tracing())
                log.writeMessage(
                    u"Adding block from %lld to %lld (size = %d index = %d)",
                    static_cast<long long>(chunk->position),
                    static_cast<long long>(chunk->position + chunk->length * std::int64_t(sizeof(CharT))),
                    static_cast<int>(chunk->length * std::int64_t(sizeof(CharT))),
                    static_cast<int>(chunk->sequence));
            // The package takes over the chunk, and the pool takes over the package once
            // addPackage succeeds. Only if that call throws does it still have to be deleted here.
            auto* package = new SearchWorkPackage<CharT>(chunk, provider, context, cancel);
            try {
                pool.addPackage(package);
            } catch (...) {
                delete package;  // gives the chunk back
                // Raised so that the run is reported as canceled; a plain break would let a partly
                // searched file look complete.
                if (m_backgroundWork) m_backgroundWork->Actions().RaiseCancel();
                break;
            }

            std::int64_t permille = 0;
            {
                TracedLock hold(context.Lock());
                // Whole percents times ten: 45.7 percent becomes 450. The division is possible
                // because size is above 0 in this branch.
                permille = context.bytesProcessed * 100 / size * 10;
            }
            const std::int64_t elapsed = millisecondsSince(lastSent);
            // The first chunk reports at once. After that a second must have passed with more than
            // 20 per mille gained, or five seconds with no gain needed. As the value moves in
            // steps of ten, 450 to 470 is not enough and 480 is.
            if (reportProgress &&
                (firstChunk || (elapsed >= 1000 && permille - lastPermille > 20) || elapsed > 5000)) {
                firstChunk = false;
                lastSent = Clock::now();
                lastPermille = permille;
                if (tracing()) log.writeMessage(u"Sending intermediate results (pft signal)");
                CallbackEvent progress;
                progress.sequence = CallbackEvent::NextSequence();
                progress.kind = eCallbackEvent_AsyncActionProgress;
                progress.action = request.countOnly ? eAsyncActionType_Count : eAsyncActionType_Find;
                {
                    // Find lock first, context lock second, as at the end of the run. Taking them
                    // the other way round anywhere could end in a deadlock.
                    TracedLock hold(m_find->Lock());
                    TracedLock holdContext(context.Lock());
                    if (!request.countOnly)
                        joinParts(m_find->Result(), context.wrappedMatches, context.firstMatches);
                    m_find->Result().totalCount = context.totalMatches;
                    m_find->Result().expressionCounts = context.expressionCounts;
                    m_find->Result().uncommitted = true;
                    const double seconds = timer.lap();
                    m_find->Result().elapsedSeconds = seconds;
                    m_find->Result().percent =
                        static_cast<std::uint16_t>(std::clamp<std::int64_t>(permille / 10, 0, 100));
                    // No speed is given while the measured time is 0, which avoids a division by
                    // zero.
                    m_find->Result().bytesPerSecond =
                        seconds > 0 ? static_cast<double>(context.bytesProcessed) / seconds : 0.0;
                    progress.percent = m_find->Result().percent;
                    progress.value = context.totalMatches;
                }
                // Sent with both locks released, so the receiver can take the find-result lock and
                // read the new state without blocking on this thread.
                SendEvent(std::move(progress));
            }
            // Tested again here so that a full list ends the loop without waiting for another
            // chunk.
            if (context.IsFull()) {
                stopAtLimit();
                break;
            }
        }
        // Nothing more is read once the loop ended early; the queued chunks are searched.
        stopReading.store(true);
        // The queued packages refer to the provider and the context, so this wait must stay inside
        // the block where the provider lives. MergeQueued follows it because the workers add
        // nothing more by then.
        pool.waitForFinished();
        context.MergeQueued();
        // The last chunks may have filled the lists after the last hand-out.
        if (context.IsFull() && !stoppedByLimit) stopAtLimit();
    }

    // Read before the locks are taken. The limit is named on its own, since without background
    // work there is nothing to raise the cancel on.
    const bool wasCanceled = canceled() || stoppedByLimit;
    TracedLock hold(m_find->Lock());
    TracedLock holdContext(context.Lock());
    context.StopPrefault();
    if (!request.countOnly) {
        // Line numbers of the part from the start on were based on the start's line as the line
        // index knew it; a complete wrapped part counted the lines before the start exactly.
        const std::int64_t correction = context.wrappedLineBase - startLine;
        if (start > 0 && !wasCanceled && correction != 0)
            for (FindMatch& m : context.firstMatches) m.line += correction;
        takeParts(m_find->Result(), context.wrappedMatches, context.firstMatches);
        // Several expressions are evaluated together on the joined list, which can change it. The
        // counts before and from the start are therefore taken again by comparing positions with
        // start.
        if (request.expressions.size() > 1) {
            EvaluateMultiExpression(request, m_find->Result().matches, false);
            const auto before =
                std::count_if(m_find->Result().matches.begin(), m_find->Result().matches.end(),
                              [&](const FindMatch& m) { return m.position < start; });
            m_find->Result().matchesBeforeStart = before;
            m_find->Result().matchesFromStart =
                static_cast<std::int64_t>(m_find->Result().matches.size()) - before;
        }
    }
    const double seconds = timer.stop();
    m_find->Result().elapsedSeconds = seconds;
    m_find->Result().bytesPerSecond =
        seconds > 0 ? static_cast<double>(context.bytesProcessed) / seconds : 0.0;
    // The totals come from the context, not from the size of the list, so a count-only run has
    // them too.
    m_find->Result().totalCount = context.totalMatches;
    m_find->Result().cutLines = context.cutLines;
    m_find->Result().expressionCounts = context.expressionCounts;
    // Called with the find lock still held, so a reader does not see the new figures with the old
    // end state.
    m_find->FinishRun(stoppedByLimit, wasCanceled, seconds);
}

std::int64_t VirtualLineFile::SearchStart(std::int64_t position, std::int64_t& line) {
    // Read from the file, not through the page: the view's line records must stay valid.
    SharedFileHandle handle(GetPath(), m_reader.GetHandle().GetSectionStart(), 0, 0, &m_mirrorFlag);
    if (handle.Acquire() < 0) {
        line = 0;
        return 0;
    }
    // Gives the use back on the several return paths below.
    struct Use {
        SharedFileHandle& handle;
        ~Use() { handle.ReleaseUse(); }
    } use{handle};
    const std::int64_t unit = m_wide ? 2 : 1;
    auto isLineFeed = [&](const std::vector<char>& bytes, std::size_t i, std::int64_t at) {
        // In a wide file the byte must stand at an even position and be followed by a zero byte.
        // The bytes 41 0A fail by position and 0A 01 by the second byte, though both contain the
        // value of a line feed.
        return bytes[i] == '\n' && at % unit == 0 &&
               (unit == 1 || (i + 1 < bytes.size() && bytes[i + 1] == 0));
    };
    constexpr std::int64_t kReadStep = 65536;
    std::vector<char> bytes;
    // A start inside a line starts with that line, so no line is split between the two parts.
    std::int64_t lineStart = 0;
    // Goes backwards in steps of 64 KiB until a line feed is found. A lineStart of 0 can stand for
    // not found, because a line feed that is found gives at least one unit.
    for (std::int64_t end = position; end > 0 && lineStart == 0;) {
        const std::int64_t from = std::max<std::int64_t>(end - kReadStep, 0);
        // One byte more than the step is read, so that a wide line feed at the end of the step can
        // be checked with its second byte.
        bytes.assign(static_cast<std::size_t>(end - from + 1), 0);
        const std::int64_t got = handle.Read(bytes.data(), end - from + 1, from);
        // If the read fails, lineStart stays 0 and the search begins at the start of the file.
        if (got <= 0) break;
        bytes.resize(static_cast<std::size_t>(got));
        // The byte at position itself is not looked at, so a start on a line feed belongs to the
        // line which that feed ends. With position 500 and the nearest feed at 480 the line starts
        // at 481, or at 482 in a wide file.
        for (std::int64_t at = std::min(end, from + got) - 1; at >= from; --at)
            if (isLineFeed(bytes, static_cast<std::size_t>(at - from), at)) {
                lineStart = at + unit;
                break;
            }
        end = from;
    }
    // The first line begins at 0 or right after the byte order mark. In both cases the whole file
    // is searched as one part.
    if (lineStart <= static_cast<std::int64_t>(m_bomLength)) {
        line = 0;
        return 0;
    }
    // The block table gives the lines before the block (exact once analysed); the rest is counted.
    const std::int64_t bs = m_settings.blockSize;
    // With blocks of 65536 bytes a line start at 200000 lies in block 3, which begins at 196608,
    // so only the rest of that block has to be counted.
    std::int64_t blockStart = lineStart / bs * bs;
    {
        // The live table is read under the block lock, which is released again before the file
        // reads below.
        BlockLockScope hold(*this);
        const auto index = static_cast<std::size_t>(lineStart / bs);
        const LineIndex::Table& live = m_index.Live();
        if (index < live.size() && live[index].first >= 0) {
            line = live[index].first;
        } else {
            // The block has no line number yet, so the line feeds are counted from the beginning
            // of the section.
            line = 0;
            blockStart = 0;
        }
    }
    for (std::int64_t at = blockStart; at < lineStart;) {
        const std::int64_t count = std::min<std::int64_t>(lineStart - at, kReadStep);
        bytes.assign(static_cast<std::size_t>(count + 1), 0);
        const std::int64_t got = handle.Read(bytes.data(), count + 1, at);
        if (got <= 0) break;
        bytes.resize(static_cast<std::size_t>(got));
        // The extra byte is there for the wide check only; counting it as well would count a line
        // feed at the seam twice.
        for (std::int64_t i = 0; i < std::min(got, count); ++i)
            if (isLineFeed(bytes, static_cast<std::size_t>(i), at + i)) ++line;
        at += count;
    }
    // The line may still rest on a number from the index that is not exact yet; SearchFile
    // corrects its matches once the wrapped part has counted.
    return lineStart;
}

// Explicit instantiations for both widths, so other translation units can link against the
// template defined here.
template void VirtualLineFile::SearchFile<char>(Orvik::ThreadPool&, SearchSetup<char>&, std::int64_t);
template void VirtualLineFile::SearchFile<char16_t>(Orvik::ThreadPool&, SearchSetup<char16_t>&, std::int64_t);

// Searches the raw bytes on this thread alone, from the beginning of the section and without
// regard to the start position. The count has the occurrences, while the match list has one entry
// per line. An empty pattern or a file that cannot be opened ends as a run without matches.
void VirtualLineFile::FindBytePattern(const std::string& bytes) {
    PerformanceTimer timer(true);
    const FindParameters& request = m_find->RunningRequest();
    m_find->SetMaxMatchesExceeded(false);
    m_find->ResetForRun();
    const std::int64_t unit = m_wide ? 2 : 1;
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::vector<FindMatch> matches;
    std::int64_t count = 0;
    bool stoppedByLimit = false;
    std::int64_t processed = 0;

    SharedFileHandle file(GetPath(), m_reader.GetHandle().GetSectionStart(), 0, 0, &m_mirrorFlag);
    if (length > 0 && file.Acquire() >= 0) {
        std::string buffer;
        std::int64_t bufferStart = 0;  // section position of buffer[0]
        std::int64_t scanned = 0;      // line feeds before here are counted
        std::int64_t searchFrom = 0;   // the next occurrence starts here or later
        std::int64_t line = 0;
        std::int64_t lineStart = 0;
        std::int64_t lastMatchLine = -1;
        bool open = false;  // the last match waits for the end of its line
        // Advances line and lineStart over the line feeds from scanned up to upTo. The first feed
        // after a match ends that match's line and fixes its length with the feed included: a line
        // from 100 with its feed at 119 gets length 20 in a narrow file.
        auto countLineFeeds = [&](std::int64_t upTo) {
            for (std::int64_t p = scanned; p < upTo; ++p) {
                const std::size_t i = static_cast<std::size_t>(p - bufferStart);
                // Looks one byte ahead in a wide file, so callers must not pass a limit beyond
                // countable.
                if (buffer[i] != '\n' || p % unit != 0 || (unit == 2 && buffer[i + 1] != '\0')) continue;
                if (open) {
                    matches.back().length = static_cast<std::int32_t>((p + unit - lineStart) / unit);
                    open = false;
                }
                ++line;
                lineStart = p + unit;
            }
            // Never moved back, so a smaller limit does not make a line feed count twice.
            scanned = std::max(scanned, upTo);
        };
        std::vector<char> readBuffer(static_cast<std::size_t>(kBytePatternReadSize));
        bool atEnd = false;
        while (!atEnd && !IsCanceled()) {
            const std::int64_t position = bufferStart + static_cast<std::int64_t>(buffer.size());
            const std::int64_t got = file.Read(readBuffer.data(), kBytePatternReadSize, position);
            // A read error ends the search the same way as the end of the file.
            atEnd = got <= 0;
            if (got > 0) buffer.append(readBuffer.data(), static_cast<std::size_t>(got));
            processed = position + std::max<std::int64_t>(got, 0);
            const std::int64_t end = bufferStart + static_cast<std::int64_t>(buffer.size());
            // A wide line feed needs its second byte: leave the last byte for the next read.
            const std::int64_t countable = atEnd ? end - (unit - 1) : end - 1;
            for (std::int64_t at = searchFrom; at + length <= end;) {
                const auto from = buffer.begin() + (at - bufferStart);
                const auto hit = std::search(from, buffer.end(), bytes.begin(), bytes.end());
                if (hit == buffer.end()) break;
                const std::int64_t p = bufferStart + (hit - buffer.begin());
                // Done before the match is built, so that line and lineStart belong to the line of
                // this occurrence. It also closes the match before it if a new line has begun.
                countLineFeeds(std::min(p, countable));
                // The search goes on behind the occurrence, so occurrences do not overlap: AA is
                // found twice in AAAA.
                at = p + length;
                searchFrom = at;
                ++count;
                if (request.countOnly) continue;
                // Later occurrences on the same line are counted but add no match, so the column
                // shown is that of the first one.
                if (line == lastMatchLine) continue;
                // This occurrence lies on a new line, so the line feed count above has already
                // given the last stored match its length before the search ends.
                if (static_cast<std::int64_t>(matches.size()) >= request.maxMatches) {
                    stoppedByLimit = true;
                    break;
                }
                FindMatch m;
                // The match stands for the whole line, with the occurrence as its column. An
                // occurrence at byte 112 in a line from 100 has column 12, or 6 in a wide file.
                m.position = lineStart;
                m.line = line;
                m.column = (p - lineStart) / unit;
                m.expression = 0;
                matches.push_back(m);
                lastMatchLine = line;
                open = true;
            }
            if (stoppedByLimit) break;
            // Keep the tail that a later occurrence may still start in.
            const std::int64_t keepFrom = std::max(std::min(searchFrom, end - (length - 1)), bufferStart);
            countLineFeeds(std::min(keepFrom, countable));
            if (!atEnd) {
                const std::int64_t drop = std::min(keepFrom, scanned) - bufferStart;
                buffer.erase(0, static_cast<std::size_t>(drop));
                bufferStart += drop;
            } else {
                // At the end the remaining line feeds are counted. A last line without a line feed
                // closes nothing, so its open match gets the length up to the end of the data.
                countLineFeeds(countable);
                if (open) matches.back().length = static_cast<std::int32_t>((end - lineStart) / unit);
            }
        }
        file.ReleaseUse();
    }
    // The cancel is raised before IsCanceled is asked, so a run cut off by the limit is finished
    // as canceled, as in SearchFile.
    if (stoppedByLimit) {
        m_find->SetMaxMatchesExceeded(true);
        if (m_backgroundWork) m_backgroundWork->Actions().RaiseCancel();
    }
    const bool wasCanceled = IsCanceled();
    TracedLock hold(m_find->Lock());
    m_find->Result().matches = std::move(matches);
    m_find->Result().matchesFromStart = static_cast<std::int64_t>(m_find->Result().matches.size());
    m_find->Result().totalCount = count;
    // A request without expressions has no entry to write to.
    if (!m_find->Result().expressionCounts.empty()) m_find->Result().expressionCounts[0] = count;
    const double seconds = timer.stop();
    m_find->Result().elapsedSeconds = seconds;
    m_find->Result().bytesPerSecond = seconds > 0 ? static_cast<double>(processed) / seconds : 0.0;
    m_find->FinishRun(stoppedByLimit, wasCanceled, seconds);
}

// ---- result slots and bookmarks ------------------------------------------------------------

void VirtualLineFile::CommitFindResults() { m_find->Commit(m_decoder.Table()); }

std::int64_t VirtualLineFile::GetFindMatchCount() const { return m_find->MatchCount(); }

bool VirtualLineFile::CopyFindInfoLines(std::vector<std::u16string>& lines) {
    return m_find->CopyMessages(lines);
}

FindResultSummary VirtualLineFile::GetFindResultSummary() const { return m_find->Summary(); }

FindMatch VirtualLineFile::GetFindMatch(std::int64_t n, std::u16string* valueText) {
    return m_find->Match(n, valueText);
}

std::int64_t VirtualLineFile::GetFindMatchLine(std::int64_t n) { return m_find->MatchLine(n); }

FindResultSlot* VirtualLineFile::GetFindResultSlot(std::int32_t n) { return m_find->Slot(n); }

FindResultSlot* VirtualLineFile::FindResultSlotById(std::u16string_view id) { return m_find->SlotById(id); }

// Works on the focus line and does nothing if that line or its position is not known.
void VirtualLineFile::ToggleBookmark() {
    const std::int64_t line = GetFocusLine();
    if (line < 0) return;
    const std::int64_t position = LineToPosition(line);
    if (position < 0) return;
    // Removing comes first: if a bookmark was there, the toggle is done and no new one is made.
    if (m_find->RemoveBookmarkAt(position)) return;
    const std::uint64_t count = GetLineCount();
    // The last line has no following line to measure by, and a count of 0 gives no line to ask
    // for, so the end of the file is used instead.
    const std::int64_t next = count == 0 || static_cast<std::uint64_t>(line) + 1 >= count
                                  ? m_reader.GetSize()
                                  : LineToPosition(line + 1);
    FindMatch mark;
    mark.position = position;
    mark.line = line;
    mark.column = 0;
    mark.value = -1;
    // A following position that is not known comes back negative; the clamp then gives length 0
    // instead of a negative one.
    mark.length = static_cast<std::int32_t>(std::max<std::int64_t>(next - position, 0));
    m_find->InsertBookmark(mark);
}

// Bookmarks are looked up by position and turned into a line number when asked. -1 means that
// there is none on that side.
std::int64_t VirtualLineFile::GetBookmarkLineBefore(std::int64_t position) {
    const std::int64_t at = m_find->BookmarkBefore(position);
    return at < 0 ? -1 : PositionToLine(at);
}

std::int64_t VirtualLineFile::GetBookmarkLineAfter(std::int64_t position) {
    const std::int64_t at = m_find->BookmarkAtOrAfter(position);
    return at < 0 ? -1 : PositionToLine(at);
}

bool VirtualLineFile::AddFindMatchesToBookmarks(std::int32_t* percent,
                                                const std::atomic<std::uint8_t>* cancel) {
    return m_find->MergeMatchesIntoBookmarks(percent, cancel);
}

const std::vector<FindMatch>& VirtualLineFile::GetBookmarks() const { return m_find->Bookmarks(); }

// Guards what FindResult hands out. A caller must not already hold the context lock of a search,
// because SearchFile takes this one first.
TracedCriticalSection& VirtualLineFile::FindResultLock() { return m_find->Lock(); }

// The caller holds the find-result lock, as its declaration asks.
RunningFindResult& VirtualLineFile::FindResult() VUNA_NO_THREAD_SAFETY_ANALYSIS { return m_find->Result(); }

const FindParameters& VirtualLineFile::GetFindParameters() const { return m_find->Parameters(); }

// SearchFile reads the number once at its start, so a change counts from the next run. 0 or less
// leaves the choice to the tuning table.
void VirtualLineFile::SetFindThreadCount(std::int32_t threads) { m_find->SetThreads(threads); }

bool VirtualLineFile::IsFindRunning() const { return m_find->IsRunning(); }

bool VirtualLineFile::MaxMatchesExceeded() const { return m_find->MaxMatchesExceeded(); }

ValueDictionary& VirtualLineFile::Values() { return m_find->Values(); }

// Texts and counts are copied under the lock, so a running find cannot change them in between.
// Pairing them needs no lock any more, and equal indexes belong together.
std::vector<std::pair<std::u16string, std::int64_t>> VirtualLineFile::GetValueCounts() {
    std::vector<std::u16string> texts;
    std::vector<std::int64_t> counts;
    {
        TracedLock hold(m_find->Lock());
        m_find->Values().CopyTo(texts, counts, m_decoder.Table());
    }
    std::vector<std::pair<std::u16string, std::int64_t>> values;
    values.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) values.emplace_back(std::move(texts[i]), counts[i]);
    return values;
}

void VirtualLineFile::ResetRunningFind(bool dropSlots) { m_find->ResetRunningResult(dropSlots); }

}  // namespace vuna
