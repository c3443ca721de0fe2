// The event-log view: a system log read into a line file, the type column and the details pane.
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"
#include "views/SysLogReader.h"

namespace vuna {

// Touches no member of the view, since the constructor calls it before the view is built. An entry
// without a setting gives an empty selection, and a read that reports false gives an empty path.
std::u16string CLargeFileView::ReadEventLog(SysLogReader& reader, const CIRecentFileSetting& entry) {
    const std::u16string selection = entry.get() ? std::u16string(entry.getFilePath()) : std::u16string();
    ProgressTask<bool> task;
    task.caption = u"Reading log entries...";
    task.showDelay = 500;
    const bool read = RunWithProgress(
        task, [&reader, &selection](std::atomic<uint16_t>* progress, std::atomic<bool>* stop) {
            return reader.ReadLog(selection, progress, stop);
        });
    return read ? reader.GetLineFilePath() : std::u16string();
}

// The log must be read before the delegated constructor gets its path, so a missing reader is
// created inside the argument itself. Assigning it to the parameter keeps it alive for the body to
// take over.
CLargeFileView::CLargeFileView(std::shared_ptr<SysLogReader> reader, const CIRecentFileSetting& entry)
    : CLargeFileView(ReadEventLog(reader ? *reader : *(reader = std::make_shared<SysLogReader>()), entry),
                     entry, 0) {
    m_logReader = std::move(reader);
    // The reader writes UTF-8 without a byte-order mark; an encoding of the entry wins.
    const std::u16string encoding = m_recentFile.get() ? std::u16string(m_recentFile.getEncoding()) : u"";
    if (m_originalFile) {
        m_originalFile->SetCodePage(encoding.empty() ? std::u16string(u"UTF8") : encoding);
    }
}

// Maps a shown line to its record in the log; the details pane and the type column both look their
// records up through it.
int64_t CLargeFileView::RecordOfLine(int64_t line) {
    if (line < 0) {
        return -1;
    }
    switch (m_contentState) {
        case kContentFiltered: {
            // A filtered line stands for the record of its source line.
            bool exact = false;
            const int64_t source = m_originalFile ? m_originalFile->FilteredLineToFileLine(line, &exact) : -1;
            // A line without an exact counterpart gives -1 rather than the record of a neighbour.
            return exact ? source : -1;
        }
        case kContentRemoved:
        case kContentSelectionKept:
            return GetOriginalLine(line);
        default:
            // The unchanged log, and appended files behind it.
            return line;
    }
}

void CLargeFileView::ShowLineDetails(int64_t line) {
    if (!m_logReader || !m_detailsEdit) {
        return;
    }
    plat::SetWindowText(m_detailsEdit, m_logReader->GetMessageText(RecordOfLine(line)));
}

const char16_t* CLargeFileView::EventTypeCellText(uint16_t type) {
    switch (type) {
        case 1:
            return u"ERR";
        case 2:
            return u"WRN";
        case 4:
            return u"INF";
        case 8:
            return u"AUS";
        case 16:
            return u"AUF";
        default:
            return u"    ";
    }
}

void CLargeFileView::FillEventTypeCell(int64_t line, TreeListCellInfo& cell) {
    // Without a reader or an index entry the type is 0, which leads to the blank text, an
    // unchanged background and the icon for other levels.
    const EventLogIndexEntry* entry = m_logReader ? m_logReader->IndexEntry(RecordOfLine(line)) : nullptr;
    const uint16_t type = entry ? entry->eventType : 0;
    cell.text = EventTypeCellText(type);
    if (type == 1) {
        cell.backColor = kErrorTypeBackground;
    } else if (type == 2) {
        cell.backColor = kWarningTypeBackground;
    }
    const uint32_t icon = type == 1 ? kIconLevelError : type == 2 ? kIconLevelWarning : kIconLevelOther;
    // The cell keeps a pointer to this member, so the index outlives the call, but the next cell
    // filled overwrites it.
    m_levelImage = uint32_t(AppearanceManager::GetInstance().GetImageIndex(icon));
    cell.images = &m_levelImage;
    cell.imageCount = 1;
}

void CLargeFileView::WidenForLevelImage() {
    for (size_t i = 0; i < m_layout.columns.size() && IsWindow(); ++i) {
        if (m_layout.columns[i].id == eColumn_EventType) {
            // The stored width holds the margins, which SetColumnWidth adds again.
            const int32_t icon = AppearanceManager::GetInstance().GetIconSize().cx;
            // With a stored width of 60, margin 4, icon 16 and inset 2 this passes 60 - 8 + 16 + 2
            // = 70, so the net gain is icon plus inset.
            SetColumnWidth(int32_t(i), m_layout.columns[i].width - 2 * m_margin + icon + m_layout.cellInset);
            return;
        }
    }
}

}  // namespace vuna
