#include "dialogs/CAppendFilesDialog.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "dialogs/StoredPlacement.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/shell/FileDrop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

plat::HIcon ProgramIcon() {
    static const plat::HIcon icon =
        plat::IconStore::Load(CAppendFilesDialog::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

// The file dialog may change the process's folder; relative paths elsewhere must not notice.
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory() {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer)) m_folder = buffer;
    }
    ~KeepCurrentDirectory() {
        if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0) {
        }
    }

private:
    std::string m_folder;
};

}  // namespace

CAppendFilesDialog::CAppendFilesDialog(std::u16string ownPath, std::vector<std::u16string> patterns)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_ownPath(std::move(ownPath)),
      m_patterns(std::move(patterns)) {
    CAppendList::RegisterWindowClass();
}

CAppendFilesDialog::~CAppendFilesDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::DialogTemplate CAppendFilesDialog::MakeTemplate() {
    plat::DialogTemplate t =
        plat::DialogTemplate::Popup(u"Append files", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 394, 238);
    t.fontFace = u"Segoe UI";
    const uint32_t tab = plat::WS_TABSTOP;
    t.AddItem(CAppendList::kWindowClass, u"ListCtrl", kListId, tab, plat::Rect::FromSize(7, 7, 328, 85));
    t.AddItem(u"Button", u"OK", plat::IDOK, tab | plat::BS_DEFPUSHBUTTON,
              plat::Rect::FromSize(227, 218, 50, 12));
    t.AddItem(u"Button", u"Cancel", plat::IDCANCEL, tab, plat::Rect::FromSize(337, 218, 50, 12));
    t.AddItem(u"Button", u"Help", kHelpId, tab, plat::Rect::FromSize(7, 218, 50, 12));
    t.AddItem(u"Button", u"Move down", kMoveDownId, tab, plat::Rect::FromSize(337, 116, 50, 12));
    t.AddItem(u"Button", u"&Add", kAddId, tab, plat::Rect::FromSize(337, 7, 50, 12));
    t.AddItem(u"Button", u"Remove", kRemoveId, tab, plat::Rect::FromSize(337, 26, 50, 12));
    t.AddItem(u"Button", u"Move up", kMoveUpId, tab, plat::Rect::FromSize(343, 107, 50, 12));
    t.AddItem(u"Edit", u"", kInfoId,
              tab | plat::ES_READONLY | plat::ES_MULTILINE | plat::ES_AUTOHSCROLL | plat::WS_VSCROLL |
                  plat::WS_BORDER,
              plat::Rect::FromSize(7, 95, 328, 101));
    return t;
}

CAppendList* CAppendFilesDialog::List() const { return static_cast<CAppendList*>(Control(kListId)); }

void CAppendFilesDialog::AddLayoutRules() {
    const int32_t s8 = ResizableDialog::ScaleVertical(8);
    const int32_t s12 = ResizableDialog::ScaleVertical(12);
    ClearRules();
    AddRules({
        {kListId, 0, 2, s8, 0, {}},
        {kListId, 0, 8, s8, 0, {}},
        {kListId, 0, 5, -s8, 0, {}},
    });
    AddButtonRowRules();
    AddRules({
        {kHelpId, 0, 18, -s12, 0, {}},
        {plat::IDOK, 0, 18, -s12, 0, {}},
        {plat::IDCANCEL, 0, 18, -s12, 0, {}},
        {kListId, kHelpId, 11, -s8, 0, {}},
        {kListId, plat::IDCANCEL, 6, -s8, 0, {}},
        {kInfoId, kListId, 2, 0, 0, {}},
        {kInfoId, kListId, 5, 0, 0, {}},
        {kInfoId, kHelpId, 17, -s8, 0, {}},
        {kListId, kInfoId, 11, -s8, 0, {}},
        {kAddId, kListId, 14, 0, 0, {}},
        {kAddId, plat::IDCANCEL, 20, 0, 0, {}},
        {kRemoveId, plat::IDCANCEL, 20, 0, 0, {}},
        {kRemoveId, kAddId, 15, s8, 0, {}},
        {kMoveUpId, kRemoveId, 20, 0, 0, {}},
        {kMoveDownId, kRemoveId, 20, 0, 0, {}},
        {kMoveDownId, kListId, 18, 0, 0, {}},
        {kMoveUpId, kMoveDownId, 17, -s8, 0, {}},
    });
}

void CAppendFilesDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::FileDrop::DragAcceptFiles(hwnd, true);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (CAppendList* list = List()) {
        list->SetPatterns(m_patterns);
        list->AddColumn(u"File time", 120, 0, 0, -1, -1, 0);
        list->AddColumn(u"Detected time", 120, 1, 0, -1, -1, 0);
        list->AddColumn(u"Size", 120, 2, 2, -1, -1, 0);
        list->AddColumn(u"Path", 1000, 3, 0, -1, -1, 0);
        list->InitializeMetrics();
        list->AddFile(m_ownPath);
        list->SetOwnPath(m_ownPath);
        list->LoadColumnWidths(kListKey, {120, 120, 120, 1000});
        list->InvalidateAll();
    }
    AddLayoutRules();
    InitializeLayout();
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreStoredPlacement(hwnd, kPlacementName, main);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), bool(showHelp));
    plat::PostMessage(hwnd, plat::WM_COMMAND, plat::WParam(kAddId), 0);
}

std::vector<std::u16string> CAppendFilesDialog::GetSelectedPaths() const {
    std::vector<std::u16string> paths;
    const CAppendList* list = List();
    if (!list) return paths;
    for (int64_t line : list->GetSelectedLines()) {
        if (line < 0 || uint64_t(line) >= list->Count()) continue;
        const std::u16string& path = list->Entry(size_t(line)).path;
        if (path != list->OwnPath()) paths.push_back(path);
    }
    return paths;
}

void CAppendFilesDialog::UpdateButtons() {
    const plat::Hwnd hwnd = GetHwnd();
    const CAppendList* list = List();
    const std::vector<int64_t> lines = list ? list->GetSelectedLines() : std::vector<int64_t>();
    const int64_t count = list ? int64_t(list->Count()) : 0;
    bool down = false;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[lines.size() - 1 - k] != count - 1 - int64_t(k)) down = true;
    bool up = false;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] != int64_t(k)) up = true;
    plat::EnableWindow(plat::GetDlgItem(hwnd, kRemoveId), !GetSelectedPaths().empty());
    plat::EnableWindow(plat::GetDlgItem(hwnd, kMoveDownId), down);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kMoveUpId), up);
}

void CAppendFilesDialog::OnSelChanged() {
    const CAppendList* list = List();
    std::u16string text;
    if (list) {
        const std::vector<int64_t> lines = list->GetSelectedLines();
        if (lines.size() == 1 && uint64_t(lines[0]) < list->Count())
            for (const std::u16string& note : list->Entry(size_t(lines[0])).notes) text += note + u"\r\n";
    }
    plat::SetDlgItemText(GetHwnd(), kInfoId, text);
    UpdateButtons();
}

std::u16string CAppendFilesDialog::GetStatusText() {
    // Asked on the user-interface thread on every pass of the run: the entries made so far go
    // into the list here, never from the worker.
    DrainPrepared();
    std::lock_guard hold(m_lock);
    return m_currentText;
}

void CAppendFilesDialog::DrainPrepared() {
    std::deque<std::unique_ptr<AppendEntry>> ready;
    {
        std::lock_guard hold(m_lock);
        ready.swap(m_prepared);
    }
    if (CAppendList* list = List())
        for (auto& entry : ready) list->Insert(std::move(entry));
}

bool CAppendFilesDialog::PrepareFiles(std::atomic<uint16_t>* percent, std::atomic<bool>* cancel) {
    std::vector<std::u16string> paths;
    {
        std::lock_guard hold(m_lock);
        paths = m_pending;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        {
            std::lock_guard hold(m_lock);
            m_currentText = paths[i];
            if (percent) percent->store(uint16_t(double(i) * 100.0 / double(paths.size())));
            if (cancel && cancel->load()) return false;
        }
        std::unique_ptr<AppendEntry> entry = AppendEntry::Make(paths[i], m_patterns);
        std::lock_guard hold(m_lock);
        m_prepared.push_back(std::move(entry));
    }
    std::lock_guard hold(m_lock);
    m_pending.clear();
    return true;
}

void CAppendFilesDialog::QueuePaths(const std::vector<std::u16string>& paths) {
    std::lock_guard hold(m_lock);
    m_pending = paths;
    m_prepared.clear();
}

