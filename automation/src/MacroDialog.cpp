/*
 * Shows the macros and their compile errors in a dialog where the user can filter, edit, bind a
 * key or pick a macro to execute. The engine and the surroundings are reached through replaceable
 * functions. OnInit prepares controls, layout and a reload timer; timer, filter and sample switch
 * all end in LoadLists, which rebuilds both lists from the engine and the stored settings. Every
 * way out passes through Close, which stores or restores settings. A macro is not run here: its
 * name is left in chosenName and the dialog ends.
 */
#include "automation/MacroDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "automation/ScriptErrorList.h"
#include "automation/ScriptingEngine.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/MacroProject.h"
#include "dialogs/CShortCutKeyDialog.h"
#include "dialogs/DialogHelp.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/NameCompare.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/ErrorList.h"
#include "toolkit/MacroList.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {
namespace {

// A macro "Foo" is bound as the command "Macros.Foo". Looking up a key and binding one both use
// this prefix and have to agree on it.
constexpr char16_t kCommandPrefix[] = u"Macros.";
// Unscaled widths of the name, key and file columns, used both to create the columns and as the
// defaults when stored widths are loaded.
constexpr int32_t kMacroColumnWidths[] = {300, 100, 500};
// The lists' window texts count across the process.
int32_t g_listNumber = 0;

void NameList(plat::Hwnd list) {
    plat::SetWindowText(list, u"Client " + Orvik::fromUtf8(std::to_string(g_listNumber++)));
}

// Tries each position where the part still fits: "line" in "FormatLine" is tested from 0 to 6 and
// found at 6. An empty part matches everything, so an empty filter hides no macro.
bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (OrvikNames::equalsNoCase(text.substr(at, part.size()), part)) return true;
    }
    return false;
}

plat::DialogItem Item(const char16_t* cls, const char16_t* text, int32_t id, uint32_t style, int32_t x,
                      int32_t y, int32_t w, int32_t h) {
    return {cls, text, id, style, 0, plat::Rect::FromSize(x, y, w, h), {}};
}

CIAppConfig AppConfig() { return config::GetAppConfigRoot(); }

constexpr const char16_t* kSharedMacroLines[] = {
    u"using System;",
    u"using System.Diagnostics;",
    u"using System.Collections;",
    u"using System.Collections.Generic;",
    u"using System.IO;",
    u"using System.Linq;",
    u"using Vuna;",
    u"using System.Globalization;",
    u"using System.Drawing;",
    u"using System.ComponentModel;",
    u"",
    u"",
    u"// add shared macros here!",
};

}  // namespace

// The functions hold a reference to the engine, not a copy, so it must outlive the dialog built
// from them.
MacroDialogEngine MacroDialogEngine::Of(ScriptingEngine& engine) {
    return {
        [&engine](bool force) { return engine.ReloadMacros(force); },
        [&engine] { return engine.GetMacros(); },
        [&engine] { return engine.GetDotNetSourceFiles(); },
        [&engine](const std::u16string& file, int32_t line) { engine.OpenInEditor(file, line); },
    };
}

plat::DialogTemplate CMacroDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Macros", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 352, 188);
    const uint32_t tab = plat::WS_TABSTOP;
    plat::DialogItem macros = Item(u"MacroList", u"MacroList", kMacroListId, tab, 7, 7, 338, 92);
    // The two lists are the toolkit's own controls, so the template carries a function that
    // creates them. MacroList and ErrorList later fetch them by id.
    macros.make = [] { return CMacroList::MakeDialogControl(); };
    plat::DialogItem errors = Item(u"ErrorList", u"ErrorList", kErrorListId, tab, 7, 120, 338, 42);
    errors.make = [] { return CErrorList::MakeDialogControl(); };
    t.items = {
        macros,
        Item(u"Static", u"FIlter:", kFilterLabelId, 0, 7, 106, 22, 8),
        Item(u"Edit", u"", kFilterId, tab | plat::ES_AUTOHSCROLL, 31, 104, 140, 12),
        Item(u"Button", u"Repeat last after change", kRepeatLastId, tab | plat::BS_AUTOCHECKBOX, 180, 105,
             100, 10),
        Item(u"Button", u"Load samples", kLoadSamplesId, tab | plat::BS_AUTOCHECKBOX, 285, 105, 60, 10),
        errors,
        Item(u"Button", u"Assign &key...", kAssignKeyId, tab, 133, 169, 50, 12),
        Item(u"Button", u"&Edit", kEditId, tab, 187, 169, 50, 12),
        Item(u"Button", u"E&xecute", kExecuteId, tab, 241, 169, 50, 12),
        Item(u"Button", u"OK", plat::IDOK, tab | plat::BS_DEFPUSHBUTTON, 295, 169, 50, 12),
        Item(u"Button", u"&Help", kHelpId, tab, 7, 169, 50, 12),
        // Hidden: Escape still cancels.
        Item(u"Button", u"Cancel", plat::IDCANCEL, 0, 295, 169, 50, 12),
        Item(u"Button", u"Create VS-SLN", kCreateSolutionId, tab, 61, 169, 60, 12),
    };
    return t;
}

