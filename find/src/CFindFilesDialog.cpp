/*
 * Builds the file search dialog and routes its messages. Selecting a single pattern loads it into
 * the settings list, and a search takes its pattern from there rather than from the pattern list.
 * The search run hands found entries to the result list through a callback, while a window timer
 * ticks the run and refreshes the status line and the Find caption. Child pointers are set on
 * WM_INITDIALOG and cleared on WM_DESTROY, so code that uses them tests for null. Closing ends the
 * run first, then saves the layout, and ends the dialog last.
 */
#include "find/CFindFilesDialog.h"

#include <utility>

#include "config/AppConfigRoot.h"
#include "find/CFindFilesResultList.h"
#include "find/CFindFilesSettingsList.h"
#include "find/CPatternList.h"
#include "find/PatternToolbar.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/ClassRegistry.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/UiWaitEvent.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/SplitterControl.h"
#include "toolkit/TitleTip.h"
#include "toolkit/ToolbarClickInfo.h"

namespace vuna {
namespace {

using D = CFindFilesDialog;

// One control of the dialog template. The splitter rows leave className empty because MakeTemplate
// supplies their class itself.
struct Item {
    const char16_t* className;
    const char16_t* text;
    int32_t id;
    uint32_t style;
    // Dialog units.
    plat::Rect rect;
};

constexpr uint32_t kPush = plat::BS_PUSHBUTTON | plat::WS_TABSTOP;
constexpr uint32_t kNotifyFrame = 0x0100 | 0x0007;  // SS_NOTIFY | SS_BLACKFRAME

// Template order is the Tab order.
const Item kItems[] = {
    {u"PatternList", u"ListCtrl", D::kPatternList, plat::WS_TABSTOP, plat::Rect::FromSize(3, 3, 99, 116)},
    {PatternToolbar::kClassName, u"Custom1", D::kToolbar, plat::WS_TABSTOP | plat::WS_CLIPCHILDREN,
     plat::Rect::FromSize(3, 120, 97, 14)},
    {u"", u"", D::kHorizontalSplitter, kNotifyFrame, plat::Rect::FromSize(3, 136, 95, 2)},
    {u"FindSettingsList", u"ListCtrl", D::kSettingsList, plat::WS_TABSTOP,
     plat::Rect::FromSize(3, 139, 97, 64)},
    {u"FindFilesResultList", u"ListCtrl", D::kResultList, plat::WS_TABSTOP,
     plat::Rect::FromSize(103, 3, 289, 200)},
    {u"Edit", u"", D::kStatusLine,
     plat::WS_BORDER | plat::ES_READONLY | plat::ES_AUTOHSCROLL | plat::WS_TABSTOP,
     plat::Rect::FromSize(138, 212, 207, 14)},
    {u"Button", u"&Clear cache", D::kClearCache, kPush, plat::Rect::FromSize(231, 232, 50, 12)},
    {u"Button", u"&Find", D::kFind, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP,
     plat::Rect::FromSize(287, 232, 50, 12)},
    {u"Button", u"OK", D::kOk, kPush, plat::Rect::FromSize(342, 232, 50, 12)},
    {u"Button", u"Help", D::kHelp, kPush, plat::Rect::FromSize(3, 232, 50, 12)},
    {u"", u"", D::kVerticalSplitter, kNotifyFrame, plat::Rect::FromSize(100, 3, 3, 199)},
};

// OnInitDialog adds the buttons in this order. OnPatternToolbarClick needs a case for each ID,
// since a click without one falls to its default branch and does nothing.
constexpr int32_t kToolbarButtons[] = {int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY),
                                       int32_t(ID_MOVE_UP), int32_t(ID_MOVE_DOWN)};
constexpr int32_t kResultWidths[] = {200, 100, 100, 350, 1000};
constexpr int32_t kSettingsWidths[] = {100, 200};

// The names must match the className strings in kItems. The static initializer makes the
// registration happen once, however many dialogs are constructed.
void RegisterControlClasses() {
    static const bool registered = [] {
        CFindFilesResultList::RegisterDialogClass(u"FindFilesResultList");
        CFindFilesSettingsList::RegisterDialogClass(u"FindSettingsList");
        CPatternList::RegisterDialogClass(u"PatternList");
        plat::ClassRegistry::Register(PatternToolbar::kClassName,
                                      [] { return std::make_unique<PatternToolbar>(); });
        return true;
    }();
    (void)registered;
}

// A function-local static is built on first use, so a handler can be set even during static
// initialization. The slot is shared by all dialogs and stays empty until SetHelpHandler fills it.
D::HelpHandler& HelpHandlerSlot() {
    static D::HelpHandler handler;
    return handler;
}

// The high bit of the key state means the key is down and the low bit is a toggle, so a state of
// 0x0001 gives false here.
bool ShiftDown() { return (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) != 0; }

}  // namespace

