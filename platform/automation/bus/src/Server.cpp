/*
 * Serves automation objects over sd-bus, one queued method call at a time. Process lets sd-bus
 * read messages, whose callbacks only queue calls and mark clients as gone; RunOneCall later takes
 * one call and gives it to a CallContext, which finds the target, reads the arguments, invokes the
 * member and replies. Objects handed to a client are kept in a map by serial number with the
 * client's unique name as owner, and go on Release, when the client leaves the bus or at Close. An
 * invoked member may pump the owner's loop, so the maps can change while a call runs.
 */
#include "platform/automation/bus/Server.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Introspection.h"
#include "WireValues.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorRecord.h"
#include "platform/automation/RunningObjects.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/bus/BusErrors.h"

namespace plat::aut::bus {

// What the server knows of one caller, keyed in m_clients by its unique bus name. It owns the
// track, which tells when that name leaves the bus; copying is ruled out because the destructor
// drops the one reference.
struct Server::Client {
    sd_bus_track* track = nullptr;
    // Serials this client holds now. Export raises it, Release and Unexport lower it, and it is
    // compared with maxObjectsPerClient.
    size_t objects = 0;
    // Set inside an sd-bus callback, where the entry can't be erased yet; SweepGoneClients removes
    // it afterwards.
    bool gone = false;

    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { sd_bus_track_unref(track); }
};

namespace {

constexpr char kIntrospectable[] = "org.freedesktop.DBus.Introspectable";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";

// False if either side is null, so a call without an interface matches no name.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Only local transports: the session bus is never reached over the network.
bool IsLocalAddress(std::string_view address) {
    // An address can list several servers separated by semicolons, and each entry has to be a unix
    // one. "unix:path=/a;tcp:host=b" fails on its second entry; empty entries are skipped, so an
    // empty address passes.
    while (!address.empty()) {
        const size_t end = address.find(';');
        const std::string_view entry = address.substr(0, end);
        if (!entry.empty() && entry.substr(0, 5) != "unix:") return false;
        if (end == std::string_view::npos) break;
        address.remove_prefix(end + 1);
    }
    return true;
}

std::u16string LastComponent(std::u16string_view source) {
    const size_t slash = source.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? source : source.substr(slash + 1));
}

// Turns a failed result into an error for the wire. An error record left behind supplies text,
// source and interface, and its code replaces the given one if it is itself a failure. Without a
// record the description stays empty and SendError fills it from the code.
CallError ErrorOf(HRESULT code, std::u16string_view interfaceName) {
    CallError error;
    if (std::optional<ErrorRecord> record = ErrorRecord::Take()) {
        error.description = std::move(record->description);
        error.source = LastComponent(record->source);
        error.interfaceName = std::move(record->interfaceName);
        if (Failed(record->code)) code = record->code;
    }
    error.code = code;
    if (error.interfaceName.empty()) error.interfaceName = interfaceName;
    return error;
}

CallError Named(const char* name, HRESULT code, std::u16string description) {
    CallError error;
    error.name = name;
    error.code = code;
    error.description = std::move(description);
    return error;
}

// Sends the error with its body; the description is the first argument of an error, the rest of
// the body follows it.
int SendError(sd_bus* bus, sd_bus_message* call, const CallError& error) {
    const std::string name = error.name.empty() ? ErrorNameOf(error.code) : error.name;
    const std::string description =
        Orvik::toUtf8(error.description.empty() ? DescriptionOf(error.code) : error.description);
    const std::string source = Orvik::toUtf8(LastComponent(error.source));
    const std::string interfaceName = Orvik::toUtf8(error.interfaceName);
    // e borrows the two strings above, which is why they are kept in locals and e isn't freed.
    sd_bus_error e = SD_BUS_ERROR_NULL;
    e.name = name.c_str();
    e.message = description.c_str();
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_error(call, &reply, &e);
    if (r >= 0)
        r = sd_bus_message_append(reply, "sis", source.c_str(), int32_t(error.code), interfaceName.c_str());
    if (r >= 0) r = sd_bus_send(bus, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

}  // namespace

// One call on its way: the objects it resolves and exports, and its reply.
class CallContext : public ObjectMap {
public:
    // m is borrowed: RunOneCall holds the reference for as long as this object lives.
    CallContext(Server& server, sd_bus_message* m, std::string sender)
        : m_server(server), m_message(m), m_sender(std::move(sender)) {}

    void Run();

    // The readers and writers of wire values get *this as their ObjectMap, so object arguments and
    // results follow the same ownership rules as the target of the call.
    bool Resolve(std::string_view path, Ref<DispatchObject>& out, CallError& error) override;
    bool Export(DispatchObject* object, std::string& path, CallError& error) override;

private:
    void RunRoot(const char* iface, const char* member);
    void RunOnObject(const Ref<DispatchObject>& object, uint64_t serial, const char* iface,
                     const char* member);
    void RunInvoke(const Ref<DispatchObject>& object);
    void RunTyped(const Ref<DispatchObject>& object, const char* member);
    void RunProperty(const Ref<DispatchObject>& object, const char* member);
    // The object at a path of this server for the caller; null with the error otherwise.
    Ref<DispatchObject> Find(std::string_view path, uint64_t& serial, CallError& error);

    // False means the error has already been sent; the caller just returns.
    bool HasSignature(const char* signature);
    // Builds the reply with fill (which may fail with an error) and sends it; on failure the
    // objects it exported go again and the error is sent instead.
    template <class Fill>
    void Reply(Fill&& fill);
    void ReplyError(const CallError& error);
    void Send(sd_bus_message* reply);
    void Unexport();

    Server& m_server;
    sd_bus_message* m_message;
    std::string m_sender;
    // Serials exported while the reply is built, kept so that Unexport can take them back if the
    // reply fails.
    std::vector<uint64_t> m_exported;
};

// The entry points sd-bus calls back.
struct ServerCallbacks {
    static int OnMessage(sd_bus_message* m, void* userdata, sd_bus_error*) {
        // 0 leaves a message that isn't a method call to other handlers; 1 tells sd-bus the call
        // is dealt with, so it sends no unknown-method error of its own while the call waits in
        // the queue.
        if (sd_bus_message_is_method_call(m, nullptr, nullptr) <= 0) return 0;
        static_cast<Server*>(userdata)->Queue(m);
        return 1;
    }
    static int OnClientGone(sd_bus_track* track, void* userdata) {
        static_cast<Server*>(userdata)->ClientGone(track);
        // 0 would have sd-bus call again at once while the track stays empty.
        return 1;
    }
};

Server::Server(ServerOptions options) : m_options(std::move(options)) {}

Server::~Server() { Close(); }

bool Server::Open(const std::string& address, std::string& error) {
    Close();
    // sd_bus_open_user reads this variable too, so with no explicit address its value is what must
    // pass the local check.
    const char* fromEnvironment = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string effective = !address.empty() ? address : fromEnvironment ? fromEnvironment : "";
    if (!IsLocalAddress(effective)) {
        error = "the session bus address is not a local one (" + effective + ")";
        return false;
    }
    int r = 0;
    if (address.empty()) {
        r = sd_bus_open_user(&m_bus);
    } else {
        r = sd_bus_new(&m_bus);
        if (r >= 0) r = sd_bus_set_address(m_bus, address.c_str());
        if (r >= 0) r = sd_bus_set_bus_client(m_bus, 1);
        if (r >= 0) r = sd_bus_start(m_bus);
    }
    // A fallback gets the calls for the root path and every path below it, so objects need no
    // registration one by one. It is installed before the names are requested, so that a caller
    // finding a name also finds the handler.
    if (r >= 0) r = sd_bus_add_fallback(m_bus, &m_slot, kRootPath, &ServerCallbacks::OnMessage, this);
    if (r < 0) {
        error = std::string("no session bus: ") + std::strerror(-r);
        // Both unref calls return null, so the members show a closed server again and Open can be
        // retried.
        m_slot = sd_bus_slot_unref(m_slot);
        m_bus = sd_bus_flush_close_unref(m_bus);
        return false;
    }
    for (const std::string& name : m_options.names) {
        // Without flags the bus neither queues the request nor takes the name from its owner, but
        // answers with -EEXIST. A name that isn't obtained doesn't make Open fail; the unique name
        // still works.
        r = sd_bus_request_name(m_bus, name.c_str(), 0);
        if (r >= 0) {
            m_ownedNames.push_back(name);
        } else if (r == -EEXIST) {
            Trace("the bus name " + name + " belongs to another connection and is left to it");
        } else {
            Trace("the bus name " + name + " could not be requested: " + std::strerror(-r));
        }
    }
    return true;
}

void Server::Close() {
    if (!m_bus) return;
    // Calls nobody will run are answered, not left hanging.
    while (!m_queue.empty()) {
        sd_bus_message* m = m_queue.front();
        m_queue.pop_front();
        const char* sender = sd_bus_message_get_sender(m);
        const auto client = m_clients.find(sender ? sender : "");
        // A client missing from the map does get an answer: it may simply not have had a call run
        // yet.
        const bool knownGone = client != m_clients.end() && client->second->gone;
        if (sd_bus_message_get_expect_reply(m) > 0 && !knownGone) {
            const int r = SendError(m_bus, m, Named(kErrorFailed, E_FAIL, m_options.stopText));
            if (r < 0) Trace(std::string("a closing answer could not be sent: ") + std::strerror(-r));
        }
        sd_bus_message_unref(m);
    }
    // Objects and clients go while the bus is still open, since each track belongs to it. With
    // m_clients empty, ClientAlive is false for a named caller, so a call still running further up
    // the stack sends nothing on the closed connection.
    const size_t before = m_objects.size();
    m_objects.clear();
    m_clients.clear();
    ObjectsChanged(before);
    for (const std::string& name : m_ownedNames) sd_bus_release_name(m_bus, name.c_str());
    m_ownedNames.clear();
    m_slot = sd_bus_slot_unref(m_slot);
    m_bus = sd_bus_flush_close_unref(m_bus);
}

std::string Server::UniqueName() const {
    const char* name = nullptr;
    if (!m_bus || sd_bus_get_unique_name(m_bus, &name) < 0 || !name) return {};
    return name;
}

int Server::Fd() const { return m_bus ? sd_bus_get_fd(m_bus) : -1; }

int Server::Events() const {
    const int events = m_bus ? sd_bus_get_events(m_bus) : 0;
    return events < 0 ? 0 : events;
}

uint64_t Server::Timeout() const {
    uint64_t usec = UINT64_MAX;
    if (m_bus && sd_bus_get_timeout(m_bus, &usec) < 0) return UINT64_MAX;
    return usec;
}

// Runs sd-bus until it has nothing more to do. The callbacks leave work behind in m_queue and in
// the gone flags; the flags are settled here, after the loop, and the calls wait for RunOneCall.
void Server::Process() {
    if (!m_bus || m_processing) return;
    m_processing = true;
    int r = 0;
    do {
        r = sd_bus_process(m_bus, nullptr);
    } while (r > 0);
    m_processing = false;
    SweepGoneClients();
    // -EBUSY only says that sd-bus is already processing; other errors are taken as the end of the
    // connection, and Close drops all that hung on it.
    if (r < 0 && r != -EBUSY) {
        Trace(std::string("the bus connection ended: ") + std::strerror(-r));
        Close();
    }
}

bool Server::RunOneCall() {
    if (m_queue.empty()) return false;
    sd_bus_message* m = m_queue.front();
    // Popped before it runs: if the member pumps the loop, a nested RunOneCall has to find the
    // next call at the front, not this one again. The reference taken in Queue keeps m alive until
    // the unref below.
    m_queue.pop_front();
    RunCall(m);
    sd_bus_message_unref(m);
    return true;
}

void Server::Queue(sd_bus_message* m) {
    // Only referenced here: the call runs in its own turn of the owner's loop.
    m_queue.push_back(sd_bus_message_ref(m));
    if (m_callQueued) m_callQueued();
}

// Only marks the client. Erasing it would free the track inside the track's own callback.
void Server::ClientGone(sd_bus_track* track) {
    for (auto& [name, client] : m_clients) {
        if (client->track == track) client->gone = true;
    }
}

// A message without a sender is let through but gets no entry, so Export later refuses it objects.
// A client that is gone is entered as well, so its other queued calls fail here without asking the
// bus again until the next sweep.
bool Server::NoteClient(const std::string& sender) {
    if (sender.empty()) return true;
    if (const auto it = m_clients.find(sender); it != m_clients.end()) return !it->second->gone;
    // Tracking a name asks the bus for its owner: a client that left already is gone at once.
    auto client = std::make_unique<Client>();
    // A failure of either step counts as gone; the order matters, as add_name needs the track that
    // the first call makes.
    if (sd_bus_track_new(m_bus, &client->track, &ServerCallbacks::OnClientGone, this) < 0 ||
        sd_bus_track_add_name(client->track, sender.c_str()) < 0)
        client->gone = true;
    const bool alive = !client->gone;
    m_clients.emplace(sender, std::move(client));
    return alive;
}

void Server::SweepGoneClients() {
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (!it->second->gone) {
            ++it;
            continue;
        }
        // A copy, since erase destroys the key that DropObjects still needs. The entry goes first,
        // so DropObjects finds no count to reset.
        const std::string name = it->first;
        it = m_clients.erase(it);
        DropObjects(name);
    }
}

// Unlike NoteClient it adds nothing: a named caller without an entry, as after Close, counts as
// gone.
bool Server::ClientAlive(const std::string& sender) const {
    if (sender.empty()) return true;
    const auto it = m_clients.find(sender);
    return it != m_clients.end() && !it->second->gone;
}

void Server::DropObjects(const std::string& owner) {
    const size_t before = m_objects.size();
    // The references go after the map is consistent again: a destructor may call back.
    std::vector<Ref<DispatchObject>> dropped;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (it->second.owner == owner) {
            dropped.push_back(std::move(it->second.object));
            it = m_objects.erase(it);
        } else {
            ++it;
        }
    }
    if (const auto client = m_clients.find(owner); client != m_clients.end()) client->second->objects = 0;
    dropped.clear();
    ObjectsChanged(before);
}

