// The application's macro output, messages and debug log.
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
Member setter(const char16_t* name) { return vncsappc::setter(kClass, name); }

}  // namespace

// Written even while macros are stopped; a message without source info passes null.
VNCSAPPC_EXPORT CSStream* Application_WriteMessage(Application* self, CSStream* input) noexcept {
    ExportCall call(vncsappc::unguarded(op(u"WriteMessage")), input);
    auto message = call.arg<std::u16string>(u"Message");
    const int32_t type = call.enumArg(u"Type", vncsappc::kMessageTypes);
    const auto source = call.arg<std::unique_ptr<vna::SourceInfo>>(u"SourceInfo");
    return call.run(self, [&](Application& o) { o.WriteMessage(message.c_str(), type, source.get()); });
}

VNCSAPPC_EXPORT CSStream* Application_WriteLastMessage(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"WriteLastMessage"), input);
    auto message = call.arg<std::u16string>(u"Message");
    const int32_t type = call.enumArg(u"Type", vncsappc::kMessageTypes);
    return call.run(self, [&](Application& o) { o.WriteLastMessage(message.c_str(), type); });
}

VNCSAPPC_EXPORT CSStream* Application_ClearMacroOutput(Application* self) noexcept {
    return ExportCall(op(u"ClearMacroOutput")).run(self, [](Application& o) { o.ClearMacroOutput(); });
}

VNCSAPPC_EXPORT CSStream* Application_getMacroOutput(Application* self) noexcept {
    return ExportCall(getter(u"getMacroOutput")).run(self, [](Application& o) { return o.getMacroOutput(); });
}

// The text goes on as it came; writing it as text, never as a format, is the operation's.
VNCSAPPC_EXPORT CSStream* Application_WriteLogMessage(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"WriteLogMessage"), input);
    auto message = call.arg<std::u16string>(u"Message");
    return call.run(self, [&](Application& o) { o.WriteLogMessage(message.c_str()); });
}

// The path goes on unchanged: on Linux a backslash is a character of a file name.
VNCSAPPC_EXPORT CSStream* Application_StartLogging(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"StartLogging"), input);
    auto path = call.arg<std::u16string>(u"FilePath");
    const int32_t level = call.enumArg(u"Level", vncsappc::kLogLevels);
    return call.run(self, [&](Application& o) { o.StartLogging(path.c_str(), level); });
}

VNCSAPPC_EXPORT CSStream* Application_RestartLogging(Application* self) noexcept {
    return ExportCall(op(u"RestartLogging")).run(self, [](Application& o) { o.RestartLogging(); });
}

VNCSAPPC_EXPORT CSStream* Application_getAutomationLogging(Application* self) noexcept {
    return ExportCall(getter(u"getAutomationLogging")).run(self, [](Application& o) {
        return o.getAutomationLogging();
    });
}

// The call line is composed before the switch: switching off writes it, switching on does not.
VNCSAPPC_EXPORT CSStream* Application_setAutomationLogging(Application* self, CSStream* input) noexcept {
    ExportCall call(setter(u"setAutomationLogging"), input);
    const auto value = call.arg<bool>(nullptr);
    return call.run(self, [&](Application& o) { o.setAutomationLogging(value); });
}
