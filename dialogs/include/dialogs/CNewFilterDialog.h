#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "dialogs/EditDialogBusyHold.h"
#include "dialogs/ContentFilterEntryList.h"
#include "dialogs/ContentFilterGalleryList.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// The modal dialog "Content filter": the gallery's stored content filters on the left, the entries
// of the one selected filter on the right. Every edit goes straight into the gallery; Cancel puts
// back the clone taken at construction. OK returns the selected filter (moved to the top of the
// gallery), "Save (no apply)" keeps the changes and returns none.
class CNewFilterDialog : public CCtlColored<plat::Dialog>,
                         public ResizableDialog::CResizableDialog<CNewFilterDialog, 0> {
public:
    enum : int32_t {
        kTemplateId = 333,
        kGalleryList = 1105,
        kEntryList = 1104,
        kGalleryBar = 1171,
        kEntryBar = 1170,
        kSaveNoApply = 3,
        kHelp = 57670,
    };
    static constexpr char16_t kEntryWidthsKey[] = u"FilterDialog::List";
    static constexpr char16_t kGalleryWidthsKey[] = u"FilterDialog::FilterList";
    static constexpr char16_t kPlacementName[] = u"FilterDialog";
    static constexpr char16_t kHelpTopic[] = u"::/Files/AEF9BF3E6781C54E9E6A80B0A6ED3C90.html";
    static constexpr char16_t kNewFilterName[] = u"New filter";

    using HelpHandler = std::function<void(std::u16string_view topic)>;
    static void SetHelpHandler(HelpHandler handler);

    static plat::DialogTemplate MakeTemplate();

    struct Options {
        // The editing dialogs' shared flag: waited for at the start, cleared on every way out.
        bool* busyFlag = nullptr;
        // The frame the placement is kept relative to.
        plat::Hwnd mainWindow;
        // "/Screenshot": an example filter is shown.
        bool screenshot = false;
    };

    // filter is the caller's handle; with no filter and a text it is set to the "New filter"
    // created for the text.
    CNewFilterDialog(CIStoredContentFilter& filter, std::u16string_view text, Options options);
    ~CNewFilterDialog() override;

    // The button that ended the dialog: 1, 2 or 3; 0 while it runs.
    int32_t Result() const { return m_result; }
    // After OK: the filter to apply, possibly empty.
    const CIStoredContentFilter& ResultFilter() const { return m_resultFilter; }
    const CIGallery& GalleryBackup() const { return m_backup; }

    ContentFilterEntryList* EntryList() const;
    ContentFilterGalleryList* GalleryList() const;
    ListButtonBar* Bar(int32_t id) const;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void SelectStartLine();
    void AddLayoutRules();
    void OnCloseCmd(int32_t id);
    void OnGallerySelectionChanged();
    void ShowHelp();

    Options m_options;
    CIGallery m_backup;
    CIStoredContentFilter m_resultFilter;
    CIStoredContentFilter m_exampleFilter;
    std::u16string m_entryText;
    int32_t m_result = 0;
    bool m_closed = false;
    EditDialogBusyHold m_busy;
};

}  // namespace vuna