void Server::RunCall(sd_bus_message* m) {
    const char* sender = sd_bus_message_get_sender(m);
    // A caller that left the bus meanwhile gets no answer; its objects went with it.
    if (!NoteClient(sender ? sender : "")) return;
    CallContext call(*this, m, sender ? sender : "");
    call.Run();
}

void Server::Trace(const std::string& line) const {
    if (m_trace) m_trace(line);
}

// Compares with the count from before the change, so several drops make one notice and an
// unchanged number makes none.
void Server::ObjectsChanged(size_t before) const {
    if (m_objects.size() != before && m_objectsChanged) m_objectsChanged(m_objects.size());
}

// ---- one call ---------------------------------------------------------------------------------

void CallContext::Run() {
    const char* path = sd_bus_message_get_path(m_message);
    const char* iface = sd_bus_message_get_interface(m_message);
    const char* member = sd_bus_message_get_member(m_message);
    if (!path || !member) return ReplyError(Named(kErrorUnknownMethod, E_FAIL, u"No member named."));
    if (Is(path, kRootPath)) return RunRoot(iface, member);
    uint64_t serial = 0;
    CallError error;
    // This reference keeps the object alive to the end of the call, even if a nested call releases
    // it or its client's objects are dropped meanwhile. The handlers go on using its member table
    // after invoke returns.
    const Ref<DispatchObject> object = Find(path, serial, error);
    if (!object) return ReplyError(error);
    RunOnObject(object, serial, iface, member);
}

