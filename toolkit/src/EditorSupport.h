#pragma once

#include "platform/drawing/Font.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/drawing/MessageFont.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"

namespace vuna::editors {

// The editor's own copy of the message font in place of the one it had; null when none can be made.
inline plat::HFont RenewMessageFont(plat::HFont& font) {
    if (font) {
        plat::DeleteObject(font);
    }
    font = plat::CreateFontIndirect(plat::GetMessageFont());
    return font;
}

// What a control's own children report to it, which an editor hands on to its parent.
inline bool IsChildReport(plat::MsgId msg) {
    using namespace plat;
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_PARENTNOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
            return true;
        default:
            return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
    }
}

}  // namespace vuna::editors
