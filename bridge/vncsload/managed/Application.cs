// vuna itself, driven through the Application exports of libvncsappc.
using System;

namespace Vuna
{
    public class Application
    {
        internal readonly IntPtr Handle;

        public Application() { Handle = Native.AppHandle(); }

        public void WriteMessage(string message, int type)
        {
            Native.WriteMessage(message, type);
        }

        // The active view, or null without one.
        public View ActiveView
        {
            get { Native.Enter(); return Native.ReadView(Native.Application_getActiveView(Handle)); }
        }

        public MarshalTest CreateMarshalTest()
        {
            Native.Enter();
            return Native.ReadMarshalTest(Native.Application_CreateMarshalTest(Handle));
        }

        public View GetView(int index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, index);
            return Native.ReadView(Native.Application_GetView(Handle, s));
        }
    }
}
