/*
 * Ties the automation bus server to the program's message loop through a small window of its own.
 * Bus traffic, queued calls and the server's deadline arrive there as messages;
 * ProcessWindowMessage lets m_server work and then calls Rearm, which sets the watch and the timer
 * for what the server waits for next. Start has to succeed before any of this runs, and Stop
 * undoes it without destroying the window.
 */
#include "app/AutomationServer.h"

#include <poll.h>
#include <time.h>

#include <algorithm>

#include "automation/ComFrame.h"
#include "automation/ComTables.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/core/Styles.h"
#include "platform/core/Messages.h"
#include "platform/windows/FdWatch.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"

namespace vuna {

namespace {

constexpr uintptr_t kBusTimer = 1;

plat::aut::bus::ServerOptions Options() {
    plat::aut::bus::ServerOptions options;
    // The names of the service files that "/RegServer" writes.
    options.names = {"Vuna.Application", "Vuna.ScriptHost"};
    options.runningObjects = {{"Application", kClsidApplication}};
    options.stopText = kMacroStoppedText;
    return options;
}

void Trace(const std::string& line) {
    Orvik::DebugMessenger::getInstance().writeMessage(u"Automation server: %s", Orvik::fromUtf8(line));
}

// The same clock and unit as the absolute deadline that Rearm compares it with.
uint64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

}  // namespace

AutomationServer::AutomationServer() : m_server(Options()) {
    m_server.SetTrace(Trace);
    // A queued call becomes a message, so it runs later from the message loop and not inside the
    // code that queued it.
    m_server.SetCallQueued([this] { plat::PostMessage(GetHwnd(), m_call, 0, 0); });
}

AutomationServer::~AutomationServer() {
    // Before the window goes, since the watch and the timer both refer to it.
    Stop();
    if (GetHwnd()) plat::DestroyWindow(GetHwnd());
}

bool AutomationServer::Start(const std::string& address) {
    if (m_server.IsOpen()) return true;
    m_busReady = plat::RegisterWindowMessage(u"Automation::BusReady");
    m_call = plat::RegisterWindowMessage(u"Automation::Call");
    // The window survives a failed Open and a Stop, so a later Start uses it again.
    if (!GetHwnd() && !Create({}, {0, 0, 1, 1}, u"automation server", plat::WS_POPUP)) return false;
    // Entered once: entering them again would drop factories that others added since.
    plat::aut::Guid known;
    if (plat::aut::Failed(plat::aut::ClassRegistry::Instance().CLSIDFromProgID(u"Vuna.Application", known)))
        RegisterAutomationClasses();
    std::string error;
    if (!m_server.Open(address, error)) {
        Trace(error + "; the program goes on without it");
        return false;
    }
    m_watch = std::make_unique<plat::FdWatch>(m_server.Fd(), GetHwnd(), m_busReady);
    // Hello and the name requests may have left messages behind.
    plat::PostMessage(GetHwnd(), m_busReady, 0, 0);
    return true;
}

void AutomationServer::Stop() {
    if (!m_server.IsOpen()) return;
    // The watch ends before the descriptor is closed, or it could watch a number that the system
    // gives to another file.
    m_watch.reset();
    if (GetHwnd()) plat::KillTimer(GetHwnd(), kBusTimer);
    m_server.Close();
}

void AutomationServer::Rearm() {
    if (!m_server.IsOpen()) {
        // The bus went away: its descriptor is closed and must not be watched any more.
        m_watch.reset();
        if (GetHwnd()) plat::KillTimer(GetHwnd(), kBusTimer);
        return;
    }
    if (!m_watch) return;
    // Write readiness is asked for only while the server wants it; a descriptor that is nearly
    // always writable would otherwise wake the loop without end.
    m_watch->Rearm((m_server.Events() & POLLOUT) != 0);
    const uint64_t due = m_server.Timeout();
    // No deadline, so a timer left from an earlier one is removed.
    if (due == UINT64_MAX) {
        plat::KillTimer(GetHwnd(), kBusTimer);
        return;
    }
    const uint64_t now = NowMicroseconds();
    if (due <= now) {
        plat::KillTimer(GetHwnd(), kBusTimer);
        plat::PostMessage(GetHwnd(), m_busReady, 0, 0);
        return;
    }
    // Rounded up so that the timer does not fire before the deadline: 1500 microseconds give 2 ms.
    // A wait above a minute is cut to 60000 ms; Process then runs early and Rearm sets the rest.
    plat::SetTimer(GetHwnd(), kBusTimer, uint32_t(std::min<uint64_t>((due - now + 999) / 1000, 60000)));
}

bool AutomationServer::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                                            plat::LResult& result, uint32_t) {
    result = 0;
    // Both registered ids stay 0 until Start runs, and a message numbered 0 must not match them.
    if (msg == m_busReady && m_busReady != 0) {
        m_server.Process();
    } else if (msg == m_call && m_call != 0) {
        m_server.RunOneCall();
    } else if (msg == plat::WM_TIMER && wParam == kBusTimer) {
        // The timer serves one deadline; Rearm below sets the next.
        plat::KillTimer(GetHwnd(), kBusTimer);
        m_server.Process();
    } else {
        return false;
    }
    Rearm();
    return true;
}

}  // namespace vuna
