#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/SplitPart.h"
#include "engine/SplitProgressCallback.h"

namespace vuna {

class VirtualLineFile;

// Plans and writes the parts of a line file through the file's public operations (line starts,
// copies of ranges). It keeps nothing between calls, so it holds no lock of its own: each call
// works on the file as it is then. VirtualLineFile documents the operations.
class FileSplitter {
public:
    explicit FileSplitter(VirtualLineFile& file) : m_file(file) {}

    std::vector<SplitPart> GetSplitPlan(bool timeMode, std::int64_t partCount, std::int64_t partSize);
    std::vector<SplitPart> PlanSplitBySize(std::int64_t partSize);
    bool WriteSplitParts(const std::vector<SplitPart>& plan, const std::atomic<std::uint8_t>* cancelFlag,
                         SplitProgressCallback* progress);
    bool WritePart(std::uint64_t start, std::uint64_t length, std::uint64_t& written, bool startsAtLine,
                   const std::u16string& target, const std::atomic<std::uint8_t>* cancelFlag,
                   SplitProgressCallback* progress);
    bool SplitFile(const std::u16string& folder, std::int64_t partCount, std::int64_t partSize,
                   std::vector<SplitPart>& parts, const std::atomic<std::uint8_t>* cancelFlag,
                   SplitProgressCallback* progress);

private:
    // Copies [start, end) into fd in portions, checking cancel and reporting progress; false on a
    // failed write, an early end of the file or cancel.
    bool CopyPortions(std::int64_t start, std::int64_t end, int fd, void* buffer, std::int64_t bufferSize,
                      const std::atomic<std::uint8_t>* cancelFlag, SplitProgressCallback* progress,
                      const std::u16string& target, std::int64_t fileSize);

    VirtualLineFile& m_file;
};

}  // namespace vuna
