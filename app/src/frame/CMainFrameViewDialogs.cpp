// View > Aliases... and the views' alias dialog.

#include <utility>

#include "app/frame/CMainFrame.h"
#include "dialogs/CNewAliasDialog.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

CMainFrame::AliasDialogRunner& RunnerSlot() {
    static CMainFrame::AliasDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetAliasDialogRunner(AliasDialogRunner runner) { RunnerSlot() = std::move(runner); }

CIStoredAliases CMainFrame::EditAliases(const CIStoredAliases& aliases) { return EditAliases(aliases, {}); }

CIStoredAliases CMainFrame::EditAliases(const CIStoredAliases& aliases, const std::u16string& text) {
    CNewAliasDialog::SetHelpHandler([this](std::u16string_view topic) { ShowHelpTopic(topic); });
    CNewAliasDialog dialog(aliases, text.empty() ? nullptr : text.c_str(), {EditDialogBusyFlag(), GetHwnd()});
    const intptr_t result = RunnerSlot() ? RunnerSlot()(dialog, GetHwnd()) : dialog.DoModal(GetHwnd());
    return result == plat::IDOK ? dialog.m_aliases : CIStoredAliases();
}

plat::LResult CMainFrame::OnAliases(MapCall&) {
    const plat::Hwnd focus = plat::GetFocus();
    CFileView* fileView = GetActiveView(false);
    if (CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr) {
        // From the tab menu the view's quick-highlight text becomes a new alias.
        const CIStoredAliases edited = EditAliases(
            view->GetAliasSet(), m_aliasesFromTab ? view->GetQuickHighlightString() : std::u16string());
        if (edited.get()) view->SetAliasSet(edited);
    } else {
        EditAliases({}, {});
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
    return 0;
}

}  // namespace vuna