// Gives a serial only for an object from m_objects; a running object at a fixed path leaves it 0,
// which is how Release tells the two apart.
Ref<DispatchObject> CallContext::Find(std::string_view path, uint64_t& serial, CallError& error) {
    serial = 0;
    const std::string root = std::string(kRootPath) + "/";
    if (path.substr(0, root.size()) == root) {
        const std::string_view name = path.substr(root.size());
        for (const ServerOptions::RunningObjectPath& fixed : m_server.m_options.runningObjects) {
            if (name == fixed.name) {
                if (Ref<DispatchObject> object = RunningObjects::Instance().Get(fixed.clsid)) return object;
            }
        }
    }
    const std::string_view prefix = kObjectPathPrefix;
    if (path.substr(0, prefix.size()) == prefix) {
        const std::string digits(path.substr(prefix.size()));
        char* end = nullptr;
        // Accepts one spelling for each serial, as Export writes it: "17" is looked up, while
        // "017", "0" and "17x" are refused. A number too large for the type becomes ULLONG_MAX,
        // far beyond the serials in use.
        const unsigned long long n =
            digits.empty() || digits[0] == '0' ? 0 : std::strtoull(digits.c_str(), &end, 10);
        if (n != 0 && end && *end == 0) {
            const auto it = m_server.m_objects.find(n);
            // Another client's object is not this caller's to use.
            if (it != m_server.m_objects.end() && it->second.owner == m_sender) {
                serial = n;
                return it->second.object;
            }
        }
    }
    // The same error covers a path that never existed, a released object and one owned by another
    // client, so the reply doesn't tell which.
    error = Named(kErrorUnknownObject, E_FAIL, u"No such object: " + Orvik::fromUtf8(path));
    return nullptr;
}

