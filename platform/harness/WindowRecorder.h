/*
 * Records a window's messages in order of arrival, so that a test can count or pick them out by id
 * afterwards, and passes each on to an optional handler.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/windows/Window.h"

namespace vuna::test {

// A window that logs the messages it gets and lets a test answer any of them.
class WindowRecorder : public plat::Window {
public:
    struct Entry {
        plat::MsgId msg;
        plat::WParam wParam;
        plat::LParam lParam;
    };
    using Handler = std::function<bool(plat::MsgId, plat::WParam, plat::LParam, plat::LResult&)>;

    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        // Logged before the handler runs, so answered messages are recorded too, and messages sent
        // from inside the handler come after the one that caused them.
        log.push_back({msg, wParam, lParam});
        // Without a handler this returns false and leaves result alone.
        return handler && handler(msg, wParam, lParam, result);
    }

    size_t Count(plat::MsgId msg) const {
        return size_t(std::count_if(log.begin(), log.end(), [msg](const Entry& e) { return e.msg == msg; }));
    }
    std::vector<Entry> Only(plat::MsgId msg) const {
        std::vector<Entry> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [msg](const Entry& e) { return e.msg == msg; });
        return out;
    }

    std::vector<Entry> log;
    Handler handler;
};

}  // namespace vuna::test
