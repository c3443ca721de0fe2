#include "toolkit/ErrorList.h"

#include "SelectionKeys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"

namespace vuna {

void CErrorList::AddDialogColumns() {
    AddColumn(u"Error", 500, 0, 0, -1, -1, 0);
    AddColumn(u"File", 250, 1, 0, -1, -1, 0);
    AddColumn(u"Line", 100, 2, 0, -1, -1, 0);
}

void CErrorList::SetErrors(std::vector<std::shared_ptr<ErrorItem>> errors) {
    m_errors = std::move(errors);
    SetLineCount(int64_t(m_errors.size()));
    InvalidateAll();
}

bool CErrorList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    if (line < 0 || uint64_t(line) >= m_errors.size() || !m_errors[size_t(line)]) {
        return false;
    }
    const ErrorItem& item = *m_errors[size_t(line)];
    static char16_t number[12];
    switch (columnId) {
        case 0:
            cell.text = item.message.c_str();
            break;
        case 1:
            cell.text = item.file.c_str();
            break;
        case 2: {
            char16_t digits[12];
            size_t n = 0;
            uint32_t value = item.line;
            do {
                digits[n++] = char16_t(u'0' + value % 10);
                value /= 10;
            } while (value);
            for (size_t i = 0; i < n; ++i) number[i] = digits[n - 1 - i];
            number[n] = 0;
            cell.text = number;
            break;
        }
        default:
            break;
    }
    cell.selected = line == m_selectedLine;
    return true;
}

bool CErrorList::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            SetSelectedLine(event.line);
            return false;
        case TreeListEventKind::DoubleClick:
            SetSelectedLine(event.line);
            plat::SendMessage(plat::GetParent(GetHwnd()), plat::WM_COMMAND, plat::MakeWParam(kEditCommand, 0),
                              0);
            return false;
        case TreeListEventKind::KeyDown:
            if (const auto target = NavigationTarget(uint32_t(event.value), m_selectedLine, Layout())) {
                SetSelectedLine(*target);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace vuna
