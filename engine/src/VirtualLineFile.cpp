/*
 * Serves the lines of a file by number or byte position through one page buffer, helped by a table
 * of fixed-size blocks that holds line-feed counts. ResetBlockInfo seeds the live table with a few
 * analysed blocks and estimates, AppendBlocks and BuildLineInfo work on a background table, and
 * CommitBlockUpdates commits their results. A lookup goes from line to block, loads the page there
 * and splits it into records that point into the page. The block lock guards table, page and
 * records; notices raised under it are queued and reach the callback later, under a separate
 * callback lock.
 */
#include "engine/VirtualLineFile.h"

#include "BlockLockScope.h"
#include "engine/internal/FilterState.h"
#include "engine/internal/FindState.h"
#include "engine/internal/TimeState.h"
#include "engine/internal/TriggerState.h"
#include "engine/internal/LineFileBackground.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>

#include "engine/BlockLineCounter.h"
#include "engine/CodePages.h"
#include "engine/NetworkPath.h"
#include "engine/internal/SharedFileHandleUse.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

CallbackEvent::Guid makeGuid() {
    std::random_device device;
    CallbackEvent::Guid id{};
    for (std::size_t i = 0; i < id.size(); i += 4) {
        const unsigned int r = device();
        for (std::size_t k = 0; k < 4; ++k) id[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, the variant that goes with the version above: 0xFF turns into
    // 0xBF.
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

// Rounds down to a multiple of four and then applies the minimum: 1023 gives 1020, while 7 gives 4
// and so 16. The multiple of four keeps UTF-16 units whole within a page.
std::uint32_t normalisedPageSize(std::uint32_t pageSize) {
    return std::max<std::uint32_t>(pageSize & ~3u, 16);
}

// The next line-feed unit in [from, end) of text, or null. Wide units sit at even offsets.
const std::uint8_t* findLineFeed(const std::uint8_t* text, const std::uint8_t* from, const std::uint8_t* end,
                                 bool wide) {
    if (!wide)
        return from < end ? static_cast<const std::uint8_t*>(
                                std::memchr(from, '\n', static_cast<std::size_t>(end - from)))
                          : nullptr;
    // An odd start would be the high byte of a unit, so the search moves on to the next whole one.
    if ((from - text) % 2 != 0) ++from;
    while (from + 1 < end) {
        // The range stops one byte early so that hit[1] can be read without passing the end.
        const auto* hit = static_cast<const std::uint8_t*>(
            std::memchr(from, '\n', static_cast<std::size_t>(end - from - 1)));
        if (hit == nullptr) return nullptr;
        if ((hit - text) % 2 == 0 && hit[1] == 0) return hit;
        // A hit at an odd offset is a high byte (41 0A is U+0A41), and hit + 1 is already even. A
        // hit at an even offset with a non-zero high byte (0A 01 is U+010A) is another character,
        // so the whole unit is skipped.
        from = hit + 1 + ((hit - text) % 2 == 0 ? 1 : 0);
    }
    return nullptr;
}

bool endsWithLineFeed(const std::uint8_t* data, std::int64_t length, bool wide) {
    if (!wide) return length > 0 && data[length - 1] == '\n';
    // An odd length means the data ends in half a unit, which counts as unterminated even if a
    // line feed comes just before it.
    return length >= 2 && length % 2 == 0 && data[length - 2] == '\n' && data[length - 1] == 0;
}

OpenSettings normalisedSettings(OpenSettings settings) {
    // The page size comes first because it is the upper bound of the block size. Its minimum of 16
    // also keeps the clamp range valid, whose lower end is 8.
    settings.pageSize = normalisedPageSize(settings.pageSize);
    // Whole UTF-16 units per block, and a block never larger than the page that holds it.
    settings.blockSize = std::clamp<std::uint32_t>(settings.blockSize & ~3u, 8, settings.pageSize);
    return settings;
}

}  // namespace

// Makes a block half a page, so 4096 gives blocks of 2048. A line that starts in the first block
// then has at least the second half of the page to end in before the page must grow.
VirtualLineFile::VirtualLineFile(bool mirrorChoice, const std::string& path, std::uint32_t pageSize,
                                 std::int32_t updateInterval, bool backgroundPassOff, bool allowForcedReload)
    : VirtualLineFile(OpenSettings{mirrorChoice, mirrorChoice, backgroundPassOff, allowForcedReload,
                                   normalisedPageSize(pageSize), normalisedPageSize(pageSize) >> 1,
                                   updateInterval, nullptr},
                      path) {}

VirtualLineFile::VirtualLineFile(const OpenSettings& settings, const std::string& path)
    : m_settings(normalisedSettings(settings)),
      m_id(makeGuid()),
      m_mirrorFlag(m_settings.mirror),
      m_reader(path, 0, &m_mirrorFlag),
      m_find(std::make_unique<FindState>()),
      m_filter(std::make_unique<FilterState>()),
      m_time(std::make_unique<TimeState>()),
      m_triggers(std::make_unique<TriggerState>()) {
    m_isNetworkPath = vuna::IsNetworkPath(path);
    m_updateInterval = m_settings.updateInterval;
    m_backgroundPassOff = m_settings.backgroundPassOff;
    auto& log = Orvik::DebugMessenger::getInstance();
    // The two limits are tested separately, so a size of 128 or less logs the warning and the
    // error.
    if (m_settings.pageSize <= 1024)
        log.writeMessage(Orvik::eLevelWarning, u"Page size is %d", m_settings.pageSize);
    if (m_settings.pageSize <= 128)
        log.writeMessage(Orvik::eLevelError, u"Page size is %d", m_settings.pageSize);
    if (m_settings.updateSource != nullptr) m_settings.updateSource->SetUpdateTarget(this, this);
    // The page serves readers and the smaller buffer serves block analysis, so analysing a block
    // leaves the bytes that records point into alone.
    m_page = m_reader.CreateReadBuffer(m_settings.pageSize, true);
    m_analysis = m_reader.CreateReadBuffer(m_settings.blockSize, false);
    m_fixedRecord.decoder = &m_decoder;
}

VirtualLineFile::~VirtualLineFile() {
    // The update source is detached first, so it no longer holds this object as its target while
    // the rest is taken down. Close has to run before the buffers are released, since it still
    // resets both of them.
    if (m_settings.updateSource != nullptr) m_settings.updateSource->SetUpdateTarget(this, nullptr);
    Close();
    m_reader.ReleaseReadBuffer(m_page);
    m_reader.ReleaseReadBuffer(m_analysis);
}

bool VirtualLineFile::Open(VirtualLineFileCallback* callback, bool useLineInfoCache,
                           const std::vector<std::u16string>& timePatterns, bool analyseInBackground,
                           bool noChangeCheck) {
    return Open(callback, OpenOptions{useLineInfoCache, timePatterns, analyseInBackground, noChangeCheck});
}

// Returns false when the file cannot be read, but by then the callback, the block table and the
// background work are set up all the same. The time patterns must be in place before
// ResetBlockInfo, because analysing block 0 looks for a pattern of its own when there is none.
bool VirtualLineFile::Open(VirtualLineFileCallback* callback, const OpenOptions& options) {
    m_settings.backgroundPassOff = !options.analyseInBackground;
    m_backgroundPassOff = m_settings.backgroundPassOff;
    m_noChangeCheck = options.noChangeCheck;
    if (options.noChangeCheck) m_settings.updateInterval = -1;
    m_updateInterval = m_settings.updateInterval;
    m_patterns = options.timePatterns;
    m_patternsUtf8.clear();
    for (const auto& p : m_patterns) m_patternsUtf8.push_back(Orvik::toUtf8(p));
    BuildTimePatternTextLists();
    m_useLineInfoCache = options.useLineInfoCache;
    SharedFileHandle& handle = m_reader.GetHandle();
    const FileState state = handle.CheckChange(m_settings.allowForcedReload);
    // Created on the first Open and kept for later ones. It must exist before ResetBlockInfo,
    // which tries the line info cache only when there is background work.
    if (!m_backgroundWork) {
        LineFileHost& host = *this;
        m_backgroundWork = std::make_unique<LineFileBackground>(*this, host);
    }
    m_backgroundWork->Start();
    SetCallback(callback, false);
    ResetBlockInfo();
    m_backgroundWork->Queue(eAsyncAction_lines);
    // A source that cannot be read must not pass for an empty file.
    const int error = GetOpenError();
    if (error == 0) return true;
    // The failure also reaches the callback as a file-changed event, with the error text and the
    // path; value carries the state CheckChange returned above.
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = eCallbackEvent_FileChanged;
    event.value = state;
    event.text = Orvik::fromUtf8(GetOpenErrorText());
    event.secondText = Orvik::fromUtf8(GetPath());
    SendEvent(std::move(event));
    return false;
}

int VirtualLineFile::GetOpenError() {
    // A file with more blocks than the table may hold is reported as too big, even though it can
    // be opened.
    if (m_index.HasTooManyBlocks()) return EFBIG;
    SharedFileHandle& handle = m_reader.GetHandle();
    // The last open may be long past: try again, so that the answer is about the file as it is.
    if (handle.Acquire() == -1) return handle.GetOpenError();
    // Gives back the use that the successful Acquire above took.
    handle.ReleaseUse();
    return 0;
}

std::string VirtualLineFile::GetOpenErrorText() {
    const int error = GetOpenError();
    return error == 0 ? std::string() : SharedFileHandle::ErrorText(error);
}

// The callback is stored as pending first and becomes the live one either through the update
// checker or, when that is not running, at the end of this method. A reset left pending by
// OnReload marks the index incomplete here but, unlike an explicit reset, does not rebuild the
// block table.
void VirtualLineFile::SetCallback(VirtualLineFileCallback* callback, bool reset) {
    {
        TracedLock hold(m_callbackLock);
        m_pendingCallback = callback;
    }
    if (reset || m_resetPending) m_index.MarkIncomplete();
    if (reset) ResetBlockInfo();
    m_resetPending = false;
    if (m_backgroundWork && m_backgroundWork->Checker().IsRunning()) {
        // The update checker installs the callback, after a fresh check of the file.
        if (reset) m_backgroundWork->RequestFullReload();
        // Waits for the check before the event is sent, because DeliverNotice uses whatever
        // callback is live at that moment and drops the event if there is none.
        m_backgroundWork->Checker().WakeAndWaitForCheck(250);
        CallbackEvent connected;
        connected.sequence = CallbackEvent::NextSequence();
        connected.kind = eCallbackEvent_Connected;
        SendEvent(std::move(connected));
        m_backgroundWork->Checker().PostCommand(eAsyncCommand_connect, true);
        return;
    }
    {
        // Without an update-checker thread the connect takes effect at once.
        TracedLock hold(m_callbackLock);
        m_callback = m_pendingCallback;
        m_connected = m_pendingCallback != nullptr;
    }
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = eCallbackEvent_Connected;
    SendEvent(std::move(event));
}

void VirtualLineFile::Close() {
    // The exchange lets just one caller through, so the destructor can call Close again after an
    // explicit one.
    if (m_closed.exchange(true)) return;
    StopBackgroundThreads();
    StopDriverThread(true, true);
    // Saved after the threads have been told to stop and before the read windows are emptied.
    if (m_backgroundWork) SaveLineInfoCache(m_backgroundWork->LastChange());
    EmptyReadWindows();
}

// Sets both windows to offset 0 with no data and resets their marks. DropReadWindows differs in
// using offset -1 and in invalidating the reader's buffers.
void VirtualLineFile::EmptyReadWindows() {
    BlockLockScope hold(*this);
    for (ReadBuffer* b : {m_page, m_analysis}) {
        if (b == nullptr) continue;
        b->windowOffset = 0;
        b->dataLength = 0;
        m_reader.ResetMarks(b);
    }
    DropRecords();
}

// Offset -1 equals no block's start, so the test in LoadBlock fails and the next load reads the
// file again, even for the block that is still m_currentBlock.
void VirtualLineFile::DropReadWindows(bool reopen) {
    BlockLockScope hold(*this);
    for (ReadBuffer* b : {m_page, m_analysis}) {
        if (b == nullptr) continue;
        // The bytes stay: a record handed out before still points into them until its reader's
        // next call, and a reset from the update checker must not change them under it.
        b->windowOffset = -1;
        b->dataLength = 0;
    }
    DropRecords();
    m_reader.InvalidateBuffers(reopen);
}

// Stamps the file id on the event and, for find and count, the current request, by which a
// receiver can tell the answers of one search from another's. A sequence number set by the caller
// is replaced in DeliverNotice.
void VirtualLineFile::SendEvent(CallbackEvent event) {
    event.fileId = m_id;
    if (event.action == eAsyncActionType_Find || event.action == eAsyncActionType_Count) {
        const auto [number, id] = m_find->EventRequest();
        event.requestId = id;
        event.requestNumber = number;
    }
    Notice notice;
    notice.kind = Notice::kEvent;
    notice.event = std::move(event);
    PostNotice(std::move(notice));
}

// Calls the callback directly only when this thread does not hold the block lock. Otherwise the
// notice waits in m_notices until DeliverNotices runs without the lock, so callback code is not
// entered with the block table locked.
void VirtualLineFile::PostNotice(Notice notice) {
    if (!m_index.Lock().HeldByCurrentThread()) {
        // Notices queued under the block lock go first, so that a later one never overtakes them.
        DeliverNotices();
        DeliverNotice(notice);
        return;
    }
    m_index.Lock().AssertHeld();
    m_notices.push_back(std::move(notice));
    m_noticesWaiting = true;
}

void VirtualLineFile::DeliverNotices() {
    // The flag is a cheap test made without the lock. A thread that still holds the block lock
    // leaves the queue as it is.
    if (!m_noticesWaiting.load() || m_index.Lock().HeldByCurrentThread()) return;
    std::vector<Notice> notices;
    {
        TracedLock hold(m_index.Lock());
        // The queue is swapped out under the lock and delivered after it is released, so the
        // callback may take the block lock itself and new notices may be queued meanwhile.
        notices.swap(m_notices);
        m_noticesWaiting = false;
    }
    for (const Notice& notice : notices) DeliverNotice(notice);
}

// The callback lock is held for the whole call, so SetCallback cannot swap the pointer on its
// direct path while a delivery is running. Without a callback the notice is dropped, not kept for
// a later one.
void VirtualLineFile::DeliverNotice(const Notice& notice) {
    TracedLock hold(m_callbackLock);
    VirtualLineFileCallback* callback = m_callback.load();
    if (callback == nullptr) {
        if (notice.kind == Notice::kEvent && tracing())
            Orvik::DebugMessenger::getInstance().writeMessage(u"no callback  --- ");
        return;
    }
    switch (notice.kind) {
        case Notice::kEvent: {
            // Numbered as delivered, under the callback lock: a view sees the numbers of one file rise.
            CallbackEvent event = notice.event;
            event.sequence = CallbackEvent::NextSequence();
            callback->OnEvent(event);
            break;
        }
        case Notice::kLinesAdded:
            callback->OnLinesAdded(notice.first, notice.count);
            break;
        case Notice::kNotify:
            callback->OnNotify(static_cast<eFileNotify>(notice.first), notice.value);
            break;
    }
}

// The code travels in the notice's first field, which also holds the first block of a lines-added
// notice; DeliverNotice casts it back according to the kind.
void VirtualLineFile::Notify(eFileNotify code, std::int64_t value) {
    Notice notice;
    notice.kind = Notice::kNotify;
    notice.first = code;
    notice.value = value;
    PostNotice(std::move(notice));
}

void VirtualLineFile::SendLineInfoFinished() {
    CallbackEvent event;
    event.sequence = CallbackEvent::NextSequence();
    event.kind = eCallbackEvent_AsyncActionFinished;
    event.action = eAsyncActionType_LineInfo;
    event.complete = true;
    event.percent = 100;
    SendEvent(std::move(event));
}

// ---- block table --------------------------------------------------------------------------

void VirtualLineFile::ResetBlockInfo() {
    // Rebuilds the live table from the current file size, either from the cache or by analysing a
    // few blocks and estimating the rest. Block lock scopes nest on one thread: this one is still
    // held when DropReadWindows takes its own.
    BlockLockScope hold(*this);
    const std::int32_t n = m_index.Reset(m_reader.GetSize(), m_settings.blockSize, kMaxBlocks);
    // The remembered line start belongs to the old contents and must not answer for the new ones.
    m_lineStartScanFrom = -1;
    m_lineStartFound = -1;
    m_time->ForgetLastTimestamp();
    DropReadWindows(false);
    // The page keeps its buffer and bytes: this may run on the update checker while a reader still
    // holds a record that points into them; its next load sizes the page again.
    if (m_page != nullptr) m_reader.ResetMarks(m_page);

    std::uint32_t estimate = 0;
    const bool cached = m_backgroundWork != nullptr && LoadLineInfoCache();
    for (std::int32_t i = 0; i < n && !cached; ++i) {
        // Only the two ends of the file are read now. With 10 blocks, 0, 8 and 9 are analysed, and
        // 1 to 7 take the line-end count of block 0 as their estimate.
        if (i == 0 || i == n - 1 || i == n - 2) {
            const std::uint32_t lineEnds = analyzeBlock(m_analysis, i, LineIndex::Which::kLive, true, false);
            if (i == 0) estimate = lineEnds;
            continue;
        }
        m_index.AppendEstimate(estimate);
    }
    if (m_index.FinishReset()) {
        // A table complete at once (from the cache, or a file of a few blocks) is announced as the
        // end of a pass is: its blocks for the view to commit, then the end of the line information.
        const auto blocks = static_cast<std::int32_t>(m_index.Live().size());
        if (blocks > 0) AddValidBlocks(0, blocks, false);
        SendLineInfoFinished();
    }
    // No block counts as loaded, so the next LoadBlock takes its full path.
    m_currentBlock = -1;
    m_index.SetStaleFrom(-1);
}

// Reads one block, computes its entry and stores it in the chosen table; ResetBlockInfo uses the
// result for block 0 as its estimate. The caller must hold the block lock, as the buffer and the
// table are shared.
std::uint32_t VirtualLineFile::analyzeBlock(ReadBuffer* buffer, std::int32_t index, LineIndex::Which table,
                                            bool updateFollowing, bool discard) {
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"VirtualLineFile::analyzeBlock (%d) discard = %s",
                                                          index, discard ? u"true" : u"false");
    FillReadBuffer(buffer, static_cast<std::int64_t>(index) * m_settings.blockSize, true);
    // The flag is cleared before the reload is requested, so one change seen by the reader asks
    // for one reload.
    if (buffer->changed) {
        buffer->changed = false;
        OnShrink();
    }
    // Block 0 decides the encoding for the whole file. This has to come before ComputeBlockInfo,
    // which counts in one-byte or two-byte units according to m_wide.
    if (index == 0) {
        DetectEncoding(*buffer);
        if (!HasTimePattern()) {
            // The file may be shorter than its mark, so the skip is limited to the bytes present.
            const std::int64_t skip = std::min<std::int64_t>(m_bomLength, buffer->dataLength);
            DetectTimePatternIn(buffer->data + skip, buffer->dataLength - skip);
        }
    }
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Analyzing block %d", index);
    // A match is told to the view at once: it may be found by any thread that reads the block, and
    // the writer may stop at the very line that should halt the view.
    if (!updateFollowing &&
        m_triggers->AnalyzeBlock(buffer->data, buffer->dataLength, buffer->windowOffset, m_settings.blockSize,
                                 buffer->dataLength == m_settings.blockSize, m_wide)) {
        CallbackEvent event;
        event.kind = eCallbackEvent_TriggerMatched;
        SendEvent(std::move(event));
    }
    BlockEntry entry;
    ComputeBlockInfo(*buffer, index, entry);
    return m_index.Store(table, index, entry, updateFollowing);
}

// Sets the unit width, mark length, binary flag and line-end style from the first block. Without
// an FF FE mark, wide text is recognised by letters, digits and white space that are followed by a
// zero byte.
void VirtualLineFile::DetectEncoding(const ReadBuffer& buffer) {
    const std::uint8_t* d = buffer.data;
    const std::int64_t n = buffer.dataLength;
    std::uint32_t bomLength = 0;
    bool wide = false;
    if (n >= 2 && d[0] == 0xFF && d[1] == 0xFE) {
        bomLength = 2;
        wide = true;
    } else {
        std::int64_t whitespace = 0;
        std::int64_t zeroFollowed = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint8_t c = d[i];
            const bool space = c == '\t' || c == '\n' || c == '\r' || c == ' ';
            if (space) ++whitespace;
            const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if ((space || alnum) && i + 1 < n && d[i + 1] == 0) ++zeroFollowed;
            if (zeroFollowed >= 50 && zeroFollowed > whitespace) break;
        }
        // A wide space raises both counters, so letters and digits must tip the balance: 12
        // letters and 3 spaces in UTF-16 give 15 against 3, which is wide. Fewer than ten such
        // pairs leave the text narrow.
        wide = zeroFollowed >= 10 && zeroFollowed > whitespace;
    }
    const bool utf8Mark = n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF;
    if (utf8Mark) bomLength = 3;
    m_wide = wide;
    m_utf8Mark = utf8Mark;
    m_bomLength = bomLength;

    bool seen[256] = {};
    for (std::int64_t i = 0; i < n; ++i) seen[d[i]] = true;
    int missing = 0;
    for (bool s : seen) missing += s ? 0 : 1;
    // Binary means that at least 246 of the 256 byte values occur, so a block of fewer than 246
    // bytes is not classed as binary.
    m_binary = missing <= 10;

    // Line ends: look at the first few only.
    const std::int64_t unit = m_wide ? 2 : 1;
    int lfOnly = 0;
    int pairs = 0;
    const std::uint8_t* end = d + n;
    const std::uint8_t* p = d;
    while (lfOnly < 10 && pairs < 10) {
        const std::uint8_t* lf = findLineFeed(d, p, end, m_wide);
        if (lf == nullptr) break;
        // The distance test keeps the look back from reading before the buffer when the text
        // begins with a line feed. For wide text both bytes of the carriage return are checked.
        const bool cr = lf - d >= unit && lf[-unit] == '\r' && (unit == 1 || lf[-1] == 0);
        if (cr)
            ++pairs;
        else
            ++lfOnly;
        p = lf + unit;
    }
    // One pair among the ends examined is enough to clear this, and so is a block without any line
    // feed.
    m_lfOnly = lfOnly > 0 && pairs == 0;
}

