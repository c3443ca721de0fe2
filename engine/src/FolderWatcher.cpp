/*
 * Watches directories through inotify on one background thread and calls back when a registered
 * file or folder changes. Register and unregister calls become requests in a locked queue; an
 * eventfd wakes the thread, which alone works on the folder tables. The caller normally waits
 * until its request is done. Callbacks run on the watcher thread without the lock, so they may
 * post requests themselves, which are then handled after the current events. The destructor posts
 * a stop request and joins the thread before the descriptors are closed.
 */
#include "engine/internal/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

// The move events catch a file that is replaced by renaming another over it. IN_ONLYDIR makes
// adding the watch fail if the path is not a directory.
constexpr std::uint32_t kWatchMask =
    IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// The directory is watched instead of the file, so a file that is deleted and created again is
// still noticed. "a.log" gives ".", "/a.log" gives "/" and "/var/a.log" gives "/var".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A missing file counts as size 0, so one that does not exist yet can be registered too.
std::int64_t SizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

struct RegisteredFile {
    std::string path;  // empty for a folder registration
    std::string name;
    // Size at the last event for this name, the base for detecting a truncation.
    std::int64_t lastSize = 0;
    // Not owned. It is called until its removal has been processed, so it must live that long.
    FileChangeCallback* callback = nullptr;
};

// One per distinct directory path in use. The objects are recycled through the free list and
// destroyed only with the State.
struct RegisteredFolder {
    std::string path;  // empty while on the free list
    int wd = -1;       // -1: not watched (could not be opened, or the directory went away)
    std::vector<RegisteredFile> files;
};

enum class RequestKind { AddFile, AddFolder, Remove, Stop };

struct Request {
    RequestKind kind = RequestKind::Stop;
    std::string path;
    FileChangeCallback* callback = nullptr;
    // Written and read under State::lock; the waiting caller in Post checks it.
    bool done = false;
};

}  // namespace

struct FolderWatcher::State {
    std::mutex lock;  // guards the request queue, the counters and the thread's start
    std::condition_variable processed;
    // Shared ownership, because a caller that does not wait may drop its request before the thread
    // handles it.
    std::deque<std::shared_ptr<Request>> requests;
    std::thread thread;
    std::thread::id threadId;
    int inotifyFd = -1;
    int wakeFd = -1;
    // Both counts are copies made by Publish, so other threads can read them without touching the
    // tables below.
    std::size_t watchedCount = 0;
    std::size_t objectCount = 0;

    // Touched by the watcher thread only.
    std::map<std::string, RegisteredFolder*> folders;
    std::map<int, std::vector<RegisteredFolder*>> byWatch;  // two paths may name one directory
    std::vector<std::unique_ptr<RegisteredFolder>> allFolders;
    std::deque<RegisteredFolder*> freeFolders;

    void EnsureThread();
    void Post(const std::shared_ptr<Request>& request, bool wait);
    void Run();
    bool ProcessRequests();
    void ReadEvents();
    void HandleEvent(const inotify_event& event);
    void NotifyAll();
    void Add(const std::string& path, FileChangeCallback* callback, bool folder);
    void Remove(FileChangeCallback* callback);
    RegisteredFolder* Acquire(const std::string& directory);
    void Release(RegisteredFolder* folder);
    void Publish();
};

FolderWatcher& FolderWatcher::Instance() {
    static FolderWatcher watcher;
    return watcher;
}

FolderWatcher::FolderWatcher() : m_state(std::make_unique<State>()) {
    // Non-blocking, so that ReadEvents can read until nothing is left and then return to the poll.
    m_state->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

FolderWatcher::~FolderWatcher() {
    bool running = false;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        running = m_state->thread.joinable();
    }
    if (running) {
        auto stop = std::make_shared<Request>();
        stop->kind = RequestKind::Stop;
        // No need to wait for the request, as the join does that. The descriptors may be closed
        // only afterwards, because the thread polls them.
        m_state->Post(stop, false);
        m_state->thread.join();
    }
    if (m_state->inotifyFd >= 0) ::close(m_state->inotifyFd);
    if (m_state->wakeFd >= 0) ::close(m_state->wakeFd);
}

bool FolderWatcher::RegisterFile(const std::string& path, FileChangeCallback* callback) {
    // Without its wake-up descriptor (short of descriptors) the thread could not take a
    // request: the periodic check watches alone.
    if (m_state->wakeFd < 0) return false;
    // The thread must exist before the post, or the wait for the request would have nobody to end
    // it.
    m_state->EnsureThread();
    auto request = std::make_shared<Request>();
    request->kind = RequestKind::AddFile;
    request->path = path;
    request->callback = callback;
    // On return the registration is in place, except when called from a callback, where it is only
    // queued.
    m_state->Post(request, true);
    return true;
}

