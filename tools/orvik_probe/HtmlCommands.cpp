#include <cstdio>
#include <string>

#include "ProbeCommands.h"
#include "orvik/HtmlWriter.h"
#include "orvik/TextConvert.h"

namespace {

// html OUT [PNG]: a sample report with every kind of markup the writer makes; log text with
// markup characters in it goes into text, links and image names.
int html(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return 2;
    HtmlWriter w;
    if (!w.open(Orvik::fromUtf8(args[0]), u"Report <errors> & \"warnings\"")) {
        std::fprintf(stderr, "html: cannot create %s\n", args[0].c_str());
        return 1;
    }
    w << FormatTag::Heading1 << u"Errors of app.log" << FormatTag::HeadingEnd << FormatTag::Paragraph;
    w << "2026-12-31 12:00:01 <main> failed: a < b && c > d\r\nsecond line\n";
    w << FormatTag::HorizontalRule << FormatTag::TableStart << FormatTag::NewRow << FormatTag::HeaderCellLeft
      << u"Line" << FormatTag::HeaderCellLeft << u"Text";
    const char16_t* rows[] = {u"user=\"x\" <script>", u"ok & done", u"\u00e9mile \u20ac"};
    for (std::uint64_t i = 0; i < 3; ++i) {
        w << FormatTag::NewRow << FormatTag::CellRight << i + 1 << FormatTag::CellLeft << rows[i];
    }
    w << FormatTag::TableEnd << FormatTag::Heading3 << u"Links" << FormatTag::HeadingEnd;
    w << HtmlWriter::Link{u"a\" onclick=\"alert(1)", u"n&m"} << u"quoted target" << FormatTag::LinkEnd;
    w << FormatTag::LineBreak << FormatTag::BoldStart << u"bold" << FormatTag::BoldEnd << FormatTag::NewLine;
    w.addPngFileRef(u"chart \"1\".png");
    w.addPngFileRef(u"chart2.png", u"top", u"chart");
    if (args.size() == 2) w.addPng(Orvik::fromUtf8(args[1]).c_str(), 16, 16);
    w.close();
    if (!w.good()) {
        std::fprintf(stderr, "html: writing %s failed\n", args[0].c_str());
        return 1;
    }
    return 0;
}

const ProbeRegistrar reg{
    {"html", "OUT [PNG]: write a sample HTML report to OUT", html},
};

}  // namespace
