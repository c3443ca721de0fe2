/*
 * Hosts log views in a window of its own and takes the main frame's part towards them. Open loads
 * the configuration, installs this object as view host, dialog provider and message box hook,
 * builds the bars and the TabRow, and then opens one CFileView per file. From there on messages
 * drive it: views ask for status updates, menus or position syncs, and a timer steps the script,
 * if there is one. What happens is printed to stdout or stderr for a script to read. Close undoes
 * the process-wide registrations and saves the configuration, so it must run before the object
 * goes away.
 */
#include "ViewFrame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ScriptRunner.h"
#include "StatusLineText.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Codes.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/MessagePump.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/PopupMenu.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/SocketLogSource.h"
#include "views/ViewCommands.h"
#include "views/FrameNotification.h"
#include "views/PositionSyncRecord.h"
#include "views/ViewContextRecord.h"
#include "views/ViewMessages.h"

namespace vuna::viewwindow {

namespace {

// Indexed like the texts in RefreshStatus and the status bar parts in Layout; the three must keep
// the same order and count.
constexpr const char* kTextNames[] = {"status", "temporary", "size", "position", "offset"};

// Keeps a printed text on one line, so that output can be read line by line. Going through the
// UTF-8 bytes one at a time is correct because no byte of a multibyte character equals a line
// break or a tab.
std::string Printable(std::u16string_view text) {
    std::string out;
    for (const char c : Orvik::toUtf8(std::u16string(text))) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

const char* AnswerName(int32_t answer) {
    switch (answer) {
        case plat::IDYES:
            return "YES";
        case plat::IDNO:
            return "NO";
        case plat::IDOK:
            return "OK";
        case plat::IDCANCEL:
            return "CANCEL";
        default:
            return "?";
    }
}

// What a message box gets when the script gave no answer: the button that changes nothing.
int32_t SafeAnswer(uint32_t type) {
    switch (type & plat::MB_TYPEMASK) {
        case plat::MB_OK:
            return plat::IDOK;
        // A yes/no box has no Cancel button, so No is the refusal here; a yes/no/cancel box falls
        // to the default and gets Cancel.
        case plat::MB_YESNO:
            return plat::IDNO;
        default:
            return plat::IDCANCEL;
    }
}

}  // namespace

ViewFrame::ViewFrame(const ViewWindowOptions& options) : m_options(options) {}

// Open can fail after the hook and the host pointers are set. Closing here removes them, so that
// nothing global still points to the destroyed frame.
ViewFrame::~ViewFrame() {
    if (!m_closed) {
        Close();
    }
}

bool ViewFrame::LoadConfig(std::string& error) {
    m_configBase = createConfigBase();
    if (!m_options.configFile.empty()) {
        const std::u16string path = Orvik::fromUtf8(m_options.configFile);
        struct stat st {};
        // Checked before the load so that the error can name the system's reason, such as a
        // missing file; a failed load itself only tells that the content is unusable.
        if (::stat(m_options.configFile.c_str(), &st) != 0) {
            error = "cannot read the configuration " + m_options.configFile + ": " + std::strerror(errno);
            return false;
        }
        if (!m_configBase->load(path.c_str(), GetConfigFactory())) {
            error = "the configuration " + m_options.configFile + " is damaged or not a configuration file";
            return false;
        }
        // The wrapper takes its own reference: a root of another class gives an empty one.
        ConfigObject* root = m_configBase->getRoot();
        m_root = CIAppConfig(root, true);
        if (root) {
            root->Release();
        }
        if (!m_root.get()) {
            error = "the configuration " + m_options.configFile + " holds no application configuration";
            return false;
        }
    } else {
        const std::u16string path = Orvik::fromUtf8(m_options.saveConfig);
        // Without a configuration file a fresh root is created, under the path it may later be
        // saved to. Close writes it only when saveConfig is not empty.
        ConfigObject* root = m_configBase->createRoot(path.c_str(), GetConfigFactory(), ::AppConfig::kTypeId);
        m_root = CIAppConfig(root, true);
        if (root) {
            root->Release();
        }
        if (!m_root.get()) {
            error = "no default configuration could be made";
            return false;
        }
    }
    // Set only once the root is known to be good. The root is passed as a plain pointer, and Close
    // resets it to null before m_root lets go of the object.
    config::SetAppConfigRoot(m_root.get());
    return true;
}

// Returns the entry whose file path equals the given one exactly, or appends a new one with both
// paths set. The result is empty when the configuration has no recent settings or no entry could
// be added, so callers must test get() before they use it.
CIRecentFileSetting ViewFrame::FindOrAddEntry(const std::u16string& path) {
    ::RecentSettings* recent = m_root.getRecentSettings().get();
    if (!recent) {
        return {};
    }
    for (uint64_t i = 0; i < recent->GetRecentFileSettingCount(); ++i) {
        // Made with false and without a Release afterwards, whereas LoadConfig passes true and
        // then releases. The flag and the Release belong together; changing one alone upsets the
        // reference count.
        CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
        if (entry.get() && std::u16string(entry.getFilePath()) == path) {
            return entry;
        }
    }
    CIRecentFileSetting entry(recent->AddNewRecentFileSetting(), false);
    if (entry.get()) {
        entry.setFilePath(path.c_str());
        entry.setCurrentPath(path.c_str());
    }
    return entry;
}

bool ViewFrame::OpenFile(const std::string& file, std::string& error) {
    if (m_options.type == CFileView::kTypeSysLog) {
        return OpenSysLog(file, error);
    }
    // Made absolute and normalized, so that "logs/../a.log" and "a.log" share one recent-file
    // entry: FindOrAddEntry compares the paths as plain text.
    const std::string absolute = std::filesystem::absolute(file).lexically_normal().string();
    if (m_options.type != CLargeFileView::kTypeSnippets) {
        struct stat st {};
        if (::stat(absolute.c_str(), &st) != 0) {
            error = "cannot open " + file + ": " + std::strerror(errno);
            return false;
        }
        // Has to come before the open below: opening a named pipe for reading would block until a
        // writer appears.
        if (!S_ISREG(st.st_mode)) {
            error = "cannot open " + file + ": not a regular file";
            return false;
        }
        // A file that cannot be read would keep a script waiting for its lines.
        const int fd = ::open(absolute.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot open " + file + ": " + std::strerror(errno);
            return false;
        }
        ::close(fd);
    }
    const std::u16string path = Orvik::fromUtf8(absolute);
    CIRecentFileSetting entry = FindOrAddEntry(path);
    if (!entry.get()) {
        error = "the configuration has no recent settings";
        return false;
    }
    // Type and encoding must be in the entry before the CFileView is constructed, since the entry
    // is how they are handed to it. An empty encoding option leaves the one already stored.
    entry.setType(m_options.type);
    if (!m_options.encoding.empty()) {
        entry.setEncoding(Orvik::fromUtf8(m_options.encoding).c_str());
    }
    CFileView* fileView = nullptr;
    try {
        fileView = new CFileView(path, nullptr, entry, false, nullptr);
    } catch (const std::exception& e) {
        error = "cannot open " + file + ": " + e.what();
        return false;
    }
    // The small rectangle is only a placeholder; TabRow's Layout gives the window its real place
    // when the tab is shown.
    if (!fileView->Create(m_tabs.GetHwnd(), {0, 0, 10, 10})) {
        delete fileView;
        error = "the window of " + file + " could not be made";
        return false;
    }
    // Both lists grow together, because ActiveFileView uses the tab index as the index into
    // m_fileViews. Tab messages that the window sends before Add find no tab and have no effect.
    m_fileViews.push_back(fileView);
    m_tabs.Add(fileView->GetHwnd());
    return true;
}

// On failure error holds the text to show and the frame may be half built; Close, or the
// destructor, takes it down.
bool ViewFrame::Open(std::string& error) {
    if (m_options.debugLevel > 0) {
        Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
        log.setFileSizeLimit(UINT64_MAX);
        log.openDumpFile(u"/dev/stderr", true);
        log.setLevel(Orvik::eMessageLevel(m_options.debugLevel));
    }
    if (!LoadConfig(error)) {
        return false;
    }
    MapToolbarImages();
    // Installed before the views exist, so that boxes raised while files open or load are answered
    // by OnMessageBox as well. The lambda holds this, which is why Close must clear the hook.
    plat::SetMessageBoxHook([this](plat::Hwnd, std::u16string_view text, std::u16string_view caption,
                                   uint32_t type) { return OnMessageBox(text, caption, type); });
    SetViewHost(this);
    SetViewDialogs(this);

    const plat::Rect frame = plat::Rect::FromSize(40, 40, m_options.width, m_options.height);
    if (!Create({}, frame, u"view_window", plat::WS_OVERLAPPEDWINDOW | plat::WS_CLIPCHILDREN)) {
        error = "the window could not be made";
        return false;
    }
    m_status.Create(GetHwnd(), 1);
    CreateTips();
    m_menu = plat::CreateMenu();
    const plat::HMenu viewMenu = plat::CreatePopupMenu();
    for (const ViewCommand& command : ViewCommands()) {
        plat::AppendMenu(viewMenu, plat::MF_STRING, uintptr_t(command.id), command.menuText);
    }
    plat::AppendMenu(m_menu, plat::MF_POPUP, uintptr_t(viewMenu), u"&View");
    m_menuBar.Create(GetHwnd(), 3);
    m_menuBar.AttachMenu(m_menu);
    // Set before the first tab is added, so that no caption or image change goes unreported.
    m_tabs.onChange = [this](size_t tab, const std::u16string& caption, int32_t image) {
        OnTabChange(tab, caption, image);
    };
    m_tabs.Create(GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN,
                  0, 2);
    for (const std::string& file : m_options.files) {
        if (!OpenFile(file, error)) {
            return false;
        }
    }
    Layout();
    if (m_options.hasScript) {
        // Comes before the content is initialized: a box raised during that step takes its answer
        // from m_answers, and with a script and an empty queue it gets SafeAnswer's choice instead
        // of waiting for a user.
        m_runner = std::make_unique<ScriptRunner>(*this, m_options.script);
        m_runner->RunLeadingAnswers();
    }
    // A separate pass after OpenFile has run for all files, so a file that cannot be opened stops
    // Open before any content is initialized here.
    for (CFileView* fileView : m_fileViews) {
        fileView->InitializeContent();
    }
    m_tabs.Show(0);
    plat::ShowWindow(GetHwnd(), plat::SW_SHOW);
    plat::SetFocus(View()->GetHwnd());
    RefreshStatus();
    if (m_runner) {
        // Started last, so that the first tick finds the views loaded and the window shown.
        plat::SetTimer(GetHwnd(), ScriptRunner::kTimerId, ScriptRunner::kTickMs);
    }
    return true;
}

bool ViewFrame::OpenSocket(const std::u16string& text, std::string& error) {
    // A refused text leaves the recent files as they were.
    std::string address;
    uint16_t port = 0;
    std::u16string why;
    // Parsed before FindOrAddEntry, which may append an entry.
    if (!SocketLogSource::ParseAddressText(text, address, port, &why)) {
        error = Orvik::toUtf8(why);
        return false;
    }
    CIRecentFileSetting entry = FindOrAddEntry(u"SOCKET");
    if (!entry.get()) {
        error = "the configuration has no recent settings";
        return false;
    }
    // The file path becomes the address text, which the view gets through the entry, as its own
    // path argument is empty. A newly added entry keeps SOCKET as its current path.
    entry.setFilePath(text.c_str());
    entry.setType(CFileView::kTypeSocket);
    auto* fileView = new CFileView(u"", nullptr, entry, false, nullptr);
    if (!fileView->Create(m_tabs.GetHwnd(), {0, 0, 10, 10})) {
        delete fileView;
        error = "the socket window could not be made";
        return false;
    }
    m_fileViews.push_back(fileView);
    const size_t tab = m_tabs.Add(fileView->GetHwnd());
    // Called right here because the loop in Open covers only the views that were opened at the
    // start.
    fileView->InitializeContent();
    const std::u16string caption = u"SOCKET";
    // Sent rather than posted: TabRow copies the caption before the call returns, so the local
    // string lives long enough.
    plat::SendMessage(m_tabs.GetHwnd(), TabSetTextMessageId(),
                      plat::PackPointer<plat::WParam>(caption.c_str()), fileView->GetHwnd().ToLParam());
    m_tabs.Show(tab);
    plat::SetFocus(fileView->GetLogView()->GetHwnd());
    return true;
}

AccountCredentials ViewFrame::FindAccountForUrl(const std::u16string& path) {
    return FindStoredAccount(m_root, path);
}

// File views without a log view are left out, so a position in this list is not a tab index.
std::vector<CLargeFileView*> ViewFrame::Views() const {
    std::vector<CLargeFileView*> views;
    for (CFileView* fileView : m_fileViews) {
        if (fileView->GetLogView()) views.push_back(fileView->GetLogView());
    }
    return views;
}

// Null while no file is open: the active index starts at 0, which is already past the end of an
// empty list.
CFileView* ViewFrame::ActiveFileView() const {
    const size_t active = m_tabs.Active();
    return active < m_fileViews.size() ? m_fileViews[active] : nullptr;
}

CLargeFileView* ViewFrame::View() const {
    CFileView* fileView = ActiveFileView();
    return fileView ? fileView->GetLogView() : nullptr;
}

// An image of -1 marks a caption change. Tabs are printed counting from 1, so index 0 appears as
// "tab 1".
void ViewFrame::OnTabChange(size_t tab, const std::u16string& caption, int32_t image) {
    if (tab == m_tabs.Active()) {
        plat::SetWindowText(GetHwnd(), caption);
    }
    if (m_options.printStatus) {
        if (image < 0) {
            std::printf("tab %zu caption: %s\n", tab + 1, Printable(caption).c_str());
        } else {
            std::printf("tab %zu image: %d\n", tab + 1, int(image));
        }
        // Standard output is block buffered when it goes to a pipe or a file; without the flush a
        // waiting reader would see the line late.
        std::fflush(stdout);
    }
}

int ViewFrame::Close() {
    if (m_closed) {
        return m_exitCode;
    }
    // Set before any work, so that a second call, also one that arrives while the windows are
    // being destroyed, returns the exit code at once.
    m_closed = true;
    if (IsWindow()) {
        // No script tick may reach views that are being shut down.
        plat::KillTimer(GetHwnd(), ScriptRunner::kTimerId);
    }
    for (CFileView* fileView : m_fileViews) {
        // The close of a view: its filter stopped, its events handled, then its state goes to the
        // recent-file entry and its line files are closed.
        CLargeFileView* view = fileView->GetLogView();
        view->StopFilter();
        view->OnLineFileEvents();
        view->OnFinalMessage();
    }
    if (!m_options.saveConfig.empty() && m_configBase) {
        // Must follow the loop above, which brings the views' last state into the entries, and
        // precede the release of m_configBase. A failed write is reported and turns the exit code
        // to 1, but the teardown goes on.
        if (!m_configBase->saveAs(Orvik::fromUtf8(m_options.saveConfig).c_str())) {
            std::fprintf(stderr, "view_window: cannot write the configuration to %s\n",
                         m_options.saveConfig.c_str());
            m_exitCode = 1;
        }
    }
    DestroyTips();
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
    if (m_menu) {
        plat::DestroyMenu(m_menu);
        m_menu = nullptr;
    }
    // The global snippets' temporary file goes with its view.
    if (!m_globalSnippetsPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_globalSnippetsPath, ignored);
        m_globalSnippetsPath.clear();
    }
    m_globalSnippets = nullptr;
    // The list only drops its pointers; the windows were destroyed with the frame above, and the
    // file views are not deleted here.
    m_fileViews.clear();
    SetViewHost(nullptr);
    SetViewDialogs(nullptr);
    plat::SetMessageBoxHook({});
    config::SetAppConfigRoot(nullptr);
    m_root = CIAppConfig();
    m_configBase = ConfigBasePtr();
    return m_exitCode;
}

void ViewFrame::Layout() {
    // WM_SIZE can arrive while Create is still running, before the status bar exists.
    if (!IsWindow() || !m_status.IsWindow()) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t statusHeight = plat::StatusBar::DefaultHeight();
    plat::MoveWindow(m_status.GetHwnd(), 0, client.bottom - statusHeight, client.right, statusHeight, true);
    // Position and size texts at the right, the temporary text before them, the status text in
    // what is left; the time offset last, as narrow as its texts are.
    const int32_t w = client.right;
    // Right edges of the parts; -1 runs to the end of the bar. A width of 1200 gives 380, 600, 860
    // and 1080. At 500 the lower bounds apply and give 100, 200, 300 and 400, so the edges keep
    // rising and no part gets a negative width.
    const int32_t parts[] = {std::max(w - 820, 100), std::max(w - 600, 200), std::max(w - 340, 300),
                             std::max(w - 120, 400), -1};
    plat::SendMessage(m_status.GetHwnd(), plat::SB_SETPARTS, 5, reinterpret_cast<plat::LParam>(parts));
    const int32_t menuHeight = m_menuBar.IsWindow() ? m_menuBar.IdealHeight() : 0;
    if (m_menuBar.IsWindow()) {
        plat::MoveWindow(m_menuBar.GetHwnd(), 0, 0, client.right, menuHeight, true);
    }
    const int32_t height = std::max(client.bottom - statusHeight - menuHeight, 0);
    plat::MoveWindow(m_tabs.GetHwnd(), 0, menuHeight, client.right, height, true);
}

void ViewFrame::SetMinimized(bool minimized) {
    m_minimized = minimized;
    plat::ShowWindow(GetHwnd(), minimized ? plat::SW_MINIMIZE : plat::SW_RESTORE);
}

void ViewFrame::ShowTriggerNotice(const std::u16string& text) {
    std::printf("trigger notice: %s\n", Printable(text).c_str());
    std::fflush(stdout);
}

// Only prints the request and leaves the active tab as it is. Tabs count from 1, and 0 means that
// no open view has this window.
void ViewFrame::ActivateViewAtLine(plat::Hwnd viewWindow, int64_t line) {
    size_t tab = 0;
    for (size_t i = 0; i < m_fileViews.size(); ++i) {
        if (m_fileViews[i]->GetLogView() && m_fileViews[i]->GetLogView()->GetHwnd() == viewWindow)
            tab = i + 1;
    }
    std::printf("activate tab %zu at line %lld\n", tab, (long long)line);
    std::fflush(stdout);
}

// The text is printed unescaped, so its own line breaks come out as line breaks.
void ViewFrame::PrintToOutputPane(int32_t kind, const std::u16string& text) {
    std::printf("output %d %s\n", int(kind), Orvik::toUtf8(text).c_str());
    std::fflush(stdout);
}

void ViewFrame::RefreshStatus() {
    CLargeFileView* view = View();
    if (!view || !view->IsWindow()) {
        return;
    }
    const std::array<std::u16string, 5> texts = {view->GetStatusText(), view->GetTemporaryStatusText(),
                                                 view->GetSizeText(), view->GetPositionText(),
                                                 view->GetTimeOffsetText()};
    for (size_t i = 0; i < texts.size(); ++i) {
        // Compares the raw texts, not the shortened ones. A progress going from "P:40:Loading" to
        // "P:41:Loading" looks the same in the bar but is still printed, while an unchanged text
        // costs neither a message nor a line.
        if (texts[i] == m_texts[i]) {
            continue;
        }
        m_texts[i] = texts[i];
        const std::u16string shown = StatusLineText(texts[i]);
        plat::SendMessage(m_status.GetHwnd(), plat::SB_SETTEXT, plat::WParam(i),
                          reinterpret_cast<plat::LParam>(shown.c_str()));
        if (m_options.printStatus) {
            std::printf("%s: %s\n", kTextNames[i], Printable(texts[i]).c_str());
            std::fflush(stdout);
        }
    }
}

int32_t ViewFrame::OnMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
    int32_t answer = 0;
    // Queued answers go first and are used up in order, one per box, even when there is no script.
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else if (m_options.hasScript) {
        answer = SafeAnswer(type);
    } else {
        // Trying the view by hand: the real box, with the hook out of the way meanwhile.
        plat::MessageBoxHook hook = plat::SetMessageBoxHook({});
        answer = plat::MessageBox(GetHwnd(), text, caption, type);
        plat::SetMessageBoxHook(std::move(hook));
    }
    std::printf("msgbox \"%s\" \"%s\" -> %s\n", Printable(caption).c_str(), Printable(text).c_str(),
                AnswerName(answer));
    std::fflush(stdout);
    return answer;
}

