#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "config/ConfigWrappers.h"
#include "dialogs/EditDialogBusyHold.h"
#include "dialogs/EditDialogHost.h"
#include "dialogs/HighlightEntryList.h"
#include "dialogs/HighlightGalleryList.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The modal dialog "Highlight settings": the gallery's highlight filters on the left, the rules of
// the one selected filter on the right. Every edit goes straight into the live gallery, and the
// views hear of each changed filter within a second; Apply hands the selected filter to the
// notify window, OK returns it (moved to the top), Cancel puts back the gallery as it was when the
// dialog started.
class CNewHighlightDialog : public CCtlColored<plat::Dialog>,
                            public ResizableDialog::CResizableDialog<CNewHighlightDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 334,
        kGalleryList = 1105,
        kEntryList = 1174,
        kGalleryBar = 1175,
        kEntryBar = 1176,
        kHelp = 57670,
        kApply = 57671,
    };
    // Timer 0 opens the name editor of a filter made for a text; timer 1 looks for changes.
    static constexpr uintptr_t kNameEditorTimer = 0;
    static constexpr uint32_t kNameEditorDelayMs = 100;
    static constexpr uintptr_t kChangeTimer = 1;
    static constexpr uint32_t kChangeIntervalMs = 1000;
    static constexpr char16_t kEntryWidthsKey[] = u"HighlightDialog::EntryList";
    static constexpr char16_t kGalleryWidthsKey[] = u"HighlightDialog::HighlightList";
    static constexpr char16_t kPlacementName[] = u"HighlightDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/C47AF48F0EFA0D4593B068ADE7637699.html";
    static constexpr char16_t kNewFilterName[] = u"New highlight setting";

    static plat::DialogTemplate MakeTemplate();

    // text: null, a text, or a string-resource id up to 0xFFFF in place of the pointer. notify
    // receives "CNewHighlightDialog::Apply"; may be null.
    CNewHighlightDialog(CIStoredHighlightFilter filter, const char16_t* text, plat::Hwnd notify,
                        EditDialogHost* host);
    ~CNewHighlightDialog() override;

    // After OK, and during "CNewHighlightDialog::Apply": the chosen filter, possibly empty.
    const CIStoredHighlightFilter& ResultFilter() const { return m_resultFilter; }
    const std::u16string& InitialText() const { return m_initialText; }

    HighlightEntryList* EntryList() const;
    HighlightGalleryList* GalleryList() const;
    ListButtonBar* Bar(int32_t id) const;

    // Tells the views of every filter whose fingerprint changed since it was last seen.
    void CheckHighlightChanges();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void SelectStartLine();
    void AddLayoutRules();
    void OnListSelectionChanged(plat::Hwnd list);
    void OnApply();
    void OnTimer(uintptr_t id);
    void OnCloseCmd(int32_t id);

    EditDialogHost* m_host;
    CIStoredHighlightFilter m_resultFilter;
    std::map<std::u16string, std::u16string> m_filterStates;
    bool m_newFilter = false;
    std::u16string m_initialText;
    plat::Hwnd m_notifyWindow;
    CIGallery m_snapshot;
    bool m_closed = false;
    EditDialogBusyHold m_busy;
};

}  // namespace vuna
