#include "automation/ComView.h"

#include "ComMemberDispatch.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;
using V = vna::View;

int64_t LineOf(const Variant& arg) { return int64_t(LongOf(arg)); }
const char16_t* TextOf(const Variant& arg) { return arg.Text().c_str(); }

TraceValue ReturnView(Variant& result, vna::View* view) {
    const plat::aut::Ref<CComView> object = WrapComObject<CComView>(view);
    result = Variant::Dispatch(object.get());
    return TraceValue::Pointer(object.get());
}

template <class Com, class Record>
TraceValue ReturnRecord(Variant& result, Record* record) {
    const auto object = WrapComObject<Com>(record);
    result = Variant::Dispatch(object.get());
    return TraceValue::Pointer(object.get());
}

// An object argument: VT_DISPATCH with a pointer, else the cast error.
plat::aut::DispatchObject* ObjectOf(const Variant& arg) {
    return arg.Type() == plat::aut::VT_DISPATCH ? arg.Object() : nullptr;
}

template <class T>
std::vector<const T*> Pointers(const std::vector<T>& records) {
    std::vector<const T*> out;
    for (const T& r : records) out.push_back(&r);
    return out;
}

#define VUNA_VOID(ID, CALL)                        \
    {                                              \
        ID, kMethod, [](V& v, Args& a, Variant&) { \
            (void)a;                               \
            v.CALL;                                \
            return TraceValue();                   \
        }                                          \
    }
#define VUNA_RESULT(ID, KIND, RETURN, CALL)       \
    {                                             \
        ID, KIND, [](V& v, Args& a, Variant& r) { \
            (void)a;                              \
            return RETURN(r, v.CALL);             \
        }                                         \
    }
#define VUNA_LONG(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnLong, CALL)
#define VUNA_FLAG(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnFlag, CALL)
#define VUNA_TEXT(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnText, CALL)
// The low 32 bits of a 64-bit result.
#define VUNA_LOW(ID, KIND, CALL)                                                       \
    {                                                                                  \
        ID, KIND, [](V& v, Args& a, Variant& r) {                                      \
            (void)a;                                                                   \
            return ReturnLong(r, static_cast<int32_t>(static_cast<uint32_t>(v.CALL))); \
        }                                                                              \
    }
#define VUNA_PUT(ID, CALL, TRACE)               \
    {                                           \
        ID, kPut, [](V& v, Args& a, Variant&) { \
            v.CALL;                             \
            return TRACE;                       \
        }                                       \
    }

