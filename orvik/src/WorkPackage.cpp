#include "orvik/WorkPackage.h"

namespace Orvik {

WorkPackage::~WorkPackage() = default;

}  // namespace Orvik
