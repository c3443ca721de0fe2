/*
 * Writes indented XML through a byte buffer to a file or, when opened without a name, to a
 * FreeAccessFile in memory. A start tag is held back: pushTag records it and pushValue collects
 * its attributes until a child, text, popTag or close makes flushTag write it. That delay lets an
 * element without content become a self-closing one. The stack of open tags supplies the
 * indentation and the names for the end tags. Attributes must therefore be pushed after their tag
 * and before its content; later ones would wait for the next start tag.
 */
#include "orvik/XMLStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "orvik/Format.h"
#include "orvik/FreeAccessFile.h"
#include "orvik/TextConvert.h"

bool XMLStream::m_useTabs = true;

XMLStream::XMLStream() = default;

XMLStream::~XMLStream() { close(); }

bool XMLStream::open(const char16_t* name) {
    if (m_file >= 0 || m_memory) close();
    if (name == nullptr) {
        m_memory = std::make_unique<FreeAccessFile>();
        return m_memory->create(nullptr);
    }
    const std::string path = Orvik::toUtf8(name);
    int fd;
    // A signal can interrupt the open before it completes, so EINTR is tried again.
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    m_file = fd;
    return fd >= 0;
}

void XMLStream::close() { close(nullptr); }

// The order matters: the pending start tag goes into the buffer, the buffer into the output, and
// only then is the output closed or copied. Elements still open get no end tag here. The target is
// filled in memory mode only.
void XMLStream::close(FreeAccessFile* target) {
    flushTag(false);
    flushBuffer();
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    if (m_memory) {
        if (target != nullptr) m_memory->copy(target);
        m_memory.reset();
    }
}

// Ensures room for at least one byte. The buffer is allocated on first use, and flushBuffer resets
// m_used, so a full one has room again afterwards.
bool XMLStream::checkBuffer() {
    if (!m_buffer) {
        m_buffer = std::make_unique<char[]>(kBufferSize);
        m_capacity = kBufferSize;
        m_used = 0;
        return true;
    }
    return m_used < m_capacity || flushBuffer();
}

bool XMLStream::flushBuffer() {
    if (m_used == 0) return true;
    if (m_file >= 0) {
        std::uint32_t done = 0;
        // write may take fewer bytes than asked, so the loop resumes at done.
        while (done < m_used) {
            const ssize_t put = ::write(m_file, m_buffer.get() + done, m_used - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            done += static_cast<std::uint32_t>(put);
        }
    } else if (m_memory) {
        m_memory->writeAtCurrentOffset(m_buffer.get(), m_used, true);
    }
    m_used = 0;
    return true;
}

void XMLStream::writeByte(char byte) {
    checkBuffer();
    m_buffer[m_used++] = byte;
}

void XMLStream::writeBytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) writeByte(bytes[i]);
}

// Converts through a member string, so that repeated calls can reuse its storage.
void XMLStream::writeUtf8(const char16_t* units, std::size_t count) {
    m_scratch.clear();
    Orvik::appendUtf8(m_scratch, std::u16string_view(units, count));
    writeBytes(m_scratch.data(), m_scratch.size());
}

void XMLStream::writeString(const std::u16string& text) { writeUtf8(text.data(), text.size()); }

void XMLStream::writeExtendedChar(char16_t character) { writeUtf8(&character, 1); }

void XMLStream::writeNewLine() { writeBytes("\r\n", 2); }

void XMLStream::doIndent(int levels) {
    for (int i = 0; i < levels; ++i) {
        if (m_useTabs)
            writeByte('\t');
        else
            writeBytes("    ", 4);
    }
}

// Empty text returns before flushTag, so an element that gets nothing else can still be written as
// self-closing.
void XMLStream::writeExternalString(const char16_t* text) {
    if (text == nullptr || *text == 0) return;
    flushTag(false);
    writeEscaped(text);
}

