#include "toolkit/MacroList.h"

#include <algorithm>

#include "SelectionKeys.h"
#include "engine/internal/SimplePatternMatcher.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Monitor.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/PopupMenu.h"
#include "platform/core/SystemMetrics.h"
#include "platform/windows/Window.h"
#include "toolkit/ContextMenus.h"
#include "toolkit/KeyCombination.h"

namespace vuna {

namespace {

constexpr uint32_t kMacroDialogIcon = 128;

void SendCommand(plat::Hwnd list, uint32_t id) {
    plat::SendMessage(plat::GetParent(list), plat::WM_COMMAND, plat::MakeWParam(int32_t(id), 0), 0);
}

}  // namespace

void CMacroList::AddDialogColumns() {
    AddColumn(u"Name", 200, 0, 0, -1, -1, 0);
    AddColumn(u"Key", 100, 1, 0, -1, -1, 0);
    AddColumn(u"File", 400, 2, 0, -1, -1, 0);
}

void CMacroList::SetMacros(std::vector<MacroRecord> macros) {
    m_macros = std::move(macros);
    SetLineCount(int64_t(m_macros.size()));
    InvalidateAll();
}

const MacroRecord* CMacroList::GetSelectedMacro() const {
    if (m_selectedLine < 0 || uint64_t(m_selectedLine) >= m_macros.size()) {
        return nullptr;
    }
    return &m_macros[size_t(m_selectedLine)];
}

bool CMacroList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    if (line < 0 || uint64_t(line) >= m_macros.size()) {
        return false;
    }
    const MacroRecord& macro = m_macros[size_t(line)];
    cell.selected = line == m_selectedLine;
    switch (columnId) {
        case 0:
            cell.text = macro.name.c_str();
            break;
        case 1:
            cell.text = macro.shortcutKey.c_str();
            break;
        case 2:
            cell.text = macro.files.empty() ? u"" : macro.files.front().c_str();
            break;
        default:
            break;
    }
    return true;
}

bool CMacroList::RunShortcut(uint32_t key) {
    const std::u16string name = FormatKeyCombination(IsAltKeyDown(), plat::GetKeyState(plat::VK_CONTROL) < 0,
                                                     plat::GetKeyState(plat::VK_SHIFT) < 0, key);
    bool ran = false;
    if (name.empty()) {
        return ran;
    }
    // By index: a macro that runs may make the dialog hand in a new list.
    for (size_t i = 0; i < m_macros.size(); ++i) {
        if (m_macros[i].shortcutKey == name) {
            SetSelectedLine(int64_t(i));
            plat::UpdateWindow(GetHwnd());
            SendCommand(GetHwnd(), kExecuteCommand);
            ran = true;
        }
    }
    return ran;
}

bool CMacroList::TypeAhead(const char16_t* text) {
    if (text && *text) {
        for (size_t i = size_t(std::max<int64_t>(m_selectedLine, 0)); i < m_macros.size(); ++i) {
            const char16_t* name = m_macros[i].name.c_str();
            if (FindTextNoCase(name, text) == name) {
                SetSelectedLine(int64_t(i));
                return true;
            }
        }
    }
    m_typeAhead.clear();
    return false;
}

bool CMacroList::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            SetSelectedLine(event.line);
            return false;
        case TreeListEventKind::RightDown:
            SetSelectedLine(event.line);
            ShowMacroMenu(event.screenPoint);
            return false;
        case TreeListEventKind::DoubleClick:
            if (event.line >= 0 && event.line < Layout().lineCount) {
                SetSelectedLine(event.line);
                SendCommand(GetHwnd(), kExecuteCommand);
            }
            return false;
        case TreeListEventKind::KeyDown: {
            // A refused key comes back once more after the control's own keys; taking a key that ran
            // macros keeps them from running twice.
            const bool ran = RunShortcut(uint32_t(event.value));
            if (const auto target = NavigationTarget(uint32_t(event.value), m_selectedLine, Layout())) {
                SetSelectedLine(*target);
                return true;
            }
            return ran;
        }
        case TreeListEventKind::ContextMenu:
            if (m_selectedLine >= 0) {
                const plat::Rect line = GetLineRect(m_selectedLine, -1);
                plat::Rect screen;
                const plat::Point topLeft = plat::ClientToScreen(GetHwnd(), {line.left, line.top});
                const plat::Point bottomRight = plat::ClientToScreen(GetHwnd(), {line.right, line.bottom});
                if (plat::IsWindow(GetHwnd())) {
                    screen = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
                }
                const int32_t h = screen.bottom - screen.top;
                ShowMacroMenu({screen.left + h, screen.top + h});
            }
            return false;
        case TreeListEventKind::TypeAhead:
            return TypeAhead(event.text);
        default:
            return false;
    }
}

void CMacroList::ShowMacroMenu(plat::Point screen) {
    RegisterContextMenus();
    plat::HMenu menu = plat::LoadMenu(kContextMenusResource);
    if (!menu) {
        return;
    }
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kMacroContextMenu);
    const plat::Point at = FitMenuPointToMonitor(screen);
    const uint32_t chosen =
        popup ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd()) : 0;
    plat::DestroyMenu(menu);
    switch (chosen) {
        case kMacroMenuExecute:
            SendCommand(GetHwnd(), kExecuteCommand);
            break;
        case kMacroMenuAssignKey:
            SendCommand(GetHwnd(), kAssignKeyCommand);
            break;
        case kMacroMenuEdit:
            SendCommand(GetHwnd(), kEditCommand);
            break;
        default:
            break;
    }
}

plat::HIcon GetMacroDialogIcon() {
    static plat::HIcon icon;
    if (icon.IsNull()) {
        icon = plat::IconStore::Load(kMacroDialogIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    }
    return icon;
}

}  // namespace vuna
