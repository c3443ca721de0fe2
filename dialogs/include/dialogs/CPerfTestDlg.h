#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "dialogs/CPerfTestList.h"
#include "findspeed/PerfTest.h"
#include "findspeed/PerfTestResult.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

// "Optimize find speed": the user names or generates the test files, gives the sizes of generated
// files and the largest thread count, runs and stops the find-speed runner and watches, per find
// type, the values being measured, the best so far and the speeds. The five inputs are kept in
// the recent settings on OK and on Cancel; generated files are deleted when the dialog closes.
class CPerfTestDlg : public CCtlColored<plat::Dialog>,
                     public ResizableDialog::CResizableDialog<CPerfTestDlg, 0> {
public:
    static constexpr int32_t kTemplateId = 10359;
    static constexpr int32_t kListId = 1182;
    static constexpr int32_t kStandardLabelId = 1184;
    static constexpr int32_t kStandardFileId = 1186;
    static constexpr int32_t kStandardBrowseId = 1188;
    static constexpr int32_t kRegexLabelId = 1187;
    static constexpr int32_t kRegexFileId = 1185;
    static constexpr int32_t kRegexBrowseId = 1189;
    static constexpr int32_t kSizesLabelId = 1183;
    static constexpr int32_t kRegexSizeId = 1180;
    static constexpr int32_t kStandardSizeId = 1158;
    static constexpr int32_t kThreadsLabelId = 1190;
    static constexpr int32_t kThreadsId = 1159;
    static constexpr int32_t kRunId = 1181;
    static constexpr int32_t kHelpId = 57670;
    static constexpr uintptr_t kProgressTimer = 0;
    static constexpr uint32_t kProgressPeriodMs = 50;
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kColumnKey[] = u"PerfTestDlg::List";
    static constexpr char16_t kHelpTopic[] = u"::/Files/58E6902535FA25438102AB4F40409E62.html";
    static constexpr char16_t kPlacementName[] = u"ExportImportDialog";
    static constexpr char16_t kRunText[] = u"Run...";
    static constexpr char16_t kStopText[] = u"Stop";

    static plat::DialogTemplate MakeTemplate();

    CPerfTestDlg();
    ~CPerfTestDlg() override;

    // The main window the placement is stored relative to; the owner when not set.
    plat::Hwnd mainWindow;

    CPerfTestList* List() const;
    PerfTest& Runner() { return m_runner; }
    const std::u16string& GeneratedStandardFile() const { return m_standardPath; }
    const std::u16string& GeneratedRegexFile() const { return m_regexPath; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    void OnRun();
    void OnTimer();
    void OnCloseCmd(int32_t id);

private:
    void OnInitDialog();
    void AddLayoutRules();
    void StopAndWait();
    // The text of the file edit, else the generated file of the size edit's size (made anew when
    // the size changed, the one before deleted).
    std::u16string TestFile(int32_t fileId, int32_t sizeId, std::u16string& generated,
                            int32_t& generatedSize);
    plat::Hwnd PlacementReference() const;
    void SetRunText(const char16_t* text);

    PerfTestResult m_results[PerfTest::kFindTypes];
    std::atomic<bool> m_stop{false};
    std::u16string m_standardPath;
    int32_t m_standardSize = 0;
    std::u16string m_regexPath;
    int32_t m_regexSize = 0;
    bool m_timerRunning = false;
    bool m_closed = false;
    // Last: the worker ends before the rows and the stop flag go.
    PerfTest m_runner;
};

}  // namespace vuna
