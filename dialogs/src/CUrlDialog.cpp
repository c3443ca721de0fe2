#include "dialogs/CUrlDialog.h"

#include <algorithm>

#include "config/AppConfigRoot.h"
#include "config/PasswordScrambler.h"
#include "dialogs/CCredentialsDialog.h"
#include "dialogs/StoredPlacement.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ResizableDialog.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

constexpr int32_t kLabelUrl = 1028;
constexpr int32_t kLabelUser = 1098;
constexpr int32_t kLabelPassword = 1099;
constexpr int32_t kLabelCertificate = 1190;
// A recent file lends its login only when its address shares more than this many leading characters.
constexpr size_t kMinCommonPrefix = 8;

CIRecentSettings Recent() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getRecentSettings() : CIRecentSettings();
}

size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// A decimal number with an optional sign and leading digits; 0 without digits.
int32_t ReadInt(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return int32_t(negative ? -value : value);
}

std::u16string DecimalText(int32_t value) { return Orvik::fromUtf8(std::to_string(value)); }

void SetCheck(plat::Hwnd dialog, int32_t id, bool on) { plat::CheckDlgButton(dialog, id, on ? 1 : 0); }

}  // namespace

plat::DialogTemplate CUrlDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Open file from URL";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = plat::Rect::FromSize(0, 0, 331, 112);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const auto at = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        return plat::Rect::FromSize(x, y, w, h);
    };
    t.items = {
        {u"Static", u"&URL:", kLabelUrl, 0, 0, at(7, 9, 60, 8), {}},
        {u"ComboBox",
         u"",
         kUrlId,
         plat::WS_TABSTOP | plat::CBS_DROPDOWN | plat::CBS_AUTOHSCROLL,
         0,
         at(70, 7, 254, 80),
         {}},
        {u"Button",
         u"Allow date time patterns",
         kPatternsId,
         plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX,
         0,
         at(70, 23, 120, 10),
         {}},
        {u"Button",
         u"Auto update",
         kAutoUpdateId,
         plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX,
         0,
         at(70, 37, 60, 10),
         {}},
        {u"Static", u"Update time (ms):", 0, 0, 0, at(140, 38, 64, 8), {}},
        {u"Edit", u"", kIntervalId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(206, 36, 50, 12), {}},
        {u"Static", u"Username:", kLabelUser, 0, 0, at(7, 55, 60, 8), {}},
        {u"ComboBox", u"", kHiddenComboId, plat::CBS_DROPDOWN, 0, at(70, 53, 120, 60), {}},
        {u"Edit", u"", kUserId, plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 0, at(70, 53, 120, 12), {}},
        {u"Static", u"Password:", kLabelPassword, 0, 0, at(7, 71, 60, 8), {}},
        {u"Edit",
         u"",
         kPasswordId,
         plat::WS_TABSTOP | plat::ES_PASSWORD | plat::ES_AUTOHSCROLL,
         0,
         at(70, 69, 254, 12),
         {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, at(274, 93, 50, 12), {}},
        {u"Button", u"OK", plat::IDOK, plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON, 0, at(218, 93, 50, 12), {}},
        {u"Button", u"Help", kHelpId, plat::WS_TABSTOP | plat::WS_DISABLED, 0, at(7, 93, 50, 12), {}},
        {u"Edit", u"", kCertificateId, plat::ES_AUTOHSCROLL, 0, at(70, 85, 254, 12), {}},
        {u"Static", u"Certificate:", kLabelCertificate, 0, 0, at(7, 87, 60, 8), {}},
    };
    return t;
}

CUrlDialog::CUrlDialog(CIRecentFileSetting setting)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_setting(std::move(setting)) {}

CUrlDialog::~CUrlDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
    WipeText(password);
}

