#pragma once

#include "orvik/OrvikApi.h"
#include "orvik/XMLConfigHandler.h"
#include "orvik/XMLContentHandler.h"

// Skips a subtree: pushed for an element nobody knows, it pushes itself again for every nested
// start and pops one entry at every end, so the unknown element's own end returns control.
class ORVIK_API UnknownHandler : public XMLContentHandler<XMLConfigHandler> {
public:
    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;

    // Stateless; the one instance everybody pushes.
    static UnknownHandler m_defaultUnknownHandler;
};
