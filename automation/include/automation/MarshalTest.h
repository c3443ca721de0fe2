/*
 * Abstract interface for checking that values survive the trip through a bridge in both
 * directions. For each of six types (string, int, 64-bit int, bool, double, unsigned int), as a
 * single value and as an array, it offers set/get pairs and plain functions, so both calling
 * styles can be tested against each other. A test stores through one member and reads through
 * another; the enumeration result alone has no storing counterpart.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vna {

// The self-test of the outer layers: values stored one way are read back the other. Declaration
// order is the slot order the bridges rely on.
class MarshalTest {
public:
    // Declared first, so it comes ahead of the other virtual members; moving it, or inserting a
    // member between existing ones, would shift the slots after it.
    virtual ~MarshalTest() = default;
    virtual std::u16string StringRetFunction() = 0;
    virtual std::vector<std::u16string> StringArrayRetFunction() = 0;
    virtual int32_t IntRetFunction() = 0;
    virtual std::vector<int32_t> IntArrayRetFunction() = 0;
    virtual int64_t Int64RetFunction() = 0;
    virtual std::vector<int64_t> Int64ArrayRetFunction() = 0;
    virtual bool BoolRetFunction() = 0;
    virtual double DoubleRetFunction() = 0;
    virtual int32_t EnumRetFunction() = 0;
    virtual std::vector<double> DoubleArrayRetFunction() = 0;
    // Bool arrays travel as one byte per element because std::vector<bool> packs its elements into
    // bits and has no plain array to hand across.
    virtual std::vector<uint8_t> BoolArrayRetFunction() = 0;
    // String is the one type with a single-value input function; the other five take single values
    // through their setters.
    virtual void StringInputFunction(const char16_t* value) = 0;
    virtual void StringArrayInputFunction(std::vector<std::u16string> values) = 0;
    virtual void DoubleArrayInputFunction(std::vector<double> values) = 0;
    virtual void IntArrayInputFunction(std::vector<int32_t> values) = 0;
    virtual void Int64ArrayInputFunction(std::vector<int64_t> values) = 0;
    virtual void BoolArrayInputFunction(std::vector<uint8_t> values) = 0;
    // The unsigned functions stand apart from their signed relatives; grouping them by type would
    // change the slot order.
    virtual uint32_t UIntRetFunction() = 0;
    virtual std::vector<uint32_t> UIntArrayRetFunction() = 0;
    virtual void UIntArrayInputFunction(std::vector<uint32_t> values) = 0;
    virtual void setIntValue(int32_t value) = 0;
    virtual int32_t getIntValue() = 0;
    virtual void setIntValueArray(std::vector<int32_t> values) = 0;
    virtual std::vector<int32_t> getIntValueArray() = 0;
    virtual void setBoolValue(bool value) = 0;
    virtual bool getBoolValue() = 0;
    virtual void setBoolValueArray(std::vector<uint8_t> values) = 0;
    virtual std::vector<uint8_t> getBoolValueArray() = 0;
    virtual void setInt64Value(int64_t value) = 0;
    virtual int64_t getInt64Value() = 0;
    virtual void setInt64ValueArray(std::vector<int64_t> values) = 0;
    virtual std::vector<int64_t> getInt64ValueArray() = 0;
    virtual void setStringValue(const char16_t* value) = 0;
    virtual std::u16string getStringValue() = 0;
    virtual void setStringValueArray(std::vector<std::u16string> values) = 0;
    virtual std::vector<std::u16string> getStringValueArray() = 0;
    virtual void setDoubleValue(double value) = 0;
    virtual double getDoubleValue() = 0;
    virtual void setDoubleValueArray(std::vector<double> values) = 0;
    virtual std::vector<double> getDoubleValueArray() = 0;
    virtual void setUIntValue(uint32_t value) = 0;
    virtual uint32_t getUIntValue() = 0;
    virtual void setUIntValueArray(std::vector<uint32_t> values) = 0;
    virtual std::vector<uint32_t> getUIntValueArray() = 0;
};

}  // namespace vna
