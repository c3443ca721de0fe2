#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "engine/VirtualLineFile.h"

using vuna::VirtualLineFile;

namespace {

class CopyRangeTest : public TestFolder {
protected:
    std::string copy(VirtualLineFile& f, std::int64_t start, std::int64_t end, bool viaBuffer, bool skipFirst,
                     std::int64_t* result) {
        const std::string out = Path("out.bin");
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char buffer[7];  // a tiny buffer crosses many pieces
        *result = viaBuffer ? f.CopyRangeToFile(start, end, fd, buffer, sizeof buffer, skipFirst)
                            : f.CopyRangeToFile(start, end, fd);
        ::close(fd);
        std::ifstream in(out, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CopyRangeTest, CopiesTheRangeAndStopsAtTheEnd) {
    std::string content;
    for (int i = 0; i < 5000; ++i) content += "line " + std::to_string(i) + "\n";
    WriteFile(Path("f.log"), content);
    VirtualLineFile f(false, Path("f.log"), 4096, 250, true, false);
    f.Open(nullptr, false, {}, false, true);

    struct Case {
        std::int64_t start, end;
        bool viaBuffer, skipFirst;
        std::string want;
    };
    const auto size = static_cast<std::int64_t>(content.size());
    const Case cases[] = {
        {0, size, false, false, content},
        {100, 2000000, false, false, content.substr(100)},  // past the end: what is there
        {3, 40, true, false, content.substr(3, 37)},
        {3, 40, true, true, content.substr(content.find('\n', 3) + 1, 40 - (content.find('\n', 3) + 1))},
        {size, size + 10, false, false, ""},
    };
    for (const Case& c : cases) {
        std::int64_t result = 0;
        EXPECT_EQ(copy(f, c.start, c.end, c.viaBuffer, c.skipFirst, &result), c.want)
            << c.start << ".." << c.end;
        EXPECT_EQ(result, static_cast<std::int64_t>(c.want.size()));
    }
}

TEST_F(CopyRangeTest, AFailedWriteIsReported) {
    WriteFile(Path("f.log"), "a\nb\n");
    VirtualLineFile f(false, Path("f.log"), 4096, 250, true, false);
    f.Open(nullptr, false, {}, false, true);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(f.CopyRangeToFile(0, 4, full), -1);
    ::close(full);
    EXPECT_EQ(f.CopyRangeToFile(0, 4, -1), -1);
}

}  // namespace