void VirtualLineFile::ComputeBlockInfo(const ReadBuffer& buffer, std::int32_t index, BlockEntry& entry) {
    const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(buffer.dataLength, 0));
    const BlockLineCount c =
        m_wide ? BlockLineCounter::Count16(buffer.data, bytes) : BlockLineCounter::Count8(buffer.data, bytes);
    const std::int64_t unit = m_wide ? 2 : 1;
    entry.lineEnds = c.lineFeeds;
    // Holds where the first line starting in the block begins, counted from the block's start: a
    // narrow line feed at 99 or a wide one at 98 both give 100. UINT32_MAX marks a block without a
    // line feed. Block 0 has 0 here, even with a byte order mark.
    if (index == 0)
        entry.firstLineOffset = 0;
    else
        entry.firstLineOffset =
            c.firstLineFeed < 0 ? UINT32_MAX : static_cast<std::uint32_t>(c.firstLineFeed + unit);
    entry.longest = c.longest;
    entry.checksum = buffer.checksum;
    // Unlike firstLineOffset, this skips the byte order mark in block 0, so the time is looked for
    // in real text; -1 means that no line starts here.
    const std::int64_t firstLine = index == 0            ? std::int64_t{m_bomLength.load()}
                                   : c.firstLineFeed < 0 ? -1
                                                         : c.firstLineFeed + unit;
    entry.firstTime = BlockFirstTime(buffer, firstLine);
    entry.flags = 0;
    // AppendBlocks relies on this flag: a full block is left alone when the file grows, a partial
    // one is analysed again.
    if (buffer.dataLength == m_settings.blockSize) entry.flags |= BlockEntry::kFull;
    if (bytes > 0 && !c.endsWithLineFeed) entry.flags |= BlockEntry::kUnterminated;
    if (c.hasNul) entry.flags |= BlockEntry::kHasNul;
}

