/*
 * Holds one single value and one array for each of six types, and lets several members reach the
 * same field. What an input function or a setter stores is what both the matching RetFunction and
 * the getter return, so a difference seen by a caller arose on the way and not here. Array results
 * are copies, so changing one leaves the stored array as it was. The class has no lock; calls on
 * one object must not overlap when one of them stores.
 */
#pragma once

#include "automation/MarshalTest.h"

namespace vna {

// Single values and arrays are independent: setIntValue(7) leaves IntValueArray as it was, and an
// array input never touches IntValue.
class MarshalTestImpl : public MarshalTest {
public:
    std::u16string StringRetFunction() override { return StringValue; }
    std::vector<std::u16string> StringArrayRetFunction() override { return StringValueArray; }
    int32_t IntRetFunction() override { return IntValue; }
    std::vector<int32_t> IntArrayRetFunction() override { return IntValueArray; }
    int64_t Int64RetFunction() override { return Int64Value; }
    std::vector<int64_t> Int64ArrayRetFunction() override { return Int64ValueArray; }
    bool BoolRetFunction() override { return BoolValue; }
    double DoubleRetFunction() override { return DoubleValue; }
    // Fixed result with no field behind it: 2 comes back whatever was stored before.
    int32_t EnumRetFunction() override { return 2; }
    std::vector<double> DoubleArrayRetFunction() override { return DoubleValueArray; }
    std::vector<uint8_t> BoolArrayRetFunction() override { return BoolValueArray; }
    // Null is stored as an empty string, since assigning a null pointer to a std::u16string is
    // undefined. The text is copied up to its first zero character, so the caller's buffer may go
    // afterwards.
    void StringInputFunction(const char16_t* value) override { StringValue = value ? value : u""; }
    // Replaces the whole array and does not append: after three strings and then one, a read gives
    // one. An empty vector clears it.
    void StringArrayInputFunction(std::vector<std::u16string> values) override {
        StringValueArray = std::move(values);
    }
    void DoubleArrayInputFunction(std::vector<double> values) override {
        DoubleValueArray = std::move(values);
    }
    void IntArrayInputFunction(std::vector<int32_t> values) override { IntValueArray = std::move(values); }
    void Int64ArrayInputFunction(std::vector<int64_t> values) override {
        Int64ValueArray = std::move(values);
    }
    // Bytes are kept as given and not reduced to 0 or 1, so {0, 2} reads back as {0, 2}.
    void BoolArrayInputFunction(std::vector<uint8_t> values) override { BoolValueArray = std::move(values); }
    uint32_t UIntRetFunction() override { return UIntValue; }
    std::vector<uint32_t> UIntArrayRetFunction() override { return UIntValueArray; }
    void UIntArrayInputFunction(std::vector<uint32_t> values) override { UIntValueArray = std::move(values); }
    void setIntValue(int32_t value) override { IntValue = value; }
    int32_t getIntValue() override { return IntValue; }
    void setIntValueArray(std::vector<int32_t> values) override { IntValueArray = std::move(values); }
    std::vector<int32_t> getIntValueArray() override { return IntValueArray; }
    void setBoolValue(bool value) override { BoolValue = value; }
    bool getBoolValue() override { return BoolValue; }
    void setBoolValueArray(std::vector<uint8_t> values) override { BoolValueArray = std::move(values); }
    std::vector<uint8_t> getBoolValueArray() override { return BoolValueArray; }
    // A value beyond 32 bits shows whether a layer narrows it: 5000000000 stored here is returned
    // in full by getInt64Value and Int64RetFunction.
    void setInt64Value(int64_t value) override { Int64Value = value; }
    int64_t getInt64Value() override { return Int64Value; }
    void setInt64ValueArray(std::vector<int64_t> values) override { Int64ValueArray = std::move(values); }
    std::vector<int64_t> getInt64ValueArray() override { return Int64ValueArray; }
    void setStringValue(const char16_t* value) override { StringValue = value ? value : u""; }
    std::u16string getStringValue() override { return StringValue; }
    void setStringValueArray(std::vector<std::u16string> values) override {
        StringValueArray = std::move(values);
    }
    std::vector<std::u16string> getStringValueArray() override { return StringValueArray; }
    void setDoubleValue(double value) override { DoubleValue = value; }
    double getDoubleValue() override { return DoubleValue; }
    void setDoubleValueArray(std::vector<double> values) override { DoubleValueArray = std::move(values); }
    std::vector<double> getDoubleValueArray() override { return DoubleValueArray; }
    // 4294967295 stays positive here; a layer that passes it on as a signed 32-bit number would
    // show -1 instead.
    void setUIntValue(uint32_t value) override { UIntValue = value; }
    uint32_t getUIntValue() override { return UIntValue; }
    void setUIntValueArray(std::vector<uint32_t> values) override { UIntValueArray = std::move(values); }
    std::vector<uint32_t> getUIntValueArray() override { return UIntValueArray; }

private:
    // The initializers give reads before any store a defined result: zero, false, or an empty
    // string or array.
    int32_t IntValue = 0;
    std::vector<int32_t> IntValueArray;
    bool BoolValue = false;
    std::vector<uint8_t> BoolValueArray;
    int64_t Int64Value = 0;
    std::vector<int64_t> Int64ValueArray;
    std::u16string StringValue;
    std::vector<std::u16string> StringValueArray;
    double DoubleValue = 0.0;
    std::vector<double> DoubleValueArray;
    uint32_t UIntValue = 0;
    std::vector<uint32_t> UIntValueArray;
};

}  // namespace vna
