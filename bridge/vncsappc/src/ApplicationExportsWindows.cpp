// The application's windows and views.
#include "ExportHelpers.h"
#include "automation/Application.h"

using vna::Application;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;
using vncsappc::OptionalHandle;

namespace {

// Becomes the class part of trace lines such as "DURAD -> Application::GetView(" and of the
// failure source such as "Application::GetView", so changing it changes text that callers and
// trace readers see.
constexpr char16_t kClass[] = u"Application";
Member op(const char16_t* name) { return vncsappc::operation(kClass, name); }
Member getter(const char16_t* name) { return vncsappc::getter(kClass, name); }
Member setter(const char16_t* name) { return vncsappc::setter(kClass, name); }

}  // namespace

// The operations without arguments or results.
#define VNCSAPPC_PLAIN_OPERATION(Name, member)                                 \
    VNCSAPPC_EXPORT CSStream* Application_##Name(Application* self) noexcept { \
        return ExportCall(member).run(self, [](Application& o) { o.Name(); }); \
    }
// The first four are refused with the stopped text while the stop flag is set. Quit and Show are
// wrapped in unguarded, so they run even then and leave the in-call flag as it is.
VNCSAPPC_PLAIN_OPERATION(CloseAll, op(u"CloseAll"))
VNCSAPPC_PLAIN_OPERATION(Maximize, op(u"Maximize"))
VNCSAPPC_PLAIN_OPERATION(Minimize, op(u"Minimize"))
VNCSAPPC_PLAIN_OPERATION(UpdateWindow, op(u"UpdateWindow"))
VNCSAPPC_PLAIN_OPERATION(Quit, vncsappc::unguarded(op(u"Quit")))
VNCSAPPC_PLAIN_OPERATION(Show, vncsappc::unguarded(op(u"Show")))
#undef VNCSAPPC_PLAIN_OPERATION

VNCSAPPC_EXPORT CSStream* Application_ArrangeWindows(Application* self, CSStream* input) noexcept {
    // The call object takes over the stream and, when tracing is on, begins the entry line, so it
    // has to exist before the first argument is read.
    ExportCall call(op(u"ArrangeWindows"), input);
    // The table only supplies the name for the trace. A value without an entry is traced with the
    // unknown-value text and still reaches ArrangeWindows.
    const int32_t mode = call.enumArg(u"Mode", vncsappc::kArrangements);
    return call.run(self, [&](Application& o) { o.ArrangeWindows(mode); });
}

VNCSAPPC_EXPORT CSStream* Application_GetView(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetView"), input);
    // A missing index is not reported here: the read leaves the stream marked as failed, and the
    // call is refused later, before GetView could see a made-up 0.
    const auto index = call.arg<int32_t>(u"Index");
    return call.run(self, [&](Application& o) { return o.GetView(index); });
}

VNCSAPPC_EXPORT CSStream* Application_GetViewByPath(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetViewByPath"), input);
    auto path = call.urlArg(u"Path");
    // The pointer from c_str() holds only while path lives. That is enough here, because the
    // operation runs and ends inside run.
    return call.run(self, [&](Application& o) { return o.GetViewByPath(path.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_IsOpen(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"IsOpen"), input);
    auto path = call.urlArg(u"Path");
    return call.run(self, [&](Application& o) { return o.IsOpen(path.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_Open(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"Open"), input);
    // The stream carries no names or type marks, so the reads must follow the order in which the
    // caller wrote the values. Swapping two of the three flags below would still read cleanly but
    // exchange their meaning.
    auto path = call.urlArg(u"FilePath");
    const auto secondView = call.arg<bool>(u"WantsSecondView");
    const auto mustExist = call.arg<bool>(u"MustExist");
    const auto dontWait = call.arg<bool>(u"DontWait");
    return call.run(self,
                    [&](Application& o) { return o.Open(path.c_str(), secondView, mustExist, dontWait); });
}

VNCSAPPC_EXPORT CSStream* Application_OpenClipboard(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"OpenClipboard"), input);
    auto path = call.arg<std::u16string>(u"FilePath");
    return call.run(self, [&](Application& o) { return o.OpenClipboard(path.c_str()); });
}

// The password never reaches the trace, neither as its argument nor inside the address.
VNCSAPPC_EXPORT CSStream* Application_OpenUrl(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"OpenUrl"), input);
    // Only the traced copy of the address is masked; OpenUrl gets the address exactly as the
    // caller sent it.
    auto url = call.urlArg(u"FilePath");
    auto user = call.arg<std::u16string>(u"User");
    auto password = call.secretArg<std::u16string>(u"Password");
    const auto autoUpdate = call.arg<bool>(u"AutoUpdate");
    const auto interval = call.arg<int32_t>(u"UpdateInterval");
    return call.run(self, [&](Application& o) {
        return o.OpenUrl(url.c_str(), user.c_str(), password.c_str(), autoUpdate, interval);
    });
}

