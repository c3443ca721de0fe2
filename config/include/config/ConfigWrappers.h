#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/ConfigInterfaces.h"

// The CI wrappers, generated from the class table: small value objects that hold one reference
// on one configuration object and forward its property operations under lowerCamel names
// (getX, setX, getXDefault, toggleX, the value-list operations, getPlainX/setPlainX). The
// operations on child objects and collections are not forwarded; the child access that a class
// declares with the CFG_WRAP_ rows returns child wrappers that adopt the reference the interface
// added. A class opened with CFG_BARE_CLASS gets no wrapper.
//
// Construction from a ConfigObject pointer casts it to the wrapper's interface (empty when it is
// null or of another class) and adds a reference only when asked: pass true when the caller
// keeps its own reference, false to adopt one. Copies add a reference; the destructor releases
// the held one. A forwarder must not be called on an empty wrapper (test get() first).

namespace config {

// The wrapper class of an interface; only wrapped classes have one.
template <class I>
struct WrapperOf;
template <class P>
using WrapperOf_t = typename WrapperOf<std::remove_cv_t<std::remove_pointer_t<P>>>::type;

}  // namespace config

#define CFG_CLASS(C, ID)      \
    class CI##C;              \
    namespace config {        \
    template <>               \
    struct WrapperOf<::C> {   \
        using type = ::CI##C; \
    };                        \
    }
#define CFG_BARE_CLASS(C, ID)
#include "config/ConfigTableExpand.h"

#define CFG_W_CAT_(a, b) a##b
#define CFG_W_CAT(a, b) CFG_W_CAT_(a, b)
#define CFG_W_SECOND_(a, b, ...) b
#define CFG_W_SECOND(...) CFG_W_SECOND_(__VA_ARGS__)
// The member stem of an accessor: the accessor itself, except that the TypeValue accessors
// (named so because GetType is the type id of ConfigObject) become getType, setType, ...
#define CFG_W_STEM_TypeValue ~, Type
#define CFG_W_STEM(N) CFG_W_SECOND(CFG_W_STEM_##N, N, ~)

