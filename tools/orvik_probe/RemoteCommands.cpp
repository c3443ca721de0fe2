#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ProbeCommands.h"
#include "orvik/CurlLoader.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteAccessSettings.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using Orvik::toUtf8;

// VUNA_PROBE_CA names the certificates a test server is trusted by.
void applyEnvironment() {
    if (const char* ca = std::getenv("VUNA_PROBE_CA"); ca != nullptr && *ca != 0) {
        RemoteAccessSettings s = RemoteAccessSettings::get();
        s.caFile = fromUtf8(ca);
        RemoteAccessSettings::set(s);
    }
}

unsigned long long sizeOf(const std::u16string& path) {
    return static_cast<unsigned long long>(FileSystem::getFileSize(path));
}

// fetch URL FILE: the whole remote file into FILE; progress on stderr, FILE's size at the end.
int fetch(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    applyEnvironment();
    const std::u16string file = fromUtf8(args[1]);
    std::atomic<bool> cancel{false};
    CurlLoader loader(file, fromUtf8(args[0]), ProxyInfo{}, LoginInfo{}, 10000, 10000, &cancel);
    std::atomic<std::uint16_t> percent{0};
    loader.setPercentageTarget(&percent);
    std::atomic<bool> done{false};
    std::thread progress([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::fprintf(stderr, "%u%%\n", static_cast<unsigned>(percent.load()));
        }
    });
    const bool ok = loader.readContent(file.c_str(), 0);
    done = true;
    progress.join();
    if (!ok) {
        std::fprintf(stderr, "orvik_probe: %s\n", toUtf8(loader.getLastError()).c_str());
        return 1;
    }
    std::printf("%llu\n", sizeOf(file));
    return 0;
}

// follow URL SECONDS: keeps a local copy up to date in the background for SECONDS; the copy's
// size on stderr every second and on stdout at the end.
int follow(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    applyEnvironment();
    const long seconds = std::strtol(args[1].c_str(), nullptr, 10);
    auto handler =
        RemoteFileHandler::registerHandler(fromUtf8(args[0]), 250, ProxyInfo{}, LoginInfo{}, 10000, true);
    const std::u16string error = handler->tryConnect(nullptr, nullptr);
    if (!error.empty()) {
        std::fprintf(stderr, "orvik_probe: %s\n", toUtf8(error).c_str());
        RemoteFileHandler::unregisterHandler(handler);
        return 1;
    }
    handler->init();
    for (long i = 0; i < seconds; ++i) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::fprintf(stderr, "%llu bytes, %u%%\n", sizeOf(handler->getRealFile()),
                     static_cast<unsigned>(handler->getProgress()));
    }
    handler->waitForIdle(10000);
    const unsigned long long size = sizeOf(handler->getRealFile());
    const bool failed = handler->hasError();
    if (failed) std::fprintf(stderr, "orvik_probe: %s\n", toUtf8(handler->getLastError()).c_str());
    RemoteFileHandler::unregisterHandler(handler);
    std::printf("%llu\n", size);
    return failed ? 1 : 0;
}

const ProbeRegistrar reg{
    {"fetch", "URL FILE: read the remote file into FILE, print FILE's size", fetch},
    {"follow", "URL SECONDS: keep a local copy up to date for SECONDS, print its size", follow},
};

}  // namespace
