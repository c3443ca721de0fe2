#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigWrappers.h"
#include "platform/core/MessageParams.h"

namespace vuna {

// The dialogs of other subsystems that a view opens, reached only through this interface so that
// the views never include the dialogs themselves. One instance per process, installed by whoever
// runs the views.
class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;
    // The stored highlight filter that the highlight dialog sending "CNewHighlightDialog::Apply"
    // (its lParam) has edited; empty when there is none.
    virtual CIStoredHighlightFilter HighlightDialogFilter(plat::LParam dialog) {
        (void)dialog;
        return {};
    }
    // "Select with context": the lines before and after each match; none when cancelled.
    virtual std::optional<std::pair<uint32_t, uint32_t>> AskContextLines() { return std::nullopt; }
    // The dialog "Content filter" over filter, opened with the start text; the edited filter on OK,
    // an empty one on Cancel.
    virtual CIStoredContentFilter EditContentFilter(const CIStoredContentFilter& filter,
                                                    const std::u16string& startText) {
        (void)filter, (void)startText;
        return {};
    }
    // "Find delta times in range": the lower and upper bound of the delta time in microseconds
    // (-1 for an open end); none when cancelled.
    virtual std::optional<std::pair<int64_t, int64_t>> AskDeltaTimeRange() { return std::nullopt; }
    // The save dialog: the chosen path, none on Cancel.
    virtual std::optional<std::u16string> ChooseSaveFile(const std::u16string& title,
                                                         const std::u16string& filter,
                                                         const std::u16string& storageKey,
                                                         const std::u16string& defaultExtension,
                                                         const std::u16string& proposedName,
                                                         const std::u16string& folder) {
        (void)title, (void)filter, (void)storageKey, (void)defaultExtension, (void)proposedName, (void)folder;
        return std::nullopt;
    }

    // ---- the view's tool bar and appended files ----
    // The dialog "Highlight settings" over the view's filter (empty: a new one): the edited filter
    // on OK, an empty one on Cancel.
    virtual CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter& filter) {
        (void)filter;
        return {};
    }
    // The same dialog opened with a text that becomes a new rule (empty: none); notify hears of
    // Apply ("CNewHighlightDialog::Apply").
    virtual CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter& filter,
                                                        const std::u16string& text, plat::Hwnd notify) {
        (void)text, (void)notify;
        return EditHighlightFilter(filter);
    }
    // The dialog "Alias settings (text replacements)", the same way.
    virtual CIStoredAliases EditAliases(const CIStoredAliases& aliases) {
        (void)aliases;
        return {};
    }
    // The dialog "Append files" over the list (the view's own file first): the list on OK, none
    // on Cancel.
    virtual std::optional<std::vector<std::u16string>> ChooseAppendFiles(
        const std::vector<std::u16string>& files) {
        (void)files;
        return std::nullopt;
    }

    // ---- process settings of a performance-log view ----
    // The dialog "Process settings" over the entry and its process setting; true on OK.
    virtual bool EditProcessSettings(const CIRecentFileSetting& entry) {
        (void)entry;
        return false;
    }
};

// The installed dialogs; null clears them. GetViewDialogs is null while none are installed.
void SetViewDialogs(ViewDialogs* dialogs);
ViewDialogs* GetViewDialogs();

}  // namespace vuna