// MakeTemplate runs before the base class and the members exist, so it must not depend on the
// state of this object.
CFindFilesDialog::CFindFilesDialog() : CCtlColored<plat::Dialog>(MakeTemplate()) {
    RegisterControlClasses();
    // The callback captures this, so the run must not outlive the dialog. The null test covers
    // entries that arrive while no result list is attached.
    m_run = std::make_unique<FindFilesRun>(
        [this](FindFilesRun::EntryList&& entries) {
            if (m_resultList) m_resultList->AddEntries(std::move(entries));
        },
        kBufferKiB);
}

CFindFilesDialog::~CFindFilesDialog() {
    // The windows may be gone already; the search must not hand anything to them.
    m_resultList = nullptr;
    // Has nothing left to do after CloseDialog, which already reset the run; it matters when the
    // dialog goes away by another path.
    m_run.reset();
}

void CFindFilesDialog::SetHelpHandler(HelpHandler handler) { HelpHandlerSlot() = std::move(handler); }

plat::DialogTemplate CFindFilesDialog::MakeTemplate() {
    plat::DialogTemplate t =
        plat::DialogTemplate::Popup(u"Find files", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 398, 249);
    for (const Item& item : kItems) {
        if (item.id != kVerticalSplitter && item.id != kHorizontalSplitter) {
            t.AddItem(item.className, item.text, item.id, item.style, item.rect);
            continue;
        }
        // The direction is the way the bar moves, not the way it lies: the upright 3 by 199 bar
        // moves left and right, the flat 95 by 2 bar up and down.
        const int32_t direction =
            item.id == kVerticalSplitter ? CSplitterControl::kLeftRight : CSplitterControl::kUpDown;
        // The factory captures the direction by value, because the loop variable is gone once the
        // template is returned.
        t.AddItem(u"VunaSplitter", item.text, item.id, 0, item.rect,
                  [direction]() -> std::unique_ptr<plat::Window> {
                      auto splitter = std::make_unique<CSplitterControl>();
                      splitter->SetDirection(direction);
                      return splitter;
                  });
    }
    return t;
}

// Clearing first lets a repeated call replace the splitter rules instead of adding a second set.
void CFindFilesDialog::RebuildLayoutRules() {
    ClearRules();
    AddRules(m_splitters.Rules());
}

// Without a settings list this returns an empty pattern, so callers have to test get() before
// starting anything with it.
CIFindFilesPattern CFindFilesDialog::ShownPattern() const {
    return m_settingsList ? m_settingsList->GetPattern() : CIFindFilesPattern();
}

// Order matters here: the splitter state is loaded before the layout rules are built from it, and
// each list has its columns before the saved widths are applied.
void CFindFilesDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    m_splitters.Load();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (plat::HFont* font = appearance.GetDefaultFont()) {
        for (const Item& item : kItems) plat::SetFont(plat::GetDlgItem(hwnd, item.id), *font, false);
    }
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));

    // The cast gives null if the control is absent or of another class, and the dialog then
    // carries on without it. The same holds for the three lists below.
    m_toolbar = dynamic_cast<PatternToolbar*>(Control(kToolbar));
    if (m_toolbar) {
        for (const int32_t command : kToolbarButtons) m_toolbar->AddButton(command);
        m_toolbar->UpdateLayout();
        m_toolbar->SetNotifyWindow(hwnd);
    }

    CIAppConfig root = config::GetAppConfigRoot();
    // A configuration without patterns gets one before the lists are filled, so that row 0 exists
    // for them to show.
    if (root.get() && root.getFindFilesPatternCount() == 0) {
        CIFindFilesPattern first(root.get()->AddNewFindFilesPattern(), false);
        first.setMask(kEmptyConfigurationMask);
    }
    m_patternList = dynamic_cast<CPatternList*>(Control(kPatternList));
    m_settingsList = dynamic_cast<CFindFilesSettingsList*>(Control(kSettingsList));
    m_resultList = dynamic_cast<CFindFilesResultList*>(Control(kResultList));
    if (m_settingsList) {
        m_settingsList->SetFont(appearance.GetDefaultFont());
        m_settingsList->InitializeMetrics();
        m_settingsList->AddSettingsColumns();
        // A provisional choice: the end of this method replaces it with the remembered row.
        if (m_patternList) m_settingsList->SetPattern(m_patternList->PatternAt(0));
    }
    if (m_patternList) {
        m_patternList->SetFont(appearance.GetDefaultFont());
        m_patternList->InitializeMetrics();
        m_patternList->AddPatternColumn();
        m_patternList->Reload();
    }
    if (m_resultList) {
        m_resultList->SetFont(appearance.GetDefaultFont());
        m_resultList->InitializeMetrics();
        m_resultList->AddResultColumns();
        m_resultList->LoadColumnWidths(CFindFilesResultList::kWidthsKey, kResultWidths);
        m_resultList->SetMainFrame(plat::GetParent(hwnd));
    }
    if (m_settingsList) m_settingsList->LoadColumnWidths(CFindFilesSettingsList::kWidthsKey, kSettingsWidths);

    RebuildLayoutRules();
    // Before the layout takes its minimum size: the placement may shrink the dialog.
    if (const plat::Hwnd main = plat::GetParent(hwnd))
        RestoreDialogPlacement(hwnd, FindFilesLayout::kPlacementName, main);
    InitializeLayout();

    if (m_patternList && m_settingsList) {
        // A remembered row outside the list falls back to the first. With three patterns, 2 stays
        // 2, while 3 or the -1 stored for no selection becomes 0.
        const int64_t recent = root.get() ? root.getRecentFindFilePattern() : 0;
        const int64_t row = recent >= 0 && recent < m_patternList->PatternCount() ? recent : 0;
        m_patternList->MarkSelected(row);
        m_settingsList->SetPattern(m_patternList->PatternAt(row));
    }
}

