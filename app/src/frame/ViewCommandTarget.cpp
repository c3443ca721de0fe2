// The view commands of the frame: what each does with the active view and around it.

#include "app/frame/ViewCommandTarget.h"

#include <algorithm>
#include <iterator>

#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"

namespace vuna {
namespace {

enum ViewCommandId : uint32_t {
    kFind = 32799,
    kFindInFiles = 33055,
    kRepeatLastFind = 32935,
    kNextMatch = 32800,
    kPreviousMatch = 32801,
    kFindQuickHighlight = 32987,
    kStopFind = 32876,
    kSelectAll = 32842,
    kCopy = 57634,
    kCopyAdd = 32857,
    kSaveSelectionAs = 32882,
    kSave = 57603,
    kSaveCopyAs = 57611,
    kSaveAs = 57604,
    kKeepSelectionOnly = 32826,
    kRemoveSelection = 57632,
    kDeleteOnClose = 33033,
    kToggleRecentFilter = 32934,
    kClear = 32892,
    kFollowTailAll = 32958,
    kReload = 32975,
    kSetDeltaBase = 32954,
    kClearDeltaBase = 32957,
    kStopWatch = 33080,
    kFindDeltaTimes = 32968,
    kSynchronize = 32883,
    kSynchronizeAlways = 32885,
    kDuplicateView = 32950,
    kWindowList = 32891,
    kHexDump = 33037,
    // The encoding ids run without a gap, because SetEncoding uses the distance from
    // kFirstEncoding as an index: 32912 picks entry 2.
    kFirstEncoding = 32910,
    kLastEncoding = 32919,
    kGotoLine = 32797,
    kGotoTime = 32952,
    kGotoOffset = 32852,
    kSplitFile = 33079,
    kNextSplitFile = 33258,
    kPreviousSplitFile = 33259,
    kOpenFileLocation = 32868,
    kFilePathToClipboard = 32869,
    kOpenInEditor = 33082,
    kEditCurrentSession = 33147,
    kCut = 57635,
    kUnassignedAltU = 32896,
    kUnassignedAltA = 32897,
    // Operations whose dialogs the program does not have yet.
    kSelectMatchesWithContext = 32879,
    kAppendMoreFiles = 32888,
};

// The commands that reach nothing yet: their dialogs come later, or the id stands for nothing.
// One a line, so that an entry goes with its own line when its work is built.
// clang-format off
constexpr uint32_t kWithoutWork[] = {
    kCut,
    kUnassignedAltU,
    kUnassignedAltA,
};
// clang-format on

std::u16string FileNameOf(const std::u16string& path) {
    // "/logs/app.log" gives "app.log"; a path without a slash is returned whole, and one ending in
    // a slash gives an empty name.
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::u16string& path) {
    return FileSystem::existsFile(path) || FileSystem::existsDir(path);
}

// F3 and Shift+F3: without find results the quick-highlight text is looked for instead.
void GotoMatch(ViewCommandTarget& target, bool next) {
    // The highlight search is only a fallback: when the jump to a match succeeds, the highlight
    // text is not looked at.
    if (next ? target.GotoNextMatch() : target.GotoPreviousMatch()) return;
    if (target.HasQuickHighlight()) target.FindQuickHighlight();
}

void SaveSelectionAs(ViewCommandTarget& target) {
    // Nothing is opened for an empty path, or when the file is not on disk afterwards.
    const std::u16string path = target.SaveSelectionAs();
    // A file that a view shows already is not opened a second time; names differ by case here.
    if (!path.empty() && FileSystem::existsFile(path) && !target.AnyViewShows(path)) target.OpenFile(path);
}

void SaveCopyAs(ViewCommandTarget& target) {
    const std::u16string path = target.SaveCopyAs();
    if (!path.empty() && FileSystem::existsFile(path)) target.OpenFile(path);
}

void SaveAs(ViewCommandTarget& target) {
    if (!target.SaveAs()) return;
    // The path is read only after the save succeeded, so the tab and the recent list get the new
    // name.
    const std::u16string path = target.CurrentPath();
    target.RenameTab(FileNameOf(path));
    target.AddRecentFile(path);
}

// With an active content filter the command flips between the filtered file and its origin.
// Without one it opens the filter dialog, except that Shift on a filtered file goes back to the
// origin.
void ToggleRecentFilter(ViewCommandTarget& target) {
    if (target.HasActiveContentFilter()) {
        if (target.ShowsFilteredFile()) {
            target.BackToOrigin();
        } else {
            target.ApplyContentFilter();
        }
        return;
    }
    if (target.ShiftHeld() && target.ShowsFilteredFile()) {
        target.BackToOrigin();
        return;
    }
    target.OpenContentFilterDialog();
}

// Sends the position once. With Shift the lock is toggled first, and nothing is sent if that
// switched it off; without Shift the short-circuit leaves the lock alone. The result is 1 only
// when a position was sent.
int64_t Synchronize(ViewCommandTarget& target) {
    if (!target.ViewHasFocus()) return 0;
    if (target.ShiftHeld() && !target.ToggleLockSync()) return 0;
    target.SendPositionSync();
    return 1;
}

int64_t SynchronizeAlways(ViewCommandTarget& target) {
    const bool locked = target.ToggleLockSync();
    // The toolbar is updated for both outcomes, so this comes before the early return.
    target.UpdateLocalToolbar();
    if (!locked) return 0;
    target.SendPositionSync();
    return 1;
}

void SetEncoding(ViewCommandTarget& target, uint32_t id) {
    const std::vector<std::u16string> names = target.CodePageNames();
    // The caller guarantees id >= kFirstEncoding; a smaller id would wrap round in the unsigned
    // subtraction.
    const size_t index = id - kFirstEncoding;
    // The menu may hold more entries than there are code pages.
    if (index >= names.size()) return;
    // Hex mode ends first, so choosing an encoding while the hex dump is shown leaves the dump.
    target.SetHexMode(false);
    target.SetEncoding(names[index]);
}

void OpenFileLocation(ViewCommandTarget& target) {
    const std::u16string current = target.CurrentPath();
    if (current.empty() || FilePathString::isUrlPath(current)) return;
    // A deleted file (or folder) is shown by the nearest folder that is still there.
    FilePathString path(current);
    // If "/logs/old/a.log" and "/logs/old" are both gone, two steps back reach "/logs". The walk
    // stops at the root, or when goBack can go no further.
    while (!Exists(path) && !path.isRootPath()) {
        if (!path.goBack()) break;
    }
    // When only the root is left, nothing is opened.
    if (!path.isRootPath()) target.ShowInFileManager(path);
}

void FilePathToClipboard(ViewCommandTarget& target) {
    const std::u16string current = target.CurrentPath();
    if (current.empty()) return;
    if (FilePathString::isUrlPath(current)) {
        target.CopyToClipboard(current);
        return;
    }
    // "/" is the separator here: the path goes as its clean form.
    target.CopyToClipboard(FilePathString(current));
}

}  // namespace

// Runs one command and returns its result; an empty optional means the id was not taken and may be
// offered elsewhere. The order of the checks matters: find in files works without a view, select
// all is passed on without focus, and the other ids need a view. What the switch does not name is
// tried as an encoding and then handed to the view's own table.
std::optional<int64_t> RunFrameViewCommand(ViewCommandTarget& target, uint32_t id) {
    if (id == kFindInFiles) {
        target.OpenFindDialog(2);
        return 0;
    }
    // Select all belongs to a focused view; elsewhere the key goes on to the later entries.
    if (id == kSelectAll && !target.ViewHasFocus()) return std::nullopt;
    // Without a view the id still counts as handled, with result 0, so it is not passed on. The
    // cases below can rely on a view.
    if (!target.HasView()) return 0;
    switch (id) {
        case kSplitFile:
            target.SplitFile();
            return 0;
        case kEditCurrentSession: {
            const std::u16string session = target.SessionPath();
            if (session.empty()) return 0;
            const std::u16string chosen = target.EditSessionFile(session);
            // An empty choice opens no session.
            if (!chosen.empty()) target.OpenSession(chosen);
            return 0;
        }
        // The id stands for nothing.
        case kCut:
        case kUnassignedAltU:
        case kUnassignedAltA:
            return 0;
        case kGotoLine:
            target.OpenGotoDialog(eGotoLine);
            return 0;
        case kGotoOffset:
            target.OpenGotoDialog(eGotoOffset);
            return 0;
        case kGotoTime:
            target.OpenGotoDialog(eGotoTime);
            return 0;
        case kFind:
            target.OpenFindDialog(1);
            return 0;
        case kRepeatLastFind:
            // With nothing to repeat, the command acts like kFind.
            if (target.HasLastFind()) {
                target.RepeatLastFind();
            } else {
                target.OpenFindDialog(1);
            }
            return 0;
        case kNextMatch:
        case kPreviousMatch:
            GotoMatch(target, id == kNextMatch);
            return 0;
        case kFindQuickHighlight:
            if (target.HasQuickHighlight()) target.FindQuickHighlight();
            return 0;
        case kStopFind:
            target.StopFind();
            return 0;
        case kCopy:
        case kCopyAdd:
            target.SendClipboardCopy(id == kCopyAdd);
            return 0;
        case kSaveSelectionAs:
            SaveSelectionAs(target);
            return 0;
        case kSave:
            target.Save();
            return 0;
        case kSaveCopyAs:
            SaveCopyAs(target);
            return 0;
        case kSaveAs:
            SaveAs(target);
            return 0;
        case kKeepSelectionOnly:
            target.KeepSelectionOnly();
            return 0;
        case kRemoveSelection:
            target.DeleteSelection();
            return 0;
        case kDeleteOnClose:
            target.ToggleDeleteOnClose();
            return 0;
        case kToggleRecentFilter:
            ToggleRecentFilter(target);
            return 0;
        case kClear:
            // A focused output pane takes the command first; the view gets it only if no pane was
            // cleared.
            if (!target.ClearFocusedOutputPane()) target.RunViewTableCommand(int32_t(id));
            return 0;
        case kFollowTailAll:
            target.FollowTailAll();
            return 0;
        case kReload:
            target.Reload(target.ShiftHeld() || target.ControlHeld());
            return 0;
        case kSetDeltaBase:
            target.SetDeltaTimeBase();
            return 0;
        case kClearDeltaBase:
            target.ClearDeltaTimeBase();
            return 0;
        case kStopWatch:
            target.ToggleStopWatchMode();
            return 0;
        case kFindDeltaTimes:
            target.FindDeltaTimes();
            return 0;
        case kSynchronize:
            // This command and the next are the ones whose result can be 1; the others give 0 when
            // handled.
            return Synchronize(target);
        case kSynchronizeAlways:
            return SynchronizeAlways(target);
        case kDuplicateView:
            target.CloneView();
            return 0;
        case kWindowList:
            target.OpenWindowList();
            return 0;
        case kHexDump:
            target.SetHexMode(!target.IsHexMode());
            return 0;
        case kNextSplitFile:
        case kPreviousSplitFile:
            target.OpenNextSplitFile(id == kNextSplitFile);
            return 0;
        case kOpenFileLocation:
            OpenFileLocation(target);
            return 0;
        case kFilePathToClipboard:
            FilePathToClipboard(target);
            return 0;
        case kOpenInEditor:
            target.OpenInEditor(target.CurrentPath(), target.CurrentLine());
            return 0;
        default:
            break;
    }
    if (id >= kFirstEncoding && id <= kLastEncoding) {
        SetEncoding(target, id);
        return 0;
    }
    // The rest are the view's own commands; an id of neither does nothing.
    target.RunViewTableCommand(int32_t(id));
    return 0;
}

// Tells whether a command has work behind it. It only searches kWithoutWork, so an id unknown to
// this code counts as built. When a listed command gets its work, its entry there and its empty
// case in RunFrameViewCommand have to go together.
bool ViewCommandWorkBuilt(uint32_t id) {
    return std::ranges::find(kWithoutWork, id) == std::end(kWithoutWork);
}

}  // namespace vuna
