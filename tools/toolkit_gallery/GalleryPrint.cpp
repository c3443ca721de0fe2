/*
 * Prints the toolkit's computed values as lines of text, chosen by topic. PrintTopic is the way
 * in: it passes arguments on to the topics that take them and refuses them for the rest. Metrics,
 * theme colours and icons are read from the appearance manager and the icon tables, while the
 * layout topic creates a real dialog, sizes it and reads back where its controls ended up. Every
 * value comes from the manager's current state, so the manager must be initialized first.
 */
#include "GalleryPrint.h"

#include <charconv>
#include <set>
#include <string>

#include "FindFilesSample.h"
#include "TreeListPage.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/IconThemeTable.h"
#include "platform/core/LogFont.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/IconTable.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

AppearanceManager& Appearance() { return AppearanceManager::GetInstance(); }

// Text is built as UTF-16 and converted to UTF-8 only here. The converted string lives until the
// end of the call, which keeps the pointer valid for fprintf.
void Line(std::FILE* out, const std::u16string& text) {
    std::fprintf(out, "%s\n", Orvik::toUtf8(text).c_str());
}

// Pairs a label with a pointer to a member, so one loop can print many fields of
// AppearanceMetrics.
struct MetricRow {
    const char16_t* name;
    int32_t AppearanceMetrics::*member;
};

// In the order the manager computes them.
constexpr MetricRow kMetricRows[] = {
    {u"spacing10", &AppearanceMetrics::spacing10},
    {u"averageCharWidth", &AppearanceMetrics::averageCharWidth},
    {u"paddingX", &AppearanceMetrics::paddingX},
    {u"paddingInner", &AppearanceMetrics::paddingInner},
    {u"paddingY", &AppearanceMetrics::paddingY},
    {u"rowHeight", &AppearanceMetrics::rowHeight},
    {u"textHeight", &AppearanceMetrics::textHeight},
    {u"lineHeight", &AppearanceMetrics::lineHeight},
    {u"originX", &AppearanceMetrics::originX},
    {u"textTop", &AppearanceMetrics::textTop},
    {u"textBaseline", &AppearanceMetrics::textBaseline},
    {u"spacing4", &AppearanceMetrics::spacing4},
    {u"lineWidth", &AppearanceMetrics::lineWidth},
    {u"onePixel", &AppearanceMetrics::onePixel},
    {u"glyphSize", &AppearanceMetrics::glyphSize},
    {u"halfGlyphSize", &AppearanceMetrics::halfGlyphSize},
};

// Kept apart from the first table because expanderRect, printed between the two, is a rectangle
// and does not fit a row of int32_t members.
constexpr MetricRow kMetricRowsAfterExpander[] = {
    {u"iconSize", &AppearanceMetrics::iconSize},
    {u"menuIconSize", &AppearanceMetrics::menuIconSize},
    {u"gap", &AppearanceMetrics::gap},
    {u"checkSize", &AppearanceMetrics::checkSize},
    {u"checkInnerSize", &AppearanceMetrics::checkInnerSize},
};

void PrintMetrics(std::FILE* out) {
    const AppearanceMetrics& m = Appearance().GetMetrics();
    const ScreenDpi& dpi = Appearance().GetScreenDpi();
    Line(out, FormatString(u"dpi %d x %d", dpi.horizontal, dpi.vertical));
    for (const MetricRow& row : kMetricRows) Line(out, FormatString(u"%-16s %d", row.name, m.*row.member));
    const plat::Rect& e = m.expanderRect;
    Line(out, FormatString(u"%-16s (%d, %d, %d, %d) side %d", u"expanderRect", e.left, e.top, e.right,
                           e.bottom, e.Width()));
    for (const MetricRow& row : kMetricRowsAfterExpander) {
        Line(out, FormatString(u"%-16s %d", row.name, m.*row.member));
    }
    const struct {
        const char16_t* name;
        plat::HFont* font;
    } fonts[] = {{u"defaultFont", Appearance().GetDefaultFont()},
                 {u"boldFont", Appearance().GetBoldFont()},
                 {u"largeFont", Appearance().GetLargeFont()},
                 {u"menuFont", Appearance().GetMenuFont()}};
    for (const auto& f : fonts) {
        plat::LogFont log;
        // A missing font, or one whose description cannot be read, still gets its line, so the
        // output keeps the same rows.
        if (!f.font || !plat::GetObject(*f.font, &log)) {
            Line(out, FormatString(u"%-16s none", f.name));
            continue;
        }
        // A negative LogFont height means the character height in pixels, so -12 is printed as 12
        // px. The requested face name stands beside the one it resolves to, which shows a
        // substitution.
        Line(out, FormatString(u"%-16s %d px \"%s\" (%s) weight %d", f.name, -log.height, log.faceName,
                               plat::ResolveFaceName(log.faceName), log.weight));
    }
    Line(out, FormatString(u"%-16s %d (ascent %d)", u"tmHeight", Appearance().GetDefaultTextMetrics().height,
                           Appearance().GetDefaultTextMetrics().ascent));
}

