/*
 * Lets the user choose a process and edit the settings for reading its values. Typing in the combo
 * box stores the text as a filter and refills the drop-down from the cached process names; picking
 * an entry hands its process name to the value list. The list changes the entry's settings
 * directly, whereas the interval and the restart option are written only on OK. RefillProcessList
 * takes the filter from the recent settings and not from the field, so new text has to be stored
 * before the call.
 */
#include "dialogs/CProcessDialog.h"

#include <algorithm>

#include "config/AppConfigRoot.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/DialogNumbers.h"
#include "dialogs/ProcessImages.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/NotifyReflector.h"
#include "platform/windows/Window.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/FormatString.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// Empty when there is no configuration root. The filter then counts as empty too, and the combo
// box offers all processes.
CIRecentSettings Recent() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getRecentSettings() : CIRecentSettings();
}

plat::Rect At(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect::FromSize(x, y, w, h); }

// Folds A to Z only: Q (0x51) becomes q (0x71), while an accented letter keeps its case and must
// be typed as it stands in the name.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// With this, PAD is found in Notepad.exe. An empty part matches any text except an empty one;
// RefillProcessList does not ask for an empty filter.
bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char16_t a, char16_t b) { return Fold(a) == Fold(b); }) != text.end();
}

}  // namespace

// Reads the chosen list entry rather than the edit field, because a combo box sends CBN_SELCHANGE
// before its edit field shows the new choice. The result is empty when nothing is selected or the
// control reports an error; both come back as negative numbers.
std::u16string GetComboSelectionText(plat::Hwnd dialog, int32_t id) {
    const plat::LResult index = plat::SendDlgItemMessage(dialog, id, plat::CB_GETCURSEL);
    if (index < 0) return {};
    const plat::LResult length =
        plat::SendDlgItemMessage(dialog, id, plat::CB_GETLBTEXTLEN, plat::WParam(index));
    if (length < 0) return {};
    // One more for the terminating zero that CB_GETLBTEXT writes: calc.exe has 8 characters and
    // needs 9. The resize below cuts the text back to 8, or to nothing if the copy failed.
    std::u16string text(size_t(length) + 1, u'\0');
    const plat::LResult copied = plat::SendDlgItemMessage(dialog, id, plat::CB_GETLBTEXT, plat::WParam(index),
                                                          plat::PackPointer<plat::LParam>(text.data()));
    text.resize(copied > 0 ? std::min(size_t(copied), size_t(length)) : 0);
    return text;
}

// The combo box's height of 301 includes its opened list, which is why it reaches over the
// controls below it. The value list creates its own control object, on which the cast in List()
// relies.
plat::DialogTemplate CProcessDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Process settings";
    t.style =
        plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN;
    t.rect = At(0, 0, 330, 246);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    t.items = {
        {u"Static", u"Process:", -1, 0, 0, At(7, 7, 27, 8), {}},
        {u"ComboBox",
         u"",
         kProcessComboId,
         plat::WS_TABSTOP | plat::WS_VSCROLL | plat::CBS_DROPDOWN | plat::CBS_SORT | plat::CBS_AUTOHSCROLL,
         0,
         At(38, 6, 250, 301),
         {}},
        {CProcessValueList::kClassName, u"ListCtrl", kListId, plat::WS_TABSTOP, 0, At(7, 20, 316, 103),
         [] { return CProcessValueList::MakeDialogControl(); }},
        {u"Button", u"Help", kHelpId, plat::WS_TABSTOP, 0, At(7, 226, 50, 12), {}},
        // Nothing to apply before OK: the list changes the settings at once.
        {u"Button", u"&Apply", kApplyId, plat::WS_TABSTOP | plat::WS_DISABLED, 0, At(158, 226, 50, 12), {}},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         At(215, 226, 50, 12),
         {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, At(273, 226, 50, 12), {}},
        {u"Button",
         u"Reset collected values on restart.",
         kAutoReloadId,
         plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX,
         0,
         At(7, 148, 140, 10),
         {}},
        {u"Button", u"&Reload", kReloadId, plat::WS_TABSTOP, 0, At(291, 5, 32, 12), {}},
        {u"Static", u"Interval (ms):", kIntervalLabelId, 0, 0, At(154, 149, 50, 8), {}},
        {u"Edit",
         u"",
         kIntervalId,
         plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_AUTOHSCROLL,
         0,
         At(206, 148, 60, 12),
         {}},
    };
    return t;
}

