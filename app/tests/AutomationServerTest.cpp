// The program's automation server on a private session bus, driven from outside by sd-bus clients
// on their own threads while the test's user-interface thread runs the loop the program runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AutomationServer.h"
#include "automation/ComFileWriter.h"
#include "automation/ComFrame.h"
#include "automation/ComMarshalTest.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"
#include "automation/FileWriterImpl.h"
#include "automation/MacroFlags.h"
#include "automation/MarshalTestImpl.h"
#include "automation/MessagePumps.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/RunningObjects.h"
#include "platform/automation/bus/BusErrors.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/UiWaitEvent.h"
#include "platform/windows/MessagePump.h"

namespace vuna {
namespace {

namespace bus = plat::aut::bus;
using plat::aut::DispatchObject;
using plat::aut::Ref;

// One dbus-daemon for the whole test program, ended with it.
class PrivateBus {
public:
    // The daemon is started by the first call, and the static object's destructor ends it when the
    // test program exits.
    static PrivateBus& Get() {
        static PrivateBus instance;
        return instance;
    }
    const std::string& Address() const { return m_address; }
    // Text here means that the bus could not be started; SetUp then skips the tests instead of
    // failing them.
    const std::string& Failure() const { return m_failure; }

    ~PrivateBus() {
        // Without a child m_pid is -1, and kill(-1) would signal every process that this user may
        // signal. After the signal, waitpid reaps the daemon, so it is gone before the program
        // ends.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    PrivateBus() {
        int out[2];
        // O_CLOEXEC keeps both ends out of programs started by exec. The copy that dup2 makes as
        // the daemon's standard output does not inherit the flag, so that one stays open.
        if (pipe2(out, O_CLOEXEC) != 0) {
            m_failure = "no pipe";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
            // Reached only when exec failed. _exit leaves without running the exit handlers and
            // buffers copied from the parent, and the parent then reads an end of file instead of
            // an address.
            _exit(127);
        }
        // The parent has to close its own write end, or the pipe would not report an end of file
        // when the daemon dies early and the full timeout would pass.
        close(out[1]);
        std::string line;
        // The address is read byte by byte up to the line end, with up to 20 seconds of waiting
        // for each byte. A timeout, an end of file or a failed fork ends the loop, and an empty
        // line then becomes the failure text.
        pollfd fd{out[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&fd, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (line.empty()) m_failure = "dbus-daemon --session did not start (package dbus-daemon)";
        m_address = line;
    }

    pid_t m_pid = -1;
    std::string m_address;
    std::string m_failure;
};

// ---- values as text: "i:5", "s:text", "av[i:1,s:x]"; the parser builds what the printer reads ----

void AppendSpec(sd_bus_message* m, std::string_view spec, bool asVariant);

// Cuts the list at commas outside any brackets, which the nesting depth tells:
// "i:1,av[i:2,i:3],s:x" gives three parts, the middle one whole. An empty list gives no parts.
// Commas and brackets cannot be escaped, so a text inside a list should do without them.
std::vector<std::string_view> SplitTop(std::string_view list) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '[') ++depth;
        if (list[i] == ']') --depth;
        if (list[i] == ',' && depth == 0) {
            parts.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < list.size()) parts.push_back(list.substr(start));
    return parts;
}

// Appends one value text and calls itself for the elements of a list. With asVariant the value is
// wrapped in a variant, as list elements and Properties.Set need it; without, it goes in bare as a
// typed argument. The function returns void because a failing ASSERT macro returns from it, and
// the caller carries on after that.
void AppendSpec(sd_bus_message* m, std::string_view spec, bool asVariant) {
    if (spec.substr(0, 2) == "av") {
        if (asVariant) {
            ASSERT_GE(sd_bus_message_open_container(m, 'v', "av"), 0);
        }
        ASSERT_GE(sd_bus_message_open_container(m, 'a', "v"), 0);
        // Takes off "av[" in front and "]" at the end: of the 11 characters of "av[i:1,s:x]" the 7
        // from position 3 on remain, "i:1,s:x".
        for (const std::string_view part : SplitTop(spec.substr(3, spec.size() - 4)))
            AppendSpec(m, part, true);
        ASSERT_GE(sd_bus_message_close_container(m), 0);
        if (asVariant) {
            ASSERT_GE(sd_bus_message_close_container(m), 0);
        }
        return;
    }
    const char type = spec[0];
    // The value starts behind the type letter and the colon, so "s:" is an empty text.
    const std::string value(spec.substr(2));
    const char signature[2] = {type, 0};
    if (asVariant) {
        ASSERT_GE(sd_bus_message_open_container(m, 'v', signature), 0);
    }
    // For texts sd-bus takes the character pointer itself, for numbers a pointer to a variable as
    // wide as the wire type. That is why each width has a case with a variable of its own.
    switch (type) {
        case 's':
        case 'o':
            ASSERT_GE(sd_bus_message_append_basic(m, type, value.c_str()), 0);
            break;
        case 'd': {
            const double d = std::stod(value);
            ASSERT_GE(sd_bus_message_append_basic(m, type, &d), 0);
            break;
        }
        case 'x':
        case 't': {
            // Unsigned 't' shares the signed parser, so a value above 9223372036854775807 would
            // throw here.
            const int64_t x = std::stoll(value);
            ASSERT_GE(sd_bus_message_append_basic(m, type, &x), 0);
            break;
        }
        case 'n': {
            const int16_t n = int16_t(std::stoi(value));
            ASSERT_GE(sd_bus_message_append_basic(m, type, &n), 0);
            break;
        }
        case 'q': {
            const uint16_t q = uint16_t(std::stoi(value));
            ASSERT_GE(sd_bus_message_append_basic(m, type, &q), 0);
            break;
        }
        case 'y': {
            const uint8_t y = uint8_t(std::stoi(value));
            ASSERT_GE(sd_bus_message_append_basic(m, type, &y), 0);
            break;
        }
        case 'u': {
            const uint32_t u = uint32_t(std::stoul(value));
            ASSERT_GE(sd_bus_message_append_basic(m, type, &u), 0);
            break;
        }
        default: {
            // sd-bus takes a boolean as an int too, so 'b' needs no case of its own.
            const int32_t i = std::stoi(value);  // 'i', 'b'
            ASSERT_GE(sd_bus_message_append_basic(m, type, &i), 0);
        }
    }
    if (asVariant) {
        ASSERT_GE(sd_bus_message_close_container(m), 0);
    }
}

// The next complete value; a variant prints as what it holds.
std::string PrintNext(sd_bus_message* m) {
    char type = 0;
    const char* contents = nullptr;
    // Zero is the end of the current container or message, a negative value an error; both print
    // as "<end>".
    if (sd_bus_message_peek_type(m, &type, &contents) <= 0) return "<end>";
    // An array prints with its element signature, so "av[i:1]" and "ai[i:1]" stay distinct. A
    // variant leaves no trace of its own in the text.
    if (type == 'v' || type == 'a') {
        std::string out;
        if (type == 'a') out = std::string("a") + contents + "[";
        if (sd_bus_message_enter_container(m, type, contents) < 0) return "<bad>";
        bool first = true;
        // With false the question is about the container just entered, not the whole message.
        while (sd_bus_message_at_end(m, false) == 0) {
            if (!first) out += ",";
            first = false;
            out += PrintNext(m);
            // A variant holds exactly one value.
            if (type == 'v') break;
        }
        sd_bus_message_exit_container(m);
        return type == 'a' ? out + "]" : out;
    }
    // sd_bus_message_read_basic writes as many bytes as the type calls for, so it gets a union
    // with room for the widest; the switch below then reads the member that fits the type.
    union {
        uint8_t y;
        int16_t n;
        uint16_t q;
        int32_t i;
        uint32_t u;
        int64_t x;
        double d;
        const char* s;
    } v{};
    if (sd_bus_message_read_basic(m, type, &v) < 0) return "<bad>";
    char text[64];
    switch (type) {
        case 's':
        case 'o':
            return std::string(1, type) + ":" + v.s;
        case 'n':
            return "n:" + std::to_string(v.n);
        case 'q':
            return "q:" + std::to_string(v.q);
        case 'u':
            return "u:" + std::to_string(v.u);
        case 'x':
            return "x:" + std::to_string(v.x);
        case 'd':
            // 17 significant digits tell any two doubles apart, so equal text means an equal
            // value. Exact fractions still print short: -0.15625 gives "d:-0.15625" and 3.0 gives
            // "d:3".
            std::snprintf(text, sizeof text, "d:%.17g", v.d);
            return text;
        case 'b':
            return std::string("b:") + (v.i ? "1" : "0");
        default:
            return std::string(1, type) + ":" + std::to_string(v.i);
    }
}

// ---- a client of the server, on its own connection ---------------------------------------------

struct Answer {
    std::string error;  // the error name; empty for a method return
    std::string body;   // the printed body: every value, separated by " "
    // This field and the three below are filled from the four values in the body of an error and
    // keep their defaults for a method return. If the body has another shape, the description is
    // the bus error's own message.
    std::string description;
    std::string source;
    int32_t hresult = 0;
    std::string interfaceName;
};

// Wraps one bus connection with the kinds of call the tests make. Call, Invoke and Set build a
// message and hand it to Send, which blocks until the answer is there; Get and Create go through
// Call. The server ties created objects to this connection, so they end with the Client.
class Client {
public:
    explicit Client(const std::string& address) {
        sd_bus_new(&m_bus);
        sd_bus_set_address(m_bus, address.c_str());
        // Marks the other end as a bus daemon: sd-bus then starts with the Hello call that gets
        // the connection its unique name.
        sd_bus_set_bus_client(m_bus, 1);
        EXPECT_GE(sd_bus_start(m_bus), 0);
    }
    // Flushes before closing, so a message sent without waiting for its answer still goes out to
    // the bus.
    ~Client() { sd_bus_flush_close_unref(m_bus); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    sd_bus* Bus() const { return m_bus; }

    // The caller owns the message returned. Send takes that reference over; code that sends it
    // another way has to release it itself.
    sd_bus_message* NewCall(const std::string& path, const char* iface, const char* member) {
        sd_bus_message* m = nullptr;
        EXPECT_GE(sd_bus_message_new_method_call(m_bus, &m, "Vuna.Application", path.c_str(), iface, member),
                  0);
        return m;
    }

    // The call with its arguments given as value texts (each appended bare).
    Answer Call(const std::string& path, const char* iface, const char* member,
                std::vector<std::string> args = {}) {
        sd_bus_message* m = NewCall(path, iface, member);
        for (const std::string& arg : args) AppendSpec(m, arg, false);
        return Send(m);
    }
    // Invoke(member, kind, args) of the dispatch interface.
    Answer Invoke(const std::string& path, const char* member, uint8_t kind,
                  const std::string& args = "av[]") {
        sd_bus_message* m = NewCall(path, bus::kDispatchInterface, "Invoke");
        // Member and kind are basic values, and the argument list follows as a bare "av". An empty
        // list is still sent, as an array without elements.
        sd_bus_message_append(m, "sy", member, kind);
        AppendSpec(m, args, false);
        return Send(m);
    }
    // Properties.Set takes the new value as a variant, so it is wrapped here, unlike the arguments
    // of Call.
    Answer Set(const std::string& path, const char* iface, const char* property, const std::string& value) {
        sd_bus_message* m = NewCall(path, "org.freedesktop.DBus.Properties", "Set");
        sd_bus_message_append(m, "ss", iface, property);
        AppendSpec(m, value, true);
        return Send(m);
    }
    Answer Get(const std::string& path, const char* iface, const char* property) {
        return Call(path, "org.freedesktop.DBus.Properties", "Get",
                    {std::string("s:") + iface, std::string("s:") + property});
    }
    // A new object of the class, its path; "" when refused.
    std::string Create(const char* progId) {
        const Answer a =
            Call(bus::kRootPath, bus::kServerInterface, "CreateObject", {std::string("s:") + progId});
        EXPECT_EQ(a.error, "") << progId << ": " << a.description;
        // A success prints as "o:" followed by the path, so two characters are cut off.
        return a.body.substr(0, 2) == "o:" ? a.body.substr(2) : std::string();
    }

    // Sends and waits for the answer, error bodies included (sd_bus_call keeps those to itself).
    Answer Send(sd_bus_message* m) {
        sd_bus_message* reply = nullptr;
        // sd-bus gives up the reply after the callback returns, so the callback takes a reference
        // of its own. Read releases it.
        auto onReply = [](sd_bus_message* r, void* userdata, sd_bus_error*) {
            *static_cast<sd_bus_message**>(userdata) = sd_bus_message_ref(r);
            return 0;
        };
        // The timeout is in microseconds, two minutes here. When it runs out sd-bus delivers an
        // error reply itself, so the loop below ends even if the server stays silent.
        const int r = sd_bus_call_async(m_bus, nullptr, m, onReply, &reply, 120 * 1000000ull);
        sd_bus_message_unref(m);
        EXPECT_GE(r, 0);
        while (r >= 0 && !reply) {
            // sd_bus_process returns 0 when nothing is left to do, and only then does the thread
            // sleep. The wait needs no limit of its own, as sd-bus wakes up for the timeout of a
            // pending call.
            if (sd_bus_process(m_bus, nullptr) == 0) sd_bus_wait(m_bus, UINT64_MAX);
        }
        return Read(reply);
    }

    // Turns a reply into an Answer and releases the reply. Null gives an Answer with every field
    // empty, which looks like a method return without a body.
    static Answer Read(sd_bus_message* reply) {
        Answer a;
        if (!reply) return a;
        if (const sd_bus_error* e = sd_bus_message_get_error(reply)) {
            a.error = e->name;
            const char* description = nullptr;
            const char* source = "";
            const char* iface = "";
            // Fails when the body does not begin with these four values, as with errors that the
            // bus daemon raises itself.
            if (sd_bus_message_read(reply, "ssis", &description, &source, &a.hresult, &iface) >= 0) {
                a.description = description;
                a.source = source;
                a.interfaceName = iface;
            } else if (e->message) {
                a.description = e->message;
            }
        } else {
            // With true the question is about the whole message, so the loop runs through every
            // value of the body.
            while (sd_bus_message_at_end(reply, true) == 0) {
                if (!a.body.empty()) a.body += " ";
                a.body += PrintNext(reply);
            }
        }
        sd_bus_message_unref(reply);
        return a;
    }

private:
    sd_bus* m_bus = nullptr;
};

// Runs the clients on their own threads while this thread runs the program's loop.
void RunClients(std::vector<std::function<void()>> clients) {
    // Finished clients are counted before anything is joined. A client blocks on answers that only
    // this thread's loop can give, so joining first would leave both sides waiting for each other.
    std::atomic<size_t> done{0};
    std::vector<std::thread> threads;
    for (auto& client : clients) {
        // Each thread holds a copy of its function and shares the counter, which outlives the
        // threads because of the joins below.
        threads.emplace_back([&done, client] {
            client();
            ++done;
        });
    }
    while (done.load() < threads.size()) {
        // Nothing sets this event: the wait is there to pump messages for a short while before the
        // count is looked at again.
        plat::UiWaitEvent never;
        plat::WaitPumping(never, 5);
    }
    for (std::thread& t : threads) t.join();
}

// The waits of a member that pumps: the first call waits until a second one sets the flag.
std::atomic<bool> g_flag{false};
// Waiters made so far.
std::atomic<int> g_waitersMade{0};
// The members of the waiters in the order they finished, as the server ran them (the clients hear
// their replies on threads of their own, in any order).
std::vector<std::u16string> g_finished;

// invokeMember branches on the dispids in the first column, so the table and that method have to
// change together.
constexpr plat::aut::MemberInfo kWaiterMembers[] = {
    {1, u"WaitForFlag", plat::aut::kMethod, {}, plat::aut::ParamType::Long},
    {2, u"SetFlag", plat::aut::kMethod, {}, plat::aut::ParamType::Long},
    {3, u"HalfAPair", plat::aut::kMethod, {}, plat::aut::ParamType::Bstr},
};
// Typed calls from the tests reach this interface under the name vuna.Automation1.Waiter.
constexpr plat::aut::MemberTable kWaiterTable{
    u"IWaiter",
    {0x6E1B0C10, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x10}},
    kWaiterMembers};

// Supplies what the other test classes do not: a call that stays inside its member while messages
// are drained, a second call that ends the first, and a text that is not valid UTF-16. The bodies
// run inside RunComMember, whose call flag the first two return as their result.
class Waiter : public DispatchObject {
public:
    static constexpr char kClassTag = 0;
    Waiter() : DispatchObject(kWaiterTable, &kClassTag) {}

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member, std::vector<plat::aut::Variant>&,
                                    plat::aut::Variant& result) override {
        const ComMember who{u"Waiter", u"IWaiter", member.name};
        return RunComMember(who, [&] {
            // 0xD83D is the first half of a surrogate pair, and a plain "b" follows it instead of
            // the second half.
            if (member.dispid == 3) return ReturnText(result, std::u16string(u"a") + char16_t(0xD83D) + u"b");
            // Draining messages gives other calls their turn inside this one. Members run on the
            // user-interface thread, so a wait without draining would keep SetFlag from running
            // and the flag would stay unset.
            if (member.dispid == 1) {
                while (!g_flag.load()) DrainMessages();
            } else {
                g_flag = true;
            }
            // Recorded after the wait, so the list shows the order of completion and not of
            // arrival.
            g_finished.emplace_back(member.name);
            // What the frame's flag was while this member ran.
            return ReturnLong(result, MacroFlags::CallInProgress().load() ? 1 : 0);
        });
    }
};

// One class that SetUp registers: the name that CreateObject takes, the id by which TearDown
// removes it, and a factory that makes a fresh object on each call.
struct TestClass {
    const char16_t* progId;
    plat::aut::Guid clsid;
    std::function<Ref<DispatchObject>()> make;
};

// The test of the running object takes the first entry by its index and uses its IntValue, so
// MarshalTest has to stay in front. Other entries can be added behind it.
const std::vector<TestClass>& TestClasses() {
    static const std::vector<TestClass> classes = {
        {u"VunaTest.MarshalTest",
         {0x6E1B0C01, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x01}},
         [] {
             return Ref<DispatchObject>(
                 WrapComObject<CComMarshalTest>(static_cast<vna::MarshalTest*>(new vna::MarshalTestImpl)));
         }},
        {u"VunaTest.FileWriter",
         {0x6E1B0C02, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x02}},
         [] {
             return Ref<DispatchObject>(
                 WrapComObject<CComFileWriter>(static_cast<vna::FileWriter*>(new vna::FileWriterImpl)));
         }},
        {u"VunaTest.GraphData",
         {0x6E1B0C03, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x03}},
         [] { return Ref<DispatchObject>(WrapComObject<CComGraphData>(new vna::GraphData())); }},
        {u"VunaTest.Axis",
         {0x6E1B0C05, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x05}},
         [] { return Ref<DispatchObject>(WrapComObject<CComAxis>(new vna::Axis())); }},
        {u"VunaTest.Waiter",
         {0x6E1B0C04, 0x5D2A, 0x4C11, {0x9A, 0x10, 0x21, 0x33, 0x45, 0x57, 0x69, 0x04}},
         [] {
             // Counted at creation, so a test can show that a queued CreateObject did not reach
             // the class.
             ++g_waitersMade;
             return Ref<DispatchObject>(new Waiter());
         }},
    };
    return classes;
}

