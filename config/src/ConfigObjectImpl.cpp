#include "config/ConfigObjectImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "config/Md5Context.h"
#include "config/PasswordScrambler.h"
#include "config/SecretStore.h"
#include "config/ValueWords.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "orvik/UnknownHandler.h"
#include "orvik/XMLElement.h"
#include "orvik/XMLHandler.h"
#include "orvik/XMLStream.h"

namespace config {
namespace {

// Stored integers are normalised to the width and signedness of their kind.
std::int64_t normalise(PropKind kind, std::int64_t v) {
    switch (kind) {
        case PropKind::Flag:
            return v != 0;
        case PropKind::UInt:
            return static_cast<std::uint32_t>(v);
        case PropKind::Int64:
        case PropKind::UInt64:
            return v;
        default:
            return static_cast<std::int32_t>(v);
    }
}

template <class T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareText(const std::u16string& a, const std::u16string& b) {
    const int c = a.compare(b);  // code units as unsigned 16-bit numbers
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T>
int compareLists(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int c;
        if constexpr (std::is_same_v<T, std::u16string>)
            c = compareText(a[i], b[i]);
        else
            c = threeWay(a[i], b[i]);
        if (c) return c;
    }
    return 0;
}

void feedInt32(Md5Context& md5, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    md5.Update(b, 4);
}

void feedInt64(Md5Context& md5, std::uint64_t u) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
    md5.Update(b, 8);
}

void feedText(Md5Context& md5, const std::u16string& s) {
    for (char16_t c : s) {
        const unsigned char b[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        md5.Update(b, 2);
    }
}

}  // namespace

ConfigObjectImpl::ConfigObjectImpl(const ClassDesc& desc) : m_class(desc) {
    m_values.reserve(desc.props.size());
    for (const PropDesc& p : desc.props) {
        switch (p.kind) {
            case PropKind::Real:
                m_values.emplace_back(p.initReal);
                break;
            case PropKind::Text:
                if (p.flags & kFreshId) {
                    m_values.emplace_back(CreateGuidString());
                    break;
                }
                [[fallthrough]];
            case PropKind::Scrambled:
                m_values.emplace_back(std::u16string(p.initText ? p.initText : u""));
                break;
            case PropKind::TextList:
                m_values.emplace_back(std::vector<std::u16string>());
                break;
            case PropKind::IntList:
                m_values.emplace_back(std::vector<int>());
                break;
            case PropKind::UIntList:
                m_values.emplace_back(std::vector<unsigned int>());
                break;
            case PropKind::Child:
                m_values.emplace_back(createConfigImpl(p.childType));
                break;
            case PropKind::Children:
                m_values.emplace_back(ChildList());
                break;
            default:
                m_values.emplace_back(normalise(p.kind, p.initInt));
                break;
        }
    }
    if (desc.hooks && desc.hooks->afterConstruct) desc.hooks->afterConstruct(*this);
}

ConfigObjectImpl::~ConfigObjectImpl() {
    for (Value& v : m_values) {
        if (auto* child = std::get_if<ConfigObjectImpl*>(&v)) {
            if (*child) (*child)->Release();
        } else if (auto* list = std::get_if<ChildList>(&v)) {
            for (ConfigObjectImpl* c : *list) c->Release();
        }
    }
}

std::int32_t ConfigObjectImpl::Release() {
    if (m_refCount <= 1) {
        m_refCount = 0;
        delete this;
        return 0;
    }
    return --m_refCount;
}

bool ConfigObjectImpl::IsModified() {
    if (m_modified) return true;
    for (const Value& v : m_values) {
        if (auto* child = std::get_if<ConfigObjectImpl*>(&v)) {
            if (*child && (*child)->IsModified()) return true;
        } else if (auto* list = std::get_if<ChildList>(&v)) {
            for (ConfigObjectImpl* c : *list) {
                if (c->IsModified()) return true;
            }
        }
    }
    return false;
}

// ---- scalar accessors ------------------------------------------------------------------------

bool ConfigObjectImpl::setInt(int i, std::int64_t value) {
    const PropDesc& p = prop(i);
    if (p.clamped()) value = std::clamp(value, p.clampMin, p.clampMax);
    return storeInt(i, value);
}

bool ConfigObjectImpl::storeInt(int i, std::int64_t value) {
    value = normalise(prop(i).kind, value);
    auto& cur = std::get<std::int64_t>(m_values[i]);
    if (cur == value) return false;
    m_modified = true;
    cur = value;
    return true;
}

bool ConfigObjectImpl::setReal(int i, double value) {
    auto& cur = std::get<double>(m_values[i]);
    // A NaN on either side always counts as a change.
    if (cur == value) return false;
    m_modified = true;
    cur = value;
    if (prop(i).flags & kMarked) {
        m_marks.resize(m_class.props.size());
        m_marks[static_cast<std::size_t>(i)] = true;
    }
    return true;
}

bool ConfigObjectImpl::marked(int i) const {
    return static_cast<std::size_t>(i) < m_marks.size() && m_marks[static_cast<std::size_t>(i)];
}

void ConfigObjectImpl::clearMark(int i) {
    if (static_cast<std::size_t>(i) < m_marks.size()) m_marks[static_cast<std::size_t>(i)] = false;
}

bool ConfigObjectImpl::setText(int i, const char16_t* value) {
    if (!value) value = u"";
    auto& cur = std::get<std::u16string>(m_values[i]);
    if (cur == value) return false;
    m_modified = true;
    cur = value;
    if (static_cast<std::size_t>(i) < m_unopened.size()) m_unopened[static_cast<std::size_t>(i)].clear();
    return true;
}

bool ConfigObjectImpl::toggle(int i) {
    setInt(i, flagAt(i) ? 0 : 1);
    return flagAt(i);
}

std::int64_t ConfigObjectImpl::defaultInt(int i) const {
    return prop(i).always() ? 0 : normalise(prop(i).kind, prop(i).initInt);
}
double ConfigObjectImpl::defaultReal(int i) const { return prop(i).always() ? 0.0 : prop(i).initReal; }
const char16_t* ConfigObjectImpl::defaultText(int i) const {
    return prop(i).always() || !prop(i).initText ? u"" : prop(i).initText;
}

std::u16string ConfigObjectImpl::plainTextAt(int i) const {
    return UnscramblePassword(std::get<std::u16string>(m_values[i]));
}

void ConfigObjectImpl::setPlainText(int i, const char16_t* text) {
    // Unlike the stored-form setter this does not compare first; it still marks the object when
    // the stored form changes, or a password-only change would never be saved.
    std::u16string stored = ScramblePassword(text ? std::u16string(text) : std::u16string());
    auto& cur = std::get<std::u16string>(m_values[i]);
    if (cur != stored) m_modified = true;
    cur = std::move(stored);
}

// ---- value lists -----------------------------------------------------------------------------

template <class T>
void ConfigObjectImpl::listAdd(int i, T value, bool atEnd) {
    auto& l = list<T>(i);
    if (atEnd)
        l.push_back(std::move(value));
    else
        l.insert(l.begin(), std::move(value));
    m_modified = true;
}

template <class T>
void ConfigObjectImpl::listRemove(int i, const T& value) {
    auto& l = list<T>(i);
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (*it == value) {
            l.erase(it);
            m_modified = true;
            return;
        }
    }
}

