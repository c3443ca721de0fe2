// The records that cross the View and Application exports, each read and written field by field
// in the order the exports keep.
using System;

namespace Vuna
{
    internal static class Wire
    {
        internal static bool ReadBool(IntPtr s) { return Native.readBool(s) != 0; }
        internal static void WriteBool(IntPtr s, bool v) { Native.writeBool(s, (byte)(v ? 1 : 0)); }

        // An array is its element count, then its elements.
        internal static T[] ReadArray<T>(IntPtr s, Func<IntPtr, T> read)
        {
            int n = Native.readInt(s);
            var values = new T[Math.Max(n, 0)];
            for (int i = 0; i < values.Length; ++i) values[i] = read(s);
            return values;
        }

        internal static void WriteArray<T>(IntPtr s, T[] values, Action<IntPtr, T> write)
        {
            Native.writeInt(s, values == null ? 0 : values.Length);
            if (values != null) foreach (T v in values) write(s, v);
        }

        // An optional record is a presence byte, then the record when it is there.
        internal static T ReadOptional<T>(IntPtr s, Func<IntPtr, T> read) where T : class
        {
            return ReadBool(s) ? read(s) : null;
        }

        internal static void WriteOptional<T>(IntPtr s, T value, Action<IntPtr, T> write) where T : class
        {
            WriteBool(s, value != null);
            if (value != null) write(s, value);
        }

        internal static void WriteText(IntPtr s, string v) { Native.writeString(s, v ?? ""); }
    }

    public class FindMatchInfo
    {
        public string Match { get; set; }
        public double DoubleValue { get; set; }
        public long TimeStamp { get; set; }
        public long Line { get; set; }
        public long Offset { get; set; }
        public long IntValue { get; set; }
        public int PatternIndex { get; set; }

        public FindMatchInfo() { Match = ""; }

        internal static FindMatchInfo Read(IntPtr s)
        {
            var r = new FindMatchInfo();
            r.Match = Native.ReadString(s);
            r.DoubleValue = Native.readDouble(s);
            r.TimeStamp = Native.readLong(s);
            r.Line = Native.readLong(s);
            r.Offset = Native.readLong(s);
            r.IntValue = Native.readLong(s);
            r.PatternIndex = Native.readInt(s);
            return r;
        }
    }

    public class FindInFileMatchInfo
    {
        public string File { get; set; }
        public long Line { get; set; }

        public FindInFileMatchInfo() { File = ""; }

        internal static FindInFileMatchInfo Read(IntPtr s)
        {
            return new FindInFileMatchInfo { File = Native.ReadString(s), Line = Native.readLong(s) };
        }
    }

    public class DecoratedValue
    {
        public string StringValue { get; set; }
        public int Count { get; set; }

        public DecoratedValue() { StringValue = ""; }

        internal static DecoratedValue Read(IntPtr s)
        {
            return new DecoratedValue { StringValue = Native.ReadString(s), Count = Native.readInt(s) };
        }
    }

    public class FilterSetting
    {
        public string Expression { get; set; }
        public int Type { get; set; }
        public bool MatchCase { get; set; }

        public FilterSetting() { Expression = ""; }

        internal static void Write(IntPtr s, FilterSetting r)
        {
            r = r ?? new FilterSetting();
            Wire.WriteText(s, r.Expression);
            Native.writeInt(s, r.Type);
            Wire.WriteBool(s, r.MatchCase);
        }
    }

    public class Modification
    {
        public long StartLine { get; set; }
        public long EndLine { get; set; }
        public string[] Lines { get; set; }

        internal static void Write(IntPtr s, Modification r)
        {
            r = r ?? new Modification();
            Native.writeLong(s, r.StartLine);
            Native.writeLong(s, r.EndLine);
            Wire.WriteArray(s, r.Lines, Wire.WriteText);
        }
    }

    public class SourceInfo
    {
        public string ViewID { get; set; }
        public long Line { get; set; }

        public SourceInfo() { ViewID = ""; }

        internal static void Write(IntPtr s, SourceInfo r)
        {
            Wire.WriteText(s, r.ViewID);
            Native.writeLong(s, r.Line);
        }
    }

    public class OutputValue
    {
        public string Name { get; set; }
        public string Value { get; set; }
        public int Type { get; set; }
        public bool ShowIcon { get; set; }
        public int Align { get; set; }
        public long Line { get; set; }

        public OutputValue() { Name = ""; Value = ""; Line = -1; }

        internal static OutputValue Read(IntPtr s)
        {
            var r = new OutputValue();
            r.Name = Native.ReadString(s);
            r.Value = Native.ReadString(s);
            r.Type = Native.readInt(s);
            r.ShowIcon = Wire.ReadBool(s);
            r.Align = Native.readInt(s);
            r.Line = Native.readLong(s);
            return r;
        }

        internal static void Write(IntPtr s, OutputValue r)
        {
            Wire.WriteText(s, r.Name);
            Wire.WriteText(s, r.Value);
            Native.writeInt(s, r.Type);
            Wire.WriteBool(s, r.ShowIcon);
            Native.writeInt(s, r.Align);
            Native.writeLong(s, r.Line);
        }
    }

    public class Axis
    {
        public string Label { get; set; }
        public bool AutoMax { get; set; }
        public bool AutoMin { get; set; }
        public double Min { get; set; }
        public double Max { get; set; }
        public bool ShowScalings { get; set; }
        public string[] RowLabels { get; set; }

        public Axis() { Label = ""; AutoMax = true; AutoMin = true; ShowScalings = true; }

