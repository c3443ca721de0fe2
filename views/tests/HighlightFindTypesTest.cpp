#include <gtest/gtest.h>

#include <vector>

#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "views/HighlightFindTypes.h"

namespace vuna {
namespace {

CIStoredHighlightFilter FilterOf(const std::vector<int>& types) {
    CIStoredHighlightFilter filter(GetConfigFactory()->CreateConfigObject(::StoredHighlightFilter::kTypeId),
                                   false);
    for (const int type : types) filter.createHighlightSetting().getMatch().setType(type);
    return filter;
}

// Regex is 1, WildCards 2, Simple patterns 4; text rules and unknown types add nothing.
TEST(HighlightFindTypesTest, CollectsTheKindsOfTheRules) {
    struct Case {
        std::vector<int> types;
        uint32_t expected;
    };
    const Case cases[] = {
        {{1, 3, 3}, 5u}, {{0, 0}, 0u}, {{}, 0u}, {{2}, 2u}, {{0, 1, 2, 3, 7, -1}, 7u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.size());
        EXPECT_EQ(HighlightFindTypes(FilterOf(c.types)), c.expected);
    }
    EXPECT_EQ(HighlightFindTypes(CIStoredHighlightFilter()), 0u);
}

}  // namespace
}  // namespace vuna
