#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "dialogs/CFileGroupEntryList.h"
#include "dialogs/CFileGroupList.h"
#include "dialogs/CMatchingFileList.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// "File group settings": the defined groups, the entries of the current group, the files it
// selects today and its options. Every change goes to the live configuration at once; OK, Cancel
// and "&Open" all keep it.
class CFileGroupDialog : public CCtlColored<plat::Dialog>,
                         public ResizableDialog::CResizableDialog<CFileGroupDialog, 0> {
public:
    using EntryList = CFileGroupEntryList<CIFileGroup>;
    using MatchList = CMatchingFileList<CIFileGroup>;

    enum : int32_t {
        kTemplateId = 321,
        kGroupsLabelId = 1026,
        kGroupListId = 1088,
        kAddGroupId = 57672,
        kDeleteGroupId = 57673,
        kSeparatorId = 1089,
        kFilesLabelId = 1027,
        kEntryListId = 1079,
        kAddFileId = 57674,
        kRemoveFileId = 1087,
        kCloseFilesId = 1065,
        kBrowseSampleId = 1066,
        kMergeFilesId = 1067,
        kAutoDeleteId = 1068,
        kTargetLabelId = 1091,
        kTargetFileId = 1073,
        kOpenId = 57675,
        kHelpId = 57670,
        kMatchListId = 1058,
        kMatchesLabelId = 1028,
        kMergeTimeStampsId = 1069,
        // Layout rectangles that are no windows: numbered from 0x80000000 up, clear of the ids.
        kOptionBandId = INT32_MIN,
        kOptionRow1Id = INT32_MIN + 1,
        kOptionRow2Id = INT32_MIN + 2,
    };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr int32_t kTipIcon = 10260;
    static constexpr char16_t kPlacementName[] = u"FileGroupDialog";
    static constexpr char16_t kListKey[] = u"FileGroupDialog::List";
    static constexpr char16_t kEntryListKey[] = u"FileGroupDialog::ContentList";
    static constexpr char16_t kMatchListKey[] = u"FileGroupDialog::MatchList";
    static constexpr char16_t kHelpTopic[] = u"::/Files/5A7E086C37E96D4CBA352399CCF0E452.html";
    static constexpr char16_t kNoTargetTitle[] = u"No target file defined";
    static constexpr char16_t kNoTargetText[] =
        u"For merging files a target output file must be defined!\r\nE.g. %tmp%\\${MM}_${DD}_output.txt";
    static constexpr char16_t kInvalidOffsetsTitle[] = u"Invalid offsets";
    static constexpr char16_t kInvalidOffsetsText[] = u"Start offset must be less or equal to end offset!";

    // groups: the configuration's collection, edited in place.
    explicit CFileGroupDialog(CIFileGroups groups);
    ~CFileGroupDialog() override;

    static plat::DialogTemplate MakeTemplate();

    std::function<void(std::u16string_view topic)> showHelp;

    CFileGroupList* Groups() const;
    EntryList* Entries() const;
    MatchList* Matches() const;
    // After "&Open" the group to open; the caller takes its own reference.
    const CIFileGroup& CurrentGroup() const { return m_current; }
    // The title of the warning tip shown last, empty while none is up.
    // The id the dialog ended with, 0 while it runs.
    int32_t EndCode() const { return m_endCode; }
    const std::u16string& TipTitle() const { return m_tipTitle; }
    int32_t TipControl() const { return m_tipControl; }

    void UpdateControls();
    // The WM_NOTIFY -1501 of a list; null: the group list's selection as it is.
    void OnCurrentLineChanged(const plat::NotifyHeader* header);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void OnOptionClicked(int32_t id);
    void OnTargetFileChanged();
    void OnListButton(int32_t id);
    void OnCloseCmd(int32_t id);
    void ShowTip(int32_t controlId, std::u16string_view title, std::u16string_view text);
    void HideTip();

    CIFileGroups m_groups;
    CIFileGroup m_current;
    std::u16string m_tipTitle;
    int32_t m_tipControl = 0;
    int32_t m_endCode = 0;
    bool m_closing = false;
};

}  // namespace vuna
