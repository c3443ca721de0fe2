#include "engine/VirtualLineFile.h"
#include "views/CLargeFileView.h"

namespace vuna {

int64_t CLargeFileView::GetEndLine() {
    if (!m_lineFile) return -1;
    // Finding a line costs a walk of the line records; a file that did not change keeps its end.
    const int64_t size = m_lineFile->GetFileSize(false);
    if (size != m_endLineSize) {
        m_endLine = m_lineFile->PositionToLine(size);
        m_endLineSize = size;
    }
    return m_endLine;
}

}  // namespace vuna
