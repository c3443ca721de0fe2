#pragma once

#include <utility>

#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace plat {

// One run of a cracked message map. The handled flag is set before every handler; a handler that
// clears it lets the message go on to the later entries and then, unanswered, to the next map or
// DefWindowProc. The flag is saved when the map starts and put back when it ends, so a nested
// SendMessage from inside a handler leaves the outer handler's flag as it was.
//
//   bool ProcessWindowMessage(Hwnd h, MsgId m, WParam w, LParam l, LResult& r, uint32_t id) override {
//       MessageMap map(*this, m, w, l, r, id);
//       return map.On(WM_SIZE, [&] { OnSize(); return 0; })
//           || map.Chain([&] { return Base::ProcessWindowMessage(h, m, w, l, r, id); });
//   }
class MessageMap {
public:
    MessageMap(Window& window, MsgId msg, WParam wParam, LParam lParam, LResult& result, uint32_t mapId = 0)
        : m_window(window),
          m_msg(msg),
          m_wParam(wParam),
          m_lParam(lParam),
          m_result(result),
          m_mapId(mapId),
          m_saved(window.IsMsgHandled()) {}
    ~MessageMap() { m_window.SetMsgHandled(m_saved); }
    MessageMap(const MessageMap&) = delete;
    MessageMap& operator=(const MessageMap&) = delete;

    MsgId Msg() const { return m_msg; }
    WParam WParamValue() const { return m_wParam; }
    LParam LParamValue() const { return m_lParam; }

    // handler() returns the message result.
    template <class Handler>
    bool On(MsgId msg, Handler&& handler) {
        if (m_mapId != 0 || m_msg != msg) {
            return false;
        }
        return Run(std::forward<Handler>(handler));
    }
    // WM_COMMAND with this notification code (high word of wParam).
    template <class Handler>
    bool OnCommandCode(uint16_t code, Handler&& handler) {
        if (m_mapId != 0 || m_msg != WM_COMMAND || HiWord(m_wParam) != code) {
            return false;
        }
        return Run(std::forward<Handler>(handler));
    }
    // WM_COMMAND from this control or menu id (low word of wParam).
    template <class Handler>
    bool OnCommandId(uint16_t id, Handler&& handler) {
        if (m_mapId != 0 || m_msg != WM_COMMAND || LoWord(m_wParam) != id) {
            return false;
        }
        return Run(std::forward<Handler>(handler));
    }
    // WM_NOTIFY with this code; handler(const NotifyHeader&) returns the result.
    template <class Handler>
    bool OnNotifyCode(int32_t code, Handler&& handler) {
        if (m_mapId != 0 || m_msg != WM_NOTIFY || m_lParam == 0) {
            return false;
        }
        const auto& header = *reinterpret_cast<const NotifyHeader*>(m_lParam);
        if (header.code != code) {
            return false;
        }
        return Run([&] { return handler(header); });
    }
    // Hands the message to another map (a base class's or a mixin's) that returns handled; that map
    // keeps its own frame of the flag.
    template <class OtherMap>
    bool Chain(OtherMap&& other) {
        return other();
    }

private:
    template <class Handler>
    bool Run(Handler&& handler) {
        m_window.SetMsgHandled(true);
        m_result = LResult(handler());
        return m_window.IsMsgHandled();
    }

    Window& m_window;
    MsgId m_msg;
    WParam m_wParam;
    LParam m_lParam;
    LResult& m_result;
    uint32_t m_mapId;
    bool m_saved;
};

}  // namespace plat
