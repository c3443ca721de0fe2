#pragma once

#include <string>

#include "config/ConfigWrappers.h"

namespace vuna {

class FormatterChoice;
class LinePreviewConnection;

// The caption of the line preview's formatter button: "<off>", the built-in name, the macro name
// (" (fmt)"), the connection's name or "<not available>" (" (ext)"); empty for an unknown kind or
// without settings.
std::u16string BuildLinePreviewCaption(const FormatterChoice& choice, const LinePreviewConnection* connection,
                                       const CILinePreview& settings, bool withSuffix);

}  // namespace vuna
