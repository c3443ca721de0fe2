// The application's file operations.
#include "ExportHelpers.h"
#include "automation/Application.h"

using vna::Application;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

Member op(const char16_t* name) { return vncsappc::operation(u"Application", name); }
using Texts = std::vector<std::u16string>;

}  // namespace

VNCSAPPC_EXPORT CSStream* Application_ChangeEncoding(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ChangeEncoding"), input);
    auto path = call.arg<std::u16string>(u"FilePath");
    return call.run(self, [&](Application& o) { o.ChangeEncoding(path.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_ClearRecentSettings(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ClearRecentSettings"), input);
    auto name = call.arg<std::u16string>(u"filename");
    return call.run(self, [&](Application& o) { o.ClearRecentSettings(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_CompareFiles(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"CompareFiles"), input);
    auto first = call.arg<std::u16string>(u"FirstFile");
    auto second = call.arg<std::u16string>(u"SecondFile");
    return call.run(self, [&](Application& o) { return o.CompareFiles(first.c_str(), second.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_ConcatFiles(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ConcatFiles"), input);
    auto target = call.arg<std::u16string>(u"TargetFile");
    auto inputs = call.arg<Texts>(u"InputFiles");
    return call.run(self, [&](Application& o) { o.ConcatFiles(target.c_str(), std::move(inputs)); });
}

VNCSAPPC_EXPORT CSStream* Application_MergeFiles(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"MergeFiles"), input);
    auto target = call.arg<std::u16string>(u"TargetFile");
    auto inputs = call.arg<Texts>(u"InputFiles");
    const auto continuous = call.arg<bool>(u"continuousMerge");
    const auto onlyNew = call.arg<bool>(u"onlyNewData");
    return call.run(
        self, [&](Application& o) { o.MergeFiles(target.c_str(), std::move(inputs), continuous, onlyNew); });
}

VNCSAPPC_EXPORT CSStream* Application_SplitFile(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"SplitFile"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    const auto count = call.arg<int32_t>(u"count");
    return call.run(self, [&](Application& o) { o.SplitFile(name.c_str(), count); });
}

VNCSAPPC_EXPORT CSStream* Application_MakePath(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"MakePath"), input);
    auto path = call.arg<std::u16string>(u"path");
    return call.run(self, [&](Application& o) { return o.MakePath(path.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_ModifyFileName(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"ModifyFileName"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    auto prefix = call.arg<std::u16string>(u"Prefix");
    auto postfix = call.arg<std::u16string>(u"Postfix");
    auto extension = call.arg<std::u16string>(u"Extension");
    return call.run(self, [&](Application& o) {
        return o.ModifyFileName(name.c_str(), prefix.c_str(), postfix.c_str(), extension.c_str());
    });
}

VNCSAPPC_EXPORT CSStream* Application_SaveImage(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"SaveImage"), input);
    auto name = call.arg<std::u16string>(u"FileName");
    return call.run(self, [&](Application& o) { return o.SaveImage(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* Application_CreateTestFile(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"CreateTestFile"), input);
    const auto lines = call.arg<int32_t>(u"Lines");
    const auto size = call.arg<int32_t>(u"Size");
    const auto lineNumbers = call.arg<bool>(u"LineNumbers");
    const auto timeStamps = call.arg<bool>(u"TimeStamps");
    const auto values = call.arg<bool>(u"Values");
    const auto unicode = call.arg<bool>(u"Unicode");
    const auto bom = call.arg<bool>(u"BomHeader");
    return call.run(self, [&](Application& o) {
        return o.CreateTestFile(lines, size, lineNumbers, timeStamps, values, unicode, bom);
    });
}

VNCSAPPC_EXPORT CSStream* Application_CreateTimingTestFile(Application* self, CSStream* input) noexcept {
    ExportCall call(op(u"CreateTimingTestFile"), input);
    const auto period = call.arg<int32_t>(u"Period");
    const auto delta = call.arg<int32_t>(u"Delta");
    const auto addDate = call.arg<bool>(u"AddDate");
    const auto unicode = call.arg<bool>(u"Unicode");
    return call.run(self,
                    [&](Application& o) { return o.CreateTimingTestFile(period, delta, addDate, unicode); });
}
