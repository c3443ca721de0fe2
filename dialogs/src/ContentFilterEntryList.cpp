#include "dialogs/ContentFilterEntryList.h"

#include "dialogs/FilterListSupport.h"

namespace vuna {

template <>
const char16_t* ContentFilterEntryList::GetWndClassName() {
    return u"ContentFilterList";
}

template <>
void ContentFilterEntryList::AttachParent(CIStoredContentFilter parent) {
    KeepParent(std::move(parent), 1);
    AddFilterListColumns(*this, {{u"Active", 40, kColumnActive},
                                 {u"Expression", 200, kColumnExpression},
                                 {u"Case", 30, kColumnCase},
                                 {u"Type", 60, kColumnType},
                                 {u"Description", 250, kColumnDescription}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool ContentFilterEntryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    if (line < 0) return false;
    const CIFilterSetting entry = ChildAt(line);
    if (!entry.get()) return true;
    const CIFindSetting match = entry.getStartMatch();
    switch (columnId) {
        case kColumnType:
            cell.kind = eCellKind_Text;
            cell.text = MatchModeName(match.get() ? match.getType() : -1);
            break;
        case kColumnExpression:
            cell.kind = eCellKind_Text;
            cell.text = match.get() ? match.getExpression() : u"";
            if (match.get() && match.getType() == 1 && !IsValidRegex(cell.text)) MarkCellInvalid(cell);
            break;
        case kColumnActive:
            cell.kind = eCellKind_CheckBox;
            cell.checked = entry.getActive() ? 1 : 0;
            break;
        case kColumnCase:
            cell.kind = eCellKind_CheckBox;
            cell.checked = match.get() && match.getMatchCase() ? 1 : 0;
            break;
        case kColumnDescription:
            cell.kind = eCellKind_Text;
            cell.text = entry.getDescription();
            break;
        default:
            break;
    }
    return true;
}

template <>
void ContentFilterEntryList::ActivateCell(TreeListEvent& event) {
    CIFilterSetting entry = ChildAt(event.line);
    if (!entry.get()) return;
    CIFindSetting match = entry.getStartMatch();
    switch (event.columnId) {
        case kColumnType:
            if (match.get())
                OpenCombo(event.line, event.column,
                          match.getType() >= 0 && match.getType() <= 3
                              ? std::u16string(MatchModeName(match.getType()))
                              : std::u16string(),
                          MatchModeNames());
            break;
        case kColumnExpression:
            if (match.get()) OpenEditor(event.line, event.column, match.getExpression());
            break;
        case kColumnActive:
            entry.toggleActive();
            InvalidateLine(event.line, -1);
            break;
        case kColumnCase:
            if (match.get()) match.toggleMatchCase();
            InvalidateLine(event.line, -1);
            break;
        case kColumnDescription:
            OpenEditor(event.line, event.column, entry.getDescription());
            break;
        default:
            break;
    }
}

template <>
void ContentFilterEntryList::CommitEdit(TreeListEvent& event) {
    CIFilterSetting entry = ChildAt(event.line);
    if (!entry.get()) return;
    CIFindSetting match = entry.getStartMatch();
    const std::u16string text = event.text ? event.text : u"";
    switch (event.columnId) {
        case kColumnType:
            if (match.get()) match.setType(MatchModeValue(text));
            InvalidateLine(event.line, -1);
            break;
        case kColumnExpression:
            if (match.get()) match.setExpression(text.c_str());
            break;
        case kColumnDescription:
            entry.setDescription(text.c_str());
            break;
        default:
            break;
    }
}

template <>
int ContentFilterEntryList::IsExpressionCell(TreeListEvent& event) {
    if (event.columnId != kColumnExpression) return 0;
    const CIFilterSetting entry = ChildAt(event.line);
    const CIFindSetting match = entry.get() ? entry.getStartMatch() : CIFindSetting();
    return match.get() && match.getType() == 1 ? 1 : 0;
}

}  // namespace vuna
