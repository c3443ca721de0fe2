#pragma once

#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"

namespace vuna {

// The program's file dialog in open mode over "All Files (*.*)": the chosen path, empty when
// cancelled. An empty folder starts where the last chosen file was. The button text is the
// platform dialog's own.
std::u16string AskOutputFileName(std::u16string_view defaultExtension, std::u16string_view defaultName,
                                 plat::Hwnd owner, bool askOverwrite, std::u16string_view folder,
                                 std::u16string_view title, std::u16string_view buttonText);

}  // namespace vuna
