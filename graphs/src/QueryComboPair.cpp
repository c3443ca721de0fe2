/*
 * Keeps two combo boxes filled with the same queries in the same order, so that one entry number
 * means the same query in both. With both present one is shown at a time: m_listBox for a built-in
 * query, m_nameBox for others. The item data of each entry points to a Uid stored in m_uids, which
 * links a selection to the configuration.
 */
#include "graphs/QueryComboPair.h"

#include "graphs/QueryHelpers.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {

void QueryComboPair::Fill(std::u16string_view selectUid) {
    // The boxes are emptied before m_uids is cleared, because their entries point to its strings.
    for (const plat::Hwnd box : {m_nameBox, m_listBox}) {
        if (box) plat::SendMessage(box, plat::CB_RESETCONTENT);
    }
    m_uids.clear();
    for (int64_t i = 0; i < 3; ++i) AddQuery(GetBuiltInQuery(i), false);
    const CIAppConfig root = config::GetAppConfigRoot();
    for (uint64_t i = 0, n = root.get() ? root.getQueryCount() : 0; i < n; ++i)
        AddQuery(root.getQuery(i), false);
    if (!selectUid.empty()) SelectUid(selectUid);
    UpdateVisibleCombo();
}

void QueryComboPair::Append(plat::Hwnd box, std::u16string_view name, const std::u16string* uid) {
    const std::u16string text(name);
    const plat::LResult at = plat::SendMessage(box, plat::CB_ADDSTRING, 0, plat::PackPointer(text.c_str()));
    // Uses the position that the box reports, as a sorted box may insert the text elsewhere than
    // at the end. A negative result is an error and has no entry to attach to.
    if (at >= 0) plat::SendMessage(box, plat::CB_SETITEMDATA, plat::WParam(at), plat::PackPointer(uid));
}

void QueryComboPair::AddQuery(const CIQuerySetting& query, bool select) {
    if (!query.get()) return;
    const char16_t* name = query.getName();
    const char16_t* uid = query.getUid();
    // Both boxes keep the address of this string, so m_uids must not move its elements as it
    // grows.
    const std::u16string& stored = m_uids.emplace_back(uid ? uid : u"");
    for (const plat::Hwnd box : {m_nameBox, m_listBox}) {
        if (box) Append(box, name ? name : u"", &stored);
    }
    if (select) {
        SelectUid(stored);
        UpdateVisibleCombo();
    }
}

void QueryComboPair::UpdateVisibleCombo() {
    if (!m_nameBox || !m_listBox) return;
    const bool builtIn = IsBuiltInQueryUid(GetSelectedUid());
    plat::ShowWindow(m_nameBox, builtIn ? plat::SW_HIDE : plat::SW_SHOW);
    plat::ShowWindow(m_listBox, builtIn ? plat::SW_SHOW : plat::SW_HIDE);
}

std::u16string QueryComboPair::EntryUid(plat::Hwnd box, int64_t entry) {
    if (!box || entry < 0) return {};
    const plat::LResult data = plat::SendMessage(box, plat::CB_GETITEMDATA, plat::WParam(entry));
    // Zero means that no pointer was attached, and CB_ERR that there is no such entry; neither may
    // be dereferenced.
    if (data == 0 || data == plat::CB_ERR) return {};
    return *plat::UnpackPointer<const std::u16string>(plat::LParam(data));
}

void QueryComboPair::Select(plat::Hwnd box, int64_t entry) {
    if (box) plat::SendMessage(box, plat::CB_SETCURSEL, plat::WParam(entry));
}

std::u16string QueryComboPair::GetSelectedUid() const {
    const plat::Hwnd box = m_listBox ? m_listBox : m_nameBox;
    if (!box) return {};
    return EntryUid(box, int64_t(plat::SendMessage(box, plat::CB_GETCURSEL)));
}

// Copies the selection of the box that sent the message to the other one and returns the chosen
// query. An unknown control or an entry without a Uid changes nothing.
CIQuerySetting QueryComboPair::GetQueryOfSelection(int32_t controlId, int64_t entry) {
    const auto idOf = [](plat::Hwnd box) { return box ? plat::GetDlgCtrlID(box) : -1; };
    plat::Hwnd from;
    plat::Hwnd to;
    if (m_listBox && controlId == idOf(m_listBox)) {
        from = m_listBox;
        to = m_nameBox;
    } else if (m_nameBox && controlId == idOf(m_nameBox)) {
        from = m_nameBox;
        to = m_listBox;
    } else {
        return {};
    }
    const std::u16string uid = EntryUid(from, entry);
    if (uid.empty()) return {};
    CIQuerySetting query = FindQueryByUid(uid);
    Select(to, int64_t(plat::SendMessage(from, plat::CB_GETCURSEL)));
    UpdateVisibleCombo();
    return query;
}

// Searching one box is enough, since entries have the same position in both. If the Uid is not
// found, the selection stays as it was.
bool QueryComboPair::SelectUid(std::u16string_view uid) {
    const plat::Hwnd box = m_nameBox ? m_nameBox : m_listBox;
    if (!box) return false;
    const auto count = int64_t(plat::SendMessage(box, plat::CB_GETCOUNT));
    for (int64_t i = 0; i < count; ++i) {
        if (EntryUid(box, i) != uid) continue;
        Select(m_nameBox, i);
        Select(m_listBox, i);
        UpdateVisibleCombo();
        return true;
    }
    return false;
}

void QueryComboPair::DeleteSelectedEntry() {
    for (const plat::Hwnd box : {m_nameBox, m_listBox}) {
        if (!box) continue;
        const auto at = int64_t(plat::SendMessage(box, plat::CB_GETCURSEL));
        if (at < 0) continue;
        plat::SendMessage(box, plat::CB_DELETESTRING, plat::WParam(at));
        const auto count = int64_t(plat::SendMessage(box, plat::CB_GETCOUNT));
        // The next entry moves up into the gap. Deleting the last of 5 leaves 4 and selects entry
        // 3; an emptied box gets -1, which clears the selection.
        Select(box, at < count ? at : count - 1);
    }
    UpdateVisibleCombo();
}

}  // namespace vuna
