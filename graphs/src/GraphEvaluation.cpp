/*
 * Turns find matches and file time stamps into the series, axis ranges and labels that a chart
 * draws. EvaluateQuery picks a builder by the query's Uid and type: a match histogram for a
 * built-in query, an XY series or expression bars for a user query, and then lays the axis
 * settings over the result. BuildDensityData is a separate path without a query that counts the
 * lines in each time interval. Results live in GraphDataCache as shared pointers, so refilling an
 * entry also changes what earlier holders see. Builders that read matches commit the find results
 * before they ask for a slot.
 */
#include "graphs/GraphEvaluation.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graphs/QueryHelpers.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// Start value for a running maximum. It is lowest() and not min(), since min() of a double is the
// smallest positive number and would beat every negative value.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kGreatest = std::numeric_limits<double>::max();
constexpr double kMicroseconds = 1'000'000.0;

// Read from a steady clock, so the values serve to compare ages within one run and are not a time
// of day.
uint64_t TickCount() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// A double as a 64-bit integer only when it is one's range; none for NaN and beyond.
bool Truncate(double value, int64_t& out) {
    // The limit lies a little inside 2^63, about 9.223e18, because converting a double outside the
    // range of int64_t is undefined. On failure out keeps its value, so callers preset it.
    if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18) return false;
    out = int64_t(value);
    return true;
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// True with a null pointer means that the answer is settled and there is nothing to draw. The
// builders return false instead while a find slot or the line index is not there yet.
GraphHandOver NoData() { return {true, nullptr}; }

// The bucket of an offset from the first value; false outside the n buckets. A value exactly at
// the end belongs to the last bucket.
bool BucketOf(double offset, double width, int64_t n, int64_t& bucket) {
    // A width of zero arises when the first and last time stamps are equal. Everything then goes
    // to bucket 0 and the division below is avoided.
    if (width == 0.0) {
        bucket = 0;
        return true;
    }
    const double q = offset / width;
    int64_t b = 0;
    // The sign is tested before truncating, because -0.5 would truncate to 0 and count in the
    // first bucket. With width 25 and n 4, offset 60 gives bucket 2, offset 100 gives 4 and moves
    // to 3, and offset 125 gives 5 and is refused.
    if (q < 0.0 || !Truncate(q, b)) return false;
    if (b == n) b = n - 1;
    if (b < 0 || b >= n) return false;
    bucket = b;
    return true;
}

}  // namespace

GraphInputDataPtr GraphDataCache::GetOrCreateDensityData(const Key& file) {
    // The index operator adds a null pointer for a new key. As entry is a reference into the map,
    // the assignment below stores the new object in the cache.
    GraphInputDataPtr& entry = m_density[file];
    if (entry) {
        // Reset in place rather than replaced, so whoever holds this pointer sees the same object
        // emptied and refilled.
        entry->Reset();
    } else {
        entry = std::make_shared<GraphInputData>();
        entry->lastUse = TickCount();
    }
    return entry;
}

// Works like GetOrCreateDensityData but with two keys, file first and then query. An entry that
// exists comes back emptied; use FindQueryData to keep its content.
GraphInputDataPtr GraphDataCache::GetOrCreateQueryData(const Key& file, const Key& query) {
    GraphInputDataPtr& entry = m_queries[file][query];
    if (entry) {
        entry->Reset();
    } else {
        entry = std::make_shared<GraphInputData>();
        entry->lastUse = TickCount();
    }
    return entry;
}

GraphInputDataPtr GraphDataCache::FindQueryData(const Key& file, const Key& query) const {
    // Looks up with find, as the index operator would leave an empty entry behind for each miss.
    const auto f = m_queries.find(file);
    if (f == m_queries.end()) return nullptr;
    const auto q = f->second.find(query);
    return q == f->second.end() ? nullptr : q->second;
}

GraphInputDataPtr GraphDataCache::FindDensityData(const Key& file) const {
    const auto it = m_density.find(file);
    return it == m_density.end() ? nullptr : it->second;
}

// Drops only the cache's own reference; the data lives on while someone else holds the pointer.
void GraphDataCache::EraseDensityEntry(const Key& file) { m_density.erase(file); }

GraphDataCache::Key QueryIdOf(const CIQuerySetting& query) {
    return RequestIdFromText(query.get() ? Text(query.getUid()) : std::u16string());
}

