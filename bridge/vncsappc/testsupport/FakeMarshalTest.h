/*
 * Records each call on the marshalling test object and then lets the real implementation answer
 * it. An override passes recordCall a lambda that calls the same method of MarshalTestImpl, so
 * results and stored values come from the base class, and this class adds no fields. A setter and
 * its getter have to be called on the same object to see the same store. Methods that take a list
 * move it into the base call inside the lambda, which makes the order of recording and running
 * important.
 */
#pragma once

#include "CallRecorder.h"
#include "automation/MarshalTestImpl.h"

namespace vncsappc::fakes {

// Keeps the twelve stores of a new test object; every call is recorded first.
class FakeMarshalTest : public vna::MarshalTestImpl, public LiveObject {
public:
    // The MarshalTestImpl:: prefix turns off virtual dispatch. Without it the lambda would call
    // this override again and recurse until the stack ran out.
    std::u16string StringRetFunction() override {
        return recordCall<std::u16string>("MarshalTest", "StringRetFunction",
                                          [&] { return MarshalTestImpl::StringRetFunction(); });
    }
    // The list is returned by value, so a caller that changes it does not change the object.
    std::vector<std::u16string> StringArrayRetFunction() override {
        return recordCall<std::vector<std::u16string>>("MarshalTest", "StringArrayRetFunction", [&] {
            return MarshalTestImpl::StringArrayRetFunction();
        });
    }
    // The lambda reaches the base method through this, which [&] captures; it has to run before
    // the object goes away.
    int32_t IntRetFunction() override {
        return recordCall<int32_t>("MarshalTest", "IntRetFunction",
                                   [&] { return MarshalTestImpl::IntRetFunction(); });
    }
    std::vector<int32_t> IntArrayRetFunction() override {
        return recordCall<std::vector<int32_t>>("MarshalTest", "IntArrayRetFunction",
                                                [&] { return MarshalTestImpl::IntArrayRetFunction(); });
    }
    // The template argument has to be as wide as the return type. With int32_t the code would
    // still compile, but 4294967296 (2 to the power 32) would be cut to 0.
    int64_t Int64RetFunction() override {
        return recordCall<int64_t>("MarshalTest", "Int64RetFunction",
                                   [&] { return MarshalTestImpl::Int64RetFunction(); });
    }
    std::vector<int64_t> Int64ArrayRetFunction() override {
        return recordCall<std::vector<int64_t>>("MarshalTest", "Int64ArrayRetFunction",
                                                [&] { return MarshalTestImpl::Int64ArrayRetFunction(); });
    }
    bool BoolRetFunction() override {
        return recordCall<bool>("MarshalTest", "BoolRetFunction",
                                [&] { return MarshalTestImpl::BoolRetFunction(); });
    }
    double DoubleRetFunction() override {
        return recordCall<double>("MarshalTest", "DoubleRetFunction",
                                  [&] { return MarshalTestImpl::DoubleRetFunction(); });
    }
    // The enumeration value travels as a plain int32_t, so the compiler does not check it against
    // a list of enumerators.
    int32_t EnumRetFunction() override {
        return recordCall<int32_t>("MarshalTest", "EnumRetFunction",
                                   [&] { return MarshalTestImpl::EnumRetFunction(); });
    }
    std::vector<double> DoubleArrayRetFunction() override {
        return recordCall<std::vector<double>>("MarshalTest", "DoubleArrayRetFunction",
                                               [&] { return MarshalTestImpl::DoubleArrayRetFunction(); });
    }
    // Elements are bytes, not bool: std::vector<bool> packs its values into bits and offers no
    // pointer to an array of bool.
    std::vector<uint8_t> BoolArrayRetFunction() override {
        return recordCall<std::vector<uint8_t>>("MarshalTest", "BoolArrayRetFunction",
                                                [&] { return MarshalTestImpl::BoolArrayRetFunction(); });
    }
    // The same pointer is recorded and then passed on; no copy of the text is made in this method.
    void StringInputFunction(const char16_t* value) override {
        return recordCall<void>(
            "MarshalTest", "StringInputFunction", [&] { return MarshalTestImpl::StringInputFunction(value); },
            value);
    }
    // values serves twice: as the argument to record and as the source of the move. std::move runs
    // when the lambda runs, so the record has to be made before that. For a list of three texts
    // the record shows three; made after the move, it would show an empty list.
    void StringArrayInputFunction(std::vector<std::u16string> values) override {
        return recordCall<void>(
            "MarshalTest", "StringArrayInputFunction",
            [&] { return MarshalTestImpl::StringArrayInputFunction(std::move(values)); }, values);
    }
    // The base method takes its list by value, so the move fills that parameter without copying
    // the elements.
    void DoubleArrayInputFunction(std::vector<double> values) override {
        return recordCall<void>(
            "MarshalTest", "DoubleArrayInputFunction",
            [&] { return MarshalTestImpl::DoubleArrayInputFunction(std::move(values)); }, values);
    }
    // The [&] capture matters: with [=] the lambda would hold a const copy, and std::move on it
    // would quietly copy the elements again.
    void IntArrayInputFunction(std::vector<int32_t> values) override {
        return recordCall<void>(
            "MarshalTest", "IntArrayInputFunction",
            [&] { return MarshalTestImpl::IntArrayInputFunction(std::move(values)); }, values);
    }
    // values belongs to this call, so moving from it leaves a vector that the caller passed by
    // name untouched.
    void Int64ArrayInputFunction(std::vector<int64_t> values) override {
        return recordCall<void>(
            "MarshalTest", "Int64ArrayInputFunction",
            [&] { return MarshalTestImpl::Int64ArrayInputFunction(std::move(values)); }, values);
    }
    // Takes bytes like BoolArrayRetFunction returns them, so the two bool list directions share
    // one element type.
    void BoolArrayInputFunction(std::vector<uint8_t> values) override {
        return recordCall<void>(
            "MarshalTest", "BoolArrayInputFunction",
            [&] { return MarshalTestImpl::BoolArrayInputFunction(std::move(values)); }, values);
    }
    // Must stay unsigned all the way: read as int32_t, 4294967295 would come out as -1.
    uint32_t UIntRetFunction() override {
        return recordCall<uint32_t>("MarshalTest", "UIntRetFunction",
                                    [&] { return MarshalTestImpl::UIntRetFunction(); });
    }
    std::vector<uint32_t> UIntArrayRetFunction() override {
        return recordCall<std::vector<uint32_t>>("MarshalTest", "UIntArrayRetFunction",
                                                 [&] { return MarshalTestImpl::UIntArrayRetFunction(); });
    }
    // After the lambda has run, values is empty; a step added later must not read it.
    void UIntArrayInputFunction(std::vector<uint32_t> values) override {
        return recordCall<void>(
            "MarshalTest", "UIntArrayInputFunction",
            [&] { return MarshalTestImpl::UIntArrayInputFunction(std::move(values)); }, values);
    }
    // First of the setter and getter pairs. The number is recorded and then handed to the base
    // class, and getIntValue asks the same base class for it. A scalar is copied, so here the
    // order of recording and storing does not affect what the record shows.
    void setIntValue(int32_t value) override {
        return recordCall<void>(
            "MarshalTest", "setIntValue", [&] { return MarshalTestImpl::setIntValue(value); }, value);
    }
    int32_t getIntValue() override {
        return recordCall<int32_t>("MarshalTest", "getIntValue",
                                   [&] { return MarshalTestImpl::getIntValue(); });
    }
    // Moves the list like the input functions above, so the same rule holds: record first, then
    // store.
    void setIntValueArray(std::vector<int32_t> values) override {
        return recordCall<void>(
            "MarshalTest", "setIntValueArray",
            [&] { return MarshalTestImpl::setIntValueArray(std::move(values)); }, values);
    }
    // A separate pair from setIntValue and getIntValue; the base methods called are different
    // ones.
    std::vector<int32_t> getIntValueArray() override {
        return recordCall<std::vector<int32_t>>("MarshalTest", "getIntValueArray",
                                                [&] { return MarshalTestImpl::getIntValueArray(); });
    }
    void setBoolValue(bool value) override {
        return recordCall<void>(
            "MarshalTest", "setBoolValue", [&] { return MarshalTestImpl::setBoolValue(value); }, value);
    }
    // Unlike getBoolValueArray, this uses a real bool and not a byte.
    bool getBoolValue() override {
        return recordCall<bool>("MarshalTest", "getBoolValue",
                                [&] { return MarshalTestImpl::getBoolValue(); });
    }
    // The element type has to match the base method's std::vector<uint8_t>; a std::vector<bool>
    // does not convert to it.
    void setBoolValueArray(std::vector<uint8_t> values) override {
        return recordCall<void>(
            "MarshalTest", "setBoolValueArray",
            [&] { return MarshalTestImpl::setBoolValueArray(std::move(values)); }, values);
    }
    std::vector<uint8_t> getBoolValueArray() override {
        return recordCall<std::vector<uint8_t>>("MarshalTest", "getBoolValueArray",
                                                [&] { return MarshalTestImpl::getBoolValueArray(); });
    }
    // The argument is int64_t from the parameter to the base call, so a value above 2147483647 is
    // not cut on the way.
    void setInt64Value(int64_t value) override {
        return recordCall<void>(
            "MarshalTest", "setInt64Value", [&] { return MarshalTestImpl::setInt64Value(value); }, value);
    }
    int64_t getInt64Value() override {
        return recordCall<int64_t>("MarshalTest", "getInt64Value",
                                   [&] { return MarshalTestImpl::getInt64Value(); });
    }
    void setInt64ValueArray(std::vector<int64_t> values) override {
        return recordCall<void>(
            "MarshalTest", "setInt64ValueArray",
            [&] { return MarshalTestImpl::setInt64ValueArray(std::move(values)); }, values);
    }
    std::vector<int64_t> getInt64ValueArray() override {
        return recordCall<std::vector<int64_t>>("MarshalTest", "getInt64ValueArray",
                                                [&] { return MarshalTestImpl::getInt64ValueArray(); });
    }
    // Passes a bare pointer, so the text must stay valid until this call returns.
    void setStringValue(const char16_t* value) override {
        return recordCall<void>(
            "MarshalTest", "setStringValue", [&] { return MarshalTestImpl::setStringValue(value); }, value);
    }
    // Returns a string object of its own, where the setter took a pointer; the caller needs no
    // buffer.
    std::u16string getStringValue() override {
        return recordCall<std::u16string>("MarshalTest", "getStringValue",
                                          [&] { return MarshalTestImpl::getStringValue(); });
    }
    // Moving the vector hands over its storage, so the texts in it are not copied one by one.
    void setStringValueArray(std::vector<std::u16string> values) override {
        return recordCall<void>(
            "MarshalTest", "setStringValueArray",
            [&] { return MarshalTestImpl::setStringValueArray(std::move(values)); }, values);
    }
    std::vector<std::u16string> getStringValueArray() override {
        return recordCall<std::vector<std::u16string>>(
            "MarshalTest", "getStringValueArray", [&] { return MarshalTestImpl::getStringValueArray(); });
    }
    // Forwards the double without rounding or formatting it.
    void setDoubleValue(double value) override {
        return recordCall<void>(
            "MarshalTest", "setDoubleValue", [&] { return MarshalTestImpl::setDoubleValue(value); }, value);
    }
    double getDoubleValue() override {
        return recordCall<double>("MarshalTest", "getDoubleValue",
                                  [&] { return MarshalTestImpl::getDoubleValue(); });
    }
    void setDoubleValueArray(std::vector<double> values) override {
        return recordCall<void>(
            "MarshalTest", "setDoubleValueArray",
            [&] { return MarshalTestImpl::setDoubleValueArray(std::move(values)); }, values);
    }
    // Repeated reads each add a record, so a test that counts calls has to count its own checks
    // too.
    std::vector<double> getDoubleValueArray() override {
        return recordCall<std::vector<double>>("MarshalTest", "getDoubleValueArray",
                                               [&] { return MarshalTestImpl::getDoubleValueArray(); });
    }
    // A negative number given by a caller has already been converted by the time it gets here: -1
    // arrives as 4294967295.
    void setUIntValue(uint32_t value) override {
        return recordCall<void>(
            "MarshalTest", "setUIntValue", [&] { return MarshalTestImpl::setUIntValue(value); }, value);
    }
    uint32_t getUIntValue() override {
        return recordCall<uint32_t>("MarshalTest", "getUIntValue",
                                    [&] { return MarshalTestImpl::getUIntValue(); });
    }
    // Ends the list setters, and the argument has to be named after the lambda as in the others:
    // recordCall takes the callable first and the arguments to record behind it.
    void setUIntValueArray(std::vector<uint32_t> values) override {
        return recordCall<void>(
            "MarshalTest", "setUIntValueArray",
            [&] { return MarshalTestImpl::setUIntValueArray(std::move(values)); }, values);
    }
    std::vector<uint32_t> getUIntValueArray() override {
        return recordCall<std::vector<uint32_t>>("MarshalTest", "getUIntValueArray",
                                                 [&] { return MarshalTestImpl::getUIntValueArray(); });
    }
};

}  // namespace vncsappc::fakes
