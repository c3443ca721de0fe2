#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "orvik/FormatTag.h"
#include "orvik/OrvikApi.h"

class CIStreamImpl;

// Text written without escaping.
struct Raw {
    std::u16string text;
};

// Writes a simple HTML report (head with title and "export.css", escaped text, tables, headings,
// anchors, PNG images) to a file, to a memory buffer and to a code stream writer, to each sink
// that is present. One writer serves one thread.
class ORVIK_API HtmlWriter {
public:
    struct Link {
        std::u16string target;  // anchor target, written as href="#target"
        std::u16string name;
    };

    explicit HtmlWriter(bool withMemoryBuffer = false);
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;
    ~HtmlWriter();

    // Creates or truncates the file and writes the head; false when it cannot be created. A file
    // still open is finished first.
    bool open(const std::u16string& path, const std::u16string& title, const std::u16string& unused = {});
    // Writes the foot and closes the file; remove deletes it. The memory buffer goes too.
    void close(bool remove = false);
    // False when a write to the file failed since open.
    bool good() const { return !m_failed; }

    void assignOutputStream(CIStreamImpl* stream) { m_stream = stream; }
    const char* getBuffer() const;  // null without a memory buffer
    const char16_t* getFileName() const { return m_fileName.c_str(); }

    HtmlWriter& operator<<(const char* utf8Text);  // escaped
    HtmlWriter& operator<<(const char16_t* text);
    HtmlWriter& operator<<(const std::u16string& text);
    HtmlWriter& operator<<(std::uint64_t value);  // the low 32 bits
    HtmlWriter& operator<<(FormatTag tag);
    HtmlWriter& operator<<(const Link& link);  // the anchor's start tag
    HtmlWriter& operator<<(const Raw& raw);

    // Embeds the PNG file as Base64 data; a file that cannot be read writes nothing.
    void addPng(const char16_t* path, int width, int height);
    void addPngFileRef(const char16_t* imagePath);
    void addPngFileRef(const char16_t* imagePath, const char16_t* anchorTarget, const char16_t* anchorName);

private:
    void writeRaw(std::string_view markup);
    void writeEscaped(std::string_view utf8);
    void writeAttribute(std::u16string_view value);
    void leaveColumn();
    void leaveRow();
    void finishFile();

    std::u16string m_fileName;
    std::FILE* m_file = nullptr;
    bool m_cellOpen = false;
    bool m_headerCellOpen = false;
    bool m_rowOpen = false;
    bool m_failed = false;
    FormatTag m_headingEnd{};
    CIStreamImpl* m_stream = nullptr;
    std::unique_ptr<std::string> m_memory;
};
