#include "CsConnectorImpl.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include <exception>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vncsload {

namespace {

constexpr int kTraceLevel = 3;

Orvik::DebugMessenger& debugLog() { return Orvik::DebugMessenger::getInstance(); }

bool tracing() { return debugLog().getLevel() >= kTraceLevel; }

void logFailure(const char16_t* operation, const std::exception& e) {
    const auto* managed = dynamic_cast<const ManagedError*>(&e);
    const std::u16string message = managed ? managed->message() : Orvik::fromUtf8(e.what());
    debugLog().writeMessage(Orvik::eLevelError, u".NET connector: %s failed: %s", operation, message.c_str());
}

// Runs body inside the collector-safe region; any failure is logged and gives fallback.
template <class R, class F>
R guarded(const char16_t* operation, R fallback, F&& body) {
    MonoRuntime& runtime = MonoRuntime::instance();
    if (!runtime.ready()) return fallback;
    GcUnsafeScope scope;
    try {
        return body(runtime);
    } catch (const std::exception& e) {
        logFailure(operation, e);
    } catch (...) {
        debugLog().writeMessage(Orvik::eLevelError, u".NET connector: %s failed", operation);
    }
    return fallback;
}

MonoArray* asArray(MonoObject* object) { return reinterpret_cast<MonoArray*>(object); }

MonoObject* element(MonoArray* array, uintptr_t at) { return mono_array_get(array, MonoObject*, at); }

}  // namespace

vna::cs::ColorInfo CsConnectorImpl::getColorInfo(MonoObject* color) {
    vna::cs::ColorInfo info;
    if (!color) return info;
    MonoRuntime& runtime = MonoRuntime::instance();
    info.backColor = unboxed<uint32_t>(runtime.property(color, "BackColor"));
    info.foreColor = unboxed<uint32_t>(runtime.property(color, "ForeColor"));
    info.offset = unboxed<int32_t>(runtime.property(color, "Offset"));
    info.length = unboxed<int32_t>(runtime.property(color, "Length"));
    return info;
}

std::vector<vna::cs::ColorInfo> CsConnectorImpl::getColorInfoArray(MonoObject* colors) {
    std::vector<vna::cs::ColorInfo> list;
    if (!colors) return list;
    MonoArray* array = asArray(colors);
    const uintptr_t count = mono_array_length(array);
    list.reserve(count);
    for (uintptr_t i = 0; i < count; ++i) list.push_back(getColorInfo(element(array, i)));
    return list;
}

vna::cs::LineFormatInfo CsConnectorImpl::getLineFormatInfo(MonoObject* line) {
    vna::cs::LineFormatInfo info;
    if (!line) return info;
    MonoRuntime& runtime = MonoRuntime::instance();
    info.content = toText(runtime.property(line, "Content"));
    info.colors = getColorInfoArray(runtime.property(line, "Colors"));
    return info;
}

std::vector<vna::cs::LineFormatInfo> CsConnectorImpl::getLineFormatInfoArray(MonoObject* lines) {
    std::vector<vna::cs::LineFormatInfo> list;
    if (!lines) return list;
    MonoArray* array = asArray(lines);
    const uintptr_t count = mono_array_length(array);
    list.reserve(count);
    for (uintptr_t i = 0; i < count; ++i) list.push_back(getLineFormatInfo(element(array, i)));
    return list;
}

std::vector<MacroInfo> CsConnectorImpl::makeMacros(MonoObject* macroArray) {
    std::vector<MacroInfo> list;
    if (!macroArray) return list;
    MonoRuntime& runtime = MonoRuntime::instance();
    MonoArray* array = asArray(macroArray);
    const uintptr_t count = mono_array_length(array);
    for (uintptr_t i = 0; i < count; ++i) {
        MonoObject* entry = element(array, i);
        MacroInfo info;
        if (!entry) {
            list.push_back(info);
            continue;
        }
        auto text = [&](MonoObject* object, const char* name) {
            return toText(runtime.property(object, name));
        };
        auto type = [&] { return unboxed<int32_t>(runtime.property(entry, "Type")); };
        if (MonoObject* macro = runtime.property(entry, "Macro")) {
            info.name = text(macro, "Name");
            info.description = text(macro, "Description");
            info.assemblyPath = text(entry, "AssemblyPath");
            info.fullTypeName = text(entry, "FullTypeName");
            info.typeName = info.fullTypeName;
            info.type = type();
        }
        if (MonoObject* formatter = runtime.property(entry, "Formatter")) {
            info.name = text(formatter, "Name");
            info.description = text(formatter, "Description");
            info.assemblyPath = text(entry, "AssemblyPath");
            info.typeName = text(entry, "TypeName");
            info.fullTypeName = text(entry, "FullTypeName");
            info.type = type();
        }
        if (runtime.property(entry, "Extender")) {
            info.assemblyPath = text(entry, "AssemblyPath");
            info.typeName = text(entry, "TypeName");
            info.name = info.typeName;
            info.fullTypeName = text(entry, "FullTypeName");
            info.type = type();
        }
        if (tracing()) debugLog().writeMessage(u"Compiling -- found %s", info.name.c_str());
        if (MonoObject* sources = runtime.property(entry, "SourceFiles")) {
            MonoArray* files = asArray(sources);
            const uintptr_t n = mono_array_length(files);
            for (uintptr_t f = 0; f < n; ++f) info.sourceFiles.push_back(toText(element(files, f)));
        }
        list.push_back(std::move(info));
    }
    return list;
}