bool CAppendFilesDialog::AddFiles(const std::vector<std::u16string>& paths) {
    if (paths.empty() || m_preparing) return true;
    QueuePaths(paths);
    ProgressTask<bool> task;
    task.caption = u"Preparing files...";
    task.textSource = this;
    task.showDelay = 500;
    m_preparing = true;
    const plat::Hwnd hwnd = GetHwnd();
    // Nothing of the dialog acts on the list while the worker fills the queue.
    plat::EnableWindow(hwnd, false);
    const bool finished =
        RunWithProgress(task, [this](std::atomic<uint16_t>* percent, std::atomic<bool>* cancel) {
            return PrepareFiles(percent, cancel);
        });
    plat::EnableWindow(hwnd, true);
    m_preparing = false;
    if (!finished) {
        {
            std::lock_guard hold(m_lock);
            m_prepared.clear();
        }
        m_endCode = plat::IDCANCEL;
        plat::EndDialog(hwnd, plat::IDCANCEL);
        return false;
    }
    DrainPrepared();
    UpdateButtons();
    return true;
}

void CAppendFilesDialog::OnAdd() {
    const KeepCurrentDirectory keep;
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Open;
    // Owned by this dialog: asked for while it still starts, the chooser would otherwise belong to
    // the main window, which comes back on top of this dialog when the chooser closes.
    request.owner = GetHwnd();
    request.title = u"Select files to append:";
    FilePathString folder(m_ownPath);
    folder.changeDir(u"..");
    request.initialFolder = folder.getWindowsPath();
    request.defaultExtension = FileSystem::getFileExtension(m_ownPath);
    if (!request.defaultExtension.empty() && request.defaultExtension[0] == u'.')
        request.defaultExtension.erase(0, 1);
    request.flags = plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST | plat::OFN_ALLOWMULTISELECT |
                    plat::OFN_EXPLORER | plat::OFN_ENABLESIZING;
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer)) return;
    std::vector<std::u16string> paths;
    for (const std::u16string& file : answer.files) paths.push_back(FilePathString(file).getWindowsPath());
    AddFiles(paths);
}

// Dropped names are read whole and added at once, without the progress dialog.
void CAppendFilesDialog::OnDropFiles(uintptr_t drop) {
    plat::SetForegroundWindow(GetHwnd());
    CAppendList* list = List();
    const uint32_t count = plat::FileDrop::DragQueryFileCount(drop);
    if (list && !m_preparing)
        for (uint32_t i = 0; i < count; ++i) list->AddFile(plat::FileDrop::DragQueryFile(drop, i));
    plat::FileDrop::DragFinish(drop);
}

void CAppendFilesDialog::OnClose(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (CAppendList* list = List()) {
        list->SaveColumnWidths(kListKey);
        m_result = list->Paths();
    }
    if (const plat::Hwnd main = plat::GetParent(hwnd))
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, main);
    m_endCode = id;
    plat::EndDialog(hwnd, id);
}

void CAppendFilesDialog::OnCommand(int32_t id) {
    CAppendList* list = List();
    if (!list || m_preparing) return;
    switch (id) {
        case kAddId:
            OnAdd();
            return;
        case kRemoveId:
            for (const std::u16string& path : GetSelectedPaths()) list->RemoveFile(path);
            list->ClearSelection(true);
            UpdateButtons();
            return;
        case kMoveUpId:
        case kMoveDownId:
            if (!list->GetSelectedLines().empty()) list->MoveSelected(id == kMoveUpId ? -1 : 1);
            UpdateButtons();
            return;
        default:
            return;
    }
}

bool CAppendFilesDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                              plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_DROPFILES) {
        OnDropFiles(plat::HDrop(wParam));
        result = 0;
        return true;
    }
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const int32_t id = int32_t(plat::LoWord(wParam));
        switch (id) {
            case plat::IDOK:
            case plat::IDCANCEL:
                if (!m_preparing) OnClose(id);
                result = 0;
                return true;
            case kMoveDownId:
            case kMoveUpId:
            case kAddId:
            case kRemoveId:
                OnCommand(id);
                result = 0;
                return true;
            case kHelpId:
                if (showHelp) showHelp(kHelpTopic);
                result = 0;
                return true;
            default:
                break;
        }
    }
    if (msg == AppendSelChangedMessageId()) {
        OnSelChanged();
        result = 0;
        return true;
    }
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
