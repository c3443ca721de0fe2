#include "orvik/DebuggerOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "orvik/TextConvert.h"

namespace Orvik {
namespace {

struct Sink {
    std::mutex lock;
    DebuggerCapture capture;
    bool toStderr = false;
};

Sink& sink() {
    // Never destroyed: globals may still write while the process tears down.
    static Sink* s = [] {
        auto* p = new Sink;
        const char* env = std::getenv("VUNA_DEBUG_OUTPUT");
        p->toStderr = env && *env && std::strcmp(env, "0") != 0;
        return p;
    }();
    return *s;
}

}  // namespace

void debuggerOutput(std::u16string_view text) {
    Sink& s = sink();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.capture) {
        s.capture(text);
    } else if (s.toStderr) {
        const std::string narrow = toUtf8(text);
        std::fwrite(narrow.data(), 1, narrow.size(), stderr);
    }
}

DebuggerCapture setDebuggerCapture(DebuggerCapture capture) {
    Sink& s = sink();
    std::lock_guard<std::mutex> guard(s.lock);
    DebuggerCapture old = std::move(s.capture);
    s.capture = std::move(capture);
    return old;
}

}  // namespace Orvik
