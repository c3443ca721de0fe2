#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigWrappers.h"
#include "orvik/FileFind.h"
#include "orvik/FileSystemTree.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ResizableDialog.h"

namespace vuna {

class CFileOrFolderSuggest;
class CSplitterControl;
class CSuggestEdit;
class SuggestControl;
struct ToolbarClickInfo;
class DirectoryList;
class DriveList;
class FileList;
class FileResultList;
class UserToolbar;

// The program's own dialog for choosing files to open, "Open file": sources, the folder tree of
// the current source, the files of the current folder with a type and an age filter, and a name
// field with suggestions. It ends with 1 (OK, the chosen paths in Result), 2 (Cancel) or 57671
// ("Back to old dialog"), and stores its placement, splitters, columns and type filters at every
// end. User-interface thread only.
class CFileOpenDialog : public CCtlColored<plat::Dialog>,
                        public ResizableDialog::CResizableDialog<CFileOpenDialog, 0> {
public:
    enum : int32_t {
        kPathBarId = 1157,
        kPathEditId = 1072,
        kDriveListId = 1091,
        kFavoriteSetsId = 1093,
        kDirectoryListId = 1094,
        kFileListId = 1092,
        kResultListId = 1095,
        kFavoritesBarId = 1159,
        kTimeBarId = 1160,
        kTypeComboId = 1109,
        kNameFieldId = 1022,
        kNameLabelId = 1161,
        kTypeLabelId = 1060,
        kSplitter1Id = 1162,
        kSplitter2Id = 1163,
        kHelpId = 57670,
        kBackToOldId = 57671,
    };
    static constexpr int32_t kTemplateId = 10356;
    static constexpr uint32_t kProgramIcon = 128;
    static constexpr char16_t kPlacementName[] = u"FileOpenDialog";
    static constexpr char16_t kSplittersKey[] = u"FileOpen::Splitters";
    static constexpr char16_t kResultListKey[] = u"FileResultList";
    static constexpr char16_t kHelpTopic[] = u"::/Files/81DA65CFEAC0B4498D2CBDB317373644.html";
    static constexpr size_t kMaxRecentFilters = 15;
    // The time-range bar: command ids 1 to 8 with their texts and limits in minutes.
    struct TimeRange {
        int32_t command;
        const char16_t* text;
        uint32_t minutes;
    };
    static const TimeRange kTimeRanges[8];
    // The favourites bar's commands: add, delete, copy, edit, up, down.
    static const int32_t kFavoritesCommands[6];
    static constexpr int32_t kEditSetCommand = 32999;

    // The files a favourite set stands for, its open flag as the preselect flag (Entry::flag). The
    // program puts its collector in place; without one a set shows no files.
    using FavoriteFilesSource = std::function<std::vector<Orvik::FileFind::Entry>(const CIFavoriteSet& set)>;
    static void SetFavoriteFilesSource(FavoriteFilesSource source);

    // folder: where the dialog starts; withFavorites: the "Favorites" line of the source list.
    CFileOpenDialog(std::u16string folder, bool withFavorites);
    ~CFileOpenDialog() override;

    static plat::DialogTemplate MakeTemplate(CFileOpenDialog* self);

    const std::vector<std::u16string>& Result() const { return m_result; }
    // The set chosen as a whole (every file of the selected set chosen); empty otherwise.
    const CIFavoriteSet& ChosenFavoriteSet() const { return m_favoriteSet; }
    bool InFavoritesMode() const { return m_favoritesMode; }
    FileResultList* GetResultList() const { return m_resultList; }
    // The favourite sets pane (a FavoriteSetsList).
    plat::Window* GetFavoriteSetsWindow() const;
    // Makes the set of that name the only selected one; false when there is none.
    bool SelectFavoriteSet(std::u16string_view name);
    // The code the dialog ended with; 0 while it runs.
    int32_t EndCode() const { return m_endCode; }
    const std::vector<int32_t>& Splitters() const { return m_splitters; }
    uint32_t AgeLimit() const { return m_ageLimit; }
    // The folder of the folder tree's current line.
    std::u16string CurrentFolder() const;

    FileList* GetFileList() const { return m_fileList; }
    DirectoryList* GetDirectoryList() const { return m_directoryList; }
    DriveList* GetDriveList() const { return m_driveList; }
    CFileOrFolderSuggest* GetNameField() const { return m_nameField; }
    UserToolbar* GetPathBar() const { return m_pathBar; }
    UserToolbar* GetTimeBar() const { return m_timeBar; }

    void NavigateTo(std::u16string_view path, bool refresh, bool keepSelection, bool keepNameField);
    void UpdateOkButton();
    void EndWithResult(int32_t code);
    void OnFileSelectionChanged();
    void OnPathAccepted();
    void OnComboChoice(int32_t id);
    void UpdatePathBar();
    // A splitter's reported screen x: the new position, clamped, and the layout.
    void OnSplitterMoved(int32_t id, int32_t screenX);
    void OnTimeRange(int32_t command);
    // The favourite-set selection changed: the result pane shows the files of the one selected set.
    void OnListSelectionChanged();

    // The two fields the user types paths into, and what they report.
    enum class InputSource { kPathEdit, kNameField };
    enum class InputEvent {
        kEnter,
        kSuggestionChosen,
        kDown,
        kUp,
        kPageDown,
        kPageUp,
        kTab,
        kEscape,
        kFocusLost,
        kFocusGained,
        kCtrlUp,
    };
    void OnInputEvent(InputSource source, InputEvent event);
    // true: the path bar, the path edit hidden; false: the path edit over the bar.
    void ShowPathBar(bool show);
    // The path edit's suggestions for its text, or the popup closed when there are none.
    void ShowSuggestions(plat::Hwnd edit);
    void SetPathEditText(std::u16string_view text);
    void SetFileNameText(std::u16string_view text);
    void SetSingleResult(std::u16string path);
    // The dialog's popup, which serves the path edit and the path bar's arrows (the name field
    // has its own).
    bool IsSuggestionPopupOpen() const;
    SuggestControl& GetPopup() { return *m_popup; }
    CSuggestEdit* GetPathEdit() const { return m_pathEdit; }
    // The folder each entry of the path bar's subfolder list stands for.
    const std::vector<std::u16string>& ArrowFolders() const { return m_arrowFolders; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void OnInitDialog();
    void AddLayoutRules();
    void ApplyTypeFilter(const std::u16string& text);
    std::u16string TypeComboSelection() const;
    std::u16string NameFieldText() const;
    // The folder tree's folder changed by the name field's text, when that names an existing file.
    std::u16string NamedFile() const;
    void SetNameFieldText(std::u16string_view text);
    void ApplyDriveSelection(bool navigate);
    void Refresh(bool keepSelection);
    bool OnNotify(plat::WParam wParam, plat::LParam lParam);
    void OnToolbarClick(int32_t command, plat::LParam lParam);
    void StoreState();
    CIRecentSettings Recent() const;
    void ShowMode(bool favorites);
    // The favourites bar's enabled buttons after the sets' selection.
    void UpdateFavoriteButtons();
    CIFavoriteSet SelectedFavoriteSet() const;
    // A click on the favourites bar, in favourites mode.
    void OnFavoritesCommand(int32_t command);
    // The files of the set at the first selected line into the result pane, and OK after them.
    void RefillResultList();
    bool IsOwnList(plat::Hwnd window) const;
    void OnPathBarClick(const ToolbarClickInfo& info);
    // The path edit over the bar with the current folder, all selected.
    void OpenPathEdit();
    void ShowArrowFolders(size_t level, int32_t nameItem, int32_t arrowItem);
    void OnSuggestionChosen(plat::Hwnd related);
    // The popup's current line moved by the key, then its entry into the path edit.
    void MoveInPopup(InputEvent event);
    std::u16string PopupEntry() const;
    bool PopupBelongsTo(plat::Hwnd window) const;
    void ClosePopupOf(plat::Hwnd window);
    void GoToFolder(std::u16string_view path);

    std::vector<int32_t> m_splitters{250, 550};
    uint32_t m_ageLimit = 0;
    int32_t m_endCode = 0;
    int32_t m_firstFolderButton = 0;
    bool m_textGuard = false;
    bool m_withFavorites = false;
    bool m_busy = false;
    bool m_directResult = false;
    bool m_favoritesMode = false;
    CIFavoriteSet m_favoriteSet;
    // Set once the dialog began to end: nothing more navigates or ends it.
    bool m_ending = false;
    std::u16string m_initialFolder;
    std::vector<std::u16string> m_result;
    FileSystemTree m_tree;
    // The controls; the dialog window owns their objects.
    UserToolbar* m_pathBar = nullptr;
    UserToolbar* m_timeBar = nullptr;
    DriveList* m_driveList = nullptr;
    DirectoryList* m_directoryList = nullptr;
    FileList* m_fileList = nullptr;
    CFileOrFolderSuggest* m_nameField = nullptr;
    FileResultList* m_resultList = nullptr;
    UserToolbar* m_favoritesBar = nullptr;
    // A FavoriteSetsList; kept as its window base so that this header needs no list template.
    plat::Window* m_favoriteSets = nullptr;
    CSplitterControl* m_splitter1 = nullptr;
    CSplitterControl* m_splitter2 = nullptr;
    CSuggestEdit* m_pathEdit = nullptr;
    std::unique_ptr<SuggestControl> m_popup;
    // The folder of each level of the path bar, from the root down.
    std::vector<std::u16string> m_pathLevels;
    // Per item of the path bar: its level, and whether it is the level's arrow.
    struct PathItem {
        size_t level;
        bool arrow;
    };
    std::vector<PathItem> m_pathItems;
    std::vector<std::u16string> m_arrowFolders;
};

}  // namespace vuna
