/*
 * Asks how many lines around a match to select. OnInit fills both fields from the recent settings,
 * or with 10 where there are none. On OK the parsed numbers go into linesBefore and linesBehind
 * for the caller, and into the settings if present.
 */
#include "dialogs/ContextLinesDialog.h"

#include <cstdint>
#include <string>

#include "dialogs/DialogNumbers.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Styles.h"

namespace vuna {

plat::DialogTemplate ContextLinesDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Select with context", 0, 169, 61);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Static", u"Lines before match:", -1, 0, 0, at(7, 9, 70, 8), {}},
        {u"Edit", u"", kBeforeId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(80, 7, 82, 12), {}},
        {u"Static", u"Lines behind match:", -1, 0, 0, at(7, 25, 70, 8), {}},
        {u"Edit", u"", kBehindId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(80, 23, 82, 12), {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(56, 42, 50, 12), {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(112, 42, 50, 12), {}},
    };
    return t;
}

ContextLinesDialog::ContextLinesDialog(CIRecentSettings recent)
    : CToolDialog(MakeTemplate(), kPlacementName), m_recent(std::move(recent)) {}

void ContextLinesDialog::OnInit() {
    const auto number = [](int32_t n) { return Orvik::fromUtf8(std::to_string(n)); };
    SetItemText(kBehindId, number(m_recent.get() ? m_recent.getContextLinesBehind() : 10));
    SetItemText(kBeforeId, number(m_recent.get() ? m_recent.getContextLinesBefore() : 10));
    AddButtonRowRules();
    AddRule({kBeforeId, 0, 5, -ResizableDialog::ScaleVertical(8), 0, {}});
    AddRule({kBehindId, 0, 5, -ResizableDialog::ScaleVertical(8), 0, {}});
}

void ContextLinesDialog::OnCloseCmd(int32_t id) {
    // Any other id leaves the two results and the settings untouched, but the dialog still ends
    // with that id.
    if (id == plat::IDOK) {
        // The fields accept any text: "12abc" gives 12, and an empty field gives 0.
        linesBefore = LeadingUnsigned(ItemText(kBeforeId));
        linesBehind = LeadingUnsigned(ItemText(kBehindId));
        if (m_recent.get()) {
            // The settings take signed values, so 4294967295 is stored as -1. OnInit then shows
            // "-1", which LeadingUnsigned reads back as 4294967295.
            m_recent.setContextLinesBehind(int32_t(uint32_t(linesBehind)));
            m_recent.setContextLinesBefore(int32_t(uint32_t(linesBefore)));
        }
    }
    EndWith(id);
}

}  // namespace vuna
