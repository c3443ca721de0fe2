#pragma once

#include <string>
#include <string_view>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/LogFont.h"

namespace plat {

// Null when no font can be made (an empty face falls back to the default face).
HFont CreateFontIndirect(const LogFont& logFont);
// The creator's reference goes; a device context or window that still holds the font keeps
// drawing with it.
bool DeleteObject(HFont font);
// The description the font was created with; false for a handle that is no font (any more).
bool GetObject(HFont font, LogFont* logFont);

// The program asks for Windows faces; each resolves to an installed family: itself when installed,
// else its substitute, else the default face.
void SetFaceSubstitute(std::u16string_view face, std::u16string_view installed);
std::u16string ResolveFaceName(std::u16string_view face);

}  // namespace plat
