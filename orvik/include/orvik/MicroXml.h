#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"
#include "orvik/XMLElement.h"

// A small streaming XML reader for the configuration files. It reads the file through one window
// (grown only for a single tag longer than the window), reports each element to H's startElement
// and endElement, and knows start and end tags, attributes in double quotes, text, comments and
// processing instructions. An end tag always closes the innermost open element, whatever its name.
// Text is kept only for elements without child elements; comments and processing instructions
// inside it are left out. Only the five predefined entities are decoded; any other "&" ends the
// text or value there. A leading "<?xml ...>" is skipped; a byte-order mark before it is ignored
// like other text outside elements, and "<!" declarations other than comments are skipped.
template <class H>
class ORVIK_API MicroXml {
public:
    explicit MicroXml(std::size_t windowSize);
    ~MicroXml();
    MicroXml(const MicroXml&) = delete;
    MicroXml& operator=(const MicroXml&) = delete;

    // True also when the file cannot be opened (nothing is reported then); false when an end tag
    // stands where no element is open. Elements still open at the end get no end report.
    bool parseFile(const char16_t* name);

private:
    enum class Step { Go, Stop, Fail };

    bool parse();
    bool refill();
    bool available(std::size_t count);
    bool skipPast(std::string_view delimiter);
    Step startTag();
    Step endTag();
    XMLElement* acquire();
    void recycle(XMLElement* element);
    void reset();
    static void decode(std::string_view in, std::string& out);

    std::vector<char> m_window;
    std::size_t m_pos = 0;
    std::size_t m_fill = 0;
    bool m_eof = false;
    int m_file = -1;
    XMLElement* m_open = nullptr;  // innermost open element, linked to its parents
    std::vector<std::unique_ptr<XMLElement>> m_records;
    std::vector<XMLElement*> m_free;
    std::string m_text;  // raw text of the innermost element, decoded at its end
    bool m_collecting = false;
    std::string m_value;
};
