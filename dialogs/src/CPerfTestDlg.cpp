/*
 * Measures find speed on a worker thread and shows the progress in a list. OnRun checks the input,
 * settles the two test files and starts m_runner, which gets m_results and a pointer to m_stop; a
 * timer then copies the results into the list's rows until the worker has ended. The same button
 * stops a running test. Since the worker uses members of this object, the dialog waits for it
 * before it closes or is destroyed. Closing stores the input fields, with OK and Cancel alike, and
 * deletes the generated test files.
 */
#include "dialogs/CPerfTestDlg.h"

#include <chrono>
#include <thread>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/DialogNumbers.h"
#include "findspeed/PerfTestFile.h"
#include "orvik/FileSystem.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/FormatString.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

constexpr char16_t kCaption[] = u"Optimize find speed";
// Sizes are typed in MB: 5 gives 5 * 1,048,576 = 5,242,880 bytes. The 64-bit type keeps sizes of
// 4096 MB and more from overflowing.
constexpr std::uint64_t kMegabyte = 1'048'576;

// Empty without a configuration root; the dialog then leaves its fields blank and stores nothing
// on closing.
CIRecentSettings Recent() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getRecentSettings() : CIRecentSettings();
}

plat::Rect At(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect::FromSize(x, y, w, h); }

void Message(plat::Hwnd owner, const char16_t* text) {
    plat::MessageBox(owner, text, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
}

}  // namespace

// The browse buttons are disabled but still needed, since layout rules place the path fields,
// their labels and the list by them. The list item creates its own control object, on which the
// cast in List() relies.
plat::DialogTemplate CPerfTestDlg::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = kCaption;
    t.style =
        plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN;
    t.rect = At(0, 0, 356, 193);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const uint32_t edit = plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_AUTOHSCROLL;
    t.items = {
        {CPerfTestList::kClassName, u"", kListId, plat::WS_TABSTOP, 0, At(7, 7, 342, 104),
         [] { return CPerfTestList::MakeDialogControl(); }},
        {u"Static", u"Big test file (ext.)", kStandardLabelId, 0, 0, At(7, 120, 82, 8), {}},
        {u"Edit", u"", kStandardFileId, edit, 0, At(92, 118, 230, 12), {}},
        // Browsing is not offered: a path is typed.
        {u"Button", u"...", kStandardBrowseId, plat::WS_DISABLED, 0, At(328, 118, 21, 12), {}},
        {u"Static", u"Regex test file (ext.):", kRegexLabelId, 0, 0, At(7, 136, 82, 8), {}},
        {u"Edit", u"", kRegexFileId, edit, 0, At(92, 134, 230, 12), {}},
        {u"Button", u"...", kRegexBrowseId, plat::WS_DISABLED, 0, At(328, 134, 21, 12), {}},
        {u"Static", u"FIle sizes (Regex / standard, MB):", kSizesLabelId, 0, 0, At(7, 156, 140, 8), {}},
        {u"Edit", u"", kRegexSizeId, edit, 0, At(150, 154, 28, 12), {}},
        {u"Edit", u"", kStandardSizeId, edit, 0, At(184, 154, 28, 12), {}},
        {u"Static", u"Max. threads:", kThreadsLabelId, 0, 0, At(220, 156, 48, 8), {}},
        {u"Edit", u"", kThreadsId, edit, 0, At(270, 154, 24, 12), {}},
        {u"Button", kRunText, kRunId, plat::WS_TABSTOP, 0, At(299, 154, 50, 12), {}},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         At(243, 174, 50, 12),
         {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, At(299, 174, 50, 12), {}},
        {u"Button", u"&Help", kHelpId, plat::WS_TABSTOP, 0, At(7, 174, 50, 12), {}},
    };
    return t;
}

// Gives each row default values before a worker has run, so that a reader finds defined numbers
// from the start.
CPerfTestDlg::CPerfTestDlg() : CCtlColored<plat::Dialog>(MakeTemplate()) {
    for (PerfTestResult& row : m_results) {
        row.current.Store({});
        row.best.Store({});
    }
}

