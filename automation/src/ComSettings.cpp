#include "automation/ComSettings.h"

#include "ComMemberDispatch.h"
#include "automation/ComTables.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;
using S = vna::Settings;

// A number or colour crosses as a long both ways (unsigned values wrap); the put's trace shows
// the value as the client gave it.
#define VUNA_COM_NUMBER(ID, NAME)                                                                           \
    {ID, kGet, [](S& s, Args&, Variant& r) { return ReturnLong(r, static_cast<int32_t>(s.get##NAME())); }}, \
    {                                                                                                       \
        ID, kPut, [](S& s, Args& a, Variant&) {                                                             \
            s.set##NAME(static_cast<decltype(s.get##NAME())>(LongOf(a[0])));                                \
            return TraceValue::Long(LongOf(a[0]));                                                          \
        }                                                                                                   \
    }
#define VUNA_COM_FLAG(ID, NAME)                                                         \
    {ID, kGet, [](S& s, Args&, Variant& r) { return ReturnFlag(r, s.get##NAME()); }}, { \
        ID, kPut, [](S& s, Args& a, Variant&) {                                         \
            s.set##NAME(FlagOf(a[0]));                                                  \
            return TraceValue::Flag(FlagOf(a[0]));                                      \
        }                                                                               \
    }
#define VUNA_COM_METHOD(ID, CALL)                  \
    {                                              \
        ID, kMethod, [](S& s, Args& a, Variant&) { \
            (void)a;                               \
            s.CALL;                                \
            return TraceValue();                   \
        }                                          \
    }

constexpr detail::MemberEntry<S> kEntries[] = {
    VUNA_COM_NUMBER(1, FindBlockSize),
    VUNA_COM_NUMBER(2, FindBlockCount),
    VUNA_COM_NUMBER(3, FindBlockDivider),
    VUNA_COM_NUMBER(4, MaxFindMatchCount),
    VUNA_COM_NUMBER(5, BufferSize),
    VUNA_COM_NUMBER(6, UpdateInterval),
    VUNA_COM_NUMBER(7, StandardBackgroundColor),
    VUNA_COM_NUMBER(8, StandardForegroundColor),
    VUNA_COM_NUMBER(9, ExactLineForegroundColor),
    VUNA_COM_NUMBER(10, ExactLineBackgroundColor),
    VUNA_COM_NUMBER(11, FindMatchForegroundColor),
    VUNA_COM_NUMBER(12, FindMatchBackgroundColor),
    VUNA_COM_NUMBER(13, CurrentLineForegroundColor),
    VUNA_COM_NUMBER(14, CurrentLineBackgroundColor),
    VUNA_COM_NUMBER(15, OutputStandardForegroundColor),
    VUNA_COM_NUMBER(16, OutputStandardBackgroundColor),
    VUNA_COM_NUMBER(17, EstimatedLineForegroundColor),
    VUNA_COM_NUMBER(18, EstimatedLineBackgroundColor),
    VUNA_COM_NUMBER(19, DeltaTimeForegroundColor),
    VUNA_COM_NUMBER(20, DeltaTimeBackgroundColor),
    VUNA_COM_NUMBER(21, OutputGoodForegroundColor),
    VUNA_COM_NUMBER(22, OutputGoodBackgroundColor),
    VUNA_COM_NUMBER(23, OutputWarningForegroundColor),
    VUNA_COM_NUMBER(24, OutputWarningBackgroundColor),
    VUNA_COM_NUMBER(25, OutputErrorForegroundColor),
    VUNA_COM_NUMBER(26, OutputErrorBackgroundColor),
    VUNA_COM_NUMBER(27, SelectionForegroundColor),
    VUNA_COM_NUMBER(28, SelectionBackgroundColor),
    VUNA_COM_NUMBER(29, FindMarkupColor),
    VUNA_COM_NUMBER(30, BookmarkMarkupColor),
    VUNA_COM_NUMBER(31, HighlightForegroundColor),
    VUNA_COM_NUMBER(32, HighlightBackgroundColor),
    VUNA_COM_METHOD(33, ResetColors()),
    VUNA_COM_FLAG(34, StoreLineInfos),
    VUNA_COM_NUMBER(35, ThreadSplitBufferSize),
    VUNA_COM_FLAG(36, DetectPatterns),
    VUNA_COM_METHOD(37, AddTimePattern(a[0].Text().c_str())),
    VUNA_COM_NUMBER(38, LineThreads),
    VUNA_COM_FLAG(39, DumpOutputToStdout),
    VUNA_COM_METHOD(40, Push()),
    VUNA_COM_METHOD(41, Pop()),
    VUNA_COM_FLAG(42, TailOpen),
    VUNA_COM_FLAG(43, ReloadFilters),
};
#undef VUNA_COM_NUMBER
#undef VUNA_COM_FLAG
#undef VUNA_COM_METHOD
// 39 properties with get and put, 4 methods: the member table's 82 entries.
static_assert(std::size(kEntries) == 82);

}  // namespace

CComSettings::CComSettings(vna::Settings* held) : ComObject(SettingsTable(), &kClassTag, held) {}

plat::aut::HRESULT CComSettings::invokeMember(const plat::aut::MemberInfo& member, std::vector<Variant>& args,
                                              Variant& result) {
    return detail::DispatchMember(kEntries, kClassName, SettingsTable(), u"IApplication", member,
                                  [&](const auto& entry) { return entry.work(*HeldObject(), args, result); });
}

}  // namespace vuna
