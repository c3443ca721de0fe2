/*
 * Collects generated text and sends it to a file, or keeps it in memory while no target is
 * attached. Text arrives through append, which fills either m_s.memory or a staging string that
 * flushStaging converts to UTF-8 for a BufferedOutputFile. Source positions and protected regions
 * travel inside the text as marker characters, with their data queued beside it in the same order.
 * close decides what becomes of the content: held back, applied to an existing file, written, or
 * dropped from memory. Defaults, errors and waiting streams are shared by all streams through
 * globals().
 */
#include "orvik/CIStreamImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "CIStreamGlobals.h"
#include "CodeFormatTables.h"
#include "orvik/BufferedOutputFile.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace {

constexpr std::size_t kStagingSize = 4096;
constexpr char16_t kRegionMarker = 0xFFFC;
constexpr char16_t kSameLevelMarker = 0xFFFD;
constexpr char16_t kEnterMarker = 0xFFFE;
constexpr char16_t kLeaveMarker = 0xFFFF;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::u16string lowerAscii(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return s;
}

// The extension is compared in lower case and with its dot; whatever is not listed counts as plain
// text, which the formatter leaves alone.
int typeFromExtension(const std::u16string& file) {
    const std::u16string ext = lowerAscii(FileSystem::getFileExtension(file));
    for (const char16_t* cpp : {u".cpp", u".hpp", u".c", u".idl", u".h", u".i"})
        if (ext == cpp) return CIStreamImpl::eCpp;
    if (ext == u".cs") return CIStreamImpl::eCSharp;
    if (ext == u".java") return CIStreamImpl::eJava;
    return CIStreamImpl::ePlainText;
}

// The lines are views into bytes, which must outlive them. Both kinds of line end are cut off, and
// a final line end adds no empty line: "a\r\nb\n" gives a and b.
void splitLines(const std::string& bytes, std::vector<std::string_view>& lines) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        if (end > start && bytes[end - 1] == '\r') --end;
        lines.emplace_back(bytes.data() + start, end - start);
        start = next;
    }
}

}  // namespace

