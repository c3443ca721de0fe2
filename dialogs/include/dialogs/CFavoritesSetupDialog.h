#pragma once

#include <cstdint>

#include "config/ConfigWrappers.h"
#include "dialogs/FavoriteEntryList.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The modal dialog "Favorite set definition": edits one favourite set in place. The entry list
// changes the set at once; the name, check boxes and arrangement go in on OK. Cancel puts back
// the clone taken at construction. Entries left without a pattern go on either button.
class CFavoritesSetupDialog : public CCtlColored<plat::Dialog>,
                              public ResizableDialog::CResizableDialog<CFavoritesSetupDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 10357,
        kCloseOpenedFiles = 1033,
        kAllowPatterns = 1065,
        kAddToMenu = 1066,
        kNameEdit = 1072,
        kArrangeCombo = 1110,
        kEntryList = 1164,
        kNameLabel = 1167,
        kArrangeLabel = 1168,
        kButtonBar = 1178,
        kHelp = 57670,
    };
    static constexpr char16_t kPlacementName[] = u"FavoritesSetupDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/3F66B6E70FB51C4AA7DDBDCD85D37D0E.html";

    // The arrangement combo's texts in index order, and the ArrangeMode value of each index.
    static constexpr const char16_t* kArrangeTexts[] = {
        u"All in a single tab",       u"Grid",
        u"Horizontal tiles",          u"Vertical tiles",
        u"One left - others as grid", u"One left - others in single tab",
        u"One top - others as grid",  u"One top - others in single tab",
    };
    static constexpr int32_t kArrangeValues[] = {1, 0, 3, 2, 4, 6, 5, 7};

    static plat::DialogTemplate MakeTemplate();

    // mainWindow: the frame the placement is kept relative to.
    explicit CFavoritesSetupDialog(CIFavoriteSet set, plat::Hwnd mainWindow = {});
    ~CFavoritesSetupDialog() override;

    // The modal run; IDCANCEL at once, without a window, for an empty set.
    intptr_t Run(plat::Hwnd owner);

    FavoriteEntryList* EntryList() const;
    ListButtonBar* Bar() const;
    const CIFavoriteSet& Backup() const { return m_backup; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void ExchangeData(bool save);
    void OnCloseCmd(int32_t id);
    void EnableArrangeCombo();

    CIFavoriteSet m_set;
    CIFavoriteSet m_backup;
    plat::Hwnd m_mainWindow;
    bool m_closed = false;
};

}  // namespace vuna
