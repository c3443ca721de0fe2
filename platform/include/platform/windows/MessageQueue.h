#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// Delivers a message now, on the calling (user-interface) thread, and returns the window's answer.
// Sends nest: a handler may send to any window, its own included. 0 for a null or stale handle,
// and from any other thread, which reaches windows by posting only.
LResult SendMessage(Hwnd hwnd, MsgId msg, WParam wParam = 0, LParam lParam = 0);

// A send from another thread is a programming error: such a thread must post. Debug builds report
// it to this hook, which by default names the message on stderr and aborts; tests put their own in
// place, null restores the default. Release builds only answer 0.
using WrongThreadSendHook = std::function<void(Hwnd hwnd, MsgId msg)>;
void SetWrongThreadSendHook(WrongThreadSendHook hook);

// Sends a message whose lParam is the record's address: the receiver reads it or fills it in
// before this returns.
template <typename T>
LResult SendRecord(Hwnd hwnd, MsgId msg, WParam wParam, T& record) {
    return SendMessage(hwnd, msg, wParam, PackPointer(&record));
}

// Queues a message from any thread. The event loop of the user-interface thread delivers queued
// messages in the order they were posted; one whose window is gone by then is dropped. False only
// for a null handle.
bool PostMessage(Hwnd hwnd, MsgId msg, WParam wParam = 0, LParam lParam = 0);

// The process-wide id of a "Class::Event" name: the same name (ASCII case ignored) gives the same
// id on every thread, ids count from 0xC000. 0 for an empty name or when the range is used up.
MsgId RegisterWindowMessage(std::u16string_view name);

// The user-interface thread's queue. The Qt event loop drives it; code that waits in a local loop
// and tests call ProcessPending to run it to idle.
class MessageQueue {
public:
    // Delivers the posted messages, then WM_PAINT to every window with an invalid area, again and
    // again until neither is left (messages posted or areas invalidated meanwhile included).
    // Returns the number of messages delivered.
    static size_t ProcessPending();

    // Whether the calling thread is the one that owns the windows (the first to use the layer).
    static bool IsUiThread();
};

}  // namespace plat
