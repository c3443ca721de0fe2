#include <cstdint>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "app/FeatureUsage.h"
#include "config/ConfigFiles.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

constexpr uint32_t kVbsMacro = 0x800;
constexpr uint32_t kNetMacro = 0x1000;
// The top bit: the stored text must carry the whole unsigned mask.
constexpr uint32_t kTopBit = 0x80000000;

// The stored mask joins what this run used; the build's bit is this program's, whatever was stored.
TEST(FeatureUsage, StoredBitsJoinAndTheBuildBitIsThisProgramsOwn) {
    struct Case {
        uint32_t usedBefore;
        uint32_t stored;
        uint32_t after;
    };
    static_assert(sizeof(void*) == 8, "the cases are those of a 64-bit build");
    const Case cases[] = {
        {0, 0, 0},
        {kVbsMacro, FeatureUsage::kThirtyTwoBitBuild, kVbsMacro},
        {FeatureUsage::kThirtyTwoBitBuild, kNetMacro, kNetMacro},
        {kVbsMacro, kTopBit | kVbsMacro | kNetMacro, kTopBit | kVbsMacro | kNetMacro},
        {0, 0xFFFFFFFF, 0xFFFFFFFF & ~FeatureUsage::kThirtyTwoBitBuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.usedBefore << " + " << c.stored);
        FeatureUsage::Remove(0xFFFFFFFF);
        FeatureUsage::Add(c.usedBefore);
        FeatureUsage::MergeStored(c.stored);
        EXPECT_EQ(FeatureUsage::Bits(), c.after);
    }
    FeatureUsage::Remove(0xFFFFFFFF);
}

// Features on several threads at once lose none of their bits.
TEST(FeatureUsage, BitsAddedFromManyThreadsAllStay) {
    FeatureUsage::Remove(0xFFFFFFFF);
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                FeatureUsage::Add(1u << (t * 4 + uint32_t(i % 4)));
                (void)FeatureUsage::Bits();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(FeatureUsage::Bits(), 0xFFFFFFFFu);
    FeatureUsage::Remove(0xFFFFFFFF);
}

using MainFrameFeatureUsageTest = test::MainFrameFixture;

// The mask of the last run comes back at the next start, with what this run used added and the
// 32-bit mark of another build gone; the top bit survives the file.
TEST_F(MainFrameFeatureUsageTest, MaskSurvivesTheRunThroughTheConfigurationFile) {
    FeatureUsage::Remove(0xFFFFFFFF);
    config::GetAppConfigRoot().setFeatureBits(int(kTopBit | kVbsMacro | FeatureUsage::kThirtyTwoBitBuild));
    Start();
    EXPECT_EQ(FeatureUsage::Bits(), kTopBit | kVbsMacro);
    FeatureUsage::Add(kNetMacro);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    plat::test::Drain();
    EXPECT_EQ(uint32_t(config::GetAppConfigRoot().getFeatureBits()), kTopBit | kVbsMacro | kNetMacro)
        << "stored at closing";
    m_frame.reset();
    ASSERT_TRUE(m_run.End());

    const config::ConfigFiles::File file =
        config::ConfigFiles::load(m_paths.mainConfigFile, AppConfig::kTypeId);
    ASSERT_EQ(file.outcome, config::ConfigFiles::Outcome::Loaded);
    const CIAppConfig stored(file.base->getRoot(), false);
    ASSERT_TRUE(stored.get());
    EXPECT_EQ(uint32_t(stored.getFeatureBits()), kTopBit | kVbsMacro | kNetMacro);

    // The next run of the process starts from nothing but the file.
    FeatureUsage::Remove(0xFFFFFFFF);
    m_run.Begin(m_paths);
    m_frame = std::make_unique<CMainFrame>();
    m_frame->SetTempFilesList(Orvik::fromUtf8(m_temp / "user/tmpfiles.cfg"));
    Start();
    EXPECT_EQ(FeatureUsage::Bits(), kTopBit | kVbsMacro | kNetMacro);
    FeatureUsage::Remove(0xFFFFFFFF);
}

}  // namespace
}  // namespace vuna
