#include "orvik/RemoteFileHandler.h"

#include <exception>

#include "CurlSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/ThreadPool.h"
#include "orvik/TimerThread.h"
#include "orvik/TextConvert.h"
#include "orvik/UpdateFilePackage.h"

std::map<std::u16string, std::shared_ptr<RemoteFileHandler>> RemoteFileHandler::m_registeredHandlers;
CritSect RemoteFileHandler::m_registrationLock;
std::atomic<std::int32_t> RemoteFileHandler::m_livingHandlers{0};
std::mutex RemoteFileHandler::m_promptLock;
RemoteFileHandler::LoginPrompt RemoteFileHandler::m_loginPrompt;

namespace {

Orvik::DebugMessenger& debugLog() { return Orvik::DebugMessenger::getInstance(); }
bool debugOn() { return debugLog().getLevel() > 2; }

}  // namespace

std::shared_ptr<RemoteFileHandler> RemoteFileHandler::registerHandler(const std::u16string& url,
                                                                      int updateIntervalMs,
                                                                      const ProxyInfo& proxy,
                                                                      const LoginInfo& login, int timeoutMs,
                                                                      bool background) {
    CritSectLock lock(m_registrationLock);
    const auto it = m_registeredHandlers.find(url);
    if (it != m_registeredHandlers.end()) {
        it->second->addReference();
        return it->second;
    }
    const std::u16string localCopy = FileSystem::getTempFileName(u".txt", true);
    auto handler = std::make_shared<RemoteFileHandler>(url, localCopy, proxy, login, updateIntervalMs,
                                                       timeoutMs, background);
    handler->m_registrations.store(1);
    m_registeredHandlers.emplace(url, handler);
    if (debugOn()) {
        debugLog().writeMessage(Orvik::eLevelDebug, u"Remote file %S kept in %s",
                                OrvikCurl::redactUrl(Orvik::toUtf8(url)), localCopy);
    }
    return handler;
}

void RemoteFileHandler::unregisterHandler(std::shared_ptr<RemoteFileHandler> handler) {
    if (!handler) return;
    CritSectLock lock(m_registrationLock);
    const auto it = m_registeredHandlers.find(handler->getUrl());
    if (it == m_registeredHandlers.end() || it->second != handler) {
        auto& log = debugLog();
        if (log.getLevel() > 0)
            log.writeMessage(Orvik::eLevelError,
                             u"Unregistering a remote file handler that is not registered");
        return;
    }
    if (handler->releaseReference() == 0) {
        m_registeredHandlers.erase(it);
        handler->end();
    }
}

RemoteFileHandler::RemoteFileHandler(const std::u16string& url, const std::u16string& localCopy,
                                     const ProxyInfo& proxy, const LoginInfo& login, int updateIntervalMs,
                                     int timeoutMs, bool background)
    : m_updateInterval(updateIntervalMs),
      m_localCopy(localCopy),
      m_url(url),
      m_background(background),
      m_loader(localCopy, url, proxy, login, timeoutMs, timeoutMs, &m_cancel) {
    m_loader.setPercentageTarget(&m_progress);
    const std::int32_t living = ++m_livingHandlers;
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"RemoteFileHandler : %d", living);
}

RemoteFileHandler::~RemoteFileHandler() {
    {
        CritSectLock lock(m_lifeLock);
        // Never leave the timer with a pointer to a dead action.
        if (m_started && !m_ended.load()) Orvik::TimerThread::getStandardTimerThread().removeAction(this);
    }
    const std::int32_t living = --m_livingHandlers;
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"RemoteFileHandler : %d", living);
    if (!m_localCopy.empty()) FileSystem::removeFile(m_localCopy);
}

void RemoteFileHandler::init() {
    CritSectLock lock(m_lifeLock);
    if (m_started || m_ended.load()) return;
    setInterval(1);
    Orvik::TimerThread::getStandardTimerThread().addAction(this);
    m_started = true;
}