CMacroDialog::CMacroDialog(MacroDialogEngine engine, MacroDialogEnvironment environment)
    : CToolDialog(MakeTemplate(), kPlacementName),
      m_engine(std::move(engine)),
      m_environment(std::move(environment)) {}

CMacroDialog::~CMacroDialog() = default;

// Null when the control does not exist or has another type, which is why callers test the result.
CMacroList* CMacroDialog::MacroList() const { return dynamic_cast<CMacroList*>(Control(kMacroListId)); }

CErrorList* CMacroDialog::ErrorList() const { return dynamic_cast<CErrorList*>(Control(kErrorListId)); }

void CMacroDialog::AddLayoutRules() {
    // The macro list takes the room at the top, the filter row follows its bottom, the errors fill
    // what is left above the buttons; the buttons keep to the bottom, those of the right side to it.
    std::vector<DialogLayoutRule> rules = {
        {kMacroListId, 0, 5, 0, 0, {}},
        {kMacroListId, 0, 13, 0, 0, {}},
        {kFilterLabelId, kMacroListId, 15, 0, 0, {}},
        {kFilterId, kMacroListId, 15, 0, 0, {}},
        {kRepeatLastId, kMacroListId, 15, 0, 0, {}},
        {kLoadSamplesId, kMacroListId, 15, 0, 0, {}},
        {kErrorListId, kMacroListId, 9, 0, 0, {}},
        {kErrorListId, 0, 5, 0, 0, {}},
        {kErrorListId, 0, 12, 0, 0, {}},
        {kHelpId, 0, 18, 0, 0, {}},
        {kCreateSolutionId, 0, 18, 0, 0, {}},
    };
    for (const int32_t id :
         {kAssignKeyId, kEditId, kExecuteId, int32_t(plat::IDOK), int32_t(plat::IDCANCEL)}) {
        // The buttons of the right side need two rules each, one for either direction; Help and
        // the solution button, at the left, have just the first.
        rules.push_back({id, 0, 18, 0, 0, {}});
        rules.push_back({id, 0, 23, 0, 0, {}});
    }
    // Each offset keeps the distance the template gives, measured before any rule runs.
    const plat::Hwnd hwnd = GetHwnd();
    // Gives a control's rectangle in client coordinates of the dialog, and for an id below 1 the
    // client area itself. Window rectangles come in screen coordinates, so without the conversion
    // the offsets would depend on where the dialog stands.
    const auto present = [hwnd](int32_t id) {
        if (id < 1) return plat::GetClientRect(hwnd);
        const plat::Rect screen = plat::GetWindowRect(plat::GetDlgItem(hwnd, id));
        const plat::Point topLeft = plat::ScreenToClient(hwnd, screen.TopLeft());
        return plat::Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
    };
    for (DialogLayoutRule& rule : rules) {
        rule.offset = ResizableDialog::OffsetKeeping(present(rule.controlId), present(rule.referenceId),
                                                     rule.type, rule.extra);
        AddRule(rule);
    }
}

