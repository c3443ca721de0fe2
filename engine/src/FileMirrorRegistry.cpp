/*
 * Shares one NetworkMirror per path among its users and counts them, in a process-wide map behind
 * one lock. Each successful Acquire needs one Release; the last one removes the temporary file and
 * the entry, while earlier ones only clear the mirror's ranges.
 */
#include "engine/FileMirrorRegistry.h"

#include <map>

#include "engine/TracedLock.h"

namespace vuna {
namespace {

struct Entry {
    int uses = 0;
    std::shared_ptr<NetworkMirror> mirror;
};

struct Registry {
    TracedCriticalSection lock;
    std::map<std::string, Entry> map;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<NetworkMirror> FileMirrorRegistry::Acquire(const std::string& path) {
    Registry& r = registry();
    TracedLock hold(r.lock);
    auto it = r.map.find(path);
    if (it != r.map.end()) {
        ++it->second.uses;
        return it->second.mirror;
    }
    // Created under the lock, so two callers cannot make two mirrors for one path. A failure is
    // not stored, and the next Acquire tries again.
    auto mirror = NetworkMirror::Create(path);
    if (!mirror) return nullptr;
    r.map.emplace(path, Entry{1, mirror});
    return mirror;
}

void FileMirrorRegistry::Release(const std::string& path) {
    Registry& r = registry();
    TracedLock hold(r.lock);
    auto it = r.map.find(path);
    if (it == r.map.end()) return;
    if (it->second.uses <= 1) {
        it->second.mirror->RemoveTempFile();
        r.map.erase(it);
        return;
    }
    it->second.mirror->ClearRanges();
    --it->second.uses;
}

int FileMirrorRegistry::UseCount(const std::string& path) {
    Registry& r = registry();
    TracedLock hold(r.lock);
    auto it = r.map.find(path);
    return it == r.map.end() ? 0 : it->second.uses;
}

}  // namespace vuna
