#pragma once

#include <cstdint>
#include <string>

#include "config/FileGroupScan.h"
#include "dialogs/FileGroupListSupport.h"
#include "dialogs/MatchingFileUpdate.h"
#include "orvik/Calendar.h"
#include "platform/core/Keys.h"
#include "toolkit/CellPainting.h"
#include "toolkit/FileSizeText.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The cells of one matching file by column id: 0 the path, 1 the date, 2 the size; a remote file
// has neither size nor date.
std::u16string MatchingFileCellText(const Orvik::FileFind::Entry& file, int32_t columnId);

// The files the current group (T: CIFileGroup or CISession) selects today, found in the background
// (MatchingFileUpdate). Read only: it has no drop action, which would reorder the group's entries
// by this list's lines, and of the editable lists' keys only those that move the selection.
template <class T>
class CMatchingFileList : public CTreeListView<CMatchingFileList<T>>,
                          public FocusAndSelectionHandler<CMatchingFileList<T>>,
                          public FileGroupListBehaviour<CMatchingFileList<T>> {
    using View = CTreeListView<CMatchingFileList<T>>;

public:
    static constexpr char16_t kWindowClass[] = u"MatchingFileList";

    ~CMatchingFileList() override {
        // Stops and joins the update first; a message it posted to the gone window is dropped.
        m_update.reset();
    }

    static void RegisterWindowClass() {
        static const bool registered = View::RegisterDialogClass(kWindowClass);
        (void)registered;
    }

    void InitColumns() {
        this->AddColumn(u"Path", 460, 0, 0, -1, -1, 0);
        this->AddColumn(u"Size", 100, 2, 2, -1, -1, 0);
        this->AddColumn(u"Date", 120, 1, 2, -1, -1, 0);
        this->InitializeMetrics();
    }

    // The only way to ask for an update: the list shows nothing until the result arrives.
    void StartUpdate(T group) {
        m_group = group;
        this->SetLineCount(0);
        this->InvalidateAll();
        if (!m_group.get()) {
            m_update->StartEmpty();
            return;
        }
        m_update->Start({ReadFileGroupEntries(m_group), m_group.getUsePatterns()}, this->GetHwnd());
    }

    // The update message: the result of the finished update, or a restart with the newest group.
    void OnUpdate() {
        const bool restart = m_update->OnUpdate();
        this->SetLineCount(int64_t(m_update->Shown().size()));
        this->InvalidateAll();
        if (restart) StartUpdate(m_group);
    }

    MatchingFileUpdate& Update() { return *m_update; }
    const T& Group() const { return m_group; }
    int64_t LineCount() const { return this->Layout().lineCount; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId == 0 && msg == MatchingFileListUpdateMessageId()) {
            OnUpdate();
            result = 0;
            return true;
        }
        return View::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    bool GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
        cell.selected = this->IsLineSelected(line);
        const auto& shown = m_update->Shown();
        if (line < 0 || uint64_t(line) >= shown.size()) return false;
        m_cellText = MatchingFileCellText(shown[size_t(line)], columnId);
        cell.text = m_cellText.c_str();
        cell.kind = eCellKind_Text;
        return true;
    }

    bool HandleListEvent(TreeListEvent& event) {
        using Kind = TreeListEventKind;
        const bool listed = event.line >= 0 && event.line < Count();
        switch (event.kind) {
            case Kind::LeftDown:
                if (listed) this->SelectLine(event.line, 0, event.shift, event.ctrl);
                return listed;
            case Kind::DoubleClick:
                return listed;
            case Kind::KeyDown:
                // Keys that do not move the selection are the tree-list's (scrolling, type-ahead).
                return this->HandleNavigationKey(event);
            case Kind::DragStart:
            case Kind::EditChanged:
                return false;
            default:
                return true;
        }
    }

    // The hooks of the shared selection keys.
    int64_t Count() const { return int64_t(m_update->Shown().size()); }
    int64_t CurrentFocus() const { return this->m_focusLine; }

    // The selection mixin's notice.
    void NotifyListUpdated() {
        if (this->IsWindow()) SendFileGroupLineChanged(this->GetHwnd());
    }

private:
    T m_group;
    std::unique_ptr<MatchingFileUpdate> m_update = std::make_unique<MatchingFileUpdate>();
    std::u16string m_cellText;
};

}  // namespace vuna
