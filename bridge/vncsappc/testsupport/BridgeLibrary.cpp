/*
 * Opens a shared library for the lifetime of one object; after a failed open, lookups give null
 * and the loader's message is kept.
 */
#include "BridgeLibrary.h"

#include <dlfcn.h>

namespace vncsappc::fakes {

BridgeLibrary::BridgeLibrary(const std::string& path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!m_handle) m_error = dlerror();
}

BridgeLibrary::~BridgeLibrary() {
    if (m_handle) dlclose(m_handle);
}

void* BridgeLibrary::find(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

}  // namespace vncsappc::fakes