// Each test registers the classes anew and starts its own server on the bus that all tests share.
// TearDown has to give the bus names back, or the next SetUp could not own both of them.
class AutomationServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest calls TearDown after a skipped SetUp as well, so Stop and Unregister must
        // cope with a server that was not started and classes that were not registered.
        if (!PrivateBus::Get().Failure().empty()) GTEST_SKIP() << PrivateBus::Get().Failure();
        for (const TestClass& c : TestClasses()) {
            plat::aut::ClassRegistry::Instance().Register(c.progId, c.clsid, true,
                                                          [make = c.make](Ref<DispatchObject>& out) {
                                                              out = make();
                                                              return plat::aut::S_OK;
                                                          });
        }
        ASSERT_TRUE(m_server.Start(PrivateBus::Get().Address()));
        // With fewer than two names another connection would hold one, and calls to
        // Vuna.Application could reach that connection instead of this server.
        ASSERT_EQ(m_server.Bus().OwnedNames().size(), 2u);
    }
    void TearDown() override {
        m_server.Stop();
        for (const TestClass& c : TestClasses()) plat::aut::ClassRegistry::Instance().Unregister(c.clsid);
    }
    // One client's calls, run while the loop runs.
    void WithClient(const std::function<void(Client&)>& calls) {
        // The Client lives inside the thread's function, so its connection is closed by the time
        // WithClient returns. The server may hear of that later, which is what PumpUntil is for.
        RunClients({[&] {
            Client client(PrivateBus::Get().Address());
            calls(client);
        }});
    }
    // Runs the loop until the condition holds (false when it never does).
    bool PumpUntil(const std::function<bool()>& condition) {
        // The number of rounds is limited so that a condition that is not met ends in a failed
        // expectation and not in a hang. The condition is asked again after the loop for the
        // result.
        for (int i = 0; i < 4000 && !condition(); ++i) {
            plat::UiWaitEvent never;
            plat::WaitPumping(never, 5);
        }
        return condition();
    }

    AutomationServer m_server;
};

