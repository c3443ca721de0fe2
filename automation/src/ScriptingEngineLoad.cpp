// The macro engine's loading and catalogue: the script files of two watched folders fed to one
// VBScript engine, the .NET entries of the bridge, and the copies the dialog and the frame read.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "automation/ApplicationImpl.h"
#include "automation/AutomationHost.h"
#include "automation/ComTables.h"
#include "automation/CreatorImpl.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptingEngine.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/FindInFiles.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/RunningObjects.h"
#include "platform/shell/Shell.h"
#include "toolkit/FormatString.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

using namespace plat::aut;

Orvik::DebugMessenger& Log() { return Orvik::DebugMessenger::getInstance(); }

// Folds only A to Z, so \"SAMPLES\" equals \"samples\", while accented letters must match exactly.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Only a forward slash separates. The returned view points into the argument, which has to outlive
// it.
std::u16string_view FileName(std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The folder that holds a pattern such as "<folder>/*.vbs".
std::u16string PatternFolder(std::u16string_view pattern) {
    const size_t slash = pattern.rfind(u'/');
    if (slash == std::u16string_view::npos) return {};
    return std::u16string(pattern.substr(0, slash == 0 ? 1 : slash));
}

// By the byte-order mark; without one a zero first byte means UTF-16 little-endian.
std::u16string DecodeScript(const std::string& bytes) {
    // Joins bytes in pairs starting at from; the bytes 41 00 give 0x0041 when read little-endian.
    // An odd last byte is dropped, because the loop needs i + 1 to be inside the buffer.
    auto utf16 = [&](size_t from, bool bigEndian) {
        std::u16string text;
        text.reserve((bytes.size() - from) / 2);
        for (size_t i = from; i + 1 < bytes.size(); i += 2) {
            const auto b0 = uint8_t(bytes[i]), b1 = uint8_t(bytes[i + 1]);
            text.push_back(bigEndian ? char16_t(b0 << 8 | b1) : char16_t(b1 << 8 | b0));
        }
        return text;
    };
    if (bytes.empty()) return {};
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Orvik::fromUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF) return utf16(2, true);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) return utf16(2, false);
    if (bytes[0] != 0) return Orvik::fromUtf8(bytes);
    return utf16(0, false);
}

// Some fields change their name on the way: text becomes shortcutKey and assemblyPath becomes
// location. For script macros, assemblyPath holds the path of the script file.
MacroRecord ToRecord(const MacroInfo& info) {
    MacroRecord record;
    record.files = info.sourceFiles;
    record.name = info.name;
    record.shortcutKey = info.text;
    record.kind = info.type;
    record.line = info.line;
    record.className = info.typeName;
    record.fullClassName = info.fullTypeName;
    record.location = info.assemblyPath;
    record.description = info.description;
    return record;
}

// Hands the search's result back to the waiting thread.
class DefinitionSearch : public FindInFilesCallback {
public:
    void OnFileResult(const FindFileResult&) override {}
    void OnProgress(uint64_t, uint64_t) override {}
    // A promise takes one value only, so this must be called once per search; a second call would
    // throw. Result() is likewise good for a single call.
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
        m_result.set_value(std::move(results));
    }
    std::future<std::unique_ptr<FindInFilesResultSet>> Result() { return m_result.get_future(); }

private:
    std::promise<std::unique_ptr<FindInFilesResultSet>> m_result;
};

}  // namespace

