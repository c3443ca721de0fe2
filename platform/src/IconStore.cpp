/*
 * Renders the program's icons by numeric id at a requested size. An id is looked up in Entries(),
 * which names the picture to use and whether it is a disabled look. Render then asks the desktop's
 * icon theme and, where that gives nothing visible, draws the shape with its own painter code.
 * Load stores the finished image in the shared icon table and returns a handle. The theme is
 * chosen at the first render or ThemeName call, so folders of the caller's own should be given
 * before that.
 */
#include "platform/drawing/IconStore.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "GdiObjects.h"
#include "platform/drawing/IconThemeTable.h"

namespace plat {

namespace {

// Each icon with the id of its disabled look, in the order the program adds them to its lists.
constexpr std::pair<uint32_t, uint32_t> kIcons[] = {
    {10140, 10141}, {10142, 10143}, {10156, 10157}, {10171, 10172}, {10034, 10035}, {10214, 10215},
    {10350, 10351}, {10357, 10358}, {10359, 10360}, {10191, 10192}, {10268, 10269}, {10301, 10269},
    {10285, 10286}, {10068, 10069}, {10066, 10067}, {10177, 10178}, {10074, 10075}, {10078, 10075},
    {10244, 10245}, {10246, 10245}, {10247, 10245}, {10200, 10201}, {10111, 10112}, {10107, 10108},
    {10105, 10106}, {10109, 10110}, {10113, 10114}, {10131, 10085}, {10046, 10085}, {10085, 10085},
    {10373, 10374}, {10106, 10106}, {10094, 10095}, {10051, 10052}, {10159, 10160}, {10189, 10190},
    {10299, 10300}, {10152, 10153}, {10154, 10155}, {10249, 10250}, {10087, 10088}, {10072, 10073},
    {10134, 10135}, {10132, 10133}, {10175, 10176}, {10062, 10063}, {10306, 10307}, {10232, 10233},
    {10234, 10276}, {10193, 10194}, {10216, 10217}, {10099, 10100}, {10098, 10098}, {10097, 10097},
    {10022, 10023}, {10115, 10116}, {10101, 10102}, {10251, 10252}, {10092, 10093}, {10281, 10282},
    {10272, 10273}, {10270, 10271}, {10342, 10343}, {10203, 10204}, {10274, 10275}, {10277, 10278},
    {10279, 10280}, {10287, 10288}, {10289, 10290}, {10293, 10294}, {10228, 10229}, {10295, 10296},
    {10387, 10296}, {10381, 10382}, {10328, 10296}, {10348, 10349}, {10297, 10298}, {10302, 10303},
    {10308, 10309}, {10371, 10372}, {10375, 10376}, {10304, 10305}, {10047, 10048}, {10211, 10212},
    {10240, 10241}, {10185, 10186}, {10230, 10231}, {10056, 10057}, {10119, 10120}, {10117, 10118},
    {10183, 10184}, {10040, 10041}, {10042, 10043}, {10235, 10236}, {10018, 10019}, {10020, 10021},
    {10058, 10059}, {10055, 10339}, {10283, 10284}, {10059, 10059}, {10347, 10059}, {10060, 10060},
    {10061, 10061}, {10049, 10050}, {10056, 10057}, {10224, 10225}, {10226, 10227}, {10079, 10080},
    {10081, 10082}, {10076, 10077}, {10161, 10162}, {10162, 10162}, {10306, 10307}, {10076, 10077},
    {10260, 10261}, {10329, 10330}, {10330, 10330}, {10256, 10257}, {10136, 10137}, {10138, 10139},
    {10237, 10238}, {10345, 10346}, {10147, 10148}, {10026, 10027}, {10028, 10027}, {10029, 10027},
    {10032, 10033}, {10030, 10031}, {10083, 10084}, {10064, 10065}, {10070, 10071}, {10173, 10174},
    {10291, 10292}, {10316, 10317}, {10318, 10319}, {10320, 10321}, {10354, 10355}, {10352, 10353},
    {10310, 10311}, {10312, 10313}, {10314, 10315}, {10322, 10323}, {10324, 10325}, {10326, 10327},
    {10333, 10334}, {10335, 10336}, {10337, 10338}, {10361, 10362}, {10363, 10364}, {10365, 10366},
    {10340, 10341}, {10367, 10368}, {10379, 10380}, {10377, 10378}, {10369, 10370}, {10383, 10384},
    {10385, 10386},
};

// The application icon.
constexpr uint32_t kAppIcon = 128;

struct Entry {
    uint32_t picture;  // the id whose picture is drawn
    bool disabled;
};

// Built once in two passes, icons first and disabled looks second, and not changed afterwards, so
// pointers into the map stay valid.
const std::map<uint32_t, Entry>& Entries() {
    static const std::map<uint32_t, Entry> entries = [] {
        std::map<uint32_t, Entry> all;
        all[kAppIcon] = {kAppIcon, false};
        for (const auto& [id, disabledId] : kIcons) {
            // Ids listed more than once, such as 10306, just write the same entry again.
            all[id] = {id, false};
        }
        // A disabled look that is itself an icon of the table keeps that icon's picture.
        for (const auto& [id, disabledId] : kIcons) {
            // emplace does not overwrite. So 10085, paired with itself, stays an enabled icon
            // although 10131 names it as its disabled look, and 10075, shared by 10074 and 10078,
            // takes the picture of the first pair, 10074.
            all.emplace(disabledId, Entry{id, true});
        }
        return all;
    }();
    return entries;
}

// The program's own choice when the desktop names no theme, the theme behind it, and the dark
// variant of its choice.
constexpr char kProgramTheme[] = "breeze";
constexpr char kProgramDarkTheme[] = "breeze-dark";
constexpr char kFallbackTheme[] = "Adwaita";

// UI thread only, as every user of the store.
struct ThemeState {
    // Set by EnsureTheme and not cleared again; until then SetDarkScheme only records the wish.
    bool ready = false;
    // Decides both the theme variant and the ink of the layer's own drawings.
    bool dark = false;
    // Set by SetThemeFolders; keeps EnsureTheme from adding the freedesktop folders.
    bool foldersGiven = false;
    QString lightTheme;  // the theme of the light scheme
};

ThemeState& Theme() {
    static ThemeState state;
    return state;
}

// The theme to ask, chosen on first use: by then the platform theme has told its own.
void EnsureTheme() {
    ThemeState& state = Theme();
    if (state.ready) return;
    state.ready = true;
    if (!state.foldersGiven) {
        // Platform themes without a desktop (offscreen, bare X) name no folders: the
        // freedesktop ones, the user's first.
        QStringList paths = QIcon::themeSearchPaths();
        // A leading colon marks a Qt resource path. all_of is also true for an empty list, so
        // having no paths at all counts as well.
        const bool onlyResources = std::all_of(paths.begin(), paths.end(),
                                               [](const QString& path) { return path.startsWith(u':'); });
        if (onlyResources) {
            QStringList folders{QDir::homePath() + QLatin1String("/.icons")};
            for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
                folders << data + QLatin1String("/icons");
            // The folders on disk go in front, so their themes are found before those in
            // resources.
            QIcon::setThemeSearchPaths(folders + paths);
        }
    }
    QString name = QIcon::themeName();
    // Without a desktop Qt reports none or only the base theme, which holds no action icons.
    if (name.isEmpty() || name == QLatin1String("hicolor")) name = QLatin1String(kProgramTheme);
    // Remembered before the dark variant is considered, so SetDarkScheme can return to it.
    state.lightTheme = name;
    QIcon::setFallbackThemeName(QLatin1String(kFallbackTheme));
    // Only the program's own choice has a known dark partner; a theme named by the desktop is kept
    // in both schemes.
    const bool programs = name == QLatin1String(kProgramTheme);
    QIcon::setThemeName(state.dark && programs ? QLatin1String(kProgramDarkTheme) : name);
}

// ---- the layer's own drawings, on a 16 x 16 grid scaled to the size asked for ----

struct Ink {
    QColor line;   // outlines and marks
    QColor paper;  // the fill of pages and boxes
};

// Read at drawing time: an icon already loaded keeps the colours of the scheme it was drawn in.
Ink CurrentInk() {
    if (Theme().dark) return {QColor(0xEF, 0xF0, 0xF1), QColor(0x31, 0x36, 0x3B)};
    return {QColor(0x23, 0x26, 0x29), QColor(0xFC, 0xFC, 0xFC)};
}

// Accent colours shared by both schemes; only the ink changes between light and dark.
const QColor kBlue(0x3D, 0xAE, 0xE9);
const QColor kRed(0xDA, 0x44, 0x53);
const QColor kGreen(0x27, 0xAE, 0x60);
const QColor kYellow(0xFD, 0xBC, 0x4B);
const QColor kOrange(0xF6, 0x74, 0x00);
const QColor kGrey(0x7F, 0x8C, 0x8D);

// Joins the corners in the order given and closes the outline back to the first one.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}

void Page(QPainter& p, const Ink& ink, QRectF r) {
    // The top right corner is cut by 3 units: for the Document rectangle, whose right edge is 12.5
    // and top 1.5, the cut runs from (9.5, 1.5) to (12.5, 4.5). Edges on half units let a pen one
    // unit wide fill whole grid cells, which keeps lines crisp at 16 pixels.
    const QPainterPath page = Polygon(
        {r.topLeft(), {r.right() - 3, r.top()}, {r.right(), r.top() + 3}, r.bottomRight(), r.bottomLeft()});
    p.setPen(QPen(ink.line, 1));
    p.setBrush(ink.paper);
    p.drawPath(page);
    // These two strokes draw the folded corner inside the cut.
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// The shape is defined pointing right around the origin and turned about the grid centre. With y
// running down, positive angles turn clockwise, so -90 points up and 90 down. The saved state
// keeps the turn from affecting later strokes.
void Arrow(QPainter& p, const QColor& colour, double angle) {
    p.save();
    p.translate(8, 8);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(Polygon({{-6, -1.5}, {1, -1.5}, {1, -5}, {6.5, 0}, {1, 5}, {1, 1.5}, {-6, 1.5}}));
    p.restore();
}

void Box(QPainter& p, const Ink& ink) {
    p.setPen(QPen(ink.line, 1));
    p.setBrush(ink.paper);
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
}

// Shared by the plain check and the checked box, which passes a thinner width and the ink colour.
void Mark(QPainter& p, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}}));
}

