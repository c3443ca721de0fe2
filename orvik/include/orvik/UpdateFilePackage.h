#pragma once

#include <memory>

#include "orvik/OrvikApi.h"
#include "orvik/WorkPackage.h"

class RemoteFileHandler;

// One update of a remote file's local copy on a pool thread. It keeps its handler alive until it
// has run; the pool deletes it then.
class ORVIK_API UpdateFilePackage : public Orvik::WorkPackage {
public:
    explicit UpdateFilePackage(std::shared_ptr<RemoteFileHandler> handler)
        : Orvik::WorkPackage(true), m_handler(std::move(handler)) {}
    void run(std::int32_t threadIndex) override;

private:
    std::shared_ptr<RemoteFileHandler> m_handler;
};
