// The URL dialog's proposals and its list of recent addresses, and the credentials dialog, each run
// as a user would: fields typed, then OK or Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/PasswordScrambler.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CCredentialsDialog.h"
#include "dialogs/CUrlDialog.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

// Gives each test a fresh application configuration and installs it as the program's root, which
// is where the URL dialog finds earlier files, accounts and recent addresses. A test fills that
// configuration through the helpers, creates a dialog modeless over the host window, sets its
// controls and sends WM_COMMAND. Results are then read from the dialog's public members, from its
// controls and from the recent list. The configuration has to be in place before a dialog is
// shown, since the proposals are drawn from it. The last test uses no dialog and looks only at the
// wiping of a string.
class RemoteDialogsTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        // A fatal failure here makes gtest skip the test body, so no test runs without a root;
        // TearDown is still called.
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
        // Taken from the installed root, so what a test changes through this wrapper is what the
        // dialog reads, and what the dialog records shows up here.
        recent = root.getRecentSettings();
    }
    void TearDown() override {
        // Withdraws the root while the fixture still holds the object, before its members are
        // destroyed. The base class is torn down last, in the reverse order of SetUp.
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Adds a file setting only; the list of recent addresses stays as it was. The returned wrapper
    // refers to the new entry, so a caller can set more on it, as the edit mode test does.
    CIRecentFileSetting AddRecentFile(const std::u16string& path, const std::u16string& user,
                                      const std::u16string& password, int32_t interval) {
        CIRecentFileSetting entry(recent.get()->AddNewRecentFileSetting(), false);
        entry.setFilePath(path.c_str());
        entry.setType(1);
        entry.setPlainUserName(user.c_str());
        entry.setPlainPassword(password.c_str());
        entry.setUpdateInterval(interval);
        return entry;
    }
    void AddAccount(const std::u16string& url, const std::u16string& user, const std::u16string& password) {
        CIAccountSettings account(root.get()->AddNewAccountSetting(), false);
        account.setUrl(url.c_str());
        account.setPlainUser(user.c_str());
        account.setPlainPassword(password.c_str());
    }
    // Shows the dialog modeless; typing an address sends the combo's edit change.
    void Show(plat::Dialog& dialog) { ASSERT_TRUE(dialog.Create(Host())); }
    void TypeAddress(plat::Hwnd dialog, const std::u16string& text) {
        plat::SetDlgItemText(dialog, CUrlDialog::kUrlId, text);
        // Setting the text is followed by an explicit notification: the control's id goes in the
        // low word and the code in the high word, hence the shift by 16. SendMessage returns after
        // the dialog has handled it, so the proposed fields can be read at once.
        plat::SendMessage(dialog, plat::WM_COMMAND,
                          plat::WParam(CUrlDialog::kUrlId) | (plat::WParam(plat::CBN_EDITCHANGE) << 16), 0);
    }
    std::u16string Text(plat::Hwnd dialog, int32_t id) { return plat::GetDlgItemText(dialog, id); }
    // Copies the addresses in stored order, oldest first: front() is the next to be dropped and
    // back() the newest.
    std::vector<std::u16string> RecentUrls() {
        std::vector<std::u16string> urls;
        for (uint64_t i = 0; i < recent.getRecentUrlCount(); ++i) urls.push_back(recent.getRecentUrlAt(i));
        return urls;
    }

    CIAppConfig root;
    CIRecentSettings recent;
};

