#include "orvik/MicroXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace {

using xmltest::parseEvents;
using xmltest::TempFolder;
using xmltest::writeFile;
using Events = std::vector<std::string>;

// Small windows make every construct cross refills; the result must not depend on the window.
const std::size_t kWindows[] = {32768, 16, 17, 23, 64};

class MicroXmlTest : public ::testing::Test {
protected:
    xmltest::ParseResult parse(const std::string& data, std::size_t window) {
        writeFile(m_dir.path("in.xml"), data);
        return parseEvents(m_dir.wpath("in.xml"), window);
    }
    // Parses with every window and expects the same outcome from each.
    void expectEvents(const std::string& data, bool ok, const Events& events) {
        for (std::size_t window : kWindows) {
            SCOPED_TRACE(window);
            const auto result = parse(data, window);
            EXPECT_EQ(result.ok, ok);
            EXPECT_EQ(result.events, events);
        }
    }

    TempFolder m_dir;
};

TEST_F(MicroXmlTest, Syntax) {
    const struct {
        const char* what;
        std::string data;
        bool ok;
        Events events;
    } cases[] = {
        {"plain", "<a x=\"1\">t</a>", true, {"+a x=1", "-a[t]"}},
        {"declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a x=\"1\">t</a>",
         true,
         {"+a x=1", "-a[t]"}},
        {"byte-order mark and declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><a x=\"1\">t</a>",
         true,
         {"+a x=1", "-a[t]"}},
        {"self-closing", "<a><b y=\"2\"/></a>", true, {"+a", "+b y=2", "-b", "-a"}},
        {"child discards the text before it", "<a>pre<b>x</b>post</a>", true, {"+a", "+b", "-b[x]", "-a"}},
        {"self-closing child discards it too", "<a>pre<b/>post</a>", true, {"+a", "+b", "-b", "-a"}},
        {"entities", "<a>a&amp;b&lt;c&gt;d&quot;e&apos;f</a>", true, {"+a", "-a[a&b<c>d\"e'f]"}},
        {"unknown entity cuts the text", "<a>a&nbsp;b</a>", true, {"+a", "-a[a]"}},
        {"character references are not decoded", "<a>x&#65;y</a>", true, {"+a", "-a[x]"}},
        {"entities in values and several blanks",
         "<a v=\"&quot;q&quot; &amp;\"    w=\"2\"  x=\"a&b\" />",
         true,
         {"+a v=\"q\" & w=2 x=a", "-a"}},
        {"slash inside a value", "<a p=\"/x/y/\"/>", true, {"+a p=/x/y/", "-a"}},
        {"first attribute of a name wins and all are kept",
         "<a n=\"1\" n=\"2\"/>",
         true,
         {"+a n=1 n=2", "-a"}},
        {"empty element has no text", "<a></a>", true, {"+a", "-a"}},
        {"line breaks stay in the text", "<a>one\r\ntwo\n</a>", true, {"+a", "-a[one\r\ntwo\n]"}},
        {"UTF-8 passes unchanged",
         "<\xC3\x84 v=\"\xE2\x82\xAC\">\xF0\x9F\x98\x80</\xC3\x84>",
         true,
         {"+\xC3\x84 v=\xE2\x82\xAC", "-\xC3\x84[\xF0\x9F\x98\x80]"}},
        {"text outside elements is ignored",
         "junk<a>t</a>after<b>u</b>",
         true,
         {"+a", "-a[t]", "+b", "-b[u]"}},
        {"end tag closes the innermost element whatever its name",
         "<a><b></a></b>",
         true,
         {"+a", "+b", "-b", "-a"}},
        {"extra end tag at the top level", "<a></a></a><b/>", false, {"+a", "-a"}},
        {"end tag before any element", "</a>", false, {}},
        // A file cut short is reported as failed, though what came before is delivered.
        {"open elements at the end get no end", "<a><b>text", false, {"+a", "+b"}},
        {"truncated start tag", "<a><b x=\"1", false, {"+a"}},
        {"comment", "<a><!-- <b>x</b> -- -> --><c/></a>", true, {"+a", "+c", "-c", "-a"}},
        {"comment inside text is left out", "<a>x<!-- y -->z</a>", true, {"+a", "-a[xz]"}},
        {"processing instruction", "<a><?pi <b/> ?>t</a>", true, {"+a", "-a[t]"}},
        {"other declarations are not elements", "<!DOCTYPE a><a/>", true, {"+a", "-a"}},
        {"unterminated comment", "<a><!-- <b/>", false, {"+a"}},
        {"empty file", "", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectEvents(c.data, c.ok, c.events);
    }
}

TEST_F(MicroXmlTest, AMissingFileFails) {
    const auto result = parseEvents(m_dir.wpath("missing.xml"), 32768);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.events.empty());
}

