#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/MessageParams.h"
#include "platform/core/Keys.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Cursor.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListLayout.h"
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

// Every entry of the group or session starts at or before its end (true without entries).
template <class T>
bool AreEntryOffsetsValid(T group) {
    auto* raw = group.get();
    if (!raw) return true;
    for (uint64_t i = 0; i < raw->GetEntryCount(); ++i) {
        auto* entry = raw->GetEntryAt(i);
        if (!entry) continue;
        const bool valid = entry->GetStartOffset() <= entry->GetEndOffset();
        entry->Release();
        if (!valid) return false;
    }
    return true;
}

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

namespace vuna {

// The keys, moves and drags the group list and the entry list share. D is the list; it provides
// Count(), Items() (its collection), CurrentFocus(), AddItem(), RemoveSelected(),
// EditFirstColumn(line) for F2 and ItemsMoved() after a move or a drop.
template <class D>
class FileGroupListBehaviour {
public:
    // A line taken as a click: clamped to the last line, nothing for a negative one.
    void ClickLine(int64_t line, const TreeListEvent& event) {
        D& list = Self();
        const int64_t count = list.Count();
        if (count == 0) return;
        line = std::min(line, count - 1);
        if (line < 0) return;
        list.SelectLine(line, 0, event.shift, event.ctrl);
        list.EnsureLineVisible(line, -1);
    }

    // The keys that move the selection, which the read-only matching-file list shares; true when
    // the key was one of them. Needs only Count(), CurrentFocus() and the selection.
    bool HandleNavigationKey(const TreeListEvent& event) {
        D& list = Self();
        const int64_t focus = list.CurrentFocus();
        const int64_t last = list.Count() - 1;
        switch (uint32_t(event.value)) {
            case plat::VK_SPACE:
                ClickLine(focus, event);
                return true;
            case plat::VK_PRIOR:
                // Near the top the first line, not a line above it.
                ClickLine(std::max<int64_t>(focus - VisibleLines(), 0), event);
                return true;
            case plat::VK_NEXT:
                ClickLine(std::min(last, focus + VisibleLines()), event);
                return true;
            case plat::VK_END:
                if (!event.ctrl) return false;
                ClickLine(last, event);
                return true;
            case plat::VK_HOME:
                if (!event.ctrl) return false;
                ClickLine(0, event);
                return true;
            case plat::VK_UP:
            case plat::VK_DOWN:
                if (event.alt) return false;
                ClickLine(uint32_t(event.value) == plat::VK_UP ? focus - 1 : std::min(last, focus + 1),
                          event);
                return true;
            case 'A':
                if (!event.ctrl) return false;
                if (last >= 0) {
                    list.ClearSelection(false);
                    list.SelectLine(0, 0, false, false);
                    list.SelectLine(last, 0, true, false);
                }
                return true;
            default:
                return false;
        }
    }

    // The whole key table of the editable lists: the moves above, Alt+Up and Alt+Down, Insert,
    // Delete and F2; true when the key was handled.
    bool HandleKey(const TreeListEvent& event) {
        if (HandleNavigationKey(event)) return true;
        D& list = Self();
        switch (uint32_t(event.value)) {
            case plat::VK_UP:
            case plat::VK_DOWN:
                if (!event.alt) return false;
                MoveSelection(uint32_t(event.value) == plat::VK_UP ? -1 : 1);
                return true;
            case plat::VK_INSERT:
                list.AddItem();
                return true;
            case plat::VK_DELETE:
                list.RemoveSelected();
                return true;
            case plat::VK_F2: {
                const std::vector<int64_t> selected = list.GetSelectedLines();
                if (selected.size() == 1) list.EditFirstColumn(selected.front());
                return false;
            }
            default:
                return false;
        }
    }

    // Drag start, pointer moves and the drop; false for other events.
    bool HandleDragEvent(const TreeListEvent& event, bool& result) {
        using Kind = TreeListEventKind;
        D& list = Self();
        switch (event.kind) {
            case Kind::DragStart:
                if (event.line >= 0 && event.line < list.Count()) m_dragLine = event.line;
                result = false;
                return true;
            case Kind::MouseHover:
                result = m_dragLine >= 0;
                if (m_dragLine < 0) return true;
                ShowDragCursor(event.line < 0 || event.line == m_dragLine ? kCursorNoTarget : kCursorTarget);
                return true;
            case Kind::LeftUp: {
                if (m_dragLine < 0) return false;
                const int64_t count = list.Count();
                if (count > 0) {
                    // Beyond the last line is the end.
                    const int64_t target = event.line < 0 || event.line >= count ? count - 1 : event.line;
                    list.Items().move(uint64_t(m_dragLine), uint64_t(target));
                    list.InvalidateAll();
                    list.ItemsMoved(target);
                }
                m_dragLine = -1;
                m_dragCursor = 0;
                result = false;
                return true;
            }
            default:
                return false;
        }
    }

    int64_t DragLine() const { return m_dragLine; }

protected:
    static constexpr uint32_t kCursorNoTarget = plat::kCursorListNoDrop;
    static constexpr uint32_t kCursorTarget = plat::kCursorDropSwap;

    D& Self() { return static_cast<D&>(*this); }

    int64_t VisibleLines() {
        const TreeListLayout& layout = Self().Layout();
        if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return 1;
        return std::max<int64_t>(layout.panes[size_t(layout.activePane)].visibleLines, 1);
    }

    void MoveSelection(int delta) {
        D& list = Self();
        const std::vector<int64_t> moved = MoveSelectedLines(list.Items(), list.GetSelectedLines(), delta);
        list.ClearSelection(false);
        for (const int64_t line : moved) list.SelectLine(line, 0, false, true);
        list.InvalidateAll();
        list.ItemsMoved(-1);
    }

    // Loaded only when it changes; a cursor the layer does not know leaves the pointer alone.
    void ShowDragCursor(uint32_t id) {
        if (id == m_dragCursor) return;
        m_dragCursor = id;
        if (const plat::HCursor cursor = plat::LoadCursor(id)) plat::SetCursor(cursor);
    }

    int64_t m_dragLine = -1;
    uint32_t m_dragCursor = 0;
};

}  // namespace vuna
