#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/CodePages.h"

using namespace vuna;

namespace {

std::string hexBytes(const std::string& s) {
    std::string out;
    char buf[4];
    for (const unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

std::u16string units(std::initializer_list<char16_t> list) { return std::u16string(list); }

// Mapping files written by the test: a full identity-plus page, short and malformed files.
class CodePagesTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // "Tiny": bytes 0-0x7F as themselves, 0x80 -> U+20AC, 0x81 unmapped, 0x82 -> U+00E9, end.
        std::string tiny = "# Name: Tiny Page\n";
        char line[64];
        for (int b = 0; b < 0x80; ++b) {
            std::snprintf(line, sizeof line, "0x%02X\t0x%04X\t# c\n", b, b);
            tiny += line;
        }
        tiny += "0x80\t0x20AC\t# EURO SIGN\n0x81\t\t# UNDEFINED\n0x82\t0x00E9\n";
        WriteFile(Path("tiny.txt"), tiny);
        WriteFile(Path("untitled.txt"), "no name here\n0x00\t0x0041\n");
        WriteFile(Path("squeezed.txt"), "Name:Western European\n");
        WriteFile(Path("garbage.txt"),
                  std::string("# Name: Garbage\n0x0\n\n0x02 0x0042\n0x03\t0xZZ\n0x04\t0x10041\n") +
                      std::string(5000, 'x') + "\n" + std::string("\xff\xfe\x00\x01", 4) + "\n");
        WriteFile(Path("empty.txt"), "");
        WriteFile(Path("ignored.map"), "# Name: Not a txt\n");
        std::filesystem::create_directory(Path("folder.txt"));
        LoadCodePages(m_dir + "/*.txt");
    }

    CodePageDecoder Select(const char16_t* name) {
        CodePageDecoder d;
        FindCodePage(d, name);
        return d;
    }
};

TEST_F(CodePagesTest, NamesAndDisplayList) {
    // Sorted by character value, "UTF8" first; file titles stand in for missing names.
    const std::vector<std::u16string> expected = {u"UTF8",      u"European", u"Garbage",
                                                  u"Tiny Page", u"empty",    u"untitled"};
    EXPECT_EQ(GetCodePageNames(), expected);
    EXPECT_EQ(GetCodePageDisplayName(-2), u"UTF8");
    EXPECT_EQ(GetCodePageDisplayName(-1), u"Unicode");
    EXPECT_EQ(GetCodePageDisplayName(0), u"UTF8");
    EXPECT_EQ(GetCodePageDisplayName(3), u"Tiny Page");
    EXPECT_EQ(GetCodePageDisplayName(6), u"Unicode");

    CodePageDecoder tiny = Select(u"Tiny Page");
    EXPECT_NE(tiny.Table(), nullptr);
    EXPECT_EQ(tiny.DisplayIndex(), 3u);
    EXPECT_EQ(tiny.GetName(), u"Tiny Page");
    CodePageDecoder wrongCase = Select(u"tiny page");
    EXPECT_EQ(wrongCase.Table(), nullptr) << "names match exactly";
    EXPECT_EQ(wrongCase.GetName(), u"UTF8");
}

TEST_F(CodePagesTest, TableDecodingAndEncoding) {
    CodePageDecoder tiny = Select(u"Tiny Page");
    const std::string bytes("A\x80\x81\x82\x00\xff", 6);
    EXPECT_EQ(decodeCodePage(tiny, bytes.data(), bytes.size()),
              units({u'A', 0x20AC, 0x25A0, 0x00E9, 0x25A0, 0x25A0}))
        << "one unit per byte; unmapped, missing and zero bytes as U+25A0";
    EXPECT_EQ(tiny.Table()->identityPrefix, 0x80u);
    EXPECT_EQ(hexBytes(tiny.Encode(u"A\u20AC\u00E9\u4E00", '?')), "4180823F");
    EXPECT_EQ(hexBytes(tiny.Encode(std::u16string(u"ab\0cd", 5), '?')), "6162") << "ends at a zero";
}

TEST_F(CodePagesTest, MalformedFilesLoadHarmlessly) {
    CodePageDecoder garbage = Select(u"Garbage");
    ASSERT_NE(garbage.Table(), nullptr);
    const CodePageTable& t = *garbage.Table();
    for (int b = 0; b < 256; ++b) {
        if (b == 2 || b == 4) continue;
        EXPECT_EQ(t.forward[static_cast<std::size_t>(b)].code, 0) << "byte " << b;
    }
    EXPECT_EQ(t.forward[2].code, 0x0042) << "any one separator character";
    EXPECT_EQ(t.forward[4].code, 0x0041) << "codes are cut to 16 bits";
    EXPECT_EQ(t.reverseCount, 2u);
    CodePageDecoder untitled = Select(u"untitled");
    ASSERT_NE(untitled.Table(), nullptr);
    EXPECT_EQ(untitled.Table()->forward[0].code, 0x41);
    CodePageDecoder empty = Select(u"empty");
    ASSERT_NE(empty.Table(), nullptr);
    EXPECT_EQ(empty.Table()->reverseCount, 0u);
    EXPECT_EQ(decodeCodePage(empty, "ab", 2), units({0x25A0, 0x25A0}));
}

TEST(CodePagesUtf8, Decoding) {
    LoadCodePages("/nonexistent/*.txt");
    EXPECT_EQ(GetCodePageNames(), std::vector<std::u16string>{u"UTF8"});
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"two-byte form", "\xC3\xA9", u"\u00E9"},
        {"not UTF-8: byte-wise", "\xE9\x41", units({0xE9, 0x41})},
        {"cut sequence at the end: byte-wise", "a\xE2\x82", units({u'a', 0xE2, 0x82})},
        {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80", units({0xD83D, 0xDE00})},
        {"zero as the null character", std::string("a\0b", 3), units({u'a', 0x25A0, u'b'})},
        {"overlong form: byte-wise", "\xC0\xAF", units({0xC0, 0xAF})},
        {"encoded surrogate: byte-wise", "\xED\xA0\x80", units({0xED, 0xA0, 0x80})},
        {"zero in byte-wise text kept", std::string("\xFF\0z", 3), units({0xFF, 0x25A0, u'z'})},
    };
    CodePageDecoder utf8;
    for (const Case& c : cases)
        EXPECT_EQ(decodeCodePage(utf8, c.bytes.data(), c.bytes.size()), c.text) << c.what;
}

