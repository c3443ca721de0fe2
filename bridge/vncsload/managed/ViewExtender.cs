// View extenders and the events they attach handlers to.
using System;
using System.IO;
using System.Text.RegularExpressions;

namespace Vuna
{
    public class ViewExtender
    {
        public string Name;
        public View _View;
        public Application _Application;

        // A wildcard matched against the file name without regard to case.
        public virtual string FilePattern { get { return "*"; } }

        public virtual void Connect(ViewEventDispatcher dispatcher) { }

        internal bool Serves(string fileName)
        {
            string pattern = "^" + Regex.Escape(FilePattern ?? "*").Replace("\\*", ".*").Replace("\\?", ".") + "$";
            return Regex.IsMatch(Path.GetFileName(fileName ?? ""), pattern, RegexOptions.IgnoreCase);
        }
    }

    public class ViewEventDispatcher : IDisposable
    {
        public event Action<string> OnOpen;
        public event Func<string, long, int, LineFormatInfo[]> DisplayPopup;
        public event Func<string, long, LineFormatInfo> DisplayLine;
        public event Func<bool> OnClose;
        public event Action<long> OnExpressionTrigger;
        public event Action OnFileChange;
        public event Action OnFileReload;

        public bool hasOnOpenHandler() { return OnOpen != null; }
        public bool hasDisplayPopupHandler() { return DisplayPopup != null; }
        public bool hasDisplayLineHandler() { return DisplayLine != null; }
        public bool hasOnCloseHandler() { return OnClose != null; }
        public bool hasOnExpressionTriggerHandler() { return OnExpressionTrigger != null; }
        public bool hasOnFileChangeHandler() { return OnFileChange != null; }
        public bool hasOnFileReloadHandler() { return OnFileReload != null; }

        public void TriggerOnOpen(string fileName) { var h = OnOpen; if (h != null) h(fileName); }
        public LineFormatInfo[] TriggerDisplayPopup(string content, long line, int width)
        {
            var h = DisplayPopup; return h != null ? h(content, line, width) : null;
        }
        public LineFormatInfo TriggerDisplayLine(string content, long line)
        {
            var h = DisplayLine; return h != null ? h(content, line) : null;
        }
        public bool TriggerOnClose() { var h = OnClose; return h != null ? h() : true; }
        public void TriggerOnExpressionTrigger(long offset) { var h = OnExpressionTrigger; if (h != null) h(offset); }
        public void TriggerOnFileChange() { var h = OnFileChange; if (h != null) h(); }
        public void TriggerOnFileReload() { var h = OnFileReload; if (h != null) h(); }

        public void Dispose()
        {
            OnOpen = null; DisplayPopup = null; DisplayLine = null; OnClose = null;
            OnExpressionTrigger = null; OnFileChange = null; OnFileReload = null;
        }
    }
}
