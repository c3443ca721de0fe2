#include "toolkit/ContextMenus.h"

#include "platform/windows/Menu.h"
#include "platform/windows/Monitor.h"
#include "platform/core/MenuConstants.h"

namespace vuna {

namespace {

using plat::MF_END;
using plat::MF_POPUP;
using plat::MF_SEPARATOR;
using plat::MF_STRING;

// A popup cannot be empty in a table: the popups that have no items yet hold one separator.
constexpr plat::MenuTableItem kContextMenus[] = {
    {MF_POPUP | MF_END, 0, u"ContextMenus"},
    {MF_POPUP, 0, u"View"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"File"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"System traces"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP | MF_END, 0, u"Macro"},
    {MF_STRING, kMacroMenuExecute, u"Execute (= double click)"},
    {MF_STRING, kMacroMenuAssignKey, u"Assign key..."},
    {MF_STRING | MF_END, kMacroMenuEdit, u"Edit..."},
};

}  // namespace

void RegisterContextMenus() {
    if (plat::HMenu loaded = plat::LoadMenu(kContextMenusResource)) {
        plat::DestroyMenu(loaded);
        return;
    }
    plat::RegisterMenuTable(kContextMenusResource, kContextMenus);
}

plat::Point FitMenuPointToMonitor(plat::Point point) {
    if (plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONULL)) {
        return point;
    }
    plat::MonitorInfo info;
    const plat::HMonitor nearest = plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONEAREST);
    if (nearest && plat::GetMonitorInfo(nearest, &info)) {
        if (point.x < info.rcWork.left) {
            point.x = info.rcWork.left;
        } else if (point.x > info.rcWork.right) {
            point.x = info.rcWork.right;
        }
    }
    return point;
}

}  // namespace vuna