bool CallContext::Resolve(std::string_view path, Ref<DispatchObject>& out, CallError& error) {
    // Export writes a null object as "/", since D-Bus has no null path; this is the way back.
    if (path == "/") {
        out = nullptr;
        return true;
    }
    uint64_t serial = 0;
    out = Find(path, serial, error);
    return bool(out);
}

bool CallContext::Export(DispatchObject* object, std::string& path, CallError& error) {
    if (!object) {
        path = "/";
        return true;
    }
    // An object that is running at a fixed path is given out under that path. It gets no serial
    // and no owner, and doesn't count against the client's limit.
    for (const ServerOptions::RunningObjectPath& fixed : m_server.m_options.runningObjects) {
        if (RunningObjects::Instance().Get(fixed.clsid).get() == object) {
            path = std::string(kRootPath) + "/" + fixed.name;
            return true;
        }
    }
    const auto client = m_server.m_clients.find(m_sender);
    if (client == m_server.m_clients.end()) {
        error = Named(kErrorFailed, E_FAIL, u"The caller cannot hold objects.");
        return false;
    }
    // At a limit of 3, a client with 3 objects is refused the fourth. The same object exported
    // twice takes two serials and counts twice, and each needs its own Release.
    if (client->second->objects >= m_server.m_options.maxObjectsPerClient) {
        error = Named(kErrorTooManyObjects, E_FAIL,
                      u"Too many objects: a client holds at most " +
                          Orvik::fromUtf8(std::to_string(m_server.m_options.maxObjectsPerClient)) + u".");
        return false;
    }
    const size_t before = m_server.m_objects.size();
    // Serials rise and are never given out again, not even after Close and a new Open, so an old
    // path can't come to mean a newer object.
    const uint64_t serial = m_server.m_nextSerial++;
    m_server.m_objects.emplace(serial, Server::Exported{Ref<DispatchObject>(object), m_sender});
    ++client->second->objects;
    m_exported.push_back(serial);
    path = kObjectPathPrefix + std::to_string(serial);
    m_server.ObjectsChanged(before);
    return true;
}

