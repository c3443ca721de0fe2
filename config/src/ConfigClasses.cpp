// The implementation classes and descriptors of every configuration class, generated from the
// class table. All behaviour lives in ConfigObjectImpl; these only type the accessors.
#include <algorithm>
#include <array>
#include <type_traits>

#include "ClassHooks.h"
#include "config/ConfigInterfaces.h"
#include "config/ConfigObjectImpl.h"
#include "config/Md5Context.h"
#include "config/ValueWords.h"
#include "config/XMLConfigFactoryImpl.h"

namespace config {
namespace {

// ---- descriptors ------------------------------------------------------------------------------

#define CFG_VALUE_(N, X, F, K, I, FL)        \
    PropDesc{#N,                             \
             X,                              \
             u"" X,                          \
             PropKind::K,                    \
             XmlForm::F,                     \
             static_cast<std::uint16_t>(FL), \
             static_cast<std::int64_t>(I),   \
             0,                              \
             u"",                            \
             nullptr,                        \
             0},
#define CFG_CLASS(C, ID) constexpr PropDesc kProps_##C[] = {
#define CFG_END(C) \
    PropDesc {}    \
    }              \
    ;
#define CFG_FLAG(N, X, F, I, FL) CFG_VALUE_(N, X, F, Flag, I, FL)
#define CFG_INT(N, X, F, I, FL) CFG_VALUE_(N, X, F, Int, I, FL)
#define CFG_UINT(N, X, F, I, FL) CFG_VALUE_(N, X, F, UInt, I, FL)
#define CFG_INT64(N, X, F, I, FL) CFG_VALUE_(N, X, F, Int64, I, FL)
#define CFG_UINT64(N, X, F, I, FL) CFG_VALUE_(N, X, F, UInt64, I, FL)
#define CFG_COLOR(N, X, F, I, FL) CFG_VALUE_(N, X, F, Color, I, FL)
#define CFG_REAL(N, X, F, I, FL) \
    PropDesc{#N, X, u"" X, PropKind::Real, XmlForm::F, static_cast<std::uint16_t>(FL), 0, I, u"", nullptr, 0},
#define CFG_ENUM(N, X, F, I, FL, W) \
    PropDesc{#N, X, u"" X, PropKind::Enum, XmlForm::F, static_cast<std::uint16_t>(FL), I, 0, u"", &W, 0},
#define CFG_TEXT(N, X, F, I, FL) \
    PropDesc{#N, X, u"" X, PropKind::Text, XmlForm::F, static_cast<std::uint16_t>(FL), 0, 0, I, nullptr, 0},
#define CFG_SCRAMBLED(N, X, F) \
    PropDesc{#N, X, u"" X, PropKind::Scrambled, XmlForm::F, 0, 0, 0, u"", nullptr, 0},
#define CFG_TEXTLIST(N, X) \
    PropDesc{#N, X, u"" X, PropKind::TextList, XmlForm::Element, 0, 0, 0, u"", nullptr, 0},
#define CFG_INTLIST(N, X) \
    PropDesc{#N, X, u"" X, PropKind::IntList, XmlForm::Element, 0, 0, 0, u"", nullptr, 0},
#define CFG_UINTLIST(N, X) \
    PropDesc{#N, X, u"" X, PropKind::UIntList, XmlForm::Element, 0, 0, 0, u"", nullptr, 0},
#define CFG_CHILD(N, X, CC) \
    PropDesc{#N, X, u"" X, PropKind::Child, XmlForm::Element, 0, 0, 0, u"", nullptr, ::CC::kTypeId},
#define CFG_CHILDREN(N, X, CC) \
    PropDesc{#N, X, u"" X, PropKind::Children, XmlForm::Element, 0, 0, 0, u"", nullptr, ::CC::kTypeId},
#define CFG_NAMED_CHILDREN(N, X, CC) \
    PropDesc{#N, X, u"" X, PropKind::Children, XmlForm::Element, kByName, 0, 0, u"", nullptr, ::CC::kTypeId},
#define CFG_INT_RANGE(N, X, F, I, FL, LO, HI)         \
    PropDesc{.name = #N,                              \
             .xml = X,                                \
             .xml16 = u"" X,                          \
             .kind = PropKind::Int,                   \
             .form = XmlForm::F,                      \
             .flags = static_cast<std::uint16_t>(FL), \
             .initInt = I,                            \
             .clampMin = LO,                          \
             .clampMax = HI},
#define CFG_REAL_MARKED(N, X, F, I, FL)                           \
    PropDesc{.name = #N,                                          \
             .xml = X,                                            \
             .xml16 = u"" X,                                      \
             .kind = PropKind::Real,                              \
             .form = XmlForm::F,                                  \
             .flags = static_cast<std::uint16_t>((FL) | kMarked), \
             .initReal = I},
#define CFG_INTLIST_OLD(N, X, OLD) \
    PropDesc{.name = #N, .xml = X, .xml16 = u"" X, .kind = PropKind::IntList, .legacyXml = OLD},
#define CFG_UINTLIST_OLD(N, X, OLD) \
    PropDesc{.name = #N, .xml = X, .xml16 = u"" X, .kind = PropKind::UIntList, .legacyXml = OLD},
#define CFG_INTLIST_EX(N, X, OLD, FL)                 \
    PropDesc{.name = #N,                              \
             .xml = X,                                \
             .xml16 = u"" X,                          \
             .kind = PropKind::IntList,               \
             .flags = static_cast<std::uint16_t>(FL), \
             .legacyXml = OLD},
#define CFG_TEXTLIST_EX(N, X, FL)        \
    PropDesc{.name = #N,                 \
             .xml = X,                   \
             .xml16 = u"" X,             \
             .kind = PropKind::TextList, \
             .flags = static_cast<std::uint16_t>(FL)},
#include "config/ConfigTableExpand.h"
#undef CFG_VALUE_

// The table ends each class with an empty sentinel row, so that classes without properties
// still have an array; the span leaves it out.
template <std::size_t N>
constexpr std::span<const PropDesc> rows(const PropDesc (&props)[N]) {
    return std::span<const PropDesc>(props, N - 1);
}

#define CFG_CLASS(C, ID)            \
    ConfigObjectImpl* create_##C(); \
    const ClassDesc kClass_##C{#C, ID, rows(kProps_##C), &create_##C, kClassHooks<::C>};
#include "config/ConfigTableExpand.h"

// ---- implementation classes --------------------------------------------------------------------

// Value-list entries as the interfaces hand them out: a text's characters or a number; null or
// 0 past the end.
[[maybe_unused]] const char16_t* entryAt(const std::vector<std::u16string>& l, std::uint64_t i) {
    return i < l.size() ? l[i].c_str() : nullptr;
}
[[maybe_unused]] int entryAt(const std::vector<int>& l, std::uint64_t i) { return i < l.size() ? l[i] : 0; }
[[maybe_unused]] unsigned int entryAt(const std::vector<unsigned int>& l, std::uint64_t i) {
    return i < l.size() ? l[i] : 0u;
}

// A value-list argument as the list stores it; a null text is the empty text.
template <class Store, class T>
Store stored(T value) {
    if constexpr (std::is_pointer_v<T>)
        return value ? Store(value) : Store();
    else
        return static_cast<Store>(value);
}

#define CFG_IDX_(N) propIndex(kProps, #N)
#define CFG_INTLIKE_(N, T)                                                                          \
    T Get##N() const override { return static_cast<T>(intAt(CFG_IDX_(N))); }                        \
    bool Set##N(T value) override { return setInt(CFG_IDX_(N), static_cast<std::int64_t>(value)); } \
    T Get##N##Default() const override { return static_cast<T>(defaultInt(CFG_IDX_(N))); }
#define CFG_LISTIMPL_(N, T, Store, GetT)                                                                     \
    GetT Get##N##At(std::uint64_t index) const override { return entryAt(list<Store>(CFG_IDX_(N)), index); } \
    void Add##N(T value, bool atEnd) override { listAdd<Store>(CFG_IDX_(N), stored<Store>(value), atEnd); }  \
    void Remove##N(T value) override { listRemove<Store>(CFG_IDX_(N), stored<Store>(value)); }               \
    std::uint64_t Truncate##N(std::uint64_t count) override {                                                \
        return listTruncate<Store>(CFG_IDX_(N), count);                                                      \
    }                                                                                                        \
    void Set##N##At(std::uint64_t index, T value) override {                                                 \
        listSet<Store>(CFG_IDX_(N), index, stored<Store>(value));                                            \
    }                                                                                                        \
    void Remove##N##At(std::uint64_t index) override { listRemoveAt<Store>(CFG_IDX_(N), index); }            \
    void Move##N(std::uint64_t from, std::uint64_t to) override { listMove<Store>(CFG_IDX_(N), from, to); }  \
    std::uint64_t Get##N##Count() const override { return list<Store>(CFG_IDX_(N)).size(); }                 \
    const std::vector<Store>& Get##N() const override { return list<Store>(CFG_IDX_(N)); }                   \
    void Clear##N() override { listClear<Store>(CFG_IDX_(N)); }
#define CFG_COLLECTIONIMPL_(N, CC, FIND_BY_NAME)                                                             \
    std::uint64_t Get##N##Count() const override { return children(CFG_IDX_(N)).size(); }                    \
    ::CC* Get##N##At(std::uint64_t index) const override {                                                   \
        return typed<::CC>(childAt(CFG_IDX_(N), index));                                                     \
    }                                                                                                        \
    int IndexOf##N(const ::CC* child) const override { return indexOfChild(CFG_IDX_(N), implOf(child)); }    \
    ::CC* AddNew##N() override { return typed<::CC>(addNewChild(CFG_IDX_(N))); }                             \
    void Remove##N(::CC* child) override { removeChild(CFG_IDX_(N), implOf(child)); }                        \
    FIND_BY_NAME                                                                                             \
    ::CC* Find##N(const ::CC* like) const override {                                                         \
        return typed<::CC>(findChild(CFG_IDX_(N), implOf(like)));                                            \
    }                                                                                                        \
    std::uint64_t Truncate##N(std::uint64_t count) override { return truncateChildren(CFG_IDX_(N), count); } \
    bool Move##N(std::uint64_t from, std::uint64_t to) override { return moveChild(CFG_IDX_(N), from, to); } \
    void Clear##N() override { clearChildren(CFG_IDX_(N)); }

#define CFG_CLASS(C, ID)                                                                                \
    class C##Impl final : public ::C, public ConfigObjectImpl {                                         \
        static constexpr const auto& kProps = kProps_##C;                                               \
                                                                                                        \
    public:                                                                                             \
        C##Impl() : ConfigObjectImpl(kClass_##C) {}                                                     \
        std::u16string Fingerprint(Md5Context* context) const override { return fingerprint(context); } \
        void Reset() override { resetAll(); }                                                           \
        void Assign(const ::C* other) override {                                                        \
            if (const ConfigObjectImpl* o = implOf(other)) assignFrom(*o);                              \
        }                                                                                               \
        int Compare(const ::C* other) const override {                                                  \
            const ConfigObjectImpl* o = implOf(other);                                                  \
            return o ? compareWith(*o) : 1;                                                             \
        }                                                                                               \
        ::C* Clone() const override {                                                                   \
            auto* copy = new C##Impl;                                                                   \
            copy->Assign(this);                                                                         \
            return copy;                                                                                \
        }
#define CFG_END(C) \
    }              \
    ;              \
    ConfigObjectImpl* create_##C() { return new C##Impl; }
#define CFG_FLAG(N, X, F, I, FL) \
    CFG_INTLIKE_(N, bool)        \
    bool Toggle##N() override { return toggle(CFG_IDX_(N)); }
#define CFG_INT(N, X, F, I, FL) CFG_INTLIKE_(N, int)
#define CFG_UINT(N, X, F, I, FL) CFG_INTLIKE_(N, unsigned int)
#define CFG_INT64(N, X, F, I, FL) CFG_INTLIKE_(N, std::int64_t)
#define CFG_UINT64(N, X, F, I, FL) CFG_INTLIKE_(N, std::uint64_t)
#define CFG_COLOR(N, X, F, I, FL) CFG_INTLIKE_(N, int)
#define CFG_ENUM(N, X, F, I, FL, W) CFG_INTLIKE_(N, int)
#define CFG_REAL(N, X, F, I, FL)                                               \
    double Get##N() const override { return realAt(CFG_IDX_(N)); }             \
    bool Set##N(double value) override { return setReal(CFG_IDX_(N), value); } \
    double Get##N##Default() const override { return defaultReal(CFG_IDX_(N)); }
#define CFG_REAL_MARKED(N, X, F, I, FL)                         \
    CFG_REAL(N, X, F, I, FL)                                    \
    void Clear##N##Valid() override { clearMark(CFG_IDX_(N)); } \
    bool Is##N##Valid() const override { return marked(CFG_IDX_(N)); }
#define CFG_TEXT(N, X, F, I, FL)                                                        \
    const char16_t* Get##N() const override { return textAt(CFG_IDX_(N)); }             \
    bool Set##N(const char16_t* value) override { return setText(CFG_IDX_(N), value); } \
    const char16_t* Get##N##Default() const override { return defaultText(CFG_IDX_(N)); }
#define CFG_FRESH_ID(N, X, F)                                                           \
    const char16_t* Get##N() const override { return textAt(CFG_IDX_(N)); }             \
    bool Set##N(const char16_t* value) override { return setText(CFG_IDX_(N), value); } \
    std::u16string Get##N##Default() const override { return CreateGuidString(); }
#define CFG_SCRAMBLED(N, X, F)                                                       \
    CFG_TEXT(N, X, F, u"", 0)                                                        \
    std::u16string GetPlain##N() const override { return plainTextAt(CFG_IDX_(N)); } \
    void SetPlain##N(const char16_t* text) override { setPlainText(CFG_IDX_(N), text); }
#define CFG_TEXTLIST(N, X) CFG_LISTIMPL_(N, const char16_t*, std::u16string, const char16_t*)
#define CFG_INTLIST(N, X) CFG_LISTIMPL_(N, int, int, int)
#define CFG_UINTLIST(N, X) CFG_LISTIMPL_(N, unsigned int, unsigned int, unsigned int)
#define CFG_CHILD(N, X, CC) \
    ::CC* Get##N() const override { return handOut<::CC>(childObject(CFG_IDX_(N))); }
#define CFG_CHILDREN(N, X, CC) CFG_COLLECTIONIMPL_(N, CC, )
#define CFG_NAMED_CHILDREN(N, X, CC)                                        \
    CFG_COLLECTIONIMPL_(                                                    \
        N, CC, ::CC* Find##N##ByName(const char16_t* name) const override { \
            return typed<::CC>(findChildByName(CFG_IDX_(N), name));         \
        })
#include "config/ConfigTableExpand.h"

#undef CFG_IDX_
#undef CFG_INTLIKE_
#undef CFG_LISTIMPL_
#undef CFG_COLLECTIONIMPL_

struct FactoryRow {
    std::uint32_t typeId;
    const ClassDesc* desc;
};

constexpr auto kFactoryRows = [] {
    std::array<FactoryRow, 0
#define CFG_CLASS(C, ID) +1
#include "config/ConfigTableExpand.h"
               >
        rows{{
#define CFG_CLASS(C, ID) {ID, &kClass_##C},
#include "config/ConfigTableExpand.h"
        }};
    std::sort(rows.begin(), rows.end(),
              [](const FactoryRow& a, const FactoryRow& b) { return a.typeId < b.typeId; });
    return rows;
}();

}  // namespace

ConfigObjectImpl* createConfigImpl(std::uint32_t typeId) {
    const auto it = std::lower_bound(kFactoryRows.begin(), kFactoryRows.end(), typeId,
                                     [](const FactoryRow& r, std::uint32_t id) { return r.typeId < id; });
    if (it == kFactoryRows.end() || it->typeId != typeId) return nullptr;
    ConfigObjectImpl* obj = it->desc->create();
    obj->AddRef();
    return obj;
}

std::vector<const ClassDesc*> configClasses() {
    std::vector<const ClassDesc*> out;
    for (const FactoryRow& r : kFactoryRows) out.push_back(r.desc);
    return out;
}

}  // namespace config

ConfigObject* XMLConfigFactoryImpl::CreateConfigObject(std::uint32_t typeId) {
    return config::createConfigImpl(typeId);
}

XMLConfigFactoryImpl* GetConfigFactory() {
    static XMLConfigFactoryImpl factory;
    return &factory;
}
