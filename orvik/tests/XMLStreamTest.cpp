/*
 * Checks the exact bytes XMLStream produces for elements, attributes, text and indentation, and
 * where they end up. A case is a writer function that gets an open stream; render() runs it
 * against memory output and returns the bytes, while the file tests run it on a named file and
 * read that back. A start tag stays pending until text, a child or an end follows, which lets
 * attributes streamed after xst() still go into it.
 */
#include "orvik/XMLStream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "orvik/FreeAccessFile.h"

namespace {

using xmltest::readFile;
using xmltest::render;
using xmltest::TempFolder;

// Neither opens nor closes the stream, so the same calls serve a file, memory and a stream that
// failed to open.
void workedExample(XMLStream& s) {
    s << xst(u"Root") << xpv(u"Type", u"6");
    s << xst(u"Name") << u"a&b" << xet();
    s << xst(u"Empty") << xet();
    s << xet();
}

// Each element below the root starts on a new line with one tab per level, text stays on the line
// of its tags, an element without content collapses into one tag, and nothing follows the last
// tag.
const char kWorkedExample[] = "<Root Type=\"6\">\r\n\t<Name>a&amp;b</Name>\r\n\t<Empty/>\r\n</Root>";

TEST(XMLStream, WorkedExampleToAFileAndToMemory) {
    TempFolder dir;
    {
        XMLStream stream;
        ASSERT_TRUE(stream.open(dir.wpath("out.xml").c_str()));
        workedExample(stream);
        // Closing completes the output before the file is read back.
        stream.close();
    }
    EXPECT_EQ(readFile(dir.path("out.xml")), kWorkedExample);
    EXPECT_EQ(render(workedExample), kWorkedExample);
}

// The indentation is process-wide; every test that changes it puts it back.
class XMLStreamIndent : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so later tests still find tabs.
    void TearDown() override { XMLStream::setUseTabs(true); }
};

TEST_F(XMLStreamIndent, OneTabOrFourBlanksPerLevel) {
    // C holds only text, so its end tag follows directly; B and A hold an element, so theirs go on
    // lines of their own at their own depth.
    const auto deep = [](XMLStream& s) {
        s << xst(u"A") << xst(u"B") << xst(u"C") << u"t" << xet() << xet() << xet();
    };
    EXPECT_EQ(render(deep), "<A>\r\n\t<B>\r\n\t\t<C>t</C>\r\n\t</B>\r\n</A>");
    XMLStream::setUseTabs(false);
    EXPECT_EQ(render(deep), "<A>\r\n    <B>\r\n        <C>t</C>\r\n    </B>\r\n</A>");
}

TEST(XMLStream, TextAndAttributeValuesAreEscapedAndEncoded) {
    // A lone CR or a vertical tab becomes CR LF, while an existing CR LF is kept as one break: CR
    // CR LF gives two breaks, not three. Characters beyond the 16-bit range arrive as surrogate
    // pairs and leave as one four-byte sequence; half a pair becomes U+FFFD.
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {u"one\r\ntwo", "one\r\ntwo"},
        {u"one\ntwo\n", "one\ntwo\n"},  // a lone LF stays a lone LF
        {u"one\rtwo\vthree", "one\r\ntwo\r\nthree"},
        {u"\r\r\n", "\r\n\r\n"},
        {u"tab\there\x01", "tab\there\x01"},
        {u"\u00e9", "\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"x\U0001F600y", "x\xF0\x9F\x98\x80y"},
        {u"\u00e9\U0001F600\u20ac&", "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC&amp;"},
        {std::u16string(1, char16_t(0xD800)) + u"a",
         "\xEF\xBF\xBD"
         "a"},  // a lone surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.text));
        EXPECT_EQ(render([&](XMLStream& s) { s << xst(u"T") << c.text.c_str() << xet(); }),
                  "<T>" + c.bytes + "</T>");
        // The same text as an attribute value must give the same bytes as it does between tags.
        EXPECT_EQ(render([&](XMLStream& s) { s << xst(u"T") << xpv(u"v", c.text) << xet(); }),
                  "<T v=\"" + c.bytes + "\"/>");
    }
}