// The typed interface of the MarshalTest class. Typed calls name it, while late-bound calls go to
// the dispatch interface with the member as an argument.
constexpr char kMarshal[] = "vuna.Automation1.MarshalTest";

// Writes each value through Properties.Set and reads it back both ways. Typed reads give lists as
// "av", whatever the elements. Invoke puts its result into an outer "av" and can type the inner
// list by its elements, as in "av[ai[i:1,i:0,i:1]]".
TEST_F(AutomationServerTest, EveryValueKindRoundTripsTypedAndLateBound) {
    // Holds 5000 numbers from -3 to 34990. Its late-bound form is made below by replacing the
    // leading "av" with "av[ai" and closing the outer list.
    const std::string longList = [] {
        std::string list = "av[";
        for (int i = 0; i < 5000; ++i) list += (i ? ",i:" : "i:") + std::to_string(i * 7 - 3);
        return list + "]";
    }();
    struct Case {
        const char* property;
        std::string put;    // through Properties.Set
        std::string typed;  // Properties.Get
        std::string late;   // Invoke(get): the results
    };
    // Some values change on the way. A BOOL of 5 reads back as -1, but in a list every true is 1.
    // 4294967295 keeps its 32 bits and reads as -1 in a signed type. The integer 3 in a list of
    // doubles becomes d:3. An empty list gives Invoke's result as plain "av[]". 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so a detour through double would show.
    const std::vector<Case> cases = {
        {"StringValue", "s:Ωmega ü 😀 日本", "s:Ωmega ü 😀 日本", "av[s:Ωmega ü 😀 日本]"},
        {"StringValue", "s:", "s:", "av[s:]"},
        {"IntValue", "i:-2147483648", "i:-2147483648", "av[i:-2147483648]"},
        {"DoubleValue", "d:-0.15625", "d:-0.15625", "av[d:-0.15625]"},
        {"BoolValue", "i:5", "i:-1", "av[i:-1]"},
        {"BoolValue", "i:0", "i:0", "av[i:0]"},
        {"Int64Value", "i:-7", "i:-7", "av[i:-7]"},
        {"UIntValue", "i:-1", "i:-1", "av[i:-1]"},
        {"IntValueArray", "av[i:1,n:-2,q:65535,u:4294967295]", "av[i:1,i:-2,i:65535,i:-1]",
         "av[ai[i:1,i:-2,i:65535,i:-1]]"},
        {"IntValueArray", "av[]", "av[]", "av[]"},
        {"IntValueArray", longList, longList, "av[ai" + longList.substr(2) + "]"},
        {"Int64ValueArray", "av[x:9007199254740993,x:-9223372036854775808]",
         "av[x:9007199254740993,x:-9223372036854775808]",
         "av[ax[x:9007199254740993,x:-9223372036854775808]]"},
        {"StringValueArray", "av[s:ä,s:,s:𝄞]", "av[s:ä,s:,s:𝄞]", "av[as[s:ä,s:,s:𝄞]]"},
        {"StringValueArray", "av[]", "av[]", "av[]"},
        {"DoubleValueArray", "av[d:0.5,i:3]", "av[d:0.5,d:3]", "av[av[d:0.5,d:3]]"},
        {"BoolValueArray", "av[i:1,i:0,i:-1]", "av[i:1,i:0,i:1]", "av[ai[i:1,i:0,i:1]]"},
        {"UIntValueArray", "av[u:4294967295,i:7]", "av[i:-1,i:7]", "av[ai[i:-1,i:7]]"},
    };
    WithClient([&](Client& client) {
        const std::string path = client.Create("VunaTest.MarshalTest");
        // rfind from position 0 can match only at the start, so this tests for the prefix.
        ASSERT_EQ(path.rfind(bus::kObjectPathPrefix, 0), 0u) << path;
        for (const Case& c : cases) {
            // Cut to 60 characters so that the long list does not flood a failure message.
            SCOPED_TRACE(std::string(c.property) + " = " + c.put.substr(0, 60));
            EXPECT_EQ(client.Set(path, kMarshal, c.property, c.put).error, "");
            const Answer typed = client.Get(path, kMarshal, c.property);
            EXPECT_EQ(typed.error, "") << typed.description;
            EXPECT_EQ(typed.body, c.typed);
            EXPECT_EQ(client.Invoke(path, c.property, plat::aut::kGet).body, c.late);
        }
        // Put through Invoke, names in any letter case, read back through a typed method.
        EXPECT_EQ(client.Invoke(path, "stringVALUE", plat::aut::kPut, "av[s:𝄞 via Invoke]").error, "");
        EXPECT_EQ(client.Call(path, kMarshal, "StringRetFunction").body, "s:𝄞 via Invoke");
        // A flag of the wire is a BOOL: true arrives as -1.
        EXPECT_EQ(client.Invoke(path, "BoolValue", plat::aut::kPut, "av[b:1]").error, "");
        EXPECT_EQ(client.Call(path, kMarshal, "BoolRetFunction").body, "i:-1");
        // The outer list holds the arguments and the inner one is the single array argument.
        // Without the outer brackets the two numbers would be two arguments.
        EXPECT_EQ(client.Invoke(path, "Int64ValueArray", plat::aut::kPut, "av[av[x:-5,x:4294967296]]").error,
                  "");
        EXPECT_EQ(client.Call(path, kMarshal, "Int64ArrayRetFunction").body, "av[x:-5,x:4294967296]");
        // The double in this list of integers has to be cut toward zero: -1.9 comes back below as
        // -1, not -2.
        EXPECT_EQ(client.Call(path, kMarshal, "IntArrayInputFunction", {"av[i:9,d:-1.9]"}).error, "");
        // The kinds are flags that can be combined: a late-bound caller that cannot tell a method
        // from a property asks for both at once.
        EXPECT_EQ(client.Invoke(path, "IntArrayRetFunction", plat::aut::kMethod | plat::aut::kGet).body,
                  "av[ai[i:9,i:-1]]");
        EXPECT_EQ(client.Call(path, kMarshal, "EnumRetFunction").body, "i:2");
        // The answer is the member's dispid, 9 for Int64Value, and the name is found in any letter
        // case.
        EXPECT_EQ(client.Call(path, bus::kDispatchInterface, "GetIDsOfNames", {"s:int64VALUE"}).body, "i:9");
        // Half a surrogate pair cannot travel as UTF-8: it arrives as U+FFFD.
        const std::string waiter = client.Create("VunaTest.Waiter");
        EXPECT_EQ(client.Invoke(waiter, "HalfAPair", plat::aut::kMethod).body, "av[s:a\uFFFDb]");
        EXPECT_EQ(client.Call(waiter, "vuna.Automation1.Waiter", "HalfAPair").body, "s:a\uFFFDb");
    });
}

