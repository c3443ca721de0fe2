#pragma once

#include <string>

#include "platform/core/NotifyHeader.h"

namespace plat {

// lParam of TTN_GETDISPINFO: a tip asks its owner for the text of the tool idFrom names (the
// command id of a tool-bar button). The owner fills text; a text left empty shows no tip.
struct NmTtDispInfo {
    NotifyHeader hdr;
    std::u16string text;
};

}  // namespace plat
