/*
 * Builds Qt fonts from LogFont descriptions and keeps them in the shared font table under HFont
 * handles. CreateFontIndirect stores the request next to the QFont that MakeQFont derives from it.
 * The face name goes through ResolveFaceName, which tries the installed face, then its substitute,
 * then the default. The substitute map has its own lock.
 */
#include "platform/drawing/Font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <cmath>
#include <map>
#include <mutex>

#include "GdiObjects.h"

namespace plat {

namespace {

constexpr char16_t kDefaultFace[] = u"DejaVu Sans";

QString ToQString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Keys of the substitute map pass through here on writing and reading, which makes face lookups
// ignore case.
std::u16string Lower(std::u16string_view s) {
    const QString q = ToQString(s).toLower();
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), size_t(q.size()));
}

struct Substitutes {
    std::mutex mutex;
    std::map<std::u16string, std::u16string> map;

    Substitutes() {
        for (const char16_t* face : {u"Segoe UI", u"Tahoma", u"Arial", u"Verdana", u"MS Shell Dlg",
                                     u"MS Shell Dlg 2", u"Microsoft Sans Serif", u"Calibri"}) {
            map[Lower(face)] = u"DejaVu Sans";
        }
        for (const char16_t* face :
             {u"Consolas", u"Courier New", u"Courier", u"Lucida Console", u"Cascadia Mono"}) {
            map[Lower(face)] = u"DejaVu Sans Mono";
        }
        for (const char16_t* face : {u"Times New Roman", u"Georgia"}) {
            map[Lower(face)] = u"DejaVu Serif";
        }
    }
};

Substitutes& Subs() {
    // Allocated once and not freed, so lookups still work while other statics are destroyed at
    // exit.
    static auto* subs = new Substitutes;
    return *subs;
}

bool Installed(std::u16string_view face) {
    return !face.empty() && QFontDatabase::hasFamily(ToQString(face));
}

}  // namespace

void SetFaceSubstitute(std::u16string_view face, std::u16string_view installed) {
    Substitutes& subs = Subs();
    std::lock_guard lock(subs.mutex);
    // Replaces an earlier substitute. Whether the new face is installed is checked at lookup, not
    // here.
    subs.map[Lower(face)] = std::u16string(installed);
}

std::u16string ResolveFaceName(std::u16string_view face) {
    if (Installed(face)) {
        return std::u16string(face);
    }
    // Copied out under the lock so that the font database is asked without holding it. Only one
    // step is followed: a substitute's own substitute is not looked up.
    std::u16string substitute;
    {
        Substitutes& subs = Subs();
        std::lock_guard lock(subs.mutex);
        const auto it = subs.map.find(Lower(face));
        if (it != subs.map.end()) {
            substitute = it->second;
        }
    }
    if (Installed(substitute)) {
        return substitute;
    }
    return kDefaultFace;
}

QFont MakeQFont(const LogFont& log) {
    QFont font(ToQString(ResolveFaceName(log.faceName)));
    font.setStyleStrategy(QFont::PreferDefault);
    // Zero means no preference and becomes the normal weight, 400; the clamp keeps the rest in the
    // range Qt accepts.
    font.setWeight(QFont::Weight(std::clamp(log.weight == 0 ? 400 : log.weight, 1, 1000)));
    font.setItalic(log.italic);
    font.setUnderline(log.underline);
    font.setStrikeOut(log.strikeOut);
    if (log.height < 0) {
        font.setPixelSize(-log.height);
    } else if (log.height > 0) {
        // A cell height: the character height that gives that cell in this face.
        font.setPixelSize(log.height);
        const QFontMetrics m(font);
        const int cell = m.ascent() + m.descent();
        if (cell > 0 && cell != log.height) {
            // For a height of 16 whose cell measures 19, 16 * 16 / 19 = 13.47 gives 13 pixels.
            font.setPixelSize(std::max(1, int(std::lround(double(log.height) * log.height / cell))));
        }
    } else {
        font.setPixelSize(12);
    }
    // As on GDI, the glyphs of a fixed-pitch face sit on whole-pixel cells: text laid out as
    // characters times the character width (log rows, columns of figures) then meets what is drawn.
    if (QFontInfo(font).fixedPitch()) {
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    return font;
}

HFont CreateFontIndirect(const LogFont& logFont) {
    auto data = std::make_shared<FontData>();
    data->log = logFont;
    data->font = MakeQFont(logFont);
    return Fonts().Add(std::move(data));
}

bool DeleteObject(HFont font) {
    // The shared stock font reports success but stays in the table.
    if (font == Stock().font) {
        return true;
    }
    return Fonts().Delete(font);
}

// Gives back the request as it was made, not the substituted face or the computed pixel size.
bool GetObject(HFont font, LogFont* logFont) {
    const auto data = Fonts().Find(font);
    if (!data || !logFont) {
        return false;
    }
    *logFont = data->log;
    return true;
}

}  // namespace plat