template <class T>
std::uint64_t ConfigObjectImpl::listTruncate(int i, std::uint64_t count) {
    auto& l = list<T>(i);
    while (l.size() > count) {
        l.pop_back();
        m_modified = true;
    }
    return l.size();
}

template <class T>
void ConfigObjectImpl::listSet(int i, std::uint64_t index, T value) {
    auto& l = list<T>(i);
    if (index < l.size() && !(l[index] == value)) {
        l[index] = std::move(value);
        m_modified = true;
    }
}

template <class T>
void ConfigObjectImpl::listRemoveAt(int i, std::uint64_t index) {
    auto& l = list<T>(i);
    if (index < l.size()) {
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(index));
        m_modified = true;
    }
}

template <class T>
void ConfigObjectImpl::listMove(int i, std::uint64_t from, std::uint64_t to) {
    auto& l = list<T>(i);
    if (l.empty()) return;
    const std::uint64_t last = l.size() - 1;
    if (from > last) from = last;
    if (to > last) to = last;
    if (from == to) return;
    T v = std::move(l[from]);
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(from));
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(to), std::move(v));
    m_modified = true;
}

template <class T>
void ConfigObjectImpl::listClear(int i) {
    auto& l = list<T>(i);
    if (l.empty()) return;
    m_modified = true;
    l.clear();
}