constexpr detail::MemberEntry<V> kEntries[] = {
    VUNA_LOW(1, kMethod, Find(TextOf(a[0]), FlagOf(a[1]), LongOf(a[2]), LongOf(a[3]), FlagOf(a[4]))),
    VUNA_VOID(2, Close()),
    VUNA_VOID(3, StopFind()),
    VUNA_VOID(4, StartFind(TextOf(a[0]), FlagOf(a[1]), LongOf(a[2]), LongOf(a[3]))),
    VUNA_VOID(5, FindMatchesToBookmarks()),
    VUNA_VOID(6, SelectFindMatches(uint32_t(LongOf(a[0])), uint32_t(LongOf(a[1])))),
    VUNA_VOID(7, SaveAs(TextOf(a[0]))),
    VUNA_VOID(8, KeepSelectionOnly()),
    VUNA_VOID(9, Save()),
    VUNA_RESULT(10, kMethod, ReturnView, SaveSelectionAs(TextOf(a[0]), FlagOf(a[1]))),
    VUNA_VOID(11, Resume()),
    VUNA_VOID(12, Clear()),
    VUNA_RESULT(13, kMethod, ReturnView, Duplicate()),
    VUNA_VOID(14, AddFilter(TextOf(a[0]), FlagOf(a[1]), LongOf(a[2]))),
    VUNA_VOID(15, ApplyFilter(FlagOf(a[0]), FlagOf(a[1]))),
    VUNA_VOID(16, ClearFilters()),
    VUNA_LOW(17, kGet, getCurrentLine()),
    VUNA_PUT(17, setCurrentLine(LineOf(a[0])), TraceValue::Long(LongOf(a[0]))),
    VUNA_LOW(18, kGet, getLines()),
    VUNA_TEXT(19, kGet, getPath()),
    VUNA_VOID(20, CloseAndDelete()),
    VUNA_VOID(21, ClearSnippets()),
    VUNA_LOW(22, kMethod, GetSelectedLine(LongOf(a[0]))),
    VUNA_LOW(23, kGet, getSelectedLines()),
    VUNA_TEXT(24, kMethod, GetLineContent(LineOf(a[0]))),
    VUNA_LOW(25, kMethod, GetDeltaTime(LineOf(a[0]))),
    VUNA_VOID(26, Select(LineOf(a[0]), FlagOf(a[1]), FlagOf(a[2]))),
    VUNA_VOID(27, AddFindMatchesToSnippets()),
    VUNA_VOID(28, AddSelectionToSnippets()),
    VUNA_VOID(29, ClearSelection()),
    VUNA_VOID(30, BackToOrigin()),
    VUNA_FLAG(31, kGet, getDeleteOnClose()),
    VUNA_PUT(31, setDeleteOnClose(FlagOf(a[0])), TraceValue::Flag(FlagOf(a[0]))),
    VUNA_VOID(32, ToggleBookmark()),
    VUNA_VOID(33, AddBookmarksToSnippets()),
    VUNA_RESULT(34, kGet, ReturnView, getSnippetView()),
    VUNA_VOID(35, SelectAll()),
    VUNA_VOID(36, InvertSelection()),
    VUNA_VOID(37, ClearFindResults()),
    VUNA_VOID(38, SplitThreads(FlagOf(a[0]))),
    VUNA_LOW(39, kMethod, GetFindMatch(uint32_t(LongOf(a[0])))),
    VUNA_LOW(40, kGet, getFindMatches()),
    VUNA_LOW(41, kGet, getSize()),
    VUNA_FLAG(42, kGet, getLinePositionsValid()),
    VUNA_VOID(43, AppendFile(TextOf(a[0]))),
    VUNA_TEXT(44, kGet, getName()),
    VUNA_TEXT(45, kGet, getTitle()),
    VUNA_VOID(46, CloseAllButThis()),
    VUNA_VOID(47, DeleteSelection()),
    VUNA_RESULT(48, kGet, ReturnDouble, getLastSearchTime()),
    {49, kMethod,
     [](V& v, Args&, Variant& r) {
         std::vector<Variant> objects;
         for (vna::DecoratedValue* value : v.GetStringCountValues())
             objects.push_back(Variant::Dispatch(WrapComObject<CComDecoratedValue>(value).get()));
         return ReturnArray(r, plat::aut::SafeArray::FromVariants(std::move(objects)));
     }},
    VUNA_LOW(50, kMethod,
             MultiFind(ReadStringArray(a[0].ArrayValue()), FlagOf(a[1]), LongOf(a[2]), LongOf(a[3]), FlagOf(a[4]))),
    VUNA_VOID(51, SendPositionSync()),
    VUNA_TEXT(52, kGet, getCurrentLineContent()),
    {53, kMethod,
     [](V& v, Args& a, Variant& r) {
         return ReturnRecord<CComFindMatchInfo>(r, v.GetFindMatchInfo(uint32_t(LongOf(a[0]))));
     }},
    {54, kGet, [](V& v, Args&, Variant& r) { return ReturnArray(r, BuildUInt32Array(v.getPatternMatchCounts())); }},
    {55, kMethod,
     [](V& v, Args& a, Variant& r) { return ReturnArray(r, BuildDoubleArray(v.GetDoubleValues(LongOf(a[0])))); }},
    {56, kMethod,
     [](V& v, Args& a, Variant& r) { return ReturnArray(r, BuildDoubleArray(v.GetTimeStampValues(LongOf(a[0])))); }},
    VUNA_VOID(57, WaitForValidLines()),
    VUNA_VOID(58, SyncBlock()),
    {59, kMethod, [](V& v, Args&, Variant& r) { return ReturnRecord<CComOutputValue>(r, v.CreateValue()); }},
    VUNA_VOID(60, AddValue(CastComObject<CComOutputValue>(ObjectOf(a[0])))),
    VUNA_VOID(61, ClearValue(TextOf(a[0]))),
    VUNA_VOID(62, ClearAllValues()),
    VUNA_TEXT(63, kGet, getFilter()),
    VUNA_PUT(63, setFilter(TextOf(a[0])), TraceValue::Text(a[0].Text())),
    VUNA_TEXT(64, kGet, getHighlighting()),
    VUNA_PUT(64, setHighlighting(TextOf(a[0])), TraceValue::Text(a[0].Text())),
    VUNA_VOID(65, FilterContent(TextOf(a[0]), FlagOf(a[1]), FlagOf(a[2]))),
    VUNA_LOW(66, kMethod, GetTime(LineOf(a[0]))),
    VUNA_FLAG(67, kGet, getIndexRunning()),
    VUNA_FLAG(68, kGet, getFindRunning()),
    VUNA_FLAG(69, kGet, getFilterRunning()),
    VUNA_VOID(70, StopFilter()),
    VUNA_LONG(71, kMethod, GetMatchCount(uint32_t(LongOf(a[0])))),
    VUNA_VOID(72, RemoveAllValues()),
    VUNA_VOID(73, RemoveValue(TextOf(a[0]))),
    VUNA_LOW(74, kGet, getScrollOffset()),
    VUNA_PUT(74, setScrollOffset(LineOf(a[0])), TraceValue::Long(LongOf(a[0]))),
    VUNA_VOID(75, Move(LongOf(a[0]), CastComObject<CComView>(ObjectOf(a[1])), LongOf(a[2]), LongOf(a[3]))),
    VUNA_LONG(76, kGet, getPaneIndex()),
    VUNA_LONG(77, kGet, getTabIndex()),
    VUNA_VOID(78, AddLineToSnippets(LineOf(a[0]))),
    VUNA_VOID(79, AddLinesToSnippets(ReadInt64Array(a[0].ArrayValue()))),
    VUNA_FLAG(80, kMethod, CopySelection(FlagOf(a[0]))),
    {81, kMethod,
     [](V& v, Args& a, Variant& r) {
         vna::View* copy = v.SaveCopyAs(TextOf(a[0]), FlagOf(a[1]));
         // A copy that was not to be opened is a success with Nothing.
         if (!copy && !FlagOf(a[1])) {
             r = Variant::Dispatch(nullptr);
             return TraceValue::Pointer(nullptr);
         }
         return ReturnView(r, copy);
     }},
    VUNA_VOID(82, Edit()),
    {83, kMethod,
     [](V& v, Args& a, Variant&) {
         const auto changes = CastComObjectArray<CComModification>(a[0].ArrayValue());
         v.Modify(Pointers(changes), FlagOf(a[1]));
         return TraceValue();
     }},
    VUNA_FLAG(84, kGet, getSyncLock()),
    VUNA_PUT(84, setSyncLock(FlagOf(a[0])), TraceValue::Flag(FlagOf(a[0]))),
    VUNA_LONG(85, kGet, getVisibleLines()),
    {86, kMethod,
     [](V& v, Args& a, Variant&) {
         const auto filters = CastComObjectArray<CComFilterSetting>(a[0].ArrayValue());
         v.FilterContentEx(Pointers(filters), FlagOf(a[1]), FlagOf(a[2]));
         return TraceValue();
     }},
    VUNA_TEXT(87, kMethod, DetectTimePattern()),
    VUNA_LONG(88, kGet, getCurrentLineOffset()),
    VUNA_TEXT(89, kGet, getQuickHighlightString()),
    VUNA_PUT(89, setQuickHighlightString(TextOf(a[0])), TraceValue::Text(a[0].Text())),
    VUNA_TEXT(90, kGet, getID()),
    VUNA_FLAG(91, kGet, getMonotoneTimestamps()),
    {92, kMethod,
     [](V& v, Args& a, Variant& r) {
         // No file written: a null array.
         return ReturnArray(r, BuildStringArray(v.SplitFile(FlagOf(a[0]), uint32_t(LongOf(a[1])))));
     }},
    VUNA_VOID(93, Open(TextOf(a[0]))),
};
#undef VUNA_VOID
#undef VUNA_RESULT
#undef VUNA_LONG
#undef VUNA_FLAG
#undef VUNA_TEXT
#undef VUNA_LOW
#undef VUNA_PUT
static_assert(std::size(kEntries) == 100);

}  // namespace

CComView::CComView(vna::View* held) : ComObject(ViewTable(), &kClassTag, held) {}

plat::aut::HRESULT CComView::invokeMember(const plat::aut::MemberInfo& member, std::vector<Variant>& args,
                                          Variant& result) {
    return detail::DispatchMember(kEntries, kClassName, ViewTable(), u"IView", member,
                                  [&](const auto& entry) { return entry.work(*HeldObject(), args, result); });
}

}  // namespace vuna
