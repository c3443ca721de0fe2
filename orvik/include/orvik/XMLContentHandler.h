#pragma once

#include "orvik/OrvikApi.h"

class XMLElement;
template <class H>
class XMLHandler;

// A receiver of elements while it is on top of the reader's handler stack. It gets every start
// and every end, and pushes (for a child it hands the subtree to) or pops (at its own end)
// handlers through the reader. Configuration objects derive from it.
template <class H>
class ORVIK_API XMLContentHandler {
public:
    virtual ~XMLContentHandler() = default;
    // The result is not used by the reader.
    virtual XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<H>& handler) = 0;
    virtual void EndChild(const XMLElement& element, XMLHandler<H>& handler) = 0;
    // Reads the handler's own attributes from its start element.
    virtual void ReadAttributes(const XMLElement& element) { (void)element; }
};