bool FolderWatcher::RegisterFolder(const std::string& path, FileChangeCallback* callback) {
    // Without its wake-up descriptor (short of descriptors) the thread could not take a
    // request: the periodic check watches alone.
    if (m_state->wakeFd < 0) return false;
    m_state->EnsureThread();
    auto request = std::make_shared<Request>();
    request->kind = RequestKind::AddFolder;
    request->path = path;
    request->callback = callback;
    m_state->Post(request, true);
    return true;
}

void FolderWatcher::UnregisterFile(FileChangeCallback* callback) {
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        // Without a thread nothing was ever registered, and a waiting request would not be
        // answered.
        if (!m_state->thread.joinable()) return;
    }
    auto request = std::make_shared<Request>();
    request->kind = RequestKind::Remove;
    request->callback = callback;
    m_state->Post(request, true);
}

std::size_t FolderWatcher::WatchedFolderCount() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->watchedCount;
}

std::size_t FolderWatcher::FolderObjectCount() {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->objectCount;
}

void FolderWatcher::State::EnsureThread() {
    std::lock_guard<std::mutex> guard(lock);
    if (thread.joinable()) return;
    // The lock stays held until threadId is set, so Post, which reads it under the same lock,
    // cannot see it unset while the thread handles a request.
    thread = std::thread([this] { Run(); });
    threadId = thread.get_id();
}

void FolderWatcher::State::Post(const std::shared_ptr<Request>& request, bool wait) {
    std::unique_lock<std::mutex> guard(lock);
    requests.push_back(request);
    const std::uint64_t one = 1;
    // The eventfd adds up the writes, so several posts may cause a single wake-up. That is enough,
    // because ProcessRequests empties the whole queue.
    [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    // From a callback the request runs after the current batch; waiting here would never end.
    if (!wait || std::this_thread::get_id() == threadId) return;
    // Waiting releases the lock, which the thread needs to take the request and to mark it done.
    processed.wait(guard, [&] { return request->done; });
}

void FolderWatcher::State::Run() {
    for (;;) {
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
        // Without inotify the thread still serves requests, but polls only the wake-up descriptor.
        const nfds_t count = inotifyFd >= 0 ? 2 : 1;
        if (::poll(fds, count, -1) < 0 && errno != EINTR) return;
        // Events first: a removal that waits must not let an event already queued for its
        // callback be delivered after it returned.
        if (count == 2 && (fds[1].revents & POLLIN) != 0) ReadEvents();
        if ((fds[0].revents & POLLIN) != 0) {
            std::uint64_t value = 0;
            // Reading resets the counter, otherwise the next poll would return at once. It comes
            // before the queue is emptied, so a later post raises it again and is not missed.
            [[maybe_unused]] const auto got = ::read(wakeFd, &value, sizeof value);
        }
        if (!ProcessRequests()) return;
    }
}

bool FolderWatcher::State::ProcessRequests() {
    for (;;) {
        std::shared_ptr<Request> request;
        {
            // Held only to take the request out; Publish locks the same non-recursive mutex later
            // in this round.
            std::lock_guard<std::mutex> guard(lock);
            if (requests.empty()) return true;
            request = requests.front();
            requests.pop_front();
        }
        bool keepRunning = true;
        switch (request->kind) {
            case RequestKind::AddFile:
                Add(request->path, request->callback, false);
                break;
            case RequestKind::AddFolder:
                Add(request->path, request->callback, true);
                break;
            case RequestKind::Remove:
                Remove(request->callback);
                if (tracing())
                    Orvik::DebugMessenger::getInstance().writeMessage(u"Unregister file completed");
                break;
            case RequestKind::Stop:
                keepRunning = false;
                break;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            request->done = true;
            if (!keepRunning) {
                // Nobody may wait for ever on a watcher that is gone.
                for (auto& left : requests) left->done = true;
                requests.clear();
            }
        }
        // Outside the block above, since it takes the lock itself, and before the notification, so
        // that callers normally wake to current counts.
        Publish();
        processed.notify_all();
        if (!keepRunning) return false;
    }
}

void FolderWatcher::State::ReadEvents() {
    // Aligned because the events are read in place through a pointer to the structure.
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(inotifyFd, buffer, sizeof buffer);
        if (got <= 0) return;  // EAGAIN: the batch is read
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            HandleEvent(*event);
            // The name follows the header and len includes its padding: a 16-byte header with
            // "a.txt" padded to 16 bytes advances by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void FolderWatcher::State::NotifyAll() {
    for (auto& [path, folder] : folders)
        for (auto& file : folder->files) file.callback->OnChange();
}

void FolderWatcher::State::HandleEvent(const inotify_event& event) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        // Changes were lost: everybody checks for themselves.
        NotifyAll();
        return;
    }
    const auto found = byWatch.find(event.wd);
    // Events of a watch that Release has removed may still be queued, including the IN_IGNORED
    // that the removal itself causes.
    if (found == byWatch.end()) return;
    if ((event.mask & IN_IGNORED) != 0) {
        // The directory is gone; its registrations stay but hear nothing more.
        for (RegisteredFolder* folder : found->second) {
            folder->wd = -1;
            for (auto& file : folder->files) file.callback->OnChange();
        }
        byWatch.erase(found);
        return;
    }
    // Events about the directory itself carry no name; they reach folder registrations but match
    // no file.
    const std::string name = event.len > 0 ? std::string(event.name) : std::string();
    // After these events the name may stand for another file or for none, so the size comparison
    // would mean nothing and OnChange is called regardless.
    const bool entryChanged = (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) != 0;
    // Callbacks may register or unregister during this loop, because their requests are only
    // queued and the lists stay unchanged.
    for (RegisteredFolder* folder : found->second) {
        for (auto& file : folder->files) {
            if (file.name.empty()) {
                file.callback->OnChange();
                continue;
            }
            if (name != file.name) continue;
            const std::int64_t size = SizeOf(file.path);
            if (entryChanged) {
                file.callback->OnChange();
            } else if (size < file.lastSize) {
                file.callback->OnShrink();
            }
            file.lastSize = size;
        }
    }
}