TEST(CodePagesUtf8, LongTextIsCutAtACharacter) {
    LoadCodePages("/nonexistent/*.txt");
    CodePageDecoder utf8;
    std::string text(kMaxUtf8DecodeBytes - 1, 'a');
    text += "\xC3\xA9tail";
    const std::u16string decoded = decodeCodePage(utf8, text.data(), text.size());
    EXPECT_EQ(decoded.size(), kMaxUtf8DecodeBytes - 1)
        << "the cut character is left out, not decoded byte-wise";
    EXPECT_EQ(decoded.back(), u'a');
}

TEST(CodePagesUtf8, Encoding) {
    CodePageDecoder utf8;
    EXPECT_EQ(hexBytes(utf8.Encode(u"A\u00E9\u4E00", '?')), "41C3A9E4B880");
    EXPECT_EQ(hexBytes(utf8.Encode(u"\U0001F600", '?')), "F09F9880") << "a pair as one character";
    EXPECT_EQ(hexBytes(utf8.Encode(std::u16string(u"a\0b", 3), '?')), "61");
}

TEST(CodePagesUtf8, NullCharacterFromTheSettings) {
    LoadCodePages("/nonexistent/*.txt", U'\U0001F4A9');
    CodePageDecoder utf8;
    EXPECT_EQ(decodeCodePage(utf8, "\0", 1), units({0xD83D, 0xDCA9}));
    LoadCodePages("/nonexistent/*.txt");
}

// The pages shipped with the program.
TEST(ShippedCodePages, WesternEuropean) {
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    const auto names = GetCodePageNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], u"UTF8");
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
    CodePageDecoder cp1252;
    FindCodePage(cp1252, u"Western European (Windows-1252)");
    ASSERT_NE(cp1252.Table(), nullptr);
    EXPECT_EQ(decodeCodePage(cp1252, "\x80\x81\xE9", 3), units({0x20AC, 0x25A0, 0x00E9}));
    EXPECT_EQ(hexBytes(cp1252.Encode(u"\u20AC\u00E9\u0411", '?')), "80E93F");
    CodePageDecoder cyrillic;
    FindCodePage(cyrillic, u"Cyrillic (Windows-1251)");
    ASSERT_NE(cyrillic.Table(), nullptr);
    EXPECT_EQ(hexBytes(cyrillic.Encode(u"\u0411a", '?')), "C161");
}

}  // namespace
