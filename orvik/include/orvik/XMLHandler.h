#pragma once

#include <vector>

#include "orvik/MicroXml.h"
#include "orvik/OrvikApi.h"
#include "orvik/XMLContentHandler.h"
#include "orvik/XMLReadContentHandler.h"

// The reader's handler: a stack of content handlers, bottom first, not owned. Each element
// goes to the handler on top.
template <class H>
class ORVIK_API XMLHandler : public XMLReadContentHandler, public MicroXml<H> {
public:
    explicit XMLHandler(std::size_t windowSize) : MicroXml<H>(windowSize) {}

    // Configuration trees are freed, compared and written recursively, so elements nested
    // deeper than this are skipped with everything inside them instead of being handed on.
    static constexpr std::size_t kMaxDepth = 200;

    void startElement(const XMLElement& element) override {
        if (m_skipped || m_handlers.size() >= kMaxDepth) {
            ++m_skipped;
            return;
        }
        if (!m_handlers.empty()) m_handlers.back()->StartChild(element, *this);
    }
    void endElement(const XMLElement& element) override {
        if (m_skipped) {
            --m_skipped;
            return;
        }
        if (!m_handlers.empty()) m_handlers.back()->EndChild(element, *this);
    }

    void pushHandler(XMLContentHandler<H>* handler) { m_handlers.push_back(handler); }
    // Does nothing on an empty stack, so a stray end in a damaged file cannot underflow it.
    void popHandler() {
        if (!m_handlers.empty()) m_handlers.pop_back();
    }

private:
    std::vector<XMLContentHandler<H>*> m_handlers;
    std::size_t m_skipped = 0;
};
