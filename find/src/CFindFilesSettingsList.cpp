#include "find/CFindFilesSettingsList.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/FindFilesSettings.h"
#include "engine/FormatFileSize.h"
#include "orvik/Calendar.h"
#include "orvik/Format.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;
using S = CFindFilesSettingsList;

constexpr const char16_t* kLabels[S::kRowCount] = {u"Mask:",       u"Type",        u"Folders:",
                                                   u"Content:",    u"Min size:",   u"Max size:",
                                                   u"Newer than:", u"Older than:", u"Excludes:"};
const std::vector<std::u16string> kTypeChoices{u"Files", u"Folders", u"Files and folders"};
constexpr int32_t kAgeChoiceCount = 10;

std::function<uint32_t()>& NowSlot() {
    static std::function<uint32_t()> now;
    return now;
}

plat::SystemTime ToPicker(const SYSTEMTIME& st) {
    plat::SystemTime out;
    static_assert(sizeof out == sizeof st);
    std::memcpy(static_cast<void*>(&out), &st, sizeof out);
    return out;
}

SYSTEMTIME FromPicker(const plat::SystemTime& st) {
    SYSTEMTIME out{};
    std::memcpy(static_cast<void*>(&out), &st, sizeof out);
    return out;
}

std::u16string SizeText(uint64_t size) {
    if (size == 0) return u"-";
    return filelist::FormatFileSize(int64_t(size));
}

}  // namespace

CFindFilesSettingsList::CFindFilesSettingsList() {
    for (int32_t i = 0; i < kAgeChoiceCount; ++i) m_ageChoiceTexts.emplace_back(AgeChoiceText(i));
}

CFindFilesSettingsList::~CFindFilesSettingsList() = default;

void CFindFilesSettingsList::SetNowMinutes(std::function<uint32_t()> now) { NowSlot() = std::move(now); }

uint32_t CFindFilesSettingsList::NowMinutes() { return NowSlot() ? NowSlot()() : Calendar::now(false); }

void CFindFilesSettingsList::AddSettingsColumns() {
    AddColumn(u"Settings", 100, 0, 0, -1, -1, 0);
    AddColumn(u"Value", INT_MAX, 1, 0, -1, -1, 0);
}

void CFindFilesSettingsList::SetPattern(const CIFindFilesPattern& pattern) {
    m_pattern = pattern;
    SetLineCount(kRowCount);
    InvalidateAll();
    if (CheckTimes() && CheckFolders(GetFoldersText(m_pattern))) HideTitleTip();
}

int32_t CFindFilesSettingsList::AgeChoice(int32_t row) const {
    if (!m_pattern.get()) return 0;
    return row == kRowNewer ? m_pattern.getMinTimeDist() : m_pattern.getMaxTimeDist();
}

bool CFindFilesSettingsList::TimeSet(int32_t row) const {
    if (!m_pattern.get()) return false;
    const uint32_t time = row == kRowNewer ? m_pattern.getMinTime() : m_pattern.getMaxTime();
    return AgeChoice(row) != 0 || time != 0;
}

std::u16string CFindFilesSettingsList::ValueText(int32_t row) const {
    if (!m_pattern.get()) return {};
    switch (row) {
        case kRowMask:
            return m_pattern.getMask();
        case kRowType:
            return GetSearchTypeText(m_pattern.getSearchType());
        case kRowFolders: {
            const std::u16string text = GetFoldersText(m_pattern);
            return text.empty() ? u"<all drives>" : text;
        }
        case kRowContent:
            return m_pattern.getContent();
        case kRowMinSize:
            return SizeText(m_pattern.getMinSize());
        case kRowMaxSize:
            return SizeText(m_pattern.getMaxSize());
        case kRowNewer:
        case kRowOlder: {
            const int32_t age = AgeChoice(row);
            if (age != 0) return AgeChoiceText(age);
            const uint32_t time = row == kRowNewer ? m_pattern.getMinTime() : m_pattern.getMaxTime();
            if (time == 0) return {};
            return Calendar::getString(Calendar::getSystemTimeFromMinutes(time), false);
        }
        case kRowExcludes:
            return m_pattern.getExcludes();
        default:
            return {};
    }
}

