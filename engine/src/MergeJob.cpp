/*
 * Merges input files into one output, either by appending them one after another or by
 * interleaving their entries in time order. RunMerge has Prepare check the inputs, create the
 * output and open the inputs with a recognised time stamp; Concatenate or MergeInputs then writes,
 * and closing the writer settles the result. MergeInputs keeps active sorted by current time and
 * advances the front input, moving those with nothing to give to waiting. The inputs write through
 * a raw pointer to the job's writer, so they must be gone before it is replaced.
 */
#include "engine/MergeJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/CodePages.h"
#include "engine/internal/MergeInfo.h"
#include "engine/QuickInfo.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

// A merge flushes when more than this is pending or when kFlushMs has passed, whichever comes
// first.
constexpr std::uint64_t kFlushBytes = 1000000;
constexpr std::uint64_t kFlushMs = 250;
constexpr auto kIdlePause = std::chrono::milliseconds(100);

// A steady clock, so a change of the system time cannot disturb the idle and flush intervals; the
// value is good only for differences.
std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Without patterns there is nothing to order entries by, so the files are appended whatever the
// mode.
bool concatenating(const MergeJob& job) { return job.mode == 1 || job.patterns.empty(); }

// Inputs in merge order: by the time of their current entry, equal times by input order.
bool before(const std::unique_ptr<MergeInfoBase>& a, const std::unique_ptr<MergeInfoBase>& b) {
    if (a->current.time != b->current.time) return a->current.time < b->current.time;
    return a->index < b->index;
}

std::u16string errnoText(int e) { return Orvik::fromUtf8(std::strerror(e)); }

}  // namespace

// Folder /a and name b give /a/b, and so do /a/ and b; an empty folder leaves name as the whole
// path.
std::u16string MergeJob::Input::FullPath() const {
    if (folder.empty()) return name;
    std::u16string path = folder;
    if (path.back() != u'/') path.push_back(u'/');
    return path + name;
}

// On failure job.error holds the reason. The order matters: the output is compared with the inputs
// before it is opened with O_TRUNC, and the writer exists before the inputs that receive its
// pointer.
bool MergeJob::Prepare(MergeJob& job) {
    if (job.inputs.empty()) {
        job.error = u"no input files";
        return false;
    }
    auto& log = Orvik::DebugMessenger::getInstance();
    job.totalSize = 0;
    for (const Input& in : job.inputs) job.totalSize += in.size;
    job.active.reserve(job.inputs.size());

    // Truncating an output that is one of the inputs would destroy that input before it is read.
    const std::string outPath = Orvik::toUtf8(job.outputPath);
    struct stat out {};
    if (::stat(outPath.c_str(), &out) == 0) {
        for (const Input& in : job.inputs) {
            struct stat st {};
            // Device and inode identify the file itself, so a symbolic link, a hard link or
            // another spelling of the path is caught as well.
            if (::stat(Orvik::toUtf8(in.FullPath()).c_str(), &st) == 0 && st.st_dev == out.st_dev &&
                st.st_ino == out.st_ino) {
                job.error = u"the output is one of the inputs: " + in.FullPath();
                return false;
            }
        }
    }
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        job.error = u"cannot create " + job.outputPath + u": " + errnoText(errno);
        return false;
    }
    job.writer = std::make_unique<BufferedFileWriter>(fd, true, kWriterCapacity);

    const bool concat = concatenating(job);
    std::size_t created = 0;
    // An input that takes part can only clear these flags, so one unmarked file among marked ones
    // means no mark in the output. If no input takes part, the function returns before they are
    // used.
    bool allUtf8 = true;
    bool allUtf16 = true;
    const std::size_t count = job.inputs.size();
    for (std::size_t t = 0; t < count; ++t) {
        if (job.stopped()) continue;
        const Input& in = job.inputs[t];
        const std::u16string path = in.FullPath();
        if (log.getLevel() > 2) FileTools::dumpBomInfo(path);
        if (concat) {
            // Concatenation needs no time stamps: every readable file takes part.
            struct stat st {};
            if (::stat(Orvik::toUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ++created;
                const eBomType bom = FileTools::bomType(path);
                allUtf8 = allUtf8 && bom == eUtf8;
                // Concatenation adds the UTF-8 mark only when every file taking part carries one.
                allUtf16 = false;
            }
        } else {
            const QuickInfo q(Orvik::toUtf8(path), job.patterns);
            // An input without a matching pattern cannot be placed in time and is left out; the
            // merge goes on as long as another input qualifies.
            if (q.read && q.patternIndex >= 0) {
                const std::u16string& pattern = job.patterns[static_cast<std::size_t>(q.patternIndex)];
                std::unique_ptr<MergeInfoBase> info;
                if (q.wide) {
                    // !job.follow lets the reader end an unfinished last line itself; in a
                    // following merge the rest of that line may still arrive.
                    info = std::make_unique<MergeInfo<char16_t>>(job.writer.get(), path, job.startAtEnd,
                                                                 !job.follow, pattern);
                } else {
                    auto narrow = std::make_unique<MergeInfo<char>>(job.writer.get(), path, job.startAtEnd,
                                                                    !job.follow, Orvik::toUtf8(pattern));
                    FindCodePage(narrow->decoder, job.encodingName);
                    // Decided for each input by its own mark: an earlier input's mark says nothing
                    // about how this one is encoded.
                    narrow->recode =
                        !q.utf8Mark && job.encodingName != u"UTF8" && narrow->decoder.Table() != nullptr;
                    info = std::move(narrow);
                }
                info->prefix = Orvik::toUtf8(in.prefix);
                // The position in job.inputs, not in active, so equal times keep the input order
                // even when files in between were left out.
                info->index = static_cast<std::int32_t>(t);
                info->encodingName = q.utf8Mark ? std::u16string(u"UTF8") : job.encodingName;
                allUtf8 = allUtf8 && info->bom == eUtf8;
                allUtf16 = allUtf16 && info->bom == eUtf16_le;
                job.active.push_back(std::move(info));
                ++created;
            } else if (log.getLevel() > 2) {
                log.writeMessage(u"No pattern or invalid pattern detected in file %s", path);
            }
        }
        // Preparation uses the range below 20: with 4 inputs it shows 0, 5, 10 and 15. MergeInputs
        // goes on from 20.
        if (job.progress) job.progress->store(static_cast<std::uint16_t>(20 * t / count));
    }
    if (created == 0) {
        job.error =
            concat ? u"no input file could be read" : u"no input file holds a time stamp of the patterns";
        return false;
    }
    // One mark for the whole output; UTF-16 inputs are written as UTF-8, so they get the UTF-8 one.
    if (allUtf8 || allUtf16) job.writer->Write("\xEF\xBB\xBF", 3);
    return true;
}

