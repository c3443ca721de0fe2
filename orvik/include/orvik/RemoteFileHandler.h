#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "orvik/CritSect.h"
#include "orvik/CurlLoader.h"
#include "orvik/EventEx.h"
#include "orvik/LoginInfo.h"
#include "orvik/OrvikApi.h"
#include "orvik/ProxyInfo.h"
#include "orvik/RemoteFileInfo.h"
#include "orvik/TimerAction.h"

// A remote file kept as a local copy in the temporary folder: fetched once, then brought up to
// date on demand or in the background by appending what the source gained, or by loading it
// again. One handler per URL for the whole process, found through the registry and counted by
// registrations; the release of the last pointer deletes the local copy.
//
// Lock order: m_registrationLock, then the life lock, then the timer's lock.
class ORVIK_API RemoteFileHandler : public Orvik::TimerAction,
                                    public std::enable_shared_from_this<RemoteFileHandler> {
public:
    // The handler of url, made (with a new local copy) when there is none; the other arguments
    // only count for a new one.
    static std::shared_ptr<RemoteFileHandler> registerHandler(const std::u16string& url, int updateIntervalMs,
                                                              const ProxyInfo& proxy, const LoginInfo& login,
                                                              int timeoutMs, bool background);
    // Drops one registration; the last one ends the handler. An unknown handler is ignored.
    static void unregisterHandler(std::shared_ptr<RemoteFileHandler> handler);

    RemoteFileHandler(const std::u16string& url, const std::u16string& localCopy, const ProxyInfo& proxy,
                      const LoginInfo& login, int updateIntervalMs, int timeoutMs, bool background);
    ~RemoteFileHandler() override;
    RemoteFileHandler(const RemoteFileHandler&) = delete;
    RemoteFileHandler& operator=(const RemoteFileHandler&) = delete;

    // Starts background updates on the standard timer thread (once).
    void init();
    void run() override;
    void doFileUpdate();
    // One update of the local copy; runs on a pool thread or the caller's.
    void updateContent();
    // restart: the next update loads the whole file. Background: an update on the timer's next
    // turn; otherwise one on this thread, after any running one.
    void immediateUpdate(bool restart);
    void updateSettings(const std::u16string& url, const LoginInfo& login, int updateIntervalMs,
                        bool background);
    void end();
    // Ends a running transfer at once; the handler stays cancelled.
    void cancel();
    // Empty when the source answered a size query, else the error text. A set cancel flag ends
    // the query at once. A refused login asks the login prompt once and tries again with its answer.
    std::u16string tryConnect(std::uint16_t* unusedProgress, const std::atomic<bool>* cancel);

    // The process-wide login prompt: address (without credentials) in; user, password and the
    // remember flag out; true when the user answered. The user holds the current name on entry.
    using LoginPrompt = std::function<bool(const std::u16string& url, std::u16string& user,
                                           std::u16string& password, bool& remember)>;
    static void setLoginPrompt(LoginPrompt prompt);
    // True when the last request was refused for its login (HTTP 401/403/407, FTP or SSH login).
    bool loginRefused() const;
    // Asks the login prompt; an answer becomes the login of the next requests. False without a
    // prompt or when the user gave no answer.
    bool askForLogin();
    // The login the user answered with and asked to be remembered (scrambled); false when there
    // is none.
    bool rememberedLogin(LoginInfo& login) const;
    // True once a prompt's answer is the login in use.
    bool hasPromptedLogin() const { return m_promptedLogin.load(); }
    // Server time of the last read, size of the local copy and the transfer of the last read.
    RemoteFileInfo getFileInfo();
    std::u16string getLastError() const { return m_loader.getLastError(); }
    bool hasError() const { return m_loader.hasError(); }
    const std::u16string& getRealFile() const { return m_localCopy; }
    const std::u16string& getUrl() const { return m_url; }
    std::uint64_t addReference() { return static_cast<std::uint64_t>(++m_registrations); }
    std::uint64_t releaseReference() { return static_cast<std::uint64_t>(--m_registrations); }
    // The registrations held now (views and other users of the same URL).
    std::int64_t getRegistrations() const { return m_registrations.load(); }
    std::uint16_t getProgress() const { return m_progress.load(std::memory_order_relaxed); }
    // Waits until no update is queued or running; false after timeoutMs.
    bool waitForIdle(std::uint32_t timeoutMs) { return m_updateIdle.wait(timeoutMs); }
    // Living handlers in the process.
    static std::int32_t livingHandlers() { return m_livingHandlers.load(std::memory_order_relaxed); }

private:
    void finishUpdate();
    bool askForLoginLocked();  // under m_requestLock

    std::atomic<bool> m_ended{false};
    std::atomic<std::int32_t> m_updateInterval;
    std::atomic<std::uint16_t> m_progress{0};
    std::u16string m_localCopy;
    std::u16string m_url;
    RemoteFileInfo m_state;  // under m_stateLock; fileSize is the size of the local copy
    std::atomic<bool> m_cancel{false};
    mutable CritSect m_stateLock;
    CritSect m_lifeLock;  // guards m_started
    bool m_started = false;
    std::atomic<bool> m_background;
    std::atomic<std::int64_t> m_registrations{0};
    CritSect m_requestLock;  // one loader request at a time (updates, tryConnect, new settings)
    CurlLoader m_loader;
    EventEx m_updateIdle{true, true};
    std::atomic<bool> m_promptedLogin{false};
    LoginInfo m_rememberedLogin;  // under m_stateLock
    bool m_remember = false;      // under m_stateLock

    static std::map<std::u16string, std::shared_ptr<RemoteFileHandler>> m_registeredHandlers;
    static CritSect m_registrationLock;  // guards m_registeredHandlers
    static std::mutex m_promptLock;      // guards m_loginPrompt
    static LoginPrompt m_loginPrompt;
    static std::atomic<std::int32_t> m_livingHandlers;
};
