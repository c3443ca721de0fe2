// Running macros by name, mapping their errors back to the files, and the editor for an error.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "automation/AutomationException.h"
#include "automation/CreatorImpl.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptingEngine.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/automation/MemberTable.h"
#include "automation/ApplicationImpl.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "toolkit/FormatString.h"

namespace vuna {
namespace {

Orvik::DebugMessenger& Log() { return Orvik::DebugMessenger::getInstance(); }

// The editor the configuration stores until the user names one: a Windows program.
constexpr std::u16string_view kStoredDefaultEditor = u"Notepad.exe";

// The length test runs first because the three-iterator std::equal would read past the end of a
// shorter b. Just A to Z are folded: "NOTEPAD.EXE" equals "Notepad.exe", while other letters must
// match exactly.
bool SameText(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// Directories usually carry the execute bit as well, so access alone would accept one; S_ISREG
// rules that out.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// As the start of a program would find it: a path as given, a bare name through PATH.
bool IsRunnable(const std::u16string& program) {
    if (program.empty()) return false;
    const std::string name = Orvik::toUtf8(program);
    // A slash anywhere turns off the PATH search, so "./edit" is tried relative to the current
    // directory.
    if (name.find('/') != std::string::npos) return IsExecutableFile(name);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // With "/a:/b" the start moves from 0 to 3 to 6 and passes the length of 5. When no colon is
    // left, find returns npos and min cuts it to the length, so the last folder is tested too.
    // Empty entries are skipped.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && IsExecutableFile(folder + "/" + name)) return true;
        start = end + 1;
    }
    return false;
}

// Gives a value back on every way out.
template <class T>
class Restore {
public:
    // Sets the new value while saving the old one. The class holds a reference, so the variable
    // must outlive the object; the destructor also runs when an exception leaves the scope.
    Restore(T& value, T next) : m_value(value), m_saved(std::exchange(value, std::move(next))) {}
    ~Restore() { m_value = std::move(m_saved); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_value;
    T m_saved;
};

// Lists a macro as running for the lifetime of the object, which is what the recursion test in
// RunMacro looks at. It keeps its own copy of the name, so the erase works whatever becomes of the
// caller's string.
class RunningName {
public:
    explicit RunningName(const std::u16string& name) : m_name(name) {
        ScriptingEngine::RunningMacros().insert(name);
    }
    ~RunningName() { ScriptingEngine::RunningMacros().erase(m_name); }
    RunningName(const RunningName&) = delete;
    RunningName& operator=(const RunningName&) = delete;

private:
    std::u16string m_name;
};

// An empty name is stored as the last selection but stays out of the recent list. A missing
// configuration makes the call do nothing.
void RememberRun(const std::u16string& name) {
    const CIAppConfig config = config::GetAppConfigRoot();
    CIRecentSettings recent = config.get() ? config.getRecentSettings() : CIRecentSettings();
    if (!recent.get()) return;
    recent.setLastSelectedMacro(name.c_str());
    if (name.empty()) return;
    // Removing the name before adding it keeps a repeated macro from standing in the list twice;
    // the cut to the limit comes last, when the new entry is counted.
    recent.removeRecentMacro(name.c_str());
    recent.addRecentMacro(name.c_str(), false);
    recent.truncateRecentMacro(kRecentMacroLimit);
}

}  // namespace

namespace {
ScriptingEngine*& CurrentEngine() {
    static ScriptingEngine* engine = nullptr;
    return engine;
}
}  // namespace

ScriptingEngine* ScriptingEngine::Current() { return CurrentEngine(); }
void ScriptingEngine::SetCurrent(ScriptingEngine* engine) { CurrentEngine() = engine; }

// One set for the whole process, not one for each engine, so a macro running in one engine is
// refused in another too.
std::set<std::u16string>& ScriptingEngine::RunningMacros() {
    static std::set<std::u16string> names;
    return names;
}

std::u16string ScriptingEngine::LastSelectedMacro() {
    const CIAppConfig config = config::GetAppConfigRoot();
    const CIRecentSettings recent = config.get() ? config.getRecentSettings() : CIRecentSettings();
    const char16_t* name = recent.get() ? recent.getLastSelectedMacro() : nullptr;
    return name ? name : u"";
}

std::vector<std::u16string> ScriptingEngine::RecentMacros() {
    const CIAppConfig config = config::GetAppConfigRoot();
    const CIRecentSettings recent = config.get() ? config.getRecentSettings() : CIRecentSettings();
    if (!recent.get()) return {};
    return recent.getRecentMacro();
}

// Runs the macro through the bridge if the list has a typed entry of that name, otherwise through
// the script host. True does not mean success: it is also returned when no member has the name and
// when the script call failed.
bool ScriptingEngine::RunMacro(const std::u16string& name) {
    // This test comes before the stop flag and the error list are reset, so a refused call leaves
    // the state of the outer run as it was. The exception is thrown as a pointer, and a handler
    // must catch it as one.
    if (RunningMacros().contains(name))
        throw new vna::AutomationException(FormatString(kRecursiveRunText, name), kScriptingEngineSource,
                                           vna::kAutomationErrorCode);
    MacroFlags::Stop().store(false);
    ScriptErrorList::Instance().Clear();
    // The previous value is put back, not false, so a nested run of another macro leaves the flag
    // set for the outer one.
    const Restore<bool> running(m_running, true);
    const RunningName listed(name);
    RememberRun(name);

    // A type name marks an entry for the bridge. The iterator serves just for the test below and
    // must not be used after ReloadMacros, which may change the list; the name is passed on
    // instead.
    const auto dotNet = std::find_if(m_macros.begin(), m_macros.end(), [&](const MacroInfo& info) {
        return !info.typeName.empty() && info.name == name;
    });
    if (dotNet != m_macros.end()) {
        ReloadMacros(false);
        // The focus is noted before the bridge gets to work, because the macro can move it, and is
        // given back afterwards if a window had it.
        const plat::Hwnd focus = m_hostUi ? m_hostUi->FocusWindow() : plat::Hwnd();
        m_bridge.Load(m_automationApplication.get(), m_valueCreator.get());
        m_bridge.Register();
        if (m_hostUi) m_hostUi->UseFeature(kFeatureDotNetMacro);
        m_bridge.ExecuteMacro(name, false);
        if (m_hostUi && focus) m_hostUi->RestoreFocus(focus);
        return true;
    }

    ReloadMacros(false);
    if (!m_host) return true;
    plat::aut::Ref<plat::aut::DispatchObject> dispatch;
    if (plat::aut::Failed(m_host->GetScript(dispatch)) || !dispatch) return true;
    // The engine's own members by exact name: "test" is not the macro "Test".
    for (const plat::aut::MemberInfo& member : dispatch->Table().members) {
        if (member.name != name) continue;
        if (m_hostUi) m_hostUi->UseFeature(kFeatureVbsMacro);
        // Kept alive for the call: the script may reload or release its own engine.
        const plat::aut::Ref<CScriptHost> host = m_host;
        // The files must be resolved first: ReportFirstError finds the script file by the path
        // that ResolveErrorFiles writes into the error.
        if (plat::aut::Failed(dispatch->invoke(member.dispid, plat::aut::kMethod, {}, nullptr))) {
            ResolveErrorFiles();
            ReportFirstError();
        }
        break;
    }
    return true;
}

void ScriptingEngine::ResolveErrorFiles() {
    ScriptErrorList& errors = ScriptErrorList::Instance();
    for (int32_t i = 0; i < errors.Count(); ++i) {
        ScriptError& error = errors.At(i);
        // Errors already marked keep their file and line. For the others a second pass gives the
        // same result, since Line itself is not changed.
        if (error.Resolved) continue;
        for (const ScriptFile& file : m_scriptFiles) {
            if (file.StartLine > error.Line) break;
            error.File = file.Path;
            error.FileLine = error.Line - file.StartLine + 1;
        }
    }
    if (Log().getLevel() <= 2) return;
    for (const ScriptError& error : errors.Errors()) {
        if (!error.Source.empty())
            Log().writeMessage(Orvik::eLevelDebug, u"%s : %s", error.Source, error.Description);
        if (!error.SourceText.empty())
            Log().writeMessage(Orvik::eLevelDebug, u"Source line: \"%s\"", error.SourceText);
        if (!error.File.empty())
            Log().writeMessage(Orvik::eLevelDebug, u"%s(%d)", error.File, error.FileLine);
        Log().writeMessage(Orvik::eLevelDebug, u"%s", error.Description);
    }
}

void ScriptingEngine::ReportFirstError() {
    ScriptErrorList& errors = ScriptErrorList::Instance();
    if (errors.Count() == 0 || MacroFlags::Stop().load()) return;
    // A copy, so the texts stay whole while the message box is open, even if the list changes
    // meanwhile.
    const ScriptError error = errors.At(0);
    // Used when the error's file is not among the script files: the zero-based line is just made
    // one-based.
    int32_t line = error.Line + 1;
    for (const ScriptFile& file : m_scriptFiles) {
        if (file.Path == error.File) {
            line = error.Line - file.StartLine + 1;
            break;
        }
    }
    // An unattended run must not block on a dialog, so the place of the error goes to the log at
    // most.
    if (MacroFlags::MessageBoxesDisabled().load()) {
        if (Log().getLevel() > 1)
            Log().writeMessage(Orvik::eLevelWarning, u"Error in file %s(%d)", error.File, line);
        return;
    }
    if (!m_hostUi) return;
    const int32_t answer =
        m_hostUi->MessageBox(FormatString(kScriptErrorText, error.Description, error.File, line),
                             kScriptErrorCaption, plat::MB_YESNO | plat::MB_ICONWARNING);
    if (answer == plat::IDYES) OpenInEditor(error.File, line);
}

void ScriptingEngine::OpenInEditor(const std::u16string& file, int32_t line) {
    const CIAppConfig config = config::GetAppConfigRoot();
    const std::u16string editor = config.get() && config.getEditorPath() ? config.getEditorPath() : u"";
    // Starts the process when no host is set. It is declared before the reference so that it lives
    // as long as the reference is used.
    ScriptingEngineHost fallback;
    ScriptingEngineHost& host = m_hostUi ? *m_hostUi : fallback;
    // The stored default names a Windows program: the desktop's own choice opens the file then.
    if (editor.empty() || SameText(editor, kStoredDefaultEditor) || !IsRunnable(editor)) {
        host.StartProcess({u"xdg-open", file});
        return;
    }
    host.StartProcess({editor, file, FormatString(u"-n%d", line)});
}

// The result is both the address of the new view object and the connection id to hand to
// DisconnectView. Zero means that nothing was connected.
uint64_t ScriptingEngine::ConnectView(CFileView* view, const std::u16string& fileName,
                                      std::u16string& extenderName) {
    if (!view || !m_valueCreator || !m_bridge.Connector()) return 0;
    const auto object = uint64_t(reinterpret_cast<uintptr_t>(m_valueCreator->CreateView(view)));
    m_bridge.ConnectView(object, fileName, extenderName);
    return object;
}

// Zero is accepted, so a caller can pass on the result of a failed ConnectView untested.
void ScriptingEngine::DisconnectView(uint64_t connectionId) {
    if (connectionId != 0) m_bridge.DisconnectView(connectionId);
}

std::vector<vna::cs::LineFormatInfo> ScriptingEngine::RunFormatters(const std::u16string& name,
                                                                    const std::u16string& input,
                                                                    int32_t width) {
    if (m_formatterEntries.empty()) return {};
    return m_bridge.RunFormatter(name, input, width);
}

}  // namespace vuna
