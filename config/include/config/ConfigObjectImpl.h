#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "config/ConfigSchema.h"
#include "orvik/ConfigObject.h"
#include "orvik/XMLConfigHandler.h"
#include "orvik/XMLContentHandler.h"

namespace config {

class Md5Context;

// The shared state and the generic engine of every configuration object: reference count,
// modified flag, the property values in table order, and writing, reading, Reset, Assign,
// Compare, Fingerprint and the emptiness test driven by the class's descriptor. The generated
// implementation classes only forward their typed accessors to the index-based members here.
class ConfigObjectImpl : public virtual ConfigObject, public XMLContentHandler<XMLConfigHandler> {
public:
    std::int32_t AddRef() override { return ++m_refCount; }
    std::int32_t Release() override;
    bool HasOwner() override { return m_owner != nullptr; }
    bool IsModified() override;
    void SetModified(bool modified) override { m_modified = modified; }
    std::uint32_t GetType() override { return m_class.typeId; }
    void Write(XMLStream& stream) override;

    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;
    void ReadAttributes(const XMLElement& element) override;

    // True when every property holds its initial value and every list and collection is empty
    // (a child object counts when it is empty itself).
    virtual bool IsEmpty() const;
    // The own flag only, never asking children.
    virtual bool IsSelfModified() const { return m_modified; }

    const ClassDesc& classDesc() const { return m_class; }
    std::int32_t refCount() const { return m_refCount; }

    // Generic forms of the common operations; the interfaces' Reset, Assign, Compare and
    // Fingerprint forward here. other is always of the same class.
    void resetAll();
    void assignFrom(const ConfigObjectImpl& other);
    int compareWith(const ConfigObjectImpl& other) const;
    void feedFingerprint(Md5Context& context) const;
    std::u16string fingerprint(Md5Context* context) const;

    // Index-based accessors behind the typed interface members.
    bool flagAt(int i) const { return std::get<std::int64_t>(m_values[i]) != 0; }
    std::int64_t intAt(int i) const { return std::get<std::int64_t>(m_values[i]); }
    double realAt(int i) const { return std::get<double>(m_values[i]); }
    const char16_t* textAt(int i) const { return std::get<std::u16string>(m_values[i]).c_str(); }
    bool setInt(int i, std::int64_t value);  // limits a clamped row's value first
    bool setReal(int i, double value);
    bool setText(int i, const char16_t* value);
    bool toggle(int i);
    std::int64_t defaultInt(int i) const;
    double defaultReal(int i) const;
    const char16_t* defaultText(int i) const;
    // The mark of a kMarked row: set by its setter on a change, cleared only here.
    bool marked(int i) const;
    void clearMark(int i);
    std::u16string plainTextAt(int i) const;
    void setPlainText(int i, const char16_t* text);

    template <class T>
    std::vector<T>& list(int i) {
        return std::get<std::vector<T>>(m_values[i]);
    }
    template <class T>
    const std::vector<T>& list(int i) const {
        return std::get<std::vector<T>>(m_values[i]);
    }
    template <class T>
    void listAdd(int i, T value, bool atEnd);
    template <class T>
    void listRemove(int i, const T& value);
    template <class T>
    std::uint64_t listTruncate(int i, std::uint64_t count);
    template <class T>
    void listSet(int i, std::uint64_t index, T value);
    template <class T>
    void listRemoveAt(int i, std::uint64_t index);
    template <class T>
    void listMove(int i, std::uint64_t from, std::uint64_t to);
    template <class T>
    void listClear(int i);

    using ChildList = std::vector<ConfigObjectImpl*>;
    ConfigObjectImpl* childObject(int i) const { return std::get<ConfigObjectImpl*>(m_values[i]); }
    const ChildList& children(int i) const { return std::get<ChildList>(m_values[i]); }
    // Collection operations; returned objects carry a reference for the caller.
    ConfigObjectImpl* childAt(int i, std::uint64_t index) const;
    int indexOfChild(int i, const ConfigObjectImpl* child) const;
    ConfigObjectImpl* addNewChild(int i);
    void removeChild(int i, const ConfigObjectImpl* child);
    ConfigObjectImpl* findChildByName(int i, const char16_t* name) const;
    ConfigObjectImpl* findChild(int i, const ConfigObjectImpl* like) const;
    std::uint64_t truncateChildren(int i, std::uint64_t count);
    bool moveChild(int i, std::uint64_t from, std::uint64_t to);
    void clearChildren(int i);

    // Hands out another reference to p, typed as the interface I (null stays null).
    template <class I>
    static I* handOut(ConfigObjectImpl* p) {
        if (!p) return nullptr;
        p->AddRef();
        return dynamic_cast<I*>(p);
    }
    template <class I>
    static I* typed(ConfigObjectImpl* p) {
        return p ? dynamic_cast<I*>(p) : nullptr;
    }
    static const ConfigObjectImpl* implOf(const ConfigObject* p) {
        return p ? dynamic_cast<const ConfigObjectImpl*>(p) : nullptr;
    }

protected:
    explicit ConfigObjectImpl(const ClassDesc& desc);
    ~ConfigObjectImpl() override;

private:
    using Value = std::variant<std::int64_t, double, std::u16string, std::vector<std::u16string>,
                               std::vector<int>, std::vector<unsigned int>, ConfigObjectImpl*, ChildList>;

    const PropDesc& prop(int i) const { return m_class.props[static_cast<std::size_t>(i)]; }
    int findProp(const char* xmlName) const;
    int findPropByName(const char* accessor) const;
    std::u16string textForm(int i) const;
    void setFromText(int i, const char* utf8);
    bool valueIsDefault(int i) const;
    bool valueIsInitial(int i) const;
    bool storeInt(int i, std::int64_t value);
    int orderPass(int i) const;
    int findLegacyProp(const char* xmlName) const;
    void readLegacyEntry(int i, const char* utf8);
    void writeProtected(XMLStream& stream, int i) const;
    std::u16string protectedForm(int i) const;
    bool hasUnopenedForm(int i) const;
    void setUnopenedForm(int i, std::u16string form);

    const ClassDesc& m_class;
    ConfigObject* m_owner = nullptr;
    std::int32_t m_refCount = 0;
    bool m_modified = false;
    std::vector<Value> m_values;
    std::vector<bool> m_marks;  // by row; empty until a kMarked row is set
    // By row: the stored form of a kProtected text that did not open here (another machine's key,
    // damaged). The value reads as empty, and the form is written back as read until the value
    // changes, so the key is not lost for good. Empty until such a form is read.
    std::vector<std::u16string> m_unopened;
};

// The library's one factory: creates every class of the table by its type id, with one
// reference for the caller; null for an id that names no class.
ConfigObjectImpl* createConfigImpl(std::uint32_t typeId);
// Every class of the table, ordered by type id.
std::vector<const ClassDesc*> configClasses();

}  // namespace config
