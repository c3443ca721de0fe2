#include "views/SourceReference.h"

#include <vector>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "orvik/FileSystem.h"
#include "platform/shell/Shell.h"
#include "toolkit/FormatString.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// The parts around every occurrence of separator, empty parts kept.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::u16string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

int32_t LeadingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > INT32_MAX) {
            return INT32_MAX;
        }
    }
    return int32_t(value);
}

}  // namespace

std::optional<SourceReference> ParseSourceReference(std::u16string_view text) {
    if (text.find(u":line ") != std::u16string_view::npos) {
        const auto parts = Split(text, u":line ");
        if (parts.size() != 2) {
            return std::nullopt;
        }
        const auto frame = Split(parts[0], u" in ");
        if (frame.size() != 2) {
            return std::nullopt;
        }
        return SourceReference{std::u16string(frame[1]), LeadingNumber(parts[1])};
    }
    if (text.find(u") : ") != std::u16string_view::npos) {
        const auto parts = Split(text, u") : ");
        if (parts.size() != 2) {
            return std::nullopt;
        }
        const auto place = Split(parts[0], u"(");
        if (place.size() != 2) {
            return std::nullopt;
        }
        return SourceReference{std::u16string(place[0]), LeadingNumber(place[1])};
    }
    return std::nullopt;
}

bool OpenInEditor(const std::u16string& file, int32_t line) {
    if (!FileSystem::existsFile(file)) {
        return false;
    }
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    const std::u16string editor = config.get() ? std::u16string(config.getEditorPath()) : std::u16string();
    if (editor.empty()) {
        return false;
    }
    return plat::Shell::StartProcess({editor, file, FormatString(u"-n%d", line)});
}

}  // namespace vuna
