/*
 * Checks the life of a window from creation to its final message, along with its text, geometry,
 * visibility, enabling and place among other windows. Recording windows log what they receive, so
 * a test can compare the exact messages and their order with the window's state and with the Qt
 * widget behind it. Several tests destroy a window from inside its own handler. There the C++
 * object, the window handle and the widget end at different times: the handle first, then the
 * object's final message once the handler returns, and last the widget through Qt's deferred
 * deletion.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"

namespace plat {
namespace {

using test::RecordingWindow;

class WindowTest : public test::ActiveWindowTest {};

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    RecordingWindow w;
    const Hwnd hwnd = w.Create(Host(), {5, 6, 45, 36}, u"child", WS_CHILD | WS_VISIBLE, 0, 12);
    ASSERT_TRUE(hwnd);
    const std::vector<MsgId> want{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
    EXPECT_EQ(w.Ids(), want);
    // The rectangle 5, 6, 45, 36 is 40 wide and 30 high; WM_SIZE carries that size and WM_MOVE the
    // corner relative to the parent.
    EXPECT_EQ(w.Only(WM_SIZE)[0].lParam, MakeLParam(40, 30));
    EXPECT_EQ(w.Only(WM_MOVE)[0].lParam, MakeLParam(5, 6));
    EXPECT_EQ(w.Only(WM_SHOWWINDOW)[0].wParam, 1u);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), intptr_t(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetDlgCtrlID(hwnd), 12);
    EXPECT_EQ(GetWindowText(hwnd), u"child");
    EXPECT_EQ(GetParent(hwnd), Host());
    EXPECT_TRUE(IsChild(Host(), hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(WindowTest, CreateFailsWhenWmCreateSaysSo) {
    RecordingWindow w;
    w.handler = [](MsgId msg, WParam, LParam, LResult& result) {
        if (msg == WM_CREATE) {
            result = -1;
            return true;
        }
        return false;
    };
    // An answer of -1 to WM_CREATE makes Create return a null handle. The half-made window still
    // gets its destroy messages and one final message, and it drops out of the host's list of
    // children.
    EXPECT_FALSE(w.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD));
    EXPECT_EQ(w.Count(WM_DESTROY), 1u);
    EXPECT_EQ(w.Count(WM_NCDESTROY), 1u);
    EXPECT_EQ(w.finalMessages, 1);
    EXPECT_FALSE(w.IsWindow());
    EXPECT_EQ(GetWindow(Host(), GW_CHILD), Hwnd{});

    RecordingWindow orphan;
    EXPECT_FALSE(orphan.Create({}, {0, 0, 10, 10}, {}, WS_CHILD)) << "a child needs a parent";
    // A missing parent is found before any message is sent, so the object sees nothing at all,
    // unlike in the case above.
    EXPECT_TRUE(orphan.log.empty());
}

// Destroys itself from a handler, then keeps using its members, as controls do on WM_CLOSE.
class SelfDestroyingWindow : public RecordingWindow {
public:
    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override {
        // Called first so the message is logged; its return value is dropped because this class
        // decides the answer itself.
        RecordingWindow::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        if (msg != WM_USER) {
            return false;
        }
        // A QPointer turns null when its widget is deleted, so the test can see when that happens
        // without touching freed memory.
        widgetDuring = WidgetOf(hwnd);
        DestroyWindow(hwnd);
        steps.push_back("destroyed");
        widgetStillThere = !widgetDuring.isNull();
        // Uses the object after its window was destroyed. This works because the final message,
        // which may delete the object, is held back until the handler has returned.
        SetMsgHandled(true);
        steps.push_back("handler returns");
        result = 7;
        return true;
    }
    void OnFinalMessage(Hwnd hwnd) override {
        RecordingWindow::OnFinalMessage(hwnd);
        steps.push_back("final");
        // Nothing may touch a member after the delete, so this has to be the last step. With the
        // flag set, the object must have been made with new.
        if (deleteSelf) {
            delete this;
        }
    }
    std::vector<std::string> steps;
    QPointer<QWidget> widgetDuring;
    bool widgetStillThere = false;
    bool deleteSelf = false;
};

TEST_F(WindowTest, DestroyingFromItsOwnHandlerIsSafe) {
    SelfDestroyingWindow w;
    const Hwnd hwnd = w.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessage(hwnd, WM_USER), 7);
    const std::vector<std::string> want{"destroyed", "handler returns", "final"};
    EXPECT_EQ(w.steps, want) << "the final message waits for the handler";
    EXPECT_TRUE(w.widgetStillThere) << "the widget outlives the handler";
    EXPECT_FALSE(IsWindow(hwnd));
    // Qt holds deferred deletions until control returns to the event loop, so the test asks for
    // that event type by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.widgetDuring.isNull());
}

TEST_F(WindowTest, AnObjectMakesItsNextWindowWhileItsLastOneStillAnswers) {
    RecordingWindow w;
    const Hwnd first = w.Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(first);
    Hwnd second;
    w.handler = [&](MsgId msg, WParam, LParam, LResult& result) {
        if (msg != WM_USER) {
            return false;
        }
        // Destroys the first window and makes the second while the first one's message is still
        // being handled. The object must then belong to the second window, and ending the first
        // must not detach it.
        DestroyWindow(first);
        second = w.Create(Host(), {0, 0, 20, 20}, {}, WS_CHILD | WS_VISIBLE);
        result = 3;
        return true;
    };
    EXPECT_EQ(SendMessage(first, WM_USER), 3);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(w.IsWindow());
    EXPECT_EQ(w.GetHwnd(), second);
    // The first window's end was told once its message returned; the second lives on.
    EXPECT_EQ(w.finalMessages, 1);
    EXPECT_EQ(GetClientRect(second).Width(), 20);
    DestroyWindow(second);
    EXPECT_EQ(w.finalMessages, 2);
}

TEST_F(WindowTest, SelfOwnedWindowDeletesItselfAfterItsLastMessage) {
    auto* w = new SelfDestroyingWindow;
    w->deleteSelf = true;
    const Hwnd hwnd = w->Create(Host(), {0, 0, 10, 10}, {}, WS_CHILD);
    ASSERT_TRUE(hwnd);
    // Posted, so the object dies inside the queue's delivery; a use after free shows under ASan.
    PostMessage(hwnd, WM_USER);
    test::Drain();
    // Just the handle is checked here, because the object has deleted itself by now and the
    // pointer is dangling.
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, DestructionOrderOfChildrenAndOwnedWindows) {
    std::vector<std::string> order;
    // The name is copied into the handler, which outlives this call, while the list is shared by
    // reference. Returning false lets the normal handling go on.
    auto track = [&order](RecordingWindow& w, std::string name) {
        w.handler = [&order, name](MsgId msg, WParam, LParam, LResult&) {
            if (msg == WM_DESTROY) {
                order.push_back(name + " destroy");
            } else if (msg == WM_NCDESTROY) {
                order.push_back(name + " ncdestroy");
            }
            return false;
        };
    };
    RecordingWindow owner, child, grandchild, owned;
    track(owner, "owner");
    track(child, "child");
    track(grandchild, "grandchild");
    track(owned, "owned");
    const Hwnd hOwner = owner.Create({}, {10, 10, 110, 110}, {}, WS_POPUP);
    const Hwnd hChild = child.Create(hOwner, {0, 0, 50, 50}, {}, WS_CHILD);
    const Hwnd hGrand = grandchild.Create(hChild, {0, 0, 20, 20}, {}, WS_CHILD);
    const Hwnd hOwned = owned.Create(hOwner, {30, 30, 60, 60}, {}, WS_POPUP);
    ASSERT_TRUE(hOwner && hChild && hGrand && hOwned);
    EXPECT_EQ(GetParent(hOwned), hOwner);
    EXPECT_EQ(GetWindow(hOwned, GW_OWNER), hOwner);
    EXPECT_FALSE(IsChild(hOwner, hOwned));
    EXPECT_TRUE(IsChild(hOwner, hGrand));
    RecordingWindow popup;
    track(popup, "popup");
    // The owner asked for is a grandchild control, yet the popup ends up owned by the top-level
    // window above it, and so it dies with that window.
    const Hwnd hPopup = popup.Create(hGrand, {0, 0, 10, 10}, {}, WS_POPUP);
    EXPECT_EQ(GetWindow(hPopup, GW_OWNER), hOwner) << "a control passes ownership to its top-level window";

    ASSERT_TRUE(DestroyWindow(hOwner));
    // Owned windows go first, each one completely, in the order they were made. Then WM_DESTROY
    // runs from the owner down to the grandchild, and WM_NCDESTROY runs back up, so a parent
    // outlasts its children.
    const std::vector<std::string> want{
        "owned destroy", "owned ncdestroy",    "popup destroy",        "popup ncdestroy", "owner destroy",
        "child destroy", "grandchild destroy", "grandchild ncdestroy", "child ncdestroy", "owner ncdestroy"};
    EXPECT_EQ(order, want);
    for (Hwnd h : {hOwner, hChild, hGrand, hOwned, hPopup}) {
        EXPECT_FALSE(IsWindow(h));
    }
    EXPECT_FALSE(DestroyWindow(hOwner)) << "a second destroy finds no window";
}

TEST_F(WindowTest, ChildrenAreFoundByIdAndSiblingOrder) {
    RecordingWindow a, b, c;
    const Hwnd ha = a.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD, 0, 100);
    const Hwnd hb = b.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD, 0, 200);
    const Hwnd hc = c.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD, 0, 100);
    EXPECT_EQ(GetDlgItem(Host(), 100), ha) << "the first of two with one id";
    EXPECT_EQ(GetDlgItem(Host(), 200), hb);
    EXPECT_EQ(GetDlgItem(Host(), 300), Hwnd{});
    EXPECT_EQ(GetWindow(Host(), GW_CHILD), ha);
    EXPECT_EQ(GetWindow(ha, GW_HWNDNEXT), hb);
    EXPECT_EQ(GetWindow(hc, GW_HWNDPREV), hb);
    EXPECT_EQ(GetWindow(hc, GW_HWNDNEXT), Hwnd{});
    DestroyWindow(ha);
    // With the first holder of id 100 gone, the search finds the next sibling that has it.
    EXPECT_EQ(GetDlgItem(Host(), 100), hc);
    // Changing the stored id is enough for GetDlgItem to find the window under the new number.
    SetWindowLong(hb, GWL_ID, 300);
    EXPECT_EQ(GetDlgItem(Host(), 300), hb);
}

TEST_F(WindowTest, TextAndFontGoThroughMessages) {
    RecordingWindow w;
    const Hwnd hwnd = w.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD);
    const std::u16string text = u"G\u00f6teborg \U0001F600 log";
    EXPECT_TRUE(SetWindowText(hwnd, text));
    // The length counts UTF-16 units, so the emoji counts as two and the whole text as 15.
    EXPECT_EQ(GetWindowTextLength(hwnd), int32_t(text.size()));
    EXPECT_EQ(GetWindowText(hwnd), text);
    EXPECT_EQ(w.Count(WM_SETTEXT), 1u);

    // A short buffer gets a terminated prefix.
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // The buffer size includes the terminator: room for 4 units gives 3 characters and a zero.
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, 4, LParam(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"G\u00f6t");

    // A window that answers WM_GETTEXT itself is what GetWindowText reports.
    w.handler = [](MsgId msg, WParam size, LParam buf, LResult& result) {
        if (msg == WM_GETTEXTLENGTH) {
            result = 2;
            return true;
        }
        // Two letters and a terminator need three units, so a smaller buffer is left to the
        // default handling.
        if (msg == WM_GETTEXT && size >= 3) {
            auto* out = reinterpret_cast<char16_t*>(buf);
            out[0] = u'o';
            out[1] = u'k';
            out[2] = 0;
            result = 2;
            return true;
        }
        return false;
    };
    EXPECT_EQ(GetWindowText(hwnd), u"ok");
    w.handler = nullptr;

    // A made-up value will do, since the test just stores it and reads it back without drawing.
    const HFont font = HFont::FromValue(0x1234);
    SetFont(hwnd, font, false);
    EXPECT_EQ(GetFont(hwnd), font);

    SetWindowText(Host(), u"Vuna \u2013 host");
    EXPECT_EQ(WidgetOf(Host())->windowTitle(), QString::fromUtf16(u"Vuna \u2013 host"));
}

TEST_F(WindowTest, GeometryChangesReportOnlyWhatChanged) {
    RecordingWindow w;
    const Hwnd hwnd = w.Create(Host(), {10, 20, 110, 70}, {}, WS_CHILD | WS_VISIBLE);
    struct Case {
        Rect to;
        bool moved, sized;
    };
    // Each case starts where the one before it ended, so the order matters. The window begins at
    // 10, 20 with 100 by 50: the first case moves it, the second makes it 200 by 70, the third
    // does both, and the fourth repeats the third and must report nothing.
    const Case cases[] = {
        {{15, 25, 115, 75}, true, false},
        {{15, 25, 215, 95}, false, true},
        {{-5, -7, 45, 43}, true, true},
        {{-5, -7, 45, 43}, false, false},
    };
    for (const Case& c : cases) {
        w.log.clear();
        ASSERT_TRUE(MoveWindow(hwnd, c.to.left, c.to.top, c.to.Width(), c.to.Height(), true));
        EXPECT_EQ(w.Count(WM_MOVE), c.moved ? 1u : 0u);
        EXPECT_EQ(w.Count(WM_SIZE), c.sized ? 1u : 0u);
        EXPECT_EQ(w.Count(WM_NCCALCSIZE), c.sized ? 1u : 0u);
        if (c.moved) {
            EXPECT_EQ(UnpackPoint(w.Only(WM_MOVE)[0].lParam), c.to.TopLeft()) << "negative positions survive";
        }
        if (c.sized) {
            EXPECT_EQ(w.Only(WM_SIZE)[0].lParam, MakeLParam(c.to.Width(), c.to.Height()));
        }
        EXPECT_EQ(GetClientRect(hwnd), (Rect{0, 0, c.to.Width(), c.to.Height()}));
        // Child rectangles are relative to the host, so adding the host's origin gives the screen
        // rectangle.
        Rect screen = c.to;
        screen.Offset(kHostOrigin.x, kHostOrigin.y);
        EXPECT_EQ(GetWindowRect(hwnd), screen);
        EXPECT_EQ(WidgetOf(hwnd)->geometry(), QRect(c.to.left, c.to.top, c.to.Width(), c.to.Height()));
        EXPECT_EQ(SnapshotSurface(hwnd).size(), QSize(c.to.Width(), c.to.Height()));
    }
    // The last case left the window at -5, -7 in the host, hence those offsets.
    EXPECT_EQ(ClientToScreen(hwnd, {1, 2}), (Point{kHostOrigin.x - 5 + 1, kHostOrigin.y - 7 + 2}));
    EXPECT_EQ(ScreenToClient(hwnd, ClientToScreen(hwnd, {3, 4})), (Point{3, 4}));
}

TEST_F(WindowTest, ResizingTheWidgetReachesTheWindow) {
    RecordingWindow w;
    const Hwnd hwnd = w.Create({}, {100, 100, 200, 150}, {}, WS_POPUP);
    ASSERT_TRUE(test::ShowActive(hwnd));
    // Drops the messages from creating and showing, so that the single WM_SIZE below comes from
    // the widget's resize.
    w.log.clear();
    WidgetOf(hwnd)->resize(180, 90);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.Count(WM_SIZE), 1u);
    EXPECT_EQ(w.Only(WM_SIZE)[0].lParam, MakeLParam(180, 90));
    EXPECT_EQ(GetClientRect(hwnd), (Rect{0, 0, 180, 90}));
}

TEST_F(WindowTest, VisibilityAndEnabling) {
    RecordingWindow w;
    const Hwnd hwnd = w.Create(Host(), {0, 0, 5, 5}, {}, WS_CHILD);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // ShowWindow returns whether the window was visible before, so the first call gives false and
    // the second true.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNA));
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW)) << "already visible";
    EXPECT_EQ(w.Count(WM_SHOWWINDOW), 1u) << "only changes are reported";
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(WidgetOf(hwnd)->isVisible());

    ShowWindow(Host(), SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "a hidden parent hides its children";
    // The child's own style bit stays set while its parent is hidden; IsWindowVisible also looks
    // at the parents, which is why the two differ.
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);
    ShowWindow(Host(), SW_SHOW);

    // The result tells whether the window was disabled before the call, hence false, then true,
    // then true.
    EXPECT_FALSE(EnableWindow(hwnd, false));
    EXPECT_TRUE(EnableWindow(hwnd, false));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_FALSE(WidgetOf(hwnd)->isEnabled());
    EXPECT_TRUE(EnableWindow(hwnd, true));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    const auto enables = w.Only(WM_ENABLE);
    // Three calls give two messages, because disabling a window that is already disabled changes
    // nothing.
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, 0u);
    EXPECT_EQ(enables[1].wParam, 1u);
}

TEST_F(WindowTest, ClosingATopLevelWidgetAsksTheWindow) {
    RecordingWindow refuses;
    // Returning true claims WM_CLOSE, so the default answer does not run and the window stays.
    refuses.handler = [](MsgId msg, WParam, LParam, LResult&) { return msg == WM_CLOSE; };
    const Hwnd hwnd = refuses.Create({}, {0, 0, 50, 50}, {}, WS_POPUP | WS_VISIBLE);
    WidgetOf(hwnd)->close();
    EXPECT_EQ(refuses.Count(WM_CLOSE), 1u);
    EXPECT_TRUE(IsWindow(hwnd));
    refuses.handler = nullptr;
    // With the handler removed, the same request from the widget reaches the default answer.
    WidgetOf(hwnd)->close();
    EXPECT_FALSE(IsWindow(hwnd)) << "the default answer to WM_CLOSE destroys";
}

}  // namespace
}  // namespace plat
