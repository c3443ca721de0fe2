#include "dialogs/CSplitFilesDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "config/AppConfigRoot.h"
#include "dialogs/CFileList.h"
#include "dialogs/CStoreDefaultFileDialog.h"
#include "dialogs/StoredPlacement.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FileSizeText.h"
#include "toolkit/FormatString.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {
namespace {

constexpr int64_t kMiB = int64_t(1) << 20;

plat::HIcon ProgramIcon() {
    static const plat::HIcon icon =
        plat::IconStore::Load(CSplitFilesDialog::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

// The digits at the start of the text as a signed number; 0 without any, saturated when too big.
int64_t LeadingNumber(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative || (i < text.size() && text[i] == u'+')) ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i] - u'0';
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return negative ? 0 : std::numeric_limits<int64_t>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Megabytes in bytes, saturated instead of wrapping.
int64_t MegabytesToBytes(int64_t megabytes) {
    if (megabytes <= 0) return 0;
    if (megabytes > std::numeric_limits<int64_t>::max() / kMiB) return std::numeric_limits<int64_t>::max();
    return megabytes * kMiB;
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
};

FileId IdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, true};
}

plat::MsgId ShowRowMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"SplitFilesDialog::ShowRow");
    return id;
}

}  // namespace

CSplitFilesDialog::CSplitFilesDialog(VirtualLineFile* file, bool hasTimestampFormat, CIRecentSettings recent)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      showInFileManager([](const std::u16string& path) { plat::Shell::ShowInFileManager(path); }),
      m_lineFile(file),
      m_hasTimestampFormat(hasTimestampFormat),
      m_recent(recent) {
    if (!m_recent.get()) {
        if (CIAppConfig root = config::GetAppConfigRoot(); root.get()) m_recent = root.getRecentSettings();
    }
    m_fileSizeText = FormatString(u"File size: %s", FormatFileSize(FileSize()));
    CFileList::RegisterWindowClass();
}

CSplitFilesDialog::~CSplitFilesDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::DialogTemplate CSplitFilesDialog::MakeTemplate() {
    plat::DialogTemplate t =
        plat::DialogTemplate::Popup(u"Split file", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 361, 258);
    t.fontFace = u"Segoe UI";
    const uint32_t radio = plat::BS_AUTORADIOBUTTON | plat::WS_TABSTOP;
    const uint32_t edit = plat::WS_BORDER | plat::WS_TABSTOP | plat::ES_AUTOHSCROLL;
    t.AddItem(u"Static", u"File size (kB):", kFileSizeId, 0, plat::Rect::FromSize(7, 7, 170, 8));
    t.AddItem(u"Button", u"Split by size", kBySizeId, radio | plat::WS_GROUP,
              plat::Rect::FromSize(7, 22, 80, 10));
    t.AddItem(u"Static", u"Splitted file size (MB):", kSizeLabelId, 0, plat::Rect::FromSize(95, 23, 90, 8));
    t.AddItem(u"Edit", u"", kSizeEditId, edit, plat::Rect::FromSize(190, 20, 60, 12));
    t.AddItem(u"Button", u"Split into fixed count:", kByCountId, radio, plat::Rect::FromSize(7, 38, 86, 10));
    t.AddItem(u"Static", u"Number of files:", kCountLabelId, 0, plat::Rect::FromSize(95, 39, 90, 8));
    t.AddItem(u"Edit", u"", kCountEditId, edit, plat::Rect::FromSize(190, 36, 60, 12));
    t.AddItem(u"Button", u"Split by hours", kByHoursId, radio, plat::Rect::FromSize(260, 22, 80, 10));
    t.AddItem(u"Button", u"Split by days", kByDaysId, radio, plat::Rect::FromSize(260, 38, 80, 10));
    t.AddItem(u"Button", u"To temp directory", kToTempId, radio | plat::WS_GROUP,
              plat::Rect::FromSize(7, 56, 80, 10));
    t.AddItem(u"Button", u"Beside original file", kBesideId, radio, plat::Rect::FromSize(95, 56, 86, 10));
    t.AddItem(u"Button", u"Custom directory", kCustomId, radio, plat::Rect::FromSize(190, 56, 80, 10));
    t.AddItem(u"Button", u"Delete split file on close", kDeleteOnCloseId,
              plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP | plat::WS_GROUP,
              plat::Rect::FromSize(260, 56, 94, 10));
    t.AddItem(u"Static", u"Target files:", kTargetLabelId, 0, plat::Rect::FromSize(7, 72, 50, 8));
    t.AddItem(u"Edit", u"", kTargetEditId, edit, plat::Rect::FromSize(7, 72, 320, 12));
    t.AddItem(u"Button", u"...", kChooseDirId, plat::WS_TABSTOP, plat::Rect::FromSize(332, 72, 22, 12));
    t.AddItem(CFileList::kWindowClass, u"ListCtrl", kListId, plat::WS_TABSTOP,
              plat::Rect::FromSize(7, 90, 347, 140));
    t.AddItem(u"Button", u"&Help", kHelpId, plat::WS_TABSTOP, plat::Rect::FromSize(7, 238, 50, 14));
    t.AddItem(u"Button", u"Split", kSplitId, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
              plat::Rect::FromSize(248, 238, 50, 14));
    t.AddItem(u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, plat::Rect::FromSize(304, 238, 50, 14));
    return t;
}

