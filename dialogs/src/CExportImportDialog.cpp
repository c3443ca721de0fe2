/*
 * Runs the import and export of settings: one configuration is the program's, the other comes from
 * a file, and the differences between them are shown as a list with checks. The import flag
 * decides which side is the source; the rest of the flow is shared. LoadAndCompare picks and loads
 * the file, builds the compare tree and fills the list, at the start and again after Browse. OK
 * moves the checks to the tree's nodes, applies them to the destination in memory and, for an
 * export, saves the file.
 */
#include "dialogs/CExportImportDialog.h"

#include "config/AppConfigRoot.h"
#include "config/CompareTree.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CImportExportList.h"
#include "dialogs/CStoreDefaultFileDialog.h"
#include "dialogs/StoredPlacement.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// A null pattern compares as the empty string, the same mapping ApplySelection uses for the
// source's patterns.
bool HasPattern(const CIAppConfig& config, std::u16string_view pattern) {
    for (uint64_t i = 0; i < config.getDateTimePatternCount(); ++i) {
        const char16_t* p = config.getDateTimePatternAt(i);
        if (pattern == (p ? p : u"")) return true;
    }
    return false;
}

}  // namespace

// Without a program configuration the application's root configuration takes its place. The list's
// window class is registered here because the template names it and the window is created later.
CExportImportDialog::CExportImportDialog(bool importMode, CIAppConfig programConfig)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_programConfig(programConfig.get() ? programConfig : config::GetAppConfigRoot()),
      m_importMode(importMode) {
    CImportExportList::RegisterWindowClass();
}

// The list borrows the tree's nodes: it goes with the window before the tree is released.
CExportImportDialog::~CExportImportDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Both file labels are created in either mode; OnInitDialog shows one of them and replaces the
// title. The path box is read-only, so the user changes the file through the file dialog.
plat::DialogTemplate CExportImportDialog::MakeTemplate() {
    plat::DialogTemplate t = plat::DialogTemplate::Popup(
        u"Import settings", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 331, 169);
    t.fontFace = u"Segoe UI";
    t.AddItem(CImportExportList::kWindowClass, u"ListCtrl", kListId, plat::WS_TABSTOP,
              plat::Rect::FromSize(7, 7, 83, 22));
    // Wide enough for the labels in the desktop's font, which runs wider than the design's.
    t.AddItem(u"Static", u"Output file:", kOutputLabelId, 0, plat::Rect::FromSize(7, 128, 46, 8));
    t.AddItem(u"Static", u"Input file:", kInputLabelId, 0, plat::Rect::FromSize(7, 131, 46, 8));
    t.AddItem(u"Edit", u"", kFileEditId,
              plat::ES_READONLY | plat::WS_BORDER | plat::WS_TABSTOP | plat::ES_AUTOHSCROLL,
              plat::Rect::FromSize(57, 125, 40, 12));
    t.AddItem(u"Button", u"Browse...", kBrowseId, plat::WS_TABSTOP, plat::Rect::FromSize(216, 127, 50, 12));
    t.AddItem(u"Button", u"&Help", kHelpId, plat::WS_TABSTOP, plat::Rect::FromSize(34, 149, 50, 12));
    t.AddItem(u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
              plat::Rect::FromSize(212, 149, 50, 12));
    t.AddItem(u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, plat::Rect::FromSize(274, 149, 50, 12));
    return t;
}

CImportExportList* CExportImportDialog::List() const {
    return static_cast<CImportExportList*>(Control(kListId));
}

CIRecentSettings CExportImportDialog::Recent() const {
    return m_programConfig.get() ? m_programConfig.getRecentSettings() : CIRecentSettings();
}

// Import and export remember separate paths. Missing settings and a null path both give an empty
// string, which LoadAndCompare takes as no file.
std::u16string CExportImportDialog::RememberedPath() const {
    const CIRecentSettings recent = Recent();
    if (!recent.get()) return {};
    const char16_t* path = m_importMode ? recent.getRecentImportPath() : recent.getRecentExportPath();
    return path ? path : u"";
}

plat::Hwnd CExportImportDialog::MainFrame() const { return plat::GetParent(GetHwnd()); }

// The two labels get the same rules and so share one place. The path box is tied to the output
// label in both modes, even while that label is hidden. Old rules are cleared first, so a second
// call does not pile them up.
void CExportImportDialog::AddLayoutRules() {
    const int32_t s8 = ResizableDialog::ScaleVertical(8);
    const int32_t s16 = ResizableDialog::ScaleVertical(16);
    ClearRules();
    AddButtonRowRules();
    AddRules({
        {kListId, 0, 2, s8, 0, {}},
        {kListId, 0, 5, -s8, 0, {}},
        {kListId, 0, 8, s8, 0, {}},
        {kBrowseId, plat::IDOK, 17, -s16, 0, {}},
        {kBrowseId, kListId, 23, 0, 0, {}},
        {kFileEditId, kBrowseId, 26, 0, 0, {}},
        {kOutputLabelId, kBrowseId, 26, 0, 0, {}},
        {kInputLabelId, kBrowseId, 26, 0, 0, {}},
        {kOutputLabelId, kListId, 20, 0, 0, {}},
        {kInputLabelId, kListId, 20, 0, 0, {}},
        {kFileEditId, kOutputLabelId, 21, s8, 0, {}},
        {kFileEditId, kBrowseId, 6, -s8, 0, {}},
        {kListId, kBrowseId, 11, -s8, 0, {}},
    });
}

void CExportImportDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    plat::SetWindowText(hwnd, m_importMode ? u"Import settings" : u"Export settings");
    plat::SetDlgItemText(hwnd, kFileEditId, RememberedPath());
    AddLayoutRules();
    plat::ShowWindow(plat::GetDlgItem(hwnd, kOutputLabelId), m_importMode ? plat::SW_HIDE : plat::SW_SHOW);
    plat::ShowWindow(plat::GetDlgItem(hwnd, kInputLabelId), m_importMode ? plat::SW_SHOW : plat::SW_HIDE);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), bool(showHelp));
    if (CImportExportList* list = List()) {
        list->InitializeMetrics();
        // Remembered for the columns the first fill adds.
        list->LoadColumnWidths(kListKey, {500, 150});
    }
    InitializeLayout();
    if (const plat::Hwnd main = MainFrame()) RestoreStoredPlacement(hwnd, kPlacementName, main);
    // Comes last because it may open the modal file dialog and because it fills the list that the
    // steps above prepared.
    LoadAndCompare(false);
}

// Settles m_fileName: a file that exists is taken without asking unless force is set, otherwise
// the file dialog opens. Returns false if the user cancels, with m_fileName left as it was. An
// accepted name goes into the recent settings and the path box.
bool CExportImportDialog::ChooseFile(bool force) {
    if (!force && !m_fileName.empty() && FileSystem::existsFile(m_fileName)) return true;
    std::u16string folder;
    // The dialog starts in the folder of the current file, reached by stepping up from its name,
    // or in the user's documents folder when there is no name.
    if (!m_fileName.empty()) {
        FilePathString path(m_fileName);
        path.changeDir(u"..");
        folder = path.getWindowsPath();
    } else {
        folder = FileSystem::getSystemFolderPath(FileSystem::CSIDL_PERSONAL);
    }
    // An import needs a file that exists; an export may name a new one.
    const uint32_t flags =
        m_importMode ? plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY : plat::OFN_HIDEREADONLY;
    CStoreDefaultFileDialog dialog(true, u"cfg", u"vuna_config.cfg", flags, u"Config files (*.cfg)|*.cfg|",
                                   GetHwnd(), folder, m_importMode ? u"Import" : u"Export");
    if (dialog.DoModal() != plat::IDOK) return false;
    m_fileName = dialog.FileName();
    if (CIRecentSettings recent = Recent(); recent.get()) {
        if (m_importMode)
            recent.setRecentImportPath(m_fileName.c_str());
        else
            recent.setRecentExportPath(m_fileName.c_str());
    }
    if (IsWindow()) plat::SetDlgItemText(GetHwnd(), kFileEditId, m_fileName);
    return true;
}

// Starts from the remembered path, not from the last m_fileName, and ignores the result of
// ChooseFile. After a cancelled Browse the remembered file is therefore loaded again and the tree
// built anew.
void CExportImportDialog::LoadAndCompare(bool forceFileDialog) {
    m_fileName = RememberedPath();
    ChooseFile(forceFileDialog);
    m_fileConfig = CIAppConfig();
    m_fileConfigBase = createConfigBase();
    // The file is the user's input: a failed or foreign load gives a configuration of defaults.
    if (!m_fileName.empty() && m_fileConfigBase->load(m_fileName.c_str(), GetConfigFactory())) {
        // The wrapper keeps a root of another class as nothing, so it takes its own reference.
        ConfigObject* loaded = m_fileConfigBase->getRoot();
        // getRoot hands out a reference. With true the wrapper adds its own, so the Release below
        // gives back the first one; the default root further down is taken over with false and
        // needs no Release.
        m_fileConfig = CIAppConfig(loaded, true);
        if (loaded) loaded->Release();
    }
    m_foreignFile = false;
    if (!m_fileConfig.get()) {
        // Marks an existing file that gave no configuration, so that OnOk asks before an export
        // overwrites it. A name that does not exist yet is not foreign.
        m_foreignFile = !m_fileName.empty() && FileSystem::existsFile(m_fileName);
        m_fileConfigBase = createConfigBase();
        // createRoot returns a reference too. It is dropped at once because the base keeps the
        // root, and getRoot fetches it again.
        if (ConfigObject* made =
                m_fileConfigBase->createRoot(m_fileName.c_str(), GetConfigFactory(), AppConfig::kTypeId))
            made->Release();
        m_fileConfig = CIAppConfig(m_fileConfigBase->getRoot(), false);
    }
    // Gives a file configuration without favorite collections one named Favorites, so the
    // comparison finds at least one on that side.
    if (m_fileConfig.get() && m_fileConfig.getFavoriteSetCollectionCount() == 0) {
        if (FavoriteSetCollection* collection = m_fileConfig.get()->AddNewFavoriteSetCollection()) {
            collection->SetName(u"Favorites");
            collection->Release();
        }
    }
    // The list borrows the old tree's nodes until it is filled again, before it paints.
    auto root = config::ItemCompare::AddChild(nullptr, -1);
    // The first argument is the side copied from, the second the side to be changed.
    // ApplySelection picks its source and destination by the same flag, and the two places must
    // agree.
    if (m_importMode)
        config::BuildCompareTree(m_fileConfig, m_programConfig, *root);
    else
        config::BuildCompareTree(m_programConfig, m_fileConfig, *root);
    // The local keeps the previous tree alive until the function returns, which is after Fill has
    // replaced the borrowed nodes. Dropping it at the assignment would leave the list with
    // dangling nodes.
    const std::shared_ptr<config::ItemCompare> old = std::move(m_compareRoot);
    m_compareRoot = root;
    if (CImportExportList* list = List()) list->Fill(*m_compareRoot, m_importMode ? u"Import" : u"Export");
}

