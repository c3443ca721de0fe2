/*
 * Offers the line preview formatters in a popup menu and turns the picked index into a kind and
 * name. The entry order is the contract between the methods: the optional "<off>", the built-in
 * names, the sorted macro names, then the extender. GetEntries builds that order, GetMarkedEntries
 * sets marks by it and Decode reverses it, so a change to one needs the same change in the others.
 * Choose runs the menu and notifies the main window, while ApplyIndex writes an index into the
 * settings.
 */
#include "views/FormatterChoice.h"

#include <algorithm>

#include "platform/windows/MessageQueue.h"
#include "views/LinePreviewConnection.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

FormatterChoice::FormatterChoice(std::vector<std::u16string> macroNames, LinePreviewConnection* connection,
                                 bool offerOff, plat::LParam notification)
    : m_macroNames(std::move(macroNames)),
      m_connection(connection),
      m_offerOff(offerOff),
      m_notification(notification) {
    // Sorted once here, because menu positions and Decode both index this vector.
    std::sort(m_macroNames.begin(), m_macroNames.end());
}

bool FormatterChoice::HasExtender() const { return m_connection && m_connection->OffersExtender(); }

std::vector<std::u16string> FormatterChoice::GetEntries(bool withSuffix) const {
    std::vector<std::u16string> entries;
    if (m_offerOff) {
        entries.emplace_back(u"<off>");
    }
    for (const char16_t* name : kBuiltInFormatterNames) {
        entries.emplace_back(name);
    }
    for (const std::u16string& name : m_macroNames) {
        entries.push_back(name + (withSuffix ? u" (fmt)" : u""));
    }
    if (HasExtender()) {
        entries.push_back(m_connection->Name() + (withSuffix ? u" (ext)" : u""));
    }
    return entries;
}

std::vector<bool> FormatterChoice::GetMarkedEntries(const CILinePreview& settings) const {
    // One mark per menu entry, so the size comes from the same list; the suffix does not affect
    // the count.
    std::vector<bool> marks(GetEntries(false).size(), false);
    if (!settings.get()) {
        return marks;
    }
    const size_t offset = m_offerOff ? 1 : 0;
    const int32_t kind = settings.getPopupType();
    if (kind == eLinePreview_Off) {
        if (m_offerOff) {
            marks[0] = true;
        }
    } else if (kind >= 0 && kind < kBuiltInFormatterCount) {
        marks[offset + size_t(kind)] = true;
    } else if (kind == eLinePreview_Formatter) {
        const std::u16string name = settings.getPopupName();
        for (size_t i = 0; i < m_macroNames.size(); ++i) {
            // The settings store a macro by name, so its position is looked up; a name that is no
            // longer in the list leaves nothing marked.
            if (m_macroNames[i] == name) {
                marks[offset + kBuiltInFormatterCount + i] = true;
                break;
            }
        }
    }
    return marks;
}

// Expects an index of zero or more, which both callers check first. With "<off>" offered, index 1
// is the first built-in, and 1 + kBuiltInFormatterCount is the first macro. Any index past the
// macros means the extender.
FormatterChoice::Result FormatterChoice::Decode(int32_t index) const {
    Result result;
    result.chosen = true;
    if (m_offerOff) {
        if (index == 0) {
            result.kind = eLinePreview_Off;
            return result;
        }
        --index;
    }
    if (index < kBuiltInFormatterCount) {
        result.kind = index;
        result.name = kBuiltInFormatterNames[index];
    } else if (size_t(index - kBuiltInFormatterCount) < m_macroNames.size()) {
        result.kind = eLinePreview_Formatter;
        result.name = m_macroNames[size_t(index - kBuiltInFormatterCount)];
    } else {
        result.kind = eLinePreview_Extender;
    }
    return result;
}

FormatterChoice::Result FormatterChoice::Choose(const CILinePreview& settings, int32_t minimumWidth,
                                                plat::Point at) const {
    ViewHost* host = GetViewHost();
    if (!host) {
        return {};
    }
    const int32_t index =
        host->ChooseFromPopupMenu(GetEntries(true), GetMarkedEntries(settings), at, minimumWidth);
    // A negative index means that nothing was picked, so the default Result goes back and no
    // message is sent.
    if (index < 0) {
        return {};
    }
    Result result = Decode(index);
    if (result.kind != eLinePreview_Off) {
        plat::SendMessage(host->MainWindow(), UpdateLineDetailsMessageId(), 0, m_notification);
    }
    return result;
}

void FormatterChoice::ApplyIndex(int32_t index, CILinePreview& settings) const {
    if (!settings.get() || index < 0) {
        return;
    }
    const Result result = Decode(index);
    settings.setPopupType(result.kind);
    // Only a macro needs its name stored; the other kinds leave the popup name as it was.
    if (result.kind == eLinePreview_Formatter) {
        settings.setPopupName(result.name.c_str());
    }
}

}  // namespace vuna
