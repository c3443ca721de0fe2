#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/core/Rect.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The expression list of the query dialog: one line per search expression of the query shown,
// its text and its Active flag, every change written straight into the query.
class CQueryList : public CTreeListView<CQueryList>, public SingleSelect<CQueryList> {
public:
    enum ColumnId : int32_t { kColumnExpression = 0, kColumnActive = 1 };
    // The commands of the list's context menu.
    enum : uint32_t { kMenuInsertNew = 33155, kMenuAddCopy = 33156, kMenuDelete = 33157 };
    // The popup "ListMenu" among the context menus.
    static constexpr int32_t kListContextMenu = 10;
    static constexpr uint32_t kErrorIcon = 10256;
    static constexpr char16_t kWidthsKey[] = u"QueryDialog::QueryList";
    static constexpr char16_t kClassName[] = u"QueryList";

    CQueryList() = default;

    // Regular expressions for PatternType Regex, simple patterns otherwise; an empty handle shows
    // no lines.
    void SetQuery(const CIQuerySetting& query);
    const CIQuerySetting& GetQuery() const { return m_query; }
    void SetPatternMode(bool regex) { m_regex = regex; }
    bool IsRegexMode() const { return m_regex; }
    int64_t CurrentLine() const { return m_selectedLine; }

    // "Expressions" and "Active", then the stored widths (600 and 100 when none are stored).
    void AddDialogColumns();

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    // The tip under the editor while its text does not compile.
    void CheckEditedExpression(const std::u16string& text);
    // What the editor tip showed last (empty title: hidden since).
    const std::u16string& TipTitle() const { return m_tipTitle; }
    const std::u16string& TipText() const { return m_tipText; }

private:
    int64_t LineCount() const;
    CISearchExpression EntryAt(int64_t line) const;
    void Relayout();
    void MakeCurrent(int64_t line);
    // Appends an expression with the text and starts editing it as the new last line.
    void AppendAndEdit(const std::u16string& text);
    void DeleteLine(int64_t line);
    void StartEdit(int64_t line);
    void ShowMenu(plat::Point screen, int64_t line);
    void ShowEditorTip(const std::u16string& title, const std::u16string& text);

    void HideEditorTip();

    CIQuerySetting m_query;
    bool m_regex = false;
    std::u16string m_tipTitle;
    std::u16string m_tipText;
};

}  // namespace vuna
