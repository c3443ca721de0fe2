/*
 * Starts the frame, closes it through its window and then reads the main configuration back from
 * disk, so the three built-in queries are checked as saved data rather than as the frame's live
 * objects.
 */
#include <string>

#include "MainFrameSupport.h"
#include "config/ConfigFiles.h"
#include "graphs/QueryHelpers.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

class MainFrameQueriesTest : public test::MainFrameFixture {};

TEST_F(MainFrameQueriesTest, AStartMakesSureOfTheBuiltInQueriesAndTheCloseSavesThem) {
    Start();
    plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
    plat::test::Drain();
    // The run has to end before the file is read; otherwise the check could see the configuration
    // from before the close.
    ASSERT_TRUE(m_run.End());

    config::ConfigFiles::File saved = config::ConfigFiles::load(m_paths.mainConfigFile, AppConfig::kTypeId);
    ASSERT_TRUE(saved.base);
    const CIAppConfig root(saved.base->getRoot(), false);
    ASSERT_TRUE(root.get());
    struct Expected {
        const char16_t* name;
        int32_t xType;
    };
    const Expected expected[] = {{kQueryByTimeName, 1}, {kQueryByLineName, 2}, {kQueryDensityName, 1}};
    // Asserted, not just expected: the loop and the last line read indices 0 to 2, which exist
    // only with three queries.
    ASSERT_EQ(root.getBuiltInQueryCount(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CIQuerySetting query = root.getBuiltInQuery(i);
        EXPECT_EQ(std::u16string(query.getUid()), BuiltInQueryUids[i]);
        EXPECT_EQ(std::u16string(query.getName()), expected[i].name);
        EXPECT_EQ(std::u16string(query.getTitle()), expected[i].name);
        EXPECT_EQ(query.getType(), eQueryChart_BarChart);
        EXPECT_EQ(query.getXType(), expected[i].xType);
        EXPECT_FALSE(query.getShowTitle());
    }
    EXPECT_EQ(root.getBuiltInQuery(2).getMaxTopResults(), 100);
}

}  // namespace
}  // namespace vuna
