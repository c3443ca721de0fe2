#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigSchema.h"
#include "orvik/ConfigObject.h"

// The abstract interfaces of every configuration class, generated from ConfigClasses.def.
// Each begins with Fingerprint, Reset, Assign, Compare and Clone, then per property its getter,
// setter and default getter (plus Toggle for flags and the clear-text pair for scrambled texts),
// per value list its ten operations, then child objects (getter only) and collections.
//
// Ownership: an object handed out by a child getter, GetXAt, AddNewX, FindX or FindXByName
// carries one reference for the caller, who releases it. Clone returns an object with no
// reference; the receiver takes the first. Text getters return the object's own characters,
// valid until the property changes. Setters return true and mark the object modified only when
// the value really changes; a null text counts as the empty text.

namespace config {
class Md5Context;
}

#define CFG_CLASS(C, ID) class C;
#include "config/ConfigTableExpand.h"

#define CFG_SCALAR_(N, T)             \
    virtual T Get##N() const = 0;     \
    virtual bool Set##N(T value) = 0; \
    virtual T Get##N##Default() const = 0;

#define CFG_LIST_(N, T, ListT)                                      \
    virtual T Get##N##At(std::uint64_t index) const = 0;            \
    virtual void Add##N(T value, bool atEnd) = 0;                   \
    virtual void Remove##N(T value) = 0;                            \
    virtual std::uint64_t Truncate##N(std::uint64_t count) = 0;     \
    virtual void Set##N##At(std::uint64_t index, T value) = 0;      \
    virtual void Remove##N##At(std::uint64_t index) = 0;            \
    virtual void Move##N(std::uint64_t from, std::uint64_t to) = 0; \
    virtual std::uint64_t Get##N##Count() const = 0;                \
    virtual const std::vector<ListT>& Get##N() const = 0;           \
    virtual void Clear##N() = 0;

#define CFG_COLLECTION_(N, CC, FIND_BY_NAME)                        \
    virtual std::uint64_t Get##N##Count() const = 0;                \
    virtual CC* Get##N##At(std::uint64_t index) const = 0;          \
    virtual int IndexOf##N(const CC* child) const = 0;              \
    virtual CC* AddNew##N() = 0;                                    \
    virtual void Remove##N(CC* child) = 0;                          \
    FIND_BY_NAME                                                    \
    virtual CC* Find##N(const CC* like) const = 0;                  \
    virtual std::uint64_t Truncate##N(std::uint64_t count) = 0;     \
    virtual bool Move##N(std::uint64_t from, std::uint64_t to) = 0; \
    virtual void Clear##N() = 0;

#define CFG_CLASS(C, ID)                                                                     \
    class C : public virtual ConfigObject {                                                  \
    public:                                                                                  \
        static constexpr std::uint32_t kTypeId = ID;                                         \
        virtual std::u16string Fingerprint(config::Md5Context* context = nullptr) const = 0; \
        virtual void Reset() = 0;                                                            \
        virtual void Assign(const C* other) = 0;                                             \
        virtual int Compare(const C* other) const = 0;                                       \
        virtual C* Clone() const = 0;
#define CFG_END(C)           \
protected:                   \
    ~C() override = default; \
    }                        \
    ;
#define CFG_FLAG(N, X, F, I, FL) CFG_SCALAR_(N, bool) virtual bool Toggle##N() = 0;
#define CFG_INT(N, X, F, I, FL) CFG_SCALAR_(N, int)
#define CFG_UINT(N, X, F, I, FL) CFG_SCALAR_(N, unsigned int)
#define CFG_INT64(N, X, F, I, FL) CFG_SCALAR_(N, std::int64_t)
#define CFG_UINT64(N, X, F, I, FL) CFG_SCALAR_(N, std::uint64_t)
#define CFG_REAL(N, X, F, I, FL) CFG_SCALAR_(N, double)
#define CFG_COLOR(N, X, F, I, FL) CFG_SCALAR_(N, int)
#define CFG_ENUM(N, X, F, I, FL, W) CFG_SCALAR_(N, int)
#define CFG_TEXT(N, X, F, I, FL) CFG_SCALAR_(N, const char16_t*)
#define CFG_REAL_MARKED(N, X, F, I, FL) \
    CFG_SCALAR_(N, double)              \
    virtual void Clear##N##Valid() = 0; \
    virtual bool Is##N##Valid() const = 0;
#define CFG_SCRAMBLED(N, X, F)                      \
    CFG_SCALAR_(N, const char16_t*)                 \
    virtual std::u16string GetPlain##N() const = 0; \
    virtual void SetPlain##N(const char16_t* text) = 0;
#define CFG_FRESH_ID(N, X, F)                       \
    virtual const char16_t* Get##N() const = 0;     \
    virtual bool Set##N(const char16_t* value) = 0; \
    virtual std::u16string Get##N##Default() const = 0;
#define CFG_TEXTLIST(N, X) CFG_LIST_(N, const char16_t*, std::u16string)
#define CFG_INTLIST(N, X) CFG_LIST_(N, int, int)
#define CFG_UINTLIST(N, X) CFG_LIST_(N, unsigned int, unsigned int)
#define CFG_CHILD(N, X, CC) virtual CC* Get##N() const = 0;
#define CFG_CHILDREN(N, X, CC) CFG_COLLECTION_(N, CC, )
#define CFG_NAMED_CHILDREN(N, X, CC) \
    CFG_COLLECTION_(N, CC, virtual CC* Find##N##ByName(const char16_t* name) const = 0;)
#include "config/ConfigTableExpand.h"

#undef CFG_SCALAR_
#undef CFG_LIST_
#undef CFG_COLLECTION_
