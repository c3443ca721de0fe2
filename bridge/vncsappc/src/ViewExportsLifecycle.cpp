// The view's life: append, return to its file, clear, duplicate, edit and close.
#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

Member op(const char16_t* name) { return vncsappc::operation(u"View", name); }

}  // namespace

// Whether the view closed is not passed on.
#define VNCSAPPC_VIEW_PLAIN(Name)                                                    \
    VNCSAPPC_EXPORT CSStream* View_##Name(View* self) noexcept {                     \
        return ExportCall(op(u"" #Name)).run(self, [](View& o) { (void)o.Name(); }); \
    }
VNCSAPPC_VIEW_PLAIN(BackToOrigin)
VNCSAPPC_VIEW_PLAIN(Clear)
VNCSAPPC_VIEW_PLAIN(Close)
VNCSAPPC_VIEW_PLAIN(CloseAllButThis)
VNCSAPPC_VIEW_PLAIN(CloseAndDelete)
VNCSAPPC_VIEW_PLAIN(Edit)
#undef VNCSAPPC_VIEW_PLAIN

VNCSAPPC_EXPORT CSStream* View_AppendFile(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"AppendFile"), input);
    auto path = call.arg<std::u16string>(u"filePath");
    return call.run(self, [&](View& o) { o.AppendFile(path.c_str()); });
}

// The new view is the caller's; the handle given stays as it is.
VNCSAPPC_EXPORT CSStream* View_Duplicate(View* self) noexcept {
    return ExportCall(op(u"Duplicate")).run(self, [](View& o) { return o.Duplicate(); });
}
