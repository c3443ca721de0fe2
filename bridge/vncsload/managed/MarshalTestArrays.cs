// The marshalling test object's arrays and its return and input functions, over the same stores
// as its scalar properties.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class MarshalTest
    {
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getStringValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setStringValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_StringRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_StringArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_StringInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_StringArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getIntValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setIntValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_IntRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_IntArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_IntArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getInt64ValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setInt64ValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_Int64RetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_Int64ArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_Int64ArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getDoubleValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setDoubleValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_DoubleRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_DoubleArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_DoubleArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getBoolValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setBoolValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_BoolRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_BoolArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_BoolArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_getUIntValueArray(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_setUIntValueArray(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_UIntRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_UIntArrayRetFunction(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_UIntArrayInputFunction(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr MarshalTest_EnumRetFunction(IntPtr self);

        public string[] StringValueArray
        {
            get { return Native.Read(MarshalTest_getStringValueArray(Self), s => Wire.ReadArray(s, Native.ReadString)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Wire.WriteText); Native.Finish(MarshalTest_setStringValueArray(Self, s)); }
        }

        public string StringRetFunction() { return Native.Read(MarshalTest_StringRetFunction(Self), Native.ReadString); }

        public string[] StringArrayRetFunction() { return Native.Read(MarshalTest_StringArrayRetFunction(Self), s => Wire.ReadArray(s, Native.ReadString)); }

        public void StringArrayInputFunction(string[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Wire.WriteText);
            Native.Finish(MarshalTest_StringArrayInputFunction(Self, input));
        }
        public void StringInputFunction(string s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteText(input, s);
            Native.Finish(MarshalTest_StringInputFunction(Self, input));
        }
        public int[] IntValueArray
        {
            get { return Native.Read(MarshalTest_getIntValueArray(Self), s => Wire.ReadArray(s, Native.readInt)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Native.writeInt); Native.Finish(MarshalTest_setIntValueArray(Self, s)); }
        }

        public int IntRetFunction() { return Native.Read(MarshalTest_IntRetFunction(Self), Native.readInt); }

        public int[] IntArrayRetFunction() { return Native.Read(MarshalTest_IntArrayRetFunction(Self), s => Wire.ReadArray(s, Native.readInt)); }

        public void IntArrayInputFunction(int[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Native.writeInt);
            Native.Finish(MarshalTest_IntArrayInputFunction(Self, input));
        }
        public long[] Int64ValueArray
        {
            get { return Native.Read(MarshalTest_getInt64ValueArray(Self), s => Wire.ReadArray(s, Native.readLong)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Native.writeLong); Native.Finish(MarshalTest_setInt64ValueArray(Self, s)); }
        }

        public long Int64RetFunction() { return Native.Read(MarshalTest_Int64RetFunction(Self), Native.readLong); }

        public long[] Int64ArrayRetFunction() { return Native.Read(MarshalTest_Int64ArrayRetFunction(Self), s => Wire.ReadArray(s, Native.readLong)); }

        public void Int64ArrayInputFunction(long[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Native.writeLong);
            Native.Finish(MarshalTest_Int64ArrayInputFunction(Self, input));
        }
        public double[] DoubleValueArray
        {
            get { return Native.Read(MarshalTest_getDoubleValueArray(Self), s => Wire.ReadArray(s, Native.readDouble)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Native.writeDouble); Native.Finish(MarshalTest_setDoubleValueArray(Self, s)); }
        }

        public double DoubleRetFunction() { return Native.Read(MarshalTest_DoubleRetFunction(Self), Native.readDouble); }

        public double[] DoubleArrayRetFunction() { return Native.Read(MarshalTest_DoubleArrayRetFunction(Self), s => Wire.ReadArray(s, Native.readDouble)); }

        public void DoubleArrayInputFunction(double[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Native.writeDouble);
            Native.Finish(MarshalTest_DoubleArrayInputFunction(Self, input));
        }
        public bool[] BoolValueArray
        {
            get { return Native.Read(MarshalTest_getBoolValueArray(Self), s => Wire.ReadArray(s, Wire.ReadBool)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Wire.WriteBool); Native.Finish(MarshalTest_setBoolValueArray(Self, s)); }
        }

        public bool BoolRetFunction() { return Native.Read(MarshalTest_BoolRetFunction(Self), Wire.ReadBool); }

        public bool[] BoolArrayRetFunction() { return Native.Read(MarshalTest_BoolArrayRetFunction(Self), s => Wire.ReadArray(s, Wire.ReadBool)); }

        public void BoolArrayInputFunction(bool[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Wire.WriteBool);
            Native.Finish(MarshalTest_BoolArrayInputFunction(Self, input));
        }
        public uint[] UIntValueArray
        {
            get { return Native.Read(MarshalTest_getUIntValueArray(Self), s => Wire.ReadArray(s, Native.readUInt)); }
            set { IntPtr s = Native.createStream(); Wire.WriteArray(s, value, Native.writeUInt); Native.Finish(MarshalTest_setUIntValueArray(Self, s)); }
        }

        public uint UIntRetFunction() { return Native.Read(MarshalTest_UIntRetFunction(Self), Native.readUInt); }

        public uint[] UIntArrayRetFunction() { return Native.Read(MarshalTest_UIntArrayRetFunction(Self), s => Wire.ReadArray(s, Native.readUInt)); }

        public void UIntArrayInputFunction(uint[] s)
        {
            IntPtr input = Native.createStream();
            Wire.WriteArray(input, s, Native.writeUInt);
            Native.Finish(MarshalTest_UIntArrayInputFunction(Self, input));
        }
        // The graph type the store answers, as its number.
        public int EnumRetFunction() { return Native.Read(MarshalTest_EnumRetFunction(Self), Native.readInt); }
    }
}
