#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "graphs/QueryComboPair.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CQueryList;
class IStatisticView;

// "Query definition": creates, copies, deletes and edits the queries. It works on the
// configuration directly: New, Copy and Delete change it at once, and the controls are stored into
// the current query on OK, Apply, a combo box's drop-down, the "Auto" boxes and every state update
// after the initialisation. Cancel undoes nothing stored before.
class CQueryDialog : public CCtlColored<plat::Dialog>,
                     public ResizableDialog::CResizableDialog<CQueryDialog, 0> {
public:
    enum : int32_t {
        kOk = 1,
        kCancel = 2,
        kLabelName = 1101,
        kNameCombo = 1108,
        kListCombo = 1131,
        kLabelFilePattern = 1102,
        kFilePattern = 1147,
        kAutoRun = 1146,
        kNew = 57672,
        kCopy = 57674,
        kDelete = 57673,
        kList = 1140,
        kLabelPatternType = 1143,
        kPatternType = 1142,
        kLabelValueType = 1136,
        kValueType = 1109,
        kLabelXValues = 1141,
        kXValues = 1112,
        kLabelSkipCount = 1127,
        kSkipCount = 1145,
        kGroup = 1110,
        kLabelTitle = 1121,
        kTitle = 1134,
        kShowTitle = 1067,
        kLabelType = 1120,
        kType = 1111,
        kLabelSamples = 1106,
        kSamples = 1107,
        kShowOthers = 1066,
        kDescending = 1065,
        kShowXValues = 1118,
        kShowYValues = 1130,
        kLabelYMin = 1132,
        kYMin = 1133,
        kAutoMin = 1138,
        kLabelYMax = 1137,
        kYMax = 1135,
        kAutoMax = 1139,
        kHideEmpty = 1144,
        kLabelUnit = 1129,
        kUnit = 1128,
        kHelp = 57670,
        kApply = 57671,
        // The invisible bands of the three rows inside the group.
        kRow1 = 1201,
        kRow2 = 1202,
        kRow3 = 1203,
    };
    static constexpr uint32_t kResourceId = 322;
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr uintptr_t kLayoutTimer = 4711;
    static constexpr uint32_t kLayoutPeriodMs = 2000;
    static constexpr char16_t kPlacementName[] = u"QueryDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/57F87C114B083848808C8FB080DE838E.html";
    static constexpr char16_t kNewQueryName[] = u"<New query>";

    // An unknown Uid shows the first built-in query.
    CQueryDialog(std::u16string_view uid, IStatisticView* view);
    ~CQueryDialog() override;

    // "Query definition", 506 x 246 dialog units, resizable.
    static plat::DialogTemplate MakeTemplate();

    // Modal over the owner, or through the runner that tests install; IDOK or IDCANCEL.
    intptr_t Run(plat::Hwnd owner);
    using Runner = std::function<intptr_t(CQueryDialog& dialog, plat::Hwnd owner)>;
    // Returns the previous runner; an empty one runs the dialog modally again.
    static Runner SetRunner(Runner runner);
    using HelpHandler = std::function<void(std::u16string_view topic)>;
    static void SetHelpHandler(HelpHandler handler);

    // The query shown last; never empty.
    const CIQuerySetting& GetQuery() const { return m_query; }
    CQueryList* GetList() const { return m_list; }
    QueryComboPair& Combos() { return m_combos; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The steps, public for the scripted tests.
    void OnInitDialog();
    void LoadControls();
    void StoreControls();
    void UpdateControlStates();
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnApply();
    void OnSelEndOk(int32_t id);
    void OnClose(int32_t id);

protected:
    void RebuildLayoutRules() override;

private:
    void MakeCurrent(const CIQuerySetting& query);
    void ShowInList();
    bool Checked(int32_t id) const;
    void Check(int32_t id, bool checked) const;
    void Enable(int32_t id, bool enabled) const;
    int64_t Selection(int32_t id) const;
    void Select(int32_t id, int64_t entry) const;
    void AskViewToEvaluate();
    std::vector<DialogLayoutRule> LayoutRules() const;

    CIQuerySetting m_query;
    CQueryList* m_list = nullptr;
    QueryComboPair m_combos;
    IStatisticView* m_view = nullptr;
    // The state update that ends the initialisation shows; it stores nothing.
    bool m_initialized = false;
};

}  // namespace vuna
