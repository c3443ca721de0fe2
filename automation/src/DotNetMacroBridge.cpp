/*
 * Opens two shared libraries from one folder and passes macro work on to them. The app library
 * receives the application and creator pointers with the addresses of three flag bytes; the loader
 * library hands out the connector, which compiles and runs macros and takes the view events. Load
 * has to obtain that connector first: without it the forwarding calls do nothing and return a
 * fixed fallback. Compile also records the subfolders and watch patterns which HaveSourcesChanged
 * later holds against the disk.
 */
#include "automation/DotNetMacroBridge.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "automation/MacroFlags.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileFind.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

using RegisterAppFunction = void (*)(vna::Application*, vna::Creator*, uint8_t* stop, uint8_t* logging,
                                     uint8_t* callInProgress);

Orvik::DebugMessenger& Log() { return Orvik::DebugMessenger::getInstance(); }

// The three flags are single lock-free bytes (MacroFlags.h): the library reads them as such.
uint8_t* FlagByte(std::atomic<bool>& flag) { return reinterpret_cast<uint8_t*>(&flag); }

// The symbol is looked up at each call, and a library that lacks it is passed over silently. The
// flags go as addresses, not values, so a later change to one needs no second call.
void CallRegisterApp(void* module, vna::Application* application, vna::Creator* creator) {
    auto* registerApp = reinterpret_cast<RegisterAppFunction>(dlsym(module, "registerApp"));
    if (!registerApp) return;
    registerApp(application, creator, FlagByte(MacroFlags::Stop()), FlagByte(MacroFlags::Logging()),
                FlagByte(MacroFlags::CallInProgress()));
}

// Adds the slash only where it is missing: "/a" and "/a/" with "b" both give "/a/b". An empty
// folder gives the bare name, not a path from the root.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = folder;
    if (!path.empty() && path.back() != u'/') path += u'/';
    path += name;
    return path;
}

