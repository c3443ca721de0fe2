// The view's operations: selection and find, saving, moving, changing and splitting. Their
// exception lines name the class.
#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

// Uses viewOperation where the find, snippet and value exports use operation with a class name;
// this is what gives the members of this file their different exception lines. An export moved
// between these files changes its lines with it.
Member op(const char16_t* name) { return vncsappc::viewOperation(name); }

}  // namespace

// The operations without arguments; what some of them give is not passed on.
#define VNCSAPPC_VIEW_PLAIN(Name)                                                    \
    VNCSAPPC_EXPORT CSStream* View_##Name(View* self) noexcept {                     \
        return ExportCall(op(u"" #Name)).run(self, [](View& o) { (void)o.Name(); }); \
    }
// Each use defines one export whose name, member text and method call come from the same word, so
// the three cannot drift apart. The cast to void drops a result, which keeps the lambda without a
// value for run.
VNCSAPPC_VIEW_PLAIN(KeepSelectionOnly)
VNCSAPPC_VIEW_PLAIN(RemoveAllValues)
VNCSAPPC_VIEW_PLAIN(Resume)
VNCSAPPC_VIEW_PLAIN(Save)
VNCSAPPC_VIEW_PLAIN(SelectAll)
VNCSAPPC_VIEW_PLAIN(SendPositionSync)
VNCSAPPC_VIEW_PLAIN(StopFilter)
VNCSAPPC_VIEW_PLAIN(StopFind)
VNCSAPPC_VIEW_PLAIN(SyncBlock)
VNCSAPPC_VIEW_PLAIN(ToggleBookmark)
VNCSAPPC_VIEW_PLAIN(WaitForValidLines)
#undef VNCSAPPC_VIEW_PLAIN

// The changes are shown by their count, twice.
VNCSAPPC_EXPORT CSStream* View_Modify(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"Modify"), input);
    // The records are owned by this local until the export returns; the label is null because the
    // list gets its own text below.
    const auto changes = call.arg<std::vector<vna::Modification>>(nullptr);
    // Written between the reads of the list and of wait, so that the line keeps the order of the
    // arguments. Two changes give "changes[2] = 2"; without an argument line nothing is built.
    if (vncsappc::TraceLineBuilder* line = call.argumentLine()) {
        const auto count = static_cast<uint32_t>(changes.size());
        *line << u"changes[" << count << u"] = " << count;
    }
    const auto wait = call.arg<bool>(u"wait");
    return call.run(self, [&](View& o) {
        // Pointers into changes, in the same order. They stay good because changes is const and
        // outlives the run, but not beyond this export.
        std::vector<const vna::Modification*> list;
        list.reserve(changes.size());
        for (const vna::Modification& change : changes) list.push_back(&change);
        o.Modify(std::move(list), wait);
    });
}

// A view reference without its presence byte passes null.
VNCSAPPC_EXPORT CSStream* View_Move(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"Move"), input);
    const auto pane = call.arg<int32_t>(u"targetPane");
    // Holds the view in its object member, which is what Move receives. The read has to stay
    // between pane and dock mode even if the view is absent, or the later values would be taken
    // from the wrong place.
    const auto target = call.arg<vncsappc::OptionalHandle<View>>(u"targetView");
    const int32_t dockMode = call.enumArg(u"dockMode", vncsappc::kDockModes);
    const auto tab = call.arg<int32_t>(u"targetTabIndex");
    return call.run(self, [&](View& o) { o.Move(pane, target.object, dockMode, tab); });
}

// The signed result crosses as 4 bytes and is traced unsigned.
VNCSAPPC_EXPORT CSStream* View_MultiFind(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"MultiFind"), input);
    // Not const, unlike the flags below, because the lambda moves the list into the operation; a
    // const list would be silently copied instead. After the run it must not be used again.
    auto expressions = call.arg<std::vector<std::u16string>>(u"expressions");
    const auto matchCase = call.arg<bool>(u"matchCase");
    const int32_t searchType = call.enumArg(u"searchType", vncsappc::kSearchTypes);
    const int32_t collectType = call.enumArg(u"collectType", vncsappc::kCollectTypes);
    const auto keepPosition = call.arg<bool>(u"suppressPositionChange");
    return call.run(self, [&](View& o) {
        // The cast keeps the bits and changes the reading: a result of -1 is traced as 4294967295,
        // and the caller gets -1 back by reading the 4 bytes as signed.
        return static_cast<uint32_t>(
            o.MultiFind(std::move(expressions), matchCase, searchType, collectType, keepPosition));
    });
}

