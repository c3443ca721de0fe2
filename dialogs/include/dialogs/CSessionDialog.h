#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "dialogs/CFileGroupEntryList.h"
#include "dialogs/CMatchingFileList.h"
#include "orvik/ConfigBasePtr.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// "Session settings": the entries of one session file, the files they match today and the
// session's options. The controls work on a copy; OK and "&Open" write it back and save the file
// only when it differs, "Save &as" writes it into a new file at once.
class CSessionDialog : public CCtlColored<plat::Dialog>,
                       public ResizableDialog::CResizableDialog<CSessionDialog, 0> {
public:
    using EntryList = CFileGroupEntryList<CISession>;
    using MatchList = CMatchingFileList<CISession>;

    enum : int32_t {
        kTemplateId = 323,
        kFilesLabelId = 1027,
        kEntryListId = 1079,
        kUsePatternsId = 1094,
        kBrowseSampleId = 1066,
        kAddFileId = 57674,
        kRemoveFileId = 1087,
        kMatchesLabelId = 1028,
        kMatchListId = 1058,
        kSeparatorId = 1089,
        kCloseFilesId = 1065,
        kRemoteGroupId = 1097,
        kCyclicUpdateId = 1070,
        kIntervalLabelId = 1071,
        kUserLabelId = 1098,
        kUnusedComboId = 1052,
        kUserNameId = 1076,
        kPasswordLabelId = 1099,
        kPasswordId = 1075,
        kIntervalId = 1074,
        kMergeGroupId = 1096,
        kMergeFilesId = 1067,
        kTargetLabelId = 1091,
        kTargetFileId = 1073,
        kAutoDeleteId = 1068,
        kOpenId = 57675,
        kHelpId = 57670,
        kSaveAsId = 57676,
        kContinuousId = 1072,
        kNewDataOnlyId = 1077,
        kTimeoutId = 1078,
        kTimeoutLabelId = 1092,
    };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr int32_t kTipIcon = 10256;
    static constexpr char16_t kPlacementName[] = u"SessionDialog";
    static constexpr char16_t kEntryListKey[] = u"SessionDialog::FileDefList";
    static constexpr char16_t kMatchListKey[] = u"SessionDialog::MatchList";
    static constexpr char16_t kHelpTopic[] = u"::/Files/5A7E086C37E96D4CBA352399CCF0E452.html";
    static constexpr char16_t kTitleFormat[] = u"Edit session: %s";
    static constexpr char16_t kNoTargetTitle[] = u"Missing target";
    static constexpr char16_t kNoTargetText[] =
        u"No target file for merge - please enter a valid target file path";
    static constexpr char16_t kSaveTitle[] = u"Save session";
    static constexpr char16_t kFilter[] = u"Session file (*.vnsf)|*.vnsf|";
    static constexpr char16_t kExtension[] = u"vnsf";

    // session: the root of sessionFile. The dialog keeps its own references.
    CSessionDialog(CISession session, ConfigBasePtr sessionFile);
    ~CSessionDialog() override;

    static plat::DialogTemplate MakeTemplate();

    EntryList* Entries() const;
    MatchList* Matches() const;
    const CISession& WorkingSession() const { return m_working; }
    const CISession& FileSession() const { return m_fileSession; }
    // OK or "&Open" saved a changed session.
    bool Changed() const { return m_changed; }
    // "Save &as" wrote the session into a chosen file.
    bool SavedAs() const { return m_savedAs; }
    // The file the dialog edits now: after "Save &as" the new one.
    std::u16string SessionFileName() const;
    // The id the dialog ended with, 0 while it runs.
    int32_t EndCode() const { return m_endCode; }
    // The title of the tip shown last, empty while none is up.
    const std::u16string& TipTitle() const { return m_tipTitle; }

    // save: from the controls into the working copy; otherwise the other way.
    void ExchangeData(bool save);
    void UpdateControls();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void DefineLayout();
    void OnCheckBox(int32_t id);
    void OnCloseCmd(int32_t id);
    void OnSaveAs();
    void SetTitle(std::u16string_view path);
    void RestartMatches();
    void WaitForMatches();
    // Writes the file; a failure is shown with the file's name and the reason.
    bool SaveFile(ConfigBase& file);

    CISession m_working;
    CISession m_fileSession;
    ConfigBasePtr m_sessionFile;
    std::u16string m_tipTitle;
    int32_t m_endCode = 0;
    bool m_changed = false;
    bool m_savedAs = false;
    bool m_closing = false;
};

}  // namespace vuna