// Counts the matches of slot 0 in equal buckets, over time for index 0 and over lines for index 1.
// It does not reset data itself, so the caller must pass an entry fresh from GetOrCreateQueryData.
GraphHandOver BuildMatchHistogram(IQuerySource& source, int32_t builtInIndex, const CIQuerySetting& query,
                                  GraphInputDataPtr data) {
    if (!query.get() || !data) return NoData();
    source.CommitFindResults();
    const FindResultSlot* slot = source.GetFindResultSlot(0);
    if (!slot || slot->matches.empty()) return NoData();
    const int64_t maxTop = query.getMaxTopResults();
    // No buckets: nothing to divide by and no negative sizes.
    if (maxTop <= 0) return NoData();
    data->kind = Columns;
    int64_t n = 0;
    double width = 0.0;
    std::vector<double> counts;
    if (builtInIndex == 0) {
        n = maxTop;
        // The -1 for a file without a time pattern makes the check below refuse it.
        const int64_t first = source.HasTimePattern() ? source.GetFirstTimestamp() : -1;
        const int64_t last = source.GetLastTimestamp();
        // Without time stamps every match would fall outside: no chart of empty buckets.
        if (first < 0 || last < first) return NoData();
        // Both stamps become doubles before the subtraction, so the difference cannot overflow an
        // integer.
        const double span = double(last) - double(first);
        // -1 marks a bucket that no match has reached yet. The first match in slot order then sets
        // the bucket's line and time, and later ones only raise the count.
        data->pointLines.assign(size_t(n), -1);
        data->pointTimes.assign(size_t(n), -1);
        data->xAxis.type = kAxisTime;
        // With a span of 1000 and 4 buckets the width is 250: a match 600 after the first stamp
        // lands in bucket 2, and one at the very end in bucket 3.
        width = span / double(n);
        counts.assign(size_t(n), 0.0);
        for (const FindMatch& match : slot->matches) {
            int64_t b = 0;
            if (match.timeStamp < 0 || !BucketOf(double(match.timeStamp) - double(first), width, n, b))
                continue;
            counts[size_t(b)] += 1;
            if (data->pointLines[size_t(b)] == -1) data->pointLines[size_t(b)] = match.line;
            if (data->pointTimes[size_t(b)] == -1) data->pointTimes[size_t(b)] = match.timeStamp;
        }
        // Buckets without a match get their own start as time, so bucket 1 of width 250 gets first
        // + 250. Their line stays -1.
        for (int64_t j = 0; j < n; ++j) {
            int64_t time = -1;
            if (data->pointTimes[size_t(j)] == -1 && Truncate(double(j) * width + double(first), time))
                data->pointTimes[size_t(j)] = time;
        }
        data->xAxis.dataMax = span;
        data->xAxis.viewMax = span;
        data->timeValues = true;
        // The x values are offsets from the first stamp, so this origin is needed to turn them
        // back into absolute times.
        data->timeOrigin = first;
    } else if (builtInIndex == 1) {
        const int64_t lines = source.GetLineCount();
        // There are never more buckets than lines, so none is narrower than one line: 3 lines with
        // a limit of 100 give 3 buckets of width 1.
        n = lines < maxTop ? lines : maxTop;
        if (n <= 0) return NoData();
        data->pointLines.assign(size_t(n), -1);
        data->pointTimes.assign(size_t(n), -1);
        data->xAxis.type = kAxisLine;
        width = double(lines) / double(n);
        counts.assign(size_t(n), 0.0);
        for (const FindMatch& match : slot->matches) {
            int64_t b = 0;
            if (match.line < 0 || !BucketOf(double(match.line), width, n, b)) continue;
            counts[size_t(b)] += 1;
            if (data->pointLines[size_t(b)] == -1) data->pointLines[size_t(b)] = match.line;
            if (data->pointTimes[size_t(b)] == -1) data->pointTimes[size_t(b)] = match.timeStamp;
        }
        for (int64_t j = 0; j < n; ++j) {
            int64_t line = -1;
            if (data->pointLines[size_t(j)] == -1 && Truncate(double(j) * width, line))
                data->pointLines[size_t(j)] = line;
        }
        data->xAxis.dataMax = double(lines);
    } else {
        // The fourth built-in index has no buckets: nothing to show rather than inverted ranges.
        return NoData();
    }
    double top = kLowest;
    GraphSeries points;
    points.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        // Each point sits at the start of its bucket, measured from the axis origin.
        points.push_back({double(i) * width, counts[size_t(i)]});
        top = std::max(top, counts[size_t(i)]);
    }
    data->series.assign(1, std::move(points));
    data->yAxis.dataMax = top;
    // Leaves a twentieth of the range free above the tallest column: with a viewMin of 0 and a top
    // of 40 the view ends at 42.
    data->yAxis.viewMax = top + (top - data->yAxis.viewMin) / 20.0;
    // The line branch sets only dataMax, so its view range comes from here.
    data->xAxis.viewMax = data->xAxis.dataMax;
    data->yAxis.type = kAxisCount;
    return {true, data};
}

