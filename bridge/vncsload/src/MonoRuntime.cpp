#include "MonoRuntime.h"

#include <dlfcn.h>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

// Debian's headers lack mono-threads-api.h; the library exports these.
extern "C" {
void* mono_threads_enter_gc_unsafe_region(void** stackdata);
void mono_threads_exit_gc_unsafe_region(void* cookie, void** stackdata);
}

namespace vncsload {

namespace {

// Written by vncsdb through the internal call Vuna.Native::DebugLog.
void debugLog(int32_t level, MonoString* text) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() < level) return;
    const std::u16string message = toTextOrEmpty(reinterpret_cast<MonoObject*>(text));
    log.writeMessage(static_cast<Orvik::eMessageLevel>(level), u"%s", message.c_str());
}

}  // namespace

ManagedError::ManagedError(std::u16string message, std::u16string source, std::u16string stackTrace)
    : std::runtime_error(Orvik::toUtf8(message)),
      m_message(std::move(message)),
      m_source(std::move(source)),
      m_stackTrace(std::move(stackTrace)) {}

GcUnsafeScope::GcUnsafeScope() { m_cookie = mono_threads_enter_gc_unsafe_region(&m_stackData); }
GcUnsafeScope::~GcUnsafeScope() { mono_threads_exit_gc_unsafe_region(m_cookie, &m_stackData); }

ManagedHandle::ManagedHandle(MonoObject* object) : m_handle(object ? mono_gchandle_new(object, 0) : 0) {}

ManagedHandle& ManagedHandle::operator=(ManagedHandle&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, 0);
    }
    return *this;
}

MonoObject* ManagedHandle::get() const { return m_handle ? mono_gchandle_get_target(m_handle) : nullptr; }

void ManagedHandle::reset() {
    if (!m_handle) return;
    const uint32_t handle = std::exchange(m_handle, 0);
    if (MonoObject* object = mono_gchandle_get_target(handle)) {
        MonoClass* disposable = mono_class_from_name(mono_get_corlib(), "System", "IDisposable");
        MonoMethod* dispose =
            disposable ? mono_class_get_method_from_name(disposable, "Dispose", 0) : nullptr;
        if (dispose && mono_object_isinst(object, disposable)) {
            MonoObject* exception = nullptr;
            mono_runtime_invoke(mono_object_get_virtual_method(object, dispose), object, nullptr, &exception);
            if (exception) {
                Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError, u"Dispose failed: %s",
                                                                  errorOf(exception).message().c_str());
            }
        }
    }
    mono_gchandle_free(handle);
}

MonoRuntime& MonoRuntime::instance() {
    // Started once per process and never shut down: Mono cannot start again after cleanup.
    static MonoRuntime* runtime = new MonoRuntime;
    return *runtime;
}

MonoRuntime::MonoRuntime() {
    // vuna opens this library RTLD_LOCAL; Mono's native helper resolves mono_* from the global
    // scope, without which System.IO fails in every macro.
    dlopen("libmonosgen-2.0.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&debugLog), &self) && self.dli_fname) {
        const std::string path = self.dli_fname;
        const std::size_t slash = path.rfind('/');
        m_folder = slash == std::string::npos ? "." : path.substr(0, slash);
    }
    mono_set_dirs(VNCSLOAD_MONO_LIBDIR, VNCSLOAD_MONO_CONFDIR);
    mono_config_parse(nullptr);
    // Mono shares the libvncsappc that vuna loaded, wherever vncsdb.dll lies.
    const std::string bridge = m_folder + "/libvncsappc.so";
    mono_dllmap_insert(nullptr, "vncsappc", nullptr, bridge.c_str(), nullptr);
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    m_domain = mono_jit_init_version("vuna", "v4.0.30319");
    mono_add_internal_call("Vuna.Native::DebugLog", reinterpret_cast<const void*>(&debugLog));
    loadLibrary();
}