// Takes back what a failed reply exported: the client never received those paths, so it could
// never release them. As in DropObjects, the references go last.
void CallContext::Unexport() {
    const size_t before = m_server.m_objects.size();
    std::vector<Ref<DispatchObject>> dropped;
    for (const uint64_t serial : m_exported) {
        const auto it = m_server.m_objects.find(serial);
        if (it == m_server.m_objects.end()) continue;
        if (const auto client = m_server.m_clients.find(it->second.owner); client != m_server.m_clients.end())
            --client->second->objects;
        dropped.push_back(std::move(it->second.object));
        m_server.m_objects.erase(it);
    }
    m_exported.clear();
    dropped.clear();
    m_server.ObjectsChanged(before);
}

bool CallContext::HasSignature(const char* signature) {
    if (sd_bus_message_has_signature(m_message, signature) > 0) return true;
    ReplyError(Named(kErrorInvalidArgs, E_INVALIDARG,
                     u"The arguments must have the signature \"" + Orvik::fromUtf8(signature) + u"\"."));
    return false;
}

// fill is skipped when no answer is due. Results are exported inside fill, so an object created
// for such a call gets no serial and loses the local reference when the handler returns.
template <class Fill>
void CallContext::Reply(Fill&& fill) {
    // The work is done; a caller that wants no answer, or left meanwhile, gets none.
    if (sd_bus_message_get_expect_reply(m_message) <= 0 || !m_server.ClientAlive(m_sender)) return;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m_message, &reply);
    if (r < 0) return ReplyError(BusFailure(r));
    CallError error;
    if (!fill(reply, error)) {
        sd_bus_message_unref(reply);
        Unexport();
        return ReplyError(error);
    }
    Send(reply);
}

void CallContext::ReplyError(const CallError& error) {
    if (sd_bus_message_get_expect_reply(m_message) <= 0 || !m_server.ClientAlive(m_sender)) return;
    const int r = SendError(m_server.m_bus, m_message, error);
    // The caller may have left: its answer is lost, which is no fault of the server.
    if (r < 0 && r != -ENOTCONN && r != -ECONNRESET)
        m_server.Trace(std::string("an error reply could not be sent: ") + std::strerror(-r));
}

void CallContext::Send(sd_bus_message* reply) {
    const int r = sd_bus_send(m_server.m_bus, reply, nullptr);
    sd_bus_message_unref(reply);
    // The caller may have left: its answer is lost, which is no fault of the server.
    if (r < 0 && r != -ENOTCONN && r != -ECONNRESET)
        m_server.Trace(std::string("a reply could not be sent: ") + std::strerror(-r));
}

