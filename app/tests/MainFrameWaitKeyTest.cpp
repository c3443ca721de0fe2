// "Start from keyboard input..." as a user reaches it: the key M, then the key of a macro, typed
// into the wait-key dialog.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/KeyBindings.h"
#include "app/MacroRuntime.h"
#include "dialogs/CWaitKeyDialog.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/Window.h"

namespace vuna::test {
namespace {

// The event goes to the focus proxy where the focused widget has one, since sendEvent delivers to
// exactly the object it is given. It is synchronous: the release is sent only after the press has
// been handled, including a dialog that the press opens and runs.
void SendKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* w = plat::WidgetOf(plat::GetFocus());
    ASSERT_TRUE(w);
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

class MainFrameWaitKeyTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // Records macro names instead of running them. The lambda captures this, so TearDown
        // replaces it before the fixture is gone.
        MacroRuntime::SetRunner([this](const std::u16string& name) { ran.push_back(name); });
        ClearKeyBindings();
        // The runner gets the name without its "Macros." prefix: this binding is expected to
        // report "Test".
        BindKey(u"Macros.Test", u"Ctrl-Shift-F5");
        BindKey(u"Macros.One", u"NUM_1");
        BindKey(u"View.Refresh", u"F6");
    }
    void TearDown() override {
        ClearKeyBindings();
        MacroRuntime::SetRunner({});
        plat::ResetKeyState();
        MainFrameFixture::TearDown();
    }
    // M at the frame, then the key once the dialog waits; a dialog still waiting afterwards is
    // cancelled (and reported).
    void StartFromKey(const std::function<void()>& key) {
        bool typed = false;
        stillWaiting = false;
        // An interval of 0 makes the timer fire on each pass of the event loop, so it also ticks
        // in the loop that the dialog runs inside SendKey below.
        QTimer script;
        QObject::connect(&script, &QTimer::timeout, [&] {
            CWaitKeyDialog* dialog = CWaitKeyDialog::Current();
            if (!dialog || !plat::IsWindowVisible(dialog->GetHwnd())) return;
            if (!typed) {
                // Set before the key is typed: if handling the key runs the event loop, a nested
                // tick must not type it again.
                typed = true;
                key();
                return;
            }
            // A later tick that still finds the dialog means the key did not close it. Cancelling
            // ends the dialog's loop, without which SendKey would not return.
            stillWaiting = true;
            plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        });
        script.start(0);
        plat::SetFocus(m_frame->GetHwnd());
        SendKey(Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
        EXPECT_TRUE(typed) << "M showed the dialog";
        EXPECT_EQ(CWaitKeyDialog::Current(), nullptr);
        EXPECT_TRUE(plat::IsWindowEnabled(m_frame->GetHwnd()));
    }

    std::vector<std::u16string> ran;
    bool stillWaiting = false;
};

TEST_F(MainFrameWaitKeyTest, TheKeyOfAMacroRunsItAndOtherKeysRunNothing) {
    Start();
    struct Case {
        const char* name;
        std::function<void()> key;
        std::vector<std::u16string> ran;
    };
    // "NUM_1" has to match the digit of the main row as well as the keypad's. F6 is bound, but not
    // to a macro, so it runs nothing, just like the unbound J.
    const Case cases[] = {
        {"Ctrl+Shift+F5", [] { SendKey(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier); }, {u"Test"}},
        {"the digit 1", [] { SendKey(Qt::Key_1, Qt::NoModifier, QStringLiteral("1")); }, {u"One"}},
        {"the keypad 1", [] { SendKey(Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1")); }, {u"One"}},
        {"a key of an ordinary command", [] { SendKey(Qt::Key_F6); }, {}},
        {"an unbound key", [] { SendKey(Qt::Key_J, Qt::NoModifier, QStringLiteral("j")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        plat::ResetKeyState();
        StartFromKey(c.key);
        // Keys that run nothing must close the dialog too, hence this check in every case.
        EXPECT_FALSE(stillWaiting) << "the key closed the dialog";
        EXPECT_EQ(ran, c.ran);
    }
}

}  // namespace
}  // namespace vuna::test
