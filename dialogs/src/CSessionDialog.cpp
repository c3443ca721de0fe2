#include "dialogs/CSessionDialog.h"

#include <cerrno>
#include <cstring>

#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CCredentialsDialog.h"
#include "dialogs/CStoreDefaultFileDialog.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/DialogNumbers.h"
#include "dialogs/StoredPlacement.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

plat::HIcon ProgramIcon() {
    static const plat::HIcon icon =
        plat::IconStore::Load(CSessionDialog::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

constexpr int32_t kEntryWidths[] = {60, 400, 80, 80, 80};
constexpr int32_t kMatchWidths[] = {550, 100, 80};

bool Checked(plat::Hwnd dialog, int32_t id) {
    return plat::IsDlgButtonChecked(dialog, id) == plat::BST_CHECKED;
}

void Check(plat::Hwnd dialog, int32_t id, bool on) {
    plat::CheckDlgButton(dialog, id, on ? uint32_t(plat::BST_CHECKED) : uint32_t(plat::BST_UNCHECKED));
}

void Enable(plat::Hwnd dialog, int32_t id, bool on) { plat::EnableWindow(plat::GetDlgItem(dialog, id), on); }

std::u16string NumberText(int32_t value) { return FormatString(u"%d", value); }

}  // namespace

CSessionDialog::CSessionDialog(CISession session, ConfigBasePtr sessionFile)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_working(session.get() ? CISession(session.get()->Clone(), true) : CISession()),
      m_fileSession(std::move(session)),
      m_sessionFile(std::move(sessionFile)) {
    EntryList::RegisterWindowClass();
    MatchList::RegisterWindowClass();
}

CSessionDialog::~CSessionDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::DialogTemplate CSessionDialog::MakeTemplate() {
    plat::DialogTemplate t = plat::DialogTemplate::Popup(
        u"Session settings", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 524, 298);
    t.fontFace = u"Segoe UI";
    const uint32_t tab = plat::WS_TABSTOP;
    const uint32_t check = plat::BS_AUTOCHECKBOX | tab;
    const uint32_t edit = tab | plat::WS_BORDER | plat::ES_AUTOHSCROLL;
    using R = plat::Rect;
    // The texts are a little wider than the template says: the bundled fonts run wider.
    t.AddItem(u"Static", u"&File(s):", kFilesLabelId, plat::SS_LEFT, R::FromSize(8, 7, 34, 9));
    t.AddItem(EntryList::kWindowClass, u"ListCtrl", kEntryListId, tab | plat::WS_BORDER,
              R::FromSize(77, 7, 440, 51));
    t.AddItem(u"Button", u"Allow patterns in URL/path definitions", kUsePatternsId, check,
              R::FromSize(7, 62, 160, 10));
    // Never enabled nor read here: the session has no sample file.
    t.AddItem(u"Button", u"Browse for sample", kBrowseSampleId, check | plat::WS_DISABLED,
              R::FromSize(151, 61, 75, 10));
    t.AddItem(u"Button", u"A&dd file", kAddFileId, tab, R::FromSize(323, 60, 50, 12));
    t.AddItem(u"Button", u"&Remove", kRemoveFileId, tab, R::FromSize(379, 60, 50, 12));
    t.AddItem(u"Static", u"&Current matches:", kMatchesLabelId, plat::SS_LEFT, R::FromSize(7, 77, 66, 9));
    t.AddItem(MatchList::kWindowClass, u"ListCtrl", kMatchListId, tab | plat::WS_BORDER,
              R::FromSize(75, 78, 442, 25));
    t.AddItem(u"Static", u"", kSeparatorId, plat::SS_LEFT | plat::WS_BORDER, R::FromSize(14, 108, 407, 1));
    t.AddItem(u"Button", u"Close current files", kCloseFilesId, check, R::FromSize(7, 109, 84, 10));
    t.AddItem(u"Button", u"Remote options", kRemoteGroupId, plat::BS_GROUPBOX, R::FromSize(7, 122, 510, 40));
    t.AddItem(u"Button", u"Cyclic update", kCyclicUpdateId, check, R::FromSize(7, 137, 66, 10));
    t.AddItem(u"Static", u"Update interval:", kIntervalLabelId, plat::SS_LEFT, R::FromSize(79, 138, 64, 8));
    t.AddItem(u"Static", u"Username:", kUserLabelId, plat::SS_LEFT, R::FromSize(7, 150, 42, 8));
    t.AddItem(u"ComboBox", u"", kUnusedComboId, tab | plat::CBS_DROPDOWN | plat::WS_VSCROLL,
              R::FromSize(51, 148, 93, 317));
    t.AddItem(u"Edit", u"", kUserNameId, edit, R::FromSize(51, 150, 94, 12));
    t.AddItem(u"Static", u"Password:", kPasswordLabelId, plat::SS_LEFT, R::FromSize(146, 152, 42, 8));
    t.AddItem(u"Edit", u"", kPasswordId, edit | plat::ES_PASSWORD, R::FromSize(208, 149, 109, 12));
    t.AddItem(u"Edit", u"", kIntervalId, edit, R::FromSize(227, 125, 59, 12));
    t.AddItem(u"Button", u"Merge options", kMergeGroupId, plat::BS_GROUPBOX, R::FromSize(7, 231, 510, 43));
    t.AddItem(u"Button", u"Merge files by times", kMergeFilesId, check, R::FromSize(7, 246, 92, 10));
    t.AddItem(u"Static", u"Target file:", kTargetLabelId, plat::SS_LEFT, R::FromSize(7, 264, 44, 8));
    t.AddItem(u"Edit", u"", kTargetFileId, edit, R::FromSize(99, 260, 262, 12));
    t.AddItem(u"Button", u"Auto delete target", kAutoDeleteId, check, R::FromSize(371, 260, 84, 10));
    t.AddItem(u"Button", u"Cancel", plat::IDCANCEL, tab, R::FromSize(467, 278, 50, 12));
    t.AddItem(u"Button", u"OK", plat::IDOK, tab | plat::BS_DEFPUSHBUTTON, R::FromSize(322, 278, 50, 12));
    t.AddItem(u"Button", u"&Open", kOpenId, tab, R::FromSize(265, 278, 50, 12));
    t.AddItem(u"Button", u"Help", kHelpId, tab, R::FromSize(7, 278, 50, 12));
    t.AddItem(u"Button", u"Save &as", kSaveAsId, tab, R::FromSize(210, 278, 50, 12));
    t.AddItem(u"Button", u"Continuous", kContinuousId, check, R::FromSize(160, 246, 58, 10));
    t.AddItem(u"Button", u"New data only", kNewDataOnlyId, check, R::FromSize(234, 248, 68, 10));
    t.AddItem(u"Edit", u"", kTimeoutId, edit, R::FromSize(379, 245, 31, 12));
    t.AddItem(u"Static", u"Source timeout (ms):", kTimeoutLabelId, plat::SS_LEFT,
              R::FromSize(318, 248, 82, 8));
    return t;
}

CSessionDialog::EntryList* CSessionDialog::Entries() const {
    return static_cast<EntryList*>(Control(kEntryListId));
}
CSessionDialog::MatchList* CSessionDialog::Matches() const {
    return static_cast<MatchList*>(Control(kMatchListId));
}

std::u16string CSessionDialog::SessionFileName() const {
    const char16_t* name = m_sessionFile ? m_sessionFile->getFileName() : nullptr;
    return name ? std::u16string(name) : std::u16string();
}

void CSessionDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    ExchangeData(false);
    if (MatchList* matches = Matches()) {
        matches->InitColumns();
        matches->LoadColumnWidths(kMatchListKey, kMatchWidths);
    }
    if (EntryList* entries = Entries()) {
        entries->Init(m_working);
        entries->LoadColumnWidths(kEntryListKey, kEntryWidths);
    }
    DefineLayout();
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreStoredPlacement(hwnd, kPlacementName, main);
    RestartMatches();
    SetTitle(SessionFileName());
    Enable(hwnd, kHelpId, HasDialogHelp());
    // The dependent controls match the check boxes from the start, not only after a click.
    UpdateControls();
}

