#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "vncsload/CsConnector.h"

namespace vna {
class Application;
class Creator;
}  // namespace vna

namespace vncsload::testing {

// libvncsload opened RTLD_LOCAL as vuna opens it, once per process: Mono starts only once, so a
// test that needs another copy of the library runs in a process of its own (as ctest runs them).
class ConnectorHost {
public:
    // Opens the library at path (the built one by default); null with a failure when that is not
    // possible in this process.
    static CsConnector* open(const std::string& path = VNCSLOAD_LIBRARY);
    static void* handle();
    // The library and what it needs beside it, copied into a folder of its own, with the given
    // vncsdb.dll (none for an empty text). Gives the copied library's path.
    static std::string copyLibrary(const std::filesystem::path& folder, const std::string& vncsdb);
    // Opens the built libvncsappc (before the connector, as vuna does) and registers the
    // application with it; the fakes then answer the managed code's calls.
    static bool registerApplication(vna::Application* application);
};

// A folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // Writes a file below the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

std::string utf8(const std::u16string& text);

}  // namespace vncsload::testing
