#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vncsappc::fakes {

// Sends the debug messenger to a file of its own and hands back each line as the messenger got
// it: without the time stamp and the level column. The level is put back at the end.
class TraceCapture {
public:
    explicit TraceCapture(int level = 3);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    void setLevel(int level);
    // The lines written since the last call.
    std::vector<std::string> take();

private:
    std::string m_path;
    uint64_t m_offset = 0;
    int m_levelBefore;
};

}  // namespace vncsappc::fakes
