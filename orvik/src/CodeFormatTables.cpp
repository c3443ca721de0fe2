/*
 * Builds the formatter's character and keyword tables from one keyword list that has a column per
 * language. The AllTables constructor spreads each row over the tables that use it, all() runs it
 * on first use, and tablesFor picks the set for a file type. The keyword maps point at records
 * inside the same object, so it must stay where it was built, which the function-local static
 * ensures.
 */
#include "CodeFormatTables.h"

#include <array>

namespace {

constexpr char16_t kWordChars[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
constexpr char16_t kKeyChars[] = u"+-*/,'\"&:<>(){}[];#";

// One row per keyword: {this-line shift, block shift} per table, or absent. The next-line shift is
// 0 in every table.
struct Shift {
    bool present;
    std::int16_t thisLine;
    std::int16_t block;
};
// Absence differs from shifts of 0: a keyword with s(0, 0) is still entered in the map and found.
constexpr Shift kNone{false, 0, 0};
constexpr Shift s(std::int16_t thisLine, std::int16_t block) { return {true, thisLine, block}; }

// These values index the columns of kKeyWords, so a new table needs its entry before kTableCount
// and a column in the same place in each row.
enum Table { kCpp, kJava, kCSharp, kTemplate, kTableCount };

struct Row {
    const char16_t* word;
    std::array<Shift, kTableCount> shifts;  // in the order of Table
};

// clang-format off
constexpr Row kKeyWords[] = {
    {u"if",         {s(0, 0),  s(0, 0),  s(0, 0),  kNone}},
    {u"for",        {s(0, 0),  s(0, 0),  s(0, 0),  kNone}},
    {u"while",      {s(0, 0),  s(0, 0),  s(0, 0),  kNone}},
    {u"else",       {s(0, 0),  s(0, 0),  s(0, 0),  kNone}},
    {u"case",       {s(-1, 0), s(-1, 0), s(-1, 0), kNone}},
    {u"default",    {s(-1, 0), s(-1, 0), s(-1, 0), kNone}},
    {u"public",     {s(-1, 0), kNone,    s(0, 0),  kNone}},
    {u"protected",  {s(-1, 0), kNone,    s(0, 0),  kNone}},
    {u"private",    {s(-1, 0), kNone,    s(0, 0),  kNone}},
    {u"%if",        {kNone,    kNone,    kNone,    s(0, 1)}},
    {u"%ifnot",     {kNone,    kNone,    kNone,    s(0, 1)}},
    {u"%switch",    {kNone,    kNone,    kNone,    s(0, 1)}},
    {u"%endif",     {kNone,    kNone,    kNone,    s(-1, -1)}},
    {u"%endswitch", {kNone,    kNone,    kNone,    s(-1, -1)}},
    {u"%else",      {kNone,    kNone,    kNone,    s(-1, 0)}},
    {u"%elseif",    {kNone,    kNone,    kNone,    s(-1, 0)}},
    {u"%case",      {kNone,    kNone,    kNone,    s(-1, 0)}},
};
// clang-format on

struct AllTables {
    // Records live here so that the maps can point at them.
    std::array<std::array<tCodeKeyWord, std::size(kKeyWords)>, kTableCount> records{};
    std::array<CIStreamImpl::Tables, kTableCount> tables;
    CIStreamImpl::Tables plain;  // type 5: template word characters, no keywords
    // Merged over the four keyword tables, so a hit means that a keyword may start here, not that
    // the current file type has one.
    bool keyWordStart[256] = {};

    AllTables() {
        for (CIStreamImpl::Tables* t :
             {&tables[kCpp], &tables[kJava], &tables[kCSharp], &tables[kTemplate], &plain}) {
            // The characters of both strings lie below 256, so they can index the arrays without a
            // range test.
            for (const char16_t* c = kWordChars; *c; ++c) t->word[*c] = true;
            for (const char16_t* c = kKeyChars; *c; ++c) t->key[*c] = true;
        }
        // Template keywords begin with '%', so it has to count as part of a word for them.
        tables[kTemplate].word[u'%'] = true;
        plain.word[u'%'] = true;
        for (std::size_t r = 0; r < std::size(kKeyWords); ++r) {
            const Row& row = kKeyWords[r];
            keyWordStart[row.word[0]] = true;
            for (int t = 0; t < kTableCount; ++t) {
                const Shift& sh = row.shifts[static_cast<std::size_t>(t)];
                if (!sh.present) continue;
                tCodeKeyWord& rec = records[static_cast<std::size_t>(t)][r];
                // For "%endif" in the template table this stores -1, 0 and -1. Records of absent
                // keywords keep their zero values and no map points at them.
                rec = {sh.thisLine, 0, sh.block, row.word};
                // The key is a view of the string literal in the row, which lives as long as the
                // program.
                tables[static_cast<std::size_t>(t)].keywords.emplace(std::u16string_view(row.word), &rec);
            }
        }
    }
};

const AllTables& all() {
    static const AllTables tables;
    return tables;
}

}  // namespace

namespace CodeFormat {

// The result is not null for any type: those without a case of their own get the C++ tables.
const CIStreamImpl::Tables* tablesFor(int type) {
    const AllTables& a = all();
    switch (type) {
        case CIStreamImpl::eTemplate:
            return &a.tables[kTemplate];
        case CIStreamImpl::eCSharp:
            return &a.tables[kCSharp];
        case CIStreamImpl::ePlainText:
            return &a.plain;
        case CIStreamImpl::eJava:
            return &a.tables[kJava];
        default:
            return &a.tables[kCpp];
    }
}

// The range test has to come first, as a char16_t can exceed the array's 256 entries.
bool isKeyWordStart(char16_t c) { return c < 256 && all().keyWordStart[c]; }

const CIStreamImpl::Tables& cppTables() { return all().tables[kCpp]; }

}  // namespace CodeFormat
