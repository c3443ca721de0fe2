#include "automation/AutomationException.h"

namespace vna {

// The key function: the class's type information lives here, once, exported.
AutomationException::~AutomationException() = default;

}  // namespace vna
