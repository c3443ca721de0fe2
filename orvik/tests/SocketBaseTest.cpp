/*
 * Checks address filling and formatting, the choice of the local interface, and sending, copying
 * and call registration on SocketBase. The address tests run the same inputs through SocketBase
 * and SocketUtil, so both must give the same results. Connection tests use a local socketpair
 * instead of a network: one end goes to a Probe, which exposes protected members of the base, and
 * the test keeps the other to read from or close. Only the name lookups and the interface list
 * depend on the machine.
 */
#include "orvik/SocketBase.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvik/LocalAdapter.h"
#include "orvik/SocketUtil.h"

using Orvik::SocketBase;

namespace {

// Opens the protected part of the base for the test.
class Probe : public SocketBase {
public:
    Probe() = default;
    // The defaulted copy operations pass straight to those of the base, so copying a Probe tests
    // the copying of SocketBase.
    Probe(const Probe& other) = default;
    Probe& operator=(const Probe& other) = default;
    using SocketBase::getHandle;
    using SocketBase::releaseHandle;
    using SocketBase::setDescriptor;
    using SocketBase::waitForResponse;
};

// The port is given in host order and stored in network order; dotted must be a valid IPv4
// address, as the result of inet_pton is not checked.
sockaddr_in ipv4(const char* dotted, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
}

}  // namespace

TEST(SocketBase, FillAddrResolvesOrLeavesTheAnyAddress) {
    // portBytes are the bytes as they lie in memory, high byte first: 80 is 0x0050, hence 0x00,
    // 0x50. Where the host can't be resolved, the port is expected to be zero along with the
    // address.
    const struct {
        std::u16string host;
        std::uint16_t port;
        const char* address;
        unsigned char portBytes[2];
    } cases[] = {
        {u"localhost", 80, "127.0.0.1", {0x00, 0x50}},
        {u"127.0.0.1", 0x1234, "127.0.0.1", {0x12, 0x34}},
        {u"no-such-host.invalid", 80, "0.0.0.0", {0, 0}},
        {u"", 80, "0.0.0.0", {0, 0}},
        {std::u16string(5000, u'a'), 80, "0.0.0.0", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + std::to_string(c.port));
        for (bool viaUtil : {false, true}) {
            sockaddr_in a;
            // The pattern makes a field that fillAddr leaves unset show up, which a zeroed struct
            // would hide.
            std::memset(&a, 0x5A, sizeof a);
            if (viaUtil) {
                SocketUtil::fillAddr(c.host, c.port, a);
            } else {
                SocketBase::fillAddr(c.host, c.port, a);
            }
            EXPECT_EQ(a.sin_family, AF_INET);
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
            EXPECT_STREQ(text, c.address);
            // Looking at single bytes tests network order the same way on little-endian and
            // big-endian machines.
            const auto* port = reinterpret_cast<const unsigned char*>(&a.sin_port);
            EXPECT_EQ(port[0], c.portBytes[0]);
            EXPECT_EQ(port[1], c.portBytes[1]);
            EXPECT_EQ(std::vector<unsigned char>(a.sin_zero, a.sin_zero + sizeof a.sin_zero),
                      std::vector<unsigned char>(sizeof a.sin_zero, 0));
        }
    }
}

TEST(SocketBase, FillAddressStringGivesTheDottedForm) {
    for (const char* dotted : {"10.1.2.3", "0.0.0.0", "255.255.255.255", "192.168.100.7"}) {
        // The old text must be replaced, not extended; the second call likewise starts from the
        // first one's result.
        std::u16string text = u"old";
        SocketBase::fillAddressString(text, ipv4(dotted, 1));
        EXPECT_EQ(text, std::u16string(dotted, dotted + std::strlen(dotted)));
        SocketUtil::fillAddressString(text, ipv4(dotted, 1));
        EXPECT_EQ(text, std::u16string(dotted, dotted + std::strlen(dotted)));
    }
}

