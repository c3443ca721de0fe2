#pragma once

#include <cstdint>

#include "orvik/ObjectFactory.h"

// The one factory of configuration objects: every class of the table by its type id.
class XMLConfigFactoryImpl final : public ObjectFactory {
public:
    // A new object with its defaults and one reference for the caller; null for an id that
    // names no class.
    ConfigObject* CreateConfigObject(std::uint32_t typeId) override;
};

// The process's factory instance.
XMLConfigFactoryImpl* GetConfigFactory();