void CMacroDialog::OnInit() {
    const plat::Hwnd hwnd = GetHwnd();
    // Comes before LoadLists so that the first view is current. The result is not needed, as the
    // lists are filled in any case.
    if (m_engine.reload) m_engine.reload(false);
    if (const plat::HIcon icon = GetMacroDialogIcon()) {
        plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(icon.ToLResult()));
        plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_SMALL, plat::LParam(icon.ToLResult()));
    }
    plat::ShowWindow(plat::GetDlgItem(hwnd, plat::IDCANCEL), plat::SW_HIDE);
    if (CMacroList* list = MacroList()) {
        NameList(list->GetHwnd());
        list->AddColumn(u"Name", ResizableDialog::ScaleVertical(kMacroColumnWidths[0]), 0, 0, -1, -1, 0);
        list->AddColumn(u"Key", ResizableDialog::ScaleVertical(kMacroColumnWidths[1]), 1, 0, -1, -1, 0);
        list->AddColumn(u"File", ResizableDialog::ScaleVertical(kMacroColumnWidths[2]), 2, 0, -1, -1, 0);
        list->InitializeMetrics();
        // Close saves the widths under the same key; the values given here are those the columns
        // were just created with.
        list->LoadColumnWidths(kColumnKey, {ResizableDialog::ScaleVertical(kMacroColumnWidths[0]),
                                            ResizableDialog::ScaleVertical(kMacroColumnWidths[1]),
                                            ResizableDialog::ScaleVertical(kMacroColumnWidths[2])});
    }
    if (CErrorList* list = ErrorList()) {
        NameList(list->GetHwnd());
        list->AddDialogColumns();
        list->InitializeMetrics();
    }
    AddLayoutRules();
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), HasDialogHelp());
    // Fills the controls before LoadLists runs.
    ExchangeSettings(false);
    const CIAppConfig root = AppConfig();
    m_filterAtOpen = root.get() && root.getMacroFilter() ? root.getMacroFilter() : u"";
    LoadLists();
    // Started last, when both lists are set up and filled, and stopped by Close.
    plat::SetTimer(hwnd, kReloadTimer, kReloadIntervalMs);
}

// With store true the controls are written to the configuration, otherwise the controls are filled
// from it. Without a configuration nothing happens in either direction.
void CMacroDialog::ExchangeSettings(bool store) {
    CIAppConfig root = AppConfig();
    if (!root.get()) return;
    const plat::Hwnd hwnd = GetHwnd();
    if (store) {
        root.setAutoRunLastMacroAfterChange(plat::IsDlgButtonChecked(hwnd, kRepeatLastId) ==
                                            plat::BST_CHECKED);
        root.setLoadSamples(plat::IsDlgButtonChecked(hwnd, kLoadSamplesId) == plat::BST_CHECKED);
        root.setMacroFilter(ItemText(kFilterId).c_str());
        return;
    }
    // Setting the filter text can raise the same change notification as typing. While this flag is
    // set OnCommand ignores it; otherwise the filter would be stored again and the lists rebuilt
    // from inside this method.
    m_exchanging = true;
    plat::CheckDlgButton(hwnd, kRepeatLastId, root.getAutoRunLastMacroAfterChange() ? plat::BST_CHECKED : 0);
    plat::CheckDlgButton(hwnd, kLoadSamplesId, root.getLoadSamples() ? plat::BST_CHECKED : 0);
    SetItemText(kFilterId, root.getMacroFilter() ? root.getMacroFilter() : u"");
    m_exchanging = false;
}

// Rebuilds both lists completely. Filter and selection come from the configuration, not from the
// controls, so a caller must store a changed filter first.
void CMacroDialog::LoadLists() {
    CMacroList* list = MacroList();
    CErrorList* errors = ErrorList();
    if (!list || !errors) return;
    const CIAppConfig root = AppConfig();
    const CIRecentSettings recent = root.get() ? root.getRecentSettings() : CIRecentSettings();
    const std::u16string lastSelected =
        recent.get() && recent.getLastSelectedMacro() ? recent.getLastSelectedMacro() : u"";
    const std::u16string filter = root.get() && root.getMacroFilter() ? root.getMacroFilter() : u"";

    std::vector<MacroRecord> kept;
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // The loop runs over a temporary vector of its own, so the kept records can be changed and
    // moved out without touching the engine's.
    for (MacroRecord& macro : m_engine.macros ? m_engine.macros() : std::vector<MacroRecord>{}) {
        if (!ContainsNoCase(macro.name, filter)) continue;
        log.writeMessage(Orvik::eLevelDebug, u"Loaded macro %s", macro.name.c_str());
        macro.shortcutKey =
            m_environment.keyForCommand ? m_environment.keyForCommand(kCommandPrefix + macro.name) : u"";
        kept.push_back(std::move(macro));
    }
    // Being stable, the sort leaves macros that compare equal in the order the engine gave them.
    std::stable_sort(kept.begin(), kept.end(), MacroRecordLess);
    // Searched after sorting, because the index has to be that of the final line. The name must
    // match exactly and the first match wins; if the filter has removed that macro, select stays
    // at -1 and no line is selected.
    int64_t select = -1;
    for (size_t i = 0; i < kept.size() && select < 0; ++i)
        if (kept[i].name == lastSelected) select = int64_t(i);
    // Cleared before the records are exchanged: the old line number could point to another macro,
    // or past the end of a shorter list.
    list->SetSelectedLine(-1);
    list->SetMacros(std::move(kept));
    if (select >= 0) list->SetSelectedLine(select);
    list->InvalidateAll();

    std::vector<std::shared_ptr<ErrorItem>> items;
    // ErrorItem keeps an unsigned line, so a negative one is raised to 0 first; -1 would otherwise
    // become 4294967295.
    for (const ScriptError& error : ScriptErrorList::Instance().Errors())
        items.push_back(std::make_shared<ErrorItem>(
            ErrorItem{error.Description, error.File, uint32_t(std::max<int32_t>(error.FileLine, 0))}));
    errors->SetErrors(std::move(items));
}