std::vector<MacroInfo> CsConnectorImpl::compileMacros(const std::u16string& code) {
    return guarded(u"compileMacros", std::vector<MacroInfo>{}, [&](MonoRuntime& runtime) {
        const std::u16string_view text(code.c_str());  // up to the first zero
        void* args[] = {runtime.string(text)};
        return makeMacros(runtime.invoke(runtime.loaderMethod("CompileFromMemory", 1), nullptr, args));
    });
}

std::vector<MacroInfo> CsConnectorImpl::compileMacros(const char16_t* path, bool debugInfo, bool loadSamples,
                                                      const char16_t* version) {
    return guarded(u"compileMacros", std::vector<MacroInfo>{}, [&](MonoRuntime& runtime) {
        mono_bool samples = loadSamples, debug = debugInfo;
        void* args[] = {runtime.string(path), &samples, &debug, runtime.string(version)};
        MonoObject* entries = runtime.invoke(runtime.loaderMethod("Init", 4), nullptr, args);
        if (tracing()) debugLog().writeMessage(u"Compiling %s", path ? path : u"");
        return makeMacros(entries);
    });
}

std::u16string CsConnectorImpl::getFrameworkInfo() {
    return guarded(u"getFrameworkInfo", std::u16string{}, [](MonoRuntime& runtime) {
        return toTextOrEmpty(runtime.invoke(runtime.loaderMethod("getFrameworks", 0), nullptr, nullptr));
    });
}

void CsConnectorImpl::clear() {
    guarded(u"clear", 0, [](MonoRuntime& runtime) {
        runtime.invoke(runtime.loaderMethod("Clear", 0), nullptr, nullptr);
        return 0;
    });
}

ErrorInfo CsConnectorImpl::executeMacro(const char16_t* name, bool runDebugger) {
    guarded(u"executeMacro", 0, [&](MonoRuntime& runtime) {
        mono_bool debugger = runDebugger;
        void* args[] = {runtime.string(name), &debugger};
        runtime.invoke(runtime.loaderMethod("ExecuteMacro", 2), nullptr, args);
        return 0;
    });
    return ErrorInfo{};
}

std::vector<vna::cs::LineFormatInfo> CsConnectorImpl::runFormatter(const char16_t* name,
                                                                   const char16_t* input, int32_t width) {
    return guarded(u"runFormatter", std::vector<vna::cs::LineFormatInfo>{}, [&](MonoRuntime& runtime) {
        void* args[] = {runtime.string(name), runtime.string(input), &width};
        return getLineFormatInfoArray(runtime.invoke(runtime.loaderMethod("runFormatter", 3), nullptr, args));
    });
}

std::vector<CompileErrorInfo> CsConnectorImpl::getErrors() {
    MonoRuntime& runtime = MonoRuntime::instance();
    if (!runtime.ready())
        return {CompileErrorInfo{runtime.error(), Orvik::fromUtf8(runtime.folder() + "/vncsdb.dll")}};
    return guarded(u"getErrors", std::vector<CompileErrorInfo>{}, [](MonoRuntime& rt) {
        std::vector<CompileErrorInfo> list;
        MonoObject* errors = rt.invoke(rt.loaderMethod("getErrors", 0), nullptr, nullptr);
        if (!errors) return list;
        MonoArray* array = asArray(errors);
        const uintptr_t count = mono_array_length(array);
        for (uintptr_t i = 0; i < count; ++i) {
            MonoObject* error = element(array, i);
            CompileErrorInfo info;
            info.message = toTextOrEmpty(rt.property(error, "Message"));
            info.sourceFile = toTextOrEmpty(rt.property(error, "SourceFile"));
            info.line = unboxed<int32_t>(rt.property(error, "Line"));
            info.column = unboxed<int32_t>(rt.property(error, "Column"));
            list.push_back(std::move(info));
        }
        return list;
    });
}

