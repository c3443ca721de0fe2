/*
 * Checks conversion between variant types, then the storage rules of variants and arrays. The
 * conversion tests give changeType a source, a target type and an output variant, and compare both
 * the result code and what the output holds afterwards. The array tests build small arrays with
 * lower bounds other than zero, write and read elements through index lists, and show that writes
 * to a typed array convert the value first. Each test makes its own values, so the tests can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"

namespace plat::aut {
namespace {

// A row of the conversion table: from is converted to the type in to, and hr is the code that must
// come back. Rows that fail leave expected as {}.
struct CoerceCase {
    const char* label;
    Variant from;
    VarType to;
    HRESULT hr;
    Variant expected;  // read only on success
};

TEST(ChangeType, ConvertsThePairsScriptsUse) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and real text follows the
    // same rule. &HFFFFFFFF is taken as a 32-bit pattern and gives -1, while the UI4 of the same
    // bits widens to 4294967295. 9007199254740993 is 2^53 + 1, which a double cannot hold, so that
    // row fails if the text passes through one. A number out of range, NaN included, is an
    // overflow; text that is no number, a null or an object is a type mismatch. Empty converts to
    // 0, but empty text does not.
    const CoerceCase cases[] = {
        {"text", Variant::Bstr(u"5"), VT_I4, S_OK, Variant::I4(5)},
        {"text with blanks", Variant::Bstr(u" 7 "), VT_I4, S_OK, Variant::I4(7)},
        {"hexadecimal text", Variant::Bstr(u"&H1F"), VT_I4, S_OK, Variant::I4(31)},
        {"hexadecimal pattern", Variant::Bstr(u"&HFFFFFFFF"), VT_I4, S_OK, Variant::I4(-1)},
        {"real text", Variant::Bstr(u"2.5"), VT_R8, S_OK, Variant::R8(2.5)},
        {"real text to integer rounds", Variant::Bstr(u"3.5"), VT_I4, S_OK, Variant::I4(4)},
        {"2.5 to even", Variant::R8(2.5), VT_I4, S_OK, Variant::I4(2)},
        {"3.5 to even", Variant::R8(3.5), VT_I4, S_OK, Variant::I4(4)},
        {"-2.5 to even", Variant::R8(-2.5), VT_I4, S_OK, Variant::I4(-2)},
        {"2.6 up", Variant::R8(2.6), VT_I4, S_OK, Variant::I4(3)},
        {"R4 to even", Variant::R4(0.5f), VT_I2, S_OK, Variant::I2(0)},
        {"true as number", Variant::Bool(true), VT_I4, S_OK, Variant::I4(-1)},
        {"false as number", Variant::Bool(false), VT_I4, S_OK, Variant::I4(0)},
        {"true as text", Variant::Bool(true), VT_BSTR, S_OK, Variant::Bstr(u"True")},
        {"false as text", Variant::Bool(false), VT_BSTR, S_OK, Variant::Bstr(u"False")},
        {"text to bool", Variant::Bstr(u" true"), VT_BOOL, S_OK, Variant::Bool(true)},
        {"number text to bool", Variant::Bstr(u"0"), VT_BOOL, S_OK, Variant::Bool(false)},
        {"number to bool", Variant::I4(7), VT_BOOL, S_OK, Variant::Bool(true)},
        {"empty as number", Variant(), VT_I4, S_OK, Variant::I4(0)},
        {"empty as text", Variant(), VT_BSTR, S_OK, Variant::Bstr(u"")},
        {"empty as bool", Variant(), VT_BOOL, S_OK, Variant::Bool(false)},
        {"integer as text", Variant::I4(-42), VT_BSTR, S_OK, Variant::Bstr(u"-42")},
        {"real as text", Variant::R8(2.5), VT_BSTR, S_OK, Variant::Bstr(u"2.5")},
        {"I8 exact from text", Variant::Bstr(u"9007199254740993"), VT_I8, S_OK,
         Variant::I8(9007199254740993)},
        {"I2 widened", Variant::I2(-3), VT_I8, S_OK, Variant::I8(-3)},
        {"UI4 keeps its bits as I8", Variant::UI4(0xFFFFFFFF), VT_I8, S_OK, Variant::I8(0xFFFFFFFF)},
        {"null", Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"null as text", Variant::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {"object", Variant::Dispatch(nullptr), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"I2 overflow", Variant::I4(40000), VT_I2, DISP_E_OVERFLOW, {}},
        {"UI2 below zero", Variant::I4(-1), VT_UI2, DISP_E_OVERFLOW, {}},
        {"I4 overflow from real", Variant::R8(3e9), VT_I4, DISP_E_OVERFLOW, {}},
        {"I8 overflow at 2^63", Variant::R8(9223372036854775808.0), VT_I8, DISP_E_OVERFLOW, {}},
        {"NaN", Variant::R8(std::nan("")), VT_I4, DISP_E_OVERFLOW, {}},
        {"R4 overflow", Variant::R8(1e300), VT_R4, DISP_E_OVERFLOW, {}},
        {"I2 overflow from text", Variant::Bstr(u"40000"), VT_I2, DISP_E_OVERFLOW, {}},
        {"word", Variant::Bstr(u"x"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"empty text", Variant::Bstr(u""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"two points", Variant::Bstr(u"1.2.3"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"C library words", Variant::Bstr(u"inf"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {"C hexadecimal", Variant::Bstr(u"0x10"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"bad hexadecimal", Variant::Bstr(u"&HZ"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"text to bool word", Variant::Bstr(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
    };
    for (const CoerceCase& c : cases) {
        // Adds the row's label to a failure message, since the checks below are the same lines for
        // every row.
        SCOPED_TRACE(c.label);
        // Starts with a value no row expects, so that a write on a failing conversion shows.
        Variant out = Variant::Bstr(u"untouched");
        EXPECT_EQ(changeType(c.from, c.to, out), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_EQ(out, Variant::Bstr(u"untouched")) << "out is written only on success";
        }
    }
}

TEST(ChangeType, VariantTargetAndSameTypeCopy) {
    Variant out;
    // Null fails for VT_I4 and VT_BSTR in the table above, yet a VT_VARIANT target takes it and
    // keeps its type.
    ASSERT_EQ(changeType(Variant::Null(), VT_VARIANT, out), S_OK);
    EXPECT_EQ(out.Type(), VT_NULL);
    // Each dimension is a lower bound and an element count, so {1, 2} covers the indices 1 and 2.
    // The lower bound of 1 must survive the copy below.
    auto array = SafeArray::Create(VT_I4, {{1, 2}});
    ASSERT_EQ(changeType(Variant::Array(std::move(array)), VT_ARRAY | VT_I4, out), S_OK);
    ASSERT_NE(out.ArrayValue(), nullptr);
    EXPECT_EQ(out.ArrayValue()->LowerBound(0), 1);
    // Source and output are the same variable here; an array does not turn into a single number.
    EXPECT_EQ(changeType(out, VT_I4, out), DISP_E_TYPEMISMATCH);
}

TEST(Variant, BstrEndsAtItsFirstZero) {
    // The explicit length keeps the zero and the two letters after it; without it the string would
    // already end at "ab".
    const std::u16string withZero(u"ab\0cd", 5);
    EXPECT_EQ(Variant::Bstr(withZero).Text(), u"ab");
    EXPECT_EQ(MakeBstr(withZero), u"ab");
    EXPECT_TRUE(Variant::Missing().IsMissing());
    // An error variant alone does not count as a missing argument.
    EXPECT_FALSE(Variant::Error(E_FAIL).IsMissing());
}

TEST(SafeArray, BoundsIndicesAndTypedElements) {
    // The upper bound is lower bound + count - 1: 1 + 2 - 1 = 2 and -1 + 3 - 1 = 1, which makes 2
    // x 3 = 6 elements.
    auto grid = SafeArray::Create(VT_VARIANT, {{1, 2}, {-1, 3}});
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Dimensions(), 2u);
    EXPECT_EQ(grid->UpperBound(0), 2);
    EXPECT_EQ(grid->UpperBound(1), 1);
    EXPECT_EQ(grid->ElementCount(), 6u);
    // Both indices are at their upper bounds, which makes this the last of the six elements.
    ASSERT_EQ(grid->PutElement({2, 1}, Variant::Bstr(u"corner")), S_OK);
    Variant out;
    ASSERT_EQ(grid->GetElement({2, 1}, out), S_OK);
    EXPECT_EQ(out.Text(), u"corner");
    EXPECT_EQ(grid->Elements().back().Text(), u"corner") << "the first dimension runs fastest";
    // In order: below and above the first dimension, below and above the second, one index too
    // few, one too many. The first entry spells out the type so that the others take it.
    for (const std::vector<int32_t>& bad :
         {std::vector<int32_t>{0, 0}, {3, 0}, {1, -2}, {1, 2}, {1}, {1, 0, 0}}) {
        EXPECT_EQ(grid->GetElement(bad, out), DISP_E_BADINDEX);
        EXPECT_EQ(grid->PutElement(bad, Variant::I4(1)), DISP_E_BADINDEX);
    }

    auto numbers = SafeArray::Create(VT_I4, {{0, 2}});
    ASSERT_EQ(numbers->PutElement({0}, Variant::Bstr(u" 12 ")), S_OK);
    ASSERT_EQ(numbers->GetElement({0}, out), S_OK);
    EXPECT_EQ(out, Variant::I4(12));
    // Element 1 has not been written before, so the 0 read back is also its starting value.
    EXPECT_EQ(numbers->PutElement({1}, Variant::Bstr(u"x")), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(numbers->GetElement({1}, out), S_OK);
    EXPECT_EQ(out, Variant::I4(0)) << "a failed put leaves the element";

    // Create answers null for an element type or a number of dimensions it does not take: VT_R8,
    // three dimensions, none at all.
    EXPECT_FALSE(SafeArray::Create(VT_R8, {{0, 1}}));
    EXPECT_FALSE(SafeArray::Create(VT_VARIANT, {{0, 1}, {0, 1}, {0, 1}}));
    EXPECT_FALSE(SafeArray::Create(VT_VARIANT, {}));
}

TEST(SafeArray, VariantCopiesAreDeepAndANullArrayIsNone) {
    Variant a = Variant::Array(SafeArray::FromVariants({Variant::I4(1), Variant::Bstr(u"two")}));
    Variant b = a;
    // Writes through the copy; a must still read 1 afterwards, which fails if both variants share
    // one array.
    ASSERT_EQ(b.ArrayValue()->PutElement({0}, Variant::I4(9)), S_OK);
    Variant first;
    ASSERT_EQ(a.ArrayValue()->GetElement({0}, first), S_OK);
    EXPECT_EQ(first, Variant::I4(1));
    EXPECT_FALSE(a == b);

    // The variant keeps its array type without an array behind it, so IsArray alone does not allow
    // ArrayValue to be dereferenced.
    const Variant none = Variant::Array(nullptr);
    EXPECT_TRUE(none.IsArray());
    EXPECT_EQ(none.ArrayValue(), nullptr);
}

}  // namespace
}  // namespace plat::aut
