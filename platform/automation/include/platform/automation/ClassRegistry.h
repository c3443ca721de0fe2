#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Guid.h"

namespace plat::aut {

// ProgIDs to class identifiers to factories: what the registry's class entries do on Windows.
class ClassRegistry {
public:
    // Gives the new object with one reference in out.
    using Factory = std::function<HRESULT(Ref<DispatchObject>& out)>;

    static ClassRegistry& Instance();

    // Answers progId and progId + ".1" (in any letter case). A class that is not creatable still
    // resolves to its identifier.
    void Register(std::u16string_view progId, const Guid& clsid, bool creatable, Factory factory = {});
    void Unregister(const Guid& clsid);

    // The program's own classes ("Vuna.<Class>"): the only ones a script or an outside client
    // may create, as a local server serves them.
    static bool IsOwnProgId(std::u16string_view progId);

    // CO_E_CLASSSTRING for a ProgID nobody registered.
    HRESULT CLSIDFromProgID(std::u16string_view progId, Guid& clsid) const;
    // REGDB_E_CLASSNOTREG for an unknown class, one that is not creatable or one without factory.
    HRESULT CreateInstance(const Guid& clsid, Ref<DispatchObject>& out) const;

private:
    struct Entry {
        std::u16string progId;
        Guid clsid;
        bool creatable = false;
        Factory factory;
    };
    const Entry* Find(const Guid& clsid) const;

    std::vector<Entry> m_entries;
};

}  // namespace plat::aut
