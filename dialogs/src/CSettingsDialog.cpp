/*
 * Runs the Preferences dialog on a clone of the live configuration, so that edits in its settings
 * list stay apart until OK or Apply. Applying compares the two configurations, assigns the clone
 * to the live one, runs the host effects held back during editing and then tells the main window
 * what changed. Initialisation restores column widths, expanded pages and window placement, and
 * closing stores them again for OK and Cancel alike. A busy flag is held from initialisation until
 * close or destruction. The last selected line outlives the dialog in a process-wide variable, and
 * a timer selects it again after the next opening.
 */
#include "dialogs/CSettingsDialog.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "dialogs/CNewFilterDialog.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/SettingsListHost.h"
#include "dialogs/StoredPlacement.h"
#include "engine/SharedFileHandle.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// Lives for the process, not in the configuration.
int32_t g_lastSettingsLine = -1;

// One width for each of the two columns that the list adds in Initialize, Setting first and Value
// second.
constexpr int32_t kDefaultWidths[] = {300, 800};

// GetKeyState puts the down state in the sign bit and the toggle state in the lowest bit, so a
// negative result means held now, whatever the toggle says.
bool Down(uint32_t key) { return plat::GetKeyState(key) < 0; }

// Two missing children are equal; one missing is a change.
template <class C>
bool ChildChanged(C* live, C* working) {
    // With at most one pointer set here, the two null tests differ exactly when one child exists
    // and the other does not.
    if (!live || !working) return (live == nullptr) != (working == nullptr);
    return live->Compare(working) != 0;
}

// An empty configuration gives an empty wrapper, so callers need to test only the result. The
// second argument is false for a pointer the configuration hands out and true for the fresh clone
// made in the constructor.
CISharedConfig SharedOf(const CIAppConfig& config) {
    return CISharedConfig(config.get() ? config.get()->GetSharedConfig() : nullptr, false);
}

// A missing shared configuration counts as 0, so it compares equal to one whose timeout is 0.
int64_t ReloadTimeoutOf(const CIAppConfig& config) {
    const CISharedConfig shared = SharedOf(config);
    return shared.get() ? int64_t(shared.getReloadTimeout()) : 0;
}

// The wrappers stay in locals until the comparison is done, and an empty shared configuration on
// either side simply yields a null menu for ChildChanged.
bool MenuChanged(const CIAppConfig& live, const CIAppConfig& working) {
    const CISharedConfig l = SharedOf(live);
    const CISharedConfig w = SharedOf(working);
    const CIMenu lm(l.get() ? l.get()->GetMenu() : nullptr, false);
    const CIMenu wm(w.get() ? w.get()->GetMenu() : nullptr, false);
    return ChildChanged(lm.get(), wm.get());
}

// An empty configuration is treated as one without proxy settings, so the getter is not called
// through a null pointer.
bool ProxyChanged(const CIAppConfig& live, const CIAppConfig& working) {
    const CIProxySettings l = live.get() ? live.getProxySettings() : CIProxySettings();
    const CIProxySettings w = working.get() ? working.getProxySettings() : CIProxySettings();
    return ChildChanged(l.get(), w.get());
}

// The timeout is static state of SharedFileHandle, outside both configurations, so assigning the
// configuration alone would not change it.
void RefreshReloadTimeout(const CIAppConfig& config) {
    if (config.get()) SharedFileHandle::SetReloadTimeout(int64_t(config.getReloadTimeout()));
}

// Registering the same string gives the same id throughout the session, which lets sender and
// receiver agree on it by name. The static keeps it after the first call.
plat::MsgId UpdateAllViewsMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    return id;
}

}  // namespace

// The program's host for the list, with the effects that reach beyond the working copy held back
// until it is applied: a cancelled dialog leaves the desktop registration, the folders and the
// filter limit as the live configuration has them.
class CSettingsDialog::DeferredHost : public SettingsListHost {
public:
    // The program's host may be null: forwarded calls then do nothing or return an empty or false
    // result. The pointer is not owned and must outlive the dialog.
    explicit DeferredHost(SettingsListHost* host) : m_host(host) {}

