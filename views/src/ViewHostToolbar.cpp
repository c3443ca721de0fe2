/*
 * Ties the line preview setting of a log view's recent-file entry to the user interface: one
 * method lets the user pick a formatter at a point, the other turns the stored setting into the
 * text to show. Both read it through one helper, which hands out an empty wrapper when the view or
 * its entry is missing.
 */
#include "views/FormatterChoice.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"

namespace vuna {

namespace {

CILinePreview LinePreviewOf(CLargeFileView* view) {
    // The child comes with a reference of its own, which the wrapper takes over.
    return view && view->GetRecentFile().get()
               ? CILinePreview(view->GetRecentFile().get()->GetLinePreview(), false)
               : CILinePreview();
}

}  // namespace

std::optional<ViewHost::LineDetailChoice> ViewHost::ShowLineDetailChooser(CLargeFileView* view, int64_t,
                                                                          plat::Point at) {
    const FormatterChoice choice({}, nullptr, true);
    const FormatterChoice::Result result = choice.Choose(LinePreviewOf(view), 0, at);
    if (!result.chosen) {
        return std::nullopt;
    }
    return LineDetailChoice{result.kind, result.name};
}

std::u16string ViewHost::LineDetailModeName(CLargeFileView* view) {
    const CILinePreview settings = LinePreviewOf(view);
    const int32_t kind = settings.get() ? settings.getPopupType() : eLinePreview_Off;
    // Guards the table index: a negative or unknown kind falls through to the later cases and may
    // end as "<off>".
    if (kind >= 0 && kind < kBuiltInFormatterCount) {
        return kBuiltInFormatterNames[kind];
    }
    if (kind == eLinePreview_Formatter || kind == eLinePreview_Extender) {
        return std::u16string(settings.getPopupName());
    }
    return u"<off>";
}

}  // namespace vuna