// The order matters: the worker uses m_stop and m_results, which are members, so it has to end
// before they are destroyed. The window follows if it still exists.
CPerfTestDlg::~CPerfTestDlg() {
    StopAndWait();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// The cast is not checked at run time, so the template must keep a CPerfTestList under kListId.
// Null stays null, and callers test for it.
CPerfTestList* CPerfTestDlg::List() const { return static_cast<CPerfTestList*>(Control(kListId)); }

// The main window if one was set, otherwise the dialog's parent. With neither, the result is null
// and no placement is restored or stored.
plat::Hwnd CPerfTestDlg::PlacementReference() const {
    return mainWindow ? mainWindow : plat::GetParent(GetHwnd());
}

void CPerfTestDlg::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    if (CPerfTestList* list = List()) {
        // InitList adds the columns, so it must come before their widths are loaded.
        list->InitList();
        list->LoadColumnWidths(kColumnKey, {250, 80, 80});
    }
    AddLayoutRules();
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), HasDialogHelp());
    const CIRecentSettings recent = Recent();
    if (recent.get()) {
        plat::SetDlgItemText(hwnd, kStandardSizeId, FormatString(u"%d", recent.getStandardTestSize()));
        plat::SetDlgItemText(hwnd, kThreadsId, FormatString(u"%d", recent.getMaxTestThreads()));
        plat::SetDlgItemText(hwnd, kRegexSizeId, FormatString(u"%d", recent.getRegexTestSize()));
        plat::SetDlgItemText(hwnd, kStandardFileId, recent.getStandardTestFile());
        plat::SetDlgItemText(hwnd, kRegexFileId, recent.getRegexTestFile());
    }
    if (CPerfTestList* list = List()) list->InitializeMetrics();
    // The placement first: the minimum tracking size the layout records would refuse a dialog cut
    // into a smaller main window afterwards.
    if (const plat::Hwnd main = PlacementReference()) RestoreDialogPlacement(hwnd, kPlacementName, main);
    InitializeLayout();
}

// Clears the old rules first, so a repeated call does not double them. The references form a
// chain: the run button hangs on OK, the size fields on the run button, the browse buttons on a
// size field and the list on the upper browse button. Moving one control therefore shifts those
// that refer to it.
void CPerfTestDlg::AddLayoutRules() {
    ClearRules();
    AddButtonRowRules();
    const std::vector<DialogLayoutRule> rules = {
        {kListId, 0, 2, 8, 0, {}},
        {kListId, 0, 5, -8, 0, {}},
        {kListId, 0, 8, 8, 0, {}},
        {kRunId, plat::IDOK, 17, -16, 0, {}},
        {kRunId, kListId, 23, 0, 0, {}},
        {kRegexSizeId, kRunId, 26, 0, 0, {}},
        {kStandardSizeId, kRegexSizeId, 21, 8, 0, {}},
        {kStandardSizeId, kRegexSizeId, 26, 0, 0, {}},
        {kStandardBrowseId, 0, 23, -8, 0, {}},
        {kRegexBrowseId, 0, 23, -8, 0, {}},
        {kStandardFileId, kRegexBrowseId, 6, -8, 0, {}},
        {kRegexFileId, kStandardFileId, 5, 0, 0, {}},
        {kSizesLabelId, kRegexSizeId, 26, 0, 0, {}},
        {kRegexBrowseId, kStandardSizeId, 17, -8, 0, {}},
        {kStandardBrowseId, kRegexBrowseId, 17, -8, 0, {}},
        {kStandardFileId, kStandardBrowseId, 26, 0, 0, {}},
        {kStandardFileId, kStandardBrowseId, 26, 0, 0, {}},
        {kStandardLabelId, kStandardBrowseId, 26, 0, 0, {}},
        {kRegexFileId, kRegexBrowseId, 26, 0, 0, {}},
        {kRegexLabelId, kRegexBrowseId, 26, 0, 0, {}},
        {kListId, kStandardBrowseId, 11, -8, 0, {}},
        {kThreadsLabelId, kStandardSizeId, 21, 8, 0, {}},
        {kThreadsLabelId, kStandardSizeId, 26, 0, 0, {}},
        {kThreadsId, kThreadsLabelId, 21, 8, 0, {}},
        {kThreadsId, kThreadsLabelId, 26, 0, 0, {}},
    };
    AddRules(rules);
}