void CFindFilesDialog::ShowHelp() const {
    if (HelpHandlerSlot()) HelpHandlerSlot()(kHelpTopic);
}

void CFindFilesDialog::ShowProgress() {
    if (!m_run) return;
    plat::SetWindowText(plat::GetDlgItem(GetHwnd(), kStatusLine), m_run->StatusText());
    // The caption follows the same WalkRunning test that OnFindCommand uses to decide whether a
    // press stops or starts.
    plat::SetWindowText(plat::GetDlgItem(GetHwnd(), kFind),
                        m_run->WalkRunning() ? u"Sto&p" : m_run->ButtonCaption());
}

void CFindFilesDialog::OnFindCommand(int32_t id) {
    if (!m_run) return;
    // Find starts a search unless a walk is running, in which case it stops it and the results
    // stay listed. Clear cache counts as a start just while a walk is running, so using it at rest
    // leaves the old results in place.
    const bool starts = id == kFind ? !m_run->WalkRunning() : m_run->WalkRunning();
    const CIFindFilesPattern pattern = ShownPattern();
    // A start needs a pattern, but a stop must get through even when none is shown.
    if (starts && !pattern.get()) return;
    if (starts && m_resultList) m_resultList->Clear();
    // The run must be called before the timer flag is tested; with the operands swapped, a ticking
    // timer would keep the command from reaching the run. If SetTimer fails, the flag stays false
    // and a later command can try again.
    if (m_run->OnFindCommand(id, id == kFind && ShiftDown(), pattern) && !m_timerRunning) {
        m_timerRunning = plat::SetTimer(GetHwnd(), kSearchTimer, kSearchTimerMs);
    }
    ShowProgress();
}

void CFindFilesDialog::OnTimer() {
    if (!m_run) return;
    // Tick comes first because RestartSearch also calls this method when no timer is running.
    // Progress is shown after the last tick too, so the final status reaches the window.
    if (!m_run->Tick() && m_timerRunning) {
        plat::KillTimer(GetHwnd(), kSearchTimer);
        m_timerRunning = false;
    }
    ShowProgress();
}

// With a walk running, the first Find command acts as Stop, the loop waits for the run to become
// idle, and the second command starts anew. If the run is idle at the outset, just the last
// command is sent.
void CFindFilesDialog::RestartSearch() {
    if (!m_run) return;
    if (!m_run->IsSearchIdle()) {
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, plat::WParam(kFind));
        // The ticks that empty the bookkeeping come from here as well, so a stopped clock
        // cannot hold the wait.
        plat::UiWaitEvent never;
        // Pumping dispatches other messages, so CloseDialog may run inside the wait and reset
        // m_run; it has to be tested again on each pass.
        while (m_run && !m_run->IsSearchIdle()) {
            plat::WaitPumping(never, 10);
            OnTimer();
        }
    }
    plat::SendMessage(GetHwnd(), plat::WM_COMMAND, plat::WParam(kFind));
}