void Magnifier(QPainter& p, const Ink& ink) {
    p.setPen(QPen(ink.line, 1.6));
    // Partly transparent, 90 of 255, so the lens looks like glass over any background.
    p.setBrush(QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 90));
    p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
    p.setPen(QPen(ink.line, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
}

void Columns(QPainter& p, const Ink& ink, bool rows) {
    p.setPen(QPen(ink.line, 1));
    p.setBrush(ink.paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(kBlue);
    // Either fill ends at 8, the middle of the grid: 2.5 + 5.5 for the upper half, 1.5 + 6.5 for
    // the left half.
    if (rows) {
        p.drawRect(QRectF(1.5, 2.5, 13, 5.5));
    } else {
        p.drawRect(QRectF(1.5, 2.5, 6.5, 11));
    }
}

// Expects a painter already scaled so that 16 units span the image. Pen and brush carry over from
// one stroke to the next, so each shape sets what it needs, and the order of the strokes decides
// what covers what. A shape without a case would leave the image transparent.
void Draw(QPainter& p, IconShape shape, const Ink& ink) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPen line(ink.line, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (shape) {
        case IconShape::AppLogo:
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
            p.setPen(QPen(Qt::white, 1.4));
            for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
            p.setPen(QPen(kYellow, 1.6));
            p.drawLine(QPointF(4, 13), QPointF(9, 13));
            break;
        case IconShape::Document:
            Page(p, ink, QRectF(3.5, 1.5, 9, 13));
            p.setPen(QPen(kGrey, 1));
            for (double y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
            break;
        case IconShape::Folder:
        case IconShape::FolderOpen:
            p.setPen(QPen(kOrange.darker(130), 1));
            p.setBrush(kOrange);
            // The back of the folder comes first; the yellow front then covers its lower part,
            // upright when closed and slanted when open.
            p.drawPath(Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
            p.setBrush(kYellow);
            if (shape == IconShape::Folder) {
                p.drawRect(QRectF(1.5, 6.5, 13, 7));
            } else {
                p.drawPath(Polygon({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
            }
            break;
        case IconShape::Save:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kBlue);
            p.drawPath(Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.drawRect(QRectF(3.5, 9.5, 9, 5));
            break;
        case IconShape::Print:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            // Drawn between the two sheets, so the upper one seems to go in behind the body and
            // the lower one to come out in front.
            p.setBrush(kGrey);
            p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
            p.setBrush(ink.paper);
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
            break;
        case IconShape::Copy:
            Page(p, ink, QRectF(1.5, 1.5, 8, 10));
            // Drawn second so that it covers part of the first page.
            Page(p, ink, QRectF(6.5, 4.5, 8, 10));
            break;
        case IconShape::Cut:
            p.setPen(QPen(ink.line, 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
            p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
            // The blades cross at x = 8, each ending above the ring on the other side.
            p.drawLine(QPointF(6, 10.3), QPointF(12, 1.5));
            p.drawLine(QPointF(10, 10.3), QPointF(4, 1.5));
            break;
        case IconShape::Paste:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kOrange);
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1, 1);
            p.setBrush(ink.paper);
            p.drawRect(QRectF(4.5, 5.5, 7, 7.5));
            // The clip comes last because it overlaps the top edge of the board.
            p.setBrush(kGrey);
            p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
            break;
        case IconShape::Eraser:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kRed);
            p.drawPath(Polygon({{8, 2}, {14.5, 8.5}, {10, 13}, {3.5, 6.5}}));
            p.setBrush(ink.paper);
            // Shares the edge from (3.5, 6.5) to (10, 13) with the red part, so no gap shows
            // between the two.
            p.drawPath(Polygon({{3.5, 6.5}, {10, 13}, {8.5, 14.5}, {4.5, 14.5}, {1.5, 11.5}, {1.5, 8.5}}));
            break;
        case IconShape::Cross:
            p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case IconShape::Minus:
            p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case IconShape::Plus:
            p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            p.drawLine(QPointF(8, 3), QPointF(8, 13));
            break;
        case IconShape::Undo:
        case IconShape::Redo: {
            p.save();
            if (shape == IconShape::Redo) {
                // Mirrors the undo arrow: x becomes 16 - x, so the tip at 1 lands at 15. The shift
                // must come before the scale, or the picture would fall outside the grid.
                p.translate(16, 0);
                p.scale(-1, 1);
            }
            p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath bow;
            bow.moveTo(5, 6);
            bow.cubicTo(10, 6, 14, 7, 13.5, 13);
            p.drawPath(bow);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawPath(Polygon({{1, 6}, {6, 1.5}, {6, 10.5}}));
            p.restore();
            break;
        }
        case IconShape::Refresh: {
            p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This one
            // starts at the top and runs 270 degrees round to the right, leaving the upper right
            // quarter open for the arrowhead.
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawPath(Polygon({{7, 0}, {11.5, 2.5}, {7, 5.5}}));
            break;
        }
        case IconShape::Magnifier:
            Magnifier(p, ink);
            break;
        case IconShape::Funnel:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kBlue);
            // The last two corners differ in height, 14 against 12.5, which gives the spout its
            // slanted end.
            p.drawPath(Polygon({{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 14}, {6.5, 12.5}, {6.5, 8.5}}));
            break;
        case IconShape::Bookmark:
            p.setPen(QPen(kRed.darker(130), 1));
            p.setBrush(kRed);
            p.drawPath(Polygon({{3.5, 1.5}, {12.5, 1.5}, {12.5, 14.5}, {8, 10.5}, {3.5, 14.5}}));
            break;
        case IconShape::Star: {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Even corners are tips at radius 7, odd ones notches at radius 3, 36 degrees
                // apart starting straight up. The first lies at (8, 1.5). The centre sits at 8.5
                // because the lower tips reach down only about 5.7 units, to 14.2, which evens out
                // the margins.
                const double r = i % 2 ? 3 : 7;
                const double a = (-90 + 36 * i) * M_PI / 180;
                const QPointF q(8 + r * std::cos(a), 8.5 + r * std::sin(a));
                if (i == 0)
                    star.moveTo(q);
                else
                    star.lineTo(q);
            }
            star.closeSubpath();
            p.setPen(QPen(kOrange, 1));
            p.setBrush(kYellow);
            p.drawPath(star);
            break;
        }
        case IconShape::Play:
        case IconShape::PlayAll:
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            if (shape == IconShape::Play) {
                p.drawPath(Polygon({{4, 2}, {13, 8}, {4, 14}}));
            } else {
                // The tip of the first triangle, at x = 9, overlaps the left edge of the second at
                // 8, so the pair reads as one sign.
                p.drawPath(Polygon({{2, 3}, {9, 8}, {2, 13}}));
                p.drawPath(Polygon({{8, 3}, {15, 8}, {8, 13}}));
            }
            break;
        case IconShape::Stop:
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
            break;
        case IconShape::ArrowUp:
            Arrow(p, kBlue, -90);
            break;
        case IconShape::ArrowDown:
            Arrow(p, kBlue, 90);
            break;
        case IconShape::ArrowLeft:
            Arrow(p, kBlue, 180);
            break;
        case IconShape::ArrowRight:
            Arrow(p, kBlue, 0);
            break;
        case IconShape::Chevron:
            p.setPen(QPen(ink.line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{3.5, 5.5}, {8, 10.5}, {12.5, 5.5}}));
            break;
        case IconShape::Highlight:
            p.setPen(Qt::NoPen);
            p.setBrush(kYellow);
            p.drawRect(QRectF(1, 9, 14, 5));
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kBlue);
            p.drawPath(Polygon({{9, 1.5}, {13.5, 6}, {7.5, 12}, {4.5, 12}, {3, 10.5}, {3, 7.5}}));
            break;
        case IconShape::Question:
        case IconShape::Info: {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(8, 8), 7, 7);
            // White in both schemes, since the disc behind it stays blue.
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            if (shape == IconShape::Info) {
                p.drawLine(QPointF(8, 7), QPointF(8, 12));
                // A single point drawn with a round cap gives a dot as wide as the pen.
                p.drawPoint(QPointF(8, 4.2));
            } else {
                QPainterPath hook;
                hook.moveTo(5.5, 6);
                // The first curve arches over the top from left to right, the second bends back to
                // the middle at (8, 10), above the dot.
                hook.cubicTo(5.5, 2.5, 10.5, 2.5, 10.5, 6);
                hook.cubicTo(10.5, 8, 8, 8, 8, 10);
                p.setBrush(Qt::NoBrush);
                p.drawPath(hook);
                p.drawPoint(QPointF(8, 12.8));
            }
            break;
        }
        case IconShape::Warning:
            p.setPen(QPen(kOrange.darker(120), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(kYellow);
            p.drawPath(Polygon({{8, 1.5}, {15, 14.5}, {1, 14.5}}));
            // A fixed dark colour instead of the ink: the sign is yellow in both schemes, and the
            // light ink of the dark scheme would hardly show on it.
            p.setPen(QPen(QColor(0x23, 0x26, 0x29), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 6), QPointF(8, 10));
            p.drawPoint(QPointF(8, 12.5));
            break;
        case IconShape::Error:
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawEllipse(QPointF(8, 8), 7, 7);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            break;
        case IconShape::Check:
            Mark(p, kGreen, 2.4);
            break;
        case IconShape::BoxChecked:
            Box(p, ink);
            Mark(p, ink.line, 1.8);
            break;
        case IconShape::BoxMixed:
            Box(p, ink);
            p.setPen(Qt::NoPen);
            p.setBrush(ink.line);
            // A filled square in place of the tick marks the state between checked and empty.
            p.drawRect(QRectF(5, 5, 6, 6));
            break;
        case IconShape::BoxEmpty:
            Box(p, ink);
            break;
        case IconShape::Clock:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
            // The hands point to twelve and to about four.
            p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
            p.drawLine(QPointF(8, 8), QPointF(11, 10));
            break;
        case IconShape::Gear:
        case IconShape::Run: {
            p.save();
            p.translate(8, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(shape == IconShape::Gear ? ink.line : kGrey);
            // Eight teeth at 45 degrees make a full turn, so the painter is back at its starting
            // angle after the loop. The body then covers the inner ends of the teeth.
            for (int i = 0; i < 8; ++i) {
                p.drawRect(QRectF(-1.3, -7, 2.6, 3));
                p.rotate(45);
            }
            p.drawEllipse(QPointF(0, 0), 5, 5);
            // The hole is painted in the paper colour, not cut out, so it does not show the
            // background.
            p.setBrush(ink.paper);
            p.drawEllipse(QPointF(0, 0), 2, 2);
            p.restore();
            if (shape == IconShape::Run) {
                p.setPen(Qt::NoPen);
                p.setBrush(kGreen);
                // Drawn after restore, so these are plain grid coordinates again, not ones around
                // the centre.
                p.drawPath(Polygon({{8, 7}, {15, 11.5}, {8, 16}}));
            }
            break;
        }
        case IconShape::Columns:
            Columns(p, ink, false);
            break;
        case IconShape::Rows:
            Columns(p, ink, true);
            break;
        case IconShape::Grid:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
            break;
        case IconShape::Tab:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kBlue);
            p.drawRect(QRectF(1.5, 2.5, 6, 3));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(1.5, 5.5, 13, 8));
            break;
        case IconShape::Chart:
            p.setPen(QPen(ink.line, 1));
            p.drawPolyline(QPolygonF({{1.5, 1.5}, {1.5, 14.5}, {14.5, 14.5}}));
            p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{3, 11}, {6, 7}, {9, 9}, {14, 3}}));
            break;
        case IconShape::Bars:
            p.setPen(Qt::NoPen);
            // The three bars stand on a common base at y = 14: 8 + 6, 4 + 10 and 2 + 12.
            p.setBrush(kBlue);
            p.drawRect(QRectF(2, 8, 3, 6));
            p.setBrush(kGreen);
            p.drawRect(QRectF(6.5, 4, 3, 10));
            p.setBrush(kOrange);
            p.drawRect(QRectF(11, 2, 3, 12));
            break;
        case IconShape::Lines:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(kBlue, 1.4));
            // Only the last line, at 12, passes the test y > 10 and stops short, like the end of a
            // paragraph.
            for (double y : {4.5, 7.0, 9.5, 12.0}) p.drawLine(QPointF(4, y), QPointF(y > 10 ? 9 : 12, y));
            break;
        case IconShape::Link:
            p.setPen(QPen(kBlue, 1.8));
            p.setBrush(Qt::NoBrush);
            // The two links overlap between x = 6.5 and 9.5; with no fill both outlines stay
            // visible there.
            p.drawRoundedRect(QRectF(1.5, 5, 8, 6), 3, 3);
            p.drawRoundedRect(QRectF(6.5, 5, 8, 6), 3, 3);
            break;
        case IconShape::Tag:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kYellow);
            p.drawPath(Polygon({{1.5, 1.5}, {8.5, 1.5}, {14.5, 7.5}, {7.5, 14.5}, {1.5, 8.5}}));
            p.setBrush(ink.paper);
            p.drawEllipse(QPointF(5, 5), 1.4, 1.4);
            break;
        case IconShape::Pen:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kOrange);
            p.drawPath(Polygon({{11, 1.5}, {14.5, 5}, {5.5, 14}, {1.5, 14.5}, {2, 10.5}}));
            break;
        case IconShape::Server:
            p.setPen(QPen(ink.line, 1));
            // Units 4 high follow every 4.5, so neighbouring outlines meet. The grey brush is set
            // again in each round because the lamp changes it.
            for (double y : {1.5, 6.0, 10.5}) {
                p.setBrush(kGrey);
                p.drawRect(QRectF(2.5, y, 11, 4));
                p.setBrush(kGreen);
                p.drawEllipse(QPointF(11, y + 2), 0.9, 0.9);
            }
            break;
        case IconShape::Bell:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kYellow);
            p.drawPath(Polygon({{5, 5}, {8, 2}, {11, 5}, {12, 11}, {14, 12.5}, {2, 12.5}, {4, 11}}));
            p.setBrush(ink.line);
            p.drawEllipse(QPointF(8, 14), 1.5, 1.5);
            break;
        case IconShape::Bin:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(kGrey);
            p.drawPath(Polygon({{3.5, 4.5}, {12.5, 4.5}, {11.5, 14.5}, {4.5, 14.5}}));
            p.drawRect(QRectF(2.5, 2.5, 11, 2));
            p.drawRect(QRectF(6.5, 1, 3, 1.5));
            break;
        case IconShape::Palette: {
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawEllipse(QPointF(8, 8), 7, 6.5);
            const QColor dots[] = {kRed, kGreen, kBlue, kYellow};
            // Runs in step with the colours above; a new dot needs an entry in both arrays and a
            // higher loop limit.
            const QPointF at[] = {{5, 5.5}, {8.5, 4}, {11.5, 6.5}, {5, 10}};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                p.setBrush(dots[i]);
                p.drawEllipse(at[i], 1.6, 1.6);
            }
            break;
        }
        case IconShape::Key:
            p.setPen(QPen(kOrange.darker(120), 1));
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(5, 8), 3.5, 3.5);
            p.drawRect(QRectF(8, 7, 7, 2));
            p.drawRect(QRectF(12, 9, 2, 2.5));
            break;
        case IconShape::Exit:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(1.5, 1.5, 8, 13));
            // Drawn over the door, the arrow runs from x = 2 to 14.5 and so crosses the door's
            // right edge at 9.5.
            Arrow(p, kRed, 0);
            break;
        case IconShape::DotGreen:
        case IconShape::DotRed:
            p.setPen(Qt::NoPen);
            p.setBrush(shape == IconShape::DotGreen ? kGreen : kRed);
            p.drawEllipse(QPointF(8, 8), 5, 5);
            break;
        case IconShape::Ring:
            p.setPen(QPen(kGrey, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
            break;
        // Render also uses this picture for an id that has no row in the theme table.
        case IconShape::Frame:
            p.setPen(QPen(ink.line, 1));
            p.setBrush(ink.paper);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawPath(Polygon({{2, 13}, {6, 8}, {9, 11}, {11, 9}, {14, 13}}));
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
            break;
    }
}

