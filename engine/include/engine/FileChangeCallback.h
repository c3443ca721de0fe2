#pragma once

namespace vuna {

// How watchers and readers tell a line file that its file changed. Callable from any thread;
// implementations only record the request and never block.
class FileChangeCallback {
public:
    virtual void OnReload() = 0;  // schedule a reload
    virtual void OnChange() = 0;  // wake the update checker only
    virtual void OnShrink() = 0;  // the file lost data: schedule a reload

protected:
    ~FileChangeCallback() = default;
};

}  // namespace vuna
