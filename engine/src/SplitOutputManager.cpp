/*
 * Puts the sections found in separately sorted chunks back into file order and writes each to the
 * output of its id. A worker gets a result from TakeResult, fills it and hands it to CommitResult,
 * which writes it if it is next in sequence and otherwise parks it. m_current carries the section
 * still open at the end of one result into the next. Buffers and results stay owned by the manager
 * and return to its pools once written. Finish belongs after the last commit, as it closes the
 * outputs.
 */
#include "engine/internal/SplitOutputManager.h"

#include <cstring>

#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

}  // namespace

SplitOutputManager::SplitOutputManager(std::u16string prefix, std::u16string suffix, std::int64_t fileStart,
                                       std::int64_t fileSize, std::size_t outputBufferSize,
                                       std::string header)
    : m_prefix(std::move(prefix)),
      m_suffix(std::move(suffix)),
      m_fileStart(fileStart),
      m_fileSize(fileSize),
      m_outputBufferSize(outputBufferSize),
      m_header(std::move(header)) {
    m_freeBuffers.reserve(128);
    m_freeResults.reserve(128);
}

SplitOutputManager::~SplitOutputManager() = default;

SplitBuffer* SplitOutputManager::TakeBuffer() {
    TracedLock hold(m_lock);
    if (!m_freeBuffers.empty()) {
        SplitBuffer* buffer = m_freeBuffers.back();
        m_freeBuffers.pop_back();
        return buffer;
    }
    m_allBuffers.push_back(std::make_unique<SplitBuffer>());
    return m_allBuffers.back().get();
}

void SplitOutputManager::ReturnBuffer(SplitBuffer* buffer) {
    if (buffer == nullptr) return;
    TracedLock hold(m_lock);
    buffer->Clear();
    m_freeBuffers.push_back(buffer);
}

SplitResult* SplitOutputManager::TakeResult() {
    // TakeBuffer below takes m_lock again, so the lock must allow a second entry by the thread
    // that holds it. CommitResult relies on this as well.
    TracedLock hold(m_lock);
    SplitResult* result = nullptr;
    if (!m_freeResults.empty()) {
        result = m_freeResults.back();
        m_freeResults.pop_back();
    } else {
        m_allResults.push_back(std::make_unique<SplitResult>());
        result = m_allResults.back().get();
    }
    result->lastId.clear();
    result->markerSeen = false;
    result->lastIdKept = false;
    result->main = TakeBuffer();
    return result;
}

// If 5 is next and 6 arrives first, 6 waits; the arrival of 5 then writes both and makes 7 the
// next. The lock is held during the writing, so results cannot mix.
void SplitOutputManager::CommitResult(SplitResult* result) {
    TracedLock hold(m_lock);
    m_bytesHandedIn += result->length;
    if (result->sequence != m_nextSequence) {
        m_waiting.emplace(result->sequence, result);
        return;
    }
    StreamResult(result);
    ++m_nextSequence;
    // Looks only at the front, so m_waiting has to be ordered by sequence; the first gap ends the
    // loop.
    for (auto it = m_waiting.begin(); it != m_waiting.end() && it->first == m_nextSequence;
         it = m_waiting.erase(it)) {
        StreamResult(it->second);
        ++m_nextSequence;
    }
}

// main belongs to the section left open by the previous result. It goes out before the parts,
// because these may hold later text for the same id. Without a current output it is dropped.
void SplitOutputManager::StreamResult(SplitResult* result) {
    const SplitBuffer& main = *result->main;
    if (m_current) {
        if (tracing()) {
            const std::size_t shown = main.Length() < 32 ? main.Length() : 32;
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Streaming result %d to %s (%d bytes) : %s... ", static_cast<int>(result->sequence),
                Orvik::fromUtf8(m_current->GetPath()), static_cast<int>(main.Length()),
                Orvik::fromUtf8(std::string_view(main.Data(), shown)));
        }
        m_current->Write(main.Data(), main.Length());
    }
    for (const auto& [id, buffer] : result->parts) GetOutput(id)->Write(buffer->Data(), buffer->Length());
    // Without a marker the open section runs on into the next chunk, so m_current stays.
    if (result->markerSeen) {
        if (result->lastIdKept)
            m_current = GetOutput(result->lastId);
        else
            m_current.reset();
    }
    RecycleResult(result);
}

