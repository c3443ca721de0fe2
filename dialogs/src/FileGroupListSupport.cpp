/*
 * Gives file group lists their shared helpers: notices to the parent window, changes to a
 * collection by selected lines, and reading of offset text. The line helpers return where the
 * selection belongs afterwards, because adding, removing or moving shifts line numbers.
 */
#include "dialogs/FileGroupListSupport.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {

// The record lives on the stack, which works because SendMessage returns only after the parent has
// handled it.
void SendFileGroupLineChanged(plat::Hwnd list) {
    FileGroupLineChangedNotify record;
    const int32_t id = plat::GetDlgCtrlID(list);
    record.header.hwndFrom = list;
    record.header.idFrom = uintptr_t(id);
    record.header.code = kFileGroupLineChangedCode;
    if (const plat::Hwnd parent = plat::GetParent(list))
        plat::SendMessage(parent, plat::WM_NOTIFY, plat::WParam(id),
                          plat::PackPointer<plat::LParam>(&record));
}

// Registering the same text again in the session gives the same number, so sender and receiver
// agree without a shared constant.
plat::MsgId MatchingFileListUpdateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMatchingFileList::Update");
    return id;
}

int64_t AddAfterSelection(const ListCollection& items, const std::vector<int64_t>& selected) {
    items.append();
    const int64_t last = int64_t(items.count()) - 1;
    if (last < 0) return -1;
    int64_t at = last;
    if (!selected.empty()) at = std::min(*std::max_element(selected.begin(), selected.end()) + 1, last);
    if (at != last) items.move(uint64_t(last), uint64_t(at));
    return at;
}

int64_t RemoveSelectedLines(const ListCollection& items, const std::vector<int64_t>& selected) {
    std::vector<int64_t> lines = selected;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    int64_t removed = 0;
    for (const int64_t line : lines) {
        const int64_t index = line - removed;
        if (index < 0 || uint64_t(index) >= items.count()) continue;
        items.removeAt(uint64_t(index));
        ++removed;
    }
    const int64_t left = int64_t(items.count());
    if (left == 0) return -1;
    return lines.empty() ? left - 1 : std::min(lines.front(), left - 1);
}

std::vector<int64_t> MoveSelectedLines(const ListCollection& items, const std::vector<int64_t>& selected,
                                       int delta) {
    const int64_t n = int64_t(items.count());
    std::vector<int64_t> lines;
    for (const int64_t line : selected)
        if (line >= 0 && line < n) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // The line nearest the target edge goes first, so a neighbour can step into the place it left.
    // Moving up from 0, 1 and 3 gives 0, 1 and 2: the first two are stuck at the edge.
    if (delta > 0) std::reverse(lines.begin(), lines.end());
    // The nearest place the next line may take.
    int64_t limit = delta > 0 ? n - 1 : 0;
    std::vector<int64_t> moved;
    for (const int64_t line : lines) {
        const int64_t target = line + (delta > 0 ? 1 : -1);
        const bool free = delta > 0 ? target <= limit : target >= limit;
        const int64_t now = free ? target : line;
        if (free) items.move(uint64_t(line), uint64_t(target));
        moved.push_back(now);
        limit = delta > 0 ? now - 1 : now + 1;
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

}  // namespace vuna

namespace vuna {

int32_t ReadOffsetText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    // Capping at 2147483648, one above the largest int32, stops overflow on long input yet still
    // lets "-2147483648" through. Text without digits gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace vuna
