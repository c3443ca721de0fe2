#include "engine/ThreadSplitSettings.h"

#include "orvik/TextConvert.h"

namespace vuna {

namespace {

// A "$" that ends the pattern and is not escaped.
bool EndsWithAnchor(const std::u16string& pattern) {
    if (pattern.empty() || pattern.back() != u'$') return false;
    std::size_t backslashes = 0;
    for (std::size_t i = pattern.size() - 1; i > 0 && pattern[i - 1] == u'\\'; --i) ++backslashes;
    return backslashes % 2 == 0;
}

}  // namespace

bool PrepareThreadSplitSettings(ThreadSplitSettings& settings) {
    settings.error.clear();
    settings.regex16 = Regex16();
    settings.regex8 = Regex8();
    settings.builtIn = settings.pattern.empty() || settings.pattern == ThreadSplitSettings::kDefaultPattern;
    if (!settings.builtIn) {
        std::u16string pattern = settings.pattern;
        // Lines may end in CR LF; the group is not capturing, so group 1 stays the user's.
        if (EndsWithAnchor(pattern)) pattern.replace(pattern.size() - 1, 1, u"(?:\r|$)");
        settings.regex16 = Regex16(pattern, false);
        settings.regex8 = Regex8(Orvik::toUtf8(pattern), false);
        if (!settings.regex16.IsValid())
            settings.error = settings.regex16.GetError();
        else if (!settings.regex8.IsValid())
            settings.error = settings.regex8.GetError();
    }
    settings.idSet16.clear();
    settings.idSet8.clear();
    for (const std::u16string& id : settings.ids) {
        settings.idSet16.insert(id);
        settings.idSet8.insert(Orvik::toUtf8(id));
    }
    settings.hasIdSet = !settings.idSet16.empty();
    return settings.error.empty();
}

}  // namespace vuna
