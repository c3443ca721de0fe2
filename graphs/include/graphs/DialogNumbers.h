#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"

// Numbers in dialog controls, always in the C locale's form whatever the desktop's locale is.

namespace vuna {

// Leading blanks and a sign, then the digits up to the first other character; 0 when there is no
// number; saturated to 32 bits.
int32_t ParseDialogInteger(std::u16string_view text);
// The longest leading decimal number (after blanks and a sign); 0 when there is none.
double ParseDialogDouble(std::u16string_view text);
// Five decimals, trailing zeros and a lone point removed, "-0" as "0".
std::u16string FormatDialogDouble(double value);

int32_t GetDlgItemInteger(plat::Hwnd dialog, int32_t id);
double GetDlgItemDouble(plat::Hwnd dialog, int32_t id);
void SetDlgItemInteger(plat::Hwnd dialog, int32_t id, int32_t value);
void SetDlgItemDouble(plat::Hwnd dialog, int32_t id, double value);

}  // namespace vuna