#define CFG_INSTANTIATE_LIST_(T)                                                    \
    template void ConfigObjectImpl::listAdd<T>(int, T, bool);                       \
    template void ConfigObjectImpl::listRemove<T>(int, const T&);                   \
    template std::uint64_t ConfigObjectImpl::listTruncate<T>(int, std::uint64_t);   \
    template void ConfigObjectImpl::listSet<T>(int, std::uint64_t, T);              \
    template void ConfigObjectImpl::listRemoveAt<T>(int, std::uint64_t);            \
    template void ConfigObjectImpl::listMove<T>(int, std::uint64_t, std::uint64_t); \
    template void ConfigObjectImpl::listClear<T>(int);
CFG_INSTANTIATE_LIST_(std::u16string)
CFG_INSTANTIATE_LIST_(int)
CFG_INSTANTIATE_LIST_(unsigned int)
#undef CFG_INSTANTIATE_LIST_

// ---- collections -----------------------------------------------------------------------------

ConfigObjectImpl* ConfigObjectImpl::childAt(int i, std::uint64_t index) const {
    const ChildList& l = children(i);
    if (index >= l.size()) return nullptr;
    l[index]->AddRef();
    return l[index];
}

int ConfigObjectImpl::indexOfChild(int i, const ConfigObjectImpl* child) const {
    const ChildList& l = children(i);
    for (std::size_t k = 0; k < l.size(); ++k) {
        if (l[k] == child) return static_cast<int>(k);
    }
    return -1;
}

ConfigObjectImpl* ConfigObjectImpl::addNewChild(int i) {
    ConfigObjectImpl* child = createConfigImpl(prop(i).childType);
    if (!child) return nullptr;
    child->AddRef();  // the caller's, besides the list's
    std::get<ChildList>(m_values[i]).push_back(child);
    m_modified = true;
    return child;
}

void ConfigObjectImpl::removeChild(int i, const ConfigObjectImpl* child) {
    auto& l = std::get<ChildList>(m_values[i]);
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (*it == child) {
            ConfigObjectImpl* c = *it;
            l.erase(it);
            m_modified = true;
            c->Release();
            return;
        }
    }
}

ConfigObjectImpl* ConfigObjectImpl::findChildByName(int i, const char16_t* name) const {
    const std::u16string wanted = name ? name : u"";
    for (ConfigObjectImpl* c : children(i)) {
        const int n = c->findPropByName("Name");
        if (n >= 0 && std::get<std::u16string>(c->m_values[n]) == wanted) {
            c->AddRef();
            return c;
        }
    }
    return nullptr;
}

ConfigObjectImpl* ConfigObjectImpl::findChild(int i, const ConfigObjectImpl* like) const {
    if (!like) return nullptr;
    for (ConfigObjectImpl* c : children(i)) {
        if (&c->m_class == &like->m_class && c->compareWith(*like) == 0) {
            c->AddRef();
            return c;
        }
    }
    return nullptr;
}

std::uint64_t ConfigObjectImpl::truncateChildren(int i, std::uint64_t count) {
    auto& l = std::get<ChildList>(m_values[i]);
    while (l.size() > count) {
        ConfigObjectImpl* c = l.back();
        l.pop_back();
        c->Release();
    }
    return l.size();
}

bool ConfigObjectImpl::moveChild(int i, std::uint64_t from, std::uint64_t to) {
    if (from == to) return true;
    auto& l = std::get<ChildList>(m_values[i]);
    if (from >= l.size() || to >= l.size()) return false;
    ConfigObjectImpl* c = l[from];
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(from));
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(to), c);
    m_modified = true;
    return true;
}

