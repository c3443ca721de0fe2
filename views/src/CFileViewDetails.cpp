// The lower pane of an event-log view: the details dialog above the (hidden) find-match pane.
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "views/CDetailsDialog.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"
#include "views/CLargeFileView.h"
#include "views/CSimpleSplitView.h"

namespace vuna {

bool CFileView::CreateDetailsPanes(int32_t proportional) {
    if (!m_detailsSplit->Create(GetHwnd(), {0, 0, 0, 0})) {
        return false;
    }
    const plat::Hwnd split = m_detailsSplit->GetHwnd();
    const plat::Hwnd dialog = m_detailsDialog->Create(split);
    if (!m_findMatchView->Create(split)) {
        return false;
    }
    m_detailsSplit->SetSplitterPanes(dialog, m_findMatchView->GetHwnd(), false);
    m_detailsSplit->SetSinglePaneMode(CSimpleSplitView::SPLIT_PANE_TOP);
    if (dialog) {
        plat::ShowWindow(dialog, plat::SW_SHOW);
        plat::SetWindowText(dialog, u"Details dialog");
        m_logView->SetDetailsEdit(m_detailsDialog->DetailsText());
    }
    m_detailsSplit->SetProportionalPos(proportional);
    return true;
}

}  // namespace vuna
