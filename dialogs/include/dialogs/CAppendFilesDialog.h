#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/CAppendList.h"
#include "engine/TracedCriticalSection.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"
#include "views/RunWithProgress.h"

namespace vuna {

// Gathers the files to append to a view's file, in the order they will be appended.
class CAppendFilesDialog : public CCtlColored<plat::Dialog>,
                           public ResizableDialog::CResizableDialog<CAppendFilesDialog, 0>,
                           public TextUpdater {
public:
    enum : int32_t {
        kTemplateId = 312,
        kListId = 1032,
        kHelpId = 57670,
        kMoveDownId = 1043,
        kAddId = 57672,
        kRemoveId = 57673,
        kMoveUpId = 1044,
        kInfoId = 1054,
    };
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kPlacementName[] = u"AppendDialog";
    static constexpr char16_t kListKey[] = u"AppenFilesDialog::List";
    static constexpr char16_t kHelpTopic[] = u"::/Files/57B19E6E21DD3B40980E6B98344B120C.html";

    // ownPath: the view's file; patterns: the date-time patterns the entries are read with.
    CAppendFilesDialog(std::u16string ownPath, std::vector<std::u16string> patterns);
    ~CAppendFilesDialog() override;

    static plat::DialogTemplate MakeTemplate();

    std::function<void(std::u16string_view topic)> showHelp;

    CAppendList* List() const;
    // The paths in list order once the dialog ended with OK or Cancel.
    const std::vector<std::u16string>& Result() const { return m_result; }
    int32_t EndCode() const { return m_endCode; }
    // The selected paths in line order, the own file left out.
    std::vector<std::u16string> GetSelectedPaths() const;

    // Prepares the paths under the progress dialog; false when the user cancelled it.
    bool AddFiles(const std::vector<std::u16string>& paths);
    // The paths the next preparation works on.
    void QueuePaths(const std::vector<std::u16string>& paths);
    // The worker: builds each entry and queues it; false on a cancel.
    bool PrepareFiles(std::atomic<uint16_t>* percent, std::atomic<bool>* cancel);
    void OnCommand(int32_t id);
    void UpdateButtons();
    std::u16string GetStatusText() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void OnAdd();
    void OnSelChanged();
    void OnClose(int32_t id);
    void OnDropFiles(uintptr_t drop);
    // The prepared entries into the list, on the user-interface thread.
    void DrainPrepared();

    std::u16string m_ownPath;
    std::vector<std::u16string> m_patterns;
    TracedCriticalSection m_lock;
    std::vector<std::u16string> m_pending VUNA_GUARDED_BY(m_lock);
    std::u16string m_currentText VUNA_GUARDED_BY(m_lock);
    std::deque<std::unique_ptr<AppendEntry>> m_prepared VUNA_GUARDED_BY(m_lock);
    std::vector<std::u16string> m_result;
    int32_t m_endCode = 0;
    bool m_preparing = false;
};

}  // namespace vuna
