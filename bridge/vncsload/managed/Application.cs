// vuna itself, driven through the Application exports of libvncsappc: one member per export,
// named as the automation model names it.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class Application
    {
        [DllImport("vncsappc")] static extern IntPtr Application_ArrangeWindows(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_CloseAll(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_GetView(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_GetViewByPath(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_IsOpen(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_Maximize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_Minimize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_Open(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_OpenClipboard(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_OpenUrl(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_Quit(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_RotateViews(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_Show(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_UpdateWindow(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getActiveView(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_setActiveView(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_getDisableMessageBoxes(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getDisablePaint(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getPaneCount(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getViewCount(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_setDisableMessageBoxes(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_setDisablePaint(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ChangeEncoding(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ClearRecentSettings(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_CompareFiles(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ConcatFiles(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_MergeFiles(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_SplitFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_MakePath(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ModifyFileName(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_SaveImage(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_CreateTestFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_CreateTimingTestFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_FindInFiles(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_SelectFindInFilesMatch(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_getFindInFileMatches(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getFindInFilesFiles(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_IsMatch(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ExtractValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_SelectQuery(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_WriteLastMessage(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ClearMacroOutput(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getMacroOutput(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_WriteLogMessage(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_StartLogging(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_RestartLogging(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getAutomationLogging(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_setAutomationLogging(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_Run(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_ScheduleRun(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_Sleep(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_StartProcess(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_queryUserInput(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_getClipboard(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_setClipboard(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_getReturnValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_setReturnValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_getDateString(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getTimeString(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getTimeDateString(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getTicks(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getVersion(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getSixtyFour(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_getSettings(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_CreateFileWriter(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_CreateMarshalTest(IntPtr self);

        internal readonly IntPtr Handle;

        public Application() { Handle = Native.AppHandle(); }

        IntPtr Self { get { return Handle; } }

        // A message without source information.
        public void WriteMessage(string message, int type)
        {
            Native.WriteMessage(message, type);
        }

        public int ViewCount
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getViewCount(Self), s => Native.readInt(s));
            }
        }

        public string Version
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getVersion(Self), s => Native.ReadString(s));
            }
        }

        public string TimeString
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getTimeString(Self), s => Native.ReadString(s));
            }
        }

        public string TimeDateString
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getTimeDateString(Self), s => Native.ReadString(s));
            }
        }

        public int Ticks
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getTicks(Self), s => Native.readInt(s));
            }
        }

        public bool SixtyFour
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getSixtyFour(Self), s => Native.readBool(s) != 0);
            }
        }

        public Settings Settings
        {
            get
            {
                Native.Enter();
                return Native.ReadObject(Application_getSettings(Self), h => new Settings(h));
            }
        }

        public int ReturnValue
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getReturnValue(Self), s => Native.readInt(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeInt(s, value);
                Native.Finish(Application_setReturnValue(Self, s));
            }
        }

        public int PaneCount
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getPaneCount(Self), s => Native.readInt(s));
            }
        }

        public string MacroOutput
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getMacroOutput(Self), s => Native.ReadString(s));
            }
        }

        public string[] FindInFilesFiles
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getFindInFilesFiles(Self), s => { int n = Native.readInt(s); var v = new string[Math.Max(n, 0)]; for (int i = 0; i < v.Length; ++i) v[i] = Native.ReadString(s); return v; });
            }
        }

        public int FindInFileMatches
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getFindInFileMatches(Self), s => Native.readInt(s));
            }
        }

        public bool DisablePaint
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getDisablePaint(Self), s => Native.readBool(s) != 0);
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value ? 1 : 0));
                Native.Finish(Application_setDisablePaint(Self, s));
            }
        }

        public bool DisableMessageBoxes
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getDisableMessageBoxes(Self), s => Native.readBool(s) != 0);
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value ? 1 : 0));
                Native.Finish(Application_setDisableMessageBoxes(Self, s));
            }
        }

        public string DateString
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getDateString(Self), s => Native.ReadString(s));
            }
        }

        public string Clipboard
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getClipboard(Self), s => Native.ReadString(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeString(s, value ?? "");
                Native.Finish(Application_setClipboard(Self, s));
            }
        }

        public bool AutomationLogging
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getAutomationLogging(Self), s => Native.readBool(s) != 0);
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value ? 1 : 0));
                Native.Finish(Application_setAutomationLogging(Self, s));
            }
        }

        public View ActiveView
        {
            get
            {
                Native.Enter();
                return Native.ReadObject(Application_getActiveView(Self), h => new View(new UIntPtr((ulong)(long)h), true));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value == null ? 0 : 1));
                if (value != null) Native.writeUIntPtr(s, (ulong)value.Handle);
                Native.Finish(Application_setActiveView(Self, s));
            }
        }

        public void ArrangeWindows(int mode)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, mode);
            Native.Finish(Application_ArrangeWindows(Self, s));
        }

        public void CloseAll()
        {
            Native.Enter();
            Native.Finish(Application_CloseAll(Self));
        }

        public View GetView(int index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, index);
            return Native.ReadObject(Application_GetView(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public View GetViewByPath(string path)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, path ?? "");
            return Native.ReadObject(Application_GetViewByPath(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public bool IsOpen(string path)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, path ?? "");
            return Native.Read(Application_IsOpen(Self, s), r => Native.readBool(r) != 0);
        }

        public void Maximize()
        {
            Native.Enter();
            Native.Finish(Application_Maximize(Self));
        }

        public void Minimize()
        {
            Native.Enter();
            Native.Finish(Application_Minimize(Self));
        }

        public View Open(string filePath, bool wantsSecondView, bool mustExist, bool dontWait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.writeBool(s, (byte)(wantsSecondView ? 1 : 0));
            Native.writeBool(s, (byte)(mustExist ? 1 : 0));
            Native.writeBool(s, (byte)(dontWait ? 1 : 0));
            return Native.ReadObject(Application_Open(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public View OpenClipboard(string filePath)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            return Native.ReadObject(Application_OpenClipboard(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public View OpenUrl(string filePath, string user, string password, bool autoUpdate, int updateInterval)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.writeString(s, user ?? "");
            Native.writeString(s, password ?? "");
            Native.writeBool(s, (byte)(autoUpdate ? 1 : 0));
            Native.writeInt(s, updateInterval);
            return Native.ReadObject(Application_OpenUrl(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public void Quit()
        {
            Native.Enter();
            Native.Finish(Application_Quit(Self));
        }

        public void RotateViews(bool left)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(left ? 1 : 0));
            Native.Finish(Application_RotateViews(Self, s));
        }

        public void Show()
        {
            Native.Enter();
            Native.Finish(Application_Show(Self));
        }

        public void UpdateWindow()
        {
            Native.Enter();
            Native.Finish(Application_UpdateWindow(Self));
        }

        public void ChangeEncoding(string filePath)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.Finish(Application_ChangeEncoding(Self, s));
        }

        public void ClearRecentSettings(string fileName)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.Finish(Application_ClearRecentSettings(Self, s));
        }

        public bool CompareFiles(string firstFile, string secondFile)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, firstFile ?? "");
            Native.writeString(s, secondFile ?? "");
            return Native.Read(Application_CompareFiles(Self, s), r => Native.readBool(r) != 0);
        }

        public void ConcatFiles(string targetFile, string[] inputFiles)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, targetFile ?? "");
            Native.writeInt(s, inputFiles == null ? 0 : inputFiles.Length);
            if (inputFiles != null) foreach (var e in inputFiles) Native.writeString(s, e ?? "");
            Native.Finish(Application_ConcatFiles(Self, s));
        }

        public void MergeFiles(string targetFile, string[] inputFiles, bool continuousMerge, bool onlyNewData)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, targetFile ?? "");
            Native.writeInt(s, inputFiles == null ? 0 : inputFiles.Length);
            if (inputFiles != null) foreach (var e in inputFiles) Native.writeString(s, e ?? "");
            Native.writeBool(s, (byte)(continuousMerge ? 1 : 0));
            Native.writeBool(s, (byte)(onlyNewData ? 1 : 0));
            Native.Finish(Application_MergeFiles(Self, s));
        }

        public void SplitFile(string fileName, int count)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.writeInt(s, count);
            Native.Finish(Application_SplitFile(Self, s));
        }

        public string MakePath(string path)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, path ?? "");
            return Native.Read(Application_MakePath(Self, s), r => Native.ReadString(r));
        }

        public string ModifyFileName(string fileName, string prefix, string postfix, string extension)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.writeString(s, prefix ?? "");
            Native.writeString(s, postfix ?? "");
            Native.writeString(s, extension ?? "");
            return Native.Read(Application_ModifyFileName(Self, s), r => Native.ReadString(r));
        }

        public string SaveImage(string fileName)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            return Native.Read(Application_SaveImage(Self, s), r => Native.ReadString(r));
        }

        public string CreateTestFile(int lines, int size, bool lineNumbers, bool timeStamps, bool values, bool unicode, bool bomHeader)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, lines);
            Native.writeInt(s, size);
            Native.writeBool(s, (byte)(lineNumbers ? 1 : 0));
            Native.writeBool(s, (byte)(timeStamps ? 1 : 0));
            Native.writeBool(s, (byte)(values ? 1 : 0));
            Native.writeBool(s, (byte)(unicode ? 1 : 0));
            Native.writeBool(s, (byte)(bomHeader ? 1 : 0));
            return Native.Read(Application_CreateTestFile(Self, s), r => Native.ReadString(r));
        }

        public string CreateTimingTestFile(int period, int delta, bool addDate, bool unicode)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, period);
            Native.writeInt(s, delta);
            Native.writeBool(s, (byte)(addDate ? 1 : 0));
            Native.writeBool(s, (byte)(unicode ? 1 : 0));
            return Native.Read(Application_CreateTimingTestFile(Self, s), r => Native.ReadString(r));
        }

        public void FindInFiles(string expression, string fileMask, int searchType, bool countOnly, bool matchWords, bool matchCase, bool recursive, bool wait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, expression ?? "");
            Native.writeString(s, fileMask ?? "");
            Native.writeInt(s, searchType);
            Native.writeBool(s, (byte)(countOnly ? 1 : 0));
            Native.writeBool(s, (byte)(matchWords ? 1 : 0));
            Native.writeBool(s, (byte)(matchCase ? 1 : 0));
            Native.writeBool(s, (byte)(recursive ? 1 : 0));
            Native.writeBool(s, (byte)(wait ? 1 : 0));
            Native.Finish(Application_FindInFiles(Self, s));
        }

        public void SelectFindInFilesMatch(int index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, index);
            Native.Finish(Application_SelectFindInFilesMatch(Self, s));
        }

        public bool IsMatch(string value, string expression)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, value ?? "");
            Native.writeString(s, expression ?? "");
            return Native.Read(Application_IsMatch(Self, s), r => Native.readBool(r) != 0);
        }

        public string ExtractValue(string value, string firstExpression, string secondExpression)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, value ?? "");
            Native.writeString(s, firstExpression ?? "");
            Native.writeString(s, secondExpression ?? "");
            return Native.Read(Application_ExtractValue(Self, s), r => Native.ReadString(r));
        }

        public bool SelectQuery(int viewIndex, string query)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, viewIndex);
            Native.writeString(s, query ?? "");
            return Native.Read(Application_SelectQuery(Self, s), r => Native.readBool(r) != 0);
        }

        public void WriteLastMessage(string message, int type)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, message ?? "");
            Native.writeInt(s, type);
            Native.Finish(Application_WriteLastMessage(Self, s));
        }

        public void ClearMacroOutput()
        {
            Native.Enter();
            Native.Finish(Application_ClearMacroOutput(Self));
        }

        public void WriteLogMessage(string message)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, message ?? "");
            Native.Finish(Application_WriteLogMessage(Self, s));
        }

        public void StartLogging(string filePath, int level)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.writeInt(s, level);
            Native.Finish(Application_StartLogging(Self, s));
        }

        public void RestartLogging()
        {
            Native.Enter();
            Native.Finish(Application_RestartLogging(Self));
        }

        public void Run(string name)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, name ?? "");
            Native.Finish(Application_Run(Self, s));
        }

        public void ScheduleRun(string name, int timeout)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, name ?? "");
            Native.writeUInt(s, (uint)timeout);
            Native.Finish(Application_ScheduleRun(Self, s));
        }

        public void Sleep(int milliSeconds)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, milliSeconds);
            Native.Finish(Application_Sleep(Self, s));
        }

        public void StartProcess(string path, string parameters, string currentDir, bool hidden)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, path ?? "");
            Native.writeString(s, parameters ?? "");
            Native.writeString(s, currentDir ?? "");
            Native.writeBool(s, (byte)(hidden ? 1 : 0));
            Native.Finish(Application_StartProcess(Self, s));
        }

        public string queryUserInput(string title, string defaultValue)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, title ?? "");
            Native.writeString(s, defaultValue ?? "");
            return Native.Read(Application_queryUserInput(Self, s), r => Native.ReadString(r));
        }

        public FileWriter CreateFileWriter()
        {
            Native.Enter();
            return Native.ReadObject(Application_CreateFileWriter(Self), h => new FileWriter(h));
        }

        public MarshalTest CreateMarshalTest()
        {
            Native.Enter();
            return Native.ReadObject(Application_CreateMarshalTest(Self), h => new MarshalTest(h));
        }
    }
}