void VirtualLineFile::AppendBlocks() {
    // Brings the background table up to a grown file: it analyses a partial last block again, then
    // adds blocks. With blocks of 1000 bytes and growth from 1200 to 2500, block 1 is redone and
    // block 2 added, so two blocks from block 1 on are announced.
    BlockLockScope hold(*this);
    std::int32_t firstChanged = -1;
    std::int32_t changed = 0;
    m_index.SetSectionSize(m_reader.GetSize());
    m_time->ForgetLastTimestamp();
    const std::int64_t bs = m_settings.blockSize;
    // Rounds up, so a partial last block counts towards the limit too.
    if ((m_index.SectionSize() + bs - 1) / bs > kMaxBlocks) {
        m_index.SetTooManyBlocks(true);
        return;
    }
    // Refers to the table and not to one block, so the loop below sees each block it adds as the
    // new back().
    const LineIndex::Table& background = m_index.Background();
    // A lone partial block 0 is handled here, so growth of a very small file also repeats the
    // encoding detection with more bytes to go by.
    if (background.empty() || (background.size() == 1 && !background[0].IsFull())) {
        if (background.empty()) m_index.AddBackgroundBlock();
        analyzeBlock(m_analysis, 0, LineIndex::Which::kBackground, false, false);
        firstChanged = 0;
        changed = 1;
    } else if (!background.back().IsFull()) {
        firstChanged = static_cast<std::int32_t>(background.size() - 1);
        changed = 1;
        analyzeBlock(m_analysis, firstChanged, LineIndex::Which::kBackground, false, true);
    }
    {
        SharedFileHandleUse use(m_reader.GetHandle());
        // A new block only for bytes past the last full one: a file of whole blocks gains no
        // empty block (and no phantom line).
        while (background.back().IsFull() &&
               static_cast<std::int64_t>(background.size()) * bs < m_index.SectionSize()) {
            if (static_cast<std::int64_t>(background.size()) >= kMaxBlocks) {
                m_index.SetTooManyBlocks(true);
                break;
            }
            const std::int32_t index = m_index.AddBackgroundBlock();
            if (firstChanged < 0) firstChanged = index;
            ++changed;
            // The size is read again for each block, so bytes written while the loop runs are
            // still picked up by its condition.
            m_index.SetSectionSize(m_reader.GetSize());
            analyzeBlock(m_analysis, index, LineIndex::Which::kBackground, false, true);
        }
        if (changed > 0) AddValidBlocks(firstChanged, changed, false);
        m_index.RecountNul();
    }
}

