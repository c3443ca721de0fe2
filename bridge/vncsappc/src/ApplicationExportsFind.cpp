// The application's find in files, matching, queries and graphs.
#include <memory>

#include "ExportHelpers.h"
#include "automation/Application.h"

using vna::Application;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

constexpr char16_t kClass[] = u"Application";
Member op(const char16_t* name) { return vncsappc::operation(kClass, name); }
Member getter(const char16_t* name) { return vncsappc::getter(kClass, name); }

}  // namespace

VNCSAPPC_EXPORT CSStream* Application_FindInFiles(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"FindInFiles"), input);
    auto expression = call.arg<std::u16string>(u"expression");
    auto mask = call.arg<std::u16string>(u"fileMask");
    const int32_t searchType = call.enumArg(u"searchType", vncsappc::kSearchTypes);
    const auto countOnly = call.arg<bool>(u"countOnly");
    const auto matchWords = call.arg<bool>(u"matchWords");
    const auto matchCase = call.arg<bool>(u"matchCase");
    const auto recursive = call.arg<bool>(u"recursive");
    const auto wait = call.arg<bool>(u"wait");
    return call.run(self, [&](Application& o) {
        o.FindInFiles(expression.c_str(), mask.c_str(), searchType, countOnly, matchWords, matchCase,
                      recursive, wait);
    });
}

VNCSAPPC_EXPORT CSStream* Application_SelectFindInFilesMatch(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"SelectFindInFilesMatch"), input);
    const auto index = call.arg<int32_t>(u"Index");
    return call.run(self, [&](Application& o) { o.SelectFindInFilesMatch(index); });
}

VNCSAPPC_EXPORT CSStream* Application_getFindInFileMatches(Application* self) noexcept {
    return ExportCall(getter(u"getFindInFileMatches")).run(self, [](Application& o) {
        return static_cast<int32_t>(o.getFindInFileMatches());
    });
}

VNCSAPPC_EXPORT CSStream* Application_getFindInFilesFiles(Application* self) noexcept {
    return ExportCall(getter(u"getFindInFilesFiles")).run(self, [](Application& o) {
        return o.getFindInFilesFiles();
    });
}

// The entries are the caller's: owned at once, written as records and let go.
VNCSAPPC_EXPORT CSStream* Application_getFindInFileMatchInfos(Application* self) noexcept {
    return ExportCall(getter(u"getFindInFileMatchInfos")).run(self, [](Application& o) {
        std::vector<std::unique_ptr<vna::FindInFileMatchInfo>> owned;
        for (vna::FindInFileMatchInfo* entry : o.getFindInFileMatchInfos()) owned.emplace_back(entry);
        std::vector<vna::FindInFileMatchInfo> records;
        records.reserve(owned.size());
        for (auto& entry : owned) {
            if (entry) records.push_back(std::move(*entry));
        }
        return records;
    });
}

VNCSAPPC_EXPORT CSStream* Application_IsMatch(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"IsMatch"), input);
    auto value = call.arg<std::u16string>(u"Value");
    auto expression = call.arg<std::u16string>(u"Expression");
    return call.run(self, [&](Application& o) { return o.IsMatch(value.c_str(), expression.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_ExtractValue(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ExtractValue"), input);
    auto value = call.arg<std::u16string>(u"Value");
    auto first = call.arg<std::u16string>(u"FirstExpression");
    auto second = call.arg<std::u16string>(u"SecondExpression");
    return call.run(
        self, [&](Application& o) { return o.ExtractValue(value.c_str(), first.c_str(), second.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_SelectQuery(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"SelectQuery"), input);
    const auto index = call.arg<int32_t>(u"ViewIndex");
    auto query = call.arg<std::u16string>(u"Query");
    return call.run(self, [&](Application& o) { return o.SelectQuery(index, query.c_str()); });
}

// The new graph's record goes into the result and is let go.
VNCSAPPC_EXPORT CSStream* Application_CreateGraphData(Application* self) noexcept {
    return ExportCall(op(u"CreateGraphData")).run(self, [](Application& o) {
        const std::unique_ptr<vna::GraphData> graph(o.CreateGraphData());
        return graph ? std::move(*graph) : vna::GraphData{};
    });
}

// The operation draws from the record's fields: an absent record is refused before it.
VNCSAPPC_EXPORT CSStream* Application_ShowGraph(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ShowGraph"), input);
    const auto index = call.arg<int32_t>(u"outputIndex");
    const auto graph = call.arg<std::unique_ptr<vna::GraphData>>(u"graphicData");
    call.require(graph != nullptr, u"No graph data given");
    return call.run(self, [&](Application& o) { o.ShowGraph(index, graph.get()); });
}
