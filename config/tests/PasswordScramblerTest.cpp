#include "config/PasswordScrambler.h"

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"

namespace {

TEST(PasswordScrambler, StoredFormRoundTrip) {
    EXPECT_TRUE(config::ScramblePassword(u"").empty());
    EXPECT_TRUE(config::UnscramblePassword(u"").empty());
    for (const std::u16string& plain : {std::u16string(u"x"), std::u16string(u"secret"),
                                        std::u16string(u"p\u00e4ss \U0001F511"), std::u16string(700, u'a')}) {
        const std::u16string stored = config::ScramblePassword(plain);
        EXPECT_EQ(stored.size(), plain.size() * 4 + 8);
        for (char16_t c : stored) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
        EXPECT_EQ(config::UnscramblePassword(stored), plain);
        std::u16string lower = stored;
        for (char16_t& c : lower) if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c + 32);
        EXPECT_EQ(config::UnscramblePassword(lower), plain);
    }
    // Scrambling varies; both forms unscramble alike.
    bool differed = false;
    for (int n = 0; n < 20 && !differed; ++n) differed = config::ScramblePassword(u"same") != config::ScramblePassword(u"same");
    EXPECT_TRUE(differed);
}

TEST(PasswordScrambler, DamagedStoredFormsStayInside) {
    for (const char16_t* s : {u"1", u"12", u"123", u"1234", u"12345"}) EXPECT_TRUE(config::UnscramblePassword(s).empty());
    // Odd lengths, garbage digits and a missing terminator never read past the text.
    const std::u16string stored = config::ScramblePassword(u"abcdef");
    for (std::size_t cut = 6; cut < stored.size(); ++cut) (void)config::UnscramblePassword(stored.substr(0, cut));
    (void)config::UnscramblePassword(u"zzzzzzzzzzzzz");
    EXPECT_EQ(config::UnscramblePassword(stored.substr(0, stored.size() - 4)), u"abcde");
}

TEST(PasswordScrambler, PlainTextAccessors) {
    auto a = Ref<AccountSettings>::create();
    a->SetPlainPassword(u"");
    EXPECT_FALSE(a->IsModified());
    a->SetPlainPassword(u"hunter2");
    EXPECT_EQ(a->GetPlainPassword(), u"hunter2");
    EXPECT_EQ(std::u16string(a->GetPassword()).size(), 7u * 4 + 8);
    // The stored form changed, so the object must be saved.
    EXPECT_TRUE(a->IsModified());

    auto b = Ref<AccountSettings>::create();
    EXPECT_TRUE(b->SetPassword(a->GetPassword()));
    EXPECT_EQ(b->GetPlainPassword(), u"hunter2");
    b->SetModified(false);
    EXPECT_FALSE(b->SetPassword(a->GetPassword()));
    EXPECT_FALSE(b->IsModified());

    // Two scramblings of one text compare as different objects.
    auto c = Ref<AccountSettings>::create();
    auto d = Ref<AccountSettings>::create();
    for (int n = 0; n < 20 && c->Compare(d.get()) == 0; ++n) {
        c->SetPlainUser(u"u");
        d->SetPlainUser(u"u");
    }
    EXPECT_NE(c->Compare(d.get()), 0);
}

}  // namespace