std::vector<MacroInfo> CsConnectorImpl::update() { return {}; }

// --- Views ----------------------------------------------------------------------------------

uint64_t CsConnectorImpl::connectView(uint64_t viewHandle, const char16_t* fileName,
                                      std::u16string& extenderName) {
    return guarded(u"connectView", uint64_t{0}, [&](MonoRuntime& runtime) -> uint64_t {
        void* args[] = {runtime.string(fileName)};
        MonoObject* extender = runtime.invoke(runtime.loaderMethod("getExtender", 1), nullptr, args);
        MonoClass* dispatcherClass = runtime.vunaClass("ViewEventDispatcher");
        if (!dispatcherClass) throw ManagedError(u"vncsdb lacks Vuna.ViewEventDispatcher", u"vncsload", u"");
        MonoObject* dispatcher = mono_object_new(runtime.domain(), dispatcherClass);
        mono_runtime_object_init(dispatcher);
        const auto old = m_views.find(viewHandle);
        if (old != m_views.end()) removeView(old);
        m_views.emplace(viewHandle, ManagedHandle(dispatcher));
        if (!extender) return 0;

        MonoClass* extenderClass = mono_object_get_class(extender);
        MonoClassField* nameField = mono_class_get_field_from_name(runtime.vunaClass("ViewExtender"), "Name");
        MonoObject* name =
            nameField ? mono_field_get_value_object(runtime.domain(), nameField, extender) : nullptr;
        extenderName = toTextOrEmpty(name);
        if (extenderName.empty()) {
            const char* typeName = mono_class_get_name(extenderClass);
            extenderName = Orvik::fromUtf8(typeName ? typeName : "");
        }
        auto make = [&](const char* className, void** ctorArgs, int argc) {
            MonoClass* klass = runtime.vunaClass(className);
            MonoObject* object = mono_object_new(runtime.domain(), klass);
            runtime.invoke(mono_class_get_method_from_name(klass, ".ctor", argc), object, ctorArgs);
            return object;
        };
        auto handle = static_cast<uintptr_t>(viewHandle);
        void* viewArgs[] = {&handle};
        MonoObject* view = make("View", viewArgs, 1);
        MonoObject* application = make("Application", nullptr, 0);
        MonoClass* base = runtime.vunaClass("ViewExtender");
        mono_field_set_value(extender, mono_class_get_field_from_name(base, "_View"), view);
        mono_field_set_value(extender, mono_class_get_field_from_name(base, "_Application"), application);
        void* connectArgs[] = {dispatcher};
        runtime.invoke(mono_class_get_method_from_name(base, "Connect", 1), extender, connectArgs);
        return viewHandle;
    });
}

void CsConnectorImpl::disconnectView(uint64_t viewHandle) {
    guarded(u"disconnectView", 0, [&](MonoRuntime&) {
        const auto found = m_views.find(viewHandle);
        if (found != m_views.end()) removeView(found);
        return 0;
    });
}

void CsConnectorImpl::removeView(std::map<uint64_t, ManagedHandle>::iterator entry) {
    if (m_running.count(entry->first)) m_retired.push_back(std::move(entry->second));
    m_views.erase(entry);
}

bool CsConnectorImpl::query(uint64_t handle, const char* name) {
    return guarded(u"has query", false, [&](MonoRuntime& runtime) {
        const auto found = m_views.find(handle);
        if (found == m_views.end()) return false;
        MonoObject* dispatcher = found->second.get();
        MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(dispatcher), name, 0);
        return unboxed<mono_bool>(runtime.invoke(method, dispatcher, nullptr)) != 0;
    });
}

template <class F>
bool CsConnectorImpl::trigger(uint64_t handle, ErrorStruct& err, F&& body) {
    return guarded(u"view event", false, [&](MonoRuntime& runtime) {
        const auto found = m_views.find(handle);
        if (found == m_views.end()) return false;
        struct Running {
            CsConnectorImpl& self;
            uint64_t handle;
            explicit Running(CsConnectorImpl& s, uint64_t h) : self(s), handle(h) {
                ++self.m_running[handle];
            }
            ~Running() {
                const auto count = self.m_running.find(handle);
                if (--count->second == 0) self.m_running.erase(count);
                if (self.m_running.empty()) self.m_retired.clear();
            }
        } running(*this, handle);
        try {
            body(runtime, found->second.get());
            return true;
        } catch (const ManagedError& e) {
            err.message = e.message();
            err.source = e.source();
            err.stackTrace = e.stackTrace();
            err.success = false;
        }
        return false;
    });
}