bool CFindFilesSettingsList::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || line >= kRowCount) return false;
    const auto row = int32_t(line);
    cell.kind = eCellKind_Text;
    const bool value = row == kRowNewer || row == kRowOlder ? column == 1 : column != 0;
    if (!value) {
        cell.text = kLabels[row];
        return true;
    }
    m_cellText = ValueText(row);
    cell.text = m_cellText.c_str();
    if (row == kRowNewer || row == kRowOlder) {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        const auto index = [&appearance](uint32_t icon) {
            return uint32_t(appearance.GetImageIndex(icon)) & 0xFFFF;
        };
        if (TimeSet(row)) {
            m_cellImages = {index(kClearIcon), index(kChoicesIcon)};
            cell.imageCount = 2;
        } else {
            m_cellImages = {index(kChoicesIcon), 0};
            cell.imageCount = 1;
        }
        cell.images = m_cellImages.data();
    }
    return true;
}

void CFindFilesSettingsList::StartTextEdit(int32_t row, int32_t column, const std::u16string& text) {
    EditCell(row, column, text, false);
}

void CFindFilesSettingsList::StartComboEdit(int32_t row, int32_t column, const std::u16string& current,
                                            const std::vector<std::u16string>& choices) {
    EditCellCombo(row, column, current, choices);
}

void CFindFilesSettingsList::StartDateEdit(int32_t row, int32_t column, const plat::SystemTime& date) {
    plat::Rect rect;
    if (!CellEditorRect(row, column, 1, rect)) return;
    m_editLine = row;
    m_editColumn = column;
    // No flags: date and time in the full picker format, without a "none" box.
    m_date.Create(GetHwnd(), row, column, rect, 0, date);
}

void CFindFilesSettingsList::BeginEdit(int32_t row) {
    if (!m_pattern.get()) return;
    switch (row) {
        case kRowMask:
            StartTextEdit(row, 1, m_pattern.getMask());
            break;
        case kRowContent:
            StartTextEdit(row, 1, m_pattern.getContent());
            break;
        case kRowExcludes:
            StartTextEdit(row, 1, m_pattern.getExcludes());
            break;
        case kRowType:
            StartComboEdit(row, 1, GetSearchTypeText(m_pattern.getSearchType()), kTypeChoices);
            break;
        case kRowFolders:
            StartTextEdit(row, 1, GetFoldersText(m_pattern));
            break;
        case kRowMinSize:
        case kRowMaxSize: {
            const uint64_t size = row == kRowMinSize ? m_pattern.getMinSize() : m_pattern.getMaxSize();
            StartTextEdit(row, 1, Orvik::format(u"%llu", static_cast<unsigned long long>(size)));
            break;
        }
        case kRowNewer:
        case kRowOlder: {
            const int32_t age = AgeChoice(row);
            const uint32_t time = row == kRowNewer ? m_pattern.getMinTime() : m_pattern.getMaxTime();
            const uint32_t minutes = age < 1 ? time : NowMinutes() - uint32_t(AgeChoiceMinutes(age));
            m_ageChoiceMode = false;
            StartDateEdit(row, 1, ToPicker(Calendar::getSystemTimeFromMinutes(minutes)));
            break;
        }
        default:
            break;
    }
}

void CFindFilesSettingsList::OnImageClick(const TreeListEvent& event) {
    const auto row = int32_t(event.line);
    const bool set = TimeSet(row);
    if (set && event.iconFromLeft == 0) {
        if (row == kRowNewer) {
            m_pattern.setMinTime(0);
            m_pattern.setMinTimeDist(0);
        } else {
            m_pattern.setMaxTime(0);
            m_pattern.setMaxTimeDist(0);
        }
        InvalidateLine(row, -1);
        return;
    }
    if ((set && event.iconFromLeft == 1) || (!set && event.iconFromLeft == 0)) {
        m_ageChoiceMode = true;
        const int32_t age = AgeChoice(row);
        StartComboEdit(row, event.column >= 0 ? event.column : 1, AgeChoiceText(age), m_ageChoiceTexts);
    }
}

