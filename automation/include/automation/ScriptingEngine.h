#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automation/DotNetMacroBridge.h"
#include "automation/ScriptErrorList.h"
#include "orvik/MonitoredFolder.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/Ref.h"
#include "platform/core/Hwnd.h"
#include "toolkit/MacroRecord.h"

namespace vna {
class ApplicationHost;
class ApplicationImpl;
class CreatorImpl;
}  // namespace vna

namespace vuna {

class CFileView;
class CScriptHost;
class ScriptHostUi;
class ViewMacroConnector;

inline constexpr char16_t kScriptingEngineSource[] = u"automation\\ScriptingEngine";
inline constexpr char16_t kRecursiveRunText[] =
    u"Script %s is already running - recursive calls are not allowed";
inline constexpr char16_t kScriptErrorText[] =
    u"The script execution stopped with an error:\n%s\n%s, line %d\nSay yes to edit the file.";
inline constexpr char16_t kScriptErrorCaption[] = u"Script exited with error!";
inline constexpr char16_t kSamplesFileName[] = u"Samples.vbs";
inline constexpr char16_t kScriptFilePattern[] = u"*.vbs";
inline constexpr size_t kRecentMacroLimit = 30;
// The features a run marks as used.
inline constexpr uint32_t kFeatureVbsMacro = 0x800;
inline constexpr uint32_t kFeatureDotNetMacro = 0x1000;

// What the engine needs of the program around it. The frame gives its own; without one
// (tools, tests) nothing is shown and no feature is counted.
class ScriptingEngineHost {
public:
    virtual ~ScriptingEngineHost() = default;
    // The Application object's frame; null: the engine makes no Application of its own.
    virtual vna::ApplicationHost* ApplicationHost() { return nullptr; }
    // Where the script host's boxes go; null: the host's default.
    virtual ScriptHostUi* ScriptUi() { return nullptr; }
    // The status bar's pane 1 ("I:<image>|<text>").
    virtual void ShowStatusText(const std::u16string& text) { (void)text; }
    // "Vuna::ReloadExtensions" to every open view: 0 before the .NET part of a load, 1 after.
    virtual void NotifyReloadExtensions(int32_t phase) { (void)phase; }
    virtual void UseFeature(uint32_t bit) { (void)bit; }
    // A box owned by the main window; the button pressed (IDYES, IDNO).
    virtual int32_t MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t type) {
        (void)text, (void)caption, (void)type;
        return 7;
    }
    // Starts a program with these arguments, never a shell; false when nothing started.
    virtual bool StartProcess(const std::vector<std::u16string>& arguments);
    virtual plat::Hwnd FocusWindow() { return {}; }
    virtual void RestoreFocus(plat::Hwnd window) { (void)window; }
    // The image indexes of the status bar's icons 10256 (errors) and 10373 (loaded).
    virtual int32_t ErrorImage() { return 0; }
    virtual int32_t LoadedImage() { return 0; }
    // The common macro code file; its folder is the common macro folder.
    virtual std::u16string CommonMacroCodeFile() { return {}; }
};

// One loaded VBScript file; the engine numbers the lines of all files as one text.
struct ScriptFile {
    std::u16string Path;
    std::u16string Text;  // the decoded text followed by "\r\n"
    int32_t StartLine = 1;
    int32_t LineCount = 0;
};

// The program's macro manager: loads the VBScript files of two watched folders into one
// engine, asks the .NET bridge for its macros, catalogues both, runs them by name and reports
// the first error. User-interface thread only.
class ScriptingEngine {
public:
    explicit ScriptingEngine(ScriptingEngineHost* host = nullptr, std::u16string libraryFolder = {});
    ~ScriptingEngine();
    ScriptingEngine(const ScriptingEngine&) = delete;
    ScriptingEngine& operator=(const ScriptingEngine&) = delete;

    // Loading and the catalogue.
    // scriptPattern and additionalPattern: "<folder>/*.vbs"; additionalPattern may be empty.
    // False when no script host could be made.
    bool LoadMacros(const std::u16string& scriptPattern, const std::vector<std::u16string>& extraFiles,
                    const std::u16string& additionalPattern);
    // True when it reloaded. Refused while an automation call is in progress or a script runs.
    bool ReloadMacros(bool force);
    void SetExtraFilesAndReload(const std::vector<std::u16string>& extraFiles);
    void Shutdown();
    bool IsMacroRunning() const { return m_running; }