// Makes one point per match, with the time stamp or the line as x and the match's value as y.
// Without a slot or matches it ends in NoData, but data has been reset by then.
GraphHandOver BuildValueSeries(IQuerySource& source, const CIQuerySetting& query, GraphInputDataPtr data) {
    if (!query.get() || !data) return NoData();
    source.CommitFindResults();
    const FindResultSlot* slot = query.getIndex() >= 0 ? source.GetFindResultSlot(query.getIndex()) : nullptr;
    data->Reset();
    data->kind = XYDiagram;
    data->valueSeries = true;
    data->pointLines.clear();
    const bool times = query.getXType() == eQueryAxis_Times;
    const int32_t valueType = query.getValueType();
    double minX = kGreatest, maxX = kLowest, minY = kGreatest, maxY = kLowest;
    if (slot) {
        GraphSeries points;
        points.reserve(slot->matches.size());
        data->pointLines.reserve(slot->matches.size());
        for (const FindMatch& match : slot->matches) {
            const double x = times ? double(match.timeStamp) : double(match.line);
            // The value field holds 64 raw bits whose meaning depends on the value type. A float
            // is reinterpreted bit by bit, not converted. A hex value goes through unsigned, so
            // one with the top bit set stays a large positive number instead of turning negative.
            const double y = valueType == eQueryValue_Float ? std::bit_cast<double>(match.value)
                             : valueType == eQueryValue_Hex ? double(uint64_t(match.value))
                                                            : double(match.value);
            points.push_back({x, y});
            // Kept in step with the points: entry i is the line of point i.
            data->pointLines.push_back(match.line);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        data->series.assign(1, std::move(points));
    }
    // No points: no data rather than ranges from the largest double to the lowest.
    if (data->series.empty() || data->series.front().empty()) return NoData();
    if (times && !data->xAxis.hideEmptyX) minX = double(source.GetFirstTimestamp());
    const CIAxisSettings xs = query.getXAxis();
    const CIAxisSettings ys = query.getYAxis();
    if (ys.get()) {
        data->yAxis.autoMin = ys.getAutoMin();
        data->yAxis.autoMax = ys.getAutoMax();
    }
    if (xs.get()) {
        data->xAxis.autoMin = xs.getAutoMin();
        data->xAxis.autoMax = xs.getAutoMax();
    }
    data->xAxis.hideEmptyX = query.getHideEmptyX();
    // A fixed limit counts only when axis settings exist and their automatic mode is off;
    // otherwise the extremes of the points are used.
    data->yAxis.dataMax = data->yAxis.viewMax = !ys.get() || ys.getAutoMax() ? maxY : ys.getMaxValue();
    data->yAxis.dataMin = data->yAxis.viewMin = !ys.get() || ys.getAutoMin() ? minY : ys.getMinValue();
    data->xAxis.dataMax = data->xAxis.viewMax = maxX;
    data->xAxis.dataMin = data->xAxis.viewMin = minX;
    data->xAxis.type = times ? kAxisTime : kAxisLine;
    data->xAxis.divisor = times ? kMicroseconds : 1.0;
    return {true, data};
}

// Makes one bar per active search expression with its number of matches, then sorts the bars and
// cuts them to the query's limit.
GraphHandOver BuildExpressionBars(IQuerySource& source, const CIQuerySetting& query, GraphInputDataPtr data) {
    if (!query.get() || !data) return NoData();
    source.CommitFindResults();
    const FindResultSlot* slot = source.FindResultSlotById(Text(query.getUid()));
    // Returns before the reset below, so the caller gets the earlier bars unchanged while there is
    // no slot.
    if (!slot) return {false, data};
    data->Reset();
    data->kind = Columns;
    struct Entry {
        std::u16string text;
        int64_t count = 0;
    };
    // The query's find numbers its active expressions from 0.
    std::map<int32_t, Entry> byIndex;
    int32_t next = 0;
    for (uint64_t i = 0, n = query.getSearchExpressionCount(); i < n; ++i) {
        const CISearchExpression e = query.getSearchExpressionAt(i);
        // Inactive expressions take no number: with A, an inactive B and C, a match of expression
        // 1 belongs to C. Starting at 0 keeps a bar for an expression that nothing matched.
        if (e.get() && e.getActive()) byIndex[next++] = {Text(e.getExpression()), 0};
    }
    if (!byIndex.empty()) {
        // Counted by index in a flat array first: one map lookup per expression, not per match.
        std::vector<int64_t> counts;
        for (const FindMatch& match : slot->matches) {
            // A negative index belongs to no expression and would become a huge size in the cast
            // below.
            if (match.expression < 0) continue;
            const auto at = size_t(match.expression);
            if (at >= counts.size()) counts.resize(at + 1, 0);
            ++counts[at];
        }
        for (size_t i = 0; i < counts.size(); ++i) {
            // An index without an active expression gets a new entry with empty text, so its
            // matches still count.
            if (counts[i] > 0) byIndex[int32_t(i)].count += counts[i];
        }
    }
    data->names.clear();
    std::vector<Entry> entries;
    for (auto& [index, entry] : byIndex) entries.push_back(std::move(entry));
    // Largest count first, with ties in text order. The cut below relies on this order to keep the
    // biggest entries.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.count != b.count ? a.count > b.count : a.text < b.text;
    });
    const int64_t maxTop = query.getMaxTopResults();
    if (maxTop > 0 && int64_t(entries.size()) > maxTop) {
        int64_t rest = 0;
        // The tail is summed before the resize drops it: counts 9, 5, 3 and 2 with a limit of 2
        // give a rest of 5, so with others shown the bars are 9, 5 and 5.
        for (size_t i = size_t(maxTop); i < entries.size(); ++i) rest += entries[i].count;
        entries.resize(size_t(maxTop) + 1);
        if (query.getShowOthers()) entries.back() = {u"Others", rest};
    }
    // Reversed only after the cut, so ascending order still shows the largest entries. The bar for
    // the others then comes first.
    if (!query.getSortDescending()) std::reverse(entries.begin(), entries.end());
    if (entries.empty()) return NoData();
    GraphSeries points;
    double top = 0.0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const double count = double(entries[i].count);
        points.push_back({double(i), count});
        top = std::max(top, count);
        // Names run parallel to the points, and the count is part of the label, as in "error
        // (12)".
        data->names.push_back(entries[i].text + u" (" + Orvik::fromUtf8(std::to_string(entries[i].count)) +
                              u")");
    }
    data->series.assign(1, std::move(points));
    data->xAxis.dataMax = data->xAxis.viewMax = double(entries.size());
    data->yAxis.dataMax = top;
    data->yAxis.viewMax = 1.1 * top;
    return {true, data};
}