// Each row makes one failing call and states the error name, code, description and source that
// have to reach the client. Answer gets them from the error's body, so this also pins the layout
// of that body.
TEST_F(AutomationServerTest, ErrorsCarryNameDescriptionSourceAndCode) {
    test::TempFolder tmp;
    // Declared after the folder, so the variable is restored before the folder that it names is
    // removed.
    test::ScopedEnv tmpEnv("tmp", tmp.Path());
    WithClient([&](Client& client) {
        const std::string writer = client.Create("VunaTest.FileWriter");
        const std::string marshal = client.Create("VunaTest.MarshalTest");
        const std::string graph = client.Create("VunaTest.GraphData");
        // Both defaults of CreateFile: the file in the folder that "tmp" names, not Unicode.
        EXPECT_EQ(client.Invoke(writer, "createfile", plat::aut::kMethod).body,
                  "av[s:" + tmp.Path() + "/file.txt]");
        EXPECT_EQ(client.Invoke(writer, "Close", plat::aut::kMethod).error, "");

        struct Case {
            const char* what;
            // A function and not a finished Answer, so that each call is made inside its own
            // SCOPED_TRACE.
            std::function<Answer()> call;
            const char* error;
            int32_t hresult;
            const char* description;
            const char* source;
        };
        // The source is expected only in the two rows that pass an object of the wrong class; the
        // others leave it empty. A typed call is refused on the type alone, even for the text "5"
        // given to a long, while the late-bound row uses a text that is no number at all.
        const std::vector<Case> cases = {
            {"unknown member", [&] { return client.Invoke(marshal, "Nope", plat::aut::kMethod); },
             bus::kErrorUnknownMember, plat::aut::DISP_E_UNKNOWNNAME, "Unknown name.", ""},
            {"get of a method",
             [&] { return client.Invoke(marshal, "StringInputFunction", plat::aut::kGet); },
             bus::kErrorUnknownMember, plat::aut::DISP_E_MEMBERNOTFOUND, "Member not found.", ""},
            {"typed unknown member", [&] { return client.Call(marshal, kMarshal, "Nope"); },
             bus::kErrorUnknownMember, plat::aut::DISP_E_UNKNOWNNAME, "Unknown name.", ""},
            {"a MarshalTest for an Axis",
             [&] { return client.Invoke(graph, "XAxis", plat::aut::kPut, "av[o:" + marshal + "]"); },
             bus::kErrorFailed, plat::aut::E_FAIL, "Invalid object (not a Axis)", "VunaApplication"},
            {"the same through Set",
             [&] { return client.Set(graph, "vuna.Automation1.GraphData", "XAxis", "o:" + marshal); },
             bus::kErrorFailed, plat::aut::E_FAIL, "Invalid object (not a Axis)", "VunaApplication"},
            {"too many arguments",
             [&] { return client.Invoke(marshal, "IntRetFunction", plat::aut::kMethod, "av[i:1]"); },
             bus::kErrorBadParamCount, plat::aut::DISP_E_BADPARAMCOUNT, "Invalid number of parameters.", ""},
            {"typed: an argument left out",
             [&] { return client.Call(marshal, kMarshal, "StringInputFunction"); }, bus::kErrorBadParamCount,
             plat::aut::DISP_E_BADPARAMCOUNT, "Invalid number of parameters.", ""},
            {"typed: a number for a text",
             [&] { return client.Call(marshal, kMarshal, "StringInputFunction", {"i:5"}); },
             bus::kErrorTypeMismatch, plat::aut::DISP_E_TYPEMISMATCH, "Type mismatch.", ""},
            {"typed: a list of texts for a list of variants",
             [&] {
                 // Built by hand because the value texts know lists of variants only, and this
                 // argument has to go out as "as".
                 sd_bus_message* m = client.NewCall(marshal, kMarshal, "StringArrayInputFunction");
                 sd_bus_message_append(m, "as", 1, "x");
                 return client.Send(m);
             },
             bus::kErrorTypeMismatch, plat::aut::DISP_E_TYPEMISMATCH, "Type mismatch.", ""},
            {"Set: a text for a long", [&] { return client.Set(marshal, kMarshal, "IntValue", "s:5"); },
             bus::kErrorTypeMismatch, plat::aut::DISP_E_TYPEMISMATCH, "Type mismatch.", ""},
            {"late: a text that is no number",
             [&] { return client.Invoke(marshal, "IntValue", plat::aut::kPut, "av[s:x]"); },
             bus::kErrorTypeMismatch, plat::aut::DISP_E_TYPEMISMATCH, "Type mismatch.", ""},
            {"late: a structure",
             [&] {
                 // Structures have no value text either. After the member and the kind come the
                 // element count 1, the signature "(ii)" of the variant and its two integers.
                 sd_bus_message* m = client.NewCall(marshal, bus::kDispatchInterface, "Invoke");
                 sd_bus_message_append(m, "syav", "IntValue", uint8_t(4), 1, "(ii)", 1, 2);
                 return client.Send(m);
             },
             bus::kErrorTypeMismatch, plat::aut::DISP_E_TYPEMISMATCH, "Type mismatch.", ""},
            {"a class that cannot be created",
             [&] {
                 return client.Call(bus::kRootPath, bus::kServerInterface, "CreateObject", {"s:Vuna.View"});
             },
             bus::kErrorFailed, plat::aut::REGDB_E_CLASSNOTREG, "Class not registered", ""},
            {"an unknown class",
             [&] {
                 return client.Call(bus::kRootPath, bus::kServerInterface, "CreateObject",
                                    {"s:Nope.Nothing"});
             },
             bus::kErrorFailed, plat::aut::CO_E_CLASSSTRING, "Invalid class string", ""},
            {"no running object",
             [&] {
                 return client.Call(bus::kRootPath, bus::kServerInterface, "GetActiveObject",
                                    {"s:Vuna.Application"});
             },
             bus::kErrorFailed, plat::aut::MK_E_UNAVAILABLE, "Operation unavailable", ""},
            {"an unknown path",
             [&] { return client.Invoke("/vuna/obj/999999", "IntValue", plat::aut::kGet); },
             bus::kErrorUnknownObject, plat::aut::E_FAIL, "No such object: /vuna/obj/999999", ""},
            {"an unknown path as argument",
             [&] { return client.Invoke(graph, "XAxis", plat::aut::kPut, "av[o:/vuna/obj/999999]"); },
             bus::kErrorUnknownObject, plat::aut::E_FAIL, "No such object: /vuna/obj/999999", ""},
            {"GetAll",
             [&] {
                 return client.Call(marshal, "org.freedesktop.DBus.Properties", "GetAll",
                                    {std::string("s:") + kMarshal});
             },
             bus::kErrorNotSupported, plat::aut::E_NOTIMPL, "Properties are read one at a time.", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Answer a = c.call();
            EXPECT_EQ(a.error, c.error);
            EXPECT_EQ(a.hresult, c.hresult);
            EXPECT_EQ(a.description, c.description);
            EXPECT_EQ(a.source, c.source);
        }
        // The object of another client is no object of this one.
        std::string otherPath;
        // The second connection gets a thread of its own while this one waits in join. That wait
        // is also what allows the other thread to use client: two threads must not work on one
        // connection at the same time.
        std::thread other([&] {
            Client second(PrivateBus::Get().Address());
            otherPath = second.Create("VunaTest.MarshalTest");
            // Asked while the second client is still connected, so its object is alive and the
            // refusal can only come from whose object it is.
            EXPECT_EQ(client.Invoke(otherPath, "IntValue", plat::aut::kGet).error, bus::kErrorUnknownObject);
        });
        other.join();
    });
}

TEST_F(AutomationServerTest, ObjectsLiveWithTheirClient) {
    // Later counts are compared with this one, so the test does not depend on the server starting
    // empty.
    const size_t start = m_server.Bus().LiveObjects();
    std::vector<std::string> paths;
    WithClient([&](Client& client) {
        for (int i = 0; i < 100; ++i) paths.push_back(client.Create("VunaTest.MarshalTest"));
    });
    // The client left: its hundred objects go with it.
    EXPECT_TRUE(PumpUntil([&] { return m_server.Bus().LiveObjects() == start; }))
        << m_server.Bus().LiveObjects();
    WithClient([&](Client& client) {
        const std::string a = client.Create("VunaTest.MarshalTest");
        const std::string b = client.Create("VunaTest.MarshalTest");
        // Compares with the first client's paths after its objects are gone, the moment at which a
        // path could be given out again.
        EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).count(a), 0u)
            << "a path is never used twice";
        // Releases the first object alone: its path is refused afterwards, while the second still
        // answers with its initial 0.
        EXPECT_EQ(client.Call(a, bus::kDispatchInterface, "Release").error, "");
        EXPECT_EQ(client.Invoke(a, "IntValue", plat::aut::kGet).error, bus::kErrorUnknownObject);
        EXPECT_EQ(client.Invoke(b, "IntValue", plat::aut::kGet).body, "av[i:0]");
    });
}

