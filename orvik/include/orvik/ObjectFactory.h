#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

class ConfigObject;

// Creates configuration objects by type id; supplied by the configuration model.
class ORVIK_API ObjectFactory {
public:
    // A new object holding one reference for the caller, or null for an id that names no class.
    virtual ConfigObject* CreateConfigObject(std::uint32_t typeId) = 0;

protected:
    ~ObjectFactory() = default;
};
