/*
 * Gives the toolbar edit control its destructor, defined out of line as defaulted.
 */
#include "toolkit/ToolbarEditControl.h"

namespace vuna {

ToolbarEditControl::~ToolbarEditControl() = default;

}  // namespace vuna
