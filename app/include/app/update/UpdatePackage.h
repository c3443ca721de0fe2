#pragma once

#include <string>
#include <string_view>

namespace vuna {

// The package a portable installation loads.
inline constexpr char16_t kPortablePackage[] = u"vuna.zip";
// The name that download addresses carry; replaced by the package to load.
inline constexpr char16_t kAddressPackage[] = u"vuna_setup.exe";

// The Debian architecture of this build ("amd64", "arm64", ...).
std::u16string BuildArchitecture();

// "vuna.zip" for a portable installation, else the Debian package "vuna_<arch>.deb".
std::u16string UpdatePackageName(bool portable, std::u16string_view architecture);

// The offered address, or "VUNADOWNLOADURL" when that is set; empty when neither names one.
std::u16string UpdateAddress(std::u16string_view offered);

// Every "vuna_setup.exe" of the address replaced by the package name.
std::u16string PackageAddress(std::u16string_view address, std::u16string_view package);

}  // namespace vuna