// A folder or a named pipe in place of the file fails at once: a pipe without a writer would
// block the open for ever, and a folder is no empty configuration.
TEST_F(MicroXmlTest, AFileThatIsNoRegularFileFailsAtOnce) {
    std::filesystem::create_directory(m_dir.path("folder.xml"));
    ASSERT_EQ(::mkfifo(m_dir.path("pipe.xml").c_str(), 0600), 0);
    for (const char* name : {"folder.xml", "pipe.xml"}) {
        SCOPED_TRACE(name);
        auto parsing = std::async(std::launch::async, [&] { return parseEvents(m_dir.wpath(name), 32768); });
        if (parsing.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            // Give the blocked open a writer so that the test ends.
            const int writer = ::open(m_dir.path(name).c_str(), O_WRONLY | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << "the open still waits after 2 s";
        }
        const auto result = parsing.get();
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.events.empty());
    }
}

TEST_F(MicroXmlTest, LongTextArrivesWholeAcrossRefills) {
    // 40,000 bytes with entities at every offset modulo 7, so that refills cut some of them.
    std::string raw;
    std::string decoded;
    while (decoded.size() < 40000) {
        raw += "abc&amp;d&lt;";
        decoded += "abc&d<";
    }
    const auto result = parse("<Root><Long>" + raw + "</Long><After/></Root>", 32768);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.events.size(), 6u);
    EXPECT_EQ(result.events[2].size(), decoded.size() + 7);
    EXPECT_EQ(result.events[2], "-Long[" + decoded + "]");
    EXPECT_EQ(result.events[4], "-After");
}

TEST_F(MicroXmlTest, CommentsAndInstructionsAcrossRefills) {
    // Each skipped block is longer than the window and full of near-delimiters.
    std::string noise;
    while (noise.size() < 50000) noise += "<b>x</b> - -- -> ? ?? >";
    const std::string data =
        "<?xml version=\"1.0\"?><a><!--" + noise + "-->" + "<?pi " + noise + "?><c v=\"1\"/></a>";
    for (std::size_t window : {std::size_t{32768}, std::size_t{4096}}) {
        SCOPED_TRACE(window);
        const auto result = parse(data, window);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.events, (Events{"+a", "+c v=1", "-c", "-a"}));
    }
}

TEST_F(MicroXmlTest, ATagLongerThanTheWindowIsReadWhole) {
    const std::string value(20000, 'v');
    expectEvents("<a long=\"" + value + "\" b=\"2\">t</a>", true, {"+a long=" + value + " b=2", "-a[t]"});
}

// What the writer makes of a text: every line break as CR LF, lone surrogates as U+FFFD.
std::string expectedAfterRoundTrip(const std::u16string& text) {
    std::u16string normal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\v') {
            normal += u"\r\n";
        } else if (c != u'\n' || i == 0 || text[i - 1] != u'\r') {
            normal += c;  // a lone LF stays one
        }
    }
    return Orvik::toUtf8(normal);
}

TEST_F(MicroXmlTest, WriterOutputReadsBackUnchanged) {
    const char16_t alphabet[] = {u'a',  u'Z', u'0',   u' ',   u'&',   u'<',  u'>',  u'"',
                                 u'\'', u';', u'/',   u'=',   u'\r',  u'\n', u'\v', u'\t',
                                 0x01,  0xE9, 0x20AC, 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937 rng(1231);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 500; ++i) {
        std::u16string text;
        const std::size_t length = rng() % 24;
        for (std::size_t j = 0; j < length; ++j) text += alphabet[rng() % std::size(alphabet)];
        texts.push_back(text);
    }
    {
        XMLStream stream;
        ASSERT_TRUE(stream.open(m_dir.wpath("texts.xml").c_str()));
        stream << xst(u"Root");
        for (const auto& text : texts) stream << xst(u"T") << xpv(u"v", text) << text.c_str() << xet();
        stream << xet();
    }
    Events expected{"+Root"};
    for (const auto& text : texts) {
        const std::string bytes = expectedAfterRoundTrip(text);
        expected.push_back("+T v=" + bytes);
        expected.push_back(text.empty() ? "-T" : "-T[" + bytes + "]");
    }
    expected.push_back("-Root");
    for (std::size_t window : {std::size_t{32768}, std::size_t{16}}) {
        const auto result = parseEvents(m_dir.wpath("texts.xml"), window);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.events, expected);
    }
}

TEST_F(MicroXmlTest, OneReaderParsesSeveralFiles) {
    xmltest::EventLog log;
    XMLConfigHandler reader(64);
    reader.pushHandler(&log);
    writeFile(m_dir.path("one.xml"), "<a><b>unfinished");
    writeFile(m_dir.path("two.xml"), "<c>t</c>");
    EXPECT_FALSE(reader.parseFile(m_dir.wpath("one.xml").c_str()));  // cut short
    EXPECT_TRUE(reader.parseFile(m_dir.wpath("two.xml").c_str()));
    EXPECT_EQ(log.events, (Events{"+a", "+b", "+c", "-c[t]"}));
}

}  // namespace
