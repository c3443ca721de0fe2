#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/CToolDialog.h"
#include "toolkit/ErrorItem.h"
#include "toolkit/MacroRecord.h"

namespace vuna {

class CErrorList;
class CMacroList;
class ScriptingEngine;

// What the macro dialog asks of the macro engine; Of gives the engine's own members.
struct MacroDialogEngine {
    // True when it reloaded.
    std::function<bool(bool force)> reload;
    std::function<std::vector<MacroRecord>()> macros;
    std::function<std::vector<std::u16string>()> dotNetSourceFiles;
    std::function<void(const std::u16string& file, int32_t line)> openInEditor;

    static MacroDialogEngine Of(ScriptingEngine& engine);
};

// The program around the dialog: its folders and its key-binding table.
struct MacroDialogEnvironment {
    // Where "VunaMacro.cs" and "Interfaces.cs" lie.
    std::u16string macroFolder;
    // "FullInterfaces.cs" of a developer's tree is looked for five levels above it.
    std::u16string programFolder;
    // The solution goes into its "sln" folder.
    std::u16string projectFolder;
    std::function<std::u16string(const std::u16string& command)> keyForCommand;
    std::function<void(const std::u16string& command, const std::u16string& key)> bindKey;
    // Asks for a shortcut key over owner; false when cancelled. Empty: the shortcut key dialog.
    std::function<bool(plat::Hwnd owner, std::u16string& key)> askShortcutKey;
};

// "Macros": the engine's macros, filtered and sorted, above the errors of the last load or run.
// A macro is assigned a key, opened in the editor, or chosen with "E&xecute" (the dialog then ends
// with kExecuteId and chosenName names it; the caller runs it). OK stores the check boxes and
// the filter, Cancel (Escape) leaves them; both store the column widths and the placement.
class CMacroDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 282;
    static constexpr int32_t kMacroListId = 1042;
    static constexpr int32_t kFilterLabelId = 1143;
    static constexpr int32_t kFilterId = 1072;
    static constexpr int32_t kRepeatLastId = 1065;
    static constexpr int32_t kLoadSamplesId = 1053;
    static constexpr int32_t kErrorListId = 1043;
    static constexpr int32_t kAssignKeyId = 1093;
    static constexpr int32_t kEditId = 1092;
    static constexpr int32_t kExecuteId = 1134;
    static constexpr int32_t kHelpId = 57670;
    static constexpr int32_t kCreateSolutionId = 1094;
    static constexpr uintptr_t kReloadTimer = 1;
    static constexpr uint32_t kReloadIntervalMs = 1000;
    static constexpr char16_t kColumnKey[] = u"MacroList";
    static constexpr char16_t kPlacementName[] = u"MacroDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/MacroDialog.html";
    static plat::DialogTemplate MakeTemplate();

    CMacroDialog(MacroDialogEngine engine, MacroDialogEnvironment environment);
    ~CMacroDialog() override;

    std::u16string chosenName;

    CMacroList* MacroList() const;
    CErrorList* ErrorList() const;
    // Refills both lists from the engine, the filter and the error list.
    void LoadLists();
    // store: the check boxes and the filter into the configuration; else from it.
    void ExchangeSettings(bool store);
    // The files the solution lists: the .NET sources, then the shared code files.
    std::vector<std::u16string> SolutionFiles() const;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnCommand(int32_t id, uint16_t code) override;
    bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) override;

private:
    void AddLayoutRules();
    void OnAssignKey();
    void OnEdit();
    void OnExecute();
    void OnLoadSamples();
    void Close(int32_t id);

    MacroDialogEngine m_engine;
    MacroDialogEnvironment m_environment;
    std::u16string m_filterAtOpen;
    bool m_exchanging = false;
};

// Writes the shared .NET macro file with its first lines when it does not exist and shows it in
// the file manager; an existing file is left alone. False when it was not written.
bool WriteSharedDotNetMacroFile(const std::u16string& path);

}  // namespace vuna
