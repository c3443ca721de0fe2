/*
 * Tests member calls, reference counting, class creation, the table of running objects and Guid
 * texts with the help of a small class, Sample. Its members are described in kSampleTable; invoke
 * is expected to find the row, then count, default and convert the arguments, so invokeMember
 * reads args without checks. DispatchTest builds a new Sample for each test and compares the
 * module lock count before and after, which turns a leaked reference into a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/ErrorRecord.h"
#include "platform/automation/RunningObjects.h"
#include "platform/automation/SafeArray.h"

namespace plat::aut {
namespace {

constexpr Guid kIidSample{0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// a is required and b falls back to 10, so Add with only 1 gives 11.
constexpr ParamInfo kAddParams[] = {{u"a", ParamType::Long}, {u"b", ParamType::Long, ParamDefault::Of(10)}};
// Defaults on all three parameters let a call leave out the first, the middle or everything.
constexpr ParamInfo kGreetParams[] = {{u"Name", ParamType::Bstr, ParamDefault::Of(u"World")},
                                      {u"Count", ParamType::Long, ParamDefault::Of(2)},
                                      {u"Suffix", ParamType::Bstr, ParamDefault::Of(u"!")}};
constexpr ParamInfo kValueParams[] = {{u"Value", ParamType::Double}};
constexpr ParamInfo kItemsParams[] = {{u"Items", ParamType::VariantArray}};
// LeftOut passes the absence on to the member, where IsMissing reports it, instead of filling in a
// value.
constexpr ParamInfo kOptionParams[] = {{u"Option", ParamType::Variant, ParamDefault::LeftOut()}};

// DISPIDs with gaps, one property with two accessors.
constexpr MemberInfo kSampleMembers[] = {
    {1, u"Add", kMethod, kAddParams, ParamType::Long},
    {5, u"Greet", kMethod, kGreetParams, ParamType::Bstr},
    {9, u"Value", kGet, {}, ParamType::Double},
    {9, u"Value", kPut, kValueParams, ParamType::Void, {}, u"property Value"},
    {12, u"Fail", kMethod, {}, ParamType::Void},
    {20, u"CountItems", kMethod, kItemsParams, ParamType::Long},
    {21, u"HasOption", kMethod, kOptionParams, ParamType::Long},
};
constexpr MemberTable kSampleTable{u"ISample", kIidSample, kSampleMembers};
// Breaks the build if a new row is put out of order. Equal neighbours have to pass, as both Value
// rows carry 9.
static_assert(DispIdsInOrder(kSampleMembers));

class Sample : public DispatchObject {
public:
    // Its address, not its value, marks the class: Sample and Other share a table and both tags
    // hold 0, so only the distinct static objects tell them apart.
    static constexpr char kClassTag = 0;
    Sample() : DispatchObject(kSampleTable, &kClassTag) {}

    double value = 0.0;

protected:
    HRESULT invokeMember(const MemberInfo& member, std::vector<Variant>& args, Variant& result) override {
        switch (member.dispid) {
            case 1:
                // args[1] is present even if the caller gave one argument, because the default has
                // been filled in by then.
                result = Variant::I4(int32_t(args[0].IntValue() + args[1].IntValue()));
                return S_OK;
            case 5: {
                std::u16string text;
                // With the defaults "World", 2 and "!" this gives "WorldWorld!"; a count of zero
                // or less leaves only the suffix.
                for (int64_t i = 0; i < args[1].IntValue(); ++i) text += args[0].Text();
                result = Variant::Bstr(text + args[2].Text());
                return S_OK;
            }
            case 9:
                // Both Value rows share dispid 9, so only the kind separates reading from writing.
                // A put leaves result untouched.
                if (member.kind == kGet)
                    result = Variant::R8(value);
                else
                    value = args[0].RealValue();
                return S_OK;
            case 12:
                // Set before returning, so the caller can find the details behind the bare E_FAIL.
                ErrorRecord::Set({u"It failed", u"Sample", u"ISample", E_FAIL});
                return E_FAIL;
            case 20:
                // ArrayValue is used unchecked, as the VariantArray parameter makes invoke refuse
                // anything else with a type mismatch.
                result = Variant::I4(int32_t(args[0].ArrayValue()->ElementCount()));
                return S_OK;
            case 21:
                result = Variant::I4(args[0].IsMissing() ? 0 : 1);
                return S_OK;
        }
        // Reached only if a row is added to the table without a case here.
        return DISP_E_MEMBERNOTFOUND;
    }
};

class Other : public DispatchObject {
public:
    static constexpr char kClassTag = 0;
    Other() : DispatchObject(kSampleTable, &kClassTag) {}

protected:
    HRESULT invokeMember(const MemberInfo&, std::vector<Variant>&, Variant&) override { return S_OK; }
};

class DispatchTest : public testing::Test {
protected:
    void TearDown() override {
        // The fixture's own reference must go first, or the count would be one too high.
        m_sample.reset();
        EXPECT_EQ(DispatchObject::ModuleLockCount(), m_locksAtStart) << "an object outlived its references";
    }

    // Must stay above m_sample: members are initialized in the order of declaration, and the count
    // has to be read before the Sample exists.
    int32_t m_locksAtStart = DispatchObject::ModuleLockCount();
    Ref<Sample> m_sample{new Sample};
};

TEST_F(DispatchTest, NamesInAnyCaseFindTheirDispid) {
    const struct {
        std::u16string_view name;
        DispId id;
    } names[] = {{u"Add", 1}, {u"add", 1}, {u"GREET", 5}, {u"vAlUe", 9}, {u"countitems", 20}};
    for (const auto& n : names) {
        // Reset for each name, so an id left from the round before cannot pass.
        DispId id = -1;
        EXPECT_EQ(m_sample->getIDsOfNames(n.name, id), S_OK);
        EXPECT_EQ(id, n.id);
    }
    // Preset to a value no member has, to show that a failed lookup leaves id alone. "Ad" shows
    // that the beginning of a name is no match.
    DispId id = 77;
    EXPECT_EQ(m_sample->getIDsOfNames(u"Subtract", id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(m_sample->getIDsOfNames(u"Ad", id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, 77);
}

// Each row is one call with its expected code and, on success, its result. With the middle
// argument left out, "ab" is repeated by the default count 2 and "?" is added, hence "abab?". In
// the rounding row 2.5 becomes 2 before 0 is added.
TEST_F(DispatchTest, ArgumentsAreCountedDefaultedAndCoerced) {
    const Variant missing = Variant::Missing();
    const struct {
        const char* label;
        DispId id;
        std::vector<Variant> args;
        HRESULT hr;
        Variant result;
    } calls[] = {
        {"both given, text coerced", 1, {Variant::I4(1), Variant::Bstr(u" 2 ")}, S_OK, Variant::I4(3)},
        {"trailing long default", 1, {Variant::I4(1)}, S_OK, Variant::I4(11)},
        {"left-out long default", 1, {Variant::I4(1), missing}, S_OK, Variant::I4(11)},
        {"real rounded half to even", 1, {Variant::R8(2.5), Variant::I4(0)}, S_OK, Variant::I4(2)},
        {"required left out", 1, {missing, Variant::I4(1)}, DISP_E_PARAMNOTOPTIONAL, {}},
        {"no arguments", 1, {}, DISP_E_PARAMNOTOPTIONAL, {}},
        {"one too many", 1, {Variant::I4(1), Variant::I4(2), Variant::I4(3)}, DISP_E_BADPARAMCOUNT, {}},
        {"not a number", 1, {Variant::Bstr(u"x")}, DISP_E_TYPEMISMATCH, {}},
        {"all defaults", 5, {}, S_OK, Variant::Bstr(u"WorldWorld!")},
        {"middle left out",
         5,
         {Variant::Bstr(u"ab"), missing, Variant::Bstr(u"?")},
         S_OK,
         Variant::Bstr(u"abab?")},
        {"first left out", 5, {missing, Variant::I4(1)}, S_OK, Variant::Bstr(u"World!")},
        {"number as text", 5, {Variant::I4(7), Variant::I4(1)}, S_OK, Variant::Bstr(u"7!")},
        {"array passed",
         20,
         {Variant::Array(SafeArray::FromVariants({Variant::I4(1), Variant()}))},
         S_OK,
         Variant::I4(2)},
        {"array checked", 20, {Variant::I4(1)}, DISP_E_TYPEMISMATCH, {}},
        {"optional variant left out", 21, {}, S_OK, Variant::I4(0)},
        {"optional variant given", 21, {Variant::Null()}, S_OK, Variant::I4(1)},
        {"gap", 2, {}, DISP_E_MEMBERNOTFOUND, {}},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.label);
        // Preset to a text no call returns, so a successful call that writes nothing is caught.
        Variant result = Variant::Bstr(u"before");
        EXPECT_EQ(m_sample->invoke(c.id, kMethod | kGet, c.args, &result), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(result, c.result);
        }
    }
}

// The put is given a text to show that property values are converted like arguments: "1.5" is
// stored as the double 1.5. A put by reference finds no row, since Value has only kGet and kPut.
TEST_F(DispatchTest, KindPicksTheAccessor) {
    EXPECT_EQ(m_sample->invoke(9, kPut, {Variant::Bstr(u"1.5")}, nullptr), S_OK);
    EXPECT_EQ(m_sample->value, 1.5);
    Variant result;
    EXPECT_EQ(m_sample->invoke(9, kGet, {}, &result), S_OK);
    EXPECT_EQ(result, Variant::R8(1.5));
    EXPECT_EQ(m_sample->invoke(9, kMethod | kGet, {}, &result), S_OK) << "a script's call reaches the get";
    EXPECT_EQ(m_sample->invoke(9, kPut, {}, nullptr), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(m_sample->invoke(9, kPutRef, {Variant::I4(1)}, nullptr), DISP_E_MEMBERNOTFOUND);
    // Add exists, but only as a method, so a put to it counts as a member not found.
    EXPECT_EQ(m_sample->invoke(1, kPut, {Variant::I4(1)}, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, ErrorRecordOfAMemberReachesTheCallerOnce) {
    ErrorRecord::Clear();
    EXPECT_EQ(m_sample->invoke(12, kMethod, {}, nullptr), E_FAIL);
    std::optional<ErrorRecord> record = ErrorRecord::Take();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->description, u"It failed");
    EXPECT_EQ(record->source, u"Sample");
    EXPECT_EQ(record->interfaceName, u"ISample");
    EXPECT_EQ(record->code, E_FAIL);
    EXPECT_FALSE(ErrorRecord::Take()) << "take clears";

    EXPECT_EQ(m_sample->invoke(12, kMethod, {}, nullptr), E_FAIL);
    // The call above left a new record on this thread, so an empty Take on another one shows the
    // separation. join comes before Clear, which keeps the record waiting while the other thread
    // looks.
    std::thread([] { EXPECT_FALSE(ErrorRecord::Take()) << "records are per thread"; }).join();
    ErrorRecord::Clear();
    EXPECT_FALSE(ErrorRecord::Take());
}

TEST_F(DispatchTest, InterfacesCastsAndTheModuleLock) {
    const int32_t withSample = DispatchObject::ModuleLockCount();
    DispatchObject* out = nullptr;
    for (const Guid& iid : {IID_IUnknown, IID_IDispatch, kIidSample}) {
        ASSERT_EQ(m_sample->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, m_sample.get());
        // A successful query hands out a reference of its own; without this Release the count in
        // TearDown would not match.
        out->Release();
    }
    // Starts non-null to show that a refused query clears the pointer.
    out = m_sample.get();
    EXPECT_EQ(m_sample->QueryInterface(Guid{1, 2, 3, {}}, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m_sample->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
    // No error-information interface is answered, though the object's own interface supports it.
    const Guid iidSupportErrorInfo{
        0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    EXPECT_EQ(m_sample->QueryInterface(iidSupportErrorInfo, &out), E_NOINTERFACE);
    EXPECT_EQ(m_sample->InterfaceSupportsErrorInfo(kIidSample), S_OK);
    EXPECT_EQ(m_sample->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    EXPECT_EQ(m_sample->GetTypeInfoCount(), 1u);
    const MemberTable* info = nullptr;
    EXPECT_EQ(m_sample->GetTypeInfo(0, &info), S_OK);
    // Compares addresses: the caller gets the class's own table, not a copy.
    EXPECT_EQ(info, &kSampleTable);
    EXPECT_EQ(m_sample->GetTypeInfo(1, &info), DISP_E_BADINDEX);
    EXPECT_EQ(m_sample->GetTypeInfo(0, nullptr), E_POINTER);

    EXPECT_EQ(DispatchCast<Sample>(m_sample.get()), m_sample.get());
    Ref<Other> other(new Other);
    EXPECT_EQ(DispatchObject::ModuleLockCount(), withSample + 1);
    EXPECT_EQ(DispatchCast<Sample>(other.get()), nullptr) << "same table, other class";
    EXPECT_EQ(DispatchCast<Sample>(nullptr), nullptr);
    {
        // A variant holds its own reference: the object lives while either does.
        Variant held = Variant::Dispatch(other.get());
        // Three references exist after this line. The reset leaves the two in the variants, and
        // the end of the block drops both.
        Variant copy = held;
        other.reset();
        EXPECT_EQ(DispatchObject::ModuleLockCount(), withSample + 1);
    }
    EXPECT_EQ(DispatchObject::ModuleLockCount(), withSample);
}

// Lookup and creation are separate: a class registered as not creatable still resolves by name,
// but CreateInstance refuses it like an unknown CLSID. A ProgID matches in any case and with ".1"
// appended, while ".2" and the bare "Test" are refused.
TEST(ClassRegistry, ProgIdsResolveAndOnlyCreatableClassesAreMade) {
    const int32_t locks = DispatchObject::ModuleLockCount();
    const Guid creatable{0xAAAA0001, 1, 1, {}};
    const Guid hidden{0xAAAA0002, 1, 1, {}};
    ClassRegistry registry;
    registry.Register(u"Test.Made", creatable, true, [](Ref<DispatchObject>& out) {
        out = Ref<DispatchObject>(new Sample);
        return S_OK;
    });
    registry.Register(u"Test.Hidden", hidden, false);

    const struct {
        std::u16string_view progId;
        HRESULT hr;
        Guid clsid;
    } lookups[] = {{u"Test.Made", S_OK, creatable},        {u"test.made.1", S_OK, creatable},
                   {u"Test.Hidden", S_OK, hidden},         {u"Test.Hidden.1", S_OK, hidden},
                   {u"Test.Made.2", CO_E_CLASSSTRING, {}}, {u"Test", CO_E_CLASSSTRING, {}}};
    for (const auto& l : lookups) {
        Guid clsid;
        EXPECT_EQ(registry.CLSIDFromProgID(l.progId, clsid), l.hr);
        if (l.hr == S_OK) {
            EXPECT_EQ(clsid, l.clsid);
        }
    }

    Ref<DispatchObject> object;
    EXPECT_EQ(registry.CreateInstance(hidden, object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(registry.CreateInstance(Guid{9, 9, 9, {}}, object), REGDB_E_CLASSNOTREG);
    // Both refusals must leave object empty.
    EXPECT_FALSE(object);
    ASSERT_EQ(registry.CreateInstance(creatable, object), S_OK);
    EXPECT_NE(DispatchCast<Sample>(object.get()), nullptr);
    // This has to be the last reference: the count returns to its start only if the registry kept
    // none.
    object.reset();
    EXPECT_EQ(DispatchObject::ModuleLockCount(), locks);
}

TEST(RunningObjects, RegisterRevokeAndTellTheListener) {
    const int32_t locks = DispatchObject::ModuleLockCount();
    const Guid clsid{0xBBBB0001, 1, 1, {}};
    RunningObjects table;
    // Collects the notices in order. The null registration and the second revoke must add none,
    // hence exactly two at the end.
    std::vector<std::pair<Guid, bool>> told;
    table.SetListener([&](const Guid& g, bool registered) { told.emplace_back(g, registered); });
    uint32_t cookie = 0;
    {
        // This reference ends with the block, so from then on the table alone keeps the object
        // alive.
        Ref<Sample> sample(new Sample);
        cookie = table.Register(clsid, sample.get());
        EXPECT_NE(cookie, 0u);
    }
    EXPECT_EQ(DispatchObject::ModuleLockCount(), locks + 1) << "the table holds a reference";
    EXPECT_NE(table.Get(clsid).get(), nullptr);
    EXPECT_EQ(table.Register(clsid, nullptr), 0u);
    EXPECT_TRUE(table.Revoke(cookie));
    EXPECT_FALSE(table.Revoke(cookie));
    EXPECT_FALSE(table.Get(clsid));
    EXPECT_EQ(DispatchObject::ModuleLockCount(), locks);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].first == clsid && told[0].second);
    EXPECT_TRUE(told[1].first == clsid && !told[1].second);
}

// Text is written in upper case with braces, but read in either case and with or without them. The
// last two groups come from the eight-byte array: its first two bytes form the fourth group, the
// other six the fifth.
TEST(Guid, TextRoundTrip) {
    const Guid g{0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
    EXPECT_EQ(g.ToString(), u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    EXPECT_EQ(Guid::Parse(u"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), g);
    EXPECT_EQ(Guid::Parse(u"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), g);
    // The last group is one digit short here; in the next check a plus replaces the first hyphen.
    EXPECT_FALSE(Guid::Parse(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}"));
    EXPECT_FALSE(Guid::Parse(u"{0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}"));
}

}  // namespace
}  // namespace plat::aut
