// The records that the connector reads and the base classes that user macros derive from.
using System;

namespace Vuna
{
    public enum MacroType
    {
        Macro = 1,
        Formatter = 2,
        Extender = 4,
    }

    public class ColorInfo
    {
        public uint BackColor { get; set; }
        public uint ForeColor { get; set; }
        public int Offset { get; set; }
        public int Length { get; set; }

        public ColorInfo() { ForeColor = 0xFFFFFF; Length = -1; }
        public ColorInfo(uint back, uint fore, int offset, int length)
        {
            BackColor = back; ForeColor = fore; Offset = offset; Length = length;
        }
    }

    public class LineFormatInfo
    {
        public string Content { get; set; }
        public ColorInfo[] Colors { get; set; }

        public LineFormatInfo() { Content = ""; }
        public LineFormatInfo(string content, params ColorInfo[] colors) { Content = content; Colors = colors; }
    }

    public class ErrorInfo
    {
        public string Message { get; private set; }
        public string SourceFile { get; private set; }
        public int Line { get; private set; }
        public int Column { get; private set; }

        public ErrorInfo(string message, string sourceFile, int line, int column)
        {
            Message = message ?? ""; SourceFile = sourceFile ?? ""; Line = line; Column = column;
        }
    }

    public abstract class VunaMacro
    {
        public virtual string Name { get { return GetType().Name; } }
        public virtual string Description { get { return ""; } }
        public abstract void Execute();
    }

    public abstract class VunaFormatter
    {
        public virtual string Name { get { return GetType().Name; } }
        public virtual string Description { get { return ""; } }
        public abstract LineFormatInfo[] Format(string input, int width);
    }

    public class MacroInfo
    {
        public VunaMacro Macro { get; private set; }
        public VunaFormatter Formatter { get; private set; }
        public ViewExtender Extender { get; private set; }
        public MacroType Type { get; private set; }
        public string TypeName { get; private set; }
        public string FullTypeName { get; private set; }
        public string AssemblyPath { get; private set; }
        public string[] SourceFiles { get; private set; }

        internal MacroInfo(object instance, Type type, string assemblyPath, string[] sourceFiles)
        {
            Macro = instance as VunaMacro;
            Formatter = instance as VunaFormatter;
            Extender = instance as ViewExtender;
            Type = Macro != null ? MacroType.Macro : Formatter != null ? MacroType.Formatter : MacroType.Extender;
            TypeName = type.Name;
            FullTypeName = type.FullName;
            AssemblyPath = assemblyPath;
            SourceFiles = sourceFiles;
        }
    }
}