    // The queue is moved out before it runs, so an effect that defers another one does not alter
    // the vector being walked, and a second Apply, or OK after Apply, does not repeat old effects.
    // Without a host the queue is dropped.
    void RunPending() {
        std::vector<std::function<void(SettingsListHost&)>> pending = std::move(m_pending);
        m_pending.clear();
        if (!m_host) return;
        for (const auto& effect : pending) effect(*m_host);
    }
    size_t PendingCount() const { return m_pending.size(); }

    void BroadcastTimePatternTest(const char16_t* pattern) override {
        if (m_host) m_host->BroadcastTimePatternTest(pattern);
    }
    void UpdateAllViews(uint32_t flags, bool now) override {
        if (m_host) m_host->UpdateAllViews(flags, now);
    }
    // Queries are answered at once, even while effects are pending, so they show the program as it
    // is before those effects run.
    std::vector<plat::Hwnd> ViewListWindows() override {
        return m_host ? m_host->ViewListWindows() : std::vector<plat::Hwnd>{};
    }
    std::vector<std::u16string> GetMacroNames(bool sharedOnly) override {
        return m_host ? m_host->GetMacroNames(sharedOnly) : std::vector<std::u16string>{};
    }
    std::vector<std::u16string> FormatterNames() override {
        return m_host ? m_host->FormatterNames() : std::vector<std::u16string>{};
    }
    bool IsPortable() override { return m_host && m_host->IsPortable(); }

    // The views are copied into strings because the effect runs at Apply or OK, when the caller's
    // text may be gone. The same holds for the other text setters below.
    void RegisterFileTypes(std::u16string_view extensions, bool registering) override {
        Defer([text = std::u16string(extensions), registering](SettingsListHost& host) {
            host.RegisterFileTypes(text, registering);
        });
    }
    void UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) override {
        Defer([before = std::u16string(oldText), after = std::u16string(newText)](SettingsListHost& host) {
            host.UpdateOpenWithLists(before, after);
        });
    }
    void SetNetworkDrives(std::u16string_view folders) override {
        Defer([text = std::u16string(folders)](SettingsListHost& host) { host.SetNetworkDrives(text); });
    }
    void SetTempFolder(std::u16string_view folder) override {
        Defer([text = std::u16string(folder)](SettingsListHost& host) { host.SetTempFolder(text); });
    }
    // Repeated calls are not merged: setting 100 and then 200 queues both, and RunPending hands
    // them over in that order, so 200 comes last.
    void SetFilterSourceLimit(int64_t lines) override {
        Defer([lines](SettingsListHost& host) { host.SetFilterSourceLimit(lines); });
    }

    // The commands act on the working copy (colours) or are the user's explicit request.
    void ApplyColorScheme(CIVunaColoring coloring, bool dark) override {
        if (m_host) m_host->ApplyColorScheme(std::move(coloring), dark);
    }
    // This goes through immediately because the caller needs the answer. Without a host only the
    // reason is filled in; error and uploadId keep the values the caller gave them.
    bool RegisterConfigClient(std::u16string_view accountId, int32_t& error, std::u16string& uploadId,
                              std::string& reason) override {
        if (!m_host) {
            reason = "no program host";
            return false;
        }
        return m_host->RegisterConfigClient(accountId, error, uploadId, reason);
    }
    bool UnregisterConfigClient(std::u16string_view accountId, std::string& reason) override {
        if (!m_host) {
            reason = "no program host";
            return false;
        }
        return m_host->UnregisterConfigClient(accountId, reason);
    }
    std::u16string SharedCodeFilePath() override { return m_host ? m_host->SharedCodeFilePath() : u""; }
    void ShowFileInExplorer(std::u16string_view path) override {
        if (m_host) m_host->ShowFileInExplorer(path);
    }

private:
    // Effects keep the order in which they were made. If the dialog is cancelled, those still
    // queued are destroyed with this object and never reach the host.
    void Defer(std::function<void(SettingsListHost&)> effect) { m_pending.push_back(std::move(effect)); }

    SettingsListHost* m_host;
    std::vector<std::function<void(SettingsListHost&)>> m_pending;
};

