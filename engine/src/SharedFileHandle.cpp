#include "engine/SharedFileHandle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "FileDescriptor.h"
#include "PosixIo.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/NetworkPath.h"
#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/MonotonicClock.h"

namespace vuna {
namespace {

std::atomic<std::int64_t> g_reloadTimeout{0};

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

template <class... A>
void trace(const char16_t* format, const A&... args) {
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(format, args...);
}

FileSnapshot fromStat(const struct stat& st, std::int64_t offset) {
    FileSnapshot s;
    s.offset = offset;
    // A folder or device has no content to show, whatever its size field says.
    s.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.kind = FileSnapshot::kPresent;
    return s;
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

SharedFileHandle::SharedFileHandle(std::string path, std::int64_t baseOffset, std::uint8_t reservedFirst,
                                   std::uint8_t reservedSecond, std::atomic<bool>* ownerMirrorFlag)
    : m_ownerMirrorFlag(ownerMirrorFlag),
      m_path(std::move(path)),
      m_baseOffset(baseOffset),
      m_reservedFirst(reservedFirst),
      m_reservedSecond(reservedSecond) {
    m_stored.offset = baseOffset;
    if (m_ownerMirrorFlag != nullptr && m_ownerMirrorFlag->load() && IsNetworkPath(m_path)) {
        m_mirror = FileMirrorRegistry::Acquire(m_path);
        if (!m_mirror) m_ownerMirrorFlag->store(false);
    }
    m_firstCheck = CheckChange(true);
}

SharedFileHandle::~SharedFileHandle() {
    if (m_mirror) FileMirrorRegistry::Release(m_path);
    m_mirror.reset();
    m_fd.reset();
}

int SharedFileHandle::Acquire() {
    TracedLock hold(m_lock);
    if (!m_fd) {
        struct stat st {};
        if (::stat(m_path.c_str(), &st) != 0) {
            m_lastError = errno;
            m_openError = errno;
            return -1;
        }
        m_openError = 0;
        int error = 0;
        m_fd = FileDescriptor::OpenRead(m_path, error);
        if (!m_fd) {
            m_openError = error;
            return -1;
        }
        m_useCount = 0;
    }
    ++m_useCount;
    return m_fd->Get();
}

void SharedFileHandle::ReleaseUse() {
    TracedLock hold(m_lock);
    if (!m_fd || m_useCount <= 0) return;
    if (--m_useCount == 0) m_fd.reset();
}

bool SharedFileHandle::IsOpen() const {
    TracedLock hold(m_lock);
    return m_fd != nullptr;
}

int SharedFileHandle::UseCount() const {
    TracedLock hold(m_lock);
    return m_useCount;
}

std::shared_ptr<NetworkMirror> SharedFileHandle::GetMirror() const {
    TracedLock hold(m_lock);
    return m_mirror;
}

void SharedFileHandle::SetPriority(bool priority) {
    TracedLock hold(m_lock);
    m_priority = priority;
}

int SharedFileHandle::GetLastError() const {
    TracedLock hold(m_lock);
    return m_lastError;
}

int SharedFileHandle::GetOpenError() const {
    TracedLock hold(m_lock);
    return m_openError;
}

std::string SharedFileHandle::ErrorText(int error) {
    if (error == kNotRegularFile) return "not a regular file";
    return std::strerror(error);
}

FileSnapshot SharedFileHandle::GetStoredState() const {
    TracedLock hold(m_lock);
    return m_stored;
}

void SharedFileHandle::SetReloadTimeout(std::int64_t milliseconds) { g_reloadTimeout.store(milliseconds); }
std::int64_t SharedFileHandle::GetReloadTimeout() { return g_reloadTimeout.load(); }

void SharedFileHandle::Reopen() {
    TracedLock hold(m_lock);
    if (!m_fd) return;
    int error = 0;
    auto fresh = FileDescriptor::OpenRead(m_path, error);
    if (fresh) {
        m_fd = std::move(fresh);
        m_openError = 0;
    } else {
        // Keep the old descriptor: its users still count on an open file, and a path that is
        // gone is reported by the next check.
        m_openError = error;
    }
}

std::int64_t SharedFileHandle::GetFileSize() {
    std::shared_ptr<FileDescriptor> fd;
    {
        TracedLock hold(m_lock);
        fd = m_fd;
    }
    struct stat st {};
    if (fd ? ::fstat(fd->Get(), &st) != 0 : ::stat(m_path.c_str(), &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

std::int64_t SharedFileHandle::SetSectionStart(std::int64_t offset) {
    const int fd = Acquire();
    {
        TracedLock hold(m_lock);
        if (offset != m_baseOffset.load()) {
            m_baseOffset.store(offset);
            m_offsetChanged = true;
        }
    }
    if (fd != -1) ReleaseUse();
    return offset;
}

void SharedFileHandle::ClearSectionMoved() {
    TracedLock hold(m_lock);
    m_offsetChanged = false;
}

FileState SharedFileHandle::CheckChange(bool allowForcedReload) {
    TracedLock hold(m_lock);
    if (m_offsetChanged) {
        // The mirror keeps physical positions, so a moved section start leaves it valid.
        m_offsetChanged = false;
        trace(u"XYZ Offset changed - file reloaded (o = %lld)", m_baseOffset.load());
        return eFileState_Recreated;
    }
    const int fd = Acquire();
    FileSnapshot current;
    current.offset = m_baseOffset.load();
    bool descriptorStale = false;
    struct stat st {};
    if (::stat(m_path.c_str(), &st) == 0) {
        current = fromStat(st, m_baseOffset.load());
        struct stat open {};
        if (m_fd && ::fstat(m_fd->Get(), &open) == 0) {
            const FileSnapshot held = fromStat(open, 0);
            descriptorStale = !held.SameFile(current);
        }
    }
    const FileState result = CompareState(current, descriptorStale, allowForcedReload);
    if (descriptorStale) Reopen();  // follow the path to its new file
    if (fd != -1) ReleaseUse();
    return result;
}

FileState SharedFileHandle::CompareState(const FileSnapshot& currentIn, bool descriptorStale,
                                         bool allowForcedReload) {
    FileSnapshot current = currentIn;
    FileState result;
    if (current.kind == FileSnapshot::kMissing) {
        result = eFileState_Deleted;
        // Remember which file was gone, so that one coming back under the name is a new file.
        current.device = m_stored.device;
        current.inode = m_stored.inode;
    } else if (m_stored.HasIdentity() && !m_stored.SameFile(current)) {
        trace(u"XYZ File change: File identity changed -- recreated %s (%llu:%llu -> %llu:%llu)",
              fileNameOf(m_path), m_stored.device, m_stored.inode, current.device, current.inode);
        result = eFileState_Recreated;
    } else if (descriptorStale) {
        trace(u"XYZ File change: Open file replaced -- recreated (%s)", m_path);
        result = eFileState_Recreated;
    } else if (current.size < m_baseOffset.load()) {
        m_baseOffset.store(0);
        current.offset = 0;
        trace(u"XYZ File change: File size less than offset -- recreated (%s)", m_path);
        result = eFileState_Recreated;
    } else if (m_stored.size > current.size) {
        trace(u"XYZ File change: File size decreased -- recreated (%s -- %lld)", m_path, current.size);
        result = eFileState_Recreated;
    } else if (m_stored.size < current.size) {
        result = eFileState_Continued;
    } else if (current.size == 0) {
        result = eFileState_Unchanged;
    } else if (m_stored.kind == FileSnapshot::kPresent && m_stored.modifiedNs != current.modifiedNs) {
        // Same file, same size, newer content: rewritten in place.
        trace(u"XYZ File change: Time stamp changed -- recreated (%s)", m_path);
        result = eFileState_Recreated;
    } else {
        result = eFileState_Unchanged;
    }
    m_stored = current;

    const std::int64_t timeout = g_reloadTimeout.load();
    if (result != eFileState_Unchanged && timeout > 0 && allowForcedReload) {
        const std::int64_t now = MonotonicClock::Now();
        if (m_lastChangeTick != 0 && now - m_lastChangeTick > timeout) {
            result = eFileState_Recreated;
            trace(u"Forcing reload ... %d timeout", now - m_lastChangeTick);
        }
        m_lastChangeTick = now;
    }
    if (result == eFileState_Recreated) m_reload = true;
    return result;
}

void SharedFileHandle::DropMirrorLocked() {
    FileMirrorRegistry::Release(m_path);
    m_mirror.reset();
    m_reload = false;
    if (m_ownerMirrorFlag != nullptr) m_ownerMirrorFlag->store(false);
}

std::int64_t SharedFileHandle::Read(void* dest, std::int64_t count, std::int64_t position) {
    if (count <= 0 || position < 0 || dest == nullptr) return 0;
    std::shared_ptr<FileDescriptor> fd;
    std::shared_ptr<NetworkMirror> mirror;
    bool priority;
    {
        TracedLock hold(m_lock);
        if (m_mirror && m_reload) DropMirrorLocked();
        fd = m_fd;
        mirror = m_mirror;
        priority = m_priority;
    }
    if (!fd) return 0;
    std::int64_t at = 0;
    if (__builtin_add_overflow(m_baseOffset.load(), position, &at)) return 0;
    count = std::min(count, std::numeric_limits<std::int64_t>::max() - at);
    if (mirror) {
        trace(u"File::Reading from mirror: %d at %llX", count, position);
        return mirror->Read(dest, count, at, fd->Get(), priority);
    }
    return posix::ReadAt(fd->Get(), dest, count, at);
}

}  // namespace vuna
