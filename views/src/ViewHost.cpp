#include "views/ViewHost.h"

#include <atomic>

#include "views/ViewDialogs.h"

namespace vuna {

namespace {
// Installed and read on the user-interface thread; atomic so that a late reader on another
// thread sees either the old or the new host, never a torn pointer.
std::atomic<ViewHost*> g_host{nullptr};
std::atomic<ViewDialogs*> g_dialogs{nullptr};
// User-interface thread only.
bool g_macroCallInProgress = false;
}  // namespace

bool MacroCallInProgress() { return g_macroCallInProgress; }
void SetMacroCallInProgress(bool on) { g_macroCallInProgress = on; }

TimeOffsetPickState& ViewHost::TimeOffsetPick() {
    static TimeOffsetPickState pick;
    return pick;
}

void SetViewHost(ViewHost* host) { g_host.store(host); }
ViewHost* GetViewHost() { return g_host.load(); }
void SetViewDialogs(ViewDialogs* dialogs) { g_dialogs.store(dialogs); }
ViewDialogs* GetViewDialogs() { return g_dialogs.load(); }

namespace {

// The account's Url ends where a part of the URL ends: a bare prefix would hand the credentials of
// "sftp://host" to "sftp://hostile.example".
bool AtBoundary(const std::u16string& wanted, const std::u16string& url) {
    if (wanted.size() == url.size() || url.back() == u'/') return true;
    const char16_t next = wanted[url.size()];
    return next == u'/' || next == u':' || next == u'?' || next == u'#';
}

}  // namespace

AccountCredentials FindStoredAccount(CIAppConfig config, const std::u16string& path) {
    const auto lower = [](std::u16string text) {
        for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        return text;
    };
    const std::u16string wanted = lower(path);
    AccountCredentials best;
    size_t bestLength = 0;
    for (uint64_t i = 0; config.get() && i < config.getAccountSettingCount(); ++i) {
        const auto account = config.getAccountSetting(i);
        const std::u16string url = lower(std::u16string(account.getUrl()));
        if (!url.empty() && wanted.starts_with(url) && AtBoundary(wanted, url) && url.size() > bestLength) {
            bestLength = url.size();
            best = {true, std::u16string(account.getUser()), std::u16string(account.getPassword()),
                    std::u16string(account.getCertificate())};
        }
    }
    return best;
}

}  // namespace vuna
