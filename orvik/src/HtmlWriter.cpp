#include "orvik/HtmlWriter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "orvik/Base64.h"
#include "orvik/CIStreamImpl.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace {

// Tags that write fixed markup and touch no cell, row or heading state.
struct FixedTag {
    FormatTag tag;
    const char* markup;
};
constexpr FixedTag kFixedTags[] = {
    {FormatTag::HorizontalRule, "\n<hr>\n"},
    {FormatTag::Paragraph, "\n<p>\n"},
    {FormatTag::LineBreak, "<br>"},
    {FormatTag::LinkEnd, "</a>"},
    {FormatTag::NewLine, "\n"},
    {FormatTag::Heading1End, "</h1>"},
    {FormatTag::Heading2End, "</h2>"},
    {FormatTag::Heading3End, "</h3>"},
    {FormatTag::Heading4End, "</h4>"},
    {FormatTag::BoldStart, "<b>"},
    {FormatTag::BoldEnd, "</b>"},
};

constexpr const char* kFoot = "\n</body>\n</html>\n";

}  // namespace

HtmlWriter::HtmlWriter(bool withMemoryBuffer) {
    if (withMemoryBuffer) m_memory = std::make_unique<std::string>();
}

HtmlWriter::~HtmlWriter() { close(false); }

void HtmlWriter::finishFile() {
    if (!m_file) return;
    writeRaw(kFoot);
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
}

bool HtmlWriter::open(const std::u16string& path, const std::u16string& title, const std::u16string&) {
    if (m_file) {
        finishFile();
        m_memory.reset();
    }
    m_fileName = path;
    m_failed = false;
    m_file = std::fopen(Orvik::toUtf8(path).c_str(), "w");
    if (!m_file) return false;
    writeRaw(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n<title>");
    writeEscaped(Orvik::toUtf8(title));
    writeRaw(
        "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"export.css\">\n</head>\n"
        "<body lang=\"EN-US\">\n");
    return true;
}

void HtmlWriter::close(bool remove) {
    finishFile();
    if (remove && !m_fileName.empty()) FileSystem::removeFile(m_fileName);
    m_memory.reset();
    m_fileName.clear();
}

const char* HtmlWriter::getBuffer() const { return m_memory ? m_memory->c_str() : nullptr; }

void HtmlWriter::writeRaw(std::string_view markup) {
    if (markup.empty()) return;
    if (m_file && std::fwrite(markup.data(), 1, markup.size(), m_file) != markup.size()) m_failed = true;
    if (m_stream) *m_stream << Orvik::fromUtf8(markup).c_str();
    if (m_memory) {
        if (m_memory->capacity() < 512) m_memory->reserve(512);
        m_memory->append(markup);
    }
}

void HtmlWriter::writeEscaped(std::string_view text) {
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > runStart) writeRaw(text.substr(runStart, end - runStart));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        std::size_t skip = 0;
        switch (text[i]) {
            case '\n':
                replacement = "<br>\n";
                break;
            case '\r':
                replacement = "<br>\n";
                if (i + 1 < text.size() && text[i + 1] == '\n') skip = 1;
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            default:
                continue;
        }
        flush(i);
        writeRaw(replacement);
        i += skip;
        runStart = i + 1;
    }
    flush(text.size());
}

// Attribute values come from log text: quotes and ampersands must not end or change the value.
void HtmlWriter::writeAttribute(std::u16string_view value) {
    std::string out;
    for (char c : Orvik::toUtf8(value)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out.push_back(c);
        }
    }
    writeRaw(out);
}

HtmlWriter& HtmlWriter::operator<<(const char* utf8Text) {
    if (utf8Text) writeEscaped(utf8Text);
    return *this;
}

HtmlWriter& HtmlWriter::operator<<(const char16_t* text) {
    if (text) writeEscaped(Orvik::toUtf8(text));
    return *this;
}

HtmlWriter& HtmlWriter::operator<<(const std::u16string& text) {
    writeEscaped(Orvik::toUtf8(text));
    return *this;
}

HtmlWriter& HtmlWriter::operator<<(std::uint64_t value) {
    writeRaw(std::to_string(static_cast<std::uint32_t>(value)));
    return *this;
}