// Counts the lines in equal time intervals from the first to the last stamp. The chart is kept per
// file and rebuilt when the number of intervals changes.
GraphHandOver BuildDensityData(IQuerySource& source, GraphDataCache& cache, int32_t intervals) {
    const IQuerySource::FileId file = source.GetFileId();
    GraphInputDataPtr cached = cache.FindDensityData(file);
    if (cached) cached->lastUse = TickCount();
    // The counts need the complete line index, so until then an earlier chart, if there is one,
    // goes back marked as not final.
    if (!source.IsLineIndexComplete()) return {false, cached};
    if (intervals <= 0) return NoData();
    const auto n = size_t(intervals);
    // Only the number of points is compared. A caller that knows the file's content has changed
    // must erase the entry first.
    if (cached && !cached->series.empty() && cached->series.front().size() == n) return {true, cached};
    if (!source.HasTimePattern()) return {true, cached};
    const int64_t first = source.GetFirstTimestamp();
    const int64_t last = source.GetLastTimestamp();
    if (first < 0 || last < first) return {true, cached};
    // If there was a cached entry, this is the same object, now reset, so it must not be fetched
    // before the early returns above that still hand it out.
    GraphInputDataPtr data = cache.GetOrCreateDensityData(file);
    data->xAxis.type = kAxisTime;
    Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelDebug, u"Create density data : %f -> %f",
                                                      double(first), double(last));
    double top = 0.0;
    const std::vector<GraphPoint> stored = source.GetDensityPoints();
    // Points that the source kept from an earlier run spare a time search for each interval,
    // provided their number fits.
    if (stored.size() == n) {
        data->series.assign(1, stored);
        data->pointTimes.clear();
        for (const GraphPoint& p : stored) {
            int64_t time = -1;
            data->pointTimes.push_back(Truncate(p.x, time) ? time : -1);
            top = std::max(top, p.y);
        }
    } else {
        const double width = (double(last) - double(first)) / double(n);
        data->pointLines.assign(n, -1);
        data->pointTimes.assign(n, -1);
        const int64_t lines = source.GetLineCount();
        GraphSeries points;
        points.reserve(n);
        int64_t previous = 0;
        double t = double(first);
        for (size_t i = 0; i < n; ++i) {
            int64_t start = -1;
            if (data->pointTimes[i] == -1 && Truncate(t, start)) data->pointTimes[i] = start;
            t += width;
            int64_t end = -1;
            // The last interval ends with the file: its lines at the last stamp belong to it.
            const int64_t found =
                i + 1 < n && Truncate(t, end) && source.HasTimePattern() ? source.FindTimeLine(end) : -1;
            const int64_t line = found < 0 ? lines : found;
            if (data->pointLines[i] == -1) data->pointLines[i] = line;
            // An interval's count is the distance between its end line and the previous one. With
            // 100 lines and ends at 30, 30, 80 and 100 the counts are 30, 0, 50 and 20, so
            // together they make up the line count.
            const double count = double(line - previous);
            // t has already moved on to the end of the interval, so one width is taken off to get
            // its start as an offset from the first stamp.
            points.push_back({t - double(first) - width, count});
            top = std::max(top, count);
            previous = line;
        }
        // Must come before the move below, which leaves points without its content.
        source.SetDensityPoints(points);
        data->series.assign(1, std::move(points));
    }
    data->yAxis.dataMax = top;
    data->xAxis.dataMax = data->xAxis.viewMax = double(last) - double(first);
    data->xScale = 1000.0;
    data->yScale = kMicroseconds;
    data->timeValues = true;
    data->xAxis.type = kAxisTime;
    data->kind = Columns;
    return {true, data};
}

