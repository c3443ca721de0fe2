/*
 * Checks the reference-counted string store and the holder class that uses it. The fixture gives
 * each of its tests a new StoredStringMap, so those tests can name exact ids. The
 * SingleStoredString tests share one static store, so they compare its size with the value at
 * their start.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/SingleStoredString.h"
#include "orvik/StoredStringMap.h"

namespace {

class StoredStringMapTest : public testing::Test {
protected:
    StoredStringMap m_store;
};

TEST_F(StoredStringMapTest, EqualTextsShareOneIdAndCaseMatters) {
    EXPECT_EQ(m_store.intern(u"Folder"), 0u);  // the first text of a store gets id 0
    EXPECT_EQ(m_store.intern(u"folder"), 1u);
    EXPECT_EQ(m_store.intern(u"Folder"), 0u);
    // Null counts as the empty text, so both calls share one id.
    EXPECT_EQ(m_store.intern(nullptr), 2u);
    EXPECT_EQ(m_store.intern(u""), 2u);
    EXPECT_EQ(m_store.size(), 3u);
    EXPECT_EQ(std::u16string(m_store.c_str(0)), u"Folder");
    EXPECT_EQ(std::u16string(m_store.c_str(1)), u"folder");
}

TEST_F(StoredStringMapTest, IdIsReusedOnlyAfterEveryHolderReleasedIt) {
    const std::uint32_t a = m_store.intern(u"a");
    const std::uint32_t b = m_store.intern(u"b");
    const std::uint32_t c = m_store.intern(u"c");
    // Gives "b" a second holder, so the first release below must leave its id taken.
    m_store.intern(u"b");
    m_store.release(b);
    EXPECT_EQ(m_store.intern(u"d"), 3u);  // b still has a holder
    EXPECT_EQ(std::u16string(m_store.c_str(b)), u"b");
    // Released before b, yet b's id is handed out first below: the lower id wins, not the one that
    // was freed earlier.
    m_store.release(c);
    m_store.release(b);
    EXPECT_EQ(std::u16string(m_store.c_str(b)), u"");
    // The smallest free id first, then the next new one.
    EXPECT_EQ(m_store.intern(u"e"), b);
    EXPECT_EQ(m_store.intern(u"f"), c);
    // Ids 0 to 3 now belong to a, e, f and d, so a new one is needed.
    EXPECT_EQ(m_store.intern(u"g"), 4u);
    EXPECT_EQ(m_store.intern(u"b"), 5u);  // a released text is new when it comes back
    // An id that was never given out is ignored by both calls; the size stays at the six texts a,
    // e, f, d, g and b.
    m_store.release(999);
    m_store.addReference(999);
    EXPECT_EQ(m_store.size(), 6u);
    EXPECT_EQ(std::u16string(m_store.c_str(a)), u"a");
}

TEST(SingleStoredString, HoldersShareTheStoredCopy) {
    const std::size_t before = SingleStoredString::m_storedStrings.size();
    {
        SingleStoredString one(u"C:/logs/server");
        // The temporary has its own address and is gone after this line, so equal pointers below
        // can only come from the stored copy.
        SingleStoredString two(std::u16string(u"C:/logs/server").c_str());
        SingleStoredString other(u"C:/LOGS/server");
        EXPECT_EQ(one.c_str(), two.c_str());
        EXPECT_EQ(one.id(), two.id());
        EXPECT_NE(one.id(), other.id());
        EXPECT_EQ(SingleStoredString::m_storedStrings.size(), before + 2);
        {
            SingleStoredString copy(one);
            EXPECT_EQ(copy.c_str(), one.c_str());
        }
        auto* shortLived = new SingleStoredString(u"C:/logs/server");
        delete shortLived;
        EXPECT_EQ(std::u16string(one.c_str()), u"C:/logs/server");
    }
    EXPECT_EQ(SingleStoredString::m_storedStrings.size(), before);
}

TEST(SingleStoredString, AssignmentKeepsOrMovesTheReference) {
    const std::size_t before = SingleStoredString::m_storedStrings.size();
    SingleStoredString a(u"alpha");
    SingleStoredString alsoA(u"alpha");
    const std::uint32_t id = a.id();
    SingleStoredString& self = a;
    a = self;
    a = alsoA;
    EXPECT_EQ(a.id(), id);
    EXPECT_EQ(std::u16string(a.c_str()), u"alpha");

    SingleStoredString b(u"beta");
    b = a;  // beta loses its last holder
    EXPECT_EQ(b.id(), id);
    // Now a, alsoA and b all hold "alpha", which counts as one text.
    EXPECT_EQ(SingleStoredString::m_storedStrings.size(), before + 1);
    SingleStoredString c(u"gamma");
    a = c;
    alsoA = c;
    EXPECT_EQ(std::u16string(b.c_str()), u"alpha");  // b still holds it
}

TEST(SingleStoredString, ThreadsInternAndReleaseTheSameTexts) {
    const std::size_t before = SingleStoredString::m_storedStrings.size();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            const char16_t* names[] = {u"bin", u"etc", u"var", u"log"};
            for (int i = 0; i < 2000; ++i) {
                // Each thread starts at a different offset: at i = 0, thread 0 takes "bin" and
                // thread 1 "etc". With only four texts, counts keep rising and falling under
                // several threads at once.
                SingleStoredString s(names[(i + t) % 4]);
                SingleStoredString copy(s);
                copy = SingleStoredString(names[i % 4]);
                // Changing the copy must not touch the text that s still holds.
                if (std::u16string(s.c_str()) != names[(i + t) % 4]) std::abort();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(SingleStoredString::m_storedStrings.size(), before);
}

}  // namespace
