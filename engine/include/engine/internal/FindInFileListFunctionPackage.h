#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "engine/FindInFiles.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// The top package of a search over a set of files: queues every file on a private pool.
class FindInFileListFunctionPackage final : public Orvik::WorkPackage {
public:
    FindInFileListFunctionPackage(const FindParameters& parameters, std::set<std::u16string> files,
                                  std::uint32_t blockSize, const std::atomic<bool>& stop,
                                  FindInFilesCallback& callback);

    void run(std::int32_t threadIndex) override;

private:
    FindParameters m_parameters;
    std::set<std::u16string> m_files;
    const std::atomic<bool>& m_stop;
    std::uint32_t m_blockSize;
    FindInFilesCallback& m_callback;
};

}  // namespace vuna
