#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProbeCommands.h"
#include "orvik/CharFlags.h"
#include "orvik/CodePageString.h"
#include "orvik/MemoryAllocator.h"
#include "orvik/ProcessServices.h"
#include "orvik/TextConvert.h"

namespace {

bool parseSize(const std::string& text, std::size_t& out) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || *end != 0 || text[0] == '-') return false;
    out = static_cast<std::size_t>(v);
    return true;
}

void printBlock(const void* p) {
    const std::uint64_t k = MemoryAllocator::sizeClass(p);
    std::printf("stored: %llu\nclass: %llu\nblock: %llu\ncapacity: %llu\n",
                static_cast<unsigned long long>(MemoryAllocator::storedLength(p)),
                static_cast<unsigned long long>(k), static_cast<unsigned long long>(std::uint64_t{128} << k),
                static_cast<unsigned long long>(MemoryAllocator::classCapacity(k)));
}

// heap-class N: the block f_malloc gives for N bytes.
int heapClass(const std::vector<std::string>& args) {
    std::size_t n = 0;
    if (args.size() != 1 || !parseSize(args[0], n)) return 2;
    void* p = f_malloc(n);
    if (!p) {
        std::printf("null\n");
        return 1;
    }
    printBlock(p);
    f_free(p);
    return 0;
}

// heap-realloc N M: f_malloc(N) resized to M; whether it moved and what it carried.
int heapRealloc(const std::vector<std::string>& args) {
    std::size_t n = 0, m = 0;
    if (args.size() != 2 || !parseSize(args[0], n) || !parseSize(args[1], m)) return 2;
    auto* p = static_cast<unsigned char*>(f_malloc(n));
    if (!p) return 1;
    for (std::size_t i = 0; i < n; ++i) p[i] = 'x';
    auto* q = static_cast<unsigned char*>(f_realloc(p, m));
    if (!q) {
        std::printf("null (old block kept)\n");
        f_free(p);
        return 1;
    }
    std::size_t carried = 0;
    while (carried < n && carried < m && q[carried] == 'x') ++carried;
    std::printf("moved: %s\ncarried: %zu\n", q == p ? "no" : "yes", carried);
    printBlock(q);
    f_free(q);
    return 0;
}

// envvar NAME: getEnvVar as the library reads it.
int envvar(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const std::u16string value = getEnvVar(Orvik::fromUtf8(args[0]).c_str());
    std::printf("length: %zu\nvalue: %s\n", value.size(), Orvik::toUtf8(value).c_str());
    return 0;
}

// module-file: the program path of this process.
int moduleFile(const std::vector<std::string>&) {
    std::printf("%s\n", Orvik::toUtf8(getModuleFileName()).c_str());
    return 0;
}

// codepage TEXT [CP]: the narrow form of TEXT in a code page (65001 when not given), as bytes.
int codepage(const std::vector<std::string>& args) {
    std::size_t cp = CodePageString::kUtf8;
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !parseSize(args[1], cp))) return 2;
    CodePageString s(Orvik::fromUtf8(args[0]), static_cast<unsigned>(cp));
    const char* narrow = s.narrow();
    std::printf("wide: %d\nnarrow: %d\nbytes:", s.wideLength(), s.narrowLength());
    for (int i = 0; i < s.narrowLength(); ++i) std::printf(" %02X", static_cast<unsigned char>(narrow[i]));
    std::printf("\n");
    return 0;
}

// flags TEXT: the character-class bits of each byte of TEXT.
int flags(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    for (unsigned char c : args[0]) std::printf("%02X %03X\n", c, static_cast<unsigned>(g_flags[c]));
    return 0;
}

const ProbeRegistrar reg{
    {"heap-class", "N: class, block and capacity f_malloc gives for N bytes", heapClass},
    {"heap-realloc", "N M: f_malloc(N) resized to M: moved or not, bytes carried", heapRealloc},
    {"envvar", "NAME: the value getEnvVar reads", envvar},
    {"module-file", ": the program file of this process", moduleFile},
    {"codepage", "TEXT [CP]: bytes of TEXT's narrow form in code page CP (65001)", codepage},
    {"flags", "TEXT: character-class bits of each byte", flags},
};

}  // namespace
