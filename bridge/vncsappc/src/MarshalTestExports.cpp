// The marshalling-test object: every value and array type there and back, by functions and by
// properties on the same stores.
#include "ExportHelpers.h"
#include "automation/MarshalTest.h"

using vna::MarshalTest;
using vncsappc::CSStream;
using vncsappc::Enumerated;
using vncsappc::ExportCall;
using vncsappc::Member;

using vncsappc::pass;

namespace {

// Shared by the functions and the properties, so the failures of both name this class in their
// source.
constexpr char16_t kClass[] = u"MarshalTest";
Member op(const char16_t* name) { return vncsappc::operation(kClass, name); }
// The property macro puts "get" in front of the property name, and the frame takes these three
// letters off again for the failure source: IntValue becomes getIntValue and is reported as
// "MarshalTest::IntValue".
Member getter(const char16_t* name) { return vncsappc::getter(kClass, name); }
// A setter's value is read with a null name, so its entry line stays "DURAD -> setIntValue()"
// whatever the type. On success the caller gets a null stream, so a test has to call the matching
// getter to see what was stored.
Member setter(const char16_t* name) { return vncsappc::setter(kClass, name); }

}  // namespace

// The return functions: no arguments, one result.
#define VNCSAPPC_RET_FUNCTION(Name)                                                          \
    VNCSAPPC_EXPORT CSStream* MarshalTest_##Name(MarshalTest* self) noexcept {               \
        return ExportCall(op(u"" #Name)).run(self, [](MarshalTest& o) { return o.Name(); }); \
    }
// The empty u"" in front of the stringized name makes the joined literal UTF-16. One macro
// argument thus gives the exported symbol, the traced name and the method called, so the three
// cannot drift apart. The type of the result comes from the method itself, since the lambda
// returns it unchanged.
VNCSAPPC_RET_FUNCTION(StringRetFunction)
VNCSAPPC_RET_FUNCTION(StringArrayRetFunction)
VNCSAPPC_RET_FUNCTION(IntRetFunction)
VNCSAPPC_RET_FUNCTION(IntArrayRetFunction)
VNCSAPPC_RET_FUNCTION(Int64RetFunction)
VNCSAPPC_RET_FUNCTION(Int64ArrayRetFunction)
VNCSAPPC_RET_FUNCTION(BoolRetFunction)
VNCSAPPC_RET_FUNCTION(DoubleRetFunction)
VNCSAPPC_RET_FUNCTION(DoubleArrayRetFunction)
VNCSAPPC_RET_FUNCTION(BoolArrayRetFunction)
VNCSAPPC_RET_FUNCTION(UIntRetFunction)
VNCSAPPC_RET_FUNCTION(UIntArrayRetFunction)
#undef VNCSAPPC_RET_FUNCTION

// The graph type's name stands right behind the parentheses.
VNCSAPPC_EXPORT CSStream* MarshalTest_EnumRetFunction(MarshalTest* self) noexcept {
    return ExportCall(op(u"EnumRetFunction")).run(self, [](MarshalTest& o) {
        // The plain number would not show which names belong to it, so it travels together with
        // its table.
        return Enumerated{o.EnumRetFunction(), &vncsappc::kGraphTypes, true};
    });
}

// The input functions: one argument named "s", no result.
#define VNCSAPPC_INPUT_FUNCTION(Name, Type)                                                     \
    VNCSAPPC_EXPORT CSStream* MarshalTest_##Name(MarshalTest* self, CSStream* input) noexcept { \
        ExportCall call(op(u"" #Name), input);                                                  \
        auto s = call.arg<Type>(u"s");                                                          \
        return call.run(self, [&](MarshalTest& o) { o.Name(pass(s)); });                        \
    }
// Here pass picks the form by type: a text goes on as a zero-terminated pointer into s, which
// lives until run returns, while a list is moved out and leaves s empty, so the lambda may use it
// only once. Lists of Bools are vectors of uint8_t, because std::vector<bool> packs its elements
// into bits and offers no plain array of bytes to copy from or to.
VNCSAPPC_INPUT_FUNCTION(StringInputFunction, std::u16string)
VNCSAPPC_INPUT_FUNCTION(StringArrayInputFunction, std::vector<std::u16string>)
VNCSAPPC_INPUT_FUNCTION(DoubleArrayInputFunction, std::vector<double>)
VNCSAPPC_INPUT_FUNCTION(IntArrayInputFunction, std::vector<int32_t>)
VNCSAPPC_INPUT_FUNCTION(Int64ArrayInputFunction, std::vector<int64_t>)
VNCSAPPC_INPUT_FUNCTION(BoolArrayInputFunction, std::vector<uint8_t>)
VNCSAPPC_INPUT_FUNCTION(UIntArrayInputFunction, std::vector<uint32_t>)
#undef VNCSAPPC_INPUT_FUNCTION

// The twelve properties, a getter and a setter each.
#define VNCSAPPC_PROPERTY(Property, Type)                                                              \
    VNCSAPPC_EXPORT CSStream* MarshalTest_get##Property(MarshalTest* self) noexcept {                  \
        return ExportCall(getter(u"get" #Property)).run(self, [](MarshalTest& o) {                     \
            return o.get##Property();                                                                  \
        });                                                                                            \
    }                                                                                                  \
    VNCSAPPC_EXPORT CSStream* MarshalTest_set##Property(MarshalTest* self, CSStream* input) noexcept { \
        ExportCall call(setter(u"set" #Property), input);                                              \
        auto value = call.arg<Type>(nullptr);                                                          \
        return call.run(self, [&](MarshalTest& o) { o.set##Property(pass(value)); });                  \
    }
VNCSAPPC_PROPERTY(IntValue, int32_t)
VNCSAPPC_PROPERTY(IntValueArray, std::vector<int32_t>)
VNCSAPPC_PROPERTY(BoolValue, bool)
VNCSAPPC_PROPERTY(BoolValueArray, std::vector<uint8_t>)
VNCSAPPC_PROPERTY(Int64Value, int64_t)
VNCSAPPC_PROPERTY(Int64ValueArray, std::vector<int64_t>)
VNCSAPPC_PROPERTY(StringValue, std::u16string)
VNCSAPPC_PROPERTY(StringValueArray, std::vector<std::u16string>)
VNCSAPPC_PROPERTY(DoubleValue, double)
VNCSAPPC_PROPERTY(DoubleValueArray, std::vector<double>)
VNCSAPPC_PROPERTY(UIntValue, uint32_t)
VNCSAPPC_PROPERTY(UIntValueArray, std::vector<uint32_t>)
#undef VNCSAPPC_PROPERTY
