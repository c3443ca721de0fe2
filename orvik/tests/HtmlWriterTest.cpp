#include "orvik/HtmlWriter.h"

#include <string>

#include "TempTree.h"
#include "orvik/CIStreamImpl.h"

namespace {

const std::string kHead =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>A &lt;b&gt; & "
    "c</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"export.css\">\n</head>\n<body lang=\"EN-US\">\n";
const std::string kFoot = "\n</body>\n</html>\n";

using HtmlWriterTest = TempTree;

TEST_F(HtmlWriterTest, FileHasHeadBodyAndFoot) {
    HtmlWriter w;
    ASSERT_TRUE(w.open(wat("r.html"), u"A <b> & c"));
    w << FormatTag::Heading2 << u"Title" << FormatTag::HeadingEnd;
    w << FormatTag::TableStart << FormatTag::NewRow << FormatTag::HeaderCellLeft << u"h" << FormatTag::NewRow
      << FormatTag::CellLeft << u"a" << FormatTag::CellRight << std::uint64_t{0x100000007}
      << FormatTag::TableEnd;
    w << "x<y\r\nz\n&" << FormatTag::BoldStart << Raw{u"<i>raw</i>"} << FormatTag::BoldEnd;
    w.close();
    EXPECT_EQ(read("r.html"), kHead +
                                  "<h2>Title</h2>\n<table class=\"dtTABLE\" cellspacing=\"0\">\n\n<tr><th "
                                  "align=\"left\">h</th></tr>"
                                  "\n<tr><td  align=\"left\">a</td><td align=\"right\">7</td></tr></table>\n"
                                  "x&lt;y<br>\nz<br>\n&<b><i>raw</i></b>" +
                                  kFoot);
    EXPECT_EQ(std::u16string(w.getFileName()), u"");
}

TEST_F(HtmlWriterTest, TagsThatDependOnState) {
    struct Case {
        const char* name;
        std::vector<FormatTag> tags;
        const char* out;
    };
    const Case cases[] = {
        {"heading_end_without_heading", {FormatTag::HeadingEnd}, ""},
        {"heading_end_after_h4", {FormatTag::Heading4, FormatTag::HeadingEnd}, "<h4></h4>"},
        {"row_closes_cell_and_row",
         {FormatTag::NewRow, FormatTag::CellCenter, FormatTag::NewRow},
         "\n<tr><td  align=\"center\"></td></tr>\n<tr>"},
        {"table_end_closes_all",
         {FormatTag::NewRow, FormatTag::CellLeft, FormatTag::TableEnd},
         "\n<tr><td  align=\"left\"></td></tr></table>\n"},
        {"unnamed_values_write_nothing",
         {static_cast<FormatTag>(13), static_cast<FormatTag>(24), static_cast<FormatTag>(99)},
         ""},
        {"fixed",
         {FormatTag::HorizontalRule, FormatTag::Paragraph, FormatTag::LineBreak, FormatTag::NewLine},
         "\n<hr>\n\n<p>\n<br>\n"},
    };
    for (const Case& c : cases) {
        HtmlWriter w(true);
        for (FormatTag t : c.tags) w << t;
        EXPECT_EQ(std::string(w.getBuffer() ? w.getBuffer() : ""), c.out) << c.name;
    }
}

TEST_F(HtmlWriterTest, AttributeValuesCannotBreakOut) {
    HtmlWriter w(true);
    w << HtmlWriter::Link{u"a\"b&c", u"n\" onclick=\"x"} << u"t" << FormatTag::LinkEnd;
    w.addPngFileRef(u"p\"q.png");
    w.addPngFileRef(u"i.png", u"t", u"n");
    EXPECT_EQ(std::string(w.getBuffer()),
              "<a href=\"#a&quot;b&amp;c\" Name=\"n&quot; onclick=&quot;x\">t</a>"
              "<img src=\"p&quot;q.png\"/>\n"
              "<a href=\"#t\" Name=\"n\"><img src=\"i.png\" style=\"display: block;\"/></a>\n");
}

TEST_F(HtmlWriterTest, PngIsEmbeddedInLinesOf64) {
    std::string png(100, '\0');
    for (std::size_t i = 0; i < png.size(); ++i) png[i] = static_cast<char>(i * 7);
    write("p.png", png);
    HtmlWriter w(true);
    w.addPng(wat("p.png").c_str(), 10, 20);
    w.addPng(wat("none.png").c_str(), 10, 20);
    const std::string out = w.getBuffer();
    const std::string prefix = "<img src=\"data:image/png;base64,\n";
    ASSERT_EQ(out.compare(0, prefix.size(), prefix), 0);
    const std::string body = out.substr(prefix.size());
    const std::size_t l1 = body.find('\n'), l2 = body.find('\n', l1 + 1), l3 = body.find('\n', l2 + 1);
    EXPECT_EQ(l1, 64u);
    EXPECT_EQ(l2 - l1 - 1, 64u);
    EXPECT_EQ(l3 - l2 - 1, 8u);
    EXPECT_EQ(body.substr(l3 + 1), "\"width=\"10\" height=\"20\" />");
}

TEST_F(HtmlWriterTest, EverySinkGetsTheWholeText) {
    CIStreamImpl stream(CIStreamImpl::ePlainText);
    HtmlWriter w(true);
    w.assignOutputStream(&stream);
    w << FormatTag::BoldStart << u"a<b" << FormatTag::BoldEnd;
    EXPECT_EQ(std::string(w.getBuffer()), "<b>a&lt;b</b>");
    EXPECT_EQ(std::u16string(stream.getString()), u"<b>a&lt;b</b>");
}

TEST_F(HtmlWriterTest, OpenFailsAndCloseRemoves) {
    HtmlWriter w;
    EXPECT_FALSE(w.open(wat("no/such/dir/r.html"), u"t"));
    ASSERT_TRUE(w.open(wat("r.html"), u"t"));
    w << u"x";
    w.close(true);
    EXPECT_FALSE(exists("r.html"));
}

}  // namespace
