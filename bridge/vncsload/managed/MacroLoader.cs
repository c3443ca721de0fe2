// Compiles the macro folders, keeps the compiled entries and the compiler's errors, runs macros
// and formatters by name and picks the extender of a file.
using System;
using System.CodeDom.Compiler;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using Microsoft.CSharp;

namespace Vuna
{
    public static class MacroLoader
    {
        static readonly string[] s_references = {
            "System.dll", "System.Core.dll", "System.Drawing.dll", "System.Xml.Linq.dll",
            "System.Data.DataSetExtensions.dll", "Microsoft.CSharp.dll", "System.Data.dll",
            "System.Net.Http.dll", "System.Xml.dll",
        };
        const int kLevelDebug = 3;

        static readonly List<MacroInfo> s_entries = new List<MacroInfo>();
        static readonly List<ErrorInfo> s_errors = new List<ErrorInfo>();
        static string s_tempFolder = Path.GetTempPath();
        static int s_assemblyCount;

        // Set by the connector when the runtime starts, on the user-interface thread.
        internal static void Setup(string tempFolder)
        {
            if (!string.IsNullOrEmpty(tempFolder)) s_tempFolder = tempFolder;
            Native.SetUiThread();
        }

        public static MacroInfo[] Init(string path, bool loadSamples, bool debugInfo, string version)
        {
            var found = new List<MacroInfo>();
            var folders = new List<string>();
            if (loadSamples)
            {
                string samples = Path.Combine(Path.GetDirectoryName(typeof(MacroLoader).Assembly.Location), "samples");
                if (Directory.Exists(samples)) folders.AddRange(SourceFolders(samples, samples));
            }
            if (!string.IsNullOrEmpty(path)) folders.AddRange(SourceFolders(path, path));
            foreach (string folder in folders) found.AddRange(CompileFolder(folder, debugInfo));
            return found.ToArray();
        }

        public static MacroInfo[] CompileFromMemory(string code)
        {
            string file = Path.Combine(s_tempFolder, UniqueName() + ".cs");
            File.WriteAllText(file, code ?? "");
            try
            {
                return Compile(new[] { file }, new string[0], "", false).ToArray();
            }
            finally
            {
                File.Delete(file);
            }
        }

        public static string getFrameworks()
        {
            string mono = "";
            Type runtime = Type.GetType("Mono.Runtime");
            MethodInfo name = runtime == null ? null : runtime.GetMethod("GetDisplayName", BindingFlags.NonPublic | BindingFlags.Static);
            if (name != null) mono = " " + name.Invoke(null, null);
            return "Mono" + mono + ", .NET Framework " + Environment.Version;
        }

        // The root domain keeps assemblies already loaded; only the lists are forgotten.
        public static void Clear()
        {
            s_entries.Clear();
            s_errors.Clear();
        }

        public static void ExecuteMacro(string name, bool runDebugger)
        {
            MacroInfo entry = s_entries.FirstOrDefault(e => e.Macro != null && e.Macro.Name == name);
            if (entry == null)
            {
                Native.Log(kLevelDebug, "No macro named " + name);
                return;
            }
            try
            {
                entry.Macro.Execute();
            }
            catch (Exception e)
            {
                Exception inner = e is TargetInvocationException && e.InnerException != null ? e.InnerException : e;
                Native.Log(1, "Macro " + name + " failed: " + inner.Message);
                try
                {
                    Native.WriteMessage(name + ": " + inner.Message, 3);
                }
                catch (Exception output)
                {
                    Native.Log(1, "Macro output unavailable: " + output.Message);
                }
            }
        }

        public static LineFormatInfo[] runFormatter(string name, string input, int width)
        {
            MacroInfo entry = s_entries.FirstOrDefault(e => e.Formatter != null && e.Formatter.Name == name);
            return entry == null ? null : entry.Formatter.Format(input, width);
        }

        public static ErrorInfo[] getErrors() { return s_errors.ToArray(); }

        public static ViewExtender getExtender(string fileName)
        {
            MacroInfo entry = s_entries.FirstOrDefault(e => e.Extender != null && e.Extender.Serves(fileName));
            return entry == null ? null : entry.Extender;
        }