void ConfigObjectImpl::clearChildren(int i) {
    auto& l = std::get<ChildList>(m_values[i]);
    if (l.empty()) return;
    ChildList old;
    old.swap(l);
    m_modified = true;
    for (ConfigObjectImpl* c : old) c->Release();
}

// ---- generic operations ----------------------------------------------------------------------

int ConfigObjectImpl::findProp(const char* xmlName) const {
    for (std::size_t i = 0; i < m_class.props.size(); ++i) {
        if (std::strcmp(m_class.props[i].xml, xmlName) == 0) return static_cast<int>(i);
    }
    return -1;
}

int ConfigObjectImpl::findPropByName(const char* accessor) const {
    for (std::size_t i = 0; i < m_class.props.size(); ++i) {
        if (std::strcmp(m_class.props[i].name, accessor) == 0) return static_cast<int>(i);
    }
    return -1;
}

bool ConfigObjectImpl::valueIsDefault(int i) const {
    const PropDesc& p = prop(i);
    switch (p.kind) {
        case PropKind::Real:
            return realAt(i) == defaultReal(i);
        case PropKind::Text:
        case PropKind::Scrambled:
            if (hasUnopenedForm(i)) return false;
            if (p.flags & kUnlessEmpty) return std::get<std::u16string>(m_values[i]).empty();
            return std::get<std::u16string>(m_values[i]) == defaultText(i);
        case PropKind::TextList:
        case PropKind::IntList:
        case PropKind::UIntList:
        case PropKind::Children:
            return std::visit(
                [](const auto& v) {
                    if constexpr (requires { v.empty(); })
                        return v.empty();
                    else
                        return true;
                },
                m_values[i]);
        case PropKind::Child:
            return !childObject(i) || childObject(i)->IsEmpty();
        default:
            return intAt(i) == defaultInt(i);
    }
}

bool ConfigObjectImpl::valueIsInitial(int i) const {
    const PropDesc& p = prop(i);
    switch (p.kind) {
        case PropKind::Real:
            return realAt(i) == p.initReal;
        case PropKind::Text:
        case PropKind::Scrambled:
            if (hasUnopenedForm(i)) return false;
            // A text that is written whenever it is not empty makes its object non-empty too.
            if (p.flags & kUnlessEmpty) return std::get<std::u16string>(m_values[i]).empty();
            return std::get<std::u16string>(m_values[i]) == (p.initText ? p.initText : u"");
        case PropKind::Flag:
        case PropKind::Int:
        case PropKind::UInt:
        case PropKind::Int64:
        case PropKind::UInt64:
        case PropKind::Color:
        case PropKind::Enum:
            return intAt(i) == normalise(p.kind, p.initInt);
        default:
            return valueIsDefault(i);
    }
}

bool ConfigObjectImpl::IsEmpty() const {
    for (std::size_t i = 0; i < m_class.props.size(); ++i) {
        if (!valueIsInitial(static_cast<int>(i))) return false;
    }
    return true;
}

void ConfigObjectImpl::resetAll() {
    for (std::size_t k = 0; k < m_class.props.size(); ++k) {
        const int i = static_cast<int>(k);
        const PropDesc& p = prop(i);
        if (p.always() || (p.flags & kResetKeeps)) continue;
        switch (p.kind) {
            case PropKind::Real:
                setReal(i, defaultReal(i));
                break;
            case PropKind::Text:
                if (p.flags & kFreshId) {
                    setText(i, CreateGuidString().c_str());
                    break;
                }
                [[fallthrough]];
            case PropKind::Scrambled:
                setText(i, defaultText(i));
                setUnopenedForm(i, {});
                break;
            case PropKind::TextList:
                list<std::u16string>(i).clear();
                break;
            case PropKind::IntList:
                list<int>(i).clear();
                break;
            case PropKind::UIntList:
                list<unsigned int>(i).clear();
                break;
            case PropKind::Children:
                clearChildren(i);
                break;
            case PropKind::Child:
                if (childObject(i)) childObject(i)->resetAll();
                break;
            default:
                setInt(i, defaultInt(i));
                break;
        }
    }
    if (m_class.hooks && m_class.hooks->afterReset) m_class.hooks->afterReset(*this);
}

