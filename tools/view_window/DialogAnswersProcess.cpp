// The answer of the process settings of a performance-log view.
#include <cstdio>

#include "DialogAnswers.h"

namespace vuna::viewwindow {

std::optional<uint32_t> DialogAnswers::ProcessInterval() {
    const std::optional<DialogAnswer> answer = Take("process");
    m_lastAccepted = answer && !answer->cancel;
    std::printf("dialog process: %s\n", m_lastAccepted ? answer->value.c_str() : "cancel");
    std::fflush(stdout);
    if (!m_lastAccepted) {
        return std::nullopt;
    }
    return uint32_t(answer->first);
}

}  // namespace vuna::viewwindow
