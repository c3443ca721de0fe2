/*
 * Checks a table of texts keyed by number that outlives a single test. A text comes back as it was
 * registered, an unknown id reads as an empty text, and a second registration replaces the first.
 * The threaded test registers and reads at the same time, in an id range of its own.
 */
#include "platform/windows/StringTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace plat {
namespace {

TEST(StringTable, TextsComeBackByIdAndUnknownIdsGiveNothing) {
    RegisterString(61000, u"Opening files");
    RegisterString(61001, u"Öffnen \"mit\" Umlaut\nzweite Zeile");
    RegisterString(0, u"id zero is an id");
    struct Case {
        uint32_t id;
        std::u16string want;
    };
    const Case cases[] = {
        {61000, u"Opening files"}, {61001, u"Öffnen \"mit\" Umlaut\nzweite Zeile"},
        {0, u"id zero is an id"},  {61002, u""},
        {0xFFFFFFFFu, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadString(c.id), c.want) << c.id;
    }
    RegisterString(61000, u"Closing files");
    EXPECT_EQ(LoadString(61000), u"Closing files") << "registering again replaces";
}

// Tool tips read texts on the user-interface thread while start-up code may still register them.
TEST(StringTable, RegisteringAndReadingFromSeveralThreads) {
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (uint32_t i = 0; i < 200; ++i) {
                const uint32_t id = 62000 + t * 1000 + i;
                // Thread and index decide the text, so it can be predicted: t = 1 and i = 199 give
                // id 63199 and 199 % 7 + 1 = 4 letters b.
                RegisterString(id, std::u16string(size_t(i % 7 + 1), char16_t(u'a' + t)));
                EXPECT_EQ(LoadString(id).size(), size_t(i % 7 + 1));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(LoadString(63199), u"bbbb") << "thread 1, text 199";
}

}  // namespace
}  // namespace plat
