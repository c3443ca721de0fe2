#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// What the small tool dialogs share: the program icon and the dialog font, the layout engine, the
// dark-mode colours, the title tip hidden on a move, and a placement kept under one name relative
// to the main window. OK and Cancel go to OnCloseCmd; a dialog ends itself there.
class CToolDialog : public CCtlColored<plat::Dialog>,
                    public ResizableDialog::CResizableDialog<CToolDialog, 0> {
public:
    // Without a placement name the dialog opens centred on its owner and keeps no placement.
    CToolDialog(plat::DialogTemplate dialogTemplate, std::u16string placementName);
    ~CToolDialog() override;

    // The main window the placement is kept relative to; the owner when not set.
    plat::Hwnd mainWindow;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    // The template each starts from: a pop-up with caption and system menu (and extraStyle), in
    // "Segoe UI" 9 pt, width x height dialog units.
    static plat::DialogTemplate BaseTemplate(std::u16string title, uint32_t extraStyle, int32_t width,
                                             int32_t height);
    // The application configuration's recent settings; empty without a configuration.
    static CIRecentSettings RecentSettings();

    // Icon, font; then the dialog's own rules and content (OnInit); then the layout and the
    // stored placement.
    virtual void OnInit() = 0;
    virtual void OnCloseCmd(int32_t id) = 0;
    // Commands other than OK and Cancel; true when handled.
    virtual bool OnCommand(int32_t id, uint16_t code) {
        (void)id, (void)code;
        return false;
    }
    // The dialog's other messages before the common handling; true when answered.
    virtual bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) {
        (void)msg, (void)wParam, (void)lParam, (void)result;
        return false;
    }
    // Stores the placement and ends the dialog with id.
    void EndWith(int32_t id);
    void CenterOnOwner();
    plat::Hwnd PlacementMain() const;
    // The text of an item, and a text set into it.
    std::u16string ItemText(int32_t id) const;
    void SetItemText(int32_t id, const std::u16string& text) const;

private:
    std::u16string m_placementName;
};

}  // namespace vuna
