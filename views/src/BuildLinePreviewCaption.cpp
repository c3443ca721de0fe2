/*
 * Picks the caption of a line preview from the popup kind in its settings, empty for missing
 * settings or an unlisted kind.
 */
#include "views/BuildLinePreviewCaption.h"

#include "views/FormatterChoice.h"
#include "views/LinePreviewConnection.h"

namespace vuna {

std::u16string BuildLinePreviewCaption(const FormatterChoice&, const LinePreviewConnection* connection,
                                       const CILinePreview& settings, bool withSuffix) {
    if (!settings.get()) {
        return {};
    }
    const int32_t kind = settings.getPopupType();
    switch (kind) {
        case eLinePreview_Off:
            return u"<off>";
        case eLinePreview_WordWrap:
        case eLinePreview_JSon:
            // The kind itself is the index, so the order of the names must follow the enum values.
            return kBuiltInFormatterNames[kind];
        case eLinePreview_Formatter:
            return std::u16string(settings.getPopupName()) + (withSuffix ? u" (fmt)" : u"");
        case eLinePreview_Extender:
            // The placeholder gets the suffix too: "<not available> (ext)".
            return (connection ? connection->Name() : std::u16string(u"<not available>")) +
                   (withSuffix ? u" (ext)" : u"");
        default:
            return {};
    }
}

}  // namespace vuna