TEST_F(RemoteDialogsTest, ANewAddressTakesTheLoginOfAnEarlierFileOrTheLongestAccount) {
    AddRecentFile(u"sftp://host1/logs/a.log", u"fileuser", u"filepass", 900);
    AddRecentFile(u"sftp://host1/logs/b.log", u"nouser", u"", 700);
    AddAccount(u"SFTP://host2/", u"short", u"s1");
    AddAccount(u"sftp://host2/logs/", u"long", u"l1");
    struct Case {
        const char* what;
        std::u16string address;
        std::u16string user;
        std::u16string password;
        std::u16string interval;
    };
    const Case cases[] = {
        {"9 common characters are enough", u"sftp://hoXX", u"fileuser", u"filepass", u"900"},
        {"8 are not", u"sftp://hYYY", u"", u"", u""},
        {"an earlier file without password is never asked", u"sftp://host1/logs/b.log", u"fileuser",
         u"filepass", u"700"},
        {"the longer account prefix, whatever the case", u"sftp://host2/logs/x.log", u"long", u"l1", u"900"},
    };
    for (const Case& c : cases) {
        // No earlier address is selected at the start: the proposals come from the typed one.
        while (recent.getRecentUrlCount() > 0) recent.removeRecentUrlAt(0);
        CUrlDialog dialog{CIRecentFileSetting()};
        Show(dialog);
        TypeAddress(dialog.GetHwnd(), c.address);
        EXPECT_EQ(Text(dialog.GetHwnd(), CUrlDialog::kUserId), c.user) << c.what;
        EXPECT_EQ(Text(dialog.GetHwnd(), CUrlDialog::kPasswordId), c.password) << c.what;
        EXPECT_EQ(Text(dialog.GetHwnd(), CUrlDialog::kIntervalId), c.interval) << c.what;
        // Cancel records the typed address too, which is why the list is emptied again before the
        // next case.
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
    }
}

TEST_F(RemoteDialogsTest, TheRecentAddressesKeepTwentyNewestLastAndOkGivesTheResults) {
    for (int i = 0; i < 20; ++i)
        recent.addRecentUrl(Orvik::fromUtf8("http://h/" + std::to_string(i)).c_str(), true);
    // With the flag true a repeated address is appended, not moved: the list now holds 21 entries,
    // with 5 in it twice.
    recent.addRecentUrl(u"http://h/5", true);
    // Starts as true so that the false found after OK must have been written by the dialog.
    recent.setPatternsInUrlDialog(true);
    {
        CUrlDialog dialog{CIRecentFileSetting()};
        Show(dialog);
        EXPECT_EQ(plat::SendDlgItemMessage(dialog.GetHwnd(), CUrlDialog::kUrlId, plat::CB_GETCOUNT), 21);
        EXPECT_EQ(Text(dialog.GetHwnd(), CUrlDialog::kUrlId), u"http://h/5") << "the newest is shown first";
        TypeAddress(dialog.GetHwnd(), u"http://new/x.log");
        plat::SetDlgItemText(dialog.GetHwnd(), CUrlDialog::kUserId, u"me");
        plat::SetDlgItemText(dialog.GetHwnd(), CUrlDialog::kPasswordId, u"secret");
        plat::SetDlgItemText(dialog.GetHwnd(), CUrlDialog::kIntervalId, u"12ab");
        plat::CheckDlgButton(dialog.GetHwnd(), CUrlDialog::kPatternsId, 0);
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDOK, 0);
        EXPECT_EQ(dialog.address, u"http://new/x.log");
        EXPECT_EQ(dialog.userName, u"me");
        EXPECT_EQ(dialog.password, u"secret");
        EXPECT_EQ(dialog.updateInterval, 12) << "the leading digits";
        EXPECT_TRUE(dialog.storeCredentials);
        EXPECT_FALSE(dialog.usePatterns);
        EXPECT_EQ(Text(dialog.GetHwnd(), CUrlDialog::kPasswordId), u"")
            << "the field is emptied at the close";
    }
    std::vector<std::u16string> urls = RecentUrls();
    ASSERT_EQ(urls.size(), 20u);
    EXPECT_EQ(urls.back(), u"http://new/x.log");
    // 21 entries and the new one make 22, so 0 and 1 are dropped to get back to 20. Had one of the
    // two 5s been removed instead, the front would be 1.
    EXPECT_EQ(urls.front(), u"http://h/2") << "the oldest went; the duplicate of 5 was stored twice before";
    EXPECT_FALSE(recent.getPatternsInUrlDialog());

    // Cancel still records the address, moved to the end, and keeps the check box's setting.
    recent.setPatternsInUrlDialog(true);
    {
        CUrlDialog dialog{CIRecentFileSetting()};
        Show(dialog);
        TypeAddress(dialog.GetHwnd(), u"http://h/9");
        plat::CheckDlgButton(dialog.GetHwnd(), CUrlDialog::kPatternsId, 0);
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        EXPECT_EQ(dialog.address, u"http://h/9");
        EXPECT_EQ(dialog.userName, u"");
    }
    urls = RecentUrls();
    EXPECT_EQ(urls.back(), u"http://h/9");
    // Address 9 was already in the list, so a count of 1 shows that it was moved and not added a
    // second time.
    EXPECT_EQ(std::count(urls.begin(), urls.end(), u"http://h/9"), 1);
    EXPECT_TRUE(recent.getPatternsInUrlDialog());
}

