#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CToolDialog.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace vuna {

// The read-only edit of the shortcut dialog: its key-downs go to the dialog, so the caret never
// moves; system keys (Alt without Ctrl, F10) and characters stay the edit's.
class CKeyEdit {
public:
    CKeyEdit() = default;
    CKeyEdit(const CKeyEdit&) = delete;
    CKeyEdit& operator=(const CKeyEdit&) = delete;
    ~CKeyEdit();

    bool SubclassWindow(plat::Hwnd edit);
    plat::Hwnd GetHwnd() const { return m_hwnd; }

private:
    static plat::LResult Proc(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              uintptr_t id, uintptr_t refData);
    plat::Hwnd m_hwnd;
};

// "Enter macro shortcut key": the key combination pressed while it is open, as
// FormatKeyCombination names it. OK and Cancel both leave the edit's text in keyText; the owner
// uses it after OK only.
class CShortCutKeyDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 281;
    static constexpr int32_t kKeyEditId = 1135;
    static plat::DialogTemplate MakeTemplate();

    CShortCutKeyDialog();

    bool ctrlDown = false;
    bool altDown = false;
    bool shiftDown = false;
    std::u16string keyText;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) override;

private:
    void OnKeyDown(uint32_t virtualKey);

    CKeyEdit m_keyEdit;
};

}  // namespace vuna