// The entry may be empty. There are then no settings either, and the dialog opens with a blank
// interval and stores none on OK.
CProcessDialog::CProcessDialog(CIRecentFileSetting entry)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_entry(std::move(entry)) {}

CProcessDialog::~CProcessDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// The cast is not checked at run time, so kListId must stay a CProcessValueList. Callers test for
// null.
CProcessValueList* CProcessDialog::List() const { return static_cast<CProcessValueList*>(Control(kListId)); }

// Falls back to the dialog's parent when no main window was set. Null means that the placement is
// neither restored nor stored.
plat::Hwnd CProcessDialog::PlacementReference() const {
    return mainWindow ? mainWindow : plat::GetParent(GetHwnd());
}

void CProcessDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    const CIRecentSettings recent = Recent();
    const CIProcessSetting settings =
        m_entry.get() ? CIProcessSetting(m_entry.get()->GetProcessSetting(), false) : CIProcessSetting();
    if (CProcessValueList* list = List()) {
        const CIDictionary dictionary =
            recent.get() ? CIDictionary(recent.get()->GetDictionary(), false) : CIDictionary();
        list->Initialize(settings, dictionary);
        list->InitializeMetrics();
        list->LoadColumnWidths(kColumnKey, {500, 200, 100, 100, 100, 100, 150});
    }
    if (recent.get()) plat::SetDlgItemText(hwnd, kProcessComboId, recent.getProcessFilter());
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), HasDialogHelp());
    SetupLayout();
    // The stored placement goes before InitializeLayout, whose minimum size could otherwise refuse
    // a smaller window.
    if (const plat::Hwnd main = PlacementReference()) RestoreDialogPlacement(hwnd, kPlacementName, main);
    InitializeLayout();
    if (settings.get()) {
        plat::SetDlgItemText(hwnd, kIntervalId, FormatString(u"%u", uint32_t(settings.getInterval())));
        plat::CheckDlgButton(hwnd, kAutoReloadId, settings.getAutoReload() ? 1 : 0);
    }
    // The first fill has to enumerate the processes, since no names are cached yet.
    RefillProcessList(true);
}

// SetupLayout clears the rules before it adds them, so it serves for the first build and for later
// ones.
void CProcessDialog::RebuildLayoutRules() { SetupLayout(); }

// Two chains of references meet in the value list: one runs from the Reload button over the combo
// box, the other from OK over the restart check box. The interval controls hang on the check box
// as well.
void CProcessDialog::SetupLayout() {
    ClearRules();
    AddButtonRowRules(kApplyId);
    AddRules({
        {kReloadId, 0, 23, -8, 0, {}},
        {kProcessComboId, kReloadId, 6, -8, 0, {}},
        {kListId, kProcessComboId, 9, 8, 0, {}},
        {kListId, 0, 5, -8, 0, {}},
        {kAutoReloadId, plat::IDOK, 17, -8, 0, {}},
        {kListId, kAutoReloadId, 11, -8, 0, {}},
        {kIntervalLabelId, kAutoReloadId, 26, 0, 0, {}},
        {kIntervalId, kAutoReloadId, 26, 0, 0, {}},
    });
}

// With reload the processes are enumerated again; without it the cached names are only filtered
// anew, as happens after each edit of the field. From calc.exe, notepad.exe and notes.exe the
// filter NOTE keeps the last two, at positions 0 and 1.
void CProcessDialog::RefillProcessList(bool reload) {
    const plat::Hwnd hwnd = GetHwnd();
    plat::SendDlgItemMessage(hwnd, kProcessComboId, plat::CB_RESETCONTENT);
    if (reload) m_processNames = EnumerateProcessImages(processFolder);
    const CIRecentSettings recent = Recent();
    const std::u16string filter = recent.get() && recent.getProcessFilter() ? recent.getProcessFilter() : u"";
    // Counts the inserted names, not the visited ones. CB_INSERTSTRING fails for a position past
    // the end of the list, so a skipped name must leave no gap.
    plat::WParam at = 0;
    for (const std::u16string& name : m_processNames) {
        if (!filter.empty() && !ContainsNoCase(name, filter)) continue;
        // At explicit positions: the combo's sort style does not reorder them.
        plat::SendDlgItemMessage(hwnd, kProcessComboId, plat::CB_INSERTSTRING, at++,
                                 plat::PackPointer<plat::LParam>(name.c_str()));
    }
}

