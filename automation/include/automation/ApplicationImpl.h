#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Application.h"
#include "automation/ApplicationHost.h"

namespace vna {

// The Application object over the main frame. Its one state is the paint lock; everything else
// is the host's or process-wide.
class ApplicationImpl : public Application {
public:
    // host outlives the object.
    explicit ApplicationImpl(ApplicationHost& host) : m_host(host) {}

    void Quit() override;
    View* Open(const char16_t* FilePath, bool WantsSecondView, bool MustExist, bool DontWait) override;
    std::u16string CreateTimingTestFile(int32_t Period, int32_t Delta, bool AddDate, bool Unicode) override;
    void UpdateWindow() override;
    void Sleep(int32_t MilliSeconds) override;
    void WriteLogMessage(const char16_t* Message) override;
    void StartLogging(const char16_t* FilePath, int32_t Level) override;
    void CloseAll() override;
    void Minimize() override;
    void Maximize() override;
    View* GetView(int32_t Index) override;
    bool IsMatch(const char16_t* Value, const char16_t* Expression) override;
    std::u16string ExtractValue(const char16_t* Value, const char16_t* FirstExpression,
                                const char16_t* SecondExpression) override;
    void Show() override;
    void ArrangeWindows(int32_t Mode) override;
    bool IsOpen(const char16_t* Path) override;
    View* GetViewByPath(const char16_t* Path) override;
    void WriteMessage(const char16_t* Message, int32_t Type, const SourceInfo* source) override;
    void ClearMacroOutput() override;
    void FindInFiles(const char16_t* Expression, const char16_t* fileMask, int32_t searchType, bool countOnly,
                     bool matchWords, bool matchCase, bool recursive, bool wait) override;
    FileWriter* CreateFileWriter() override;
    void WriteLastMessage(const char16_t* Message, int32_t Type) override;
    bool Run(const char16_t* Name) override;
    std::u16string MakePath(const char16_t* Path) override;
    void SelectFindInFilesMatch(int32_t Index) override;
    void SplitFile(const char16_t* FileName, int32_t count) override;
    std::u16string ModifyFileName(const char16_t* FileName, const char16_t* Prefix, const char16_t* Postfix,
                                  const char16_t* Extension) override;
    void ConcatFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles) override;
    bool CompareFiles(const char16_t* FirstFile, const char16_t* SecondFile) override;
    std::u16string CreateTestFile(int32_t Lines, int32_t Size, bool LineNumbers, bool TimeStamps, bool Values,
                                  bool Unicode, bool BomHeader) override;
    void ChangeEncoding(const char16_t* FilePath) override;
    GraphData* CreateGraphData() override;
    void ShowGraph(int32_t outputIndex, const GraphData* graph) override;
    MarshalTest* CreateMarshalTest() override;
    View* OpenUrl(const char16_t* FilePath, const char16_t* User, const char16_t* Password, bool AutoUpdate,
                  int32_t UpdateInterval) override;
    bool SelectQuery(int32_t ViewIndex, const char16_t* Query) override;
    void RotateViews(bool left) override;
    void ClearRecentSettings(const char16_t* FileName) override;
    void RestartLogging() override;
    View* OpenClipboard(const char16_t* FilePath) override;
    bool ScheduleRun(const char16_t* Name, int32_t Timeout) override;
    void StartProcess(const char16_t* Path, const char16_t* Parameters, const char16_t* CurrentDir,
                      bool Hidden) override;
    std::u16string SaveImage(const char16_t* FileName) override;
    std::u16string queryUserInput(const char16_t* Title, const char16_t* DefaultValue) override;
    void MergeFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles, bool continuousMerge,
                    bool onlyNewData) override;
    void setActiveView(View* view) override;
    View* getActiveView() override;
    std::u16string getTimeString() override;
    std::u16string getTimeDateString() override;
    std::u16string getDateString() override;
    void setDisablePaint(bool value) override;
    bool getDisablePaint() override;
    Settings* getSettings() override;
    void setClipboard(const char16_t* value) override;
    std::u16string getClipboard() override;
    void setReturnValue(int32_t value) override;
    int32_t getReturnValue() override;
    int32_t getViewCount() override;
    uint32_t getTicks() override;
    void setAutomationLogging(bool value) override;
    bool getAutomationLogging() override;
    std::u16string getVersion() override;
    std::u16string getMacroOutput() override;
    void setDisableMessageBoxes(bool value) override;
    bool getDisableMessageBoxes() override;
    uint32_t getFindInFileMatches() override;
    bool getSixtyFour() override;
    uint32_t getPaneCount() override;
    std::vector<std::u16string> getFindInFilesFiles() override;
    std::vector<FindInFileMatchInfo*> getFindInFileMatchInfos() override;

    // The frame commands of ArrangeWindows, by mode.
    static const uint32_t kArrangeCommands[8];
    // "%u.%02u.%04u" of the top byte, the second byte and the low 16 bits.
    static std::u16string FormatVersion(uint32_t version);
    // Splits a parameter text into arguments: blanks outside double quotes separate, the quotes
    // are dropped.
    static std::vector<std::string> SplitArguments(const std::u16string& parameters);
    // The chart input of a graph record: its axes and title, then the series of the first kind
    // of rows present (single bars, multi-bars, XY rows).
    static vuna::GraphInputDataPtr BuildGraphInput(const GraphData& data);

private:
    ApplicationHost::ViewHandle FindByPath(const char16_t* path);
    void RunMergeJob(const char16_t* target, const std::vector<std::u16string>& inputs, bool concatenate,
                     bool follow, bool onlyNewData);

    ApplicationHost& m_host;
    // Held while painting is disabled.
    std::shared_ptr<void> m_redrawBlocker;
};

// Raises the error with the Application's source.
[[noreturn]] void RaiseApplicationError(std::u16string message);

}  // namespace vna
