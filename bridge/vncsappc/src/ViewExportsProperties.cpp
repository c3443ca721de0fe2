// The view's properties, with their own trace forms: a getter's value follows "() : " directly.
#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;

// A getter; Shown is the type whose form the trace and the stream take.
#define VNCSAPPC_VIEW_GETTER(Property, Shown)                                             \
    VNCSAPPC_EXPORT CSStream* View_get##Property(View* self) noexcept {                   \
        return ExportCall(vncsappc::viewGetter(u"get" #Property)).run(self, [](View& o) { \
            return static_cast<Shown>(o.get##Property());                                 \
        });                                                                               \
    }
VNCSAPPC_VIEW_GETTER(CurrentLine, int64_t)
VNCSAPPC_VIEW_GETTER(CurrentLineContent, std::u16string)
VNCSAPPC_VIEW_GETTER(CurrentLineOffset, int32_t)
VNCSAPPC_VIEW_GETTER(DeleteOnClose, bool)
VNCSAPPC_VIEW_GETTER(Filter, std::u16string)
VNCSAPPC_VIEW_GETTER(FilterRunning, bool)
// The count keeps its low 32 bits, as the format fixes it.
VNCSAPPC_VIEW_GETTER(FindMatches, uint32_t)
VNCSAPPC_VIEW_GETTER(FindRunning, bool)
VNCSAPPC_VIEW_GETTER(Highlighting, std::u16string)
VNCSAPPC_VIEW_GETTER(ID, std::u16string)
VNCSAPPC_VIEW_GETTER(IndexRunning, bool)
VNCSAPPC_VIEW_GETTER(LastSearchTime, double)
VNCSAPPC_VIEW_GETTER(LinePositionsValid, bool)
VNCSAPPC_VIEW_GETTER(Lines, int64_t)
VNCSAPPC_VIEW_GETTER(MonotoneTimestamps, bool)
VNCSAPPC_VIEW_GETTER(Name, std::u16string)
VNCSAPPC_VIEW_GETTER(PaneIndex, int32_t)
VNCSAPPC_VIEW_GETTER(Path, std::u16string)
VNCSAPPC_VIEW_GETTER(PatternMatchCounts, std::vector<uint32_t>)
VNCSAPPC_VIEW_GETTER(QuickHighlightString, std::u16string)
VNCSAPPC_VIEW_GETTER(ScrollOffset, int64_t)
VNCSAPPC_VIEW_GETTER(SelectedLines, int32_t)
VNCSAPPC_VIEW_GETTER(Size, int64_t)
// A new object at every call.
VNCSAPPC_VIEW_GETTER(SnippetView, View*)
VNCSAPPC_VIEW_GETTER(SyncLock, bool)
VNCSAPPC_VIEW_GETTER(TabIndex, int32_t)
VNCSAPPC_VIEW_GETTER(Title, std::u16string)
VNCSAPPC_VIEW_GETTER(VisibleLines, int32_t)
#undef VNCSAPPC_VIEW_GETTER

// A setter of the value read as Read; a result of the operation is not passed on.
#define VNCSAPPC_VIEW_SETTER(Property, Read)                                                   \
    VNCSAPPC_EXPORT CSStream* View_set##Property(View* self, CSStream* input) noexcept {       \
        ExportCall call(vncsappc::viewSetter(u"set" #Property), input);                        \
        auto value = call.arg<Read>(nullptr);                                                  \
        return call.run(self, [&](View& o) { (void)o.set##Property(vncsappc::pass(value)); }); \
    }
VNCSAPPC_VIEW_SETTER(CurrentLine, int64_t)
VNCSAPPC_VIEW_SETTER(DeleteOnClose, bool)
VNCSAPPC_VIEW_SETTER(Filter, std::u16string)
VNCSAPPC_VIEW_SETTER(Highlighting, std::u16string)
VNCSAPPC_VIEW_SETTER(QuickHighlightString, std::u16string)
VNCSAPPC_VIEW_SETTER(ScrollOffset, int64_t)
VNCSAPPC_VIEW_SETTER(SyncLock, bool)
#undef VNCSAPPC_VIEW_SETTER
