/*
 * Shows three cell editors open at the same time in a list of made-up lines. OnShown creates the
 * list window and calls Prepare, which adds the columns and lays the list out before it opens the
 * editors, since CellRect reads their places from that layout. Opening one editor takes the focus
 * from the one before, so the list swallows the notice that an edit has ended, and Prepare shows
 * the first two again.
 */
#include "EditorsPage.h"

#include <string>
#include <vector>

#include "platform/core/ControlMessages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/NumberFilter.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListEditNotify.h"
#include "toolkit/TreeListView.h"

namespace vuna::gallery {

namespace {

constexpr int64_t kLines = 40;
constexpr int64_t kEditLine = 2;
constexpr int64_t kDateLine = 5;
constexpr int64_t kComboLine = 8;

// Serves twice: as the texts of the Kind column, by line % 3, and as the choices of the combo box.
const char16_t* const kKinds[] = {u"Plain text", u"Regular expression", u"Simple pattern"};

// Blocks of selected lines, as a selection of several blocks shows them.
bool Selected(int64_t line) { return (line >= 3 && line <= 4) || (line >= 10 && line <= 12) || line == 15; }

}  // namespace

// Holds no data of its own: a cell's text and selection are worked out from its line number when
// the list asks for them.
class GalleryEditorList : public CTreeListView<GalleryEditorList> {
public:
    bool GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
        cell.selected = Selected(line);
        switch (column) {
            case 0:
                m_text = u"Rule " + std::u16string(1, char16_t(u'A' + line % 26)) + u" of the highlight set";
                break;
            case 1:
                m_text = kKinds[line % 3];
                break;
            default:
                m_text = u"2026-12-" + std::u16string(1, char16_t(u'1' + line % 3)) + u"1 1" +
                         std::u16string(1, char16_t(u'0' + line % 10)) + u":30:00";
                break;
        }
        // Points into m_text, which the next call overwrites, so the text holds only until another
        // cell is asked for.
        cell.text = m_text.c_str();
        return true;
    }

    // Every editor stays open for the picture, whichever has the focus.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Answered here and not passed on, so the base class does not act on the end of an edit.
        // Other notifications take the usual way.
        if (msg == plat::WM_NOTIFY && lParam &&
            reinterpret_cast<const plat::NotifyHeader*>(lParam)->code == TreeListEditNotify::kEditEnd) {
            result = 0;
            return true;
        }
        return CTreeListView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    void Prepare() {
        AddColumn(u"Name", Scaled(200), 0, 0, -1, -1, 0);
        AddColumn(u"Kind", Scaled(160), 1, 0, -1, -1, 0);
        AddColumn(u"Changed", INT32_MAX, 2, 0, -1, -1, 0);
        SetLineCount(kLines);
        // Has to come before the first CellRect, which reads the panes, line height and scroll
        // position.
        UpdateLayout(-1, false);

        m_edit.endOnArrows = false;
        EditCell(kEditLine, 0, u"Rule C of the highlight set", false);
        m_edit.keepOnFocusLoss = true;

        // The third field is the weekday and the fourth the day of the month, the same day as in
        // the cell beneath.
        m_date.Create(GetHwnd(), int32_t(kDateLine), 2, CellRect(kDateLine, 2), 0,
                      plat::SystemTime{2026, 12, 4, 31, 16, 41, 0, 0});

        const std::vector<std::u16string> kinds(std::begin(kKinds), std::end(kKinds));
        m_combo.Create(GetHwnd(), int32_t(kComboLine), 1, CellRect(kComboLine, 1), 0, kKinds[1], kinds);
        plat::SendMessage(m_combo.GetHwnd(), plat::WM_SETFONT, m_font->ToWParam(), 1);
        m_combo.FitDroppedWidth();
        // The editors that lost the focus hid themselves; the picture shows them all.
        for (plat::Window* editor :
             {static_cast<plat::Window*>(&m_edit), static_cast<plat::Window*>(&m_date)}) {
            plat::ShowWindow(editor->GetHwnd(), plat::SW_SHOW);
        }
        // Comes last because a dropped list closes when its combo box loses the focus.
        plat::SendMessage(m_combo.GetHwnd(), plat::CB_SHOWDROPDOWN, 1);
    }

private:
    plat::Rect CellRect(int64_t line, int32_t column) const {
        const TreeListPane& pane = m_layout.panes[0];
        plat::Rect r;
        r.left = TreeListColumnsWidth(m_layout, column) - m_layout.hScrollPos;
        r.right = std::min(m_layout.innerRect.right,
                           TreeListColumnsWidth(m_layout, column + 1) - m_layout.hScrollPos);
        r.top = pane.rect.top + int32_t(line - pane.topLine) * m_layout.lineHeight;
        r.bottom = r.top + m_layout.lineHeight;
        return r;
    }

    std::u16string m_text;
};

// Both are defined after GalleryEditorList, because the unique_ptr in the header sees only its
// declaration and needs the full class to delete it.
EditorsPage::EditorsPage() = default;
EditorsPage::~EditorsPage() = default;

plat::Size EditorsPage::GetPageSize() const { return {Scaled(560), Scaled(340)}; }

plat::ColorRef EditorsPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void EditorsPage::OnShown() {
    m_list = std::make_unique<GalleryEditorList>();
    const plat::Size size = GetPageSize();
    const int32_t m = Scaled(10);
    m_list->Create(GetHwnd(), {m, m, size.cx - m, size.cy - m}, u"",
                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
    // Needs the window made by Create, as the editors become its children.
    m_list->Prepare();
}

// The list covers the page up to a margin of ten scaled pixels, where the background shows.
void EditorsPage::Paint(plat::DeviceContext&) {}

}  // namespace vuna::gallery