bool CMacroDialog::OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult& result) {
    if (msg == plat::WM_TIMER && wParam == kReloadTimer) {
        // The lists are rebuilt only when the reload reports true, so ticks without news leave the
        // user's selection alone.
        if (m_engine.reload && m_engine.reload(false)) LoadLists();
        result = 0;
        return true;
    }
    if (msg == plat::WM_HELP) {
        ShowDialogHelp(kHelpTopic);
        result = 1;
        return true;
    }
    return false;
}

bool CMacroDialog::OnCommand(int32_t id, uint16_t code) {
    switch (id) {
        case kFilterId:
            if (code != plat::EN_CHANGE || m_exchanging) return false;
            // Stored at each change because LoadLists reads the filter from the configuration.
            // Close puts the old text back on Cancel.
            if (CIAppConfig root = AppConfig(); root.get()) root.setMacroFilter(ItemText(kFilterId).c_str());
            LoadLists();
            return true;
        case kLoadSamplesId:
            if (code != plat::BN_CLICKED) return false;
            OnLoadSamples();
            return true;
        case kAssignKeyId:
            OnAssignKey();
            return true;
        case kEditId:
            OnEdit();
            return true;
        case kExecuteId:
            OnExecute();
            return true;
        case kHelpId:
            ShowDialogHelp(kHelpTopic);
            return true;
        case kCreateSolutionId:
            writeMacroProject(m_environment.projectFolder, SolutionFiles(), u"4.8");
            return true;
        default:
            return false;
    }
}

// Flips the stored value instead of reading the box. The box switches itself on a click and
// ExchangeSettings made both equal at the start, so they stay in step. Cancel does not undo this
// change.
void CMacroDialog::OnLoadSamples() {
    if (CIAppConfig root = AppConfig(); root.get()) root.setLoadSamples(!root.getLoadSamples());
    // Forced, since it is the setting that has changed and not necessarily a source file.
    if (m_engine.reload) m_engine.reload(true);
    LoadLists();
}

void CMacroDialog::OnAssignKey() {
    CMacroList* list = MacroList();
    const MacroRecord* selected = list ? list->GetSelectedMacro() : nullptr;
    if (!selected) return;
    std::u16string key;
    bool ok = false;
    // A function supplied by the environment takes the place of the built-in key dialog. With
    // either one, a refusal leaves list and binding as they were.
    if (m_environment.askShortcutKey) {
        ok = m_environment.askShortcutKey(GetHwnd(), key);
    } else {
        CShortCutKeyDialog dialog;
        ok = dialog.DoModal(GetHwnd()) == plat::IDOK;
        key = dialog.keyText;
    }
    if (!ok) return;
    // The list holds its own copy: the entry is changed there and the line drawn again.
    const int64_t line = list->GetSelectedLine();
    std::vector<MacroRecord> macros = list->Macros();
    if (line < 0 || size_t(line) >= macros.size()) return;
    macros[size_t(line)].shortcutKey = key;
    // Built before the records are moved into the list, as the local vector must not be read
    // afterwards. The pointer selected is not used after that point either, since it may refer to
    // a record that has been replaced.
    const std::u16string command = kCommandPrefix + macros[size_t(line)].name;
    list->SetMacros(std::move(macros));
    // The line is selected again because the records have been exchanged; order and count are
    // unchanged, so the number still fits.
    list->SetSelectedLine(line);
    list->InvalidateLine(line, -1);
    if (m_environment.bindKey) m_environment.bindKey(command, key);
}

