// vncsappc_call: loads libvncsappc as the program does, registers recording fakes and runs the
// exports of the command line one after another, printing what the debug messenger, the fakes and
// the result stream saw.
//   vncsappc_call [--stop] [--trace] [--level N] [--answer MEMBER=VALUE]... [--throw MEMBER=TEXT]...
//                 EXPORT [ARG]... [-- EXPORT [ARG]...]...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BridgeLibrary.h"
#include "CallRecorder.h"
#include "FakeApplication.h"
#include "FakeMarshalTest.h"
#include "FakeSettings.h"
#include "FakeView.h"
#include "FakeFileWriter.h"
#include "Tokens.h"
#include "TraceCapture.h"
#include "automation/Creator.h"
#include "orvik/TextConvert.h"
#include "vncsappc/CSStream.h"

using vncsappc::CSStream;
using namespace vncsappc::fakes;
using vncsappc::call::Token;

namespace {

// Returns the exit code for wrong usage, so that main can print the reason and leave in one
// statement.
int usage(const std::string& why) {
    std::fprintf(stderr, "vncsappc_call: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: vncsappc_call [--stop] [--trace] [--level N] [--answer MEMBER=VALUE]... "
                 "[--throw MEMBER=TEXT]... EXPORT [ARG]... [-- EXPORT [ARG]...]...\n");
    return 2;
}

// The environment variable wins. Otherwise the path is derived from the running executable:
// /x/bin/tool loses its file name, then bin, and becomes /x/lib/libvncsappc.so, whatever the
// current folder is.
std::string libraryPath() {
    if (const char* path = std::getenv("VNCSAPPC_LIBRARY")) return path;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "libvncsappc.so";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string dir(self, static_cast<std::size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/lib/libvncsappc.so";
}

// An input stream that tells whether the export released it, so that one given to an export
// without arguments is not lost.
class TrackedStream : public CSStream {
public:
    explicit TrackedStream(bool* released) : m_released(released) {}
    // Runs no matter who deletes the stream, the export or main, so the bool it points to has to
    // outlive the stream.
    ~TrackedStream() override { *m_released = true; }

private:
    bool* m_released;
};

struct Call {
    std::string name;
    std::vector<Token> args;
};

}  // namespace

int main(int argc, char** argv) {
    // registerApp receives the addresses of these three, so they live in main for the whole run.
    uint8_t stop = 0, trace = 0, inCall = 0;
    int level = 3;
    CallRecorder& log = recorder();
    int i = 1;
    for (; i < argc; ++i) {
        // The options end at the first word that is not one of them. An option that lacks its
        // value also ends them, and is then taken for the name of an export.
        const std::string arg = argv[i];
        if (arg == "--stop") {
            stop = 1;
        } else if (arg == "--trace") {
            trace = 1;
        } else if (arg == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if ((arg == "--answer" || arg == "--throw") && i + 1 < argc) {
            const std::string given = argv[++i];
            // The first equals sign separates, so the value may contain more of them.
            const std::size_t eq = given.find('=');
            if (eq == std::string::npos) return usage("expected MEMBER=VALUE: " + given);
            const std::string member = given.substr(0, eq);
            if (arg == "--throw") {
                // The text of --throw is taken as it is, while an --answer value needs a type
                // prefix, as in MEMBER=i:5.
                log.raise(member, Orvik::fromUtf8(given.substr(eq + 1)));
                continue;
            }
            Token token;
            std::string error;
            if (!vncsappc::call::parseToken(given.substr(eq + 1), token, error)) return usage(error);
            log.answer(member, token.value);
        } else {
            break;
        }
    }
    std::vector<Call> calls;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            calls.emplace_back();
            continue;
        }
        // The first word of a call is its export, the later ones are its arguments. A leading --
        // has already opened a call without a name, which is filled here instead of adding
        // another.
        if (calls.empty() || calls.back().name.empty()) {
            if (calls.empty()) calls.emplace_back();
            calls.back().name = arg;
            continue;
        }
        Token token;
        std::string error;
        if (!vncsappc::call::parseToken(arg, token, error)) return usage(error);
        calls.back().args.push_back(token);
    }
    // Also catches a -- at the very end, which opens a call that nothing names.
    if (calls.empty() || calls.back().name.empty()) return usage("no export named");