// Paints in the premultiplied format, which Qt handles best, and hands back plain ARGB32, the
// format IconData keeps.
QImage DrawShape(IconShape shape, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted.
        QPainter painter(&image);
        // At size 24 the factor is 1.5, so a one-unit pen becomes 1.5 pixels wide.
        painter.scale(size / 16.0, size / 16.0);
        Draw(painter, shape, CurrentInk());
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Uses the threshold of the icon mask: pixels with alpha below half are masked out, so a picture
// with only such pixels would not be seen. Reads 32-bit pixels, which Fit guarantees; an image
// without pixels counts as blank.
bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= 128) return false;
        }
    }
    return true;
}

// Exactly size x size: a theme may give a smaller picture (a fixed size it lacks) or a larger one.
QImage Fit(QImage image, int size) {
    // A null image, as from an empty pixmap, passes through as zero by zero and ends as a
    // transparent canvas, which Render then finds blank.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.width() == size && image.height() == size) return image;
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Smaller pictures are centred and not enlarged: 16 pixels in a 24 canvas start at 4. One of
    // 32 x 16 is first reduced to 24 x 12 and then starts 6 rows down.
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
    painter.end();
    return canvas;
}

// The disabled look is the toolkit's, for theme icons and drawings alike. A size the theme does
// not draw for takes the next smaller drawing whole: thin lines scaled between sizes fade below
// the mask's threshold.
QImage Picture(const QIcon& icon, int size, QIcon::Mode mode) {
    // The widest offered drawing that is not above the wanted size.
    int best = 0;
    for (const QSize& offered : icon.availableSizes(mode)) {
        if (offered.width() <= size) best = std::max(best, offered.width());
    }
    // For 24 with 16, 22 and 32 on offer, best is 22, at least 18, so 22 is asked and Fit adds a
    // one-pixel border. For 64 with 32 as the best, 32 is below 48, so the full 64 is asked and
    // the icon may scale.
    const int ask = best >= size * 3 / 4 ? best : size;
    // The ratio 1.0 keeps one image pixel per unit asked for, whatever the scaling of the screen.
    return icon.pixmap(QSize(ask, ask), 1.0, mode).toImage();
}

