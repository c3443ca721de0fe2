#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/ResizableDialog.h"

namespace vuna {

// The layout of the find-in-files dialog: a left column split by a horizontal splitter, a right
// column beside it behind a vertical splitter, a band above the button row. The two splitter
// positions are per-mille ratios kept in the list-column store.
class FindFilesLayout {
public:
    static constexpr int32_t kBand = 1169;
    static constexpr int32_t kVerticalSplitter = 1187;
    static constexpr int32_t kHorizontalSplitter = 1188;
    static constexpr int32_t kTopLeft = 1081;
    static constexpr int32_t kTopLeftLower = 1186;
    static constexpr int32_t kBottomLeft = 1080;
    static constexpr int32_t kRightColumn = 1079;
    static constexpr int32_t kButton1 = 1047;
    static constexpr int32_t kButton2 = 1048;
    static constexpr char16_t kSplitterKey[] = u"FindFiles::Splitters";
    static constexpr char16_t kPlacementName[] = u"FindFilesDialog";
    // Index 0: the horizontal splitter, of the height; 1: the vertical one, of the width.
    static constexpr std::array<int32_t, 2> kDefaultRatios{200, 500};
    static constexpr double kMinimumFraction = 0.2;
    static constexpr double kMaximumFraction = 0.8;

    // Stored ratios replace the defaults only when exactly two are stored.
    void Load();
    void Save() const;
    std::vector<DialogLayoutRule> Rules() const;
    // The move notification of a splitter at a screen coordinate: the new ratio goes into the
    // store and the rules, and the layout is applied. False for another control.
    bool OnSplitterMoved(ResizableDialog::LayoutEngine& layout, int32_t splitterId, int32_t screenCoordinate);

    std::array<int32_t, 2> ratios = kDefaultRatios;
};

}  // namespace vuna
