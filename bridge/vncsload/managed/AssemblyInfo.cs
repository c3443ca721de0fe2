using System.Reflection;

[assembly: AssemblyTitle("vncsdb")]
[assembly: AssemblyVersion("1.0.0.0")]
