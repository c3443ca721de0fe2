/*
 * Checks the path of a message through chained message maps. A send enters OuterWindow's map,
 * whose entries are tried in order until one keeps the message; a handler that calls
 * SetMsgHandled(false) gives it away and the search goes on, through Chain into InnerWindow's map
 * and at last to DefWindowProc. Handlers and the default procedure write into one trace, so the
 * tests can compare both the path and the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHarness.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Styles.h"

namespace plat {
namespace {

constexpr MsgId kOuterOnly = WM_USER + 1;
constexpr MsgId kPassedToInner = WM_USER + 2;
constexpr MsgId kPassedToDefault = WM_USER + 3;
constexpr MsgId kNest = WM_USER + 4;
constexpr MsgId kNotify = WM_NOTIFY;

// Base map of the chain, as a control class would have.
class InnerWindow : public Window {
public:
    bool ProcessWindowMessage(Hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override {
        MessageMap map(*this, msg, wParam, lParam, result, mapId);
        // The entries are joined by ||, so the first one that keeps the message stops the search,
        // and the order of the lines decides who sees it first.
        return map.On(kOuterOnly, [&] { return Trace("inner", 1); }) ||
               map.On(kPassedToInner, [&] { return Trace("inner", 2); }) ||
               map.OnNotifyCode(
                   -1505, [&](const NotifyHeader& h) { return Trace("inner notify", LResult(h.idFrom)); });
    }
    LResult DefWindowProc(MsgId msg, WParam wParam, LParam lParam) override {
        // Relies on the three ids being consecutive. kNest lies outside the range, so nested
        // messages given away leave no entry in the trace.
        if (msg >= kOuterOnly && msg <= kPassedToDefault) {
            Trace("default", 0);
        }
        return Window::DefWindowProc(msg, wParam, lParam);
    }

    // Returns the result it is given, so an entry can log and answer in one expression.
    LResult Trace(const char* who, LResult result) {
        trace.push_back(who);
        return result;
    }
    std::vector<std::string> trace;
};

// Derived map that chains to the base one after its own entries.
class OuterWindow : public InnerWindow {
public:
    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override {
        MessageMap map(*this, msg, wParam, lParam, result, mapId);
        return map.On(kOuterOnly, [&] { return Trace("outer", 10); }) ||
               map.On(kPassedToInner, [&] { return Pass("outer", 20); }) ||
               map.On(kPassedToDefault, [&] { return Pass("outer", 30); }) ||
               map.On(kPassedToDefault, [&] { return Pass("outer later entry", 31); }) ||
               map.On(kNest, [&] { return Nest(hwnd, wParam); }) || map.Chain([&] {
                   return InnerWindow::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
               });
    }

    LResult Pass(const char* who, LResult result) {
        SetMsgHandled(false);
        return Trace(who, result);
    }

    // Odd depths give the message away, even ones keep it; each level checks that the deeper ones
    // left its own flag alone.
    LResult Nest(Hwnd hwnd, WParam depth) {
        // Depth 50 keeps its message, depth 49 gives it away, and so on down to depth 0, which
        // keeps it.
        const bool keep = depth % 2 == 0;
        SetMsgHandled(keep);
        if (depth < 50) {
            // Stored after the send returns, so the deepest answer comes first in the list.
            nestedResults.push_back(SendMessage(hwnd, kNest, depth + 1));
        }
        // By now the deeper levels have set the flag to both values; it must read as this level
        // left it.
        if (IsMsgHandled() != keep) {
            ++flagsLost;
        }
        // Counts only where the message is kept: depth 49 returns 1049 here, but the sender gets
        // the default procedure's 0.
        return LResult(depth) + 1000;
    }
    std::vector<LResult> nestedResults;
    int flagsLost = 0;
};

class MessageMapTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(m_window.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD));
        // Drops whatever creating the window has logged.
        m_window.trace.clear();
    }
    OuterWindow m_window;
};

TEST_F(MessageMapTest, ChainedMapsPassOnOnlyWhatAHandlerGaveAway) {
    struct Case {
        MsgId msg;
        std::vector<std::string> trace;
        LResult result;
    };
    const Case cases[] = {
        {kOuterOnly, {"outer"}, 10},
        {kPassedToInner, {"outer", "inner"}, 2},
        // The same map's later entry still sees it; given away again, the default procedure answers.
        {kPassedToDefault, {"outer", "outer later entry", "default"}, 0},
    };
    for (const Case& c : cases) {
        m_window.trace.clear();
        EXPECT_EQ(SendMessage(m_window.GetHwnd(), c.msg), c.result) << c.msg;
        EXPECT_EQ(m_window.trace, c.trace) << c.msg;
    }
}

TEST_F(MessageMapTest, NotifyEntriesMatchTheHeaderCode) {
    NotifyHeader header{m_window.GetHwnd(), 77, -1505};
    EXPECT_EQ(SendMessage(m_window.GetHwnd(), kNotify, 0, LParam(&header)), 77);
    // No entry has this code, so the answer is 0. The trace is not cleared in between and must
    // still hold only the first send's entry.
    header.code = -1504;
    EXPECT_EQ(SendMessage(m_window.GetHwnd(), kNotify, 0, LParam(&header)), 0);
    EXPECT_EQ(m_window.trace, std::vector<std::string>{"inner notify"});
}

TEST_F(MessageMapTest, HandledFlagSurvivesNestedSends) {
    // A value the map must put back when the outermost send returns.
    m_window.SetMsgHandled(false);
    EXPECT_EQ(SendMessage(m_window.GetHwnd(), kNest, 0), 1000);
    // Depth 0 kept its message, which set the flag to true during the send, yet the caller finds
    // its own false again.
    EXPECT_FALSE(m_window.IsMsgHandled());
    EXPECT_EQ(m_window.flagsLost, 0);

    // Innermost first: depth 50 keeps its message, 49 gives it away (to the default, answer 0).
    ASSERT_EQ(m_window.nestedResults.size(), 50u);
    for (size_t i = 0; i < 50; ++i) {
        // Index 0 is depth 50 with answer 1050, index 1 is depth 49 with 0, index 49 is depth 1.
        // Depth 0 is missing here, as its answer went to the test itself.
        const WParam depth = 50 - i;
        EXPECT_EQ(m_window.nestedResults[i], depth % 2 == 0 ? LResult(depth) + 1000 : 0) << depth;
    }
}

TEST_F(MessageMapTest, AlternateMapIdsMatchNothing) {
    LResult result = -5;
    // Called directly, to pass a map id of 1. Under id 0 this message has an entry in both maps;
    // here neither may run or touch the result, and the outer map passes the same id on when it
    // chains.
    EXPECT_FALSE(m_window.ProcessWindowMessage(m_window.GetHwnd(), kOuterOnly, 0, 0, result, 1));
    EXPECT_EQ(result, -5);
    EXPECT_TRUE(m_window.trace.empty());
}

}  // namespace
}  // namespace plat
