#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Hwnd.h"

namespace vuna {

// The commands the main frame sends to an output pane: WM_COMMAND with the code in the low word
// of wParam; the queries answer in the message result.
enum PaneCommand : int32_t {
    ePaneClear = 0,
    ePaneCopyAll = 1,
    ePaneCopySelected = 2,
    ePaneCopySelectedContent = 3,
    ePaneCopySelectedNoOwner = 4,
    ePaneSaveAll = 5,
    ePaneSaveSelected = 6,
    ePaneQueryHasSelection = 7,
    ePaneQueryContentCopy = 8,
    ePaneQueryEmpty = 9,
    ePaneQueryHasLines = 10,
};

// The text of a pane to the clipboard, after what it holds when append is set; a null owner
// leaves it on the program's own clipboard. An empty text leaves the clipboard alone (false).
bool CopyPaneText(const std::u16string& text, bool append, plat::Hwnd owner);

// The save dialog of the output panes ("Save file", "*.txt", proposed "Output.txt"); false when
// the user cancelled.
bool AskOutputFileName(plat::Hwnd owner, std::u16string& path);

// Writes the text as UTF-8 with a byte-order mark. The content goes to a temporary file beside
// the target, which is renamed over it only when complete, so a full disk or a refused write
// never leaves a half-written file; such a failure shows one message naming the file (false).
bool SaveTextAsUtf8(plat::Hwnd owner, const std::u16string& path, const std::u16string& text);

// Saving a pane's text: nothing (no dialog) for an empty text, else the dialog and the write.
// False only when the chosen file could not be written.
bool SavePaneText(plat::Hwnd owner, const std::u16string& text);

}  // namespace vuna
