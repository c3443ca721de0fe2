/*
 * Gives tests an application object that does no work. A call goes to recordCall with the
 * interface name, the method name, a callable that makes the answer, and the arguments in declared
 * order. Methods without a result pass an empty callable, and those that return an object build a
 * new one per call. The class declares no fields, so a setter has no effect on its getter and the
 * calls need no particular order. Interface and method names are typed as strings: the compiler
 * checks the override, not the text, so a renamed method needs its string changed too.
 */
#pragma once

#include <memory>

#include "CallRecorder.h"
#include "FakeFileWriter.h"
#include "FakeMarshalTest.h"
#include "FakeSettings.h"
#include "FakeView.h"
#include "automation/Application.h"

namespace vncsappc::fakes {

using vna::FileWriter;
using vna::FindInFileMatchInfo;
using vna::GraphData;
using vna::MarshalTest;
using vna::Settings;
using vna::SourceInfo;

// Answers as a new application object would: zeros, empty texts and lists, new objects and a new
// graph record.
class FakeApplication : public vna::Application, public LiveObject {
public:
    // Ends nothing: the object stays usable after this call. Returning the result of
    // recordCall<void> is legal in a void method, which lets methods with and without a result
    // share one shape.
    void Quit() override {
        return recordCall<void>("Application", "Quit", [] {});
    }
    // Whatever the path and flags, the answer is a new view, even with MustExist set and no such
    // file. The lambda yields a FakeView*, which the explicit View* template argument converts to
    // the interface type. This class keeps no copy of the pointer, so it will not delete the view
    // later.
    View* Open(const char16_t* FilePath, bool WantsSecondView, bool MustExist, bool DontWait) override {
        return recordCall<View*>(
            "Application", "Open", [&] { return new FakeView; }, FilePath, WantsSecondView, MustExist,
            DontWait);
    }
    // The empty text means that no file was made; a caller that opens the result as a path gets an
    // empty path.
    std::u16string CreateTimingTestFile(int32_t Period, int32_t Delta, bool AddDate, bool Unicode) override {
        return recordCall<std::u16string>(
            "Application", "CreateTimingTestFile", [&] { return std::u16string{}; }, Period, Delta, AddDate,
            Unicode);
    }
    void UpdateWindow() override {
        return recordCall<void>("Application", "UpdateWindow", [] {});
    }
    // Returns without waiting: Sleep(5000) costs a test no five seconds, but the 5000 can still be
    // checked in the recorded call.
    void Sleep(int32_t MilliSeconds) override {
        return recordCall<void>(
            "Application", "Sleep", [] {}, MilliSeconds);
    }
    void WriteLogMessage(const char16_t* Message) override {
        return recordCall<void>(
            "Application", "WriteLogMessage", [] {}, Message);
    }
    // Opens no log, so WriteLogMessage works the same before and after this call.
    void StartLogging(const char16_t* FilePath, int32_t Level) override {
        return recordCall<void>(
            "Application", "StartLogging", [] {}, FilePath, Level);
    }
    // Views handed out earlier are neither tracked nor deleted here, so pointers to them outlive
    // this call.
    void CloseAll() override {
        return recordCall<void>("Application", "CloseAll", [] {});
    }
    void Minimize() override {
        return recordCall<void>("Application", "Minimize", [] {});
    }
    void Maximize() override {
        return recordCall<void>("Application", "Maximize", [] {});
    }
    // The index picks nothing: GetView(0) called twice gives two different objects, and a negative
    // index gives a view as well. Compare views by what was recorded, not by pointer.
    View* GetView(int32_t Index) override {
        return recordCall<View*>(
            "Application", "GetView", [&] { return new FakeView; }, Index);
    }
    // No expression is evaluated; bool{} is false, so even equal texts do not match.
    bool IsMatch(const char16_t* Value, const char16_t* Expression) override {
        return recordCall<bool>(
            "Application", "IsMatch", [&] { return bool{}; }, Value, Expression);
    }
    // Code under test sees the empty text on each call, whichever of the two expressions it hoped
    // would match.
    std::u16string ExtractValue(const char16_t* Value, const char16_t* FirstExpression,
                                const char16_t* SecondExpression) override {
        return recordCall<std::u16string>(
            "Application", "ExtractValue", [&] { return std::u16string{}; }, Value, FirstExpression,
            SecondExpression);
    }
    void Show() override {
        return recordCall<void>("Application", "Show", [] {});
    }
    void ArrangeWindows(int32_t Mode) override {
        return recordCall<void>(
            "Application", "ArrangeWindows", [] {}, Mode);
    }
    // False even for a path just passed to Open, since opened paths are not remembered.
    bool IsOpen(const char16_t* Path) override {
        return recordCall<bool>(
            "Application", "IsOpen", [&] { return bool{}; }, Path);
    }
    // Gives a view for a path that IsOpen reports as not open, so a caller's branch for a null
    // view is not reached through this method.
    View* GetViewByPath(const char16_t* Path) override {
        return recordCall<View*>(
            "Application", "GetViewByPath", [&] { return new FakeView; }, Path);
    }
    // The source pointer is handed to the recorder as it came; this method does not read through
    // it or take it over.
    void WriteMessage(const char16_t* Message, int32_t Type, const SourceInfo* source) override {
        return recordCall<void>(
            "Application", "WriteMessage", [] {}, Message, Type, source);
    }
    void ClearMacroOutput() override {
        return recordCall<void>("Application", "ClearMacroOutput", [] {});
    }
    // Searches nothing and returns at once, with or without wait. The five flags are all bool, so
    // a swapped pair would still compile; keep the recorded order equal to the parameter order.
    void FindInFiles(const char16_t* Expression, const char16_t* fileMask, int32_t searchType, bool countOnly,
                     bool matchWords, bool matchCase, bool recursive, bool wait) override {
        return recordCall<void>(
            "Application", "FindInFiles", [] {}, Expression, fileMask, searchType, countOnly, matchWords,
            matchCase, recursive, wait);
    }
    // The writer is a FakeFileWriter, so calls made on it are recorded under \"FileWriter\" and
    // not under \"Application\".
    FileWriter* CreateFileWriter() override {
        return recordCall<FileWriter*>("Application", "CreateFileWriter", [&] { return new FakeFileWriter; });
    }
    void WriteLastMessage(const char16_t* Message, int32_t Type) override {
        return recordCall<void>(
            "Application", "WriteLastMessage", [] {}, Message, Type);
    }
    // False without running anything, so a caller that treats false as failure takes its failure
    // path.
    bool Run(const char16_t* Name) override {
        return recordCall<bool>(
            "Application", "Run", [&] { return bool{}; }, Name);
    }
    // The input path is not handed back: MakePath of a file name gives an empty text, not that
    // name.
    std::u16string MakePath(const char16_t* Path) override {
        return recordCall<std::u16string>(
            "Application", "MakePath", [&] { return std::u16string{}; }, Path);
    }
    // There is no match list to check against, so an index out of range is accepted like one in
    // range.
    void SelectFindInFilesMatch(int32_t Index) override {
        return recordCall<void>(
            "Application", "SelectFindInFilesMatch", [] {}, Index);
    }
    // Creates no parts and does not check count, so zero and negative counts pass through to the
    // record.
    void SplitFile(const char16_t* FileName, int32_t count) override {
        return recordCall<void>(
            "Application", "SplitFile", [] {}, FileName, count);
    }
    // Joins none of its parts: the name \"a.txt\" with the prefix \"x_\" gives an empty text, not
    // \"x_a.txt\".
    std::u16string ModifyFileName(const char16_t* FileName, const char16_t* Prefix, const char16_t* Postfix,
                                  const char16_t* Extension) override {
        return recordCall<std::u16string>(
            "Application", "ModifyFileName", [&] { return std::u16string{}; }, FileName, Prefix, Postfix,
            Extension);
    }
    // InputFiles is the method's own copy. It is recorded in list order, so a test can check the
    // order in which files were to be joined.
    void ConcatFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles) override {
        return recordCall<void>(
            "Application", "ConcatFiles", [] {}, TargetFile, InputFiles);
    }
    // Reads neither file; comparing a path with itself gives false too.
    bool CompareFiles(const char16_t* FirstFile, const char16_t* SecondFile) override {
        return recordCall<bool>(
            "Application", "CompareFiles", [&] { return bool{}; }, FirstFile, SecondFile);
    }
    // Lines and Size come first and are both int32_t, followed by five bools, so the compiler
    // cannot catch an exchange within either group.
    std::u16string CreateTestFile(int32_t Lines, int32_t Size, bool LineNumbers, bool TimeStamps, bool Values,
                                  bool Unicode, bool BomHeader) override {
        return recordCall<std::u16string>(
            "Application", "CreateTestFile", [&] { return std::u16string{}; }, Lines, Size, LineNumbers,
            TimeStamps, Values, Unicode, BomHeader);
    }
    void ChangeEncoding(const char16_t* FilePath) override {
        return recordCall<void>(
            "Application", "ChangeEncoding", [] {}, FilePath);
    }
    // Unlike the other factory methods, this one makes the vna type itself: there is no fake
    // subclass, and what a caller writes into the record stays there for as long as the record
    // lives.
    GraphData* CreateGraphData() override {
        return recordCall<GraphData*>("Application", "CreateGraphData", [&] { return new vna::GraphData; });
    }
    // Draws nothing and leaves the graph with the caller, who may pass one from CreateGraphData.
    void ShowGraph(int32_t outputIndex, const GraphData* graph) override {
        return recordCall<void>(
            "Application", "ShowGraph", [] {}, outputIndex, graph);
    }
    // This object does more than record: FakeMarshalTest forwards its calls to MarshalTestImpl, so
    // values set on it can be read back from the same object.
    MarshalTest* CreateMarshalTest() override {
        return recordCall<MarshalTest*>("Application", "CreateMarshalTest",
                                        [&] { return new FakeMarshalTest; });
    }
    // No connection is made and no update timer starts. User and Password are recorded along with
    // the other arguments.
    View* OpenUrl(const char16_t* FilePath, const char16_t* User, const char16_t* Password, bool AutoUpdate,
                  int32_t UpdateInterval) override {
        return recordCall<View*>(
            "Application", "OpenUrl", [&] { return new FakeView; }, FilePath, User, Password, AutoUpdate,
            UpdateInterval);
    }
    // ViewIndex is not checked against getViewCount, and the answer is false for an existing and a
    // missing view alike.
    bool SelectQuery(int32_t ViewIndex, const char16_t* Query) override {
        return recordCall<bool>(
            "Application", "SelectQuery", [&] { return bool{}; }, ViewIndex, Query);
    }
    void RotateViews(bool left) override {
        return recordCall<void>(
            "Application", "RotateViews", [] {}, left);
    }
    void ClearRecentSettings(const char16_t* FileName) override {
        return recordCall<void>(
            "Application", "ClearRecentSettings", [] {}, FileName);
    }
    void RestartLogging() override {
        return recordCall<void>("Application", "RestartLogging", [] {});
    }
    // The view holds nothing from the system clipboard, which is not read here.
    View* OpenClipboard(const char16_t* FilePath) override {
        return recordCall<View*>(
            "Application", "OpenClipboard", [&] { return new FakeView; }, FilePath);
    }
    // Sets no timer: Timeout is recorded, and the named macro does not start later.
    bool ScheduleRun(const char16_t* Name, int32_t Timeout) override {
        return recordCall<bool>(
            "Application", "ScheduleRun", [&] { return bool{}; }, Name, Timeout);
    }
    // Launches no process, so a test may pass a path that does not exist on the machine.
    void StartProcess(const char16_t* Path, const char16_t* Parameters, const char16_t* CurrentDir,
                      bool Hidden) override {
        return recordCall<void>(
            "Application", "StartProcess", [] {}, Path, Parameters, CurrentDir, Hidden);
    }
    std::u16string SaveImage(const char16_t* FileName) override {
        return recordCall<std::u16string>(
            "Application", "SaveImage", [&] { return std::u16string{}; }, FileName);
    }
    // Shows no dialog and so cannot block a test run. The answer is empty, not DefaultValue.
    std::u16string queryUserInput(const char16_t* Title, const char16_t* DefaultValue) override {
        return recordCall<std::u16string>(
            "Application", "queryUserInput", [&] { return std::u16string{}; }, Title, DefaultValue);
    }
    // Returns at once even with continuousMerge set, as no merge runs in the background.
    void MergeFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles, bool continuousMerge,
                    bool onlyNewData) override {
        return recordCall<void>(
            "Application", "MergeFiles", [] {}, TargetFile, InputFiles, continuousMerge, onlyNewData);
    }
    // Neither stores nor deletes the view, so the caller's ownership is unchanged.
    void setActiveView(View* view) override {
        return recordCall<void>(
            "Application", "setActiveView", [] {}, view);
    }
    // Not the view last given to setActiveView: each call makes another one, although getViewCount
    // reports zero.
    View* getActiveView() override {
        return recordCall<View*>("Application", "getActiveView", [&] { return new FakeView; });
    }
    // Empty instead of the clock's time, so results do not change from run to run; the date
    // getters below do the same.
    std::u16string getTimeString() override {
        return recordCall<std::u16string>("Application", "getTimeString", [&] { return std::u16string{}; });
    }
    std::u16string getTimeDateString() override {
        return recordCall<std::u16string>("Application", "getTimeDateString",
                                          [&] { return std::u16string{}; });
    }
    std::u16string getDateString() override {
        return recordCall<std::u16string>("Application", "getDateString", [&] { return std::u16string{}; });
    }
    void setDisablePaint(bool value) override {
        return recordCall<void>(
            "Application", "setDisablePaint", [] {}, value);
    }
    // Stays false after setDisablePaint(true); check the recorded setter call instead.
    bool getDisablePaint() override {
        return recordCall<bool>("Application", "getDisablePaint", [&] { return bool{}; });
    }
    // Two calls give two objects. FakeSettings keeps no values, so both answer alike and it makes
    // no difference which one was written to.
    Settings* getSettings() override {
        return recordCall<Settings*>("Application", "getSettings", [&] { return new FakeSettings; });
    }
    void setClipboard(const char16_t* value) override {
        return recordCall<void>(
            "Application", "setClipboard", [] {}, value);
    }
    // Does not return the text given to setClipboard, and the clipboard of the machine is left
    // alone.
    std::u16string getClipboard() override {
        return recordCall<std::u16string>("Application", "getClipboard", [&] { return std::u16string{}; });
    }
    void setReturnValue(int32_t value) override {
        return recordCall<void>(
            "Application", "setReturnValue", [] {}, value);
    }
    // After setReturnValue(5) this still gives 0.
    int32_t getReturnValue() override {
        return recordCall<int32_t>("Application", "getReturnValue", [&] { return int32_t{}; });
    }
    int32_t getViewCount() override {
        return recordCall<int32_t>("Application", "getViewCount", [&] { return int32_t{}; });
    }
    // Time stands still: two readings differ by 0 - 0 = 0, so a loop that waits for ticks to pass
    // would not end.
    uint32_t getTicks() override {
        return recordCall<uint32_t>("Application", "getTicks", [&] { return uint32_t{}; });
    }
    void setAutomationLogging(bool value) override {
        return recordCall<void>(
            "Application", "setAutomationLogging", [] {}, value);
    }
    bool getAutomationLogging() override {
        return recordCall<bool>("Application", "getAutomationLogging", [&] { return bool{}; });
    }
    // Code that splits the version into numbers has to cope with an empty text here.
    std::u16string getVersion() override {
        return recordCall<std::u16string>("Application", "getVersion", [&] { return std::u16string{}; });
    }
    // Messages sent through WriteMessage or WriteLastMessage do not show up in this text.
    std::u16string getMacroOutput() override {
        return recordCall<std::u16string>("Application", "getMacroOutput", [&] { return std::u16string{}; });
    }
    void setDisableMessageBoxes(bool value) override {
        return recordCall<void>(
            "Application", "setDisableMessageBoxes", [] {}, value);
    }
    bool getDisableMessageBoxes() override {
        return recordCall<bool>("Application", "getDisableMessageBoxes", [&] { return bool{}; });
    }
    // Zero matches, in agreement with the two empty lists that getFindInFilesFiles and
    // getFindInFileMatchInfos return.
    uint32_t getFindInFileMatches() override {
        return recordCall<uint32_t>("Application", "getFindInFileMatches", [&] { return uint32_t{}; });
    }
    // False in a 64-bit build too; the answer does not depend on how the tests are compiled.
    bool getSixtyFour() override {
        return recordCall<bool>("Application", "getSixtyFour", [&] { return bool{}; });
    }
    uint32_t getPaneCount() override {
        return recordCall<uint32_t>("Application", "getPaneCount", [&] { return uint32_t{}; });
    }
    std::vector<std::u16string> getFindInFilesFiles() override {
        return recordCall<std::vector<std::u16string>>("Application", "getFindInFilesFiles",
                                                       [&] { return std::vector<std::u16string>{}; });
    }
    // The elements are raw pointers, but the list is empty, so there is nothing for the caller to
    // release.
    std::vector<FindInFileMatchInfo*> getFindInFileMatchInfos() override {
        return recordCall<std::vector<FindInFileMatchInfo*>>(
            "Application", "getFindInFileMatchInfos", [&] { return std::vector<FindInFileMatchInfo*>{}; });
    }
};

}  // namespace vncsappc::fakes
