// The flat exports of libvncsappc, and the connector's own calls into the host.
using System;
using System.Collections.Concurrent;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Threading;

namespace Vuna
{
    internal static class Native
    {
        // The thread that started the runtime: vuna's user-interface thread, which owns the
        // automation objects.
        static int s_uiThread = Thread.CurrentThread.ManagedThreadId;

        internal static void SetUiThread() { s_uiThread = Thread.CurrentThread.ManagedThreadId; }

        internal static void CheckThread()
        {
            if (Thread.CurrentThread.ManagedThreadId != s_uiThread)
                throw new InvalidOperationException(
                    "The automation objects can only be used from the thread that runs the macros");
        }

        [DllImport("vncsappc", EntryPoint = "AppHandle")] static extern IntPtr AppHandleExport();
        [DllImport("vncsappc")] internal static extern IntPtr createStream();
        [DllImport("vncsappc")] static extern void releaseStream(IntPtr s);
        [DllImport("vncsappc")] internal static extern byte readBool(IntPtr s);
        [DllImport("vncsappc")] internal static extern long readLong(IntPtr s);
        [DllImport("vncsappc")] internal static extern ulong readUIntPtr(IntPtr s);
        [DllImport("vncsappc")] internal static extern void writeUIntPtr(IntPtr s, ulong v);
        [DllImport("vncsappc")] internal static extern int readInt(IntPtr s);
        [DllImport("vncsappc")] internal static extern uint readUInt(IntPtr s);
        [DllImport("vncsappc")] internal static extern double readDouble(IntPtr s);
        [DllImport("vncsappc")] internal static extern void writeUInt(IntPtr s, uint v);
        [DllImport("vncsappc")] internal static extern void writeDouble(IntPtr s, double v);
        [DllImport("vncsappc")] static extern IntPtr readString(IntPtr s);

        internal static string ReadString(IntPtr s) { return Marshal.PtrToStringUni(readString(s)); }

        [DllImport("vncsappc")] internal static extern void writeBool(IntPtr s, byte v);
        [DllImport("vncsappc")] internal static extern void writeInt(IntPtr s, int v);
        [DllImport("vncsappc")] internal static extern void writeLong(IntPtr s, long v);
        [DllImport("vncsappc")] internal static extern void writeString(IntPtr s, [MarshalAs(UnmanagedType.LPWStr)] string v);
        [DllImport("vncsappc")] static extern IntPtr Application_WriteMessage(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] internal static extern void Release_View(UIntPtr self);

        // Objects whose finaliser ran: released on the user-interface thread at its next call.
        static readonly ConcurrentQueue<Action> s_releases = new ConcurrentQueue<Action>();

        internal static void QueueRelease(UIntPtr view)
        {
            if (view != UIntPtr.Zero) s_releases.Enqueue(() => Release_View(view));
        }

        internal static void QueueRelease(IntPtr handle, Action<IntPtr> release)
        {
            if (handle != IntPtr.Zero) s_releases.Enqueue(() => release(handle));
        }

        // Every wrapper call starts here: the thread is checked before anything crosses.
        internal static void Enter()
        {
            CheckThread();
            Action release;
            while (s_releases.TryDequeue(out release)) release();
        }

        internal static IntPtr AppHandle()
        {
            Enter();
            return AppHandleExport();
        }

        // A result stream positioned at its values; a failure throws with message and source.
        // Null is success without values.
        static IntPtr Open(IntPtr result)
        {
            if (result == IntPtr.Zero || readBool(result) != 0) return result;
            string message = Marshal.PtrToStringUni(readString(result));
            string source = Marshal.PtrToStringUni(readString(result));
            releaseStream(result);
            throw new AutomationException(message, source);
        }

        internal static void Finish(IntPtr result)
        {
            IntPtr s = Open(result);
            if (s != IntPtr.Zero) releaseStream(s);
        }

        internal static T Read<T>(IntPtr result, Func<IntPtr, T> read)
        {
            IntPtr s = Open(result);
            try { return read(s); }
            finally { releaseStream(s); }
        }

        // An object that an export handed out, wrapped; null for none.
        internal static T ReadObject<T>(IntPtr result, Func<IntPtr, T> wrap) where T : class
        {
            ulong handle = Read(result, readUIntPtr);
            return handle == 0 ? null : wrap(new IntPtr((long)handle));
        }

        internal static string ReadText(IntPtr result)
        {
            IntPtr s = Open(result);
            try { return Marshal.PtrToStringUni(readString(s)); }
            finally { releaseStream(s); }
        }

        internal static void WriteMessage(string message, int type)
        {
            IntPtr app = AppHandle();
            IntPtr s = createStream();
            writeString(s, message ?? "");
            writeInt(s, type);
            writeBool(s, 0);  // no source info
            Finish(Application_WriteMessage(app, s));
        }

        // Registered by the connector: a line for the process debug log at the given level.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void DebugLog(int level, string text);

        internal static void Log(int level, string text)
        {
            try { DebugLog(level, text); }
            catch (Exception) { }  // outside the connector nobody registered the call
        }
    }
}
