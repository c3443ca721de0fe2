#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"
#include "orvik/SocketBase.h"

namespace Orvik {

// A plain connected socket with the table of outstanding calls; it starts no thread. A copy holds
// a duplicate of the descriptor and an empty call table.
class ORVIK_API ClientSocket : public SocketBase {
public:
    ClientSocket();
    virtual ~ClientSocket();
    ClientSocket(const ClientSocket& other);
    ClientSocket& operator=(const ClientSocket& other);

    bool connect(const std::u16string& host, std::uint32_t port);
    void disconnect();
};

}  // namespace Orvik
