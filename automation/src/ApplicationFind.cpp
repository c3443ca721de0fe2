#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"

namespace vna {

// Find in files, queries and graphs need the frame's result and statistics panes, which the
// host does not offer yet: each refuses instead of pretending success.
void ApplicationImpl::FindInFiles(const char16_t*, const char16_t*, int32_t, bool, bool, bool, bool, bool) {
    RaiseApplicationError(u"not available yet");
}
void ApplicationImpl::SelectFindInFilesMatch(int32_t) { RaiseApplicationError(u"not available yet"); }
GraphData* ApplicationImpl::CreateGraphData() { return new GraphData(); }
void ApplicationImpl::ShowGraph(int32_t, const GraphData*) { RaiseApplicationError(u"not available yet"); }
bool ApplicationImpl::SelectQuery(int32_t, const char16_t*) { RaiseApplicationError(u"not available yet"); }
uint32_t ApplicationImpl::getFindInFileMatches() { return 0; }
std::vector<std::u16string> ApplicationImpl::getFindInFilesFiles() { return {}; }
std::vector<FindInFileMatchInfo*> ApplicationImpl::getFindInFileMatchInfos() { return {}; }

}  // namespace vna
