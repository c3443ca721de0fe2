#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/FilterEntry.h"

class EventEx;

namespace vuna {

class FilterRunTable;
class VirtualLineFile;

// Follows a growing file after a complete filter pass: at every update interval it filters the
// complete lines appended since the last filtered position, writes them to the filtered output
// and adds their runs to the file's table. Ends when the stop event is set, setting the finished
// event on its way out. A line that grows past the pending limit without its line feed is decided
// by its head: the head is filtered as a line, and the rest of the line up to its line feed
// follows that verdict as it arrives, never held whole.
class RuntimeFilterThread {
public:
    struct Start {
        std::string path;
        std::int64_t sectionStart = 0;
        bool wide = false;
        std::vector<FilterEntry> entries;
        bool exclude = false;
        int outputFd = -1;
        std::int64_t outputBytes = 0;
        std::int64_t position = 0;        // where reading goes on (the start of a pending unterminated line)
        std::uint64_t sourceLine = 0;     // the line number at position
        std::uint32_t filteredLines = 0;  // lines in the output
        std::size_t tailLength = 0;       // characters of that line already filtered by the pass
        bool tailPassed = false;          // ... and written to the output
        std::int32_t intervalMs = 250;    // -1: wait for the stop event only
        std::uint64_t pendingLimit = 64u << 20;  // bytes of an unterminated line held before it is decided
    };

    // Adds its runs to table and tells file's follower of new output.
    RuntimeFilterThread(VirtualLineFile& file, FilterRunTable& table, Start start, EventEx& stop,
                        EventEx& finished);
    // Joins; the owner has set the stop event.
    ~RuntimeFilterThread();
    RuntimeFilterThread(const RuntimeFilterThread&) = delete;
    RuntimeFilterThread& operator=(const RuntimeFilterThread&) = delete;

private:
    template <class CharT>
    void Run();

    VirtualLineFile& m_file;
    FilterRunTable& m_table;
    Start m_start;
    EventEx& m_stop;
    EventEx& m_finished;
    std::thread m_thread;
};

}  // namespace vuna
