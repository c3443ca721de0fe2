#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/CToolDialog.h"
#include "toolkit/HyperLink.h"
#include "toolkit/MarkRichEditLink.h"

namespace vuna {

// "About": the program's version, the libraries it is built on with links to their pages and to
// their licence topics, and the maker's web and mail addresses.
class CAboutDlg : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 100;
    enum : int32_t {
        kSystemInfo = 1061,
        kCredits = 1052,
        kWebLink = 1180,
        kSupportLink = 1181,
        kInfoLink = 1182,
    };
    static constexpr char16_t kWebAddress[] = u"https://vuna.example.org";
    static constexpr char16_t kSupportAddress[] = u"support@vuna.example.org";
    static constexpr char16_t kInfoAddress[] = u"info@vuna.example.org";
    static constexpr char16_t kOpenSslLicenseTopic[] = u"::/Files/20BA4D4E55D88C4DB478F1BB480E5D92.html";
    static constexpr char16_t kSsh2LicenseTopic[] = u"::/Files/411C00513F38EA4EAE7DD034FBAF32EF.html";
    // The pages of the links 0, 1, 3 and 5 of the credits.
    static constexpr char16_t kCurlPage[] = u"https://curl.se/";
    static constexpr char16_t kOpenSslPage[] = u"https://www.openssl.org/";
    static constexpr char16_t kSsh2Page[] = u"https://libssh2.org/";
    static constexpr char16_t kToolkitPage[] = u"https://www.qt.io/";
    static plat::DialogTemplate MakeTemplate();

    CAboutDlg();
    ~CAboutDlg() override;

    // The credits as the library versions give them.
    static std::u16string CreditsText();

    // Set by the caller before the dialog runs.
    std::u16string versionText;
    // Opens a page, a help topic and a prepared mail; the shell and the help viewer unless a test
    // records them.
    std::function<void(std::u16string_view url)> openPage;
    std::function<void(std::u16string_view topic)> showHelpTopic;
    std::function<void(std::u16string_view to, std::u16string_view subject)> sendMail;

    const std::vector<LinkRange>& GetLinkRanges() const { return m_linkRanges; }
    // What a click on the credits' range does.
    void OnLink(LinkRange range);

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result) override;

private:
    void SendMail(std::u16string_view subject, std::u16string_view address);

    std::vector<LinkRange> m_linkRanges;
};

}  // namespace vuna