// Positions are in dialog units. The list ends at 7 + 316 = 323 and Cancel at 273 + 50 = 323,
// which leaves a margin of 7 in the width of 330. The order of the items is also the tab order.
plat::DialogTemplate CSettingsDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Preferences";
    t.style =
        plat::WS_POPUP | plat::WS_CLIPCHILDREN | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = plat::Rect::FromSize(0, 0, 330, 171);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const auto button = [](const char16_t* text, int32_t id, int32_t x, uint32_t style) {
        return plat::DialogItem{
            u"Button", text, id, plat::WS_TABSTOP | style, 0, plat::Rect::FromSize(x, 151, 50, 12), {}};
    };
    t.items = {
        button(u"OK", plat::IDOK, 215, plat::BS_DEFPUSHBUTTON),
        button(u"Cancel", plat::IDCANCEL, 273, plat::BS_PUSHBUTTON),
        button(u"Help", kHelpId, 7, plat::BS_PUSHBUTTON),
        {CSettingsList::kWindowClass,
         u"ListCtrl",
         kListId,
         plat::WS_TABSTOP,
         0,
         plat::Rect::FromSize(7, 7, 316, 134),
         {}},
        button(u"&Apply", kApplyId, 158, plat::BS_PUSHBUTTON),
    };
    return t;
}

// The working copy is made only when there is a live configuration. Otherwise it stays empty, the
// list shows no values and ApplySettings returns at once. The list's window class has to be
// registered before the dialog window is created, since the template names it.
CSettingsDialog::CSettingsDialog(CIAppConfig live, const VirtualLineFile* lineFile, Options options)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_liveConfig(std::move(live)),
      m_lineFile(lineFile),
      m_options(options),
      m_host(std::make_unique<DeferredHost>(options.host)) {
    // A class already registered is left as it is.
    CSettingsList::RegisterWindowClass();
    if (m_liveConfig.get()) m_workingConfig = CIAppConfig(m_liveConfig.get()->Clone(), true);
}

// Covers a dialog destroyed without passing through OnCloseCmd, so neither the busy flag nor the
// window outlives the object.
CSettingsDialog::~CSettingsDialog() {
    m_busy.Release();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Null when the control does not exist or is of another class, so callers test the result each
// time.
CSettingsList* CSettingsDialog::List() const { return dynamic_cast<CSettingsList*>(Control(kListId)); }

int32_t CSettingsDialog::LastSettingsLine() { return g_lastSettingsLine; }
void CSettingsDialog::SetLastSettingsLine(int32_t line) { g_lastSettingsLine = line; }

// Alt counts either by its general key code or as right Alt together with left Ctrl, the pair that
// AltGr produces on many keyboards.
bool CSettingsDialog::HiddenKeysDown() {
    // Left Ctrl by its down bit: its toggle bit alone would count after an odd number of presses.
    const bool alt = Down(plat::VK_MENU) || (Down(plat::VK_RMENU) && Down(plat::VK_LCONTROL));
    return Down(plat::VK_CONTROL) && Down(plat::VK_SHIFT) && alt;
}

void CSettingsDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    // A shared-configuration update waits while the working copy can still be assigned.
    m_busy.Take(m_options.busyFlag);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), HasDialogHelp());
    if (CSettingsList* list = List()) {
        // The paths must be in place before Initialize, which builds the items and uses up the
        // paths while doing so. Only pages are stored, so each path has one element: a stored 3
        // becomes {3} and opens the fourth page.
        list->expansionPaths.clear();
        for (const int32_t page : LoadListExpansion(kListKey)) list->expansionPaths.push_back({page});
        list->Initialize(m_workingConfig, m_lineFile, m_host.get());
        list->InitializeMetrics();
        // Widths can be loaded only after Initialize has added the columns, and the layout is
        // computed after that so that it uses them.
        list->LoadColumnWidths(kListKey, kDefaultWidths);
        list->UpdateLayout(-1, false);
    }
    DefineLayout();
    RestoreStoredPlacement(hwnd, kPlacementName, m_options.mainWindow);
    plat::SetTimer(hwnd, kRestoreLineTimer, kRestoreLineDelayMs);
}