// Records the blocks as pending and tells the view, which is expected to commit them. With lock
// false the caller must already hold the block lock. Either way it is held at PostNotice, so the
// notice is queued.
void VirtualLineFile::AddValidBlocks(std::int32_t firstBlock, std::int32_t count, bool lock) {
    std::optional<BlockLockScope> hold;
    if (lock) hold.emplace(*this);
    m_index.Lock().AssertHeld();
    m_index.AddPending(firstBlock, count);
    Notice notice;
    notice.kind = Notice::kLinesAdded;
    notice.first = firstBlock;
    notice.count = count;
    PostNotice(std::move(notice));
}

void VirtualLineFile::CommitBlockUpdates() {
    BlockLockScope hold(*this);
    const LineIndex::CommitResult result = m_index.Commit(m_connected);
    // Records carry line numbers taken from the old table, so a commit makes them unusable.
    if (result.committed) DropRecords();
    if (result.sendFinished) SendLineInfoFinished();
}

// Replaces the estimates in the background table with real counts and leaves analysed blocks
// alone. The whole table is then announced from block 0.
void VirtualLineFile::BuildLineInfo() {
    std::int32_t count = 0;
    {
        BlockLockScope hold(*this);
        SharedFileHandleUse use(m_reader.GetHandle());
        const LineIndex::Table& background = m_index.Background();
        for (std::size_t i = 0; i < background.size(); ++i)
            if (background[i].IsEstimate())
                analyzeBlock(m_analysis, static_cast<std::int32_t>(i), LineIndex::Which::kBackground, false,
                             false);
        // Read while the lock is still held, since the table may grow as soon as it is released.
        count = static_cast<std::int32_t>(background.size());
    }
    if (count > 0) AddValidBlocks(0, count, true);
}