struct Rendered {
    QImage image;
    bool fromTheme = false;
};

// Tries the theme first and the layer's own drawing second. Nothing is cached: each call renders
// again with the theme and scheme of that moment.
Rendered Render(const Entry& entry, int size) {
    EnsureTheme();
    const IconThemeRow* row = FindIconThemeRow(entry.picture);
    // Either source can ask for the disabled look: the entry, as the greyed partner of an icon, or
    // the table row of the picture itself.
    const bool disabled = entry.disabled || (row && row->look == IconLook::Disabled);
    const QIcon::Mode mode = disabled ? QIcon::Disabled : QIcon::Normal;
    // An empty theme name in the row means the picture is always drawn here.
    if (row && row->themeName[0]) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(row->themeName));
        if (!icon.isNull()) {
            QImage image = Fit(Picture(icon, size, mode), size);
            // A theme icon can exist and still show nothing once masked, for instance when its
            // disabled look is too faint; then the drawing below takes over.
            if (!Blank(image)) return {std::move(image), true};
        }
    }
    const QImage drawn = DrawShape(row ? row->shape : IconShape::Frame, size);
    if (!disabled) return {drawn, false};
    // The drawing is wrapped in an icon so that Qt derives the disabled look as it does for theme
    // icons. The second Fit restores the pixel format and the exact size.
    return {Fit(Picture(QIcon(QPixmap::fromImage(drawn)), size, mode), size), false};
}

