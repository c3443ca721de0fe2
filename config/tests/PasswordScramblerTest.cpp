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
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c + 32);
        EXPECT_EQ(config::UnscramblePassword(lower), plain);
    }
    // Scrambling varies; both forms unscramble alike.
    bool differed = false;
    for (int n = 0; n < 20 && !differed; ++n)
        differed = config::ScramblePassword(u"same") != config::ScramblePassword(u"same");
    EXPECT_TRUE(differed);
}

TEST(PasswordScrambler, DamagedStoredFormsStayInside) {
    for (const char16_t* s : {u"1", u"12", u"123", u"1234", u"12345"})
        EXPECT_TRUE(config::UnscramblePassword(s).empty());
    // Odd lengths, garbage digits and a missing terminator never read past the text.
    const std::u16string stored = config::ScramblePassword(u"abcdef");
    for (std::size_t cut = 6; cut < stored.size(); ++cut)
        (void)config::UnscramblePassword(stored.substr(0, cut));
    (void)config::UnscramblePassword(u"zzzzzzzzzzzzz");
    EXPECT_EQ(config::UnscramblePassword(stored.substr(0, stored.size() - 4)), u"abcde");
}

// The generator values pin the four variants; variant 0 yields the state shifted right by 16
// with bit 15 cleared, the higher bits kept. Only the low byte feeds the keystream, so the
// stored form of an earlier version still reads back.
TEST(PasswordScrambler, KeystreamGeneratorValues) {
    struct Case {
        unsigned variant;
        std::uint8_t seed;
        std::uint64_t values[3];
    };
    const Case cases[] = {
        {0, 0x00, {0x26, 0x7E1E27, 0x19BD8FE52F6}},
        {0, 0xA7, {0x247, 0x77301CF, 0x18537B90588A}},
        {1, 0xA7, {0xB17BC50BECED77AA, 0x30657FC08974E031, 0xCAD744BA24B038EC}},
        {2, 0xA7, {0x2AE85D5954, 0x63C90F2CBEED0FD, 0xDD850F49790A41F2}},
        {3, 0xA7, {0x4D0085DA, 0x7A3BF6D149B71, 0x9533D322A72DE1C}},
    };
    for (const Case& c : cases) {
        config::KeystreamGenerator gen(c.variant, c.seed);
        for (std::uint64_t want : c.values) EXPECT_EQ(gen.next(), want) << "variant " << c.variant;
    }
    config::KeystreamGenerator outside(4, 0xA7);
    EXPECT_EQ(outside.next(), 0u);
    EXPECT_EQ(outside.next(), 0u);

    EXPECT_EQ(config::UnscramblePassword(u"5CA7AE12CB86ED80"), u"ab");  // variant 0, seed 0xA7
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
