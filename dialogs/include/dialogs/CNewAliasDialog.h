#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "dialogs/EditDialogBusyHold.h"
#include "dialogs/AliasLists.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The modal dialog "Alias settings (text replacements)": the gallery's alias sets on the left, the
// aliases of the one selected set on the right. Every edit goes straight into the gallery; Cancel
// puts back the clone taken at construction. OK returns the selected set, moved to the top.
class CNewAliasDialog : public CCtlColored<plat::Dialog>,
                        public ResizableDialog::CResizableDialog<CNewAliasDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 335,
        kSetList = 1105,
        kAliasList = 1177,
        kSetBar = 1172,
        kAliasBar = 1173,
        kHelp = 57670,
        kCloseCommand = 3,
    };
    static constexpr char16_t kAliasWidthsKey[] = u"AliasDialog::EntryList";
    static constexpr char16_t kSetWidthsKey[] = u"AliasDialog::AliasList";
    static constexpr char16_t kPlacementName[] = u"AliasDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/86F9EAD292635F4A9820646CEAE43565.html";
    static constexpr char16_t kNewSetName[] = u"New alias setting";
    static constexpr uintptr_t kEditTimer = 1;

    using HelpHandler = std::function<void(std::u16string_view topic)>;
    static void SetHelpHandler(HelpHandler handler);
    static plat::DialogTemplate MakeTemplate();

    struct Options {
        // The editing dialogs' shared flag: waited for at the start, cleared on every way out.
        bool* busyFlag = nullptr;
        // The frame the placement is kept relative to.
        plat::Hwnd mainWindow;
    };

    // aliases: the caller's current set, possibly empty; text: null, empty or an alias to add.
    CNewAliasDialog(CIStoredAliases aliases, const char16_t* text, Options options);
    ~CNewAliasDialog() override;

    // The current set: after OK the selected set (or none), after Cancel none.
    CIStoredAliases m_aliases;

    int32_t Result() const { return m_result; }
    const CIGallery& GalleryCopy() const { return m_galleryCopy; }
    AliasSetList* SetList() const;
    AliasEntryList* AliasList() const;
    ListButtonBar* Bar(int32_t id) const;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void SelectStartLine();
    void OnSetSelectionChanged();
    void OnEditTimer();
    void OnCloseCmd(int32_t id);

    Options m_options;
    std::u16string m_text;
    CIGallery m_galleryCopy;
    bool m_newSetCreated = false;
    bool m_textGiven = false;
    int32_t m_result = 0;
    bool m_closed = false;
    EditDialogBusyHold m_busy;
};

}  // namespace vuna
