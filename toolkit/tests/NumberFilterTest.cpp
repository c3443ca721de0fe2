/*
 * Drives a real CListEdit and an editable CListCombo with typed keys and checks which characters
 * the number flags let through, how the sign toggle rewrites the text and where the caret ends.
 * One table of cases runs through both controls: create with flags and text, set the selection,
 * type, then read text and caret back with window messages. The sign arithmetic at the edges of 64
 * bits is checked on ToggleNumberSign directly, without a window.
 */
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "platform/core/ControlMessages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Styles.h"
#include "toolkit/ListCombo.h"
#include "toolkit/ListEdit.h"
#include "toolkit/NumberFilter.h"

namespace vuna::test {
namespace {

// text, typed and want are views, not copies, so a row may only point at storage that outlives the
// table, as string literals do.
struct FilterCase {
    const char* name;
    uint32_t flags;
    std::u16string_view text;
    // The selection before typing.
    uint32_t start;
    uint32_t end;
    std::u16string_view typed;
    std::u16string_view want;
    // The caret after typing; -1 where it does not matter.
    int32_t wantCaret;
};

constexpr uint32_t kWhole = kEditWholeNumbers;
constexpr uint32_t kDecimal = kEditDecimals;
constexpr uint32_t kSign = kEditSignToggle;
constexpr uint32_t kCompare = kEditComparisons;

// Typed characters are judged one at a time against the text so far: ".5." on "1" gives "1.", then
// "1.5", and the second point is refused. A toggled decimal is written anew with six places, so
// "12.5" becomes "-12.500000", and the caret moves by one for the sign, from 4 to 5.
const FilterCase kCases[] = {
    {"no number flags take anything", 0, u"", 0, 0, u"a.-<", u"a.-<", -1},
    {"whole numbers refuse a letter", kWhole, u"12", 2, 2, u"a", u"12", -1},
    {"whole numbers refuse a point", kWhole, u"12", 2, 2, u".", u"12", -1},
    {"decimals take one point", kDecimal, u"1", 1, 1, u".5.", u"1.5", -1},
    {"a typed digit replaces the selection", kDecimal, u"1.5", 0, 3, u"7", u"7", 1},
    {"backspace always reaches the edit", kWhole, u"12", 2, 2, u"\b", u"1", -1},
    {"minus toggles a decimal to negative", kDecimal | kSign, u"12.5", 4, 4, u"-", u"-12.500000", 5},
    {"and back to positive", kDecimal | kSign, u"-12.500000", 5, 5, u"-", u"12.500000", 4},
    {"an empty decimal field turns negative zero", kDecimal | kSign, u"", 0, 0, u"-", u"-0.000000", 1},
    {"whole numbers do not wrap at 32 bits", kWhole | kSign, u"4294967296", 10, 10, u"-", u"-4294967296", 11},
    {"comparisons in front of a number", kWhole | kCompare, u"", 0, 0, u"<=5", u"<=5", 3},
    {"greater or equal", kWhole | kCompare, u"", 0, 0, u">=10", u">=10", 4},
    {"equal before greater is no comparison", kWhole | kCompare, u"", 0, 0, u"=>", u"=", -1},
    {"no comparison after the digits", kWhole | kCompare, u"5", 1, 1, u"<", u"5", -1},
    {"no second less", kWhole | kCompare, u"<", 1, 1, u"<", u"<", -1},
    {"no comparison characters without their flag", kWhole, u"", 0, 0, u"<", u"", -1},
    {"a minus in front of the digits", kWhole, u"5", 0, 0, u"-", u"-5", 1},
    {"no minus after the digits", kWhole, u"5", 1, 1, u"-", u"5", -1},
    {"the sign changes behind a comparison", kWhole | kSign | kCompare, u"<=5", 3, 3, u"-", u"<=-5", 4},
    {"and back", kWhole | kSign | kCompare, u"<=-5", 4, 4, u"-", u"<=5", 3},
};

class NumberFilterTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        // An ASSERT that fails in SetUp makes gtest skip the test body, so no case runs without a
        // parent.
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 180}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    }

    WindowRecorder parent;
};

TEST_F(NumberFilterTest, TypingIntoTheEditAndTheEditableComboBox) {
    const plat::Rect cell{10, 10, 150, 30};
    for (const char* kind : {"edit", "combo"}) {
        for (const FilterCase& c : kCases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            CListEdit edit;
            CListCombo combo;
            QLineEdit* line = nullptr;
            plat::Hwnd hwnd;
            // The std::string makes this compare characters; two plain char pointers would compare
            // addresses.
            if (kind == std::string("edit")) {
                ASSERT_TRUE(edit.Create(parent.GetHwnd(), 0, 0, cell, c.flags, c.text, 0));
                hwnd = edit.GetHwnd();
                plat::SendMessage(hwnd, plat::EM_SETSEL, c.start, plat::LParam(c.end));
                line = WidgetIn<QLineEdit>(hwnd);
            } else {
                ASSERT_TRUE(combo.Create(parent.GetHwnd(), 0, 0, cell, c.flags | kComboEditable, c.text,
                                         {u"1", u"2"}));
                hwnd = combo.GetHwnd();
                // CB_SETEDITSEL takes both ends as 16-bit halves of lParam, where EM_SETSEL has
                // the start in wParam and the end in lParam.
                plat::SendMessage(hwnd, plat::CB_SETEDITSEL, 0,
                                  plat::MakeLParam(int32_t(c.start), int32_t(c.end)));
                line = WidgetIn<QComboBox>(hwnd)->lineEdit();
            }
            ASSERT_NE(line, nullptr);
            TypeText(line, c.typed);
            EXPECT_EQ(plat::GetWindowText(hwnd), c.want);
            // Where a case names a caret, start and end must both equal it: no selection may be
            // left after typing.
            if (c.wantCaret >= 0) {
                uint32_t start = 0;
                uint32_t end = 0;
                plat::SendMessage(hwnd, kind == std::string("edit") ? plat::EM_GETSEL : plat::CB_GETEDITSEL,
                                  plat::PackPointer<plat::WParam>(&start), plat::PackPointer(&end));
                EXPECT_EQ(start, uint32_t(c.wantCaret));
                EXPECT_EQ(end, uint32_t(c.wantCaret));
            }
        }
    }
}

TEST(NumberSign, TheLargestNumbersSaturateInsteadOfOverflowing) {
    bool negative = false;
    // The flag reports the sign of the number passed in, not of the result. The lowest 64-bit
    // value has no positive twin, as 9223372036854775808 does not fit, so the result stops one
    // short of it.
    EXPECT_EQ(ToggleNumberSign(kWhole, u"-9223372036854775808", &negative), u"9223372036854775807");
    EXPECT_TRUE(negative);
    // Twenty nines are read as the largest 64-bit value, and that is what gets its sign changed.
    EXPECT_EQ(ToggleNumberSign(kWhole, u"99999999999999999999", &negative), u"-9223372036854775807");
    EXPECT_FALSE(negative);
    // What cannot be read as a number counts as 0.
    EXPECT_EQ(ToggleNumberSign(kWhole, u"abc", &negative), u"0");
    // The exponent is read, so 1e3 is 1000 before it turns negative.
    EXPECT_EQ(ToggleNumberSign(kDecimal, u"1e3", &negative), u"-1000.000000");
}

}  // namespace
}  // namespace vuna::test
