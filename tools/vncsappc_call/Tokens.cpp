/*
 * Turns typed arguments such as i:5 into Token values and later appends them to the stream of a
 * call. parseToken cuts the text at its first colon, and the part before it selects the C++ type
 * that the number and list templates parse. writeToken looks at that prefix again: raw bytes for b
 * and x, the given handle for h, and for the others whatever the value variant holds, through the
 * Wire writer of that type. A new prefix therefore needs a branch in parseToken, and one in
 * writeToken if the variant does not carry its data.
 */
#include "Tokens.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "orvik/TextConvert.h"
#include "vncsappc/Records.h"

namespace vncsappc::call {
namespace {

// "a,b\,c" into "a", "b,c"; an empty text is no element.
std::vector<std::string> splitElements(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash escapes a comma and nothing else; before another character, or at the end,
        // it is kept as text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ',') {
            current += ',';
            ++i;
        } else if (text[i] == ',') {
            out.push_back(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    // The last element has no comma after it. A text ending in a comma thus yields an empty last
    // element, which is a valid string for sa but a bad number for the numeric lists.
    out.push_back(current);
    return out;
}

// Base 0 lets the prefix choose the base of an integer: 0x10 is 16 and 010 is 8.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_same_v<T, double>) {
        out = std::strtod(text.c_str(), &end);
    } else if constexpr (std::is_signed_v<T>) {
        const long long v = std::strtoll(text.c_str(), &end, 0);
        // Tested before the cast, which would otherwise cut the value down: 300 for a byte would
        // become 44.
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
    } else {
        // strtoull accepts a minus sign and wraps the value around, so -1 would come out as the
        // largest number.
        if (text[0] == '-') return false;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
        if (v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
    }
    // A number too large even for the 64-bit parse shows in errno, since strtoll and strtoull
    // return their limit then. The end test refuses trailing characters, as in 5x.
    return errno == 0 && end && *end == 0;
}

// An empty text is a valid, empty list. After a bad element, out keeps the ones before it.
template <class T>
bool parseList(const std::string& text, std::vector<T>& out) {
    for (const std::string& element : splitElements(text)) {
        T v{};
        if (!parseNumber(element, v)) return false;
        out.push_back(v);
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseToken(const std::string& text, Token& token, std::string& error) {
    // The first colon counts, so s:a:b is the text a:b.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        error = "argument without a type: " + text;
        return false;
    }
    token = Token{};
    token.type = text.substr(0, colon);
    const std::string body = text.substr(colon + 1);
    const std::string& t = token.type;
    bool ok = true;
    if (t == "b") {
        uint8_t byte = 0;
        ok = parseNumber(body, byte);
        token.value = byte != 0;
        // The byte is kept as given, because the bool would turn b:2 into 1 when written.
        token.raw.assign(1, static_cast<char>(byte));
    } else if (t == "i") {
        int32_t v = 0;
        ok = parseNumber(body, v);
        token.value = v;
    } else if (t == "u") {
        uint32_t v = 0;
        ok = parseNumber(body, v);
        token.value = v;
    } else if (t == "l") {
        int64_t v = 0;
        ok = parseNumber(body, v);
        token.value = v;
    } else if (t == "ul") {
        uint64_t v = 0;
        ok = parseNumber(body, v);
        token.value = v;
    } else if (t == "d") {
        double v = 0;
        ok = parseNumber(body, v);
        token.value = v;
    } else if (t == "s") {
        token.value = Orvik::fromUtf8(body);
    } else if (t == "h") {
        // Just the class name is known here; the caller looks up the object and hands its handle
        // to writeToken.
        token.handleClass = body;
    } else if (t == "ba") {
        std::vector<uint8_t> v;
        ok = parseList(body, v);
        token.value = v;
    } else if (t == "ia") {
        std::vector<int32_t> v;
        ok = parseList(body, v);
        token.value = v;
    } else if (t == "ua") {
        std::vector<uint32_t> v;
        ok = parseList(body, v);
        token.value = v;
    } else if (t == "la") {
        std::vector<int64_t> v;
        ok = parseList(body, v);
        token.value = v;
    } else if (t == "da") {
        std::vector<double> v;
        ok = parseList(body, v);
        token.value = v;
    } else if (t == "sa") {
        std::vector<std::u16string> v;
        for (const std::string& element : splitElements(body)) v.push_back(Orvik::fromUtf8(element));
        token.value = v;
    } else if (t == "x") {
        // Two digits make one byte: 0A gives 0 * 16 + 10 = 10. An odd count is refused before the
        // loop, so body[i + 1] is always inside the text.
        ok = body.size() % 2 == 0;
        for (std::size_t i = 0; ok && i < body.size(); i += 2) {
            const int high = hexDigit(body[i]);
            const int low = hexDigit(body[i + 1]);
            ok = high >= 0 && low >= 0;
            token.raw += static_cast<char>(high * 16 + low);
        }
    } else {
        error = "unknown argument type: " + text;
        return false;
    }
    if (!ok) error = "bad value: " + text;
    return ok;
}

void writeToken(CSStream& stream, const Token& token, uint64_t handle) {
    if (token.type == "b" || token.type == "x") {
        stream.append(token.raw.data(), token.raw.size());
    } else if (token.type == "h") {
        stream.appendUIntPtr(handle);
    } else {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // An empty variant writes nothing.
                if constexpr (!std::is_same_v<V, std::monostate>) Wire<V>::write(stream, v);
            },
            token.value);
    }
}

}  // namespace vncsappc::call
