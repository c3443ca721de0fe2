/*
 * Shows the program's version, the credits with their links, and the contact addresses. OnInit
 * adds the layout rules, fills the texts and records the character range of each marked credit
 * link. Later clicks arrive as WM_NOTIFY in OnMessage, which starts a mail or passes the clicked
 * range to OnLink. There the position of the range in m_linkRanges selects the page or help topic,
 * so kCreditLinks, the wording of the credits and the cases of OnLink must change together. The
 * openPage and sendMail hooks replace the shell's actions when they are set.
 */
#include "dialogs/CAboutDlg.h"

#include <ctime>

#include "orvik/CurlLoader.h"
#include "orvik/TextConvert.h"
#include "platform/controls/RichTextControl.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ToolkitVersion.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {
namespace {

// The links of the credits in the order they are marked, which gives their numbers.
struct CreditLink {
    const char16_t* text;
    // How many earlier occurrences of the text are passed over. "see full license" stands twice in
    // the credits: 0 marks the one after OpenSSL, 1 the one after libssh2.
    int32_t skip;
};
// An entry's index is its case number in OnLink: "libssh2" is entry 3 and opens kSsh2Page. An
// entry inserted in the middle shifts all later cases.
constexpr CreditLink kCreditLinks[] = {
    {u"CURL", 0},    {u"OpenSSL", 0},          {u"see full license", 0},
    {u"libssh2", 0}, {u"see full license", 1}, {u"Qt toolkit", 0},
};

// "OpenSSL/3.0.15" gives "3.0.15"; a text without a library name stays as it is.
std::u16string VersionPart(const std::string& reported) {
    if (reported.empty()) return u"unknown";
    const size_t slash = reported.find('/');
    // Only the first slash counts; everything after it is kept, including further slashes.
    return Orvik::fromUtf8(slash == std::string::npos ? reported : reported.substr(slash + 1));
}

// Red sits in the lowest byte, so red 50, green 150 and blue 255 give 0xFF9632.
constexpr plat::ColorRef kDarkLink = 50 | (150 << 8) | (255 << 16);
constexpr plat::ColorRef kWhite = 0xFFFFFF;

}  // namespace

plat::DialogTemplate CAboutDlg::MakeTemplate() {
    plat::DialogTemplate t = BaseTemplate(u"About", plat::WS_THICKFRAME, 356, 272);
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    // Makes the window of a "HyperLink" item. Items with an empty last field bring no maker of
    // their own.
    const auto link = [] { return std::unique_ptr<plat::Window>(std::make_unique<HyperLink>()); };
    // These rectangles are not the final layout: group boxes 1144 and 1148 overlap here, spanning
    // 4 to 130 and 73 to 199 vertically. The rules added in OnInit tie 1148 to 1144 and to the
    // support link.
    t.items = {
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         at(299, 252, 50, 12),
         {}},
        {u"Button", u"", 1144, plat::BS_GROUPBOX, 0, at(35, 4, 314, 126), {}},
        {u"Static", u"System info:", 1150, 0, 0, at(42, 15, 38, 8), {}},
        {u"Edit",
         u"",
         kSystemInfo,
         plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL,
         0,
         at(42, 27, 299, 98),
         {}},
        {u"Button", u"", 1148, plat::BS_GROUPBOX, 0, at(28, 73, 314, 126), {}},
        {u"Static", u"Contributions:", 1149, 0, 0, at(33, 83, 56, 8), {}},
        {u"RichEdit20W", u"", kCredits, plat::WS_VSCROLL, 0, at(61, 126, 222, 58),
         [] { return std::unique_ptr<plat::Window>(std::make_unique<plat::RichTextControl>()); }},
        {u"Static", u"Support:", 1147, 0, 0, at(6, 208, 38, 8), {}},
        {u"HyperLink", kSupportAddress, kSupportLink, 0, 0, at(60, 208, 136, 8), link},
        {u"Static", u"Mail:", 1146, 0, 0, at(6, 222, 38, 8), {}},
        {u"HyperLink", kInfoAddress, kInfoLink, 0, 0, at(60, 222, 136, 8), link},
        {u"Static", u"Web site:", 1145, 0, 0, at(6, 236, 38, 8), {}},
        {u"HyperLink", kWebAddress, kWebLink, 0, 0, at(60, 236, 131, 8), link},
    };
    return t;
}

CAboutDlg::CAboutDlg() : CToolDialog(MakeTemplate(), u"") {}

CAboutDlg::~CAboutDlg() = default;

