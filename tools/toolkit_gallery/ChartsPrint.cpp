/*
 * Checks the arguments, lets a GraphAxis compute its labels on a screen device context and prints
 * the tick step, then one line for each label. Output starts only after the last check, so a false
 * result means nothing was printed.
 */
#include "ChartsPrint.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdlib>

#include "engine/FormatNumber.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/GraphAxis.h"

namespace vuna::gallery {

namespace {

// The whole text has to be a number: empty text, "12x" and "1e999" fail. strtod reports a range
// error through errno and does not clear it, hence the reset before the call. The value is written
// even on failure.
bool ReadNumber(const std::string& text, double* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && errno == 0;
}

}  // namespace

bool PrintTicks(const std::vector<std::string>& args, std::FILE* out) {
    if (args.size() != 3 && !(args.size() == 4 && args[3] == "relative")) return false;
    GraphAxis axis;
    double type = 0;
    if (!ReadNumber(args[0], &axis.viewMin) || !ReadNumber(args[1], &axis.viewMax) ||
        !ReadNumber(args[2], &type))
        return false;
    const int32_t kinds[] = {kAxisNumber, kAxisTime, kAxisLine, kAxisCount};
    // Compared while still a double, so 1.5 is refused here instead of being cut to 1 by the cast
    // below.
    if (std::find(std::begin(kinds), std::end(kinds), type) == std::end(kinds)) return false;
    axis.type = int32_t(type);
    axis.relativeTicks = args.size() == 4;

    // Labels are measured in the default font on a context of the screen.
    plat::DeviceContext* dc = plat::GetDC({});
    if (!dc) return false;
    const plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont();
    const plat::HFont previous = font ? dc->SelectObject(*font) : plat::HFont{};
    axis.ComputeLabels(*dc);
    // The context is given back with the font it came with.
    if (font) dc->SelectObject(previous);
    plat::ReleaseDC({}, dc);

    const bool whole = axis.type == kAxisLine || axis.type == kAxisCount;
    // Chosen again from the same range and type; line numbers and counts ask for whole steps.
    const double step = ChooseTickStep(axis.viewMax - axis.viewMin, whole, axis.type == kAxisTime);
    std::fprintf(out, "step %s\n", Orvik::toUtf8(FormatNumber(step, 5)).c_str());
    // The tick values, labels and widths run in parallel, one index for all three.
    for (size_t i = 0; i < axis.labels.size(); ++i) {
        std::fprintf(out, "%s \"%s\" %d\n", Orvik::toUtf8(FormatNumber(axis.tickValues[i], 5)).c_str(),
                     Orvik::toUtf8(axis.labels[i]).c_str(), axis.labelWidths[i]);
    }
    return true;
}

}  // namespace vuna::gallery
