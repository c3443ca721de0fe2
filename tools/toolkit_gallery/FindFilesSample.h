#pragma once

#include <string>
#include <vector>

#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/FindFilesLayout.h"
#include "toolkit/ResizableDialog.h"

namespace vuna::gallery {

// A dialog laid out as the find-in-files dialog: the layout starts at the design size (pixels at
// 96 DPI), which is also its smallest, and follows every later size; the splitters can be dragged.
class FindFilesSample : public CCtlColored<plat::Dialog>,
                        public ResizableDialog::CResizableDialog<FindFilesSample, 0> {
public:
    explicit FindFilesSample(plat::Size design);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The layout items in id order.
    static std::vector<int32_t> LayoutItems();
    // In the dialog's client coordinates.
    plat::Rect ItemRect(int32_t id) const;
    void SetClientSize(int32_t width, int32_t height) const;

    FindFilesLayout layout;

private:
    static plat::DialogTemplate MakeTemplate();
    void OnInitDialog();

    plat::Size m_design;
};

}  // namespace vuna::gallery
