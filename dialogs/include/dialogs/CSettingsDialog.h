#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/EditDialogBusyHold.h"
#include "config/ConfigWrappers.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CSettingsList;
class SettingsListHost;
class VirtualLineFile;

// "Preferences": every preference of the program in one list. The list edits a clone of the live
// configuration; Apply and OK assign the clone to the live one and tell the main window what
// changed, Cancel drops what changed since the last Apply. The list's effects beyond the
// configuration (file types, folders, limits) wait for the next Apply as well.
class CSettingsDialog : public CCtlColored<plat::Dialog>,
                        public ResizableDialog::CResizableDialog<CSettingsDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 205,
        kListId = 1035,
        kApplyId = 57671,
        kHelpId = 57670,
    };
    static constexpr uintptr_t kRepaintTimer = 0;
    static constexpr uintptr_t kRestoreLineTimer = 1;
    static constexpr uint32_t kRepaintDelayMs = 5000;
    static constexpr uint32_t kRestoreLineDelayMs = 100;
    static constexpr char16_t kListKey[] = u"SettingsDialog::List";
    static constexpr char16_t kPlacementName[] = u"PreferencesDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/4B4AC6A1ABA7F74CAC56B607D983DF36.html";
    static constexpr char16_t kHiddenCaption[] = u"Hidden extensions";
    // The "UpdateAllViews" word of every apply, and the bits added for what changed.
    static constexpr uint32_t kUpdateWord = 0x5E;
    static constexpr uint32_t kProxyChanged = 0x20;
    static constexpr uint32_t kSharedMenuChanged = 0x80;
    static constexpr uint32_t kReloadTimeoutChanged = 0x100;

    struct Options {
        // Gets "UpdateAllViews"; the placement is kept relative to it.
        plat::Hwnd mainWindow;
        // The program's services for the list; may be null.
        SettingsListHost* host = nullptr;
        // The editing dialogs' shared flag: waited for at the start, held while open.
        bool* busyFlag = nullptr;
    };

    static plat::DialogTemplate MakeTemplate();

    // live: the configuration Apply and OK assign to; lineFile: the active view's, may be null.
    CSettingsDialog(CIAppConfig live, const VirtualLineFile* lineFile, Options options);
    ~CSettingsDialog() override;

    CSettingsList* List() const;
    const CIAppConfig& WorkingConfig() const { return m_workingConfig; }
    // IDOK or IDCANCEL once closed; 0 while open.
    int32_t Result() const { return m_result; }

    // The working copy into the live configuration, the date/time patterns tidied, the pending
    // effects carried out and "UpdateAllViews" sent to the main window.
    void ApplySettings();
    // The Apply button: with the hidden-extension keys held the FeatureTest switch flips first.
    void OnApply();

    // Ctrl and Shift down, and Alt or AltGr (right Alt with left Ctrl) down.
    static bool HiddenKeysDown();
    // The first selected line at the last close in this process; -1 before the first close.
    static int32_t LastSettingsLine();
    static void SetLastSettingsLine(int32_t line);

    // Of repeated patterns the last stays; empty ones go; the others keep their order.
    static void TidyDateTimePatterns(CIAppConfig& config);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    class DeferredHost;

    void OnInitDialog();
    void OnCloseCmd(int32_t id);
    void OnTimer(uintptr_t id);
    void RestoreLastLine();
    void DefineLayout();

    CIAppConfig m_liveConfig;
    CIAppConfig m_workingConfig;
    const VirtualLineFile* m_lineFile;
    Options m_options;
    std::unique_ptr<DeferredHost> m_host;
    int32_t m_result = 0;
    bool m_closed = false;
    EditDialogBusyHold m_busy;
};

}  // namespace vuna