    const BridgeLibrary library(libraryPath());
    if (!library.loaded()) {
        std::fprintf(stderr, "vncsappc_call: %s\n", library.error().c_str());
        return 1;
    }
    using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);
    using Export = CSStream*(void*, CSStream*);
    using Release = void(CSStream*);
    auto* registerApp = library.symbol<Register>("registerApp");
    auto* releaseStream = library.symbol<Release>("releaseStream");
    // Checked before any call, since without the first no fake is registered and without the
    // second no result can be given back.
    if (!registerApp || !releaseStream) {
        std::fprintf(stderr, "vncsappc_call: the library lacks registerApp or releaseStream\n");
        return 1;
    }

    // Begins before registerApp, so lines captured during the registration are printed with the
    // first call.
    TraceCapture capture(level);
    FakeApplication application;
    registerApp(&application, nullptr, &stop, &trace, &inCall);
    // The driver's one object of each class, for the whole run.
    std::map<std::string, void*> objects{{"Application", &application}};
    FakeMarshalTest test;
    FakeView view;
    FakeSettings settings;
    FakeFileWriter writer;
    objects["MarshalTest"] = &test;
    objects["View"] = &view;
    objects["Settings"] = &settings;
    objects["FileWriter"] = &writer;

    // An export that cannot be run sets this to 1, but the remaining calls still run.
    int status = 0;
    for (const Call& call : calls) {
        auto* function = library.symbol<Export>(call.name.c_str());
        // The part before the first underscore names the class, so View_X is called on the View
        // object. The test below also keeps objects[className] from adding a null entry for an
        // unknown class.
        const std::string className = call.name.substr(0, call.name.find('_'));
        if (!function || !objects.count(className)) {
            std::fprintf(stderr, "vncsappc_call: no export %s with an object\n", call.name.c_str());
            status = 1;
            continue;
        }
        bool released = false;
        TrackedStream* input = nullptr;
        if (!call.args.empty()) {
            input = new TrackedStream(&released);
            for (const Token& token : call.args) {
                // Tokens other than h: have an empty handleClass, find nothing and pass a 0 that
                // writeToken ignores. An h: with an unknown class writes the handle 0.
                const auto object = objects.find(token.handleClass);
                vncsappc::call::writeToken(
                    *input, token, object == objects.end() ? 0 : reinterpret_cast<uintptr_t>(object->second));
            }
        }
        // Exports without arguments ignore the second one.
        CSStream* result = function(objects[className], input);
        // An export that released its input has already deleted it, and a second delete would free
        // it twice. One that left it alone would leak it without this.
        if (input && !released) delete input;
        // Printed before the result is examined, so an export that returns null still shows what
        // it did.
        for (const std::string& line : capture.take()) std::printf("trace: %s\n", line.c_str());
        for (const std::string& line : log.take()) std::printf("call: %s\n", line.c_str());
        if (!result) {
            std::printf("result: null\n");
            std::fflush(stdout);
            continue;
        }
        std::printf("result:");
        for (uint64_t at = 0; at < result->length(); ++at) std::printf(" %02X", result->buffer()[at]);
        std::printf("\n");
        // The result goes back through the library's own release function, after its last byte has
        // been printed.
        releaseStream(result);
        // Flushed after each call, so that the output so far survives if a later export crashes.
        std::fflush(stdout);
    }
    // The objects that results handed out are the caller's, here the driver's.
    deleteLiveObjects({&application, &test, &view, &settings, &writer});
    return status;
}
