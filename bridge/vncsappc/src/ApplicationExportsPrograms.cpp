// The application's programs, timing, properties and new objects.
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
Member setter(const char16_t* name) { return vncsappc::setter(kClass, name); }

}  // namespace

// The operation's success flag is not passed on.
VNCSAPPC_EXPORT CSStream* Application_Run(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"Run"), input);
    auto name = call.arg<std::u16string>(u"Name");
    return call.run(self, [&](Application& o) { o.Run(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_ScheduleRun(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ScheduleRun"), input);
    auto name = call.arg<std::u16string>(u"Name");
    const auto timeout = call.arg<uint32_t>(u"Timeout");
    return call.run(self,
                    [&](Application& o) { o.ScheduleRun(name.c_str(), static_cast<int32_t>(timeout)); });
}

VNCSAPPC_EXPORT CSStream* Application_Sleep(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"Sleep"), input);
    const auto milliseconds = call.arg<int32_t>(u"MilliSeconds");
    return call.run(self, [&](Application& o) { o.Sleep(milliseconds); });
}

VNCSAPPC_EXPORT CSStream* Application_StartProcess(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"StartProcess"), input);
    auto path = call.arg<std::u16string>(u"Path");
    auto parameters = call.arg<std::u16string>(u"Parameters");
    auto directory = call.arg<std::u16string>(u"CurrentDir");
    const auto hidden = call.arg<bool>(u"Hidden");
    return call.run(self, [&](Application& o) {
        o.StartProcess(path.c_str(), parameters.c_str(), directory.c_str(), hidden);
    });
}

VNCSAPPC_EXPORT CSStream* Application_queryUserInput(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"queryUserInput"), input);
    auto title = call.arg<std::u16string>(u"Title");
    auto preset = call.arg<std::u16string>(u"DefaultValue");
    return call.run(self, [&](Application& o) { return o.queryUserInput(title.c_str(), preset.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_setClipboard(Application* self, CSStream* input) noexcept {
    ExportCall call(setter(u"setClipboard"), input);
    auto text = call.arg<std::u16string>(nullptr);
    return call.run(self, [&](Application& o) { o.setClipboard(text.c_str()); });
}

// The return value is read and written even while macros are stopped.
VNCSAPPC_EXPORT CSStream* Application_getReturnValue(Application* self) noexcept {
    return ExportCall(vncsappc::unguarded(getter(u"getReturnValue"))).run(self, [](Application& o) {
        return o.getReturnValue();
    });
}
VNCSAPPC_EXPORT CSStream* Application_setReturnValue(Application* self, CSStream* input) noexcept {
    ExportCall call(vncsappc::unguarded(setter(u"setReturnValue")), input);
    const auto value = call.arg<int32_t>(nullptr);
    return call.run(self, [&](Application& o) { o.setReturnValue(value); });
}

// The getters without arguments; Ticks crosses and is traced as an Int.
#define VNCSAPPC_GETTER(Name, expression)                                                          \
    VNCSAPPC_EXPORT CSStream* Application_##Name(Application* self) noexcept {                     \
        return ExportCall(getter(u"" #Name)).run(self, [](Application& o) { return expression; }); \
    }
VNCSAPPC_GETTER(getClipboard, o.getClipboard())
VNCSAPPC_GETTER(getDateString, o.getDateString())
VNCSAPPC_GETTER(getTimeString, o.getTimeString())
VNCSAPPC_GETTER(getTimeDateString, o.getTimeDateString())
VNCSAPPC_GETTER(getTicks, static_cast<int32_t>(o.getTicks()))
VNCSAPPC_GETTER(getVersion, o.getVersion())
VNCSAPPC_GETTER(getSixtyFour, o.getSixtyFour())
VNCSAPPC_GETTER(getSettings, o.getSettings())
#undef VNCSAPPC_GETTER

VNCSAPPC_EXPORT CSStream* Application_CreateFileWriter(Application* self) noexcept {
    return ExportCall(op(u"CreateFileWriter")).run(self, [](Application& o) { return o.CreateFileWriter(); });
}
VNCSAPPC_EXPORT CSStream* Application_CreateMarshalTest(Application* self) noexcept {
    return ExportCall(op(u"CreateMarshalTest")).run(self, [](Application& o) {
        return o.CreateMarshalTest();
    });
}
