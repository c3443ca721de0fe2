#include "automation/ComApplication.h"

#include "ComMemberDispatch.h"
#include "automation/ApplicationHost.h"
#include "automation/ApplicationImpl.h"
#include "automation/ComFileWriter.h"
#include "automation/ComMarshalTest.h"
#include "automation/ComSettings.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"
#include "automation/ComView.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;
using A = vna::Application;

const char16_t* TextOf(const Variant& arg) { return arg.Text().c_str(); }

// A new object of class Com over the returned object, which it takes.
template <class Com, class Held>
TraceValue ReturnObject(Variant& result, Held* held) {
    const auto object = WrapComObject<Com>(held);
    result = Variant::Dispatch(object.get());
    return TraceValue::Pointer(object.get());
}

TraceValue ReturnView(Variant& result, vna::View* view) { return ReturnObject<CComView>(result, view); }

// An object argument: VT_DISPATCH exactly, else the cast error.
plat::aut::DispatchObject* ObjectOf(const Variant& arg) {
    return arg.Type() == plat::aut::VT_DISPATCH ? arg.Object() : nullptr;
}

TraceValue ReturnMatchInfos(Variant& result, const std::vector<vna::FindInFileMatchInfo*>& infos) {
    if (infos.empty()) return ReturnArray(result, nullptr);
    std::vector<Variant> objects;
    for (vna::FindInFileMatchInfo* info : infos)
        objects.push_back(Variant::Dispatch(WrapComObject<CComFindInFileMatchInfo>(info).get()));
    return ReturnArray(result, plat::aut::SafeArray::FromVariants(std::move(objects)));
}

#define VUNA_VOID(ID, CALL)                          \
    {                                                \
        ID, kMethod, [](A& app, Args& a, Variant&) { \
            (void)a;                                 \
            app.CALL;                                \
            return TraceValue();                     \
        }                                            \
    }
#define VUNA_RESULT(ID, KIND, RETURN, CALL)         \
    {                                               \
        ID, KIND, [](A& app, Args& a, Variant& r) { \
            (void)a;                                \
            return RETURN(r, app.CALL);             \
        }                                           \
    }
#define VUNA_PUT(ID, CALL, TRACE)                 \
    {                                             \
        ID, kPut, [](A& app, Args& a, Variant&) { \
            app.CALL;                             \
            return TRACE;                         \
        }                                         \
    }
#define VUNA_LONG(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnLong, CALL)
#define VUNA_FLAG(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnFlag, CALL)
#define VUNA_TEXT(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnText, CALL)
#define VUNA_VIEW(ID, KIND, CALL) VUNA_RESULT(ID, KIND, ReturnView, CALL)
#define VUNA_OBJECT(ID, KIND, COM, CALL)                                                   \
    {                                                                                      \
        ID, KIND, [](A& app, Args&, Variant& r) { return ReturnObject<COM>(r, app.CALL); } \
    }

