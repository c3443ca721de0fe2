#include "ViewSupport.h"
#include "views/CLargeFileView.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "config/AppConfigRoot.h"
#include "engine/CodePages.h"
#include "engine/FormatGroupedNumber.h"
#include "engine/LineRecord.h"
#include "engine/MergeWorkers.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/FormatString.h"
#include "views/OpenFileNameTable.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::Tracing;

std::atomic<int32_t> g_clientNumber{0};

std::array<uint8_t, 16> NewGuid() {
    std::random_device device;
    std::array<uint8_t, 16> guid{};
    for (size_t i = 0; i < guid.size(); i += 4) {
        const uint32_t v = device();
        for (size_t k = 0; k < 4; ++k) guid[i + k] = uint8_t(v >> (8 * k));
    }
    // Version 4, variant 1.
    guid[6] = uint8_t((guid[6] & 0x0F) | 0x40);
    guid[8] = uint8_t((guid[8] & 0x3F) | 0x80);
    return guid;
}

}  // namespace

CIAppConfig CLargeFileView::Config() const {
    if (ViewHost* host = GetViewHost()) {
        return host->AppConfig();
    }
    return config::GetAppConfigRoot();
}

CLargeFileView::CLargeFileView(const std::u16string& path, const CIRecentFileSetting& entry, int32_t openFlag)
    : m_recentFile(entry) {
    m_caption = FormatString(u"Client %d", ++g_clientNumber);
    // Rows are lines of fixed character cells with colour runs.
    m_simpleTextRows = true;
    m_viewGuid = NewGuid();
    m_uiThreadId = uint64_t(std::hash<std::thread::id>()(std::this_thread::get_id()));
    m_filePath = path;
    OpenFileNameTable::Instance().Register(m_filePath);
    m_nameRegistered = true;
    std::string error;
    m_ipAddressPattern.compile(u"([d1-3].[d1-3].[d1-3].[d1-3])", error, true);

    const CIAppConfig cfg = Config();
    const int32_t bufferKiB = cfg.get() ? cfg.getBufferSize() : 2048;
    const int32_t updateInterval = cfg.get() ? cfg.getUpdateInterval() : 250;
    const int32_t idleDelay = cfg.get() ? cfg.getIdleDelay() : 5000;
    const bool mirror = cfg.get() ? cfg.getMirrorNetworkFiles() : true;
    m_lastActivityTick = plat::GetTickCount() - uint32_t(idleDelay);
    const uint32_t pageSize = uint32_t(std::max(bufferKiB, 16)) * 1024u;

    const int32_t type = m_recentFile.get() ? m_recentFile.getType() : kTypeFile;
    if (type == kTypePerflog) {
        CreateProcessMonitor();
    }
    try {
        if (type == kTypeSnippets) {
            const std::u16string temp = FileSystem::getTempFileName(u".txt", true);
            m_originalFile =
                new VirtualLineFile(false, Orvik::toUtf8(temp), pageSize, updateInterval, false, true);
        } else {
            m_originalFile = new VirtualLineFile(mirror, Orvik::toUtf8(path), pageSize, updateInterval,
                                                 openFlag != 0, true);
        }
    } catch (...) {
        OpenFileNameTable::Instance().Unregister(m_filePath);
        m_nameRegistered = false;
        throw;
    }
    m_lineFile = m_originalFile;
    m_contentState = 0;
    ApplyTimeSettings();
}

CLargeFileView::~CLargeFileView() {
    m_acceptingNotifications.store(false, std::memory_order_release);
    ReleaseMergeJob();
    // A view destroyed without its close still detaches from its line files before the queue and
    // the locks go, so that no engine thread reaches a freed view.
    if (m_lineFile && m_lineFile != m_originalFile) {
        m_lineFile->Disconnect();
        delete m_lineFile;
    }
    m_lineFile = nullptr;
    if (m_originalFile) {
        m_originalFile->Disconnect();
        delete m_originalFile;
        m_originalFile = nullptr;
    }
    UnregisterOpenFileName();
    {
        TracedLock lock(m_eventLock);
        m_eventQueue.clear();
    }
    m_macroConnection.reset();
    m_linePositionsValidEvent.close();
}

