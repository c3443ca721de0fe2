// vncsload_run: loads libvncsappc (registering recording fakes) and libvncsload with dlopen as the
// program does, and runs one command of the .NET connector.
//   vncsload_run [--log N] [--debug] [--no-samples] [--answer MEMBER=VALUE]... COMMAND ...
//     compile FOLDER [VERSION] | run FOLDER NAME | format FOLDER NAME WIDTH TEXT | update FOLDER
//     | extend FOLDER FILENAME [TEXT]...
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "FakeApplication.h"
#include "FakeView.h"
#include "Tokens.h"
#include "TraceCapture.h"
#include "automation/Creator.h"
#include "orvik/TextConvert.h"
#include "vncsload/CsConnector.h"

using namespace vncsappc::fakes;

namespace {

// Returns 2 for main to pass on; failures to load a library end with 1 instead.
int usage(const std::string& why) {
    std::fprintf(stderr, "vncsload_run: %s\n", why.c_str());
    std::fprintf(
        stderr,
        "usage: vncsload_run [--log N] [--debug] [--no-samples] [--answer MEMBER=VALUE]... COMMAND ...\n"
        "  compile FOLDER [VERSION] | run FOLDER NAME | format FOLDER NAME WIDTH TEXT | update FOLDER\n"
        "  | extend FOLDER FILENAME [TEXT]...\n");
    return 2;
}

// Takes the last two parts off the path of the executable, so /x/bin/tool gives /x/lib. Both
// libraries are loaded from this one folder.
std::string libraryFolder() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "lib";
    std::string dir(self, static_cast<std::size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/lib";
}

std::string text(const std::u16string& value) { return Orvik::toUtf8(value); }

// Puts the semicolon before each element but the first: a and b give a;b, and an empty list gives
// an empty text.
std::string joined(const std::vector<std::u16string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ";" : "") + text(values[i]);
    return out;
}

// A view of the fake's, connected to the extender of the file, through each event in turn.
template <class F>
void extend(CsConnector& connector, const std::vector<std::string>& args, F& flush) {
    // The address of this view is the handle for all calls below, so the view has to live until
    // after the disconnect and the last line request.
    FakeView view;
    const auto handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&view));
    const std::u16string fileName = Orvik::fromUtf8(args[1]);
    // A marker that remains visible in the output when connectView does not set the name.
    std::u16string extender = u"-";
    const uint64_t connected = connector.connectView(handle, fileName.c_str(), extender);
    // Prints what the step just caused before the line with its result. The same order is kept
    // after each event below, so the output reads as cause and then outcome.
    flush();
    std::printf("connect %llu extender \"%s\"\n", static_cast<unsigned long long>(connected),
                text(extender).c_str());
    // The seven flags stand in the order open, popup, line, close, expression trigger, file
    // change, file reload.
    std::printf("has %d %d %d %d %d %d %d\n", connector.hasOnOpenHandler(handle),
                connector.hasDisplayPopupHandler(handle), connector.hasDisplayLineHandler(handle),
                connector.hasOnCloseHandler(handle), connector.hasOnExpressionTriggerHandler(handle),
                connector.hasOnFileChangeHandler(handle), connector.hasOnFileReloadHandler(handle));
    ErrorStruct err;
    connector.OnOpen(handle, err, fileName.c_str());
    flush();
    // Each line gets an error structure of its own, so nothing is carried over from the line
    // before.
    auto showLine = [&](std::size_t n, const std::string& content) {
        ErrorStruct lineErr;
        // The returned line belongs to the caller and is deleted at the end of the lambda; null is
        // a valid answer and is printed as such.
        std::unique_ptr<vna::cs::LineFormatInfo> line(connector.DisplayLine(
            handle, lineErr, Orvik::fromUtf8(content).c_str(), static_cast<int64_t>(n)));
        flush();
        if (line) {
            std::printf("line %zu \"%s\" colours %zu\n", n, text(line->content).c_str(), line->colors.size());
        } else {
            std::printf("line %zu null\n", n);
        }
    };
    for (std::size_t i = 2; i < args.size(); ++i) showLine(i - 2, args[i]);
    ErrorStruct closeErr;
    const bool close = connector.OnClose(handle, closeErr);
    flush();
    const std::string stack = text(closeErr.stackTrace);
    // Shows the stack trace up to its first line end. Without one, find returns npos and substr
    // keeps the whole text.
    std::printf("close %d success=%d message=\"%s\" stack=\"%s\"\n", close, closeErr.success,
                text(closeErr.message).c_str(), stack.substr(0, stack.find('\n')).c_str());
    connector.disconnectView(handle);
    std::printf("disconnect\n");
    if (args.size() > 2) showLine(0, args[2]);
}

}  // namespace