void PrintTheme(std::FILE* out) {
    const ThemeColors& colors = Appearance().GetThemeColors();
    for (size_t i = 0; i < ThemeColors::kCount; ++i) {
        Line(out, FormatString(u"%2d %-24hs 0x%06X", int32_t(i), ThemeColors::Name(i), colors[i].GetColor()));
    }
}

// One line per row of the layer's icon table: id, image index (- when not in the lists), the
// theme name, whether the theme draws it at 16 pixels, the shape the layer draws without it, and
// the meaning.
void PrintIcons(std::FILE* out) {
    Line(out, FormatString(u"theme %hs", plat::IconStore::ThemeName().c_str()));
    std::set<uint32_t> listed;
    // The ids are gathered first so that a row absent from the toolkit's lists prints "-" and
    // GetImageIndex is asked only about listed ids.
    for (const IconRow& row : GetIconTable()) listed.insert(row.iconId);
    for (const plat::IconThemeRow& row : plat::GetIconThemeTable()) {
        const std::u16string index =
            listed.count(row.id) ? FormatString(u"%d", Appearance().GetImageIndex(row.id)) : u"-";
        Line(out, FormatString(u"%5u %4s  %-24hs %-5s  %-14hs %s", row.id, index.c_str(),
                               row.themeName[0] ? row.themeName : "-",
                               plat::IconStore::FromTheme(row.id, 16) ? u"theme" : u"drawn",
                               plat::IconShapeName(row.shape), row.meaning));
    }
}

// Accepts a whole decimal number from 1 to 20000. "800" passes; "800x" fails because parsing stops
// before the end, and an empty text or an overflowing number fails through the error code. The
// value may be written even when the answer is false, as with 20001.
bool ParseSize(std::string_view text, int32_t* value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && at == end && *value > 0 && *value <= 20000;
}

// The find-in-files rules at a client size: one line per item, in id order.
bool PrintLayout(const std::vector<std::string_view>& arguments, std::FILE* out) {
    int32_t width = 0;
    int32_t height = 0;
    if (arguments.size() != 2 || !ParseSize(arguments[0], &width) || !ParseSize(arguments[1], &height))
        return false;
    // The design size is also the smallest size of the layout, so it is kept well below the usual
    // requests.
    FindFilesSample dialog({100, 80});
    if (!dialog.Create({})) return false;
    dialog.SetClientSize(width, height);
    // The heading reports the size the window really has, which need not be the one asked for.
    const plat::Rect client = plat::GetClientRect(dialog.GetHwnd());
    Line(out, FormatString(u"client %d x %d at %d DPI", client.Width(), client.Height(),
                           Appearance().GetScreenDpi().vertical));
    for (const int32_t id : FindFilesSample::LayoutItems()) {
        const plat::Rect r = dialog.ItemRect(id);
        Line(out, FormatString(u"%5d  (%d, %d, %d, %d)", id, r.left, r.top, r.right, r.bottom));
    }
    // The window is destroyed while the dialog object still exists, since the object handles its
    // messages.
    plat::DestroyWindow(dialog.GetHwnd());
    return true;
}

}  // namespace

// The two topics with arguments come first; after them, any leftover argument is an error. The
// caller answers false with the usage text, and a failure to create the layout dialog is reported
// the same way.
bool PrintTopic(std::string_view topic, const std::vector<std::string_view>& arguments, std::FILE* out) {
    if (topic == "layout") return PrintLayout(arguments, out);
    if (topic == "treelist-scroll") return PrintTreeListScroll(arguments, out);
    if (!arguments.empty()) return false;
    if (topic == "metrics") {
        PrintMetrics(out);
    } else if (topic == "theme") {
        PrintTheme(out);
    } else if (topic == "icons") {
        PrintIcons(out);
    } else {
        return false;
    }
    return true;
}

}  // namespace vuna::gallery
