#pragma once

#include <cstdint>
#include <string>

#include "engine/Chunk.h"
#include "engine/DataProvider.h"
#include "engine/ThreadSplitSettings.h"
#include "orvik/WorkPackage.h"

namespace vuna {

class SplitOutputManager;
struct SplitResult;

// Sorts the lines of one chunk by thread into a SplitResult and commits it. Deleted by the pool
// after it ran; a package deleted unrun (a cancelled split) still gives its chunk back.
template <class CharT>
class SplitPackage final : public Orvik::WorkPackage {
public:
    // fileEnd: where the file's text ends; a chunk ending before it lost the line feed after it.
    SplitPackage(SplitOutputManager& manager, DataProvider<CharT>& provider, Chunk<CharT>* chunk,
                 const ThreadSplitSettings& settings, std::int64_t fileEnd);
    ~SplitPackage() override;

    void run(std::int32_t threadIndex) override;

    // The next marker line's match in [from, end) of the text that starts at begin, or null.
    // Gives the id (capture group 1, empty without one) and the end of the match.
    static const CharT* FindMarker(const CharT* begin, const CharT* end, const CharT* from,
                                   const CharT*& matchEnd, std::basic_string<CharT>& id,
                                   const ThreadSplitSettings& settings);

private:
    void Sort(SplitResult& result);
    void ReleaseChunk();

    std::int64_t m_id;
    SplitOutputManager& m_manager;
    DataProvider<CharT>& m_provider;
    Chunk<CharT>* m_chunk;
    SplitResult* m_result = nullptr;
    const ThreadSplitSettings& m_settings;
    std::int64_t m_fileEnd;
};

extern template class SplitPackage<char>;
extern template class SplitPackage<char16_t>;

}  // namespace vuna
