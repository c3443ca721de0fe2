#include <cstdio>
#include <fstream>
#include <iterator>

#include "ProbeCommands.h"
#include "orvik/Base64.h"
#include "orvik/Calendar.h"
#include "orvik/Compress.h"
#include "orvik/Crc32.h"
#include "orvik/TextConvert.h"

namespace {

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void printDay(unsigned day) {
    const SYSTEMTIME st = Calendar::getSystemTime(day);
    unsigned weekYear = 0;
    const unsigned week = Calendar::getWeekOfYear(day, &weekYear);
    std::printf("day: %u\ndate: %s\nweekday: %s\nweek: %u/%u\nworking day: %s\nminutes: %u\ntext: %s\n", day,
                Orvik::toUtf8(Calendar::getDateString(st)).c_str(),
                Orvik::toUtf8(Calendar::getLongDayString(Calendar::getDayOfWeek(day))).c_str(), week,
                weekYear, Calendar::isWorkingDay(day) ? "yes" : "no", Calendar::getMinutes(st),
                Orvik::toUtf8(Calendar::getString(day, false)).c_str());
}

// day YYYY-MM-DD: the day number of a date and what the calendar says about it.
int day(const std::vector<std::string>& args) {
    unsigned y = 0, m = 0, d = 0;
    if (args.size() != 1 || std::sscanf(args[0].c_str(), "%u-%u-%u", &y, &m, &d) != 3 || m < 1 || m > 12)
        return 2;
    printDay(Calendar::getDay(y, m, d));
    return 0;
}

// date DAY: the date of a day number.
int date(const std::vector<std::string>& args) {
    unsigned n = 0;
    if (args.size() != 1 || std::sscanf(args[0].c_str(), "%u", &n) != 1) return 2;
    printDay(n);
    return 0;
}

// crc32 FILE: the CRC-32 of a file by every member.
int crc32(const std::vector<std::string>& args) {
    std::vector<unsigned char> data;
    if (args.size() != 1) return 2;
    if (!readFile(args[0], data)) return 1;
    const struct {
        const char* name;
        std::uint32_t (*fn)(const void*, std::uint64_t, std::uint32_t);
    } members[] = {{"fast", crc32_fast},
                   {"bitwise", crc32_bitwise},
                   {"halfbyte", crc32_halfbyte},
                   {"1byte", crc32_1byte},
                   {"1byte_tableless", crc32_1byte_tableless},
                   {"4bytes", crc32_4bytes},
                   {"8bytes", crc32_8bytes},
                   {"4x8bytes", crc32_4x8bytes},
                   {"16bytes", crc32_16bytes}};
    for (const auto& m : members) std::printf("%-16s %08x\n", m.name, m.fn(data.data(), data.size(), 0));
    return 0;
}

// base64 TEXT / unbase64 TEXT.
int base64(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    std::printf("%s\n", Orvik::Base64::encode(reinterpret_cast<const unsigned char*>(args[0].data()),
                                              static_cast<std::uint32_t>(args[0].size()))
                            .c_str());
    return 0;
}

int unbase64(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const std::string bytes = Orvik::Base64::decode(args[0]);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::printf("\n");
    return 0;
}

// deflate FILE: compressed size and whether the buffer inflates back.
int deflate(const std::vector<std::string>& args) {
    std::vector<unsigned char> data;
    if (args.size() != 1) return 2;
    if (!readFile(args[0], data)) return 1;
    const std::vector<unsigned char> packed = Compress::deflate(data);
    std::printf("bytes: %zu\ncompressed: %zu\nhead:", data.size(), packed.size());
    for (std::size_t i = 0; i < packed.size() && i < 12; ++i) std::printf(" %02X", packed[i]);
    std::printf("\nround trip: %s\n", Compress::inflate(packed) == data && !packed.empty() ? "ok" : "FAILED");
    return 0;
}

// unzip ARCHIVE FOLDER: unpack a zip archive.
int unzip(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    const bool ok = Compress::inflateFile(Orvik::fromUtf8(args[0]), Orvik::fromUtf8(args[1]));
    std::printf("%s\n", ok ? "ok" : "failed");
    return ok ? 0 : 1;
}

const ProbeRegistrar reg{
    {"day", "YYYY-MM-DD: day number, week and texts of a date", day},
    {"date", "DAY: the date of a day number", date},
    {"crc32", "FILE: CRC-32 of FILE by every member", crc32},
    {"base64", "TEXT: Base64 of TEXT", base64},
    {"unbase64", "TEXT: the bytes of a Base64 TEXT", unbase64},
    {"deflate", "FILE: compressed size of FILE and a round trip", deflate},
    {"unzip", "ARCHIVE FOLDER: unpack ARCHIVE into FOLDER", unzip},
};

}  // namespace
