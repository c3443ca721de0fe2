#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace vuna {

class TreeListControlCore;

// WM_NOTIFY code of the file-group lists: the current line changed.
inline constexpr int32_t kFileGroupLineChangedCode = -1501;

// The record of that notice: the header and two words that are always zero.
struct FileGroupLineChangedNotify {
    plat::NotifyHeader header;
    int64_t reserved[2] = {0, 0};
};

// Sends the notice from list to its parent.
void SendFileGroupLineChanged(plat::Hwnd list);

// "CMatchingFileList::Update" (wParam 0, lParam 0): to the dialog, the current entries changed;
// to the matching-file list, an update handed its result over.
plat::MsgId MatchingFileListUpdateMessageId();

// What the group and entry lists do to their collection, by index.
struct ListCollection {
    std::function<uint64_t()> count;
    // A new element at the end.
    std::function<void()> append;
    std::function<void(uint64_t from, uint64_t to)> move;
    std::function<void(uint64_t index)> removeAt;
};

// A new element placed after the last selected line, or at the end; its line.
int64_t AddAfterSelection(const ListCollection& items, const std::vector<int64_t>& selected);
// Removes the selected lines; the line that took the first one's place, or the last line, or -1
// when nothing is left.
int64_t RemoveSelectedLines(const ListCollection& items, const std::vector<int64_t>& selected);

// Alt+Up (delta -1) and Alt+Down (+1): each selected line moves one place unless the end or a
// selected line that cannot move blocks it; the moves go to the collection in order. The lines
// selected afterwards.
std::vector<int64_t> MoveSelectedLines(const ListCollection& items, const std::vector<int64_t>& selected,
                                       int delta);

// Only the line selected, focused and scrolled into view, the line count set first.
template <class List>
void SelectOnly(List& list, int64_t lines, int64_t line) {
    list.SetLineCount(lines);
    list.ClearSelection(true);
    if (line >= 0 && line < lines) {
        list.SelectLine(line, 0, false, false);
        list.EnsureLineVisible(line, -1);
    }
    list.InvalidateAll();
}

}  // namespace vuna

namespace vuna {

// A day offset typed into a cell: blanks, a sign and digits as _wtoi reads them, clamped to the
// 32-bit range; 0 without digits.
int32_t ReadOffsetText(std::u16string_view text);

// The child collection "Entry" of a file group or a session, as the lists edit it.
template <class T>
ListCollection EntryCollection(const T& owner) {
    auto* raw = owner.get();
    return {[raw] { return raw ? raw->GetEntryCount() : 0; },
            [raw] {
                if (auto* added = raw ? raw->AddNewEntry() : nullptr) added->Release();
            },
            [raw](uint64_t from, uint64_t to) { raw->MoveEntry(from, to); },
            [raw](uint64_t index) {
                if (auto* child = raw->GetEntryAt(index)) {
                    raw->RemoveEntry(child);
                    child->Release();
                }
            }};
}

}  // namespace vuna
