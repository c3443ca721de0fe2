#pragma once

#include <vector>

#include "platform/core/Hwnd.h"

namespace vuna {

class CFileView;

// What the window list dialog needs of the main frame, which owns the views and the dialog's
// reference. User-interface thread only.
class WindowListHost {
public:
    virtual ~WindowListHost() = default;
    virtual plat::Hwnd MainWindow() = 0;
    // The open views in the frame's order.
    virtual std::vector<CFileView*> OpenViews() = 0;
    // The view of the active tab, without fall-back; null when none.
    virtual CFileView* ActiveView() = 0;
    virtual void ActivateView(CFileView* view) = 0;
    // Closes the view after the save question; false when it stays.
    virtual bool QuerySaveOnClose(CFileView* view) = 0;
    // The dialog is closing: the frame forgets it.
    virtual void WindowListClosed() = 0;
    // Sets whether the frame ignores "UpdateAllViews"; returns the previous value.
    virtual bool SuppressUpdates(bool on) = 0;
};

}  // namespace vuna
