// The frame's views: opening files as tabs, the list of views and the active one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "app/frame/CMainFrame.h"
#include "app/frame/FrameTexts.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Styles.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr int32_t kUpdateAfterOpen = 64;

plat::MsgId UpdateAllViewsId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    return id;
}

plat::MsgId UpdateLineDetailsId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::UpdateLineDetails");
    return id;
}

// A local path as the program keeps it: absolute, so that the recent files, a later hand-over and
// the next start from another folder all name the same file.
std::u16string AbsolutePath(const std::u16string& path) {
    if (path.empty() || FilePathString::isUrlPath(path) || FilePathString::isAbsolute(path)) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(Orvik::toUtf8(path), error);
    return error ? path : Orvik::fromUtf8(absolute.lexically_normal().string());
}

bool HasWildcard(std::u16string_view pattern) {
    return pattern.find_first_of(u"*?") != std::u16string_view::npos;
}

std::u16string FileNameOf(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// Why a local file cannot be shown; empty when it can be read.
std::u16string UnreadableReason(const std::u16string& path) {
    const std::string file = Orvik::toUtf8(path);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return Orvik::fromUtf8(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return u"It is a folder, not a file.";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Orvik::fromUtf8(std::strerror(errno));
    ::close(fd);
    return {};
}

// The strip of the subtree that has the window as a tab.
SimpleTabControl* StripHolding(DockFrame* frame, plat::Hwnd window) {
    if (!frame) return nullptr;
    if (SimpleTabControl* strip = frame->GetStrip(); strip && strip->HoldsWindow(window)) return strip;
    if (SimpleTabControl* strip = StripHolding(frame->GetFirstChild(), window)) return strip;
    return StripHolding(frame->GetSecondChild(), window);
}

// What a view is known by: a remote view by its address, any other by the file it shows.
std::u16string SourceNameOf(const CFileView* view) {
    const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
    if (entry.get() && entry.getType() == CFileView::kTypeUrl) return std::u16string(entry.getFilePath());
    return view->GetLogView()->GetFilePath();
}

}  // namespace

int CMainFrame::AddTab(DockFrame& frame, plat::Hwnd window, const std::u16string& text, int32_t image,
                       int32_t position, bool closable, plat::Hwnd find) {
    std::vector<int32_t> images;
    if (image >= 0) images.push_back(image);
    return frame.InsertTab(window, text, images, position, closable, find);
}

void CMainFrame::ShowError(const std::u16string& text) {
    // An address in the text may carry a login.
    plat::MessageBox(GetHwnd(), MaskPassword(text), u"Vuna", plat::MB_OK | plat::MB_ICONWARNING);
}

void CMainFrame::OpenPatternFiles(const std::vector<std::u16string>& patterns, bool recursive) {
    for (const std::u16string& given : patterns) {
        const std::u16string pattern = AbsolutePath(given);
        std::vector<std::u16string> matches;
        if (HasWildcard(pattern) || recursive) {
            Orvik::FileFind find;
            find.findFiles(pattern, recursive, nullptr, false);
            for (uint64_t i = 0; i < find.size(); ++i) matches.push_back(find.path(i));
            if (matches.empty()) {
                ShowError(u"No file matches\n" + pattern);
                continue;
            }
        } else {
            matches.push_back(pattern);
        }
        for (const std::u16string& match : matches) {
            if (CFileView* open = FindView(match, CFileView::kTypeFile)) {
                if (open != GetActiveView(false)) ActivateView(open);
                continue;
            }
            OpenFile(match, CFileView::kTypeFile, true);
        }
    }
}

CFileView* CMainFrame::OpenFile(const std::u16string& path, int32_t type, bool reuseOpenView) {
    // Expanded before it is made absolute and its link resolved: "%HOME%/x" names no link yet.
    FilePathString expanded(path);
    expanded.replaceEnvironmentStrings();
    FilePathString resolved(type == CFileView::kTypeFile ? AbsolutePath(expanded) : std::u16string(expanded));
    if (type == CFileView::kTypeFile) {
        const std::u16string target = FileSystem::resolveLink(resolved);
        if (!target.empty()) resolved = target;
        // A session file opens its session; a link to one too.
        const auto isSession = [](std::u16string_view name) {
            constexpr std::u16string_view kExtension = u".vnsf";
            if (name.size() < kExtension.size()) return false;
            const std::u16string_view end = name.substr(name.size() - kExtension.size());
            return std::equal(end.begin(), end.end(), kExtension.begin(), [](char16_t a, char16_t b) {
                return (a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a) == b;
            });
        };
        if (isSession(std::u16string(expanded)) || isSession(std::u16string(resolved))) {
            OpenSession(AbsolutePath(expanded), true);
            return nullptr;
        }
    }
    if (!RoomForAnotherView()) return nullptr;
    const std::u16string file = resolved;
    if (type == CFileView::kTypeFile) {
        if (const std::u16string reason = UnreadableReason(file); !reason.empty()) {
            ShowError(u"The file\n" + file + u"\ncannot be opened: " + reason);
            return nullptr;
        }
    }
    if (m_config.get() && int64_t(m_views.size()) > int64_t(m_config.getMaxOpenFiles())) {
        ShowError(u"The file\n" + file + u"\nis not opened: no more than " +
                  FormatInt(int64_t(m_config.getMaxOpenFiles()) + 1) + u" files can be open at once.");
        return nullptr;
    }
    struct WaitCursor {
        plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
        ~WaitCursor() { plat::SetCursor(previous); }
    } const waitCursor;
    CIRecentFileSetting entry = FindRecentFileSetting(file, type);
    // The files of the last run are not the user's choice of folder.
    if (m_startupDone && type == CFileView::kTypeFile) RememberDriveFolder(file);
    if (!entry.get()) {
        ShowError(u"The file\n" + file + u"\ncannot be opened: the configuration has no recent settings.");
        return nullptr;
    }
    // An address no view shows yet loads with the connection test first: a failed transfer is
    // reported instead of showing its empty copy. A further view shares the loaded copy.
    if (type == CFileView::kTypeUrl && CountViews(file, type) == 0) return OpenRemoteFiles(entry);
    return OpenViewFromSetting(entry, true, true, reuseOpenView, false);
}

CIRecentFileSetting CMainFrame::FindRecentFileSetting(const std::u16string& path, int32_t type) {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return {};
    for (uint64_t i = 0; i < recent->GetRecentFileSettingCount(); ++i) {
        CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
        if (entry.get() && entry.getType() == type && std::u16string(entry.getFilePath()) == path) {
            recent->MoveRecentFileSetting(i, 0);
            return entry;
        }
    }
    CIRecentFileSetting entry(recent->AddNewRecentFileSetting(), false);
    if (!entry.get()) return {};
    recent->MoveRecentFileSetting(recent->GetRecentFileSettingCount() - 1, 0);
    entry.setFilePath(path.c_str());
    entry.setCurrentPath(path.c_str());
    entry.setType(type);
    return entry;
}

CFileView* CMainFrame::OpenViewFromSetting(CIRecentFileSetting setting, bool dockAsTab, bool addToRecentFiles,
                                           bool reuseOpenView, bool viewFlag) {
    const int32_t type = setting.getType();
    const std::u16string path = setting.getFilePath();
    const int64_t count = CountViews(path, type);
    // The views are updated however this ends, also when making the view throws.
    struct UpdateOnExit {
        plat::Hwnd frame;
        ~UpdateOnExit() { plat::SendMessage(frame, UpdateAllViewsId(), kUpdateAfterOpen, 0); }
    } const update{GetHwnd()};
    // An entry whose line preview was never set takes the program's default.
    if (CILinePreview preview(setting.get()->GetLinePreview(), false);
        preview.get() && preview.getPopupType() == -1) {
        if (const CILinePreview defaults = m_config.get() ? m_config.getLinePreview() : CILinePreview();
            defaults.get())
            preview.get()->Assign(defaults.get());
    }
    CFileView* fileView = nullptr;
    if (count > 0 && reuseOpenView) {
        fileView = FindView(path, type);
        ActivateView(fileView);
    } else {
        std::shared_ptr<RemoteFileHandler> remote;
        const std::u16string local = LocalPathForView(setting, remote);
        try {
            if (local.empty()) throw std::runtime_error("it has no local copy");
            fileView = new CFileView(local, nullptr, setting, viewFlag, remote);
        } catch (const std::exception& e) {
            // The view never took the registration over.
            if (remote) RemoteFileHandler::unregisterHandler(remote);
            ShowError(u"The file\n" + path + u"\ncannot be opened: " + Orvik::fromUtf8(e.what()));
            fileView = nullptr;
        }
        if (fileView && addToRecentFiles) m_recentFiles.AddToList(path, type);
        if (fileView) ApplyViewPresets(fileView);
        if (fileView && !fileView->Create(GetHwnd(), {0, 0, 10, 10})) {
            delete fileView;
            fileView = nullptr;
            ShowError(u"The file\n" + path + u"\ncannot be opened: its window could not be made.");
        }
        if (fileView) {
            RegisterView(fileView);
            CLargeFileView* view = fileView->GetLogView();
            if (dockAsTab)
                AddTab(m_mainDockFrame, fileView->GetHwnd(), FileNameOf(path), -1, -1, true, m_openTarget);
            view->InitializeContent();
            RegisterViewId(fileView);
            view->RestoreFileState();
            view->UpdateTabText(true);
            if (const CIRecentSettings recent =
                    m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
                recent.get() && recent.getApplyRecentFilters() && view->GetContentFilter().get())
                view->ApplyContentFilter();
            plat::SetFocus(view->GetHwnd());
        }
    }
    return fileView;
}

void CMainFrame::RegisterView(CFileView* view) {
    m_views.push_back(view);
    m_windowToView[view->GetHwnd().Value()] = view;
    RegisterViewId(view);
}

CFileView* CMainFrame::ViewFromWindow(plat::Hwnd window) const {
    for (; window; window = plat::GetParent(window)) {
        if (const auto it = m_windowToView.find(window.Value()); it != m_windowToView.end())
            return it->second;
    }
    return nullptr;
}

CFileView* CMainFrame::GetActiveView(bool fallback) {
    CFileView* view = nullptr;
    const plat::Hwnd window = m_mainDockFrame.GetFocusedTabWindow();
    if (const auto it = window ? m_windowToView.find(window.Value()) : m_windowToView.end();
        it != m_windowToView.end() && !it->second->GetLogView()->IsClosing())
        view = it->second;
    if (!view) {
        if (!fallback) return nullptr;
        for (const plat::Hwnd recent : m_recentlyActive) {
            // A window that went since keeps no view.
            if (!plat::IsWindow(recent)) continue;
            if ((view = ViewFromWindow(recent))) break;
        }
        return view;
    }
    if (view->GetHwnd() != m_lastActiveWindow && !m_inGetActiveView) {
        m_lastActiveWindow = view->GetHwnd();
        m_inGetActiveView = true;
        plat::SendMessage(GetHwnd(), UpdateLineDetailsId(), 0, view->GetHwnd().ToLParam());
        m_inGetActiveView = false;
    }
    return view;
}

int64_t CMainFrame::CountViews(const std::u16string& path, int32_t type) const {
    int64_t count = 0;
    for (const CFileView* view : m_views) {
        const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
        const int32_t viewType = entry.get() ? entry.getType() : CFileView::kTypeFile;
        count += viewType == type && SourceNameOf(view) == path;
    }
    return count;
}

CFileView* CMainFrame::FindView(const std::u16string& path, int32_t type) const {
    for (CFileView* view : m_views) {
        const CIRecentFileSetting& entry = view->GetLogView()->GetRecentFile();
        const int32_t viewType = entry.get() ? entry.getType() : CFileView::kTypeFile;
        if (viewType == type && SourceNameOf(view) == path) return view;
    }
    return nullptr;
}

void CMainFrame::ActivateView(CFileView* view) {
    if (!view) return;
    if (view != GetActiveView(false)) {
        if (SimpleTabControl* strip = StripHolding(&m_mainDockFrame, view->GetHwnd())) {
            const int index = strip->FindTab(view->GetHwnd());
            if (index >= 0) strip->SelectTab(index);
            plat::SetFocus(view->GetLogView()->GetHwnd());
        }
    }
    ReleaseHiddenPaintBuffers();
}

void CMainFrame::OnFileOpen() {
    CIDirectories directories;
    if (m_config.get()) {
        if (CIRecentSettings recent = m_config.getRecentSettings(); recent.get())
            directories = recent.getDirectories();
    }
    const auto withSlash = [](std::u16string folder) {
        if (folder.empty() || folder.back() != u'/') folder += u'/';
        return folder;
    };
    std::u16string folder = withSlash(directories.get() ? std::u16string(directories.getFileOpenDir()) : u"");
    std::vector<std::u16string> paths;
    bool standardDialog = true;
    if (m_config.get() && m_config.getUseNewOpenDialog() && OwnOpenDialog()) {
        OwnOpenDialogResult own = OwnOpenDialog()(folder, GetHwnd());
        // The dialog edits favorite sets, whatever it ended with.
        UpdateFavoritesMenu();
        if (own.endCode == plat::IDOK && own.favoriteSet.get()) {
            OpenFavoriteSet(own.favoriteSet);
            return;
        }
        if (own.endCode != plat::IDOK && own.endCode != kBackToOldDialog) return;
        paths = std::move(own.paths);
        standardDialog = own.endCode == kBackToOldDialog;
        if (standardDialog) folder = withSlash(own.lastFolder);
    }
    if (standardDialog) {
        plat::FileDialogRequest request;
        request.kind = plat::FileDialogRequest::Kind::Open;
        request.owner = GetHwnd();
        request.title = u"Open file";
        request.initialFolder = folder;
        request.fileName = u"*.txt;*.log";
        request.defaultExtension = u"txt";
        request.filter =
            u"All log files (*.log;*txt)|*.log;*.txt|Text files (*.txt)|*.txt|Log files (*.log)|*.log|All "
            u"Files "
            u"(*.*)|*.*|";
        request.filterIndex = 1;
        request.flags = plat::OFN_FILEMUSTEXIST | plat::OFN_EXPLORER | plat::OFN_ENABLESIZING |
                        plat::OFN_ALLOWMULTISELECT;
        plat::FileDialogAnswer answer;
        // Cancelled, the paths the own dialog had collected still open.
        if (plat::FileDialog::Run(request, answer))
            for (const std::u16string& file : answer.files) paths.push_back(FilePathString(file));
    }
    if (paths.empty()) return;
    if (!FilePathString::isUrlPath(paths.front()) && directories.get()) {
        FilePathString parent(paths.front());
        parent.changeDir(u"..");
        directories.setFileOpenDir(parent.c_str());
    }
    for (const std::u16string& path : paths)
        OpenFile(path, FilePathString::isUrlPath(path) ? CFileView::kTypeUrl : CFileView::kTypeFile);
}

}  // namespace vuna
