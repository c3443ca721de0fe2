/*
 * Provides temporary folders, whole-file access, a way to capture XML output, and two kinds of
 * parse handler. For a Node, the reader reports opening elements to StartChild(), which builds the
 * tree, and closing ones to EndChild(), which pops the node at its own end. A parent holds one
 * reference to each child, and NodeFactory counts living nodes so that tests can find leaks.
 * EventLog instead flattens a parse into lines, which parseEvents() returns for comparison.
 */
#pragma once

// Helpers of the random-access file, XML writer and XML reader tests.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/ConfigObject.h"
#include "orvik/FreeAccessFile.h"
#include "orvik/ObjectFactory.h"
#include "orvik/TextConvert.h"
#include "orvik/UnknownHandler.h"
#include "orvik/XMLConfigHandler.h"
#include "orvik/XMLElement.h"
#include "orvik/XMLStream.h"

namespace xmltest {

// A private folder per test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/orvik-xml-XXXXXX";
        // mkdtemp() replaces the six X in the string's own buffer, so the path is taken from
        // pattern afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempFolder() {
        // With an error code remove_all() reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    std::u16string wpath(const std::string& name) const { return Orvik::fromUtf8(path(name)); }
    const std::string& root() const { return m_path; }

private:
    std::string m_path;
};

// Binary mode keeps line breaks as stored. A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// What an XMLStream writes, taken from its memory output.
template <class F>
std::string render(F&& write) {
    // A null name selects memory output; close() then hands the bytes to the target, whose offset
    // gives their length. The target has no data pointer if nothing was written, and the result is
    // empty.
    XMLStream stream;
    EXPECT_TRUE(stream.open(nullptr));
    write(stream);
    FreeAccessFile target;
    stream.close(&target);
    if (target.getDataPointer() == nullptr) return {};
    return std::string(static_cast<const char*>(target.getDataPointer()),
                       static_cast<std::size_t>(target.getOffset()));
}

class NodeFactory;

// A configuration object as the configuration model builds them: a "Label" attribute, a "Name"
// value element and a list of "Child" elements; other elements are skipped.
class Node : public ConfigObject, public XMLContentHandler<XMLConfigHandler> {
public:
    Node(NodeFactory& factory, std::uint32_t type);

    std::int32_t AddRef() override { return ++m_refs; }
    // The object may be gone on return, so the count is copied first and no member is touched
    // after the delete.
    std::int32_t Release() override {
        const std::int32_t refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    bool HasOwner() override { return false; }
    bool IsModified() override { return false; }
    void SetModified(bool) override {}
    std::uint32_t GetType() override { return m_type; }
    // Writes no tag of its own: the caller has opened the element, and the attributes must come
    // first to land in that pending tag. The caller also ends it.
    void Write(XMLStream& stream) override {
        stream << xpv(u"Type", Orvik::fromUtf8(std::to_string(m_type)));
        if (!m_label.empty()) stream << xpv(u"Label", m_label);
        if (!m_name.empty()) stream << xst(u"Name") << m_name.c_str() << xet();
        for (Node* child : m_children) {
            stream << xst(u"Child");
            child->Write(stream);
            stream << xet();
        }
    }

    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override {
        // Elements other than "Name" got a handler of their own in StartChild(), so any other end
        // that arrives here belongs to this node.
        if (std::string(element.getName()) == "Name") {
            m_name = element.getText() != nullptr ? Orvik::fromUtf8(element.getText()) : u"";
        } else {
            handler.popHandler();  // our own end
        }
    }
    void ReadAttributes(const XMLElement& element) override {
        m_label = Orvik::fromUtf8(element.getAttribute("Label"));
    }

    Node* addChild();

    std::u16string m_label;
    std::u16string m_name;
    std::vector<Node*> m_children;

private:
    // Private, so a node can only be destroyed through Release().
    ~Node() override;

    NodeFactory& m_factory;
    std::uint32_t m_type;
    // Starts at zero; the factory takes the first reference for its caller.
    std::int32_t m_refs = 0;
};

// Makes nodes for the type ids 6 (a root) and 2 (a child); counts what it made and what lives.
class NodeFactory : public ObjectFactory {
public:
    ConfigObject* CreateConfigObject(std::uint32_t typeId) override {
        // Recorded before the check, so refused types are listed as well.
        requested.push_back(typeId);
        if (typeId != 6 && typeId != 2) return nullptr;
        auto* node = new Node(*this, typeId);
        node->AddRef();
        return node;
    }
    // The caller owns one reference. A refused type gives null, which the cast passes on.
    Node* createNode(std::uint32_t typeId) { return dynamic_cast<Node*>(CreateConfigObject(typeId)); }

    std::vector<std::uint32_t> requested;
    int alive = 0;
};

inline Node::Node(NodeFactory& factory, std::uint32_t type) : m_factory(factory), m_type(type) {
    ++m_factory.alive;
}

inline Node::~Node() {
    // Gives up the parent's reference; a child that is held elsewhere stays alive.
    for (Node* child : m_children) child->Release();
    --m_factory.alive;
}

// The reference from createNode() passes to m_children, so the returned pointer is borrowed and
// must not be released by the caller.
inline Node* Node::addChild() {
    Node* child = m_factory.createNode(2);
    m_children.push_back(child);
    return child;
}

inline XMLContentHandler<XMLConfigHandler>* Node::StartChild(const XMLElement& element,
                                                             XMLHandler<XMLConfigHandler>& handler) {
    const std::string name = element.getName();
    // Nothing is pushed: this node stays on top and receives the end of "Name" itself.
    if (name == "Name") return this;
    if (name == "Child") {
        Node* child = addChild();
        // Must happen here, as the child's own StartChild() only sees the elements inside it.
        child->ReadAttributes(element);
        handler.pushHandler(child);
        return child;
    }
    // Pushed so that the contents of an unknown element, such as a "Name" inside it, don't reach
    // this node.
    handler.pushHandler(&UnknownHandler::m_defaultUnknownHandler);
    return &UnknownHandler::m_defaultUnknownHandler;
}

// Records every element as one line: "+name a=v ..." at the start, "-name" or "-name[text]" at
// the end. It stays on top of the stack, so it sees every element.
class EventLog : public XMLContentHandler<XMLConfigHandler> {
public:
    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>&) override {
        std::string line = std::string("+") + element.getName();
        for (std::uint32_t i = 0; i < element.getAttributeCount(); ++i)
            line += std::string(" ") + element.getAttributeName(i) + "=" + element.getAttributeValue(i);
        events.push_back(line);
        return this;
    }
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>&) override {
        std::string line = std::string("-") + element.getName();
        if (element.getText() != nullptr) {
            line += '[';
            // Appends by length, so a zero byte within the text doesn't cut the line short.
            line.append(element.getText(), element.getTextLength());
            line += ']';
        }
        events.push_back(line);
    }

    std::vector<std::string> events;
};

// The events of one parse of a file, and the parse result.
struct ParseResult {
    bool ok = false;
    std::vector<std::string> events;
};

// Events seen before a parse error are returned too, so two failed parses can still be compared. A
// different window must not change the result.
inline ParseResult parseEvents(const std::u16string& file, std::size_t window) {
    EventLog log;
    XMLConfigHandler reader(window);
    reader.pushHandler(&log);
    ParseResult result;
    result.ok = reader.parseFile(file.c_str());
    result.events = std::move(log.events);
    return result;
}

}  // namespace xmltest
