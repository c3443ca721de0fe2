/*
 * Presents a VirtualLineFile as the source that the chart builders read from. Nearly all calls
 * pass straight through, so answers follow the file's present state. Only the id, made once from
 * the path, is kept here, and the density points are converted between the file's pairs and
 * GraphPoint. The file is held by reference and must outlive this object.
 */
#include "graphs/LineFileQuerySource.h"

#include <algorithm>

#include "config/Md5Context.h"
#include "engine/VirtualLineFile.h"

namespace vuna {

LineFileQuerySource::LineFileQuerySource(VirtualLineFile& file) : m_file(file) {
    // The id is the start of the path's MD5 digest, as many bytes as m_id holds, which may be 16
    // at most. Content plays no part, so a changed file keeps its id.
    config::Md5Context md5;
    const std::string& path = file.GetPath();
    md5.Update(path.data(), path.size());
    const unsigned char* digest = md5.Final();
    std::copy(digest, digest + m_id.size(), m_id.begin());
}

void LineFileQuerySource::CommitFindResults() { m_file.CommitFindResults(); }

const FindResultSlot* LineFileQuerySource::GetFindResultSlot(int32_t n) {
    return m_file.GetFindResultSlot(n);
}

const FindResultSlot* LineFileQuerySource::FindResultSlotById(std::u16string_view id) {
    return m_file.FindResultSlotById(id);
}

int64_t LineFileQuerySource::GetLineCount() { return int64_t(m_file.GetLineCount()); }

bool LineFileQuerySource::HasTimePattern() { return m_file.HasTimePattern(); }

int64_t LineFileQuerySource::GetFirstTimestamp() { return m_file.GetFirstTimestamp(); }

int64_t LineFileQuerySource::GetLastTimestamp() { return m_file.GetLastTimestamp(); }

int64_t LineFileQuerySource::FindTimePosition(int64_t time) { return m_file.FindTimePosition(time); }
int64_t LineFileQuerySource::FindTimeLine(int64_t time) { return m_file.FindTimeLine(time); }

int64_t LineFileQuerySource::PositionToLine(int64_t position) { return m_file.PositionToLine(position); }

bool LineFileQuerySource::IsLineIndexComplete() { return m_file.IsLineIndexComplete(); }

// Returns a copy, so changes to it reach the file only through SetDensityPoints.
std::vector<GraphPoint> LineFileQuerySource::GetDensityPoints() {
    std::vector<GraphPoint> points;
    points.reserve(m_file.densityPoints.size());
    for (const auto& [x, y] : m_file.densityPoints) points.push_back({x, y});
    return points;
}

void LineFileQuerySource::SetDensityPoints(const std::vector<GraphPoint>& points) {
    m_file.densityPoints.clear();
    for (const GraphPoint& p : points) m_file.densityPoints.push_back({p.x, p.y});
}

}  // namespace vuna
