/*
 * Keeps counted references to objects under their CLSIDs, so that Get can find an object until its
 * cookie is revoked. The cookie names the entry, since several entries may share a CLSID. Register
 * and Revoke change the list first and then tell the listener, which therefore sees the new state.
 */
#include "platform/automation/RunningObjects.h"

#include <algorithm>

namespace plat::aut {

RunningObjects& RunningObjects::Instance() {
    static RunningObjects table;
    return table;
}

uint32_t RunningObjects::Register(const Guid& clsid, DispatchObject* object) {
    if (!object) return 0;
    const uint32_t cookie = m_nextCookie++;
    m_entries.push_back({cookie, clsid, Ref<DispatchObject>(object)});
    if (m_listener) m_listener(clsid, true);
    return cookie;
}

bool RunningObjects::Revoke(uint32_t cookie) {
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.cookie == cookie; });
    if (it == m_entries.end()) return false;
    // Copied because erase invalidates the iterator and the listener still needs the CLSID.
    const Guid clsid = it->clsid;
    // The reference goes after the entry is gone: the object's destructor may look here.
    Ref<DispatchObject> object = std::move(it->object);
    m_entries.erase(it);
    if (m_listener) m_listener(clsid, false);
    return true;
}

// Of two entries with one CLSID, the earlier registered wins.
Ref<DispatchObject> RunningObjects::Get(const Guid& clsid) const {
    for (const Entry& e : m_entries) {
        if (e.clsid == clsid) return e.object;
    }
    return nullptr;
}

void RunningObjects::SetListener(Listener listener) { m_listener = std::move(listener); }

}  // namespace plat::aut
