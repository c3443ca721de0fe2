#pragma once

#include <cstdint>
#include <string>

#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"

namespace vuna {

// "Username password required": asks for the login of an address. The texts live only in this
// object and in the caller's strings for one request; the destructor wipes them.
class CCredentialsDialog : public CCtlColored<plat::Dialog> {
public:
    static constexpr int32_t kTemplateId = 10358;
    static constexpr int32_t kAddressId = 1072;
    static constexpr int32_t kUserId = 1076;
    static constexpr int32_t kPasswordId = 1075;
    static constexpr int32_t kStoreId = 3;
    static constexpr int32_t kHelpId = 57670;
    static constexpr char16_t kPlacementName[] = u"CredentialsDialog";
    static plat::DialogTemplate MakeTemplate();

    CCredentialsDialog();
    ~CCredentialsDialog() override;

    std::u16string address;
    std::u16string userName;
    std::u16string password;
    bool storeCredentials = true;
    // The main window the placement is stored relative to.
    plat::Hwnd mainWindow;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void OnCloseCmd(int32_t id);
    void Layout();
};

// Overwrites a secret's characters before its memory goes back.
void WipeText(std::u16string& text);

}  // namespace vuna