CFileList* CSplitFilesDialog::List() const { return static_cast<CFileList*>(Control(kListId)); }

int64_t CSplitFilesDialog::FileSize() const { return m_lineFile ? m_lineFile->GetFileSize(false) : 0; }

plat::Hwnd CSplitFilesDialog::MainFrame() const { return plat::GetParent(GetHwnd()); }

std::u16string CSplitFilesDialog::TargetDirectory() const {
    const CFileList* list = List();
    return list ? list->TargetDirectory() : m_splitDirectory;
}

uint32_t CSplitFilesDialog::ReadNumber(int32_t id) const {
    const int64_t n = LeadingNumber(plat::GetDlgItemText(GetHwnd(), id));
    return n <= 0 ? 0 : uint32_t(std::min<int64_t>(n, std::numeric_limits<uint32_t>::max()));
}

bool CSplitFilesDialog::Checked(int32_t id) const {
    return plat::IsDlgButtonChecked(GetHwnd(), id) == plat::BST_CHECKED;
}

void CSplitFilesDialog::Check(int32_t id, bool on) {
    plat::CheckDlgButton(GetHwnd(), id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void CSplitFilesDialog::AddLayoutRules() {
    const int32_t s8 = ResizableDialog::ScaleVertical(8);
    const int32_t s12 = ResizableDialog::ScaleVertical(12);
    ClearRules();
    AddButtonRowRules(kSplitId);
    AddRules({
        {kChooseDirId, 0, 23, -s8, 0, {}},
        {kChooseDirId, kToTempId, 15, s8, 0, {}},
        {kTargetEditId, 0, 2, s8, 0, {}},
        {kTargetEditId, kChooseDirId, 6, -s8, 0, {}},
        {kTargetEditId, kChooseDirId, 26, 0, 0, {}},
        {kListId, kTargetEditId, 9, s8, 0, {}},
        {kListId, plat::IDCANCEL, 11, -s12, 0, {}},
        {kListId, 0, 5, -s8, 0, {}},
        {kListId, 0, 2, s8, 0, {}},
    });
}

void CSplitFilesDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    AddLayoutRules();
    const CIRecentSettings& recent = m_recent;
    Check(kDeleteOnCloseId, !recent.get() || recent.getSplitWithDeleteOnClose());
    plat::SetDlgItemText(hwnd, kFileSizeId, m_fileSizeText);
    CFileList* list = List();
    if (list) list->InitializeMetrics();
    const uint32_t storedCount = recent.get() ? recent.getRecentSplitCount() : 10;
    const uint32_t storedSize = recent.get() ? recent.getRecentSplitSize() : 100;
    m_partCount = storedCount;
    m_partSize = MegabytesToBytes(storedSize);
    InitializeLayout();
    if (const plat::Hwnd main = MainFrame()) RestoreStoredPlacement(hwnd, kPlacementName, main);
    if (list) {
        list->SetLineFile(m_lineFile);
        list->AddColumn(u"Size", 120, 0, 2, -1, -1, 0);
        list->AddColumn(u"Filename", 350, 1, 0, -1, -1, 0);
    }
    // Kept only for their states: the time radios, the target label and the delete check box.
    for (const int32_t id : {kByHoursId, kByDaysId, kTargetLabelId, kDeleteOnCloseId})
        plat::ShowWindow(plat::GetDlgItem(hwnd, id), plat::SW_HIDE);
    int32_t mode = recent.get() ? recent.getRecentSplitMode() : 0;
    if (!m_hasTimestampFormat) {
        for (const int32_t id : {kByHoursId, kByDaysId}) {
            plat::EnableWindow(plat::GetDlgItem(hwnd, id), false);
            plat::ShowWindow(plat::GetDlgItem(hwnd, id), plat::SW_HIDE);
        }
        if (mode == CFileList::kByHours || mode == CFileList::kByDays) mode = CFileList::kBySize;
    }
    const bool oldGuard = m_changeGuard;
    m_changeGuard = true;
    Check(kByCountId, mode == CFileList::kByCount);
    Check(kBySizeId, mode == CFileList::kBySize);
    plat::SetDlgItemText(hwnd, kSizeEditId, FormatString(u"%u", storedSize));
    plat::SetDlgItemText(hwnd, kCountEditId, FormatString(u"%u", storedCount));
    if (recent.get()) {
        if (const CIDirectories dirs = recent.getDirectories(); dirs.get()) {
            const char16_t* folder = dirs.getSplitTargetDir();
            plat::SetDlgItemText(hwnd, kTargetEditId, folder ? folder : u"");
        }
    }
    const int32_t target = recent.get() ? recent.getSpliTarget() : 1;
    Check(kToTempId, target == 0);
    Check(kBesideId, target == 1);
    Check(kCustomId, target != 0 && target != 1);
    for (const int32_t id : {kToTempId, kBesideId, kCustomId}) {
        if (Checked(id)) {
            SetTargetKind(id);
            break;
        }
    }
    const int32_t modeIds[] = {0, kByCountId, kBySizeId, kByHoursId, kByDaysId};
    if (mode >= 1 && mode <= 4) SetSplitMode(modeIds[mode], false);
    if (list) list->SetSplitMode(mode, m_partSize, m_partCount);
    if (list) {
        const std::vector<int32_t> widths = LoadListColumns(kListKey);
        const bool usable = widths.size() == 2 && (widths[0] != 0 || widths[1] != 0);
        list->SetColumnWidth(0, usable ? widths[0] : ResizableDialog::ScaleVertical(100));
        list->SetColumnWidth(1, usable ? widths[1] : ResizableDialog::ScaleVertical(650));
        list->ColumnWidthsChanged();
        const char16_t* name = recent.get() ? recent.getRecentDoubleClickName() : nullptr;
        if (name && *name) {
            const std::u16string_view wanted(name);
            const std::vector<FileListRow>& rows = list->Rows();
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].label != wanted) continue;
                list->ClearSelection(false);
                list->SelectLine(int64_t(i), 0, false, false);
                // The list learns its height once the dialog is shown.
                plat::PostMessage(hwnd, ShowRowMessageId(), plat::WParam(i), 0);
                break;
            }
        }
    }
    m_initializing = false;
    m_changeGuard = oldGuard;
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), bool(showHelp));
    plat::EnableWindow(plat::GetDlgItem(hwnd, kSplitId), list && !list->Plan().empty());
}

