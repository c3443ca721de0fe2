// What loading and saving a large main configuration file costs: a tree of about 10 MB with many
// queries, stored paths, window positions and patterns, read with the file object and the
// configuration factory, and written back atomically.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cstdlib>
#include <string>

#include "config/ConfigInterfaces.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"

namespace {

// A lower bound: generation stops after the first round whose saved file reaches 10 MiB.
constexpr std::int64_t kFileSize = 10 << 20;

// Empty until benchFile() has run, so a benchmark must call that before it builds a path from
// this.
std::string g_dir;

// A file that does not exist counts as 0 bytes, which is what lets the generating loop in
// benchFile() start.
std::int64_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// One generated file for the whole run, removed at exit.
const std::string& benchFile() {
    static const std::string path = [] {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char dir[] = "/tmp/vuna-config-bench-XXXXXX";
        g_dir = ::mkdtemp(dir);
        const std::string file = g_dir + "/vuna.cfg";
        // Both files go before the folder, since rmdir removes only an empty one. out.cfg may not
        // exist if the save benchmark was filtered out; its unlink then just fails.
        std::atexit([] {
            ::unlink((g_dir + "/vuna.cfg").c_str());
            ::unlink((g_dir + "/out.cfg").c_str());
            ::rmdir(g_dir.c_str());
        });
        auto* root = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
        ConfigBasePtr base = createConfigBase();
        base->setRoot(root);
        // Gives up this function's own reference. The loop below goes on using root, so it relies
        // on base keeping the object alive.
        root->Release();
        const std::u16string name = Orvik::fromUtf8(file);
        // Entries pile up in one tree, and each round saves the whole of it again; the size of the
        // file on disk decides whether another round follows.
        for (int round = 0; fileSize(file) < kFileSize; ++round) {
            for (int i = 0; i < 2000; ++i) {
                // Round and index together make each name unique, such as "1-17".
                const std::u16string n = Orvik::fromUtf8(std::to_string(round) + "-" + std::to_string(i));
                QuerySetting* q = root->AddNewQuery();
                q->SetName((u"query " + n).c_str());
                q->AddExpression((u"ERROR|WARN (\\d+) in " + n).c_str(), true);
                q->SetMaxTopResults(i);
                q->Release();
                FindFilesPattern* p = root->AddNewFindFilesPattern();
                p->SetName(n.c_str());
                p->SetMask(u"*.log;*.txt");
                p->AddFolders((u"/var/log/service/" + n).c_str(), true);
                p->Release();
                WindowsPosition* w = root->AddNewWindowsPosition();
                w->SetName(n.c_str());
                w->SetX(i);
                w->SetW(800);
                w->Release();
                root->AddDateTimePattern((u"%Y-%m-%d %H:%M:%S " + n).c_str(), true);
            }
            base->saveAs(name.c_str());
        }
        return file;
    }();
    return path;
}

void reportPeak(benchmark::State& state) {
    // ru_maxrss is in KiB on Linux, hence the division. It is the peak of the whole process so
    // far, so it includes generating the file and earlier benchmarks, and never falls.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadMainFile(benchmark::State& state) {
    const std::u16string name = Orvik::fromUtf8(benchFile());
    const std::int64_t size = fileSize(benchFile());
    for (auto _ : state) {
        // A new object for each iteration, so that each load starts from nothing. Its release at
        // the end of the body is timed as well.
        ConfigBasePtr base = createConfigBase();
        benchmark::DoNotOptimize(base->load(name.c_str(), GetConfigFactory()));
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = static_cast<double>(size) / (1 << 20);
    reportPeak(state);
}
BENCHMARK(BM_LoadMainFile)->Unit(benchmark::kMillisecond);

void BM_SaveMainFile(benchmark::State& state) {
    // This call also creates the folder that g_dir names, which the output path below needs.
    const std::u16string name = Orvik::fromUtf8(benchFile());
    ConfigBasePtr base = createConfigBase();
    base->load(name.c_str(), GetConfigFactory());
    const std::u16string out = Orvik::fromUtf8(g_dir + "/out.cfg");
    for (auto _ : state) benchmark::DoNotOptimize(base->saveAs(out.c_str()));
    // Measured after the loop, because out.cfg does not exist before the first save.
    state.SetBytesProcessed(state.iterations() * fileSize(g_dir + "/out.cfg"));
    reportPeak(state);
}
BENCHMARK(BM_SaveMainFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
