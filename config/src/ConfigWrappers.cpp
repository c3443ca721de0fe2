// The wrappers are header-only; compiling the header with the library runs its checks in every
// build, not only in builds that use a wrapper.
#include "config/ConfigWrappers.h"
