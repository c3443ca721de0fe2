#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include <mono/metadata/object.h>

namespace vncsload {

// A managed exception or a failed conversion, carried through native code as data.
class ManagedError : public std::runtime_error {
public:
    ManagedError(std::u16string message, std::u16string source, std::u16string stackTrace);
    const std::u16string& message() const { return m_message; }
    const std::u16string& source() const { return m_source; }
    const std::u16string& stackTrace() const { return m_stackTrace; }

private:
    std::u16string m_message;
    std::u16string m_source;
    std::u16string m_stackTrace;
};

// Keeps the collector away while native code holds managed pointers: every connector operation
// runs inside one, because a collection inside a runtime call from a thread in the blocking state
// aborts the process.
class GcUnsafeScope {
public:
    GcUnsafeScope();
    ~GcUnsafeScope();
    GcUnsafeScope(const GcUnsafeScope&) = delete;
    GcUnsafeScope& operator=(const GcUnsafeScope&) = delete;

private:
    void* m_cookie = nullptr;
    void* m_stackData = nullptr;
};

// A managed object held from native memory. Reset disposes it (where it is IDisposable) and frees
// the handle.
class ManagedHandle {
public:
    ManagedHandle() = default;
    explicit ManagedHandle(MonoObject* object);
    ~ManagedHandle() { reset(); }
    ManagedHandle(ManagedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, 0)) {}
    ManagedHandle& operator=(ManagedHandle&& other) noexcept;
    ManagedHandle(const ManagedHandle&) = delete;
    ManagedHandle& operator=(const ManagedHandle&) = delete;

    MonoObject* get() const;
    explicit operator bool() const { return m_handle != 0; }
    void reset();

private:
    uint32_t m_handle = 0;
};

// The one Mono runtime of the process with vncsdb loaded from beside this library.
class MonoRuntime {
public:
    static MonoRuntime& instance();

    // False when vncsdb could not be loaded; error() says why.
    bool ready() const { return m_loader != nullptr; }
    const std::u16string& error() const { return m_error; }
    const std::string& folder() const { return m_folder; }

    // A static of Vuna.MacroLoader; null when vncsdb lacks it.
    MonoMethod* loaderMethod(const char* name, int arguments);
    MonoClass* vunaClass(const char* name) const;

    // Runs a method; a managed exception becomes a ManagedError. Virtual methods dispatch on obj.
    MonoObject* invoke(MonoMethod* method, MonoObject* obj, void** args) const;
    // A property of an object, null when the object is null or lacks it.
    MonoObject* property(MonoObject* obj, const char* name);
    MonoString* string(const std::u16string_view text) const;
    MonoString* string(const char16_t* text) const;
    MonoDomain* domain() const { return m_domain; }

    MonoRuntime(const MonoRuntime&) = delete;
    MonoRuntime& operator=(const MonoRuntime&) = delete;

private:
    MonoRuntime();
    void loadLibrary();

    MonoDomain* m_domain = nullptr;
    MonoImage* m_image = nullptr;
    MonoClass* m_loader = nullptr;
    std::string m_folder;
    std::u16string m_error;
    std::map<std::pair<std::string, int>, MonoMethod*> m_loaderMethods;
    std::map<std::pair<MonoClass*, std::string>, MonoMethod*> m_getters;
};

// A managed text as UTF-16; a missing text fails the conversion.
std::u16string toText(MonoObject* text);
// The text, or empty where it is missing.
std::u16string toTextOrEmpty(MonoObject* text);
// The value of a boxed number, or 0 where it is missing.
template <class T>
T unboxed(MonoObject* boxed) {
    return boxed ? *static_cast<T*>(mono_object_unbox(boxed)) : T{};
}
// The error that a managed exception object carries.
ManagedError errorOf(MonoObject* exception);

}  // namespace vncsload
