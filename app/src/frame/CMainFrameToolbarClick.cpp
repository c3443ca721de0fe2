// Clicks on the main tool bar's buttons: a plain click runs the command, the arrow opens the
// button's list (recent files, gallery entries, favorite sets).

#include "app/frame/CMainFrame.h"
#include "app/frame/MenuLabels.h"
#include "platform/controls/ToolBar.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/ToolbarItem.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

// Turns clicks on tool bar buttons into commands or popup lists. Three handlers, for the toolkit's
// click message, the native drop-down notification and the favorite sets button, each fill a
// ToolbarButtonClick in screen coordinates and pass it to OnToolbarButtonClick. That method sends
// a command for a plain click and otherwise opens the list belonging to the button. Gallery
// choices are applied to the active view or to all views, and the chosen entry then moves to the
// front of the gallery, so positions taken before that move no longer hold after it.
constexpr uint32_t kFavoriteButton = 103;
constexpr uint32_t kOpenButton = 57601;
constexpr uint32_t kFilterButton = 32825;
constexpr uint32_t kHighlightButton = 32803;
constexpr uint32_t kFavoritePresetsButton = 33211;
constexpr uint32_t kRepeatMacroButton = 32986;
constexpr std::u16string_view kUnfiltered = u"<unfiltered>";
constexpr std::u16string_view kDisabled = u"<disabled>";

}  // namespace

plat::LResult CMainFrame::OnToolbarClick(MapCall& call) {
    const auto* info = plat::UnpackPointer<const ToolbarClickInfo>(call.lParam);
    // A message without a record or item is still answered with 0, and the call stays marked as
    // handled.
    if (!info || !info->item) return 0;
    ToolbarButtonClick click;
    click.command = uint32_t(info->item->command);
    click.onArrow = info->onArrow;
    click.button = info->windowRect;
    click.popupPoint = info->popupPoint;
    OnToolbarButtonClick(click);
    return 0;
}

plat::LResult CMainFrame::OnToolBarDropDown(MapCall& call) {
    const auto* nm = plat::UnpackPointer<const plat::NmToolBar>(call.lParam);
    // Clearing handled passes on a notification that comes from another tool bar, so that its
    // owner can still see it.
    if (!nm || nm->hdr.hwndFrom != m_toolBar.GetHwnd()) {
        call.handled = false;
        return 0;
    }
    ToolbarButtonClick click;
    click.command = uint32_t(nm->iItem);
    click.onArrow = true;
    // The notification gives the button in the tool bar's client coordinates, but the popup needs
    // screen coordinates. Only the corner is converted and the size is kept: a button at 40,2 that
    // is 30 by 24, in a bar whose client origin is at 100,50, becomes 140,52 with the same size,
    // and its list opens at 140,76.
    const plat::Point topLeft =
        plat::ClientToScreen(m_toolBar.GetHwnd(), {nm->rcButton.left, nm->rcButton.top});
    click.button = plat::Rect::FromSize(topLeft.x, topLeft.y, nm->rcButton.Width(), nm->rcButton.Height());
    click.popupPoint = {click.button.left, click.button.bottom};
    OnToolbarButtonClick(click);
    return 0;
}

plat::LResult CMainFrame::OnFavoritePresetsButton(MapCall&) {
    // The button has no command of its own: a plain click opens its list as the arrow does.
    ToolbarButtonClick click;
    click.command = kFavoritePresetsButton;
    click.onArrow = true;
    if (m_toolBar.IsWindow()) {
        plat::Rect rect;
        // TB_GETRECT looks the button up by its command id, not by its position. If the bar has no
        // such button the call fails, click.button keeps its initial value and the popup point is
        // derived from that.
        if (plat::SendMessage(m_toolBar.GetHwnd(), plat::TB_GETRECT, kFavoritePresetsButton,
                              plat::LParam(&rect))) {
            const plat::Point topLeft = plat::ClientToScreen(m_toolBar.GetHwnd(), {rect.left, rect.top});
            click.button = plat::Rect::FromSize(topLeft.x, topLeft.y, rect.Width(), rect.Height());
        }
    }
    click.popupPoint = {click.button.left, click.button.bottom};
    OnToolbarButtonClick(click);
    return 0;
}

