#pragma once

#include <cstdint>

#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CFileView;

// The details pane of an event-log view: a child dialog filled by one read-only rich text, in
// which the log view shows the message of the record on its current line. Enter and Escape in the
// pane close nothing.
class CDetailsDialog : public CCtlColored<plat::Dialog>,
                       public ResizableDialog::CResizableDialog<CDetailsDialog, 0> {
public:
    static constexpr int32_t kTemplateId = 318;
    static constexpr int32_t kDetailsText = 1037;
    static constexpr uint32_t kProgramIcon = 128;

    explicit CDetailsDialog(CFileView* owner);
    // The template: no caption, 340 x 168 dialog units, a child that clips its children, the rich
    // text covering it.
    static plat::DialogTemplate Template();

    CFileView* Owner() const { return m_owner; }
    plat::Hwnd DetailsText() const;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();

    CFileView* m_owner;
};

}  // namespace vuna
