/*
 * Shows a modal message box through QMessageBox, turning the type bits into icon, buttons and
 * default button, and the clicked button back into an ID code. Hooks shared by the whole process
 * can replace the box and the beep; a hook that is set does the whole job and Qt is not used.
 */
#include "platform/controls/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "platform/core/Codes.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

MessageBeepHook& BeepHook() {
    static MessageBeepHook hook;
    return hook;
}

}  // namespace

// Returns the hook that was set before, so a caller can put it back; an empty one brings back the
// Qt box.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return std::exchange(Hook(), std::move(hook)); }

MessageBeepHook SetMessageBeepHook(MessageBeepHook hook) {
    return std::exchange(BeepHook(), std::move(hook));
}

void MessageBeep(uint32_t type) {
    if (BeepHook()) {
        BeepHook()(type);
        return;
    }
    QApplication::beep();
}

int32_t MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t type) {
    if (Hook()) {
        return Hook()(owner, text, caption, type);
    }
    // Climbs from a control to the first ancestor without WS_CHILD, so the box belongs to a whole
    // window.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) {
        owner = GetParent(owner);
    }
    QMessageBox box(WidgetOf(owner));
    // The views need not end in a null character, so their lengths are passed along.
    box.setWindowTitle(QString::fromUtf16(caption.data(), qsizetype(caption.size())));
    box.setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    using B = std::pair<QMessageBox::StandardButton, int32_t>;
    // The order here is what the default-button number counts by; Qt arranges the buttons on
    // screen its own way.
    std::vector<B> buttons;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
            break;
    }
    for (const B& b : buttons) {
        box.addButton(b.first);
    }
    // MB_DEFBUTTON2 is 0x100, which gives index 1, the second button. A number past the end is
    // held to the last: MB_DEFBUTTON3 with MB_YESNO gives 2, cut to 1, so No.
    const size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[def].first);
    if (type & MB_TOPMOST) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    {
        // The scope covers just the time the box runs its own loop.
        const detail::ModalLoopScope scope(MSGF_MESSAGEBOX);
        box.exec();
    }
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons) {
        if (b.first == clicked) return b.second;
    }
    // Reached when the box closed without one of its listed buttons: a lone OK counts as pressed,
    // and Yes/No counts as No.
    return buttons.size() == 1 ? IDOK : (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

}  // namespace plat
