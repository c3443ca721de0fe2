/*
 * Loads 8-bit code page tables from the mapping files a glob pattern finds, and converts text
 * between bytes and UTF-16 with them. LoadCodePages fills one process-wide set of lists, from
 * which FindCodePage picks a table by name for a decoder. A decoder without a table means UTF-8,
 * and an unknown name leads there too. decodeCodePage and Encode then work from the decoder's
 * table, while the character put in for zero bytes on the UTF-8 path comes from the current lists.
 */
#include "engine/CodePages.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <fstream>

#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// Stands in for a byte whose table code is 0, which includes byte 0 itself when it maps to 0.
constexpr char16_t kUnmapped = 0x25A0;
constexpr std::size_t kMaxNameLine = 1023;

// Tables are never freed: decoders keep pointers to them across a reload of the lists.
std::deque<CodePageTable>& tableStore() {
    // A deque, because push_back leaves the addresses of its existing elements unchanged.
    static std::deque<CodePageTable> store;
    return store;
}

struct CodePageLists {
    std::vector<const CodePageTable*> tables;  // load order
    std::vector<std::u16string> names;         // load order
    std::vector<std::u16string> display;       // "UTF8", then names sorted
    char32_t nullCharacter = kDefaultNullCharacter;
};

CodePageLists& lists() {
    static CodePageLists l;
    if (l.display.empty()) l.display.emplace_back(u"UTF8");
    return l;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex number at pos; false without a digit. Large values saturate instead of wrapping.
bool parseHex(const std::string& line, std::size_t pos, std::uint64_t& value) {
    value = 0;
    bool any = false;
    for (; pos < line.size(); ++pos) {
        const int d = hexValue(line[pos]);
        if (d < 0) break;
        any = true;
        if (value < (std::uint64_t{1} << 56)) value = value * 16 + static_cast<std::uint64_t>(d);
    }
    return any;
}

std::u16string fileTitle(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot starts no extension: "maps/cp437.txt" gives "cp437", but ".txt" stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return Orvik::fromUtf8(name);
}

// Takes "cp437" from a line such as "# Name: cp437": it goes to the first blank after the tag,
// then to the next character that is not blank, and reads up to the line end without a carriage
// return. Empty if the tag, the blank or the text is absent.
std::u16string nameFromLine(const std::string& rawLine) {
    const std::string line = rawLine.substr(0, kMaxNameLine);
    const std::size_t tag = line.find("Name:");
    if (tag == std::string::npos) return {};
    std::size_t pos = line.find_first_of(" \t", tag + 5);
    if (pos == std::string::npos) return {};
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    const std::size_t end = line.find_first_of("\r\n", pos);
    return Orvik::fromUtf8(std::string_view(line).substr(pos, end == std::string::npos ? end : end - pos));
}

bool loadTable(const std::string& path, CodePageTable& table, std::u16string& name) {
    // A folder named like a mapping file opens but reads nothing; it is no code page.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line)) line.clear();
    name = nameFromLine(line);
    // "Name:" with nothing after it would give a nameless entry nobody could pick.
    if (name.empty()) name = fileTitle(path);

    // Every byte starts as itself, so one whose line is absent or malformed keeps that code,
    // though without a reverse entry.
    for (std::uint32_t j = 0; j < 256; ++j) table.forward[j] = {static_cast<std::uint16_t>(j), 0};
    table.reverseCount = 0;
    // The line's position sets the expected byte: line j, counted from 0 after the name line, must
    // describe byte j or it is skipped. In "0x80 0x20AC" the byte's digits start at column 2 and
    // the code's at column 7, so byte 0x80 gets code 0x20AC.
    for (std::uint32_t j = 0; j < 256 && std::getline(in, line); ++j) {
        std::uint64_t byte = 0;
        std::uint64_t code = 0;
        if (line.size() < 8 || !parseHex(line, 2, byte) || byte != j) continue;
        if (line[5] != '0' || line[6] != 'x' || !parseHex(line, 7, code)) continue;
        const auto unit = static_cast<std::uint16_t>(code & 0xFFFF);
        table.forward[j].code = unit;
        if (unit != 0) table.reverse[table.reverseCount++] = {unit, static_cast<std::uint16_t>(j)};
    }
    // Encode finds codes by binary search, which needs them in ascending order.
    std::sort(
        table.reverse.begin(), table.reverse.begin() + table.reverseCount,
        [](const CodePageTable::Reverse& a, const CodePageTable::Reverse& b) { return a.code < b.code; });
    // Codes below this bound equal their byte, so Encode can copy them without a search. If the
    // first difference is at byte 0x80, the bound is 128; a table with no difference keeps 256.
    table.identityPrefix = 256;
    for (std::uint32_t j = 0; j < 256; ++j) {
        if (table.forward[j].code != j) {
            table.identityPrefix = j;
            break;
        }
    }
    return true;
}

}  // namespace