// With the focus in the error list, the selected error decides what is opened, provided its file
// is named and exists. In every other case the method falls through to the selected macro.
void CMacroDialog::OnEdit() {
    CErrorList* errors = ErrorList();
    if (errors && plat::GetFocus() == errors->GetHwnd()) {
        const int64_t line = errors->GetSelectedLine();
        // The line is checked against the current errors and the entry for null, as the list holds
        // shared pointers.
        if (line >= 0 && size_t(line) < errors->Errors().size() && errors->Errors()[size_t(line)]) {
            const ErrorItem& item = *errors->Errors()[size_t(line)];
            if (!item.file.empty() && FileSystem::existsFile(item.file)) {
                if (m_engine.openInEditor) m_engine.openInEditor(item.file, int32_t(item.line));
                return;
            }
        }
    }
    const CMacroList* list = MacroList();
    const MacroRecord* selected = list ? list->GetSelectedMacro() : nullptr;
    if (!selected || !m_engine.openInEditor) return;
    // A macro can have several files; the first one is opened. With none, an empty path is passed
    // on with the line.
    m_engine.openInEditor(selected->files.empty() ? std::u16string() : selected->files.front(),
                          int32_t(selected->line));
}

// The name is copied out before the dialog ends. kExecuteId as the result lets the caller tell
// this from a plain OK, and Close stores the settings just the same.
void CMacroDialog::OnExecute() {
    const CMacroList* list = MacroList();
    const MacroRecord* selected = list ? list->GetSelectedMacro() : nullptr;
    if (!selected) return;
    chosenName = selected->name;
    Close(kExecuteId);
}

void CMacroDialog::OnCloseCmd(int32_t id) { Close(id); }

// Any id except IDCANCEL stores the settings. Column widths and the last selected macro are saved
// on Cancel too, and LoadLists uses that name to select the line next time.
void CMacroDialog::Close(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    // Stopped first, so that no tick reloads the lists while the dialog is ending.
    plat::KillTimer(hwnd, kReloadTimer);
    CIAppConfig root = AppConfig();
    if (id != plat::IDCANCEL) {
        ExchangeSettings(true);
    } else if (root.get()) {
        // The filter is stored as it is typed; Cancel puts back the one the dialog opened with.
        root.setMacroFilter(m_filterAtOpen.c_str());
    }
    if (CMacroList* list = MacroList()) {
        list->SaveColumnWidths(kColumnKey);
        if (const MacroRecord* selected = list->GetSelectedMacro()) {
            CIRecentSettings recent = root.get() ? root.getRecentSettings() : CIRecentSettings();
            if (recent.get()) recent.setLastSelectedMacro(selected->name.c_str());
        }
    }
    EndWith(id);
}

// Gives the engine's source files, then VunaMacro.cs, then exactly one file of interfaces: the
// full one if it is found, otherwise Interfaces.cs from the macro folder.
std::vector<std::u16string> CMacroDialog::SolutionFiles() const {
    std::vector<std::u16string> files =
        m_engine.dotNetSourceFiles ? m_engine.dotNetSourceFiles() : std::vector<std::u16string>{};
    files.push_back(FilePathString::combine(m_environment.macroFolder, u"VunaMacro.cs"));
    // A developer's tree: the full interfaces beside the automation sources.
    FilePathString full(m_environment.programFolder);
    // Climbs five levels from the program folder: "/src/a/b/c/d/e" leads to "/src", and the four
    // names below are added to that.
    for (int i = 0; i < 5; ++i) full.goBack();
    full.changeDir(u"Kelvane");
    full.changeDir(u"automation");
    full.changeDir(u"Scripts");
    full.changeDir(u"FullInterfaces.cs");
    // An empty program folder is ruled out first, since the path built from it would have no tie
    // to the program's place on disk.
    if (!m_environment.programFolder.empty() && FileSystem::existsFile(full))
        files.push_back(full);
    else
        files.push_back(FilePathString::combine(m_environment.macroFolder, u"Interfaces.cs"));
    return files;
}

// Creates the file only where none exists, so shared macros already written are never replaced.
// False means an empty path, an existing file or a failed save; the folder is shown only after a
// successful save.
bool WriteSharedDotNetMacroFile(const std::u16string& path) {
    if (path.empty() || FileSystem::existsFile(path)) return false;
    std::u16string text;
    for (const char16_t* line : kSharedMacroLines) {
        // Compares addresses, not text, to put a line break before every line but the first. The
        // text therefore ends without one.
        if (line != kSharedMacroLines[0]) text += u"\n";
        text += line;
    }
    if (!FileSystem::saveFile(Orvik::toUtf8(text), path)) return false;
    FileSystem::showFileInExplorer(path);
    return true;
}

}  // namespace vuna
