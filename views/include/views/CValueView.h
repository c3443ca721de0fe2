#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/COutputView.h"
#include "views/ValueItem.h"

namespace vuna {

class CLargeFileView;

// The values pane: the values macros attached to the active log view, name and value in two
// columns. A click on an entry that names a line of the log view makes it the view's current
// line. User-interface thread only.
class CValueView : public COutputView<CValueView> {
public:
    static constexpr int32_t kNameColumnWidth = 250;
    static constexpr int32_t kValueColumnWidth = 300;
    // The icons of the value kinds: error, warning and any other marked kind.
    static constexpr uint32_t kIconError = 10256;
    static constexpr uint32_t kIconWarning = 10260;
    static constexpr uint32_t kIconOther = 10055;

    CValueView();
    ~CValueView() override;

    // The view whose values are shown, with its value root; without a root the pane's own empty
    // root is shown. The list is refreshed.
    void AttachView(CLargeFileView* view, std::shared_ptr<ValueItem> root = {});
    // As AttachView, but a view equal to the current one changes nothing.
    void SetView(CLargeFileView* view, std::shared_ptr<ValueItem> root = {});
    CLargeFileView* AttachedView() const { return m_view; }
    const std::shared_ptr<ValueItem>& ShownRoot() const { return m_root; }
    // The entries changed: the line count follows the root's children.
    void Refresh();

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    void OnPaneCommand(int32_t) {}
    void OnClipboardCopy(plat::WParam) {}
    void OnPaneCreated();
    void OnPaneSettingsChanged();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // Column 0 the widest name, column 1 the rest of the client width.
    void FitColumns();
    const ValueItem* Entry(int64_t line) const;

    CLargeFileView* m_view = nullptr;
    plat::Hwnd m_viewWindow;
    std::shared_ptr<ValueItem> m_ownRoot;
    std::shared_ptr<ValueItem> m_root;
    // The one image slot the value cells hand out.
    uint32_t m_image = 0;
};

}  // namespace vuna
