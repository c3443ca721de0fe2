#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "ProbeCommands.h"
#include "orvik/CheckSignature.h"
#include "orvik/FileSystem.h"
#include "orvik/ProcessMonitor.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using Orvik::toUtf8;

bool parseNumber(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0;
}

// monitor PID SECONDS [INTERVAL_MS]: samples every counter of the process for that long and prints
// the sample lines. Fails when the process is not running or gave no value.
int monitor(const std::vector<std::string>& args) {
    long pid = 0, seconds = 0, interval = 250;
    if (args.size() < 2 || args.size() > 3 || !parseNumber(args[0], pid) || !parseNumber(args[1], seconds) ||
        seconds < 0 || (args.size() == 3 && (!parseNumber(args[2], interval) || interval < 0)))
        return 2;
    const std::u16string instance = Orvik::ProcessMonitor::processInstance(static_cast<int>(pid));
    if (instance.empty()) {
        std::fprintf(stderr, "orvik_probe: no process %ld that can be monitored\n", pid);
        return 1;
    }
    const std::u16string output = FileSystem::getTempFileName(u".txt", false);
    if (output.empty()) {
        std::fprintf(stderr, "orvik_probe: no temporary file for the samples\n");
        return 1;
    }
    Orvik::ProcessMonitor m(instance.c_str(), output.c_str(), static_cast<std::uint32_t>(interval));
    for (const std::u16string& path : Orvik::ProcessMonitor::getCounters(instance))
        m.addCounter(path.c_str());
    m.start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    m.end();
    std::ifstream in(toUtf8(output), std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FileSystem::removeFile(output);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    if (lines.empty()) {
        std::fprintf(stderr, "orvik_probe: no values from process %ld\n", pid);
        return 1;
    }
    return 0;
}

// verify FILE [PUBLIC_KEY.pem]: the verdict on FILE's detached signature FILE.sig; the key comes
// from the argument or the file named by VUNA_SIGNATURE_KEY. Exit status 0 only when verified.
int verify(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return 2;
    const char* fromEnv = std::getenv("VUNA_SIGNATURE_KEY");
    const std::string keyFile = args.size() == 2 ? args[1] : (fromEnv != nullptr ? fromEnv : "");
    if (!keyFile.empty()) {
        std::ifstream in(keyFile, std::ios::binary);
        const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in || !Orvik::CheckSignature::setTrustedKey(pem)) {
            std::fprintf(stderr, "orvik_probe: '%s' holds no Ed25519 or RSA public key\n", keyFile.c_str());
            return 2;
        }
    }
    return Orvik::CheckSignature::check(fromUtf8(args[0]).c_str()) ? 0 : 1;
}

const ProbeRegistrar rows{
    {"monitor", "PID SECONDS [MS]: sample lines of every counter of a running process", monitor},
    {"verify", "FILE [KEY.pem]: verdict on FILE.sig (key also from VUNA_SIGNATURE_KEY)", verify},
};

}  // namespace
