#pragma once

#include "graphs/QuerySource.h"

namespace vuna {

class VirtualLineFile;

// The query source of an open line file.
class LineFileQuerySource : public IQuerySource {
public:
    explicit LineFileQuerySource(VirtualLineFile& file);

    // The digest of the file's path: the same file gives the same caches.
    FileId GetFileId() const override { return m_id; }
    void CommitFindResults() override;
    const FindResultSlot* GetFindResultSlot(int32_t n) override;
    const FindResultSlot* FindResultSlotById(std::u16string_view id) override;
    int64_t GetLineCount() override;
    bool HasTimePattern() override;
    int64_t GetFirstTimestamp() override;
    int64_t GetLastTimestamp() override;
    int64_t FindTimePosition(int64_t time) override;
    int64_t FindTimeLine(int64_t time) override;
    int64_t PositionToLine(int64_t position) override;
    bool IsLineIndexComplete() override;
    std::vector<GraphPoint> GetDensityPoints() override;
    void SetDensityPoints(const std::vector<GraphPoint>& points) override;

private:
    VirtualLineFile& m_file;
    FileId m_id{};
};

}  // namespace vuna
