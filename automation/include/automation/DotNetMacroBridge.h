#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvik/MonitoredFolder.h"
#include "vncsload/CsConnector.h"

namespace vna {
class Application;
class Creator;
}  // namespace vna

namespace vuna {

inline constexpr char16_t kAppLibraryName[] = u"libvncsappc.so";
inline constexpr char16_t kLoaderLibraryName[] = u"libvncsload.so";
inline constexpr char16_t kSourcePattern[] = u"*.cs;References.txt";

// Binds the two .NET libraries at run time (by absolute path from the program's library folder,
// never through the search path) and forwards the program's requests to the connector that
// libvncsload hands out. The libraries stay loaded for the life of the process. User-interface
// thread only.
class DotNetMacroBridge {
public:
    // libraryFolder: where both libraries are looked for (the program's library folder); empty:
    // nothing is ever loaded.
    explicit DotNetMacroBridge(std::u16string libraryFolder = {});
    DotNetMacroBridge(const DotNetMacroBridge&) = delete;
    DotNetMacroBridge& operator=(const DotNetMacroBridge&) = delete;

    // Stores the objects, loads what is not loaded yet (registerApp on the first load of
    // libvncsappc, GetCsConnector on the first load of libvncsload). False when libvncsload or
    // libvncsappc is not loaded.
    bool Load(vna::Application* application, vna::Creator* creator);
    // Hands the stored objects to libvncsappc again; nothing when it is not loaded.
    void Register();
    // Hands libvncsappc null objects: what it was given is about to go.
    void Unregister();
    // Has the connector compile every folder; without connector the folders are still stored and
    // the result is empty. optionA and optionB go unchanged to each compile.
    std::vector<MacroInfo> Compile(const std::vector<std::u16string>& folders, bool optionA, bool optionB);
    // A subfolder appeared or vanished, or a watched source changed, since the last Compile.
    bool HaveSourcesChanged();
    std::u16string GetFrameworkInfo();

    const std::vector<CompileErrorInfo>& CompileErrors() const { return m_compileErrors; }
    const std::set<std::u16string>& SourceFiles() const { return m_sourceFiles; }
    const std::vector<std::u16string>& MacroFolders() const { return m_macroFolders; }
    const std::set<std::u16string>& FolderSet() const { return m_folderSet; }
    const std::u16string& HostText() const { return m_hostText; }
    CsConnector* Connector() const { return m_connector; }
    bool AppModuleLoaded() const { return m_appModule != nullptr; }
    bool LoaderModuleLoaded() const { return m_loaderModule != nullptr; }

    // The forwarders; each gives its result without connector when none is bound.
    uint64_t ConnectView(uint64_t viewObject, const std::u16string& fileName, std::u16string& extenderName);
    uint64_t DisconnectView(uint64_t connectionId);
    void ExecuteMacro(const std::u16string& name, bool flag);
    std::vector<vna::cs::LineFormatInfo> RunFormatter(const std::u16string& name, const std::u16string& input,
                                                      int32_t width);
    vna::cs::LineFormatInfo* DisplayLine(uint64_t connectionId, ErrorStruct& error,
                                         const std::u16string& text, int64_t line);
    std::vector<vna::cs::LineFormatInfo> DisplayPopup(uint64_t connectionId, ErrorStruct& error,
                                                      const std::u16string& text, int64_t line,
                                                      int32_t width);
    bool OnClose(uint64_t connectionId, ErrorStruct& error);
    void OnExpressionTrigger(uint64_t connectionId, ErrorStruct& error, int64_t offset);
    void OnFileChange(uint64_t connectionId, ErrorStruct& error);
    void OnFileReload(uint64_t connectionId, ErrorStruct& error);
    void OnOpen(uint64_t connectionId, ErrorStruct& error, const std::u16string& fileName);
    // The handler kinds in the order the view asks them: OnOpen, DisplayPopup, DisplayLine,
    // OnClose, OnExpressionTrigger, OnFileChange, OnFileReload.
    bool HasHandler(uint64_t connectionId, int32_t handler);

private:
    void* OpenLibrary(const char16_t* name);

    std::vector<CompileErrorInfo> m_compileErrors;
    std::u16string m_hostText;
    std::set<std::u16string> m_sourceFiles;
    std::vector<std::u16string> m_macroFolders;
    std::set<std::u16string> m_folderSet;
    // By pattern path: one monitored folder per subfolder.
    std::map<std::u16string, MonitoredFolder> m_watchedFolders;
    vna::Application* m_application = nullptr;
    vna::Creator* m_creator = nullptr;
    CsConnector* m_connector = nullptr;
    void* m_appModule = nullptr;
    void* m_loaderModule = nullptr;
    std::u16string m_libraryFolder;
};

}  // namespace vuna
