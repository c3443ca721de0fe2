// The view's values and times.
#include <memory>

#include "ExportHelpers.h"
#include "automation/View.h"

using vna::View;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

Member op(const char16_t* name) { return vncsappc::operation(u"View", name); }

}  // namespace

// A new value record, into the result and let go.
VNCSAPPC_EXPORT CSStream* View_CreateValue(View* self) noexcept {
    return ExportCall(op(u"CreateValue")).run(self, [](View& o) {
        // The new record is owned from the moment it is returned, so it is freed even if building
        // the result throws. What the caller receives is its content, not the object.
        const std::unique_ptr<vna::OutputValue> value(o.CreateValue());
        // A null record becomes a default one, so the caller can read the same fields either way.
        return value ? std::move(*value) : vna::OutputValue{};
    });
}

// The operation has no path for a missing value: an absent one is refused before it.
VNCSAPPC_EXPORT CSStream* View_AddValue(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"AddValue"), input);
    // A null pointer stands for a value that the caller left out, which is why the next step has
    // to look at it.
    const auto value = call.arg<std::unique_ptr<vna::OutputValue>>(u"value");
    // Has to come after the read and before run, as the lambda passes the pointer on without a
    // check.
    call.require(value != nullptr, u"No value given");
    // The view borrows the record: get() gives up no ownership, and the record is destroyed when
    // this export returns.
    return call.run(self, [&](View& o) { o.AddValue(value.get()); });
}

VNCSAPPC_EXPORT CSStream* View_ClearValue(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"ClearValue"), input);
    auto name = call.arg<std::u16string>(u"value");
    return call.run(self, [&](View& o) { o.ClearValue(name.c_str()); });
}

VNCSAPPC_EXPORT CSStream* View_ClearAllValues(View* self) noexcept {
    return ExportCall(op(u"ClearAllValues")).run(self, [](View& o) { o.ClearAllValues(); });
}

VNCSAPPC_EXPORT CSStream* View_GetTime(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetTime"), input);
    // The label says "Index", but the value is a 64-bit line number and is passed on as one.
    const auto line = call.arg<int64_t>(u"Index");
    return call.run(self, [&](View& o) { return o.GetTime(line); });
}

VNCSAPPC_EXPORT CSStream* View_GetDeltaTime(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetDeltaTime"), input);
    const auto line = call.arg<int64_t>(u"Index");
    return call.run(self, [&](View& o) { return o.GetDeltaTime(line); });
}

VNCSAPPC_EXPORT CSStream* View_DetectTimePattern(View* self) noexcept {
    return ExportCall(op(u"DetectTimePattern")).run(self, [](View& o) { return o.DetectTimePattern(); });
}

VNCSAPPC_EXPORT CSStream* View_GetDoubleValues(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetDoubleValues"), input);
    const auto pattern = call.arg<int32_t>(u"patternIndex");
    return call.run(self, [&](View& o) { return o.GetDoubleValues(pattern); });
}

VNCSAPPC_EXPORT CSStream* View_GetTimeStampValues(View* self, CSStream* input) noexcept {
    ExportCall call(op(u"GetTimeStampValues"), input);
    const auto pattern = call.arg<int32_t>(u"patternIndex");
    return call.run(self, [&](View& o) { return o.GetTimeStampValues(pattern); });
}

// The records are the caller's: owned at once, written and let go.
VNCSAPPC_EXPORT CSStream* View_GetStringCountValues(View* self) noexcept {
    return ExportCall(op(u"GetStringCountValues")).run(self, [](View& o) {
        // All pointers are taken into owners first, before a record is moved, so that a later
        // failure in the loop below frees the rest.
        std::vector<std::unique_ptr<vna::DecoratedValue>> owned;
        for (vna::DecoratedValue* value : o.GetStringCountValues()) owned.emplace_back(value);
        std::vector<vna::DecoratedValue> records;
        records.reserve(owned.size());
        for (auto& value : owned) {
            // Null entries are skipped, so the result can be shorter than the list: three pointers
            // with one null give two records, in their old order.
            if (value) records.push_back(std::move(*value));
        }
        // The records are returned by value; the emptied originals are freed with owned at the end
        // of the lambda.
        return records;
    });
}
