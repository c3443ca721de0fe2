#pragma once

#include <string>

#include "platform/windows/Dialog.h"

namespace vuna {

// A message in a read-only rich-text field with an OK button: the notes shown after an update.
class CMessageDialog : public plat::Dialog {
public:
    static constexpr int32_t kTextId = 1000;

    CMessageDialog(std::u16string title, std::u16string text);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    std::u16string m_text;
};

}  // namespace vuna
