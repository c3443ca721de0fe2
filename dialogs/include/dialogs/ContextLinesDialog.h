#pragma once

#include <cstdint>

#include "config/ConfigWrappers.h"
#include "dialogs/CToolDialog.h"

namespace vuna {

// "Select with context": how many lines before and behind each find match the view selects. The
// counts come from and, on OK only, go back to the recent settings.
class ContextLinesDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 208;
    static constexpr int32_t kBeforeId = 1027;
    static constexpr int32_t kBehindId = 1007;
    static constexpr char16_t kPlacementName[] = u"ContextLinesDialog";
    static plat::DialogTemplate MakeTemplate();

    explicit ContextLinesDialog(CIRecentSettings recent);

    uint64_t linesBefore = 10;
    uint64_t linesBehind = 10;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;

private:
    CIRecentSettings m_recent;
};

}  // namespace vuna
