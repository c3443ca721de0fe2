#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/CToolDialog.h"

namespace vuna {

// "Find delta times in range": the smallest and largest time between neighbouring timed lines, in
// seconds, the largest open when left empty. The bounds are remembered on OK and on Cancel.
class CDeltaTimeDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 316;
    static constexpr int32_t kFromId = 1050;
    static constexpr int32_t kToId = 1007;
    static constexpr char16_t kPlacementName[] = u"DeltaTimeDialog";
    static plat::DialogTemplate MakeTemplate();

    CDeltaTimeDialog();

    // "%.*f" without trailing zeros, a bare "." or a "-0".
    static std::u16string FormatSeconds(double value, int32_t decimals);
    // An edit's seconds as microseconds, truncated toward zero: -1 for an empty edit, 0 for text
    // without a number, and values past the 64-bit range (infinities too) held at its ends.
    static int64_t ReadBound(std::u16string_view text);

    // Microseconds; -1 for no bound.
    int64_t minDelta = 0;
    int64_t maxDelta = -1;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
};

}  // namespace vuna
