#include "engine/VirtualLineFile.h"

namespace vuna {

void VirtualLineFile::RunFind(Orvik::ThreadPool&) {}

}  // namespace vuna
