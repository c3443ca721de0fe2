#pragma once

#include <string>
#include <vector>

#include "orvik/OrvikApi.h"

// One network interface as the choice of the machine's own address sees it: its kind, its first
// IPv4 address and the gateway of its default route (empty without one; "0.0.0.0" for a default
// route straight over the link).
struct ORVIK_API LocalAdapter {
    enum Kind { eOther, eEthernet, eWireless, eMobileBroadband };

    Kind kind = eOther;
    std::string name;
    std::string address;
    std::string gateway;

    // The interfaces in the system's order (getifaddrs), gateways from the routing table.
    static std::vector<LocalAdapter> list();
    // The address of the first interface, in order, that is Ethernet with a real gateway, or
    // wireless or mobile broadband with any default route; 0.0.0.0 never counts. Empty when none
    // qualifies.
    static std::string choose(const std::vector<LocalAdapter>& adapters);
};
