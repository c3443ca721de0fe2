// A stand-in for vncsdb: every call the connector makes is recorded with its arguments, and
// getFrameworks hands the record back. Texts passed in choose odd results to convert.
using System;
using System.Text;

namespace Vuna
{
    public enum MacroType { Macro = 1, Formatter = 2, Extender = 4 }

    public class ColorInfo
    {
        public uint BackColor { get; set; }
        public uint ForeColor { get; set; }
        public int Offset { get; set; }
        public int Length { get; set; }
    }

    public class LineFormatInfo
    {
        public string Content { get; set; }
        public ColorInfo[] Colors { get; set; }
    }

    public class ErrorInfo
    {
        public string Message { get; set; }
        public string SourceFile { get; set; }
        public int Line { get; set; }
        public int Column { get; set; }
    }

    public class VunaMacro
    {
        public string Name { get; set; }
        public string Description { get; set; }
    }

    public class VunaFormatter
    {
        public string Name { get; set; }
        public string Description { get; set; }
    }

    public class MacroInfo
    {
        public VunaMacro Macro { get; set; }
        public VunaFormatter Formatter { get; set; }
        public ViewExtender Extender { get; set; }
        public MacroType Type { get; set; }
        public string TypeName { get; set; }
        public string FullTypeName { get; set; }
        public string AssemblyPath { get; set; }
        public string[] SourceFiles { get; set; }
    }

    public class View
    {
        public View(UIntPtr handle) { MacroLoader.Record("View(" + handle + ")"); }
    }

    public class Application
    {
        public Application() { MacroLoader.Record("Application()"); }
    }

    public class ViewExtender
    {
        public string Name;
        public View _View;
        public Application _Application;
        public virtual void Connect(ViewEventDispatcher dispatcher) { MacroLoader.Record("Connect"); }
    }

    public class ViewEventDispatcher : IDisposable
    {
        static LineFormatInfo Line(string text) { return new LineFormatInfo { Content = text }; }

        public bool hasOnOpenHandler() { MacroLoader.Record("hasOnOpenHandler"); return true; }
        public bool hasDisplayPopupHandler() { MacroLoader.Record("hasDisplayPopupHandler"); return true; }
        public bool hasDisplayLineHandler() { MacroLoader.Record("hasDisplayLineHandler"); return true; }
        public bool hasOnCloseHandler() { MacroLoader.Record("hasOnCloseHandler"); return true; }
        public bool hasOnExpressionTriggerHandler() { MacroLoader.Record("hasOnExpressionTriggerHandler"); return true; }
        public bool hasOnFileChangeHandler() { MacroLoader.Record("hasOnFileChangeHandler"); return true; }
        public bool hasOnFileReloadHandler() { MacroLoader.Record("hasOnFileReloadHandler"); return true; }
        public void TriggerOnOpen(string fileName) { MacroLoader.Record("TriggerOnOpen(" + fileName + ")"); }
        public LineFormatInfo[] TriggerDisplayPopup(string content, long line, int width)
        {
            MacroLoader.Record("TriggerDisplayPopup(" + content + "," + line + "," + width + ")");
            return new[] { Line("popup") };
        }
        public LineFormatInfo TriggerDisplayLine(string content, long line)
        {
            MacroLoader.Record("TriggerDisplayLine(" + content + "," + line + ")");
            return Line("shown");
        }
        public bool TriggerOnClose() { MacroLoader.Record("TriggerOnClose"); return false; }
        public void TriggerOnExpressionTrigger(long offset) { MacroLoader.Record("TriggerOnExpressionTrigger(" + offset + ")"); }
        public void TriggerOnFileChange() { MacroLoader.Record("TriggerOnFileChange"); }
        public void TriggerOnFileReload() { MacroLoader.Record("TriggerOnFileReload"); }
        public void Dispose() { MacroLoader.Record("Dispose"); }
    }

    public static class MacroLoader
    {
        static readonly StringBuilder s_log = new StringBuilder();

        internal static void Record(string call)
        {
            if (s_log.Length > 0) s_log.Append(';');
            s_log.Append(call);
        }

        static MacroInfo Entry(string kind)
        {
            var entry = new MacroInfo {
                Type = MacroType.Macro, TypeName = "Short", FullTypeName = "Space.Short",
                AssemblyPath = "/a.dll", SourceFiles = new[] { "x.cs", "y.cs" },
            };
            if (kind.Contains("macro")) entry.Macro = new VunaMacro { Name = "MacroName", Description = "MacroText" };
            if (kind.Contains("formatter"))
                entry.Formatter = new VunaFormatter { Name = "FormatterName", Description = "FormatterText" };
            if (kind.Contains("extender")) entry.Extender = new ViewExtender { Name = "ExtenderName" };
            if (kind.Contains("nulltext")) entry.FullTypeName = null;
            return entry;
        }

        // Each word of code is one entry of that kind; "null" is a missing entry.
        static MacroInfo[] Entries(string code)
        {
            if (code == "nulllist") return null;
            string[] kinds = code.Split(' ');
            var entries = new MacroInfo[kinds.Length];
            for (int i = 0; i < kinds.Length; ++i) entries[i] = kinds[i] == "null" ? null : Entry(kinds[i]);
            return entries;
        }

        public static MacroInfo[] Init(string path, bool loadSamples, bool debugInfo, string version)
        {
            Record("Init(" + path + "," + loadSamples + "," + debugInfo + "," + version + ")");
            return Entries(path);
        }

        public static MacroInfo[] CompileFromMemory(string code)
        {
            Record("CompileFromMemory(" + code + ")");
            return Entries(code);
        }

        public static string getFrameworks()
        {
            string log = s_log.ToString();
            s_log.Clear();
            return log;
        }

        public static void Clear() { Record("Clear"); }

        public static void ExecuteMacro(string name, bool runDebugger)
        {
            Record("ExecuteMacro(" + name + "," + runDebugger + ")");
            if (name == "throw") throw new InvalidOperationException("thrown");
        }

        public static LineFormatInfo[] runFormatter(string name, string input, int width)
        {
            Record("runFormatter(" + name + "," + input + "," + width + ")");
            switch (input)
            {
                case "nulllist": return null;
                case "nullline": return new LineFormatInfo[] { null };
                case "nullcolors": return new[] { new LineFormatInfo { Content = "c" } };
                case "nullcolor": return new[] { new LineFormatInfo { Content = "c", Colors = new ColorInfo[] { null } } };
                case "nullcontent": return new[] { new LineFormatInfo() };
            }
            return new[] { new LineFormatInfo { Content = input, Colors = new[] {
                new ColorInfo { BackColor = 1, ForeColor = 2, Offset = 3, Length = 4 } } } };
        }

        public static ErrorInfo[] getErrors()
        {
            Record("getErrors");
            return new[] { new ErrorInfo { Message = "m", SourceFile = "f.cs", Line = 3, Column = 7 } };
        }

        public static ViewExtender getExtender(string fileName)
        {
            Record("getExtender(" + fileName + ")");
            return fileName == "none" ? null : new ViewExtender { Name = fileName == "unnamed" ? "" : "Ext" };
        }
    }
}