// Lays the query's display settings over data that a builder has filled. Of the fixed limits only
// the x minimum is taken here; BuildValueSeries handles those of the y axis.
void ApplyAxisSettings(const CIQuerySetting& query, GraphInputData& data) {
    if (!query.get()) return;
    data.timeValues = query.getXType() == eQueryAxis_Times;
    const CIAxisSettings xs = query.getXAxis();
    const CIAxisSettings ys = query.getYAxis();
    if (xs.get()) {
        data.xAxis.visible = xs.getShowValues();
        data.xAxis.autoMin = xs.getAutoMin();
        data.xAxis.autoMax = xs.getAutoMax();
        if (!xs.getAutoMin()) data.xAxis.dataMin = xs.getMinValue();
    }
    if (ys.get()) {
        data.yAxis.visible = ys.getShowValues();
        data.yAxis.autoMin = ys.getAutoMin();
        data.yAxis.autoMax = ys.getAutoMax();
    }
    data.xAxis.hideEmptyX = query.getHideEmptyX();
    data.yAxis.hideEmptyX = query.getHideEmptyX();
}

GraphHandOver EvaluateQuery(IQuerySource& source, GraphDataCache& cache, const CIQuerySetting& query) {
    const int32_t builtIn = GetBuiltInQueryIndex(query.get() ? Text(query.getUid()) : std::u16string());
    // Built-in index 2 is the density query, which BuildDensityData serves from its own cache.
    if (builtIn == 2 || !query.get()) return {false, nullptr};
    const GraphDataCache::Key file = source.GetFileId();
    const GraphDataCache::Key id = QueryIdOf(query);
    // Looked up first because GetOrCreateQueryData resets an entry that exists. This lets
    // BuildExpressionBars hand back the earlier bars while its slot is missing.
    GraphInputDataPtr data = cache.FindQueryData(file, id);
    if (!data) data = cache.GetOrCreateQueryData(file, id);
    data->title = query.getShowTitle() ? Text(query.getTitle()) : std::u16string();
    data->xAxis.hideEmptyX = query.getHideEmptyX();
    data->yAxis.hideEmptyX = query.getHideEmptyX();
    const int32_t type = query.getType();
    // Stays as it is for a user query whose chart type has no builder here.
    GraphHandOver result{false, data};
    if (builtIn != kUserQueryIndex) {
        // Returns the same object as data, but reset, which BuildMatchHistogram depends on.
        result = BuildMatchHistogram(source, builtIn, query, cache.GetOrCreateQueryData(file, id));
    } else if (type == eQueryChart_SimpleXY) {
        result = BuildValueSeries(source, query, data);
    } else if (type == eQueryChart_BarChart) {
        result = BuildExpressionBars(source, query, data);
    }
    if (type == eQueryChart_SimpleXY || type == eQueryChart_BarChart) data->xAxis.userChart = true;
    // Runs after the builder so that the query's settings win. It works on data because the
    // pointer in result may be null.
    ApplyAxisSettings(query, *data);
    return result;
}

}  // namespace vuna