// Changes the caption only. OnRun decides between start and stop by m_runner.IsRunning(), not by
// this text.
void CPerfTestDlg::SetRunText(const char16_t* text) { plat::SetDlgItemText(GetHwnd(), kRunId, text); }

// A typed path wins, and its file is neither created nor deleted here. With an empty field a file
// is generated, and its path and size are kept in the caller's members: a second run with 5 reuses
// the file, a change to 8 removes it and makes one of 8,388,608 bytes. The size must not be
// negative, as the unsigned conversion would turn -1 into a huge number; OnRun checks that
// beforehand.
std::u16string CPerfTestDlg::TestFile(int32_t fileId, int32_t sizeId, std::u16string& generated,
                                      int32_t& generatedSize) {
    const std::u16string named = plat::GetDlgItemText(GetHwnd(), fileId);
    if (!named.empty()) return named;
    const int32_t size = LeadingInt(plat::GetDlgItemText(GetHwnd(), sizeId));
    if (generated.empty() || size != generatedSize) {
        // The path is about to be overwritten, and after that nothing would remember the old file
        // to delete it.
        if (!generated.empty()) FileSystem::removeFile(generated);
        generatedSize = size;
        generated = CreatePerfTestFile(std::uint64_t(size) * kMegabyte);
    }
    return generated;
}

