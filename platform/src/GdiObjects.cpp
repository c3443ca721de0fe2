/*
 * Holds the process-wide tables of drawing objects and the stock objects that device contexts
 * start with. Each accessor creates its table on first call, and the tables share the numbering of
 * NextGdiSerial. The live count sums over the tables unless a test has forced a value.
 */
#include "GdiObjects.h"

#include <atomic>

#include "platform/Brush.h"
#include "platform/DrawingObjects.h"
#include "platform/Font.h"
#include "platform/Pen.h"

namespace plat {

namespace {
// Set by tests only; read on the user-interface thread.
std::atomic<int64_t> g_countOverride{-1};
}  // namespace

size_t GetLiveDrawingObjectCount() {
    if (const int64_t forced = g_countOverride.load(); forced >= 0) return size_t(forced);
    return Fonts().LiveCount() + Brushes().LiveCount() + Pens().LiveCount() + Bitmaps().LiveCount() +
           Regions().LiveCount() + Icons().LiveCount() + ImageLists().LiveCount();
}

void test::SetLiveDrawingObjectCount(std::optional<size_t> count) {
    // No value stores -1, which switches the real sum back on.
    g_countOverride.store(count ? int64_t(*count) : -1);
}

uint64_t NextGdiSerial() {
    static std::atomic<uint64_t> serial{0};
    // Incremented before use, so the first serial is 1; atomic because each table adds under a
    // mutex of its own.
    return ++serial;
}

// The tables live until exit; objects still held then are simply left to the process end.
GdiTable<FontData, HFont>& Fonts() {
    static auto* table = new GdiTable<FontData, HFont>;
    return *table;
}
GdiTable<BrushData, HBrush>& Brushes() {
    static auto* table = new GdiTable<BrushData, HBrush>;
    return *table;
}
GdiTable<PenData, HPen>& Pens() {
    static auto* table = new GdiTable<PenData, HPen>;
    return *table;
}
GdiTable<BitmapData, HBitmap>& Bitmaps() {
    static auto* table = new GdiTable<BitmapData, HBitmap>;
    return *table;
}
GdiTable<RegionData, HRgn>& Regions() {
    static auto* table = new GdiTable<RegionData, HRgn>;
    return *table;
}
GdiTable<IconData, HIcon>& Icons() {
    static auto* table = new GdiTable<IconData, HIcon>;
    return *table;
}
GdiTable<ImageListData, HImageList>& ImageLists() {
    static auto* table = new GdiTable<ImageListData, HImageList>;
    return *table;
}

// Built on the first call, once even if threads race for it. CreateFontIndirect must not call
// Stock() itself, or this initialisation would re-enter.
const StockObjects& Stock() {
    static const StockObjects stock = [] {
        StockObjects s;
        LogFont log;
        log.height = -12;
        log.faceName = u"Segoe UI";
        s.font = CreateFontIndirect(log);
        s.brush = CreateSolidBrush(RGB(255, 255, 255));
        s.pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        auto bitmap = std::make_shared<BitmapData>();
        bitmap->surface = Surface({1, 1}, RGB(0, 0, 0));
        bitmap->monochrome = true;
        bitmap->bitsPixel = 1;
        s.bitmap = Bitmaps().Add(std::move(bitmap));
        return s;
    }();
    return stock;
}

// While the caller holds the result, the font stays findable even after DeleteObject; an unknown
// handle gives null.
std::shared_ptr<const void> RetainFont(HFont font) { return Fonts().Find(font); }

}  // namespace plat
