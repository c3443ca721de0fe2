#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

class ConfigObject;
class ObjectFactory;

// One configuration file with its root object. Created by createConfigBase; reference counted
// (not atomically: it belongs to the user-interface thread).
class ORVIK_API ConfigBase {
public:
    virtual std::uint32_t addRef() = 0;
    // At zero the root is released and the object deletes itself.
    virtual std::uint32_t release() = 0;
    virtual const char16_t* getFileName() = 0;
    // With a reference added for the caller; null without root.
    virtual ConfigObject* getRoot() = 0;
    // Releases the old root and keeps a reference on the new one (null allowed).
    virtual void setRoot(ConfigObject* root) = 0;
    // Remembers the name (also on failure) and the factory. False when the file does not exist,
    // cannot be opened, is not well nested (an end tag with nothing open) or ends inside an
    // element; what was read up to then stays in the root. The top element's "Type" attribute
    // picks the root's class; an element whose type gives no object is skipped with everything
    // inside it.
    virtual bool load(const char16_t* fileName, ObjectFactory* factory) = 0;
    // Writes the root under the element "Root" into a new file beside the old one and renames
    // it over the old one, so that a failure leaves the old file as it was. The file is readable
    // by its owner only. False without root or name, or when any step fails.
    virtual bool save() = 0;
    virtual bool saveAs(const char16_t* fileName) = 0;
    // Remembers name and factory and makes a root of that type: returned with a reference for
    // the caller, or null when the factory makes nothing. Meant for a base without a root.
    virtual ConfigObject* createRoot(const char16_t* fileName, ObjectFactory* factory,
                                     std::uint32_t typeId) = 0;

protected:
    ~ConfigBase() = default;
};
