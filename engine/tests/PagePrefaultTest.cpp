#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/internal/PagePrefault.h"

using namespace vuna;

namespace {

// The pages of [data, data + bytes) the process has mapped.
std::size_t residentPages(void* data, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags((bytes + page - 1) / page);
    if (::mincore(data, bytes, flags.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char f : flags) n += f & 1;
    return n;
}

}  // namespace

// Fresh memory, part of it written already: the rest gets mapped ahead of the writer and what was
// written stays as it was; stopping waits for the work, also in the middle of it.
TEST(PagePrefault, MapsFreshPagesAheadAndLeavesTheirContents) {
    constexpr std::size_t kBytes = 64 << 20;
    void* memory = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(memory);
#ifdef MADV_POPULATE_WRITE
    if (::madvise(memory, 4096, MADV_POPULATE_WRITE) != 0) {
        ::munmap(memory, kBytes);
        GTEST_SKIP() << "the kernel maps no pages on advice";
    }
#else
    ::munmap(memory, kBytes);
    GTEST_SKIP() << "built without the advice";
#endif
    const std::size_t written = 3 << 20;
    for (std::size_t i = 0; i < written; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_LT(residentPages(bytes + written, kBytes - written), (kBytes - written) / page / 2);
    {
        PagePrefault prefault;
        prefault.Start(bytes + written, kBytes - written);
        prefault.Advance(bytes + written);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (residentPages(bytes + written, kBytes - written) < (kBytes - written) / page &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(residentPages(bytes + written, kBytes - written), (kBytes - written) / page);
        // Once more over the same room, stopped at once.
        prefault.Start(bytes + written, kBytes - written);
        prefault.Stop();
    }
    bool same = true;
    for (std::size_t i = 0; i < written && same; ++i)
        same = bytes[i] == static_cast<unsigned char>(i * 7 + 1);
    EXPECT_TRUE(same) << "the written bytes changed";
    bool zero = true;
    for (std::size_t i = written; i < kBytes && zero; i += 4093) zero = bytes[i] == 0;
    EXPECT_TRUE(zero) << "the room beyond holds something";
    ::munmap(memory, kBytes);
}
