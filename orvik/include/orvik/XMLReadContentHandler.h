#pragma once

#include "orvik/OrvikApi.h"

class XMLElement;

// What the XML reader reports: every element's start, and its end with the collected text.
class ORVIK_API XMLReadContentHandler {
public:
    virtual void startElement(const XMLElement& element) = 0;
    virtual void endElement(const XMLElement& element) = 0;

protected:
    ~XMLReadContentHandler() = default;
};
