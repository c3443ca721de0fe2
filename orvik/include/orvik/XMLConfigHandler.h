#pragma once

#include <cstddef>

#include "orvik/OrvikApi.h"
#include "orvik/XMLHandler.h"

// The reader of configuration files.
class ORVIK_API XMLConfigHandler final : public XMLHandler<XMLConfigHandler> {
public:
    explicit XMLConfigHandler(std::size_t windowSize = 32768) : XMLHandler<XMLConfigHandler>(windowSize) {}
};

extern template class MicroXml<XMLConfigHandler>;