// Called at start, on a DPI change and on a mouse press. The old rules are cleared first, or each
// call would add another set, and the distance of 8 is scaled anew each time.
void CSettingsDialog::DefineLayout() {
    const int32_t s8 = ResizableDialog::ScaleVertical(8);
    ClearRules();
    AddButtonRowRules(kApplyId);
    AddRules({
        {kListId, 0, 8, s8, 0, {}},
        {kListId, 0, 5, -s8, 0, {}},
        {kListId, plat::IDOK, 11, -s8, 0, {}},
    });
    InitializeLayout();
    ApplyLayout();
}

// Removes empty patterns and duplicates, keeping the last of equal ones. Going backwards means a
// removal does not shift the entries still to be visited. With A, empty, B, A the last A and B
// stay, then the empty entry and the first A go, leaving B, A.
void CSettingsDialog::TidyDateTimePatterns(CIAppConfig& config) {
    if (!config.get()) return;
    std::set<std::u16string> met;
    for (uint64_t i = config.getDateTimePatternCount(); i-- > 0;) {
        const char16_t* p = config.getDateTimePatternAt(i);
        std::u16string pattern = p ? p : u"";
        if (pattern.empty() || !met.insert(std::move(pattern)).second) config.removeDateTimePatternAt(i);
    }
}

void CSettingsDialog::ApplySettings() {
    if (!m_liveConfig.get() || !m_workingConfig.get()) return;
    // All comparisons must come before Assign: afterwards both configurations hold the same values
    // and no change would be found.
    const int64_t liveReload = ReloadTimeoutOf(m_liveConfig);
    const int64_t workingReload = ReloadTimeoutOf(m_workingConfig);
    const bool menu = MenuChanged(m_liveConfig, m_workingConfig);
    const bool proxy = ProxyChanged(m_liveConfig, m_workingConfig);
    m_liveConfig.get()->Assign(m_workingConfig.get());
    RefreshReloadTimeout(m_liveConfig);
    TidyDateTimePatterns(m_liveConfig);
    RefreshReloadTimeout(m_liveConfig);
    // The held-back effects run once the live configuration has the new values, and before the
    // main window is told to update.
    m_host->RunPending();
    // The message goes out even when none of the three comparisons found a change; the extra bits
    // only add what else has to be renewed. SendMessage returns after the main window has handled
    // it.
    uint32_t word = kUpdateWord;
    if (proxy) word |= kProxyChanged;
    if (menu) word |= kSharedMenuChanged;
    if (liveReload != workingReload) word |= kReloadTimeoutChanged;
    if (m_options.mainWindow && plat::IsWindow(m_options.mainWindow))
        plat::SendMessage(m_options.mainWindow, UpdateAllViewsMessage(), plat::WParam(word), 0);
}

void CSettingsDialog::OnApply() {
    if (HiddenKeysDown() && m_workingConfig.get()) {
        // The switch is flipped in the working copy only; the ApplySettings call below carries it
        // to the live configuration in the same step.
        m_workingConfig.toggleFeatureTest();
        plat::MessageBox(
            GetHwnd(),
            FormatString(u"Hidden extensions are %s",
                         std::u16string(m_workingConfig.getFeatureTest() ? u"Enabled" : u"Disabled")),
            kHiddenCaption, plat::MB_OK);
    }
    ApplySettings();
    // The list is repainted at once and a second time when the timer fires.
    if (CSettingsList* list = List()) list->InvalidateAll();
    if (IsWindow()) plat::SetTimer(GetHwnd(), kRepaintTimer, kRepaintDelayMs);
}

