// The shortcut dialog as a user works it: keys pressed into its edit through the window system's
// events, the dialog run modally over a host window.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "dialogs/CShortCutKeyDialog.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString chars = {};
    bool release = true;  // false: held down for the keys that follow
};

class ShortCutKeyDialogTest : public plat::test::ActiveWindowTest {
protected:
    void TearDown() override {
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
    }

    // Runs the dialog modally; script runs inside its loop once the edit has the focus.
    intptr_t Run(const std::function<void()>& script) {
        QTimer::singleShot(0, [&] {
            plat::test::ShowActive(dialog.GetHwnd());
            focusOk = plat::GetFocus() == plat::GetDlgItem(dialog.GetHwnd(), CShortCutKeyDialog::kKeyEditId);
            script();
        });
        return dialog.DoModal(Host());
    }
    static void Press(const Key& k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.chars);
        QApplication::sendEvent(target, &press);
        if (!k.release) return;
        QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, k.chars);
        QApplication::sendEvent(target, &release);
    }
    std::u16string Shown() const {
        return plat::GetDlgItemText(dialog.GetHwnd(), CShortCutKeyDialog::kKeyEditId);
    }
    void Close(int32_t id) { plat::PostMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(id), 0); }

    CShortCutKeyDialog dialog;
    bool focusOk = false;
};

TEST_F(ShortCutKeyDialogTest, OkAtOnceGivesTheEmptyText) {
    EXPECT_EQ(Run([&] { Close(plat::IDOK); }), plat::IDOK);
    EXPECT_TRUE(focusOk);
    EXPECT_EQ(dialog.keyText, u"");
}

// Each step's text as the edit shows it after that key; a key the dialog does not capture leaves
// the text of the step before.
TEST_F(ShortCutKeyDialogTest, PressedCombinationsAreShownAsTheirNames) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        const char* what;
        std::vector<std::pair<Key, const char16_t*>> steps;
    } cases[] = {
        {"shift alone", {{{Qt::Key_Shift, Qt::ShiftModifier}, u"Shift-"}}},
        {"ctrl held, then F5",
         {{{Qt::Key_Control, ctrl, {}, false}, u"Ctrl-"}, {{Qt::Key_F5, ctrl}, u"Ctrl-F5"}}},
        {"all three with K",
         {{{Qt::Key_K, ctrl | Qt::AltModifier | Qt::ShiftModifier}, u"Ctrl-Alt-Shift-K"}}},
        {"keypad and top-row 7",
         {{{Qt::Key_7, Qt::KeypadModifier, "7"}, u"NUM_7"},
          {{Qt::Key_F2}, u"F2"},
          {{Qt::Key_7, {}, "7"}, u"NUM_7"}}},
        {"alt without ctrl is the system's", {{{Qt::Key_F3}, u"F3"}, {{Qt::Key_F5, Qt::AltModifier}, u"F3"}}},
        {"a typed letter is its key, never the keypad 1", {{{Qt::Key_A, {}, "a"}, u"A"}}},
        {"a key without a name clears the text", {{{Qt::Key_F4}, u"F4"}, {{Qt::Key_Home}, u""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShortCutKeyDialog fresh;
        std::vector<std::u16string> shown;
        QTimer::singleShot(0, [&] {
            plat::test::ShowActive(fresh.GetHwnd());
            for (const auto& [key, expected] : c.steps) {
                Press(key);
                plat::test::Drain();
                shown.push_back(plat::GetDlgItemText(fresh.GetHwnd(), CShortCutKeyDialog::kKeyEditId));
            }
            plat::ResetKeyState();
            plat::PostMessage(fresh.GetHwnd(), plat::WM_COMMAND, plat::WParam(plat::IDOK), 0);
        });
        EXPECT_EQ(fresh.DoModal(Host()), plat::IDOK);
        ASSERT_EQ(shown.size(), c.steps.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(Orvik::toUtf8(shown[i]), Orvik::toUtf8(c.steps[i].second)) << "step " << i;
        EXPECT_EQ(Orvik::toUtf8(fresh.keyText), Orvik::toUtf8(c.steps.back().second));
    }
}

// A character sent to the dialog itself is no key code: 'a' is 0x61, the keypad's 1.
TEST_F(ShortCutKeyDialogTest, CharactersAtTheDialogChangeNothing) {
    EXPECT_EQ(Run([&] {
                  Press({Qt::Key_F6});
                  plat::SendMessage(dialog.GetHwnd(), plat::WM_CHAR, plat::WParam(u'a'), 0);
                  Close(plat::IDOK);
              }),
              plat::IDOK);
    EXPECT_EQ(dialog.keyText, u"F6");
}

// Enter and Escape keep their dialog meaning; both leave the text for the owner.
TEST_F(ShortCutKeyDialogTest, EnterIsOkAndEscapeCancelsWithTheTextKept) {
    EXPECT_EQ(Run([&] {
                  Press({Qt::Key_F9, Qt::ControlModifier});
                  Press({Qt::Key_Return, {}, "\r"});
              }),
              plat::IDOK);
    EXPECT_EQ(dialog.keyText, u"Ctrl-F9");

    CShortCutKeyDialog second;
    QTimer::singleShot(0, [&] {
        plat::test::ShowActive(second.GetHwnd());
        Press({Qt::Key_F8, Qt::ShiftModifier});
        Press({Qt::Key_Escape, {}, "\x1b"});
    });
    EXPECT_EQ(second.DoModal(Host()), plat::IDCANCEL);
    EXPECT_EQ(second.keyText, u"Shift-F8");
}

// A picture for people: the dialog after Ctrl+Shift+F5, saved as $VUNA_SHORTCUT_SCREENSHOT.
// Skipped unless that variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(ShortCutKeyDialogTest, Screenshot) {
    const char* path = std::getenv("VUNA_SHORTCUT_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_SHORTCUT_SCREENSHOT names no file";
    bool saved = false;
    Run([&] {
        Press({Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier});
        QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
        while (widget && (!widget->windowHandle() || !widget->windowHandle()->isExposed())) {
            QApplication::processEvents();
            plat::test::Drain();
        }
        QApplication::processEvents();
        plat::test::Drain();
        if (widget) {
            const QRect frame = widget->frameGeometry();
            saved = widget->screen()
                        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(QString::fromUtf8(path));
        }
        Close(plat::IDOK);
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(dialog.keyText, u"Ctrl-Shift-F5");
}

}  // namespace
}  // namespace vuna