std::uint64_t VirtualLineFile::GetLineCount() {
    if (m_fixedRecordMode) {
        const std::int64_t size = GetFileSize(false);
        // Rounds up: one byte past the last whole record makes one more record, and an empty file
        // has none.
        return static_cast<std::uint64_t>((size + kRecordSize - 1) / kRecordSize);
    }
    BlockLockScope hold(*this);
    return m_index.LiveLineCount();
}

bool VirtualLineFile::IsLineIndexComplete() {
    if (m_fixedRecordMode) return true;
    BlockLockScope hold(*this);
    const std::vector<BlockEntry>& live = m_index.Live();
    // An empty table counts as complete, because there is no estimate in it.
    return std::none_of(live.begin(), live.end(), [](const BlockEntry& block) { return block.IsEstimate(); });
}

std::int64_t VirtualLineFile::GetFirstTimestamp() { return HasTimePattern() ? GetTimeAtPosition(0) : -1; }

// Returns a copy, so the caller can read it without holding the block lock.
std::vector<BlockEntry> VirtualLineFile::CopyBlockTable() {
    BlockLockScope hold(*this);
    return m_index.Live();
}

VirtualLineFile::TraceDensitySamples VirtualLineFile::GetTraceDensitySamples() {
    BlockLockScope hold(*this);
    return m_index.DensitySamples();
}

void VirtualLineFile::SetTraceDensitySamples(TraceDensitySamples samples) {
    BlockLockScope hold(*this);
    m_index.SetDensitySamples(std::move(samples));
}

// ---- line access --------------------------------------------------------------------------

std::int32_t VirtualLineFile::LineToBlock(std::int64_t n) {
    BlockLockScope hold(*this);
    return m_index.LineToBlock(n);
}

void VirtualLineFile::SetUserData(const void* owner, std::shared_ptr<VirtualLineFileUserData> data) {
    // Null data removes the owner's entry, after which GetUserData returns null just as for an
    // owner that never set any.
    if (data)
        m_userData[owner] = std::move(data);
    else
        m_userData.erase(owner);
}

std::shared_ptr<VirtualLineFileUserData> VirtualLineFile::GetUserData(const void* owner) const {
    const auto it = m_userData.find(owner);
    return it != m_userData.end() ? it->second : nullptr;
}

// With the length at 0, GetLine drops the records and goes through LoadBlock, whose TopUp fills
// the same window again.
void VirtualLineFile::InvalidatePageRecords() {
    BlockLockScope hold(*this);
    DropRecords();
    if (m_page != nullptr) {
        // The window stays where it is: the next load of the block refills it from the file.
        m_page->dataLength = 0;
        m_page->data[0] = 0;
        m_page->data[1] = 0;
        m_reader.ResetMarks(m_page);
    }
}

void VirtualLineFile::DropRecords() {
    m_records.clear();
    m_recordsBlock = -1;
    m_recordsDataLength = -1;
    m_recordsNextStart = -1;
}

// True after a short read, which leaves the page partly empty, or when the window reaches the
// known end of the file. Only then may a line without a line feed count as the last one.
bool VirtualLineFile::PageAtEnd() const {
    return m_page->dataLength < m_page->capacity ||
           m_page->windowOffset + m_page->dataLength >= m_index.SectionSize();
}

// The new page is obtained before the old one is released, so when there is no memory the old page
// stays in use. The same window is then read into the new buffer; existing records still point
// into the old one until they are rebuilt or GetLine sets their text again.
void VirtualLineFile::UsePageOfSize(std::int64_t capacity) {
    if (m_page != nullptr && m_page->capacity == capacity) return;
    ReadBuffer* page = m_reader.CreateReadBuffer(capacity, true);
    if (page == nullptr) return;
    const std::int64_t offset = m_page != nullptr ? m_page->windowOffset : -1;
    const std::int64_t length = m_page != nullptr ? m_page->dataLength : 0;
    m_reader.ReleaseReadBuffer(m_page);
    m_page = page;
    if (offset >= 0 && length > 0) FillReadBuffer(m_page, offset, false);
}

void VirtualLineFile::EnsurePageHoldsLines(std::int32_t index) {
    // A page must hold every line that starts in its first block to the line's end, or the line
    // would be lost. A line longer than the page grows the page until it fits, up to the bound;
    // beyond it the line keeps its first part (BuildBlockLineTable).
    m_index.Lock().AssertHeld();
    const std::int64_t bs = m_settings.blockSize;
    const std::int64_t full = std::max<std::int64_t>(m_settings.pageSize, kMaxPageBytes);
    // A limit of 0 means that the caller set none. The bound is at least the configured page size
    // when no limit applies.
    const std::int64_t bound = m_growthLimit > 0 ? std::min(m_growthLimit, full) : full;
    m_pageCutAt = 0;
    for (;;) {
        if (PageAtEnd()) return;
        const std::uint8_t* d = m_page->data;
        const std::uint8_t* end = d + m_page->dataLength;
        const std::uint8_t* blockEnd = d + std::min<std::int64_t>(bs, m_page->dataLength);
        // Without a line start in the first block there is nothing this page has to hold: the text
        // belongs to a line that began earlier.
        const bool startsHere = index == 0 || findLineFeed(d, d, blockEnd, m_wide) != nullptr;
        if (!startsHere || findLineFeed(d, blockEnd, end, m_wide) != nullptr) return;
        const std::int64_t before = m_page->capacity;
        if (before >= bound) {
            // Marks a page cut short only for a bounded caller, so that GetLine can grow it later.
            // At the full bound nothing is marked, as no later caller could get more.
            if (bound < full) m_pageCutAt = before;
            return;
        }
        // With a page of 4096, a line starting in the first block and ending at page offset 10000
        // takes two rounds, 8192 and then 16384, if the bound allows it.
        UsePageOfSize(std::min(before * 2, bound));
        if (m_page->capacity == before) return;  // no memory for more
        m_index.SetSectionSize(m_reader.GetSize());
    }
}

