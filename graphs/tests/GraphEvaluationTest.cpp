/*
 * Checks the numbers the evaluation produces from a FakeSource: histograms, bar charts, value
 * series and line density. A test fills the source, evaluates a query and compares points, labels,
 * lines and axis ranges with values worked out by hand or by a simpler calculation. Two outcomes
 * without data are kept apart: a hand-over with no data, and no hand-over at all, which leaves the
 * view as it was. The fixture keeps one cache for a whole test, so repeated evaluations also show
 * what is reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "FakeQuerySource.h"
#include "QueryTestSupport.h"
#include "graphs/GraphEvaluation.h"
#include "orvik/DebugMessenger.h"

namespace vuna::test {
namespace {

// Lines one second apart from 10 s on.
std::vector<int64_t> Seconds(int64_t lines) {
    std::vector<int64_t> t;
    for (int64_t i = 0; i < lines; ++i) t.push_back(10'000'000 + i * 1'000'000);
    return t;
}

std::vector<double> Ys(const GraphInputData& data) {
    std::vector<double> ys;
    // at() throws if there is no series, so a missing result fails the test instead of reading
    // past the vector.
    for (const GraphPoint& p : data.series.at(0)) ys.push_back(p.y);
    return ys;
}

class GraphEvaluationTest : public QueryTest {
protected:
    CIQuerySetting BuiltIn(int32_t index) { return GetBuiltInQuery(index); }
    GraphHandOver Evaluate(const CIQuerySetting& query) { return EvaluateQuery(source, cache, query); }

    FakeSource source;
    GraphDataCache cache;
};

TEST_F(GraphEvaluationTest, HistogramsByLineCountEveryMatchInItsBucket) {
    struct Case {
        const char* name;
        int64_t lines;
        int32_t maxTop;
        std::vector<int64_t> matches;
        size_t buckets;
    };
    const Case cases[] = {
        {"40 lines, 100 samples: buckets of width 1", 40, 100, {0, 5, 5, 39}, 40},
        {"100 lines, a find of 11 matches", 100, 100, {0, 9, 10, 11, 50, 51, 52, 70, 98, 99, 99}, 100},
        {"1000 lines in 100 buckets of 10", 1000, 100, {0, 9, 10, 999, 995}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the source is renewed. The cache stays, so a case must not be answered with the
        // result of the case before.
        source = FakeSource();
        source.times = Seconds(c.lines);
        for (const int64_t line : c.matches) source.AddMatch(0, line);
        CIQuerySetting query = BuiltIn(1);
        query.setMaxTopResults(c.maxTop);
        const GraphHandOver out = Evaluate(query);
        ASSERT_TRUE(out.handOver);
        ASSERT_TRUE(out.data);
        const GraphInputData& data = *out.data;
        ASSERT_EQ(data.series.size(), 1u);
        ASSERT_EQ(data.series[0].size(), c.buckets);
        const double width = double(c.lines) / double(c.buckets);
        std::vector<double> expected(c.buckets, 0.0);
        std::vector<int64_t> lines(c.buckets, -1);
        for (const int64_t line : c.matches) {
            const auto b = size_t(double(line) / width);
            expected[b] += 1;
            if (lines[b] < 0) lines[b] = line;
        }
        for (size_t b = 0; b < c.buckets; ++b) {
            if (lines[b] < 0) lines[b] = int64_t(double(b) * width);
            EXPECT_DOUBLE_EQ(data.series[0][b].x, double(b) * width);
        }
        EXPECT_EQ(Ys(data), expected);
        EXPECT_EQ(data.pointLines, lines);
        EXPECT_EQ(data.kind, Columns);
        EXPECT_EQ(data.xAxis.type, kAxisLine);
        EXPECT_EQ(data.yAxis.type, kAxisCount);
        EXPECT_DOUBLE_EQ(data.xAxis.dataMax, double(c.lines));
        const double top = *std::max_element(expected.begin(), expected.end());
        EXPECT_DOUBLE_EQ(data.yAxis.dataMax, top);
        // The view leaves 5 percent of room above the highest column: a top of 2 gives 2.1.
        EXPECT_DOUBLE_EQ(data.yAxis.viewMax, top * 1.05);
    }
}

// 101 lines span 100 s, so each of the 100 buckets is 1 s wide. The last line lies 100 s after the
// first, which by division alone would be bucket 100; it has to be counted in bucket 99.
TEST_F(GraphEvaluationTest, HistogramsByTimePutTheLastStampIntoTheLastBucket) {
    source.times = Seconds(101);
    for (const int64_t line : {0, 50, 100}) source.AddMatch(0, line);
    const GraphHandOver out = Evaluate(BuiltIn(0));
    ASSERT_TRUE(out.data);
    const GraphInputData& data = *out.data;
    ASSERT_EQ(data.series.at(0).size(), 100u);
    EXPECT_EQ(data.series[0][0].y, 1);
    EXPECT_EQ(data.series[0][50].y, 1);
    EXPECT_EQ(data.series[0][99].y, 1);
    EXPECT_EQ(data.pointLines[99], 100);
    // An empty time bucket has no line, unlike an empty bucket of the by-line histogram, which
    // names its start line.
    EXPECT_EQ(data.pointLines[1], -1);
    EXPECT_EQ(data.pointTimes[50], source.times[50]);
    // A bucket without a match still has a time, its own start, here 1 s after the first stamp.
    EXPECT_EQ(data.pointTimes[1], source.times[0] + 1'000'000);
    EXPECT_TRUE(data.timeValues);
    // The x values are offsets from this origin. The axis therefore ends at 100'000'000, the span,
    // and not at 110'000'000, the last stamp.
    EXPECT_EQ(data.timeOrigin, source.times[0]);
    EXPECT_DOUBLE_EQ(data.xAxis.dataMax, 100'000'000.0);
}

// Each case must end in a hand-over without data, so the view is emptied rather than left showing
// an older result. Zero and negative sample counts are both covered.
TEST_F(GraphEvaluationTest, NoSamplesNoMatchesOrAnEmptyFileGiveNoData) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t maxTop;
        int64_t lines;
        bool match;
        bool timePattern = true;
    };
    const Case cases[] = {
        {"by line, 0 samples", 1, 0, 10, true},
        {"by time, -5 samples", 0, -5, 10, true},
        {"by line, an empty file", 1, 100, 0, true},
        {"by time, no match", 0, 100, 10, false},
        {"by time, a file without time stamps", 0, 100, 10, true, false},
        {"the fourth index has no buckets", 3, 100, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = FakeSource();
        source.times = Seconds(c.lines);
        source.timePattern = c.timePattern;
        if (c.match) source.AddMatch(0, 0);
        // The fourth case uses a user query, since the built-in ones end at index 2.
        CIQuerySetting query = c.index == 3 ? AddUserQuery(u"fourth") : BuiltIn(c.index);
        if (c.index == 3) query.setUid(u"44444444444444444444444444444444");
        query.setMaxTopResults(c.maxTop);
        const GraphHandOver out = Evaluate(query);
        EXPECT_TRUE(out.handOver);
        EXPECT_FALSE(out.data);
    }
    // A span of 0: every match in bucket 0.
    source = FakeSource();
    // First and last stamp are equal, so the bucket width is 0 and dividing by it would give no
    // usable bucket number. Both matches must still be counted.
    source.times = {5, 5, 5};
    source.AddMatch(0, 1);
    source.AddMatch(0, 2);
    const GraphHandOver out = Evaluate(BuiltIn(0));
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.data->series.at(0).at(0).y, 2);
}

// By count the order is e 5, a 4, c 2, d 2, b 1, with the tie between c and d settled by text.
// Three samples keep e, a and c, and Others sums the rest: d 2 and b 1 make 3. Without Others a
// fourth bar, d, takes its place, so there are four bars either way.
TEST_F(GraphEvaluationTest, BarsOrderByCountThenTextAndCutToTheSamples) {
    CIQuerySetting query = AddUserQuery(u"bars", {u"e", u"d", u"c", u"b", u"a"});
    query.setType(eQueryChart_BarChart);
    query.setMaxTopResults(3);
    // The matches are stored under the query's index, so the renumbering has to come before the
    // index is read.
    RenumberUserQueries();
    FindResultSlot& slot = source.results[query.getIndex()];
    // With the query's id in the slot, a lookup by id finds the same slot as a lookup by number.
    slot.requestId = QueryIdOf(query);
    // Counts by expression: e 5, d 2, c 2, b 1, a 4.
    const int counts[] = {5, 2, 2, 1, 4};
    for (int16_t e = 0; e < 5; ++e)
        for (int i = 0; i < counts[e]; ++i) source.AddMatch(query.getIndex(), i, 0, e);
    // This match belongs to no expression. It must not add to a bar or to Others, which stays at
    // 3.
    source.AddMatch(query.getIndex(), 7, 0, -1);
    struct Case {
        const char* name;
        bool others;
        bool descending;
        std::vector<std::u16string> labels;
    };
    const Case cases[] = {
        {"others, descending", true, true, {u"e (5)", u"a (4)", u"c (2)", u"Others (3)"}},
        {"no others: the four largest", false, true, {u"e (5)", u"a (4)", u"c (2)", u"d (2)"}},
        {"ascending reverses the whole order", true, false, {u"Others (3)", u"c (2)", u"a (4)", u"e (5)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query changes between evaluations while the matches stay, so a result kept from the
        // last case would show the wrong labels.
        query.setShowOthers(c.others);
        query.setSortDescending(c.descending);
        const GraphHandOver out = Evaluate(query);
        ASSERT_TRUE(out.data);
        const GraphInputData& data = *out.data;
        EXPECT_EQ(data.names, c.labels);
        ASSERT_EQ(data.series.at(0).size(), 4u);
        EXPECT_EQ(data.series[0][3].x, 3.0);
        // Bars sit at x 0 to 3 and the axis ends at 4, one past the last bar.
        EXPECT_DOUBLE_EQ(data.xAxis.dataMax, 4.0);
        EXPECT_DOUBLE_EQ(data.yAxis.dataMax, 5.0);
        // Bar charts leave 10 percent above the highest bar, where the histograms leave 5: 5
        // becomes 5.5.
        EXPECT_DOUBLE_EQ(data.yAxis.viewMax, 5.5);
        EXPECT_TRUE(data.xAxis.userChart);
    }
    // Without its slot the data and the view stay as they were.
    source.results.clear();
    const GraphHandOver out = Evaluate(query);
    // A missing slot is not the same as an empty one: nothing is handed over at all.
    EXPECT_FALSE(out.handOver);
}

TEST_F(GraphEvaluationTest, ValueSeriesReadTheValueAsTheQuerySaysAndOneLinePerPoint) {
    source.times = Seconds(20);
    CIQuerySetting query = AddUserQuery(u"values", {u"v=(\\w+)"});
    query.setType(eQueryChart_SimpleXY);
    RenumberUserQueries();
    const int32_t slot = query.getIndex();
    // The sign bit is set, so the same 64 bits read as 9223372036854775824 unsigned and as
    // -9223372036854775792 signed. This tells the hex reading from the integer reading.
    const int64_t topBit = int64_t(0x8000000000000010ull);
    source.AddMatch(slot, 4, topBit);
    // A match holds 64 raw bits. The bits of 2.5 come back as 2.5 only when the query reads
    // floats; the other two types see a large integer.
    source.AddMatch(slot, 6, std::bit_cast<int64_t>(2.5));
    struct Case {
        int32_t valueType;
        double first;
        double second;
    };
    const Case cases[] = {
        {eQueryValue_Hex, double(uint64_t(topBit)), double(std::bit_cast<int64_t>(2.5))},
        {eQueryValue_Integer, double(topBit), double(std::bit_cast<int64_t>(2.5))},
        {eQueryValue_Float, std::bit_cast<double>(topBit), 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueType);
        query.setValueType(c.valueType);
        const GraphHandOver out = Evaluate(query);
        ASSERT_TRUE(out.data);
        ASSERT_EQ(out.data->series.at(0).size(), 2u);
        EXPECT_EQ(out.data->series[0][0].y, c.first);
        EXPECT_EQ(out.data->series[0][1].y, c.second);
        EXPECT_EQ(out.data->kind, XYDiagram);
    }
    // Guards the cases above: were this not negative, hex and integer would expect the same
    // number.
    EXPECT_LT(double(topBit), 0.0);
    // Times without hiding the empty start: the axis begins at the file's first stamp.
    query.setValueType(eQueryValue_Integer);
    query.setXType(eQueryAxis_Times);
    query.setHideEmptyX(false);
    GraphHandOver out = Evaluate(query);
    ASSERT_TRUE(out.data);
    EXPECT_DOUBLE_EQ(out.data->xAxis.dataMin, double(source.times[0]));
    EXPECT_DOUBLE_EQ(out.data->xAxis.dataMax, double(source.times[6]));
    EXPECT_DOUBLE_EQ(out.data->xAxis.divisor, 1'000'000.0);
    query.setHideEmptyX(true);
    out = Evaluate(query);
    EXPECT_DOUBLE_EQ(out.data->xAxis.dataMin, double(source.times[4]));
    // More matches: one line per point, not the old ones again.
    source.AddMatch(slot, 9, 1);
    out = Evaluate(query);
    EXPECT_EQ(out.data->pointLines, (std::vector<int64_t>{4, 6, 9}));
    // An empty series: no data.
    source.results[slot].matches.clear();
    // Here the slot exists but has no matches left.
    EXPECT_FALSE(Evaluate(query).data);
}

// The density is compared with a plain count over all lines, for several interval counts. The
// later steps use the counter of time lookups to tell a reused result from a computed one.
TEST_F(GraphEvaluationTest, DensityCountsEqualASinglePassAndAreReusedUntilDropped) {
    // Lines at uneven times, some untimed.
    for (int64_t i = 0; i < 500; ++i) source.times.push_back(i % 7 == 3 ? -1 : 1'000'000 + i * i * 37);
    // Untimed lines take the time before them, as the engine's time index does.
    for (size_t i = 1; i < source.times.size(); ++i)
        if (source.times[i] < 0) source.times[i] = source.times[i - 1];
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const auto level = log.getLevel();
    log.setLevel(Orvik::eLevelDebug);
    for (const int32_t n : {100, 37, 1}) {
        SCOPED_TRACE(n);
        // Both places that can hold finished points are emptied, the source and the cache;
        // otherwise the points could be reused instead of counted.
        source.density.clear();
        cache.EraseDensityEntry(source.id);
        const GraphHandOver out = BuildDensityData(source, cache, n);
        ASSERT_TRUE(out.data);
        const int64_t first = source.times.front();
        const double width = double(source.times.back() - first) / n;
        // One pass: each line into the interval of its time, the last interval closed.
        std::vector<double> reference(size_t(n), 0.0);
        for (const int64_t t : source.times) {
            auto b = int64_t(double(t - first) / width);
            // The last line's time divides to about n, one past the last interval, and is pulled
            // back to n - 1. For n = 1 every line ends up in interval 0.
            b = std::clamp<int64_t>(b, 0, n - 1);
            reference[size_t(b)] += 1;
        }
        EXPECT_EQ(Ys(*out.data), reference);
        EXPECT_EQ(out.data->xScale, 1000.0);
        EXPECT_EQ(out.data->yScale, 1'000'000.0);
        // Computed points are also given to the source, one per interval, so they can outlast the
        // cache entry.
        EXPECT_EQ(source.density.size(), size_t(n));
    }
    log.setLevel(level);
    // Reused while n is unchanged: no time lookups.
    source.timeLookups = 0;
    const GraphHandOver again = BuildDensityData(source, cache, 1);
    EXPECT_EQ(source.timeLookups, 0);
    // The same object as in the cache, not merely an equal one.
    EXPECT_EQ(again.data, cache.FindDensityData(source.id));
    // Dropped (a changed file) and rebuilt from the file's own points, then computed anew.
    cache.EraseDensityEntry(source.id);
    // The source still holds the single point of the last round, which fits n = 1, so no lookup is
    // needed. The 10 intervals asked for next do not fit it and force a new count.
    EXPECT_TRUE(BuildDensityData(source, cache, 1).data);
    EXPECT_EQ(source.timeLookups, 0);
    EXPECT_TRUE(BuildDensityData(source, cache, 10).data);
    EXPECT_GT(source.timeLookups, 0);
    // Not before the line index is complete.
    cache.EraseDensityEntry(source.id);
    source.indexComplete = false;
    const GraphHandOver waiting = BuildDensityData(source, cache, 20);
    EXPECT_FALSE(waiting.handOver);
    // Nothing may be cached from an incomplete index, or the unfinished counts would be reused
    // later.
    EXPECT_FALSE(cache.FindDensityData(source.id));
}

// Two hex digits make one byte, in reading order: the first pair is byte 0 and the last pair byte
// 15.
TEST_F(GraphEvaluationTest, QueryIdsAreTheUidsDigits) {
    CIQuerySetting query = AddUserQuery(u"q");
    query.setUid(u"00112233445566778899AABBCCDDEEFF");
    const GraphDataCache::Key id = QueryIdOf(query);
    EXPECT_EQ(id[0], 0x00);
    EXPECT_EQ(id[15], 0xFF);
    // One digit short and one digit too many; both give the default key instead of a partly filled
    // one.
    for (const char16_t* odd : {u"0011223344556677889AABBCCDDEEFF", u"00112233445566778899AABBCCDDEEFF0"}) {
        query.setUid(odd);
        EXPECT_EQ(QueryIdOf(query), GraphDataCache::Key{});
    }
}

}  // namespace
}  // namespace vuna::test
