#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "QueryTestSupport.h"
#include "graphs/DialogNumbers.h"

namespace vuna::test {
namespace {

using Names = std::vector<std::u16string>;

TEST_F(QueryTest, TheFirstBuiltInLookupCreatesTheThreeQueriesOnceAndInOrder) {
    const CIQuerySetting first = GetBuiltInQuery(0);
    ASSERT_TRUE(first.get());
    EXPECT_EQ(Name(first), kQueryByTimeName);
    EXPECT_EQ(GetQueryNames(), (Names{kQueryByTimeName, kQueryByLineName, kQueryDensityName}));
    struct Expected {
        const char16_t* uid;
        int32_t type;
        int32_t xType;
        int32_t maxTop;
    };
    const Expected expected[] = {{u"11111111111111111111111111111111", 2, 1, 100},
                                 {u"22222222222222222222222222222222", 2, 2, 100},
                                 {u"33333333333333333333333333333333", 2, 1, 100}};
    for (uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CIQuerySetting q = Config().getBuiltInQuery(i);
        EXPECT_EQ(Uid(q), expected[i].uid);
        EXPECT_EQ(q.getType(), expected[i].type);
        EXPECT_EQ(q.getXType(), expected[i].xType);
        EXPECT_EQ(q.getMaxTopResults(), expected[i].maxTop);
        EXPECT_EQ(std::u16string(q.getTitle()), Name(q));
        EXPECT_FALSE(q.getShowTitle());
        EXPECT_TRUE(q.getXAxis().getShowValues());
        EXPECT_TRUE(q.getYAxis().getAutoMin());
    }
    // A second call creates nothing, and the same handle comes back.
    EXPECT_EQ(GetBuiltInQuery(0).get(), first.get());
    EXPECT_EQ(Config().getBuiltInQueryCount(), 3u);
    // Beyond the collection: nothing, never another query.
    EXPECT_FALSE(GetBuiltInQuery(3).get());
    EXPECT_FALSE(GetBuiltInQuery(-1).get());
}

TEST_F(QueryTest, ACollectionOfOneOrTwoReceivesOnlyTheDensityQuery) {
    for (const uint64_t stored : {1u, 2u}) {
        SCOPED_TRACE(stored);
        Config().get()->ClearBuiltInQuery();
        for (uint64_t i = 0; i < stored; ++i) {
            CIQuerySetting q(Config().get()->AddNewBuiltInQuery(), false);
            q.setName(i == 0 ? kQueryByTimeName : u"Kept");
        }
        const CIQuerySetting second = GetBuiltInQuery(1);
        ASSERT_EQ(Config().getBuiltInQueryCount(), stored + 1);
        const CIQuerySetting density = Config().getBuiltInQuery(stored);
        EXPECT_EQ(Name(density), kQueryDensityName);
        EXPECT_EQ(Uid(density), u"33333333333333333333333333333333");
        EXPECT_EQ(Name(second), stored == 1 ? kQueryDensityName : u"Kept");
        // Later lookups add nothing more, and an index past the collection answers nothing.
        EXPECT_FALSE(GetBuiltInQuery(int64_t(stored) + 1).get());
        EXPECT_FALSE(GetBuiltInQuery(2).get() && stored == 1);
        EXPECT_EQ(Config().getBuiltInQueryCount(), stored + 1);
    }
}

TEST_F(QueryTest, BuiltInUidsAndIndexesFollowTheFixedTable) {
    struct Case {
        std::u16string uid;
        int32_t index;
    };
    const Case cases[] = {{u"11111111111111111111111111111111", 0},
                          {u"44444444444444444444444444444444", 3},
                          {u"4444444444444444444444444444444", 10},
                          {u"4444444444444444444444444444444A", 10},
                          {u"", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uid.begin(), c.uid.end()));
        EXPECT_EQ(GetBuiltInQueryIndex(c.uid), c.index);
    }
    EXPECT_EQ(GetBuiltInQueryIndex(Uid(AddUserQuery(u"mine"))), 10);
    EXPECT_EQ(GetBuiltInQueryUid(3), u"44444444444444444444444444444444");
    EXPECT_EQ(GetBuiltInQueryUid(4), u"");
    EXPECT_EQ(GetBuiltInQueryUid(-1), u"");
    // The configured collection decides, not the table: index 3 is never created.
    GetBuiltInQuery(0);
    EXPECT_TRUE(IsBuiltInQueryUid(u"33333333333333333333333333333333"));
    EXPECT_FALSE(IsBuiltInQueryUid(u"44444444444444444444444444444444"));
}

TEST_F(QueryTest, LookupsByPositionAndUidPreferUserQueries) {
    GetBuiltInQuery(0);
    const CIQuerySetting a = AddUserQuery(u"a");
    const CIQuerySetting b = AddUserQuery(u"b");
    EXPECT_EQ(GetQueryByIndex(2).get(), Config().getBuiltInQuery(2).get());
    EXPECT_EQ(GetQueryByIndex(3).get(), a.get());
    EXPECT_EQ(GetQueryByIndex(4).get(), b.get());
    EXPECT_FALSE(GetQueryByIndex(5).get());
    EXPECT_FALSE(GetQueryByIndex(UINT32_MAX).get());
    EXPECT_EQ(GetQueryNames(), (Names{kQueryByTimeName, kQueryByLineName, kQueryDensityName, u"a", u"b"}));

    CIQuerySetting twin = b;
    twin.setUid(u"22222222222222222222222222222222");
    EXPECT_EQ(FindQueryByUid(u"22222222222222222222222222222222").get(), b.get());
    EXPECT_EQ(FindQueryByUid(Uid(a)).get(), a.get());
    EXPECT_FALSE(FindQueryByUid(u"2222222222222222222222222222222").get());
    EXPECT_FALSE(FindQueryByUid(u"").get());
}

TEST_F(QueryTest, DeletingAndRenumberingTouchOnlyUserQueries) {
    GetBuiltInQuery(0);
    const CIQuerySetting a = AddUserQuery(u"a");
    const CIQuerySetting b = AddUserQuery(u"b");
    const CIQuerySetting c = AddUserQuery(u"c");
    RenumberUserQueries();
    EXPECT_EQ(UserIndexes(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_FALSE(DeleteUserQuery(u"11111111111111111111111111111111"));
    EXPECT_FALSE(DeleteUserQuery(u"no such"));
    EXPECT_EQ(Config().getBuiltInQueryCount(), 3u);
    EXPECT_EQ(Config().getQueryCount(), 3u);
    EXPECT_TRUE(DeleteUserQuery(Uid(b)));
    EXPECT_FALSE(DeleteUserQuery(Uid(b)));
    RenumberUserQueries();
    EXPECT_EQ(UserIndexes(), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(Config().getQuery(1).get(), c.get());
    EXPECT_EQ(Config().getBuiltInQuery(0).getIndex(), 0);
}

TEST_F(QueryTest, TheHelpersAnswerNothingWithoutAConfiguration) {
    const CIAppConfig none;
    EXPECT_FALSE(GetBuiltInQuery(0, none).get());
    EXPECT_FALSE(FindQueryByUid(u"11111111111111111111111111111111", none).get());
    EXPECT_FALSE(GetQueryByIndex(0, none).get());
    EXPECT_FALSE(DeleteUserQuery(u"x", none));
    EXPECT_TRUE(GetQueryNames(none).empty());
    RenumberUserQueries(none);
}

// A C++ locale with a decimal comma, as a German desktop gives the process.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(DialogNumbers, TextsAndNumbersUseTheCLocaleWhateverTheDesktopSays) {
    struct DoubleCase {
        double value;
        const char16_t* text;
    };
    const DoubleCase shown[] = {
        {100, u"100"},   {0.5, u"0.5"}, {12345.678901, u"12345.6789"}, {-0.000001, u"0"},    {0, u"0"},
        {-2.5, u"-2.5"}, {1e-7, u"0"},  {0.123456, u"0.12346"},        {-100.25, u"-100.25"}};
    struct IntCase {
        const char16_t* text;
        int32_t value;
    };
    const IntCase read[] = {{u" 42a", 42},
                            {u"", 0},
                            {u"0x10", 0},
                            {u"-17", -17},
                            {u"+5", 5},
                            {u"abc", 0},
                            {u"\t 8 9", 8},
                            {u"99999999999", INT32_MAX},
                            {u"-99999999999", INT32_MIN}};
    struct ReadDouble {
        const char16_t* text;
        double value;
    };
    const ReadDouble doubles[] = {{u"0.5", 0.5}, {u" -2.25x", -2.25}, {u"0,5", 0.0}, {u"", 0.0},
                                  {u"abc", 0.0}, {u"1e3", 1000.0},    {u"--1", 0.0}, {u".25", 0.25}};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    for (const bool underGerman : {false, true}) {
        if (!underGerman)
            std::locale::global(std::locale::classic());
        else
            std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        SCOPED_TRACE(underGerman ? "comma decimal" : "classic");
        for (const DoubleCase& c : shown) EXPECT_EQ(FormatDialogDouble(c.value), c.text) << c.value;
        for (const IntCase& c : read) {
            const std::u16string t = c.text;
            EXPECT_EQ(ParseDialogInteger(t), c.value) << std::string(t.begin(), t.end());
        }
        for (const ReadDouble& c : doubles) {
            const std::u16string t = c.text;
            EXPECT_DOUBLE_EQ(ParseDialogDouble(t), c.value) << std::string(t.begin(), t.end());
        }
    }
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    RecordProperty("german_c_locale", german ? "yes" : "no");
}

}  // namespace
}  // namespace vuna::test
