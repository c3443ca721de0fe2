#pragma once

#include <cstdint>
#include <string>

#include "engine/PatternItemList.h"
#include "engine/Regex.h"

namespace vuna {

struct CodePageTable;

enum eMatchMode : std::int32_t {
    eMatchMode_Text = 0,
    eMatchMode_Regex = 1,
    eMatchMode_WildCards = 2,
    eMatchMode_SimplePatterns = 3,
};

// One user expression (filter, find, value, trigger), compiled once for 8-bit lines (UTF-8 text)
// and once for UTF-16 lines, so that every line file can use it whatever its encoding.
//
// Copies share the compiled regular expressions and copy the simple patterns (which hold match
// state). An expression that does not compile never throws: its variants stay empty and match
// nothing, and GetError says why.
class ValueExtractionPattern {
public:
    ValueExtractionPattern() = default;
    // With utf8 false the 8-bit text is in a single-byte code page (see ForCodePage).
    ValueExtractionPattern(std::u16string text, std::string utf8Text, std::int32_t mode, bool matchCase,
                           std::int32_t optionBits = 0, bool utf8 = true);

    // The same expression for the lines of a file in a single-byte code page: the 8-bit variants
    // compiled from bytes, the text as that code page writes it. Matching the UTF-8 form against
    // such lines would miss every character outside ASCII.
    // table: the code page (its letters fold when ignoring case).
    ValueExtractionPattern ForCodePage(std::string bytes, const CodePageTable* table = nullptr) const;
    // The code page of the 8-bit text; null for UTF-8.
    const CodePageTable* GetCodePage() const { return m_codePage; }

    const std::u16string& GetText() const { return m_text; }
    const std::string& GetUtf8Text() const { return m_utf8Text; }
    std::int32_t GetMode() const { return m_mode; }
    bool GetMatchCase() const { return m_matchCase; }
    // Kept for the creator (a trigger match reports them); not read here.
    std::int32_t GetOptionBits() const { return m_optionBits; }
    std::uint8_t GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(std::uint8_t flag) { m_secondFlag = flag; }

    // Empty unless the mode is Regex or WildCards.
    const Regex8& GetRegex8() const { return m_regex8; }
    const Regex16& GetRegex16() const { return m_regex16; }
    // Empty unless the mode is Simple patterns; a thread matches its own copy.
    const PatternItemList8& GetSimple8() const { return m_simple8; }
    const PatternItemList16& GetSimple16() const { return m_simple16; }

    // The first compile error (regular expression or simple pattern); empty when all compiled.
    const std::string& GetError() const { return m_error; }
    bool IsValid() const { return m_error.empty(); }

private:
    const CodePageTable* m_codePage = nullptr;
    std::u16string m_text;
    std::string m_utf8Text;
    Regex8 m_regex8;
    Regex16 m_regex16;
    PatternItemList8 m_simple8;
    PatternItemList16 m_simple16;
    std::int32_t m_mode = eMatchMode_Text;
    std::uint8_t m_secondFlag = 0;
    bool m_matchCase = false;
    std::int32_t m_optionBits = 0;
    std::string m_error;
};

}  // namespace vuna
