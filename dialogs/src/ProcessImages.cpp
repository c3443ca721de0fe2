#include "dialogs/ProcessImages.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr std::size_t kCommandBytes = 15;
constexpr char kDeleted[] = " (deleted)";

bool Numeric(const char* name, long& pid) {
    if (!*name) return false;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    pid = std::strtol(name, nullptr, 10);
    return pid > 0;
}

}  // namespace

std::vector<std::u16string> EnumerateProcessImages(const std::string& procFolder) {
    std::vector<long> pids;
    if (DIR* dir = ::opendir(procFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            long pid = 0;
            if (Numeric(entry->d_name, pid)) pids.push_back(pid);
        }
        ::closedir(dir);
    }
    std::sort(pids.begin(), pids.end());
    if (pids.size() > kMaxProcesses) pids.resize(kMaxProcesses);
    std::vector<std::u16string> images;
    for (const long pid : pids) {
        const std::string link = procFolder + "/" + std::to_string(pid) + "/exe";
        char buffer[4096];
        const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
        // Gone meanwhile, another user's, a kernel thread: not offered.
        if (n < 0 && (errno == ENOENT || errno == EACCES || errno == EPERM || errno == ESRCH)) continue;
        std::string path = n > 0 ? std::string(buffer, size_t(n)) : std::string();
        constexpr size_t kDeletedLength = sizeof kDeleted - 1;
        if (path.size() > kDeletedLength &&
            path.compare(path.size() - kDeletedLength, kDeletedLength, kDeleted) == 0)
            path.resize(path.size() - kDeletedLength);
        images.push_back(path.empty() ? u"<unknown>" : Orvik::fromUtf8(path));
    }
    return images;
}

std::u16string ProcessNameOf(const std::u16string& imagePath) {
    const size_t slash = imagePath.find_last_of(u"/\\");
    std::string name = Orvik::toUtf8(slash == std::u16string::npos ? imagePath : imagePath.substr(slash + 1));
    if (name.size() > kCommandBytes) {
        size_t cut = kCommandBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return Orvik::fromUtf8(name);
}

}  // namespace vuna
