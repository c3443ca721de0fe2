#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The go-to dialog: the user types a line number, a byte offset or a time of day. The dialog
// reads the text both as a number and as a time and leaves the meaning to its caller, which
// sets the caption and the label before it runs the dialog and reads the results after.
class CGotoDialog : public CCtlColored<plat::Dialog>,
                    public ResizableDialog::CResizableDialog<CGotoDialog, 0> {
public:
    enum : int32_t { kLabel = 1028, kEdit = 1006, kOk = 1, kCancel = 2 };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kPlacementName[] = u"GotoDialog";

    CGotoDialog();
    ~CGotoDialog() override;

    // Dialog resource 202: "Goto line / position", 332 x 108 dialog units, resizable.
    static plat::DialogTemplate MakeTemplate();

    // The text as a number: hexadecimal after "$", "0x" or "0X" or when it holds a letter a-f,
    // else decimal, up to the first character that is no digit; saturates at the largest value.
    static uint64_t ParseNumber(std::u16string_view text);
    // The value of the first of the clock patterns whose stamp begins at the text's first
    // character, in microseconds; -1 when none does.
    static int64_t ParseTime(std::u16string_view text);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    void OnInitDialog();
    void OnCloseCmd(int32_t id);

    plat::Hwnd m_edit;
    uint64_t m_number = 0;
    int64_t m_time = 0;
    std::u16string m_title = u"Goto line";
    std::u16string m_label = u"Line number:";
    std::u16string m_text;

private:
    void ApplyPlacement();
};

}  // namespace vuna
