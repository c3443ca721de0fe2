#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvik/OrvikApi.h"

class FreeAccessFile;

// Manipulators of XMLStream: build them in place and insert them with <<.

// Starts an element. With closingTagOnOwnLine the end tag goes on a line of its own even when the
// element holds only text.
struct xst {
    xst(std::u16string name, bool closingTagOnOwnLine = false)  // NOLINT: used as a manipulator
        : m_name(std::move(name)), m_closingTagOnOwnLine(closingTagOnOwnLine) {}
    std::u16string m_name;
    bool m_closingTagOnOwnLine;
};

// One attribute of the start tag that is still pending (or of the next one written).
struct xpv {
    xpv(std::u16string name, std::u16string value) : m_name(std::move(name)), m_value(std::move(value)) {}
    std::u16string m_name;
    std::u16string m_value;
};

// Ends the innermost open element.
struct xet {};

// Puts the end tag of the innermost open element on its own line.
struct nltag {};

// Writes indented XML as UTF-8 without byte-order mark or declaration. Lines end with CR LF and
// each nesting level is one tab (or four blanks after setUseTabs(false)). Configuration files are
// exchanged with a server, so the exact bytes are part of the format.
//
// An element that gets neither text nor children is written as an empty-element tag; an element
// with children gets its end tag on its own line at its own indentation. Texts and attribute
// values are escaped: & < > " ' as entities, CR, LF and VT as CR LF (a CR LF pair stays one line
// break), other control characters unchanged. close() does not end open elements: the caller
// ends every element it started. One stream writes one document; write failures are not reported.
class ORVIK_API XMLStream {
public:
    XMLStream();
    ~XMLStream();
    XMLStream(const XMLStream&) = delete;
    XMLStream& operator=(const XMLStream&) = delete;

    // A name creates or truncates that file (false when it cannot); null writes into memory,
    // which close(target) hands over.
    bool open(const char16_t* name);
    // Finishes a pending start tag and writes everything out.
    void close();
    // As close(), appending the memory output (if any) to target first.
    void close(FreeAccessFile* target);

    void pushTag(const xst& tag);
    void popTag();
    // Waits for the next start tag that is written, pending or not.
    void pushValue(const xpv& value);
    // Escaped text; a null or empty text writes nothing and leaves a pending start tag pending.
    void writeExternalString(const char16_t* text);
    // The UTF-8 form of one UTF-16 unit at or above 0x80; a lone surrogate becomes U+FFFD.
    void writeExtendedChar(char16_t character);
    // As nltag.
    void forceNewLine();

    // Process-wide; meant to be set at start-up only.
    static void setUseTabs(bool useTabs) { m_useTabs = useTabs; }

private:
    void writeByte(char byte);
    void writeBytes(const char* bytes, std::size_t count);
    void writeString(const std::u16string& text);
    void writeUtf8(const char16_t* units, std::size_t count);
    void writeEscaped(const char16_t* text);
    void writeNewLine();
    void doIndent(int levels);
    bool flushTag(bool selfClose);
    bool flushBuffer();
    bool checkBuffer();

    static constexpr std::uint32_t kBufferSize = 4096;
    static bool m_useTabs;

    int m_file = -1;
    std::unique_ptr<char[]> m_buffer;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_used = 0;
    std::unique_ptr<FreeAccessFile> m_memory;
    std::vector<xst> m_openTags;
    std::vector<xpv> m_pendingValues;
    bool m_startPending = false;
    bool m_atDocumentStart = true;
    std::string m_scratch;  // UTF-8 of the text being written, reused
};

ORVIK_API XMLStream& operator<<(XMLStream& stream, const xst& tag);
// Ignored when both name and value are empty.
ORVIK_API XMLStream& operator<<(XMLStream& stream, const xpv& value);
ORVIK_API XMLStream& operator<<(XMLStream& stream, const xet& end);
ORVIK_API XMLStream& operator<<(XMLStream& stream, const nltag& newLine);
ORVIK_API XMLStream& operator<<(XMLStream& stream, const char16_t* text);
// The decimal number as text.
ORVIK_API XMLStream& operator<<(XMLStream& stream, unsigned int number);
