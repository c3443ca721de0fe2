// The view's filters and find.
#include <memory>

#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

// Ties the operations of this file to the class name "View", so each export names just its member.
Member op(const char16_t* name) { return vncsappc::operation(u"View", name); }

}  // namespace

VNCSAPPC_EXPORT CSStream* View_AddFilter(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"AddFilter"), input);
    // The arguments carry no position, just a label for each: the order of these reads decides
    // which value is which, so it has to match the order in which the caller wrote them.
    auto expression = call.arg<std::u16string>(u"expression");
    const auto matchCase = call.arg<bool>(u"matchCase");
    // Read against the table of search types, but passed on to the view as a plain int32_t.
    const int32_t searchType = call.enumArg(u"searchType", vncsappc::kSearchTypes);
    return call.run(self, [&](View& o) { o.AddFilter(expression.c_str(), matchCase, searchType); });
}

// The waits are the object's: the export never waits on its own.
VNCSAPPC_EXPORT CSStream* View_ApplyFilter(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"ApplyFilter"), input);
    const auto remove = call.arg<bool>(u"RemoveMatches");
    const auto wait = call.arg<bool>(u"Wait");
    return call.run(self, [&](View& o) { o.ApplyFilter(remove, wait); });
}

VNCSAPPC_EXPORT CSStream* View_ClearFilters(View* self) noexcept {
    return ExportCall(op(u"ClearFilters")).run(self, [](View& o) { o.ClearFilters(); });
}

VNCSAPPC_EXPORT CSStream* View_ClearFindResults(View* self) noexcept {
    return ExportCall(op(u"ClearFindResults")).run(self, [](View& o) { o.ClearFindResults(); });
}

VNCSAPPC_EXPORT CSStream* View_FilterContent(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"FilterContent"), input);
    auto expression = call.arg<std::u16string>(u"Expression");
    const auto remove = call.arg<bool>(u"Remove");
    const auto wait = call.arg<bool>(u"Wait");
    return call.run(self, [&](View& o) { o.FilterContent(expression.c_str(), remove, wait); });
}

// The records are shown by their count, twice.
VNCSAPPC_EXPORT CSStream* View_FilterContentEx(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"FilterContentEx"), input);
    const auto filters = call.arg<std::vector<vna::FilterSetting>>(nullptr);
    // The list was read without a label, so its text is written by hand here, and only if there is
    // an argument line. It has to stand before the next read to keep the arguments in order. Three
    // filters give "Filters[3] = 3".
    if (vncsappc::TraceLineBuilder* line = call.argumentLine()) {
        const auto count = static_cast<uint32_t>(filters.size());
        *line << u"Filters[" << count << u"] = " << count;
    }
    const auto remove = call.arg<bool>(u"Remove");
    const auto wait = call.arg<bool>(u"Wait");
    return call.run(self, [&](View& o) {
        // The operation takes pointers, so this list points into filters, which is a local of the
        // export and is not changed any more. The pointers are good until the export returns; the
        // records stay owned here.
        std::vector<const vna::FilterSetting*> list;
        list.reserve(filters.size());
        for (const vna::FilterSetting& filter : filters) list.push_back(&filter);
        o.FilterContentEx(std::move(list), remove, wait);
    });
}

// The number of matches crosses as its low 32 bits.
VNCSAPPC_EXPORT CSStream* View_Find(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"Find"), input);
    auto expression = call.arg<std::u16string>(u"expression");
    const auto matchCase = call.arg<bool>(u"matchCase");
    const int32_t searchType = call.enumArg(u"searchType", vncsappc::kSearchTypes);
    const int32_t collectType = call.enumArg(u"collectType", vncsappc::kCollectTypes);
    const auto keepPosition = call.arg<bool>(u"suppressPositionChange");
    return call.run(self, [&](View& o) {
        // The cast fixes the width of the result on the stream: 4294967301 matches would cross as
        // 5.
        return static_cast<uint32_t>(
            o.Find(expression.c_str(), matchCase, searchType, collectType, keepPosition));
    });
}

VNCSAPPC_EXPORT CSStream* View_GetFindMatch(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetFindMatch"), input);
    const auto index = call.arg<uint32_t>(u"index");
    return call.run(self, [&](View& o) { return o.GetFindMatch(index); });
}

// The record goes into the result and is let go.
VNCSAPPC_EXPORT CSStream* View_GetFindMatchInfo(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetFindMatchInfo"), input);
    const auto index = call.arg<uint32_t>(u"index");
    return call.run(self, [&](View& o) {
        // Takes ownership at once, so the record is freed on each way out, also if writing the
        // result throws.
        const std::unique_ptr<vna::FindMatchInfo> info(o.GetFindMatchInfo(index));
        // A missing record becomes a default one, so the result has the same type in both cases.
        // The const is on the pointer, not on the record, which can therefore still be moved from.
        return info ? std::move(*info) : vna::FindMatchInfo{};
    });
}

VNCSAPPC_EXPORT CSStream* View_GetMatchCount(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetMatchCount"), input);
    const auto index = call.arg<uint32_t>(u"index");
    // Cut to 32 bits in the same way as the result of View_Find.
    return call.run(self, [&](View& o) { return static_cast<uint32_t>(o.GetMatchCount(index)); });
}