    // Copies for the dialog and the frame.
    std::vector<MacroRecord> GetMacros() const;
    std::vector<MacroRecord> GetFormatters() const;
    std::vector<std::u16string> GetKindFourNames() const;
    // Sorted by UTF-16 code units; commonOnly: only those whose location lies under the common
    // macro folder.
    std::vector<std::u16string> GetMacroNameList(bool commonOnly) const;
    std::vector<std::u16string> GetDotNetSourceFiles() const;
    std::vector<ScriptError> GetErrors() const;
    // The description of the oldest error; clear: the whole list is emptied afterwards.
    std::u16string TakeFirstErrorMessage(bool clear);
    bool HasErrors() const;
    const std::u16string& FrameworkInfo() const { return m_frameworkInfo; }
    const std::vector<ScriptFile>& ScriptFiles() const { return m_scriptFiles; }
    const std::vector<std::u16string>& ExtraFiles() const { return m_extraFiles; }
    std::u16string ScriptFolderPattern() const { return m_scriptFolder.getStoredPath(); }
    std::u16string AdditionalFolderPattern() const { return m_additionalFolder.getStoredPath(); }

    // Running.
    // Throws vna::AutomationException when the macro runs already; script errors are reported,
    // not thrown. True otherwise, also when no macro has that name.
    bool RunMacro(const std::u16string& name);
    // The names of the macros running now.
    static std::set<std::u16string>& RunningMacros();
    // The recent settings' LastSelectedMacro and RecentMacros (most recent first).
    static std::u16string LastSelectedMacro();
    static std::vector<std::u16string> RecentMacros();

    // Errors.
    void ResolveErrorFiles();
    void ReportFirstError();
    // The configured editor at that line ([EditorPath, file, "-n<line>"]); xdg-open when the
    // editor is the stored default or not an executable.
    void OpenInEditor(const std::u16string& file, int32_t line);

    // Views and formatters over the .NET connector.
    // The creator's new View object for the view, connected under fileName; it is the
    // connection's id. 0 without a view or a connector.
    uint64_t ConnectView(CFileView* view, const std::u16string& fileName, std::u16string& extenderName);
    void DisconnectView(uint64_t connectionId);
    std::vector<vna::cs::LineFormatInfo> RunFormatters(const std::u16string& name,
                                                       const std::u16string& input, int32_t width);
    // The views' connector over the bridge; null until a connector is bound.
    ViewMacroConnector* MacroConnector();

    DotNetMacroBridge& Bridge() { return m_bridge; }
    // The program's engine, set by the frame that owns it; null in tools and most tests.
    static ScriptingEngine* Current();
    static void SetCurrent(ScriptingEngine* engine);
    CScriptHost* Host() const { return m_host.get(); }
    // The application object scripts see as "Application"; null when there is none.
    plat::aut::DispatchObject* ApplicationObject() const { return m_applicationObject.get(); }

private:
    class Connector;

    void LoadScriptFiles();
    void EnumerateProcedures();
    void SearchDotNetDefinitions();

    ScriptingEngineHost* m_hostUi;
    std::u16string m_frameworkInfo;
    uint32_t m_runningObjectCookie = 0;
    std::unique_ptr<vna::ApplicationImpl> m_automationApplication;
    std::unique_ptr<vna::CreatorImpl> m_valueCreator;
    DotNetMacroBridge m_bridge;
    plat::aut::Ref<CScriptHost> m_host;
    plat::aut::Ref<plat::aut::DispatchObject> m_applicationObject;
    std::vector<MacroInfo> m_dotNetEntries;
    std::vector<MacroInfo> m_formatterEntries;
    std::vector<MacroInfo> m_kindFourEntries;
    std::vector<MacroInfo> m_macros;
    std::vector<std::u16string> m_extraFiles;
    MonitoredFolder m_scriptFolder;
    MonitoredFolder m_additionalFolder;
    std::vector<ScriptFile> m_scriptFiles;
    bool m_running = false;
    std::unique_ptr<Connector> m_connector;
};

// The order the macro dialog sorts its copy with: by name (UTF-16 code units), then more files
// first, then by the first file.
bool MacroRecordLess(const MacroRecord& a, const MacroRecord& b);

}  // namespace vuna
