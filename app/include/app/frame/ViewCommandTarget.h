#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuna {

// What the frame's view commands work on: the active view (with fall-back unless said otherwise)
// and the frame around it. The frame's own target works on the active log view; tests record
// the calls.
// What the go-to dialog asks for: a line, a byte offset in the file, a time of day.
enum GotoKind : int32_t { eGotoLine = 0, eGotoOffset = 1, eGotoTime = 2 };

class ViewCommandTarget {
public:
    virtual ~ViewCommandTarget() = default;

    // ---- the active view ----
    virtual bool HasView() = 0;
    // A view holds the focus (the active view without fall-back).
    virtual bool ViewHasFocus() = 0;
    virtual bool ShiftHeld() = 0;
    virtual bool ControlHeld() = 0;
    // The view's own command table; false for an id the table does not hold.
    virtual bool RunViewTableCommand(int32_t id) = 0;
    virtual bool HasLastFind() = 0;
    virtual void RepeatLastFind() = 0;
    // False only when the view has no find results at all.
    virtual bool GotoNextMatch() = 0;
    virtual bool GotoPreviousMatch() = 0;
    virtual bool HasQuickHighlight() = 0;
    // A find of the quick-highlight text from the current line.
    virtual void FindQuickHighlight() = 0;
    virtual void StopFind() = 0;
    // "Vuna::ClipboardCopy" to the window that has the focus.
    virtual void SendClipboardCopy(bool append) = 0;
    virtual void Save() = 0;
    virtual bool SaveAs() = 0;
    // The written path, empty when nothing was written.
    virtual std::u16string SaveCopyAs() = 0;
    virtual std::u16string SaveSelectionAs() = 0;
    virtual void KeepSelectionOnly() = 0;
    virtual void DeleteSelection() = 0;
    virtual void ToggleDeleteOnClose() = 0;
    virtual bool HasActiveContentFilter() = 0;
    // The view shows the result of a filter, not the file it was made from.
    virtual bool ShowsFilteredFile() = 0;
    // Back to the unfiltered content; the filter stays the view's for the next toggle.
    virtual void BackToOrigin() = 0;
    virtual void ApplyContentFilter() = 0;
    virtual void OpenContentFilterDialog() = 0;
    // Clears the output pane that has the focus; false when none has it.
    virtual bool ClearFocusedOutputPane() = 0;
    virtual void Reload(bool full) = 0;
    virtual void SetDeltaTimeBase() = 0;
    virtual void ClearDeltaTimeBase() = 0;
    virtual void ToggleStopWatchMode() = 0;
    virtual void FindDeltaTimes() = 0;
    // The view's LockSync after the toggle.
    virtual bool ToggleLockSync() = 0;
    virtual void UpdateLocalToolbar() = 0;
    virtual void SendPositionSync() = 0;
    virtual bool IsHexMode() = 0;
    virtual void SetHexMode(bool on) = 0;
    virtual std::vector<std::u16string> CodePageNames() = 0;
    // The code page on the view's line file and as its Encoding setting.
    virtual void SetEncoding(const std::u16string& codePage) = 0;
    // "CLargeFileView::OpenNext" to the log view's window.
    virtual void OpenNextSplitFile(bool next) = 0;
    virtual std::u16string CurrentPath() = 0;
    virtual int64_t CurrentLine() = 0;
    // The session file the view was opened from, empty for none.
    virtual std::u16string SessionPath() = 0;

    // ---- the frame ----
    virtual void OpenFindDialog(int32_t mode) = 0;
    // The go-to dialog of the kind over the active view.
    virtual void OpenGotoDialog(int32_t kind) = 0;
    virtual void CloneView() = 0;
    virtual void OpenWindowList() = 0;
    // The split files dialog over the active view.
    virtual void SplitFile() = 0;
    // Every open view that does not follow its tail starts following.
    virtual void FollowTailAll() = 0;
    // Whether an open view's CurrentPath is exactly path.
    virtual bool AnyViewShows(const std::u16string& path) = 0;
    virtual void OpenFile(const std::u16string& path) = 0;
    // The caption of the active view's tab.
    virtual void RenameTab(const std::u16string& caption) = 0;
    virtual void AddRecentFile(const std::u16string& path) = 0;
    virtual void ShowInFileManager(const std::u16string& path) = 0;
    virtual void CopyToClipboard(const std::u16string& text) = 0;
    virtual void OpenInEditor(const std::u16string& path, int64_t line) = 0;
    // The session settings of the file: the session to open afterwards, or empty.
    virtual std::u16string EditSessionFile(const std::u16string& path) = 0;
    virtual void OpenSession(const std::u16string& path) = 0;
};

// Runs a view command on the target: the message result (1 for a synchronisation that ran to its
// end, else 0), or none when the command is not the view's to take and goes on to later entries.
std::optional<int64_t> RunFrameViewCommand(ViewCommandTarget& target, uint32_t id);

// False for a view command whose work is not built yet.
bool ViewCommandWorkBuilt(uint32_t id);

}  // namespace vuna