plat::Hwnd CLargeFileView::Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view name,
                                  uint32_t style, uint32_t exStyle, int32_t id) {
    const plat::Hwnd hwnd = TreeListControlCore::Create(parent, rect, name, style, exStyle, id);
    if (!hwnd) {
        return hwnd;
    }
    ApplyFontSettings();
    SetLinePositionsValid(m_lineFile && m_lineFile->IsAllAnalysed());
    UpdateColoring();
    SetupColumns();
    plat::SetTimer(hwnd, kTimerUpdate, 500);
    SetLineCount(GetLineCount());
    UpdateLineNumberWidth(false);
    BuildToolbar();
    return hwnd;
}

namespace {

// Whether the first lines of an 8-bit file read as UTF-8; a file of other bytes is in the default
// code page. Only the start is looked at, as much as the first block holds.
bool StartsAsUtf8(VirtualLineFile& file) {
    constexpr int64_t kSampleBytes = 64 * 1024;
    int64_t seen = 0;
    for (int64_t n = 0; seen < kSampleBytes; ++n) {
        const LineRecord* record = file.GetLine(n, false, kSampleBytes);
        if (!record || !record->text) {
            break;
        }
        size_t length = std::min<size_t>(record->length, size_t(kSampleBytes));
        if (length == size_t(kSampleBytes)) {
            // A line cut here may end inside a character: the sample stops before it.
            size_t k = length;
            while (k > 0 && length - k < 4 && (record->text[k - 1] & 0xC0) == 0x80) --k;
            if (k > 0 && record->text[k - 1] >= 0xC0) length = k - 1;
        }
        if (!Orvik::isValidUtf8(std::string_view(reinterpret_cast<const char*>(record->text), length))) {
            return false;
        }
        seen += int64_t(record->length) + 1;
    }
    return true;
}

// Letters and digits only, in lower case: "ISO-8859-1" and "ISO 8859-1" are one name.
std::u16string NameKey(std::u16string_view name) {
    std::u16string key;
    for (char16_t c : name) {
        if (c >= u'A' && c <= u'Z') {
            key.push_back(char16_t(c - u'A' + u'a'));
        } else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            key.push_back(c);
        }
    }
    return key;
}

// The loaded code page a setting names: by its whole name, or by the standard name in its
// parentheses ("ISO-8859-1" names "Western European (ISO 8859-1)"); empty when none is loaded.
std::u16string LoadedCodePageName(const char16_t* setting) {
    if (!setting || !*setting) {
        return {};
    }
    const std::u16string key = NameKey(setting);
    for (const std::u16string& name : GetCodePageNames()) {
        if (name == setting) {
            return name;
        }
        const size_t open = name.rfind(u'(');
        const size_t close = name.rfind(u')');
        if (!key.empty() && open != std::u16string::npos && close != std::u16string::npos && close > open &&
            NameKey(std::u16string_view(name).substr(open + 1, close - open - 1)) == key) {
            return name;
        }
    }
    return {};
}

}  // namespace

void CLargeFileView::InitializeContent() {
    UpdateSizeText();
    m_contentState = 0;
    if (!m_lineFile) {
        return;
    }
    const CIAppConfig cfg = Config();
    OpenOptions options;
    if (cfg.get()) {
        options.useLineInfoCache =
            cfg.getRecentSettings().get() && cfg.getRecentSettings().getSaveLineInfos();
        options.timePatterns = cfg.getDateTimePattern();
    }
    options.analyseInBackground = true;
    options.noChangeCheck = false;
    // A system log that could not be read has no file to open: the view stays empty, quietly.
    const bool unreadLog = m_logReader && m_filePath.empty();
    if (!unreadLog && !m_lineFile->Open(this, options)) {
        // The view stays and shows the file once it can be read; meanwhile the status says why not.
        SetStatusText(u"C:E|" + Orvik::fromUtf8(m_lineFile->GetOpenErrorText()));
    }
    StartProcessMonitor();
    // The first screen is painted before any notification is handled: the number column follows
    // the count the file has now.
    UpdateLineNumberWidth(false);
    if (!m_lineFile->IsWide()) {
        const std::u16string encoding = m_recentFile.get() ? std::u16string(m_recentFile.getEncoding()) : u"";
        if (!encoding.empty()) {
            m_lineFile->SetCodePage(encoding);
        } else if (m_lineFile->HasUtf8Mark() || StartsAsUtf8(*m_lineFile)) {
            m_lineFile->SetCodePage(u"UTF8");
        } else if (const std::u16string page =
                       LoadedCodePageName(cfg.get() ? cfg.getDefaultCodePage() : nullptr);
                   !page.empty()) {
            m_lineFile->SetCodePage(page);
        }
    }
    // Content that is no text is shown as a hex dump of 32-byte rows, and the entry remembers it.
    if (m_recentFile.get() && (m_lineFile->IsBinary() || m_recentFile.getHexMode())) {
        m_recentFile.setHexMode(true);
        m_originalFile->SetFixedRecordMode(true);
        UpdateLineNumberWidth(true);
    }
    UpdateColoring();
    if (m_recentFile.get() && m_recentFile.getStopWatchMode()) {
        SetStopWatchBase();
    }
    if (m_lineFile->IsAllAnalysed()) {
        m_linePositionsValidEvent.set();
    }
    if (!IsWindow()) {
        return;
    }
    RestoreFileState();
}

