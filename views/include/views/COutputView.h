#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/TreeListHelpers.h"
#include "toolkit/TreeListView.h"
#include "views/FrameNotification.h"
#include "views/PaneColorSet.h"
#include "views/PaneOutput.h"
#include "views/PaneSizes.h"
#include "views/TreeListSelectionHandler.h"
#include "views/ViewMessages.h"

namespace vuna {

// Registered messages of the output panes, each registered once per process on first use.
plat::MsgId OutputViewActivateMessageId();  // "COutputView::Activate", lParam the pane's window
plat::MsgId LocateViewFromIdMessageId();    // "CLogView::LocateViewFromID", lParam a LocateViewRecord*

// What "CLogView::LocateViewFromID" points to: the id text of a view; the receiver fills in the
// view's window when it has such a view.
struct LocateViewRecord {
    std::u16string id;
    plat::Hwnd window;
};

// What "SimpleTabControl::ContextMenuMessage" from a pane points to, laid out as the tab strips'
// record: the point on the screen, then the pane's window.
struct PaneContextRecord {
    plat::Point screenPoint;
    plat::Hwnd window;
};

// The outermost ancestor of window (the main frame for a docked pane); window itself without one.
plat::Hwnd TopLevelAncestor(plat::Hwnd window);
// The log-window font of the configuration, or the appearance manager's default font.
plat::HFont* ConfiguredPaneFont();
// The appearance manager's default font, which pane headers use.
plat::HFont* PaneHeaderFont();
// Keeps a brush and a pen of colour in pair; a colour equal to the cached one keeps both.
void SetCachedColour(GdiObjectPair& pair, plat::ColorRef colour);
// Asks the main frame for the pane's context menu at the cursor.
void RequestPaneContextMenu(plat::Hwnd pane);

// The layer that makes a tree-list with line selection an output pane of the main window: its
// creation, the pane commands, focus, settings changes, clipboard copy and Ctrl+wheel. T supplies
//   void OnPaneCommand(int32_t code);        - the codes 0 to 6
//   void OnClipboardCopy(plat::WParam bits);
//   void OnPaneCreated();                    - its columns, once the list exists
//   void OnPaneSettingsChanged();            - after the settings were applied again
template <class T>
class COutputView : public CTreeListView<T>, public TreeListSelectionHandler<T> {
    using Base = CTreeListView<T>;

public:
    // The width of a pane's last column: lines are never cut.
    static constexpr int32_t kLastColumnWidth = 10000;
    static constexpr uint32_t kPaneStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN;

    // A pane window in parent, titled text until creation gives it the pane's name.
    plat::Hwnd Create(plat::Hwnd parent, std::u16string_view text, uint32_t style = kPaneStyle) {
        return TreeListControlCore::Create(parent, {0, 0, 100, 100}, text, style);
    }

    const std::u16string& Name() const { return this->m_caption; }
    const PaneColorSet& Colors() const { return m_colors; }
    // The brush of the list background and the one of the selection colour.
    const GdiObjectPair& BackgroundObjects() const { return this->m_backgroundBrush; }
    const GdiObjectPair& SelectionObjects() const { return this->m_extraBrushes; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId == 0) {
            if (msg == plat::WM_COMMAND && lParam == 0) {
                if (AnswerPaneCommand(int32_t(plat::LoWord(uintptr_t(wParam))), result)) {
                    return true;
                }
            } else if (msg == plat::WM_SETFOCUS) {
                const plat::Hwnd top = TopLevelAncestor(hwnd);
                if (top && top != hwnd) {
                    plat::SendMessage(top, OutputViewActivateMessageId(), 0, hwnd.ToLParam());
                }
            } else if (msg == UpdateViewSettingsMessageId()) {
                ApplyPaneSettings();
                List().OnPaneSettingsChanged();
                result = 1;
                return true;
            } else if (msg == plat::WM_GETDLGCODE) {
                result = TreeListControlCore::kDialogCode;
                return true;
            }
        }
        const bool handled = Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        if (mapId != 0) {
            return handled;
        }
        if (msg == plat::WM_CREATE) {
            ApplyPaneSettings();
            List().OnPaneCreated();
            return handled;
        }
        if (handled) {
            return true;
        }
        if (msg == ClipboardCopyMessageId()) {
            List().OnClipboardCopy(wParam);
            result = 0;
            return true;
        }
        if (msg == plat::WM_MOUSEWHEEL && (plat::GetKeyState(plat::VK_CONTROL) < 0) &&
            !(plat::GetKeyState(plat::VK_SHIFT) < 0) && !(plat::GetKeyState(plat::VK_MENU) < 0)) {
            NotifyMainFrame(int16_t(plat::HiWord(uintptr_t(wParam))) > 0 ? -2196 : -2195, hwnd);
            result = 0;
            return true;
        }
        return false;
    }

protected:
    explicit COutputView(std::u16string name) {
        this->m_caption = std::move(name);
        // Rows are runs of text in the colours the cells give.
        this->m_simpleTextRows = true;
        this->m_themeCellColours = false;
    }

    T& List() { return static_cast<T&>(*this); }

    // Sizes for the screen DPI, colours, the last column's width and the font, from the settings.
    void ApplyPaneSettings() {
        ScalePaneSizesForDpi(this->m_layout);
        m_colors = ReadPaneColorSet();
        SetCachedColour(this->m_backgroundBrush, m_colors.standardBg);
        SetCachedColour(this->m_extraBrushes, m_colors.selectedBg);
        if (!this->m_layout.columns.empty()) {
            this->SetColumnWidth(int32_t(this->m_layout.columns.size()) - 1, kLastColumnWidth);
        }
        // Fonts of an earlier DPI are gone: the header takes the current default one.
        this->m_headerFont = PaneHeaderFont();
        this->ApplyFont(ConfiguredPaneFont());
        this->UpdateLayout(-1, false);
        this->InvalidateAll();
    }

    // The line count of the list follows the content.
    void SyncLineCount(int64_t count) { this->SetLineCount(count); }

    PaneColorSet m_colors;

private:
    bool AnswerPaneCommand(int32_t code, plat::LResult& result) {
        const int64_t count = this->m_layout.lineCount;
        switch (code) {
            case ePaneClear:
            case ePaneCopyAll:
            case ePaneCopySelected:
            case ePaneCopySelectedContent:
            case ePaneCopySelectedNoOwner:
            case ePaneSaveAll:
            case ePaneSaveSelected:
                List().OnPaneCommand(code);
                result = 0;
                return true;
            case ePaneQueryHasSelection:
                result = this->HasSelection() ? 1 : 0;
                return true;
            case ePaneQueryContentCopy:
                result = 0;
                return true;
            case ePaneQueryEmpty:
                result = count <= 0 ? 1 : 0;
                return true;
            case ePaneQueryHasLines:
                result = count != 0 ? 1 : 0;
                return true;
            default:
                return false;
        }
    }
};

}  // namespace vuna
