/*
 * Helpers shared by the panes: registered message ids, the configured font, cached drawing objects
 * and the context menu request. The font lookup steps down from the host's configuration to the
 * root one, then to fixed defaults, and ends at the appearance manager's default font. The menu
 * request goes to the host's main window, or to the outermost parent of the pane when there is no
 * host.
 */
#include "views/COutputView.h"

#include <algorithm>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/Pen.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/windows/Input.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ScreenDpi.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

constexpr char16_t kDefaultFace[] = u"DejaVu Sans Mono";

}  // namespace

// Registered on the first call and kept; the system gives the same id for the same string to every
// caller in the session.
plat::MsgId OutputViewActivateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"COutputView::Activate");
    return id;
}

plat::MsgId LocateViewFromIdMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CLogView::LocateViewFromID");
    return id;
}

plat::Hwnd TopLevelAncestor(plat::Hwnd window) {
    plat::Hwnd top = window;
    for (plat::Hwnd parent = plat::GetParent(top); parent; parent = plat::GetParent(top)) {
        top = parent;
    }
    return top;
}

plat::HFont* ConfiguredPaneFont() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    const CIAppearance appearance = config.get() ? config.getAppearance() : CIAppearance();
    const CIFontConfig font = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
    std::u16string face = font.get() ? std::u16string(font.getFaceName()) : u"";
    if (face.empty()) {
        face = kDefaultFace;
    }
    // The limit is applied before the cast to unsigned: a configured size of -3 becomes 1 and not
    // a huge number.
    const uint32_t points = uint32_t(std::max(font.get() ? font.getSize() : 9, 1));
    AppearanceManager& manager = AppearanceManager::GetInstance();
    plat::HFont* made =
        manager.GetFont(face, points, font.get() ? font.getWeight() : 400, font.get() && font.getItalic());
    return made ? made : manager.GetDefaultFont();
}

plat::HFont* PaneHeaderFont() { return AppearanceManager::GetInstance().GetDefaultFont(); }

void SetCachedColour(GdiObjectPair& pair, plat::ColorRef colour) {
    // The key alone does not prove a hit, since a pair without a brush may happen to hold the same
    // key.
    if (pair.key == int32_t(colour) && pair.first) {
        return;
    }
    DeleteGdiObjectPair(pair);
    pair.key = int32_t(colour);
    pair.first = plat::CreateSolidBrush(colour);
    pair.second = plat::CreatePen(plat::PS_SOLID, 1, colour);
}

void RequestPaneContextMenu(plat::Hwnd pane) {
    ViewHost* host = GetViewHost();
    const plat::Hwnd frame = host ? host->MainWindow() : TopLevelAncestor(pane);
    if (!frame) {
        return;
    }
    PaneContextRecord record{plat::GetCursorPos(), pane};
    // SendMessage returns only after the frame has handled the message, so the record may live on
    // this stack. The receiver must not keep the pointer.
    plat::SendMessage(frame, TabContextMenuMessageId(), 0, plat::PackPointer(&record));
}

}  // namespace vuna
