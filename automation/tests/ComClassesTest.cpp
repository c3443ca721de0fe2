/*
 * Drives the automation objects the way a script does: a name is looked up, the resulting id is
 * invoked with Variants, and the returned HRESULT and Variant are compared with the expected ones.
 * The fixture holds one marshal test object, whose held record is also read directly to see what a
 * call really stored. The stop flag, the error record and the module lock count are shared by the
 * whole process, so the fixture clears the first two after each test and checks that the third is
 * back where it began. The last test needs no fixture and looks at the class registry instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/ComFileWriter.h"
#include "automation/ComMarshalTest.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"
#include "automation/FileWriterImpl.h"
#include "automation/MarshalTestImpl.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorRecord.h"

namespace vuna {
namespace {

using plat::aut::DispatchObject;
using plat::aut::HRESULT;
using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Ref;
using plat::aut::S_OK;
using plat::aut::SafeArray;
using plat::aut::Variant;

// Late binding as a script does it: the name looked up, then the call.
HRESULT Call(plat::aut::DispatchObject& object, std::u16string_view name, uint8_t kind,
             std::vector<Variant> args, Variant* result = nullptr) {
    plat::aut::DispId id = 0;
    const HRESULT hr = object.getIDsOfNames(name, id);
    // A name that cannot be resolved ends here with the lookup's own code, and invoke is not
    // reached with an id of 0.
    if (plat::aut::Failed(hr)) return hr;
    return object.invoke(id, kind, args, result);
}

// Passing both kinds lets one helper read a property and call a function without arguments, as a
// script's plain `x = object.Name` does. It uses EXPECT because the ASSERT macros return without a
// value and so do not compile in a function that returns one; after a failure the caller gets
// whatever the result holds.
Variant Get(plat::aut::DispatchObject& object, std::u16string_view name) {
    Variant result;
    EXPECT_EQ(Call(object, name, kGet | kMethod, {}, &result), S_OK) << Orvik::toUtf8(name);
    return result;
}

// Packs the values as one array argument, so that a list reaches the member as a single Variant.
Variant ArrayOf(std::vector<Variant> values) {
    return Variant::Array(SafeArray::FromVariants(std::move(values)));
}

class ComClassesTest : public testing::Test {
protected:
    // The order matters: the marshal object counts towards the module lock count, so it is
    // released before the comparison. A test that leaves any other object referenced fails here
    // rather than in a later test.
    void TearDown() override {
        m_marshal.reset();
        MacroFlags::Stop() = false;
        plat::aut::ErrorRecord::Clear();
        EXPECT_EQ(plat::aut::DispatchObject::ModuleLockCount(), m_locks);
    }

    // Must stay declared above m_marshal. Members are initialised in declaration order, so the
    // count is taken before the object exists; swapped, it would include that object and the check
    // in TearDown would fail.
    int32_t m_locks = plat::aut::DispatchObject::ModuleLockCount();
    // The cast makes the argument a pointer to the MarshalTest interface instead of the
    // implementation class. Nothing else here keeps the new record, so the wrapper is its only
    // owner.
    Ref<CComMarshalTest> m_marshal =
        WrapComObject<CComMarshalTest>(static_cast<vna::MarshalTest*>(new vna::MarshalTestImpl));
};

// Each row puts a value through one member and reads it back through the same or another one, so
// both directions of the conversion are covered. A flag put as 2 comes back as -1, the number for
// true in automation, and the string "0.25" put into a double comes back as the number 0.25.
TEST_F(ComClassesTest, MarshalTestValuesCrossAsThePartSays) {
    const struct {
        const char* label;
        std::u16string_view put;
        Variant value;
        std::u16string_view get;
        Variant expected;
    } cases[] = {
        {"int64 sign-extended", u"Int64Value", Variant::I4(-5), u"Int64Value", Variant::I4(-5)},
        {"int64 function", u"Int64Value", Variant::I4(-5), u"Int64RetFunction", Variant::I4(-5)},
        {"uint keeps 32 bits", u"UIntValue", Variant::I4(-1), u"UIntRetFunction", Variant::I4(-1)},
        {"flag put of 2", u"BoolValue", Variant::I4(2), u"BoolValue", Variant::I4(-1)},
        {"flag function", u"BoolValue", Variant::I4(5), u"BoolRetFunction", Variant::I4(-1)},
        {"string coerced from number", u"StringValue", Variant::I4(12), u"StringRetFunction",
         Variant::Bstr(u"12")},
        {"double", u"DoubleValue", Variant::Bstr(u"0.25"), u"DoubleRetFunction", Variant::R8(0.25)},
        {"enum", u"IntValue", Variant::I4(9), u"EnumRetFunction", Variant::I4(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // ASSERT, because after a refused put the following get would only compare what an earlier
        // row left behind.
        ASSERT_EQ(Call(*m_marshal, c.put, kPut, {c.value}), S_OK);
        EXPECT_EQ(Get(*m_marshal, c.get), c.expected);
    }
    // The rows share one object, so the -1 put by the uint row is still stored. Its 32 bits are
    // all ones, which reads as 4294967295 without a sign.
    EXPECT_EQ(m_marshal->HeldObject()->getUIntValue(), 4294967295u);
}

// Covers what the list members accept and the element type they hand back. Elements of an
// unsuitable type are left out silently, whereas an argument that is no array is an error.
TEST_F(ComClassesTest, MarshalTestListsAndTheirElementTypes) {
    // Fractions are cut towards zero and the string is skipped, so three elements arrive as two:
    // 1.9 becomes 1 and -1.9 becomes -1.
    ASSERT_EQ(Call(*m_marshal, u"IntValueArray", kPut,
                   {ArrayOf({Variant::R8(1.9), Variant::R8(-1.9), Variant::Bstr(u"x")})}),
              S_OK);
    EXPECT_EQ(m_marshal->HeldObject()->getIntValueArray(), (std::vector<int32_t>{1, -1}));

    ASSERT_EQ(Call(*m_marshal, u"BoolArrayInputFunction", kMethod,
                   {ArrayOf({Variant::I4(1), Variant::I4(0), Variant::I4(1)})}),
              S_OK);
    const Variant flags = Get(*m_marshal, u"BoolValueArray");
    ASSERT_NE(flags.ArrayValue(), nullptr);
    // Flags travel as long integers, not as VT_BOOL.
    EXPECT_EQ(flags.ArrayValue()->ElementType(), plat::aut::VT_I4);
    EXPECT_EQ(ReadFlagArray(flags.ArrayValue()), (std::vector<uint8_t>{1, 0, 1}));

    ASSERT_EQ(Call(*m_marshal, u"StringValueArray", kPut, {ArrayOf({})}), S_OK);
    EXPECT_EQ(Get(*m_marshal, u"StringValueArray").ArrayValue(), nullptr)
        << "an empty string list is no array";
    EXPECT_EQ(Get(*m_marshal, u"StringArrayRetFunction").ArrayValue(), nullptr);

    // Pairs the function that takes a list with the property that returns it, and names the
    // element type the returned array must have.
    const struct {
        std::u16string_view input;
        std::u16string_view get;
        plat::aut::VarType elementType;
    } lists[] = {{u"DoubleArrayInputFunction", u"DoubleValueArray", plat::aut::VT_VARIANT},
                 {u"Int64ArrayInputFunction", u"Int64ValueArray", plat::aut::VT_I8},
                 {u"UIntArrayInputFunction", u"UIntValueArray", plat::aut::VT_I4},
                 {u"StringArrayInputFunction", u"StringValueArray", plat::aut::VT_BSTR}};
    for (const auto& l : lists) {
        SCOPED_TRACE(Orvik::toUtf8(l.get));
        // One number and one string in the same array: a number list keeps only the 3 and the
        // string list only the "s", which is why every row expects exactly one element.
        ASSERT_EQ(Call(*m_marshal, l.input, kMethod, {ArrayOf({Variant::I4(3), Variant::Bstr(u"s")})}), S_OK);
        const Variant got = Get(*m_marshal, l.get);
        ASSERT_NE(got.ArrayValue(), nullptr);
        EXPECT_EQ(got.ArrayValue()->ElementType(), l.elementType);
        EXPECT_EQ(got.ArrayValue()->ElementCount(), 1u);
    }
    // VT_VARIANT says nothing about the contents, so the element itself is examined: the 3 went in
    // as a long and comes out as a double.
    EXPECT_EQ(Get(*m_marshal, u"DoubleValueArray").ArrayValue()->Elements()[0].Type(), plat::aut::VT_R8);
    // A single number is not taken as a list of one.
    EXPECT_EQ(Call(*m_marshal, u"IntValueArray", kPut, {Variant::I4(1)}), plat::aut::DISP_E_TYPEMISMATCH);
}

// Takes a put, a get and methods on two classes, since each has to be refused alike and name its
// own interface in the error record.
TEST_F(ComClassesTest, StoppedMacrosReachNoObject) {
    auto writer = WrapComObject<CComFileWriter>(static_cast<vna::FileWriter*>(new vna::FileWriterImpl));
    MacroFlags::Stop() = true;
    const struct {
        plat::aut::DispatchObject* object;
        std::u16string_view name;
        uint8_t kind;
        std::vector<Variant> args;
        std::u16string_view interfaceName;
    } calls[] = {{m_marshal.get(), u"IntValue", kPut, {Variant::I4(4)}, u"IMarshalTest"},
                 {m_marshal.get(), u"IntRetFunction", kMethod, {}, u"IMarshalTest"},
                 {writer.get(), u"Path", kGet, {}, u"IFileWriter"},
                 {writer.get(), u"WriteLines", kMethod, {Variant::I4(1)}, u"IFileWriter"}};
    for (const auto& c : calls) {
        Variant result = Variant::Bstr(u"unwritten");
        EXPECT_EQ(Call(*c.object, c.name, c.kind, c.args, &result), plat::aut::E_FAIL);
        const auto record = plat::aut::ErrorRecord::Take();
        // ASSERT, as the record is dereferenced in the next lines.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->description, u"Macro execution is stopped!");
        EXPECT_EQ(record->interfaceName, c.interfaceName);
    }
    // The refused put of 4 never reached the record, which still has its initial 0.
    EXPECT_EQ(m_marshal->HeldObject()->getIntValue(), 0);
}

// An argument of the declared type for every parameter.
std::vector<Variant> ArgumentsFor(const plat::aut::MemberInfo& member) {
    std::vector<Variant> args;
    for (const plat::aut::ParamInfo& p : member.params) {
        switch (p.type) {
            case plat::aut::ParamType::Long:
                args.push_back(Variant::I4(1));
                break;
            case plat::aut::ParamType::Double:
                args.push_back(Variant::R8(1.5));
                break;
            case plat::aut::ParamType::Bstr:
                args.push_back(Variant::Bstr(u"b"));
                break;
            case plat::aut::ParamType::VariantArray:
                args.push_back(ArrayOf({Variant::I4(1)}));
                break;
            // Any other parameter type gets an empty Variant, so the argument list stays as long
            // as the parameter list and later arguments keep their position.
            default:
                args.push_back(Variant());
                break;
        }
    }
    return args;
}

// The frame over every member of a class and a value class: refused while stopped with the flag
// left alone, otherwise run with the flag set during the call and put back after it.
TEST_F(ComClassesTest, EveryMemberRunsInsideTheFrame) {
    auto axis = WrapComObject<CComAxis>(new vna::Axis());
    for (DispatchObject* object :
         {static_cast<DispatchObject*>(m_marshal.get()), static_cast<DispatchObject*>(axis.get())}) {
        // Walking the table covers a newly added member without a change here. In return every
        // member has to succeed with the plain arguments from ArgumentsFor, or the S_OK expected
        // below fails.
        for (const plat::aut::MemberInfo& m : object->Table().members) {
            SCOPED_TRACE(Orvik::toUtf8(m.name) + (m.kind == kPut ? " put" : ""));
            for (const bool stopped : {true, false}) {
                MacroFlags::Stop() = stopped;
                // Cleared before each call, so that a flag left set by one member is not blamed on
                // the next.
                MacroFlags::CallInProgress() = false;
                Variant result;
                EXPECT_EQ(object->invoke(m.dispid, m.kind, ArgumentsFor(m), &result),
                          stopped ? plat::aut::E_FAIL : S_OK);
                EXPECT_FALSE(MacroFlags::CallInProgress());
                const auto record = plat::aut::ErrorRecord::Take();
                // An error record belongs to the refused call only; a member that succeeds must
                // leave none.
                EXPECT_EQ(record.has_value(), stopped);
            }
        }
    }
    MacroFlags::Stop() = false;
}

TEST_F(ComClassesTest, FileWriterLateBoundWithItsDefaults) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vuna-comwriter-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const char* savedTmp = std::getenv("tmp");
    // Copied now because setenv may invalidate the pointer from getenv. Afterwards savedTmp only
    // tells whether the variable existed at all.
    const std::string saved = savedTmp ? savedTmp : "";
    setenv("tmp", dir.c_str(), 1);
    {
        // The inner scope releases the writer before the variable is restored and the directory
        // removed.
        auto writer = WrapComObject<CComFileWriter>(static_cast<vna::FileWriter*>(new vna::FileWriterImpl));
        Variant path;
        // Written in lower case on purpose, as name lookup ignores case. Without arguments the
        // file goes to file.txt in the directory that "tmp" names.
        ASSERT_EQ(Call(*writer, u"createfile", kMethod, {}, &path), S_OK);
        EXPECT_EQ(path.Text(), Orvik::fromUtf8((dir / "file.txt").string()));
        EXPECT_EQ(Get(*writer, u"Path"), path);
        ASSERT_EQ(Call(*writer, u"WriteLine", kMethod, {Variant::Bstr(u"\u00e4")}), S_OK);
        // Read while the writer still has the file open, so the line is only there if it was
        // flushed. Binary mode keeps the "\r\n" visible.
        std::ifstream in(dir / "file.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), "\xC3\xA4\r\n") << "Unicode defaults to 0, FlushBuffer to 1";
        ASSERT_EQ(Call(*writer, u"Paused", kPut, {Variant::I4(-1)}), S_OK);
        // The put is accepted, yet the property still reads 0 here.
        EXPECT_EQ(Get(*writer, u"Paused"), Variant::I4(0));
        ASSERT_EQ(Call(*writer, u"Close", kMethod, {}), S_OK);
        EXPECT_FALSE(std::filesystem::exists(dir / "file.txt")) << "erase defaults to 1";
        // A parameter without a default must be given; leaving it out is reported instead of being
        // filled in.
        EXPECT_EQ(Call(*writer, u"WriteLines", kMethod, {}), plat::aut::DISP_E_PARAMNOTOPTIONAL);
    }
    // A variable that did not exist is removed again, which differs from leaving it set to an
    // empty string.
    if (savedTmp)
        setenv("tmp", saved.c_str(), 1);
    else
        unsetenv("tmp");
    std::filesystem::remove_all(dir);
}

// Names and factories are separate: a ProgID may resolve to a CLSID for which no object can be
// created.
TEST(ComRegistration, ProgIdsResolveButOnlyTheirFactoriesCreate) {
    RegisterAutomationClasses();
    const plat::aut::ClassRegistry& registry = plat::aut::ClassRegistry::Instance();
    // The rows cover names with and without the version suffix, which lead to the same CLSID, and
    // one in lower case, as case does not count.
    const struct {
        std::u16string_view progId;
        const plat::aut::Guid& clsid;
    } names[] = {{u"Vuna.Application", kClsidApplication},
                 {u"Vuna.Application.1", kClsidApplication},
                 {u"Vuna.View", kClsidView},
                 {u"Vuna.FileWriter.1", kClsidFileWriter},
                 {u"Vuna.MarshalTest", kClsidMarshalTest},
                 {u"Vuna.ScriptHost.1", kClsidScriptHost},
                 {u"vuna.settings", kClsidSettings}};
    for (const auto& n : names) {
        plat::aut::Guid clsid;
        EXPECT_EQ(registry.CLSIDFromProgID(n.progId, clsid), S_OK);
        EXPECT_EQ(clsid, n.clsid);
    }
    Ref<plat::aut::DispatchObject> object;
    // The view's name resolved in the loop above, yet creating one by its CLSID fails because no
    // factory is registered for it.
    EXPECT_EQ(registry.CreateInstance(kClsidView, object), plat::aut::REGDB_E_CLASSNOTREG);
    plat::aut::Guid clsid;
    // An unknown name fails with a different code from a known class without a factory, so callers
    // can tell the two apart.
    EXPECT_EQ(registry.CLSIDFromProgID(u"Vuna.Graph", clsid), plat::aut::CO_E_CLASSSTRING);
}

}  // namespace
}  // namespace vuna
