#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/CallbackEvent.h"
#include "engine/FindResultSlot.h"
#include "toolkit/GraphSeries.h"

namespace vuna {

// What the evaluation of a query reads of one line file: its kept find results, its line count
// and its time index. The statistics view passes the file of the active log view; tests and
// tools pass their own.
class IQuerySource {
public:
    using FileId = CallbackEvent::Guid;

    virtual FileId GetFileId() const = 0;
    // Takes the running find's results into their slot.
    virtual void CommitFindResults() = 0;
    // Null when the slot does not exist (yet).
    virtual const FindResultSlot* GetFindResultSlot(int32_t n) = 0;
    virtual const FindResultSlot* FindResultSlotById(std::u16string_view id) = 0;
    virtual int64_t GetLineCount() = 0;
    virtual bool HasTimePattern() = 0;
    // Microseconds; -1 without a time-stamped line.
    virtual int64_t GetFirstTimestamp() = 0;
    virtual int64_t GetLastTimestamp() = 0;
    // The start of the first line timed at or after time; -1 when there is none.
    virtual int64_t FindTimePosition(int64_t time) = 0;
    virtual int64_t PositionToLine(int64_t position) = 0;
    // The line starting at FindTimePosition's answer, -1 when there is none; a line file gives it
    // without numbering the position again.
    virtual int64_t FindTimeLine(int64_t time) {
        const int64_t position = FindTimePosition(time);
        return position < 0 ? -1 : PositionToLine(position);
    }
    virtual bool IsLineIndexComplete() = 0;
    // The density points kept with the file, reused while their count fits.
    virtual std::vector<GraphPoint> GetDensityPoints() = 0;
    virtual void SetDensityPoints(const std::vector<GraphPoint>& points) = 0;

protected:
    ~IQuerySource() = default;
};

}  // namespace vuna
