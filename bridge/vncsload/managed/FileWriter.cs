// A file writer of vuna through the FileWriter exports.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public class FileWriter : IDisposable
    {
        [DllImport("vncsappc")] static extern IntPtr FileWriter_CreateFile(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_WriteLines(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_Reset(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_Close(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_StartWriting(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_Stop(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_WriteLine(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_Write(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_setPaused(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_getPaused(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr FileWriter_getPath(IntPtr self);
        [DllImport("vncsappc")] static extern void Release_FileWriter(IntPtr self);

        IntPtr m_handle;

        internal FileWriter(IntPtr handle) { m_handle = handle; }
        ~FileWriter() { Native.QueueRelease(m_handle, Release_FileWriter); }

        public void Dispose()
        {
            if (m_handle != IntPtr.Zero)
            {
                Native.Enter();
                Release_FileWriter(m_handle);
                m_handle = IntPtr.Zero;
            }
            GC.SuppressFinalize(this);
        }

        IntPtr Self { get { Native.Enter(); return m_handle; } }

        public string CreateFile(string path, bool unicode)
        {
            IntPtr s = Native.createStream();
            Native.writeString(s, path ?? "");
            Native.writeBool(s, (byte)(unicode ? 1 : 0));
            return Native.ReadText(FileWriter_CreateFile(Self, s));
        }

        public void WriteLines(int count)
        {
            IntPtr s = Native.createStream();
            Native.writeInt(s, count);
            Native.Finish(FileWriter_WriteLines(Self, s));
        }

        public void Reset()
        {
            Native.Finish(FileWriter_Reset(Self));
        }

        public void Close(bool erase)
        {
            IntPtr s = Native.createStream();
            Native.writeBool(s, (byte)(erase ? 1 : 0));
            Native.Finish(FileWriter_Close(Self, s));
        }

        public void StartWriting(int lines, int interval)
        {
            IntPtr s = Native.createStream();
            Native.writeUInt(s, (uint)lines);
            Native.writeUInt(s, (uint)interval);
            Native.Finish(FileWriter_StartWriting(Self, s));
        }

        public void Stop()
        {
            Native.Finish(FileWriter_Stop(Self));
        }

        public void WriteLine(string content, bool flushBuffer)
        {
            IntPtr s = Native.createStream();
            Native.writeString(s, content ?? "");
            Native.writeBool(s, (byte)(flushBuffer ? 1 : 0));
            Native.Finish(FileWriter_WriteLine(Self, s));
        }

        public void Write(string content, bool flushBuffer)
        {
            IntPtr s = Native.createStream();
            Native.writeString(s, content ?? "");
            Native.writeBool(s, (byte)(flushBuffer ? 1 : 0));
            Native.Finish(FileWriter_Write(Self, s));
        }

        public bool Paused
        {
            get { return Native.Read(FileWriter_getPaused(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(FileWriter_setPaused(Self, s)); }
        }

        public string Path
        {
            get { return Native.ReadText(FileWriter_getPath(Self)); }
        }
    }
}
