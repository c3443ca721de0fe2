#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/XMLConfigFactoryImpl.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// The stored account whose Url is the longest prefix of a URL, but only where the Url ends at a
// boundary of the URL: the credentials of "sftp://host" must not reach "sftp://hostile.example".
TEST(StoredAccountLookupTest, LongestUrlAtABoundaryWins) {
    struct Account {
        const char16_t* url;
        const char16_t* user;
    };
    struct Case {
        std::vector<Account> accounts;
        const char16_t* url;
        const char16_t* expectedUser;  // null: no account
    };
    const Case cases[] = {
        {{{u"sftp://host", u"a"}, {u"sftp://host/logs", u"b"}}, u"sftp://host/logs/app.log", u"b"},
        {{{u"sftp://host", u"first"}, {u"sftp://host", u"second"}}, u"sftp://host/x", u"first"},
        {{{u"SFTP://HOST", u"a"}}, u"sftp://host/x", u"a"},
        {{{u"sftp://host", u"a"}}, u"sftp://ho", nullptr},
        {{{u"", u"a"}}, u"", nullptr},
        {{{u"", u"a"}}, u"sftp://host", nullptr},
        {{{u"sftp://host", u"a"}}, u"sftp://host", u"a"},
        // The boundary: a host that only begins with the account's host gets nothing.
        {{{u"sftp://host", u"a"}}, u"sftp://hostile.example/x", nullptr},
        {{{u"sftp://host/logs", u"a"}}, u"sftp://host/logsecret/x", nullptr},
        {{{u"sftp://host", u"a"}}, u"sftp://host:2222/x", u"a"},
        {{{u"https://host/a", u"a"}}, u"https://host/a?x=1", u"a"},
        {{{u"https://host/a", u"a"}}, u"https://host/a#part", u"a"},
        {{{u"sftp://host/", u"a"}}, u"sftp://host/x", u"a"},
        {{{u"sftp://host", u"short"}, {u"sftp://hostile", u"long"}}, u"sftp://hostile/x", u"long"},
        {{{u"sftp://host", u"short"}, {u"sftp://hostile", u"long"}}, u"sftp://host/x", u"short"},
    };
    for (const Case& c : cases) {
        CIAppConfig root(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        for (const Account& a : c.accounts) {
            CIAccountSettings account(root.get()->AddNewAccountSetting(), false);
            account.setUrl(a.url);
            account.setPlainUser(a.user);
            account.setPlainPassword(u"pw");
            account.setCertificate(u"cert");
        }
        const AccountCredentials found = FindStoredAccount(root, c.url);
        const std::string label = std::string(c.url, c.url + std::u16string_view(c.url).size());
        if (!c.expectedUser) {
            EXPECT_FALSE(found.found) << label;
            EXPECT_TRUE(found.user.empty() && found.password.empty() && found.certificate.empty()) << label;
            continue;
        }
        ASSERT_TRUE(found.found) << label;
        // The stored, scrambled forms travel, not the clear texts.
        for (uint64_t i = 0; i < root.getAccountSettingCount(); ++i) {
            const CIAccountSettings account = root.getAccountSetting(i);
            if (account.getPlainUser() != c.expectedUser) continue;
            EXPECT_EQ(found.user, std::u16string(account.getUser())) << label;
            EXPECT_NE(found.user, std::u16string(c.expectedUser)) << label;
            EXPECT_EQ(found.password, std::u16string(account.getPassword())) << label;
        }
        EXPECT_EQ(found.certificate, u"cert") << label;
    }
}

}  // namespace
}  // namespace vuna
