// A view of vuna, driven through the View exports of libvncsappc: one member per export, named
// as the automation model names it.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class View : IDisposable
    {
        [DllImport("vncsappc")] static extern IntPtr View_AddBookmarksToSnippets(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_AddFindMatchesToSnippets(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_AddLineToSnippets(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_AddLinesToSnippets(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_AddSelectionToSnippets(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_ClearSelection(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_ClearSnippets(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_CopySelection(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_DeleteSelection(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_FindMatchesToBookmarks(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_GetLineContent(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetSelectedLine(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_InvertSelection(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_AppendFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_BackToOrigin(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Clear(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Close(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_CloseAllButThis(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_CloseAndDelete(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Duplicate(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Edit(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_AddFilter(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_ApplyFilter(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_ClearFilters(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_ClearFindResults(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_FilterContent(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_Find(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetFindMatch(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetMatchCount(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_ClearValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_ClearAllValues(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_GetTime(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetDeltaTime(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_DetectTimePattern(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_GetDoubleValues(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetTimeStampValues(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_KeepSelectionOnly(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_MultiFind(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_Open(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_RemoveAllValues(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_RemoveValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_Resume(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Save(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_SaveAs(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_SaveCopyAs(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_SaveSelectionAs(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_Select(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_SelectAll(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_SelectFindMatches(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_SendPositionSync(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_SplitFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_SplitThreads(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_StartFind(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_StopFilter(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_StopFind(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_SyncBlock(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_ToggleBookmark(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_WaitForValidLines(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getCurrentLine(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getCurrentLineContent(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getCurrentLineOffset(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getDeleteOnClose(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getFilter(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getFilterRunning(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getFindMatches(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getFindRunning(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getHighlighting(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getID(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getIndexRunning(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getLastSearchTime(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getLinePositionsValid(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getLines(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getMonotoneTimestamps(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getName(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getPaneIndex(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getPath(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getPatternMatchCounts(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getQuickHighlightString(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getScrollOffset(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getSelectedLines(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getSize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getSnippetView(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getSyncLock(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getTabIndex(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getTitle(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_getVisibleLines(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_setCurrentLine(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setDeleteOnClose(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setFilter(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setHighlighting(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setQuickHighlightString(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setScrollOffset(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_setSyncLock(IntPtr self, IntPtr input);

        internal UIntPtr Handle;
        // Views handed out by an export are ours to release; the extender's view is vuna's.
        readonly bool m_owned;

        public View(UIntPtr handle) { Handle = handle; }
        internal View(UIntPtr handle, bool owned) { Handle = handle; m_owned = owned; }
        ~View() { if (m_owned) Native.QueueRelease(Handle); }

        public void Dispose()
        {
            if (m_owned && Handle != UIntPtr.Zero)
            {
                Native.Enter();
                Native.Release_View(Handle);
            }
            Handle = UIntPtr.Zero;
            GC.SuppressFinalize(this);
        }

        IntPtr Self { get { return (IntPtr)(long)(ulong)Handle; } }

        public int VisibleLines
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getVisibleLines(Self), s => Native.readInt(s));
            }
        }

        public string Title
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getTitle(Self), s => Native.ReadString(s));
            }
        }

        public int TabIndex
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getTabIndex(Self), s => Native.readInt(s));
            }
        }

        public bool SyncLock
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getSyncLock(Self), s => Native.readBool(s) != 0);
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value ? 1 : 0));
                Native.Finish(View_setSyncLock(Self, s));
            }
        }

        public View SnippetView
        {
            get
            {
                Native.Enter();
                return Native.ReadObject(View_getSnippetView(Self), h => new View(new UIntPtr((ulong)(long)h), true));
            }
        }

        public long Size
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getSize(Self), s => Native.readLong(s));
            }
        }

        public int SelectedLines
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getSelectedLines(Self), s => Native.readInt(s));
            }
        }

        public long ScrollOffset
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getScrollOffset(Self), s => Native.readLong(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeLong(s, value);
                Native.Finish(View_setScrollOffset(Self, s));
            }
        }

        public string QuickHighlightString
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getQuickHighlightString(Self), s => Native.ReadString(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeString(s, value ?? "");
                Native.Finish(View_setQuickHighlightString(Self, s));
            }
        }

        public uint[] PatternMatchCounts
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getPatternMatchCounts(Self), s => { int n = Native.readInt(s); var v = new uint[Math.Max(n, 0)]; for (int i = 0; i < v.Length; ++i) v[i] = Native.readUInt(s); return v; });
            }
        }

        public string Path
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getPath(Self), s => Native.ReadString(s));
            }
        }

        public int PaneIndex
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getPaneIndex(Self), s => Native.readInt(s));
            }
        }

        public string Name
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getName(Self), s => Native.ReadString(s));
            }
        }

        public bool MonotoneTimestamps
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getMonotoneTimestamps(Self), s => Native.readBool(s) != 0);
            }
        }

        public long Lines
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getLines(Self), s => Native.readLong(s));
            }
        }

        public bool LinePositionsValid
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getLinePositionsValid(Self), s => Native.readBool(s) != 0);
            }
        }

        public double LastSearchTime
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getLastSearchTime(Self), s => Native.readDouble(s));
            }
        }

        public bool IndexRunning
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getIndexRunning(Self), s => Native.readBool(s) != 0);
            }
        }

        public string ID
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getID(Self), s => Native.ReadString(s));
            }
        }

        public string Highlighting
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getHighlighting(Self), s => Native.ReadString(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeString(s, value ?? "");
                Native.Finish(View_setHighlighting(Self, s));
            }
        }

        public bool FindRunning
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getFindRunning(Self), s => Native.readBool(s) != 0);
            }
        }

        public uint FindMatches
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getFindMatches(Self), s => Native.readUInt(s));
            }
        }

        public bool FilterRunning
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getFilterRunning(Self), s => Native.readBool(s) != 0);
            }
        }

        public string Filter
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getFilter(Self), s => Native.ReadString(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeString(s, value ?? "");
                Native.Finish(View_setFilter(Self, s));
            }
        }

        public bool DeleteOnClose
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getDeleteOnClose(Self), s => Native.readBool(s) != 0);
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeBool(s, (byte)(value ? 1 : 0));
                Native.Finish(View_setDeleteOnClose(Self, s));
            }
        }

        public int CurrentLineOffset
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getCurrentLineOffset(Self), s => Native.readInt(s));
            }
        }

        public string CurrentLineContent
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getCurrentLineContent(Self), s => Native.ReadString(s));
            }
        }

        public long CurrentLine
        {
            get
            {
                Native.Enter();
                return Native.Read(View_getCurrentLine(Self), s => Native.readLong(s));
            }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeLong(s, value);
                Native.Finish(View_setCurrentLine(Self, s));
            }
        }

        public void AddBookmarksToSnippets()
        {
            Native.Enter();
            Native.Finish(View_AddBookmarksToSnippets(Self));
        }

        public void AddFindMatchesToSnippets()
        {
            Native.Enter();
            Native.Finish(View_AddFindMatchesToSnippets(Self));
        }

        public void AddLineToSnippets(long line)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeLong(s, line);
            Native.Finish(View_AddLineToSnippets(Self, s));
        }

        public void AddLinesToSnippets(long[] line)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, line == null ? 0 : line.Length);
            if (line != null) foreach (var e in line) Native.writeLong(s, e);
            Native.Finish(View_AddLinesToSnippets(Self, s));
        }

        public void AddSelectionToSnippets()
        {
            Native.Enter();
            Native.Finish(View_AddSelectionToSnippets(Self));
        }

        public void ClearSelection()
        {
            Native.Enter();
            Native.Finish(View_ClearSelection(Self));
        }

        public void ClearSnippets()
        {
            Native.Enter();
            Native.Finish(View_ClearSnippets(Self));
        }

        public bool CopySelection(bool add)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(add ? 1 : 0));
            return Native.Read(View_CopySelection(Self, s), r => Native.readBool(r) != 0);
        }

        public void DeleteSelection()
        {
            Native.Enter();
            Native.Finish(View_DeleteSelection(Self));
        }

        public void FindMatchesToBookmarks()
        {
            Native.Enter();
            Native.Finish(View_FindMatchesToBookmarks(Self));
        }

        public string GetLineContent(long line)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeLong(s, line);
            return Native.Read(View_GetLineContent(Self, s), r => Native.ReadString(r));
        }

        public long GetSelectedLine(int index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, index);
            return Native.Read(View_GetSelectedLine(Self, s), r => Native.readLong(r));
        }

        public void InvertSelection()
        {
            Native.Enter();
            Native.Finish(View_InvertSelection(Self));
        }

        public void AppendFile(string filePath)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.Finish(View_AppendFile(Self, s));
        }

        public void BackToOrigin()
        {
            Native.Enter();
            Native.Finish(View_BackToOrigin(Self));
        }

        public void Clear()
        {
            Native.Enter();
            Native.Finish(View_Clear(Self));
        }

        public void Close()
        {
            Native.Enter();
            Native.Finish(View_Close(Self));
        }

        public void CloseAllButThis()
        {
            Native.Enter();
            Native.Finish(View_CloseAllButThis(Self));
        }

        public void CloseAndDelete()
        {
            Native.Enter();
            Native.Finish(View_CloseAndDelete(Self));
        }

        public View Duplicate()
        {
            Native.Enter();
            return Native.ReadObject(View_Duplicate(Self), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public void Edit()
        {
            Native.Enter();
            Native.Finish(View_Edit(Self));
        }

        public void AddFilter(string expression, bool matchCase, int searchType)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, expression ?? "");
            Native.writeBool(s, (byte)(matchCase ? 1 : 0));
            Native.writeInt(s, searchType);
            Native.Finish(View_AddFilter(Self, s));
        }

        public void ApplyFilter(bool removeMatches, bool wait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(removeMatches ? 1 : 0));
            Native.writeBool(s, (byte)(wait ? 1 : 0));
            Native.Finish(View_ApplyFilter(Self, s));
        }

        public void ClearFilters()
        {
            Native.Enter();
            Native.Finish(View_ClearFilters(Self));
        }

        public void ClearFindResults()
        {
            Native.Enter();
            Native.Finish(View_ClearFindResults(Self));
        }

        public void FilterContent(string expression, bool remove, bool wait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, expression ?? "");
            Native.writeBool(s, (byte)(remove ? 1 : 0));
            Native.writeBool(s, (byte)(wait ? 1 : 0));
            Native.Finish(View_FilterContent(Self, s));
        }

        public uint Find(string expression, bool matchCase, int searchType, int collectType, bool suppressPositionChange)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, expression ?? "");
            Native.writeBool(s, (byte)(matchCase ? 1 : 0));
            Native.writeInt(s, searchType);
            Native.writeInt(s, collectType);
            Native.writeBool(s, (byte)(suppressPositionChange ? 1 : 0));
            return Native.Read(View_Find(Self, s), r => Native.readUInt(r));
        }

        public long GetFindMatch(uint index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeUInt(s, index);
            return Native.Read(View_GetFindMatch(Self, s), r => Native.readLong(r));
        }

        public uint GetMatchCount(uint index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeUInt(s, index);
            return Native.Read(View_GetMatchCount(Self, s), r => Native.readUInt(r));
        }

        public void ClearValue(string value)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, value ?? "");
            Native.Finish(View_ClearValue(Self, s));
        }

        public void ClearAllValues()
        {
            Native.Enter();
            Native.Finish(View_ClearAllValues(Self));
        }

        public long GetTime(long index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeLong(s, index);
            return Native.Read(View_GetTime(Self, s), r => Native.readLong(r));
        }

        public long GetDeltaTime(long index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeLong(s, index);
            return Native.Read(View_GetDeltaTime(Self, s), r => Native.readLong(r));
        }

        public string DetectTimePattern()
        {
            Native.Enter();
            return Native.Read(View_DetectTimePattern(Self), s => Native.ReadString(s));
        }

        public double[] GetDoubleValues(int patternIndex)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, patternIndex);
            return Native.Read(View_GetDoubleValues(Self, s), r => { int n = Native.readInt(r); var v = new double[Math.Max(n, 0)]; for (int i = 0; i < v.Length; ++i) v[i] = Native.readDouble(r); return v; });
        }

        public double[] GetTimeStampValues(int patternIndex)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, patternIndex);
            return Native.Read(View_GetTimeStampValues(Self, s), r => { int n = Native.readInt(r); var v = new double[Math.Max(n, 0)]; for (int i = 0; i < v.Length; ++i) v[i] = Native.readDouble(r); return v; });
        }

        public void KeepSelectionOnly()
        {
            Native.Enter();
            Native.Finish(View_KeepSelectionOnly(Self));
        }

        public int MultiFind(string[] expressions, bool matchCase, int searchType, int collectType, bool suppressPositionChange)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, expressions == null ? 0 : expressions.Length);
            if (expressions != null) foreach (var e in expressions) Native.writeString(s, e ?? "");
            Native.writeBool(s, (byte)(matchCase ? 1 : 0));
            Native.writeInt(s, searchType);
            Native.writeInt(s, collectType);
            Native.writeBool(s, (byte)(suppressPositionChange ? 1 : 0));
            return Native.Read(View_MultiFind(Self, s), r => Native.readInt(r));
        }

        public void Open(string filePath)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, filePath ?? "");
            Native.Finish(View_Open(Self, s));
        }

        public void RemoveAllValues()
        {
            Native.Enter();
            Native.Finish(View_RemoveAllValues(Self));
        }

        public void RemoveValue(string value)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, value ?? "");
            Native.Finish(View_RemoveValue(Self, s));
        }

        public void Resume()
        {
            Native.Enter();
            Native.Finish(View_Resume(Self));
        }

        public void Save()
        {
            Native.Enter();
            Native.Finish(View_Save(Self));
        }

        public void SaveAs(string fileName)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.Finish(View_SaveAs(Self, s));
        }

        public View SaveCopyAs(string fileName, bool open)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.writeBool(s, (byte)(open ? 1 : 0));
            return Native.ReadObject(View_SaveCopyAs(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public View SaveSelectionAs(string fileName, bool overwriteExisting)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, fileName ?? "");
            Native.writeBool(s, (byte)(overwriteExisting ? 1 : 0));
            return Native.ReadObject(View_SaveSelectionAs(Self, s), h => new View(new UIntPtr((ulong)(long)h), true));
        }

        public void Select(long line, bool extend, bool add)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeLong(s, line);
            Native.writeBool(s, (byte)(extend ? 1 : 0));
            Native.writeBool(s, (byte)(add ? 1 : 0));
            Native.Finish(View_Select(Self, s));
        }

        public void SelectAll()
        {
            Native.Enter();
            Native.Finish(View_SelectAll(Self));
        }

        public void SelectFindMatches(uint linesBefore, uint linesAfter)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, (int)linesBefore);
            Native.writeInt(s, (int)linesAfter);
            Native.Finish(View_SelectFindMatches(Self, s));
        }

        public void SendPositionSync()
        {
            Native.Enter();
            Native.Finish(View_SendPositionSync(Self));
        }

        public string[] SplitFile(bool useTempDir, uint count)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(useTempDir ? 1 : 0));
            Native.writeInt(s, (int)count);
            return Native.Read(View_SplitFile(Self, s), r => { int n = Native.readInt(r); var v = new string[Math.Max(n, 0)]; for (int i = 0; i < v.Length; ++i) v[i] = Native.ReadString(r); return v; });
        }

        public void SplitThreads(bool openFiles)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(openFiles ? 1 : 0));
            Native.Finish(View_SplitThreads(Self, s));
        }

        public void StartFind(string expression, bool matchCase, int searchType, int collectType)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeString(s, expression ?? "");
            Native.writeBool(s, (byte)(matchCase ? 1 : 0));
            Native.writeInt(s, searchType);
            Native.writeInt(s, collectType);
            Native.Finish(View_StartFind(Self, s));
        }

        public void StopFilter()
        {
            Native.Enter();
            Native.Finish(View_StopFilter(Self));
        }

        public void StopFind()
        {
            Native.Enter();
            Native.Finish(View_StopFind(Self));
        }

        public void SyncBlock()
        {
            Native.Enter();
            Native.Finish(View_SyncBlock(Self));
        }

        public void ToggleBookmark()
        {
            Native.Enter();
            Native.Finish(View_ToggleBookmark(Self));
        }

        public void WaitForValidLines()
        {
            Native.Enter();
            Native.Finish(View_WaitForValidLines(Self));
        }
    }
}
