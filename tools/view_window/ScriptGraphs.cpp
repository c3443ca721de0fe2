// The script command of a query's chart: the data a statistics view would show, printed.
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "ScriptRunner.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/VirtualLineFile.h"
#include "graphs/GraphEvaluation.h"
#include "graphs/LineFileQuerySource.h"
#include "graphs/QueryHelpers.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {
namespace {

// The shortest text that reads back as the same double: at most 17 significant digits, always
// in the C locale's form.
std::string Number(double value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 64 leave ample room. to_chars writes no terminating zero, which is why the string is built
    // from the returned end pointer.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// The size test must come first: the subtraction is unsigned and would wrap for a text shorter
// than the ending. For "a.cfg" and ".cfg" the compare starts at 5 - 4 = 1.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Looks the query up by name, evaluates it against the shown file and prints the result as text
// lines. A query that yields no chart still counts as success and prints "graph none"; only a
// missing file, configuration or query goes through Fail.
bool ScriptRunner::RunGraph(const ScriptStep& step, CLargeFileView& view) {
    VirtualLineFile* file = view.GetLineFile();
    if (!file) return Fail(step, "no file is shown");
    std::vector<std::string> words = step.words;
    // The queries: the built-in ones of a configuration of their own, the user queries of FILE.cfg.
    CIAppConfig config(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
    ConfigBasePtr base;
    // A .cfg word is taken as a file only when more words follow, so a lone "x.cfg" is looked up
    // as a query name.
    if (words.size() > 1 && EndsWith(words[0], ".cfg")) {
        struct stat st {};
        if (::stat(words[0].c_str(), &st) != 0) return Fail(step, "cannot read " + words[0]);
        base = createConfigBase();
        if (!base->load(Orvik::fromUtf8(words[0]).c_str(), GetConfigFactory()))
            return Fail(step, words[0] + " is damaged or not a configuration file");
        ConfigObject* rootObject = base->getRoot();
        // The wrapper is built before the reference from getRoot is released, so the root is still
        // held while it is being wrapped.
        config = CIAppConfig(rootObject, true);
        if (rootObject) rootObject->Release();
        if (!config.get()) return Fail(step, words[0] + " holds no application configuration");
        words.erase(words.begin());
    }
    // A query name may contain spaces: the remaining words are joined with one space each, so
    // "Top" and "Errors" look for "Top Errors".
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
    const std::u16string name = Orvik::fromUtf8(joined);
    GetBuiltInQuery(0, config);
    RenumberUserQueries(config);
    CIQuerySetting query;
    // User queries are searched before the built-in ones, and both loops stop at the first match,
    // so a user query hides a built-in one of the same name.
    for (uint64_t i = 0; i < config.getQueryCount() && !query.get(); ++i)
        if (const CIQuerySetting q = config.getQuery(i); q.get() && name == q.getName()) query = q;
    for (uint64_t i = 0; i < config.getBuiltInQueryCount() && !query.get(); ++i)
        if (const CIQuerySetting q = config.getBuiltInQuery(i); q.get() && name == q.getName()) query = q;
    if (!query.get()) return Fail(step, "no query is named \"" + joined + "\"");

    LineFileQuerySource source(*file);
    GraphDataCache cache;
    const bool density = GetBuiltInQueryIndex(query.getUid() ? query.getUid() : u"") == 2;
    const GraphHandOver out = density ? BuildDensityData(source, cache, query.getMaxTopResults())
                                      : EvaluateQuery(source, cache, query);
    // Data without the handOver flag is treated like no data at all.
    const GraphInputDataPtr data = out.handOver ? out.data : nullptr;
    if (!data || data->series.empty()) {
        std::printf("graph none\n");
        std::fflush(stdout);
        return true;
    }
    const GraphSeries& points = data->series.front();
    std::printf("graph kind=%d points=%zu ymax=%s time=%d\n", int(data->kind), points.size(),
                Number(data->yAxis.dataMax).c_str(), data->timeValues ? 1 : 0);
    for (size_t i = 0; i < points.size(); ++i) {
        // The line and time lists may be shorter than the series; -1 fills the gap. With three
        // points and two lines, point 2 prints line -1.
        const long long line = i < data->pointLines.size() ? (long long)data->pointLines[i] : -1LL;
        const long long time = i < data->pointTimes.size() ? (long long)data->pointTimes[i] : -1LL;
        std::printf("point %zu %s %s %lld %lld\n", i, Number(points[i].x).c_str(),
                    Number(points[i].y).c_str(), line, time);
    }
    for (size_t i = 0; i < data->names.size(); ++i)
        std::printf("label %zu %s\n", i, Orvik::toUtf8(data->names[i]).c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow
