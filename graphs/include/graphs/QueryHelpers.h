#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"

// Finding, creating, deleting and listing the stored queries. Only the configuration is touched,
// so that drivers without windows may call these too. Every function works on the configuration
// given, by default the program's root; an empty configuration gives empty answers.

namespace vuna {

// The fixed Uids of the built-in indexes 0 to 3; index 3 is known but never created.
inline constexpr std::array<std::u16string_view, 4> BuiltInQueryUids = {
    u"11111111111111111111111111111111",
    u"22222222222222222222222222222222",
    u"33333333333333333333333333333333",
    u"44444444444444444444444444444444",
};
// The built-in index of every Uid that is not one of BuiltInQueryUids: a user query.
inline constexpr int32_t kUserQueryIndex = 10;
// User queries are numbered from here in their stored order.
inline constexpr int32_t kFirstUserQueryIndex = 10;

inline constexpr char16_t kQueryByTimeName[] = u"Find matches by time";
inline constexpr char16_t kQueryByLineName[] = u"Find matches by line";
inline constexpr char16_t kQueryDensityName[] = u"Trace density (lines / time)";

// Property values of QuerySetting.
enum eQueryChartType : int32_t { eQueryChart_SimpleXY = 1, eQueryChart_BarChart = 2 };
enum eQueryAxisKind : int32_t { eQueryAxis_Times = 1, eQueryAxis_Lines = 2 };
enum eQueryValueType : int32_t {
    eQueryValue_String = 1,
    eQueryValue_Float = 2,
    eQueryValue_Integer = 3,
    eQueryValue_Hex = 4
};
enum eQueryPatternType : int32_t { eQueryPattern_Regex = 1, eQueryPattern_Simple = 3 };

// The built-in query at a position of the built-in collection, after creating the missing
// built-in queries; empty beyond the collection.
CIQuerySetting GetBuiltInQuery(int64_t index, const CIAppConfig& config = config::GetAppConfigRoot());
// User queries first, then the built-in ones; exact comparison.
CIQuerySetting FindQueryByUid(std::u16string_view uid,
                              const CIAppConfig& config = config::GetAppConfigRoot());
// Built-in queries at 0 .. B-1, user queries from B.
CIQuerySetting GetQueryByIndex(uint32_t position, const CIAppConfig& config = config::GetAppConfigRoot());
// 0 to 3 for the Uids of BuiltInQueryUids, else kUserQueryIndex.
int32_t GetBuiltInQueryIndex(std::u16string_view uid);
// Empty outside 0 to 3; the index is read as unsigned.
std::u16string GetBuiltInQueryUid(int32_t index);
// Whether the configured built-in collection holds a query with the Uid.
bool IsBuiltInQueryUid(std::u16string_view uid, const CIAppConfig& config = config::GetAppConfigRoot());
// Removes the first user query with the Uid; false when none has it. Built-in queries stay.
bool DeleteUserQuery(std::u16string_view uid, const CIAppConfig& config = config::GetAppConfigRoot());
// Index = position + kFirstUserQueryIndex for every user query.
void RenumberUserQueries(const CIAppConfig& config = config::GetAppConfigRoot());
// The built-in names, then the user names.
std::vector<std::u16string> GetQueryNames(const CIAppConfig& config = config::GetAppConfigRoot());

}  // namespace vuna
