#include "TraceCapture.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vncsappc::fakes {

TraceCapture::TraceCapture(int level) : m_levelBefore(Orvik::DebugMessenger::getInstance().getLevel()) {
    static std::atomic<int> serial{0};
    const char* tmp = std::getenv("TMPDIR");
    m_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vncsappc-trace-" + std::to_string(getpid()) + "-" +
             std::to_string(serial++) + ".log";
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eMessageLevel(level));
    log.openDumpFile(Orvik::fromUtf8(m_path).c_str(), false);
}

TraceCapture::~TraceCapture() {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.closeDumpFile();
    log.setLevel(Orvik::eMessageLevel(m_levelBefore));
    std::remove(m_path.c_str());
}

void TraceCapture::setLevel(int level) {
    Orvik::DebugMessenger::getInstance().setLevel(Orvik::eMessageLevel(level));
}

std::vector<std::string> TraceCapture::take() {
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    m_offset += text.size();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // "dd.mm.yyyy hh:mm:ss.mmm [thread] : " and the ten-character level column.
        const std::size_t stamp = line.find("] : ");
        if (stamp != std::string::npos && line.size() >= stamp + 4 + 10) line = line.substr(stamp + 4 + 10);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace vncsappc::fakes
