/*
 * Keeps one list of 16 by 16 file type pictures for the whole process and finds the index of the
 * picture for a name. IndexOf derives the type from the name and returns the index remembered for
 * it; for a new type it takes the theme's icon, or draws one, and appends it. The list is made on
 * first need, and a mutex guards it together with the remembered indexes.
 */
#include "platform/shell/ShellImageList.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <map>
#include <mutex>
#include <string>

#include "GdiObjects.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"

namespace plat {

namespace {

constexpr int32_t kSize = 16;

struct State {
    std::mutex mutex;
    HImageList list;
    bool made = false;
    // The values are positions in the list, so its pictures must not be removed or reordered.
    std::map<std::string, int32_t> indexByType;
};

State& Shared() {
    static State state;
    return state;
}

// A page with a folded corner, or a folder, for types the theme has no icon for.
QImage GeneratedPicture(bool folder) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (folder) {
        p.setPen(QColor(0x9C, 0x78, 0x20));
        p.setBrush(QColor(0xF0, 0xC8, 0x50));
        // With a pen, drawRect covers one pixel more than its width and height: this one reaches x
        // 14 and y 14, still inside the image.
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
    } else {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(Qt::white);
        const QPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        p.drawPolygon(page, 5);
        p.drawLine(10, 1, 10, 4);
        p.drawLine(10, 4, 13, 4);
    }
    return image;
}

}  // namespace

// The pointer leads into static state and stays valid after the lock is released. After a failed
// creation it is null, and the next call tries again.
HImageList* ShellImageList::Get() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.made) {
        s.list = ImageList_Create(kSize, kSize, ILC_MASK | ILC_COLOR32, 16, 16);
        s.made = bool(s.list);
    }
    return s.made ? &s.list : nullptr;
}

Size ShellImageList::IconSize() { return {kSize, kSize}; }

int32_t ShellImageList::IndexOf(std::u16string_view name, bool folder) {
    // Get takes the same mutex, which is not recursive, so it must be called before the lock
    // below.
    HImageList* list = Get();
    if (!list) {
        return -1;
    }
    const QString file = QString::fromUtf16(name.data(), qsizetype(name.size()));
    // Only the name is matched, so the file need not exist. A name can't show that it belongs to a
    // folder, hence the flag.
    const QMimeType type = folder ? QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"))
                                  : QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    // Files of one type share a picture: a.txt and b.txt get the same index.
    const std::string key = folder ? std::string("inode/directory") : type.name().toStdString();
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (const auto it = s.indexByType.find(key); it != s.indexByType.end()) {
        return it->second;
    }
    const auto data = ImageLists().Find(s.list);
    if (!data) {
        return -1;
    }
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    QImage image = icon.isNull() ? QImage() : icon.pixmap(kSize, kSize).toImage();
    if (image.isNull()) {
        image = GeneratedPicture(folder);
    }
    // A theme may deliver a smaller pixmap than asked for; scaling gives every entry the list's
    // size.
    data->images.push_back(image.convertToFormat(QImage::Format_ARGB32).scaled(kSize, kSize));
    const int32_t index = int32_t(data->images.size()) - 1;
    s.indexByType.emplace(key, index);
    return index;
}

}  // namespace plat
