#include <array>
#include <span>

#include "engine/VirtualLineFile.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/UserToolbar.h"
#include "views/CLargeFileView.h"
#include "views/ViewDialogs.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

enum class Slot : int8_t { Separator, Button, ButtonArrow, Selector };

// Items of the tool bar, left to right. splitOnly items are there only for a file split into
// more than one part.
struct ToolbarSlot {
    Slot slot;
    int32_t command;
    const char16_t* tooltip;
    bool splitOnly;
};

constexpr std::array<ToolbarSlot, 22> kToolbarSlots{{
    {Slot::Button, CLargeFileView::kCmdFollowTail, nullptr, false},
    {Slot::Separator, 0, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdPreviousSplit, u"Open previous split file.", true},
    {Slot::Button, CLargeFileView::kCmdNextSplit, u"Open next split file.", true},
    {Slot::Separator, 0, nullptr, true},
    {Slot::Button, CLargeFileView::kCmdDeltaTimes, nullptr, false},
    {Slot::Separator, 0, nullptr, false},
    {Slot::ButtonArrow, CLargeFileView::kCmdSync, nullptr, false},
    {Slot::Selector, CLargeFileView::kCmdLineDetails, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdFind, nullptr, false},
    {Slot::ButtonArrow, CLargeFileView::kCmdRepeatFind, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdPreviousMatch, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdNextMatch, nullptr, false},
    {Slot::Separator, 0, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdDuplicate, nullptr, false},
    {Slot::Separator, 0, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdClear, nullptr, false},
    {Slot::Button, CLargeFileView::kCmdReset, nullptr, false},
    {Slot::Selector, CLargeFileView::kCmdHighlight,
     u"Select highlight setting\nPress Ctrl key to edit settings.", false},
    {Slot::Selector, CLargeFileView::kCmdFilter, u"Select filter\nPress Ctrl key to edit settings.", false},
    {Slot::Button, CLargeFileView::kCmdBackToOriginal, nullptr, false},
    {Slot::Selector, CLargeFileView::kCmdAliases, u"Select alias setting\nPress Ctrl key to edit settings.",
     false},
}};

constexpr const char16_t* kNoSetting = u"---";
constexpr const char16_t* kDisabledEntry = u"<disabled>";
constexpr const char16_t* kUnfilteredEntry = u"<unfiltered>";

bool KeyHeld(uint32_t vk) { return plat::GetKeyState(vk) < 0; }

int32_t ImageIndex(int32_t icon) { return AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon)); }

std::u16string NameOr(const std::u16string& name, const char16_t* fallback) {
    return name.empty() ? std::u16string(fallback) : name;
}

// The first expression of a recent multi-expression find; empty when it has none.
std::u16string FirstExpression(const CIMultiFindSetting& setting) {
    if (!setting.get() || setting.getFindSettingCount() == 0) {
        return {};
    }
    const CIFindSetting first = setting.getFindSettingAt(0);
    return first.get() ? std::u16string(first.getExpression()) : std::u16string();
}

CIRecentSettings RecentSettingsOf(const CIAppConfig& cfg) {
    return cfg.get() ? cfg.getRecentSettings() : CIRecentSettings();
}

CIMultiFindSetting RecentFindAt(const CIRecentSettings& recent, uint64_t index) {
    if (!recent.get() || index >= recent.get()->GetMultiFindSettingCount()) {
        return {};
    }
    return CIMultiFindSetting(recent.get()->GetMultiFindSettingAt(index), false);
}

}  // namespace

// ---- building and states ----------------------------------------------------------------------

