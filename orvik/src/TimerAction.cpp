#include "orvik/TimerAction.h"

namespace Orvik {

TimerAction::~TimerAction() = default;

}  // namespace Orvik
