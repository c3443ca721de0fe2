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
            return Native.ReadObject(Native.Application_CreateMarshalTest(Handle), h => new MarshalTest(h));
        }

        public FileWriter CreateFileWriter()
        {
            Native.Enter();
            return Native.ReadObject(Native.Application_CreateFileWriter(Handle), h => new FileWriter(h));
        }

        public Settings Settings
        {
            get
            {
                Native.Enter();
                return Native.ReadObject(Native.Application_getSettings(Handle), h => new Settings(h));
            }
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
