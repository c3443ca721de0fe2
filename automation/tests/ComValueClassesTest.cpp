/*
 * Drives the scripting value objects only through name lookup and invoke, as a script would, and
 * compares what a get returns with what a put stored. Each object is made by wrapping a newly
 * allocated record, and tests look into that record through HeldObject to see how values were
 * converted. The small Put and Get helpers carry the traffic, while LastError reads the text a
 * failed call left behind. The fixture compares the module lock count before and after each test,
 * so an object or record that stays alive fails the test that leaked it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "automation/ComValueClasses.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ErrorRecord.h"

namespace vuna {
namespace {

using plat::aut::DispatchObject;
using plat::aut::HRESULT;
using plat::aut::kGet;
using plat::aut::kPut;
using plat::aut::ParamType;
using plat::aut::Ref;
using plat::aut::S_OK;
using plat::aut::SafeArray;
using plat::aut::Variant;

// The record type is not named by the caller: it is taken from the pointer that HeldObject
// returns, so a new value class needs no second template argument here. The record goes to the
// wrapper and is not deleted by the test.
template <class Com>
Ref<DispatchObject> Make() {
    using Record = std::remove_pointer_t<decltype(std::declval<Com&>().HeldObject())>;
    return WrapComObject<Com>(new Record());
}

// Every value class, in the creator's order.
const std::vector<std::function<Ref<DispatchObject>()>>& AllClasses() {
    // Holds factories and not objects. The list lives until the program ends, so stored objects
    // would keep the lock count raised after the test that first asked for it.
    static const std::vector<std::function<Ref<DispatchObject>()>> classes = {
        Make<CComGraphData>,    Make<CComDecoratedValue>, Make<CComFindMatchInfo>,
        Make<CComOutputValue>,  Make<CComColorInfo>,      Make<CComLineFormatInfo>,
        Make<CComXYRow>,        Make<CComXYValue>,        Make<CComSingleBarRow>,
        Make<CComAxis>,         Make<CComMultiBarRow>,    Make<CComSingleBarValue>,
        Make<CComModification>, Make<CComFilterSetting>,  Make<CComFindInFileMatchInfo>,
        Make<CComSourceInfo>};
    return classes;
}

// A name that is not found is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value. The call then goes on with id 0, so the first failure in the output is the one
// to read.
HRESULT Put(DispatchObject& object, std::u16string_view name, Variant value) {
    plat::aut::DispId id = 0;
    EXPECT_EQ(object.getIDsOfNames(name, id), S_OK) << Orvik::toUtf8(name);
    return object.invoke(id, kPut, {std::move(value)}, nullptr);
}

// Returns the result code unchecked, for the tests that expect a get to fail.
HRESULT Get(DispatchObject& object, std::u16string_view name, Variant& out) {
    plat::aut::DispId id = 0;
    EXPECT_EQ(object.getIDsOfNames(name, id), S_OK) << Orvik::toUtf8(name);
    return object.invoke(id, kGet, {}, &out);
}

// For gets that must succeed. A failure is reported together with the property's name, and the
// test goes on with whatever the call left in out.
Variant Get(DispatchObject& object, std::u16string_view name) {
    Variant out;
    EXPECT_EQ(Get(object, name, out), S_OK) << Orvik::toUtf8(name);
    return out;
}

// The error a failed call left: "description|source".
std::u16string LastError() {
    // With no record the text is "none", so a missing error shows up as a readable mismatch and
    // not as a null access.
    const auto record = plat::aut::ErrorRecord::Take();
    return record ? record->description + u"|" + record->source : u"none";
}

class ComValueClassesTest : public testing::Test {
protected:
    // Some tests end with a failed call, so the error record is cleared first and cannot reach the
    // next test or the comparison below.
    void TearDown() override {
        plat::aut::ErrorRecord::Clear();
        EXPECT_EQ(DispatchObject::ModuleLockCount(), m_locks) << "every object and record freed";
    }
    // Taken when the fixture is built, before the test body runs. The comparison is therefore
    // relative and still works if something else in the process holds a lock.
    int32_t m_locks = DispatchObject::ModuleLockCount();
};

TEST_F(ComValueClassesTest, EveryScalarPropertyReadsBackWhatWasPut) {
    // Long properties that store a truth value. The walk below knows them only by this set, so a
    // new property of this kind must be added here or it will be expected to read back 5.
    const std::set<std::u16string_view> flags = {u"ShowValues", u"HorizontalXAxis", u"ShowIcon", u"AutoMax",
                                                 u"AutoMin",    u"ShowScalings",    u"MatchCase"};
    for (const auto& make : AllClasses()) {
        const Ref<DispatchObject> object = make();
        const plat::aut::MemberTable& table = object->Table();
        SCOPED_TRACE(Orvik::toUtf8(table.interfaceName));
        for (const plat::aut::MemberInfo& m : table.members) {
            // Only get entries are walked. The matching put is reached through the same name, so a
            // property that can be read but not written fails at its first put.
            if (m.kind != kGet) continue;
            const std::u16string_view name = m.traceName.empty() ? m.name : m.traceName;
            SCOPED_TRACE(Orvik::toUtf8(name));
            const bool flag = flags.count(name) > 0;
            switch (m.result) {
                case ParamType::Long:
                    // Three values are enough to tell the two kinds apart: a plain number gives 5,
                    // -7 and 0 back, a flag gives -1, -1 and 0. Zero comes last to show that a
                    // flag can be turned off again.
                    ASSERT_EQ(Put(*object, name, Variant::I4(5)), S_OK);
                    EXPECT_EQ(Get(*object, name), Variant::I4(flag ? -1 : 5)) << "a flag put of 5 reads -1";
                    ASSERT_EQ(Put(*object, name, Variant::I4(-7)), S_OK);
                    EXPECT_EQ(Get(*object, name), Variant::I4(flag ? -1 : -7)) << "sign-extended and back";
                    ASSERT_EQ(Put(*object, name, Variant::I4(0)), S_OK);
                    EXPECT_EQ(Get(*object, name), Variant::I4(0));
                    break;
                case ParamType::Double:
                    ASSERT_EQ(Put(*object, name, Variant::R8(-1.25)), S_OK);
                    EXPECT_EQ(Get(*object, name), Variant::R8(-1.25));
                    break;
                case ParamType::Bstr:
                    // The second character lies outside the basic plane and takes two UTF-16
                    // units, so the text has three units. A conversion that handled units one by
                    // one or cut the text would change it.
                    ASSERT_EQ(Put(*object, name, Variant::Bstr(u"a\U0001F600")), S_OK);
                    EXPECT_EQ(Get(*object, name), Variant::Bstr(u"a\U0001F600"));
                    break;
                default: {
                    // Arrays and objects have their own tests; here they only reach their accessors.
                    Variant out;
                    // A new object may well refuse this get, as the graph does for its missing
                    // axis. Only "member not found" counts as a failure, because it would mean
                    // that the table names a property nobody answers.
                    EXPECT_NE(Get(*object, name, out), plat::aut::DISP_E_MEMBERNOTFOUND);
                    plat::aut::ErrorRecord::Clear();
                }
            }
        }
    }
}

TEST_F(ComValueClassesTest, LongOverInt64KeepsTheLowBits) {
    auto match = WrapComObject<CComFindMatchInfo>(new vna::FindMatchInfo());
    // The value is 2^32 + 5. Its low 32 bits are 5, and that is what the Long property has to
    // give.
    match->HeldObject()->Line = 0x100000005LL;
    EXPECT_EQ(Get(*match, u"Line"), Variant::I4(5));
    // The 32-bit -2 has to be widened with its sign. Widened without it, the field would hold
    // 4294967294.
    ASSERT_EQ(Put(*match, u"Line", Variant::I4(-2)), S_OK);
    EXPECT_EQ(match->HeldObject()->Line, -2);
    ASSERT_EQ(Put(*match, u"patternindex", Variant::I4(3)), S_OK) << "names in any case";
    EXPECT_EQ(match->HeldObject()->PatternIndex, 3);
}

TEST_F(ComValueClassesTest, GraphAliasesOutliveTheGraphObjectSafely) {
    auto graph = WrapComObject<CComGraphData>(new vna::GraphData());
    Variant out;
    // A new graph has no axis record yet, so there is nothing to alias and the get reports an
    // error.
    EXPECT_EQ(Get(*graph, u"XAxis", out), plat::aut::E_FAIL);
    EXPECT_EQ(LastError(), u"Unknown error - Axis instance create failed|VunaApplication");
    EXPECT_EQ(Get(*graph, u"SingleBarData", out), plat::aut::E_FAIL);
    EXPECT_EQ(LastError(), u"Unknown error - SingleBarRow instance create failed|VunaApplication");
    // The graph is a live object of the wrong class, while the null object further down is no
    // object at all. The two cases carry different error texts.
    EXPECT_EQ(Put(*graph, u"XAxis", Variant::Dispatch(graph.get())), plat::aut::E_FAIL);
    EXPECT_EQ(LastError(), u"Invalid object (not a Axis)|VunaApplication");
    EXPECT_EQ(Put(*graph, u"XAxis", Variant::Dispatch(nullptr)), plat::aut::E_FAIL);
    EXPECT_EQ(LastError(), u"Unknown error - unexpected type not usable for cast|VunaApplication");

    {
        // The wrapper is released at the end of this block, so the label read afterwards can only
        // come from the graph's own record.
        auto axis = WrapComObject<CComAxis>(new vna::Axis());
        axis->HeldObject()->Label = u"time";
        ASSERT_EQ(Put(*graph, u"XAxis", Variant::Dispatch(axis.get())), S_OK);
    }
    Variant alias = Get(*graph, u"XAxis");
    ASSERT_EQ(alias.Type(), plat::aut::VT_DISPATCH);
    EXPECT_EQ(Get(*alias.Object(), u"Label"), Variant::Bstr(u"time"));
    // A put of another axis copies into the same record: the alias sees it.
    {
        auto other = WrapComObject<CComAxis>(new vna::Axis());
        other->HeldObject()->Label = u"other";
        ASSERT_EQ(Put(*graph, u"XAxis", Variant::Dispatch(other.get())), S_OK);
    }
    EXPECT_EQ(Get(*alias.Object(), u"Label"), Variant::Bstr(u"other"));

    // The plain pointer is taken while the graph is still at hand. It stays usable after the reset
    // only because the alias holds on to the graph.
    vna::GraphData* record = graph->HeldObject();
    graph.reset();
    // The sanitizer build reports a use after free here if the alias did not keep its graph.
    ASSERT_EQ(Put(*alias.Object(), u"Min", Variant::R8(1.5)), S_OK);
    // Reading through the graph's record shows that the put reached the graph's axis and not a
    // separate copy inside the alias.
    EXPECT_EQ(record->XAxis->Min, 1.5);
    EXPECT_EQ(Get(*alias.Object(), u"Label"), Variant::Bstr(u"other"));
}

TEST_F(ComValueClassesTest, StringAndNumberListProperties) {
    auto axis = WrapComObject<CComAxis>(new vna::Axis());
    // The number in the middle is dropped without an error, so three elements become the list a,
    // b.
    ASSERT_EQ(Put(*axis, u"RowLabels",
                  Variant::Array(
                      SafeArray::FromVariants({Variant::Bstr(u"a"), Variant::I4(1), Variant::Bstr(u"b")}))),
              S_OK);
    const Variant labels = Get(*axis, u"RowLabels");
    ASSERT_NE(labels.ArrayValue(), nullptr);
    EXPECT_EQ(ReadStringArray(labels.ArrayValue()), (std::vector<std::u16string>{u"a", u"b"}));
    // An array of two dimensions is accepted with S_OK but replaces the earlier labels with
    // nothing. The empty string list then reads as no array, unlike the empty number list below.
    ASSERT_EQ(
        Put(*axis, u"RowLabels", Variant::Array(SafeArray::Create(plat::aut::VT_VARIANT, {{0, 1}, {0, 1}}))),
        S_OK);
    EXPECT_EQ(Get(*axis, u"RowLabels").ArrayValue(), nullptr) << "two dimensions leave the list empty";

    auto row = WrapComObject<CComMultiBarRow>(new vna::MultiBarRow());
    // Elements that are not numbers are skipped: 1, 2.5 and "s" become 1.0 and 2.5.
    ASSERT_EQ(
        Put(*row, u"Values",
            Variant::Array(SafeArray::FromVariants({Variant::I4(1), Variant::R8(2.5), Variant::Bstr(u"s")}))),
        S_OK);
    const Variant values = Get(*row, u"Values");
    ASSERT_NE(values.ArrayValue(), nullptr);
    EXPECT_EQ(values.ArrayValue()->ElementType(), plat::aut::VT_VARIANT);
    EXPECT_EQ(ReadDoubleArray(values.ArrayValue()), (std::vector<double>{1.0, 2.5}));
    ASSERT_EQ(Put(*row, u"Values", Variant::Array(SafeArray::FromVariants({}))), S_OK);
    const Variant none = Get(*row, u"Values");
    ASSERT_NE(none.ArrayValue(), nullptr) << "an empty number list is an empty array";
    EXPECT_EQ(none.ArrayValue()->ElementCount(), 0u);
}

TEST_F(ComValueClassesTest, RowListsCarryCopiesOfTheirObjects) {
    auto graph = WrapComObject<CComGraphData>(new vna::GraphData());
    {
        auto row = WrapComObject<CComXYRow>(new vna::XYRow());
        row->HeldObject()->Name = u"cpu";
        auto point = WrapComObject<CComXYValue>(new vna::XYValue{1.0, 2.0});
        ASSERT_EQ(
            Put(*row, u"Values", Variant::Array(SafeArray::FromVariants({Variant::Dispatch(point.get())}))),
            S_OK);
        // The same row is passed twice on purpose: each element has to become a record of its own.
        ASSERT_EQ(Put(*graph, u"XYGraphData",
                      Variant::Array(SafeArray::FromVariants(
                          {Variant::Dispatch(row.get()), Variant::Dispatch(row.get())}))),
                  S_OK);
        // Renamed after the put, so a list that still referred to the object's record would show
        // the new name.
        row->HeldObject()->Name = u"changed later";
    }
    ASSERT_EQ(graph->HeldObject()->XYGraphData.size(), 2u);
    EXPECT_EQ(graph->HeldObject()->XYGraphData[0].Name, u"cpu") << "copies, not the objects' records";
    EXPECT_EQ(graph->HeldObject()->XYGraphData[1].Values.size(), 1u);

    const Variant rows = Get(*graph, u"XYGraphData");
    ASSERT_NE(rows.ArrayValue(), nullptr);
    ASSERT_EQ(rows.ArrayValue()->ElementCount(), 2u);
    // Borrowed from the array, so rows has to stay alive while first is used.
    DispatchObject* first = rows.ArrayValue()->Elements()[0].Object();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get(*first, u"Name"), Variant::Bstr(u"cpu"));

    // One element of the wrong class makes the whole put fail, and the list must not be left
    // partly filled.
    auto axis = WrapComObject<CComAxis>(new vna::Axis());
    EXPECT_EQ(Put(*graph, u"MultiBarData",
                  Variant::Array(SafeArray::FromVariants({Variant::Dispatch(axis.get())}))),
              plat::aut::E_FAIL);
    EXPECT_EQ(LastError(), u"Invalid object (not a MultiBarRow)|VunaApplication");
    EXPECT_TRUE(graph->HeldObject()->MultiBarData.empty());
}

}  // namespace
}  // namespace vuna
