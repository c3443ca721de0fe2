/*
 * Builds the two default colour lists for graphs and the helpers around them. A 9 by 9 by 9 colour
 * grid is split by perceived brightness, thinned so that neighbours stay apart, and reordered by
 * fixed swap tables. The result lives in one function-local static, built on first use. The
 * GraphInputData constructor triggers that, and the palette getters return references into the
 * static, so they stay valid until the program ends.
 */
#include "toolkit/GraphInputData.h"

#include <array>
#include <cmath>
#include <utility>

namespace vuna {

namespace {

double Brightness(plat::ColorRef c) {
    const double r = plat::GetRValue(c);
    const double g = plat::GetGValue(c);
    const double b = plat::GetBValue(c);
    return std::sqrt(0.587 * g * g + 0.299 * r * r + 0.114 * b * b);
}

int32_t SquaredDistance(plat::ColorRef a, plat::ColorRef b) {
    const int32_t dr = int32_t(plat::GetRValue(a)) - plat::GetRValue(b);
    const int32_t dg = int32_t(plat::GetGValue(a)) - plat::GetGValue(b);
    const int32_t db = int32_t(plat::GetBValue(a)) - plat::GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

// Drops every colour closer than the threshold to one kept before it.
std::vector<plat::ColorRef> Thinned(const std::vector<plat::ColorRef>& colours) {
    std::vector<plat::ColorRef> kept;
    for (const plat::ColorRef c : colours) {
        bool near = false;
        for (const plat::ColorRef k : kept) {
            // The limit lies between one grid step in one channel (32 * 32 = 1024, dropped) and
            // one step in two channels (2048, kept).
            if (SquaredDistance(c, k) < 1500) {
                near = true;
                break;
            }
        }
        if (!near) kept.push_back(c);
    }
    return kept;
}

constexpr std::array<std::size_t, 31> kLightSwaps = {2,  28, 9,  41, 15, 30, 39, 24, 28, 40, 30,
                                                     30, 45, 37, 21, 15, 20, 24, 28, 32, 20, 22,
                                                     32, 36, 40, 37, 49, 35, 47, 50, 39};
constexpr std::pair<std::size_t, std::size_t> kDarkSwaps[] = {
    {0, 1}, {1, 10}, {2, 24},  {3, 19},  {4, 12},  {5, 13},  {6, 26},  {7, 27},
    {8, 7}, {9, 18}, {10, 23}, {11, 25}, {12, 21}, {13, 15}, {14, 16},
};

struct Palettes {
    std::vector<plat::ColorRef> light;
    std::vector<plat::ColorRef> dark;

    Palettes() {
        std::vector<plat::ColorRef> lightGrid;
        std::vector<plat::ColorRef> darkGrid;
        // The last step would be 8 * 32 = 256, which wraps to 0 in a uint8_t, so it is capped at
        // 255.
        const auto channel = [](int n) { return uint8_t(std::min(n * 32, 255)); };
        for (int r = 0; r <= 8; ++r) {
            for (int g = 0; g <= 8; ++g) {
                for (int b = 0; b <= 8; ++b) {
                    const plat::ColorRef c = plat::RGB(channel(r), channel(g), channel(b));
                    (Brightness(c) > 127.5 ? lightGrid : darkGrid).push_back(c);
                }
            }
        }
        light = Thinned(lightGrid);
        dark = Thinned(darkGrid);
        // Swaps act on the list as already changed by earlier ones, so the order of the table
        // matters. Pairs beyond the end are skipped.
        for (std::size_t i = 0; i < kLightSwaps.size(); ++i) {
            if (i < light.size() && kLightSwaps[i] < light.size()) std::swap(light[i], light[kLightSwaps[i]]);
        }
        for (const auto& [a, b] : kDarkSwaps) {
            if (a < dark.size() && b < dark.size()) std::swap(dark[a], dark[b]);
        }
    }
};

const Palettes& ThePalettes() {
    static const Palettes palettes;
    return palettes;
}

}  // namespace

GraphInputData::GraphInputData() { ThePalettes(); }

// Titles, names and colours keep their values.
void GraphInputData::Reset() {
    series.clear();
    xAxis.type = kAxisNumber;
    yAxis.type = kAxisNumber;
    valueSeries = false;
    timeValues = false;
}

bool IsLightColour(plat::ColorRef colour) { return Brightness(colour) > 127.5; }

const std::vector<plat::ColorRef>& LightPalette() { return ThePalettes().light; }

const std::vector<plat::ColorRef>& DarkPalette() { return ThePalettes().dark; }

}  // namespace vuna
