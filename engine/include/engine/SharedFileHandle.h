#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/FileSnapshot.h"
#include "engine/FileState.h"
#include "engine/NetworkMirror.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

class FileDescriptor;

// The use-counted, change-detecting handle through which every reader of a watched file reads it.
// The file is open only while someone holds a use, so the writing program can rotate or delete
// it. Reads use pread (no shared file pointer) and never map the file, so a file truncated under
// a reader gives short reads, not a crash.
//
// Positions of Read are relative to the section start (the base offset).
class SharedFileHandle {
public:
    // ownerMirrorFlag: the owner's "mirror network files" setting; a network path is mirrored
    // only when it is given and set, and the handle clears it when it drops its mirror.
    // Takes the first snapshot at once (FirstCheck). The two reserved bytes are kept for the
    // owner and not read here.
    explicit SharedFileHandle(std::string path, std::int64_t baseOffset = 0, std::uint8_t reservedFirst = 1,
                              std::uint8_t reservedSecond = 0, std::atomic<bool>* ownerMirrorFlag = nullptr);
    ~SharedFileHandle();
    SharedFileHandle(const SharedFileHandle&) = delete;
    SharedFileHandle& operator=(const SharedFileHandle&) = delete;

    // Opens the file when no use holds it and counts one use. Returns the descriptor, or -1 when
    // the file is missing, cannot be opened or is no regular file (nothing counted; GetOpenError
    // tells why, GetLastError also keeps a failed look-up of the path). The open never blocks, so
    // a named pipe in place of the file cannot stall a reader. The number identifies the open
    // file; read through Read, since a reopen replaces it.
    int Acquire();
    // Counts one use off; the last closes the file.
    void ReleaseUse();

    // Compares the file with the last snapshot: Continued when it grew, Deleted when the path is
    // gone, Recreated when the path names another file (also while a reader still holds the old
    // one open), the file shrank, its content was rewritten at the same size, the size fell below
    // the section start (which then becomes 0), or the section start was moved. A Recreated
    // result drops the mirror at the next read. With a reload timeout set, a change after a quiet
    // spell longer than the timeout is turned into Recreated when allowForcedReload is set.
    FileState CheckChange(bool allowForcedReload = true);
    // The result of the snapshot the constructor took.
    FileState FirstCheck() const { return m_firstCheck; }

    // Reads count bytes at position (relative to the section start) through the mirror when one
    // is attached, else from the file. 0 when the file is not open.
    std::int64_t Read(void* dest, std::int64_t count, std::int64_t position);

    // Moves the section start; the next check reports Recreated. Returns offset.
    std::int64_t SetSectionStart(std::int64_t offset);
    // Forgets a move of the section start that no check has reported yet (a re-initialisation
    // reads the file anew anyway).
    void ClearSectionMoved();
    std::int64_t GetSectionStart() const { return m_baseOffset.load(); }

    // Size of the physical file now: of the open descriptor, else of the path; 0 when missing or
    // not a regular file.
    std::int64_t GetFileSize();
    // Closes and opens the file again when it is open (to follow a replaced path).
    void Reopen();

    bool IsOpen() const;
    int UseCount() const;
    std::shared_ptr<NetworkMirror> GetMirror() const;
    void SetPriority(bool priority);
    int GetLastError() const;
    // errno of the last failed open (0 after a successful one), EISDIR for a folder,
    // kNotRegularFile for a pipe, device or socket.
    int GetOpenError() const;
    static constexpr int kNotRegularFile = -2;
    // The reason for an open error: the system's text, or "not a regular file".
    static std::string ErrorText(int error);
    const std::string& GetPath() const { return m_path; }
    std::uint8_t ReservedFirst() const { return m_reservedFirst; }
    std::uint8_t ReservedSecond() const { return m_reservedSecond; }
    FileSnapshot GetStoredState() const;

    // Process-wide ReloadTimeout in milliseconds (0, the default, is off).
    static void SetReloadTimeout(std::int64_t milliseconds);
    static std::int64_t GetReloadTimeout();

private:
    FileState CompareState(const FileSnapshot& current, bool descriptorStale, bool allowForcedReload);
    void DropMirrorLocked();

    FileSnapshot m_stored;
    std::shared_ptr<NetworkMirror> m_mirror;
    std::int64_t m_lastChangeTick = 0;
    std::atomic<bool>* m_ownerMirrorFlag;
    bool m_reload = false;
    mutable TracedCriticalSection m_lock;
    std::string m_path;
    bool m_offsetChanged = false;
    int m_openError = 0;
    int m_lastError = 0;
    std::shared_ptr<FileDescriptor> m_fd;
    std::atomic<std::int64_t> m_baseOffset;
    std::uint8_t m_reservedFirst;
    std::uint8_t m_reservedSecond;
    bool m_priority = false;
    int m_useCount = 0;
    FileState m_firstCheck = eFileState_Unknown;
};

}  // namespace vuna
