#include "dialogs/CUserInputDialog.h"

#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace vuna {

plat::DialogTemplate CUserInputDialog::MakeTemplate() {
    plat::DialogTemplate t =
        BaseTemplate(kDefaultTitle, plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 233, 68);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    // Multi-line so that a pasted line break stays, but without the want-return style: Enter is OK's.
    t.items = {
        {u"Static", u"&Input: ", kLabelId, 0, 0, at(7, 7, 219, 8), {}},
        {u"Edit",
         u"",
         kInputId,
         plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_MULTILINE | plat::ES_AUTOHSCROLL,
         0,
         at(7, 18, 219, 24),
         {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(120, 49, 50, 12), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(176, 49, 50, 12), {}},
    };
    return t;
}

CUserInputDialog::CUserInputDialog(const std::u16string& title, const std::u16string& defaultValue)
    : CToolDialog(MakeTemplate(), kPlacementName),
      title(title.empty() ? std::u16string(kDefaultTitle) : title),
      text(defaultValue) {}

void CUserInputDialog::OnInit() {
    plat::SetWindowText(GetHwnd(), title);
    AddButtonRowRules();
    const int32_t gap = -ResizableDialog::ScaleVertical(8);
    AddRule({kInputId, 0, 5, gap, 0, {}});
    AddRule({kInputId, plat::IDOK, 11, gap, 0, {}});
    SetItemText(kInputId, text);
}

void CUserInputDialog::OnCloseCmd(int32_t id) {
    text = ItemText(kInputId);
    EndWith(id);
}

}  // namespace vuna