// Sets the flag, polls every 10 ms and then joins. The calling thread is blocked meanwhile, so a
// worker that sent this dialog a message and waited for the answer would hang both. A worker that
// has ended by itself is not joined here, because the first line returns.
void CPerfTestDlg::StopAndWait() {
    if (!m_runner.IsRunning()) return;
    // No message is handled meanwhile: the worker ends after its iteration.
    m_stop = true;
    while (m_runner.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_runner.Join();
}

void CPerfTestDlg::OnRun() {
    const plat::Hwnd hwnd = GetHwnd();
    if (m_runner.IsRunning()) {
        StopAndWait();
        // Called by hand to show what the worker stored last and, as the worker has ended, to kill
        // the timer.
        OnTimer();
        SetRunText(kRunText);
        return;
    }
    const int32_t regexSize = LeadingInt(plat::GetDlgItemText(hwnd, kRegexSizeId));
    const int32_t standardSize = LeadingInt(plat::GetDlgItemText(hwnd, kStandardSizeId));
    const int32_t threads = LeadingInt(plat::GetDlgItemText(hwnd, kThreadsId));
    // All numbers are checked before TestFile runs, so refused input creates no file and a
    // negative size does not reach the multiplication. Zero is accepted.
    if (regexSize < 0 || standardSize < 0) {
        Message(hwnd, u"Sizes must be 0 or more.");
        return;
    }
    // Both ends belong to the range: 2 passes, 1 does not.
    if (threads < 2 || threads > PerfTest::kLargestThreadCount) {
        Message(hwnd, u"The largest thread count must lie between 2 and 1024.");
        return;
    }
    const std::u16string standard =
        TestFile(kStandardFileId, kStandardSizeId, m_standardPath, m_standardSize);
    const std::u16string regex = TestFile(kRegexFileId, kRegexSizeId, m_regexPath, m_regexSize);
    // After a stopped run the flag is still set and would tell the new worker to end as well.
    m_stop = false;
    // A worker that finished by itself has not been joined yet; this makes up for it before the
    // next start.
    m_runner.Join();
    if (!m_runner.Start(m_results, &m_stop, standard, regex, threads)) {
        Message(hwnd, u"The find-speed test could not be started.");
        return;
    }
    SetRunText(kStopText);
    // Remembers whether the timer was really created, so that it is killed only in that case.
    m_timerRunning = plat::SetTimer(hwnd, kProgressTimer, kProgressPeriodMs);
}

// Copies each result into the row with the same index and redraws only the rows in which a value
// changed. The worker may write meanwhile, and the fields are loaded one by one, not as a set, so
// a row can briefly combine two iterations.
void CPerfTestDlg::OnTimer() {
    if (CPerfTestList* list = List()) {
        for (size_t i = 0; i < list->rows.size() && i < std::size(m_results); ++i) {
            PerfTestRow& row = list->rows[i];
            const PerfTestResult& result = m_results[i];
            bool changed = false;
            // Generic because the fields differ in type; each type needs an equality operator. The
            // flag only goes from false to true, so after the five calls it tells whether any
            // field differed.
            const auto take = [&changed](auto& into, const auto& value) {
                if (into == value) return;
                into = value;
                changed = true;
            };
            take(row.bestSpeed, result.bestSpeed.load());
            take(row.iteration, result.iteration.load());
            take(row.current, result.current.Load());
            take(row.best, result.best.Load());
            take(row.lastSpeed, result.lastSpeed.load());
            if (changed) list->InvalidateLine(int64_t(i), -1);
        }
    }
    // This is where a worker that ended by itself is noticed: no more ticks are needed, and the
    // button offers a new run.
    if (!m_runner.IsRunning()) {
        if (m_timerRunning) plat::KillTimer(GetHwnd(), kProgressTimer);
        m_timerRunning = false;
        SetRunText(kRunText);
    }
}

// The id matters only to EndDialog: the worker is stopped, the fields are stored and the files
// removed for OK and Cancel alike.
void CPerfTestDlg::OnCloseCmd(int32_t id) {
    if (m_closed) return;
    m_closed = true;
    const plat::Hwnd hwnd = GetHwnd();
    if (m_runner.IsRunning()) {
        m_stop = true;
        while (m_runner.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Outside the condition, so that a worker that ended before the dialog closed is joined too.
    m_runner.Join();
    if (m_timerRunning) plat::KillTimer(hwnd, kProgressTimer);
    m_timerRunning = false;
    if (CPerfTestList* list = List()) list->SaveColumnWidths(kColumnKey);
    // The texts are read before EndDialog, while the controls still exist, and stored after it.
    const std::u16string standardSize = plat::GetDlgItemText(hwnd, kStandardSizeId);
    const std::u16string threads = plat::GetDlgItemText(hwnd, kThreadsId);
    const std::u16string regexSize = plat::GetDlgItemText(hwnd, kRegexSizeId);
    const std::u16string standardFile = plat::GetDlgItemText(hwnd, kStandardFileId);
    const std::u16string regexFile = plat::GetDlgItemText(hwnd, kRegexFileId);
    if (const plat::Hwnd main = PlacementReference()) StoreDialogPlacement(hwnd, kPlacementName, main);
    plat::EndDialog(hwnd, id);
    CIRecentSettings recent = Recent();
    if (recent.get()) {
        recent.setStandardTestSize(LeadingInt(standardSize));
        recent.setMaxTestThreads(LeadingInt(threads));
        recent.setRegexTestSize(LeadingInt(regexSize));
        recent.setStandardTestFile(standardFile.c_str());
        recent.setRegexTestFile(regexFile.c_str());
    }
    // These two paths name generated files only, so a file whose path was typed stays on disk. By
    // now the worker has been joined and no longer reads them. An emptied path counts as not
    // generated.
    for (std::u16string* generated : {&m_regexPath, &m_standardPath}) {
        if (!generated->empty()) FileSystem::removeFile(*generated);
        generated->clear();
    }
}

bool CPerfTestDlg::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        case plat::WM_TIMER:
            // Ticks of other timers go on to the layout code and the base class.
            if (wParam == kProgressTimer) {
                OnTimer();
                result = 0;
                return true;
            }
            break;
        case plat::WM_COMMAND: {
            const auto id = int32_t(plat::LoWord(wParam));
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                OnCloseCmd(id);
                result = 0;
                return true;
            }
            if (id == kRunId) {
                OnRun();
                result = 0;
                return true;
            }
            if (id == kHelpId) {
                ShowDialogHelp(kHelpTopic);
                result = 0;
                return true;
            }
            break;
        }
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