TEST_F(AutomationServerTest, AClientHoldsAtMost65536Objects) {
    std::string refused;
    size_t answered = 0;
    WithClient([&](Client& client) {
        // Sent at once and answered in turn: the limit, not the speed, is what is tested.
        struct State {
            // The callbacks run inside sd_bus_process on this client's thread, so plain counters
            // are enough.
            size_t answered = 0;
            std::string lastError;
            size_t errors = 0;
        } state;
        auto onReply = [](sd_bus_message* r, void* userdata, sd_bus_error*) {
            auto* s = static_cast<State*>(userdata);
            ++s->answered;
            if (const sd_bus_error* e = sd_bus_message_get_error(r)) {
                ++s->errors;
                s->lastError = e->name;
            }
            return 0;
        };
        // The bus limits the replies one connection may wait for, so the calls go out in batches.
        const size_t total = bus::kMaxObjectsPerClient + 1;
        size_t sent = 0;
        while (state.answered < total) {
            // Keeps up to 1000 calls under way; each answer that comes in makes room for the next
            // call.
            while (sent < total && sent - state.answered < 1000) {
                sd_bus_message* m = client.NewCall(bus::kRootPath, bus::kServerInterface, "CreateObject");
                sd_bus_message_append(m, "s", "VunaTest.GraphData");
                // The limit of ten minutes runs for each call on its own. The call keeps its own
                // reference to the message, so this one can be released right after.
                ASSERT_GE(sd_bus_call_async(client.Bus(), nullptr, m, onReply, &state, 600 * 1000000ull), 0);
                sd_bus_message_unref(m);
                ++sent;
            }
            // Answers are handled one step at a time, and the thread sleeps only when a step found
            // nothing to do.
            if (sd_bus_process(client.Bus(), nullptr) == 0) sd_bus_wait(client.Bus(), UINT64_MAX);
        }
        EXPECT_EQ(state.errors, 1u);
        refused = state.lastError;
        answered = state.answered;
    });
    // Compared after WithClient has joined the client's thread, so both copies are complete by
    // then.
    EXPECT_EQ(refused, bus::kErrorTooManyObjects);
    EXPECT_EQ(answered, bus::kMaxObjectsPerClient + 1);
}

