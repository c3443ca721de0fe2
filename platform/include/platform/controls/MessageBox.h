#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Hwnd.h"

namespace plat {

constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0002;
constexpr uint32_t MB_YESNOCANCEL = 0x0003;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_RETRYCANCEL = 0x0005;
constexpr uint32_t MB_TYPEMASK = 0x000F;
constexpr uint32_t MB_ICONERROR = 0x0010;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONWARNING = 0x0030;
constexpr uint32_t MB_ICONINFORMATION = 0x0040;
constexpr uint32_t MB_ICONMASK = 0x00F0;
constexpr uint32_t MB_DEFBUTTON2 = 0x0100;
constexpr uint32_t MB_DEFBUTTON3 = 0x0200;
constexpr uint32_t MB_DEFMASK = 0x0F00;
constexpr uint32_t MB_SETFOREGROUND = 0x00010000;
constexpr uint32_t MB_TOPMOST = 0x00040000;

// A modal message box over the owner's window; returns IDOK, IDCANCEL, IDYES, IDNO, ... as chosen
// (Escape and the close button give IDCANCEL, or IDNO/IDOK where there is no Cancel button).
int32_t MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t type);

// Tests answer message boxes instead of showing them; an empty function shows them again.
// Returns the previous hook.
using MessageBoxHook =
    std::function<int32_t(Hwnd owner, std::u16string_view text, std::u16string_view caption, uint32_t type)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The desktop's bell for the kind of message (MB_ICONERROR, ...).
void MessageBeep(uint32_t type);
// Tests record beeps instead of sounding them; returns the previous hook.
using MessageBeepHook = std::function<void(uint32_t type)>;
MessageBeepHook SetMessageBeepHook(MessageBeepHook hook);

}  // namespace plat