void SplitOutputManager::RecycleResult(SplitResult* result) {
    TracedLock hold(m_lock);
    m_writtenEnd = result->endPosition > m_fileStart ? result->endPosition : m_fileStart;
    for (auto& part : result->parts) ReturnBuffer(part.second);
    result->parts.clear();
    ReturnBuffer(result->main);
    result->main = nullptr;
    m_freeResults.push_back(result);
}

std::shared_ptr<BufferedSplitOutput> SplitOutputManager::GetOutput(const std::string& id) {
    TracedLock hold(m_lock);
    auto it = m_outputs.find(id);
    if (it != m_outputs.end()) return it->second;
    // With prefix "log.", suffix ".txt" and id "12" the path is "log.12.txt".
    const std::string path = Orvik::toUtf8(m_prefix) + FileNameForm(id) + Orvik::toUtf8(m_suffix);
    auto output = std::make_shared<BufferedSplitOutput>(path, m_outputBufferSize);
    // Written on creation, so the header appears once however often the id recurs.
    output->Write(m_header.data(), m_header.size());
    m_outputs.emplace(id, output);
    return output;
}

void SplitOutputManager::NoteFailure(const std::u16string& text) {
    TracedLock hold(m_lock);
    m_failures.push_back(text);
}

int SplitOutputManager::Percent() {
    TracedLock hold(m_lock);
    if (m_fileSize <= 0) return 100;
    // Sorting weighs three quarters and writing one: of 1000 bytes, 800 handed in and 400 written
    // give (60000 + 10000) / 1000 = 70.
    const std::int64_t percent = (75 * m_bytesHandedIn + 25 * (m_writtenEnd - m_fileStart)) / m_fileSize;
    return static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

SplitOutcome SplitOutputManager::Finish() {
    TracedLock hold(m_lock);
    SplitOutcome outcome;
    outcome.failures = m_failures;
    m_current.reset();
    for (auto& [id, output] : m_outputs) {
        const std::u16string path = Orvik::fromUtf8(output->GetPath());
        // Close stands first in the condition so that each output is closed even when failures
        // were noted. The test uses m_failures, not outcome.failures, so one output that fails to
        // close does not mark the others as incomplete.
        if (output->Close() && m_failures.empty())
            outcome.paths.push_back(path);
        else if (output->Failed())
            outcome.failures.push_back(
                Orvik::format(u"%s: %s", path, Orvik::fromUtf8(std::strerror(output->Error()))));
        else
            outcome.failures.push_back(Orvik::format(u"%s: incomplete", path));
    }
    m_outputs.clear();
    return outcome;
}

// Folder "/out" and source "/data/log.txt" give prefix "/out/log." and suffix ".txt"; a name
// without a dot, "notes", gives "/out/notes." and an empty suffix.
void SplitOutputManager::MakeOutputPattern(const std::u16string& folder, const std::string& sourcePath,
                                           std::u16string& prefix, std::u16string& suffix) {
    const std::size_t slash = sourcePath.find_last_of('/');
    const std::u16string name =
        Orvik::fromUtf8(slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1));
    prefix = folder;
    if (!prefix.empty() && prefix.back() != u'/') prefix += u'/';
    const std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos) {
        prefix += name + u".";
        suffix.clear();
    } else {
        prefix += name.substr(0, dot) + u".";
        suffix = name.substr(dot);
    }
}

std::string SplitOutputManager::FileNameForm(const std::string& id) {
    static const char hex[] = "0123456789ABCDEF";
    std::string form;
    form.reserve(id.size());
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' is escaped too, so that different ids keep different names: "a/b" becomes "a%2Fb",
        // and an id that already reads "a%2Fb" becomes "a%252Fb".
        if (byte == '/' || byte == '%' || byte < 0x20 || byte == 0x7F) {
            form += '%';
            form += hex[byte >> 4];
            form += hex[byte & 15];
        } else {
            form += c;
        }
    }
    return form;
}

}  // namespace vuna