void CSessionDialog::DefineLayout() {
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    const auto beside = [&](int32_t control, int32_t label) {
        AddRules({{control, label, 21, s(8), 0, {}}, {control, label, 26, 0, 0, {}}});
    };
    const auto before = [&](int32_t control, int32_t right) {
        AddRules({{control, right, 24, -s(8), 0, {}}, {control, right, 26, 0, 0, {}}});
    };
    ClearRules();
    AddButtonRowRules(kOpenId, kSaveAsId);
    AddRules({
        {kEntryListId, 0, 5, -s(8), 0, {}},
        {kEntryListId, 0, 8, s(8), 0, {}},
        {kRemoveFileId, kEntryListId, 23, 0, 0, {}},
        {kRemoveFileId, kEntryListId, 15, s(8), 0, {}},
    });
    before(kAddFileId, kRemoveFileId);
    AddRules({
        {kUsePatternsId, kEntryListId, 15, s(8), 0, {}},
        {kMatchListId, kEntryListId, 5, 0, 0, {}},
    });
    beside(kBrowseSampleId, kUsePatternsId);
    AddRules({
        {kTargetLabelId, kCyclicUpdateId, 17, -s(8), 0, {}},
        {kMergeGroupId, plat::IDOK, 11, -s(16), 0, {}},
        {kMergeGroupId, kEntryListId, 5, 0, 0, {}},
        {kMergeGroupId, kMergeGroupId, 9, -12 * s(8), 0, {}},
        {kRemoteGroupId, kMergeGroupId, 28, 0, 0, {}},
        {kRemoteGroupId, kMergeGroupId, 11, -s(8), 0, {}},
        {kRemoteGroupId, kRemoteGroupId, 9, -12 * s(8), 0, {}},
        {kCyclicUpdateId, kRemoteGroupId, 20, s(12), 0, {}},
        {kCyclicUpdateId, kRemoteGroupId, 14, s(24), 0, {}},
    });
    beside(kIntervalLabelId, kCyclicUpdateId);
    beside(kIntervalId, kIntervalLabelId);
    AddRules({
        {kUserLabelId, kCyclicUpdateId, 15, s(16), 0, {}},
        {kUserLabelId, kCyclicUpdateId, 20, 0, 0, {}},
    });
    beside(kUnusedComboId, kUserLabelId);
    beside(kUserNameId, kUserLabelId);
    AddRules({{kUnusedComboId, kIntervalId, 5, 0, 0, {}}});
    beside(kPasswordLabelId, kUnusedComboId);
    beside(kPasswordId, kPasswordLabelId);
    AddRules({
        {kPasswordId, kRemoteGroupId, 5, -s(8), 0, {}},
        {kCloseFilesId, kRemoteGroupId, 17, -s(8), 0, {}},
        {kSeparatorId, kEntryListId, 5, 0, 0, {}},
        {kSeparatorId, 0, 2, s(8), 0, {}},
        {kSeparatorId, kCloseFilesId, 17, -s(8), 0, {}},
        {kMatchListId, kSeparatorId, 11, -s(8), 0, {}},
        {kMergeFilesId, kMergeGroupId, 14, s(24), 0, {}},
        {kMergeFilesId, kMergeGroupId, 20, s(12), 0, {}},
        {kTargetLabelId, kMergeFilesId, 15, s(12), 0, {}},
    });
    beside(kContinuousId, kMergeFilesId);
    beside(kNewDataOnlyId, kContinuousId);
    beside(kTimeoutLabelId, kNewDataOnlyId);
    beside(kTimeoutId, kTimeoutLabelId);
    AddRules({
        {kTargetLabelId, kMergeGroupId, 20, s(12), 0, {}},
        {kAutoDeleteId, kTargetLabelId, 26, 0, 0, {}},
        {kAutoDeleteId, kMergeGroupId, 23, -s(8), 0, {}},
        {kTargetFileId, kAutoDeleteId, 6, -s(16), 0, {}},
    });
    beside(kTargetFileId, kTargetLabelId);
    plat::ShowWindow(plat::GetDlgItem(GetHwnd(), kUnusedComboId), plat::SW_HIDE);
    InitializeLayout();
}

