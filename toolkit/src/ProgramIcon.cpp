#include "toolkit/ProgramIcon.h"

#include "platform/drawing/IconStore.h"
#include "platform/core/SystemMetrics.h"

namespace vuna {

plat::HIcon SmallProgramIcon() {
    static const plat::HIcon icon =
        plat::IconStore::Load(kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

}  // namespace vuna