namespace CodeStream {

// Built on first use, so it is ready for streams that are themselves static objects.
Globals& globals() {
    static Globals g;
    return g;
}

bool readRegularFile(const std::u16string& path, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that a named pipe in the target's place cannot hang the writer.
    const int fd = ::open(Orvik::toUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The check is made on the open descriptor, so the file tested is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace CodeStream

using CodeStream::globals;

// --- State --------------------------------------------------------------------------------------

CIStreamImpl::State::State() : useTabs(globals().defaultTabs) {
    indentSize = static_cast<std::int16_t>(globals().defaultIndentSize);
}
CIStreamImpl::State::State(State&&) noexcept = default;
CIStreamImpl::State& CIStreamImpl::State::operator=(State&&) noexcept = default;
CIStreamImpl::State::~State() = default;

// --- Lifetime -----------------------------------------------------------------------------------

CIStreamImpl::CIStreamImpl() = default;

CIStreamImpl::CIStreamImpl(eFileType type) { setType(type); }

// Unlike BufferedOutputFile, a stream that goes out of scope still delivers its content: an open
// target is written, held back or applied as close decides.
CIStreamImpl::~CIStreamImpl() { close(false, nullptr); }

// Types not named here keep the codeAware value they had.
void CIStreamImpl::setType(int type) {
    m_s.type = type;
    m_s.tables = CodeFormat::tablesFor(type);
    if (type == ePlainText)
        m_s.codeAware = false;
    else if (type == eCpp || type == eTemplate || type == eCSharp || type == eJava)
        m_s.codeAware = true;
}

void CIStreamImpl::resetToDefaults() {
    // Assigning a new State destroys the target, and its buffer would be freed unwritten, so the
    // file is closed first.
    if (m_s.target || !m_s.insertLocation.empty()) close(false, nullptr);
    m_s = State{};
}

bool CIStreamImpl::open(eFileType type) {
    resetToDefaults();
    setType(type);
    return true;
}

bool CIStreamImpl::attachTarget(const char16_t* file) {
    try {
        m_s.targetName = file ? file : u"";
        // The line file stands beside the target, a.cpp.cgl for a.cpp, and its name is remembered
        // for cleanupLineFiles.
        m_s.lineFileName = m_s.targetName + u".cgl";
        m_s.target = std::make_unique<BufferedOutputFile>(m_s.targetName, true);
        m_s.lineFile = std::make_unique<BufferedOutputFile>(m_s.lineFileName, true);
        globals().lineFiles.insert(m_s.lineFileName);
        m_s.staging.reserve(kStagingSize);
    } catch (const std::bad_alloc&) {
        // Both go together, so a set target means that attaching succeeded.
        m_s.target.reset();
        m_s.lineFile.reset();
        return false;
    }
    m_s.outColumn = m_s.outLine = 0;
    m_s.lastSourceId = -2;
    m_s.nextRegion = 0;
    return true;
}

bool CIStreamImpl::open(const char16_t* file, eFileType type, bool formatting) {
    // This has to come before the settings: with delayed streaming on, close moves the whole state
    // away and leaves defaults behind.
    if (m_s.target) close(false, nullptr);
    m_s.formatting = formatting;
    const std::u16string name = file ? file : u"";
    setType(type == 0 ? typeFromExtension(name) : type);
    return attachTarget(name.c_str());
}

bool CIStreamImpl::openFile(const char16_t* file, const char16_t* insertLocation) {
    // Only an attached file is ended: text written into memory before is meant for the new file.
    if (m_s.target || !m_s.insertLocation.empty()) close(false, nullptr);
    if (insertLocation) m_s.insertLocation = insertLocation;
    const std::u16string name = file ? file : u"";
    m_s.targetName = name;
    setType(typeFromExtension(name));
    // With an insert location no file is attached; the text gathers in memory until close hands it
    // to applyPartially.
    if (!m_s.insertLocation.empty()) return true;
    if (!attachTarget(name.c_str())) return false;
    if (!m_s.memory.empty()) {
        // The text is taken out of memory before it is written to the new target. A doubled
        // percent becomes a single one on this pass, given that fragments are being checked.
        std::u16string text;
        text.swap(m_s.memory);
        // The text was formatted once already; formatting it again from a fresh state gives the
        // same indentation instead of adding the levels a second time.
        m_s.fmt = FormatState{};
        writeText(text, true);
    }
    return true;
}

// The order of the tests matters: a target under delayed streaming is put aside before anything is
// written, and an insert location is handled before the plain memory case would clear its text.
bool CIStreamImpl::close(bool discard, StreamCloseInfo* info) {
    CodeStream::Globals& g = globals();
    if (g.delayedStreaming && m_s.target) {
        auto held = std::make_unique<CIStreamImpl>();
        held->moveContent(*this);
        // The name is copied from the held stream, since this one has been reset, and before the
        // push moves the pointer away.
        const std::u16string name = held->m_s.targetName;
        g.heldBack[name].push_back(std::move(held));
        return true;
    }
    if (!m_s.insertLocation.empty()) {
        if (!applyPartially()) {
            addError(u"Partial code apply failed (insert location missing). File:\"" + m_s.targetName +
                     u"\"");
            addError(u"Insert location mark up string:\"" + m_s.insertLocation + u"\"");
        }
        // Cleared so that a further close, such as the one in the destructor, does not apply
        // again.
        m_s.insertLocation.clear();
        return false;
    }
    if (m_s.target) {
        // Whatever is still staged, a lone surrogate half included, must reach the target before
        // it is closed.
        flushStaging(true);
        StreamCloseInfo local;
        // A local report stands in when the caller passes none, because the message is needed
        // below to notice a failed write.
        StreamCloseInfo& report = info ? *info : local;
        bool result = m_s.target->close(&report, discard);
        m_s.target.reset();
        if (m_s.lineFile) m_s.lineFile->close(nullptr, false);
        m_s.lineFile.reset();
        report.fileName = m_s.targetName;
        // The target reports a discarded change as written; for the caller the flag means that the
        // file was saved.
        if (discard) report.written = false;
        // The comparison depends on the exact message set in BufferedOutputFile::close; change
        // both together.
        if (report.message == u"File create failed!") {
            addError(u"File create failed. File:\"" + m_s.targetName + u"\"");
            result = false;
        }
        m_s.staging.clear();
        m_s.staging.shrink_to_fit();
        return result;
    }
    m_s.memory.clear();
    m_s.records.clear();
    return true;
}

// --- Output -------------------------------------------------------------------------------------

bool CIStreamImpl::growMemory(std::size_t more) {
    const std::size_t need = m_s.memory.size() + more;
    // Lengths are 32-bit in the exported form of the text.
    if (need >= std::numeric_limits<std::uint32_t>::max() / 2) {
        // Reported once per state, though every append that does not fit is dropped.
        if (!m_s.memoryFailed) addError(u"Generated text too large for memory; text dropped.");
        m_s.memoryFailed = true;
        return false;
    }
    if (need + 1 <= m_s.memory.capacity()) return true;
    try {
        // Reserving twice the need keeps single-character appends from copying the text each time:
        // a need of 100 reserves 256, a need of 1000 reserves 2000.
        m_s.memory.reserve(std::max<std::size_t>(256, 2 * need));
    } catch (const std::bad_alloc&) {
        if (!m_s.memoryFailed) addError(u"Out of memory while generating text; text dropped.");
        m_s.memoryFailed = true;
        return false;
    }
    return true;
}

void CIStreamImpl::append(char16_t c) { append(std::u16string_view(&c, 1)); }

// Adds a run to memory, or to the staging text of an open target. The flush up front keeps short
// runs whole: with 4000 units staged, a run of 200 starts a new block. A run of 10000 is cut into
// 4096, 4096 and 1808.
void CIStreamImpl::append(std::u16string_view run) {
    if (run.empty()) return;
    ++m_s.fmt.charsInLine;
    if (!m_s.target) {
        if (growMemory(run.size())) m_s.memory.append(run);
        return;
    }
    if (m_s.staging.size() + run.size() > kStagingSize) flushStaging(false);
    while (!run.empty()) {
        const std::size_t room = kStagingSize - m_s.staging.size();
        const std::size_t n = std::min(room, run.size());
        m_s.staging.append(run.substr(0, n));
        run.remove_prefix(n);
        // A flush may leave one high surrogate behind, so there is still room for 4095 units and
        // the loop always moves on.
        if (m_s.staging.size() >= kStagingSize) flushStaging(false);
    }
}

void CIStreamImpl::flushStaging(bool final) {
    if (!m_s.target || m_s.staging.empty()) return;
    // A pair split by the staging boundary waits for its second half.
    std::u16string carry;
    if (!final && isHighSurrogate(m_s.staging.back())) {
        carry.push_back(m_s.staging.back());
        m_s.staging.pop_back();
        // Nothing but the waiting half is staged; it is put back and no bytes are written.
        if (m_s.staging.empty()) {
            m_s.staging = carry;
            return;
        }
    }
    std::string bytes;
    // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units.
    bytes.reserve(m_s.staging.size() * 3);
    if (!m_s.hasWritten && m_s.writeBom) bytes.append("\xEF\xBB\xBF");
    m_s.hasWritten = true;
    const std::u16string& st = m_s.staging;
    for (std::size_t i = 0; i < st.size(); ++i) {
        const char16_t c = st[i];
        switch (c) {
            case kEnterMarker:
            case kLeaveMarker:
            case kSameLevelMarker:
                // Markers produce no bytes; they fix the output line and column reached at this
                // point.
                writeRecordLine(c);
                continue;
            case kRegionMarker:
                writeProtectedRegion(bytes);
                continue;
            case u'\r':
                bytes.push_back('\r');
                continue;
            case u'\n':
                bytes.push_back('\n');
                ++m_s.outLine;
                m_s.outColumn = 0;
                continue;
            case u'\t':
                bytes.push_back('\t');
                m_s.outColumn = (m_s.outColumn + 1) + ((m_s.outColumn + 1) % 3);
                continue;
            default:
                break;
        }
        char32_t cp = c;
        if (isHighSurrogate(c) && i + 1 < st.size() && isLowSurrogate(st[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i
            // skips the second half.
            cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                 (static_cast<char32_t>(st[i + 1]) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            cp = 0xFFFD;  // a lone half cannot be written as UTF-8
        }
        Orvik::appendCodePointUtf8(bytes, cp);
        ++m_s.outColumn;
    }
    m_s.target->write(bytes.data(), 1, bytes.size());
    m_s.staging = carry;
}

void CIStreamImpl::writeRecordLine(char16_t marker) {
    if (m_s.records.empty()) return;
    const CISrcInfo r = m_s.records.front();
    // Removed even when there is no line file, so that later markers still meet their own records.
    m_s.records.pop_front();
    if (m_s.lineFile) {
        const int column = static_cast<int>(m_s.outColumn);
        if (marker == kEnterMarker)
            m_s.lineFile->printf("[>%u:%d,%u,%u]\n", r.sourceId, column, m_s.outLine, r.sourceLine);
        else if (marker == kLeaveMarker)
            m_s.lineFile->printf("[<-:%d,%u,%u]\n", column, m_s.outLine, r.sourceLine);
        else
            m_s.lineFile->printf("[--0:%d,%u,%u]\n", column, m_s.outLine, r.position);
    }
    m_s.lastSourceId = static_cast<std::int32_t>(r.sourceId);
}

// Carries a region over from the old file: everything from the first line holding the name to the
// next such line, both included. This works because the target still has its old content on disk;
// the new text waits in the buffer until close.
void CIStreamImpl::writeProtectedRegion(std::string& pending) {
    if (m_s.nextRegion >= m_s.regionNames.size()) return;
    const std::u16string& name16 = m_s.regionNames[m_s.nextRegion++];
    // The bytes converted so far must go out first, or the region would stand in front of them.
    m_s.target->write(pending.data(), 1, pending.size());
    pending.clear();

    const std::string name = Orvik::toUtf8(name16);
    std::string kept;
    std::uint32_t lines = 0;
    std::string old;
    if (CodeStream::readRegularFile(m_s.targetName, old)) {
        std::vector<std::string_view> all;
        splitLines(old, all);
        const auto first = std::find_if(all.begin(), all.end(), [&](std::string_view l) {
            return l.find(name) != std::string_view::npos;
        });
        const auto second =
            first == all.end() ? all.end() : std::find_if(first + 1, all.end(), [&](std::string_view l) {
                return l.find(name) != std::string_view::npos;
            });
        // A region without its closing line is not kept: taking everything after the opening line
        // would copy the rest of the old file into the new one.
        if (second != all.end()) {
            for (auto it = first; it != second + 1; ++it) {
                kept.append(*it);
                kept.append("\r\n");
                ++lines;
            }
        }
    }
    // With no old region to keep, two comment lines with the name are written, so that the next
    // run finds a pair to search for.
    if (lines == 0) {
        for (int i = 0; i < 2; ++i) kept.append("// " + name + "\r\n");
        lines = 2;
    }
    m_s.target->write(kept.data(), 1, kept.size());
    m_s.outColumn = 0;
    // The copied lines bypass the counting in flushStaging, so they are added here to keep later
    // records on the right line.
    m_s.outLine += lines;
}

// --- Memory text --------------------------------------------------------------------------------

const char16_t* CIStreamImpl::getBuffer() const { return m_s.memory.c_str(); }

// Returns the memory text without record markers. The pointer refers to m_copy and holds until the
// next getString or resetBuffers.
const char16_t* CIStreamImpl::getString() {
    m_copy.clear();
    for (char16_t c : m_s.memory)
        if (c < kSameLevelMarker) m_copy.push_back(c);
    return m_copy.c_str();
}

// hasWritten is needed because the staging text is empty again after each full flush.
bool CIStreamImpl::isEmpty() const { return m_s.memory.empty() && m_s.staging.empty() && !m_s.hasWritten; }

void CIStreamImpl::clear() {
    m_s.memory.clear();
    // The records belong to markers in the dropped text; left behind, they would be matched with
    // later markers.
    m_s.records.clear();
}

void CIStreamImpl::resetBuffers() {
    // Swapping with an empty string gives the memory back, which clear does not promise.
    std::u16string().swap(m_s.memory);
    std::u16string().swap(m_s.staging);
    std::u16string().swap(m_copy);
}

// Replaces this stream's text, target and settings by those of the other, which is left with
// defaults. Only the records are joined, this stream's first. An open target here has to be closed
// before the call, as its buffer would be freed unwritten.
void CIStreamImpl::moveContent(CIStreamImpl& from) {
    if (&from == this) return;
    std::deque<CISrcInfo> records = std::move(m_s.records);
    m_s = std::move(from.m_s);
    records.insert(records.end(), m_s.records.begin(), m_s.records.end());
    m_s.records = std::move(records);
    from.m_s = State{};
}

void CIStreamImpl::addProtectedRegion(const char16_t* name) {
    append(kRegionMarker);
    m_s.regionNames.emplace_back(name ? name : u"");
}

void CIStreamImpl::removeLineInfo() {
    std::u16string& t = m_s.memory;
    std::size_t out = 0;
    // Compacts in place; out never passes i, so the look ahead reads untouched text. Besides
    // record markers a carriage return without a line feed is dropped: "a\rb" becomes ab, while
    // "a\r\nb" stays.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c >= kSameLevelMarker) continue;
        if (c == u'\r' && (i + 1 >= t.size() || t[i + 1] != u'\n')) continue;
        t[out++] = c;
    }
    t.resize(out);
}

void CIStreamImpl::setInsertLocation(const char16_t* marker) { m_s.insertLocation = marker ? marker : u""; }

void CIStreamImpl::streamFileContent(const char16_t* file) {
    std::string bytes;
    if (!file || !CodeStream::readRegularFile(file, bytes)) return;
    std::string_view body(bytes);
    // The mark belongs at the start of a file and would otherwise end up in the middle of the
    // output.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    writeText(Orvik::fromUtf8(body), true);
}

// --- Class-wide ---------------------------------------------------------------------------------

void CIStreamImpl::addError(std::u16string text) { globals().errors.push_back(std::move(text)); }

void CIStreamImpl::setDefaultIndentSize(int blanks) { globals().defaultIndentSize = blanks; }
void CIStreamImpl::setTabAsDefaultIndent(bool on) { globals().defaultTabs = on; }

// Hands over the reports gathered by streamDelayedStreams and empties the list, so each report is
// delivered once.
void CIStreamImpl::getCloseInformation(std::vector<StreamCloseInfo>& out) {
    out = std::move(globals().closeInfos);
    globals().closeInfos.clear();
}

unsigned int CIStreamImpl::getErrorCount() { return static_cast<unsigned int>(globals().errors.size()); }

// Null past the end. The pointer holds only until the next error is added or the list is cleared.
const char16_t* CIStreamImpl::getErrorAt(unsigned int index) {
    const auto& e = globals().errors;
    return index < e.size() ? e[index].c_str() : nullptr;
}

void CIStreamImpl::clearErrorList() { globals().errors.clear(); }

std::set<std::u16string> CIStreamImpl::getLineFiles() { return globals().lineFiles; }

void CIStreamImpl::cleanupLineFiles() {
    for (const std::u16string& f : globals().lineFiles)
        if (FileSystem::existsFile(f)) FileSystem::removeFile(f);
    globals().lineFiles.clear();
}

// Returns the callback registered before, so that a caller can put it back afterwards.
TemplateCallBack CIStreamImpl::registerTemplateCallBack(TemplateCallBack callback) {
    return std::exchange(globals().callback, callback);
}

void CIStreamImpl::setExceptionFlagPointer(bool* flag) { globals().exceptionFlag = flag; }

bool CIStreamImpl::isCppWordSign(char16_t c) { return CodeFormat::cppTables().isWord(c); }

bool CIStreamImpl::staticInit() {
    globals();
    return CodeFormat::tablesFor(eCpp) != nullptr;
}

bool CIStreamImpl::isWordSign(char16_t c) const { return m_s.tables && m_s.tables->isWord(c); }
bool CIStreamImpl::isKeySign(char16_t c) const { return m_s.tables && m_s.tables->isKey(c); }

const tCodeKeyWord* CIStreamImpl::evaluateWord(std::u16string_view word) const {
    // The result is null both for a word that is no keyword and for a type without tables.
    return m_s.tables ? m_s.tables->find(word) : nullptr;
}
