// The dialog a macro asks the user through, run modally and answered as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <string>

#include "ModalScript.h"
#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CUserInputDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

using test::ModalScript;

// Runs the input dialog in its real modal loop and answers it from scripted steps. Each test hands
// Run a list of steps that act while the dialog is up; the last one normally ends it, and Run
// returns the code it closed with. Whatever needs the window is read inside a step, while the
// entered text is checked on the dialog object afterwards. The configuration root is registered
// for each test, and the placement test depends on it lasting over two dialogs.
class UserInputDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
    }
    // Withdraws the global root while the object in this fixture is still alive.
    void TearDown() override {
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    static plat::Hwnd Input(const plat::Dialog& dialog) {
        return plat::GetDlgItem(dialog.GetHwnd(), CUserInputDialog::kInputId);
    }
    // Sends real Qt key events rather than a command, so the dialog's own key handling decides
    // what happens. A widget with a focus proxy leaves its input to that proxy, so the events go
    // there.
    static void Press(plat::Hwnd target, Qt::Key key, const QString& text) {
        QWidget* w = plat::WidgetOf(target);
        ASSERT_TRUE(w);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w->focusProxy() ? w->focusProxy() : w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w->focusProxy() ? w->focusProxy() : w, &release);
    }
    // The id alone is a complete command: the notification code in the upper half is 0, a plain
    // click.
    static void Click(const plat::Dialog& dialog, int32_t id) {
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(id), 0);
    }

    CIAppConfig root;
};

TEST_F(UserInputDialogTest, CaptionBoxAndTheTextEachButtonLeaves) {
    struct Case {
        const char16_t* title;
        const char16_t* preset;
        const char16_t* typed;  // null: left as it is
        int32_t button;
        const char16_t* caption;
        const char16_t* text;
    };
    // An empty title falls back to the standard caption, while an empty preset just leaves the box
    // empty.
    const Case cases[] = {
        {u"", u"", nullptr, plat::IDOK, u"Please enter input (macro query):", u""},
        {u"Host name", u"alpha", nullptr, plat::IDOK, u"Host name", u"alpha"},
        {u"Host name", u"alpha", u"beta", plat::IDOK, u"Host name", u"beta"},
        // The dialog keeps what the box held on Cancel too; the frame is the one that drops it.
        {u"Host name", u"alpha", u"beta", plat::IDCANCEL, u"Host name", u"beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Orvik::toUtf8(c.title)) + "/" + std::to_string(c.button));
        CUserInputDialog dialog(c.title, c.preset);
        dialog.mainWindow = Host();
        std::u16string caption, shown;
        // Caption and preset are read in the first step, since the window exists only while Run is
        // going on; the second step closes it.
        const intptr_t result = ModalScript::Run(dialog, Host(),
                                                 {[&] {
                                                      caption = plat::GetWindowText(dialog.GetHwnd());
                                                      shown = plat::GetWindowText(Input(dialog));
                                                      if (c.typed)
                                                          plat::SetWindowText(Input(dialog), c.typed);
                                                  },
                                                  [&] { Click(dialog, c.button); }});
        EXPECT_EQ(result, c.button);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(shown, c.preset);
        // Read after the window has gone, so the dialog must have copied the box into text on its
        // way out.
        EXPECT_EQ(dialog.text, c.text);
    }
}

TEST_F(UserInputDialogTest, ALineBreakStaysInTheTextWhileEnterPressesOk) {
    CUserInputDialog dialog(u"Lines", u"first\r\nsecond");
    dialog.mainWindow = Host();
    bool focused = false;
    const intptr_t result = ModalScript::Run(dialog, Host(), {[&] {
                                                 // Enter only tests the edit if the edit has the
                                                 // focus. That is recorded here and checked after the
                                                 // run.
                                                 plat::SetFocus(Input(dialog));
                                                 focused = plat::GetFocus() == Input(dialog);
                                                 Press(Input(dialog), Qt::Key_Return, QStringLiteral("\r"));
                                             }});
    EXPECT_TRUE(focused);
    // Had the edit taken the key, the dialog would have stayed open and the text would have a
    // further line break.
    EXPECT_EQ(result, plat::IDOK) << "Enter is the default button's, not a new line";
    // The layer's multi-line edit gives its line breaks as LF.
    EXPECT_EQ(dialog.text, u"first\nsecond");
}

TEST_F(UserInputDialogTest, AStoredPlacementPartlyOutsideTheMainWindowComesBackInsideIt) {
    // Both dialogs are measured against this rectangle, in the same coordinates as their own.
    const plat::Rect main = plat::GetWindowRect(Host());
    plat::Rect own;
    {
        CUserInputDialog dialog(u"", u"");
        dialog.mainWindow = Host();
        ModalScript::Run(dialog, Host(),
                         {[&] {
                              own = plat::GetWindowRect(dialog.GetHwnd());
                              // Hangs the dialog over the left edge by 150 and leaves only its top
                              // 40 inside at the bottom, so both directions need correcting.
                              // Closing by Cancel still stores this place.
                              plat::MoveWindow(dialog.GetHwnd(), main.left - 150, main.bottom - 40,
                                               own.Width(), own.Height(), true);
                          },
                          [&] { Click(dialog, plat::IDCANCEL); }});
    }
    CUserInputDialog dialog(u"", u"");
    dialog.mainWindow = Host();
    plat::Rect placed;
    ModalScript::Run(dialog, Host(), {[&] {
                         // Taken in the first step, before anything else could move the window.
                         placed = plat::GetWindowRect(dialog.GetHwnd());
                         Click(dialog, plat::IDCANCEL);
                     }});
    // The size is kept unless the main window is smaller, in which case it is cut down to fit.
    EXPECT_EQ(placed.Width(), std::min(own.Width(), main.Width()));
    EXPECT_EQ(placed.Height(), std::min(own.Height(), main.Height()));
    // The dialog is moved just far enough to fit: 150 to the right brings it to the left edge, and
    // its lower side ends on the bottom edge.
    EXPECT_EQ(placed.left, main.left);
    EXPECT_EQ(placed.bottom, main.bottom);
}

}  // namespace
}  // namespace vuna