// Copies the checked items from source to destination in memory; no file is written here. Ordinary
// items go through the compare tree, while colors and time patterns are copied below from the
// checks of their groups.
void CExportImportDialog::ApplySelection() {
    if (!m_compareRoot) return;
    const CIAppConfig source = m_importMode ? m_fileConfig : m_programConfig;
    const CIAppConfig destination = m_importMode ? m_programConfig : m_fileConfig;
    CImportExportList* list = List();
    // The list holds the checks until this call hands them to the nodes, so it must run before
    // ApplyCompareTree.
    if (list) list->ApplyChecksToNodes();
    config::ApplyCompareTree(*m_compareRoot);
    if (list && source.get() && destination.get()) {
        for (const auto& group : list->Groups()) {
            // A check state other than 0 counts as chosen, and the group is then handled as a
            // whole.
            if (group->checked == 0) continue;
            if (group->kind == CImportExportList::kColors) {
                const CIAppearance from = source.getAppearance();
                const CIAppearance to = destination.getAppearance();
                const CIVunaColoring colors = from.get() ? from.getColoring() : CIVunaColoring();
                CIVunaColoring target = to.get() ? to.getColoring() : CIVunaColoring();
                if (colors.get() && target.get()) target.get()->Assign(colors.get());
            } else if (group->kind == CImportExportList::kTimePatterns) {
                CIAppConfig to = destination;
                for (uint64_t i = 0; i < source.getDateTimePatternCount(); ++i) {
                    const char16_t* p = source.getDateTimePatternAt(i);
                    const std::u16string pattern = p ? p : u"";
                    // Patterns are merged, not replaced: with A, B in the source and B, C in the
                    // destination, only A is added. The destination is searched again for each
                    // pattern, so one listed twice in the source is added once.
                    if (!HasPattern(to, pattern)) to.addDateTimePattern(pattern.c_str(), true);
                }
            }
        }
    }
}

void CExportImportDialog::StoreListState() {
    if (CImportExportList* list = List()) {
        list->SaveColumnWidths(kListKey);
        list->SaveExpansion(kListKey);
    }
}

// Shared last step of OK and Cancel. The window rectangle is stored before EndDialog, and only if
// there is a parent window, the same condition OnInitDialog has for restoring it.
void CExportImportDialog::End(int32_t result) {
    const plat::Hwnd hwnd = GetHwnd();
    if (const plat::Hwnd main = MainFrame())
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, main);
    m_result = result;
    plat::EndDialog(hwnd, result);
}

void CExportImportDialog::OnOk() {
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_importMode && m_foreignFile) {
        const std::u16string question =
            FormatString(u"The file\n%s\nis no configuration file. Overwrite it?", m_fileName);
        // Declining returns before anything is applied, so the dialog stays open and another file
        // can be chosen.
        if (plat::MessageBox(hwnd, question, u"Export settings", plat::MB_YESNO) != plat::IDYES) return;
    }
    StoreListState();
    ApplySelection();
    if (!m_importMode) {
        // Everything of the dialog's normal work is silent, but a lost export is not.
        const bool saved =
            m_fileConfigBase && !m_fileName.empty() && m_fileConfigBase->saveAs(m_fileName.c_str());
        if (!saved)
            plat::MessageBox(hwnd, FormatString(u"The file\n%s\ncould not be written.", m_fileName),
                             u"Export settings", plat::MB_OK);
    }
    End(plat::IDOK);
}

void CExportImportDialog::OnCancel() {
    StoreListState();
    End(plat::IDCANCEL);
}

bool CExportImportDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                               plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Messages for other map ids go straight to the base class; the handlers below serve map 0.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        // Only the control id in the low word is looked at, not the notification code.
        switch (int32_t(plat::LoWord(wParam))) {
            case plat::IDOK:
                OnOk();
                result = 0;
                return true;
            case plat::IDCANCEL:
                OnCancel();
                result = 0;
                return true;
            case kBrowseId:
                LoadAndCompare(true);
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
    // The tip is hidden, but the message still goes on to the layout and the base class.
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
