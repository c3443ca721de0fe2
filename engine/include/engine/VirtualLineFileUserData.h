#pragma once

namespace vuna {

// Base of what a view or pane attaches to a line file (VirtualLineFile::SetUserData); the file
// holds it by shared pointer and drops it when it is destroyed.
class VirtualLineFileUserData {
public:
    virtual ~VirtualLineFileUserData() = default;
};

}  // namespace vuna
