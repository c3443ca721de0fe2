#pragma once

#include <memory>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// Records that travel with a posted message (lParam is the record's ticket, never reused). The layer keeps
// them until the message was handled: a record its handler did not take is freed then, and so is
// one whose window was destroyed before delivery. Any thread may post; take on the UI thread.
class PostedRecord {
public:
    template <typename T>
    static bool Post(Hwnd hwnd, MsgId msg, WParam wParam, std::unique_ptr<T> record) {
        T* raw = record.release();
        return PostErased(hwnd, msg, wParam, raw, [](void* p) { delete static_cast<T*>(p); });
    }

    // Ownership passes to the handler; null when lParam carries no record of this message.
    template <typename T>
    static std::unique_ptr<T> Take(Hwnd hwnd, MsgId msg, LParam lParam) {
        return std::unique_ptr<T>(static_cast<T*>(TakeErased(hwnd, msg, lParam)));
    }

    // Records still kept (posted, not yet handled).
    static size_t Pending();

private:
    using Deleter = void (*)(void*);
    static bool PostErased(Hwnd hwnd, MsgId msg, WParam wParam, void* record, Deleter deleter);
    static void* TakeErased(Hwnd hwnd, MsgId msg, LParam lParam);
};

}  // namespace plat