// Serves both text and attribute values, which is why quotes are escaped too.
void XMLStream::writeEscaped(const char16_t* text) {
    const char16_t* p = text;
    while (*p != 0) {
        const char16_t c = *p;
        if (c >= 0x80) {
            // A whole run at once, so that surrogate pairs become one four-byte sequence.
            const char16_t* run = p;
            while (*p >= 0x80) ++p;
            writeUtf8(run, static_cast<std::size_t>(p - run));
            continue;
        }
        switch (c) {
            case u'\n':
                // Part of a CR LF pair already written. A lone LF stays one: the reader keeps the
                // bytes as they are, so a CR LF here would come back as another text.
                if (p == text || p[-1] != u'\r') writeByte('\n');
                break;
            case u'\r':
            // CR writes the whole pair and a following LF then adds nothing, so CR LF comes out as
            // one line break; a lone CR becomes CR LF as well.
            case u'\v':
                writeNewLine();
                break;
            case u'"':
                writeBytes("&quot;", 6);
                break;
            case u'&':
                writeBytes("&amp;", 5);
                break;
            case u'\'':
                writeBytes("&apos;", 6);
                break;
            case u'<':
                writeBytes("&lt;", 4);
                break;
            case u'>':
                writeBytes("&gt;", 4);
                break;
            default:
                writeByte(static_cast<char>(c));
                break;
        }
        ++p;
    }
}

// Returns whether a start tag was pending and has been written; popTag uses this to decide if an
// end tag is needed.
bool XMLStream::flushTag(bool selfClose) {
    if (!m_startPending) return false;
    // The first tag gets no line break before it. Later tags are indented by their depth: with two
    // open tags, the inner one by one level.
    if (!m_atDocumentStart) {
        writeNewLine();
        doIndent(static_cast<int>(m_openTags.size()) - 1);
    }
    m_atDocumentStart = false;
    writeByte('<');
    writeString(m_openTags.back().m_name);
    for (const xpv& value : m_pendingValues) {
        writeByte(' ');
        writeString(value.m_name);
        writeBytes("=\"", 2);
        writeEscaped(value.m_value.c_str());
        writeByte('"');
    }
    m_pendingValues.clear();
    if (selfClose) writeByte('/');
    writeByte('>');
    m_startPending = false;
    return true;
}

void XMLStream::pushTag(const xst& tag) {
    // The parent's start tag must be written before the push, because flushTag takes the name from
    // the top of the stack.
    flushTag(false);
    // An element with a child gets its end tag on a line of its own; one with text alone keeps it
    // right behind the text.
    if (!m_openTags.empty()) m_openTags.back().m_closingTagOnOwnLine = true;
    m_openTags.push_back(tag);
    m_startPending = true;
}

void XMLStream::popTag() {
    // A tag still pending here has had no content, so the same flag asks for the self-closing
    // form. Otherwise flushTag returns false and the end tag is written below.
    if (flushTag(m_startPending)) {
        // Written as an empty-element tag; no end tag follows.
    } else if (!m_openTags.empty()) {
        if (m_openTags.back().m_closingTagOnOwnLine) {
            writeNewLine();
            doIndent(static_cast<int>(m_openTags.size()) - 1);
        }
        writeBytes("</", 2);
        writeString(m_openTags.back().m_name);
        writeByte('>');
    }
    if (!m_openTags.empty()) m_openTags.pop_back();
}

void XMLStream::pushValue(const xpv& value) { m_pendingValues.push_back(value); }

// Affects the innermost open element only, and has no visible effect if that element ends up
// self-closing.
void XMLStream::forceNewLine() {
    if (!m_openTags.empty()) m_openTags.back().m_closingTagOnOwnLine = true;
}

XMLStream& operator<<(XMLStream& stream, const xst& tag) {
    stream.pushTag(tag);
    return stream;
}

XMLStream& operator<<(XMLStream& stream, const xpv& value) {
    // Only a value with neither name nor content is dropped; a name with empty content is still
    // written as name="".
    if (!value.m_name.empty() || !value.m_value.empty()) stream.pushValue(value);
    return stream;
}

XMLStream& operator<<(XMLStream& stream, const xet&) {
    stream.popTag();
    return stream;
}

XMLStream& operator<<(XMLStream& stream, const nltag&) {
    stream.forceNewLine();
    return stream;
}

XMLStream& operator<<(XMLStream& stream, const char16_t* text) {
    stream.writeExternalString(text);
    return stream;
}

XMLStream& operator<<(XMLStream& stream, unsigned int number) {
    stream.writeExternalString(Orvik::format(u"%u", number).c_str());
    return stream;
}