void CSplitFilesDialog::OnEditChange(int32_t id) {
    if (m_changeGuard) return;
    m_changeGuard = true;
    const plat::Hwnd hwnd = GetHwnd();
    CFileList* list = List();
    if (id == kSizeEditId) {
        m_partSize = MegabytesToBytes(LeadingNumber(plat::GetDlgItemText(hwnd, kSizeEditId)));
        if (m_partSize > 0) {
            m_partCount = FileSize() / m_partSize + (FileSize() % m_partSize != 0 ? 1 : 0);
            plat::SetDlgItemText(hwnd, kCountEditId, FormatString(u"%lld", (long long)m_partCount));
        }
        SetSplitMode(kBySizeId, true);
    } else if (id == kCountEditId) {
        m_partCount = LeadingNumber(plat::GetDlgItemText(hwnd, kCountEditId));
        if (m_partCount > 0) {
            m_partSize = (m_lineFile ? m_lineFile->GetFileSize(true) : 0) / m_partCount;
            plat::SetDlgItemText(hwnd, kSizeEditId, FormatString(u"%lld", (long long)(m_partSize / kMiB)));
        }
        SetSplitMode(kByCountId, true);
    } else if (id == kTargetEditId && list) {
        list->SetTargetDirectory(plat::GetDlgItemText(hwnd, kTargetEditId));
        list->InvalidateAll();
        Check(kCustomId, true);
        Check(kToTempId, false);
        Check(kBesideId, false);
    }
    m_changeGuard = false;
}

