#include "app/frame/MenuLabels.h"

#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr size_t kWholeLength = 100;
constexpr size_t kKeptPart = 50;

}  // namespace

std::u16string ShortenMenuText(std::u16string_view entry) {
    if (entry.size() <= kWholeLength) return std::u16string(entry);
    std::u16string text(entry.substr(0, kKeptPart));
    text += u" ... ";
    text += entry.substr(entry.size() - kKeptPart);
    return text;
}

std::u16string MenuAccelLabel(size_t index) {
    if (index == 9) return u"1&0";
    const std::u16string number = Orvik::fromUtf8(std::to_string(index + 1));
    return index < 9 ? u"&" + number : number;
}

}  // namespace vuna
