#include "platform/windows/PostedRecord.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "QueueInternal.h"
#include "platform/windows/MessageQueue.h"

namespace plat {

namespace {

struct Kept {
    Hwnd hwnd;
    MsgId msg = 0;
    std::unique_ptr<void, void (*)(void*)> record{nullptr, nullptr};
};

class RecordTable {
public:
    static RecordTable& Instance() {
        static RecordTable table;
        return table;
    }

    // A ticket rather than the address: a record freed by its handler and a new one at the same
    // address must not be taken for each other.
    LParam Keep(Kept kept) {
        std::lock_guard lock(m_mutex);
        const LParam ticket = m_nextTicket++;
        m_kept.emplace(ticket, std::move(kept));
        m_count.store(m_kept.size());
        return ticket;
    }
    // Hands the record back without deleting it.
    void* Release(Hwnd hwnd, MsgId msg, LParam lParam) {
        std::unique_ptr<void, void (*)(void*)> owned = Extract(hwnd, msg, lParam);
        return owned.release();
    }
    std::unique_ptr<void, void (*)(void*)> Extract(Hwnd hwnd, MsgId msg, LParam lParam) {
        if (m_count.load() == 0) {
            return {nullptr, nullptr};
        }
        std::lock_guard lock(m_mutex);
        const auto it = m_kept.find(lParam);
        if (it == m_kept.end() || it->second.hwnd != hwnd || it->second.msg != msg) {
            return {nullptr, nullptr};
        }
        std::unique_ptr<void, void (*)(void*)> owned = std::move(it->second.record);
        m_kept.erase(it);
        m_count.store(m_kept.size());
        return owned;
    }
    size_t Size() {
        std::lock_guard lock(m_mutex);
        return m_kept.size();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<LParam, Kept> m_kept;
    LParam m_nextTicket = 1;
    std::atomic<size_t> m_count{0};
};

}  // namespace

namespace detail {

void PostedMessageDone(Hwnd hwnd, MsgId msg, LParam lParam) {
    // Deleted outside the table's lock: a record's destructor may post again.
    RecordTable::Instance().Extract(hwnd, msg, lParam).reset();
}

}  // namespace detail

bool PostedRecord::PostErased(Hwnd hwnd, MsgId msg, WParam wParam, void* record, Deleter deleter) {
    if (!hwnd || !record) {
        deleter(record);
        return false;
    }
    const LParam ticket = RecordTable::Instance().Keep(Kept{hwnd, msg, {record, deleter}});
    if (!PostMessage(hwnd, msg, wParam, ticket)) {
        detail::PostedMessageDone(hwnd, msg, ticket);
        return false;
    }
    return true;
}

void* PostedRecord::TakeErased(Hwnd hwnd, MsgId msg, LParam lParam) {
    return RecordTable::Instance().Release(hwnd, msg, lParam);
}

size_t PostedRecord::Pending() { return RecordTable::Instance().Size(); }

}  // namespace plat
