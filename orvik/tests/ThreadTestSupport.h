/*
 * Redirects the process-wide debug messenger into a temporary file and lets a test search what was
 * logged. Constructing LogCapture sets the level and opens the file; text() reads it afresh at
 * each call, and contains() and count() search that snapshot. Two captures must not overlap, since
 * both drive the one messenger and destroying either closes its dump file. lineAbout() builds the
 * expected text with the library's own formatter.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace orvik_test {

// Sends the process-wide debug log to a file of its own for the life of the object.
class LogCapture {
public:
    LogCapture() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, the counter separates
        // captures within one.
        m_path = testing::TempDir() + "orvik_threads_" + std::to_string(::getpid()) + "_" +
                 std::to_string(counter.fetch_add(1)) + ".log";
        auto& log = Orvik::DebugMessenger::getInstance();
        log.setLevel(Orvik::eLevelDebug);
        log.openDumpFile(Orvik::fromUtf8(m_path).c_str(), false);
    }
    ~LogCapture() {
        Orvik::DebugMessenger::getInstance().closeDumpFile();
        std::remove(m_path.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        std::ifstream in(m_path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    std::size_t count(const std::string& part) const {
        const std::string all = text();
        std::size_t n = 0;
        // Resumes behind each hit, so matches don't overlap: "aa" is counted twice in "aaaa". The
        // part must not be empty.
        for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
            ++n;
        return n;
    }

private:
    std::string m_path;
};

// A log line as the library writes it about an object.
inline std::string lineAbout(const char16_t* format, const void* object) {
    return Orvik::toUtf8(Orvik::format(format, object));
}

}  // namespace orvik_test