void CallContext::RunRoot(const char* iface, const char* member) {
    if (Is(iface, kIntrospectable) && Is(member, "Introspect")) {
        std::vector<std::string> children;
        for (const ServerOptions::RunningObjectPath& fixed : m_server.m_options.runningObjects) {
            if (RunningObjects::Instance().Get(fixed.clsid)) children.push_back(fixed.name);
        }
        const std::string xml = IntrospectRoot(children);
        return Reply([&](sd_bus_message* reply, CallError& error) {
            const int r = sd_bus_message_append_basic(reply, 's', xml.c_str());
            if (r < 0) error = BusFailure(r);
            return r >= 0;
        });
    }
    // D-Bus lets a caller leave the interface out; the member name alone then decides.
    if (iface && !Is(iface, kServerInterface)) {
        return ReplyError(
            Named(kErrorUnknownInterface, E_NOINTERFACE,
                  u"No interface " + Orvik::fromUtf8(iface) + u" on " + Orvik::fromUtf8(kRootPath)));
    }
    const bool create = Is(member, "CreateObject");
    if (!create && !Is(member, "GetActiveObject")) {
        return ReplyError(Named(kErrorUnknownMethod, E_FAIL, u"No method " + Orvik::fromUtf8(member)));
    }
    if (!HasSignature("s")) return;
    const char* progId = nullptr;
    if (const int r = sd_bus_message_read_basic(m_message, 's', &progId); r < 0)
        return ReplyError(BusFailure(r));
    Guid clsid;
    HRESULT hr = ClassRegistry::Instance().CLSIDFromProgID(Orvik::fromUtf8(progId), clsid);
    Ref<DispatchObject> object;
    if (Succeeded(hr)) {
        if (create) {
            // Clears what an earlier call left, so that ErrorOf picks up only a record of this
            // creation.
            ErrorRecord::Clear();
            hr = ClassRegistry::Instance().CreateInstance(clsid, object);
        } else {
            object = RunningObjects::Instance().Get(clsid);
            if (!object) hr = MK_E_UNAVAILABLE;
        }
    }
    if (Failed(hr)) return ReplyError(ErrorOf(hr, u""));
    Reply([&](sd_bus_message* reply, CallError& error) {
        std::string path;
        if (!Export(object.get(), path, error)) return false;
        const int r = sd_bus_message_append_basic(reply, 'o', path.c_str());
        if (r < 0) error = BusFailure(r);
        return r >= 0;
    });
}

void CallContext::RunOnObject(const Ref<DispatchObject>& object, uint64_t serial, const char* iface,
                              const char* member) {
    const MemberTable& table = object->Table();
    const std::string typed = TypedInterfaceName(table);
    if (Is(iface, kIntrospectable) && Is(member, "Introspect")) {
        const std::string xml = IntrospectObject(table);
        return Reply([&](sd_bus_message* reply, CallError& error) {
            const int r = sd_bus_message_append_basic(reply, 's', xml.c_str());
            if (r < 0) error = BusFailure(r);
            return r >= 0;
        });
    }
    if (Is(iface, kProperties)) return RunProperty(object, member);
    // Without an interface these three names go to the dispatch interface even if the table has a
    // method of the same name; the typed interface must be named to reach that one.
    const bool dispatchMember = Is(member, "Invoke") || Is(member, "GetIDsOfNames") || Is(member, "Release");
    if (Is(iface, kDispatchInterface) || (!iface && dispatchMember)) {
        if (Is(member, "Invoke")) return RunInvoke(object);
        if (Is(member, "GetIDsOfNames")) {
            if (!HasSignature("s")) return;
            const char* name = nullptr;
            if (const int r = sd_bus_message_read_basic(m_message, 's', &name); r < 0)
                return ReplyError(BusFailure(r));
            DispId id = 0;
            const HRESULT hr = object->getIDsOfNames(Orvik::fromUtf8(name), id);
            if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
            return Reply([&](sd_bus_message* reply, CallError& error) {
                const int r = sd_bus_message_append_basic(reply, 'i', &id);
                if (r < 0) error = BusFailure(r);
                return r >= 0;
            });
        }
        if (Is(member, "Release")) {
            if (!HasSignature("")) return;
            // The running object belongs to no client and stays.
            if (serial != 0) {
                const size_t before = m_server.m_objects.size();
                Ref<DispatchObject> dropped;
                if (const auto it = m_server.m_objects.find(serial); it != m_server.m_objects.end()) {
                    if (const auto client = m_server.m_clients.find(it->second.owner);
                        client != m_server.m_clients.end())
                        --client->second->objects;
                    dropped = std::move(it->second.object);
                    m_server.m_objects.erase(it);
                }
                // Run still holds a reference, so this is not the last one and the object lives
                // until the reply has been handled. The path is dead from here on: a second
                // Release ends in Find with an unknown object.
                dropped.reset();
                m_server.ObjectsChanged(before);
            }
            return Reply([](sd_bus_message*, CallError&) { return true; });
        }
        return ReplyError(Named(kErrorUnknownMethod, E_FAIL, u"No method " + Orvik::fromUtf8(member)));
    }
    if (Is(iface, typed.c_str()) || !iface) return RunTyped(object, member);
    ReplyError(Named(kErrorUnknownInterface, E_NOINTERFACE, u"No interface " + Orvik::fromUtf8(iface)));
}