// Command 0 stands for no button and is dropped. The favorite sets button goes to its list even
// without the arrow flag; other plain clicks become WM_COMMAND, which is sent, so the command has
// finished when this returns.
void CMainFrame::OnToolbarButtonClick(const ToolbarButtonClick& click) {
    if (click.command == 0) return;
    if (!click.onArrow && click.command != kFavoritePresetsButton) {
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, click.command, 0);
        return;
    }
    switch (click.command) {
        case kFavoriteButton:
            ChooseFileFromList(m_favoriteFiles, click.popupPoint);
            break;
        case kOpenButton:
            ChooseFileFromList(m_recentFiles, click.popupPoint);
            break;
        case kFilterButton:
        case kHighlightButton:
            ChooseGalleryEntry(click.command == kFilterButton, click);
            break;
        case kFavoritePresetsButton: {
            // A copy is taken because the menu runs its own message loop: the member may change
            // meanwhile, but the chosen index still refers to the names that were shown.
            const std::vector<CIFavoriteSet> sets = m_menuFavoriteSets;
            std::vector<std::u16string> names;
            for (const CIFavoriteSet& set : sets)
                names.push_back(MenuItemText(set.get() ? set.getName() : u""));
            const int32_t chosen = ChooseFromPopupMenu(names, {}, click.popupPoint, 0);
            if (chosen >= 0 && size_t(chosen) < sets.size()) OpenFavoriteSet(sets[size_t(chosen)]);
            break;
        }
        case kRepeatMacroButton:
            ChooseRecentMacro(click.popupPoint);
            break;
        default:
            break;
    }
}

// The menu's index counts only the offered files, so offered and texts grow together. With files
// A, B and C in the list and B open, the menu shows A and C, and choice 1 opens C.
void CMainFrame::ChooseFileFromList(const RecentDocumentList& list, plat::Point at) {
    // Files open already are a tab away: only the others are offered.
    std::vector<RecentDocumentList::Entry> offered;
    std::vector<std::u16string> texts;
    for (const RecentDocumentList::Entry& entry : list.Entries()) {
        if (CountViews(entry.path, entry.type) > 0) continue;
        offered.push_back(entry);
        texts.push_back(MenuItemText(entry.path));
    }
    const int32_t chosen = ChooseFromPopupMenu(texts, {}, at, 0);
    if (chosen >= 0) OpenFile(offered[size_t(chosen)].path, offered[size_t(chosen)].type, false);
}

