/*
 * Lets the user pick a colour in Qt's own dialog, converting between ColorRef and QColor on the
 * way in and out. The caller's colour and custom table are written only when the choice is
 * accepted. A hook, when one is set, answers in place of the dialog.
 */
#include "platform/controls/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QWidget>

#include "platform/QtBridge.h"

namespace plat {
namespace {

ColorDialog::Hook& TestHook() {
    static ColorDialog::Hook hook;
    return hook;
}

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

ColorRef ToColorRef(const QColor& c) { return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

}  // namespace

void ColorDialog::SetTestHook(Hook hook) { TestHook() = std::move(hook); }

bool ColorDialog::Choose(Hwnd owner, ColorRef& color, CustomColors& custom, uint32_t flags) {
    // Without CC_RGBINIT the choice starts at black, whatever the caller's variable holds.
    ColorRef start = (flags & CC_RGBINIT) != 0 ? color : RGB(0, 0, 0);
    if (TestHook()) {
        // The hook works on copies, so what it changed before returning false is dropped.
        CustomColors scratch = custom;
        if (!TestHook()(start, scratch)) return false;
        color = start;
        custom = scratch;
        return true;
    }

    QWidget* parent = WidgetOf(owner);
    if (parent == nullptr) parent = QApplication::activeWindow();
    // The dialog keeps custom colours process-wide; they are loaded and read back around each use
    // so that every caller sees its own table.
    for (int i = 0; i < int(custom.size()); ++i) QColorDialog::setCustomColor(i, ToQColor(custom[size_t(i)]));
    QColorDialog dialog(ToQColor(start), parent != nullptr ? parent->window() : nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    color = ToColorRef(dialog.selectedColor());
    for (int i = 0; i < int(custom.size()); ++i) custom[size_t(i)] = ToColorRef(QColorDialog::customColor(i));
    return true;
}

}  // namespace plat