// Handles the messages that need an answer and prints the others to stderr. Status checks and
// context menus return early; line details, open-file requests and position syncs do their work
// and then fall through to be printed too. The return value is true in every case, so the base
// class sees none of them.
bool ViewFrame::OnRegisteredMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                    plat::LResult& result) {
    result = 0;
    if (msg == CheckStatusBarMessageId()) {
        RefreshStatus();
        return true;
    }
    if (msg == UpdateLineDetailsMessageId()) {
        RefreshStatus();
    }
    if (msg == TabContextMenuMessageId() && lParam) {
        // As the main frame does: the menu View (the view's command table) at the click.
        const auto* record = plat::UnpackPointer<const ViewContextRecord>(lParam);
        plat::PopupMenu menu;
        for (const ViewCommand& command : ViewCommands())
            menu.AppendItem(uint32_t(command.id), command.menuText);
        std::printf("context-menu %d %d, %zu commands\n", int(record->screenPoint.x),
                    int(record->screenPoint.y), ViewCommands().size());
        std::fflush(stdout);
        // In a script the menu is only listed: a menu on the screen would wait for a choice.
        // Unless its picture is asked for: then it shows until the picture is taken.
        const bool listed = m_runner && !ScheduleMenuShot();
        // The chooser is shared by all popup menus, so the previous one is put back right after
        // the call. Returning 0 stands for no choice, and then no command runs.
        const plat::PopupMenuChooser previous =
            listed ? plat::SetPopupMenuChooser([](const plat::PopupMenu&, plat::Point) { return 0u; })
                   : plat::PopupMenuChooser{};
        const uint32_t chosen = plat::TrackPopupMenu(menu, plat::TPM_RETURNCMD | plat::TPM_RIGHTBUTTON,
                                                     record->screenPoint.x, record->screenPoint.y, GetHwnd());
        if (listed) plat::SetPopupMenuChooser(previous);
        if (CLargeFileView* view = View(); chosen != 0 && view) RunViewCommand(*view, int32_t(chosen));
        return true;
    }
    if (msg == OpenFileMessageId() && lParam) {
        PrintOpenFileRequest(lParam);
    }
    if (msg == SyncTimestampsMessageId() && lParam) {
        // As the main frame does: every other view follows while the send runs.
        const auto* record = plat::UnpackPointer<const PositionSyncRecord>(lParam);
        for (CLargeFileView* view : Views()) {
            // The sender already is at the position; moving it again could start another round of
            // syncs.
            if (view != record->sender) view->OnPositionSync(*record);
        }
    }
    const std::u16string_view name = NameOfViewMessage(msg);
    const std::string shown =
        name.empty() ? "registered message " + std::to_string(msg) : Orvik::toUtf8(std::u16string(name));
    std::fprintf(stderr, "message %s wParam 0x%llx lParam 0x%llx\n", shown.c_str(),
                 (unsigned long long)wParam, (unsigned long long)lParam);
    return true;
}

