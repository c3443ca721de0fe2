#pragma once

#include "engine/DataProvider.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// Reads blocks of its provider on the provider's own pool; deleted by the pool after running.
template <class CharT>
class ReaderPackage : public Orvik::WorkPackage {
public:
    explicit ReaderPackage(DataProvider<CharT>* provider) : WorkPackage(true), m_provider(provider) {}
    void run(std::int32_t) override { m_provider->ReadNextBlock(true); }

private:
    DataProvider<CharT>* m_provider;
};

}  // namespace vuna
