#include "toolkit/MarkRichEditLink.h"

#include "platform/controls/RichTextControl.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {

std::optional<LinkRange> FindLinkOccurrence(std::u16string_view pattern, std::u16string_view text,
                                            int32_t skip) {
    if (pattern.empty()) return std::nullopt;
    size_t pos = 0;
    for (int32_t i = 0;; ++i) {
        pos = text.find(pattern, pos);
        if (pos == std::u16string_view::npos) return std::nullopt;
        if (i >= skip) break;
        ++pos;
    }
    return LinkRange{int32_t(pos), int32_t(pos + pattern.size())};
}

void MarkRichEditLink(std::u16string_view pattern, std::u16string_view text, plat::Hwnd richEdit,
                      std::vector<LinkRange>& ranges, int32_t skip) {
    const std::optional<LinkRange> found = FindLinkOccurrence(pattern, text, skip);
    if (!found) return;
    ranges.push_back(*found);
    plat::CharRange selection{found->first, found->second};
    plat::SendRecord(richEdit, plat::EM_EXSETSEL, 0, selection);
    plat::CharFormat format;
    format.mask = plat::CFM_LINK;
    format.effects = plat::CFE_LINK;
    plat::SendRecord(richEdit, plat::EM_SETCHARFORMAT, plat::SCF_SELECTION, format);
}

}  // namespace vuna
