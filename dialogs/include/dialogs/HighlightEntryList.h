#pragma once

#include "config/ConfigWrappers.h"
#include "platform/controls/ColorDialog.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The entries of one stored highlight filter: the match, its type and case, the flags, the two
// colours and the description. Class "HighlightFilterEntryList"; new entries and F2 edit the
// "String to match". A flag clicked on a selected entry sets all selected entries to the
// opposite of the clicked one's value.
using HighlightEntryList = CCommonList<
    CIStoredHighlightFilter, CIHighlightSetting, &CIStoredHighlightFilter::getHighlightSettingAt<>,
    &CIStoredHighlightFilter::getHighlightSettingCount, &CIStoredHighlightFilter::createHighlightSetting<>,
    &CIStoredHighlightFilter::moveHighlightSetting, &CIStoredHighlightFilter::removeHighlightSettingAt>;

VUNA_COMMON_LIST_HOOKS(HighlightEntryList)
template <>
bool HighlightEntryList::HandleContextMenu(TreeListEvent& event);

// The context menu's commands.
inline constexpr uint32_t ID_SWAP_COLORS = 33177;
inline constexpr uint32_t ID_SWAP_ALL_COLORS = 33178;
// The position of "HighlighColorMenu" in the program's "ContextMenus".
inline constexpr int32_t kHighlightColorMenu = 11;

// The 16 custom colours that every colour dialog of the highlight entries shares for the run;
// all white at the start.
plat::CustomColors& HighlightCustomColors();

}  // namespace vuna