void RemoteFileHandler::run() {
    if (!m_updateIdle.wait(0)) return;  // the last update is still queued or running
    try {
        doFileUpdate();
    } catch (const std::exception& e) {
        // The timer thread must go on; the next tick tries again.
        auto& log = debugLog();
        if (log.getLevel() > 0)
            log.writeMessage(Orvik::eLevelError, u"Remote file update not queued: %S", e.what());
    }
    setInterval(static_cast<std::uint32_t>(m_updateInterval.load()));
}

void RemoteFileHandler::doFileUpdate() {
    m_updateIdle.reset();
    try {
        Orvik::ThreadPool::getStandardThreadPool().addPackage(new UpdateFilePackage(shared_from_this()));
    } catch (...) {
        m_updateIdle.set();
        throw;
    }
}

void RemoteFileHandler::finishUpdate() {
    // Also after end: whoever waits for the update must not wait for ever.
    m_updateIdle.set();
}

void RemoteFileHandler::updateContent() {
    CritSectLock request(m_requestLock);
    if (!m_loader.isValid() || m_cancel.load()) {
        finishUpdate();
        return;
    }
    std::int64_t localSize = 0;
    {
        CritSectLock lock(m_stateLock);
        localSize = m_state.fileSize;
    }
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"get remote file size %lld", localSize);
    std::int64_t remoteSize = -1;
    std::int64_t remoteTime = -1;
    if (m_loader.getSizeAndTime(remoteSize, remoteTime, nullptr)) {
        if (remoteSize > 0 && remoteSize == localSize) {
            finishUpdate();
            return;
        }
        auto noteRead = [&] {
            const RemoteFileInfo transfer = m_loader.getFileInfo();
            CritSectLock lock(m_stateLock);
            m_state.fileSize = static_cast<std::int64_t>(m_loader.getLocalBytes());
            if (remoteTime >= 0) m_state.fileTime = remoteTime;
            m_state.transferSeconds = transfer.transferSeconds;
            localSize = m_state.fileSize;
        };
        const bool partial = m_loader.supportsPartialLoading();
        bool done = false;
        if (localSize < remoteSize && partial) {
            done = m_loader.readContent(m_localCopy.c_str(), localSize);
            if (done) noteRead();
        }
        if (!done && !m_cancel.load()) {
            if (!partial) remoteSize = 0;
            if (localSize == 0 || remoteSize != 0) {
                if (m_loader.readContent(m_localCopy.c_str(), 0)) noteRead();
            } else {
                // SCP has no ranges: the whole file goes to a scratch file and the copy only
                // gains what is new, so readers of the copy see it grow.
                const std::u16string scratch = FileSystem::getTempFileName(u".txt", false);
                if (!scratch.empty() && m_loader.readContent(scratch.c_str(), 0)) {
                    FileTools::appendDifference(m_localCopy, scratch);
                    noteRead();
                }
                if (!scratch.empty()) {
                    if (FileSystem::existsDir(scratch)) FileSystem::removeDirectory(scratch);
                    if (FileSystem::existsFile(scratch)) FileSystem::removeFile(scratch);
                }
            }
        }
    }
    if (debugOn()) debugLog().writeMessage(Orvik::eLevelDebug, u"Current file size is %lld", localSize);
    finishUpdate();
}

void RemoteFileHandler::immediateUpdate(bool restart) {
    if (restart) {
        CritSectLock lock(m_stateLock);
        m_state = RemoteFileInfo{};
    }
    if (m_background.load()) {
        bool started = false;
        {
            CritSectLock lock(m_lifeLock);
            started = m_started;
        }
        if (started) {
            Orvik::TimerThread::getStandardTimerThread().pushAction(this);
        } else {
            init();
        }
        return;
    }
    m_updateIdle.wait();
    m_updateIdle.reset();
    updateContent();
}