TEST_F(RemoteDialogsTest, EditModeShowsTheFilesSettings) {
    CIRecentFileSetting entry = AddRecentFile(u"ftp://127.0.0.1/edit.log", u"editor", u"pw", 1500);
    entry.setAutoUpdate(true);
    entry.setUsePatterns(false);
    // Set to the opposite of the file's own value, so the check box shows which of the two the
    // dialog used.
    recent.setPatternsInUrlDialog(true);
    CUrlDialog dialog(entry);
    Show(dialog);
    const plat::Hwnd window = dialog.GetHwnd();
    EXPECT_EQ(plat::GetWindowText(window), u"Change remote file settings");
    EXPECT_EQ(Text(window, CUrlDialog::kUrlId), u"ftp://127.0.0.1/edit.log") << "inserted at the top";
    EXPECT_EQ(Text(window, CUrlDialog::kUserId), u"editor");
    EXPECT_EQ(Text(window, CUrlDialog::kPasswordId), u"pw");
    EXPECT_EQ(Text(window, CUrlDialog::kIntervalId), u"1500");
    EXPECT_EQ(plat::IsDlgButtonChecked(window, CUrlDialog::kAutoUpdateId), 1u);
    EXPECT_EQ(plat::IsDlgButtonChecked(window, CUrlDialog::kPatternsId), 0u)
        << "the file's, not the dialog's";
    plat::SendMessage(window, plat::WM_COMMAND, plat::IDCANCEL, 0);
}

TEST_F(RemoteDialogsTest, TheCredentialsDialogGivesItsFieldsOnlyOnOk) {
    struct Case {
        int32_t button;
        bool check;
        std::u16string user;
        std::u16string password;
        bool store;
    };
    // Cancel expects true for storing although the box is unchecked: the member keeps the value it
    // had before the dialog, while OK takes it from the box.
    const Case cases[] = {
        {plat::IDOK, true, u"anna", u"geheim", true},
        {plat::IDOK, false, u"", u"", false},
        {plat::IDCANCEL, false, u"", u"", true},
    };
    for (const Case& c : cases) {
        CCredentialsDialog dialog;
        dialog.address = u"sftp://server/logs";
        Show(dialog);
        const plat::Hwnd window = dialog.GetHwnd();
        EXPECT_EQ(Text(window, CCredentialsDialog::kAddressId), u"sftp://server/logs");
        EXPECT_EQ(plat::IsDlgButtonChecked(window, CCredentialsDialog::kStoreId), 0u)
            << "unchecked at the start";
        // For Cancel the fields get text that differs from the expected empty results, so a dialog
        // that copied them anyway would fail.
        plat::SetDlgItemText(window, CCredentialsDialog::kUserId, c.button == plat::IDOK ? c.user : u"typed");
        plat::SetDlgItemText(window, CCredentialsDialog::kPasswordId,
                             c.button == plat::IDOK ? c.password : u"typed");
        plat::CheckDlgButton(window, CCredentialsDialog::kStoreId, c.check ? 1 : 0);
        plat::SendMessage(window, plat::WM_COMMAND, plat::WParam(c.button), 0);
        EXPECT_EQ(dialog.userName, c.user);
        EXPECT_EQ(dialog.password, c.password);
        EXPECT_EQ(dialog.storeCredentials, c.store);
    }
}

TEST_F(RemoteDialogsTest, WipingASecretLeavesNoCharacter) {
    std::u16string secret = u"passw0rd";
    // Taken before the wipe, because an empty string alone would not show that its characters were
    // overwritten. The loop's 8 is the length of the test word.
    const char16_t* data = secret.data();
    WipeText(secret);
    EXPECT_TRUE(secret.empty());
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(data[i], u'\0');
}

}  // namespace
}  // namespace vuna
