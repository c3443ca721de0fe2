/*
 * Holds one dlopen handle: check loaded(), then fetch functions by name, which stay valid only
 * while the object lives.
 */
#pragma once

#include <string>

namespace vncsappc::fakes {

// libvncsappc opened with dlopen, as the program opens it.
class BridgeLibrary {
public:
    explicit BridgeLibrary(const std::string& path);
    ~BridgeLibrary();
    // A copy would close the same handle twice.
    BridgeLibrary(const BridgeLibrary&) = delete;
    BridgeLibrary& operator=(const BridgeLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    const std::string& error() const { return m_error; }
    void* find(const char* name) const;
    template <class F>
    F* symbol(const char* name) const {
        // F must match the function's real signature.
        return reinterpret_cast<F*>(find(name));
    }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace vncsappc::fakes
