#pragma once

#include <string>
#include <utility>

#include "vncsappc/Enumerations.h"
#include "vncsappc/ExportFrame.h"
#include "vncsappc/Records.h"

namespace vncsappc {

inline Member operation(const char16_t* className, const char16_t* name) {
    return {className, name, Variant::Operation};
}
inline Member getter(const char16_t* className, const char16_t* name) {
    return {className, name, Variant::Getter};
}
inline Member setter(const char16_t* className, const char16_t* name) {
    return {className, name, Variant::Setter};
}
// The view's properties, with their own trace forms.
inline Member viewGetter(const char16_t* name) { return {u"View", name, Variant::Getter, false, true}; }
inline Member viewSetter(const char16_t* name) { return {u"View", name, Variant::Setter, false, true}; }
// The view's operations that name their class in the exception line too.
inline Member viewOperation(const char16_t* name) {
    return {u"View", name, Variant::Operation, false, false, true};
}
// Variant U: no stop test, the in-call flag untouched.
inline Member unguarded(Member member) {
    member.unguarded = true;
    return member;
}

// How a read argument is handed to the operation: texts as zero-terminated, lists moved.
inline const char16_t* pass(std::u16string& text) { return text.c_str(); }
template <class T>
T pass(T& value) {
    return std::move(value);
}

}  // namespace vncsappc
