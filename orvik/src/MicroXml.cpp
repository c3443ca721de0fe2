/*
 * Reads an XML file once from front to back through a window of bytes and reports elements to the
 * handler class H. parseFile opens the file and runs parse, which separates text from markup and
 * passes tags to startTag and endTag. Open elements form a stack linked through m_next, with
 * m_open at its top. The bytes from m_pos to m_fill are not yet consumed; refill may move them or
 * reallocate the window, so pointers into it do not survive a refill. End tags close the innermost
 * open element, and their names are not compared.
 */
#include "orvik/MicroXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "orvik/TextConvert.h"
#include "orvik/XMLConfigHandler.h"

namespace {

// The lower limit also keeps the window from being empty: refill grows it by doubling, and zero
// would stay zero.
constexpr std::size_t kMinimumWindow = 16;

}  // namespace

template <class H>
MicroXml<H>::MicroXml(std::size_t windowSize) : m_window(std::max(windowSize, kMinimumWindow)) {}

template <class H>
MicroXml<H>::~MicroXml() {
    if (m_file >= 0) ::close(m_file);
}

// m_records owns the elements, while m_free and the open stack hold plain pointers to them. A
// recycled element is handed out again for a later tag, so a handler must not keep a pointer to it
// after endElement.
template <class H>
XMLElement* MicroXml<H>::acquire() {
    XMLElement* element;
    if (m_free.empty()) {
        m_records.push_back(std::make_unique<XMLElement>());
        element = m_records.back().get();
    } else {
        element = m_free.back();
        m_free.pop_back();
    }
    element->reset();
    return element;
}

template <class H>
void MicroXml<H>::recycle(XMLElement* element) {
    m_free.push_back(element);
}

template <class H>
void MicroXml<H>::reset() {
    while (m_open != nullptr) {
        XMLElement* parent = m_open->m_next;
        recycle(m_open);
        m_open = parent;
    }
    m_pos = 0;
    m_fill = 0;
    m_eof = false;
    m_text.clear();
    m_collecting = false;
}

template <class H>
bool MicroXml<H>::parseFile(const char16_t* name) {
    // m_file is set while a parse runs, so a nested call from a handler does nothing and returns
    // true.
    if (name == nullptr || m_file >= 0) return true;
    const std::string path = Orvik::toUtf8(name);
    int fd;
    // Non-blocking: a named pipe would wait for a writer for ever.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;  // an unreadable file is not an empty one
    struct stat st {};
    // Opening a folder for reading succeeds, so the file type has to be checked on the open
    // descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_file = fd;
    reset();
    const bool result = parse();
    ::close(m_file);
    m_file = -1;
    // Elements still open after a cut-off file go back to the free list here.
    reset();
    return result;
}

// Moves the unconsumed bytes to the front and reads behind them; a window that is full of one
// unfinished tag grows. False when no byte was added.
template <class H>
bool MicroXml<H>::refill() {
    if (m_eof) return false;
    if (m_pos > 0) {
        std::memmove(m_window.data(), m_window.data() + m_pos, m_fill - m_pos);
        m_fill -= m_pos;
        m_pos = 0;
    }
    // After the move above, the window can be full only if nothing in it was consumed. A tag of 20
    // bytes in a window of 16 thus makes it grow to 32.
    if (m_fill == m_window.size()) m_window.resize(m_window.size() * 2);
    const std::size_t before = m_fill;
    while (m_fill < m_window.size()) {
        const ssize_t got = ::read(m_file, m_window.data() + m_fill, m_window.size() - m_fill);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            m_eof = true;
            break;
        }
        m_fill += static_cast<std::size_t>(got);
    }
    return m_fill > before;
}

template <class H>
bool MicroXml<H>::available(std::size_t count) {
    while (m_fill - m_pos < count) {
        if (!refill()) return false;
    }
    return true;
}

// Consumes everything up to and including the delimiter; false when the data ends first.
template <class H>
bool MicroXml<H>::skipPast(std::string_view delimiter) {
    for (;;) {
        // The view is made anew in each round because refill may have moved the data.
        const std::string_view data(m_window.data() + m_pos, m_fill - m_pos);
        const std::size_t at = data.find(delimiter);
        if (at != std::string_view::npos) {
            m_pos += at + delimiter.size();
            return true;
        }
        // Keep what could be the start of a delimiter cut by the window's end.
        m_pos = m_fill - std::min(delimiter.size() - 1, data.size());
        // For a delimiter of three characters, up to two bytes stay unconsumed. If its first two
        // characters end the window, refill moves them to the front and the third is read in
        // behind them.
        if (!refill()) {
            m_pos = m_fill;
            return false;
        }
    }
}

// Appends to out without clearing it, so startTag empties m_value before each attribute. The input
// is passed over once: an ampersand produced by decoding does not start another entity. Text such
// as "a &amp; b &nbsp; c" gives "a & b " and stops there.
template <class H>
void MicroXml<H>::decode(std::string_view in, std::string& out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&gt;", '>'}, {"&lt;", '<'}, {"&amp;", '&'},
    };
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t amp = in.find('&', i);
        out.append(in.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
        if (amp == std::string_view::npos) return;
        bool known = false;
        for (const auto& [entity, character] : kEntities) {
            if (in.substr(amp, entity.size()) == entity) {
                out.push_back(character);
                i = amp + entity.size();
                known = true;
                break;
            }
        }
        // Anything else ends the text: the reader decodes no other references.
        if (!known) return;
    }
}