void CLargeFileView::BuildToolbar() {
    if (!m_toolbar) {
        return;
    }
    m_toolbar->RemoveAllButtons();
    m_toolbar->SetNotifyWindow(GetHwnd());
    const bool split = m_recentFile.get() && m_recentFile.getSplitCount() > 1;
    for (const ToolbarSlot& slot : kToolbarSlots) {
        if (slot.splitOnly && !split) {
            continue;
        }
        switch (slot.slot) {
            case Slot::Separator:
                m_toolbar->AddSeparator();
                continue;
            case Slot::Button:
                m_toolbar->AddButton(slot.command,
                                     slot.command == kCmdDeltaTimes ? ImageIndex(kIconDeltaOn) : -1);
                break;
            case Slot::ButtonArrow:
                m_toolbar->AddItem(slot.command, eToolbarItem_IconArrow, u"");
                break;
            case Slot::Selector:
                m_toolbar->AddItem(slot.command, eToolbarItem_InputField, u"");
                break;
        }
        if (slot.tooltip) {
            if (ToolbarItem* item = m_toolbar->FindItem(slot.command)) {
                item->tooltip = slot.tooltip;
            }
        }
    }
    m_toolbar->UpdateLayout();
    UpdateToolbar();
}

void CLargeFileView::UpdateToolbar() {
    if (!m_toolbar) {
        return;
    }
    for (const int32_t command : m_toolbar->GetCommandIds()) {
        if (command != 0) {
            UpdateToolbarButton(command);
        }
    }
}

void CLargeFileView::SetToolbarButtonState(int32_t command, bool pressed, bool enabled, bool setText,
                                           const std::u16string& text, int32_t image) {
    if (m_toolbar) {
        m_toolbar->SetButtonState(command, pressed, enabled, setText, setText ? text.c_str() : nullptr,
                                  image);
    }
}

bool CLargeFileView::IsLockSync() const { return m_recentFile.get() && m_recentFile.getLockSync(); }

void CLargeFileView::UpdateToolbarButton(int32_t command) {
    if (!m_toolbar) {
        return;
    }
    switch (command) {
        case kCmdNextMatch:
        case kCmdPreviousMatch:
            SetToolbarButtonState(command, false, GetFindMatchCount() > 0, false, {}, 0);
            break;
        case kCmdHighlight:
            SetToolbarButtonState(command, false, true, true, NameOr(GetHighlightFilterName(), kNoSetting),
                                  0);
            break;
        case kCmdFilter: {
            std::u16string text = GetFilterName();
            if (text.empty()) {
                const bool quick = m_recentFile.get() && m_recentFile.getQuickFilterCount() > 0;
                text = quick ? u"\"quick\"" : kNoSetting;
            }
            SetToolbarButtonState(command, false, true, true, text, 0);
            break;
        }
        case kCmdBackToOriginal:
            SetToolbarButtonState(command, false, m_lineFile != m_originalFile, false, {}, 0);
            break;
        case kCmdSync:
            SetToolbarButtonState(command, IsLockSync(), true, false, {}, 0);
            break;
        case kCmdClear:
            SetToolbarButtonState(command, IsCleared(), HasContent(), false, {}, 0);
            break;
        case kCmdReset:
            SetToolbarButtonState(command, false, IsCleared(), false, {}, 0);
            break;
        case kCmdFollowTail:
            SetToolbarButtonState(command, IsFollowingTail(), true, false, {}, 0);
            break;
        case kCmdDeltaTimes: {
            const bool timed = HasTimestampFormat();
            const bool deltasOff = m_recentFile.get() && !m_recentFile.getShowDeltaTimes();
            SetToolbarButtonState(command, false, timed, false, {},
                                  ImageIndex(timed && deltasOff ? kIconDeltaOff : kIconDeltaOn));
            break;
        }
        case kCmdAliases:
            SetToolbarButtonState(
                command, false, true, true,
                NameOr(m_aliasSet.get() ? std::u16string(m_aliasSet.getName()) : u"", kNoSetting), 0);
            break;
        case kCmdLineDetails: {
            ViewHost* host = GetViewHost();
            const std::u16string name = host ? host->LineDetailModeName(this) : std::u16string();
            const CILinePreview preview = m_recentFile.get()
                                              ? CILinePreview(m_recentFile.get()->GetLinePreview(), false)
                                              : CILinePreview();
            SetToolbarButtonState(command, false, preview.get() && preview.getPopupType() != -1, true, name,
                                  0);
            break;
        }
        case kCmdNextSplit:
        case kCmdPreviousSplit:
            SetToolbarButtonState(
                command, false, m_contentState != kContentRemoved && m_contentState != kContentSelectionKept,
                false, {}, 0);
            break;
        default:
            break;
    }
}

