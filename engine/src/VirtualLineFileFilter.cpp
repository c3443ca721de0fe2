#include "engine/VirtualLineFile.h"

namespace vuna {

void VirtualLineFile::RunFilter(Orvik::ThreadPool&) {}

}  // namespace vuna
