#include "dialogs/CProcessValueList.h"

#include <algorithm>

#include "dialogs/DialogNumbers.h"
#include "dialogs/DictionaryEntries.h"
#include "orvik/ProcessMonitor.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Window.h"
#include "toolkit/FormatString.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {
namespace {

constexpr int32_t kWidths[] = {350, 200, 100, 100, 100, 100, 150};
constexpr const char16_t* kTitles[] = {u"Path", u"Display name", u"Pane", u"Collect",
                                       u"Show", u"Color",        u"Unit"};

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char16_t a, char16_t b) { return Fold(a) == Fold(b); }) != text.end();
}

std::u16string Text(const char16_t* text) { return text ? text : u""; }

// A hexadecimal number up to the first other character; 0 without digits.
uint32_t ReadHex(std::u16string_view text) {
    uint32_t value = 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    for (; i < text.size(); ++i) {
        const char16_t c = Fold(text[i]);
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (digit < 0) break;
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

void LoadInto(std::map<std::u16string, std::u16string>& map, const std::u16string& text,
              std::u16string_view prefix, const std::u16string& value) {
    if (text.compare(0, prefix.size(), prefix) != 0) return;
    const size_t cut = text.find(u"::");
    map[text.substr(cut + 2)] = value;
}

void Store(const CIDictionary& dictionary, std::u16string_view prefix,
           const std::map<std::u16string, std::u16string>& map) {
    std::vector<std::u16string> names, texts;
    for (const auto& [name, text] : map) {
        names.push_back(name);
        texts.push_back(text);
    }
    StoreDictionaryEntries(dictionary, prefix, names, texts);
}

}  // namespace

CProcessValueList::~CProcessValueList() { StoreRememberedValues(); }

void CProcessValueList::StoreRememberedValues() {
    if (!m_dictionary.get()) return;
    Store(m_dictionary, kDisplayPrefix, displayNames);
    Store(m_dictionary, kUnitPrefix, units);
    Store(m_dictionary, kColorPrefix, colors);
}

std::u16string CProcessValueList::CounterName(std::u16string_view counterPath) {
    const size_t slash = counterPath.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? counterPath : counterPath.substr(slash + 1));
}

int32_t CProcessValueList::GuessUnit(std::u16string_view path) {
    if (path.find(u'%') != std::u16string_view::npos) return 3;
    if (ContainsNoCase(path, u"Bytes/s")) return 5;
    if (ContainsNoCase(path, u"Bytes")) return 2;
    if (ContainsNoCase(path, u"/s")) return 4;
    return 1;
}

std::u16string CProcessValueList::UnitText(int32_t unit) {
    for (const UnitName& u : kUnits)
        if (u.value == unit) return u.name;
    return {};
}

void CProcessValueList::Initialize(const CIProcessSetting& settings, const CIDictionary& dictionary) {
    m_settings = settings;
    m_dictionary = dictionary;
    for (size_t i = 0; i < std::size(kTitles); ++i)
        AddColumn(kTitles[i], kWidths[i], int32_t(i), 0, -1, -1, 0);
    LoadRememberedValues();
    const uint64_t n = m_settings.get() ? m_settings.getProcessValueCount() : 0;
    for (uint64_t i = 0; i < n; ++i) {
        CIProcessValue value = m_settings.getProcessValueAt(i);
        if (value.get() && Text(value.getDisplayName()).empty())
            value.setDisplayName(CounterName(Text(value.getCounterPath())).c_str());
    }
    ApplyRememberedValues();
    SetLineCount(int64_t(n));
}

void CProcessValueList::LoadRememberedValues() {
    ::Dictionary* d = m_dictionary.get();
    if (!d) return;
    for (uint64_t i = 0; i < d->GetTranslationCount(); ++i) {
        const CITranslate entry(d->GetTranslationAt(i), false);
        if (!entry.get()) continue;
        const std::u16string text = Text(entry.getText());
        const std::u16string value = Text(entry.getDisplayName());
        LoadInto(displayNames, text, kDisplayPrefix, value);
        LoadInto(units, text, kUnitPrefix, value);
        LoadInto(colors, text, kColorPrefix, value);
    }
}

void CProcessValueList::ApplyRememberedValues() {
    const uint64_t n = m_settings.get() ? m_settings.getProcessValueCount() : 0;
    for (uint64_t i = 0; i < n; ++i) {
        CIProcessValue value = m_settings.getProcessValueAt(i);
        if (!value.get()) continue;
        const std::u16string path = Text(value.getCounterPath());
        const std::u16string name = CounterName(path);
        if (Text(value.getDisplayName()).empty()) {
            const auto remembered = displayNames.find(name);
            value.setDisplayName((remembered != displayNames.end() ? remembered->second : name).c_str());
        }
        if (value.getUnit() != 0) continue;
        const auto unit = units.find(name);
        value.setUnit(unit != units.end() ? LeadingInt(unit->second) : GuessUnit(path));
        if (const auto color = colors.find(name); color != colors.end())
            value.setLineColor(int32_t(ReadHex(color->second)));
    }
}

void CProcessValueList::SelectProcess(const std::u16string& processName) {
    const std::vector<std::u16string> counters = Orvik::ProcessMonitor::getCounters(processName);
    if (!m_settings.get()) return;
    m_settings.get()->ClearProcessValue();
    m_settings.setName(processName.c_str());
    for (const std::u16string& path : counters) {
        CIProcessValue value(m_settings.get()->AddNewProcessValue(), false);
        if (value.get()) value.setCounterPath(path.c_str());
    }
    ClearSelection(true);
    SetLineCount(int64_t(m_settings.getProcessValueCount()));
    ApplyRememberedValues();
    InvalidateAll();
    if (IsWindow()) plat::UpdateWindow(GetHwnd());
}