// Names a folder by what it is on disk, not by the path that led there. Inode numbers are unique
// only within one device, so both fields take part in the order std::set needs.
struct FileKey {
    dev_t device;
    ino_t inode;
    bool operator<(const FileKey& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// Depth first; a folder reached again through a link (a loop, or two links to one folder) is
// neither added nor walked twice.
void CollectSubfolders(const std::u16string& folder, std::set<FileKey>& seen, std::set<std::u16string>& out) {
    Orvik::FileFind find;
    find.findDirectories(JoinPath(folder, u"*.*"), false, nullptr);
    for (uint64_t i = 0; i < find.size(); ++i) {
        const std::u16string path = find.path(i);
        struct stat info {};
        // stat follows links, so a link to a folder passes as a folder and yields the key of its
        // target. An entry that has vanished or is no folder is skipped.
        if (stat(Orvik::toUtf8(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        // The key is recorded before the recursion below; this is what ends a loop of links.
        if (!seen.insert({info.st_dev, info.st_ino}).second) continue;
        out.insert(path);
        CollectSubfolders(path, seen, out);
    }
}

// The given folders are marked as seen but not added themselves, so a link that leads back to one
// is not followed. One seen set serves the whole list: a subfolder reachable from two of the
// folders appears once, under the path found first.
std::set<std::u16string> CollectSubfolders(const std::vector<std::u16string>& folders) {
    std::set<std::u16string> out;
    std::set<FileKey> seen;
    for (const std::u16string& folder : folders) {
        struct stat info {};
        if (stat(Orvik::toUtf8(folder).c_str(), &info) == 0) seen.insert({info.st_dev, info.st_ino});
        CollectSubfolders(folder, seen, out);
    }
    return out;
}

}  // namespace

DotNetMacroBridge::DotNetMacroBridge(std::u16string libraryFolder)
    : m_libraryFolder(std::move(libraryFolder)) {}

void* DotNetMacroBridge::OpenLibrary(const char16_t* name) {
    if (m_libraryFolder.empty()) return nullptr;
    // By absolute path only, and only a regular file of root or of this user: a library planted
    // by someone else would run as this user.
    const std::string path = Orvik::toUtf8(JoinPath(m_libraryFolder, name));
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (info.st_uid != 0 && info.st_uid != geteuid()) return nullptr;
    // RTLD_NOW makes a library with unresolved functions fail here instead of at some later call,
    // and RTLD_LOCAL keeps its symbols from being used to resolve those of other libraries.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// May be called again: pointers and host text are replaced each time, while a library already open
// is kept and not registered anew; Register does that. The result is true only when both libraries
// are open, so a missing loader gives false even if the app library was found.
bool DotNetMacroBridge::Load(vna::Application* application, vna::Creator* creator) {
    m_application = application;
    m_creator = creator;
    m_hostText = FileSystem::getModuleInfo(nullptr).versionText + u" : x64";
    if (!m_appModule) {
        m_appModule = OpenLibrary(kAppLibraryName);
        if (Log().getLevel() > 2) Log().writeMessage(Orvik::eLevelDebug, u"AppModule = %p", m_appModule);
        if (m_appModule) CallRegisterApp(m_appModule, m_application, m_creator);
    }
    if (!m_loaderModule) {
        m_loaderModule = OpenLibrary(kLoaderLibraryName);
        if (Log().getLevel() > 2)
            Log().writeMessage(Orvik::eLevelDebug, u"LoaderModule = %p", m_loaderModule);
        if (!m_loaderModule) return false;
        if (auto* get = reinterpret_cast<GetCsConnectorFunction>(dlsym(m_loaderModule, "GetCsConnector")))
            m_connector = get();
    }
    return m_appModule != nullptr;
}

// Passes on the pointers stored by the last Load. After Unregister these are null until Load is
// called again.
void DotNetMacroBridge::Register() {
    if (m_appModule) CallRegisterApp(m_appModule, m_application, m_creator);
}

// Registers null pointers in place of the old ones, so that the app library can let go of them.
// The library itself stays open.
void DotNetMacroBridge::Unregister() {
    m_application = nullptr;
    m_creator = nullptr;
    if (m_appModule) CallRegisterApp(m_appModule, nullptr, nullptr);
}

// Replaces the outcome of the previous run; macros and errors of the folders are joined in the
// order of the folders. Without a connector it still stores the folders and empties the error
// list, then returns no macros.
std::vector<MacroInfo> DotNetMacroBridge::Compile(const std::vector<std::u16string>& folders, bool optionA,
                                                  bool optionB) {
    m_macroFolders = folders;
    m_compileErrors.clear();
    std::vector<MacroInfo> result;
    if (!m_connector) return result;
    m_watchedFolders.clear();
    m_folderSet.clear();
    m_connector->clear();
    for (const std::u16string& folder : folders) {
        if (Log().getLevel() > 2) Log().writeMessage(Orvik::eLevelDebug, u"Loading macros from %s", folder);
        std::vector<MacroInfo> macros =
            m_connector->compileMacros(folder.c_str(), optionB, optionA, m_hostText.c_str());
        // Fetched after each folder and appended, so the final list covers the whole run.
        std::vector<CompileErrorInfo> errors = m_connector->getErrors();
        result.insert(result.end(), macros.begin(), macros.end());
        m_compileErrors.insert(m_compileErrors.end(), errors.begin(), errors.end());
        // Lists what lies below the folder, not the folder itself; watches and source files
        // therefore come from subfolders.
        const std::set<std::u16string> subfolders = CollectSubfolders({folder});
        m_folderSet.insert(subfolders.begin(), subfolders.end());
        for (const std::u16string& sub : subfolders) {
            const std::u16string pattern = JoinPath(sub, kSourcePattern);
            // Two macro folders can share a subfolder. try_emplace then leaves the existing watch,
            // with the state it has, untouched.
            m_watchedFolders.try_emplace(pattern, pattern);
        }
        // Built anew from the subfolders gathered so far, so after the last folder it holds the
        // sources of them all.
        m_sourceFiles.clear();
        for (const std::u16string& sub : m_folderSet) {
            Orvik::FileFind find;
            find.findFiles(sub, u"*.cs", false, nullptr, false);
            for (uint64_t i = 0; i < find.size(); ++i) m_sourceFiles.insert(find.path(i));
        }
    }
    return result;
}

bool DotNetMacroBridge::HaveSourcesChanged() {
    // Catches subfolders added or removed since Compile, which no existing watch would cover. This
    // answer comes before the watches are asked and stays true until Compile stores a new set.
    if (CollectSubfolders(m_macroFolders) != m_folderSet) return true;
    // Each watched folder is asked, so that every one takes in its own change.
    bool changed = false;
    for (auto& [pattern, watched] : m_watchedFolders)
        if (watched.checkChange() & eChanged) changed = true;
    return changed;
}

std::u16string DotNetMacroBridge::GetFrameworkInfo() {
    return m_connector ? m_connector->getFrameworkInfo() : u"";
}

// Without a connector the result is 0 and extenderName keeps the value it came with.
uint64_t DotNetMacroBridge::ConnectView(uint64_t viewObject, const std::u16string& fileName,
                                        std::u16string& extenderName) {
    return m_connector ? m_connector->connectView(viewObject, fileName.c_str(), extenderName) : 0;
}

uint64_t DotNetMacroBridge::DisconnectView(uint64_t connectionId) {
    if (m_connector) m_connector->disconnectView(connectionId);
    return 0;
}

void DotNetMacroBridge::ExecuteMacro(const std::u16string& name, bool flag) {
    if (m_connector) m_connector->executeMacro(name.c_str(), flag);
}

std::vector<vna::cs::LineFormatInfo> DotNetMacroBridge::RunFormatter(const std::u16string& name,
                                                                     const std::u16string& input,
                                                                     int32_t width) {
    if (!m_connector) return {};
    // Sent before every run, with the same formatter name and width as the run itself.
    m_connector->firePopup(0, name.c_str(), 0, width);
    return m_connector->runFormatter(name.c_str(), input.c_str(), width);
}

vna::cs::LineFormatInfo* DotNetMacroBridge::DisplayLine(uint64_t connectionId, ErrorStruct& error,
                                                        const std::u16string& text, int64_t line) {
    return m_connector ? m_connector->DisplayLine(connectionId, error, text.c_str(), line) : nullptr;
}

std::vector<vna::cs::LineFormatInfo> DotNetMacroBridge::DisplayPopup(uint64_t connectionId,
                                                                     ErrorStruct& error,
                                                                     const std::u16string& text, int64_t line,
                                                                     int32_t width) {
    if (!m_connector) return {};
    return m_connector->DisplayPopup(connectionId, error, text.c_str(), line, width);
}

// Without a connector the answer is true, whereas HasHandler then answers false.
bool DotNetMacroBridge::OnClose(uint64_t connectionId, ErrorStruct& error) {
    return m_connector ? m_connector->OnClose(connectionId, error) : true;
}

void DotNetMacroBridge::OnExpressionTrigger(uint64_t connectionId, ErrorStruct& error, int64_t offset) {
    if (m_connector) m_connector->OnExpressionTrigger(connectionId, error, offset);
}

void DotNetMacroBridge::OnFileChange(uint64_t connectionId, ErrorStruct& error) {
    if (m_connector) m_connector->OnFileChange(connectionId, error);
}

void DotNetMacroBridge::OnFileReload(uint64_t connectionId, ErrorStruct& error) {
    if (m_connector) m_connector->OnFileReload(connectionId, error);
}

void DotNetMacroBridge::OnOpen(uint64_t connectionId, ErrorStruct& error, const std::u16string& fileName) {
    if (m_connector) m_connector->OnOpen(connectionId, error, fileName.c_str());
}

// Callers choose the handler by number, so the numbers must keep their meaning: 2 asks about
// DisplayLine, 3 about OnClose. A number outside 0 to 6 gives false.
bool DotNetMacroBridge::HasHandler(uint64_t connectionId, int32_t handler) {
    if (!m_connector) return false;
    switch (handler) {
        case 0:
            return m_connector->hasOnOpenHandler(connectionId);
        case 1:
            return m_connector->hasDisplayPopupHandler(connectionId);
        case 2:
            return m_connector->hasDisplayLineHandler(connectionId);
        case 3:
            return m_connector->hasOnCloseHandler(connectionId);
        case 4:
            return m_connector->hasOnExpressionTriggerHandler(connectionId);
        case 5:
            return m_connector->hasOnFileChangeHandler(connectionId);
        case 6:
            return m_connector->hasOnFileReloadHandler(connectionId);
        default:
            return false;
    }
}

}  // namespace vuna