void CSettingsDialog::OnCloseCmd(int32_t id) {
    // Closing can be requested again while it is under way, so the flag lets the saving and
    // EndDialog happen once.
    if (m_closed) return;
    if (id == plat::IDOK) ApplySettings();
    m_closed = true;
    const plat::Hwnd hwnd = GetHwnd();
    plat::KillTimer(hwnd, kRepaintTimer);
    plat::KillTimer(hwnd, kRestoreLineTimer);
    if (CSettingsList* list = List()) {
        list->SaveColumnWidths(kListKey);
        // Only the positions of expanded pages are kept, matching the one-element paths that
        // OnInitDialog makes. Rows expanded below a page are not remembered.
        std::vector<int32_t> expanded;
        for (size_t i = 0; i < list->items.size(); ++i)
            if (list->items[i]->expanded) expanded.push_back(int32_t(i));
        SaveListExpansion(kListKey, expanded);
        const std::vector<int64_t> selected = list->GetSelectedLines();
        g_lastSettingsLine = selected.empty() ? 0 : int32_t(std::min<int64_t>(selected.front(), INT32_MAX));
    }
    // The rectangle is read from the window, so it has to be stored before EndDialog.
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, m_options.mainWindow);
    HideTitleTip();
    m_busy.Release();
    m_result = id;
    plat::EndDialog(hwnd, id);
}

void CSettingsDialog::RestoreLastLine() {
    CSettingsList* list = List();
    const int64_t n = g_lastSettingsLine;
    if (!list || n < 0) return;
    const TreeListLayout& layout = list->Layout();
    if (layout.activePane >= 0 && size_t(layout.activePane) < layout.panes.size()) {
        // A few lines below the remembered one come into view with it.
        const TreeListPane& pane = layout.panes[size_t(layout.activePane)];
        const int64_t target = n + 5;
        if (target < pane.topLine)
            list->SetTopLine(target, -1);
        else if (target >= pane.topLine + pane.visibleLines)
            list->SetTopLine(target - pane.visibleLines + 1, -1);
    }
    // The list may now be shorter than when the line was stored, so the last line is taken
    // instead. An empty list gives -1 and no selection.
    const int64_t m = std::min<int64_t>(n, int64_t(list->lines.size()) - 1);
    if (m < 0) return;
    list->ClearSelection(true);
    list->SelectLine(m, 0, false, false);
}

// Both timers are meant to fire once, but a window timer repeats until it is killed, so each is
// stopped before its work.
void CSettingsDialog::OnTimer(uintptr_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (id == kRepaintTimer) {
        plat::KillTimer(hwnd, kRepaintTimer);
        if (CSettingsList* list = List()) list->InvalidateAll();
    } else if (id == kRestoreLineTimer) {
        plat::KillTimer(hwnd, kRestoreLineTimer);
        RestoreLastLine();
    }
}

bool CSettingsDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Only map 0 is the dialog's own message map; other maps belong to the base class.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        // Also reached when the window is destroyed without OK or Cancel. The message then goes on
        // to the layout and the base class.
        case plat::WM_DESTROY:
            m_busy.Release();
            break;
        case plat::WM_LBUTTONDOWN:
            DefineLayout();
            plat::InvalidateRect(hwnd, nullptr, true);
            break;
        case plat::WM_COMMAND:
            // Only the low word, the control id, is looked at. Other ids fall through to the
            // layout and the base class.
            switch (int32_t(plat::LoWord(wParam))) {
                case plat::IDOK:
                case plat::IDCANCEL:
                    OnCloseCmd(int32_t(plat::LoWord(wParam)));
                    result = 0;
                    return true;
                case kHelpId:
                    ShowDialogHelp(kHelpTopic);
                    result = 0;
                    return true;
                case kApplyId:
                    OnApply();
                    result = 0;
                    return true;
                default:
                    break;
            }
            break;
        // Every timer is the dialog's own, the layout's included.
        case plat::WM_TIMER:
            OnTimer(uintptr_t(wParam));
            result = 0;
            return true;
        case plat::WM_HELP:
            ShowDialogHelp(kHelpTopic);
            result = 1;
            return true;
        case plat::WM_DPICHANGED:
            // The scaled distances in the rules depend on the DPI, so they are rebuilt before the
            // list lays out its own panes.
            DefineLayout();
            if (CSettingsList* list = List()) list->UpdateLayout(-1, false);
            result = 0;
            return true;
        default:
            break;
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