void CFindFilesSettingsList::EndEdit(const TreeListEvent& event) {
    InvalidateLine(event.line, -1);
    const auto row = int32_t(event.line);
    const std::u16string text = event.text ? event.text : u"";
    switch (row) {
        case kRowMask:
            m_pattern.setMask(text.c_str());
            break;
        case kRowContent:
            m_pattern.setContent(text.c_str());
            break;
        case kRowExcludes:
            m_pattern.setExcludes(text.c_str());
            break;
        case kRowType:
            if (event.listIndex >= 0) m_pattern.setSearchType(event.listIndex + 1);
            break;
        case kRowFolders:
            InvalidateAll();
            SetFolders(m_pattern, text);
            RunChecks();
            break;
        case kRowMinSize:
            m_pattern.setMinSize(ParseSize(text));
            break;
        case kRowMaxSize:
            m_pattern.setMaxSize(ParseSize(text));
            break;
        case kRowNewer:
        case kRowOlder: {
            if (m_ageChoiceMode) {
                const int32_t age = std::max(event.listIndex, 0);
                if (row == kRowNewer) {
                    m_pattern.setMinTimeDist(age);
                } else {
                    m_pattern.setMaxTimeDist(age);
                }
            } else {
                plat::SystemTime picked;
                std::memcpy(static_cast<void*>(&picked), &event.itemRect, sizeof picked);
                SYSTEMTIME date = FromPicker(picked);
                date.wSecond = 0;
                date.wMilliseconds = 0;
                const uint32_t minutes = Calendar::getMinutes(date);
                if (row == kRowNewer) {
                    m_pattern.setMinTime(minutes);
                    m_pattern.setMinTimeDist(0);
                } else {
                    m_pattern.setMaxTime(minutes);
                    m_pattern.setMaxTimeDist(0);
                }
            }
            m_ageChoiceMode = false;
            InvalidateLine(row, -1);
            RunChecks();
            break;
        }
        default:
            break;
    }
    const plat::MsgId editItem = EditItemMessageId();
    if (event.tabForward) {
        plat::PostMessage(GetHwnd(), editItem, 0, plat::LParam(row + 1 >= kRowCount ? 0 : row + 1));
    } else if (event.tabBackward) {
        plat::PostMessage(GetHwnd(), editItem, 0, plat::LParam(row <= 0 ? kRowCount - 1 : row - 1));
    }
}

bool CFindFilesSettingsList::HandleListEvent(TreeListEvent& event) {
    if (!m_pattern.get()) return false;
    switch (event.kind) {
        case Kind::DoubleClick:
            if (event.line >= 0 && event.column >= 1)
                plat::PostMessage(GetHwnd(), EditItemMessageId(), 1, plat::LParam(event.line));
            return false;
        case Kind::EditRequest:
            if (event.line < 0 || event.line >= kRowCount) return false;
            BeginEdit(int32_t(event.line));
            return true;
        case Kind::ImageClick:
            if (event.line != kRowNewer && event.line != kRowOlder) return false;
            OnImageClick(event);
            return true;
        case Kind::EditEnded:
            if (event.line < 0 || event.line >= kRowCount) return false;
            EndEdit(event);
            return true;
        case Kind::EditCancelled:
            m_ageChoiceMode = false;
            return true;
        default:
            return false;
    }
}

void CFindFilesSettingsList::ShowTip(int32_t row, const std::u16string& title, const std::u16string& text) {
    if (!GetHwnd()) return;
    const TreeListLayout& layout = Layout();
    const plat::Rect line = GetLineRect(row, -1);
    const int32_t left = TreeListColumnsWidth(layout, 0) - layout.hScrollPos;
    const int32_t right = TreeListColumnsWidth(layout, 1) - layout.hScrollPos;
    const plat::Point topLeft = plat::ClientToScreen(GetHwnd(), {left, line.top});
    const plat::Point bottom = plat::ClientToScreen(GetHwnd(), {left, line.bottom});
    m_lastTipPoint = {topLeft.x + (right - left) / 10, bottom.y};
    ShowTitleTip(&m_lastTipPoint, true, GetHwnd(), text, title,
                 AppearanceManager::GetInstance().GetImageIndex(kWarningIcon), CTitleTip::kPointerAtTop);
}

bool CFindFilesSettingsList::CheckTimes() {
    if (!m_pattern.get()) return true;
    const SettingsCheck check = vuna::CheckTimes(m_pattern, NowMinutes());
    if (check.passed) {
        HideTitleTip();
        return true;
    }
    ShowTip(kRowOlder, check.title, check.text);
    return false;
}

bool CFindFilesSettingsList::CheckFolders(const std::u16string& foldersText) {
    const SettingsCheck check = vuna::CheckFolders(foldersText);
    if (check.passed) return true;
    ShowTip(kRowFolders, check.title, check.text);
    return false;
}

void CFindFilesSettingsList::RunChecks() {
    if (CheckTimes() && CheckFolders(GetFoldersText(m_pattern))) HideTitleTip();
}

}  // namespace vuna
