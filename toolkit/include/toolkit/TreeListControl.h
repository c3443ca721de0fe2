#pragma once

#include <concepts>
#include <cstdint>

#include "platform/MessageParams.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {

// The owner-drawn list and tree window. A list class T derives from CTreeListView<T> (which
// derives from this) and supplies its hooks, bound here at compile time:
//   bool HandleListEvent(TreeListEvent& event);  - optional; without it every event answers true
//   bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
//   void ResizeDraggedColumn(int32_t column, int32_t width, bool start);  - optional; a header
//       drag step, which must end with ColumnWidthsChanged; without it SetColumnWidth
// Everything that does not depend on T lives in TreeListControlCore.
template <class T>
class CTreeListControl : public TreeListControlCore {
public:
    // Saves the handled flag, runs the control's map and puts the flag back.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        const bool saved = IsMsgHandled();
        SetRegisteredMessages(InvalidateLineMessageId(), EditItemMessageId());
        const bool handled = HandleMessage(hwnd, msg, wParam, lParam, result, mapId);
        SetMsgHandled(saved);
        return handled;
    }

    // The list class's answer, with the current-line rule applied afterwards; the hook is called
    // directly here, so that small handlers inline.
    bool DispatchEvent(TreeListEvent& event) {
        const bool answer = HandleListEventHook(*this, event);
        TakeCurrentLine(event);
        return answer;
    }

    // This instance's copies of the registered ids; every instance has the same values.
    static plat::MsgId InvalidateLineMessageId() {
        static const plat::MsgId id = RegisterInvalidateLineMessage();
        return id;
    }
    static plat::MsgId EditItemMessageId() {
        static const plat::MsgId id = RegisterEditItemMessage();
        return id;
    }

protected:
    CTreeListControl() { BindHooks({&HandleListEventHook, &GetCellInfoHook, &ResizeColumnHook}); }
    ~CTreeListControl() override { UnbindHooks(); }

private:
    static T& List(TreeListControlCore& control) {
        return static_cast<T&>(static_cast<CTreeListControl&>(control));
    }

    static bool HandleListEventHook(TreeListControlCore& control, TreeListEvent& event) {
        T& list = List(control);
        if constexpr (requires {
                          { list.HandleListEvent(event) } -> std::convertible_to<bool>;
                      }) {
            return list.HandleListEvent(event);
        } else {
            return true;
        }
    }

    static bool GetCellInfoHook(TreeListControlCore& control, int64_t line, int32_t column, int32_t columnId,
                                TreeListCellInfo& cell) {
        T& list = List(control);
        if constexpr (requires {
                          { list.GetCellInfo(line, column, columnId, cell) } -> std::convertible_to<bool>;
                      }) {
            return list.GetCellInfo(line, column, columnId, cell);
        } else {
            return false;
        }
    }

    static void ResizeColumnHook(TreeListControlCore& control, int32_t column, int32_t width, bool start) {
        T& list = List(control);
        if constexpr (requires { list.ResizeDraggedColumn(column, width, start); }) {
            list.ResizeDraggedColumn(column, width, start);
        } else {
            control.SetColumnWidth(column, width);
        }
    }
};

}  // namespace vuna
