// What a call site pays for the debug log: the disabled path (no file, no callback), the level
// test callers do first, and an enabled write to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace {

void BM_DisabledPlainMessage(benchmark::State& state) {
    auto& log = Orvik::DebugMessenger::getInstance();
    log.closeDumpFile();
    int i = 0;
    for (auto _ : state) log.writeMessage(u"value %d of %s", ++i, u"name");
}
BENCHMARK(BM_DisabledPlainMessage);

void BM_LevelTestBeforeMessage(benchmark::State& state) {
    auto& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eLevelWarning);
    int i = 0;
    for (auto _ : state) {
        if (log.getLevel() > 2) log.writeMessage(u"value %d", ++i);
        benchmark::ClobberMemory();
    }
    log.setLevel(Orvik::eLevelDebug);
}
BENCHMARK(BM_LevelTestBeforeMessage);

void BM_EnabledPlainMessageToFile(benchmark::State& state) {
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::string path = "/tmp/vuna-log-bench-" + std::to_string(::getpid()) + ".log";
    log.openDumpFile(Orvik::fromUtf8(path).c_str(), false);
    int i = 0;
    for (auto _ : state) log.writeMessage(u"value %d of %s", ++i, u"name");
    log.closeDumpFile();
    ::unlink(path.c_str());
}
BENCHMARK(BM_EnabledPlainMessageToFile);

}  // namespace

BENCHMARK_MAIN();
