using System;

namespace Vuna
{
    // A failure result of an export: the program refused or failed the call.
    public class AutomationException : Exception
    {
        public AutomationException(string message, string source) : base(message) { Source = source; }
    }
}
