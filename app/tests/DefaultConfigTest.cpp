#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/DefaultConfig.h"
#include "config/ConfigFiles.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRunning = 1u << 24 | 3u << 16;

// A configuration as it is loaded from a file (nothing marked modified), and the preparation
// with a desktop the test answers for.
class DefaultConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.executablePath = u"/opt/vuna/bin/vuna";
        context.userDataFolder = Orvik::fromUtf8(m_temp / "user");
        context.commonDataFolder = Orvik::fromUtf8(m_temp / "share");
        context.programVersion = kRunning;
        context.programVersionText = u"1.3.0";
        context.desktopIsDark = [this] { return desktopDark; };
        context.registerDesktopEntry = [this](const std::u16string& executable) {
            registered.push_back(executable);
            return true;
        };
        Reload();
    }

    // Saves the configuration and reads it back, as the next start finds it.
    void Reload() {
        const std::u16string path = Orvik::fromUtf8(m_temp / "vuna.cfg");
        if (m_file.base) {
            ASSERT_TRUE(config::ConfigFiles::save(m_file));
        }
        config = CIAppConfig();
        m_file = config::ConfigFiles::load(path, AppConfig::kTypeId);
        if (m_file.outcome != config::ConfigFiles::Outcome::Loaded) {
            ASSERT_TRUE(config::ConfigFiles::save(m_file));
            m_file = config::ConfigFiles::load(path, AppConfig::kTypeId);
        }
        config = CIAppConfig(m_file.base->getRoot(), false);
        ASSERT_TRUE(config.get());
        ASSERT_FALSE(config.get()->IsModified());
    }

    void Run() { CreateDefaultConfig(config, context); }
    CIVunaColoring Coloring() { return config.getAppearance().getColoring(); }
    CIRecentSettings Recent() { return config.getRecentSettings(); }

    test::TempFolder m_temp;
    config::ConfigFiles::File m_file;
    CIAppConfig config;
    DefaultConfigContext context;
    bool desktopDark = false;
    std::vector<std::u16string> registered;
};

// A new configuration gets its favorites, filters, first-run marker, version and desktop entry;
// the next start finds nothing to do and leaves it unmodified.
TEST_F(DefaultConfigTest, EmptyConfigurationGetsItsDefaultsOnce) {
    Run();
    ASSERT_EQ(config.getFavoriteSetCollectionCount(), 1u);
    EXPECT_EQ(std::u16string(config.getFavoriteSetCollection(0).getName()), u"Favorites");
    EXPECT_EQ(Recent().getRecentFileFilter(),
              (std::vector<std::u16string>{u"*.*", u"*.txt", u"*.log", u"*.log;*.txt"}));
    EXPECT_TRUE(config.getSaved());
    EXPECT_EQ(uint32_t(config.getStoringVersion()), kRunning);
    EXPECT_TRUE(config.getUserPageWidth());
    EXPECT_EQ(config.getLastWasDark(), 0);
    EXPECT_EQ(config.getDateTimePatternCount(), 0u) << "the patterns come only with FeatureTest";
    EXPECT_TRUE(config.getRegCheckDone());
    EXPECT_EQ(registered, std::vector<std::u16string>{u"/opt/vuna/bin/vuna"});

    Reload();
    Run();
    EXPECT_FALSE(config.get()->IsModified());
    EXPECT_EQ(registered.size(), 1u);
    EXPECT_EQ(config.getFavoriteSetCollectionCount(), 1u);
}

// A portable installation tells the desktop nothing and asks again on no later start either.
TEST_F(DefaultConfigTest, PortableStartWritesNoDesktopEntry) {
    context.portable = true;
    Run();
    EXPECT_TRUE(registered.empty());
    EXPECT_FALSE(config.getRegCheckDone());
    EXPECT_TRUE(config.getSaved());
}

TEST_F(DefaultConfigTest, DateTimePatternsAndEncodingName) {
    config.setFeatureTest(true);
    Run();
    const std::vector<std::u16string> want = {
        u"[hh:mm:ss.lll]",          u"*|hh:mm:ss.lll|",         u"*[hh:mm:ss:lll]",
        u"YYYY-MM-DD hh:mm:ss,lll", u"YYYY-MM-DD hh:mm:ss.lll", u"YYYY-MM-DD hh:mm:ss.lll.ii",
        u"DD/MM/YYYY-hh:mm:ss",     u"DD/MM/YYYY hh:mm:ss.lll", u"DD/MM/YYYY hh:mm:ss,lll",
        u"DD-MM-YYYY hh:mm:ss",     u"DD-MM-YYYY hh:mm:ss.lll", u"DD.MM.YYYY hh:mm:ss.lll"};
    EXPECT_EQ(config.getDateTimePattern(), want);

    // Duplicates go, the first of each stays; a list that is not empty gets no defaults.
    config.clearDateTimePattern();
    for (const char16_t* p : {u"a", u"b", u"a", u"a", u"c"}) config.addDateTimePattern(p, true);
    Run();
    EXPECT_EQ(config.getDateTimePattern(), (std::vector<std::u16string>{u"a", u"b", u"c"}));

    struct Case {
        const char16_t* stored;
        const char16_t* want;
    };
    const Case cases[] = {
        {u"ISO--8859-1", u"ISO-8859-1"}, {u"ISO--8859-15", u"ISO--8859-15"}, {u"UTF-8", u"UTF-8"}};
    for (const Case& c : cases) {
        config.setDefaultCodePage(c.stored);
        Run();
        EXPECT_EQ(std::u16string(config.getDefaultCodePage()), c.want);
    }
}

