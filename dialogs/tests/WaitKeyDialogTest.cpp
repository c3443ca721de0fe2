// The wait-key dialog run modally with the test clock and keys typed as a user types them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "TestHarness.h"
#include "dialogs/CWaitKeyDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Keys.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

using test::ModalScript;

// Checks that the wait dialog takes one key, looks up its command and starts it, or closes by
// itself when its countdown ends. Wire gives the dialog a look-up and a runner that both write to
// lists in the fixture, so a test sees what was asked and what was started. Keys are sent as Qt
// events to whatever has the focus, and time passes only when a step advances the test clock. Run
// plays these steps inside the modal loop and returns how the dialog ended.
struct Lookup {
    bool alt, ctrl, shift;
    uint32_t key;
    friend bool operator==(const Lookup&, const Lookup&) = default;
};

class WaitKeyDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // The key state is shared by the whole process, so a modifier left down by an earlier test
        // would otherwise count as held here.
        plat::ResetKeyState();
    }
    void TearDown() override {
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
    }
    // The bindings of these tests; every look-up and every started command is kept.
    void Wire(CWaitKeyDialog& dialog) {
        // The look-up is recorded before any binding is tried, so keys without a command appear in
        // the list too. An empty result means unbound.
        dialog.findKeyBinding = [this](bool alt, bool ctrl, bool shift, uint32_t key) -> std::u16string {
            lookups.push_back({alt, ctrl, shift, key});
            if (ctrl && shift && !alt && key == plat::VK_F5) return u"Macros.Test";
            if (ctrl && alt && key == 'K') return u"Macros.Both";
            if (!ctrl && !alt && !shift && key == plat::VK_RETURN) return u"Macros.Enter";
            if (!ctrl && !alt && !shift && key == 'K') return u"Macros.K";
            return u"";
        };
        dialog.runCommand = [this](const std::u16string& command) { ran.push_back(command); };
    }
    // A key as the window system gives it: press and release at the focused window, or at the
    // window of the toolkit's own that is modal now.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool release = true) {
        // A message box of the toolkit takes keys ahead of the layer's own dialogs, so it is asked
        // for first.
        QWidget* target = ModalScript::OwnModal();
        if (!target) {
            // A dialog of the layer: the key goes where its focus is.
            QWidget* w = plat::WidgetOf(plat::GetFocus());
            target = w && w->focusProxy() ? w->focusProxy() : w;
        }
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
        // Without the release the key stays down, which is how a chord is built up from several
        // calls.
        if (!release) return;
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &up);
    }
    // The bar shows the ticks that are left, so it is the countdown as the user sees it.
    static int32_t Position(const CWaitKeyDialog& dialog) {
        return int32_t(
            plat::SendDlgItemMessage(dialog.GetHwnd(), CWaitKeyDialog::kProgressId, plat::PBM_GETPOS));
    }

    std::vector<Lookup> lookups;
    std::vector<std::u16string> ran;
};

TEST_F(WaitKeyDialogTest, WithoutAKeyItCountsDownAndClosesByItselfStartingNothing) {
    CWaitKeyDialog dialog;
    Wire(dialog);
    std::vector<int32_t> positions;
    bool waiting = false;
    // The bar starts at 50; one tick makes it 49 and 48 more leave 1. The last step supplies the
    // fiftieth tick, which closes the dialog.
    const intptr_t result = ModalScript::Run(dialog, Host(),
                                             {[&] {
                                                  waiting = CWaitKeyDialog::Current() == &dialog;
                                                  positions.push_back(Position(dialog));
                                                  plat::test::Clock().Advance(CWaitKeyDialog::kTickMs);
                                                  positions.push_back(Position(dialog));
                                                  plat::test::Clock().Advance(48 * CWaitKeyDialog::kTickMs);
                                                  positions.push_back(Position(dialog));
                                              },
                                              [&] { plat::test::Clock().Advance(CWaitKeyDialog::kTickMs); }});
    // Running out of time gives the same result as Cancel, so only the empty lists show that
    // nothing was started.
    EXPECT_EQ(result, plat::IDCANCEL);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(positions, (std::vector<int32_t>{50, 49, 1}));
    EXPECT_TRUE(lookups.empty());
    EXPECT_TRUE(ran.empty());
    // The current dialog is known only during the wait and is forgotten once it has closed.
    EXPECT_EQ(CWaitKeyDialog::Current(), nullptr);
}