bool CUrlDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        case plat::WM_COMMAND: {
            const int32_t id = int32_t(wParam & 0xFFFF);
            const uint16_t code = uint16_t(wParam >> 16);
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                OnCloseCmd(id);
                result = 0;
                return true;
            }
            if (code == plat::CBN_SELCHANGE || code == plat::CBN_EDITCHANGE) {
                if (id == kUrlId) UpdateFromAddress();
                result = 0;
                return true;
            }
            break;
        }
        case plat::WM_SIZE:
            Layout();
            break;
        default:
            break;
    }
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

std::u16string CUrlDialog::UrlText() const { return plat::GetDlgItemText(GetHwnd(), kUrlId); }

void CUrlDialog::OnInitDialog() {
    const plat::Hwnd dialog = GetHwnd();
    if (m_setting.get()) plat::SetWindowText(dialog, u"Change remote file settings");
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(dialog, plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    Layout();
    RestoreStoredPlacement(dialog, kPlacementName, mainWindow);
    plat::ShowWindow(plat::GetDlgItem(dialog, kHiddenComboId), plat::SW_HIDE);
    plat::ShowWindow(plat::GetDlgItem(dialog, kCertificateId), plat::SW_HIDE);
    plat::ShowWindow(plat::GetDlgItem(dialog, kLabelCertificate), plat::SW_HIDE);

    // The recent addresses, newest first.
    const CIRecentSettings recent = Recent();
    const uint64_t count = recent.get() ? recent.getRecentUrlCount() : 0;
    for (uint64_t i = count; i > 0; --i) {
        const std::u16string url = recent.getRecentUrlAt(i - 1);
        plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_ADDSTRING, 0,
                                 plat::PackPointer<plat::LParam>(url.c_str()));
    }
    if (count > 0) plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_SETCURSEL, 0, 0);

    if (m_setting.get()) {
        const std::u16string path = m_setting.getFilePath();
        const plat::LResult found =
            plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_FINDSTRING, plat::WParam(-1),
                                     plat::PackPointer<plat::LParam>(path.c_str()));
        if (found == plat::CB_ERR) {
            plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_INSERTSTRING, 0,
                                     plat::PackPointer<plat::LParam>(path.c_str()));
            plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_SETCURSEL, 0, 0);
        } else {
            plat::SendDlgItemMessage(dialog, kUrlId, plat::CB_SETCURSEL, plat::WParam(found), 0);
        }
        plat::SetDlgItemText(dialog, kCertificateId, m_setting.getCertificate());
        std::u16string user = m_setting.getPlainUserName();
        std::u16string plain = m_setting.getPlainPassword();
        plat::SetDlgItemText(dialog, kUserId, user);
        plat::SetDlgItemText(dialog, kPasswordId, plain);
        WipeText(plain);
        SetCheck(dialog, kAutoUpdateId, m_setting.getAutoUpdate());
        SetCheck(dialog, kPatternsId, m_setting.getUsePatterns());
        plat::SetDlgItemText(dialog, kIntervalId, DecimalText(m_setting.getUpdateInterval()));
    }
    UpdateFromAddress();
}

void CUrlDialog::FillFromHistory() {
    const plat::Hwnd dialog = GetHwnd();
    const CIRecentSettings recent = Recent();
    if (!recent.get()) return;
    SetCheck(dialog, kPatternsId, recent.getPatternsInUrlDialog());
    const std::u16string text = UrlText();
    ::RecentSettings* settings = recent.get();
    CIRecentFileSetting candidate;
    size_t best = 0;
    for (uint64_t i = 0; i < settings->GetRecentFileSettingCount(); ++i) {
        CIRecentFileSetting entry(settings->GetRecentFileSettingAt(i), false);
        if (!entry.get()) continue;
        const size_t common = CommonPrefix(entry.getFilePath(), text);
        if (common > kMinCommonPrefix && common >= best && !entry.getPlainUserName().empty() &&
            !entry.getPlainPassword().empty()) {
            best = common;
            candidate = entry;
        }
    }
    if (!candidate.get()) return;
    std::u16string plain = candidate.getPlainPassword();
    plat::SetDlgItemText(dialog, kUserId, candidate.getPlainUserName());
    plat::SetDlgItemText(dialog, kPasswordId, plain);
    WipeText(plain);
    SetCheck(dialog, kAutoUpdateId, candidate.getAutoUpdate());
    plat::SetDlgItemText(dialog, kIntervalId, DecimalText(candidate.getUpdateInterval()));
}

