// The settings of vuna through the Settings exports; colours and sizes as the wire has them.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public class Settings : IDisposable
    {
        [DllImport("vncsappc")] static extern IntPtr Settings_ResetColors(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_AddTimePattern(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_Push(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_Pop(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindBlockSize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindBlockSize(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindBlockCount(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindBlockCount(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindBlockDivider(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindBlockDivider(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getMaxFindMatchCount(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setMaxFindMatchCount(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getBufferSize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setBufferSize(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getUpdateInterval(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setUpdateInterval(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getStandardBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setStandardBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getStandardForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setStandardForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getExactLineForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setExactLineForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getExactLineBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setExactLineBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindMatchForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindMatchForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindMatchBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindMatchBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getCurrentLineForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setCurrentLineForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getCurrentLineBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setCurrentLineBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getEstimatedLineForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setEstimatedLineForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getEstimatedLineBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setEstimatedLineBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getDeltaTimeForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setDeltaTimeForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getDeltaTimeBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setDeltaTimeBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputGoodForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputGoodForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputGoodBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputGoodBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputWarningForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputWarningForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputWarningBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputWarningBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputErrorForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputErrorForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputErrorBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputErrorBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getSelectionForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setSelectionForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getSelectionBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setSelectionBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getFindMarkupColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setFindMarkupColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getBookmarkMarkupColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setBookmarkMarkupColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputStandardForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputStandardForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getOutputStandardBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setOutputStandardBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getHighlightForegroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setHighlightForegroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getHighlightBackgroundColor(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setHighlightBackgroundColor(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getStoreLineInfos(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setStoreLineInfos(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getThreadSplitBufferSize(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setThreadSplitBufferSize(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getLineThreads(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setLineThreads(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getDumpOutputToStdout(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setDumpOutputToStdout(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getTailOpen(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setTailOpen(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getReloadFilters(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setReloadFilters(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Settings_getDetectPatterns(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Settings_setDetectPatterns(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern void Release_Settings(IntPtr self);

        IntPtr m_handle;

        internal Settings(IntPtr handle) { m_handle = handle; }
        ~Settings() { Native.QueueRelease(m_handle, Release_Settings); }

        public void Dispose()
        {
            if (m_handle != IntPtr.Zero)
            {
                Native.Enter();
                Release_Settings(m_handle);
                m_handle = IntPtr.Zero;
            }
            GC.SuppressFinalize(this);
        }

        IntPtr Self { get { Native.Enter(); return m_handle; } }

        public void ResetColors()
        {
            Native.Finish(Settings_ResetColors(Self));
        }

        public void AddTimePattern(string pattern)
        {
            IntPtr s = Native.createStream();
            Native.writeString(s, pattern ?? "");
            Native.Finish(Settings_AddTimePattern(Self, s));
        }

        public void Push()
        {
            Native.Finish(Settings_Push(Self));
        }

        public void Pop()
        {
            Native.Finish(Settings_Pop(Self));
        }

        public uint FindBlockSize
        {
            get { return Native.Read(Settings_getFindBlockSize(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindBlockSize(Self, s)); }
        }

        public uint FindBlockCount
        {
            get { return Native.Read(Settings_getFindBlockCount(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindBlockCount(Self, s)); }
        }

        public uint FindBlockDivider
        {
            get { return Native.Read(Settings_getFindBlockDivider(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindBlockDivider(Self, s)); }
        }

        public uint MaxFindMatchCount
        {
            get { return Native.Read(Settings_getMaxFindMatchCount(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setMaxFindMatchCount(Self, s)); }
        }

        public uint BufferSize
        {
            get { return Native.Read(Settings_getBufferSize(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setBufferSize(Self, s)); }
        }

        public uint UpdateInterval
        {
            get { return Native.Read(Settings_getUpdateInterval(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setUpdateInterval(Self, s)); }
        }

        public uint StandardBackgroundColor
        {
            get { return Native.Read(Settings_getStandardBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setStandardBackgroundColor(Self, s)); }
        }

        public uint StandardForegroundColor
        {
            get { return Native.Read(Settings_getStandardForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setStandardForegroundColor(Self, s)); }
        }

        public uint ExactLineForegroundColor
        {
            get { return Native.Read(Settings_getExactLineForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setExactLineForegroundColor(Self, s)); }
        }

        public uint ExactLineBackgroundColor
        {
            get { return Native.Read(Settings_getExactLineBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setExactLineBackgroundColor(Self, s)); }
        }

        public uint FindMatchForegroundColor
        {
            get { return Native.Read(Settings_getFindMatchForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindMatchForegroundColor(Self, s)); }
        }

        public uint FindMatchBackgroundColor
        {
            get { return Native.Read(Settings_getFindMatchBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindMatchBackgroundColor(Self, s)); }
        }

        public uint CurrentLineForegroundColor
        {
            get { return Native.Read(Settings_getCurrentLineForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setCurrentLineForegroundColor(Self, s)); }
        }

        public uint CurrentLineBackgroundColor
        {
            get { return Native.Read(Settings_getCurrentLineBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setCurrentLineBackgroundColor(Self, s)); }
        }

        public uint EstimatedLineForegroundColor
        {
            get { return Native.Read(Settings_getEstimatedLineForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setEstimatedLineForegroundColor(Self, s)); }
        }

        public uint EstimatedLineBackgroundColor
        {
            get { return Native.Read(Settings_getEstimatedLineBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setEstimatedLineBackgroundColor(Self, s)); }
        }

        public uint DeltaTimeForegroundColor
        {
            get { return Native.Read(Settings_getDeltaTimeForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setDeltaTimeForegroundColor(Self, s)); }
        }

        public uint DeltaTimeBackgroundColor
        {
            get { return Native.Read(Settings_getDeltaTimeBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setDeltaTimeBackgroundColor(Self, s)); }
        }

        public uint OutputGoodForegroundColor
        {
            get { return Native.Read(Settings_getOutputGoodForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputGoodForegroundColor(Self, s)); }
        }

        public uint OutputGoodBackgroundColor
        {
            get { return Native.Read(Settings_getOutputGoodBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputGoodBackgroundColor(Self, s)); }
        }

        public uint OutputWarningForegroundColor
        {
            get { return Native.Read(Settings_getOutputWarningForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputWarningForegroundColor(Self, s)); }
        }

        public uint OutputWarningBackgroundColor
        {
            get { return Native.Read(Settings_getOutputWarningBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputWarningBackgroundColor(Self, s)); }
        }

        public uint OutputErrorForegroundColor
        {
            get { return Native.Read(Settings_getOutputErrorForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputErrorForegroundColor(Self, s)); }
        }

        public uint OutputErrorBackgroundColor
        {
            get { return Native.Read(Settings_getOutputErrorBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputErrorBackgroundColor(Self, s)); }
        }

        public uint SelectionForegroundColor
        {
            get { return Native.Read(Settings_getSelectionForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setSelectionForegroundColor(Self, s)); }
        }

        public uint SelectionBackgroundColor
        {
            get { return Native.Read(Settings_getSelectionBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setSelectionBackgroundColor(Self, s)); }
        }

        public uint FindMarkupColor
        {
            get { return Native.Read(Settings_getFindMarkupColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setFindMarkupColor(Self, s)); }
        }

        public uint BookmarkMarkupColor
        {
            get { return Native.Read(Settings_getBookmarkMarkupColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setBookmarkMarkupColor(Self, s)); }
        }

        public uint OutputStandardForegroundColor
        {
            get { return Native.Read(Settings_getOutputStandardForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputStandardForegroundColor(Self, s)); }
        }

        public uint OutputStandardBackgroundColor
        {
            get { return Native.Read(Settings_getOutputStandardBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setOutputStandardBackgroundColor(Self, s)); }
        }

        public uint HighlightForegroundColor
        {
            get { return Native.Read(Settings_getHighlightForegroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setHighlightForegroundColor(Self, s)); }
        }

        public uint HighlightBackgroundColor
        {
            get { return Native.Read(Settings_getHighlightBackgroundColor(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setHighlightBackgroundColor(Self, s)); }
        }

        public bool StoreLineInfos
        {
            get { return Native.Read(Settings_getStoreLineInfos(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(Settings_setStoreLineInfos(Self, s)); }
        }

        public uint ThreadSplitBufferSize
        {
            get { return Native.Read(Settings_getThreadSplitBufferSize(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setThreadSplitBufferSize(Self, s)); }
        }

        public uint LineThreads
        {
            get { return Native.Read(Settings_getLineThreads(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(Settings_setLineThreads(Self, s)); }
        }

        public bool DumpOutputToStdout
        {
            get { return Native.Read(Settings_getDumpOutputToStdout(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(Settings_setDumpOutputToStdout(Self, s)); }
        }

        public bool TailOpen
        {
            get { return Native.Read(Settings_getTailOpen(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(Settings_setTailOpen(Self, s)); }
        }

        public bool ReloadFilters
        {
            get { return Native.Read(Settings_getReloadFilters(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(Settings_setReloadFilters(Self, s)); }
        }

        public bool DetectPatterns
        {
            get { return Native.Read(Settings_getDetectPatterns(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(Settings_setDetectPatterns(Self, s)); }
        }
    }
}
