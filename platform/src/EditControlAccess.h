#pragma once

class QLineEdit;

namespace plat {

class EditControl;

// A combo box's own line edit becomes the widget of an edit window (set before Create).
struct EditControlAccess {
    static void Adopt(EditControl& edit, QLineEdit* lineEdit);
};

}  // namespace plat
