#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/internal/BufferedSplitOutput.h"
#include "engine/internal/SplitBuffer.h"
#include "engine/internal/SplitResult.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

// What a thread split wrote: the outputs that hold all their lines, and a text per output (or
// per cause) that did not.
struct SplitOutcome {
    std::vector<std::u16string> paths;
    std::vector<std::u16string> failures;
};

// One per thread split: hands out results and buffers to the packages, writes the results
// strictly in chunk order and owns the outputs, one per thread id. Every operation takes the
// manager's lock; StreamResult and RecycleResult expect it held.
class SplitOutputManager {
public:
    // Output paths are prefix + the id's file-name form + suffix (MakeOutputPattern).
    // The text lies at [fileStart, fileStart + fileSize) of the file. header: written at the start
    // of every output (the source's byte-order mark).
    SplitOutputManager(std::u16string prefix, std::u16string suffix, std::int64_t fileStart,
                       std::int64_t fileSize, std::size_t outputBufferSize, std::string header = {});
    ~SplitOutputManager();
    SplitOutputManager(const SplitOutputManager&) = delete;
    SplitOutputManager& operator=(const SplitOutputManager&) = delete;

    // A cleared result with a main buffer.
    SplitResult* TakeResult();
    SplitBuffer* TakeBuffer();
    void ReturnBuffer(SplitBuffer* buffer);
    // Hands the result in; it and every waiting successor are written once their turn has come.
    void CommitResult(SplitResult* result);
    void StreamResult(SplitResult* result);
    void RecycleResult(SplitResult* result);
    // The output of a thread id, created on first use.
    std::shared_ptr<BufferedSplitOutput> GetOutput(const std::string& id);
    // A chunk could not be sorted (out of memory): no output can count as complete.
    void NoteFailure(const std::u16string& text);

    // 0..100: three quarters for the bytes handed in, a quarter for the bytes written.
    int Percent();
    // Closes every output and tells which hold all their lines, in the order of their ids.
    SplitOutcome Finish();

    // The source's file name in folder with "." and the id before the text after its last dot (or
    // at its end); prefix and suffix surround the id: server.log -> "folder/server." and ".log".
    static void MakeOutputPattern(const std::u16string& folder, const std::string& sourcePath,
                                  std::u16string& prefix, std::u16string& suffix);
    // The id as it stands in a file name: ids come from the file, so '/', '%', control characters
    // and NUL become "%XX"; everything else, digits above all, stays. Distinct ids stay distinct.
    static std::string FileNameForm(const std::string& id);

private:
    std::u16string m_prefix;
    std::u16string m_suffix;
    std::int64_t m_fileStart;
    std::int64_t m_fileSize;
    std::size_t m_outputBufferSize;
    std::string m_header;
    std::map<std::string, std::shared_ptr<BufferedSplitOutput>> m_outputs;
    std::shared_ptr<BufferedSplitOutput> m_current;
    std::vector<std::unique_ptr<SplitBuffer>> m_allBuffers;
    std::vector<std::unique_ptr<SplitResult>> m_allResults;
    std::vector<SplitBuffer*> m_freeBuffers;
    std::vector<SplitResult*> m_freeResults;
    std::int64_t m_nextSequence = 0;
    std::map<std::int64_t, SplitResult*> m_waiting;
    std::int64_t m_bytesHandedIn = 0;
    std::int64_t m_writtenEnd = 0;
    std::vector<std::u16string> m_failures;
    TracedCriticalSection m_lock;
};

}  // namespace vuna
