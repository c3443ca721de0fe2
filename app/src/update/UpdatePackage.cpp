/*
 * Settles the package name and the address for an update. The architecture is fixed when the
 * program is compiled and becomes part of the package name, which then replaces a placeholder in
 * the address.
 */
#include "app/update/UpdatePackage.h"

#include "app/InstallPaths.h"

namespace vuna {

std::u16string BuildArchitecture() {
#if defined(__x86_64__)
    return u"amd64";
#elif defined(__aarch64__)
    return u"arm64";
#elif defined(__i386__)
    return u"i386";
#elif defined(__arm__)
    return u"armhf";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return u"ppc64el";
#elif defined(__s390x__)
    return u"s390x";
#elif defined(__riscv) && __riscv_xlen == 64
    return u"riscv64";
#else
    return u"unknown";
#endif
}

std::u16string UpdatePackageName(bool portable, std::u16string_view architecture) {
    // The portable package has one name for every architecture; otherwise "amd64" gives
    // "vuna_amd64.deb".
    if (portable) return kPortablePackage;
    return u"vuna_" + std::u16string(architecture) + u".deb";
}

std::u16string UpdateAddress(std::u16string_view offered) {
    std::u16string fromEnvironment = GetEnvironmentString(u"VUNADOWNLOADURL");
    if (!fromEnvironment.empty()) return fromEnvironment;
    return std::u16string(offered);
}

std::u16string PackageAddress(std::u16string_view address, std::u16string_view package) {
    const std::u16string_view name = kAddressPackage;
    std::u16string out;
    size_t from = 0;
    for (size_t at = address.find(name); at != address.npos; at = address.find(name, from)) {
        out += address.substr(from, at - from);
        out += package;
        // The search goes on behind the placeholder in the source address, so inserted package
        // names are not searched themselves and the loop ends whatever they contain.
        from = at + name.size();
    }
    out += address.substr(from);
    return out;
}

}  // namespace vuna
