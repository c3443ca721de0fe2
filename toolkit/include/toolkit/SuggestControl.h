#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// One entry of a suggestion list, shared by the popup, the tool bar and the combo boxes.
struct SuggestItem {
    std::u16string text;
    // Icon resource id; -1 for none.
    int32_t image = -1;
    // The popup scrolls the first highlighted entry into view when it opens.
    bool highlighted = false;
};

// What the popup tells its owner: WM_NOTIFY, wParam 0, header code 0.
struct SuggestNotify {
    static constexpr int32_t kChosen = 1;
    static constexpr int32_t kNavigated = 2;

    plat::NotifyHeader header;
    // The entry's text, valid during the call; never null.
    const char16_t* text = u"";
    int64_t index = -1;
    int32_t action = 0;
};

// A popup list that drops down under an input field and offers texts to pick. The owner keeps the
// keyboard focus in its field and drives the popup (SelectNext and the others); the popup holds the
// mouse capture while it is shown, so that a click anywhere else closes it. User-interface thread
// only.
class SuggestControl : public CTreeListView<SuggestControl>, public SingleSelect<SuggestControl> {
public:
    SuggestControl();
    ~SuggestControl() override;

    // "Suggest::selectItem": wParam 1 for a double click, 0 just before a click choice is
    // notified; lParam the related window.
    static plat::MsgId SelectItemMessageId();

    // anchor in screen coordinates. Creates the window on first need (owned by related, which also
    // becomes the owner of the notifications) and places it below the anchor, or above it where the
    // monitor ends.
    void Show(const plat::Rect& anchor, int32_t maxVisible, const std::vector<SuggestItem>& items,
              plat::Hwnd related, bool noActivate, bool showImages);
    // Closes the window and gives the focus back to the related window. Safe from inside one of
    // the popup's own events: the object stays, the window goes once the handler has returned.
    void Close();

    // Moves driven by the owner: never a choice.
    void SelectNext();
    void SelectPrevious();
    void PageDown();
    void PageUp();

    std::u16string GetSelectedText() const;
    int64_t GetSelection() const { return m_selectedLine; }
    const std::vector<SuggestItem>& GetItems() const { return m_items; }
    void SetItems(const std::vector<SuggestItem>& items);
    // Lays out and repaints at once.
    void SetFont(plat::HFont* font);

    // The receiver of the notifications; the related window when none is set.
    void SetOwner(plat::Hwnd owner) { m_owner = owner; }
    plat::Hwnd GetOwner() const { return m_owner; }
    plat::Hwnd GetRelatedWindow() const { return m_relatedWindow; }

    // Cleared by an owner while it handles a choice keeps the popup open.
    void SetCloseAfterChoice(bool close) { m_closeAfterChoice = close; }
    bool GetCloseAfterChoice() const { return m_closeAfterChoice; }
    void SetAutoWidth(bool on) { m_autoWidth = on; }
    void SetKeepOnFocusLoss(bool keep) { m_keepOnFocusLoss = keep; }
    bool IsCapturing() const { return m_capturing; }

    bool OnListEvent(TreeListEvent& event);
    bool HandleListEvent(TreeListEvent& event) { return OnListEvent(event); }
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);

private:
    // A choice of the selected entry (action 1); nothing without a selection.
    void NotifyChoice();
    void Notify(int32_t action);
    // What a click on an entry does: tell the owner, notify, then close unless the owner said no.
    void ChooseAndMaybeClose();
    void SendSelectItem(plat::WParam kind);
    int32_t WidestTextWidth();

    std::vector<SuggestItem> m_items;
    bool m_closeAfterChoice = true;
    bool m_autoWidth = true;
    bool m_armed = true;
    bool m_firstMove = false;
    bool m_keepOnFocusLoss = false;
    bool m_navigating = false;
    bool m_capturing = false;
    bool m_showImages = false;
    // Set once the event being handled has notified a choice, so that one click is one choice.
    bool m_choiceMade = false;
    plat::Rect m_hoverRect;
    plat::Hwnd m_relatedWindow;
    plat::Hwnd m_owner;
    uint32_t m_cellImage = 0;
};

// Opens an input field over a screen rectangle of window: moved there when its window exists,
// else created there as a child of window with the text (row 0, column 0, no editor flags, no
// extra style); then shown. Edit is the program's in-place cell editor or a class shaped like it.
template <class Edit>
void ShowEditField(Edit& edit, const plat::Rect& screenRect, std::u16string_view text, plat::Hwnd window);

// Both corners in window's client coordinates; empty when window is no window.
plat::Rect ScreenRectToClient(plat::Hwnd window, const plat::Rect& screenRect);

template <class Edit>
void ShowEditField(Edit& edit, const plat::Rect& screenRect, std::u16string_view text, plat::Hwnd window) {
    if constexpr (requires { edit.endKey = 0; }) {
        edit.endKey = 0;
    } else {
        edit.m_endKey = 0;
    }
    const plat::Rect r = ScreenRectToClient(window, screenRect);
    if (edit.IsWindow()) {
        plat::MoveWindow(edit.GetHwnd(), r.left, r.top, r.Width(), r.Height(), true);
    } else {
        edit.Create(window, 0, 0, r, 0, text, 0);
    }
    plat::ShowWindow(edit.GetHwnd(), plat::SW_SHOW);
}

}  // namespace vuna
