// The Application exports that carry records.
using System;
using System.Runtime.InteropServices;

namespace Vuna
{
    public partial class Application
    {
        [DllImport("vncsappc")] static extern IntPtr Application_getFindInFileMatchInfos(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_CreateGraphData(IntPtr self);
        [DllImport("vncsappc")] static extern IntPtr Application_ShowGraph(IntPtr self, IntPtr input);
        [DllImport("vncsappc")] static extern IntPtr Application_WriteMessage(IntPtr self, IntPtr input);

        public FindInFileMatchInfo[] FindInFileMatchInfos
        {
            get
            {
                Native.Enter();
                return Native.Read(Application_getFindInFileMatchInfos(Self), s => Wire.ReadArray(s, FindInFileMatchInfo.Read));
            }
        }

        public GraphData CreateGraphData()
        {
            Native.Enter();
            return Native.Read(Application_CreateGraphData(Self), GraphData.Read);
        }

        // A null graph crosses as absent, which vuna refuses.
        public void ShowGraph(int outputIndex, GraphData graphicData)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Native.writeInt(s, outputIndex);
            Wire.WriteOptional(s, graphicData, GraphData.Write);
            Native.Finish(Application_ShowGraph(Self, s));
        }

        // A message that names the view and line it is about; null sends none.
        public void WriteMessage(string message, int type, SourceInfo sourceInfo)
        {
            Native.Enter();
            IntPtr s = Native.createStream();
            Wire.WriteText(s, message);
            Native.writeInt(s, type);
            Wire.WriteOptional(s, sourceInfo, SourceInfo.Write);
            Native.Finish(Application_WriteMessage(Self, s));
        }
    }
}