void CLargeFileView::ReloadExtensions(bool connect) {
    ViewHost* host = GetViewHost();
    if (connect) {
        ViewMacroConnector* runtime = host ? host->MacroConnector() : nullptr;
        auto record = std::make_unique<MacroConnection>();
        if (runtime) {
            const std::u16string path =
                m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : u"";
            record->connectionId =
                runtime->Connect(GetFileViewWindow(), FileSystem::getFileName(path), record->text);
            for (int32_t h = 0; h < kMacroHandlerCount; ++h) {
                record->handlers[size_t(h)] = runtime->HasHandler(record->connectionId, MacroHandler(h));
            }
            record->runtime = runtime;
        }
        if (m_macroConnection && m_macroConnection->runtime) {
            m_macroConnection->runtime->Disconnect(m_macroConnection->connectionId);
        }
        m_macroConnection = std::move(record);
        InvalidateAll();
    } else if (m_macroConnection) {
        if (m_macroConnection->runtime) {
            m_macroConnection->runtime->Disconnect(m_macroConnection->connectionId);
        }
        m_macroConnection.reset();
    }
}

bool CLargeFileView::HasMacroHandler(MacroHandler handler) const {
    const size_t index = size_t(handler);
    return m_macroConnection && index < m_macroConnection->handlers.size() &&
           m_macroConnection->handlers[index];
}

void CLargeFileView::OnFinalMessage() {
    if (m_closing) {
        return;
    }
    // First of all: no engine thread queues or posts from here on.
    m_acceptingNotifications.store(false, std::memory_order_release);
    m_closing = true;
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"Closing %p", static_cast<const void*>(this));
    }
    ReleaseMergeJob();
    EndProcessMonitor();
    // Cancelling is for good: a handler that other views still follow keeps its transfer.
    if (m_remote.handler && m_remote.handler->getRegistrations() <= 1) {
        m_remote.handler->cancel();
    }
    if (m_deleteOnClose &&
        SendToMainFrame(MoveDeleteFlagMessageId(), GetFileViewWindow().ToWParam(), 0) != 0) {
        m_deleteOnClose = false;
    }
    if (Tracing()) {
        Orvik::DebugMessenger::getInstance().writeMessage(u"CLargeFileView::OnFinalMessage");
    }
    const CIAppConfig cfg = Config();
    if (m_recentFile.get()) {
        m_recentFile.clearBookmark();
        const bool store =
            cfg.get() && cfg.getRecentSettings().get() && cfg.getRecentSettings().getStoreBookmarks();
        if (store && m_lineFile) {
            const auto& bookmarks = m_lineFile->GetBookmarks();
            const size_t limit = size_t(std::max(cfg.getMaxStoredBookmarks(), 0));
            const size_t n = std::min(limit, bookmarks.size());
            for (size_t i = 0; i < n; ++i) {
                const FindMatch& b = bookmarks[i];
                m_recentFile.addBookmark(
                    FormatString(u"%lld:%lld:%d", (long long)b.position, (long long)b.line, int(b.length))
                        .c_str(),
                    true);
            }
        }
        if (m_lineFile) {
            const int64_t current = m_lineFile->GetFocusLine();
            int32_t offset = -1;
            if (!m_layout.panes.empty() && current >= 0) {
                const TreeListPane& pane = m_layout.panes[0];
                if (current >= pane.topLine && current < pane.topLine + pane.visibleLines) {
                    offset = int32_t(current - pane.topLine);
                }
            }
            m_recentFile.setCurrentLineOffset(offset);
            m_recentFile.setCurrentLine(
                FormatString(u"%lld:%lld", (long long)m_lineFile->GetFocusPosition(), (long long)current)
                    .c_str());
        }
        m_recentFile.setFilterActive(m_lineFile && m_lineFile != m_originalFile && m_contentState == 1);
    }
    if (m_lineFile && m_lineFile != m_originalFile) {
        m_lineFile->Disconnect();
        m_lineFile->CloseAndDelete();
        delete m_lineFile;
    }
    m_lineFile = nullptr;
    if (m_originalFile) {
        m_originalFile->Disconnect();
        if (CloseRemoteFile()) {
            // The local copy of a remote file is the handler's, never deleted here.
            m_originalFile->Close();
        } else if (m_deleteOnClose) {
            const std::u16string path = Orvik::fromUtf8(m_originalFile->GetPath());
            m_originalFile->CloseAndDelete();
            SendToMainFrame(CloseDeleteMessageId(), plat::PackPointer<plat::WParam>(path.c_str()),
                            GetHwnd().ToLParam());
        } else {
            m_originalFile->Close();
        }
        delete m_originalFile;
        m_originalFile = nullptr;
    }
}

