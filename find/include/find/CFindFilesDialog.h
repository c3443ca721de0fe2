#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "engine/FindFilesRun.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/FindFilesLayout.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CFindFilesResultList;
class CFindFilesSettingsList;
class CPatternList;
class PatternToolbar;
struct ToolbarClickInfo;

// The "Find files" dialog: the stored patterns with their tool bar, the settings of the selected
// pattern, the found files and the status line, divided by two splitters. It owns one search
// (FindFilesRun), ticked by timer 0 while it runs; the lists are thin windows over it.
class CFindFilesDialog : public CCtlColored<plat::Dialog>,
                         public ResizableDialog::CResizableDialog<CFindFilesDialog, 0> {
public:
    enum : int32_t {
        kPatternList = FindFilesLayout::kTopLeft,
        kToolbar = FindFilesLayout::kTopLeftLower,
        kHorizontalSplitter = FindFilesLayout::kHorizontalSplitter,
        kSettingsList = FindFilesLayout::kBottomLeft,
        kResultList = FindFilesLayout::kRightColumn,
        kStatusLine = FindFilesLayout::kBand,
        kClearCache = FindFilesLayout::kButton2,
        kFind = FindFilesLayout::kButton1,
        kOk = 1,
        kCancel = 2,
        kHelp = 57670,
        kVerticalSplitter = FindFilesLayout::kVerticalSplitter,
    };
    static constexpr uintptr_t kSearchTimer = 0;
    static constexpr uint32_t kSearchTimerMs = 200;
    static constexpr uint32_t kBufferKiB = 64;
    static constexpr char16_t kHelpTopic[] = u"::/Files/F8157E21973B5648BA6211142DE8FC93.html";
    static constexpr char16_t kEmptyConfigurationMask[] = u"*.txt";

    CFindFilesDialog();
    ~CFindFilesDialog() override;

    // The dialog resource: "Find files", 398 x 249 dialog units, resizable.
    static plat::DialogTemplate MakeTemplate();

    using HelpHandler = std::function<void(std::u16string_view topic)>;
    static void SetHelpHandler(HelpHandler handler);

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The steps of the dialog, public for the scripted tests.
    void OnInitDialog();
    void CloseDialog(int32_t id);
    void OnFindCommand(int32_t id);
    void OnTimer();
    void OnPatternToolbarClick(const ToolbarClickInfo* info, int32_t command);
    void OnPatternSelectionChanged();
    void RestartSearch();

    CPatternList* GetPatternList() const { return m_patternList; }
    CFindFilesSettingsList* GetSettingsList() const { return m_settingsList; }
    CFindFilesResultList* GetResultList() const { return m_resultList; }
    PatternToolbar* GetToolbar() const { return m_toolbar; }
    FindFilesRun* GetRun() const { return m_run.get(); }
    const FindFilesLayout& GetSplitterLayout() const { return m_splitters; }

protected:
    void RebuildLayoutRules() override;

private:
    void ShowHelp() const;
    void ShowProgress();
    CIFindFilesPattern ShownPattern() const;

    FindFilesLayout m_splitters;
    CPatternList* m_patternList = nullptr;
    CFindFilesSettingsList* m_settingsList = nullptr;
    CFindFilesResultList* m_resultList = nullptr;
    PatternToolbar* m_toolbar = nullptr;
    bool m_timerRunning = false;
    // Last, so it goes first: its destruction waits for the content runs, which end in the
    // result list.
    std::unique_ptr<FindFilesRun> m_run;
};

}  // namespace vuna
