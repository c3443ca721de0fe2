#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "dialogs/FileGroupListSupport.h"
#include "platform/core/Keys.h"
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
                            public FocusAndSelectionHandler<CFileGroupEntryList<T>> {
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
        const bool onLine = event.line >= 0 && event.line < Count();
        switch (event.kind) {
            case Kind::KeyDown:
                return OnKey(event);
            case Kind::LeftDown:
                if (!onLine) return true;
                this->SelectLine(event.line, 0, event.shift, event.ctrl);
                if (event.columnId == kRecursive && !event.shift && !event.ctrl) {
                    EntryAt(event.line).toggleRecursive();
                    this->InvalidateLine(event.line, -1);
                    NotifyMatchingFileListUpdate();
                }
                return true;
            case Kind::DoubleClick:
            case Kind::EditRequest:
                if (onLine && event.columnId != kRecursive)
                    this->EditCell(event.line, event.column, CellText(event.line, event.columnId), false);
                return true;
            case Kind::EditEnded:
                if (onLine) Commit(event);
                return true;
            default:
                return true;
        }
    }

    // The selection mixin's notice.
    void NotifyListUpdated() {
        if (this->IsWindow()) SendFileGroupLineChanged(this->GetHwnd());
    }

private:
    void Commit(const TreeListEvent& event) {
        CIFileGroupEntry entry = EntryAt(event.line);
        const std::u16string_view text = event.text ? event.text : u"";
        const std::u16string value(text);
        switch (event.columnId) {
            case kPattern:
                entry.setFilePattern(value.c_str());
                break;
            case kPrefix:
                entry.setMergePrefix(value.c_str());
                break;
            case kStart:
                entry.setStartOffset(ReadOffsetText(text));
                break;
            case kEnd:
                entry.setEndOffset(ReadOffsetText(text));
                break;
            default:
                return;
        }
        this->InvalidateLine(event.line, -1);
        NotifyMatchingFileListUpdate();
    }

    bool OnKey(const TreeListEvent& event) {
        const std::vector<int64_t> selected = this->GetSelectedLines();
        const int64_t focus = this->m_focusLine;
        switch (uint32_t(event.value)) {
            case plat::VK_INSERT:
                AddEntry();
                break;
            case plat::VK_DELETE:
                RemoveSelected();
                break;
            case plat::VK_UP:
                if (focus > 0) this->SelectLine(focus - 1, 0, event.shift, false);
                break;
            case plat::VK_DOWN:
                this->SelectLine(focus + 1, 0, event.shift, false);
                break;
            case plat::VK_F2:
                if (focus >= 0 && focus < Count()) this->EditCell(focus, 0, CellText(focus, kPrefix), false);
                break;
            default:
                break;
        }
        return true;
    }

    T m_group;
    std::u16string m_cellText;
};

}  // namespace vuna
