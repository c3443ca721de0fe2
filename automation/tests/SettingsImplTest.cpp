/*
 * Checks SettingsImpl first directly and then through its COM class, against real configuration
 * and engine state. The fixture plays the automation host: it installs a fresh configuration root,
 * a window that records update messages and itself as current host, and its destructor takes them
 * back. Engine values, the Push/Pop stack, the root and the host are process-wide, so a change
 * left behind would reach the next test. Values are set one way and often read back another,
 * through the configuration wrapper or the engine's own variable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestHarness.h"
#include "automation/AutomationException.h"
#include "automation/AutomationHost.h"
#include "automation/ComSettings.h"
#include "platform/automation/ErrorRecord.h"
#include "automation/SettingsImpl.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/EngineTuning.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vna {
namespace {

using Color = SettingsImpl::Color;

// The main window: records every "UpdateAllViews".
class MainWindow : public plat::Window {
public:
    // One wParam per message in order of arrival: 1 after a single colour put, 0 after
    // ResetColors.
    std::vector<plat::WParam> updates;

protected:
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::RegisterWindowMessage(u"UpdateAllViews")) return false;
        updates.push_back(wParam);
        result = 0;
        return true;
    }
};

class SettingsFixture : public testing::Test, public vuna::AutomationHost {
protected:
    SettingsFixture() {
        m_root = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
        config::SetAppConfigRoot(m_root);
        // The root must be set before the creation reference is given up; released first, the
        // object could be gone before anything else holds it. From here on m_root owns nothing.
        m_root->Release();
        EXPECT_TRUE(m_window.Create({}, plat::Rect::FromSize(0, 0, 20, 20)));
        vuna::AutomationHost::SetCurrent(this);
        // The destructor restores by position: size, count, divider, threads. A value added here
        // needs the same index there.
        m_tuning = {vuna::EngineTuning::FindBlockSize.load(), vuna::EngineTuning::FindBlockCount.load(),
                    vuna::EngineTuning::FindBlockDivider.load(), vuna::EngineTuning::LineThreads.load()};
    }
    // The stack is unwound first: each Pop writes stored engine values such as the block count,
    // which would overwrite the restored ones if it came later. The root and the host are still
    // set meanwhile, and any SettingsImpl will do because the stack is shared.
    ~SettingsFixture() override {
        while (SettingsImpl::StackDepth() > 0) SettingsImpl().Pop();
        vuna::EngineTuning::FindBlockSize.store(m_tuning[0]);
        vuna::EngineTuning::FindBlockCount.store(m_tuning[1]);
        vuna::EngineTuning::FindBlockDivider.store(m_tuning[2]);
        vuna::EngineTuning::LineThreads.store(m_tuning[3]);
        vuna::AutomationHost::SetCurrent(nullptr);
        plat::DestroyWindow(m_window.GetHwnd());
        config::SetAppConfigRoot(nullptr);
    }
    plat::Hwnd MainWindow() override { return m_window.GetHwnd(); }
    CIAppConfig Config() const { return config::GetAppConfigRoot(); }

    AppConfig* m_root = nullptr;
    // The member function MainWindow hides the class name in this scope, so the type needs the
    // keyword class.
    class MainWindow m_window;
    std::vector<uint64_t> m_tuning;
    SettingsImpl settings;
};

TEST_F(SettingsFixture, EveryColourPutKeepsTheLowBytesAndTellsTheMainWindowOnce) {
    for (int k = 0; k < SettingsImpl::kColorCount; ++k) {
        const auto color = Color(k);
        // The top byte 0x12 must be dropped: for k = 2 the put value is 0x12020406 and the getter
        // gives 0x020406.
        const uint32_t value = 0x12000000u | uint32_t(k * 0x010203);
        settings.SetColor(color, value);
        EXPECT_EQ(settings.GetColor(color), value & 0xFFFFFF) << k;
        settings.SetColor(color, value);  // the same value again still tells
    }
    EXPECT_EQ(m_window.updates, std::vector<plat::WParam>(2 * SettingsImpl::kColorCount, 1));
    settings.setBookmarkMarkupColor(0x12345678);
    EXPECT_EQ(settings.getBookmarkMarkupColor(), 0x345678u);
}

TEST_F(SettingsFixture, ResetColorsRestoresTheTableDefaultsWithOneUpdateOfEverything) {
    // 0x123456 is none of the defaults below, so a colour that the reset misses shows up.
    for (int k = 0; k < SettingsImpl::kColorCount; ++k) settings.SetColor(Color(k), 0x123456);
    m_window.updates.clear();
    settings.ResetColors();
    // Indexed by the numeric value of Color. The order must follow the enumeration, and a colour
    // without an entry here would be expected as 0.
    const uint32_t defaults[SettingsImpl::kColorCount] = {
        0xFFFFFF, 0x000000, 0x000000, 0xE8FFE8, 0x000000, 0xFFE090, 0x000000, 0x00FF90, 0x404040,
        0xE8E8E8, 0x000000, 0xE8E8E8, 0x00B000, 0xFFFFFF, 0x3AA9FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF,
        0x000000, 0xFFE8CC, 0x0000FF, 0xFF0000, 0x000000, 0xFFFFFF, 0x000000, 0x00D8FF};
    for (int k = 0; k < SettingsImpl::kColorCount; ++k)
        EXPECT_EQ(settings.GetColor(Color(k)), defaults[k]) << k;
    EXPECT_EQ(m_window.updates, std::vector<plat::WParam>{0});
}

// A signed comparison would take uint32_t(-5) for less than 1 and raise it; unsigned it is
// 4294967291 and stays. The lower bound is 2 for the block count and 1 for the other three.
TEST_F(SettingsFixture, EngineValuesAreRaisedToTheirLowerBoundsComparedUnsigned) {
    struct Row {
        void (SettingsImpl::*set)(uint32_t);
        uint32_t (SettingsImpl::*get)();
        uint32_t given;
        uint32_t stored;
    };
    const Row rows[] = {
        {&SettingsImpl::setFindBlockCount, &SettingsImpl::getFindBlockCount, 0, 2},
        {&SettingsImpl::setFindBlockCount, &SettingsImpl::getFindBlockCount, 1, 2},
        {&SettingsImpl::setFindBlockCount, &SettingsImpl::getFindBlockCount, 4294967295u, 4294967295u},
        {&SettingsImpl::setFindBlockSize, &SettingsImpl::getFindBlockSize, 0, 1},
        {&SettingsImpl::setFindBlockSize, &SettingsImpl::getFindBlockSize, uint32_t(-5), uint32_t(-5)},
        {&SettingsImpl::setFindBlockDivider, &SettingsImpl::getFindBlockDivider, 0, 1},
        {&SettingsImpl::setLineThreads, &SettingsImpl::getLineThreads, 0, 1},
        {&SettingsImpl::setLineThreads, &SettingsImpl::getLineThreads, 3, 3},
    };
    for (const Row& row : rows) {
        (settings.*row.set)(row.given);
        EXPECT_EQ((settings.*row.get)(), row.stored) << row.given;
    }
    // What the engine uses of them stays allocatable.
    settings.setFindBlockCount(4294967295u);
    settings.setFindBlockSize(4294967295u);
    settings.setLineThreads(1000000);
    // The upper limits apply when the values are read for use, not when they are stored: a count
    // of 4294967295 is used as 64, and 1000000 threads as 8 when 8 is passed in.
    EXPECT_EQ(vuna::EngineTuning::FindBlockCountInUse(), 64u);
    EXPECT_EQ(vuna::EngineTuning::FindBlockSizeInUse(), 1024u);
    EXPECT_EQ(vuna::EngineTuning::LineThreadsInUse(8), 8u);
}

// The first Push stores 100, 3, false and 64, the second 200 and 5 with the rest unchanged. The
// two Pops then bring back 200 and finally 100, while tail, patterns and the colour keep what was
// set after the pushes.
TEST_F(SettingsFixture, PushAndPopRestoreTheEngineSettingsButNotTailOpenPatternsOrColours) {
    settings.setBufferSize(100);
    settings.setFindBlockCount(3);
    settings.setStoreLineInfos(false);
    settings.setThreadSplitBufferSize(64);
    settings.Push();
    settings.setBufferSize(200);
    settings.setFindBlockCount(5);
    SettingsImpl().Push();  // another object: one stack
    settings.setBufferSize(300);
    settings.setStoreLineInfos(true);
    settings.setThreadSplitBufferSize(128);
    settings.setTailOpen(true);
    settings.setDetectPatterns(false);
    settings.setSelectionBackgroundColor(0x010203);
    SettingsImpl().Pop();
    EXPECT_EQ(settings.getBufferSize(), 200);
    settings.Pop();
    EXPECT_EQ(settings.getBufferSize(), 100);
    EXPECT_EQ(settings.getFindBlockCount(), 3u);
    EXPECT_FALSE(settings.getStoreLineInfos());
    EXPECT_EQ(settings.getThreadSplitBufferSize(), 64);
    // Pop has to reach the engine's own variable too, not just the value that the getter reports.
    EXPECT_EQ(vuna::EngineTuning::SplitBufferSize.load(), 64u);
    EXPECT_TRUE(settings.getTailOpen());
    EXPECT_FALSE(settings.getDetectPatterns());
    EXPECT_EQ(settings.getSelectionBackgroundColor(), 0x010203u);
    try {
        settings.Pop();
        FAIL() << "a third Pop must raise";
    } catch (AutomationException* thrown) {
        const std::unique_ptr<AutomationException> error = TakeException(thrown);
        EXPECT_EQ(error->Message(), u"No stored settings available for restore!");
        EXPECT_EQ(error->Source(), u"automation\\AutSettings");
        EXPECT_EQ(error->Code(), int32_t(0x80004005u));
    }
    EXPECT_EQ(settings.getBufferSize(), 100);
}

TEST_F(SettingsFixture, AddTimePatternComparesExactlyAndIgnoresANullPattern) {
    // Counted relative to the patterns a fresh configuration may already hold. Of the four calls
    // the repeated text and the null add nothing; the upper-case one differs and is added.
    const uint64_t before = Config().getDateTimePatternCount();
    settings.AddTimePattern(u"hh:mm:ss");
    settings.AddTimePattern(u"hh:mm:ss");
    settings.AddTimePattern(u"HH:MM:SS");
    settings.AddTimePattern(nullptr);
    ASSERT_EQ(Config().getDateTimePatternCount(), before + 2);
    EXPECT_EQ(std::u16string_view(Config().getDateTimePatternAt(before)), u"hh:mm:ss");
    EXPECT_EQ(std::u16string_view(Config().getDateTimePatternAt(before + 1)), u"HH:MM:SS");
}

// Late binding as a script does it.
plat::aut::HRESULT Call(plat::aut::DispatchObject& object, std::u16string_view name, uint8_t kind,
                        std::vector<plat::aut::Variant> args, plat::aut::Variant* result = nullptr) {
    plat::aut::DispId id = 0;
    const plat::aut::HRESULT hr = object.getIDsOfNames(name, id);
    if (plat::aut::Failed(hr)) return hr;
    return object.invoke(id, kind, args, result);
}

TEST_F(SettingsFixture, TheComClassConvertsNumbersFlagsAndColoursAsLongs) {
    using plat::aut::kGet;
    using plat::aut::kPut;
    using plat::aut::Variant;
    const auto com = vuna::WrapComObject<vuna::CComSettings>(new SettingsImpl());
    struct Row {
        std::u16string_view property;
        int32_t put;
        int32_t get;
    };
    // A flag put as 5 reads back as -1, the automation form of true. A block count of -1 arrives
    // as 4294967295, passes the lower bound and returns as -1, while 1 is raised to 2; the buffer
    // size keeps even a negative number.
    const Row rows[] = {
        {u"StoreLineInfos", 5, -1},
        {u"StoreLineInfos", 0, 0},
        {u"FindBlockCount", -1, -1},
        {u"FindBlockCount", 1, 2},
        {u"BookmarkMarkupColor", 0x12345678, 0x345678},
        {u"BufferSize", -3, -3},
    };
    for (const Row& row : rows) {
        Variant result;
        ASSERT_EQ(Call(*com, row.property, kPut, {Variant::I4(row.put)}), plat::aut::S_OK);
        ASSERT_EQ(Call(*com, row.property, kGet, {}, &result), plat::aut::S_OK);
        EXPECT_EQ(result.IntValue(), row.get) << std::string(row.property.begin(), row.property.end());
    }
    EXPECT_EQ(vuna::EngineTuning::FindBlockCount.load(), 2u);
}

TEST_F(SettingsFixture, PopOfAnEmptyStackIsAComErrorOfISettingsAndObjectsShareTheStack) {
    using plat::aut::kMethod;
    const auto first = vuna::WrapComObject<vuna::CComSettings>(new SettingsImpl());
    const auto second = vuna::WrapComObject<vuna::CComSettings>(new SettingsImpl());
    settings.setBufferSize(111);
    ASSERT_EQ(Call(*first, u"Push", kMethod, {}), plat::aut::S_OK);
    settings.setBufferSize(222);
    ASSERT_EQ(Call(*second, u"Pop", kMethod, {}), plat::aut::S_OK);
    EXPECT_EQ(settings.getBufferSize(), 111);
    plat::aut::ErrorRecord::Clear();
    EXPECT_EQ(Call(*second, u"Pop", kMethod, {}), plat::aut::E_FAIL);
    const std::optional<plat::aut::ErrorRecord> record = plat::aut::ErrorRecord::Take();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->description, u"No stored settings available for restore!");
    EXPECT_EQ(record->interfaceName, u"ISettings");
    EXPECT_EQ(record->source, u"AutSettings");
}

}  // namespace
}  // namespace vna