// ---- clicks -----------------------------------------------------------------------------------

plat::LResult CLargeFileView::OnToolbarClick(plat::WParam wParam, ToolbarClickInfo* info) {
    if (!info) {
        return 0;
    }
    // A choice from a list comes without the command: it is the item the list belongs to.
    const int32_t command =
        info->reason == ToolbarClickInfo::kPopupChoice && info->item ? info->item->command : int32_t(wParam);
    switch (info->reason) {
        case ToolbarClickInfo::kItemClick:
            OnToolbarItemClick(command, *info);
            break;
        case ToolbarClickInfo::kItemDoubleClick:
            if (command == kCmdSync) {
                ToggleLockSync();
                if (IsLockSync()) {
                    SendPositionSync();
                }
            }
            break;
        case ToolbarClickInfo::kPopupChoice:
            OnToolbarListChoice(command, info->choice);
            break;
        default:
            break;
    }
    UpdateToolbarButton(command);
    return 0;
}

void CLargeFileView::ToggleLockSync() {
    if (m_recentFile.get()) {
        m_recentFile.setLockSync(!m_recentFile.getLockSync());
    }
    UpdateToolbarButton(kCmdSync);
}

void CLargeFileView::OnSyncClick(const ToolbarClickInfo& info) {
    const bool shift = KeyHeld(plat::VK_SHIFT);
    if (info.onArrow) {
        ViewHost* host = GetViewHost();
        if (!host || host->ChooseFromPopupMenu({u"Lock sync"}, {IsLockSync()}, info.popupPoint, 0) != 0) {
            return;
        }
        ToggleLockSync();
    } else if (shift) {
        ToggleLockSync();
    }
    if (!(shift && !IsLockSync())) {
        SendPositionSync();
    }
}

