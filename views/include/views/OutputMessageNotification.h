#pragma once

#include <cstdint>
#include <string>

#include "views/FrameNotification.h"

namespace vuna {

// Frame notification -2197: a message line for a pane of the main frame. The pane selector is the
// first payload byte (0 the output pane, 1 the macro pane), as in -2192; the next bytes mark the
// record as this longer one, so that a plain record with that code is never read past its end.
struct OutputMessageNotification {
    FrameNotification base;
    int32_t kind = 0;
    std::u16string text;
};
constexpr int32_t kOutputMessageNotify = -2197;
constexpr uint8_t kOutputMessageMark[] = {'O', 'U', 'T'};

// The record behind a frame notification when it is one of these, else null.
const OutputMessageNotification* AsOutputMessage(const FrameNotification& record);

// Sends the line to the host's main window; 0 without one.
intptr_t NotifyOutputMessage(uint8_t selector, int32_t kind, const std::u16string& text, plat::Hwnd from);

// The id text by which a message line names its view for "CLogView::LocateViewFromID": the
// address of the view object.
std::u16string ViewIdText(const void* view);

}  // namespace vuna