void CProcessDialog::OnProcessFilterChanged(int32_t id) {
    // The caller passes on the notification code for any control id, and such codes overlap
    // between control classes, so the sender is checked here.
    if (id != kProcessComboId) return;
    const std::u16string text = plat::GetDlgItemText(GetHwnd(), kProcessComboId);
    // Must precede the refill, which reads the filter back from these settings. The false below
    // keeps the cached names.
    if (CIRecentSettings recent = Recent(); recent.get()) recent.setProcessFilter(text.c_str());
    RefillProcessList(false);
    plat::SendDlgItemMessage(GetHwnd(), kProcessComboId, plat::CB_SHOWDROPDOWN, 1);
}

void CProcessDialog::OnProcessSelected() {
    const std::u16string image = GetComboSelectionText(GetHwnd(), kProcessComboId);
    if (CProcessValueList* list = List()) list->SelectProcess(ProcessNameOf(image));
}

// Column widths and placement are stored for either button, the interval and the restart option
// only for OK. Changes made in the value list are left as they are. A second call does nothing.
void CProcessDialog::OnCloseCmd(int32_t id) {
    if (m_closed) return;
    m_closed = true;
    const plat::Hwnd hwnd = GetHwnd();
    if (CProcessValueList* list = List()) list->SaveColumnWidths(kColumnKey);
    // Reads the controls, so it has to come before EndDialog.
    if (id == plat::IDOK && m_entry.get()) {
        CIProcessSetting settings(m_entry.get()->GetProcessSetting(), false);
        if (settings.get()) {
            // Stored as typed; the sampler raises a too small interval to its minimum.
            settings.setInterval(LeadingUnsigned(plat::GetDlgItemText(hwnd, kIntervalId)));
            settings.setAutoReload(plat::IsDlgButtonChecked(hwnd, kAutoReloadId) != 0);
        }
    }
    if (const plat::Hwnd main = PlacementReference()) StoreDialogPlacement(hwnd, kPlacementName, main);
    plat::EndDialog(hwnd, id);
}

// The order of the tests matters for WM_COMMAND: the dialog's own ids first, then the combo box
// codes, then reflection to the control that sent the message. What none of these handles goes on
// to the layout code and the base class.
bool CProcessDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        case plat::WM_COMMAND: {
            const auto id = int32_t(plat::LoWord(wParam));
            const auto code = uint16_t(plat::HiWord(wParam));
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                OnCloseCmd(id);
                result = 0;
                return true;
            }
            // Swallowed here, so that a command with this id is not reflected to the button.
            if (id == kApplyId) {
                result = 0;
                return true;
            }
            if (id == kHelpId) {
                ShowDialogHelp(kHelpTopic);
                result = 0;
                return true;
            }
            if (id == kReloadId) {
                RefillProcessList(true);
                result = 0;
                return true;
            }
            if (code == plat::CBN_EDITCHANGE) {
                OnProcessFilterChanged(id);
                result = 0;
                return true;
            }
            if (code == plat::CBN_SELCHANGE && id == kProcessComboId) {
                OnProcessSelected();
                result = 0;
                return true;
            }
            if (plat::NotifyReflector::Reflect(msg, wParam, lParam, result)) return true;
            break;
        }
        // F1 arrives as WM_HELP and opens the same topic as the Help button.
        case plat::WM_HELP:
            ShowDialogHelp(kHelpTopic);
            result = 1;
            return true;
        // Child controls send these to their parent; reflection offers them to the control they
        // came from before the dialog goes on with them.
        case plat::WM_NOTIFY:
        case plat::WM_DRAWITEM:
            if (plat::NotifyReflector::Reflect(msg, wParam, lParam, result)) return true;
            break;
        // The tip is a window of its own and would stay at the old place. The message still goes
        // on to the layout code.
        case plat::WM_MOVE:
            HideTitleTip();
            break;
        default:
            break;
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
