#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "dialogs/CProcessValueList.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The text of the selected item of the dialog's combo box; empty when none is selected.
std::u16string GetComboSelectionText(plat::Hwnd dialog, int32_t id);

// "Process settings": the process of a process source, picked from the running processes through
// a filter, and per counter of it whether it is collected and shown, under which name, in which
// pane, colour and unit; below the list the reset flag and the sampling interval. The list works
// on the entry's settings themselves: choosing a process and editing cells change them at once,
// OK also stores the interval and the reset flag.
class CProcessDialog : public CCtlColored<plat::Dialog>,
                       public ResizableDialog::CResizableDialog<CProcessDialog, 0> {
public:
    static constexpr int32_t kTemplateId = 319;
    static constexpr int32_t kProcessComboId = 1069;
    static constexpr int32_t kListId = 1067;
    static constexpr int32_t kHelpId = 57670;
    static constexpr int32_t kApplyId = 57671;
    static constexpr int32_t kAutoReloadId = 1065;
    static constexpr int32_t kReloadId = 57672;
    static constexpr int32_t kIntervalLabelId = 1071;
    static constexpr int32_t kIntervalId = 1072;
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kColumnKey[] = u"ProcessDialog::List";
    static constexpr char16_t kHelpTopic[] = u"::/Files/4B4AC6A1ABA7F74CAC56B607D983DF36.html";
    // Shared with the preferences dialog.
    static constexpr char16_t kPlacementName[] = u"PreferencesDialog";

    static plat::DialogTemplate MakeTemplate();

    explicit CProcessDialog(CIRecentFileSetting entry);
    ~CProcessDialog() override;

    // The main window the placement is stored relative to; the owner when not set.
    plat::Hwnd mainWindow;
    // Where the running processes are listed from (procfs unless a test says otherwise).
    std::string processFolder = "/proc";

    CProcessValueList* List() const;
    const std::vector<std::u16string>& ProcessNames() const { return m_processNames; }

    void RefillProcessList(bool reload);
    void OnProcessFilterChanged(int32_t id);
    void OnProcessSelected();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    // The layout's timer sets the rules up again (after a change of the window's DPI).
    void RebuildLayoutRules() override;

private:
    void OnInitDialog();
    void OnCloseCmd(int32_t id);
    void SetupLayout();
    plat::Hwnd PlacementReference() const;

    CIRecentFileSetting m_entry;
    std::vector<std::u16string> m_processNames;
    bool m_closed = false;
};

}  // namespace vuna
