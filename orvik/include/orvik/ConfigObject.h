#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

class XMLStream;

// The base of every configuration object, as the configuration file sees it. The configuration
// model implements it; objects are reference counted (not atomically: they belong to the
// user-interface thread) and delete themselves at the last Release. An object that can be read
// from a file also derives from XMLContentHandler<XMLConfigHandler>.
class ORVIK_API ConfigObject {
public:
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;
    virtual bool HasOwner() = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool modified) = 0;
    virtual std::uint32_t GetType() = 0;
    // Writes attributes and children into the start tag that the caller has opened.
    virtual void Write(XMLStream& stream) = 0;

protected:
    virtual ~ConfigObject() = default;
};
