// The marshalling test object of vuna: its stores set and read through the exports, to check
// every wire type from C#.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class MarshalTest : IDisposable
    {
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getIntValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setIntValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getUIntValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setUIntValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getInt64Value(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setInt64Value(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getDoubleValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setDoubleValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getBoolValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setBoolValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getStringValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setStringValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern void Release_MarshalTest(IntPtr self);

        IntPtr m_handle;

        internal MarshalTest(IntPtr handle) { m_handle = handle; }
        ~MarshalTest() { Native.QueueRelease(m_handle, Release_MarshalTest); }

        public void Dispose()
        {
            if (m_handle != IntPtr.Zero)
            {
                Native.Enter();
                Release_MarshalTest(m_handle);
                m_handle = IntPtr.Zero;
            }
            GC.SuppressFinalize(this);
        }

        IntPtr Self { get { Native.Enter(); return m_handle; } }

        public int IntValue
        {
            get { return Native.Read(MarshalTest_getIntValue(Self), Native.readInt); }
            set { IntPtr s = Native.createStream(); Native.writeInt(s, value); Native.Finish(MarshalTest_setIntValue(Self, s)); }
        }

        public uint UIntValue
        {
            get { return Native.Read(MarshalTest_getUIntValue(Self), Native.readUInt); }
            set { IntPtr s = Native.createStream(); Native.writeUInt(s, value); Native.Finish(MarshalTest_setUIntValue(Self, s)); }
        }

        public long Int64Value
        {
            get { return Native.Read(MarshalTest_getInt64Value(Self), Native.readLong); }
            set { IntPtr s = Native.createStream(); Native.writeLong(s, value); Native.Finish(MarshalTest_setInt64Value(Self, s)); }
        }

        public double DoubleValue
        {
            get { return Native.Read(MarshalTest_getDoubleValue(Self), Native.readDouble); }
            set { IntPtr s = Native.createStream(); Native.writeDouble(s, value); Native.Finish(MarshalTest_setDoubleValue(Self, s)); }
        }

        public bool BoolValue
        {
            get { return Native.Read(MarshalTest_getBoolValue(Self), Native.readBool) != 0; }
            set { IntPtr s = Native.createStream(); Native.writeBool(s, (byte)(value ? 1 : 0)); Native.Finish(MarshalTest_setBoolValue(Self, s)); }
        }

        public string StringValue
        {
            get { return Native.ReadText(MarshalTest_getStringValue(Self)); }
            set { IntPtr s = Native.createStream(); Native.writeString(s, value ?? ""); Native.Finish(MarshalTest_setStringValue(Self, s)); }
        }
    }
}