bool ViewFrame::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0) {
        // Tested ahead of the switch because registered ids are only known at run time and cannot
        // be case labels.
        if (msg >= plat::kFirstRegisteredMessage && msg <= plat::kLastRegisteredMessage) {
            return OnRegisteredMessage(msg, wParam, lParam, result);
        }
        switch (msg) {
            case plat::WM_SIZE:
                Layout();
                break;
            case plat::WM_COMMAND:
                // The menu View: the command rows of the view shown; any other command the
                // main frame would get (the time-offset pick's 33077) is printed.
                if (View() && RunViewCommand(*View(), int32_t(wParam & 0xFFFF))) {
                    result = 0;
                    return true;
                }
                std::fprintf(stderr, "command %llu\n", (unsigned long long)wParam);
                result = 0;
                return true;
            case plat::WM_NOTIFY: {
                const auto* record = reinterpret_cast<const FrameNotification*>(lParam);
                if (record && record->header.code >= kFrameNotifyFirst &&
                    record->header.code <= kFrameNotifyLast) {
                    std::string payload;
                    // Two hex digits and the terminating zero: byte 10 is added as "0a". Codes
                    // outside the frame range go to the base class.
                    char hex[3];
                    for (const uint8_t b : record->payload) {
                        std::snprintf(hex, sizeof hex, "%02x", b);
                        payload += hex;
                    }
                    std::fprintf(stderr, "notification %d payload %s\n", int(record->header.code),
                                 payload.c_str());
                    result = 0;
                    return true;
                }
                break;
            }
            case plat::WM_TIMER:
                if (wParam == ScriptRunner::kShotTimerId && m_runner) {
                    // Timers repeat until they are killed, and the picture is to be taken once.
                    plat::KillTimer(GetHwnd(), ScriptRunner::kShotTimerId);
                    m_runner->TakePendingShot();
                    result = 0;
                    return true;
                }
                if (wParam == ScriptRunner::kTimerId && m_runner) {
                    // A true result ends the script: everything is closed first, because the exit
                    // code for the message loop can still change while the configuration is saved.
                    // Otherwise a pending find dialog runs, after Tick has returned.
                    if (m_runner->Tick()) {
                        const int code = Close();
                        plat::PostQuitMessage(code);
                    } else {
                        m_runner->RunPendingFindDialog();
                    }
                    result = 0;
                    return true;
                }
                break;
            case plat::WM_CLOSE: {
                const int code = Close();
                plat::PostQuitMessage(code);
                result = 0;
                // Handled completely here: Close has already destroyed the window, so the base
                // class must not get the message.
                return true;
            }
            default:
                break;
        }
    }
    return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

// ---- saving from the view ----

std::optional<std::u16string> ViewFrame::ChooseSaveFile(const std::u16string& title, const std::u16string&,
                                                        const std::u16string&, const std::u16string&,
                                                        const std::u16string& proposedName,
                                                        const std::u16string& folder) {
    // Answers OK with the proposed name in the folder, as a user taking the proposal does.
    std::printf("save dialog \"%s\" folder \"%s\" name \"%s\"\n", Printable(title).c_str(),
                Printable(folder).c_str(), Printable(proposedName).c_str());
    std::fflush(stdout);
    // An empty folder gives the name alone, and a slash is added only where none stands: "/tmp"
    // and "/tmp/" with "a.txt" both give "/tmp/a.txt". A value is returned every time, so the
    // caller never sees a cancelled dialog.
    if (folder.empty() || folder.back() == u'/') return folder + proposedName;
    return folder + u"/" + proposedName;
}

}  // namespace vuna::viewwindow