void ConfigObjectImpl::assignFrom(const ConfigObjectImpl& other) {
    if (&other == this || &other.m_class != &m_class) return;
    for (std::size_t k = 0; k < m_class.props.size(); ++k) {
        const int i = static_cast<int>(k);
        switch (prop(i).kind) {
            case PropKind::Real:
                setReal(i, other.realAt(i));
                break;
            case PropKind::Text:
            case PropKind::Scrambled:
                setText(i, other.textAt(i));
                setUnopenedForm(i, other.hasUnopenedForm(i) ? other.m_unopened[k] : std::u16string());
                break;
            case PropKind::TextList:
                list<std::u16string>(i).clear();
                for (const auto& v : other.list<std::u16string>(i)) listAdd<std::u16string>(i, v, true);
                break;
            case PropKind::IntList:
                list<int>(i).clear();
                for (int v : other.list<int>(i)) listAdd<int>(i, v, true);
                break;
            case PropKind::UIntList:
                list<unsigned int>(i).clear();
                for (unsigned int v : other.list<unsigned int>(i)) listAdd<unsigned int>(i, v, true);
                break;
            case PropKind::Children:
                clearChildren(i);
                for (ConfigObjectImpl* c : other.children(i)) {
                    ConfigObjectImpl* mine = addNewChild(i);
                    if (!mine) continue;
                    mine->assignFrom(*c);
                    mine->Release();
                }
                break;
            case PropKind::Child:
                if (childObject(i) && other.childObject(i)) childObject(i)->assignFrom(*other.childObject(i));
                break;
            // Unclamped, so that a copy of a value the setter would limit (a row's initial
            // value below its range) still equals its source.
            default:
                storeInt(i, other.intAt(i));
                break;
        }
    }
}

int ConfigObjectImpl::orderPass(int i) const {
    if (m_class.hooks && m_class.hooks->tableOrder) return 0;
    const PropKind kind = prop(i).kind;
    return kind == PropKind::Child ? 1 : (kind == PropKind::Children ? 2 : 0);
}

int ConfigObjectImpl::compareWith(const ConfigObjectImpl& other) const {
    if (&other == this) return 0;
    // Plain properties and value lists first, then child objects, then collections (or all in
    // table order where the class says so).
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < m_class.props.size(); ++k) {
            const int i = static_cast<int>(k);
            const PropKind kind = prop(i).kind;
            if (orderPass(i) != pass) continue;
            int c = 0;
            switch (kind) {
                case PropKind::Real:
                    c = threeWay(realAt(i), other.realAt(i));
                    break;
                case PropKind::Text:
                case PropKind::Scrambled:
                    c = compareText(std::get<std::u16string>(m_values[i]),
                                    std::get<std::u16string>(other.m_values[i]));
                    break;
                case PropKind::TextList:
                    c = compareLists(list<std::u16string>(i), other.list<std::u16string>(i));
                    break;
                case PropKind::IntList:
                    c = compareLists(list<int>(i), other.list<int>(i));
                    break;
                case PropKind::UIntList:
                    c = compareLists(list<unsigned int>(i), other.list<unsigned int>(i));
                    break;
                case PropKind::UInt:
                case PropKind::Color:
                    c = threeWay(static_cast<std::uint32_t>(intAt(i)),
                                 static_cast<std::uint32_t>(other.intAt(i)));
                    break;
                case PropKind::UInt64:
                    c = threeWay(static_cast<std::uint64_t>(intAt(i)),
                                 static_cast<std::uint64_t>(other.intAt(i)));
                    break;
                case PropKind::Int:
                    if (prop(i).flags & kUnsignedText)
                        c = threeWay(static_cast<std::uint32_t>(intAt(i)),
                                     static_cast<std::uint32_t>(other.intAt(i)));
                    else
                        c = threeWay(intAt(i), other.intAt(i));
                    break;
                case PropKind::Child: {
                    const ConfigObjectImpl* a = childObject(i);
                    const ConfigObjectImpl* b = other.childObject(i);
                    c = (a && b) ? a->compareWith(*b) : threeWay(a != nullptr, b != nullptr);
                    break;
                }
                case PropKind::Children: {
                    const ChildList& a = children(i);
                    const ChildList& b = other.children(i);
                    if (a.size() != b.size()) {
                        c = a.size() < b.size() ? -1 : 1;
                    } else {
                        for (std::size_t n = 0; n < a.size() && c == 0; ++n) c = a[n]->compareWith(*b[n]);
                    }
                    break;
                }
                default:
                    c = threeWay(intAt(i), other.intAt(i));
                    break;
            }
            if (c) return c;
        }
    }
    return 0;
}

