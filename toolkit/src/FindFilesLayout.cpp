#include "toolkit/FindFilesLayout.h"

#include "platform/core/Codes.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {

void FindFilesLayout::Load() {
    const std::vector<int32_t> stored = LoadListColumns(kSplitterKey);
    if (stored.size() == ratios.size()) ratios = {stored[0], stored[1]};
}

void FindFilesLayout::Save() const {
    SaveListColumns(kSplitterKey, std::vector<int32_t>(ratios.begin(), ratios.end()));
}

std::vector<DialogLayoutRule> FindFilesLayout::Rules() const {
    using ResizableDialog::LayoutEngine;
    using ResizableDialog::ScaleVertical;
    const int32_t s8 = ScaleVertical(8);
    const int32_t bar = 2 * s8 / 3;
    const int32_t help = int32_t(ID_HELP);
    std::vector<DialogLayoutRule> rules = LayoutEngine::StandardButtonRules(kButton1, kButton2, 0);
    const std::vector<DialogLayoutRule> body{
        {kBand, 0, 2, s8, 0, {}},
        {kBand, 0, 5, -s8, 0, {}},
        {kBand, help, 17, -2 * s8, 0, {}},
        {kBand, 0, 5, -s8, 0, {}},
        {kHorizontalSplitter, 0, 10, ratios[0], 0, {}},
        {kHorizontalSplitter, kHorizontalSplitter, 11, bar, 0, {}},
        {kVerticalSplitter, 0, 4, ratios[1], 0, {}},
        {kVerticalSplitter, kVerticalSplitter, 6, bar, 0, {}},
        {kVerticalSplitter, 0, 8, s8, 0, {}},
        {kVerticalSplitter, kBand, 11, -2 * s8, 0, {}},
        {kHorizontalSplitter, kVerticalSplitter, 6, 0, 0, {}},
        {kHorizontalSplitter, 0, 2, s8, 0, {}},
        {kTopLeftLower, kVerticalSplitter, 6, 0, 0, {}},
        {kTopLeft, kVerticalSplitter, 6, 0, 0, {}},
        {kTopLeftLower, kHorizontalSplitter, 17, 0, 0, {}},
        {kTopLeft, 0, 8, s8, 0, {}},
        {kTopLeft, kTopLeftLower, 11, 0, 0, {}},
        {kRightColumn, kVerticalSplitter, 3, 0, 0, {}},
        {kRightColumn, 0, 5, -s8, 0, {}},
        {kRightColumn, 0, 8, s8, 0, {}},
        {kBottomLeft, kHorizontalSplitter, 9, 0, 0, {}},
        {kBottomLeft, kHorizontalSplitter, 2, 0, 0, {}},
        {kBottomLeft, kHorizontalSplitter, 5, 0, 0, {}},
        {kBottomLeft, kVerticalSplitter, 12, 0, 0, {}},
        {kRightColumn, kVerticalSplitter, 12, 0, 0, {}},
    };
    rules.insert(rules.end(), body.begin(), body.end());
    return rules;
}

bool FindFilesLayout::OnSplitterMoved(ResizableDialog::LayoutEngine& layout, int32_t splitterId,
                                      int32_t screenCoordinate) {
    if (splitterId == kVerticalSplitter) {
        ratios[1] =
            layout.SplitterRatio(screenCoordinate, true, kMinimumFraction, kMaximumFraction, ratios[1]);
        Save();
        layout.ClearRules();
        layout.AddRules(Rules());
    } else if (splitterId == kHorizontalSplitter) {
        ratios[0] =
            layout.SplitterRatio(screenCoordinate, false, kMinimumFraction, kMaximumFraction, ratios[0]);
        Save();
        if (DialogLayoutRule* rule = layout.FindRule(kHorizontalSplitter, 10)) rule->offset = ratios[0];
    } else {
        return false;
    }
    layout.ApplyLayout();
    return true;
}

}  // namespace vuna