TEST_F(WaitKeyDialogTest, TheFirstKeyThatIsNoModifierAloneIsTakenWithItsModifiers) {
    using Press = std::function<void()>;
    struct Case {
        const char* name;
        std::vector<Press> keys;
        intptr_t result;  // kLeftOpen: still waiting when the keys are done
        std::vector<Lookup> lookups;
        std::vector<std::u16string> ran;
    };
    // A taken key ends the dialog with IDCANCEL whether or not it is bound, so the rows differ in
    // their look-ups and started commands. Escape closes without even a look-up, with or without
    // modifiers.
    const Case cases[] = {
        {"Escape starts nothing", {[] { Key(Qt::Key_Escape); }}, plat::IDCANCEL, {}, {}},
        {"Ctrl+Shift+Escape starts nothing",
         {[] { Key(Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier); }},
         plat::IDCANCEL,
         {},
         {}},
        {"modifiers alone go on waiting",
         {[] { Key(Qt::Key_Shift, Qt::ShiftModifier); }, [] { Key(Qt::Key_Control, Qt::ControlModifier); },
          [] { Key(Qt::Key_Alt, Qt::AltModifier); }},
         ModalScript::kLeftOpen,
         {},
         {}},
        {"Ctrl+Shift+F5, taken when F5 goes down",
         {[] { Key(Qt::Key_Control, Qt::ControlModifier, false); },
          [] { Key(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, false); },
          [] { Key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, false); }},
         plat::IDCANCEL,
         {{false, true, true, plat::VK_F5}},
         {u"Macros.Test"}},
        {"a letter with only Alt held is a system key, not taken",
         {[] { Key(Qt::Key_K, Qt::AltModifier); }},
         ModalScript::kLeftOpen,
         {},
         {}},
        {"Ctrl+Alt+K is taken with both flags",
         {[] { Key(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier); }},
         plat::IDCANCEL,
         {{true, true, false, 'K'}},
         {u"Macros.Both"}},
        {"an unbound key closes and starts nothing",
         {[] { Key(Qt::Key_J); }},
         plat::IDCANCEL,
         {{false, false, false, 'J'}},
         {}},
        // Enter at the focused Cancel button: the hook has it first, the button never.
        {"Enter is taken, not pressing Cancel",
         {[] { Key(Qt::Key_Return); }},
         plat::IDCANCEL,
         {{false, false, false, plat::VK_RETURN}},
         {u"Macros.Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed between the cases as well, because the F5 chord never releases its keys and the
        // next row would start with Ctrl and Shift held.
        plat::ResetKeyState();
        lookups.clear();
        ran.clear();
        CWaitKeyDialog dialog;
        Wire(dialog);
        std::vector<ModalScript::Step> steps(c.keys.begin(), c.keys.end());
        int32_t position = -1;
        bool cancelFocused = false;
        // Put in front of the keys, since the Enter row proves something only if Cancel has the
        // focus before the first key arrives.
        steps.insert(steps.begin(), [&] {
            cancelFocused = plat::GetFocus() == plat::GetDlgItem(dialog.GetHwnd(), plat::IDCANCEL);
        });
        // The countdown goes on after keys that were not taken.
        steps.push_back([&] {
            plat::test::Clock().Advance(CWaitKeyDialog::kTickMs);
            position = Position(dialog);
        });
        EXPECT_EQ(ModalScript::Run(dialog, Host(), steps), c.result);
        EXPECT_TRUE(cancelFocused);
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(ran, c.ran);
        // Only a dialog still waiting has a bar to read. One tick has passed, so it stands at 49,
        // which shows that ignored keys neither stop nor restart the countdown.
        if (c.result == ModalScript::kLeftOpen) {
            EXPECT_EQ(position, CWaitKeyDialog::kTicks - 1);
        }
        EXPECT_EQ(CWaitKeyDialog::Current(), nullptr);
    }
}

// The macro runs while the dialog still stands; one that shows a message box must neither lose
// its keys to the dialog (a second macro) nor see the countdown close the dialog again.
TEST_F(WaitKeyDialogTest, AMacroThatPumpsMessagesRunsExactlyOnce) {
    CWaitKeyDialog dialog;
    Wire(dialog);
    int32_t answer = 0;
    // Replaces the runner from Wire but keeps its look-up. The message box runs its own message
    // loop, so the remaining steps are played while this call has not yet returned.
    dialog.runCommand = [&](const std::u16string& command) {
        ran.push_back(command);
        answer = plat::MessageBox(dialog.GetHwnd(), u"Macro running", u"Macro", plat::MB_OKCANCEL);
    };
    bool boxShown = false;
    const intptr_t result = ModalScript::Run(
        dialog, Host(),
        {[] { Key(Qt::Key_K); },
         [&] {
             // Makes sure the box is really up; otherwise the second K would go to the wait dialog
             // and prove nothing.
             boxShown = ModalScript::OwnModal() != nullptr;
             Key(Qt::Key_K);
         },
         [] { plat::test::Clock().Advance(100 * CWaitKeyDialog::kTickMs); }, [] { Key(Qt::Key_Escape); }});
    // By then 100 ticks have passed, twice the full countdown, and Escape has closed the box. The
    // wait dialog must end once, with the single result below.
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(result, plat::IDCANCEL);
    // The second K went to the box, so the bound command appears once and not twice.
    EXPECT_EQ(ran, std::vector<std::u16string>{u"Macros.K"});
    EXPECT_EQ(answer, plat::IDCANCEL) << "the box had its own keys";
}

}  // namespace
}  // namespace vuna