void ConfigObjectImpl::feedFingerprint(Md5Context& md5) const {
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < m_class.props.size(); ++k) {
            const int i = static_cast<int>(k);
            const PropKind kind = prop(i).kind;
            if (orderPass(i) != pass) continue;
            switch (kind) {
                case PropKind::Flag: {
                    const unsigned char b = flagAt(i) ? 1 : 0;
                    md5.Update(&b, 1);
                    break;
                }
                case PropKind::Int64:
                case PropKind::UInt64:
                    feedInt64(md5, static_cast<std::uint64_t>(intAt(i)));
                    break;
                case PropKind::Real: {
                    std::uint64_t bits;
                    const double d = realAt(i);
                    std::memcpy(&bits, &d, 8);
                    feedInt64(md5, bits);
                    break;
                }
                case PropKind::Text:
                case PropKind::Scrambled:
                    feedText(md5, std::get<std::u16string>(m_values[i]));
                    break;
                case PropKind::TextList:
                    for (const auto& s : list<std::u16string>(i)) feedText(md5, s);
                    break;
                case PropKind::IntList:
                    for (int v : list<int>(i)) feedInt32(md5, v);
                    break;
                case PropKind::UIntList:
                    for (unsigned int v : list<unsigned int>(i)) feedInt32(md5, v);
                    break;
                case PropKind::Child:
                    if (childObject(i)) childObject(i)->feedFingerprint(md5);
                    break;
                case PropKind::Children:
                    for (ConfigObjectImpl* c : children(i)) c->feedFingerprint(md5);
                    break;
                default:
                    feedInt32(md5, intAt(i));
                    break;
            }
        }
    }
}

std::u16string ConfigObjectImpl::fingerprint(Md5Context* context) const {
    if (context) {
        feedFingerprint(*context);
        return {};
    }
    Md5Context md5;
    feedFingerprint(md5);
    return HexEncode(md5.Final(), 16);
}

// ---- XML -------------------------------------------------------------------------------------

std::u16string ConfigObjectImpl::textForm(int i) const {
    const PropDesc& p = prop(i);
    switch (p.kind) {
        case PropKind::Flag:
            return flagAt(i) ? u"1" : u"0";
        case PropKind::Int:
            if (p.flags & kUnsignedText) return Orvik::format(u"%u", static_cast<std::uint32_t>(intAt(i)));
            return Orvik::format(u"%d", static_cast<std::int32_t>(intAt(i)));
        case PropKind::UInt:
            return Orvik::format(u"%u", static_cast<std::uint32_t>(intAt(i)));
        case PropKind::Int64:
            return Orvik::format(u"%lld", intAt(i));
        case PropKind::UInt64:
            return Orvik::format(u"%llu", static_cast<std::uint64_t>(intAt(i)));
        case PropKind::Real:
            return RealText(realAt(i));
        case PropKind::Color:
            if (p.flags & kDecimal) return Orvik::format(u"%u", static_cast<std::uint32_t>(intAt(i)));
            return Orvik::format(u"0x%X", static_cast<std::uint32_t>(intAt(i)));
        case PropKind::Enum:
            return Orvik::fromUtf8(wordOf(*p.words, static_cast<std::int32_t>(intAt(i))));
        case PropKind::Text:
        case PropKind::Scrambled:
            return std::get<std::u16string>(m_values[i]);
        case PropKind::IntList:
            if (p.flags & kUnsignedText) {
                const auto& l = list<int>(i);
                return JoinUIntList(std::vector<unsigned int>(l.begin(), l.end()));
            }
            return JoinIntList(list<int>(i));
        case PropKind::UIntList:
            return JoinUIntList(list<unsigned int>(i));
        default:
            return {};
    }
}