TEST_F(AutomationServerTest, ACallThatWaitsPumpingLetsALaterCallRunNested) {
    // Both globals outlive a test, so a repeated run in the same process has to start from a
    // cleared flag and an empty list.
    g_flag = false;
    g_finished.clear();
    std::string waiterAnswer, setterAnswer;
    std::string waiterPath;
    WithClient([&](Client& client) { waiterPath = client.Create("VunaTest.Waiter"); });
    (void)waiterPath;  // that client left: its object went
    RunClients({[&] {
                    Client client(PrivateBus::Get().Address());
                    const std::string path = client.Create("VunaTest.Waiter");
                    waiterAnswer = client.Invoke(path, "WaitForFlag", plat::aut::kMethod).body;
                },
                [&] {
                    Client client(PrivateBus::Get().Address());
                    const std::string path = client.Create("VunaTest.Waiter");
                    // Once the first call is inside its member.
                    while (!MacroFlags::CallInProgress().load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    // The server can serve this call only from inside the waiting member, where
                    // DrainMessages gives it a turn. It sets the flag and returns, and only then
                    // can the outer call go on.
                    setterAnswer = client.Invoke(path, "SetFlag", plat::aut::kMethod).body;
                }});
    EXPECT_EQ(g_finished, (std::vector<std::u16string>{u"SetFlag", u"WaitForFlag"}))
        << "the nested call completes first";
    // The 1 is the call flag as the member saw it. The waiter reads it after the nested call has
    // ended, so the end of an inner call must not clear the flag for the outer one. Only after
    // both may it be clear.
    EXPECT_EQ(waiterAnswer, "av[i:1]");
    EXPECT_EQ(setterAnswer, "av[i:1]");
    EXPECT_FALSE(MacroFlags::CallInProgress().load());
}

TEST_F(AutomationServerTest, CallsQueuedAtTheCloseAreAnsweredWithTheStopText) {
    Answer answer;
    std::atomic<bool> sent{false};
    std::thread caller([&] {
        Client client(PrivateBus::Get().Address());
        sd_bus_message* m = client.NewCall(bus::kRootPath, bus::kServerInterface, "CreateObject");
        sd_bus_message_append(m, "s", "VunaTest.MarshalTest");
        sent = true;
        answer = client.Send(m);
    });
    // Read the bus, but give the queued call no turn before the server closes.
    for (int i = 0; i < 4000 && !m_server.Bus().HasQueuedCalls(); ++i) {
        // Process takes messages in and queues the calls; running them is left to the program's
        // loop or RunOneCall. This test uses neither, so the call stays queued.
        m_server.Bus().Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(m_server.Bus().HasQueuedCalls());
    // Stop has to answer the queued call: the caller is still blocked in Send and can be joined
    // once that answer arrives. TearDown stops the server again, so a second Stop must do no harm.
    m_server.Stop();
    caller.join();
    EXPECT_EQ(answer.error, bus::kErrorFailed);
    // The client gets the same text as the description that the server uses for a stopped macro,
    // converted to UTF-8.
    EXPECT_EQ(answer.description, Orvik::toUtf8(kMacroStoppedText));
}

TEST_F(AutomationServerTest, ACallerThatLeftBeforeItsTurnIsNotServed) {
    const size_t start = m_server.Bus().LiveObjects();
    std::thread caller([&] {
        Client client(PrivateBus::Get().Address());
        // Returns only after the loop below has served it, so this client owns one object before
        // the second call is sent.
        client.Create("VunaTest.MarshalTest");
        sd_bus_message* m = client.NewCall(bus::kRootPath, bus::kServerInterface, "CreateObject");
        sd_bus_message_append(m, "s", "VunaTest.Waiter");
        // Without a place for the cookie sd-bus marks the call as expecting no reply. The flush in
        // the Client's destructor then sends it out before the connection closes.
        sd_bus_send(client.Bus(), m, nullptr);
        sd_bus_message_unref(m);
        // Leaves without waiting for the answer.
    });
    // The first call is served; the second is only read, and the bus tells of the leaving.
    bool servedFirst = false;
    for (int i = 0; i < 4000 && !(servedFirst && m_server.Bus().HasQueuedCalls()); ++i) {
        m_server.Bus().Process();
        // RunOneCall reports whether it took a call. After the first success it is not called
        // again in this loop, so the second call stays in the queue.
        if (!servedFirst) servedFirst = m_server.Bus().RunOneCall();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    caller.join();
    ASSERT_TRUE(m_server.Bus().HasQueuedCalls());
    // The count falls back to its start when the server has handled the news of the leaving. From
    // then on the queued call has no caller any more.
    for (int i = 0; i < 4000 && m_server.Bus().LiveObjects() != start; ++i) {
        m_server.Bus().Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_server.Bus().LiveObjects(), start) << "the leaver's object went with it";
    const int made = g_waitersMade.load();
    // The orphaned call is still taken from the queue, hence true, but it is dropped before an
    // object is made: neither the count of waiters nor that of live objects may move.
    EXPECT_TRUE(m_server.Bus().RunOneCall());
    EXPECT_EQ(g_waitersMade.load(), made) << "its queued call did not run";
    EXPECT_EQ(m_server.Bus().LiveObjects(), start);
}

TEST_F(AutomationServerTest, OwnPathsAreObjectsAsArgumentsAndResults) {
    WithClient([&](Client& client) {
        const std::string graph = client.Create("VunaTest.GraphData");
        const std::string axis = client.Create("VunaTest.Axis");
        // The label is the mark by which the axis is known again when it is read back from the
        // graph.
        EXPECT_EQ(client.Set(axis, "vuna.Automation1.Axis", "Label", "s:Zeit").error, "");
        // The cast step takes the server's own object for an Axis.
        const Answer put = client.Invoke(graph, "XAxis", plat::aut::kPut, "av[o:" + axis + "]");
        EXPECT_EQ(put.error, "") << put.description;
        // Read back, the graph's axis is an object of its own at a new path.
        const Answer got = client.Get(graph, "vuna.Automation1.GraphData", "XAxis");
        // Has to be an ASSERT, since the next lines cut the path out of this text and call it.
        ASSERT_EQ(got.body.rfind(std::string("o:") + bus::kObjectPathPrefix, 0), 0u) << got.body;
        EXPECT_NE(got.body, "o:" + axis);
        EXPECT_EQ(client.Get(got.body.substr(2), "vuna.Automation1.Axis", "Label").body, "s:Zeit");
        // Nothing is "/".
        EXPECT_EQ(client.Invoke(graph, "XAxis", plat::aut::kPut, "av[o:/]").description,
                  "Unknown error - unexpected type not usable for cast");
    });
}

TEST_F(AutomationServerTest, ANameAnotherConnectionOwnsIsLeftToIt) {
    // Runs beside the fixture's server, which already holds both names. Start succeeds all the
    // same: the second server owns no name and traces one line for each of the two.
    AutomationServer second;
    std::vector<std::string> traces;
    // Set before Start, because the lines are written while the names are being asked for.
    second.Bus().SetTrace([&](const std::string& line) { traces.push_back(line); });
    ASSERT_TRUE(second.Start(PrivateBus::Get().Address()));
    EXPECT_TRUE(second.Bus().OwnedNames().empty());
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0], "the bus name Vuna.Application belongs to another connection and is left to it");
    WithClient([&](Client& client) {
        // The first server still answers under the name.
        EXPECT_EQ(client.Call(bus::kRootPath, bus::kServerInterface, "CreateObject", {"s:Nope.Nothing"})
                      .description,
                  "Invalid class string");
    });
}

TEST_F(AutomationServerTest, TheRunningObjectBelongsToNoClient) {
    // A stand-in for the engine's Application object.
    const Ref<DispatchObject> running = TestClasses()[0].make();
    // Entered under the class id of the Application, where GetActiveObject finds it by the name
    // Vuna.Application.
    const uint32_t cookie = plat::aut::RunningObjects::Instance().Register(kClsidApplication, running.get());
    // Each round is a new client. The first writes 42, releases the object and leaves; the second
    // has to find the 42 still there.
    for (int round = 0; round < 2; ++round) {
        WithClient([&](Client& client) {
            const Answer active =
                client.Call(bus::kRootPath, bus::kServerInterface, "GetActiveObject", {"s:Vuna.Application"});
            EXPECT_EQ(active.body, "o:/vuna/Application");
            if (round == 0) {
                EXPECT_EQ(client.Invoke("/vuna/Application", "IntValue", plat::aut::kPut, "av[i:42]").error,
                          "");
            }
            // Kept from the first client's call: neither its Release nor its leaving dropped it.
            EXPECT_EQ(client.Invoke("/vuna/Application", "IntValue", plat::aut::kGet).body, "av[i:42]");
            // The Release is answered without an error and yet takes nothing away, as the object
            // is not the client's to drop.
            EXPECT_EQ(client.Call("/vuna/Application", bus::kDispatchInterface, "Release").error, "");
        });
    }
    // The running object is not counted among the live objects, which are those that clients hold.
    EXPECT_EQ(m_server.Bus().LiveObjects(), 0u);
    // After this the fixed path leads to nothing, which the last client has to see as an unknown
    // object.
    plat::aut::RunningObjects::Instance().Revoke(cookie);
    WithClient([&](Client& client) {
        EXPECT_EQ(client.Invoke("/vuna/Application", "IntValue", plat::aut::kGet).error,
                  bus::kErrorUnknownObject);
    });
}

TEST_F(AutomationServerTest, IntrospectionNamesEveryMemberOfTheTable) {
    std::string xml;
    WithClient([&](Client& client) {
        const std::string path = client.Create("VunaTest.MarshalTest");
        const Answer a = client.Call(path, "org.freedesktop.DBus.Introspectable", "Introspect");
        // Cuts off the "s:" that the printer puts in front of a text.
        xml = a.body.substr(2);
    });
    const size_t typed = xml.find("<interface name=\"vuna.Automation1.MarshalTest\">");
    ASSERT_NE(typed, std::string::npos) << xml;
    // Narrows the search to the typed interface, so that a member of the same name in another
    // interface cannot satisfy a check.
    const std::string part = xml.substr(typed, xml.find("</interface>", typed) - typed);
    EXPECT_NE(xml.find("<interface name=\"vuna.Automation1.Dispatch\">"), std::string::npos);
    // The expected names come from the member table itself, so a member added there is checked
    // without a change here.
    for (const plat::aut::MemberInfo& m : MarshalTestTable().members) {
        const std::string name = Orvik::toUtf8(m.name);
        if (m.kind == plat::aut::kMethod) {
            const size_t at = part.find("<method name=\"" + name + "\">");
            ASSERT_NE(at, std::string::npos) << name;
            // Narrowed once more to this method, so that the arguments of a neighbour do not
            // count.
            const std::string method = part.substr(at, part.find("</method>", at) - at);
            for (const plat::aut::ParamInfo& p : m.params) {
                // A text is "s", and any other parameter is expected to be a list, "av". A method
                // in the table with a parameter of another kind would need a case of its own here.
                const char* type = p.type == plat::aut::ParamType::Bstr ? "s" : "av";
                EXPECT_NE(method.find("<arg name=\"" + Orvik::toUtf8(p.name) + "\" type=\"" + type +
                                      "\" direction=\"in\"/>"),
                          std::string::npos)
                    << method;
            }
            // Only a method with a result has the argument returnValue; the others are not checked
            // for its absence.
            if (m.result != plat::aut::ParamType::Void) {
                EXPECT_NE(method.find("name=\"returnValue\""), std::string::npos) << method;
            }
        } else {
            // Matches up to the start of the type, so for most properties the name alone is
            // checked. The last check below pins type and access of one property in full.
            EXPECT_NE(part.find("<property name=\"" + name + "\" type=\""), std::string::npos) << name;
        }
    }
    EXPECT_NE(part.find("<property name=\"Int64ValueArray\" type=\"av\" access=\"readwrite\"/>"),
              std::string::npos);
}

}  // namespace
}  // namespace vuna
