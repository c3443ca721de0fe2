// The test window's commands for the view's tool bar, appended files and split parts.
#include <algorithm>
#include <cstdio>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/StringTable.h"
#include "platform/windows/Window.h"
#include "toolkit/UserToolbar.h"
#include "views/CLargeFileView.h"
#include "views/ViewMessages.h"

namespace vuna::viewwindow {

namespace {

// Tabs and line feeds shown as \t and \n, so that one item stays on one line.
std::string OneLine(const std::u16string& text) {
    std::string out;
    for (const char c : Orvik::toUtf8(text)) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// An item without a tooltip of its own takes the string of its command, up to the first line feed:
// "Save\nWrite the file" gives "Save", and a string without a line feed is kept whole. A command
// of 0 or less has no string to load and gives an empty text.
std::u16string TooltipOf(const ToolbarItem& item) {
    if (!item.tooltip.empty()) return item.tooltip;
    std::u16string text = item.command > 0 ? plat::LoadString(uint32_t(item.command)) : std::u16string();
    return text.substr(0, text.find(u'\n'));
}

// The search starts at the second word, as the first is not an option. The list must therefore
// hold at least one word.
bool Has(const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin() + 1, words.end(), word) != words.end();
}

}  // namespace

bool ScriptRunner::RunToolbarStep(const ScriptStep& step, CLargeFileView& view) {
    // May be null, so the cases that use the bar test it themselves; append and the part commands
    // work without one.
    UserToolbar* bar = view.GetToolbar();
    switch (step.op) {
        case ScriptOp::PrintToolbar:
            if (!bar) return Fail(step, "the view has no tool bar");
            for (const ToolbarItem& item : bar->GetItems()) {
                if (item.kind == eToolbarItem_Separator) {
                    std::printf("toolbar-item separator\n");
                    continue;
                }
                std::printf("toolbar-item %d text \"%s\" pressed %d enabled %d tooltip \"%s\"\n",
                            int(item.command), OneLine(item.text).c_str(),
                            (item.state & eToolbarState_Checked) ? 1 : 0,
                            (item.state & eToolbarState_Disabled) ? 0 : 1, OneLine(TooltipOf(item)).c_str());
            }
            std::fflush(stdout);
            return true;
        case ScriptOp::Toolbar: {
            if (!bar || !bar->IsWindow()) return Fail(step, "the view has no tool bar");
            const ToolbarItem* item = bar->FindItem(int32_t(step.numbers[0]));
            if (!item) return Fail(step, "no tool-bar item of command " + std::to_string(step.numbers[0]));
            // For an item from 100 to 140 with an icon 16 wide, a plain click lands at 108 and an
            // arrow click at 138. Taking the smaller width keeps the click inside an item narrower
            // than the icon.
            const plat::Rect r = item->rect;
            const bool arrow = Has(step.words, "arrow");
            // The arrow part is right of the icon; a plain click lands on the icon's middle.
            const plat::Point at{
                arrow ? r.right - 2 : r.left + std::min(r.Width(), bar->GetIconSize().cx) / 2,
                (r.top + r.bottom) / 2};
            // Packed as mouse messages carry a point, y in the high 16 bits and x in the low:
            // 108,12 becomes 0x000C006C.
            const plat::LParam where = plat::LParam((uint32_t(uint16_t(at.y)) << 16) | uint16_t(at.x));
            const bool ctrl = Has(step.words, "ctrl");
            const bool shift = Has(step.words, "shift");
            // The modifiers go both into the key state and into the message's flags, so that code
            // reading either one sees the same keys. They stay set until the last message has been
            // handled.
            plat::SetKeyDown(plat::VK_CONTROL, ctrl);
            plat::SetKeyDown(plat::VK_SHIFT, shift);
            const plat::WParam keys = (ctrl ? plat::MK_CONTROL : 0) | (shift ? plat::MK_SHIFT : 0);
            const plat::Hwnd hwnd = bar->GetHwnd();
            // The press carries the left-button flag and the release does not, as the button is
            // already up by then. Both are sent and not posted, so the click has been handled when
            // the step returns.
            plat::SendMessage(hwnd, plat::WM_LBUTTONDOWN, keys | plat::MK_LBUTTON, where);
            plat::SendMessage(hwnd, plat::WM_LBUTTONUP, keys, where);
            if (Has(step.words, "double")) {
                // A double click follows a full first click: down, up, double click, up.
                plat::SendMessage(hwnd, plat::WM_LBUTTONDBLCLK, keys | plat::MK_LBUTTON, where);
                plat::SendMessage(hwnd, plat::WM_LBUTTONUP, keys, where);
            }
            plat::SetKeyDown(plat::VK_CONTROL, false);
            plat::SetKeyDown(plat::VK_SHIFT, false);
            return true;
        }
        case ScriptOp::Choose: {
            const int32_t index = int32_t(step.numbers[0]);
            // With no list open under the tool bar, the choice is left with the frame for a menu,
            // and nothing is printed.
            if (!bar || bar->GetPopupIndex() < 0) {
                m_frame.QueueMenuChoice(index);
                return true;
            }
            // As the open list reports a choice to its tool bar.
            SuggestNotify notify;
            // The notification names the list's window as its sender, although the script sends
            // it.
            notify.header.hwndFrom = bar->GetSuggest().GetHwnd();
            notify.header.code = 0;
            notify.index = index;
            notify.action = SuggestNotify::kChosen;
            plat::SendRecord(bar->GetHwnd(), plat::WM_NOTIFY, 0, notify);
            std::printf("choose %d\n", int(index));
            std::fflush(stdout);
            return true;
        }
        case ScriptOp::Append: {
            // The list begins with the path of the view's original file, or an empty text without
            // one, and the script's files follow in their order.
            std::vector<std::u16string> files{
                Orvik::fromUtf8(view.GetOriginalFile() ? view.GetOriginalFile()->GetPath() : std::string())};
            for (const std::string& word : step.words) files.push_back(Orvik::fromUtf8(word));
            // The answer has to be in place before AppendMoreFiles runs, since the step gives the
            // files in no other way.
            m_frame.SetAppendAnswer(files);
            view.AppendMoreFiles();
            std::printf("append content-state %d lines %lld\n", int(view.GetContentState()),
                        (long long)view.GetLineCount());
            std::fflush(stdout);
            return true;
        }
        case ScriptOp::NextPart:
        case ScriptOp::PrevPart: {
            const bool next = step.op == ScriptOp::NextPart;
            // One message serves both directions, with 1 for the next part and 0 for the previous.
            // A zero result is printed as false and does not fail the step, so a script can walk
            // on until no part opens.
            const plat::LResult opened =
                plat::SendMessage(view.GetHwnd(), OpenNextMessageId(), next ? 1 : 0, 0);
            std::printf("%s %s\n", next ? "next-part" : "prev-part", opened ? "true" : "false");
            std::fflush(stdout);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace vuna::viewwindow
