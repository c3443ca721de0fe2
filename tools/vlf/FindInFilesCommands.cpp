// The findinfiles subcommand: a find over a file list or a folder on the thread pool, as the
// frame's find in files starts it.

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include "Commands.h"
#include "engine/FindInFiles.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Gathers what the search reports; the lines are printed once it has finished.
class PrintingCallback final : public FindInFilesCallback {
public:
    explicit PrintingCallback(bool withLines) : m_withLines(withLines) {}

    // The text of a file is put together without the lock, which is held only to append it.
    // Reading lines thus doesn't hold up other callbacks, and the lines of one file stay together
    // in the report.
    void OnFileResult(const FindFileResult& result) override {
        std::string text = "result\t" + std::to_string(result.GetMatchCount()) + "\t" +
                           Orvik::toUtf8(result.GetPath()) + "\n";
        // Results that are count only are left out, even when --lines was given.
        if (m_withLines && !result.IsCountOnly()) {
            MatchLineBlock block;
            result.ReadMatchLines(block);
            // The block is read once for the file and each line is taken from it. Line numbers are
            // stored from 0 and printed from 1.
            for (std::size_t i = 0; i < result.GetMatchEntryCount(); ++i)
                text += "line\t" + std::to_string(result.GetMatch(i)->line + 1) + "\t" +
                        Orvik::toUtf8(result.WideLineText(block, i)) + "\n";
        }
        std::lock_guard<std::mutex> hold(m_lock);
        m_report += text;
    }
    // The byte figures are ignored; only the number of calls goes into the summary.
    void OnProgress(std::uint64_t, std::uint64_t) override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_progress;
    }
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
        // The results are stored under the lock that Print waits with, so the wake-up can't fall
        // between its test and its wait. They must not be null, as a non-null pointer is what
        // tells Print that the search is over.
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_finished;
        m_results = std::move(results);
        m_done.notify_all();
    }

    // The report, once the search has finished; false when OnFinished came more than once.
    bool Print(bool withQueued) {
        // The condition is tested before waiting, so a search that finished before this call is
        // printed at once. The lock is then kept to the end, and a late callback can't change the
        // report while it is written.
        std::unique_lock<std::mutex> hold(m_lock);
        m_done.wait(hold, [this] { return m_results != nullptr; });
        if (withQueued)
            for (const std::u16string& name : m_results->fileNames)
                std::printf("queued\t%s\n", Orvik::toUtf8(name).c_str());
        std::fputs(m_report.c_str(), stdout);
        std::printf(
            "finished\tsearched=%llu\tresults=%zu\tmatches=%llu\tbytes=%llu/%llu\tcanceled=%d\t"
            "progress=%d\tseconds=%.3f\n",
            static_cast<unsigned long long>(m_results->GetFilesSearched()), m_results->GetFileCount(),
            static_cast<unsigned long long>(m_results->GetTotalMatches()),
            static_cast<unsigned long long>(m_results->GetSearchedBytes()),
            static_cast<unsigned long long>(m_results->GetTotalBytes()), m_results->canceled ? 1 : 0,
            m_progress, m_results->elapsedSeconds);
        return m_finished == 1;
    }

private:
    const bool m_withLines;
    // Guards the report, both counters and the results.
    std::mutex m_lock;
    std::condition_variable m_done;
    // In the order the files reported, which need not be the order they were queued in.
    std::string m_report;
    int m_progress = 0;
    int m_finished = 0;
    std::unique_ptr<FindInFilesResultSet> m_results;
};

// Empty parts are dropped, and the end of the text closes the last mask as a semicolon would. For
// "*.cpp;;*.h" the parts start at 0, 6 and 7: the first and third are kept, the second is empty,
// and at becomes 11, past the size of 10, which ends the loop. An empty text gives no masks.
std::vector<std::u16string> splitMasks(const std::string& text) {
    std::vector<std::u16string> masks;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        if (end > at) masks.push_back(Orvik::fromUtf8(text.substr(at, end - at)));
        at = end + 1;
    }
    return masks;
}

// False only when the file can't be opened. An empty list is a success with no files, and "-"
// reads stdin without opening anything.
bool readList(const std::string& name, std::vector<std::u16string>& files) {
    std::ifstream file;
    if (name != "-") {
        file.open(name);
        if (!file) return false;
    }
    std::istream& in = name == "-" ? std::cin : file;
    for (std::string line; std::getline(in, line);) {
        // Lists with CRLF line ends keep the '\r' after getline; it would become part of the file
        // name. It goes first, so a line holding nothing else counts as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) files.push_back(Orvik::fromUtf8(line));
    }
    return true;
}

}  // namespace

int cmdFindInFiles(const Args& argsIn) {
    Args args = argsIn;
    std::string list, folder, masks, buffer, maxText;
    const bool haveList = takeOption(args, "--files", list);
    const bool haveFolder = takeOption(args, "--folder", folder);
    const bool haveMasks = takeOption(args, "--mask", masks);
    const bool haveBuffer = takeOption(args, "--buffer", buffer);
    const bool haveMax = takeOption(args, "--max", maxText);
    const bool recursive = takeFlag(args, "-r");
    const bool countOnly = takeFlag(args, "--count");
    const bool checkOnly = takeFlag(args, "--check");
    const bool stopFirst = takeFlag(args, "--stop");
    const bool regex = takeFlag(args, "--regex");
    const bool matchCase = takeFlag(args, "--case");
    const bool words = takeFlag(args, "--words");
    const bool withLines = takeFlag(args, "--lines");
    const bool withQueued = takeFlag(args, "--queued");
    long long bufferKiB = 256;
    long long maxMatches = 100000000;
    // An option that is not given is not parsed and keeps its default. The upper limit of 4194304
    // KiB keeps the later cast to 32 bits exact.
    const bool numbersOk =
        (!haveBuffer || (parseNumber(buffer, bufferKiB) && bufferKiB > 0 && bufferKiB <= 4 * 1024 * 1024)) &&
        (!haveMax || (parseNumber(maxText, maxMatches) && maxMatches > 0));
    // Equal flags mean that both sources were given or neither; exactly one is needed. A folder
    // also needs a mask, and what is left in args must hold at least one expression.
    if (haveList == haveFolder || (haveFolder && !haveMasks) || args.empty() || !numbersOk) {
        std::fputs(
            "usage: vlf findinfiles (--files LISTFILE | --folder DIR --mask M[;M...] [-r]) [--count] "
            "[--check]\n"
            "       [--stop] [--regex] [--case] [--words] [--lines] [--queued] [--buffer KIB] [--max N]\n"
            "       EXPR [EXPR...]\n",
            stderr);
        return 2;
    }
    FindParameters parameters;
    parameters.maxMatches = maxMatches;
    parameters.countOnly = countOnly;
    parameters.fileCheckOnly = checkOnly;
    for (const std::string& text : args) {
        FindExpression e;
        e.text = Orvik::fromUtf8(text);
        e.type = regex ? eFindExpression_Regex : eFindExpression_Text;
        e.matchCase = matchCase;
        e.wholeWords = words;
        parameters.expressions.push_back(std::move(e));
    }
    std::vector<std::u16string> files;
    // The list is read in full before the search starts, so an unreadable one ends the command
    // with nothing printed to stdout.
    if (haveList && !readList(list, files)) {
        std::fprintf(stderr, "vlf findinfiles: cannot read %s\n", list.c_str());
        return 1;
    }

    // With --stop the flag is already set when the search starts, so the run shows how a search
    // ends that is stopped from the outset.
    std::atomic<bool> stop{stopFirst};
    // The search reports into this object from other threads, so it must live until the search is
    // over; the wait in Print keeps this function from returning earlier.
    PrintingCallback callback(withLines);
    const auto kib = static_cast<std::uint32_t>(bufferKiB);
    if (haveList)
        StartFindInFileList(parameters, files, kib, stop, callback);
    else
        StartFindInFolder(parameters, Orvik::fromUtf8(folder), splitMasks(masks), kib, recursive, stop,
                          callback);
    // Finding nothing is no failure: 1 is returned only if the search reported its end more than
    // once.
    return callback.Print(withQueued) ? 0 : 1;
}
