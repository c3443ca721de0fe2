/*
 * Provides a child dialog filled by a single rich-text control, described by a template built in
 * code. WM_INITDIALOG sets font, icon and layout rules. Later messages are offered to the layout
 * code first and then to the base class, except OK and Cancel, which end here.
 */
#include "views/CDetailsDialog.h"

#include <memory>

#include "platform/controls/RichTextControl.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {

CDetailsDialog::CDetailsDialog(CFileView* owner) : CCtlColored<plat::Dialog>(Template()), m_owner(owner) {}

plat::DialogTemplate CDetailsDialog::Template() {
    plat::DialogTemplate t;
    t.style = plat::WS_CHILD | plat::WS_CLIPCHILDREN;
    // The same size as the text item below, so the control covers the dialog before any layout
    // rule has run.
    t.rect = {0, 0, 340, 168};
    t.pointSize = 10;
    plat::DialogItem text;
    text.className = u"RichEdit20W";
    text.id = kDetailsText;
    text.style = plat::WS_TABSTOP | plat::WS_VSCROLL;
    text.rect = {0, 0, 340, 168};
    text.make = [] { return std::make_unique<plat::RichTextControl>(); };
    t.items.push_back(std::move(text));
    return t;
}

plat::Hwnd CDetailsDialog::DetailsText() const { return plat::GetDlgItem(GetHwnd(), kDetailsText); }

void CDetailsDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont()) {
        plat::SetFont(DetailsText(), *font, false);
    }
    // Loaded once and shared by every instance, so the small-icon size is the one in force when
    // the first dialog was initialised.
    static const plat::HIcon icon =
        plat::IconStore::Load(kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_SMALL, plat::LParam(icon.ToLResult()));
    // The text always fills the pane.
    AddRules({{kDetailsText, 0, 2, 0, 0, {}},
              {kDetailsText, 0, 5, 0, 0, {}},
              {kDetailsText, 0, 8, 0, 0, {}},
              {kDetailsText, 0, 12, 0, 0, {}}});
    InitializeLayout();
    ApplyLayout();
}

bool CDetailsDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using Base = CCtlColored<plat::Dialog>;
    // Other map ids are meant for the base class alone; none of the handling below may see them.
    if (mapId != 0) {
        return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        // By the WM_INITDIALOG convention a non-zero result leaves the choice of the first focus
        // to the dialog code.
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const int32_t id = int32_t(plat::LoWord(wParam));
        if (id == plat::IDOK || id == plat::IDCANCEL) {
            // Enter and Escape in the pane close neither it nor the view.
            result = 0;
            return true;
        }
    }
    // Only hides the tip and does not return, so the layout code and the base class still get the
    // move.
    if (msg == plat::WM_MOVE) {
        HideTitleTip();
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) {
        return true;
    }
    return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
