#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orvik/TextConvert.h"
#include "vncsload/CsConnector.h"

namespace vuna::macrotest {

// A folder of its own under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vuna-macros-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = std::filesystem::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::u16string Wide(const std::string& relative = {}) const {
        return Orvik::fromUtf8((relative.empty() ? m_path : m_path / relative).string());
    }
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = m_path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    std::filesystem::path Folder(const std::string& relative) const {
        std::filesystem::create_directories(m_path / relative);
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

// A copy of the stub libraries in a folder of its own: each copy is a library of its own, loaded
// afresh by the bridge that is pointed at it.
inline void CopyStub(const std::filesystem::path& folder, const char* name) {
    std::filesystem::copy_file(std::filesystem::path(VUNA_STUB_LIBRARIES) / name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The connector libvncsload's stub hands out; each compile answers with what its folder is given.
class FakeConnector : public CsConnector {
public:
    struct Answer {
        std::vector<MacroInfo> macros;
        std::vector<CompileErrorInfo> errors;
    };
    std::vector<MacroInfo> compileMacros(const std::u16string&) override { return {}; }
    std::vector<MacroInfo> compileMacros(const char16_t* path, bool, bool loadSamples,
                                         const char16_t* version) override {
        compiled.emplace_back(path);
        lastLoadSamples = loadSamples;
        lastVersion = version;
        const auto it = answers.find(path);
        pendingErrors = it == answers.end() ? std::vector<CompileErrorInfo>{} : it->second.errors;
        return it == answers.end() ? std::vector<MacroInfo>{} : it->second.macros;
    }
    std::u16string getFrameworkInfo() override { return u"Fake framework"; }
    void clear() override { ++clears; }
    uint64_t connectView(uint64_t viewHandle, const char16_t*, std::u16string&) override {
        return viewHandle;
    }
    void disconnectView(uint64_t) override {}
    ErrorInfo executeMacro(const char16_t* name, bool) override {
        executed.emplace_back(name);
        return {};
    }
    std::vector<vna::cs::LineFormatInfo> runFormatter(const char16_t* name, const char16_t* input,
                                                      int32_t) override {
        return {{std::u16string(name) + u":" + input, {}}, {u"second", {{1, 2, 0, 3}}}};
    }
    std::vector<CompileErrorInfo> getErrors() override { return pendingErrors; }
    std::vector<vna::cs::LineFormatInfo> firePopup(uint64_t, const char16_t*, int64_t, int32_t) override {
        ++popups;
        return {};
    }
    void OnOpen(uint64_t, ErrorStruct&, const char16_t*) override {}
    bool hasOnOpenHandler(uint64_t) override { return false; }
    std::vector<vna::cs::LineFormatInfo> DisplayPopup(uint64_t, ErrorStruct&, const char16_t*, int64_t,
                                                      int32_t) override {
        return {};
    }
    bool hasDisplayPopupHandler(uint64_t) override { return false; }
    vna::cs::LineFormatInfo* DisplayLine(uint64_t, ErrorStruct&, const char16_t*, int64_t) override {
        return nullptr;
    }
    bool hasDisplayLineHandler(uint64_t) override { return true; }
    bool OnClose(uint64_t, ErrorStruct&) override { return false; }
    bool hasOnCloseHandler(uint64_t) override { return false; }
    void OnExpressionTrigger(uint64_t, ErrorStruct&, int64_t) override {}
    bool hasOnExpressionTriggerHandler(uint64_t) override { return false; }
    void OnFileChange(uint64_t, ErrorStruct&) override {}
    bool hasOnFileChangeHandler(uint64_t) override { return false; }
    void OnFileReload(uint64_t, ErrorStruct&) override {}
    bool hasOnFileReloadHandler(uint64_t) override { return false; }
    std::vector<MacroInfo> update() override { return {}; }

    std::map<std::u16string, Answer> answers;
    std::vector<std::u16string> compiled;
    std::vector<std::u16string> executed;
    std::vector<CompileErrorInfo> pendingErrors;
    std::u16string lastVersion;
    bool lastLoadSamples = false;
    int clears = 0;
    int popups = 0;
};

// What the stubs report to the test program.
struct StubCalls {
    struct Registration {
        void* application;
        void* creator;
        uint8_t* stop;
        uint8_t* logging;
        uint8_t* inCall;
    };
    std::vector<Registration> registrations;
    int connectorRequests = 0;
    FakeConnector* connector = nullptr;
    static StubCalls& Get() {
        static StubCalls calls;
        return calls;
    }
};

inline MacroInfo DotNetEntry(std::u16string name, int32_t kind, std::u16string className,
                             std::vector<std::u16string> files = {}) {
    MacroInfo info;
    info.name = std::move(name);
    info.type = kind;
    info.typeName = std::move(className);
    info.sourceFiles = std::move(files);
    return info;
}

}  // namespace vuna::macrotest