// Returns true when the records were built anew, and false when there is no such block or the
// loaded one still fits. Callers that need the block actually loaded must read m_currentBlock.
bool VirtualLineFile::LoadBlock(std::int32_t index) {
    BlockLockScope hold(*this);
    if (m_index.Live().empty() || index < 0 || static_cast<std::size_t>(index) >= m_index.Live().size())
        return false;
    // The last block is reached through the one before it: of 5 blocks, asking for 4 loads 3. With
    // a page of two blocks the end of the file then lies in the page together with the text before
    // it.
    if (static_cast<std::size_t>(index) == m_index.Live().size() - 1 && m_index.Live().size() > 1) --index;
    const std::int64_t bs = m_settings.blockSize;
    if (index == m_currentBlock && m_page->windowOffset == index * bs) {
        // The window is already right, so only bytes added to the file since the last load are
        // fetched.
        const bool added = m_page->TopUp(m_index.Live().size() <= 2 && index == 0);
        if (added) m_index.SetSectionSize(m_reader.GetSize());
        if (added || m_records.empty() || m_recordsBlock != index) {
            EnsurePageHoldsLines(index);
            BuildBlockLineTable();
            m_index.SetStaleFrom(-1);
            return true;
        }
        return false;
    }
    m_currentBlock = index;
    // A page that grew for one long line goes back to its normal size before it moves to another
    // block.
    if (m_page->capacity != m_settings.pageSize) UsePageOfSize(m_settings.pageSize);
    FillReadBuffer(m_page, index * bs, false);
    if (m_page->changed) {
        m_page->changed = false;
        OnShrink();
    }
    const auto at = static_cast<std::size_t>(index);
    // The page usually reaches into the next block, so that block gets real numbers as well. When
    // both are analysed, updateFollowing is left to the second call, which comes after both
    // entries are known.
    const bool nextNeedsAnalysis = at + 1 < m_index.Live().size() && m_index.Live()[at + 1].IsEstimate();
    if (m_index.Live()[at].IsEstimate()) {
        m_index.SetSectionSize(m_reader.GetSize());
        analyzeBlock(m_analysis, index, LineIndex::Which::kLive, !nextNeedsAnalysis, false);
    }
    if (nextNeedsAnalysis) {
        m_index.SetSectionSize(m_reader.GetSize());
        analyzeBlock(m_analysis, index + 1, LineIndex::Which::kLive, true, false);
    }
    EnsurePageHoldsLines(index);
    BuildBlockLineTable();
    return true;
}

// Splits the page into line records, including lines that start beyond the first block. A line
// that begins exactly at the start of a block other than 0 is not recorded here; it belongs to the
// page of the block before.
void VirtualLineFile::BuildBlockLineTable() {
    const std::int32_t index = m_currentBlock;
    if (index < 0) return;
    // The records are kept only if the block, the amount of data and the line numbers are all
    // unchanged.
    if (!m_records.empty() && m_recordsBlock == index && m_recordsDataLength == m_page->dataLength &&
        m_index.StaleFrom() == -1)
        return;
    DropRecords();
    const BlockEntry& entry = m_index.Live()[static_cast<std::size_t>(index)];
    const std::uint8_t* d = m_page->data;
    const std::int64_t length = m_page->dataLength;
    const std::uint8_t* end = d + length;
    const std::int64_t unit = m_wide ? 2 : 1;
    const std::int64_t base = m_page->windowOffset;

    m_recordsBlock = index;
    m_recordsDataLength = length;
    const std::uint8_t* p = nullptr;
    std::int64_t line = entry.first;
    if (index == 0 && base == 0) {
        p = d + std::min<std::int64_t>(m_bomLength, length);
    } else {
        // The first line that starts in the page; when the block holds no line feed, that is in
        // the next block, which still belongs to this page.
        const std::uint8_t* lf = findLineFeed(d, d, end, m_wide);
        if (lf == nullptr) return;
        p = lf + unit;
        line += 1;
    }
    m_recordsFirstLine = line;
    for (;;) {
        const std::uint8_t* lf = findLineFeed(d, p, end, m_wide);
        if (lf == nullptr) break;
        LineRecord r;
        r.position = base + (p - d);
        r.line = line++;
        r.text = p;
        r.decoder = &m_decoder;
        r.wide = m_wide;
        std::int64_t units = (lf - p) / unit;
        // The length counts units and not bytes, without the line end: for "ab" followed by CR LF
        // it is 3 and then 2.
        if (units > 0 && lf[-unit] == '\r' && (unit == 1 || lf[-1] == 0)) --units;
        r.length = static_cast<std::uint32_t>(units);
        m_records.push_back(r);
        p = lf + unit;
    }
    // The start of the first line that has no record, which lets PositionToLine answer for
    // positions just past the records.
    m_recordsNextStart = base + (p - d);
    const bool startsInFirstBlock = p - d < static_cast<std::int64_t>(m_settings.blockSize);
    // The record of the line from p to the end of what the page holds.
    const auto recordRest = [&] {
        LineRecord r;
        r.position = base + (p - d);
        r.line = line;
        r.text = p;
        r.decoder = &m_decoder;
        r.wide = m_wide;
        r.length = static_cast<std::uint32_t>((end - p) / unit);
        m_index.Lock().AssertHeld();
        m_records.push_back(r);
    };
    // The unfinished rest is recorded here only if it starts in the first block, since otherwise
    // the page of a later block will hold it.
    if (!PageAtEnd() && p < end && startsInFirstBlock) {
        // A line longer than the page may grow: its first part, and the next line found beyond.
        recordRest();
        // Found when asked for: the line may run on for many megabytes past the page.
        m_recordsNextStart = kNextStartUnknown;
        m_recordsNextStartFrom = base + length;
    } else if (PageAtEnd() && length > 0 && !endsWithLineFeed(d, length, m_wide)) {
        recordRest();
        m_recordsNextStart = -1;
    }
}

