/*
 * Picks the records of one kind out of the log, as copies in log order.
 */
#include "platform/drawing/DrawLog.h"

namespace plat {

std::vector<DrawRecord> DrawLog::OfKind(DrawKind kind) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : m_records) {
        if (r.kind == kind) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace plat
