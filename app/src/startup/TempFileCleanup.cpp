#include "app/TempFileCleanup.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <limits>
#include <map>
#include <unistd.h>

#include "config/ConfigFiles.h"
#include "config/ConfigWrappers.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {

bool IsProcessAlive(uint32_t pid) {
    // kill() with 0 or a negative id would address process groups.
    if (pid == 0 || pid > uint32_t(std::numeric_limits<pid_t>::max())) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool CleanUpTempFiles(const std::u16string& listPath) {
    config::ConfigFiles::File file = config::ConfigFiles::load(listPath, TempStorage::kTypeId);
    const CITempStorage root(file.base ? file.base->getRoot() : nullptr, false);
    TempStorage* storage = root.get();
    if (!storage) return false;
    std::map<uint32_t, bool> alive;
    bool changed = false;
    for (uint64_t i = storage->GetTempFileCount(); i-- > 0;) {
        TempFileEntry* entry = storage->GetTempFileAt(i);
        if (!entry) continue;
        const std::string path = Orvik::toUtf8(entry->GetPath());
        struct stat status {};
        bool drop = false;
        if (path.empty() || ::lstat(path.c_str(), &status) != 0) {
            drop = errno == ENOENT || errno == ENOTDIR || path.empty();
        } else {
            const uint32_t pid = entry->GetProcessId();
            auto known = alive.find(pid);
            if (known == alive.end()) known = alive.emplace(pid, IsProcessAlive(pid)).first;
            if (!known->second && S_ISREG(status.st_mode)) {
                if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
                    drop = true;
                } else {
                    Orvik::DebugMessenger::getInstance().writeMessage(u"Temporary file %s stays: %s",
                                                                      entry->GetPath(),
                                                                      Orvik::fromUtf8(std::strerror(errno)));
                }
            }
        }
        if (drop) {
            storage->RemoveTempFile(entry);
            changed = true;
        }
        entry->Release();
    }
    return !changed || config::ConfigFiles::save(file);
}

}  // namespace vuna
