// The view's snippets, bookmarks, selection and lines.
#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

// Describes the members with operation and the class name "View", not with viewOperation as the
// file of the saving and moving exports does.
Member op(const char16_t* name) { return vncsappc::operation(u"View", name); }

}  // namespace

// The operations without arguments; a count that some of them give is not passed on.
#define VNCSAPPC_VIEW_PLAIN(Name)                                                    \
    VNCSAPPC_EXPORT CSStream* View_##Name(View* self) noexcept {                     \
        return ExportCall(op(u"" #Name)).run(self, [](View& o) { (void)o.Name(); }); \
    }
// An operation added to this list must be callable without arguments; whatever it returns is
// dropped by the cast to void, so a count needed by the caller calls for a written-out export.
VNCSAPPC_VIEW_PLAIN(AddBookmarksToSnippets)
VNCSAPPC_VIEW_PLAIN(AddFindMatchesToSnippets)
VNCSAPPC_VIEW_PLAIN(AddSelectionToSnippets)
VNCSAPPC_VIEW_PLAIN(ClearSelection)
VNCSAPPC_VIEW_PLAIN(ClearSnippets)
VNCSAPPC_VIEW_PLAIN(DeleteSelection)
VNCSAPPC_VIEW_PLAIN(FindMatchesToBookmarks)
VNCSAPPC_VIEW_PLAIN(InvertSelection)
#undef VNCSAPPC_VIEW_PLAIN

VNCSAPPC_EXPORT CSStream* View_AddLineToSnippets(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"AddLineToSnippets"), input);
    const auto line = call.arg<int64_t>(u"line");
    return call.run(self, [&](View& o) { o.AddLineToSnippets(line); });
}

VNCSAPPC_EXPORT CSStream* View_AddLinesToSnippets(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"AddLinesToSnippets"), input);
    // The label is the singular "line" although a whole list is read. The local is not const so
    // that the lambda can move it into the view without a copy; it is spent after the run.
    auto lines = call.arg<std::vector<int64_t>>(u"line");
    return call.run(self, [&](View& o) { o.AddLinesToSnippets(std::move(lines)); });
}

VNCSAPPC_EXPORT CSStream* View_CopySelection(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"CopySelection"), input);
    const auto add = call.arg<bool>(u"Add");
    // The result of the copy is returned to the caller, unlike the counts dropped by the macro
    // above.
    return call.run(self, [&](View& o) { return o.CopySelection(add); });
}

// The return line carries the whole text of the line.
VNCSAPPC_EXPORT CSStream* View_GetLineContent(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetLineContent"), input);
    const auto line = call.arg<int64_t>(u"Line");
    return call.run(self, [&](View& o) { return o.GetLineContent(line); });
}

VNCSAPPC_EXPORT CSStream* View_GetSelectedLine(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetSelectedLine"), input);
    // A 32-bit index, where the line exports above read 64 bits; the width has to match what the
    // caller wrote.
    const auto index = call.arg<int32_t>(u"Index");
    return call.run(self, [&](View& o) { return o.GetSelectedLine(index); });
}