// Remembers that no line starts after from and before start, so a question from inside that span
// needs no second scan.
std::int64_t VirtualLineFile::RememberLineStart(std::int64_t from, std::int64_t start) {
    m_lineStartScanFrom = from;
    m_lineStartFound = start;
    return start;
}

// Finds the first line start after position, or returns -1 when the file ends, a read fails or
// kMaxLineScan bytes have been read without one. Blocks passed over by means of the table do not
// count towards that limit.
std::int64_t VirtualLineFile::LineStartAfter(std::int64_t position) {
    const std::int64_t bs = m_settings.blockSize;
    const std::int64_t unit = m_wide ? 2 : 1;
    constexpr std::int64_t kPiece = 1 << 20;
    const std::int64_t size = m_reader.GetSize();
    std::vector<std::uint8_t> piece;
    std::int64_t at = position + (m_wide ? position % 2 : 0);  // wide units sit at even offsets
    // Every page of a long line asks for the same line start: the line is scanned once.
    if (m_lineStartFound > 0 && at >= m_lineStartScanFrom && at < m_lineStartFound) return m_lineStartFound;
    const std::int64_t from = at;
    std::int64_t scanned = 0;
    while (at < size && scanned < kMaxLineScan) {
        const std::int64_t block = at / bs;
        const std::int64_t blockEnd = std::min((block + 1) * bs, size);
        // The table helps only at a block's very start, because further in, its first line feed
        // may already lie behind. Block 0 is left out since its offset is fixed at 0 and says
        // nothing about a line feed.
        if (at == block * bs && block > 0 && block < static_cast<std::int64_t>(m_index.Live().size()) &&
            !m_index.Live()[static_cast<std::size_t>(block)].IsEstimate()) {
            // An analysed block knows its first line start, or that it holds none.
            const BlockEntry& e = m_index.Live()[static_cast<std::size_t>(block)];
            if (e.HasLineStart()) return RememberLineStart(from, at + e.firstLineOffset);
            at = blockEnd;
            continue;
        }
        piece.resize(static_cast<std::size_t>(kPiece));
        const std::int64_t got = m_reader.Read(piece.data(), std::min(blockEnd - at, kPiece), at, false);
        if (got <= 0) return -1;
        // Half a unit at the end of a read is left for the next one, which keeps the position even
        // for wide text.
        const std::int64_t whole = got / unit * unit;
        const std::uint8_t* lf = findLineFeed(piece.data(), piece.data(), piece.data() + whole, m_wide);
        if (lf != nullptr) return RememberLineStart(from, at + (lf - piece.data()) + unit);
        if (whole == 0) return -1;
        at += whole;
        scanned += whole;
    }
    return -1;
}

// Returns null for a line that does not exist. The result points into m_records or to the single
// m_fixedRecord, so it is good only until the records are rebuilt or the next fixed record is
// asked for; a caller that needs it longer has to copy it, text included.
const LineRecord* VirtualLineFile::GetLine(std::int64_t n, bool withShiftedTime, std::int64_t maxBytes) {
    BlockLockScope hold(*this);
    if (n < 0) return nullptr;
    // A bounded caller needs its bytes past the start of a line that begins anywhere in the
    // block: the page grows to the first size (doubling from the page size) that holds them.
    std::int64_t limit = 0;
    // With a page of 4096, blocks of 2048 and maxBytes 5000, 7048 bytes are needed and the limit
    // becomes 8192, unless the upper bound is lower.
    if (maxBytes > 0) {
        const std::int64_t full = std::max<std::int64_t>(m_settings.pageSize, kMaxPageBytes);
        limit = m_settings.pageSize;
        while (limit < full && limit < std::int64_t{m_settings.blockSize} + maxBytes) limit *= 2;
        limit = std::min(limit, full);
    }
    // Puts the previous limit back on every way out, so a bounded call does not restrict a later
    // one.
    struct LimitScope {
        std::int64_t& limit;
        const std::int64_t saved;
        ~LimitScope() { limit = saved; }
    } scope{m_growthLimit, m_growthLimit};
    m_growthLimit = limit;
    if (m_fixedRecordMode) {
        // Past the last record there is nothing: a line of line mode would mix two numberings.
        if (static_cast<std::uint64_t>(n) >= GetLineCount()) return nullptr;
        const std::int64_t position = n * kRecordSize;
        // The page now holds records, not a block's lines.
        m_currentBlock = -1;
        DropRecords();
        if (m_page->capacity != m_settings.pageSize) UsePageOfSize(m_settings.pageSize);
        // Pages need not hold whole records: one that would cross the page's end starts it.
        std::int64_t start = position / m_page->capacity * m_page->capacity;
        if (position + kRecordSize > start + m_page->capacity) start = position;
        FillReadBuffer(m_page, start, false);
        const std::int64_t size = GetFileSize(false);
        // After a short read the record may lie past the data; the clamp keeps the text pointer
        // within the page, and the length then comes out as 0.
        const std::int64_t at =
            std::clamp<std::int64_t>(position - m_page->windowOffset, 0, m_page->dataLength);
        m_fixedRecord.position = position;
        m_fixedRecord.line = n;
        m_fixedRecord.focus = position == m_focusPosition;
        m_fixedRecord.text = m_page->data + at;
        m_fixedRecord.length = static_cast<std::uint32_t>(std::max<std::int64_t>(
            0, std::min({std::int64_t{kRecordSize}, size - position, m_page->dataLength - at})));
        m_fixedRecord.wide = false;
        return &m_fixedRecord;
    }
    // Records are of no use if their block's line numbers have gone stale or the page has been
    // emptied.
    if ((m_index.StaleFrom() != -1 && m_index.StaleFrom() <= m_currentBlock) || m_page->dataLength == 0)
        DropRecords();
    auto covers = [&] {
        m_index.Lock().AssertHeld();
        return m_recordsBlock == m_currentBlock && !m_records.empty() && n >= m_recordsFirstLine &&
               n < m_recordsFirstLine + static_cast<std::int64_t>(m_records.size());
    };
    // A page cut for a bounded caller grows when this caller wants more of its lines.
    if (m_pageCutAt > 0 && m_currentBlock >= 0 && (limit == 0 || limit > m_pageCutAt) && covers()) {
        EnsurePageHoldsLines(m_currentBlock);
        BuildBlockLineTable();
    }
    if (m_currentBlock < 0 || !covers()) {
        const std::int32_t index = LineToBlock(n);
        if (index < 0) return nullptr;
        LoadBlock(index);
        // The line may still be missing after the load, for instance when its number lies past the
        // end or an estimate pointed to the wrong block.
        if (!covers()) return nullptr;
    }
    LineRecord& r = m_records[static_cast<std::size_t>(n - m_recordsFirstLine)];
    r.decoder = &m_decoder;
    const std::int64_t offset = r.position - m_page->windowOffset;
    if (offset < 0 || offset > m_page->dataLength) {
        r.text = nullptr;
        return nullptr;
    }
    // Set anew on each call, because the page buffer may have been replaced since the record was
    // built.
    r.text = m_page->data + offset;
    AttachLineTime(r, withShiftedTime);
    // Focus, selection and matches can change without the records being rebuilt, so these marks
    // are also worked out on each call. The find marks are cleared before MarkRecord sets them.
    r.focus = r.position == m_focusPosition;
    r.selected = m_selection.ContainsPosition(r.position);
    r.inAnalysedRegion = r.position / m_settings.blockSize <= m_index.LastContiguous();
    r.bookmarked = false;
    r.findMatch = false;
    r.pattern = -1;
    r.wide = m_wide;
    m_find->MarkRecord(r, r.position + static_cast<std::int64_t>(r.length) * (m_wide ? 2 : 1));
    return &r;
}