namespace {

MonoObject* callTrigger(MonoRuntime& runtime, MonoObject* dispatcher, const char* name, int argc,
                        void** args) {
    return runtime.invoke(mono_class_get_method_from_name(mono_object_get_class(dispatcher), name, argc),
                          dispatcher, args);
}

}  // namespace

std::vector<vna::cs::LineFormatInfo> CsConnectorImpl::firePopup(uint64_t viewHandle, const char16_t* content,
                                                                int64_t line, int32_t width) {
    return guarded(u"firePopup", std::vector<vna::cs::LineFormatInfo>{}, [&](MonoRuntime& runtime) {
        const auto found = m_views.find(viewHandle);
        if (found == m_views.end()) return std::vector<vna::cs::LineFormatInfo>{};
        void* args[] = {runtime.string(content), &line, &width};
        return getLineFormatInfoArray(
            callTrigger(runtime, found->second.get(), "TriggerDisplayPopup", 3, args));
    });
}

void CsConnectorImpl::OnOpen(uint64_t handle, ErrorStruct& err, const char16_t* FileName) {
    trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        void* args[] = {runtime.string(FileName)};
        callTrigger(runtime, dispatcher, "TriggerOnOpen", 1, args);
    });
}

std::vector<vna::cs::LineFormatInfo> CsConnectorImpl::DisplayPopup(uint64_t handle, ErrorStruct& err,
                                                                   const char16_t* LineContent, int64_t Line,
                                                                   int32_t Width) {
    std::vector<vna::cs::LineFormatInfo> lines;
    const bool done = trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        void* args[] = {runtime.string(LineContent), &Line, &Width};
        lines = getLineFormatInfoArray(callTrigger(runtime, dispatcher, "TriggerDisplayPopup", 3, args));
    });
    if (!done) lines.clear();
    return lines;
}

vna::cs::LineFormatInfo* CsConnectorImpl::DisplayLine(uint64_t handle, ErrorStruct& err,
                                                      const char16_t* LineContent, int64_t Line) {
    vna::cs::LineFormatInfo* record = nullptr;
    const bool done = trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        void* args[] = {runtime.string(LineContent), &Line};
        MonoObject* line = callTrigger(runtime, dispatcher, "TriggerDisplayLine", 2, args);
        record = new vna::cs::LineFormatInfo;
        *record = getLineFormatInfo(line);
    });
    if (!done) {
        // The record already made goes before the default is returned.
        delete record;
        return nullptr;
    }
    return record;
}

bool CsConnectorImpl::OnClose(uint64_t handle, ErrorStruct& err) {
    bool answer = true;
    const bool done = trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        answer = unboxed<mono_bool>(callTrigger(runtime, dispatcher, "TriggerOnClose", 0, nullptr)) != 0;
    });
    return done ? answer : true;
}

void CsConnectorImpl::OnExpressionTrigger(uint64_t handle, ErrorStruct& err, int64_t Offset) {
    trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        void* args[] = {&Offset};
        callTrigger(runtime, dispatcher, "TriggerOnExpressionTrigger", 1, args);
    });
}

void CsConnectorImpl::OnFileChange(uint64_t handle, ErrorStruct& err) {
    trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        callTrigger(runtime, dispatcher, "TriggerOnFileChange", 0, nullptr);
    });
}

void CsConnectorImpl::OnFileReload(uint64_t handle, ErrorStruct& err) {
    trigger(handle, err, [&](MonoRuntime& runtime, MonoObject* dispatcher) {
        callTrigger(runtime, dispatcher, "TriggerOnFileReload", 0, nullptr);
    });
}

bool CsConnectorImpl::hasOnOpenHandler(uint64_t handle) { return query(handle, "hasOnOpenHandler"); }
bool CsConnectorImpl::hasDisplayPopupHandler(uint64_t handle) {
    return query(handle, "hasDisplayPopupHandler");
}
bool CsConnectorImpl::hasDisplayLineHandler(uint64_t handle) {
    return query(handle, "hasDisplayLineHandler");
}
bool CsConnectorImpl::hasOnCloseHandler(uint64_t handle) { return query(handle, "hasOnCloseHandler"); }
bool CsConnectorImpl::hasOnExpressionTriggerHandler(uint64_t handle) {
    return query(handle, "hasOnExpressionTriggerHandler");
}
bool CsConnectorImpl::hasOnFileChangeHandler(uint64_t handle) {
    return query(handle, "hasOnFileChangeHandler");
}
bool CsConnectorImpl::hasOnFileReloadHandler(uint64_t handle) {
    return query(handle, "hasOnFileReloadHandler");
}

}  // namespace vncsload
