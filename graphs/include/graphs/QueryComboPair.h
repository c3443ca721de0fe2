#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "platform/core/Hwnd.h"

namespace vuna {

// Two combo boxes over the same queries: an editable one whose edit text is a user query's name,
// and a drop-down list shown instead while a built-in query is chosen. Either may be absent. The
// entries show the names; their item data is the query's Uid. Both always hold the same entries
// and selection.
class QueryComboPair {
public:
    QueryComboPair() = default;
    QueryComboPair(plat::Hwnd nameBox, plat::Hwnd listBox) : m_nameBox(nameBox), m_listBox(listBox) {}

    // The built-in queries (made when missing), then the user queries; then the Uid is selected
    // when one is given.
    void Fill(std::u16string_view selectUid = {});
    void AddQuery(const CIQuerySetting& query, bool select);
    // The editable box for a user query, the list for a built-in one (only with both boxes).
    void UpdateVisibleCombo();
    // Empty without a selection or item data.
    std::u16string GetSelectedUid() const;
    // The query of an entry of the box with the control id, mirrored into the other box; empty for
    // another id or an entry without item data.
    CIQuerySetting GetQueryOfSelection(int32_t controlId, int64_t entry);
    // False, changing nothing, when no entry has the Uid.
    bool SelectUid(std::u16string_view uid);
    // Removes the selected entry from both boxes and selects the one at its place (the last one
    // when it was the last).
    void DeleteSelectedEntry();

    plat::Hwnd NameBox() const { return m_nameBox; }
    plat::Hwnd ListBox() const { return m_listBox; }

private:
    static std::u16string EntryUid(plat::Hwnd box, int64_t entry);
    static void Select(plat::Hwnd box, int64_t entry);
    void Append(plat::Hwnd box, std::u16string_view name, const std::u16string* uid);

    plat::Hwnd m_nameBox;
    plat::Hwnd m_listBox;
    // The texts the entries' item data point at; kept while the boxes may hold them.
    std::deque<std::u16string> m_uids;
};

}  // namespace vuna