int main(int argc, char** argv) {
    // Stays empty without --log, and then no capture is created at all, which differs from a
    // capture at level 0.
    std::optional<int> logLevel;
    bool debugInfo = false, loadSamples = true;
    CallRecorder& log = recorder();
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log" && i + 1 < argc) {
            logLevel = std::atoi(argv[++i]);
        } else if (arg == "--debug") {
            debugInfo = true;
        } else if (arg == "--no-samples") {
            loadSamples = false;
        } else if (arg == "--answer" && i + 1 < argc) {
            const std::string given = argv[++i];
            const std::size_t eq = given.find('=');
            if (eq == std::string::npos) return usage("expected MEMBER=VALUE: " + given);
            vncsappc::call::Token token;
            std::string error;
            if (!vncsappc::call::parseToken(given.substr(eq + 1), token, error)) return usage(error);
            log.answer(given.substr(0, eq), token.value);
        } else {
            break;
        }
    }
    if (i >= argc) return usage("no command");
    const std::string command = argv[i++];
    // Starts after the command word, so args[0] is the folder for each of the commands.
    const std::vector<std::string> args(argv + i, argv + argc);
    struct Shape {
        const char* name;
        // Bounds for the number of words after the command, both inclusive.
        std::size_t least, most;
    };
    // Each minimum is at least 1, which makes args[0] valid below, and the fixed places read by
    // run, format and extend are covered in the same way: format needs 4 because it reads up to
    // args[3]. A change to the words of a command has to be made here too.
    static constexpr Shape kCommands[] = {
        {"compile", 1, 2}, {"run", 2, 2}, {"format", 4, 4}, {"update", 1, 1}, {"extend", 2, SIZE_MAX}};
    const Shape* shape = nullptr;
    for (const Shape& one : kCommands)
        if (command == one.name) shape = &one;
    if (!shape) return usage("unknown command " + command);
    if (args.size() < shape->least || args.size() > shape->most)
        return usage("wrong arguments for " + command);

    // The bridge first, as the program loads it: the connector's managed code shares it.
    const std::string folder = libraryFolder();
    // RTLD_NOW resolves the functions while loading, so an unresolved one is reported here rather
    // than in the middle of a command.
    void* bridge = dlopen((folder + "/libvncsappc.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bridge) {
        std::fprintf(stderr, "vncsload_run: %s\n", dlerror());
        return 1;
    }
    using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);
    auto* registerApp = reinterpret_cast<Register*>(dlsym(bridge, "registerApp"));
    // Mono cannot be unloaded: the library stays open to the end.
    void* library = dlopen((folder + "/libvncsload.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlsym is skipped when the library did not load. That leaves the message of the failed dlopen
    // in place for the dlerror below.
    auto get = library ? reinterpret_cast<GetCsConnectorFunction>(dlsym(library, "GetCsConnector")) : nullptr;
    if (!registerApp || !get) {
        std::fprintf(stderr, "vncsload_run: %s\n",
                     library ? "GetCsConnector or registerApp missing" : dlerror());
        return 1;
    }
    // The library gets the addresses of these flags and of the application, so they have to stay
    // alive while the connector is used.
    uint8_t stop = 0, trace = 0, inCall = 0;
    FakeApplication application;
    registerApp(&application, nullptr, &stop, &trace, &inCall);

    std::optional<TraceCapture> capture;
    if (logLevel) capture.emplace(*logLevel);
    // Takes the collected lines out and prints them, log lines first and then the calls of the
    // fakes. As taking empties both, each line appears once, with the step after which flush was
    // called.
    auto flush = [&] {
        if (capture)
            for (const std::string& line : capture->take()) std::printf("log: %s\n", line.c_str());
        for (const std::string& line : log.take()) std::printf("call: %s\n", line.c_str());
        std::fflush(stdout);
    };

    CsConnector* connector = get();
    const std::u16string path = Orvik::fromUtf8(args[0]);
    // Empty for the other commands and for a compile without a version; even format, which has a
    // second argument too, must not pass it as one.
    const std::u16string version = command == "compile" && args.size() > 1 ? Orvik::fromUtf8(args[1]) : u"";
    connector->clear();
    // Each command compiles the folder first, so run, format, extend and update work on macros
    // compiled in this process.
    const std::vector<MacroInfo> entries =
        connector->compileMacros(path.c_str(), debugInfo, loadSamples, version.c_str());
    // What the compilation caused is printed before the output of the command itself.
    flush();
    if (command == "compile") {
        // Fields are separated by tabs, so names and descriptions may contain spaces.
        for (const MacroInfo& e : entries) {
            std::printf("entry %d\t%s\t%s\t%s\t%s\t%s\n", e.type, text(e.name).c_str(),
                        text(e.typeName).c_str(), text(e.fullTypeName).c_str(), text(e.description).c_str(),
                        joined(e.sourceFiles).c_str());
        }
        // Compile errors are part of the normal output and do not change the exit code.
        for (const CompileErrorInfo& e : connector->getErrors()) {
            std::printf("error %s\t%d\t%d\t%s\n", text(e.sourceFile).c_str(), e.line, e.column,
                        text(e.message).c_str());
        }
        std::printf("framework %s\n", text(connector->getFrameworkInfo()).c_str());
    } else if (command == "run") {
        connector->executeMacro(Orvik::fromUtf8(args[1]).c_str(), false);
        flush();
        std::printf("done\n");
    } else if (command == "format") {
        // The formatter takes the text before the width, while the command line has WIDTH before
        // TEXT, hence args[3] ahead of args[2]. A width that is not a number becomes 0 through
        // atoi.
        const auto lines = connector->runFormatter(
            Orvik::fromUtf8(args[1]).c_str(), Orvik::fromUtf8(args[3]).c_str(), std::atoi(args[2].c_str()));
        flush();
        for (const vna::cs::LineFormatInfo& line : lines) {
            std::printf("line %s\n", text(line.content).c_str());
            for (const vna::cs::ColorInfo& c : line.colors)
                std::printf("colour %u %u %d %d\n", c.backColor, c.foreColor, c.offset, c.length);
        }
    } else if (command == "extend") {
        extend(*connector, args, flush);
    } else {
        // Prints the number of entries that update returns after the compilation above, not the
        // entries themselves.
        std::printf("entries %zu\n", connector->update().size());
    }
    // Picks up what came after the last flush of the command, such as the calls made by update or
    // by fetching the errors.
    flush();
    return 0;
}
