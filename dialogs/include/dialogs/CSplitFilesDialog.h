#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "engine/SplitPart.h"
#include "engine/SplitProgressCallback.h"
#include "engine/TracedCriticalSection.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"
#include "views/RunWithProgress.h"

namespace vuna {

class CFileList;
class VirtualLineFile;

// Cuts the file of one view into parts: by size or into a number of parts, into the temporary
// folder, beside the file or into a folder of the user's choice. The list shows the parts before
// anything is written; Split writes them on a worker under the progress dialog.
class CSplitFilesDialog : public CCtlColored<plat::Dialog>,
                          public ResizableDialog::CResizableDialog<CSplitFilesDialog, 0>,
                          public TextUpdater,
                          public SplitProgressCallback {
public:
    enum : int32_t {
        kTemplateId = 311,
        kFileSizeId = 1042,
        kBySizeId = 1080,
        kByCountId = 1085,
        kSizeLabelId = 1041,
        kSizeEditId = 1038,
        kCountLabelId = 1029,
        kCountEditId = 1039,
        kByHoursId = 1084,
        kByDaysId = 1083,
        kToTempId = 1081,
        kBesideId = 1082,
        kCustomId = 1088,
        kTargetLabelId = 1030,
        kChooseDirId = 1087,
        kListId = 1079,
        kSplitId = 1086,
        kHelpId = 57670,
        kTargetEditId = 1040,
        kDeleteOnCloseId = 1065,
    };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kPlacementName[] = u"SplitFilesDialog";
    static constexpr char16_t kListKey[] = u"SplitFilesDialog::List";
    static constexpr char16_t kHelpTopic[] = u"::/Files/E495F92BEAC388438729AB4521DC092C.html";

    // file: the viewed file (borrowed); hasTimestampFormat: whether its view knows a time format.
    CSplitFilesDialog(VirtualLineFile* file, bool hasTimestampFormat, CIRecentSettings recent = {});
    ~CSplitFilesDialog() override;

    static plat::DialogTemplate MakeTemplate();

    // Opens the help topic; without it the Help button is disabled.
    std::function<void(std::u16string_view topic)> showHelp;
    // Shows the first written part; called on the split's worker.
    std::function<void(const std::u16string& path)> showInFileManager;

    CFileList* List() const;
    const std::u16string& DoubleClickedPart() const { return m_doubleClickedPart; }
    int64_t PartCount() const { return m_partCount; }
    int64_t PartSize() const { return m_partSize; }
    // The count of parts the last split wrote (0 when it wrote none).
    size_t WrittenParts() const { return m_writtenParts; }
    const std::u16string& ErrorText() const { return m_errorText; }
    std::u16string TargetDirectory() const;
    bool Splitting() const { return m_splitting; }
    // 1086 or IDCANCEL once the dialog ended; 0 while it runs.
    int32_t Result() const { return m_result; }

    std::u16string GetStatusText() override;
    void OnProgress(const std::u16string& target, int32_t percent) override;

    void OnSplitOrCancel(int32_t command);
    void SetSplitMode(int32_t id, bool checkRadio);
    void SetTargetKind(int32_t id);
    void OnChooseTargetDirectory();
    void OnPartDoubleClick(int64_t row);
    void OnEditChange(int32_t id);

    // The work of one split over copies of the plan and the folder; false when it failed.
    // A set cancel flag removes what the run wrote, and the folder when the run made it.
    bool SplitFiles(std::vector<SplitPart> plan, const std::u16string& folder, std::atomic<uint8_t>* cancel);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void StoreSettings(uint64_t row);
    void End(int32_t result);
    int64_t FileSize() const;
    uint32_t ReadNumber(int32_t id) const;
    bool Checked(int32_t id) const;
    void Check(int32_t id, bool on);
    plat::Hwnd MainFrame() const;

    VirtualLineFile* m_lineFile;
    bool m_hasTimestampFormat;
    CIRecentSettings m_recent;
    std::u16string m_fileSizeText;
    std::u16string m_doubleClickedPart;
    // The folder of the last split, for the caller once the dialog's window is gone.
    std::u16string m_splitDirectory;
    int64_t m_partCount = 0;
    int64_t m_partSize = 0;
    TracedCriticalSection m_statusLock;
    std::u16string m_statusText VUNA_GUARDED_BY(m_statusLock);
    std::atomic<uint16_t>* m_progressValue VUNA_GUARDED_BY(m_statusLock) = nullptr;
    // Written by the worker, read after the join.
    std::u16string m_errorText;
    size_t m_writtenParts = 0;
    bool m_initializing = true;
    bool m_changeGuard = false;
    bool m_splitting = false;
    int32_t m_result = 0;
    std::u16string m_rememberedFolder;
};

}  // namespace vuna
