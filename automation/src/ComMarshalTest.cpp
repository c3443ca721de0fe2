#include "automation/ComMarshalTest.h"

#include "ComMemberDispatch.h"
#include "automation/ComTables.h"

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Variant;
using Args = std::vector<Variant>;
using M = vna::MarshalTest;

const plat::aut::SafeArray* ArrayOf(const Variant& arg) { return arg.ArrayValue(); }

// 64-bit and unsigned values cross as longs: the low 32 bits out, sign-extended in.
constexpr detail::MemberEntry<M> kEntries[] = {
    {1, kGet, [](M& m, Args&, Variant& r) { return ReturnText(r, m.getStringValue()); }},
    {1, kPut, [](M& m, Args& a, Variant&) {
         m.setStringValue(a[0].Text().c_str());
         return TraceValue::Text(a[0].Text());
     }},
    {2, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildDoubleArray(m.getDoubleValueArray())); }},
    {2, kPut, [](M& m, Args& a, Variant&) {
         m.setDoubleValueArray(ReadDoubleArray(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {3, kGet, [](M& m, Args&, Variant& r) { return ReturnDouble(r, m.getDoubleValue()); }},
    {3, kPut, [](M& m, Args& a, Variant&) {
         m.setDoubleValue(a[0].RealValue());
         return TraceValue::Double(a[0].RealValue());
     }},
    {4, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildStringArray(m.getStringValueArray())); }},
    {4, kPut, [](M& m, Args& a, Variant&) {
         m.setStringValueArray(ReadStringArray(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {5, kGet, [](M& m, Args&, Variant& r) { return ReturnLong(r, m.getIntValue()); }},
    {5, kPut, [](M& m, Args& a, Variant&) {
         m.setIntValue(LongOf(a[0]));
         return TraceValue::Long(LongOf(a[0]));
     }},
    {6, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildInt32Array(m.getIntValueArray())); }},
    {6, kPut, [](M& m, Args& a, Variant&) {
         m.setIntValueArray(ReadInt32Array(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {7, kGet, [](M& m, Args&, Variant& r) { return ReturnFlag(r, m.getBoolValue()); }},
    {7, kPut, [](M& m, Args& a, Variant&) {
         m.setBoolValue(FlagOf(a[0]));
         return TraceValue::Flag(FlagOf(a[0]));
     }},
    {8, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildFlagArray(m.getBoolValueArray())); }},
    {8, kPut, [](M& m, Args& a, Variant&) {
         m.setBoolValueArray(ReadFlagArray(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {9, kGet, [](M& m, Args&, Variant& r) { return ReturnLong(r, int32_t(uint32_t(uint64_t(m.getInt64Value())))); }},
    {9, kPut, [](M& m, Args& a, Variant&) {
         m.setInt64Value(int64_t(LongOf(a[0])));
         return TraceValue::Long(LongOf(a[0]));
     }},
    {10, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildInt64Array(m.getInt64ValueArray())); }},
    {10, kPut, [](M& m, Args& a, Variant&) {
         m.setInt64ValueArray(ReadInt64Array(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {11, kMethod, [](M& m, Args&, Variant& r) { return ReturnText(r, m.StringRetFunction()); }},
    {12, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildStringArray(m.StringArrayRetFunction())); }},
    {13, kMethod, [](M& m, Args&, Variant& r) { return ReturnLong(r, m.IntRetFunction()); }},
    {14, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildInt32Array(m.IntArrayRetFunction())); }},
    {15, kMethod,
     [](M& m, Args&, Variant& r) { return ReturnLong(r, int32_t(uint32_t(uint64_t(m.Int64RetFunction())))); }},
    {16, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildInt64Array(m.Int64ArrayRetFunction())); }},
    {17, kMethod, [](M& m, Args&, Variant& r) { return ReturnFlag(r, m.BoolRetFunction()); }},
    {18, kMethod, [](M& m, Args&, Variant& r) { return ReturnDouble(r, m.DoubleRetFunction()); }},
    {19, kMethod, [](M& m, Args&, Variant& r) { return ReturnLong(r, m.EnumRetFunction()); }},
    {20, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildDoubleArray(m.DoubleArrayRetFunction())); }},
    {21, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildFlagArray(m.BoolArrayRetFunction())); }},
    {22, kMethod, [](M& m, Args& a, Variant&) {
         m.StringInputFunction(a[0].Text().c_str());
         return TraceValue();
     }},
    {23, kMethod, [](M& m, Args& a, Variant&) {
         m.StringArrayInputFunction(ReadStringArray(ArrayOf(a[0])));
         return TraceValue();
     }},
    {24, kMethod, [](M& m, Args& a, Variant&) {
         m.DoubleArrayInputFunction(ReadDoubleArray(ArrayOf(a[0])));
         return TraceValue();
     }},
    {25, kMethod, [](M& m, Args& a, Variant&) {
         m.IntArrayInputFunction(ReadInt32Array(ArrayOf(a[0])));
         return TraceValue();
     }},
    {26, kMethod, [](M& m, Args& a, Variant&) {
         m.Int64ArrayInputFunction(ReadInt64Array(ArrayOf(a[0])));
         return TraceValue();
     }},
    {27, kMethod, [](M& m, Args& a, Variant&) {
         m.BoolArrayInputFunction(ReadFlagArray(ArrayOf(a[0])));
         return TraceValue();
     }},
    {28, kMethod, [](M& m, Args&, Variant& r) { return ReturnLong(r, int32_t(m.UIntRetFunction())); }},
    {29, kGet, [](M& m, Args&, Variant& r) { return ReturnLong(r, int32_t(m.getUIntValue())); }},
    {29, kPut, [](M& m, Args& a, Variant&) {
         m.setUIntValue(uint32_t(LongOf(a[0])));
         return TraceValue::Long(LongOf(a[0]));
     }},
    {30, kGet, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildUInt32Array(m.getUIntValueArray())); }},
    {30, kPut, [](M& m, Args& a, Variant&) {
         m.setUIntValueArray(ReadUInt32Array(ArrayOf(a[0])));
         return TraceValue::Pointer(ArrayOf(a[0]));
     }},
    {31, kMethod, [](M& m, Args&, Variant& r) { return ReturnArray(r, BuildUInt32Array(m.UIntArrayRetFunction())); }},
    {32, kMethod, [](M& m, Args& a, Variant&) {
         m.UIntArrayInputFunction(ReadUInt32Array(ArrayOf(a[0])));
         return TraceValue();
     }},
};
static_assert(std::size(kEntries) == 44);

}  // namespace

CComMarshalTest::CComMarshalTest(vna::MarshalTest* held) : ComObject(MarshalTestTable(), &kClassTag, held) {}

plat::aut::HRESULT CComMarshalTest::invokeMember(const plat::aut::MemberInfo& member,
                                                 std::vector<Variant>& args, Variant& result) {
    // The accessors' errors name IApplication, the methods' IMarshalTest.
    return detail::DispatchMember(kEntries, kClassName, MarshalTestTable(), u"IApplication", member,
                                  [&](const auto& entry) { return entry.work(*HeldObject(), args, result); });
}

}  // namespace vuna
