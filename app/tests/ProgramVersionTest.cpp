#include <gtest/gtest.h>

#include "app/ProgramVersion.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

TEST(ProgramVersion, TextsNumbersAndTheirForm) {
    struct Case {
        std::u16string text;
        uint32_t number;
    };
    const Case cases[] = {
        {u"1.2.2270", 16910558},
        {u"1.0.895", 16778111},
        {u"1.2.0", 16908288},
        {u"255.255.65535", 0xFFFFFFFF},
        {u"1.2", 0},
        {u"1.2.3.4", 0},
        {u"1..3", 0},
        {u"256.0.0", 0},
        {u"1.2.65536", 0},
        {u"1.2.x", 0},
        {u"", 0},
        {u"1.2.3 ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionNumber(c.text), c.number) << Orvik::toUtf8(c.text);

    EXPECT_EQ(FormatVersion(16910558), u"1.02.2270");
    EXPECT_EQ(FormatVersion(0x0A0B000C), u"10.11.0012");
    // The running program is newer than every release whose configurations get the update note.
    EXPECT_GT(ProgramVersionNumber(), 16910558u);
    EXPECT_EQ(VersionNumber(GetProgramFileVersion()), ProgramVersionNumber());
}

}  // namespace
}  // namespace vuna