std::int64_t VirtualLineFile::PositionToLine(std::int64_t position) {
    if (position <= static_cast<std::int64_t>(m_bomLength)) return position < 0 ? -1 : 0;
    if (m_fixedRecordMode) return position / kRecordSize;
    BlockLockScope hold(*this);
    const std::int64_t bs = m_settings.blockSize;
    std::int64_t index = position / bs;
    // In the first half of a block the line probably began in the block before, whose page covers
    // both. With blocks of 2048, position 5000 is 904 bytes into block 2, so block 1 is loaded.
    if (index != 0 && position % bs < bs / 2) --index;
    if (index >= static_cast<std::int64_t>(m_index.Live().size())) return -1;
    LoadBlock(static_cast<std::int32_t>(index));
    // LoadBlock may have stepped back from the last block, so the block actually loaded is the one
    // to use from here on.
    const std::int32_t loaded = m_currentBlock;
    if (loaded < 0 || position < m_page->windowOffset) return -1;
    // At or past the start of the first line the records do not hold (the page ends inside it).
    if (m_recordsNextStart == kNextStartUnknown && position >= m_recordsNextStartFrom)
        m_recordsNextStart = LineStartAfter(m_recordsNextStartFrom);
    if (m_recordsNextStart >= 0 && position >= m_recordsNextStart)
        return m_recordsFirstLine + static_cast<std::int64_t>(m_records.size());
    // No line starts between the page's start and the position: it lies on the line that holds
    // the page's first byte, which may have started blocks earlier.
    if (m_records.empty() || position < m_records.front().position)
        return m_index.Live()[static_cast<std::size_t>(loaded)].first;
    // Finds the first record that starts after the position; the one before it holds the position.
    // The check above guarantees that there is one before.
    auto it = std::upper_bound(m_records.begin(), m_records.end(), position,
                               [](std::int64_t p, const LineRecord& r) { return p < r.position; });
    return (it - 1)->line;
}

std::int64_t VirtualLineFile::LineToPosition(std::int64_t n) {
    // Only where the line starts: none of its text needs to be in the page.
    const LineRecord* r = GetLine(n, false, 1);
    // For a line that does not exist the end of the file is returned, so the start of line n + 1
    // also serves as the end of the last line n.
    if (r != nullptr) return r->position;
    return GetFileSize(false);
}

std::int64_t VirtualLineFile::NextLineStart(std::int64_t position) {
    const std::int64_t line = PositionToLine(position);
    const std::uint64_t count = GetLineCount();
    // On the last line the position comes back unchanged. A line of -1 becomes a huge unsigned
    // number, fails the comparison and gives the same result.
    if (count != 0 && static_cast<std::uint64_t>(line) < count - 1) return LineToPosition(line + 1);
    return position;
}

std::int64_t VirtualLineFile::PreviousLineStart(std::int64_t position) {
    const std::int64_t line = PositionToLine(position);
    if (line > 0) return LineToPosition(line - 1);
    return position;
}

// ---- state and settings -------------------------------------------------------------------

void VirtualLineFile::OnReload() {
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Reload scheduled!!!");
    // The request is counted before the checker is woken, so it is there to be found when the
    // checker runs.
    m_changes.AddRequest();
    // With nobody connected, the reset is left for the next SetCallback.
    m_resetPending = m_callback.load() == nullptr;
    OnChange();
}

void VirtualLineFile::OnChange() {
    if (m_backgroundWork) m_backgroundWork->Checker().Wake();
}

// A file that changed under a reader is handled as a full reload, as offsets in the block table
// may no longer fit it.
void VirtualLineFile::OnShrink() { OnReload(); }

bool VirtualLineFile::SetFocusLine(std::int64_t line) {
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"PL SetFocus Line %lld",
                                                          static_cast<long long>(line));
    // The same line is worked out again only if its position went stale. False tells the caller
    // that nothing changed.
    if (line == m_focusLine && !m_focusStale) return false;
    m_focusLine = line;
    // GetLine compares this position and not the line number. For the last line the next position
    // below is the file size.
    m_focusPosition = LineToPosition(line);
    m_nextLinePosition = LineToPosition(line + 1);
    m_focusStale = false;
    return true;
}

// Negative values stand outside the code page list: -1 for wide text and -2 for a UTF-8 mark.
// Otherwise the result is the decoder's index in that list.
std::int32_t VirtualLineFile::GetEncoding() const {
    if (m_wide) return -1;
    if (m_utf8Mark) return -2;
    return static_cast<std::int32_t>(m_decoder.DisplayIndex());
}

std::u16string VirtualLineFile::GetCodePageName() const {
    const std::vector<std::u16string> names = GetCodePageNames();
    const std::size_t index = m_decoder.DisplayIndex();
    // The decoder's own name stands in when its index lies outside the list.
    return index < names.size() ? names[index] : m_decoder.GetName();
}

void VirtualLineFile::SetCodePage(const std::u16string& name) { FindCodePage(m_decoder, name); }

std::int64_t VirtualLineFile::GetFileSize(bool refresh) {
    if (!refresh) {
        // A negative size means that none is known yet, so the file is asked even without refresh.
        const std::int64_t known = m_index.SectionSize();
        if (known >= 0) return known;
    }
    const std::int64_t size = m_reader.GetSize();
    m_index.SetSectionSize(size);
    return size;
}

void VirtualLineFile::SetFixedRecordMode(bool on) {
    if (on == m_fixedRecordMode) return;
    {
        BlockLockScope hold(*this);
        m_fixedRecordMode = on;
        // Line n means something different in each mode, so neither the loaded block nor its
        // records may carry over.
        m_currentBlock = -1;
        DropRecords();
    }
    // Sent after the lock scope has ended, so the callback can be told at once unless the caller
    // itself holds the block lock.
    Notify(eFileNotify_FixedRecordMode, on ? 1 : 0);
}

}  // namespace vuna
