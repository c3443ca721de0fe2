/*
 * Keeps tables of keyboard shortcuts and turns key messages into WM_COMMAND. A table comes from a
 * list of entries or from a list registered under a resource id, and its handle is the address of
 * a heap object that is also entered in a set of live tables. Functions that take a handle look it
 * up in that set before reading the object. Translation compares a message with the entries in
 * order, using modifier state from the keyboard or from an installed function. The last part
 * builds the texts that name a shortcut's keys.
 */
#include "platform/windows/AcceleratorTable.h"

#include <QGuiApplication>
#include <map>
#include <unordered_set>

#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"

struct plat::AcceleratorObject {
    std::vector<plat::Accel> entries;
};

namespace plat {

namespace {

std::unordered_set<AcceleratorObject*>& Live() {
    // Never destroyed: menus still alive at exit stay reachable rather than leaked.
    static auto* live = new std::unordered_set<AcceleratorObject*>;
    return *live;
}

std::map<uint32_t, std::vector<Accel>>& Registered() {
    static std::map<uint32_t, std::vector<Accel>> tables;
    return tables;
}

std::function<bool(uint32_t)>& KeyState() {
    static std::function<bool(uint32_t)> state;
    return state;
}

// An installed key-state function answers for every key. Without one Qt is asked for the modifiers
// held at this moment, so only Shift, Ctrl and Alt can be reported as down.
bool IsDown(uint32_t vk) {
    if (KeyState()) {
        return KeyState()(vk);
    }
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (vk) {
        case VK_SHIFT:
            return mods.testFlag(Qt::ShiftModifier);
        case VK_CONTROL:
            return mods.testFlag(Qt::ControlModifier);
        case VK_MENU:
            return mods.testFlag(Qt::AltModifier);
        default:
            return false;
    }
}

// Compares the pointer with the set and never dereferences it, so a handle that was already
// destroyed can be passed in and gives null.
AcceleratorObject* LiveTable(HAccel table) { return table && Live().count(table) ? table : nullptr; }

}  // namespace

// The entries are copied, so the caller's span may end after the call. The table lives until
// DestroyAcceleratorTable; an empty list makes none.
HAccel CreateAcceleratorTable(std::span<const Accel> entries) {
    if (entries.empty()) {
        return nullptr;
    }
    auto* table = new AcceleratorObject{{entries.begin(), entries.end()}};
    Live().insert(table);
    return table;
}

bool DestroyAcceleratorTable(HAccel table) {
    if (!LiveTable(table)) {
        return false;
    }
    Live().erase(table);
    delete table;
    return true;
}

// Registering an id again replaces its list; tables already loaded from it keep their own copy of
// the old entries.
void RegisterAcceleratorTable(uint32_t resourceId, std::span<const Accel> entries) {
    Registered()[resourceId].assign(entries.begin(), entries.end());
}

// Each call makes a separate table that the caller has to destroy. Null for an id that is not
// registered or whose list is empty.
HAccel LoadAccelerators(uint32_t resourceId) {
    const auto it = Registered().find(resourceId);
    return it == Registered().end() ? nullptr : CreateAcceleratorTable(it->second);
}

std::vector<Accel> CopyAcceleratorTable(HAccel table) {
    AcceleratorObject* t = LiveTable(table);
    return t ? t->entries : std::vector<Accel>{};
}

// True as soon as an entry matches, whatever the window answers to the command. The first match
// wins, so the order of entries matters when two share a key.
bool TranslateAccelerator(Hwnd hwnd, HAccel handle, const Msg& msg) {
    AcceleratorObject* table = LiveTable(handle);
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!table || !hwnd || (!keyDown && !character)) {
        return false;
    }
    // Built with the same bits as the entries' fVirt, so the two can be compared directly below.
    const uint8_t mods = uint8_t((IsDown(VK_SHIFT) ? FSHIFT : 0) | (IsDown(VK_CONTROL) ? FCONTROL : 0) |
                                 (IsDown(VK_MENU) ? FALT : 0));
    for (const Accel& a : table->entries) {
        // A virtual-key entry needs exactly its modifiers: FVIRTKEY | FCONTROL with 'S' fires on
        // Ctrl+S but not on Ctrl+Shift+S, where mods also has FSHIFT. A character entry compares
        // only Alt, because Shift and Ctrl have already shaped the character that arrives.
        const bool match =
            (a.fVirt & FVIRTKEY)
                ? keyDown && a.key == msg.wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods
                : character && a.key == msg.wParam && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
        if (match) {
            // The 1 in the high word marks a command that came from an accelerator; a menu gives
            // 0. The handler runs inside this call and may destroy the table, so the loop must not
            // touch the entries afterwards.
            SendMessage(hwnd, WM_COMMAND, MakeWParam(a.cmd, 1), 0);
            return true;
        }
    }
    return false;
}