// The views' connector over the bridge.
class ScriptingEngine::Connector : public ViewMacroConnector {
public:
    // Holds a plain reference to the engine, which owns the connector through m_connector, so the
    // engine outlives it.
    explicit Connector(ScriptingEngine& engine) : m_engine(engine) {}
    int64_t Connect(plat::Hwnd fileView, const std::u16string& name, std::u16string& text) override {
        AutomationHost* host = AutomationHost::Current();
        return int64_t(m_engine.ConnectView(host ? host->ViewFromWindow(fileView) : nullptr, name, text));
    }
    void Disconnect(int64_t connectionId) override { m_engine.DisconnectView(uint64_t(connectionId)); }
    bool HasHandler(int64_t connectionId, MacroHandler handler) override {
        return m_engine.Bridge().HasHandler(uint64_t(connectionId), int32_t(handler));
    }
    std::optional<std::u16string> DisplayLine(int64_t connectionId, CallError& error,
                                              const std::u16string& text, int64_t line) override {
        // The bridge returns an object that the caller owns, and the unique_ptr frees it. The
        // status is copied out before the null test, so an error reaches the view with or without
        // a line. No result gives nullopt, which differs from a line whose content is empty.
        ErrorStruct status;
        std::unique_ptr<vna::cs::LineFormatInfo> result(
            m_engine.Bridge().DisplayLine(uint64_t(connectionId), status, text, line));
        Take(status, error);
        if (!result) return std::nullopt;
        return result->content;
    }
    void OnExpressionTrigger(int64_t connectionId, CallError& result, int64_t position) override {
        ErrorStruct status;
        m_engine.Bridge().OnExpressionTrigger(uint64_t(connectionId), status, position);
        Take(status, result);
    }
    void OnFileChange(int64_t connectionId, CallError& result) override {
        ErrorStruct status;
        m_engine.Bridge().OnFileChange(uint64_t(connectionId), status);
        Take(status, result);
    }
    std::vector<std::u16string> DisplayPopup(int64_t connectionId, const std::u16string& text, int64_t line,
                                             int32_t width) override {
        ErrorStruct status;
        std::vector<std::u16string> lines;
        for (const vna::cs::LineFormatInfo& piece :
             m_engine.Bridge().DisplayPopup(uint64_t(connectionId), status, text, line, width))
            lines.push_back(piece.content);
        return lines;
    }
    void OnFileReload(int64_t connectionId, CallError& result) override {
        ErrorStruct status;
        m_engine.Bridge().OnFileReload(uint64_t(connectionId), status);
        Take(status, result);
    }
    bool OnClose(int64_t connectionId, CallError& result) override {
        ErrorStruct status;
        const bool allowed = m_engine.Bridge().OnClose(uint64_t(connectionId), status);
        Take(status, result);
        return allowed;
    }

private:
    // The flag is turned round: the bridge reports success, the views ask for failure.
    static void Take(const ErrorStruct& status, CallError& error) {
        error.failed = !status.success;
        error.message = status.message;
        error.source = status.source;
        error.detail = status.stackTrace;
    }
    ScriptingEngine& m_engine;
};

bool ScriptingEngineHost::StartProcess(const std::vector<std::u16string>& arguments) {
    return plat::Shell::StartProcess(arguments);
}

ScriptingEngine::ScriptingEngine(ScriptingEngineHost* host, std::u16string libraryFolder)
    : m_hostUi(host), m_bridge(std::move(libraryFolder)) {}

ScriptingEngine::~ScriptingEngine() {
    Shutdown();
    // The library keeps what it was handed for the life of the process: it must not point at
    // objects that go now.
    m_bridge.Unregister();
}