bool MergeJob::Concatenate(MergeJob& job) {
    constexpr std::size_t kCopy = kWriterCapacity;
    // Not cleared: most files go through the kernel copy and never touch it.
    const std::unique_ptr<char[]> buffer(new char[kCopy + 2]);
    // Once one input has a prefix, AppendFile gets a pointer for every file, to an empty string
    // where there is none; otherwise it gets null.
    bool anyPrefix = false;
    for (const Input& in : job.inputs) anyPrefix = anyPrefix || !in.prefix.empty();
    for (const Input& in : job.inputs) {
        const std::string prefix = Orvik::toUtf8(in.prefix);
        // A file that cannot be read is passed over.
        job.writer->AppendFile(buffer.get(), kCopy, in.FullPath(), anyPrefix ? &prefix : nullptr);
        if (job.writer->Failed()) return false;
    }
    return true;
}

// Returns true when the inputs of a merge that does not follow are used up, false on a stop or a
// write failure. A following merge ends only in the latter two ways.
bool MergeJob::MergeInputs(MergeJob& job) {
    if (job.stopped()) return false;
    std::uint64_t lastFlush = nowMs();
    // Fills each buffer and looks for the first entry, because the sort below compares current
    // times.
    for (auto& in : job.active) in->ReadNext();
    std::uint64_t lastTaken = job.writer->Taken();
    bool sorted = false;
    std::uint64_t passes = 0;
    while (!job.stopped()) {
        if (job.follow) {
            // Inputs set aside are polled on each pass; when one has data again the whole list is
            // sorted anew, as its time may belong anywhere.
            for (auto it = job.waiting.begin(); it != job.waiting.end();) {
                (*it)->ReadNext();
                if ((*it)->HasData()) {
                    (*it)->idleSince = static_cast<std::uint64_t>(-1);
                    job.active.push_back(std::move(*it));
                    it = job.waiting.erase(it);
                    sorted = false;
                } else {
                    ++it;
                }
            }
        } else if (job.active.empty()) {
            return !job.writer->Failed();
        }
        if (!job.active.empty()) {
            if (!sorted) {
                std::stable_sort(job.active.begin(), job.active.end(), before);
                sorted = true;
            }
            MergeInfoBase& first = *job.active.front();
            bool setAside = false;
            if (first.Advance()) {
                first.idleSince = static_cast<std::uint64_t>(-1);
            } else if (first.idleSince == static_cast<std::uint64_t>(-1)) {
                // The first fruitless pass starts the idle clock; -1 means it is not running.
                // Until idleTimeout has passed the input keeps its place, so later entries of the
                // others are held back for it.
                first.idleSince = nowMs();
            } else if (nowMs() - first.idleSince > static_cast<std::uint64_t>(std::max(0, job.idleTimeout))) {
                setAside = true;
            }
            // Nothing more will come from a drained input, so it need not sit out the timeout;
            // active shrinks until the exit above is reached.
            if (!job.follow && !setAside && first.drained) setAside = true;
            if (setAside) {
                job.waiting.push_back(std::move(job.active.front()));
                job.active.erase(job.active.begin());
            } else if (job.active.size() > 1) {
                // Only the first input's time changed: move it to its place among the others.
                auto at =
                    std::upper_bound(job.active.begin() + 1, job.active.end(), job.active.front(), before);
                // With 12 in front of 10, 11 and 15, upper_bound stops at 15 and the rotation
                // gives 10, 11, 12, 15.
                std::rotate(job.active.begin(), job.active.begin() + 1, at);
            }
        }
        // The clock is read every few passes only: a pass may write no more than one entry.
        const bool look = ++passes % 64 == 0 || job.follow;
        // Between looks now equals lastFlush, so the time condition stays false and only the
        // pending size can trigger a flush.
        const std::uint64_t now = look ? nowMs() : lastFlush;
        if (job.writer->Pending() > kFlushBytes || now - lastFlush >= kFlushMs) {
            if (now - lastFlush >= kFlushMs) lastFlush = now;
            if (job.writer->Pending() > 0) job.writer->Flush();
            if (job.progress && job.totalSize != 0) {
                // Inputs set aside count too, or progress would fall back. With 50 of 200 bytes
                // read the result is 20 + 20 = 40; the cap covers inputs that grew after their
                // size was taken.
                std::uint64_t read = 0;
                for (const auto& in : job.active) read += in->bytesRead;
                for (const auto& in : job.waiting) read += in->bytesRead;
                job.progress->store(
                    static_cast<std::uint16_t>(std::min<std::uint64_t>(100, 20 + 80 * read / job.totalSize)));
            }
        }
        if (job.writer->Failed()) return false;
        // Only a following merge waits for its inputs to grow; one that is not followed never sleeps.
        if (job.follow && job.writer->Taken() == lastTaken) std::this_thread::sleep_for(kIdlePause);
        lastTaken = job.writer->Taken();
    }
    return false;
}

