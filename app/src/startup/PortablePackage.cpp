#include "app/PortablePackage.h"

#include <link.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLibraryNames[] = {"liborvik.so", "libvncsappc.so", "libvncsload.so"};

// The shared data's folders and where the portable program looks for them.
struct DataFolder {
    const char* source;
    const char* target;
};
constexpr DataFolder kDataFolders[] = {
    {"codepages", "encodings"},
    {"help", "help"},
    {"redist", "redist"},
    {"macros", "macros"},
};

bool IsProgramLibrary(std::string_view name) {
    for (const std::string_view library : kLibraryNames) {
        if (name.starts_with(library) && (name.size() == library.size() || name[library.size()] == '.'))
            return true;
    }
    return false;
}

int CollectLoaded(struct dl_phdr_info* info, size_t, void* data) {
    if (info->dlpi_name && *info->dlpi_name) {
        const fs::path path = info->dlpi_name;
        if (IsProgramLibrary(path.filename().string()))
            static_cast<std::vector<fs::path>*>(data)->push_back(path);
    }
    return 0;
}

// Inside or the same folder, by the real paths.
bool Within(const fs::path& path, const std::u16string& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    const fs::path base = fs::weakly_canonical(Orvik::toUtf8(folder), error);
    if (error) return false;
    const fs::path full = fs::weakly_canonical(path, error);
    if (error) return false;
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end() && !b->empty(); ++b, ++f) {
        if (f == full.end() || *b != *f) return false;
    }
    return true;
}

// Copies the files of source into target with their subfolders; links are copied as links.
void CopyTree(const fs::path& source, const fs::path& target, PortableOutcome& outcome) {
    std::error_code error;
    fs::create_directories(target, error);
    fs::copy(
        source, target,
        fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing,
        error);
    if (error) outcome.failures.push_back(Orvik::fromUtf8(source.string()));
}

}  // namespace

std::vector<std::u16string> FindProgramFiles(const std::u16string& executable) {
    std::vector<fs::path> found;
    const fs::path program = Orvik::toUtf8(executable);
    found.push_back(program);
    dl_iterate_phdr(CollectLoaded, &found);
    const fs::path folder = program.parent_path();
    for (const fs::path& where : {folder, folder / ".." / "lib"}) {
        std::error_code error;
        for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error))
            if (IsProgramLibrary(it->path().filename().string())) found.push_back(it->path());
    }
    std::vector<std::u16string> files;
    for (const fs::path& path : found) {
        std::u16string text = Orvik::fromUtf8(path.lexically_normal().string());
        const bool seen = std::any_of(files.begin(), files.end(), [&](const std::u16string& f) {
            return fs::path(Orvik::toUtf8(f)).filename() == path.filename();
        });
        if (!seen) files.push_back(std::move(text));
    }
    return files;
}

PortableOutcome CreatePortablePackage(const PortableSources& sources, const std::u16string& target) {
    PortableOutcome outcome;
    const fs::path package = fs::path(Orvik::toUtf8(target)) / "vuna_portable";
    // Copying a folder into itself never ends, and a package inside the installation would be
    // copied into the next package.
    for (const std::u16string* folder :
         {&sources.programFolder, &sources.dataFolder, &sources.commonDataFolder}) {
        if (Within(package, *folder)) {
            outcome.refusal = u"The package cannot be made inside " + *folder + u".";
            return outcome;
        }
    }
    std::error_code error;
    if (fs::exists(fs::symlink_status(package, error))) {
        if (!fs::is_directory(fs::symlink_status(package, error)) ||
            !fs::is_regular_file(package / "PORTABLE", error)) {
            outcome.refusal = Orvik::fromUtf8(package.string()) +
                              u" exists and is no portable package; it is left as it is.";
            return outcome;
        }
        fs::remove_all(package, error);
        if (error) {
            outcome.refusal =
                u"The earlier package " + Orvik::fromUtf8(package.string()) + u" could not be removed.";
            return outcome;
        }
    }
    if (!fs::create_directories(package, error) || error) {
        outcome.refusal = u"The folder " + Orvik::fromUtf8(package.string()) + u" could not be made.";
        return outcome;
    }
    outcome.packageFolder = Orvik::fromUtf8(package.string());
    fs::create_directories(package / "data", error);
    fs::create_directories(package / "programdata", error);

    for (const std::u16string& file : sources.programFiles) {
        const fs::path source = Orvik::toUtf8(file);
        fs::copy(source, package / source.filename(),
                 fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing, error);
        if (error) outcome.failures.push_back(file);
    }
    if (!std::ofstream(package / "PORTABLE")) outcome.failures.push_back(u"PORTABLE");

    const auto copyFolder = [&](const std::u16string& folder, const fs::path& into) {
        const fs::path source = Orvik::toUtf8(folder);
        if (folder.empty() || !fs::is_directory(source, error))
            outcome.failures.push_back(folder.empty() ? u"(no folder)" : folder);
        else
            CopyTree(source, into, outcome);
    };
    copyFolder(sources.dataFolder, package / "data");
    for (const DataFolder& data : kDataFolders)
        copyFolder(
            Orvik::fromUtf8((fs::path(Orvik::toUtf8(sources.commonDataFolder)) / data.source).string()),
            package / "programdata" / data.target);
    return outcome;
}

}  // namespace vuna
