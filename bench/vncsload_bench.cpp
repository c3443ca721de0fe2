// The cost of one call into the .NET connector: a formatter run by name with one line and one
// colour converted back to native records, and one DisplayLine of an extender that reads two
// properties of its view through libvncsappc (the fakes answering).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CallRecorder.h"
#include "FakeApplication.h"
#include "FakeView.h"
#include "automation/Creator.h"
#include "orvik/TextConvert.h"
#include "vncsload/CsConnector.h"

namespace {

// The class name is what runFormatter looks up, so it must stay equal to the u"Bench" in
// BM_RunFormatter. The width argument becomes the colour's Length: the timed call passes 12, which
// gives one colour over characters 0 to 11.
constexpr char kFormatter[] = R"(using Vuna;
public class Bench : VunaFormatter {
    public override LineFormatInfo[] Format(string input, int width) {
        return new[] { new LineFormatInfo { Content = input, Colors = new[] { new ColorInfo { Offset = 0, Length = width } } } };
    }
}
)";

// FilePattern has to fit the u"bench.log" that BM_DisplayLine passes to connectView.
constexpr char kExtender[] = R"(using Vuna;
public class BenchExtender : ViewExtender {
    public override string FilePattern { get { return "*.log"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => new LineFormatInfo { Content = _View.Name + content + _View.Lines };
    }
}
)";

vncsappc::fakes::FakeApplication g_application;
vncsappc::fakes::FakeView g_view;

// The setup runs once, on the first call, and both benchmarks share its result; a null from a
// failed step is kept too, so both then skip. Neither library is closed, because the returned
// connector's code lives in one of them.
CsConnector* connector() {
    static CsConnector* one = [] {
        // Static because registerApp gets their addresses and the bridge's registration holds
        // pointers, which must outlive this lambda.
        static uint8_t stop = 0, trace = 0, inCall = 0;
        void* bridge = dlopen(VNCSAPPC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);
        auto* registerApp = bridge ? reinterpret_cast<Register*>(dlsym(bridge, "registerApp")) : nullptr;
        if (!registerApp) return static_cast<CsConnector*>(nullptr);
        // The application is registered before the connector is fetched and macros are compiled,
        // since the bridge's registration is empty until then.
        registerApp(&g_application, nullptr, &stop, &trace, &inCall);
        void* library = dlopen(VNCSLOAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto get =
            library ? reinterpret_cast<GetCsConnectorFunction>(dlsym(library, "GetCsConnector")) : nullptr;
        if (!get) return static_cast<CsConnector*>(nullptr);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vncsload_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "bench");
        // Each temporary stream closes at the end of its statement, so both sources are completely
        // written before compileMacros reads the folder.
        std::ofstream(folder / "bench" / "Bench.cs") << kFormatter;
        std::ofstream(folder / "bench" / "Extender.cs") << kExtender;
        CsConnector* c = get();
        c->compileMacros(Orvik::fromUtf8(folder.string()).c_str(), false, false, u"");
        std::filesystem::remove_all(folder);
        return c;
    }();
    return one;
}

void BM_RunFormatter(benchmark::State& state) {
    CsConnector* c = connector();
    // This trial call also does the one-time setup and the formatter's first run outside the timed
    // loop.
    if (!c || c->runFormatter(u"Bench", u"x", 1).empty()) {
        state.SkipWithError("the connector or its formatter is missing");
        return;
    }
    for (auto _ : state) {
        auto lines = c->runFormatter(u"Bench", u"2027-01-01 12:00:00 a line of a log file", 12);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_RunFormatter);

void BM_DisplayLine(benchmark::State& state) {
    CsConnector* c = connector();
    // The fake view's address serves as its handle; getting the same number back from connectView
    // is taken as success.
    const auto handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&g_view));
    std::u16string name;
    if (!c || c->connectView(handle, u"bench.log", name) != handle) {
        state.SkipWithError("the connector or its extender is missing");
        return;
    }
    vncsappc::fakes::recorder().answer("getName", std::u16string(u"bench.log"));
    // Numbers the lines and counts the passes: after the increment it is 1024, 2048 and so on when
    // the record of calls is cleared.
    int64_t line = 0;
    for (auto _ : state) {
        ErrorStruct err;
        std::unique_ptr<vna::cs::LineFormatInfo> shown(
            c->DisplayLine(handle, err, u"a line of a log file", line++));
        benchmark::DoNotOptimize(shown);
        // The fakes' record of calls would grow without end.
        if ((line & 1023) == 0) vncsappc::fakes::recorder().calls.clear();
    }
    // The library may run this function several times with different iteration counts, so each run
    // ends the connection it made.
    c->disconnectView(handle);
}
BENCHMARK(BM_DisplayLine);

}  // namespace

BENCHMARK_MAIN();