VNCSAPPC_EXPORT CSStream* View_Open(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"Open"), input);
    auto path = call.arg<std::u16string>(u"FilePath");
    // The path is a local of the export, so the pointer is good for the length of the run.
    return call.run(self, [&](View& o) { o.Open(path.c_str()); });
}

VNCSAPPC_EXPORT CSStream* View_RemoveValue(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"RemoveValue"), input);
    auto name = call.arg<std::u16string>(u"value");
    return call.run(self, [&](View& o) { o.RemoveValue(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* View_SaveAs(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SaveAs"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    return call.run(self, [&](View& o) { o.SaveAs(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* View_SaveCopyAs(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SaveCopyAs"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    const auto open = call.arg<bool>(u"Open");
    // The lambda returns what the operation gives, so here the result does go to the caller,
    // unlike in SaveAs.
    return call.run(self, [&](View& o) { return o.SaveCopyAs(name.c_str(), open); });
}

VNCSAPPC_EXPORT CSStream* View_SaveSelectionAs(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SaveSelectionAs"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    const auto overwrite = call.arg<bool>(u"OverwriteExisting");
    // The result is passed on, as in SaveCopyAs; the overwrite flag goes to the object, and the
    // export does no check of the file itself.
    return call.run(self, [&](View& o) { return o.SaveSelectionAs(name.c_str(), overwrite); });
}

VNCSAPPC_EXPORT CSStream* View_Select(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"Select"), input);
    // Line numbers cross as 64 bits, so the read must stay int64_t: a 32-bit read would leave half
    // of the number to be taken for the flags that follow.
    const auto line = call.arg<int64_t>(u"line");
    const auto extend = call.arg<bool>(u"extend");
    const auto add = call.arg<bool>(u"add");
    return call.run(self, [&](View& o) { o.Select(line, extend, add); });
}

VNCSAPPC_EXPORT CSStream* View_SelectFindMatches(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SelectFindMatches"), input);
    const auto before = call.arg<int32_t>(u"LinesBefore");
    const auto after = call.arg<int32_t>(u"LinesAfter");
    return call.run(self, [&](View& o) {
        // The counts are read as signed, and so take the signed form as arguments, but the
        // operation takes them unsigned. No range is checked here: -1 arrives as 4294967295.
        o.SelectFindMatches(static_cast<uint32_t>(before), static_cast<uint32_t>(after));
    });
}

VNCSAPPC_EXPORT CSStream* View_SplitFile(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SplitFile"), input);
    const auto useTemp = call.arg<bool>(u"UseTempDir");
    const auto count = call.arg<int32_t>(u"Count");
    // The count changes from signed to unsigned just as in SelectFindMatches, so a negative one
    // arrives as a very large number. The result of the split is returned to the caller.
    return call.run(self, [&](View& o) { return o.SplitFile(useTemp, static_cast<uint32_t>(count)); });
}

VNCSAPPC_EXPORT CSStream* View_SplitThreads(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"SplitThreads"), input);
    const auto openFiles = call.arg<bool>(u"OpenFiles");
    return call.run(self, [&](View& o) { o.SplitThreads(openFiles); });
}

VNCSAPPC_EXPORT CSStream* View_StartFind(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"StartFind"), input);
    auto expression = call.arg<std::u16string>(u"expression");
    const auto matchCase = call.arg<bool>(u"matchCase");
    const int32_t searchType = call.enumArg(u"searchType", vncsappc::kSearchTypes);
    const int32_t collectType = call.enumArg(u"collectType", vncsappc::kCollectTypes);
    // Takes the same first four arguments as Find, but gives no count back and has no flag for
    // keeping the position.
    return call.run(self,
                    [&](View& o) { o.StartFind(expression.c_str(), matchCase, searchType, collectType); });
}
