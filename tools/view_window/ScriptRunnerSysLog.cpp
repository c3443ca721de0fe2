// The test window's commands of the system-log and performance-log views.
#include <cstdio>

#include "ScriptRunner.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {

namespace {

// Keeps a text of several lines on one output line. Going byte by byte is sound in UTF-8, where
// the bytes of a line feed or tab do not occur inside a longer character.
std::string Escaped(const std::u16string& text) {
    std::string out;
    for (const char c : Orvik::toUtf8(text)) {
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out;
}

}  // namespace

bool ScriptRunner::RunSysLogStep(const ScriptStep& step, CLargeFileView& view) {
    switch (step.op) {
        case ScriptOp::Details:
            if (!view.GetDetailsEdit()) {
                return Fail(step, "the view has no details pane");
            }
            std::printf("details %s\n", Escaped(plat::GetWindowText(view.GetDetailsEdit())).c_str());
            break;
        case ScriptOp::PrintType: {
            TreeListCellInfo cell;
            if (!view.GetCellInfo(step.numbers[0] - 1, 2, CLargeFileView::eColumn_EventType, cell)) {
                return Fail(step, "no such line");
            }
            // The text may be null and is then printed as empty. The mask keeps the low 24 bits of
            // the colour, so that it fits the six hex digits.
            std::printf("type %lld [%s] 0x%06X\n", (long long)step.numbers[0],
                        Orvik::toUtf8(cell.text ? cell.text : u"").c_str(),
                        unsigned(cell.backColor & 0xFFFFFFu));
            break;
        }
        case ScriptOp::ProcessSettings:
            // Checked first because the monitor is used without a test below. The interval is read
            // after the edit, so the line shows the value then in force.
            if (!view.GetProcessMonitor()) {
                return Fail(step, "the view is no performance log");
            }
            view.EditProcessSettings();
            std::printf("interval %u\n", unsigned(view.GetProcessMonitor()->getInterval()));
            break;
        case ScriptOp::UpdateCounters:
            // Prints nothing; a script sees the effect through a later step.
            view.UpdateProcessCounters();
            break;
        default:
            return true;
    }
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow
