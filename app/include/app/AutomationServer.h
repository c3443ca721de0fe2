#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/bus/Server.h"
#include "platform/windows/Window.h"

namespace plat {
class FdWatch;
}

namespace vuna {

// The program's automation server: the bus connection sits on the user-interface thread's loop
// through a hidden window. "Automation::BusReady" reads the bus (never re-entered) and queues the
// calls; each "Automation::Call" runs one of them, so a member that waits while pumping lets later
// calls run nested, as in a single-threaded apartment.
class AutomationServer : public plat::Window {
public:
    AutomationServer();
    ~AutomationServer() override;

    // address: a bus address, empty for the user's session bus. Without a bus it traces one line
    // and gives false; the program goes on without a server.
    bool Start(const std::string& address = {});
    // Answers the queued calls with the stop text, gives the names back, closes the connection.
    void Stop();

    plat::aut::bus::Server& Bus() { return m_server; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // Waits for the bus again: reading always, writing while replies wait, and sd-bus's own time.
    void Rearm();

    plat::aut::bus::Server m_server;
    std::unique_ptr<plat::FdWatch> m_watch;
    plat::MsgId m_busReady = 0;
    plat::MsgId m_call = 0;
};

}  // namespace vuna
