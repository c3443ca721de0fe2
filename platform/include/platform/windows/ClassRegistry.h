#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace plat {

class Window;

// The program's own window classes by name, so that a dialog template can name a custom control
// ("CWindowListCtrl", a colour button) and the dialog manager can make one. Names ignore ASCII
// case.
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Window>()>;

    // False when the name is empty or already taken.
    static bool Register(std::u16string_view name, Factory factory);
    static bool Unregister(std::u16string_view name);
    static bool IsRegistered(std::u16string_view name);
    // A new, not yet created window object of the class; null for an unknown name.
    static std::unique_ptr<Window> Make(std::u16string_view name);
};

}  // namespace plat
