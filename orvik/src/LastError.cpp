#include "orvik/LastError.h"

#include <cstddef>
#include <string>

namespace {
// Zero-initialised and trivially destructible, so no per-thread constructor or destructor runs.
thread_local LastError t_lastError;
}  // namespace

void clearLastError() {
    t_lastError.code = 0;
    t_lastError.text[0] = 0;
}

const LastError& getLastError() { return t_lastError; }

void setLastError(int code, const char16_t* text) {
    std::size_t n = 0;
    if (text) {
        while (n < LastError::kMaxTextLength && text[n]) ++n;
        // A cut after a high surrogate would leave half a character.
        if (n == LastError::kMaxTextLength && text[n] && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
        std::char_traits<char16_t>::copy(t_lastError.text, text, n);
    }
    t_lastError.text[n] = 0;
    t_lastError.code = code;
}