// Each text in kCreditLinks must occur here with the same spelling and case, and the OpenSSL
// licence note must stay ahead of the libssh2 one, because the skip counts depend on that order.
std::u16string CAboutDlg::CreditsText() {
    const CurlLoader::LibraryVersions versions = CurlLoader::getLibraryVersions();
    return u"CURL library (version " + VersionPart(versions.curl) +
           u") by Daniel Stenberg and the curl contributors carries the remote files: thank you.\n\n"
           u"OpenSSL (version " +
           VersionPart(versions.ssl) + u") by the OpenSSL-project (see full license).\n\n" +
           u"libssh2 library (version " + VersionPart(versions.ssh) +
           u") implementing the SSH2 protocol (see full license).\n\n" +
           u"The UI bases on the Qt toolkit (version " + plat::ToolkitVersion() + u").\n";
}

void CAboutDlg::OnInit() {
    const plat::Hwnd hwnd = GetHwnd();
    const auto s = [](int32_t x) { return ResizableDialog::ScaleVertical(x); };
    AddButtonRowRules();
    const DialogLayoutRule rules[] = {
        {kSystemInfo, 0, 5, -s(16), 0, {}},
        {kSystemInfo, 0, 13, 400, 0, {}},
        {1144, kSystemInfo, 12, s(8), 0, {}},
        {1150, 1144, 14, s(12), 0, {}},
        {kSystemInfo, 1150, 9, s(8), 0, {}},
        {1144, 0, 5, -s(8), 0, {}},
        {1145, 1144, 20, 0, 0, {}},
        {1146, 1144, 20, 0, 0, {}},
        {1147, 1144, 20, 0, 0, {}},
        {1145, plat::IDOK, 17, -s(12), 0, {}},
        {1146, 1145, 17, -s(12), 0, {}},
        {1147, 1146, 17, -s(12), 0, {}},
        {kWebLink, 1145, 21, s(8), 0, {}},
        {kWebLink, 1145, 26, 0, 0, {}},
        {kInfoLink, 1146, 21, s(8), 0, {}},
        {kInfoLink, 1146, 26, 0, 0, {}},
        {kSupportLink, 1147, 21, s(8), 0, {}},
        {kSupportLink, 1147, 26, 0, 0, {}},
        {kInfoLink, kWebLink, 20, 0, 0, {}},
        {kSupportLink, kWebLink, 20, 0, 0, {}},
        {1148, 1144, 9, s(4), 0, {}},
        {1148, 1144, 5, 0, 0, {}},
        {1148, 1144, 2, 0, 0, {}},
        {1148, kSupportLink, 11, -s(12), 0, {}},
        {kCredits, 1148, 2, s(8), 0, {}},
        {kCredits, 1148, 5, -s(8), 0, {}},
        {1149, 1148, 20, s(8), 0, {}},
        {1149, 1148, 14, s(12), 0, {}},
        {kCredits, 1148, 8, s(8), 0, {}},
        {kCredits, 1149, 9, s(8), 0, {}},
        {kCredits, 1148, 12, -s(8), 0, {}},
    };
    for (const DialogLayoutRule& rule : rules) AddRule(rule);

    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const bool dark = appearance.IsDarkMode();
    const plat::Hwnd credits = plat::GetDlgItem(hwnd, kCredits);
    // A rich edit control sends EN_LINK only when its event mask asks for it; without this, clicks
    // on the credits would never reach OnLink.
    plat::SendMessage(credits, plat::EM_SETEVENTMASK, 0, plat::LParam(plat::ENM_LINK));
    // In light mode the credits take the button face colour, so they blend with the dialog instead
    // of looking like an input field.
    const plat::ColorRef background = dark ? appearance.GetThemeColors()[ThemeColors::windowBack].GetColor()
                                           : plat::GetSysColor(plat::COLOR_BTNFACE);
    plat::SendMessage(credits, plat::EM_SETBKGNDCOLOR, 0, plat::LParam(background));
    // The same string goes into the control and to the link marking, so the recorded ranges fit
    // the text on show.
    const std::u16string text = CreditsText();
    plat::SetWindowText(credits, text);
    plat::CharFormat format;
    // The default format is read first and the mask then narrowed to the colour, so font and size
    // stay as they are. The automatic colour flag has to go, since the control ignores textColor
    // while it is set.
    plat::SendRecord(credits, plat::EM_GETCHARFORMAT, plat::SCF_DEFAULT, format);
    format.mask = plat::CFM_COLOR;
    format.effects &= ~plat::CFE_AUTOCOLOR;
    format.textColor = dark ? kWhite : plat::GetSysColor(plat::COLOR_INFOTEXT);
    plat::SendRecord(credits, plat::EM_SETCHARFORMAT, plat::SCF_DEFAULT, format);
    // Ranges are numbered from 0 in table order, so leftovers from an earlier run would shift
    // every link number.
    m_linkRanges.clear();
    for (const CreditLink& link : kCreditLinks)
        MarkRichEditLink(link.text, text, credits, m_linkRanges, link.skip);
    // No text shows selected when the box opens.
    plat::CharRange none{0, 0};
    plat::SendRecord(credits, plat::EM_EXSETSEL, 0, none);

    for (const int32_t id : {kWebLink, kSupportLink, kInfoLink}) {
        auto* hyperLink = dynamic_cast<HyperLink*>(plat::WindowFromHandle(plat::GetDlgItem(hwnd, id)));
        if (!hyperLink) continue;
        // The mail links tell the dialog; the web link opens its page itself.
        if (id != kWebLink) hyperLink->SetExtendedLinkStyle(HyperLink::kNotifyButton);
        // In light mode the links keep the colours they were created with.
        if (dark) hyperLink->SetLinkColors(kDarkLink, kWhite);
    }
    const auto year = [] {
        const std::time_t now = std::time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        return std::to_string(local.tm_year + 1900);
    };
    // The break is written as CR LF because a multi-line edit control does not start a new line at
    // a bare LF.
    plat::SetDlgItemText(hwnd, kSystemInfo,
                         u"Vuna version " + versionText + u"\r\nCopyright (c) " + Orvik::fromUtf8(year()) +
                             u" the Vuna developers");
}

