#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"
#include "config/DictionaryTranslations.h"

namespace vuna {
namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

Pairs Entries(const CIDictionary& d) {
    Pairs out;
    for (uint64_t i = 0; i < d.get()->GetTranslationCount(); ++i) {
        const CITranslate t(d.get()->GetTranslationAt(i), false);
        out.emplace_back(t.getText(), t.getDisplayName());
    }
    return out;
}

CIDictionary Make(const Pairs& entries) {
    CIDictionary d(GetConfigFactory()->CreateConfigObject(Dictionary::kTypeId), false);
    for (const auto& [text, name] : entries) {
        CITranslate t(d.get()->AddNewTranslation(), false);
        t.setText(text.c_str());
        t.setDisplayName(name.c_str());
    }
    return d;
}

TEST(DictionaryTranslationsTest, UpdatesAppendsAndKeepsAsTable) {
    struct Case {
        const char* name;
        Pairs before;
        std::vector<std::u16string> keys, values;
        Pairs after;
    };
    const Case cases[] = {
        {"no keys change nothing", {{u"CounterUnit::CPU", u"%"}}, {}, {}, {{u"CounterUnit::CPU", u"%"}}},
        {"the prefixed text is updated, the bare one not",
         {{u"CPU", u"a"}, {u"CounterUnit::CPU", u"b"}},
         {u"CPU"},
         {u"ms"},
         {{u"CPU", u"a"}, {u"CounterUnit::CPU", u"ms"}}},
        {"of two equal texts the later one",
         {{u"CounterUnit::CPU", u"1"}, {u"CounterUnit::CPU", u"2"}},
         {u"CPU"},
         {u"3"},
         {{u"CounterUnit::CPU", u"1"}, {u"CounterUnit::CPU", u"3"}}},
        {"a repeated new key makes two entries, case makes others",
         {},
         {u"Disk", u"Disk", u"disk"},
         {u"x", u"y", u"z"},
         {{u"CounterUnit::Disk", u"x"}, {u"CounterUnit::Disk", u"y"}, {u"CounterUnit::disk", u"z"}}},
        {"the shorter list ends the walk", {}, {u"A", u"B"}, {u"1"}, {{u"CounterUnit::A", u"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CIDictionary d = Make(c.before);
        StoreDictionaryTranslations(d, c.keys, c.values, u"CounterUnit::");
        EXPECT_EQ(Entries(d), c.after);
    }
}

}  // namespace
}  // namespace vuna