// The colours follow the dark-mode choice of the last run; a first run on a dark desktop turns
// dark mode on with its own colours, and the next start then applies the whole dark scheme.
TEST_F(DefaultConfigTest, DarkAndLightFollowTheLastRunAndTheDesktop) {
    struct Case {
        int lastWasDark;
        bool allow;
        bool desktopDark;
        bool saved;
        int standardBg;
        int quickHighlightBg;
        bool allowAfter;
        int lastAfter;
    };
    const Case cases[] = {
        {-1, false, false, true, 0x123456, 0x123456, false, 0},
        {1, false, false, true, 0xFFFFFF, 0x00D8FF, false, 0},
        {0, true, false, true, 0x000000, 0x30FFFF, true, 1},
        {1, true, false, true, 0x123456, 0x123456, true, 1},
        {0, false, false, true, 0x123456, 0x123456, false, 0},
        {-1, false, true, true, 0x123456, 0x123456, false, 0},
        {-1, false, false, false, 0x123456, 0x123456, false, 0},
        {-1, false, true, false, 0x000000, 0x00F0F0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lastWasDark << " " << c.allow << " " << c.desktopDark << " " << c.saved);
        config.setLastWasDark(c.lastWasDark);
        config.setAllowDarkMode(c.allow);
        config.setSaved(c.saved);
        Coloring().setStandardBg(0x123456);
        Coloring().setQuickHighlightBg(0x123456);
        desktopDark = c.desktopDark;
        Run();
        EXPECT_EQ(Coloring().getStandardBg(), c.standardBg);
        EXPECT_EQ(Coloring().getQuickHighlightBg(), c.quickHighlightBg);
        EXPECT_EQ(config.getAllowDarkMode(), c.allowAfter);
        EXPECT_EQ(config.getLastWasDark(), c.lastAfter);
    }
    // The start after the dark first run of the last case.
    Run();
    EXPECT_EQ(Coloring().getQuickHighlightBg(), 0x30FFFF);
    EXPECT_EQ(config.getLastWasDark(), 1);
}

TEST_F(DefaultConfigTest, OlderVersionsAreUpgraded) {
    struct Case {
        uint32_t stored;
        int maxMarkups;
        int want;
        bool openDialogSet;
    };
    const Case cases[] = {
        {16778111, 10000, 1000000, true}, {16778112, 10000, 10000, true},      {16778111, 5000, 5000, true},
        {kRunning, 10000, 10000, false},  {kRunning + 1, 10000, 10000, false},
    };
    for (const Case& c : cases) {
        config.setStoringVersion(int(c.stored));
        config.setMaxMarkups(c.maxMarkups);
        config.setUseNewOpenDialog(false);
        Run();
        EXPECT_EQ(config.getMaxMarkups(), c.want) << c.stored;
        EXPECT_EQ(config.getUseNewOpenDialog(), c.openDialogSet) << c.stored;
        EXPECT_EQ(uint32_t(config.getStoringVersion()), kRunning) << c.stored;
    }
}