void RemoteFileHandler::updateSettings(const std::u16string& url, const LoginInfo& login,
                                       int updateIntervalMs, bool background) {
    if (m_background.load()) Orvik::TimerThread::getStandardTimerThread().removeAction(this);
    m_updateIdle.wait();
    m_updateInterval.store(updateIntervalMs);
    bool newUrl = false;
    {
        CritSectLock request(m_requestLock);
        newUrl = m_loader.updateSettings(url, login);
    }
    if (newUrl) {
        CritSectLock lock(m_stateLock);
        m_state = RemoteFileInfo{};
    }
    m_background.store(background);
    if (background) {
        CritSectLock lock(m_lifeLock);
        if (m_ended.load()) return;
        setInterval(1);
        Orvik::TimerThread::getStandardTimerThread().addAction(this);
        m_started = true;
    }
}

void RemoteFileHandler::end() {
    CritSectLock lock(m_lifeLock);
    if (!m_started) return;
    m_cancel.store(true);
    m_ended.store(true);
    m_loader.end();
    m_loader.killSocket();
    Orvik::TimerThread::getStandardTimerThread().removeAction(this);
}

void RemoteFileHandler::cancel() {
    m_cancel.store(true);
    m_loader.killSocket();
}

std::u16string RemoteFileHandler::tryConnect(std::uint16_t*, const std::atomic<bool>* cancel) {
    CritSectLock request(m_requestLock);
    m_loader.setRequestCancel(cancel);
    std::int64_t size = -1;
    std::int64_t time = -1;
    const bool connected = m_loader.getSizeAndTime(size, time, nullptr);
    if (!connected && loginRefused() && askForLoginLocked() &&
        !m_loader.getSizeAndTime(size, time, nullptr)) {
        // A login the server refused is nothing to remember.
        CritSectLock lock(m_stateLock);
        m_remember = false;
        m_rememberedLogin = LoginInfo{};
    }
    m_loader.setRequestCancel(nullptr);
    return m_loader.getLastError();
}

void RemoteFileHandler::setLoginPrompt(LoginPrompt prompt) {
    std::lock_guard<std::mutex> lock(m_promptLock);
    m_loginPrompt = std::move(prompt);
}

bool RemoteFileHandler::loginRefused() const { return m_loader.getLastResult() == CURLE_LOGIN_DENIED; }

bool RemoteFileHandler::askForLogin() {
    CritSectLock request(m_requestLock);
    return askForLoginLocked();
}

bool RemoteFileHandler::askForLoginLocked() {
    LoginPrompt prompt;
    {
        std::lock_guard<std::mutex> lock(m_promptLock);
        prompt = m_loginPrompt;
    }
    if (!prompt) return false;
    const std::u16string address = Orvik::fromUtf8(OrvikCurl::redactUrl(m_loader.getUrl()));
    std::u16string user = Orvik::unscramblePassword(m_loader.getLogin().user());
    std::u16string password;
    bool remember = false;
    bool answered = false;
    try {
        answered = prompt(address, user, password, remember);
    } catch (...) {
        answered = false;
    }
    if (!answered) {
        Orvik::wipeSecret(password);
        return false;
    }
    const LoginInfo login(Orvik::scramblePassword(user), Orvik::scramblePassword(password),
                          m_loader.getLogin().extra());
    Orvik::wipeSecret(password);
    m_loader.updateSettings(Orvik::fromUtf8(m_loader.getUrl()), login);
    {
        CritSectLock lock(m_stateLock);
        m_remember = remember;
        m_rememberedLogin = remember ? login : LoginInfo{};
    }
    m_promptedLogin.store(true);
    if (debugOn()) {
        // Never the password.
        debugLog().writeMessage(Orvik::eLevelDebug, u"Login for %s given by the user", address);
    }
    return true;
}

bool RemoteFileHandler::rememberedLogin(LoginInfo& login) const {
    CritSectLock lock(m_stateLock);
    if (!m_remember) return false;
    login = m_rememberedLogin;
    return true;
}

RemoteFileInfo RemoteFileHandler::getFileInfo() {
    CritSectLock lock(m_stateLock);
    RemoteFileInfo info = m_loader.getFileInfo();
    info.fileTime = m_state.fileTime;
    info.fileSize = m_state.fileSize;
    return info;
}
