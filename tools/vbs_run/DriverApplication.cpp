/*
 * Gives scripts an automation object whose members are described by a constant table and carried
 * out by invokeMember. The base class receives the table in the constructor, and calls arrive with
 * the matching table row and their arguments. The create members wrap a new implementation object
 * and hand it back as a dispatch value, while Sleep polls the stop check given at construction.
 */
#include "DriverApplication.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <thread>

#include "automation/ComFileWriter.h"
#include "automation/ComFrame.h"
#include "automation/ComMarshalTest.h"
#include "automation/ComValueClasses.h"
#include "automation/FileWriterImpl.h"
#include "automation/MarshalTestImpl.h"
#include "orvik/TextConvert.h"

namespace vbsrun {

using namespace plat::aut;

namespace {

// Numbered from 1 without gaps in the order of kMembers. A new id needs its row at the same place
// there, or the static_assert below fails.
enum : DispId {
    kWriteMessage = 1,
    kCreateMarshalTest,
    kCreateGraphData,
    kCreateFileWriter,
    kSleep,
    kCreateFilterSetting
};

// Type has a default, so a script may leave it out.
constexpr ParamInfo kWriteMessageParams[] = {{u"Message", ParamType::Bstr},
                                             {u"Type", ParamType::Long, ParamDefault::Of(int32_t(0))}};
constexpr ParamInfo kSleepParams[] = {{u"MilliSeconds", ParamType::Long}};

constexpr MemberInfo kMembers[] = {
    {kWriteMessage, u"WriteMessage", kMethod, kWriteMessageParams},
    {kCreateMarshalTest, u"CreateMarshalTest", kMethod, {}, ParamType::Dispatch},
    {kCreateGraphData, u"CreateGraphData", kMethod, {}, ParamType::Dispatch},
    {kCreateFileWriter, u"CreateFileWriter", kMethod, {}, ParamType::Dispatch},
    {kSleep, u"Sleep", kMethod, kSleepParams},
    {kCreateFilterSetting, u"CreateFilterSetting", kMethod, {}, ParamType::Dispatch},
};
static_assert(DispIdsInOrder(kMembers));

constexpr MemberTable kTable{u"IApplication",
                             {0x6D1C0B55, 0x3E43, 0x4B8E, {0x9F, 0x0A, 0x51, 0x1D, 0x7C, 0x2E, 0x60, 0x01}},
                             kMembers};

}  // namespace

// The check may be empty; Sleep then runs its full time.
DriverApplication::DriverApplication(std::function<bool()> stopCheck)
    : DispatchObject(kTable, &kClassTag), m_stopCheck(std::move(stopCheck)) {}

HRESULT DriverApplication::invokeMember(const MemberInfo& member, std::vector<Variant>& args,
                                        Variant& result) {
    switch (member.dispid) {
        case kWriteMessage:
            // Only the text is printed; Type does not affect the output. The flush brings the line
            // out at once, even when stdout is a buffered file or pipe.
            std::printf("message %s\n", Orvik::toUtf8(args[0].Text()).c_str());
            std::fflush(stdout);
            return S_OK;
        case kCreateMarshalTest:
            // The reference from WrapComObject ends with this statement, so afterwards the object
            // lives through the one in result. The other create members work alike.
            result = Variant::Dispatch(
                vuna::WrapComObject<vuna::CComMarshalTest>(new vna::MarshalTestImpl()).get());
            return S_OK;
        case kCreateGraphData:
            result = Variant::Dispatch(
                vuna::WrapComObject<vuna::CComValue<vna::GraphData>>(new vna::GraphData()).get());
            return S_OK;
        case kCreateFilterSetting:
            result = Variant::Dispatch(
                vuna::WrapComObject<vuna::CComFilterSetting>(new vna::FilterSetting()).get());
            return S_OK;
        case kCreateFileWriter:
            result =
                Variant::Dispatch(vuna::WrapComObject<vuna::CComFileWriter>(new vna::FileWriterImpl()).get());
            return S_OK;
        case kSleep: {
            // A fixed deadline on the steady clock keeps late wake-ups from adding up and ignores
            // changes of the system time. Zero or a negative time returns at once, without asking
            // the stop check.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(args[0].IntValue());
            while (std::chrono::steady_clock::now() < end) {
                // Asked before each 5 ms slice, so a stop is noticed about one slice late at most,
                // not after the whole wait.
                if (m_stopCheck && m_stopCheck())
                    return vuna::ReportComError(kTable.interfaceName, E_FAIL, vuna::kMacroStoppedText, u"");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace vbsrun
