/*
 * Reports the running Qt library's version as UTF-16, empty if Qt returns no string.
 */
#include "platform/shell/ToolkitVersion.h"

#include <QtGlobal>

namespace plat {

std::u16string ToolkitVersion() {
    const char* version = qVersion();
    return version ? std::u16string(version, version + std::char_traits<char>::length(version))
                   : std::u16string();
}

}  // namespace plat