void CLargeFileView::SetupColumns() {
    while (!m_layout.columns.empty()) {
        m_layout.columns.pop_back();
        UpdateLayout(-1, false);
        InvalidateAll();
    }
    const CIAppConfig cfg = Config();
    const CIAppearance appearance = cfg.get() ? cfg.getAppearance() : CIAppearance();
    const bool lineNumbers = !appearance.get() || appearance.getShowLineNumbers();
    AddColumn(u"", 60, eColumn_Marker, 0, -1, -1, 0);
    if (lineNumbers) {
        AddColumn(u"Line", 60, eColumn_LineNumber, 2, -1, -1, 0);
    }
    const bool sysLog = m_recentFile.get() && m_recentFile.getType() == kTypeSysLog;
    if (sysLog) {
        AddColumn(u"Type", 60, eColumn_EventType, 0, -1, -1, 0);
    }
    const bool deltas = (!appearance.get() || appearance.getShowDeltaTimeStamps()) &&
                        (!m_recentFile.get() || m_recentFile.getShowDeltaTimes());
    if (deltas) {
        AddColumn(u"Time", 60, eColumn_DeltaTime, 2, -1, -1, 0);
        plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), plat::WParam(m_widestDeltaText), 1);
    }
    const int32_t contentWidth = cfg.get() ? cfg.getPageWidth() : 0;
    AddColumn(u"Content", contentWidth, eColumn_Content, 0, -1, -1, 0);
    SizeColumnToDigits(eColumn_Marker, 4);
    SizeColumnToDigits(eColumn_EventType, 3);
    WidenForLevelImage();
    if (contentWidth != 0) {
        SetColumnWidth(int32_t(m_layout.columns.size()) - 1, contentWidth);
        m_trackLineLength = false;
    } else {
        m_trackLineLength = true;
        SizeColumnToDigits(eColumn_Content, m_longestLine);
    }
    m_lineNumberDigits = 0;
    UpdateLineNumberWidth(true);
}

void CLargeFileView::SizeColumnToDigits(int32_t kind, int32_t digits) {
    int32_t index = -1;
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        if (m_layout.columns[i].id == kind) {
            index = int32_t(i);
            break;
        }
    }
    if (index < 0 || !IsWindow()) {
        return;
    }
    SetColumnWidth(index, ColumnWidthForDigits(index, digits));
}