constexpr detail::MemberEntry<A> kEntries[] = {
    VUNA_VOID(1, UpdateWindow()),
    VUNA_VOID(2, Sleep(LongOf(a[0]))),
    VUNA_VOID(3, Quit()),
    VUNA_VIEW(4, kMethod, Open(TextOf(a[0]), FlagOf(a[1]), FlagOf(a[2]), FlagOf(a[3]))),
    VUNA_VIEW(5, kGet, getActiveView()),
    VUNA_PUT(5, setActiveView(CastComObject<CComView>(ObjectOf(a[0]))), TraceValue::Pointer(a[0].Object())),
    VUNA_TEXT(6, kMethod,
              CreateTestFile(LongOf(a[0]), LongOf(a[1]), FlagOf(a[2]), FlagOf(a[3]), FlagOf(a[4]), FlagOf(a[5]),
                             FlagOf(a[6]))),
    VUNA_VOID(7, WriteMessage(TextOf(a[0]), LongOf(a[1]), nullptr)),
    VUNA_VOID(8, StartLogging(TextOf(a[0]), LongOf(a[1]))),
    VUNA_VOID(9, CloseAll()),
    VUNA_TEXT(10, kGet, getTimeString()),
    VUNA_TEXT(11, kGet, getTimeDateString()),
    VUNA_TEXT(12, kGet, getDateString()),
    VUNA_FLAG(13, kGet, getDisablePaint()),
    VUNA_PUT(13, setDisablePaint(FlagOf(a[0])), TraceValue::Flag(FlagOf(a[0]))),
    VUNA_VOID(14, Minimize()),
    VUNA_VOID(15, Maximize()),
    VUNA_VOID(16, Show()),
    VUNA_OBJECT(17, kGet, CComSettings, getSettings()),
    VUNA_TEXT(18, kGet, getClipboard()),
    VUNA_PUT(18, setClipboard(TextOf(a[0])), TraceValue::Text(a[0].Text())),
    VUNA_FLAG(19, kMethod, IsMatch(TextOf(a[0]), TextOf(a[1]))),
    VUNA_TEXT(20, kMethod, ExtractValue(TextOf(a[0]), TextOf(a[1]), TextOf(a[2]))),
    VUNA_LONG(21, kGet, getReturnValue()),
    VUNA_PUT(21, setReturnValue(LongOf(a[0])), TraceValue::Long(LongOf(a[0]))),
    VUNA_VIEW(22, kMethod, GetView(LongOf(a[0]))),
    VUNA_LONG(23, kGet, getViewCount()),
    VUNA_VOID(24, ArrangeWindows(LongOf(a[0]))),
    VUNA_FLAG(25, kMethod, IsOpen(TextOf(a[0]))),
    VUNA_VIEW(26, kMethod, GetViewByPath(TextOf(a[0]))),
    VUNA_FLAG(27, kGet, getSixtyFour()),
    VUNA_VOID(28, WriteLogMessage(TextOf(a[0]))),
    VUNA_VOID(29, ClearMacroOutput()),
    VUNA_VOID(30, FindInFiles(TextOf(a[0]), TextOf(a[1]), LongOf(a[2]), FlagOf(a[3]), FlagOf(a[4]), FlagOf(a[5]),
                              FlagOf(a[6]), FlagOf(a[7]))),
    VUNA_OBJECT(31, kMethod, CComFileWriter, CreateFileWriter()),
    {32, kGet, [](A& app, Args&, Variant& r) { return ReturnLong(r, static_cast<int32_t>(app.getTicks())); }},
    VUNA_VOID(33, WriteLastMessage(TextOf(a[0]), LongOf(a[1]))),
    // The results of Run and ScheduleRun are not handed out.
    VUNA_VOID(34, Run(TextOf(a[0]))),
    VUNA_FLAG(35, kGet, getAutomationLogging()),
    VUNA_PUT(35, setAutomationLogging(FlagOf(a[0])), TraceValue::Flag(FlagOf(a[0]))),
    VUNA_TEXT(36, kGet, getVersion()),
    VUNA_TEXT(37, kGet, getMacroOutput()),
    VUNA_TEXT(38, kMethod, MakePath(TextOf(a[0]))),
    VUNA_FLAG(39, kGet, getDisableMessageBoxes()),
    VUNA_PUT(39, setDisableMessageBoxes(FlagOf(a[0])), TraceValue::Flag(FlagOf(a[0]))),
    {40, kGet,
     [](A& app, Args&, Variant& r) { return ReturnLong(r, static_cast<int32_t>(app.getFindInFileMatches())); }},
    VUNA_VOID(41, SelectFindInFilesMatch(LongOf(a[0]))),
    VUNA_VOID(42, SplitFile(TextOf(a[0]), LongOf(a[1]))),
    VUNA_TEXT(43, kMethod, ModifyFileName(TextOf(a[0]), TextOf(a[1]), TextOf(a[2]), TextOf(a[3]))),
    VUNA_VOID(44, MergeFiles(TextOf(a[0]), ReadStringArray(a[1].ArrayValue()), FlagOf(a[2]), FlagOf(a[3]))),
    VUNA_FLAG(45, kMethod, CompareFiles(TextOf(a[0]), TextOf(a[1]))),
    VUNA_TEXT(46, kMethod, CreateTimingTestFile(LongOf(a[0]), LongOf(a[1]), FlagOf(a[2]), FlagOf(a[3]))),
    VUNA_OBJECT(47, kMethod, CComGraphData, CreateGraphData()),
    VUNA_VOID(48, ChangeEncoding(TextOf(a[0]))),
    {49, kMethod,
     [](A& app, Args& a, Variant&) {
         // The record stays the GraphData object's; the operation only reads it.
         app.ShowGraph(LongOf(a[0]), CastComObject<CComGraphData>(ObjectOf(a[1])));
         return TraceValue();
     }},
    VUNA_OBJECT(50, kMethod, CComMarshalTest, CreateMarshalTest()),
    VUNA_VIEW(51, kMethod, OpenUrl(TextOf(a[0]), TextOf(a[1]), TextOf(a[2]), FlagOf(a[3]), LongOf(a[4]))),
    VUNA_FLAG(52, kMethod, SelectQuery(LongOf(a[0]), TextOf(a[1]))),
    VUNA_VOID(53, RotateViews(FlagOf(a[0]))),
    VUNA_VOID(54, ClearRecentSettings(TextOf(a[0]))),
    VUNA_VOID(55, RestartLogging()),
    {56, kGet, [](A& app, Args&, Variant& r) { return ReturnLong(r, static_cast<int32_t>(app.getPaneCount())); }},
    VUNA_VIEW(57, kMethod, OpenClipboard(TextOf(a[0]))),
    VUNA_VOID(58, ScheduleRun(TextOf(a[0]), LongOf(a[1]))),
    VUNA_VOID(59, StartProcess(TextOf(a[0]), TextOf(a[1]), TextOf(a[2]), FlagOf(a[3]))),
    VUNA_TEXT(60, kMethod, SaveImage(TextOf(a[0]))),
    {61, kGet, [](A& app, Args&, Variant& r) { return ReturnArray(r, BuildStringArray(app.getFindInFilesFiles())); }},
    VUNA_TEXT(62, kMethod, queryUserInput(TextOf(a[0]), TextOf(a[1]))),
    // One FindInFileMatchInfo object per match; none gives a null array.
    {63, kGet, [](A& app, Args&, Variant& r) { return ReturnMatchInfos(r, app.getFindInFileMatchInfos()); }},
    VUNA_VOID(64, ConcatFiles(TextOf(a[0]), ReadStringArray(a[1].ArrayValue()))),
};
#undef VUNA_VOID
#undef VUNA_RESULT
#undef VUNA_PUT
#undef VUNA_LONG
#undef VUNA_FLAG
#undef VUNA_TEXT
#undef VUNA_VIEW
#undef VUNA_OBJECT
static_assert(std::size(kEntries) == 70);
constexpr plat::aut::DispId kQueryUserInputId = 62;

}  // namespace

CComApplication::CComApplication(vna::Application* held) : ComObject(ApplicationTable(), &kClassTag, held) {}

plat::aut::HRESULT CComApplication::CreateInstance(plat::aut::DispatchObject* outer,
                                                   plat::aut::Ref<plat::aut::DispatchObject>& out) {
    if (outer) return plat::aut::CLASS_E_NOAGGREGATION;
    vna::ApplicationHost* host = vna::ApplicationHost::Current();
    if (!host) return plat::aut::E_FAIL;
    out = plat::aut::Ref<plat::aut::DispatchObject>(new CComApplication(new vna::ApplicationImpl(*host)));
    return plat::aut::S_OK;
}

plat::aut::HRESULT CComApplication::invokeMember(const plat::aut::MemberInfo& member,
                                                 std::vector<Variant>& args, Variant& result) {
    // QueryUserInput traces by its operation's name.
    plat::aut::MemberInfo traced = member;
    if (member.dispid == kQueryUserInputId) traced.traceName = u"queryUserInput";
    return detail::DispatchMember(kEntries, kClassName, ApplicationTable(), u"IApplication", traced,
                                  [&](const auto& entry) { return entry.work(*HeldObject(), args, result); });
}

}  // namespace vuna