void CSplitFilesDialog::SetSplitMode(int32_t id, bool checkRadio) {
    CFileList* list = List();
    if (!list) return;
    const plat::HCursor old = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    bool known = true;
    switch (id) {
        case kBySizeId:
            m_partSize = MegabytesToBytes(ReadNumber(kSizeEditId));
            if (list->GetMode() != CFileList::kBySize || list->GetValue() != m_partSize) {
                list->SetModeValue(CFileList::kBySize, m_partSize);
                list->UpdateListBySize();
                list->ShowRows();
            }
            break;
        case kByCountId:
            m_partCount = ReadNumber(kCountEditId);
            if (list->GetMode() != CFileList::kByCount || list->GetValue() != m_partCount) {
                list->SetModeValue(CFileList::kByCount, m_partCount);
                list->UpdateListByCount();
                list->ShowRows();
            }
            break;
        case kByHoursId:
        case kByDaysId: {
            const int32_t mode = id == kByHoursId ? CFileList::kByHours : CFileList::kByDays;
            if (list->GetMode() != mode) {
                list->SetModeValue(mode, 0);
                list->UpdateListByTime(id == kByHoursId ? CFileList::kHour : CFileList::kDay);
                list->ShowRows();
            }
            break;
        }
        default:
            known = false;
            break;
    }
    plat::SetCursor(old);
    if (!known) return;
    list->NotifyListUpdated();
    if (checkRadio) {
        Check(kByCountId, id == kByCountId);
        Check(kBySizeId, id == kBySizeId);
    }
    // Nothing planned, nothing to split.
    if (!m_splitting) plat::EnableWindow(plat::GetDlgItem(GetHwnd(), kSplitId), !list->Plan().empty());
}

void CSplitFilesDialog::SetTargetKind(int32_t id) {
    CFileList* list = List();
    if (!list) return;
    switch (id) {
        case kToTempId:
            list->SetTargetDirectory(FileSystem::getTempFolder());
            break;
        case kBesideId:
            list->SetTargetDirectory(
                m_lineFile ? FilePathString::combine(Orvik::fromUtf8(m_lineFile->GetPath()), u"..") : u"");
            break;
        case kCustomId: {
            const std::u16string text = plat::GetDlgItemText(GetHwnd(), kTargetEditId);
            list->SetTargetDirectory(text);
            if (text.empty()) plat::SendMessage(GetHwnd(), plat::WM_COMMAND, plat::WParam(kChooseDirId), 0);
            break;
        }
        default:
            break;
    }
}

