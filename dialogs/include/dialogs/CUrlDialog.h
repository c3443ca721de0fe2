#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"

namespace vuna {

// The address of a remote file and how to fetch it. Without a recent-file setting it asks for a
// new address and proposes the login of earlier files and stored accounts; with one it edits that
// file's settings ("Change remote file settings"). The recent addresses are kept in RecentUrls,
// at most 20, newest last.
class CUrlDialog : public CCtlColored<plat::Dialog> {
public:
    static constexpr int32_t kTemplateId = 317;
    static constexpr int32_t kUrlId = 1051;
    static constexpr int32_t kPatternsId = 1067;
    static constexpr int32_t kAutoUpdateId = 1066;
    static constexpr int32_t kIntervalId = 1072;
    static constexpr int32_t kHiddenComboId = 1052;
    static constexpr int32_t kUserId = 1076;
    static constexpr int32_t kPasswordId = 1075;
    static constexpr int32_t kCertificateId = 1188;
    static constexpr int32_t kHelpId = 57670;
    static constexpr uint64_t kRecentLimit = 20;
    // Shared with the socket-source dialog.
    static constexpr char16_t kPlacementName[] = u"SocketDialog";
    static plat::DialogTemplate MakeTemplate();

    explicit CUrlDialog(CIRecentFileSetting setting);
    ~CUrlDialog() override;

    // The results; the password in the clear only as long as this object lives.
    std::u16string address;
    std::u16string password;
    std::u16string certificate;
    std::u16string userName;
    int32_t updateInterval = 0;
    bool autoUpdate = false;
    bool storeCredentials = true;
    bool usePatterns = false;
    // The main window the placement is stored relative to.
    plat::Hwnd mainWindow;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void OnCloseCmd(int32_t id);
    void FillFromHistory();
    void UpdateFromAddress();
    void Layout();
    std::u16string UrlText() const;

    CIRecentFileSetting m_setting;
};

}  // namespace vuna
