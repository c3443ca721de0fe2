#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/CToolDialog.h"
#include "platform/controls/RichTextControl.h"
#include "toolkit/MarkRichEditLink.h"

namespace vuna {

// A part of a marked text shown with its own format: the text between the opening and the
// closing text.
struct TextMark {
    std::u16string_view opening;
    std::u16string_view closing;
    plat::CharFormat format;
};

struct FormatRun {
    int32_t start = 0;
    int32_t length = 0;
    plat::CharFormat format;
};

// The marks of the hint text: "\b{...}" is bold.
std::span<const TextMark> HintsTextMarks();

// The text without its marks and the runs the marks gave. A mark opened but never closed ends
// the shown text before it.
void PrepareMarkedText(std::u16string_view marked, std::span<const TextMark> marks, std::u16string& shown,
                       std::vector<FormatRun>& runs);

// The maker's support mail address and the download of the setup program of version 1.2.2270.
std::u16string_view SupportMailAddress();
std::u16string_view LegacySetupUrl();
// The hint text with its marks.
std::u16string UpdateHintsText();

// "Hints for this update": the fixed hint text with a bold heading and two links, the download of
// the earlier version and the support mail.
class CMessageDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 336;
    static constexpr int32_t kTextId = 1052;
    static plat::DialogTemplate MakeTemplate();

    CMessageDialog();

    const std::vector<LinkRange>& GetLinkRanges() const { return m_linkRanges; }
    // What a click on the range does: a link's target when it is exactly a link, else nothing.
    void OnLink(LinkRange range);

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) override;

private:
    std::vector<LinkRange> m_linkRanges;
};

}  // namespace vuna
