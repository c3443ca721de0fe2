#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/FileChangeCallback.h"

namespace vuna {

// Tells line files and folder lists at once when a watched file or folder changes, so that they
// need not wait for their next periodic check. One object per process with one thread of its own
// over inotify: one watch per directory however many of its files are registered.
//
// Every event of a batch is looked at and file names are matched whole. A file registration
// hears OnShrink when its file became smaller and OnChange when it was created, removed, renamed
// or when the kernel queue overflowed (then every registration hears OnChange); growth calls
// nothing, the periodic check finds it. A folder registration hears OnChange for every change in
// the folder. Callbacks run on the watcher thread: they must be short and must not block.
class FolderWatcher {
public:
    static FolderWatcher& Instance();

    // Both start the thread when needed and return once the watch is in place, so a change made
    // after the call is reported. A directory that cannot be watched is accepted and reports
    // nothing. Always true.
    bool RegisterFile(const std::string& path, FileChangeCallback* callback);
    bool RegisterFolder(const std::string& path, FileChangeCallback* callback);
    // Removes the first registration of callback (folders in path order). Returns once no
    // callback of this registration can run any more, except when called from a callback itself.
    // Does nothing before the thread ever ran.
    void UnregisterFile(FileChangeCallback* callback);

    // For tests: directories watched now and folder objects made so far (they are reused).
    std::size_t WatchedFolderCount();
    std::size_t FolderObjectCount();

    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    struct State;

private:
    FolderWatcher();
    std::unique_ptr<State> m_state;
};

}  // namespace vuna
