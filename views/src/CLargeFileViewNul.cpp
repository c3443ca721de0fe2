// Command "Eliminate null-bytes": the opened file rewritten with its NUL characters as blanks.
#include "engine/VirtualLineFile.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"

namespace vuna {

void CLargeFileView::ReplaceNulCharacters() {
    // The rewrite works on the file itself, not on derived content.
    BackToOrigin();
    if (!m_lineFile) {
        return;
    }
    ProgressTask<bool> task;
    task.caption = u"Replacing NULL characters...";
    task.showDelay = 500;
    VirtualLineFile* file = m_lineFile;
    const bool replaced =
        RunWithProgress(task, [file](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
            return file->ReplaceZeroCharacters(progress, cancel);
        });
    if (replaced && m_lineFile == file) {
        // The file has a new identity: the line file reads it again.
        file->OnReload();
    }
}

}  // namespace vuna