void FolderWatcher::State::Add(const std::string& path, FileChangeCallback* callback, bool folder) {
    // Paths are compared as text, so "/a" and "/a/" get separate folder objects even though they
    // share one inotify watch.
    const std::string key = folder ? path : DirectoryOf(path);
    RegisteredFolder* target = nullptr;
    if (const auto found = folders.find(key); found != folders.end()) {
        target = found->second;
    } else {
        target = Acquire(key);
        folders.emplace(key, target);
    }
    // For a folder the name stays empty, which HandleEvent takes as a wish to hear of every event
    // in it.
    RegisteredFile file;
    if (!folder) {
        file.path = path;
        file.name = NameOf(path);
        // The size now, so that the first truncation is already seen as one.
        file.lastSize = SizeOf(path);
    }
    file.callback = callback;
    target->files.push_back(std::move(file));
}

// Removes one registration per call, so a callback registered twice needs two calls. An unknown
// callback changes nothing.
void FolderWatcher::State::Remove(FileChangeCallback* callback) {
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        auto& files = it->second->files;
        for (auto file = files.begin(); file != files.end(); ++file) {
            if (file->callback != callback) continue;
            files.erase(file);
            if (files.empty()) {
                // Release comes first because it needs the pointer held by the map entry. The
                // return below follows at once, as both iterators are now invalid.
                Release(it->second);
                folders.erase(it);
            }
            return;
        }
    }
}

RegisteredFolder* FolderWatcher::State::Acquire(const std::string& directory) {
    RegisteredFolder* folder = nullptr;
    if (!freeFolders.empty()) {
        folder = freeFolders.front();
        freeFolders.pop_front();
    } else {
        // Held by pointer, so the addresses in the maps stay valid when the vector grows.
        allFolders.push_back(std::make_unique<RegisteredFolder>());
        folder = allFolders.back().get();
    }
    folder->path = directory;
    // inotify returns the same descriptor for a directory that is already watched, hence the list
    // in byWatch. On failure the folder is kept with -1 and simply gets no events.
    folder->wd = inotifyFd >= 0 ? ::inotify_add_watch(inotifyFd, directory.c_str(), kWatchMask) : -1;
    if (folder->wd < 0) folder->wd = -1;
    if (folder->wd >= 0) byWatch[folder->wd].push_back(folder);
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"RegisteredFolder::RegisteredFolder() ::This = %p",
                                                          static_cast<const void*>(folder));
    return folder;
}

void FolderWatcher::State::Release(RegisteredFolder* folder) {
    if (folder->wd >= 0) {
        auto& sharing = byWatch[folder->wd];
        std::erase(sharing, folder);
        // The kernel watch goes only with the last folder that shares it; removing it earlier
        // would silence the others.
        if (sharing.empty()) {
            ::inotify_rm_watch(inotifyFd, folder->wd);
            byWatch.erase(folder->wd);
        }
    }
    folder->wd = -1;
    folder->path.clear();
    folder->files.clear();
    freeFolders.push_back(folder);
}

void FolderWatcher::State::Publish() {
    std::lock_guard<std::mutex> guard(lock);
    watchedCount = folders.size();
    objectCount = allFolders.size();
}

}  // namespace vuna