const Entry* Find(uint32_t id, int32_t size) {
    const auto& entries = Entries();
    const auto it = entries.find(id);
    // Sizes outside 1 to 256 are treated like an unknown id, which also bounds the memory of one
    // image.
    if (it == entries.end() || size < 1 || size > 256) return nullptr;
    return &it->second;
}

}  // namespace

// Each call adds a new object to the table, even for the same id and size, and the caller releases
// it with DestroyIcon. An unknown id or a size out of range gives an empty handle.
HIcon IconStore::Load(uint32_t id, int32_t size) {
    const Entry* entry = Find(id, size);
    if (!entry) return {};
    auto data = std::make_shared<IconData>();
    data->image = Render(*entry, size).image;
    return Icons().Add(std::move(data));
}

// Costs as much as Load, because only a finished picture tells whether the theme's version is
// visible. The answer can differ by size.
bool IconStore::FromTheme(uint32_t id, int32_t size) {
    const Entry* entry = Find(id, size);
    return entry && Render(*entry, size).fromTheme;
}

// True for disabled looks and the application icon as well, not just for the first ids of the
// pairs.
bool IconStore::Has(uint32_t id) { return Entries().count(id) != 0; }

std::vector<uint32_t> IconStore::Ids() {
    std::vector<uint32_t> ids;
    // The map is ordered, so the ids come out ascending, not in the order of the icon table.
    for (const auto& [id, entry] : Entries()) {
        ids.push_back(id);
    }
    return ids;
}

