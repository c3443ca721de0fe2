/*
 * Keeps at most one error record per thread; Take moves it out, so a record is read only once.
 */
#include "platform/automation/ErrorRecord.h"

#include <utility>

namespace plat::aut {

namespace {
thread_local std::optional<ErrorRecord> t_record;
}

void ErrorRecord::Set(ErrorRecord record) { t_record = std::move(record); }

std::optional<ErrorRecord> ErrorRecord::Take() { return std::exchange(t_record, std::nullopt); }

void ErrorRecord::Clear() { t_record.reset(); }

}  // namespace plat::aut