TEST(XMLStream, ElementShapes) {
    using Writer = void (*)(XMLStream&);
    // Only nonempty text or a child completes a pending start tag, so empty text, null text and a
    // line break request leave the short form intact. An attribute that comes after text waits for
    // the next start tag. Closing the stream completes a pending tag but adds no end tag.
    const struct {
        const char* what;
        Writer write;
        const char* bytes;
    } cases[] = {
        {"empty element", [](XMLStream& s) { s << xst(u"A") << xet(); }, "<A/>"},
        {"empty text keeps the tag pending", [](XMLStream& s) { s << xst(u"A") << u"" << xet(); }, "<A/>"},
        {"null text", [](XMLStream& s) { s << xst(u"A") << static_cast<const char16_t*>(nullptr) << xet(); },
         "<A/>"},
        {"attribute without name and value is ignored",
         [](XMLStream& s) { s << xst(u"A") << xpv(u"", u"") << xet(); }, "<A/>"},
        {"attribute with empty value", [](XMLStream& s) { s << xst(u"A") << xpv(u"n", u"") << xet(); },
         "<A n=\"\"/>"},
        {"attributes in order",
         [](XMLStream& s) { s << xst(u"A") << xpv(u"x", u"1") << xpv(u"y", u"2") << u"t" << xet(); },
         "<A x=\"1\" y=\"2\">t</A>"},
        {"late attribute goes into the next start tag",
         [](XMLStream& s) { s << xst(u"A") << u"t" << xpv(u"late", u"1") << xst(u"B") << xet() << xet(); },
         "<A>t\r\n\t<B late=\"1\"/>\r\n</A>"},
        {"extra end writes nothing", [](XMLStream& s) { s << xet() << xst(u"A") << xet() << xet(); }, "<A/>"},
        {"leaf end tag follows its text",
         [](XMLStream& s) { s << xst(u"A") << xst(u"B") << u"t" << xet() << xet(); },
         "<A>\r\n\t<B>t</B>\r\n</A>"},
        {"nltag", [](XMLStream& s) { s << xst(u"A") << u"t" << nltag() << xet(); }, "<A>t\r\n</A>"},
        {"nltag on an empty element keeps it empty", [](XMLStream& s) { s << xst(u"A") << nltag() << xet(); },
         "<A/>"},
        {"nltag without element", [](XMLStream& s) { s << nltag() << xst(u"A") << xet(); }, "<A/>"},
        {"closing tag on its own line",
         [](XMLStream& s) { s << xst(u"A") << xst(u"B", true) << u"t" << xet() << xet(); },
         "<A>\r\n\t<B>t\r\n\t</B>\r\n</A>"},
        {"numbers", [](XMLStream& s) { s << xst(u"A") << 4294967295u << xet(); }, "<A>4294967295</A>"},
        {"second root on a new line", [](XMLStream& s) { s << xst(u"A") << xet() << xst(u"B") << xet(); },
         "<A/>\r\n<B/>"},
        {"close finishes a pending tag", [](XMLStream& s) { s << xst(u"A") << xpv(u"x", u"1"); },
         "<A x=\"1\">"},
        {"names are UTF-8", [](XMLStream& s) { s << xst(u"\u00c4") << xet(); }, "<\xC3\x84/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render(c.write), c.bytes);
    }
}

TEST(XMLStream, OutputLongerThanTheBufferArrivesWhole) {
    TempFolder dir;
    std::string expected = "<List>";
    // The 3000 items come to about 68,000 bytes. Numbers of one to four digits and a two-byte
    // character vary the item length, so buffer limits fall at different places within items.
    for (int i = 0; i < 3000; ++i) expected += "\r\n\t<Item>v" + std::to_string(i) + "\xC3\xA9</Item>";
    expected += "\r\n</List>";
    const auto write = [](XMLStream& s) {
        s << xst(u"List");
        for (int i = 0; i < 3000; ++i) {
            std::u16string text = u"v";
            text += Orvik::fromUtf8(std::to_string(i));
            text += u"\u00e9";
            s << xst(u"Item") << text.c_str() << xet();
        }
        s << xet();
    };
    EXPECT_EQ(render(write), expected);
    {
        XMLStream stream;
        ASSERT_TRUE(stream.open(dir.wpath("long.xml").c_str()));
        write(stream);
    }  // the destructor closes
    EXPECT_EQ(readFile(dir.path("long.xml")), expected);
}

TEST(XMLStream, AStreamThatCouldNotOpenAcceptsAndDropsEverything) {
    TempFolder dir;
    XMLStream stream;
    // The folder "missing" is never created, so the file cannot be made.
    EXPECT_FALSE(stream.open(dir.wpath("missing/out.xml").c_str()));
    workedExample(stream);
    FreeAccessFile target;
    stream.close(&target);
    // Nothing was kept for the target: it has no data at all, not even an empty document.
    EXPECT_EQ(target.getDataPointer(), nullptr);
}

TEST(XMLStream, CloseAppendsMemoryOutputToATargetFile) {
    TempFolder dir;
    FreeAccessFile target;
    ASSERT_TRUE(target.create(dir.wpath("out.xml").c_str()));
    // Gives the target four bytes of content, so the result shows that the output goes behind them
    // and not over them.
    target.writeAtOffset(0, 4, "pre:");
    XMLStream stream;
    ASSERT_TRUE(stream.open(nullptr));
    workedExample(stream);
    stream.close(&target);
    // Closing the stream leaves the target open, so the test closes it before reading the file.
    target.close();
    EXPECT_EQ(readFile(dir.path("out.xml")), std::string("pre:") + kWorkedExample);
}

}  // namespace
