#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Guid.h"

namespace plat::aut {

// The running object table: objects published by class identifier. User-interface thread.
class RunningObjects {
public:
    // Told of every registration (true) and revocation (false).
    using Listener = std::function<void(const Guid& clsid, bool registered)>;

    static RunningObjects& Instance();

    // Holds a reference until revoked; gives the cookie (never 0), 0 for a null object.
    uint32_t Register(const Guid& clsid, DispatchObject* object);
    // False for a cookie that is not registered.
    bool Revoke(uint32_t cookie);
    // The object registered first for the class, or null.
    Ref<DispatchObject> Get(const Guid& clsid) const;
    void SetListener(Listener listener);

private:
    struct Entry {
        uint32_t cookie;
        Guid clsid;
        Ref<DispatchObject> object;
    };
    std::vector<Entry> m_entries;
    uint32_t m_nextCookie = 1;
    Listener m_listener;
};

}  // namespace plat::aut