// The forwarders of each row kind. OP either emits a forwarder or counts it, so the count the
// check below compares is the number of forwarders the wrapper really has.
#define CFG_W_EMIT_(...) __VA_ARGS__
#define CFG_W_ONE_(...) +1
#define CFG_W_SCALAR_(OP, N, T, DefaultT)                                          \
    OP(T CFG_W_CAT(get, CFG_W_STEM(N))() const { return m_p->Get##N(); })          \
    OP(bool CFG_W_CAT(set, CFG_W_STEM(N))(T value) { return m_p->Set##N(value); }) \
    OP(DefaultT CFG_W_CAT(CFG_W_CAT(get, CFG_W_STEM(N)), Default)() const { return m_p->Get##N##Default(); })
#define CFG_W_FLAG_(OP, N) \
    CFG_W_SCALAR_(OP, N, bool, bool) OP(bool CFG_W_CAT(toggle, CFG_W_STEM(N))() { return m_p->Toggle##N(); })
#define CFG_W_MARKED_(OP, N)                               \
    CFG_W_SCALAR_(OP, N, double, double)                   \
    OP(void clear##N##Valid() { m_p->Clear##N##Valid(); }) \
    OP(bool is##N##Valid() const { return m_p->Is##N##Valid(); })
#define CFG_W_SCRAMBLED_(OP, N)                                           \
    CFG_W_SCALAR_(OP, N, const char16_t*, const char16_t*)                \
    OP(std::u16string getPlain##N() const { return m_p->GetPlain##N(); }) \
    OP(void setPlain##N(const char16_t* text) { m_p->SetPlain##N(text); })
#define CFG_W_LIST_(OP, N, T, ListT)                                                       \
    OP(T get##N##At(std::uint64_t index) const { return m_p->Get##N##At(index); })         \
    OP(void add##N(T value, bool atEnd) { m_p->Add##N(value, atEnd); })                    \
    OP(void remove##N(T value) { m_p->Remove##N(value); })                                 \
    OP(std::uint64_t truncate##N(std::uint64_t count) { return m_p->Truncate##N(count); }) \
    OP(void set##N##At(std::uint64_t index, T value) { m_p->Set##N##At(index, value); })   \
    OP(void remove##N##At(std::uint64_t index) { m_p->Remove##N##At(index); })             \
    OP(void move##N(std::uint64_t from, std::uint64_t to) { m_p->Move##N(from, to); })     \
    OP(std::uint64_t get##N##Count() const { return m_p->Get##N##Count(); })               \
    OP(const std::vector<ListT>& get##N() const { return m_p->Get##N(); })                 \
    OP(void clear##N() { m_p->Clear##N(); })

// ---- forwarder counts ------------------------------------------------------------------------

namespace config::forwarded {
// The types do not matter when counting.
#define CFG_CLASS(C, ID) constexpr int C = 0
#define CFG_END(C) ;
#define CFG_FLAG(N, X, F, I, FL) CFG_W_FLAG_(CFG_W_ONE_, N)
#define CFG_INT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_UINT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_INT64(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_UINT64(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_REAL(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_REAL_MARKED(N, X, F, I, FL) CFG_W_MARKED_(CFG_W_ONE_, N)
#define CFG_COLOR(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_ENUM(N, X, F, I, FL, W) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_TEXT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_FRESH_ID(N, X, F) CFG_W_SCALAR_(CFG_W_ONE_, N, int, int)
#define CFG_SCRAMBLED(N, X, F) CFG_W_SCRAMBLED_(CFG_W_ONE_, N)
#define CFG_TEXTLIST(N, X) CFG_W_LIST_(CFG_W_ONE_, N, int, int)
#define CFG_INTLIST(N, X) CFG_W_LIST_(CFG_W_ONE_, N, int, int)
#define CFG_UINTLIST(N, X) CFG_W_LIST_(CFG_W_ONE_, N, int, int)
#include "config/ConfigTableExpand.h"
}  // namespace config::forwarded

// ---- the wrappers ----------------------------------------------------------------------------

// Child access members are templates over the child's wrapper type, which need not be complete
// where the parent's wrapper is defined.
#define CFG_W_CHILD_TYPE_(EXPR) config::WrapperOf_t<decltype(std::declval<Interface&>().EXPR)>

#define CFG_W_COMMON_(W, C)                                                                     \
public:                                                                                         \
    using Interface = ::C;                                                                      \
    W() = default;                                                                              \
    W(ConfigObject* object, bool addRef) : m_p(object ? dynamic_cast<::C*>(object) : nullptr) { \
        if (addRef && m_p) m_p->AddRef();                                                       \
    }                                                                                           \
    W(const W& other) : m_p(other.m_p) {                                                        \
        if (m_p) m_p->AddRef();                                                                 \
    }                                                                                           \
    W& operator=(const W& other) {                                                              \
        if (other.m_p) other.m_p->AddRef(); /* first, for self-assignment */                    \
        if (m_p) m_p->Release();                                                                \
        m_p = other.m_p;                                                                        \
        return *this;                                                                           \
    }                                                                                           \
    ~W() {                                                                                      \
        if (m_p) m_p->Release();                                                                \
    }                                                                                           \
    /* The held interface, null for an empty wrapper. */                                        \
    ::C* get() const { return m_p; }                                                            \
                                                                                                \
private:                                                                                        \
    ::C* m_p = nullptr;                                                                         \
                                                                                                \
public:

#define CFG_CLASS(C, ID)    \
    class CI##C {           \
        using Self = CI##C; \
        CFG_W_COMMON_(CI##C, C)
// Unwrapped classes still expand their rows, into a template that is never instantiated.
#define CFG_BARE_CLASS(C, ID)         \
    template <class>                  \
    class CfgUnwrapped##C {           \
        using Self = CfgUnwrapped##C; \
        CFG_W_COMMON_(CfgUnwrapped##C, C)
#define CFG_END(C) \
    }              \
    ;
#define CFG_FLAG(N, X, F, I, FL) CFG_W_FLAG_(CFG_W_EMIT_, N)
#define CFG_INT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, int, int)
#define CFG_UINT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, unsigned int, unsigned int)
#define CFG_INT64(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, std::int64_t, std::int64_t)
#define CFG_UINT64(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, std::uint64_t, std::uint64_t)
#define CFG_REAL(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, double, double)
#define CFG_REAL_MARKED(N, X, F, I, FL) CFG_W_MARKED_(CFG_W_EMIT_, N)
#define CFG_COLOR(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, int, int)
#define CFG_ENUM(N, X, F, I, FL, W) CFG_W_SCALAR_(CFG_W_EMIT_, N, int, int)
#define CFG_TEXT(N, X, F, I, FL) CFG_W_SCALAR_(CFG_W_EMIT_, N, const char16_t*, const char16_t*)
#define CFG_FRESH_ID(N, X, F) CFG_W_SCALAR_(CFG_W_EMIT_, N, const char16_t*, std::u16string)
#define CFG_SCRAMBLED(N, X, F) CFG_W_SCRAMBLED_(CFG_W_EMIT_, N)
#define CFG_TEXTLIST(N, X) CFG_W_LIST_(CFG_W_EMIT_, N, const char16_t*, std::u16string)
#define CFG_INTLIST(N, X) CFG_W_LIST_(CFG_W_EMIT_, N, int, int)
#define CFG_UINTLIST(N, X) CFG_W_LIST_(CFG_W_EMIT_, N, unsigned int, unsigned int)
#define CFG_WRAP_CHILD(N, S)                         \
    template <class W = CFG_W_CHILD_TYPE_(Get##N())> \
    W get##S() const {                               \
        return W(m_p->Get##N(), false);              \
    }
#define CFG_WRAP_BROWSE(N, S)                                            \
    std::uint64_t get##S##Count() const { return m_p->Get##N##Count(); } \
    template <class W = CFG_W_CHILD_TYPE_(Get##N##At(0))>                \
    W get##S##At(std::uint64_t index) const {                            \
        return W(m_p->Get##N##At(index), false);                         \
    }
// The same under the names getStemCount() and getStem(index).
#define CFG_WRAP_INDEXED(N, S)                                           \
    std::uint64_t get##S##Count() const { return m_p->Get##N##Count(); } \
    template <class W = CFG_W_CHILD_TYPE_(Get##N##At(0))>                \
    W get##S(std::uint64_t index) const {                                \
        return W(m_p->Get##N##At(index), false);                         \
    }
#define CFG_WRAP_EDIT(N, S)                                                               \
    CFG_WRAP_BROWSE(N, S)                                                                 \
    template <class W = CFG_W_CHILD_TYPE_(AddNew##N())>                                   \
    W create##S() {                                                                       \
        return W(m_p->AddNew##N(), false);                                                \
    }                                                                                     \
    bool move##S(std::uint64_t from, std::uint64_t to) { return m_p->Move##N(from, to); } \
    void remove##S##At(std::uint64_t index) {                                             \
        if (auto* child = m_p->Get##N##At(index)) {                                       \
            m_p->Remove##N(child);                                                        \
            child->Release();                                                             \
        }                                                                                 \
    }
// Empty wrappers order before holding ones.
#define CFG_WRAP_COMPARE()                   \
    int compare(const Self& other) const {   \
        if (!m_p) return other.m_p ? -1 : 0; \
        if (!other.m_p) return 1;            \
        return m_p->Compare(other.m_p);      \
    }
#include "config/ConfigTableExpand.h"

// ---- the check -------------------------------------------------------------------------------

namespace config {

struct WrapperForwards {
    std::string_view name;
    int forwarded;
};

// The number of forwarders of every wrapper of the program.
inline constexpr WrapperForwards kWrapperForwards[] = {{"WindowsPosition", 24},
                                                       {"AppConfig", 297},
                                                       {"FrameWindowCfg", 29},
                                                       {"FindSetting", 30},
                                                       {"NamedString", 6},
                                                       {"ListSetting", 23},
                                                       {"RecentFileSetting", 128},
                                                       {"Appearance", 33},
                                                       {"Directories", 21},
                                                       {"ShowAgainOptions", 0},
                                                       {"AppViewSettings", 3},
                                                       {"RecentSettings", 253},
                                                       {"Command", 6},
                                                       {"ListColumns", 16},
                                                       {"HighlightSetting", 32},
                                                       {"FontConfig", 13},
                                                       {"TriggerSetting", 7},
                                                       {"FilterSetting", 14},
                                                       {"StoredContentFilter", 21},
                                                       {"Gallery", 0},
                                                       {"StoredHighlightFilter", 17},
                                                       {"StoredTriggerSetting", 17},
                                                       {"OpenedFile", 9},
                                                       {"VunaColoring", 78},
                                                       {"ListExpansion", 13},
                                                       {"ProxySettings", 19},
                                                       {"Alias", 10},
                                                       {"StoredAliases", 13},
                                                       {"ProcessValue", 23},
                                                       {"ProcessSetting", 13},
                                                       {"Translate", 6},
                                                       {"Dictionary", 0},
                                                       {"TimeSettings", 14},
                                                       {"LinePreview", 20},
                                                       {"FileGroupEntry", 16},
                                                       {"FileGroup", 30},
                                                       {"FileGroups", 0},
                                                       {"Memo", 15},
                                                       {"MultiFindSetting", 11},
                                                       {"AccountSettings", 19},
                                                       {"Session", 55},
                                                       {"StatistikSetting", 11},
                                                       {"QuerySetting", 87},
                                                       {"AxisSettings", 32},
                                                       {"SearchExpression", 7},
                                                       {"TempFileEntry", 6},
                                                       {"TempStorage", 0},
                                                       {"GraphConfig", 4},
                                                       {"FavoriteSet", 21},
                                                       {"FavoriteSetCollection", 3},
                                                       {"FavoriteFileEntry", 13},
                                                       {"Menu", 6},
                                                       {"SharedConfig", 22},
                                                       {"FindFilesPattern", 43},
                                                       {"CodeFile", 13},
                                                       {"SplitInfo", 9}};

consteval int expectedForwards(std::string_view name) {
    for (const WrapperForwards& w : kWrapperForwards) {
        if (w.name == name) return w.forwarded;
    }
    throw "a class of the table has a wrapper that kWrapperForwards does not know (CFG_BARE_CLASS?)";
}

}  // namespace config

#define CFG_CLASS(C, ID)                                                \
    static_assert(config::forwarded::C == config::expectedForwards(#C), \
                  "CI" #C " forwards the wrong number of operations");
#define CFG_BARE_CLASS(C, ID)
#include "config/ConfigTableExpand.h"

#undef CFG_W_CAT_
#undef CFG_W_CAT
#undef CFG_W_SECOND_
#undef CFG_W_SECOND
#undef CFG_W_STEM_TypeValue
#undef CFG_W_STEM
#undef CFG_W_MARKED_
#undef CFG_W_EMIT_
#undef CFG_W_ONE_
#undef CFG_W_SCALAR_
#undef CFG_W_FLAG_
#undef CFG_W_SCRAMBLED_
#undef CFG_W_LIST_
#undef CFG_W_CHILD_TYPE_
#undef CFG_W_COMMON_
