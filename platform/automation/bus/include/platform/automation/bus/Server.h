#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Guid.h"
#include "platform/automation/Ref.h"

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;
struct sd_bus_track;

namespace plat::aut::bus {

inline constexpr char kRootPath[] = "/vuna";
inline constexpr char kObjectPathPrefix[] = "/vuna/obj/";
inline constexpr char kServerInterface[] = "vuna.Automation1.Server";
inline constexpr char kDispatchInterface[] = "vuna.Automation1.Dispatch";
// The typed interface of a member table is this prefix and the interface's name without its "I".
inline constexpr char kTypedInterfacePrefix[] = "vuna.Automation1.";
inline constexpr size_t kMaxObjectsPerClient = 65536;

struct ServerOptions {
    // Requested without queueing; a name somebody else owns is traced and left.
    std::vector<std::string> names;
    // Objects of the running object table at fixed paths "/vuna/<name>", owned by no client.
    struct RunningObjectPath {
        std::string name;
        Guid clsid;
    };
    std::vector<RunningObjectPath> runningObjects;
    // The answer of calls still queued when the server closes.
    std::u16string stopText = u"The automation server is closing.";
    size_t maxObjectsPerClient = kMaxObjectsPerClient;
};

// Serves the classes of the class registry and the running object table on a D-Bus connection,
// as a single-threaded apartment does: the owner polls Fd() for Events() until Timeout() and calls
// Process(), which only queues the method calls; RunOneCall() runs the first of them and replies.
// A member that waits while pumping the owner's loop therefore lets later calls run nested, and
// replies leave in completion order. Everything runs on the thread that owns the objects.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // address: a bus address, empty for the user's session bus. False with the reason in error.
    bool Open(const std::string& address, std::string& error);
    // Answers the queued calls with the stop text, drops every object, gives the names back and
    // closes the connection. Open again is allowed.
    void Close();
    bool IsOpen() const { return m_bus != nullptr; }
    // The unique name of the connection ("" when closed).
    std::string UniqueName() const;
    // The requested names this connection owns.
    const std::vector<std::string>& OwnedNames() const { return m_ownedNames; }

    int Fd() const;
    // POLLIN and POLLOUT as poll() wants them.
    int Events() const;
    // Microseconds on CLOCK_MONOTONIC by which Process() must run again; UINT64_MAX for none.
    uint64_t Timeout() const;

    // Reads and queues what arrived; never re-entered (a nested call returns at once).
    void Process();
    bool HasQueuedCalls() const { return !m_queue.empty(); }
    // Runs the first queued call and sends its reply; false with none queued.
    bool RunOneCall();

    size_t LiveObjects() const { return m_objects.size(); }

    // Told after each call queued (the owner posts itself a turn) and after each change of the
    // number of live objects.
    void SetCallQueued(std::function<void()> callback) { m_callQueued = std::move(callback); }
    void SetObjectsChanged(std::function<void(size_t)> callback) { m_objectsChanged = std::move(callback); }
    // One line per event worth a trace (a name left to its owner, a failed reply).
    void SetTrace(std::function<void(const std::string&)> trace) { m_trace = std::move(trace); }

private:
    struct Exported {
        Ref<DispatchObject> object;
        std::string owner;
    };
    struct Client;

    // Queues a method call of the served subtree.
    void Queue(sd_bus_message* m);
    void ClientGone(sd_bus_track* track);

    // Tracks the caller from its first call on; false for one that left the bus.
    bool NoteClient(const std::string& sender);
    void SweepGoneClients();
    bool ClientAlive(const std::string& sender) const;
    void RunCall(sd_bus_message* m);
    void DropObjects(const std::string& owner);
    void Trace(const std::string& line) const;
    void ObjectsChanged(size_t before) const;

    friend class CallContext;
    friend struct ServerCallbacks;

    ServerOptions m_options;
    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    std::vector<std::string> m_ownedNames;
    bool m_processing = false;
    std::deque<sd_bus_message*> m_queue;
    std::map<std::string, std::unique_ptr<Client>> m_clients;
    std::map<uint64_t, Exported> m_objects;
    uint64_t m_nextSerial = 1;
    std::function<void()> m_callQueued;
    std::function<void(size_t)> m_objectsChanged;
    std::function<void(const std::string&)> m_trace;
};

}  // namespace plat::aut::bus