// Also resets a job that has run before. progress and stop are kept as plain pointers, so what
// they point to must outlive the run.
MergeJob& InitMergeJob(MergeJob& job, std::u16string outputPath, std::vector<MergeJob::Input> inputs,
                       std::vector<std::u16string> patterns, std::u16string encodingName, bool follow,
                       bool startAtEnd, std::uint8_t mode, std::int32_t idleTimeout,
                       std::atomic<std::uint16_t>* progress, std::atomic<std::uint8_t>* stop) {
    job.patterns = std::move(patterns);
    job.inputs = std::move(inputs);
    job.idleTimeout = idleTimeout;
    job.outputPath = std::move(outputPath);
    job.encodingName = std::move(encodingName);
    job.follow = follow;
    job.startAtEnd = startAtEnd;
    job.mode = mode;
    job.stop = stop;
    job.totalSize = 0;
    job.progress = progress;
    job.error.clear();
    // The results of an earlier run go first: they write through the writer replaced here.
    job.active.clear();
    job.waiting.clear();
    // A placeholder without a file until Prepare opens the output and replaces it.
    job.writer = std::make_unique<BufferedFileWriter>(-1, false, MergeJob::kWriterCapacity);
    return job;
}

// The writer is closed after a failed merge as well. A close error replaces an earlier message,
// while "stopped" is set only when no other reason is known.
bool RunMerge(MergeJob& job) {
    job.error.clear();
    bool ok = MergeJob::Prepare(job);
    if (ok) ok = concatenating(job) ? MergeJob::Concatenate(job) : MergeJob::MergeInputs(job);
    if (job.writer && !job.writer->Close()) {
        ok = false;
        job.error = u"writing " + job.outputPath + u" failed: " + errnoText(job.writer->Error());
    } else if (!ok && job.error.empty() && job.stopped()) {
        job.error = u"stopped";
    }
    return ok;
}

}  // namespace vuna
