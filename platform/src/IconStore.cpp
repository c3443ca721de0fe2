#include "platform/drawing/IconStore.h"

#include <QColor>
#include <QImage>
#include <map>

#include "GdiObjects.h"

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

const std::map<uint32_t, Entry>& Entries() {
    static const std::map<uint32_t, Entry> entries = [] {
        std::map<uint32_t, Entry> all;
        all[kAppIcon] = {kAppIcon, false};
        for (const auto& [id, disabledId] : kIcons) {
            all[id] = {id, false};
        }
        // A disabled look that is itself an icon of the table keeps that icon's picture.
        for (const auto& [id, disabledId] : kIcons) {
            all.emplace(disabledId, Entry{id, true});
        }
        return all;
    }();
    return entries;
}

// A rounded tile in the id's own colour with a 3 x 3 mark from the id's low bits, so that
// neighbouring ids look different at every size.
QImage Draw(uint32_t id, int size, bool disabled) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor fill = QColor::fromHsv(int((id * 47u) % 360u), 170, 200);
    const QColor edge = fill.darker(160);
    const int m = size >= 20 ? 1 : 0;
    const int corner = std::max(1, size / 8);
    const int inner = size - 2 * m;
    const int cell = std::max(1, inner / 5);
    for (int y = m; y < size - m; ++y) {
        for (int x = m; x < size - m; ++x) {
            const int cx = std::min(x - m, size - m - 1 - x);
            const int cy = std::min(y - m, size - m - 1 - y);
            if (cx + cy < corner) {
                continue;
            }
            QColor c = (cx == 0 || cy == 0 || cx + cy == corner) ? edge : fill;
            const int gx = (x - m - cell) / cell;
            const int gy = (y - m - cell) / cell;
            if (x - m >= cell && y - m >= cell && gx < 3 && gy < 3 && ((id >> (gy * 3 + gx)) & 1)) {
                c = Qt::white;
            }
            image.setPixel(x, y, c.rgba());
        }
    }
    if (disabled) {
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size; ++x) {
                const QRgb p = line[x];
                const int gray = (qGray(p) + 255) / 2;
                line[x] = qRgba(gray, gray, gray, qAlpha(p));
            }
        }
    }
    return image;
}

}  // namespace

HIcon IconStore::Load(uint32_t id, int32_t size) {
    const auto& entries = Entries();
    const auto it = entries.find(id);
    if (it == entries.end() || size < 1 || size > 256) {
        return {};
    }
    auto data = std::make_shared<IconData>();
    data->image = Draw(it->second.picture, size, it->second.disabled);
    return Icons().Add(std::move(data));
}

bool IconStore::Has(uint32_t id) { return Entries().count(id) != 0; }

std::vector<uint32_t> IconStore::Ids() {
    std::vector<uint32_t> ids;
    for (const auto& [id, entry] : Entries()) {
        ids.push_back(id);
    }
    return ids;
}

bool IconStore::IsDisabledLook(uint32_t id) {
    const auto it = Entries().find(id);
    return it != Entries().end() && it->second.disabled;
}

}  // namespace plat
