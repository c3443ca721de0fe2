#include "engine/VirtualLineFile.h"

namespace vuna {

void VirtualLineFile::SearchDeltaTimes(Orvik::ThreadPool&) {}

void VirtualLineFile::CollectDeltaTimes(Orvik::ThreadPool&) {}

}  // namespace vuna
