/*
 * Classifies a single UTF-16 unit, so either half of a surrogate pair gives false.
 */
#include "platform/core/CharClass.h"

#include <QChar>

namespace plat {

bool IsCharAlphaNumeric(char16_t c) { return QChar(c).isLetterOrNumber(); }

}  // namespace plat
