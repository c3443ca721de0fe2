/*
 * Turns Qt drag and drop of local files into the WM_DROPFILES message. DragAcceptFiles hangs an
 * event filter on a widget, and on a drop that filter hands the paths to Deliver. Deliver stores
 * them in a record under a fresh handle, sends the message with that handle and erases the record
 * once the send returns. The query functions look the record up by handle, so they find something
 * only while the message is being handled and DragFinish has not yet been called.
 */
#include "platform/shell/FileDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <unordered_map>

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

struct DropRecord {
    std::vector<std::u16string> files;
    Point point;
    // Worked out once in Deliver, so a window resized by its handler does not change the answer.
    bool inClient = false;
};

// Drops are delivered and read on the user-interface thread only.
std::unordered_map<HDrop, DropRecord>& Records() {
    static std::unordered_map<HDrop, DropRecord> records;
    return records;
}

// The pointer leads into the map and ends with the record, so callers use it at once and do not
// keep it.
const DropRecord* Find(HDrop drop) {
    const auto it = Records().find(drop);
    return it == Records().end() ? nullptr : &it->second;
}

// Web links and other non-file URLs are left out, so a mixed drag yields just its local files.
std::vector<std::u16string> LocalFiles(const QMimeData* data) {
    std::vector<std::u16string> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdU16String());
    }
    return files;
}

class FileDropFilter : public QObject {
public:
    static constexpr const char* kName = "plat::FileDropFilter";
    // The widget is the parent, so the filter dies with it; the name is what FilterOf searches
    // for.
    explicit FileDropFilter(QWidget* widget) : QObject(widget) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (LocalFiles(drag->mimeData()).empty()) {
                    drag->ignore();
                } else {
                    drag->acceptProposedAction();
                }
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                std::vector<std::u16string> files = LocalFiles(drop->mimeData());
                if (files.empty()) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                const QPoint at = drop->position().toPoint();
                FileDrop::Deliver(HandleOf(static_cast<QWidget*>(watched)), std::move(files),
                                  {at.x(), at.y()});
                return true;
            }
            default:
                return false;
        }
    }
};

FileDropFilter* FilterOf(QWidget* widget) {
    // The class has no meta-object of its own, so a typed lookup would take any child: by name.
    QObject* child = widget->findChild<QObject*>(FileDropFilter::kName, Qt::FindDirectChildrenOnly);
    return static_cast<FileDropFilter*>(child);
}

}  // namespace

void FileDrop::DragAcceptFiles(Hwnd hwnd, bool accept) {
    QWidget* widget = WidgetOf(hwnd);
    if (widget == nullptr) return;
    FileDropFilter* filter = FilterOf(widget);
    // Asking twice for the same state neither stacks a second filter nor deletes one twice.
    if (accept && filter == nullptr) {
        widget->installEventFilter(new FileDropFilter(widget));
    } else if (!accept && filter != nullptr) {
        widget->removeEventFilter(filter);
        delete filter;
    }
    widget->setAcceptDrops(accept);
}

uint32_t FileDrop::DragQueryFileCount(HDrop drop) {
    const DropRecord* record = Find(drop);
    return record != nullptr ? uint32_t(record->files.size()) : 0;
}

std::u16string FileDrop::DragQueryFile(HDrop drop, uint32_t index) {
    const DropRecord* record = Find(drop);
    if (record == nullptr || index >= record->files.size()) return {};
    return record->files[index];
}

// False has two meanings: for an unknown handle the point is left untouched, for a drop outside
// the client area it is still filled in.
bool FileDrop::DragQueryPoint(HDrop drop, Point& point) {
    const DropRecord* record = Find(drop);
    if (record == nullptr) return false;
    point = record->point;
    return record->inClient;
}

void FileDrop::DragFinish(HDrop drop) { Records().erase(drop); }

void FileDrop::Deliver(Hwnd hwnd, std::vector<std::u16string> files, Point point) {
    if (!IsWindow(hwnd) || !MessageQueue::IsUiThread()) return;
    // Numbering starts at 1, so 0 is not handed out as the first handle.
    static HDrop next = 0;
    const HDrop drop = ++next;
    const Rect client = GetClientRect(hwnd);
    // Right and bottom edges are outside: in a client area 100 wide, x = 99 is in and x = 100 is
    // not.
    const bool inClient =
        point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
    Records()[drop] = DropRecord{std::move(files), point, inClient};
    SendMessage(hwnd, WM_DROPFILES, WParam(drop), 0);
    // A handler that kept the handle past its answer would read a stale record otherwise.
    Records().erase(drop);
}

}  // namespace plat