void ConfigObjectImpl::setFromText(int i, const char* utf8) {
    const PropDesc& p = prop(i);
    switch (p.kind) {
        case PropKind::Flag:
            setInt(i, ParseInt(utf8) != 0);
            break;
        case PropKind::Int:
            if (p.flags & kUnsignedText)
                setInt(i, static_cast<std::int32_t>(ParseUInt(utf8)));
            else
                setInt(i, ParseInt(utf8));
            break;
        case PropKind::UInt:
        case PropKind::Color:
            setInt(i, ParseUInt(utf8));
            break;
        case PropKind::Int64:
            setInt(i, ParseInt64(utf8));
            break;
        case PropKind::UInt64:
            setInt(i, static_cast<std::int64_t>(ParseUInt64(utf8)));
            break;
        case PropKind::Real:
            setReal(i, ParseReal(utf8));
            break;
        case PropKind::Enum:
            setInt(i, valueOf(*p.words, utf8));
            break;
        case PropKind::Text:
        case PropKind::Scrambled: {
            std::u16string text = Orvik::fromSavedUtf8(utf8 ? utf8 : "");
            if (p.flags & kProtected) {
                const std::optional<std::u16string> secret = RevealSecret(text);
                setText(i, secret ? secret->c_str() : u"");
                setUnopenedForm(i, secret ? std::u16string() : std::move(text));
                break;
            }
            setText(i, text.c_str());
            break;
        }
        default:
            break;
    }
}

void ConfigObjectImpl::Write(XMLStream& stream) {
    stream << xpv(u"Type", Orvik::format(u"%u", m_class.typeId));
    const std::size_t n = m_class.props.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int i = static_cast<int>(k);
        const PropDesc& p = prop(i);
        if (p.form != XmlForm::Attribute) continue;
        if (!p.always() && valueIsDefault(i)) continue;
        if ((p.flags & kMarked) && !marked(i)) continue;
        if (p.flags & kProtected) {
            const std::u16string stored = protectedForm(i);
            if (!stored.empty()) stream << xpv(p.xml16, stored);
            continue;
        }
        stream << xpv(p.xml16, textForm(i));
    }
    for (std::size_t k = 0; k < n; ++k) {
        const int i = static_cast<int>(k);
        const PropDesc& p = prop(i);
        if (p.form != XmlForm::Element) continue;
        switch (p.kind) {
            case PropKind::TextList:
                for (const auto& s : list<std::u16string>(i)) stream << xst(p.xml16) << s.c_str() << xet();
                break;
            case PropKind::IntList:
            case PropKind::UIntList:
                if (!valueIsDefault(i)) stream << xst(p.xml16) << textForm(i).c_str() << xet();
                break;
            case PropKind::Child:
                if (childObject(i) && !childObject(i)->IsEmpty()) {
                    stream << xst(p.xml16);
                    childObject(i)->Write(stream);
                    stream << xet();
                }
                break;
            case PropKind::Children:
                for (ConfigObjectImpl* c : children(i)) {
                    stream << xst(p.xml16);
                    c->Write(stream);
                    stream << xet();
                }
                break;
            default:
                if (!p.always() && valueIsDefault(i)) break;
                if ((p.flags & kMarked) && !marked(i)) break;
                if (p.flags & kProtected) {
                    writeProtected(stream, i);
                    break;
                }
                stream << xst(p.xml16) << textForm(i).c_str() << xet();
                break;
        }
    }
}

XMLContentHandler<XMLConfigHandler>* ConfigObjectImpl::StartChild(const XMLElement& element,
                                                                  XMLHandler<XMLConfigHandler>& handler) {
    const int i = findProp(element.getName());
    if (i < 0 && findLegacyProp(element.getName()) >= 0) return this;  // its text arrives with EndChild
    if (i < 0 || prop(i).form == XmlForm::Never) {
        handler.pushHandler(&UnknownHandler::m_defaultUnknownHandler);
        return &UnknownHandler::m_defaultUnknownHandler;
    }
    ConfigObjectImpl* target = nullptr;
    if (prop(i).kind == PropKind::Child) {
        auto& child = std::get<ConfigObjectImpl*>(m_values[i]);
        if (!child) child = createConfigImpl(prop(i).childType);
        target = child;
    } else if (prop(i).kind == PropKind::Children) {
        target = createConfigImpl(prop(i).childType);
        if (target) std::get<ChildList>(m_values[i]).push_back(target);  // keeps the factory's reference
    } else {
        return this;  // a value: its text arrives with EndChild
    }
    if (!target) {
        handler.pushHandler(&UnknownHandler::m_defaultUnknownHandler);
        return &UnknownHandler::m_defaultUnknownHandler;
    }
    target->ReadAttributes(element);
    handler.pushHandler(target);
    return target;
}