VNCSAPPC_EXPORT CSStream* Application_RotateViews(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"RotateViews"), input);
    const auto left = call.arg<bool>(u"left");
    return call.run(self, [&](Application& o) { o.RotateViews(left); });
}

VNCSAPPC_EXPORT CSStream* Application_getActiveView(Application* self) noexcept {
    // A getter's entry line has no parentheses, and its failure source drops the first three
    // letters: getActiveView is reported as "Application::ActiveView".
    return ExportCall(getter(u"getActiveView")).run(self, [](Application& o) { return o.getActiveView(); });
}
VNCSAPPC_EXPORT CSStream* Application_getDisableMessageBoxes(Application* self) noexcept {
    return ExportCall(getter(u"getDisableMessageBoxes")).run(self, [](Application& o) {
        return o.getDisableMessageBoxes();
    });
}
VNCSAPPC_EXPORT CSStream* Application_getDisablePaint(Application* self) noexcept {
    return ExportCall(getter(u"getDisablePaint")).run(self, [](Application& o) {
        return o.getDisablePaint();
    });
}
// The counts cross and are traced as Ints.
VNCSAPPC_EXPORT CSStream* Application_getPaneCount(Application* self) noexcept {
    return ExportCall(getter(u"getPaneCount")).run(self, [](Application& o) {
        return static_cast<int32_t>(o.getPaneCount());
    });
}
VNCSAPPC_EXPORT CSStream* Application_getViewCount(Application* self) noexcept {
    return ExportCall(getter(u"getViewCount")).run(self, [](Application& o) { return o.getViewCount(); });
}

// The operation needs a view: an absent one is refused before it.
VNCSAPPC_EXPORT CSStream* Application_setActiveView(Application* self, CSStream* input) noexcept {
    ExportCall call(setter(u"setActiveView"), input);
    // The null name keeps the value out of the trace, since a setter's entry line is already
    // complete with its "()".
    const auto view = call.arg<OptionalHandle<vna::View>>(nullptr);
    // This only records the refusal. The frame acts on it after it has checked the stream and
    // written the entry line, so the trace shows the call first and then its exception line.
    call.require(view.object != nullptr, u"No view given");
    // A setter that succeeds gives back a null stream, while a refused one gives a stream with
    // status 0, the message and the source.
    return call.run(self, [&](Application& o) { o.setActiveView(view.object); });
}
VNCSAPPC_EXPORT CSStream* Application_setDisableMessageBoxes(Application* self, CSStream* input) noexcept {
    ExportCall call(setter(u"setDisableMessageBoxes"), input);
    const auto value = call.arg<bool>(nullptr);
    return call.run(self, [&](Application& o) { o.setDisableMessageBoxes(value); });
}
VNCSAPPC_EXPORT CSStream* Application_setDisablePaint(Application* self, CSStream* input) noexcept {
    ExportCall call(setter(u"setDisablePaint"), input);
    const auto value = call.arg<bool>(nullptr);
    return call.run(self, [&](Application& o) { o.setDisablePaint(value); });
}
