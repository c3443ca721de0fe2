#pragma once

#include <memory>
#include <string>

#include "platform/automation/DispatchObject.h"

namespace vbsrun {

// A real log view for scripts (vbs_run --view): the file opened offscreen in a per-file window
// under a hidden main window that prints every "UpdateAllViews" it receives, with a View and a
// Settings object over a configuration of defaults.
class ViewSession {
public:
    // Opens the file and waits for its line positions; Ok() is false when it cannot.
    ViewSession(int& argc, char** argv, const std::string& path);
    ~ViewSession();
    ViewSession(const ViewSession&) = delete;
    ViewSession& operator=(const ViewSession&) = delete;

    bool Ok() const;
    plat::aut::DispatchObject* View() const;
    plat::aut::DispatchObject* Settings() const;
    // Saves what the view window shows as a PNG file.
    bool Shot(const std::string& png);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace vbsrun