int32_t CLargeFileView::ColumnWidthForDigits(int32_t index, int32_t digits) {
    const int32_t kind = m_layout.columns[size_t(index)].id;
    digits = std::max(digits, 0);
    int32_t width = 0;
    if (m_charWidthCache < 0 && m_layout.averageCharWidth > 0) {
        m_charWidthCache = m_layout.averageCharWidth;
    }
    if (digits > 64 && m_charWidthCache > 0) {
        // A long run (the content column) is cheaper to compute from the measured cell than to measure.
        width = digits * m_charWidthCache;
    } else if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
        const plat::HFont previous =
            m_viewFont && *m_viewFont ? dc->SelectObject(*m_viewFont) : plat::HFont{};
        plat::Size extent;
        if (dc->GetTextExtentPoint32(std::u16string(size_t(digits), u'0'), &extent)) {
            width = extent.cx;
        }
        if (m_viewFont && *m_viewFont) {
            dc->SelectObject(previous);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }
    // A proportional face: the widest content measured, not characters x their average width.
    if (kind == eColumn_Content && !m_layout.exactCharCells && m_widestContent > 0) {
        width = m_widestContent;
    }
    // Never narrower than the column's title, which the header would cut short ("Li...").
    const std::u16string& title = m_layout.columns[size_t(index)].title;
    if (!title.empty()) {
        if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
            const plat::HFont previous =
                m_headerFont && *m_headerFont ? dc->SelectObject(*m_headerFont) : plat::HFont{};
            plat::Size extent;
            if (dc->GetTextExtentPoint32(title, &extent)) {
                width = std::max(width, extent.cx);
            }
            if (m_headerFont && *m_headerFont) {
                dc->SelectObject(previous);
            }
            plat::ReleaseDC(GetHwnd(), dc);
        }
    }
    return width;
}

plat::Hwnd CLargeFileView::GetFileViewWindow() const { return plat::GetParent(GetHwnd()); }

plat::Hwnd CLargeFileView::TabStripWindow() const { return plat::GetParent(GetFileViewWindow()); }

plat::LResult CLargeFileView::SendToMainFrame(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) {
    ViewHost* host = GetViewHost();
    const plat::Hwnd frame = host ? host->MainWindow() : plat::Hwnd{};
    return frame ? plat::SendMessage(frame, msg, wParam, lParam) : 0;
}

plat::LResult CLargeFileView::RequestOpenFile(plat::LParam request) {
    return SendToMainFrame(OpenFileMessageId(), GetFileViewWindow().ToWParam(), request);
}

int64_t CLargeFileView::GetLineCount() const { return m_lineFile ? int64_t(m_lineFile->GetLineCount()) : 0; }

int64_t CLargeFileView::GetFileSize() const { return m_lineFile ? m_lineFile->GetFileSize(false) : 0; }

bool CLargeFileView::HasContent() const { return GetLineCount() > 0; }

void CLargeFileView::StopFilter() {
    if (m_lineFile) {
        m_lineFile->StopFilter();
    }
}

void CLargeFileView::StopFind() {
    if (m_lineFile) {
        m_lineFile->StopFind();
    }
}

void CLargeFileView::UpdateNow(int32_t argument) {
    if (m_remote.handler) {
        m_remote.handler->immediateUpdate(argument != 0);
        return;
    }
    if (m_lineFile) {
        m_lineFile->OnReload();
    }
}

std::u16string CLargeFileView::GetCurrentLineText(uint32_t* flags) {
    if (flags) {
        *flags = 0;
    }
    if (!m_lineFile) {
        return {};
    }
    std::u16string text = m_lineFile->GetCurrentLineText(flags);
    const int64_t line = m_lineFile->GetFocusLine();
    const int64_t full = line < 0 ? int64_t(text.size())
                                  : FullLineUnits(line, m_lineFile->GetFocusPosition(), int64_t(text.size()),
                                                  m_lineFile->IsWide());
    // A cut line says so, and how long it is.
    if (text.size() > kMaxShownLineUnits || full > int64_t(text.size())) {
        text.resize(std::min(text.size(), kMaxShownLineUnits));
        const std::u16string shown = FormatGroupedNumber(int64_t(text.size()));
        text += FormatString(u"%s\n[The line has %s characters; the first %s are shown.]",
                             std::u16string(kCutLineMark), FormatGroupedNumber(full), shown);
    }
    return text;
}

bool CLargeFileView::IsCleared() const {
    if (m_attachedWorker) {
        return m_attachedWorker->cleared.load();
    }
    return m_lineFile && m_lineFile->HasStartOffset();
}

int64_t CLargeFileView::GetFocusLine() const { return m_lineFile ? m_lineFile->GetFocusLine() : -1; }

size_t CLargeFileView::EventQueueCapacity() {
    TracedLock lock(m_eventLock);
    return m_eventCapacity;
}

size_t CLargeFileView::EventQueueSize() {
    TracedLock lock(m_eventLock);
    return m_eventQueue.size();
}

int64_t CLargeFileView::ActivePaneIndex() const {
    return m_layout.panes.empty()
               ? -1
               : std::clamp<int64_t>(m_layout.activePane, 0, int64_t(m_layout.panes.size()) - 1);
}

}  // namespace vuna