void CSessionDialog::SetTitle(std::u16string_view path) {
    plat::SetWindowText(GetHwnd(), FormatString(kTitleFormat, FileSystem::getFileName(path).c_str()));
}

void CSessionDialog::RestartMatches() {
    if (MatchList* matches = Matches()) matches->StartUpdate(m_working);
}

void CSessionDialog::ExchangeData(bool save) {
    CISession& s = m_working;
    if (!s.get() || !IsWindow()) return;
    const plat::Hwnd hwnd = GetHwnd();
    struct Flag {
        int32_t id;
        bool (CISession::*get)() const;
        bool (CISession::*set)(bool);
    };
    static constexpr Flag kFlags[] = {
        {kMergeFilesId, &CISession::getMergeToSingleFile, &CISession::setMergeToSingleFile},
        {kCloseFilesId, &CISession::getCloseOtherFiles, &CISession::setCloseOtherFiles},
        {kContinuousId, &CISession::getContinousMerge, &CISession::setContinousMerge},
        {kNewDataOnlyId, &CISession::getNewDataMerge, &CISession::setNewDataMerge},
        {kCyclicUpdateId, &CISession::getUpdateCyclic, &CISession::setUpdateCyclic},
        {kUsePatternsId, &CISession::getUsePatterns, &CISession::setUsePatterns},
        {kAutoDeleteId, &CISession::getAutoDeleteMergeTarget, &CISession::setAutoDeleteMergeTarget},
    };
    struct Number {
        int32_t id;
        int32_t (CISession::*get)() const;
        bool (CISession::*set)(int32_t);
    };
    static constexpr Number kNumbers[] = {
        {kIntervalId, &CISession::getInterval, &CISession::setInterval},
        {kTimeoutId, &CISession::getIdleTimeout, &CISession::setIdleTimeout},
    };
    if (!save) {
        for (const Flag& f : kFlags) Check(hwnd, f.id, (s.*f.get)());
        plat::SetDlgItemText(hwnd, kTargetFileId, s.getTargetFile() ? s.getTargetFile() : u"");
        std::u16string user = s.getPlainUserName();
        std::u16string password = s.getPlainPassword();
        plat::SetDlgItemText(hwnd, kUserNameId, user);
        plat::SetDlgItemText(hwnd, kPasswordId, password);
        WipeText(user);
        WipeText(password);
        for (const Number& n : kNumbers) plat::SetDlgItemText(hwnd, n.id, NumberText((s.*n.get)()));
        return;
    }
    for (const Flag& f : kFlags) (s.*f.set)(Checked(hwnd, f.id));
    s.setTargetFile(plat::GetDlgItemText(hwnd, kTargetFileId).c_str());
    // The stored forms are scrambled with a fresh seed each time: an unchanged clear text keeps
    // the stored one, or every OK would count as a change.
    const auto exchangeSecret = [&](int32_t id, std::u16string (CISession::*get)() const,
                                    void (CISession::*set)(const char16_t*)) {
        std::u16string typed = plat::GetDlgItemText(hwnd, id);
        std::u16string stored = (s.*get)();
        if (typed != stored) (s.*set)(typed.c_str());
        WipeText(typed);
        WipeText(stored);
    };
    exchangeSecret(kUserNameId, &CISession::getPlainUserName, &CISession::setPlainUserName);
    exchangeSecret(kPasswordId, &CISession::getPlainPassword, &CISession::setPlainPassword);
    for (const Number& n : kNumbers) (s.*n.set)(LeadingInt(plat::GetDlgItemText(hwnd, n.id)));
}