void LoadCodePages(const std::string& pattern, char32_t replacement) {
    CodePageLists fresh;
    fresh.nullCharacter = replacement;
    glob_t found{};
    if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
        for (std::size_t i = 0; i < found.gl_pathc; ++i) {
            CodePageTable table;
            std::u16string name;
            if (!loadTable(found.gl_pathv[i], table, name)) continue;
            tableStore().push_back(table);
            fresh.tables.push_back(&tableStore().back());
            fresh.names.push_back(std::move(name));
        }
    }
    ::globfree(&found);
    fresh.display = fresh.names;
    std::sort(fresh.display.begin(), fresh.display.end());
    fresh.display.insert(fresh.display.begin(), u"UTF8");
    lists() = std::move(fresh);
}

std::vector<std::u16string> GetCodePageNames() { return lists().display; }

char32_t GetNullCharacter() { return lists().nullCharacter; }

std::u16string GetCodePageDisplayName(int index) {
    // -2 is a separate number for UTF-8; other indexes outside the list give "Unicode".
    if (index == -2) return u"UTF8";
    const auto& display = lists().display;
    if (index < 0 || static_cast<std::size_t>(index) >= display.size()) return u"Unicode";
    return display[static_cast<std::size_t>(index)];
}

void FindCodePage(CodePageDecoder& decoder, std::u16string_view name) {
    const auto& l = lists();
    for (std::size_t i = 0; i < l.names.size(); ++i) {
        if (l.names[i] != name) continue;
        const auto at = std::find(l.display.begin(), l.display.end(), l.names[i]);
        // The decoder gets the place in the sorted display list, not the load order, because
        // GetName looks it up there.
        decoder.Select(l.tables[i], static_cast<std::size_t>(at - l.display.begin()));
        return;
    }
    decoder.Select(nullptr, 0);
}

std::u16string CodePageDecoder::GetName() const {
    const auto& display = lists().display;
    if (m_displayIndex < display.size()) return display[m_displayIndex];
    return u"UTF8";
}

// Widens each byte to the code unit of the same value; decodeCodePage falls back on this for bytes
// that are not valid UTF-8.
std::u16string CodePageDecoder::DecodeBytes(const unsigned char* bytes, std::size_t length) const {
    std::u16string out;
    out.reserve(length);
    const char32_t replacement = GetNullCharacter();
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] == 0)
            Orvik::appendCodePoint(out, replacement);
        else
            out.push_back(bytes[i]);
    }
    return out;
}

std::string CodePageDecoder::Encode(std::u16string_view text, char defaultByte) const {
    std::string out;
    if (m_table == nullptr) {
        out = Orvik::toUtf8(text);
    } else {
        out.reserve(text.size());
        const auto* first = m_table->reverse.data();
        const auto* last = first + m_table->reverseCount;
        for (const char16_t c : text) {
            if (c < m_table->identityPrefix) {
                out.push_back(static_cast<char>(c));
                continue;
            }
            const auto* at = std::lower_bound(
                first, last, c, [](const CodePageTable::Reverse& r, char16_t v) { return r.code < v; });
            out.push_back(at != last && at->code == c ? static_cast<char>(at->byte) : defaultByte);
        }
    }
    // The result ends before its first zero byte, whether that came from a U+0000 in the text or
    // from defaultByte.
    const std::size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return out;
}

std::u16string decodeCodePage(CodePageDecoder& decoder, const void* bytes, std::size_t length) {
    const auto* s = static_cast<const unsigned char*>(bytes);
    if (s == nullptr || length == 0) return {};
    if (const CodePageTable* table = decoder.Table()) {
        if (length > 4'294'967'294ull) return {};
        char16_t* out = decoder.OutputBuffer().Reserve(length);
        std::u16string direct;
        if (out == nullptr) {  // past the scratch limit: decode into the result itself
            direct.resize(length);
            out = direct.data();
        }
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint16_t code = table->forward[s[i]].code;
            out[i] = code == 0 ? kUnmapped : static_cast<char16_t>(code);
        }
        return direct.empty() ? std::u16string(out, length) : direct;
    }

    std::size_t n = std::min(length, kMaxUtf8DecodeBytes);
    // s[n] is the first byte left out. If a three-byte character begins at n - 1, s[n] is a
    // continuation byte, so n drops by one and the whole character is left out. Three steps are
    // enough, as a UTF-8 character has at most four bytes.
    if (n < length) {
        // Cut before a character, not inside it, or the whole text would fall back.
        for (int k = 0; k < 3 && n > 0 && (s[n] & 0xC0) == 0x80; ++k) --n;
    }
    if (!Orvik::isValidUtf8(std::string_view(reinterpret_cast<const char*>(s), n)))
        return decoder.DecodeBytes(s, n);
    std::u16string text = Orvik::fromUtf8(std::string_view(reinterpret_cast<const char*>(s), n));
    if (text.find(u'\0') == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    const char32_t replacement = GetNullCharacter();
    for (const char16_t c : text) {
        if (c == 0)
            Orvik::appendCodePoint(out, replacement);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace vuna
