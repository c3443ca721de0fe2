#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CToolDialog.h"

namespace vuna {

// "Open socket trace": the listener address of a socket source, with the addresses used before
// (RecentSockets, oldest first, at most 20) newest first in the list. The text is not checked here.
class CSocketDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 315;
    static constexpr int32_t kAddressId = 1049;
    static constexpr uint64_t kRecentLimit = 20;
    // Shared with the URL dialog.
    static constexpr char16_t kPlacementName[] = u"SocketDialog";
    static plat::DialogTemplate MakeTemplate();

    CSocketDialog();

    // The combo box's text once the dialog has closed.
    std::u16string address;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
};

}  // namespace vuna