HtmlWriter& HtmlWriter::operator<<(const Raw& raw) {
    writeRaw(Orvik::toUtf8(raw.text));
    return *this;
}

void HtmlWriter::leaveColumn() {
    if (m_cellOpen) writeRaw("</td>");
    if (m_headerCellOpen) writeRaw("</th>");
    m_cellOpen = m_headerCellOpen = false;
}

void HtmlWriter::leaveRow() {
    if (m_rowOpen) writeRaw("</tr>");
    m_rowOpen = false;
}

HtmlWriter& HtmlWriter::operator<<(FormatTag tag) {
    for (const FixedTag& f : kFixedTags) {
        if (f.tag == tag) {
            writeRaw(f.markup);
            return *this;
        }
    }
    switch (tag) {
        case FormatTag::NewRow:
            leaveColumn();
            leaveRow();
            writeRaw("\n<tr>");
            m_rowOpen = true;
            break;
        case FormatTag::CellLeft:
        case FormatTag::CellCenter:
        case FormatTag::CellRight:
            leaveColumn();
            writeRaw(tag == FormatTag::CellLeft     ? "<td  align=\"left\">"
                     : tag == FormatTag::CellCenter ? "<td  align=\"center\">"
                                                    : "<td align=\"right\">");
            m_cellOpen = true;
            break;
        case FormatTag::HeaderCellLeft:
            leaveColumn();
            writeRaw("<th align=\"left\">");
            m_headerCellOpen = true;
            break;
        case FormatTag::TableStart:
            writeRaw("\n<table class=\"dtTABLE\" cellspacing=\"0\">\n");
            break;
        case FormatTag::TableEnd:
            leaveColumn();
            leaveRow();
            writeRaw("</table>\n");
            break;
        case FormatTag::Heading1:
        case FormatTag::Heading2:
        case FormatTag::Heading3:
        case FormatTag::Heading4: {
            const int level = (static_cast<int>(tag) - static_cast<int>(FormatTag::Heading1)) / 2 + 1;
            writeRaw("<h" + std::to_string(level) + ">");
            m_headingEnd = static_cast<FormatTag>(static_cast<int>(tag) + 1);
            break;
        }
        case FormatTag::HeadingEnd:
            if (m_headingEnd != FormatTag{}) *this << m_headingEnd;
            break;
        default:
            break;
    }
    return *this;
}

HtmlWriter& HtmlWriter::operator<<(const Link& link) {
    writeRaw("<a");
    if (!link.target.empty()) {
        writeRaw(" href=\"#");
        writeAttribute(link.target);
        writeRaw("\"");
    }
    if (!link.name.empty()) {
        writeRaw(" Name=\"");
        writeAttribute(link.name);
        writeRaw("\"");
    }
    writeRaw(">");
    return *this;
}

void HtmlWriter::addPngFileRef(const char16_t* imagePath) { addPngFileRef(imagePath, nullptr, nullptr); }

void HtmlWriter::addPngFileRef(const char16_t* imagePath, const char16_t* anchorTarget,
                               const char16_t* anchorName) {
    const bool anchored = anchorTarget && anchorName;
    if (anchored) *this << Link{anchorTarget, anchorName};
    writeRaw("<img src=\"");
    writeAttribute(imagePath ? imagePath : u"");
    writeRaw(anchored ? "\" style=\"display: block;\"/></a>\n" : "\"/>\n");
}

void HtmlWriter::addPng(const char16_t* path, int width, int height) {
    if (!path) return;
    std::FILE* f = std::fopen(Orvik::toUtf8(path).c_str(), "rb");
    if (!f) return;
    std::vector<unsigned char> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= 0x7fffffff && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            bytes.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    ok = ok && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) return;
    const std::string b64 = Orvik::Base64::encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::string out = "<img src=\"data:image/png;base64,\n";
    for (std::size_t i = 0; i < b64.size(); i += 64) {
        out.append(b64, i, 64);
        out.push_back('\n');
    }
    out += "\"width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" />";
    writeRaw(out);
}