void CSessionDialog::UpdateControls() {
    if (!IsWindow()) return;
    const plat::Hwnd hwnd = GetHwnd();
    const bool merge = Checked(hwnd, kMergeFilesId);
    const bool continuous = Checked(hwnd, kContinuousId);
    Enable(hwnd, kIntervalId, Checked(hwnd, kCyclicUpdateId));
    Enable(hwnd, kContinuousId, merge);
    Enable(hwnd, kTimeoutId, continuous);
    Enable(hwnd, kNewDataOnlyId, merge && continuous);
    Enable(hwnd, kTimeoutLabelId, continuous);
    if (merge && plat::GetDlgItemText(hwnd, kTargetFileId).empty()) {
        m_tipTitle = kNoTargetTitle;
        ShowTitleTipForControl(hwnd, kTargetFileId, kNoTargetText, kNoTargetTitle, kTipIcon,
                               CTitleTip::kPointerAtTop);
    }
}

void CSessionDialog::OnCheckBox(int32_t id) {
    switch (id) {
        case kUsePatternsId:
            UpdateControls();
            ExchangeData(true);
            RestartMatches();
            break;
        case kContinuousId:
            if (!Checked(GetHwnd(), kContinuousId)) Check(GetHwnd(), kNewDataOnlyId, false);
            UpdateControls();
            break;
        default:
            UpdateControls();
            break;
    }
}

bool CSessionDialog::SaveFile(ConfigBase& file) {
    errno = 0;
    if (file.save()) return true;
    const int error = errno;
    const char16_t* name = file.getFileName();
    std::u16string text = u"The session could not be saved to\n" + std::u16string(name ? name : u"") + u"\n";
    text += error != 0 ? Orvik::fromUtf8(std::strerror(error))
                       : std::u16string(u"The file could not be written.");
    plat::MessageBox(GetHwnd(), text, kSaveTitle, plat::MB_OK | plat::MB_ICONERROR);
    return false;
}