// Query expressions, recent finds and opened files move to their current lists once; gallery
// entries get ids, and one that has an id keeps it.
TEST_F(DefaultConfigTest, OlderSettingsMoveToTheirCurrentForm) {
    CIQuerySetting query(config.get()->AddNewQuery(), false);
    query.addExpression(u"x", true);
    query.addExpression(u"y", true);
    ::RecentSettings* recent = Recent().get();
    CIFindSetting find(recent->AddNewFindSetting(), false);
    find.setExpression(u"needle");
    find.setMatchCase(true);
    recent->AddOpenedFiles(u"/var/log/a.log", true);
    CIGallery gallery = config.getGallery();
    CIStoredContentFilter named = gallery.createFilter();
    named.setUID(u"KEEP");
    CIStoredContentFilter unnamed = gallery.createFilter();
    CIStoredAliases alias = gallery.createStoredAlias();

    Run();
    ASSERT_EQ(query.getSearchExpressionCount(), 2u);
    EXPECT_EQ(std::u16string(query.getSearchExpressionAt(0).getExpression()), u"x");
    EXPECT_EQ(std::u16string(query.getSearchExpressionAt(1).getExpression()), u"y");
    EXPECT_TRUE(query.getSearchExpressionAt(1).getActive());
    EXPECT_EQ(query.getExpressionCount(), 0u);
    ASSERT_EQ(recent->GetMultiFindSettingCount(), 1u);
    CIMultiFindSetting multi(recent->GetMultiFindSettingAt(0), false);
    ASSERT_EQ(multi.getFindSettingCount(), 1u);
    EXPECT_EQ(std::u16string(multi.getFindSettingAt(0).getExpression()), u"needle");
    EXPECT_TRUE(multi.getFindSettingAt(0).getMatchCase());
    ASSERT_EQ(recent->GetOpenedFileViewCount(), 1u);
    CIOpenedFile opened(recent->GetOpenedFileViewAt(0), false);
    EXPECT_EQ(std::u16string(opened.getFilePath()), u"/var/log/a.log");
    EXPECT_EQ(std::u16string(named.getUID()), u"KEEP");
    EXPECT_EQ(std::u16string(unnamed.getUID()).size(), 32u);
    EXPECT_EQ(std::u16string(alias.getUID()).size(), 32u);
    EXPECT_NE(std::u16string(unnamed.getUID()), std::u16string(alias.getUID()));

    const std::u16string id = unnamed.getUID();
    Run();
    EXPECT_EQ(query.getSearchExpressionCount(), 2u);
    EXPECT_EQ(recent->GetMultiFindSettingCount(), 1u);
    EXPECT_EQ(std::u16string(unnamed.getUID()), id);
}

// The samples are copied when the user's copy is of another version, the user macros only when
// the user has none, the interfaces whenever the shipped ones changed.
TEST_F(DefaultConfigTest, ShippedMacrosReachTheUserFolder) {
    const std::string share = m_temp / "share/macros";
    const std::string user = m_temp / "user/macros";
    test::WriteFile(share + "/.net/Samples/Sample.cs", "sample 1");
    test::WriteFile(share + "/.net/User/UserMacros.cs", "shipped user macros");
    test::WriteFile(share + "/Interfaces.cs", "interfaces 1");
    test::WriteFile(share + "/VunaMacro.cs", "macro 1");
    Run();
    EXPECT_EQ(test::ReadFile(user + "/.net/Samples/Sample.cs"), "sample 1");
    EXPECT_EQ(test::ReadFile(user + "/.net/Samples/Version.txt"), "1.3.0");
    EXPECT_EQ(test::ReadFile(user + "/.net/User/UserMacros.cs"), "shipped user macros");
    EXPECT_EQ(test::ReadFile(user + "/Interfaces.cs"), "interfaces 1");
    EXPECT_EQ(test::ReadFile(user + "/VunaMacro.cs"), "macro 1");

    // Same version: the samples stay; the user's macros are never replaced.
    test::WriteFile(share + "/.net/Samples/Sample.cs", "sample 2");
    test::WriteFile(user + "/.net/User/UserMacros.cs", "mine");
    test::WriteFile(share + "/Interfaces.cs", "interfaces 2");
    fs::last_write_time(share + "/Interfaces.cs",
                        fs::last_write_time(share + "/Interfaces.cs") + std::chrono::hours(1));
    Run();
    EXPECT_EQ(test::ReadFile(user + "/.net/Samples/Sample.cs"), "sample 1");
    EXPECT_EQ(test::ReadFile(user + "/.net/User/UserMacros.cs"), "mine");
    EXPECT_EQ(test::ReadFile(user + "/Interfaces.cs"), "interfaces 2");

    context.programVersionText = u"1.3.1";
    Run();
    EXPECT_EQ(test::ReadFile(user + "/.net/Samples/Sample.cs"), "sample 2");
    EXPECT_EQ(test::ReadFile(user + "/.net/Samples/Version.txt"), "1.3.1");
}

// The dark scheme leaves the markup colours alone, the light one puts every colour back; a
// second application changes nothing.
TEST_F(DefaultConfigTest, ColorSchemes) {
    CIVunaColoring coloring = Coloring();
    coloring.setBookmarkMarkup(0x010203);
    ApplyColorScheme(Coloring(), true);
    EXPECT_EQ(coloring.getStandardBg(), 0x000000);
    EXPECT_EQ(coloring.getStandardFg(), 0xFFFFFF);
    EXPECT_EQ(coloring.getBookmarkMarkup(), 0x010203);
    Reload();
    ApplyColorScheme(Coloring(), true);
    EXPECT_FALSE(config.get()->IsModified());

    ApplyColorScheme(Coloring(), false);
    EXPECT_EQ(Coloring().getStandardBg(), 0xFFFFFF);
    EXPECT_EQ(Coloring().getStandardFg(), 0x000000);
    EXPECT_EQ(Coloring().getBookmarkMarkup(), 0xFF0000);
}

}  // namespace
}  // namespace vuna
