#pragma once

#include "platform/core/Msg.h"

namespace plat {

// Sees each message the main loop takes before it is translated and dispatched. The frame
// implements it for its accelerators and key bindings; a modeless dialog implements it to give
// its keyboard navigation (the dialog manager's dialog-message check) the keys of its windows.
// Filters see what goes through the queue, and the key messages of input translation before the
// focused window gets them.
class MessageFilter {
public:
    // True when the message was handled and must go no further.
    virtual bool PreTranslateMessage(Msg& msg) = 0;

protected:
    ~MessageFilter() = default;
};

}  // namespace plat
