#include "orvik/LastError.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

std::u16string textOf(const LastError& e) { return e.text; }

TEST(LastError, TextIsCutToItsLimitAndAlwaysTerminated) {
    const std::u16string pair = u"\U0001F600";  // two UTF-16 units
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string want;
    };
    const Case cases[] = {
        {"short", u"Target file open failed!", u"Target file open failed!"},
        {"2000 units", std::u16string(2000, u'x'), std::u16string(1022, u'x')},
        {"exactly the limit", std::u16string(1022, u'y'), std::u16string(1022, u'y')},
        {"pair across the cut", std::u16string(1021, u'z') + pair + u"tail", std::u16string(1021, u'z')},
        {"pair before the cut", std::u16string(1020, u'z') + pair + u"tail",
         std::u16string(1020, u'z') + pair},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLastError(87, c.text.c_str());
        EXPECT_EQ(getLastError().code, 87);
        EXPECT_EQ(textOf(getLastError()), c.want);
    }
    setLastError(5, nullptr);
    EXPECT_EQ(getLastError().code, 5);
    EXPECT_EQ(textOf(getLastError()), u"");
    setLastError(5, u"Write to file failed!");
    clearLastError();
    EXPECT_EQ(getLastError().code, 0);
    EXPECT_EQ(textOf(getLastError()), u"");
}

TEST(LastError, EachThreadSeesOnlyItsOwnRecord) {
    setLastError(32, u"main thread");
    int otherCodeBefore = -1;
    std::u16string otherTextBefore = u"unset";
    std::thread([&] {
        otherCodeBefore = getLastError().code;
        otherTextBefore = getLastError().text;
        setLastError(2, u"other thread");
    }).join();
    EXPECT_EQ(otherCodeBefore, 0);
    EXPECT_EQ(otherTextBefore, u"");
    EXPECT_EQ(getLastError().code, 32);
    EXPECT_EQ(textOf(getLastError()), u"main thread");
}

}  // namespace