void CLargeFileView::OnToolbarItemClick(int32_t command, ToolbarClickInfo& info) {
    ViewHost* host = GetViewHost();
    const bool ctrl = KeyHeld(plat::VK_CONTROL);
    const auto toMainFrame = [&](int32_t id, bool activate) {
        if (!host) {
            return;
        }
        if (activate) {
            host->ActivateView(GetFileView());
        }
        plat::SendMessage(host->MainWindow(), plat::WM_COMMAND, plat::WParam(id), 0);
    };
    switch (command) {
        case kCmdFind:
        case kCmdDuplicate:
            toMainFrame(command, true);
            break;
        case kCmdNextMatch:
        case kCmdPreviousMatch: {
            const int64_t count = GetFindMatchCount();
            if (ctrl && count > 0) {
                const int64_t index = command == kCmdPreviousMatch ? 0 : count - 1;
                const int64_t line = GetFindMatchLine(index);
                if (line >= 0) {
                    m_find.currentMatchIndex = int32_t(index);
                    SetCurrentLine(line, true, false, false);
                    NotifyFindResults(-2199, index, m_lineFile->GetId(), {}, false);
                }
            } else {
                toMainFrame(command, true);
            }
            break;
        }
        case kCmdHighlight:
        case kCmdFilter:
        case kCmdAliases:
            OnSelectorClick(command, info);
            break;
        case kCmdRepeatFind: {
            if (!info.onArrow) {
                toMainFrame(command, false);
                break;
            }
            const CIRecentSettings recent = RecentSettingsOf(Config());
            const uint64_t count = recent.get() ? recent.get()->GetMultiFindSettingCount() : 0;
            m_toolbarListData.clear();
            info.entries.clear();
            for (uint64_t i = 0; i < count && info.entries.size() < kMaxRecentFindEntries; ++i) {
                const std::u16string text = FirstExpression(RecentFindAt(recent, i));
                if (!text.empty()) {
                    info.entries.push_back(SuggestItem{text, -1, false});
                    m_toolbarListData.push_back(int32_t(i));
                }
            }
            if (!info.entries.empty()) {
                info.action = ToolbarClickInfo::kPopupList;
            }
            break;
        }
        case kCmdSync:
            OnSyncClick(info);
            break;
        case kCmdBackToOriginal:
            BackToOrigin();
            UpdateToolbarButton(kCmdFilter);
            break;
        case kCmdClear:
            Clear();
            break;
        case kCmdReset:
            Resume();
            break;
        case kCmdFollowTail:
            ToggleFollowTail();
            break;
        case kCmdDeltaTimes:
            if (m_recentFile.get()) {
                m_recentFile.setShowDeltaTimes(!m_recentFile.getShowDeltaTimes());
            }
            UpdateViewSettings(1);
            UpdateToolbarButton(kCmdDeltaTimes);
            break;
        case kCmdLineDetails: {
            if (!host) {
                break;
            }
            const int64_t connection = m_macroConnection ? m_macroConnection->connectionId : 0;
            const std::optional<ViewHost::LineDetailChoice> chosen =
                host->ShowLineDetailChooser(this, connection, info.popupPoint);
            if (chosen && m_recentFile.get()) {
                CILinePreview preview(m_recentFile.get()->GetLinePreview(), false);
                if (preview.get()) {
                    preview.setPopupType(chosen->mode);
                    preview.setPopupName(chosen->name.c_str());
                }
            }
            break;
        }
        case kCmdNextSplit:
            NextSplitFile();
            break;
        case kCmdPreviousSplit:
            PreviousSplitFile();
            break;
        default:
            break;
    }
}

void CLargeFileView::EditHighlightSettings(const std::u16string& text) {
    ViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs) {
        return;
    }
    const CIStoredHighlightFilter edited = dialogs->EditHighlightFilter(m_highlightFilter, text, GetHwnd());
    if (edited.get()) {
        SetHighlightFilter(edited);
    }
}

void CLargeFileView::OnSelectorClick(int32_t command, ToolbarClickInfo& info) {
    const CIAppConfig cfg = Config();
    const CIGallery gallery = cfg.get() ? cfg.getGallery() : CIGallery();
    // Each selector's gallery entries as (name, gallery index), and the view's current name.
    std::vector<std::u16string> names;
    std::u16string current;
    if (gallery.get()) {
        switch (command) {
            case kCmdHighlight:
                for (uint64_t i = 0; i < gallery.getHighlightFilterCount(); ++i) {
                    const CIStoredHighlightFilter f = gallery.getHighlightFilterAt(i);
                    names.push_back(f.get() ? std::u16string(f.getName()) : u"");
                }
                current = GetHighlightFilterName();
                break;
            case kCmdFilter:
                for (uint64_t i = 0; i < gallery.getFilterCount(); ++i) {
                    const CIStoredContentFilter f = gallery.getFilterAt(i);
                    names.push_back(f.get() ? std::u16string(f.getName()) : u"");
                }
                current = GetFilterName();
                break;
            default:
                for (uint64_t i = 0; i < gallery.getStoredAliasCount(); ++i) {
                    const CIStoredAliases a = gallery.getStoredAliasAt(i);
                    names.push_back(a.get() ? std::u16string(a.getName()) : u"");
                }
                current = m_aliasSet.get() ? std::u16string(m_aliasSet.getName()) : u"";
                break;
        }
    }
    if (names.empty() || KeyHeld(plat::VK_CONTROL)) {
        ViewDialogs* dialogs = GetViewDialogs();
        if (!dialogs) {
            return;
        }
        if (command == kCmdFilter) {
            EditContentFilter();
            return;
        }
        const plat::Hwnd focus = plat::GetFocus();
        if (command == kCmdHighlight) {
            EditHighlightSettings(u"");
        } else {
            const CIStoredAliases edited = dialogs->EditAliases(m_aliasSet);
            if (edited.get()) {
                SetAliasSet(edited);
            }
        }
        if (focus && plat::IsWindow(focus)) {
            plat::SetFocus(focus);
        }
        return;
    }
    m_toolbarListData.assign(1, -1);
    info.entries.assign(1, SuggestItem{command == kCmdFilter ? kUnfilteredEntry : kDisabledEntry, -1, false});
    info.choice = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            continue;
        }
        if (!current.empty() && names[i] == current) {
            info.choice = int32_t(info.entries.size());
        }
        info.entries.push_back(SuggestItem{names[i], -1, false});
        m_toolbarListData.push_back(int32_t(i));
    }
    info.action = ToolbarClickInfo::kPopupList;
}