void CAboutDlg::OnCloseCmd(int32_t id) { EndWith(id); }

// Looks for a recorded range equal to the clicked one at both ends and acts on its number; a click
// on "CURL" finds number 0 and opens kCurlPage. A range that was not recorded does nothing.
void CAboutDlg::OnLink(LinkRange range) {
    const auto open = [this](std::u16string_view url) {
        if (openPage) {
            openPage(url);
        } else {
            plat::Shell::OpenDocument(url);
        }
    };
    const auto help = [this](std::u16string_view topic) {
        // Help has no fallback: without the hook, a click on a licence link does nothing.
        if (showHelpTopic) showHelpTopic(topic);
    };
    for (size_t number = 0; number < m_linkRanges.size(); ++number) {
        if (m_linkRanges[number] != range) continue;
        switch (number) {
            case 0:
                open(kCurlPage);
                break;
            case 1:
                open(kOpenSslPage);
                break;
            case 2:
                help(kOpenSslLicenseTopic);
                break;
            case 3:
                open(kSsh2Page);
                break;
            case 4:
                help(kSsh2LicenseTopic);
                break;
            case 5:
                open(kToolkitPage);
                break;
            default:
                break;
        }
        return;
    }
}

// Takes the subject first, but the hook and the shell take the address first. Both are string
// views, so the compiler would not notice a swap.
void CAboutDlg::SendMail(std::u16string_view subject, std::u16string_view address) {
    // A mail program that is missing or fails says so itself; the dialog stays silent.
    if (sendMail) {
        sendMail(address, subject);
    } else {
        plat::Shell::SendMail(address, subject, {});
    }
}

// Handles the notifications of the two mail links and the credits, answering 0. For everything
// else it returns false and leaves the result untouched; that includes the web link, which opens
// its page itself.
bool CAboutDlg::OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) {
    (void)wParam;
    if (msg != plat::WM_NOTIFY || !lParam) return false;
    const auto* header = plat::UnpackPointer<plat::NotifyHeader>(lParam);
    switch (int32_t(header->idFrom)) {
        case kSupportLink:
            SendMail(u"support query", kSupportAddress);
            break;
        case kInfoLink:
            SendMail(u"information query", kInfoAddress);
            break;
        case kCredits:
            // The record may be read as an EnLink only under this code. The control also reports
            // other mouse messages over a link, such as moves, so only the press of the left
            // button counts and one click opens one page.
            if (header->code == plat::EN_LINK) {
                const auto* link = plat::UnpackPointer<plat::EnLink>(lParam);
                if (link->msg == plat::WM_LBUTTONDOWN) OnLink({link->chrg.cpMin, link->chrg.cpMax});
            }
            break;
        default:
            return false;
    }
    result = 0;
    return true;
}

}  // namespace vuna
