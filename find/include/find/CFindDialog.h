#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CFindList;
class CFileOrFolderSuggest;

// Scope codes of a find: the dialog's radios, the caller's availability flags, LastFindMode.
enum eFindScope : int32_t {
    eFindScope_CurrentFile = 1,
    eFindScope_Folder = 2,
    eFindScope_OpenFiles = 4,
    eFindScope_LastResults = 8,
};

// The find dialog: one expression or a list of them with their options, And/Or, auto repeat and
// the scope. It searches nothing; the caller reads the list's MultiFindSetting, the scope choice,
// the recursion flag and the first location after the run. Along the way it keeps the
// multi-find history, the find locations and the last scope in the recent settings.
class CFindDialog : public CCtlColored<plat::Dialog>,
                    public ResizableDialog::CResizableDialog<CFindDialog, 201> {
public:
    // Control ids.
    enum : int32_t {
        kLabelExpression = 1063,
        kExpressionCombo = 1000,
        kHiddenEdit = 1036,
        kPlainText = 1004,
        kRegex = 1002,
        kWildcards = 1003,
        kSimplePatterns = 1009,
        kWholeWord = 1005,
        kMatchCase = 1007,
        kAutoRepeat = 1008,
        kSeparatorTop = 1092,
        kSeparatorBottom = 1093,
        kLabelMulti = 1066,
        kMatchAll = 1068,
        kMatchAny = 1062,
        kShowHide = 1067,
        kList = 1091,
        kMoveUp = 1044,
        kMoveDown = 1043,
        kAdd = 57672,
        kDelete = 57673,
        kLabelLocation = 1055,
        kScopeCurrent = 1056,
        kScopeFolder = 1061,
        kScopeOpen = 1057,
        kScopeLast = 1058,
        kLabelPath = 1059,
        kPathCombo = 1022,
        kBrowse = 1064,
        kLabelTypes = 1060,
        kTypesCombo = 1006,
        kRecursive = 1065,
        kCount = 3,
        kOk = 1,
        kCancel = 2,
        kHelp = 57670,
    };
    static constexpr int32_t kHistoryLimit = 100;
    static constexpr uint64_t kLocationLimit = 50;
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr uint32_t kErrorIcon = 10256;
    static constexpr char16_t kPlacementName[] = u"FindDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/E242044F4BE83C4DB8307B2DB831EFAE.html";
    static constexpr char16_t kLocationSeparator[] = u"||";

    // The history is cut to kHistoryLimit entries here.
    CFindDialog(std::u16string initialText, int32_t initialScope, int32_t availableScopes);
    ~CFindDialog() override;

    // The dialog resource: "Find", 496 x 256 dialog units, resizable.
    static plat::DialogTemplate MakeTemplate();

    // After the run.
    CFindList& GetList() const { return *m_list; }
    const CIMultiFindSetting& GetMultiFindSetting() const;
    int32_t GetScopeChoice() const { return m_scopeChoice; }
    bool IsMultiFindHidden() const { return m_multiFindHidden; }
    int32_t GetHistoryIndex() const { return m_historyIndex; }

    // Recursion into subfolders for folder searches: true at start, shared by every run, never
    // stored.
    static bool& RecursionFlag();

    // Opens a help topic; the program installs the help viewer. Empty: Help does nothing.
    using HelpHandler = std::function<void(std::u16string_view topic)>;
    static void SetHelpHandler(HelpHandler handler);
    // The sample-file question ("Select sample file"); empty answer when cancelled.
    using SampleFileAsk = std::function<std::u16string(plat::Hwnd owner, const std::u16string& folder)>;
    static void SetSampleFileAsk(SampleFileAsk ask);

    // Splits a location at every "||".
    static std::vector<std::u16string> SplitLocation(std::u16string_view location);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The steps of the dialog, public for the scripted tests.
    void OnInitDialog();
    void ReadOptionControls();
    void WriteOptionsToHistoryEntry();
    void ShowHistoryEntryOptions();
    void OnHistoryChosen();
    void OnExpressionEdited();
    void UpdateListButtons();
    void OnInsertExpression();
    void OnDeleteExpressions();
    void OnPathComboNotify(uint16_t code);
    void BuildLocationSuggestions();
    void OnBrowseSampleFile();
    void ArrangeMultiFindPart();
    void ValidateExpressions();
    void OnCloseCmd(int32_t id);

protected:
    void RebuildLayoutRules() override;

private:
    CIMultiFindSetting HistoryEntry(uint64_t index) const;
    // An entry without any expression gets an empty one, so that typing and the option controls
    // always find a first expression.
    static void EnsureExpression(CIMultiFindSetting& entry);
    void SetListModel(const CIMultiFindSetting& entry);
    void StoreMultiFindHistory();
    void StoreLocationHistory();
    void ApplyPlacement();
    std::vector<DialogLayoutRule> LayoutRules() const;
    bool Checked(int32_t id) const;
    void Check(int32_t id, bool checked) const;
    void Enable(int32_t id, bool enabled) const;
    void SelectOnlyLine(int64_t line);
    std::u16string PathText() const;
    void SetPathText(std::u16string_view text) const;

    std::u16string m_widthsName;
    plat::Hwnd m_expressionCombo;
    plat::Hwnd m_typesCombo;
    int32_t m_historyIndex = -1;
    int32_t m_scopeChoice = 0;
    bool m_multiFindHidden = true;
    CIRecentSettings m_recent;
    int32_t m_availableScopes = 0;
    int32_t m_initialScope = 0;
    std::u16string m_initialText;
    bool m_matchCase = false;
    bool m_autoRepeat = false;
    bool m_wholeWord = false;
    int32_t m_expressionType = 0;
    // Dialog controls, owned by the dialog window's control list.
    CFileOrFolderSuggest* m_pathCombo = nullptr;
    bool m_pathShowsHistory = false;
    CFindList* m_list = nullptr;
    bool m_inExpressionEdit = false;
    bool m_initialized = false;
};

}  // namespace vuna