        internal static Axis Read(IntPtr s)
        {
            var r = new Axis();
            r.Label = Native.ReadString(s);
            r.AutoMax = Wire.ReadBool(s);
            r.AutoMin = Wire.ReadBool(s);
            r.Min = Native.readDouble(s);
            r.Max = Native.readDouble(s);
            r.ShowScalings = Wire.ReadBool(s);
            r.RowLabels = Wire.ReadArray(s, Native.ReadString);
            return r;
        }

        internal static void Write(IntPtr s, Axis r)
        {
            Wire.WriteText(s, r.Label);
            Wire.WriteBool(s, r.AutoMax);
            Wire.WriteBool(s, r.AutoMin);
            Native.writeDouble(s, r.Min);
            Native.writeDouble(s, r.Max);
            Wire.WriteBool(s, r.ShowScalings);
            Wire.WriteArray(s, r.RowLabels, Wire.WriteText);
        }
    }

    public class XYValue
    {
        public double X { get; set; }
        public double Y { get; set; }

        public XYValue() { }
        public XYValue(double x, double y) { X = x; Y = y; }

        internal static XYValue Read(IntPtr s) { return new XYValue(Native.readDouble(s), Native.readDouble(s)); }

        internal static void Write(IntPtr s, XYValue r)
        {
            r = r ?? new XYValue();
            Native.writeDouble(s, r.X);
            Native.writeDouble(s, r.Y);
        }
    }

    public class XYRow
    {
        public XYValue[] Values { get; set; }
        public int Color { get; set; }
        public string Name { get; set; }
        public double Factor { get; set; }

        public XYRow() { Color = -1; Name = ""; Factor = 1.0; }

        internal static XYRow Read(IntPtr s)
        {
            var r = new XYRow();
            r.Values = Wire.ReadArray(s, XYValue.Read);
            r.Color = Native.readInt(s);
            r.Name = Native.ReadString(s);
            r.Factor = Native.readDouble(s);
            return r;
        }

        internal static void Write(IntPtr s, XYRow r)
        {
            r = r ?? new XYRow();
            Wire.WriteArray(s, r.Values, XYValue.Write);
            Native.writeInt(s, r.Color);
            Wire.WriteText(s, r.Name);
            Native.writeDouble(s, r.Factor);
        }
    }

    public class SingleBarValue
    {
        public double Value { get; set; }
        public string Label { get; set; }
        public int Color { get; set; }

        public SingleBarValue() { Label = ""; Color = -1; }

        internal static SingleBarValue Read(IntPtr s)
        {
            return new SingleBarValue { Value = Native.readDouble(s), Label = Native.ReadString(s), Color = Native.readInt(s) };
        }

        internal static void Write(IntPtr s, SingleBarValue r)
        {
            r = r ?? new SingleBarValue();
            Native.writeDouble(s, r.Value);
            Wire.WriteText(s, r.Label);
            Native.writeInt(s, r.Color);
        }
    }

    public class SingleBarRow
    {
        public SingleBarValue[] Values { get; set; }

        internal static SingleBarRow Read(IntPtr s) { return new SingleBarRow { Values = Wire.ReadArray(s, SingleBarValue.Read) }; }

        internal static void Write(IntPtr s, SingleBarRow r) { Wire.WriteArray(s, r.Values, SingleBarValue.Write); }
    }

    public class MultiBarRow
    {
        public double[] Values { get; set; }
        public int Color { get; set; }
        public string Name { get; set; }

        public MultiBarRow() { Name = ""; }

        internal static MultiBarRow Read(IntPtr s)
        {
            var r = new MultiBarRow();
            r.Values = Wire.ReadArray(s, Native.readDouble);
            r.Color = Native.readInt(s);
            r.Name = Native.ReadString(s);
            return r;
        }

        internal static void Write(IntPtr s, MultiBarRow r)
        {
            r = r ?? new MultiBarRow();
            Wire.WriteArray(s, r.Values, Native.writeDouble);
            Native.writeInt(s, r.Color);
            Wire.WriteText(s, r.Name);
        }
    }

    public class GraphData
    {
        public string Title { get; set; }
        public int Type { get; set; }
        public bool ShowValues { get; set; }
        public bool HorizontalXAxis { get; set; }
        public Axis XAxis { get; set; }
        public Axis YAxis { get; set; }
        public XYRow[] XYGraphData { get; set; }
        public SingleBarRow SingleBarData { get; set; }
        public MultiBarRow[] MultiBarData { get; set; }

        public GraphData() { Title = ""; Type = 1; HorizontalXAxis = true; }

        internal static GraphData Read(IntPtr s)
        {
            var r = new GraphData();
            r.Title = Native.ReadString(s);
            r.Type = Native.readInt(s);
            r.ShowValues = Wire.ReadBool(s);
            r.HorizontalXAxis = Wire.ReadBool(s);
            r.XAxis = Wire.ReadOptional(s, Axis.Read);
            r.YAxis = Wire.ReadOptional(s, Axis.Read);
            r.XYGraphData = Wire.ReadArray(s, XYRow.Read);
            r.SingleBarData = Wire.ReadOptional(s, SingleBarRow.Read);
            r.MultiBarData = Wire.ReadArray(s, MultiBarRow.Read);
            return r;
        }

        internal static void Write(IntPtr s, GraphData r)
        {
            Wire.WriteText(s, r.Title);
            Native.writeInt(s, r.Type);
            Wire.WriteBool(s, r.ShowValues);
            Wire.WriteBool(s, r.HorizontalXAxis);
            Wire.WriteOptional(s, r.XAxis, Axis.Write);
            Wire.WriteOptional(s, r.YAxis, Axis.Write);
            Wire.WriteArray(s, r.XYGraphData, XYRow.Write);
            Wire.WriteOptional(s, r.SingleBarData, SingleBarRow.Write);
            Wire.WriteArray(s, r.MultiBarData, MultiBarRow.Write);
        }
    }
}
