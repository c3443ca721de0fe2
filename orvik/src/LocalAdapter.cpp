/*
 * Lists the machine's IPv4 interfaces and picks the address of one that seems to lead to a
 * network. list() joins three sources by interface name: getifaddrs for names and addresses, files
 * below /sys/class/net for the kind, and /proc/net/route for the gateway. choose() looks only at
 * the vector it is given and returns the first match, so the order of the entries decides between
 * several usable adapters.
 */
#include "orvik/LocalAdapter.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The wireless test comes first because Wi-Fi interfaces also report type 1 and would otherwise
// pass for Ethernet.
LocalAdapter::Kind kindOf(const std::string& name) {
    const std::string dir = "/sys/class/net/" + name;
    if (exists(dir + "/wireless") || exists(dir + "/phy80211")) return LocalAdapter::eWireless;
    std::ifstream uevent(dir + "/uevent");
    for (std::string line; std::getline(uevent, line);) {
        if (line == "DEVTYPE=wwan") return LocalAdapter::eMobileBroadband;
    }
    // ARPHRD_ETHER; the loopback interface has a type of its own.
    return readFirstLine(dir + "/type") == "1" ? LocalAdapter::eEthernet : LocalAdapter::eOther;
}

std::string dotted(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Interface name -> gateway of its first default route.
std::map<std::string, std::string> defaultGateways() {
    std::map<std::string, std::string> gateways;
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // column titles
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        const unsigned long up = std::strtoul(flags.c_str(), nullptr, 16) & RTF_UP;
        if (!up || destination != "00000000" || mask != "00000000") continue;
        // The kernel prints the address word as it lies in memory.
        in_addr address{};
        address.s_addr = static_cast<in_addr_t>(std::strtoul(gateway.c_str(), nullptr, 16));
        // emplace keeps an entry that is already there, which is what makes the first route win.
        gateways.emplace(iface, dotted(address));
    }
    return gateways;
}

}  // namespace

std::vector<LocalAdapter> LocalAdapter::list() {
    std::vector<LocalAdapter> adapters;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return adapters;
    const std::map<std::string, std::string> gateways = defaultGateways();
    for (const ifaddrs* a = all; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || a->ifa_name == nullptr) continue;
        const std::string name = a->ifa_name;
        bool known = false;
        for (const LocalAdapter& seen : adapters) known = known || seen.name == name;
        if (known) continue;  // first address only
        LocalAdapter adapter;
        adapter.name = name;
        adapter.kind = kindOf(name);
        adapter.address = dotted(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr);
        // The gateway stays empty without a default route, and choose() skips such adapters.
        if (auto g = gateways.find(name); g != gateways.end()) adapter.gateway = g->second;
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(all);
    return adapters;
}

std::string LocalAdapter::choose(const std::vector<LocalAdapter>& adapters) {
    for (const LocalAdapter& a : adapters) {
        if (a.address.empty() || a.address == "0.0.0.0" || a.gateway.empty()) continue;
        switch (a.kind) {
            case eWireless:
            case eMobileBroadband:
                return a.address;
            case eEthernet:
                // A default route without a next hop has the gateway 0.0.0.0. That is accepted for
                // wireless and mobile links but not for Ethernet.
                if (a.gateway != "0.0.0.0") return a.address;
                break;
            case eOther:
                break;
        }
    }
    return {};
}
