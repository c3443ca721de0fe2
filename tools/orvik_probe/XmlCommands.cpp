#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProbeCommands.h"
#include "orvik/FreeAccessFile.h"
#include "orvik/TextConvert.h"
#include "orvik/XMLConfigHandler.h"
#include "orvik/XMLContentHandler.h"
#include "orvik/XMLElement.h"
#include "orvik/XMLStream.h"

namespace {

// Bytes as text: printable ASCII as is, everything else as \r, \n, \t or \xNN.
std::string visible(const char* bytes, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string visible(const char* text) { return visible(text, std::char_traits<char>::length(text)); }

// Prints every element it gets and stays on top of the handler stack.
class PrintingHandler : public XMLContentHandler<XMLConfigHandler> {
public:
    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>&) override {
        std::printf("start %s", visible(element.getName()).c_str());
        for (std::uint32_t i = 0; i < element.getAttributeCount(); ++i) {
            std::printf(" %s=\"%s\"", visible(element.getAttributeName(i)).c_str(),
                        visible(element.getAttributeValue(i)).c_str());
        }
        std::printf("\n");
        return this;
    }
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>&) override {
        std::printf("end %s", visible(element.getName()).c_str());
        if (element.getText() != nullptr)
            std::printf(" text \"%s\"", visible(element.getText(), element.getTextLength()).c_str());
        std::printf("\n");
    }
};

// xml-parse FILE [WINDOW]: the element events of the configuration reader.
int xmlParse(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return 2;
    // The reader allocates its window at once: a size is checked before it costs memory.
    constexpr unsigned long long kMinWindow = 16, kMaxWindow = 64ull << 20;
    unsigned long long window = 32768;
    if (args.size() == 2) {
        const std::string& text = args[1];
        char* end = nullptr;
        errno = 0;
        window = std::strtoull(text.c_str(), &end, 10);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || errno != 0 ||
            window < kMinWindow || window > kMaxWindow) {
            std::fprintf(stderr, "orvik_probe xml-parse: bad window size '%s' (%llu to %llu bytes)\n",
                         text.c_str(), kMinWindow, kMaxWindow);
            return 2;
        }
    }
    PrintingHandler printer;
    XMLConfigHandler reader(window);
    reader.pushHandler(&printer);
    const bool ok = reader.parseFile(Orvik::fromUtf8(args[0]).c_str());
    std::printf("result %s\n", ok ? "true" : "false");
    return ok ? 0 : 1;
}

// xml-text TEXT [spaces]: the bytes the writer produces for TEXT as an element's text and as an
// attribute value, inside an element one level deep.
int xmlText(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return 2;
    XMLStream::setUseTabs(!(args.size() == 2 && args[1] == "spaces"));
    const std::u16string text = Orvik::fromUtf8(args[0]);
    FreeAccessFile target;
    {
        XMLStream stream;
        stream.open(nullptr);
        stream << xst(u"Root") << xst(u"Text") << xpv(u"value", text) << text.c_str() << xet() << xet();
        stream.close(&target);
    }
    std::printf("%s\n", visible(static_cast<const char*>(target.getDataPointer()),
                                static_cast<std::size_t>(target.getOffset()))
                            .c_str());
    return 0;
}

const ProbeRegistrar reg{
    {"xml-parse", "FILE [WINDOW]: the element events the XML reader reports for FILE", xmlParse},
    {"xml-text", "TEXT [spaces]: the bytes the XML writer makes of TEXT", xmlText},
};

}  // namespace
