#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "graphs/QuerySource.h"
#include "toolkit/GraphInputData.h"

namespace vuna {

// The outcome of one evaluation step: whether the graph view is to get data at all, and which
// (null: "No data available").
struct GraphHandOver {
    bool handOver = true;
    GraphInputDataPtr data;
};

// One data object per (file, query) and per file's density, reused after a reset.
class GraphDataCache {
public:
    using Key = CallbackEvent::Guid;

    GraphInputDataPtr GetOrCreateDensityData(const Key& file);
    GraphInputDataPtr GetOrCreateQueryData(const Key& file, const Key& query);
    GraphInputDataPtr FindQueryData(const Key& file, const Key& query) const;
    GraphInputDataPtr FindDensityData(const Key& file) const;
    void EraseDensityEntry(const Key& file);

private:
    std::map<Key, GraphInputDataPtr> m_density;
    std::map<Key, std::map<Key, GraphInputDataPtr>> m_queries;
};

// The query id of a Uid: its 32 hexadecimal digits as 16 bytes, all zero for another length.
GraphDataCache::Key QueryIdOf(const CIQuerySetting& query);

// Histograms of the plain find (slot 0) for the built-in indexes 0 (by time), 1 (by line) and 3.
GraphHandOver BuildMatchHistogram(IQuerySource& source, int32_t builtInIndex, const CIQuerySetting& query,
                                  GraphInputDataPtr data);
// A user XY query: one point per match of its own find (the slot at its Index).
GraphHandOver BuildValueSeries(IQuerySource& source, const CIQuerySetting& query, GraphInputDataPtr data);
// A user bar chart: the matches per expression of the slot with the query's Uid; no slot leaves
// the data and the view as they are (handOver false).
GraphHandOver BuildExpressionBars(IQuerySource& source, const CIQuerySetting& query, GraphInputDataPtr data);
// Lines per time interval, n intervals (the density query's MaxTopResults); handOver false while
// the line index is being built.
GraphHandOver BuildDensityData(IQuerySource& source, GraphDataCache& cache, int32_t intervals);
void ApplyAxisSettings(const CIQuerySetting& query, GraphInputData& data);
// The whole evaluation of a query other than the density one: the cached data of the pair, the
// title and the step of its kind, then the axis settings.
GraphHandOver EvaluateQuery(IQuerySource& source, GraphDataCache& cache, const CIQuerySetting& query);

}  // namespace vuna
