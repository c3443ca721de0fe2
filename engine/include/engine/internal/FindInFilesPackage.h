#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/FindInFiles.h"
#include "engine/VirtualLineFileCallback.h"
#include "orvik/EventEx.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// Searches one file of a find in files on the search's private pool and reports it.
class FindInFilesPackage final : public Orvik::WorkPackage {
public:
    // Sets its event when the file's find or count has finished.
    class FindCallback final : public VirtualLineFileCallback {
    public:
        void OnEvent(const CallbackEvent& event) override;
        void OnLinesAdded(std::int32_t, std::int32_t) override {}
        void OnNotify(eFileNotify, std::int64_t) override {}
        void Wait() { m_finished.wait(); }

    private:
        EventEx m_finished{true, false};
    };

    FindInFilesPackage(std::u16string path, std::uint64_t fileSize, std::uint32_t blockSize,
                       FindInFilesCallback& callback, FindInFilesResultSet& results,
                       const FindParameters& parameters, const std::atomic<bool>& stop);

    void run(std::int32_t threadIndex) override;

    // Halved for small files, not below 4096 bytes.
    static std::uint32_t BlockSizeFor(std::uint32_t blockSize, std::uint64_t fileSize);

private:
    std::u16string m_path;
    std::uint64_t m_fileSize;
    std::uint32_t m_blockSize;
    FindInFilesCallback& m_callback;
    FindInFilesResultSet& m_results;
    const FindParameters& m_parameters;
    const std::atomic<bool>& m_stop;
};

}  // namespace vuna
