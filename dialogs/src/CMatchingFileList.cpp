/*
 * Supplies the text of one cell in a list of found files, picked by column id: path, last write
 * time converted from UTC to local time, or size. Entries with a negative index get blank time and
 * size cells.
 */
#include "dialogs/CMatchingFileList.h"

#include "toolkit/FileTimeText.h"

namespace vuna {

std::u16string MatchingFileCellText(const Orvik::FileFind::Entry& file, int32_t columnId) {
    switch (columnId) {
        case 0:
            return MatchingFilePath(file);
        case 1: {
            if (file.index < 0) return {};
            const FILETIME utc{file.lastWriteTime.lowDateTime, file.lastWriteTime.highDateTime};
            return Calendar::getTimeString(
                Calendar::fileTimeToSystemTime(Calendar::fileTimeToLocalFileTime(utc)));
        }
        case 2:
            return file.index < 0 ? std::u16string() : FormatFileSize(int64_t(file.size));
        default:
            return {};
    }
}

}  // namespace vuna
