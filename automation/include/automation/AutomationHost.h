#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Hwnd.h"

namespace vuna {

class CFileView;

// What the automation objects need of the program's frame. The frame registers itself; without
// one (tools, tests) nothing is told.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // The window that takes "UpdateAllViews".
    virtual plat::Hwnd MainWindow() = 0;
    // The open view whose window is window or one of its ancestors; null when there is none.
    virtual CFileView* ViewFromWindow(plat::Hwnd window) const {
        (void)window;
        return nullptr;
    }
    // Closes the view with the frame's own questions; false when it stays open.
    virtual bool QuerySaveOnClose(CFileView* view, bool removeFromDock) {
        (void)view, (void)removeFromDock;
        return false;
    }
    // Closes every view but the one of keepWindow.
    virtual void CloseAllButThis(plat::Hwnd keepWindow) { (void)keepWindow; }
    // The view's tab index in the pane that holds it; -1 when none does.
    virtual int32_t GetTabIndex(plat::Hwnd viewWindow) const {
        (void)viewWindow;
        return -1;
    }
    // A second view of the same file beside the first; null when none could be made.
    virtual CFileView* CloneView(CFileView* view) {
        (void)view;
        return nullptr;
    }

    // Opens the file as a new view with the options of automation opens; null when none opened.
    virtual CFileView* AutomationOpenFile(const std::u16string& path) {
        (void)path;
        return nullptr;
    }
    // The index in the frame's sorted pane list of the pane that holds the view; -1 when none does.
    virtual int32_t GetPaneIndex(plat::Hwnd viewWindow) const {
        (void)viewWindow;
        return -1;
    }
    // Docks the view into the pane of paneIndex (limited to the last pane) or, with a target, the
    // pane that holds target: dockFlag 16 as a tab at tabIndex, 1, 2, 4 or 8 in a new area left,
    // right, above or below it.
    virtual void MoveView(CFileView* view, int32_t paneIndex, CFileView* target, uint32_t dockFlag,
                          int32_t tabIndex) {
        (void)view, (void)paneIndex, (void)target, (void)dockFlag, (void)tabIndex;
    }

    // The macro engine's editor on the file at that line; a host without an engine starts nothing.
    virtual void OpenInEditor(const std::u16string& path, int32_t line) { (void)path, (void)line; }

    static AutomationHost* Current();
    static void SetCurrent(AutomationHost* host);
};

}  // namespace vuna