// The late-bound way in: the member is looked up by name and each argument brings its own type in
// a variant. Unlike in RunTyped, nothing here compares the count or the types with the table.
void CallContext::RunInvoke(const Ref<DispatchObject>& object) {
    if (!HasSignature("syav")) return;
    const MemberTable& table = object->Table();
    const char* name = nullptr;
    uint8_t kind = 0;
    int r = sd_bus_message_read(m_message, "sy", &name, &kind);
    if (r < 0) return ReplyError(BusFailure(r));
    // kind is a bit mask, but only these five values are let through: 3 is method and get
    // together, while 5, say, would mix a method with a put and is refused.
    if (kind != kMethod && kind != kGet && kind != (kMethod | kGet) && kind != kPut && kind != kPutRef) {
        return ReplyError(
            Named(kErrorInvalidArgs, E_INVALIDARG,
                  u"The kind is 1 (method), 2 (get), 3 (either), 4 (put) or 8 (put by reference)."));
    }
    DispId id = 0;
    HRESULT hr = object->getIDsOfNames(Orvik::fromUtf8(name), id);
    if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
    std::vector<Variant> args;
    CallError error;
    if ((r = sd_bus_message_enter_container(m_message, 'a', "v")) < 0) return ReplyError(BusFailure(r));
    for (;;) {
        // With false, at_end asks about the array just entered and not the whole message; a
        // positive answer means no argument is left, so an empty array gives no arguments.
        r = sd_bus_message_at_end(m_message, false);
        if (r < 0) return ReplyError(BusFailure(r));
        if (r > 0) break;
        Variant arg;
        if (!ReadValue(m_message, *this, arg, error)) {
            if (error.interfaceName.empty()) error.interfaceName = table.interfaceName;
            return ReplyError(error);
        }
        args.push_back(std::move(arg));
    }
    ErrorRecord::Clear();
    Variant result;
    hr = object->invoke(id, kind, args, &result);
    if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
    Reply([&](sd_bus_message* reply, CallError& e) {
        int rr = sd_bus_message_open_container(reply, 'a', "v");
        // Void, Empty and an absent or empty array give no result.
        const bool none =
            result.IsEmpty() || result.Type() == VT_NULL ||
            (result.IsArray() && (!result.ArrayValue() || result.ArrayValue()->ElementCount() == 0));
        // With none set, the results array is left empty yet present, so the reply has the
        // signature "av" either way.
        if (rr >= 0 && !none && !AppendVariant(reply, result, *this, e)) return false;
        if (rr >= 0) rr = sd_bus_message_close_container(reply);
        if (rr < 0) e = BusFailure(rr);
        return rr >= 0;
    });
}

// The early-bound way in, for the methods of the table only; get and put rows of the same name are
// passed over and are reached through RunProperty.
void CallContext::RunTyped(const Ref<DispatchObject>& object, const char* member) {
    const MemberTable& table = object->Table();
    const std::u16string name = Orvik::fromUtf8(member);
    const MemberInfo* info = nullptr;
    for (const MemberInfo& m : table.members) {
        if (m.kind == kMethod && m.name == name) info = &m;
    }
    if (!info) {
        CallError error = Named(kErrorUnknownMember, DISP_E_UNKNOWNNAME, u"Unknown name.");
        error.interfaceName = table.interfaceName;
        return ReplyError(error);
    }
    // Every argument is required here: the count and each type are checked before the member runs.
    const char* signature = sd_bus_message_get_signature(m_message, true);
    // Counts complete types, not characters: "sav" is two arguments, a string and an array of
    // variants.
    if (CountCompleteTypes(signature ? signature : "") != info->params.size()) {
        CallError error = ErrorOf(DISP_E_BADPARAMCOUNT, table.interfaceName);
        return ReplyError(error);
    }
    std::vector<Variant> args;
    for (const ParamInfo& param : info->params) {
        Variant arg;
        CallError error;
        if (!ReadTyped(m_message, param.type, *this, arg, error)) {
            if (error.interfaceName.empty()) error.interfaceName = table.interfaceName;
            return ReplyError(error);
        }
        args.push_back(std::move(arg));
    }
    ErrorRecord::Clear();
    Variant result;
    const HRESULT hr = object->invoke(info->dispid, kMethod, args, &result);
    if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
    Reply([&](sd_bus_message* reply, CallError& error) {
        return AppendTyped(reply, info->result, result, *this, error);
    });
}

