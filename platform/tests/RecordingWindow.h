#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/windows/Window.h"

namespace plat::test {

// A window that logs every message it receives and lets a test answer any of them.
class RecordingWindow : public Window {
public:
    struct Entry {
        MsgId msg;
        WParam wParam;
        LParam lParam;
    };
    // Returns true when it answered the message (result set).
    using Handler = std::function<bool(MsgId, WParam, LParam, LResult&)>;

    bool ProcessWindowMessage(Hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t) override {
        log.push_back({msg, wParam, lParam});
        return handler && handler(msg, wParam, lParam, result);
    }
    void OnFinalMessage(Hwnd) override { ++finalMessages; }

    size_t Count(MsgId msg) const {
        return size_t(std::count_if(log.begin(), log.end(), [msg](const Entry& e) { return e.msg == msg; }));
    }
    std::vector<Entry> Only(MsgId msg) const {
        std::vector<Entry> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [msg](const Entry& e) { return e.msg == msg; });
        return out;
    }
    std::vector<MsgId> Ids() const {
        std::vector<MsgId> out;
        for (const Entry& e : log) {
            out.push_back(e.msg);
        }
        return out;
    }

    std::vector<Entry> log;
    Handler handler;
    int finalMessages = 0;
};

}  // namespace plat::test
