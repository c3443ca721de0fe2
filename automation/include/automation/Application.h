/*
 * Declares the abstract interface through which automation code drives the program: opening and
 * finding views, searching and converting files, writing messages, and reading or setting
 * program-wide values. It holds no state and no code beyond the destructor. Text goes in as UTF-16
 * pointers without a length and comes out as strings that own their characters, while views,
 * writers and records come out as raw pointers. A caller typically obtains such an object here,
 * works with it through its own interface and then deletes it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/FileWriter.h"
#include "automation/MarshalTest.h"
#include "automation/Settings.h"
#include "automation/ValueRecords.h"
#include "automation/View.h"

namespace vna {

// The root automation object. Declaration order is the slot order the bridges rely on. Objects
// and records returned are new and owned by the caller.
class Application {
public:
    // Lets an implementation be deleted through a pointer to this class. It is part of the slot
    // order as well, so it has to stay first.
    virtual ~Application() = default;
    // A method inserted between two others moves those after it: one placed before Open would make
    // a bridge that asks for Open's slot reach the new method. Add new methods at the end, and
    // change the bridges together with a changed parameter list.
    virtual void Quit() = 0;
    virtual View* Open(const char16_t* FilePath, bool WantsSecondView, bool MustExist, bool DontWait) = 0;
    virtual std::u16string CreateTimingTestFile(int32_t Period, int32_t Delta, bool AddDate,
                                                bool Unicode) = 0;
    virtual void UpdateWindow() = 0;
    virtual void Sleep(int32_t MilliSeconds) = 0;
    virtual void WriteLogMessage(const char16_t* Message) = 0;
    virtual void StartLogging(const char16_t* FilePath, int32_t Level) = 0;
    virtual void CloseAll() = 0;
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
    // Since returned objects are new, two calls for the same index give two objects to delete, and
    // comparing their pointers does not tell whether they stand for the same view.
    virtual View* GetView(int32_t Index) = 0;
    virtual bool IsMatch(const char16_t* Value, const char16_t* Expression) = 0;
    virtual std::u16string ExtractValue(const char16_t* Value, const char16_t* FirstExpression,
                                        const char16_t* SecondExpression) = 0;
    virtual void Show() = 0;
    virtual void ArrangeWindows(int32_t Mode) = 0;
    virtual bool IsOpen(const char16_t* Path) = 0;
    virtual View* GetViewByPath(const char16_t* Path) = 0;
    // source may be null: a message without a view line.
    virtual void WriteMessage(const char16_t* Message, int32_t Type, const SourceInfo* source) = 0;
    virtual void ClearMacroOutput() = 0;
    // The five flags at the end convert silently into one another, so the compiler does not notice
    // two that are swapped.
    virtual void FindInFiles(const char16_t* Expression, const char16_t* fileMask, int32_t searchType,
                             bool countOnly, bool matchWords, bool matchCase, bool recursive, bool wait) = 0;
    virtual FileWriter* CreateFileWriter() = 0;
    virtual void WriteLastMessage(const char16_t* Message, int32_t Type) = 0;
    virtual bool Run(const char16_t* Name) = 0;
    virtual std::u16string MakePath(const char16_t* Path) = 0;
    virtual void SelectFindInFilesMatch(int32_t Index) = 0;
    virtual void SplitFile(const char16_t* FileName, int32_t count) = 0;
    virtual std::u16string ModifyFileName(const char16_t* FileName, const char16_t* Prefix,
                                          const char16_t* Postfix, const char16_t* Extension) = 0;
    // The list is taken by value, so an implementation may change or keep its own copy without
    // touching the caller's.
    virtual void ConcatFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles) = 0;
    virtual bool CompareFiles(const char16_t* FirstFile, const char16_t* SecondFile) = 0;
    virtual std::u16string CreateTestFile(int32_t Lines, int32_t Size, bool LineNumbers, bool TimeStamps,
                                          bool Values, bool Unicode, bool BomHeader) = 0;
    virtual void ChangeEncoding(const char16_t* FilePath) = 0;
    // The caller fills the record, may pass it to ShowGraph, and still has to delete it
    // afterwards.
    virtual GraphData* CreateGraphData() = 0;
    // Reads the record without taking it.
    virtual void ShowGraph(int32_t outputIndex, const GraphData* graph) = 0;
    virtual MarshalTest* CreateMarshalTest() = 0;
    virtual View* OpenUrl(const char16_t* FilePath, const char16_t* User, const char16_t* Password,
                          bool AutoUpdate, int32_t UpdateInterval) = 0;
    virtual bool SelectQuery(int32_t ViewIndex, const char16_t* Query) = 0;
    virtual void RotateViews(bool left) = 0;
    virtual void ClearRecentSettings(const char16_t* FileName) = 0;
    virtual void RestartLogging() = 0;
    // Null when no view came of it.
    virtual View* OpenClipboard(const char16_t* FilePath) = 0;
    virtual bool ScheduleRun(const char16_t* Name, int32_t Timeout) = 0;
    virtual void StartProcess(const char16_t* Path, const char16_t* Parameters, const char16_t* CurrentDir,
                              bool Hidden) = 0;
    virtual std::u16string SaveImage(const char16_t* FileName) = 0;
    virtual std::u16string queryUserInput(const char16_t* Title, const char16_t* DefaultValue) = 0;
    virtual void MergeFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles,
                            bool continuousMerge, bool onlyNewData) = 0;
    virtual void setActiveView(View* view) = 0;
    virtual View* getActiveView() = 0;
    virtual std::u16string getTimeString() = 0;
    virtual std::u16string getTimeDateString() = 0;
    virtual std::u16string getDateString() = 0;
    virtual void setDisablePaint(bool value) = 0;
    virtual bool getDisablePaint() = 0;
    virtual Settings* getSettings() = 0;
    virtual void setClipboard(const char16_t* value) = 0;
    virtual std::u16string getClipboard() = 0;
    virtual void setReturnValue(int32_t value) = 0;
    virtual int32_t getReturnValue() = 0;
    // Signed, like the index GetView takes, whereas getPaneCount and getFindInFileMatches are
    // unsigned; comparing across the two kinds needs a conversion.
    virtual int32_t getViewCount() = 0;
    // Subtract two readings as unsigned values: the difference stays right across one wrap, as 5 -
    // 0xFFFFFFFB gives 10.
    virtual uint32_t getTicks() = 0;
    virtual void setAutomationLogging(bool value) = 0;
    virtual bool getAutomationLogging() = 0;
    virtual std::u16string getVersion() = 0;
    virtual std::u16string getMacroOutput() = 0;
    virtual void setDisableMessageBoxes(bool value) = 0;
    virtual bool getDisableMessageBoxes() = 0;
    virtual uint32_t getFindInFileMatches() = 0;
    virtual bool getSixtyFour() = 0;
    virtual uint32_t getPaneCount() = 0;
    virtual std::vector<std::u16string> getFindInFilesFiles() = 0;
    // Destroying the vector frees the pointers but not the records, so the caller deletes each
    // element first. The strings of getFindInFilesFiles need no such step.
    virtual std::vector<FindInFileMatchInfo*> getFindInFileMatchInfos() = 0;
};

}  // namespace vna
