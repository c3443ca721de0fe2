#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/windows/ClassRegistry.h"
#include "platform/core/Messages.h"
#include "toolkit/TreeListControl.h"

namespace vuna {

// The view layer of a tree-list: the window caption, creation and the dialog code. Output panes
// put their own layer between this one and the list class; each layer answers its messages and
// chains to the one below.
template <class T>
class CTreeListView : public CTreeListControl<T> {
    using Control = CTreeListControl<T>;

public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId == 0) {
            if (msg == plat::WM_GETDLGCODE) {
                result = TreeListControlCore::kDialogCode;
                return true;
            }
            if (msg == plat::WM_CREATE) {
                this->OnViewCreate(m_caption);
                // The default procedure's answer replaces this one: creation goes on.
                result = 1;
            }
        }
        return Control::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    void SetFont(plat::HFont* font) { this->ApplyFont(font); }

    // A T for a dialog template to create (DialogItem::make): it gets a border when the template
    // gives it none.
    static std::unique_ptr<plat::Window> MakeDialogControl() {
        auto list = std::make_unique<T>();
        list->SetAddBorder(true);
        return list;
    }
    // Registers T under name, so that a dialog template that names that class makes one with
    // MakeDialogControl. False when the name is taken.
    static bool RegisterDialogClass(std::u16string_view name) {
        return plat::ClassRegistry::Register(name, &MakeDialogControl);
    }

protected:
    CTreeListView() = default;

    std::u16string m_caption;
};

}  // namespace vuna