void CMainFrame::ChooseGalleryEntry(bool filters, const ToolbarButtonClick& click) {
    // Without a configuration the gallery is empty and the button does nothing; the same holds for
    // a gallery without entries of the wanted kind.
    CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!gallery.get()) return;
    const uint64_t count = filters ? gallery.getFilterCount() : gallery.getHighlightFilterCount();
    if (count == 0) return;
    // The view is needed here only to mark entries equal to its present filter. Without one the
    // list still opens, with no marks.
    CFileView* focused = GetActiveView(false);
    const CLargeFileView* current = focused ? focused->GetLogView() : nullptr;
    // The list's entry k stands for the gallery's item galleryIndex[k]; -1 is the empty entry.
    std::vector<std::u16string> texts{std::u16string(filters ? kUnfiltered : kDisabled)};
    // The texts, marks and gallery positions are parallel arrays, so they start with one element
    // each for the empty entry and must be extended together.
    std::vector<bool> marks{false};
    std::vector<int64_t> galleryIndex{-1};
    for (uint64_t i = 0; i < count; ++i) {
        std::u16string name;
        bool same = false;
        if (filters) {
            const CIStoredContentFilter item = gallery.getFilterAt(i);
            if (item.get() && item.getName()) name = item.getName();
            // Equality is by content, not by object, so an entry is marked whenever Compare finds
            // no difference, and several entries can be marked at once.
            same = item.get() && current && current->GetContentFilter().get() &&
                   item.get()->Compare(current->GetContentFilter().get()) == 0;
        } else {
            const CIStoredHighlightFilter item = gallery.getHighlightFilterAt(i);
            if (item.get() && item.getName()) name = item.getName();
            same = item.get() && current && current->GetHighlightFilter().get() &&
                   item.get()->Compare(current->GetHighlightFilter().get()) == 0;
        }
        // Unnamed entries are left out, which is why menu positions differ from gallery positions.
        // For the names "A", "" and "C" galleryIndex is -1, 0, 2, and menu choice 2 leads to
        // gallery item 2 while choice 1 leads to item 0.
        if (name.empty()) continue;
        texts.push_back(MenuItemText(name));
        marks.push_back(same);
        galleryIndex.push_back(int64_t(i));
    }
    const int32_t chosen = ChooseFromPopupMenu(texts, marks, click.popupPoint, click.button.Width());
    if (chosen < 0) return;
    // Ctrl is read after the menu has closed, so it is the key's state at the moment of choosing
    // that counts, not at the click on the button.
    const bool all =
        (m_config.get() && m_config.getApplyToAllViews()) || plat::GetKeyState(plat::VK_CONTROL) < 0;
    std::vector<CLargeFileView*> targets;
    if (all) {
        for (CFileView* view : m_views)
            if (CLargeFileView* log = view->GetLogView()) targets.push_back(log);
    } else if (CFileView* active = GetActiveView(true); active && active->GetLogView()) {
        targets.push_back(active->GetLogView());
    }
    const int64_t index = galleryIndex[size_t(chosen)];
    // The gallery may have changed while the menu was open.
    const uint64_t now = filters ? gallery.getFilterCount() : gallery.getHighlightFilterCount();
    // The empty entry's -1 passes this test. A position of 3 is refused when only 3 entries are
    // left, because the last valid one is then 2.
    if (index >= 0 && uint64_t(index) >= now) return;
    if (all && filters) {
        ApplyStoredContentFilter(index < 0 ? CIStoredContentFilter() : gallery.getFilterAt(uint64_t(index)));
    } else if (all) {
        ApplyStoredHighlightFilter(index < 0 ? CIStoredHighlightFilter()
                                             : gallery.getHighlightFilterAt(uint64_t(index)));
    } else if (filters) {
        // The filter is fetched before moveFilter changes the order; afterwards the same index
        // would name another entry. An index of 0 is in front already and -1 has no entry, so
        // neither is moved.
        const CIStoredContentFilter filter =
            index < 0 ? CIStoredContentFilter() : gallery.getFilterAt(uint64_t(index));
        for (CLargeFileView* view : targets) view->SetStoredContentFilter(filter);
        if (index > 0) gallery.moveFilter(uint64_t(index), 0);
    } else {
        const CIStoredHighlightFilter set =
            index < 0 ? CIStoredHighlightFilter() : gallery.getHighlightFilterAt(uint64_t(index));
        for (CLargeFileView* view : targets) view->SetHighlightFilter(set);
        if (index > 0) gallery.moveHighlightFilter(uint64_t(index), 0);
    }
}

// An empty filter clears the filter in all log views and leaves the gallery alone. A real one is
// set in each log view first and then moved to the front of the gallery.
void CMainFrame::ApplyStoredContentFilter(const CIStoredContentFilter& filter) {
    for (CFileView* view : m_views) {
        CLargeFileView* log = view->GetLogView();
        if (!log) continue;
        // Without a filter every view shows its own file again, whatever it was derived by.
        if (!filter.get() && log->GetContentState() != 0) log->BackToOriginalFile();
        log->SetStoredContentFilter(filter);
    }
    // The position is looked up again from the filter itself, since this method is given no index.
    // Only a position above 0 leads to a move.
    CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!filter.get() || !gallery.get()) return;
    if (const int index = gallery.get()->IndexOfFilter(filter.get()); index > 0)
        gallery.moveFilter(uint64_t(index), 0);
}

// Unlike a content filter, a highlight filter needs no return to the original file first: an empty
// one is simply set like any other.
void CMainFrame::ApplyStoredHighlightFilter(const CIStoredHighlightFilter& filter) {
    for (CFileView* view : m_views)
        if (CLargeFileView* log = view->GetLogView()) log->SetHighlightFilter(filter);
    CIGallery gallery = m_config.get() ? m_config.getGallery() : CIGallery();
    if (!filter.get() || !gallery.get()) return;
    if (const int index = gallery.get()->IndexOfHighlightFilter(filter.get()); index > 0)
        gallery.moveHighlightFilter(uint64_t(index), 0);
}

}  // namespace vuna
