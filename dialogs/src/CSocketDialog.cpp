#include "dialogs/CSocketDialog.h"

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
plat::DialogTemplate CSocketDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Open socket trace", plat::WS_THICKFRAME, 207, 53);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Static", u"&Listener address:", 1028, 0, 0, at(7, 9, 62, 8), {}},
        {u"ComboBox",
         u"",
         kAddressId,
         plat::WS_TABSTOP | plat::CBS_DROPDOWN | plat::CBS_AUTOHSCROLL,
         0,
         at(72, 7, 128, 80),
         {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(94, 34, 50, 12), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(150, 34, 50, 12), {}},
    };
    return t;
}

CSocketDialog::CSocketDialog() : CToolDialog(MakeTemplate(), kPlacementName) {}

void CSocketDialog::OnInit() {
    AddButtonRowRules();
    AddRule({kAddressId, 0, 5, -ResizableDialog::ScaleVertical(8), 0, {}});
    const CIRecentSettings recent = RecentSettings();
    const uint64_t count = recent.get() ? recent.getRecentSocketCount() : 0;
    for (uint64_t i = count; i > 0; --i) {
        const std::u16string entry = recent.getRecentSocketAt(i - 1);
        plat::SendDlgItemMessage(GetHwnd(), kAddressId, plat::CB_ADDSTRING, 0,
                                 plat::PackPointer<plat::LParam>(entry.c_str()));
    }
    if (count > 0) plat::SendDlgItemMessage(GetHwnd(), kAddressId, plat::CB_SETCURSEL, 0, 0);
}

void CSocketDialog::OnCloseCmd(int32_t id) {
    address = ItemText(kAddressId);
    CIRecentSettings recent = RecentSettings();
    if (recent.get()) {
        // Cancel drops an address shown in the box as well: it is only added back on OK.
        for (uint64_t i = recent.getRecentSocketCount(); i > 0; --i)
            if (recent.getRecentSocketAt(i - 1) == address) recent.removeRecentSocketAt(i - 1);
        if (id == plat::IDOK && !address.empty()) recent.addRecentSocket(address.c_str(), true);
        while (recent.getRecentSocketCount() > kRecentLimit) recent.removeRecentSocketAt(0);
    }
    EndWith(id);
}

}  // namespace vuna
