#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "dialogs/FileGroupListSupport.h"
#include "platform/core/Keys.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/CellPainting.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/FormatString.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The entries of a file group or a session (T: CIFileGroup or CISession), one line each, edited
// in place. Every change tells the parent with "CMatchingFileList::Update".
template <class T>
class CFileGroupEntryList : public CTreeListView<CFileGroupEntryList<T>>,
                            public FocusAndSelectionHandler<CFileGroupEntryList<T>>,
                            public FileGroupListBehaviour<CFileGroupEntryList<T>> {
    using Behaviour = FileGroupListBehaviour<CFileGroupEntryList<T>>;
    using View = CTreeListView<CFileGroupEntryList<T>>;

public:
    static constexpr char16_t kWindowClass[] = u"FileGroupEntryList";
    // Column ids.
    enum : int32_t { kPattern = 0, kPrefix = 1, kStart = 2, kEnd = 3, kRecursive = 4 };

    static void RegisterWindowClass() {
        static const bool registered = View::RegisterDialogClass(kWindowClass);
        (void)registered;
    }

    // The five columns, then the group's entries.
    void Init(T group) {
        this->AddColumn(u"Prefix", 60, kPrefix, 0, -1, -1, 0);
        this->AddColumn(u"File pattern", 250, kPattern, 0, -1, -1, 0);
        this->AddColumn(u"Recursive", 50, kRecursive, 1, -1, -1, 0);
        this->AddColumn(u"Start offset (days)", 80, kStart, 0, -1, -1, 0);
        this->AddColumn(u"End offset (days)", 80, kEnd, 0, -1, -1, 0);
        this->InitializeMetrics();
        SetGroup(std::move(group));
    }

    // The group's entries as the lines, the first one focused.
    void SetGroup(T group) {
        m_group = std::move(group);
        const int64_t n = Count();
        this->SetLineCount(n);
        this->ClearSelection(false);
        this->m_focusLine = n > 0 ? 0 : -1;
        this->m_anchorLine = this->m_focusLine;
        this->InvalidateAll();
    }
    const T& Group() const { return m_group; }

    int64_t Count() const { return m_group.get() ? int64_t(m_group.get()->GetEntryCount()) : 0; }
    CIFileGroupEntry EntryAt(int64_t line) const {
        if (line < 0 || line >= Count()) return {};
        return CIFileGroupEntry(m_group.get()->GetEntryAt(uint64_t(line)), false);
    }

    // A new entry after the last selected line, selected, with the editor open on its prefix.
    void AddEntry() {
        if (!m_group.get()) return;
        const int64_t line = AddAfterSelection(EntryCollection(m_group), this->GetSelectedLines());
        SelectOnly(*this, Count(), line);
        if (line >= 0 && this->IsWindow()) this->EditCell(line, 0, u"", false);
        NotifyMatchingFileListUpdate();
    }
    void RemoveSelected() {
        if (!m_group.get()) return;
        const int64_t line = RemoveSelectedLines(EntryCollection(m_group), this->GetSelectedLines());
        SelectOnly(*this, Count(), line);
        if (line < 0) this->NotifyFocusChanged();
        NotifyMatchingFileListUpdate();
    }

    // "CMatchingFileList::Update" to the parent.
    void NotifyMatchingFileListUpdate() {
        if (!this->IsWindow()) return;
        if (const plat::Hwnd parent = plat::GetParent(this->GetHwnd()))
            plat::SendMessage(parent, MatchingFileListUpdateMessageId(), 0, 0);
    }

    std::u16string CellText(int64_t line, int32_t columnId) const {
        const CIFileGroupEntry entry = EntryAt(line);
        if (!entry.get()) return {};
        switch (columnId) {
            case kPattern:
                return entry.getFilePattern();
            case kPrefix:
                return entry.getMergePrefix();
            case kStart:
                return FormatString(u"%d", entry.getStartOffset());
            case kEnd:
                return FormatString(u"%d", entry.getEndOffset());
            default:
                return {};
        }
    }

    bool GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
        cell.selected = this->IsLineSelected(line);
        const CIFileGroupEntry entry = EntryAt(line);
        if (!entry.get()) return false;
        if (columnId == kRecursive) {
            cell.kind = eCellKind_CheckBox;
            cell.checked = entry.getRecursive() ? 1 : 0;
            return true;
        }
        m_cellText = CellText(line, columnId);
        cell.text = m_cellText.c_str();
        cell.kind = eCellKind_Text;
        return true;
    }

    bool HandleListEvent(TreeListEvent& event) {
        using Kind = TreeListEventKind;
        const int64_t count = Count();
        const bool onLine = event.line >= 0 && event.line < count;
        if (bool result = false; this->HandleDragEvent(event, result)) return result;
        switch (event.kind) {
            case Kind::KeyDown:
                return this->HandleKey(event);
            case Kind::LeftDown:
                if (!onLine) return false;
                if (!(event.columnId == kRecursive && this->IsLineSelected(event.line)))
                    this->SelectLine(event.line, 0, event.shift, event.ctrl);
                if (event.columnId == kRecursive) ToggleRecursive(event.line);
                return true;
            case Kind::DoubleClick:
                if (!onLine) return false;
                BeginEdit(event.line, event.column, event.columnId);
                return true;
            case Kind::EditRequest:
                BeginEdit(event.line, event.column, event.columnId);
                return true;
            case Kind::EditEnded:
                EndEdit(event);
                return true;
            case Kind::EditChanged:
                return false;
            default:
                return true;
        }
    }

    // The in-place editor on a text cell; on "Recursive" the flag toggles instead.
    void BeginEdit(int64_t line, int32_t column, int32_t columnId) {
        if (line < 0 || line >= Count()) return;
        if (columnId == kRecursive) {
            ToggleRecursive(line);
            return;
        }
        if (columnId >= kPattern && columnId <= kEnd)
            this->EditCell(line, column, CellText(line, columnId), false);
    }

    // The edited text into the entry; Tab and Shift+Tab go on to the next and previous cell.
    void EndEdit(const TreeListEvent& event) {
        if (event.line >= 0 && event.line < Count()) Commit(event);
        if (this->IsWindow()) {
            const plat::MsgId editItem = View::EditItemMessageId();
            if (event.tabForward)
                plat::PostMessage(this->GetHwnd(), editItem, plat::WParam(event.column + 1),
                                  plat::LParam(event.line));
            else if (event.tabBackward && event.column > 0)
                plat::PostMessage(this->GetHwnd(), editItem, plat::WParam(event.column - 1),
                                  plat::LParam(event.line));
        }
        NotifyMatchingFileListUpdate();
    }

    // The line and column of the open in-place editor; false while none is open.
    bool EditorOpen(int64_t& line, int32_t& column) const {
        if (!this->m_edit.IsWindow() || !plat::IsWindowVisible(this->m_edit.GetHwnd())) return false;
        line = this->m_editLine;
        column = this->m_editColumn;
        return true;
    }

    // The selection mixin's notice.
    void NotifyListUpdated() {
        if (this->IsWindow()) SendFileGroupLineChanged(this->GetHwnd());
    }

    // The hooks of the shared keys, moves and drags.
    ListCollection Items() const { return EntryCollection(m_group); }
    int64_t CurrentFocus() const { return this->m_focusLine; }
    void AddItem() { AddEntry(); }
    void EditFirstColumn(int64_t line) {
        if (m_group.get()) this->EditCell(line, ColumnPosition(kPattern), CellText(line, kPattern), false);
    }
    void ItemsMoved(int64_t) { NotifyMatchingFileListUpdate(); }

private:
    void ToggleRecursive(int64_t line) {
        CIFileGroupEntry entry = EntryAt(line);
        if (!entry.get()) return;
        entry.toggleRecursive();
        this->InvalidateLine(line, -1);
        NotifyMatchingFileListUpdate();
    }

    void Commit(const TreeListEvent& event) {
        CIFileGroupEntry entry = EntryAt(event.line);
        const std::u16string value(event.text ? event.text : u"");
        switch (event.columnId) {
            case kPattern:
                entry.setFilePattern(value.c_str());
                break;
            case kPrefix:
                entry.setMergePrefix(value.c_str());
                break;
            case kStart:
                entry.setStartOffset(ReadOffsetText(value));
                break;
            case kEnd:
                entry.setEndOffset(ReadOffsetText(value));
                break;
            default:
                return;
        }
        this->InvalidateLine(event.line, -1);
    }

    int32_t ColumnPosition(int32_t columnId) const {
        const auto& columns = this->Layout().columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].id == columnId) return int32_t(i);
        return 0;
    }

    T m_group;
    std::u16string m_cellText;
};

}  // namespace vuna
