/*
 * Loads the connector library into the test process with dlopen and hands tests the connector that
 * its exported GetCsConnector returns, along with helpers that copy the library, register an
 * application with the bridge and keep temporary files. The handle and path of the loaded library
 * are file-level state, set by the first successful open and kept from then on. Every later open
 * must therefore give the same path, or it fails.
 */
#include "ConnectorHost.h"

#include <dlfcn.h>
#include <unistd.h>

#include <fstream>

#include "orvik/TextConvert.h"

namespace vncsload::testing {

namespace {

void* g_library = nullptr;
std::string g_path;

}  // namespace

CsConnector* ConnectorHost::open(const std::string& path) {
    // Paths are compared as text, so another spelling of the same file is refused too.
    if (g_library && g_path != path) {
        ADD_FAILURE() << "another libvncsload is loaded in this process: run the test alone";
        return nullptr;
    }
    if (!g_library) {
        g_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!g_library) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        g_path = path;
    }
    auto get = reinterpret_cast<GetCsConnectorFunction>(dlsym(g_library, "GetCsConnector"));
    if (!get) {
        ADD_FAILURE() << "GetCsConnector is not exported";
        return nullptr;
    }
    return get();
}

void* ConnectorHost::handle() { return g_library; }

std::string ConnectorHost::copyLibrary(const std::filesystem::path& folder, const std::string& vncsdb) {
    namespace fs = std::filesystem;
    const fs::path library = VNCSLOAD_LIBRARY;
    fs::copy_file(library, folder / library.filename());
    if (!vncsdb.empty()) fs::copy_file(vncsdb, folder / "vncsdb.dll");
    return (folder / library.filename()).string();
}

bool ConnectorHost::registerApplication(vna::Application* application) {
    // registerApp gets the addresses of these bytes, so they are static and outlive the call.
    static uint8_t stop = 0, trace = 0, inCall = 0;
    static void* bridge = dlopen(VNCSAPPC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    using Register = void(vna::Application*, vna::Creator*, uint8_t*, uint8_t*, uint8_t*);
    auto* registerApp = bridge ? reinterpret_cast<Register*>(dlsym(bridge, "registerApp")) : nullptr;
    if (!registerApp) {
        ADD_FAILURE() << "libvncsappc: " << (bridge ? "no registerApp" : dlerror());
        return false;
    }
    registerApp(application, nullptr, &stop, &trace, &inCall);
    return true;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vncsload_test_XXXXXX").string();
    // mkdtemp writes the real name over the X letters in place; on failure m_path stays empty and
    // the destructor removes nothing.
    if (mkdtemp(pattern.data())) m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports file errors without throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string utf8(const std::u16string& text) { return Orvik::toUtf8(text); }

}  // namespace vncsload::testing