void CSplitFilesDialog::OnChooseTargetDirectory() {
    if (m_initializing) return;
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Hwnd focus = plat::GetFocus();
    const std::u16string start = plat::GetDlgItemText(hwnd, kTargetEditId);
    const std::u16string proposed = FilePathString::combine(start, u"Dummy.txt");
    if (m_rememberedFolder.empty())
        m_rememberedFolder = start.empty() ? FilePathString::combine(proposed, u"..") : start;
    CStoreDefaultFileDialog dialog(true, u"txt", u"Dummy.txt", plat::OFN_HIDEREADONLY,
                                   u"All Files (*.*)|*.*|", hwnd, m_rememberedFolder, u"SaveFile");
    if (dialog.DoModal() == plat::IDOK) {
        m_rememberedFolder = FilePathString::combine(dialog.FileName(), u"..");
        // The change notice makes it the target and checks "Custom directory".
        plat::SetDlgItemText(hwnd, kTargetEditId, m_rememberedFolder);
        OnEditChange(kTargetEditId);
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
}

void CSplitFilesDialog::OnPartDoubleClick(int64_t row) {
    CFileList* list = List();
    if (!list || row < 0 || uint64_t(row) >= list->Rows().size()) return;
    m_doubleClickedPart = FilePathString::combine(list->TargetDirectory(), list->Rows()[size_t(row)].label);
    plat::SendMessage(GetHwnd(), plat::WM_COMMAND, plat::WParam(kSplitId), 0);
}

void CSplitFilesDialog::StoreSettings(uint64_t row) {
    if (!m_recent.get()) return;
    CIRecentSettings& recent = m_recent;
    if (Checked(kByCountId))
        recent.setRecentSplitMode(CFileList::kByCount);
    else if (Checked(kBySizeId))
        recent.setRecentSplitMode(CFileList::kBySize);
    else if (Checked(kByHoursId))
        recent.setRecentSplitMode(CFileList::kByHours);
    else if (Checked(kByDaysId))
        recent.setRecentSplitMode(CFileList::kByDays);
    recent.setSpliTarget(Checked(kBesideId) ? 1 : Checked(kCustomId) ? 2 : 0);
    recent.setRecentSplitSize(ReadNumber(kSizeEditId));
    recent.setRecentSplitCount(ReadNumber(kCountEditId));
    recent.setSplitWithDeleteOnClose(Checked(kDeleteOnCloseId));
    if (const CFileList* list = List(); list && row < list->Rows().size())
        recent.setRecentDoubleClickName(list->Rows()[size_t(row)].label.c_str());
}

void CSplitFilesDialog::End(int32_t result) {
    if (CFileList* list = List()) list->SaveColumnWidths(kListKey);
    m_result = result;
    plat::EndDialog(GetHwnd(), result);
}

void CSplitFilesDialog::OnSplitOrCancel(int32_t command) {
    if (m_splitting) return;
    const plat::Hwnd hwnd = GetHwnd();
    if (const plat::Hwnd main = MainFrame())
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, main);
    if (command != plat::IDCANCEL) StoreSettings(UINT64_MAX);
    if (command == kSplitId) {
        CFileList* list = List();
        const std::u16string folder = TargetDirectory();
        m_splitDirectory = folder;
        if (m_recent.get()) {
            if (CIDirectories dirs = m_recent.getDirectories(); dirs.get())
                dirs.setSplitTargetDir(folder.c_str());
        }
        m_errorText.clear();
        m_writtenParts = 0;
        std::vector<SplitPart> plan = list ? list->Plan() : std::vector<SplitPart>();
        std::atomic<uint8_t> cancelByte{0};
        ProgressTask<bool> task;
        task.cancelByte = &cancelByte;
        task.caption = u"Splitting into files...";
        task.textSource = this;
        task.showDelay = 500;
        {
            std::lock_guard hold(m_statusLock);
            m_progressValue = &task.progress;
            m_statusText.clear();
        }
        m_splitting = true;
        plat::EnableWindow(hwnd, false);
        RunWithProgress(task, [this, plan = std::move(plan), folder, &cancelByte](std::atomic<uint16_t>*,
                                                                                  std::atomic<bool>*) {
            return SplitFiles(plan, folder, &cancelByte);
        });
        plat::EnableWindow(hwnd, true);
        m_splitting = false;
        {
            std::lock_guard hold(m_statusLock);
            m_progressValue = nullptr;
        }
        if (!m_errorText.empty()) {
            plat::MessageBox(hwnd, m_errorText, u"Split failed!", plat::MB_ICONWARNING);
            return;
        }
    }
    End(command);
}

std::u16string CSplitFilesDialog::GetStatusText() {
    std::lock_guard hold(m_statusLock);
    return m_statusText;
}

