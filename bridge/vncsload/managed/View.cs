// A view of vuna, driven through the View exports of libvncsappc.
using System;

namespace Vuna
{
    public class View : IDisposable
    {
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

        public long Lines
        {
            get { Native.Enter(); return Native.ReadLong(Native.View_getLines(Self)); }
        }

        public string Name
        {
            get { Native.Enter(); return Native.ReadText(Native.View_getName(Self)); }
        }

        public void Close()
        {
            Native.Enter();
            Native.Finish(Native.View_Close(Self));
        }

        public long CurrentLine
        {
            get { Native.Enter(); return Native.ReadLong(Native.View_getCurrentLine(Self)); }
            set
            {
                Native.Enter();
                IntPtr s = Native.createStream();
                Native.writeLong(s, value);
                Native.Finish(Native.View_setCurrentLine(Self, s));
            }
        }
    }
}