CIProcessValue CProcessValueList::ValueAt(int64_t line) const {
    if (!m_settings.get() || line < 0 || uint64_t(line) >= m_settings.getProcessValueCount()) return {};
    return m_settings.getProcessValueAt(uint64_t(line));
}

std::u16string CProcessValueList::GetCellText(int64_t line, int32_t column) const {
    const CIProcessValue value = ValueAt(line);
    if (!value.get()) return {};
    switch (column) {
        case kPath:
            return Text(value.getCounterPath());
        case kDisplayName:
            return Text(value.getDisplayName());
        case kPane:
            return FormatString(u"%u", uint32_t(value.getOutputPane()));
        case kCollect:
            return value.getEnabled() ? u"1" : u"0";
        case kShow:
            return value.getViewEnabled() ? u"1" : u"0";
        case kColor:
            return FormatString(u"%08X", uint32_t(value.getLineColor()));
        case kUnit:
            return UnitText(value.getUnit());
        default:
            return {};
    }
}

bool CProcessValueList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    const CIProcessValue value = ValueAt(line);
    if (!value.get()) return false;
    cell.selected = IsLineSelected(line);
    switch (columnId) {
        case kCollect:
            cell.kind = eCellKind_CheckBox;
            cell.checked = value.getEnabled() ? 1 : 0;
            break;
        case kShow:
            cell.kind = eCellKind_CheckBox;
            cell.checked = value.getViewEnabled() ? 1 : 0;
            cell.checkDisabled = value.getEnabled() ? 0 : 1;
            break;
        case kColor:
            cell.kind = eCellKind_Color;
            cell.color = plat::ColorRef(uint32_t(value.getLineColor()));
            break;
        default:
            m_text = GetCellText(line, columnId);
            cell.text = m_text.c_str();
            cell.kind = eCellKind_Text;
            break;
    }
    return true;
}

plat::Rect CProcessValueList::CellRect(int64_t line, int32_t column) const {
    plat::Rect rect = GetLineRect(line, -1);
    rect.left = TreeListColumnsWidth(Layout(), column) - Layout().hScrollPos;
    rect.right =
        std::min(Layout().innerRect.right, TreeListColumnsWidth(Layout(), column + 1) - Layout().hScrollPos);
    return rect;
}

void CProcessValueList::Toggle(int64_t line, int32_t column) {
    CIProcessValue value = ValueAt(line);
    if (!value.get()) return;
    if (column == kCollect) {
        value.toggleEnabled();
        value.setViewEnabled(value.getEnabled());
    } else if (column == kShow && value.getEnabled()) {
        value.toggleViewEnabled();
    }
    InvalidateLine(line, -1);
}

void CProcessValueList::BeginEdit(int64_t line, int32_t column) {
    const CIProcessValue value = ValueAt(line);
    if (!value.get()) return;
    switch (column) {
        case kDisplayName:
        case kPane:
            EditCell(line, column, GetCellText(line, column), false);
            break;
        case kCollect:
        case kShow:
            Toggle(line, column);
            break;
        case kColor:
            EditCellColor(line, column, plat::ColorRef(uint32_t(value.getLineColor())));
            break;
        case kUnit: {
            std::vector<std::u16string> names;
            for (const UnitName& u : kUnits) names.emplace_back(u.name);
            m_editLine = line;
            m_editColumn = column;
            if (m_combo.Create(GetHwnd(), int32_t(line), column, CellRect(line, column), 0,
                               UnitText(value.getUnit()), names)) {
                if (m_font) plat::SetFont(m_combo.GetHwnd(), *m_font, false);
                m_combo.FitDroppedWidth();
            }
            break;
        }
        default:
            break;
    }
}

void CProcessValueList::OnEditDone(const TreeListEvent& event) {
    CIProcessValue value = ValueAt(event.line);
    if (!value.get()) return;
    const std::u16string text = event.text ? event.text : u"";
    const std::u16string name = CounterName(Text(value.getCounterPath()));
    switch (event.columnId) {
        case kDisplayName:
            value.setDisplayName(text.c_str());
            displayNames[name] = text;
            break;
        case kPane:
            value.setOutputPane(LeadingInt(text));
            break;
        case kColor:
            value.setLineColor(event.detail);
            colors[name] = FormatString(u"%08X", uint32_t(event.detail));
            break;
        case kUnit:
            for (const UnitName& u : kUnits) {
                if (text != u.name) continue;
                value.setUnit(u.value);
                units[name] = FormatString(u"%d", u.value);
            }
            break;
        default:
            return;
    }
    InvalidateLine(event.line, -1);
}

bool CProcessValueList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool inList = event.line >= 0 && ValueAt(event.line).get();
    switch (event.kind) {
        case Kind::LeftDown:
            if (!inList) return false;
            if (event.columnId == kCollect || event.columnId == kShow) {
                Toggle(event.line, event.columnId);
            } else {
                SelectLine(event.line, 0, event.shift, event.ctrl);
            }
            return true;
        case Kind::DoubleClick:
        case Kind::EditRequest:
            if (!inList) return false;
            if (event.columnId != kCollect && event.columnId != kShow) BeginEdit(event.line, event.columnId);
            return true;
        case Kind::EditEnded:
            OnEditDone(event);
            return true;
        default:
            return true;
    }
}

}  // namespace vuna
