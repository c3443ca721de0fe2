#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/CWindowList.h"
#include "dialogs/WindowListHost.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"

namespace vuna {

// The modeless "Windows" dialog: every open view by its path, sorted without regard to case.
// Selecting one line brings its view to the front at once; OK or a double click activates it and
// closes; "&Close", "Close &others" and "Close a&ll" close the selected views, all others, or all.
// The dialog deletes itself when its window is gone.
class CWindowListDialog : public CCtlColored<plat::Dialog> {
public:
    static constexpr int32_t kTemplateId = 209;
    static constexpr int32_t kListId = 1032;
    static constexpr int32_t kCloseId = 1031;
    static constexpr int32_t kCloseOthersId = 1033;
    static constexpr int32_t kCloseAllId = 1030;
    static constexpr int32_t kHelpId = 57670;
    static constexpr char16_t kColumnKey[] = u"WindowListDialog::List";
    static constexpr char16_t kPlacementName[] = u"WindowDialog";

    static plat::DialogTemplate MakeTemplate();

    explicit CWindowListDialog(WindowListHost& host);
    ~CWindowListDialog() override;

    // The frame opened or closed a view: the lines follow (the selected line numbers stay).
    void UpdateViewList();
    void SortViews();
    CWindowList* List() const;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
    void OnFinalMessage(plat::Hwnd hwnd) override;

private:
    void OnInitDialog();
    void OnCloseCmd(int32_t id);
    void OnCloseViews(int32_t id);
    void CloseSelected();
    void CloseOthers();
    void CloseAll();
    // The line becomes the only selected one, scrolled into view; its view is activated.
    void SelectLineAlone(int64_t line);
    void ActivateSingleSelection();
    void Layout();
    void PlaceDialog();
    void CloseSequence();

    WindowListHost& m_host;
    std::vector<CFileView*> m_initialViews;
    bool m_closed = false;
};

}  // namespace vuna
