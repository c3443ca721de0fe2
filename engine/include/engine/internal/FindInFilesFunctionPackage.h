#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/FindInFiles.h"
#include "orvik/WorkPackage.h"

namespace vuna {

// The top package of a search over a folder: a walker thread lists the files while the private
// pool already searches those listed.
class FindInFilesFunctionPackage final : public Orvik::WorkPackage {
public:
    // Starts the walker; throws std::system_error when no thread can be started.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;

    FindInFilesFunctionPackage(const FindParameters& parameters, std::u16string folder,
                               std::vector<std::u16string> masks, std::uint32_t blockSize, bool recursive,
                               const std::atomic<bool>& stop, FindInFilesCallback& callback,
                               ThreadStarter startThread = {});

    void run(std::int32_t threadIndex) override;

    // Halved for small files, not below 1024 bytes.
    static std::uint32_t BlockSizeFor(std::uint32_t blockSize, std::uint64_t fileSize);

private:
    FindParameters m_parameters;
    std::u16string m_folder;
    std::vector<std::u16string> m_masks;
    std::uint32_t m_blockSize;
    bool m_recursive;
    const std::atomic<bool>& m_stop;
    FindInFilesCallback& m_callback;
    ThreadStarter m_startThread;
};

}  // namespace vuna
