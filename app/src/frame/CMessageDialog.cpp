#include "app/frame/CMessageDialog.h"

#include <memory>

#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/shell/Shell.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

#ifndef VUNA_SUPPORT_MAIL
#define VUNA_SUPPORT_MAIL "support@vuna.invalid"
#endif
#ifndef VUNA_LEGACY_SETUP_URL
#define VUNA_LEGACY_SETUP_URL "https://downloads.vuna.invalid/vuna-setup-1.2.2270.exe"
#endif

namespace vuna {
namespace {

#define VUNA_WIDEN_(text) u"" text
#define VUNA_WIDEN(text) VUNA_WIDEN_(text)
constexpr std::u16string_view kSupportMail = VUNA_WIDEN(VUNA_SUPPORT_MAIL);
constexpr std::u16string_view kLegacySetupUrl = VUNA_WIDEN(VUNA_LEGACY_SETUP_URL);

constexpr std::u16string_view kLegacyVersionPhrase = u"version 1.2.2270";
constexpr plat::ColorRef kWhite = 0xFFFFFF;

}  // namespace

std::span<const TextMark> HintsTextMarks() {
    static const TextMark marks[] = {{u"\\b{", u"}", {plat::CFM_BOLD, plat::CFE_BOLD, 0}}};
    return marks;
}

void PrepareMarkedText(std::u16string_view marked, std::span<const TextMark> marks, std::u16string& shown,
                       std::vector<FormatRun>& runs) {
    shown.clear();
    runs.clear();
    while (!marked.empty()) {
        const TextMark* first = nullptr;
        size_t at = std::u16string_view::npos;
        for (const TextMark& mark : marks) {
            const size_t found = marked.find(mark.opening);
            if (found < at) {
                at = found;
                first = &mark;
            }
        }
        if (!first) {
            shown += marked;
            return;
        }
        shown += marked.substr(0, at);
        const size_t inner = at + first->opening.size();
        const size_t close = marked.find(first->closing, inner);
        if (close == std::u16string_view::npos) return;
        runs.push_back({int32_t(shown.size()), int32_t(close - inner), first->format});
        shown += marked.substr(inner, close - inner);
        marked.remove_prefix(close + first->closing.size());
    }
}

std::u16string_view SupportMailAddress() { return kSupportMail; }
std::u16string_view LegacySetupUrl() { return kLegacySetupUrl; }

std::u16string UpdateHintsText() {
    return u"\\b{Incompatible changes in the automation interface:}\n\n"
           u"This update contains a changed automation interface that might cause compile errors in existing "
           u"macros.\n"
           u"If you have trouble adapting your macros please send the code to " +
           std::u16string(kSupportMail) +
           u" -- I will do the required changes and send back the changed code.\n\n"
           u"If you want to run your macros meanwhile you have to downgrade to back to " +
           std::u16string(kLegacyVersionPhrase) + u" and wait for the changed code.\n";
}

plat::DialogTemplate CMessageDialog::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"Hints for this update", plat::WS_THICKFRAME, 356, 272);
    plat::DialogItem text;
    text.className = u"RichEdit20W";
    text.id = kTextId;
    text.style =
        plat::ES_MULTILINE | plat::ES_AUTOVSCROLL | plat::ES_READONLY | plat::WS_BORDER | plat::WS_TABSTOP;
    text.rect = plat::Rect::FromSize(7, 7, 341, 177);
    text.make = [] { return std::unique_ptr<plat::Window>(std::make_unique<plat::RichTextControl>()); };
    plat::DialogItem ok;
    ok.className = u"Button";
    ok.text = u"OK";
    ok.id = plat::IDOK;
    ok.style = plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP;
    ok.rect = plat::Rect::FromSize(298, 193, 50, 12);
    t.items = {std::move(text), std::move(ok)};
    return t;
}

CMessageDialog::CMessageDialog() : CToolDialog(MakeTemplate(), u"") {}

void CMessageDialog::OnInit() {
    const plat::Hwnd hwnd = GetHwnd();
    const auto s = [](int32_t x) { return ResizableDialog::ScaleVertical(x); };
    AddButtonRowRules();
    const DialogLayoutRule rules[] = {
        {kTextId, 0, 2, s(8), 0, {}},
        {kTextId, 0, 8, s(8), 0, {}},
        {kTextId, 0, 5, -s(8), 0, {}},
        {kTextId, plat::IDOK, 11, -s(8), 0, {}},
    };
    for (const DialogLayoutRule& rule : rules) AddRule(rule);

    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const bool dark = appearance.IsDarkMode();
    const plat::Hwnd text = plat::GetDlgItem(hwnd, kTextId);
    const plat::ColorRef background = dark ? appearance.GetThemeColors()[ThemeColors::windowBack].GetColor()
                                           : plat::GetSysColor(plat::COLOR_BTNFACE);
    plat::SendMessage(text, plat::EM_SETBKGNDCOLOR, 0, plat::LParam(background));
    plat::CharFormat format;
    plat::SendRecord(text, plat::EM_GETCHARFORMAT, plat::SCF_DEFAULT, format);
    format.mask = plat::CFM_COLOR;
    format.effects &= ~plat::CFE_AUTOCOLOR;
    format.textColor = dark ? kWhite : plat::GetSysColor(plat::COLOR_INFOTEXT);
    plat::SendRecord(text, plat::EM_SETCHARFORMAT, plat::SCF_DEFAULT, format);
    plat::SendMessage(text, plat::EM_SETEVENTMASK, 0, plat::LParam(plat::ENM_LINK));

    std::u16string shown;
    std::vector<FormatRun> runs;
    PrepareMarkedText(UpdateHintsText(), HintsTextMarks(), shown, runs);
    plat::SetWindowText(text, shown);
    for (FormatRun& run : runs) {
        plat::CharRange range{run.start, run.start + run.length};
        plat::SendRecord(text, plat::EM_EXSETSEL, 0, range);
        plat::SendRecord(text, plat::EM_SETCHARFORMAT, plat::SCF_SELECTION, run.format);
    }
    m_linkRanges.clear();
    MarkRichEditLink(kLegacyVersionPhrase, shown, text, m_linkRanges, 0);
    MarkRichEditLink(kSupportMail, shown, text, m_linkRanges, 0);
    plat::CharRange none{0, 0};
    plat::SendRecord(text, plat::EM_EXSETSEL, 0, none);
}

void CMessageDialog::OnCloseCmd(int32_t id) { EndWith(id); }

void CMessageDialog::OnLink(LinkRange range) {
    std::u16string target;
    if (m_linkRanges.size() > 0 && m_linkRanges[0] == range) {
        target = kLegacySetupUrl;
    } else if (m_linkRanges.size() > 1 && m_linkRanges[1] == range) {
        target = u"mailto:" + std::u16string(kSupportMail);
    } else {
        return;
    }
    // The shell's default action with the target as one argument; a failure is not reported.
    plat::Shell::OpenDocument(target);
}

bool CMessageDialog::OnMessage(plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult& result) {
    if (msg != plat::WM_NOTIFY || !lParam) return false;
    const auto* header = plat::UnpackPointer<plat::NotifyHeader>(lParam);
    if (int32_t(header->idFrom) != kTextId) return false;
    if (header->code == plat::EN_LINK) {
        const auto* link = plat::UnpackPointer<plat::EnLink>(lParam);
        if (link->msg == plat::WM_LBUTTONDOWN) OnLink({link->chrg.cpMin, link->chrg.cpMax});
    }
    result = 0;
    return true;
}

}  // namespace vuna