void CallContext::RunProperty(const Ref<DispatchObject>& object, const char* member) {
    const MemberTable& table = object->Table();
    const std::string typed = TypedInterfaceName(table);
    if (Is(member, "GetAll")) {
        // Reading a property may have effects (a getter can make a view), so none is read unasked.
        CallError error = Named(kErrorNotSupported, E_NOTIMPL, u"Properties are read one at a time.");
        error.interfaceName = table.interfaceName;
        return ReplyError(error);
    }
    const bool get = Is(member, "Get");
    if (!get && !Is(member, "Set"))
        return ReplyError(Named(kErrorUnknownMethod, E_FAIL, u"No method " + Orvik::fromUtf8(member)));
    if (!HasSignature(get ? "ss" : "ssv")) return;
    const char* iface = nullptr;
    const char* property = nullptr;
    if (const int r = sd_bus_message_read(m_message, "ss", &iface, &property); r < 0)
        return ReplyError(BusFailure(r));
    // The interface may be left empty, as the D-Bus specification allows; a name has to be the
    // typed interface, for no other one has properties here.
    if (*iface && typed != iface) {
        return ReplyError(
            Named(kErrorUnknownInterface, E_NOINTERFACE, u"No interface " + Orvik::fromUtf8(iface)));
    }
    const std::u16string name = Orvik::fromUtf8(property);
    const MemberInfo* getter = nullptr;
    const MemberInfo* setter = nullptr;
    // The order of the rows doesn't matter for the setter: a put by reference replaces a put found
    // before it, and a later put doesn't replace it.
    for (const MemberInfo& m : table.members) {
        if (m.name != name) continue;
        if (m.kind == kGet && m.params.empty()) getter = &m;
        // A put by reference serves object properties; a plain put everything else.
        if ((m.kind == kPut || m.kind == kPutRef) && m.params.size() == 1 && (!setter || m.kind == kPutRef))
            setter = &m;
    }
    // For Set, a property with only a getter is reported as read-only. A Get that finds only a
    // setter, like a name that isn't in the table, is reported as no property.
    if (get ? !getter : !setter) {
        const bool readOnly = !get && getter;
        CallError error =
            Named(readOnly ? kErrorPropertyReadOnly : kErrorUnknownProperty, DISP_E_MEMBERNOTFOUND,
                  (readOnly ? u"Read-only property " : u"No property ") + name);
        error.interfaceName = table.interfaceName;
        return ReplyError(error);
    }
    ErrorRecord::Clear();
    if (get) {
        Variant result;
        const HRESULT hr = object->invoke(getter->dispid, kGet, {}, &result);
        if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
        return Reply([&](sd_bus_message* reply, CallError& error) {
            int r = sd_bus_message_open_container(reply, 'v', SignatureOf(getter->result));
            if (r >= 0 && !AppendTyped(reply, getter->result, result, *this, error)) return false;
            if (r >= 0) r = sd_bus_message_close_container(reply);
            if (r < 0) error = BusFailure(r);
            return r >= 0;
        });
    }
    const ParamType type = setter->params[0].type;
    char wireType = 0;
    const char* contents = nullptr;
    // The variant can be entered only with the signature of what it holds, so that is peeked
    // first. ReadTyped then reads the contents as the setter's declared type.
    int r = sd_bus_message_peek_type(m_message, &wireType, &contents);
    if (r >= 0) r = sd_bus_message_enter_container(m_message, 'v', contents);
    if (r < 0) return ReplyError(BusFailure(r));
    Variant value;
    CallError error;
    if (!ReadTyped(m_message, type, *this, value, error)) {
        if (error.interfaceName.empty()) error.interfaceName = table.interfaceName;
        return ReplyError(error);
    }
    // The setter's own kind is passed and not a fixed kPut, so that a put by reference arrives as
    // one. A put has no result to collect, hence the null.
    const HRESULT hr = object->invoke(setter->dispid, setter->kind, {value}, nullptr);
    if (Failed(hr)) return ReplyError(ErrorOf(hr, table.interfaceName));
    Reply([](sd_bus_message*, CallError&) { return true; });
}

}  // namespace plat::aut::bus