void CUrlDialog::UpdateFromAddress() {
    const plat::Hwnd dialog = GetHwnd();
    if (!m_setting.get()) FillFromHistory();
    const std::u16string text = UrlText();
    ViewHost* host = GetViewHost();
    const AccountCredentials account =
        host ? host->FindAccountForUrl(text) : FindStoredAccount(config::GetAppConfigRoot(), text);
    if (!account.password.empty()) {
        std::u16string plain = config::UnscramblePassword(account.password);
        plat::SetDlgItemText(dialog, kPasswordId, plain);
        WipeText(plain);
    }
    if (!account.user.empty())
        plat::SetDlgItemText(dialog, kUserId, config::UnscramblePassword(account.user));
    if (!account.certificate.empty()) plat::SetDlgItemText(dialog, kCertificateId, account.certificate);
    const CIRecentSettings recent = Recent();
    ::RecentSettings* settings = recent.get();
    for (uint64_t i = 0; settings && i < settings->GetRecentFileSettingCount(); ++i) {
        CIRecentFileSetting entry(settings->GetRecentFileSettingAt(i), false);
        if (!entry.get() || text != entry.getFilePath()) continue;
        plat::SetDlgItemText(dialog, kIntervalId, DecimalText(entry.getUpdateInterval()));
        SetCheck(dialog, kAutoUpdateId, entry.getAutoUpdate());
        SetCheck(dialog, kPatternsId, entry.getUsePatterns());
        break;
    }
}

void CUrlDialog::Layout() {
    if (!IsWindow()) return;
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t right = client.right - ResizableDialog::ScaleVertical(8);
    for (const int32_t id : {kUrlId, kPasswordId, kCertificateId}) {
        const plat::Hwnd control = plat::GetDlgItem(GetHwnd(), id);
        const plat::Rect r = plat::GetWindowRect(control);
        const plat::Point topLeft = plat::ScreenToClient(GetHwnd(), {r.left, r.top});
        plat::MoveWindow(control, topLeft.x, topLeft.y, std::max(right - topLeft.x, 0), r.Height(), true);
    }
}

void CUrlDialog::OnCloseCmd(int32_t id) {
    const plat::Hwnd dialog = GetHwnd();
    if (id == plat::IDOK) {
        userName = plat::GetDlgItemText(dialog, kUserId);
        password = plat::GetDlgItemText(dialog, kPasswordId);
        certificate = plat::GetDlgItemText(dialog, kCertificateId);
        updateInterval = ReadInt(plat::GetDlgItemText(dialog, kIntervalId));
        autoUpdate = plat::IsDlgButtonChecked(dialog, kAutoUpdateId) != 0;
        usePatterns = plat::IsDlgButtonChecked(dialog, kPatternsId) != 0;
    }
    address = UrlText();
    plat::SetDlgItemText(dialog, kPasswordId, u"");
    plat::EndDialog(dialog, id);
    CIRecentSettings recent = Recent();
    if (recent.get()) {
        for (uint64_t i = recent.getRecentUrlCount(); i > 0; --i)
            if (address == recent.getRecentUrlAt(i - 1)) recent.removeRecentUrlAt(i - 1);
        if (!address.empty()) recent.addRecentUrl(address.c_str(), true);
        if (id == plat::IDOK) recent.setPatternsInUrlDialog(usePatterns);
        while (recent.getRecentUrlCount() > kRecentLimit) recent.removeRecentUrlAt(0);
    }
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, dialog, mainWindow);
}

}  // namespace vuna