TEST(LocalAdapter, ChoosesTheFirstInterfaceWithADefaultRoute) {
    using A = LocalAdapter;
    const struct {
        const char* what;
        std::vector<LocalAdapter> adapters;
        std::string chosen;
    } cases[] = {
        {"Ethernet without a gateway", {{A::eEthernet, "eth0", "10.0.0.5", ""}}, ""},
        {"Ethernet with gateway 0.0.0.0", {{A::eEthernet, "eth0", "10.0.0.5", "0.0.0.0"}}, ""},
        {"Ethernet with a gateway", {{A::eEthernet, "eth0", "10.0.0.5", "10.0.0.1"}}, "10.0.0.5"},
        {"wireless with gateway 0.0.0.0 qualifies",
         {{A::eWireless, "wlan0", "192.168.1.9", "0.0.0.0"}},
         "192.168.1.9"},
        {"mobile broadband", {{A::eMobileBroadband, "wwan0", "100.64.0.2", "0.0.0.0"}}, "100.64.0.2"},
        {"address 0.0.0.0 never counts", {{A::eWireless, "wlan0", "0.0.0.0", "192.168.1.1"}}, ""},
        {"other kinds are skipped", {{A::eOther, "tun0", "10.8.0.2", "10.8.0.1"}}, ""},
        {"the first that qualifies wins",
         {{A::eEthernet, "eth0", "10.0.0.5", ""},
          {A::eWireless, "wlan0", "192.168.1.9", "192.168.1.1"},
          {A::eEthernet, "eth1", "172.16.0.4", "172.16.0.1"}},
         "192.168.1.9"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalAdapter::choose(c.adapters), c.chosen) << c.what;
    // Whatever this machine has: the answer is one of its interfaces' addresses, or empty.
    const std::u16string local = SocketBase::getLocalIpAddress();
    // An empty answer is accepted, because the machine may have no interface that qualifies.
    if (!local.empty()) {
        bool found = false;
        for (const LocalAdapter& a : LocalAdapter::list())
            found = found || std::u16string(a.address.begin(), a.address.end()) == local;
        EXPECT_TRUE(found);
    }
}

// With no descriptor set, send reports 0, which differs from the -1 expected for a broken
// connection.
TEST(SocketBase, SendWithoutASocketReturnsZero) {
    Probe p;
    EXPECT_EQ(p.getDescriptor(), SocketBase::kInvalidSocket);
    EXPECT_EQ(p.send("abc", 3), 0);
}

TEST(SocketBase, SendToAClosedPeerFailsWithoutKillingTheProcess) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Probe p;
    p.setDescriptor(pair[0]);
    // Shows that the descriptor works, so the failure below comes from the closed peer.
    EXPECT_EQ(p.send("abc", 3), 3);
    close(pair[1]);
    const std::vector<char> block(1 << 16, 'x');
    // Writing to a closed peer normally raises SIGPIPE, whose default action would end the whole
    // test program; the error must arrive as -1 instead.
    EXPECT_EQ(p.send(block.data(), block.size()), -1);
}

// Copies hold a duplicate: the connection stays usable until the last holder closes its own.
TEST(SocketBase, CopiesShareTheConnectionUntilTheLastGoes) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // On the heap, so that the original can be destroyed while its copy lives on.
    auto* original = new Probe;
    original->setDescriptor(pair[0]);
    Probe copy(*original);
    // A different, valid number proves a duplicate; with a shared number, deleting the original
    // would close the copy's connection too.
    EXPECT_NE(copy.getDescriptor(), original->getDescriptor());
    EXPECT_GE(copy.getDescriptor(), 0);
    delete original;
    EXPECT_EQ(copy.send("x", 1), 1);
    char c = 0;
    EXPECT_EQ(read(pair[1], &c, 1), 1);
    Probe assigned;
    assigned = copy;
    // Self-assignment must not close the descriptor it is about to duplicate; the send that
    // follows would then fail.
    assigned = assigned;
    EXPECT_EQ(assigned.send("y", 1), 1);
    EXPECT_EQ(read(pair[1], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    close(pair[1]);
}

TEST(SocketBase, RegisteredCallsGetNewIdsAndKeepTheFirstEntry) {
    Probe p;
    // Both calls use key 7, yet each gets its own id, so the id identifies the registration and
    // not the key.
    const std::uint32_t first = p.registerCall(7);
    const std::uint32_t second = p.registerCall(7);
    EXPECT_NE(first, second);
    // Both waits return false, but for different reasons: key 7 is registered and never signalled,
    // key 8 was never registered.
    EXPECT_FALSE(p.waitForResponse(7, 10)) << "nothing signals a call by itself";
    EXPECT_FALSE(p.waitForResponse(8, 0)) << "no entry for the key";
    EventEx* e = p.getHandle();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isManualReset());
    p.releaseHandle(e);
    // The same pointer is expected, so releasing must keep the event for reuse and not destroy it;
    // e is still valid here for that reason.
    EXPECT_EQ(p.getHandle(), e) << "the pool hands the event out again";
    p.releaseHandle(e);
}
