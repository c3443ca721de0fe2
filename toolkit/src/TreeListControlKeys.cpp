// The tree-list's keys and type-ahead. Every key goes to the list class first; the control's own
// defaults only scroll, offer the side arrows once more and ask for an edit on F2.

#include <cstdint>

#include "orvik/DebugMessenger.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {
namespace {

// A pause longer than this starts a new type-ahead text.
constexpr uint32_t kTypeAheadPauseMs = 1000;

bool KeyIsDown(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

bool Tracing() { return Orvik::DebugMessenger::getInstance().getLevel() >= Orvik::eLevelDebug; }

// The keys whose default scrolls the active pane: the new top line from the top line, the whole
// rows of the pane and the line count. SetTopLine clamps.
struct ScrollKey {
    uint32_t key;
    int64_t (*target)(int64_t top, int64_t visible, int64_t count);
};

constexpr ScrollKey kScrollKeys[] = {
    {plat::VK_PRIOR, [](int64_t top, int64_t visible, int64_t) { return top - visible; }},
    {plat::VK_NEXT, [](int64_t top, int64_t visible, int64_t) { return top + visible; }},
    {plat::VK_END, [](int64_t, int64_t, int64_t count) { return count; }},
    {plat::VK_HOME, [](int64_t, int64_t, int64_t) { return int64_t(0); }},
    {plat::VK_UP, [](int64_t top, int64_t, int64_t) { return top - 1; }},
    {plat::VK_DOWN, [](int64_t top, int64_t, int64_t) { return top + 1; }},
};

}  // namespace

void TreeListControlCore::OnKeyDown(uint32_t key, uint32_t, uint32_t, bool) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    TreeListEvent event;
    const bool contextKey = key == plat::VK_F10 && KeyIsDown(plat::VK_SHIFT);
    if (contextKey) {
        if (Tracing()) {
            log.writeMessage(u"WM_CONTEXT Handler (Shift F10)");
        }
        MakeTreeListValueEvent(event, TreeListEventKind::ContextMenu, int32_t(plat::VK_F10));
        if (DispatchEvent(event)) {
            SetMsgHandled(true);
            return;
        }
    } else {
        MakeTreeListValueEvent(event, TreeListEventKind::KeyDown, int32_t(key));
        if (DispatchEvent(event)) {
            SetMsgHandled(true);
            return;
        }
        if (RunDefaultKey(key)) {
            return;
        }
    }
    MakeTreeListValueEvent(event, TreeListEventKind::KeyDown, int32_t(key));
    if (Tracing()) {
        log.writeMessage(u"KeyDown");
    }
    if (!DispatchEvent(event)) {
        SetMsgHandled(false);
    }
}

bool TreeListControlCore::RunDefaultKey(uint32_t key) {
    if (key == plat::VK_LEFT || key == plat::VK_RIGHT) {
        TreeListEvent side;
        // The window handle's value travels in the pointer field.
        MakeTreeListEvent(side,
                          key == plat::VK_LEFT ? TreeListEventKind::KeyLeft : TreeListEventKind::KeyRight,
                          reinterpret_cast<void*>(uintptr_t(GetHwnd().Value())));
        SetMsgHandled(DispatchEvent(side));
        return true;
    }
    if (key == plat::VK_F2) {
        if (m_currentLine >= 0 && m_currentLine < m_layout.lineCount) {
            // Posted: the edit begins once this key has been handled.
            plat::PostMessage(GetHwnd(), m_editItemMsg ? m_editItemMsg : RegisterEditItemMessage(), 0,
                              plat::LParam(m_currentLine));
        }
        SetMsgHandled(true);
        return true;
    }
    for (const ScrollKey& scroll : kScrollKeys) {
        if (scroll.key != key) {
            continue;
        }
        const int32_t active = m_layout.activePane;
        int64_t top = 0;
        int64_t visible = 0;
        if (active >= 0 && size_t(active) < m_layout.panes.size()) {
            top = m_layout.panes[size_t(active)].topLine;
            visible = m_layout.panes[size_t(active)].visibleLines;
        }
        SetTopLine(scroll.target(top, visible, m_layout.lineCount), -1);
        if (key == plat::VK_END) {
            for (TreeListPane& pane : m_layout.panes) {
                pane.followEnd = true;
            }
        }
        SetMsgHandled(true);
        return true;
    }
    return false;
}

plat::LResult TreeListControlCore::OnChar(plat::MsgId, plat::WParam wParam, plat::LParam, bool& handled) {
    // VK_MENU is down for either Alt key; AltGr comes as Ctrl with Alt.
    if (KeyIsDown(plat::VK_CONTROL) || KeyIsDown(plat::VK_MENU)) {
        handled = false;
        return 0;
    }
    // The difference, not the sum, so that a pause across the tick count's wrap still counts.
    const uint32_t now = plat::GetTickCount();
    if (uint32_t(now - m_typeAheadTick) > kTypeAheadPauseMs) {
        m_typeAhead.clear();
    }
    m_typeAheadTick = plat::GetTickCount();
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (Tracing()) {
        log.writeMessage(u"WM_CHAR -- %s before ", m_typeAhead);
    }
    m_typeAhead.push_back(char16_t(uint32_t(wParam) & 0xFFFF));
    if (Tracing()) {
        log.writeMessage(u"WM_CHAR -- %s ", m_typeAhead);
    }
    TreeListEvent event(TreeListEventKind::TypeAhead);
    event.text = m_typeAhead.c_str();
    DispatchEvent(event);
    if (Tracing()) {
        log.writeMessage(u"WM_CHAR -- %s ", m_typeAhead);
    }
    handled = true;
    return 0;
}

}  // namespace vuna
