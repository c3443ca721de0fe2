/*
 * Gives the statistics code access to a log view: its window, path, query runs and jumps, with its
 * line file as the query source.
 */
#include "graphs/LogViewStatisticFile.h"

#include "views/CLargeFileView.h"

namespace vuna {

LogViewStatisticFile::LogViewStatisticFile(CLargeFileView& view)
    : m_view(view), m_lineFile(view.GetLineFile()) {
    // A view without a line file gets no source, and Source() must not be called then.
    if (m_lineFile) m_source = std::make_unique<LineFileQuerySource>(*m_lineFile);
}

LogViewStatisticFile::~LogViewStatisticFile() = default;

plat::Hwnd LogViewStatisticFile::Window() const { return m_view.GetHwnd(); }

IQuerySource& LogViewStatisticFile::Source() { return *m_source; }

std::u16string LogViewStatisticFile::FilePath() const { return m_view.GetFilePath(); }

bool LogViewStatisticFile::RunQuery(const CIQuerySetting& query) { return m_view.RunQueryFind(query); }

void LogViewStatisticFile::ShowLine(int64_t line) { m_view.ShowLineAtRow(line + 1, -1, true); }

void LogViewStatisticFile::GoToTime(int64_t time) { m_view.GoToTime(time, {}, -1); }

}  // namespace vuna
