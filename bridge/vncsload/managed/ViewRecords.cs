// The View exports that carry records or another view.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class View
    {
        [DllImport("vncsappc")] static extern IntPtr View_GetFindMatchInfo(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_FilterContentEx(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_CreateValue(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_AddValue(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_GetStringCountValues(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr View_Modify(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr View_Move(IntPtr self, IntPtr input);

        public FindMatchInfo GetFindMatchInfo(uint index)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeUInt(s, index);
            return Native.Read(View_GetFindMatchInfo(Self, s), FindMatchInfo.Read);
        }

        public void FilterContentEx(FilterSetting[] filters, bool remove, bool wait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Wire.WriteArray(s, filters, FilterSetting.Write);
            Wire.WriteBool(s, remove);
            Wire.WriteBool(s, wait);
            Native.Finish(View_FilterContentEx(Self, s));
        }

        public OutputValue CreateValue()
        {
            Native.Enter();
            return Native.Read(View_CreateValue(Self), OutputValue.Read);
        }

        // A null value crosses as absent, which vuna refuses.
        public void AddValue(OutputValue value)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Wire.WriteOptional(s, value, OutputValue.Write);
            Native.Finish(View_AddValue(Self, s));
        }

        public DecoratedValue[] GetStringCountValues()
        {
            Native.Enter();
            return Native.Read(View_GetStringCountValues(Self), r => Wire.ReadArray(r, DecoratedValue.Read));
        }

        public void Modify(Modification[] changes, bool wait)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Wire.WriteArray(s, changes, Modification.Write);
            Wire.WriteBool(s, wait);
            Native.Finish(View_Modify(Self, s));
        }

        // A null target view moves into the pane alone.
        public void Move(int targetPane, View targetView, int dockMode, int targetTabIndex)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, targetPane);
            Wire.WriteBool(s, targetView != null);
            if (targetView != null) Native.writeUIntPtr(s, (ulong)targetView.Handle);
            Native.writeInt(s, dockMode);
            Native.writeInt(s, targetTabIndex);
            Native.Finish(View_Move(Self, s));
        }
    }
}
