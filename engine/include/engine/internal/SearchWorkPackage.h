#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Chunk.h"
#include "engine/ProviderBlockRelease.h"
#include "engine/internal/SearchContext.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// Searches one chunk on a pool thread and hands the result to the context. The package owns the
// chunk: it gives it back after the search, or when it is deleted without having run.
template <class CharT>
class SearchWorkPackage : public Orvik::WorkPackage {
public:
    SearchWorkPackage(Chunk<CharT>* chunk, ProviderBlockRelease<CharT>& release,
                      SearchContext<CharT>& context, const std::atomic<std::uint8_t>* cancel);
    ~SearchWorkPackage() override;

    void run(std::int32_t worker) override;

private:
    void Release();

    Chunk<CharT>* m_chunk;
    ProviderBlockRelease<CharT>& m_release;
    SearchContext<CharT>& m_context;
    const std::atomic<std::uint8_t>* m_cancel;
};

extern template class SearchWorkPackage<char>;
extern template class SearchWorkPackage<char16_t>;

}  // namespace vuna