// An empty function brings back the real keyboard state.
void SetAcceleratorKeyState(std::function<bool(uint32_t vk)> isDown) { KeyState() = std::move(isDown); }

std::u16string VirtualKeyName(uint32_t vk) {
    // The virtual-key codes of digits and letters equal their ASCII capitals, so the code is the
    // name.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return std::u16string(1, char16_t(vk));
    }
    if (vk >= VK_F1 && vk <= VK_F24) {
        std::u16string name = u"F";
        const uint32_t n = vk - VK_F1 + 1;
        // The tens digit is written only when there is one: VK_F1 + 11 gives n = 12 and "F12",
        // VK_F1 + 4 gives "F5".
        if (n >= 10) {
            name += char16_t(u'0' + n / 10);
        }
        name += char16_t(u'0' + n % 10);
        return name;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return u"Num " + std::u16string(1, char16_t(u'0' + (vk - VK_NUMPAD0)));
    }
    switch (vk) {
        case VK_BACK:
            return u"Backspace";
        case VK_TAB:
            return u"Tab";
        case VK_RETURN:
            return u"Enter";
        case VK_PAUSE:
            return u"Pause";
        case VK_ESCAPE:
            return u"Esc";
        case VK_SPACE:
            return u"Space";
        case VK_PRIOR:
            return u"Page Up";
        case VK_NEXT:
            return u"Page Down";
        case VK_END:
            return u"End";
        case VK_HOME:
            return u"Home";
        case VK_LEFT:
            return u"Left";
        case VK_UP:
            return u"Up";
        case VK_RIGHT:
            return u"Right";
        case VK_DOWN:
            return u"Down";
        case VK_INSERT:
            return u"Insert";
        case VK_DELETE:
            return u"Delete";
        case VK_MULTIPLY:
            return u"Num *";
        case VK_ADD:
            return u"Num +";
        case VK_SUBTRACT:
            return u"Num -";
        case VK_DECIMAL:
            return u"Num Del";
        case VK_DIVIDE:
            return u"Num /";
        case VK_OEM_PLUS:
            return u"+";
        case VK_OEM_COMMA:
            return u",";
        case VK_OEM_MINUS:
            return u"-";
        case VK_OEM_PERIOD:
            return u".";
        default:
            return {};
    }
}

// Modifiers come in a fixed order whatever the entry holds: FVIRTKEY | FSHIFT | FCONTROL with 'S'
// reads "Ctrl+Shift+S". A character entry shows its character as it is.
std::u16string AcceleratorKeyName(const Accel& accel) {
    std::u16string name;
    if (accel.fVirt & FCONTROL) {
        name += u"Ctrl+";
    }
    if (accel.fVirt & FSHIFT) {
        name += u"Shift+";
    }
    if (accel.fVirt & FALT) {
        name += u"Alt+";
    }
    if (accel.fVirt & FVIRTKEY) {
        name += VirtualKeyName(accel.key);
    } else {
        name += char16_t(accel.key);
    }
    return name;
}

}  // namespace plat