void CLargeFileView::OnToolbarListChoice(int32_t command, int32_t choice) {
    const std::vector<int32_t> data = std::exchange(m_toolbarListData, {});
    if (choice < 0 || size_t(choice) >= data.size()) {
        return;
    }
    const int32_t d = data[size_t(choice)];
    const CIAppConfig cfg = Config();
    CIGallery gallery = cfg.get() ? cfg.getGallery() : CIGallery();
    // The gallery may have changed while the list was open: an entry no longer there is ignored.
    const auto stale = [d](uint64_t count) { return d < -1 || (d >= 0 && uint64_t(d) >= count); };
    switch (command) {
        case kCmdHighlight: {
            const uint64_t count = gallery.get() ? gallery.getHighlightFilterCount() : 0;
            if (stale(count)) {
                return;
            }
            if (d < 0) {
                SetHighlightFilter(CIStoredHighlightFilter());
                break;
            }
            const CIStoredHighlightFilter filter = gallery.getHighlightFilterAt(uint64_t(d));
            gallery.moveHighlightFilter(uint64_t(d), 0);
            SetHighlightFilter(filter);
            break;
        }
        case kCmdFilter: {
            const uint64_t count = gallery.get() ? gallery.getFilterCount() : 0;
            if (stale(count)) {
                return;
            }
            if (d < 0) {
                SetStoredContentFilter(CIStoredContentFilter());
                if (m_lineFile != m_originalFile && m_contentState == kContentFiltered) {
                    BackToOrigin();
                }
                break;
            }
            const CIStoredContentFilter filter = gallery.getFilterAt(uint64_t(d));
            gallery.moveFilter(uint64_t(d), 0);
            SetStoredContentFilter(filter);
            break;
        }
        case kCmdAliases: {
            const uint64_t count = gallery.get() ? gallery.getStoredAliasCount() : 0;
            if (stale(count)) {
                return;
            }
            if (d < 0) {
                SetAliasSet(CIStoredAliases());
                break;
            }
            const CIStoredAliases aliases = gallery.getStoredAliasAt(uint64_t(d));
            gallery.moveStoredAlias(uint64_t(d), 0);
            SetAliasSet(aliases);
            break;
        }
        case kCmdRepeatFind: {
            const CIRecentSettings recent = RecentSettingsOf(cfg);
            const uint64_t count = recent.get() ? recent.get()->GetMultiFindSettingCount() : 0;
            if (d < 0 || uint64_t(d) >= count) {
                return;
            }
            recent.get()->MoveMultiFindSetting(uint64_t(d), 0);
            ViewHost* host = GetViewHost();
            std::optional<FindParameters> request =
                host ? host->CompileRecentFind(RecentFindAt(recent, 0)) : std::nullopt;
            if (!request) {
                return;
            }
            request->maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
            StartFind(*request, nullptr, false);
            break;
        }
        default:
            break;
    }
}

}  // namespace vuna
