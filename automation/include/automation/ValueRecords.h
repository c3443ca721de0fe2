#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vna {

// The value records: plain data that the automation interfaces pass. Fields in declaration
// order (the .NET bridge streams them in this order); fields that the creator leaves to their
// producers are value-initialised, so that no reader sees an indeterminate value.

struct Axis {
    std::u16string Label;
    bool AutoMax = true;
    bool AutoMin = true;
    double Min = 0.0;
    double Max = 0.0;
    bool ShowScalings = true;
    std::vector<std::u16string> RowLabels;
};

struct XYValue {
    double X = 0.0;
    double Y = 0.0;
};

struct XYRow {
    std::vector<XYValue> Values;
    int32_t Color = -1;
    std::u16string Name;
    double Factor = 1.0;
};

struct SingleBarValue {
    double Value = 0.0;
    std::u16string Label;
    int32_t Color = -1;
};

struct SingleBarRow {
    std::vector<SingleBarValue> Values;
};

struct MultiBarRow {
    std::vector<double> Values;
    int32_t Color = 0;
    std::u16string Name;
};

// Owns its axes, its single-bar row and its rows.
struct GraphData {
    std::u16string Title;
    int32_t Type = 1;
    bool ShowValues = false;
    bool HorizontalXAxis = true;
    std::unique_ptr<Axis> XAxis;
    std::unique_ptr<Axis> YAxis;
    std::vector<XYRow> XYGraphData;
    std::unique_ptr<SingleBarRow> SingleBarData;
    std::vector<MultiBarRow> MultiBarData;
};

struct DecoratedValue {
    std::u16string StringValue;
    int32_t Count = 0;
};

struct FindMatchInfo {
    std::u16string Match;
    double DoubleValue = 0.0;
    int64_t TimeStamp = 0;
    int64_t Line = 0;
    int64_t Offset = 0;
    int64_t IntValue = 0;
    int32_t PatternIndex = 0;
};

struct OutputValue {
    std::u16string Name;
    std::u16string Value;
    int32_t Type = 0;
    bool ShowIcon = false;
    int32_t Align = 0;
    int64_t Line = -1;
};

struct ColorInfo {
    int32_t BackColor = 0;
    int32_t ForeColor = 0x00FFFFFF;
    int32_t Offset = 0;
    int32_t Length = -1;
};

struct LineFormatInfo {
    std::u16string Content;
    std::vector<ColorInfo> Colors;
};

struct Modification {
    int64_t StartLine = 0;
    int64_t EndLine = 0;
    std::vector<std::u16string> Lines;
};

struct FilterSetting {
    std::u16string Expression;
    int32_t Type = 0;
    bool MatchCase = false;
};

struct FindInFileMatchInfo {
    std::u16string File;
    int64_t Line = 0;
};

struct SourceInfo {
    std::u16string ViewID;
    int64_t Line = 0;
};

}  // namespace vna