// False for an unknown id, and also for 10085, which other icons use as their disabled look but
// which is an icon itself.
bool IconStore::IsDisabledLook(uint32_t id) {
    const auto it = Entries().find(id);
    return it != Entries().end() && it->second.disabled;
}

// A disabled id leads to its enabled partner, 10141 to 10140; an enabled one gives itself, and an
// unknown one gives 0.
uint32_t IconStore::PictureOf(uint32_t id) {
    const auto it = Entries().find(id);
    return it == Entries().end() ? 0 : it->second.picture;
}

void IconStore::SetDarkScheme(bool dark) {
    ThemeState& state = Theme();
    state.dark = dark;
    // Before the first use the flag is enough, since EnsureTheme reads it. Setting a theme name
    // here would be taken by EnsureTheme for the desktop's own choice.
    if (!state.ready) return;
    const bool programs = state.lightTheme == QLatin1String(kProgramTheme);
    // Only icons loaded from now on follow the switch; handles already given out keep their
    // images, so callers must load them again.
    QIcon::setThemeName(dark && programs ? QLatin1String(kProgramDarkTheme) : state.lightTheme);
}

void IconStore::SetThemeFolders(const std::vector<std::string>& folders) {
    // Must be set before EnsureTheme runs to have an effect, as that check is made only once.
    Theme().foldersGiven = true;
    QStringList paths;
    for (const std::string& folder : folders) paths << QString::fromStdString(folder);
    // Replaces the whole search list, Qt's resource paths included, instead of adding to it.
    QIcon::setThemeSearchPaths(paths);
}

std::string IconStore::ThemeName() {
    // Makes sure the choice has been made, so the name is the one icons are loaded from; in the
    // dark scheme it can be the dark variant.
    EnsureTheme();
    return QIcon::themeName().toStdString();
}

}  // namespace plat