void ConfigObjectImpl::EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) {
    const int i = findProp(element.getName());
    if (i >= 0 && prop(i).form != XmlForm::Never) {
        switch (prop(i).kind) {
            case PropKind::TextList:
                list<std::u16string>(i).push_back(
                    Orvik::fromSavedUtf8(element.getText() ? element.getText() : ""));
                return;
            case PropKind::IntList:
                if (prop(i).flags & kUnsignedText) {
                    const std::vector<unsigned int> read = ParseUIntList(element.getText());
                    list<int>(i).assign(read.begin(), read.end());
                } else {
                    list<int>(i) = ParseIntList(element.getText());
                }
                return;
            case PropKind::UIntList:
                list<unsigned int>(i) = ParseUIntList(element.getText());
                return;
            case PropKind::Child:
            case PropKind::Children:
                break;  // cannot happen: the child handles its own end
            default:
                setFromText(i, element.getText());
                return;
        }
    }
    if (i < 0) {
        const int legacy = findLegacyProp(element.getName());
        if (legacy >= 0) {
            readLegacyEntry(legacy, element.getText());
            return;
        }
    }
    // The end of this object's own element.
    SetModified(false);
    handler.popHandler();
}

void ConfigObjectImpl::ReadAttributes(const XMLElement& element) {
    for (std::size_t k = 0; k < m_class.props.size(); ++k) {
        const int i = static_cast<int>(k);
        if (prop(i).form != XmlForm::Attribute) continue;
        const char* v = element.getAttribute(prop(i).xml);
        if (v && *v) setFromText(i, v);
    }
}

// ---- row variants: older list elements, protected texts ---------------------------------------

int ConfigObjectImpl::findLegacyProp(const char* xmlName) const {
    if (!xmlName) return -1;
    for (std::size_t k = 0; k < m_class.props.size(); ++k) {
        const char* old = m_class.props[k].legacyXml;
        if (old && std::strcmp(old, xmlName) == 0) return static_cast<int>(k);
    }
    return -1;
}

void ConfigObjectImpl::readLegacyEntry(int i, const char* utf8) {
    if (prop(i).kind == PropKind::IntList)
        list<int>(i).push_back(ParseInt(utf8));
    else if (prop(i).kind == PropKind::UIntList)
        list<unsigned int>(i).push_back(ParseUInt(utf8));
}

void ConfigObjectImpl::writeProtected(XMLStream& stream, int i) const {
    // No protected form (no key could be had): leave the element out rather than write the key.
    const std::u16string stored = protectedForm(i);
    if (!stored.empty()) stream << xst(prop(i).xml16) << stored.c_str() << xet();
}

std::u16string ConfigObjectImpl::protectedForm(int i) const {
    if (hasUnopenedForm(i)) return m_unopened[static_cast<std::size_t>(i)];
    return ProtectSecret(std::get<std::u16string>(m_values[i]));
}

bool ConfigObjectImpl::hasUnopenedForm(int i) const {
    return static_cast<std::size_t>(i) < m_unopened.size() &&
           !m_unopened[static_cast<std::size_t>(i)].empty();
}

void ConfigObjectImpl::setUnopenedForm(int i, std::u16string form) {
    const auto row = static_cast<std::size_t>(i);
    if (form.empty() && row >= m_unopened.size()) return;
    m_unopened.resize(m_class.props.size());
    if (m_unopened[row] == form) return;
    m_unopened[row] = std::move(form);
    m_modified = true;  // what Write puts out changes
}

}  // namespace config