void CSessionDialog::WaitForMatches() {
    MatchList* matches = Matches();
    if (!matches || !matches->Update().Running()) return;
    const plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    // No restart after the stop: a scan waiting on an unreachable folder would hold the dialog.
    matches->Update().StopForClose();
    while (matches->Update().Running()) {
        plat::Msg msg;
        const int got = plat::GetMessage(msg);
        if (got <= 0) {
            // The loop outside must end too; the thread is told to stop and joined here.
            if (got == 0) plat::PostQuitMessage(int32_t(msg.wParam));
            matches->Update().StopForClose();
            matches->Update().OnUpdate();
            break;
        }
        plat::DispatchMessage(msg);
    }
    plat::SetCursor(previous);
}

void CSessionDialog::OnCloseCmd(int32_t id) {
    if (m_closing) return;
    if ((id == plat::IDOK || id == kOpenId) && m_working.get() && m_fileSession.get()) {
        ExchangeData(true);
        if (m_working.get()->Compare(m_fileSession.get()) != 0) {
            // The file's object goes back as it was when the write fails, so that the next OK
            // still sees the difference.
            const CISession before(m_fileSession.get()->Clone(), true);
            m_fileSession.get()->Assign(m_working.get());
            if (!m_sessionFile || !SaveFile(*m_sessionFile.get())) {
                m_fileSession.get()->Assign(before.get());
                return;
            }
            m_changed = true;
        }
    }
    m_closing = true;
    const plat::Hwnd hwnd = GetHwnd();
    if (EntryList* entries = Entries()) entries->SaveColumnWidths(kEntryListKey);
    if (MatchList* matches = Matches()) matches->SaveColumnWidths(kMatchListKey);
    m_endCode = id;
    plat::EndDialog(hwnd, id);
    if (const plat::Hwnd main = plat::GetParent(hwnd))
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, main);
    WaitForMatches();
    m_tipTitle.clear();
    HideTitleTip();
}

void CSessionDialog::OnSaveAs() {
    const std::u16string current = SessionFileName();
    std::u16string folder = FileSystem::getFileDirectory(current);
    CStoreDefaultFileDialog files(false, kExtension, current, plat::OFN_HIDEREADONLY, kFilter, GetHwnd(),
                                  folder, u"session");
    files.SetTitle(kSaveTitle);
    if (files.DoModal() != plat::IDOK) return;
    std::u16string path = files.FileName();
    // A name typed without an extension gets the session one.
    if (FileSystem::getFileExtension(path).empty()) path += u".vnsf";
    ConfigBasePtr file = createConfigBase();
    if (!file) return;
    CISession root(
        dynamic_cast<::Session*>(file->createRoot(path.c_str(), ::GetConfigFactory(), ::Session::kTypeId)),
        false);
    if (!root.get()) return;
    ExchangeData(true);
    root.get()->Assign(m_working.get());
    // A failed write leaves the dialog on the file it had.
    if (!SaveFile(*file.get())) return;
    m_sessionFile = std::move(file);
    m_fileSession = std::move(root);
    SetTitle(path);
    m_savedAs = true;
}

bool CSessionDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_COMMAND) {
        const int32_t id = int32_t(plat::LoWord(wParam));
        const bool clicked = plat::HiWord(wParam) == plat::BN_CLICKED;
        switch (id) {
            case kAddFileId:
                if (!clicked) break;
                if (EntryList* entries = Entries()) entries->AddEntry();
                result = 0;
                return true;
            case kRemoveFileId:
                if (!clicked) break;
                if (EntryList* entries = Entries()) entries->RemoveSelected();
                result = 0;
                return true;
            case kHelpId:
                if (!clicked) break;
                ShowDialogHelp(kHelpTopic);
                result = 0;
                return true;
            case kCyclicUpdateId:
            case kMergeFilesId:
            case kContinuousId:
            case kUsePatternsId:
                if (!clicked) break;
                OnCheckBox(id);
                result = 0;
                return true;
            case plat::IDOK:
            case plat::IDCANCEL:
            case kOpenId:
                OnCloseCmd(id);
                result = 0;
                return true;
            case kSaveAsId:
                OnSaveAs();
                result = 0;
                return true;
            default:
                break;
        }
    }
    if (msg == plat::WM_HELP) {
        ShowDialogHelp(kHelpTopic);
        result = 1;
        return true;
    }
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == MatchingFileListUpdateMessageId()) {
        RestartMatches();
        result = 0;
        return true;
    }
    if (msg == plat::WM_MOVE) {
        m_tipTitle.clear();
        HideTitleTip();
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
