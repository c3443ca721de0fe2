/*
 * Pairs the numbers of each enumeration with their names and wraps every list in a table that
 * Enumerated results and enumArg use for trace text, while the stream itself carries only the
 * number.
 */
#pragma once

#include "vncsappc/ExportFrame.h"

namespace vncsappc {

// The names of the enumerations in the trace lines; other numbers show "<unknown value>".
inline constexpr EnumName kArrangementNames[] = {
    {0, u"Grid"},        {1, u"SingleTab"},  {2, u"VerticalTiles"}, {3, u"HorizontalTiles"},
    {4, u"LeftAndGrid"}, {5, u"TopAndGrid"}, {6, u"LeftAndTabbed"}, {7, u"TopAndTabbed"}};
// The array's length is deduced from its type, here 8, so a new row needs no count changed. The
// table points at the array instead of copying it, so the array needs static storage.
inline constexpr EnumTable kArrangements = makeEnumTable(kArrangementNames);

inline constexpr EnumName kSearchTypeNames[] = {
    {0, u"PlainText"}, {1, u"Regex"}, {2, u"Wildcard"}, {3, u"InternPatterns"}};
inline constexpr EnumTable kSearchTypes = makeEnumTable(kSearchTypeNames);

inline constexpr EnumName kCollectTypeNames[] = {
    {0, u"Nothing"}, {1, u"Strings"}, {2, u"Integer"}, {3, u"HexInteger"}, {4, u"Double"}};
inline constexpr EnumTable kCollectTypes = makeEnumTable(kCollectTypeNames);

inline constexpr EnumName kDockModeNames[] = {
    {0, u"Tabbed"}, {1, u"DockLeft"}, {2, u"DockRight"}, {3, u"DockTop"}, {4, u"DockBottom"}};
inline constexpr EnumTable kDockModes = makeEnumTable(kDockModeNames);

inline constexpr EnumName kMessageTypeNames[] = {
    {0, u"Standard"}, {1, u"Success"}, {2, u"Warning"}, {3, u"Error"}};
inline constexpr EnumTable kMessageTypes = makeEnumTable(kMessageTypeNames);

inline constexpr EnumName kLogLevelNames[] = {{0, u"None"}, {1, u"Error"}, {2, u"Warning"}, {3, u"Info"}};
inline constexpr EnumTable kLogLevels = makeEnumTable(kLogLevelNames);

// Numbering starts at 1 here, so 0 has no name and is traced as an unknown value.
inline constexpr EnumName kGraphTypeNames[] = {
    {1, u"XYGraph"}, {2, u"BarChart"}, {3, u"MultiBarChart"}, {4, u"SplitBarChart"}};
inline constexpr EnumTable kGraphTypes = makeEnumTable(kGraphTypeNames);

}  // namespace vncsappc