void CFindFilesDialog::OnPatternSelectionChanged() {
    if (!m_patternList || !m_settingsList) return;
    const std::vector<int64_t> selected = m_patternList->GetSelectedLines();
    // With no row or several rows selected, the settings list keeps the pattern it had, and that
    // is the one a search will use.
    if (selected.size() != 1) return;
    const CIFindFilesPattern pattern = m_patternList->PatternAt(selected.front());
    if (pattern.get()) m_settingsList->SetPattern(pattern);
}

void CFindFilesDialog::OnPatternToolbarClick(const ToolbarClickInfo*, int32_t command) {
    if (!m_patternList) return;
    switch (uint32_t(command)) {
        case ID_ADD:
            m_patternList->AddPattern();
            break;
        case ID_DELETE:
            m_patternList->DeleteSelected();
            break;
        case ID_COPY_ENTRY:
            m_patternList->CopySelected();
            break;
        case ID_MOVE_UP:
            m_patternList->MoveSelected(true);
            break;
        case ID_MOVE_DOWN:
            m_patternList->MoveSelected(false);
            break;
        default:
            break;
    }
}

// The timer and the run end before anything is saved, and EndDialog comes last because widths and
// placement are read from windows that must still exist.
void CFindFilesDialog::CloseDialog(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (m_timerRunning) {
        plat::KillTimer(hwnd, kSearchTimer);
        m_timerRunning = false;
    }
    if (m_run) {
        m_run->StopSearch();
        // Waits until every content run has ended, so none reports into a closed dialog.
        m_run.reset();
    }
    if (m_resultList) m_resultList->SaveColumnWidths(CFindFilesResultList::kWidthsKey);
    if (m_settingsList) m_settingsList->SaveColumnWidths(CFindFilesSettingsList::kWidthsKey);
    HideTitleTip();
    if (const plat::Hwnd main = plat::GetParent(hwnd))
        StoreDialogPlacement(hwnd, FindFilesLayout::kPlacementName, main);
    CIAppConfig root = config::GetAppConfigRoot();
    if (root.get() && m_patternList) {
        const std::vector<int64_t> selected = m_patternList->GetSelectedLines();
        // Stores -1 for no selection, which OnInitDialog turns into row 0. With several rows
        // selected, the first one returned is kept.
        root.setRecentFindFilePattern(selected.empty() ? -1 : int32_t(selected.front()));
    }
    m_splitters.Save();
    plat::EndDialog(hwnd, id);
}

bool CFindFilesDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        // By Win32 convention, a nonzero result here asks for the default keyboard focus.
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        // The low word holds the control ID. The commands RestartSearch sends carry nothing else,
        // so they take the same path as a button press.
        const auto id = int32_t(plat::LoWord(wParam));
        switch (id) {
            case kOk:
            case kCancel:
                CloseDialog(id);
                result = 0;
                return true;
            case kFind:
            case kClearCache:
                OnFindCommand(id);
                result = 0;
                return true;
            case kHelp:
                ShowHelp();
                result = 0;
                return true;
            default:
                break;
        }
    }
    if (msg == plat::WM_TIMER) {
        OnTimer();
        result = 0;
        return true;
    }
    if (msg == plat::WM_HELP) {
        ShowHelp();
        result = 1;
        return true;
    }
    if (msg == plat::WM_NOTIFY && lParam) {
        const auto& notify = *plat::UnpackPointer<const SplitterNotify>(lParam);
        const auto from = int32_t(notify.header.idFrom);
        // The sender and code are checked before position is read, because notifications from
        // other controls carry different data after the header.
        if ((from == kVerticalSplitter || from == kHorizontalSplitter) &&
            notify.header.code == SplitterNotify::kCodeMoved) {
            m_splitters.OnSplitterMoved(*this, from, notify.position);
            result = 0;
            return true;
        }
    }
    if (msg == UserToolbar::ClickMessage()) {
        const auto* info = plat::UnpackPointer<const ToolbarClickInfo>(lParam);
        if (info) OnPatternToolbarClick(info, int32_t(wParam));
        result = 0;
        return true;
    }
    if (msg == CPatternList::SelectionChangedMessageId()) {
        OnPatternSelectionChanged();
        result = 0;
        return true;
    }
    if (msg == CPatternList::ExecuteMessageId()) {
        RestartSearch();
        result = 0;
        return true;
    }
    if (msg == plat::WM_MOVE) HideTitleTip();
    // Does not return, so the layout code and the base class see the message too. The run is left
    // alone here; with m_resultList null, its callback drops late entries.
    if (msg == plat::WM_DESTROY) {
        if (m_timerRunning) plat::KillTimer(hwnd, kSearchTimer);
        m_timerRunning = false;
        m_resultList = nullptr;
        m_settingsList = nullptr;
        m_patternList = nullptr;
        m_toolbar = nullptr;
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
