// The flat exports of libvncsappc, and the connector's own calls into the host.
using System;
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
        [DllImport("vncsappc")] static extern IntPtr createStream();
        [DllImport("vncsappc")] static extern void releaseStream(IntPtr s);
        [DllImport("vncsappc")] static extern byte readBool(IntPtr s);
        [DllImport("vncsappc")] static extern IntPtr readString(IntPtr s);
        [DllImport("vncsappc")] static extern void writeBool(IntPtr s, byte v);
        [DllImport("vncsappc")] static extern void writeInt(IntPtr s, int v);
        [DllImport("vncsappc")] static extern void writeString(IntPtr s, [MarshalAs(UnmanagedType.LPWStr)] string v);
        [DllImport("vncsappc")] static extern IntPtr Application_WriteMessage(IntPtr self, IntPtr input);

        internal static IntPtr AppHandle()
        {
            CheckThread();
            return AppHandleExport();
        }

        // A null result is success; otherwise its status says, and a failure carries message and source.
        static void Check(IntPtr result)
        {
            if (result == IntPtr.Zero) return;
            try
            {
                if (readBool(result) != 0) return;
                string message = Marshal.PtrToStringUni(readString(result));
                string source = Marshal.PtrToStringUni(readString(result));
                throw new InvalidOperationException(string.IsNullOrEmpty(source) ? message : source + ": " + message);
            }
            finally
            {
                releaseStream(result);
            }
        }

        internal static void WriteMessage(string message, int type)
        {
            IntPtr app = AppHandle();
            IntPtr s = createStream();
            writeString(s, message ?? "");
            writeInt(s, type);
            writeBool(s, 0);  // no source info
            Check(Application_WriteMessage(app, s));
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
