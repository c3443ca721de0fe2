#include "automation/ComTables.h"

#include <iterator>

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::MemberInfo;
using plat::aut::ParamInfo;
using plat::aut::ParamType;

// The methods name their input "s"; the puts leave theirs unnamed.
constexpr ParamInfo kInBstr[] = {{u"s", ParamType::Bstr}};
constexpr ParamInfo kInVariantArray[] = {{u"s", ParamType::VariantArray}};
constexpr ParamInfo kPutBstr[] = {{u"", ParamType::Bstr}};
constexpr ParamInfo kPutDouble[] = {{u"", ParamType::Double}};
constexpr ParamInfo kPutLong[] = {{u"", ParamType::Long}};
constexpr ParamInfo kPutVariantArray[] = {{u"", ParamType::VariantArray}};

constexpr MemberInfo kMembers[] = {
    {1, u"StringValue", kGet, {}, ParamType::Bstr},
    {1, u"StringValue", kPut, kPutBstr, ParamType::Void, {}, u"property StringValue"},
    {2, u"DoubleValueArray", kGet, {}, ParamType::VariantArray},
    {2, u"DoubleValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property DoubleValueArray"},
    {3, u"DoubleValue", kGet, {}, ParamType::Double},
    {3, u"DoubleValue", kPut, kPutDouble, ParamType::Void, {}, u"property DoubleValue"},
    {4, u"StringValueArray", kGet, {}, ParamType::VariantArray},
    {4, u"StringValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property StringValueArray"},
    {5, u"IntValue", kGet, {}, ParamType::Long},
    {5, u"IntValue", kPut, kPutLong, ParamType::Void, {}, u"property IntValue"},
    {6, u"IntValueArray", kGet, {}, ParamType::VariantArray},
    {6, u"IntValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property IntValueArray"},
    {7, u"BoolValue", kGet, {}, ParamType::Long},
    {7, u"BoolValue", kPut, kPutLong, ParamType::Void, {}, u"property BoolValue"},
    {8, u"BoolValueArray", kGet, {}, ParamType::VariantArray},
    {8, u"BoolValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property BoolValueArray"},
    {9, u"Int64Value", kGet, {}, ParamType::Long},
    {9, u"Int64Value", kPut, kPutLong, ParamType::Void, {}, u"property Int64Value"},
    {10, u"Int64ValueArray", kGet, {}, ParamType::VariantArray},
    {10, u"Int64ValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property Int64ValueArray"},
    {11, u"StringRetFunction", kMethod, {}, ParamType::Bstr},
    {12, u"StringArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {13, u"IntRetFunction", kMethod, {}, ParamType::Long},
    {14, u"IntArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {15, u"Int64RetFunction", kMethod, {}, ParamType::Long},
    {16, u"Int64ArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {17, u"BoolRetFunction", kMethod, {}, ParamType::Long},
    {18, u"DoubleRetFunction", kMethod, {}, ParamType::Double},
    {19, u"EnumRetFunction", kMethod, {}, ParamType::Long},
    {20, u"DoubleArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {21, u"BoolArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {22, u"StringInputFunction", kMethod, kInBstr},
    {23, u"StringArrayInputFunction", kMethod, kInVariantArray},
    {24, u"DoubleArrayInputFunction", kMethod, kInVariantArray},
    {25, u"IntArrayInputFunction", kMethod, kInVariantArray},
    {26, u"Int64ArrayInputFunction", kMethod, kInVariantArray},
    {27, u"BoolArrayInputFunction", kMethod, kInVariantArray},
    {28, u"UIntRetFunction", kMethod, {}, ParamType::Long},
    {29, u"UIntValue", kGet, {}, ParamType::Long},
    {29, u"UIntValue", kPut, kPutLong, ParamType::Void, {}, u"property UIntValue"},
    {30, u"UIntValueArray", kGet, {}, ParamType::VariantArray},
    {30, u"UIntValueArray", kPut, kPutVariantArray, ParamType::Void, {}, u"property UIntValueArray"},
    {31, u"UIntArrayRetFunction", kMethod, {}, ParamType::VariantArray},
    {32, u"UIntArrayInputFunction", kMethod, kInVariantArray},
};
// 20 methods, 12 gets, 12 puts over DISPIDs 1-32.
static_assert(std::size(kMembers) == 44 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 20 &&
              plat::aut::CountOfKind(kMembers, kGet) == 12 && plat::aut::CountOfKind(kMembers, kPut) == 12 &&
              kMembers[0].dispid == 1 && kMembers[43].dispid == 32);

constexpr plat::aut::MemberTable kTable{
    u"IMarshalTest",
    {0x881994BC, 0x281A, 0x40A6, {0x83, 0x8C, 0x80, 0xE3, 0x9F, 0xF1, 0x05, 0x80}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& MarshalTestTable() { return kTable; }

}  // namespace vuna
