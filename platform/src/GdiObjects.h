#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ColorRef.h"
#include "platform/GdiHandle.h"
#include "platform/LogFont.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

namespace plat {

struct FontData {
    LogFont log;
    QFont font;
};

struct BrushData {
    bool null = false;
    ColorRef color = 0;
    // Empty for a solid brush.
    QImage pattern;
    bool monochrome = false;
};

struct PenData {
    int32_t style = 0;
    int32_t width = 1;
    ColorRef color = 0;
};

struct BitmapData {
    Surface surface;
    bool monochrome = false;
    // 1, 24 or 32: the layout GetBitmapBits gives; the surface itself is always 32-bit.
    uint16_t bitsPixel = 32;
};

struct RegionData {
    QRegion region;
};

struct IconData {
    QImage image;  // ARGB32; pixels with alpha below half are masked out
};

struct ImageListData {
    Size size;
    uint32_t flags = 0;
    ColorRef bkColor = CLR_NONE;
    std::vector<QImage> images;
};

// One numbering for all kinds, never reused, so that a handle of one kind never names an object of
// another and a stale handle never names a newer object.
uint64_t NextGdiSerial();

// Objects by handle number. The table holds the creator's reference; deleting drops it but the
// entry stays findable while someone else (a device context, a window) still holds the object.
template <class Data, class Handle>
class GdiTable {
public:
    Handle Add(std::shared_ptr<Data> data) {
        std::lock_guard lock(m_mutex);
        const Handle h = Handle::FromValue(NextGdiSerial());
        m_entries.emplace(h.Value(), Entry{data, data});
        return h;
    }
    std::shared_ptr<Data> Find(Handle h) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(h.Value());
        return it == m_entries.end() ? nullptr : it->second.weak.lock();
    }
    size_t LiveCount() const {
        std::lock_guard lock(m_mutex);
        size_t count = 0;
        for (const auto& entry : m_entries) count += entry.second.weak.expired() ? 0 : 1;
        return count;
    }
    bool Delete(Handle h) {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(h.Value());
        if (it == m_entries.end() || !it->second.strong) {
            return false;
        }
        it->second.strong.reset();
        Prune();
        return true;
    }

private:
    struct Entry {
        std::shared_ptr<Data> strong;
        std::weak_ptr<Data> weak;
    };
    void Prune() {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            it = it->second.weak.expired() ? m_entries.erase(it) : std::next(it);
        }
    }

    mutable std::mutex m_mutex;
    std::unordered_map<uint64_t, Entry> m_entries;
};

GdiTable<FontData, HFont>& Fonts();
GdiTable<BrushData, HBrush>& Brushes();
GdiTable<PenData, HPen>& Pens();
GdiTable<BitmapData, HBitmap>& Bitmaps();
GdiTable<RegionData, HRgn>& Regions();
GdiTable<IconData, HIcon>& Icons();
GdiTable<ImageListData, HImageList>& ImageLists();

// Objects every device context starts with.
struct StockObjects {
    HFont font;
    HBrush brush;
    HPen pen;
    HBitmap bitmap;  // 1 x 1, for memory contexts
};
const StockObjects& Stock();

// Keeps a window's font alive while the window holds its handle.
std::shared_ptr<const void> RetainFont(HFont font);

QFont MakeQFont(const LogFont& log);

inline QRgb ToQRgb(ColorRef c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline ColorRef FromQRgb(QRgb p) { return RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))); }

}  // namespace plat
