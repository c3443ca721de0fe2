#pragma once

#include "automation/ValueRecords.h"
#include "vncsappc/ExportFrame.h"

namespace vncsappc {

// The fields of each record in stream order; minSize is the least encoded size, which bounds the
// element count that an array of the record may announce.
template <class T>
struct RecordFields;

#define VNCSAPPC_RECORD(Type, size, ...)             \
    template <>                                      \
    struct RecordFields<Type> {                      \
        static constexpr std::size_t minSize = size; \
        template <class R, class F>                  \
        static void visit(R& r, F&& f) {             \
            __VA_ARGS__;                             \
        }                                            \
    };

VNCSAPPC_RECORD(vna::Axis, 2 + 1 + 1 + 8 + 8 + 1 + 4, f(r.Label); f(r.AutoMax); f(r.AutoMin); f(r.Min);
                f(r.Max); f(r.ShowScalings); f(r.RowLabels))
VNCSAPPC_RECORD(vna::XYValue, 8 + 8, f(r.X); f(r.Y))
VNCSAPPC_RECORD(vna::XYRow, 4 + 4 + 2 + 8, f(r.Values); f(r.Color); f(r.Name); f(r.Factor))
VNCSAPPC_RECORD(vna::SingleBarValue, 8 + 2 + 4, f(r.Value); f(r.Label); f(r.Color))
VNCSAPPC_RECORD(vna::SingleBarRow, 4, f(r.Values))
VNCSAPPC_RECORD(vna::MultiBarRow, 4 + 4 + 2, f(r.Values); f(r.Color); f(r.Name))
VNCSAPPC_RECORD(vna::GraphData, 2 + 4 + 1 + 1 + 1 + 1 + 4 + 1 + 4, f(r.Title); f(r.Type); f(r.ShowValues);
                f(r.HorizontalXAxis); f(r.XAxis); f(r.YAxis); f(r.XYGraphData); f(r.SingleBarData);
                f(r.MultiBarData))
VNCSAPPC_RECORD(vna::FindMatchInfo, 2 + 8 + 8 + 8 + 8 + 8 + 4, f(r.Match); f(r.DoubleValue); f(r.TimeStamp);
                f(r.Line); f(r.Offset); f(r.IntValue); f(r.PatternIndex))
VNCSAPPC_RECORD(vna::FindInFileMatchInfo, 2 + 8, f(r.File); f(r.Line))
VNCSAPPC_RECORD(vna::DecoratedValue, 2 + 4, f(r.StringValue); f(r.Count))
VNCSAPPC_RECORD(vna::FilterSetting, 2 + 4 + 1, f(r.Expression); f(r.Type); f(r.MatchCase))
VNCSAPPC_RECORD(vna::Modification, 8 + 8 + 4, f(r.StartLine); f(r.EndLine); f(r.Lines))
VNCSAPPC_RECORD(vna::SourceInfo, 2 + 8, f(r.ViewID); f(r.Line))
VNCSAPPC_RECORD(vna::OutputValue, 2 + 2 + 4 + 1 + 4 + 8, f(r.Name); f(r.Value); f(r.Type); f(r.ShowIcon);
                f(r.Align); f(r.Line))
#undef VNCSAPPC_RECORD

template <class T>
struct Wire<T, std::void_t<decltype(RecordFields<T>::minSize)>> {
    static constexpr WireKind kind = WireKind::Record;
    static constexpr std::size_t minSize = RecordFields<T>::minSize;
    static T read(CSStream& s) {
        T record{};
        RecordFields<T>::visit(record, [&](auto& field) {
            if (!s.failed()) field = Wire<std::decay_t<decltype(field)>>::read(s);
        });
        return record;
    }
    static void write(CSStream& s, const T& record) {
        RecordFields<T>::visit(
            record, [&](const auto& field) { Wire<std::decay_t<decltype(field)>>::write(s, field); });
    }
};

}  // namespace vncsappc