template <class H>
typename MicroXml<H>::Step MicroXml<H>::endTag() {
    // An end tag with nothing open makes the whole parse fail.
    if (m_open == nullptr) return Step::Fail;
    m_pos += 2;
    // The element stays on the stack when the data ends here, so parse returns false.
    if (!skipPast(">")) return Step::Stop;
    XMLElement* element = m_open;
    if (m_collecting && !m_text.empty()) {
        decode(m_text, element->m_text);
        element->m_hasText = true;
    }
    // Clearing this flag also stops the parent from collecting text that follows its child.
    m_collecting = false;
    m_text.clear();
    // The element leaves the stack before the callback, but its own m_next still leads to the
    // parent.
    m_open = element->m_next;
    static_cast<H*>(this)->endElement(*element);
    recycle(element);
    return Step::Go;
}

template <class H>
typename MicroXml<H>::Step MicroXml<H>::startTag() {
    // The whole tag must stand in the window.
    std::size_t offset = 1;
    // offset counts from m_pos and not from the window's start, because refill moves the data.
    // After a refill the search goes on behind the bytes already examined.
    std::size_t end;
    for (;;) {
        const void* gt = std::memchr(m_window.data() + m_pos + offset, '>', m_fill - m_pos - offset);
        if (gt != nullptr) {
            end = static_cast<std::size_t>(static_cast<const char*>(gt) - m_window.data());
            break;
        }
        offset = m_fill - m_pos;
        if (!refill()) {
            m_pos = m_fill;
            return Step::Stop;
        }
    }
    const char* p = m_window.data() + m_pos + 1;
    const char* e = m_window.data() + end;
    const bool selfClose = e > p && e[-1] == '/';
    if (selfClose) --e;

    // An element with child elements gets no text.
    m_text.clear();
    XMLElement* element = acquire();
    const char* name = p;
    while (p < e && *p != ' ' && *p != '/') ++p;
    element->m_name.assign(name, static_cast<std::size_t>(p - name));
    // Each round consumes at least one character, either a separator here or the start of a name
    // below, so odd input cannot stall the loop. Only values in double quotes are taken: for a=1
    // b="2" the handler's element gets a and 1 with empty values, and b with 2.
    while (p < e) {
        if (*p == ' ' || *p == '/' || *p == '=') {
            ++p;
            continue;
        }
        const char* attribute = p;
        while (p < e && *p != ' ' && *p != '/' && *p != '=') ++p;
        const std::string_view attributeName(attribute, static_cast<std::size_t>(p - attribute));
        while (p < e && *p == ' ') ++p;
        m_value.clear();
        if (p < e && *p == '=') {
            ++p;
            while (p < e && *p == ' ') ++p;
            if (p < e && *p == '"') {
                const char* value = ++p;
                while (p < e && *p != '"') ++p;
                decode(std::string_view(value, static_cast<std::size_t>(p - value)), m_value);
                if (p < e) ++p;
            }
        }
        element->addAttribute(attributeName, m_value);
    }
    m_pos = end + 1;

    element->m_next = m_open;
    // A self-closed element is not put on the stack, but m_next is already set, so the handler can
    // reach its parent in both calls.
    if (selfClose) {
        m_collecting = false;
        static_cast<H*>(this)->startElement(*element);
        static_cast<H*>(this)->endElement(*element);
        recycle(element);
    } else {
        m_open = element;
        m_collecting = true;
        static_cast<H*>(this)->startElement(*element);
    }
    return Step::Go;
}

template <class H>
bool MicroXml<H>::parse() {
    if (available(5) && std::memcmp(m_window.data() + m_pos, "<?xml", 5) == 0) skipPast(">");
    for (;;) {
        // An empty file ends the loop here and counts as well formed, without a call to the
        // handler.
        if (m_pos == m_fill && !refill()) break;
        const char* start = m_window.data() + m_pos;
        const std::size_t count = m_fill - m_pos;
        const void* lt = std::memchr(start, '<', count);
        const std::size_t textLength =
            lt != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lt) - start) : count;
        // Text may arrive in several pieces when it crosses the window's end, so it is gathered in
        // m_text and decoded only at the end tag. Decoding each piece would miss an entity cut in
        // two.
        if (m_collecting) m_text.append(start, textLength);
        m_pos += textLength;
        if (lt == nullptr) continue;

        // This call may refill the window, so start and lt must not be used below it.
        available(4);  // fewer only at the end of the data
        const std::string_view markup(m_window.data() + m_pos, std::min<std::size_t>(m_fill - m_pos, 4));
        Step step = Step::Go;
        if (markup.size() >= 2 && markup[1] == '/') {
            step = endTag();
        } else if (markup.starts_with("<!--")) {
            // Comments and processing instructions leave text collection as it was.
            m_pos += 4;
            if (!skipPast("-->")) step = Step::Stop;
        } else if (markup.size() >= 2 && markup[1] == '?') {
            m_pos += 2;
            if (!skipPast("?>")) step = Step::Stop;
        } else if (markup.size() >= 2 && markup[1] == '!') {
            // Other declarations are not elements.
            m_pos += 2;
            if (!skipPast(">")) step = Step::Stop;
        } else {
            step = startTag();
        }
        // Fail gives up at once, while Stop means the data ran out and leaves the verdict to the
        // check of the open stack.
        if (step == Step::Fail) return false;
        if (step == Step::Stop) break;
    }
    // A file that ends inside an element was cut short: its content is not all there.
    return m_open == nullptr;
}

// The template bodies stand in this source file, so a further handler class needs its own
// instantiation here to link. The class must derive from MicroXml, because the parser casts itself
// to it.
template class MicroXml<XMLConfigHandler>;