void MonoRuntime::loadLibrary() {
    const std::string path = m_folder + "/vncsdb.dll";
    MonoAssembly* assembly = m_domain ? mono_domain_assembly_open(m_domain, path.c_str()) : nullptr;
    m_image = assembly ? mono_assembly_get_image(assembly) : nullptr;
    m_loader = m_image ? mono_class_from_name(m_image, "Vuna", "MacroLoader") : nullptr;
    if (!m_loader) {
        m_error = u"The managed macro library " + Orvik::fromUtf8(path) + u" could not be loaded";
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError, u"%s", m_error.c_str());
        return;
    }
    // Compiler output and temporary assemblies go to our temporary folder.
    if (MonoMethod* setup = loaderMethod("Setup", 1)) {
        GcUnsafeScope scope;
        FileSystem::checkTempFolder();
        void* args[] = {string(FileSystem::getTempFolder())};
        try {
            invoke(setup, nullptr, args);
        } catch (const ManagedError& e) {
            Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError, u"%s", e.message().c_str());
        }
    }
}

MonoMethod* MonoRuntime::loaderMethod(const char* name, int arguments) {
    if (!m_loader) return nullptr;
    const auto key = std::make_pair(std::string(name), arguments);
    auto found = m_loaderMethods.find(key);
    if (found == m_loaderMethods.end()) {
        found =
            m_loaderMethods.emplace(key, mono_class_get_method_from_name(m_loader, name, arguments)).first;
    }
    return found->second;
}

MonoClass* MonoRuntime::vunaClass(const char* name) const {
    return m_image ? mono_class_from_name(m_image, "Vuna", name) : nullptr;
}

MonoObject* MonoRuntime::invoke(MonoMethod* method, MonoObject* obj, void** args) const {
    if (!method) throw ManagedError(u"The managed library lacks a method", u"vncsload", u"");
    if (obj) method = mono_object_get_virtual_method(obj, method);
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, obj, args, &exception);
    if (exception) throw errorOf(exception);
    return result;
}

MonoObject* MonoRuntime::property(MonoObject* obj, const char* name) {
    if (!obj) return nullptr;
    MonoClass* klass = mono_object_get_class(obj);
    const auto key = std::make_pair(klass, std::string(name));
    auto found = m_getters.find(key);
    if (found == m_getters.end()) {
        MonoProperty* property = mono_class_get_property_from_name(klass, name);
        found = m_getters.emplace(key, property ? mono_property_get_get_method(property) : nullptr).first;
    }
    if (!found->second) return nullptr;
    return invoke(found->second, obj, nullptr);
}

MonoString* MonoRuntime::string(const std::u16string_view text) const {
    return mono_string_new_utf16(m_domain, reinterpret_cast<const mono_unichar2*>(text.data()),
                                 static_cast<int32_t>(text.size()));
}

MonoString* MonoRuntime::string(const char16_t* text) const {
    return string(std::u16string_view(text ? text : u""));
}

std::u16string toText(MonoObject* text) {
    if (!text) throw ManagedError(u"Value cannot be null.", u"vncsload", u"");
    auto* s = reinterpret_cast<MonoString*>(text);
    return {reinterpret_cast<const char16_t*>(mono_string_chars(s)),
            static_cast<std::size_t>(mono_string_length(s))};
}

std::u16string toTextOrEmpty(MonoObject* text) { return text ? toText(text) : std::u16string(); }

ManagedError errorOf(MonoObject* exception) {
    // Reading the texts may throw again; what cannot be read stays empty.
    auto read = [exception](const char* name) -> std::u16string {
        MonoClass* klass = mono_object_get_class(exception);
        MonoProperty* property = mono_class_get_property_from_name(klass, name);
        if (!property) return {};
        MonoObject* inner = nullptr;
        MonoObject* value = mono_property_get_value(property, exception, nullptr, &inner);
        return inner ? std::u16string() : toTextOrEmpty(value);
    };
    return ManagedError(read("Message"), read("Source"), read("StackTrace"));
}

}  // namespace vncsload
