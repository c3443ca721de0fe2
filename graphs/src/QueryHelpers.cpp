/*
 * Finds, creates, names and removes the queries in the app configuration, which holds built-in and
 * user queries as two collections. GetBuiltInQuery creates missing built-in ones on demand; the
 * other lookups only search what is already there. Where both collections share one numbering, the
 * built-in queries come first. With a null configuration the functions called from outside return
 * an empty result or do nothing.
 */
#include "graphs/QueryHelpers.h"

namespace vuna {
namespace {

bool SameUid(const CIQuerySetting& query, std::u16string_view uid) {
    // A null query and a null Uid both compare as empty text.
    const char16_t* own = query.get() ? query.getUid() : nullptr;
    return std::u16string_view(own ? own : u"") == uid;
}

// The caller must have checked config for null and passes an index within BuiltInQueryUids. The
// result is null if no query could be added.
CIQuerySetting AddBuiltIn(const CIAppConfig& config, int32_t uidIndex) {
    CIQuerySetting query(config.get()->AddNewBuiltInQuery(), false);
    if (query.get()) query.setUid(std::u16string(BuiltInQueryUids[size_t(uidIndex)]).c_str());
    return query;
}

void NameBuiltIn(CIQuerySetting& query, const char16_t* name) {
    query.setName(name);
    query.setTitle(name);
    query.setShowTitle(false);
}

void MakeSureBuiltInQueriesExist(const CIAppConfig& config) {
    // Only an empty collection gets these two. Adding them in the order time, line and then
    // density makes each position equal to its index in BuiltInQueryUids.
    if (config.getBuiltInQueryCount() == 0) {
        CIQuerySetting byTime = AddBuiltIn(config, 0);
        if (byTime.get()) {
            NameBuiltIn(byTime, kQueryByTimeName);
            byTime.setType(eQueryChart_BarChart);
            byTime.setXType(eQueryAxis_Times);
        }
        CIQuerySetting byLine = AddBuiltIn(config, 1);
        if (byLine.get()) {
            byLine.setType(eQueryChart_BarChart);
            NameBuiltIn(byLine, kQueryByLineName);
            byLine.setXType(eQueryAxis_Lines);
        }
    }
    // A collection of one or two gets only the density query, once: a second call must not add
    // another query of the same Uid.
    if (config.getBuiltInQueryCount() < 3 && !IsBuiltInQueryUid(BuiltInQueryUids[2], config)) {
        CIQuerySetting density = AddBuiltIn(config, 2);
        if (!density.get()) return;
        CIAxisSettings x = density.getXAxis();
        CIAxisSettings y = density.getYAxis();
        if (x.get()) {
            x.setAutoMin(true);
            x.setAutoMax(true);
        }
        if (y.get()) {
            y.setAutoMin(true);
            y.setAutoMax(true);
        }
        if (x.get()) x.setShowValues(true);
        if (y.get()) y.setShowValues(true);
        density.setMaxTopResults(100);
        density.setType(eQueryChart_BarChart);
        NameBuiltIn(density, kQueryDensityName);
        density.setXType(eQueryAxis_Times);
    }
}

}  // namespace

CIQuerySetting GetBuiltInQuery(int64_t index, const CIAppConfig& config) {
    if (!config.get()) return {};
    // Must run before the range check, which would otherwise refuse every index in a new
    // configuration.
    MakeSureBuiltInQueriesExist(config);
    if (index < 0 || uint64_t(index) >= config.getBuiltInQueryCount()) return {};
    return config.getBuiltInQuery(uint64_t(index));
}

// User queries are searched first, so one of them wins over a built-in query with the same Uid.
CIQuerySetting FindQueryByUid(std::u16string_view uid, const CIAppConfig& config) {
    if (!config.get()) return {};
    for (uint64_t i = 0, n = config.getQueryCount(); i < n; ++i) {
        CIQuerySetting query = config.getQuery(i);
        if (SameUid(query, uid)) return query;
    }
    for (uint64_t i = 0, n = config.getBuiltInQueryCount(); i < n; ++i) {
        CIQuerySetting query = config.getBuiltInQuery(i);
        if (SameUid(query, uid)) return query;
    }
    return {};
}

CIQuerySetting GetQueryByIndex(uint32_t position, const CIAppConfig& config) {
    if (!config.get()) return {};
    const uint64_t builtIn = config.getBuiltInQueryCount();
    if (position < builtIn) return config.getBuiltInQuery(position);
    // Cannot wrap below zero, as smaller positions have returned above. With 3 built-in queries,
    // position 4 is user query 1.
    const uint64_t user = position - builtIn;
    if (user < config.getQueryCount()) return config.getQuery(user);
    return {};
}

// Compares with the fixed Uids and needs no configuration, whereas IsBuiltInQueryUid looks through
// the queries that the configuration really holds.
int32_t GetBuiltInQueryIndex(std::u16string_view uid) {
    for (size_t i = 0; i < BuiltInQueryUids.size(); ++i) {
        if (BuiltInQueryUids[i] == uid) return int32_t(i);
    }
    return kUserQueryIndex;
}

std::u16string GetBuiltInQueryUid(int32_t index) {
    // As unsigned, a negative index becomes very large (-1 gives 4294967295), so one comparison
    // refuses both ends.
    const auto at = uint32_t(index);
    return at < BuiltInQueryUids.size() ? std::u16string(BuiltInQueryUids[at]) : std::u16string();
}

bool IsBuiltInQueryUid(std::u16string_view uid, const CIAppConfig& config) {
    if (!config.get()) return false;
    for (uint64_t i = 0, n = config.getBuiltInQueryCount(); i < n; ++i) {
        if (SameUid(config.getBuiltInQuery(i), uid)) return true;
    }
    return false;
}

bool DeleteUserQuery(std::u16string_view uid, const CIAppConfig& config) {
    if (!config.get()) return false;
    for (uint64_t i = 0, n = config.getQueryCount(); i < n; ++i) {
        const CIQuerySetting query = config.getQuery(i);
        if (!SameUid(query, uid)) continue;
        // Returns right after the removal, because the count and positions of the loop no longer
        // hold. The remaining queries keep their index until RenumberUserQueries runs.
        config.get()->RemoveQuery(query.get());
        return true;
    }
    return false;
}

// Gives user queries consecutive indexes in collection order. BuildValueSeries finds a query's
// slot by this index, so results found under the old numbers no longer fit.
void RenumberUserQueries(const CIAppConfig& config) {
    if (!config.get()) return;
    for (uint64_t i = 0, n = config.getQueryCount(); i < n; ++i) {
        if (CIQuerySetting query = config.getQuery(i); query.get())
            query.setIndex(int32_t(i) + kFirstUserQueryIndex);
    }
}

std::vector<std::u16string> GetQueryNames(const CIAppConfig& config) {
    std::vector<std::u16string> names;
    if (!config.get()) return names;
    const auto add = [&names](const CIQuerySetting& query) {
        const char16_t* name = query.get() ? query.getName() : nullptr;
        // A null query still adds an empty name, so that a position in the list fits
        // GetQueryByIndex.
        names.emplace_back(name ? name : u"");
    };
    for (uint64_t i = 0, n = config.getBuiltInQueryCount(); i < n; ++i) add(config.getBuiltInQuery(i));
    for (uint64_t i = 0, n = config.getQueryCount(); i < n; ++i) add(config.getQuery(i));
    return names;
}

}  // namespace vuna
