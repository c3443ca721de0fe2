#pragma once

#include <string>

// Credentials of a remote source: user name and password in scrambled form (see
// PasswordScrambling.h) and a third text that is carried along unread.
class LoginInfo {
public:
    LoginInfo() = default;
    LoginInfo(std::u16string user, std::u16string password, std::u16string extra = {})
        : m_user(std::move(user)), m_password(std::move(password)), m_extra(std::move(extra)) {}

    const std::u16string& user() const { return m_user; }
    const std::u16string& password() const { return m_password; }
    const std::u16string& extra() const { return m_extra; }

private:
    std::u16string m_user;
    std::u16string m_password;
    std::u16string m_extra;
};
