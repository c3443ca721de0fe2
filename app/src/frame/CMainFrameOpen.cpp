// Opening from outside the dialogs: the clipboard text, dropped files and the recent-file commands.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/frame/CMainFrame.h"
#include "platform/controls/MessageBox.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DrawingObjects.h"
#include "platform/shell/FileDrop.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr int32_t kUpdateAfterOpen = 64;

plat::MsgId UpdateAllViewsId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    return id;
}

// Writes all of data; false on a short or failed write.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The clipboard text as UTF-16LE after its byte-order mark. A temporary file was reserved empty by
// the name lookup and is opened without following a link, so a link put there meanwhile is refused.
bool WriteClipboardFile(const std::u16string& path, const std::u16string& text, bool temporary) {
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (temporary ? 0 : O_CREAT) | O_TRUNC;
    const int fd = ::open(Orvik::toUtf8(path).c_str(), flags, 0600);
    if (fd < 0) return false;
    std::string bytes;
    bytes.reserve(2 + 2 * text.size());
    const auto put = [&bytes](char16_t c) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    };
    put(0xFEFF);
    for (const char16_t c : text) put(c);
    const bool ok = WriteAll(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok;
}

// Sends "UpdateAllViews" however the scope is left.
class UpdateAllViewsOnExit {
public:
    UpdateAllViewsOnExit(plat::Hwnd frame, plat::LParam lParam) : m_frame(frame), m_lParam(lParam) {}
    ~UpdateAllViewsOnExit() { plat::SendMessage(m_frame, UpdateAllViewsId(), kUpdateAfterOpen, m_lParam); }
    UpdateAllViewsOnExit(const UpdateAllViewsOnExit&) = delete;
    UpdateAllViewsOnExit& operator=(const UpdateAllViewsOnExit&) = delete;

private:
    plat::Hwnd m_frame;
    plat::LParam m_lParam;
};

}  // namespace

CFileView* CMainFrame::OpenClipboardContent(const std::u16string& name) {
    std::u16string path;
    const bool temporary = name.empty();
    if (temporary) {
        path = FileSystem::getTempFileName(u"Clipboard_", u".txt", 5, false);
    } else {
        FilePathString given;
        given.changeDir(name);
        path = given;
    }
    if (path.empty()) return nullptr;
    const std::u16string text = Orvik::ClipboardHelper::getClipboardData(GetHwnd().Value());
    if (!WriteClipboardFile(path, text, temporary)) {
        if (temporary) FileSystem::removeFile(path);
        return nullptr;
    }
    CFileView* view = OpenFile(path, CFileView::kTypeFile, false);
    if (!view) {
        // Nobody shows it, so nobody would ever delete it.
        if (temporary) FileSystem::removeFile(path);
        return nullptr;
    }
    // The first read ends with the load event; a view that closes or fails meanwhile ends the wait
    // as well, or it would never end.
    CLargeFileView* logView = view->GetLogView();
    const plat::Hwnd window = view->GetHwnd();
    while (!logView->LinePositionsValidEvent().wait(0)) {
        if (!plat::PumpPendingMessages()) break;
        if (!plat::IsWindow(window) || ViewFromWindow(window) != view || logView->IsClosing()) {
            if (temporary) FileSystem::removeFile(path);
            return nullptr;
        }
        if (logView->LinePositionsValidEvent().wait(10)) break;
    }
    if (temporary) logView->SetDeleteOnClose(true);
    return view;
}

bool CMainFrame::RoomForAnotherView() {
    if (plat::GetLiveDrawingObjectCount() > kReleaseBuffersAbove) ReleaseHiddenPaintBuffers();
    return plat::GetLiveDrawingObjectCount() <= kRefuseOpenAbove;
}

CFileView* CMainFrame::ReopenInPlace(const std::u16string& path, int64_t line, plat::Hwnd window) {
    CFileView* old = window ? ViewFromWindow(window) : nullptr;
    SimpleTabControl* strip = old ? m_mainDockFrame.FindStripHoldingWindow(old->GetHwnd()) : nullptr;
    const plat::Hwnd previousTarget = m_openTarget;
    if (strip) m_openTarget = old->GetHwnd();
    CFileView* view = OpenFile(path, CFileView::kTypeFile, false);
    m_openTarget = previousTarget;
    if (view && view != old && strip) {
        const int32_t index = strip->FindTab(old->GetHwnd());
        // The old view is asked first; only once it is gone does the new one take its place.
        if (QuerySaveOnClose(old, true) && strip == m_mainDockFrame.FindStripHoldingWindow(view->GetHwnd())) {
            strip->MoveTab(strip->FindTab(view->GetHwnd()), index);
        }
    }
    if (view && line >= 0) view->GetLogView()->SetCurrentLine(line, true, false, false);
    return view;
}

plat::LResult CMainFrame::OnMapOpenFileMessage(MapCall& call) {
    const char16_t* path = plat::UnpackPointer<const char16_t>(call.lParam);
    if (path && *path) ReopenInPlace(path, -1, plat::Hwnd::FromParam(uintptr_t(call.wParam)));
    return 0;
}

plat::LResult CMainFrame::OnMapOpenClipboardContent(MapCall&) {
    OpenClipboardContent();
    return 0;
}

plat::LResult CMainFrame::OnMapRecentFile(MapCall& call) {
    const size_t index = call.CommandId() - m_recentFiles.FirstId();
    const auto& entries = m_recentFiles.Entries();
    if (index >= entries.size()) {
        plat::MessageBeep(plat::MB_ICONERROR);
        return 0;
    }
    const RecentDocumentList::Entry entry = entries[index];
    OpenFile(entry.path, entry.type, false);
    return 0;
}

plat::LResult CMainFrame::OnMapDropFiles(MapCall& call) {
    const plat::HDrop drop = plat::HDrop(call.wParam);
    plat::SetForegroundWindow(GetHwnd());
    const uint32_t count = plat::FileDrop::DragQueryFileCount(drop);
    plat::Point point{};
    plat::FileDrop::DragQueryPoint(drop, point);
    point = plat::ClientToScreen(GetHwnd(), point);
    plat::Hwnd target;
    for (CFileView* view : m_views) {
        if (view->IsWindow() && plat::IsWindowVisible(view->GetHwnd()) &&
            plat::GetWindowRect(view->GetHwnd()).Contains(point)) {
            target = view->GetHwnd();
            break;
        }
    }
    std::vector<std::u16string> files;
    for (uint32_t i = 0; i < count; ++i) files.push_back(plat::FileDrop::DragQueryFile(drop, i));
    plat::FileDrop::DragFinish(drop);

    RedrawLock lock;
    BeginRedrawLock(lock, m_mainDockFrame.GetHwnd(), true, true, true);
    const bool wasDropping = m_dropInProgress;
    const plat::Hwnd previousTarget = m_openTarget;
    m_dropInProgress = true;
    m_openTarget = target;
    struct Restore {
        CMainFrame& frame;
        bool dropping;
        plat::Hwnd target;
        ~Restore() {
            frame.m_dropInProgress = dropping;
            frame.m_openTarget = target;
        }
    } restore{*this, wasDropping, previousTarget};
    const UpdateAllViewsOnExit update(GetHwnd(), 1);
    for (const std::u16string& file : files) {
        if (!file.empty()) OpenFile(file, CFileView::kTypeFile, true);
    }
    return 0;
}

}  // namespace vuna
