/*
 * Collects the distinct ids that a regular expression captures from lines of the file, and splits
 * the file by running one split pass over it. Both id collectors end in the same helper and differ
 * only in where their texts come from. The split runs on the calling thread and describes the
 * source by path and sizes. m_threadSplitLock guards the last settings and failures, which another
 * thread may ask for while a pass runs.
 */
#include <set>

#include "BlockLockScope.h"
#include "engine/LineDisplayText.h"
#include "engine/Regex.h"
#include "engine/internal/SplitPassDriver.h"
#include "engine/internal/SplitString.h"
#include "engine/TracedLock.h"
#include "engine/internal/UsedTimeText.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/PerformanceTimer.h"

namespace vuna {

namespace {

// The distinct texts of group 1 of regex over the texts, sorted.
std::vector<std::u16string> collectIds(const Regex16& regex, const std::vector<std::u16string>& texts) {
    std::set<std::u16string> ids;
    for (const std::u16string& text : texts) {
        RegexMatch match;
        if (regex.Search(text, 0, match) != eRegex_Match) continue;
        // A match in which the group took no part adds an empty id, while a text without a match
        // adds nothing.
        ids.insert(match.groupBegin != RegexMatch::kNone
                       ? text.substr(match.groupBegin, match.groupEnd - match.groupBegin)
                       : std::u16string());
    }
    return {ids.begin(), ids.end()};
}

}  // namespace

std::vector<std::u16string> VirtualLineFile::CollectThreadIds(const std::u16string& pattern) {
    // The selected lines (the focus line without a selection) as the copy gives them.
    std::u16string copied;
    CopySelection(copied, false);
    std::vector<std::u16string> texts;
    if (!copied.empty()) SplitString(texts, copied, u"\r\n");
    const Regex16 regex(pattern, false);
    // An invalid pattern gives the same empty list as a selection without ids, so the caller can't
    // tell the two apart.
    if (texts.empty() || !regex.IsValid()) return {};
    return collectIds(regex, texts);
}

std::vector<std::u16string> VirtualLineFile::CollectThreadIds(const std::u16string& pattern,
                                                              const std::vector<std::int64_t>& lines) {
    const Regex16 regex(pattern, false);
    if (lines.empty() || !regex.IsValid()) return {};
    std::vector<std::u16string> texts;
    std::u16string text;
    for (const std::int64_t n : lines) {
        // Taken anew for each line, so other threads get a turn during a long list. It covers both
        // the lookup and the reading of the record behind the pointer.
        BlockLockScope hold(*this);
        const LineRecord* line = GetLine(n);
        if (line == nullptr) continue;
        GetLineDisplayText(*line, text, 0);
        texts.push_back(text);
    }
    return collectIds(regex, texts);
}

std::vector<std::u16string> VirtualLineFile::SplitThreads(const ThreadSplitSettings& settings,
                                                          std::atomic<std::uint16_t>* percent,
                                                          std::atomic<bool>* cancelFlag) {
    ThreadSplitSettings run = settings;
    {
        TracedLock hold(m_threadSplitLock);
        m_threadSplitSettings = settings;
        // Emptied at the start, so that a query during the run doesn't return the failures of the
        // run before.
        m_threadSplitFailures.clear();
    }
    PerformanceTimer timer(true);
    CallbackEvent started;
    started.sequence = CallbackEvent::NextSequence();
    started.kind = eCallbackEvent_AsyncActionStarted;
    started.action = eAsyncActionType_SplitThreads;
    started.text = u"Start thread splitting...";
    SendEvent(std::move(started));

    std::atomic<bool> ownCancel{false};
    // Without a caller's flag a local one stands in, so the driver gets a valid pointer that
    // outlives its run.
    std::atomic<bool>* cancel = cancelFlag != nullptr ? cancelFlag : &ownCancel;
    SplitSource source;
    source.path = GetPath();
    source.bomLength = m_bomLength;
    source.sectionStart = m_reader.GetHandle().GetSectionStart();
    source.size = m_reader.GetSize();
    source.filterBlockSize = m_settings.blockSize;
    source.mirrorFlag = &m_mirrorFlag;
    const std::u16string folder = FileSystem::getTempFolder();
    SplitOutcome outcome = m_wide ? SplitPassDriver<char16_t>(source, run, folder, percent, cancel).Run()
                                  : SplitPassDriver<char>(source, run, folder, percent, cancel).Run();
    {
        // Held just for the assignment and not during the pass, so GetThreadSplitFailures doesn't
        // wait for a whole split.
        TracedLock hold(m_threadSplitLock);
        m_threadSplitFailures = outcome.failures;
    }

    // Either the caller's flag or the file's own cancel state marks the run as canceled.
    const bool canceled = cancel->load() || IsCanceled();
    CallbackEvent finished;
    finished.sequence = CallbackEvent::NextSequence();
    finished.kind = eCallbackEvent_AsyncActionFinished;
    finished.action = eAsyncActionType_SplitThreads;
    finished.text = Orvik::format(u"Split finished%s, used time = %s", canceled ? u" (canceled)" : u"",
                                  UsedTimeText(timer.lap()));
    // The view learns of outputs that could not be written; the list of paths leaves them out.
    if (!outcome.failures.empty()) finished.secondText = outcome.failures.front();
    finished.canceled = canceled;
    // Set to 100 for a canceled run too; the flag above tells the two apart.
    finished.percent = 100;
    SendEvent(std::move(finished));
    return outcome.paths;
}

std::vector<std::u16string> VirtualLineFile::GetThreadSplitFailures() {
    TracedLock hold(m_threadSplitLock);
    return m_threadSplitFailures;
}

}  // namespace vuna
