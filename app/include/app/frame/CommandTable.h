#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NotifyHeader.h"
#include "platform/Window.h"

namespace vuna {

// What an entry of a message table matches.
enum class MapMatch : uint8_t {
    Message,     // the window message first
    Registered,  // the registered message named name
    Command,     // WM_COMMAND with an id from first to last
    CommandSet,  // WM_COMMAND with an id of ids
    Notify,      // WM_NOTIFY with a code from first to last
    NotifyFrom,  // WM_NOTIFY with the code first from the control of id last
    Any,         // every message: a chained map
};

// Classic: the handler gets a flag of its own to clear. Cracked: the window's handled member,
// which nested dispatch saves and restores.
enum class MapFlag : uint8_t { Classic, Cracked };

struct MapCall {
    plat::MsgId msg = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
    // Classic entries: clear to let the next entry run.
    bool handled = true;
    uint32_t CommandId() const { return plat::LoWord(wParam); }
};

// One entry: what it matches and the member that handles it. An entry without a handler stands
// for a handler still to come and lets the message go on.
template <class Owner>
struct MapEntry {
    MapMatch match = MapMatch::Message;
    MapFlag flag = MapFlag::Classic;
    int64_t first = 0;
    int64_t last = 0;
    const char16_t* name = nullptr;
    std::span<const uint16_t> ids{};
    plat::LResult (Owner::*handler)(MapCall&) = nullptr;
    const char* handlerName = "";
};

// A table with its registered names resolved once. Walk runs the entries in order; the first
// entry that matches and stays handled ends the walk.
template <class Owner>
class MessageTable {
public:
    explicit MessageTable(std::span<const MapEntry<Owner>> entries) : m_entries(entries) {
        for (const MapEntry<Owner>& entry : entries)
            m_registered.push_back(entry.match == MapMatch::Registered
                                       ? plat::RegisterWindowMessage(entry.name)
                                       : plat::MsgId(0));
    }

    std::span<const MapEntry<Owner>> Entries() const { return m_entries; }

    bool Matches(size_t index, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) const {
        const MapEntry<Owner>& entry = m_entries[index];
        switch (entry.match) {
            case MapMatch::Message:
                return msg == plat::MsgId(entry.first);
            case MapMatch::Registered:
                return msg == m_registered[index];
            case MapMatch::Command: {
                const int64_t id = plat::LoWord(wParam);
                return msg == plat::WM_COMMAND && id >= entry.first && id <= entry.last;
            }
            case MapMatch::CommandSet:
                if (msg != plat::WM_COMMAND) return false;
                for (uint16_t id : entry.ids)
                    if (id == plat::LoWord(wParam)) return true;
                return false;
            case MapMatch::Notify:
            case MapMatch::NotifyFrom: {
                if (msg != plat::WM_NOTIFY || lParam == 0) return false;
                const auto& header = *reinterpret_cast<const plat::NotifyHeader*>(lParam);
                if (entry.match == MapMatch::NotifyFrom)
                    return header.code == entry.first && int64_t(header.idFrom) == entry.last;
                return header.code >= entry.first && header.code <= entry.last;
            }
            case MapMatch::Any:
                return true;
        }
        return false;
    }

    // The entries that match, in order, whether or not they have a handler.
    std::vector<size_t> Candidates(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) const {
        std::vector<size_t> found;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (Matches(i, msg, wParam, lParam)) found.push_back(i);
        return found;
    }

    // The window's handled member is put back afterwards, so that a handler that sends the window
    // another message finds its own flag as it left it.
    bool Walk(Owner& owner, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
              plat::LResult& result) const {
        const bool saved = owner.IsMsgHandled();
        const bool consumed = WalkEntries(owner, msg, wParam, lParam, result);
        owner.SetMsgHandled(saved);
        return consumed;
    }

private:
    bool WalkEntries(Owner& owner, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                     plat::LResult& result) const {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const MapEntry<Owner>& entry = m_entries[i];
            if (!entry.handler || !Matches(i, msg, wParam, lParam)) continue;
            MapCall call{msg, wParam, lParam, true};
            if (entry.flag == MapFlag::Cracked) {
                owner.SetMsgHandled(true);
                const plat::LResult answer = (owner.*entry.handler)(call);
                if (owner.IsMsgHandled()) {
                    result = answer;
                    return true;
                }
            } else {
                const plat::LResult answer = (owner.*entry.handler)(call);
                if (call.handled) {
                    result = answer;
                    return true;
                }
            }
        }
        return false;
    }

    std::span<const MapEntry<Owner>> m_entries;
    std::vector<plat::MsgId> m_registered;
};

}  // namespace vuna