void CSplitFilesDialog::OnProgress(const std::u16string& target, int32_t percent) {
    std::lock_guard hold(m_statusLock);
    m_statusText = target;
    if (m_progressValue) m_progressValue->store(uint16_t(std::clamp(percent, 0, 100)));
}

bool CSplitFilesDialog::SplitFiles(std::vector<SplitPart> plan, const std::u16string& folder,
                                   std::atomic<uint8_t>* cancel) {
    std::atomic<uint8_t> never{0};
    std::atomic<uint8_t>& flag = cancel ? *cancel : never;
    bool created = false;
    bool ok = true;
    for (SplitPart& part : plan) part.name = FilePathString::combine(folder, part.name);
    const auto cleanUp = [&] {
        const bool cancelled = flag.load() != 0;
        if (!cancelled) return;
        for (const SplitPart& part : plan) FileSystem::removeFile(part.name);
        if (created) FileSystem::removeDirectory(folder);
    };
    try {
        if (!FileSystem::existsDir(folder)) {
            if (folder.empty() || !FileSystem::createDirectory(folder, false)) {
                m_errorText =
                    FormatString(u"Target directory can not be created / does not exist:\n%s.", folder);
                return false;
            }
            created = true;
        }
        // A part is never written over the viewed file, whatever links lead to it.
        const FileId viewed = m_lineFile ? IdOf(m_lineFile->GetPath()) : FileId{};
        for (const SplitPart& part : plan) {
            const FileId id = IdOf(Orvik::toUtf8(part.name));
            if (viewed.valid && id.valid && id.device == viewed.device && id.inode == viewed.inode) {
                m_errorText = FormatString(u"The part would replace the viewed file:\n%s.", part.name);
                cleanUp();
                return false;
            }
        }
        if (m_lineFile && !plan.empty()) ok = m_lineFile->WriteSplitParts(plan, &flag, this);
        const bool cancelled = flag.load() != 0;
        if (!cancelled) {
            for (const SplitPart& part : plan)
                if (FileSystem::existsFile(part.name)) ++m_writtenParts;
        }
        if (!ok && !cancelled)
            m_errorText = FormatString(u"Not every part could be written into:\n%s.", folder);
        if (m_doubleClickedPart.empty() && !plan.empty() && !cancelled &&
            FileSystem::existsFile(plan[0].name) && showInFileManager)
            showInFileManager(plan[0].name);
    } catch (...) {
        flag.store(1);
        cleanUp();
        throw;
    }
    cleanUp();
    return ok;
}

bool CSplitFilesDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                             plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == FileListDoubleClickMessageId()) {
        OnPartDoubleClick(int64_t(wParam));
        result = 0;
        return true;
    }
    if (msg == ShowRowMessageId()) {
        if (CFileList* list = List()) list->SetTopLine(wParam < 4 ? 0 : int64_t(wParam) - 3, -1);
        result = 0;
        return true;
    }
    if (msg == FileListUpdateMessageId()) {
        result = 0;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const int32_t id = int32_t(plat::LoWord(wParam));
        const uint16_t code = plat::HiWord(wParam);
        switch (id) {
            case plat::IDCANCEL:
                OnSplitOrCancel(plat::IDCANCEL);
                result = 0;
                return true;
            case kSplitId:
                OnSplitOrCancel(kSplitId);
                result = 0;
                return true;
            case kChooseDirId:
                OnChooseTargetDirectory();
                result = 0;
                return true;
            case kHelpId:
                if (showHelp) showHelp(kHelpTopic);
                result = 0;
                return true;
            default:
                break;
        }
        if (code == plat::EN_CHANGE) {
            OnEditChange(id);
            result = 0;
            return true;
        }
        if (code == plat::BN_CLICKED) {
            if (id == kBySizeId || id == kByCountId || id == kByHoursId || id == kByDaysId) {
                SetSplitMode(id, false);
            } else if (id == kToTempId || id == kBesideId || id == kCustomId) {
                SetTargetKind(id);
                if (CFileList* list = List()) list->InvalidateAll();
            }
        }
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
