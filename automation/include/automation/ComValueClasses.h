/*
 * Exposes sixteen kinds of plain record as automation objects through a single class template, so
 * that the kinds differ only in a small traits specialization each. Constructing a CComValue picks
 * the traits by record type, fetches the member table from them and passes it to the ComObject
 * base with a per-type tag and the record pointer. Member calls then arrive at invokeMember, which
 * serves them for that record type. Which constructor is used settles the record's lifetime: one
 * takes the record alone, the other also takes a reference to the object the record belongs to.
 */
#pragma once

#include <string_view>

#include "automation/ComFrame.h"
#include "automation/ComTables.h"
#include "automation/ValueRecords.h"

namespace vuna {

// The name and member table of the class over each record kind.
template <class Record>
struct ValueClass;
// The primary template has no body, so CComValue over a record type without a specialization fails
// to compile. A new record kind therefore needs its own specialization here, visible before
// CComValue is instantiated for it.
template <>
struct ValueClass<vna::GraphData> {
    static constexpr std::u16string_view kName = u"GraphData";
    // Calling a function, instead of storing a reference in a static member, puts off the table
    // lookup until an object is constructed. Every table function returns the same type, so a
    // specialization that names another kind's table still compiles; record, name and table must
    // be kept in step by hand.
    static const plat::aut::MemberTable& Table() { return GraphDataTable(); }
};
template <>
struct ValueClass<vna::DecoratedValue> {
    static constexpr std::u16string_view kName = u"DecoratedValue";
    static const plat::aut::MemberTable& Table() { return DecoratedValueTable(); }
};
template <>
struct ValueClass<vna::FindMatchInfo> {
    static constexpr std::u16string_view kName = u"FindMatchInfo";
    static const plat::aut::MemberTable& Table() { return FindMatchInfoTable(); }
};
template <>
struct ValueClass<vna::OutputValue> {
    static constexpr std::u16string_view kName = u"OutputValue";
    static const plat::aut::MemberTable& Table() { return OutputValueTable(); }
};
template <>
struct ValueClass<vna::ColorInfo> {
    static constexpr std::u16string_view kName = u"ColorInfo";
    static const plat::aut::MemberTable& Table() { return ColorInfoTable(); }
};
template <>
struct ValueClass<vna::LineFormatInfo> {
    static constexpr std::u16string_view kName = u"LineFormatInfo";
    static const plat::aut::MemberTable& Table() { return LineFormatInfoTable(); }
};
template <>
struct ValueClass<vna::XYRow> {
    static constexpr std::u16string_view kName = u"XYRow";
    static const plat::aut::MemberTable& Table() { return XYRowTable(); }
};
template <>
struct ValueClass<vna::XYValue> {
    static constexpr std::u16string_view kName = u"XYValue";
    static const plat::aut::MemberTable& Table() { return XYValueTable(); }
};
template <>
struct ValueClass<vna::SingleBarRow> {
    static constexpr std::u16string_view kName = u"SingleBarRow";
    static const plat::aut::MemberTable& Table() { return SingleBarRowTable(); }
};
// As an example of the lookup, CComAxis is CComValue<vna::Axis>: its kClassName becomes "Axis" and
// its constructors pass AxisTable() to the base.
template <>
struct ValueClass<vna::Axis> {
    static constexpr std::u16string_view kName = u"Axis";
    static const plat::aut::MemberTable& Table() { return AxisTable(); }
};
template <>
struct ValueClass<vna::MultiBarRow> {
    static constexpr std::u16string_view kName = u"MultiBarRow";
    static const plat::aut::MemberTable& Table() { return MultiBarRowTable(); }
};
template <>
struct ValueClass<vna::SingleBarValue> {
    static constexpr std::u16string_view kName = u"SingleBarValue";
    static const plat::aut::MemberTable& Table() { return SingleBarValueTable(); }
};
template <>
struct ValueClass<vna::Modification> {
    static constexpr std::u16string_view kName = u"Modification";
    static const plat::aut::MemberTable& Table() { return ModificationTable(); }
};
template <>
struct ValueClass<vna::FilterSetting> {
    static constexpr std::u16string_view kName = u"FilterSetting";
    static const plat::aut::MemberTable& Table() { return FilterSettingTable(); }
};
template <>
struct ValueClass<vna::FindInFileMatchInfo> {
    static constexpr std::u16string_view kName = u"FindInFileMatchInfo";
    static const plat::aut::MemberTable& Table() { return FindInFileMatchInfoTable(); }
};
template <>
struct ValueClass<vna::SourceInfo> {
    static constexpr std::u16string_view kName = u"SourceInfo";
    static const plat::aut::MemberTable& Table() { return SourceInfoTable(); }
};

// The value classes: each record's fields as read-write properties. An object owns its record,
// or, as a graph's axis or single-bar row, refers into its graph's record and keeps the graph
// object alive.
template <class Record>
class CComValue : public ComObject<Record> {
public:
    // Only the address matters, not the zero. Each instantiation has its own static, so &kClassTag
    // differs between, say, CComAxis and CComXYRow, and tells the classes apart without run-time
    // type information.
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = ValueClass<Record>::kName;

    // For a record that stands by itself. Being explicit, it keeps a raw record pointer from
    // turning into an owning object through an implicit conversion.
    explicit CComValue(Record* held) : ComObject<Record>(ValueClass<Record>::Table(), &kClassTag, held) {}
    // For a record that lies inside another object's record. The alias must stay valid for as long
    // as owner is referenced, and must not be handed to the one-argument constructor, which would
    // treat it as a separately owned record. Moving owner passes the caller's reference on to the
    // base without taking a further one.
    CComValue(Record* alias, plat::aut::Ref<plat::aut::DispatchObject> owner)
        : ComObject<Record>(ValueClass<Record>::Table(), &kClassTag, alias, std::move(owner)) {}

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

using CComGraphData = CComValue<vna::GraphData>;
using CComDecoratedValue = CComValue<vna::DecoratedValue>;
using CComFindMatchInfo = CComValue<vna::FindMatchInfo>;
using CComOutputValue = CComValue<vna::OutputValue>;
using CComColorInfo = CComValue<vna::ColorInfo>;
using CComLineFormatInfo = CComValue<vna::LineFormatInfo>;
using CComXYRow = CComValue<vna::XYRow>;
using CComXYValue = CComValue<vna::XYValue>;
using CComSingleBarRow = CComValue<vna::SingleBarRow>;
using CComAxis = CComValue<vna::Axis>;
using CComMultiBarRow = CComValue<vna::MultiBarRow>;
using CComSingleBarValue = CComValue<vna::SingleBarValue>;
using CComModification = CComValue<vna::Modification>;
using CComFilterSetting = CComValue<vna::FilterSetting>;
using CComFindInFileMatchInfo = CComValue<vna::FindInFileMatchInfo>;
using CComSourceInfo = CComValue<vna::SourceInfo>;

}  // namespace vuna
