#include "automation/ComValueClasses.h"

#include <memory>
#include <type_traits>

#include "ComMemberDispatch.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;

template <class T>
struct FieldOf;
template <class R, class T>
struct FieldOf<T R::*> {
    using Record = R;
    using Type = T;
};

template <class T>
struct IsOwned : std::false_type {};
template <class E>
struct IsOwned<std::unique_ptr<E>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRecordList : std::false_type {};
template <class E>
struct IsRecordList<std::vector<E>>
    : std::bool_constant<std::is_class_v<E> && !std::is_same_v<E, std::u16string>> {
    using Element = E;
};

template <auto F>
using RecordOf = typename FieldOf<decltype(F)>::Record;
template <auto F>
using TypeOf = typename FieldOf<decltype(F)>::Type;

template <auto F>
TraceValue GetField(CComValue<RecordOf<F>>& self, Args&, Variant& result) {
    using T = TypeOf<F>;
    const T& value = self.HeldObject()->*F;
    if constexpr (std::is_same_v<T, bool>) {
        return ReturnFlag(result, value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return ReturnLong(result, value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return ReturnLong(result, int32_t(uint32_t(uint64_t(value))));
    } else if constexpr (std::is_same_v<T, double>) {
        return ReturnDouble(result, value);
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return ReturnText(result, value);
    } else if constexpr (std::is_same_v<T, std::vector<std::u16string>>) {
        return ReturnArray(result, BuildStringArray(value));
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
        return ReturnArray(result, BuildDoubleArray(value));
    } else if constexpr (IsOwned<T>::value) {
        using E = typename IsOwned<T>::Element;
        if (!value) {
            vna::RaiseAutomationError(
                u"Unknown error - " + std::u16string(CComValue<E>::kClassName) + u" instance create failed",
                kComSource);
        }
        // An alias into the graph's record: no copy, no second owner.
        const plat::aut::Ref<CComValue<E>> alias(
            new CComValue<E>(value.get(), plat::aut::Ref<plat::aut::DispatchObject>(&self)));
        result = Variant::Dispatch(alias.get());
        return TraceValue::Pointer(alias.get());
    } else {
        static_assert(IsRecordList<T>::value);
        using E = typename IsRecordList<T>::Element;
        std::vector<Variant> objects;
        objects.reserve(value.size());
        for (const E& entry : value)
            objects.push_back(Variant::Dispatch(WrapComObject<CComValue<E>>(new E(entry)).get()));
        return ReturnArray(result, plat::aut::SafeArray::FromVariants(std::move(objects)));
    }
}

template <auto F>
TraceValue PutField(CComValue<RecordOf<F>>& self, Args& args, Variant&) {
    using T = TypeOf<F>;
    T& field = self.HeldObject()->*F;
    const Variant& arg = args[0];
    if constexpr (std::is_same_v<T, bool>) {
        field = FlagOf(arg);
        return TraceValue::Flag(field);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        field = LongOf(arg);
        return TraceValue::Long(LongOf(arg));
    } else if constexpr (std::is_same_v<T, int64_t>) {
        field = int64_t(LongOf(arg));
        return TraceValue::Long(LongOf(arg));
    } else if constexpr (std::is_same_v<T, double>) {
        field = arg.RealValue();
        return TraceValue::Double(field);
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        field = arg.Text();
        return TraceValue::Text(arg.Text());
    } else if constexpr (std::is_same_v<T, std::vector<std::u16string>>) {
        field = ReadStringArray(arg.ArrayValue());
        return TraceValue::Pointer(arg.ArrayValue());
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
        field = ReadDoubleArray(arg.ArrayValue());
        return TraceValue::Pointer(arg.ArrayValue());
    } else if constexpr (IsOwned<T>::value) {
        using E = typename IsOwned<T>::Element;
        const E* given = CastComObject<CComValue<E>>(arg.Object());
        // The record stays where it is, so that aliases handed out before still point into it.
        if (!field)
            field = std::make_unique<E>(*given);
        else if (field.get() != given)
            *field = *given;
        return TraceValue::Pointer(arg.Object());
    } else {
        static_assert(IsRecordList<T>::value);
        field = CastComObjectArray<CComValue<typename IsRecordList<T>::Element>>(arg.ArrayValue());
        return TraceValue::Pointer(arg.ArrayValue());
    }
}

template <class Record>
struct ValueEntry {
    plat::aut::DispId dispid;
    uint8_t kind;
    TraceValue (*work)(CComValue<Record>& self, Args& args, Variant& result);
};

template <class Record>
extern const ValueEntry<Record> kEntries[];

template <>
const ValueEntry<vna::GraphData> kEntries<vna::GraphData>[] = {
    {1, kGet, &GetField<&vna::GraphData::YAxis>},
    {1, kPut, &PutField<&vna::GraphData::YAxis>},
    {2, kGet, &GetField<&vna::GraphData::Title>},
    {2, kPut, &PutField<&vna::GraphData::Title>},
    {3, kGet, &GetField<&vna::GraphData::Type>},
    {3, kPut, &PutField<&vna::GraphData::Type>},
    {4, kGet, &GetField<&vna::GraphData::MultiBarData>},
    {4, kPut, &PutField<&vna::GraphData::MultiBarData>},
    {5, kGet, &GetField<&vna::GraphData::XAxis>},
    {5, kPut, &PutField<&vna::GraphData::XAxis>},
    {6, kGet, &GetField<&vna::GraphData::XYGraphData>},
    {6, kPut, &PutField<&vna::GraphData::XYGraphData>},
    {12, kGet, &GetField<&vna::GraphData::ShowValues>},
    {12, kPut, &PutField<&vna::GraphData::ShowValues>},
    {13, kGet, &GetField<&vna::GraphData::HorizontalXAxis>},
    {13, kPut, &PutField<&vna::GraphData::HorizontalXAxis>},
    {16, kGet, &GetField<&vna::GraphData::SingleBarData>},
    {16, kPut, &PutField<&vna::GraphData::SingleBarData>},
};
template <>
const ValueEntry<vna::DecoratedValue> kEntries<vna::DecoratedValue>[] = {
    {11, kGet, &GetField<&vna::DecoratedValue::StringValue>},
    {11, kPut, &PutField<&vna::DecoratedValue::StringValue>},
    {12, kGet, &GetField<&vna::DecoratedValue::Count>},
    {12, kPut, &PutField<&vna::DecoratedValue::Count>},
};
template <>
const ValueEntry<vna::FindMatchInfo> kEntries<vna::FindMatchInfo>[] = {
    {1, kGet, &GetField<&vna::FindMatchInfo::DoubleValue>},
    {1, kPut, &PutField<&vna::FindMatchInfo::DoubleValue>},
    {2, kGet, &GetField<&vna::FindMatchInfo::TimeStamp>},
    {2, kPut, &PutField<&vna::FindMatchInfo::TimeStamp>},
    {3, kGet, &GetField<&vna::FindMatchInfo::Line>},
    {3, kPut, &PutField<&vna::FindMatchInfo::Line>},
    {4, kGet, &GetField<&vna::FindMatchInfo::Offset>},
    {4, kPut, &PutField<&vna::FindMatchInfo::Offset>},
    {5, kGet, &GetField<&vna::FindMatchInfo::IntValue>},
    {5, kPut, &PutField<&vna::FindMatchInfo::IntValue>},
    {6, kGet, &GetField<&vna::FindMatchInfo::PatternIndex>},
    {6, kPut, &PutField<&vna::FindMatchInfo::PatternIndex>},
    {11, kGet, &GetField<&vna::FindMatchInfo::Match>},
    {11, kPut, &PutField<&vna::FindMatchInfo::Match>},
};
template <>
const ValueEntry<vna::OutputValue> kEntries<vna::OutputValue>[] = {
    {1, kGet, &GetField<&vna::OutputValue::Type>},     {1, kPut, &PutField<&vna::OutputValue::Type>},
    {2, kGet, &GetField<&vna::OutputValue::ShowIcon>}, {2, kPut, &PutField<&vna::OutputValue::ShowIcon>},
    {3, kGet, &GetField<&vna::OutputValue::Align>},    {3, kPut, &PutField<&vna::OutputValue::Align>},
    {4, kGet, &GetField<&vna::OutputValue::Line>},     {4, kPut, &PutField<&vna::OutputValue::Line>},
    {20, kGet, &GetField<&vna::OutputValue::Name>},    {20, kPut, &PutField<&vna::OutputValue::Name>},
    {21, kGet, &GetField<&vna::OutputValue::Value>},   {21, kPut, &PutField<&vna::OutputValue::Value>},
};
template <>
const ValueEntry<vna::ColorInfo> kEntries<vna::ColorInfo>[] = {
    {1, kGet, &GetField<&vna::ColorInfo::ForeColor>},  {1, kPut, &PutField<&vna::ColorInfo::ForeColor>},
    {2, kGet, &GetField<&vna::ColorInfo::Offset>},     {2, kPut, &PutField<&vna::ColorInfo::Offset>},
    {3, kGet, &GetField<&vna::ColorInfo::Length>},     {3, kPut, &PutField<&vna::ColorInfo::Length>},
    {11, kGet, &GetField<&vna::ColorInfo::BackColor>}, {11, kPut, &PutField<&vna::ColorInfo::BackColor>},
};
template <>
const ValueEntry<vna::LineFormatInfo> kEntries<vna::LineFormatInfo>[] = {
    {6, kGet, &GetField<&vna::LineFormatInfo::Colors>},
    {6, kPut, &PutField<&vna::LineFormatInfo::Colors>},
    {11, kGet, &GetField<&vna::LineFormatInfo::Content>},
    {11, kPut, &PutField<&vna::LineFormatInfo::Content>},
};
template <>
const ValueEntry<vna::XYRow> kEntries<vna::XYRow>[] = {
    {1, kGet, &GetField<&vna::XYRow::Values>}, {1, kPut, &PutField<&vna::XYRow::Values>},
    {2, kGet, &GetField<&vna::XYRow::Color>},  {2, kPut, &PutField<&vna::XYRow::Color>},
    {3, kGet, &GetField<&vna::XYRow::Name>},   {3, kPut, &PutField<&vna::XYRow::Name>},
    {4, kGet, &GetField<&vna::XYRow::Factor>}, {4, kPut, &PutField<&vna::XYRow::Factor>},
};
template <>
const ValueEntry<vna::XYValue> kEntries<vna::XYValue>[] = {
    {1, kGet, &GetField<&vna::XYValue::X>},
    {1, kPut, &PutField<&vna::XYValue::X>},
    {2, kGet, &GetField<&vna::XYValue::Y>},
    {2, kPut, &PutField<&vna::XYValue::Y>},
};
template <>
const ValueEntry<vna::SingleBarRow> kEntries<vna::SingleBarRow>[] = {
    {4, kGet, &GetField<&vna::SingleBarRow::Values>},
    {4, kPut, &PutField<&vna::SingleBarRow::Values>},
};
template <>
const ValueEntry<vna::Axis> kEntries<vna::Axis>[] = {
    {1, kGet, &GetField<&vna::Axis::Label>},        {1, kPut, &PutField<&vna::Axis::Label>},
    {2, kGet, &GetField<&vna::Axis::AutoMax>},      {2, kPut, &PutField<&vna::Axis::AutoMax>},
    {3, kGet, &GetField<&vna::Axis::AutoMin>},      {3, kPut, &PutField<&vna::Axis::AutoMin>},
    {4, kGet, &GetField<&vna::Axis::Min>},          {4, kPut, &PutField<&vna::Axis::Min>},
    {5, kGet, &GetField<&vna::Axis::Max>},          {5, kPut, &PutField<&vna::Axis::Max>},
    {6, kGet, &GetField<&vna::Axis::ShowScalings>}, {6, kPut, &PutField<&vna::Axis::ShowScalings>},
    {7, kGet, &GetField<&vna::Axis::RowLabels>},    {7, kPut, &PutField<&vna::Axis::RowLabels>},
};
template <>
const ValueEntry<vna::MultiBarRow> kEntries<vna::MultiBarRow>[] = {
    {1, kGet, &GetField<&vna::MultiBarRow::Color>},  {1, kPut, &PutField<&vna::MultiBarRow::Color>},
    {2, kGet, &GetField<&vna::MultiBarRow::Name>},   {2, kPut, &PutField<&vna::MultiBarRow::Name>},
    {4, kGet, &GetField<&vna::MultiBarRow::Values>}, {4, kPut, &PutField<&vna::MultiBarRow::Values>},
};
template <>
const ValueEntry<vna::SingleBarValue> kEntries<vna::SingleBarValue>[] = {
    {1, kGet, &GetField<&vna::SingleBarValue::Value>}, {1, kPut, &PutField<&vna::SingleBarValue::Value>},
    {2, kGet, &GetField<&vna::SingleBarValue::Label>}, {2, kPut, &PutField<&vna::SingleBarValue::Label>},
    {3, kGet, &GetField<&vna::SingleBarValue::Color>}, {3, kPut, &PutField<&vna::SingleBarValue::Color>},
};
template <>
const ValueEntry<vna::Modification> kEntries<vna::Modification>[] = {
    {1, kGet, &GetField<&vna::Modification::StartLine>}, {1, kPut, &PutField<&vna::Modification::StartLine>},
    {2, kGet, &GetField<&vna::Modification::EndLine>},   {2, kPut, &PutField<&vna::Modification::EndLine>},
    {3, kGet, &GetField<&vna::Modification::Lines>},     {3, kPut, &PutField<&vna::Modification::Lines>},
};
template <>
const ValueEntry<vna::FilterSetting> kEntries<vna::FilterSetting>[] = {
    {2, kGet, &GetField<&vna::FilterSetting::Expression>},
    {2, kPut, &PutField<&vna::FilterSetting::Expression>},
    {3, kGet, &GetField<&vna::FilterSetting::Type>},
    {3, kPut, &PutField<&vna::FilterSetting::Type>},
    {4, kGet, &GetField<&vna::FilterSetting::MatchCase>},
    {4, kPut, &PutField<&vna::FilterSetting::MatchCase>},
};
template <>
const ValueEntry<vna::FindInFileMatchInfo> kEntries<vna::FindInFileMatchInfo>[] = {
    {1, kGet, &GetField<&vna::FindInFileMatchInfo::File>},
    {1, kPut, &PutField<&vna::FindInFileMatchInfo::File>},
    {2, kGet, &GetField<&vna::FindInFileMatchInfo::Line>},
    {2, kPut, &PutField<&vna::FindInFileMatchInfo::Line>},
};
template <>
const ValueEntry<vna::SourceInfo> kEntries<vna::SourceInfo>[] = {
    {3, kGet, &GetField<&vna::SourceInfo::Line>},
    {3, kPut, &PutField<&vna::SourceInfo::Line>},
    {11, kGet, &GetField<&vna::SourceInfo::ViewID>},
    {11, kPut, &PutField<&vna::SourceInfo::ViewID>},
};

}  // namespace

template <class Record>
plat::aut::HRESULT CComValue<Record>::invokeMember(const plat::aut::MemberInfo& member,
                                                   std::vector<Variant>& args, Variant& result) {
    return detail::DispatchMember(
        kEntries<Record>, kClassName, ValueClass<Record>::Table(), {}, member,
        [&](const ValueEntry<Record>& entry) { return entry.work(*this, args, result); });
}

template class CComValue<vna::GraphData>;
template class CComValue<vna::DecoratedValue>;
template class CComValue<vna::FindMatchInfo>;
template class CComValue<vna::OutputValue>;
template class CComValue<vna::ColorInfo>;
template class CComValue<vna::LineFormatInfo>;
template class CComValue<vna::XYRow>;
template class CComValue<vna::XYValue>;
template class CComValue<vna::SingleBarRow>;
template class CComValue<vna::Axis>;
template class CComValue<vna::MultiBarRow>;
template class CComValue<vna::SingleBarValue>;
template class CComValue<vna::Modification>;
template class CComValue<vna::FilterSetting>;
template class CComValue<vna::FindInFileMatchInfo>;
template class CComValue<vna::SourceInfo>;

}  // namespace vuna
