#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "graphs/QuerySource.h"
#include "platform/core/Hwnd.h"

namespace vuna {

// What a statistics view asks of the log view of its file: the window that reports about it, the
// file's data for the evaluation, the query's find and the two go-to moves.
class IStatisticFile {
public:
    virtual plat::Hwnd Window() const = 0;
    virtual IQuerySource& Source() = 0;
    virtual std::u16string FilePath() const = 0;
    // Starts the query's own find; false when it did not start.
    virtual bool RunQuery(const CIQuerySetting& query) = 0;
    virtual void ShowLine(int64_t line) = 0;
    // Microseconds.
    virtual void GoToTime(int64_t time) = 0;

protected:
    ~IStatisticFile() = default;
};

}  // namespace vuna