        // The folder itself and every folder below it that holds C# files, each compiled on its own.
        static IEnumerable<string> SourceFolders(string root, string folder)
        {
            string[] files, subfolders;
            try
            {
                files = Directory.GetFiles(folder, "*.cs");
                subfolders = Directory.GetDirectories(folder);
            }
            catch (Exception e)
            {
                s_errors.Add(new ErrorInfo(e.Message, folder, 0, 0));
                yield break;
            }
            if (files.Length > 0) yield return folder;
            Array.Sort(subfolders, StringComparer.Ordinal);
            foreach (string sub in subfolders)
                foreach (string f in SourceFolders(root, sub)) yield return f;
        }

        static List<MacroInfo> CompileFolder(string folder, bool debugInfo)
        {
            try
            {
                string[] files = Directory.GetFiles(folder, "*.cs");
                Array.Sort(files, StringComparer.Ordinal);
                var references = new List<string>();
                string list = Path.Combine(folder, "References.txt");
                if (File.Exists(list))
                {
                    foreach (string line in File.ReadAllLines(list))
                    {
                        string reference = line.Trim();
                        if (reference.Length == 0) continue;
                        string local = Path.Combine(folder, reference);
                        references.Add(File.Exists(local) ? Path.GetFullPath(local) : reference);
                    }
                }
                return Compile(files, references, folder, debugInfo);
            }
            catch (Exception e)
            {
                s_errors.Add(new ErrorInfo(e.Message, folder, 0, 0));
                return new List<MacroInfo>();
            }
        }

        static string UniqueName()
        {
            return "vunamacros_" + Process.GetCurrentProcess().Id + "_" + (++s_assemblyCount);
        }

        static List<MacroInfo> Compile(string[] files, IEnumerable<string> references, string folder, bool debugInfo)
        {
            var result = new List<MacroInfo>();
            var parameters = new CompilerParameters();
            parameters.GenerateInMemory = false;
            parameters.GenerateExecutable = false;
            parameters.IncludeDebugInformation = debugInfo;
            parameters.OutputAssembly = Path.Combine(s_tempFolder, UniqueName() + ".dll");
            parameters.TempFiles = new TempFileCollection(s_tempFolder, false);
            parameters.ReferencedAssemblies.AddRange(s_references);
            parameters.ReferencedAssemblies.Add(typeof(MacroLoader).Assembly.Location);
            foreach (string reference in references) parameters.ReferencedAssemblies.Add(reference);

            CompilerResults compiled;
            using (var provider = new CSharpCodeProvider())
                compiled = provider.CompileAssemblyFromFile(parameters, files);
            bool failed = false;
            foreach (CompilerError error in compiled.Errors)
            {
                if (error.IsWarning) continue;
                failed = true;
                s_errors.Add(new ErrorInfo(error.ErrorText, error.FileName, error.Line, error.Column));
            }
            if (failed || !File.Exists(parameters.OutputAssembly))
            {
                if (!failed) s_errors.Add(new ErrorInfo("The compiler made no assembly", folder, 0, 0));
                return result;
            }

            Assembly assembly = Assembly.LoadFrom(parameters.OutputAssembly);
            string[] sources = files.Select(Path.GetFullPath).ToArray();
            foreach (Type type in assembly.GetTypes())
            {
                if (type.IsAbstract || !type.IsClass) continue;
                if (!typeof(VunaMacro).IsAssignableFrom(type) && !typeof(VunaFormatter).IsAssignableFrom(type) &&
                    !typeof(ViewExtender).IsAssignableFrom(type))
                    continue;
                object instance;
                try
                {
                    instance = Activator.CreateInstance(type);
                }
                catch (Exception e)
                {
                    Exception inner = e.InnerException ?? e;
                    s_errors.Add(new ErrorInfo(type.FullName + ": " + inner.Message, sources[0], 0, 0));
                    continue;
                }
                var entry = new MacroInfo(instance, type, parameters.OutputAssembly, sources);
                s_entries.Add(entry);
                result.Add(entry);
            }
            return result;
        }
    }
}
