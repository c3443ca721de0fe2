// A first macro: writes a greeting to the macro output.
using Vuna;

namespace VunaSamples
{
    public class HelloMacro : VunaMacro
    {
        public override string Description { get { return "Writes a greeting to the macro output"; } }

        public override void Execute()
        {
            new Application().WriteMessage("Hello from a .NET macro", 0);
        }
    }
}
