#pragma once

#include <utility>

namespace plat::aut {

// An owning reference to an intrusively counted object (AddRef/Release).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null reference reads as one
    // Takes a new reference.
    explicit Ref(T* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }
    // Takes over the reference the caller holds.
    static Ref Adopt(T* object) {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: upcasts
    Ref& operator=(Ref other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { reset(); }

    void reset() {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(m_object, nullptr); }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace plat::aut