// Rebuilds m_scriptFiles as if all files were one long text with continuous line numbers. A file
// that can't be opened is logged and skipped without using up any numbers, so the StartLine values
// rise strictly in list order.
void ScriptingEngine::LoadScriptFiles() {
    std::vector<std::u16string> paths = m_scriptFolder.getFileList();
    const CIAppConfig config = config::GetAppConfigRoot();
    // Samples count as wanted when there is no configuration.
    const bool loadSamples = !config.get() || config.getLoadSamples();
    // The filter runs before the additional folder's files are appended, so it applies to the main
    // script folder alone.
    if (!loadSamples)
        std::erase_if(paths, [](const std::u16string& p) {
            return SameNameIgnoringCase(FileName(p), kSamplesFileName);
        });
    for (const std::u16string& p : m_additionalFolder.getFileList()) paths.push_back(p);

    m_scriptFiles.clear();
    int32_t nextLine = 1;
    for (const std::u16string& path : paths) {
        if (Log().getLevel() > 2) Log().writeMessage(Orvik::eLevelDebug, u"Loading script file \"%s\"", path);
        std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
        if (!in) {
            if (Log().getLevel() > 2)
                Log().writeMessage(Orvik::eLevelDebug, u"Load of script file \"%s\" -- last error = %04X",
                                   path, errno);
            continue;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScriptFile file;
        file.Path = path;
        // The added line end closes the last line, so counting newlines counts lines and the next
        // file starts on a fresh number. \"Sub A\", line end, \"End Sub\" becomes two lines: with
        // StartLine 1 the next file gets 3. An empty file still takes one line.
        file.Text = DecodeScript(bytes) + u"\r\n";
        file.StartLine = nextLine;
        file.LineCount = int32_t(std::count(file.Text.begin(), file.Text.end(), u'\n'));
        nextLine += file.LineCount;
        m_scriptFiles.push_back(std::move(file));
    }
}

// Runs a whole load: script files first, then a fresh host and engine, then the .NET entries and
// the error list. An empty pattern keeps the folder already set, and an unchanged one is not
// initialised again. Returns false only when no script host could be created; script or compile
// errors still give true and are found in ScriptErrorList.
bool ScriptingEngine::LoadMacros(const std::u16string& scriptPattern,
                                 const std::vector<std::u16string>& extraFiles,
                                 const std::u16string& additionalPattern) {
    // ReloadMacros passes m_extraFiles itself; assigning a vector to itself leaves it as it was.
    m_extraFiles = extraFiles;
    if (!scriptPattern.empty() && scriptPattern != m_scriptFolder.getStoredPath())
        m_scriptFolder.init(scriptPattern.c_str());
    if (!additionalPattern.empty() && additionalPattern != m_additionalFolder.getStoredPath())
        m_additionalFolder.init(additionalPattern.c_str());
    LoadScriptFiles();
    // Shutdown also empties the macro lists, so it must come before anything below adds to them.
    // After ReloadMacros the host is already gone and this is skipped.
    if (m_host) Shutdown();

    ClassRegistry& registry = ClassRegistry::Instance();
    Ref<DispatchObject> created;
    if (Succeeded(registry.CreateInstance(kClsidScriptHost, created)))
        m_host = Ref<CScriptHost>(DispatchCast<CScriptHost>(created.get()));
    // One pair for the engine's life: the bridge's library may still hold it.
    vna::ApplicationHost* applicationHost = m_hostUi ? m_hostUi->ApplicationHost() : nullptr;
    if (!m_automationApplication && applicationHost)
        m_automationApplication = std::make_unique<vna::ApplicationImpl>(*applicationHost);
    if (!m_valueCreator) m_valueCreator = std::make_unique<vna::CreatorImpl>();
    if (!m_host) return false;
    // Done before CreateEngine, which may already show a message box through this interface.
    if (m_hostUi && m_hostUi->ScriptUi()) m_host->SetUi(m_hostUi->ScriptUi());

    if (!m_applicationObject) registry.CreateInstance(kClsidApplication, m_applicationObject);
    m_bridge.Load(m_automationApplication.get(), m_valueCreator.get());
    m_bridge.Register();

    // A failure here does not end the load: without an engine the AddScript calls return E_FAIL,
    // EnumerateProcedures returns at once, and the .NET entries are still loaded.
    m_host->CreateEngine(u"VBScript");
    // Ties the engine to the process-wide Stop flag, so that a script can be interrupted by
    // setting the flag from outside the engine.
    if (plat::vbs::ScriptEngine* engine = m_host->Engine())
        engine->setInterruptCheck([] { return MacroFlags::Stop().load(); });
    // The item is added before any script text, so code at the top level of a file can already use
    // Application. The cookie is kept for Shutdown, which revokes the registration.
    if (m_applicationObject) {
        m_host->AddScriptItem(u"Application", m_applicationObject.get());
        m_runningObjectCookie =
            plat::aut::RunningObjects::Instance().Register(kClsidApplication, m_applicationObject.get());
    }
    // Passing StartLine makes the engine count in the running numbers of LoadScriptFiles;
    // EnumerateProcedures relies on this to find the file again. It has to follow this loop, since
    // procedures are known only after parsing.
    for (const ScriptFile& file : m_scriptFiles) m_host->AddScriptCode(file.Text, file.StartLine);
    EnumerateProcedures();

    // Paired with the call with 1 at the end of the load; the early return above sends neither.
    if (m_hostUi) m_hostUi->NotifyReloadExtensions(0);
    std::vector<std::u16string> folders;
    // A folder that was never set has an empty stored path and is left out.
    for (const MonitoredFolder* folder : {&m_scriptFolder, &m_additionalFolder})
        if (folder->getStoredPath()[0] != 0) folders.push_back(PatternFolder(folder->getStoredPath()));
    const CIAppConfig config = config::GetAppConfigRoot();
    const bool loadSamples = !config.get() || config.getLoadSamples();
    m_dotNetEntries = m_bridge.Compile(folders, loadSamples, true);
    m_frameworkInfo = m_bridge.GetFrameworkInfo();
    // This corrects file and line inside m_dotNetEntries, so it must run before the loop below
    // copies the entries into the separate lists; later changes would not reach the copies.
    SearchDotNetDefinitions();
    for (const MacroInfo& entry : m_dotNetEntries) {
        if (Log().getLevel() > 2)
            Log().writeMessage(Orvik::eLevelDebug, u"Loaded macro %s CSLOADER", entry.name);
        // The types are compared as whole values, not as bits: an entry of type 3 would go into
        // none of the lists and stay only in m_dotNetEntries. Script procedures are already in
        // m_macros, so .NET macros follow them.
        if (entry.type == 1) m_macros.push_back(entry);
        if (entry.type == 2) m_formatterEntries.push_back(entry);
        if (entry.type == 4) m_kindFourEntries.push_back(entry);
    }
    // Compile errors name their own file and count lines within it, so Line and FileLine are equal
    // and the error is marked resolved at once, unlike script errors, which arrive with running
    // numbers.
    for (const CompileErrorInfo& compile : m_bridge.CompileErrors()) {
        ScriptError error;
        error.Description = compile.message;
        error.File = compile.sourceFile;
        error.Line = compile.line;
        error.FileLine = compile.line;
        error.Column = compile.column;
        error.Resolved = true;
        ScriptErrorList::Instance().Append(std::move(error));
    }
    ResolveErrorFiles();
    if (m_hostUi) m_hostUi->NotifyReloadExtensions(1);
    return true;
}

// The interpreter's own table: exact names, the last definition of a name, and its line.
void ScriptingEngine::EnumerateProcedures() {
    plat::vbs::ScriptEngine* engine = m_host ? m_host->Engine() : nullptr;
    if (!engine) return;
    for (const plat::vbs::ProcedureInfo& procedure : engine->globalProcedures()) {
        // Only procedures without parameters are listed as macros.
        if (procedure.paramCount != 0) continue;
        MacroInfo info;
        info.name = procedure.name;
        for (const ScriptFile& file : m_scriptFiles) {
            if (file.StartLine > procedure.line) break;
            info.line = procedure.line - file.StartLine + 1;
            info.sourceFiles = {file.Path};
            info.assemblyPath = file.Path;
        }
        m_macros.push_back(std::move(info));
    }
}

// Looks up where each .NET class is defined. One expression is added per entry, in the same order,
// so that a match's expression number is also the index into m_dotNetEntries; skipping an entry in
// this loop would shift all later ones.
void ScriptingEngine::SearchDotNetDefinitions() {
    std::vector<std::u16string> files;
    FindParameters parameters;
    parameters.maxMatches = INT64_MAX;
    for (const MacroInfo& entry : m_dotNetEntries) {
        FindExpression expression;
        expression.text = u"class*" + entry.typeName;
        expression.type = eFindExpression_SimplePattern;
        expression.matchCase = true;
        parameters.expressions.push_back(std::move(expression));
        files.insert(files.end(), entry.sourceFiles.begin(), entry.sourceFiles.end());
    }
    // unique removes only neighbouring duplicates, so the list has to be sorted first. Several
    // entries can name the same source file, which should be searched once.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    if (files.empty() || parameters.expressions.empty()) return;

    const CIAppConfig config = config::GetAppConfigRoot();
    const auto bufferKiB = uint32_t(config.get() ? config.getBufferSize() : 2048);
    // The search gets references to these locals, so the function must not return while it runs.
    // Nothing here sets stop, and pending.get() below blocks until OnFinished delivers the result.
    std::atomic<bool> stop{false};
    DefinitionSearch search;
    auto pending = search.Result();
    StartFindInFileList(parameters, files, bufferKiB, stop, search);
    const std::unique_ptr<FindInFilesResultSet> result = pending.get();
    if (!result) return;
    if (Log().getLevel() > 2)
        Log().writeMessage(Orvik::eLevelDebug, u"Used time : %f", result->elapsedSeconds);
    for (size_t f = 0; f < result->GetFileCount(); ++f) {
        const FindFileResult* file = result->GetFile(f);
        for (size_t m = 0; file && m < file->GetMatchEntryCount(); ++m) {
            // The index comes from the search and is checked at both ends before it is used on the
            // entries.
            const FindMatch* match = file->GetMatch(m);
            if (!match || match->expression < 0 || size_t(match->expression) >= m_dotNetEntries.size())
                continue;
            // The entry's file list shrinks to the one file with the match, and the line is moved
            // up by one: a match at 11 is stored as 12. If a class matches more than once, the
            // last match read stays.
            MacroInfo& entry = m_dotNetEntries[size_t(match->expression)];
            entry.sourceFiles = {file->GetPath()};
            entry.line = match->line + 1;
        }
    }
}

// Returns true only after a reload was carried out. Even a forced reload is refused while a macro
// call or a script is running. Without force, at least one of the two folders or the .NET sources
// must have changed.
bool ScriptingEngine::ReloadMacros(bool force) {
    if (MacroFlags::CallInProgress().load()) return false;
    // A timer that fires inside a script's MsgBox would destroy the engine under the script.
    if (m_host && m_host->Engine() && m_host->Engine()->running()) return false;
    if (!force) {
        // Each is asked, so that none keeps a change for the next check.
        const bool scripts = m_scriptFolder.checkChange() & eChanged;
        const bool additional =
            m_additionalFolder.getStoredPath()[0] != 0 && (m_additionalFolder.checkChange() & eChanged);
        const bool sources = m_bridge.HaveSourcesChanged();
        if (!scripts && !additional && !sources) return false;
    }
    // The old state goes before the error list is cleared, so errors reported during the teardown
    // vanish too and the count below covers this load alone. The patterns are copied and handed
    // back unchanged, which keeps LoadMacros from initialising the folders again.
    Shutdown();
    ScriptErrorList::Instance().Clear();
    const std::u16string scriptPattern = m_scriptFolder.getStoredPath();
    const std::u16string additionalPattern = m_additionalFolder.getStoredPath();
    if (Log().getLevel() > 2)
        Log().writeMessage(Orvik::eLevelDebug, u"Reloading scriptfiles, Sources = \n\"%s\" and \n\"%s\")",
                           scriptPattern, additionalPattern);
    LoadMacros(scriptPattern, m_extraFiles, additionalPattern);
    if (m_hostUi) {
        const int32_t image =
            ScriptErrorList::Instance().Count() > 0 ? m_hostUi->ErrorImage() : m_hostUi->LoadedImage();
        m_hostUi->ShowStatusText(FormatString(u"I:%d|Macros[%d] reloaded", image, int32_t(m_macros.size())));
    }
    return true;
}

// The list is stored before the attempt, so if the reload is refused because something is running,
// the next one still passes it on.
void ScriptingEngine::SetExtraFilesAndReload(const std::vector<std::u16string>& extraFiles) {
    m_extraFiles = extraFiles;
    ReloadMacros(true);
}

// Can be called repeatedly: the exchange zeroes the cookie, so the registration is revoked once,
// and the other steps accept empty members. The registration goes before the application object it
// refers to is released. The bridge, the .NET entries and the error list stay.
void ScriptingEngine::Shutdown() {
    if (m_runningObjectCookie != 0)
        plat::aut::RunningObjects::Instance().Revoke(std::exchange(m_runningObjectCookie, 0));
    if (m_host) {
        m_host->ReleaseObjects();
        m_host.reset();
    }
    m_applicationObject.reset();
    m_macros.clear();
    m_formatterEntries.clear();
    m_kindFourEntries.clear();
}

// Returns copies, so a list the caller holds stays usable after a reload has cleared m_macros.
std::vector<MacroRecord> ScriptingEngine::GetMacros() const {
    std::vector<MacroRecord> records;
    for (const MacroInfo& info : m_macros) records.push_back(ToRecord(info));
    return records;
}

std::vector<MacroRecord> ScriptingEngine::GetFormatters() const {
    std::vector<MacroRecord> records;
    for (const MacroInfo& info : m_formatterEntries) records.push_back(ToRecord(info));
    return records;
}

std::vector<std::u16string> ScriptingEngine::GetKindFourNames() const {
    std::vector<std::u16string> names;
    for (const MacroInfo& info : m_kindFourEntries) names.push_back(info.name);
    return names;
}

// With commonOnly, a macro counts if its assemblyPath contains the folder of the host's common
// code file; for \"/m/common/a.vbs\" that folder is \"/m/common\". Script macros take part because
// their assemblyPath is the script's path. Names are sorted, and duplicates stay.
std::vector<std::u16string> ScriptingEngine::GetMacroNameList(bool commonOnly) const {
    std::u16string pattern;
    if (commonOnly) {
        pattern = PatternFolder(m_hostUi ? m_hostUi->CommonMacroCodeFile() : u"");
        // Without a common folder nothing lies in it.
        if (pattern.empty()) return {};
    }
    std::vector<std::u16string> names;
    for (const MacroInfo& info : m_macros)
        if (!commonOnly || info.assemblyPath.find(pattern) != std::u16string::npos)
            names.push_back(info.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::u16string> ScriptingEngine::GetDotNetSourceFiles() const {
    return {m_bridge.SourceFiles().begin(), m_bridge.SourceFiles().end()};
}

std::vector<ScriptError> ScriptingEngine::GetErrors() const { return ScriptErrorList::Instance().Errors(); }

// The text is copied before clearing, because clear empties the whole list, not just the first
// error. An empty string comes back when there are no errors.
std::u16string ScriptingEngine::TakeFirstErrorMessage(bool clear) {
    ScriptErrorList& errors = ScriptErrorList::Instance();
    if (errors.Count() == 0) return {};
    std::u16string message = errors.At(0).Description;
    if (clear) errors.Clear();
    return message;
}

bool ScriptingEngine::HasErrors() const { return ScriptErrorList::Instance().Count() > 0; }

// Null as long as the bridge has no connector of its own, so callers must test it. The wrapper is
// made on first demand and reused; the engine keeps ownership of the returned pointer.
ViewMacroConnector* ScriptingEngine::MacroConnector() {
    if (!m_bridge.Connector()) return nullptr;
    if (!m_connector) m_connector = std::make_unique<Connector>(*this);
    return m_connector.get();
}

// Sorts by name, then puts the record with more files first, then compares the first path. At the
// last step both sizes are equal, so testing a alone also covers b; two records without files
// compare as equal, which keeps the order valid for sorting.
bool MacroRecordLess(const MacroRecord& a, const MacroRecord& b) {
    if (a.name != b.name) return a.name < b.name;
    if (a.files.size() != b.files.size()) return a.files.size() > b.files.size();
    return !a.files.empty() && a.files.front() < b.files.front();
}

}  // namespace vuna
