// Sources that are not what they seem: missing, a folder, a named pipe. Nothing blocks on them,
// nothing reads them as an empty file, and the reason reaches the caller and the view.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/SharedFileHandle.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "testsupport/RecordingView.h"

using namespace vuna;

namespace {

using namespace std::chrono_literals;

class Events : public RecordingView {
public:
    std::vector<CallbackEvent> Of(std::int32_t kind) {
        std::vector<CallbackEvent> out;
        for (const auto& e : RecordingView::Events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

struct Kind {
    const char* name;
    int error;
    const char* reason;
};

class UnreadableSourceTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
        ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    }

    const std::vector<Kind> kinds = {
        {"absent", ENOENT, "No such file or directory"},
        {"folder", EISDIR, "Is a directory"},
        {"pipe", SharedFileHandle::kNotRegularFile, "not a regular file"},
    };

    // Runs work and fails when it is still busy after the limit; a writer on the pipe then ends
    // an open that waits for one, so that the test itself ends.
    template <class F>
    void WithinLimit(const std::string& what, F work, const std::string& pipe = {}) {
        auto running = std::async(std::launch::async, work);
        if (running.wait_for(3s) != std::future_status::ready) {
            const int writer = ::open((pipe.empty() ? Path("pipe") : pipe).c_str(), O_WRONLY | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << what << ": still waiting after 3 s";
        }
        running.get();
    }
};

TEST_F(UnreadableSourceTest, TheHandleOpensNothingAndKeepsTheReason) {
    for (const Kind& k : kinds) {
        WithinLimit(k.name, [&] {
            SharedFileHandle handle(Path(k.name));
            EXPECT_EQ(handle.Acquire(), -1) << k.name;
            EXPECT_FALSE(handle.IsOpen()) << k.name;
            EXPECT_EQ(handle.GetOpenError(), k.error) << k.name;
            EXPECT_EQ(SharedFileHandle::ErrorText(handle.GetOpenError()), k.reason) << k.name;
            EXPECT_EQ(handle.GetFileSize(), 0) << k.name;
            char byte = 0;
            EXPECT_EQ(handle.Read(&byte, 1, 0), 0) << k.name;
        });
    }
}

// Open fails, tells why and sends the state and the reason; a file that appears at the path later
// opens normally.
TEST_F(UnreadableSourceTest, OpeningALineFileReportsTheReason) {
    for (const Kind& k : kinds) {
        WithinLimit(k.name, [&] {
            Events view;
            VirtualLineFile file(false, Path(k.name), 4096, 50, false, false);
            EXPECT_FALSE(file.Open(&view, false, {}, true, false)) << k.name;
            EXPECT_EQ(file.GetOpenError(), k.error) << k.name;
            EXPECT_EQ(file.GetOpenErrorText(), k.reason) << k.name;
            EXPECT_EQ(file.GetLineCount(), 0u) << k.name;
            const auto changed = view.Of(eCallbackEvent_FileChanged);
            ASSERT_EQ(changed.size(), 1u) << k.name;
            EXPECT_EQ(Orvik::toUtf8(changed[0].text), k.reason) << k.name;
            EXPECT_EQ(Orvik::toUtf8(changed[0].secondText), Path(k.name)) << k.name;
            if (k.error == ENOENT) {
                EXPECT_EQ(changed[0].value, eFileState_Deleted);
            }
            file.Close();
        });
    }
    VirtualLineFile file(false, Path("later.log"), 4096, 50, true, false);
    EXPECT_FALSE(file.Open(nullptr, false, {}, false, true));
    WriteFile(Path("later.log"), "one\ntwo\n");
    EXPECT_EQ(file.GetOpenError(), 0);
    EXPECT_EQ(file.GetOpenErrorText(), "");
}

// When every descriptor is in use, a file that exists is still no empty file: the open fails and
// says why, and the next open after descriptors are free again succeeds.
TEST_F(UnreadableSourceTest, NoFreeDescriptorIsReportedAsSuch) {
    const std::string path = Path("app.log");
    WriteFile(path, "one\ntwo\n");
    SharedFileHandle handle(path);
    // Opened (its threads started) before the descriptors run out: the sanitizers' own start-up
    // of a thread needs descriptors too.
    VirtualLineFile file(false, path, 4096, 50, true, false);
    ASSERT_TRUE(file.Open(nullptr, false, {}, false, true));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
    const int acquired = handle.Acquire();
    const int handleError = handle.GetOpenError();
    const int fileError = file.GetOpenError();
    const std::string fileReason = file.GetOpenErrorText();
    for (int fd : taken) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(acquired, -1);
    EXPECT_EQ(handleError, EMFILE);
    EXPECT_EQ(fileError, EMFILE);
    EXPECT_EQ(fileReason, "Too many open files");
    EXPECT_EQ(file.GetOpenError(), 0);
    EXPECT_NE(handle.Acquire(), -1);
    handle.ReleaseUse();
}

// A followed path replaced by a named pipe: the update checker's next check must not wait in
// open() for a writer, or closing the view would wait with it.
TEST_F(UnreadableSourceTest, AFollowedFileReplacedByAPipeStillCloses) {
    const std::string path = Path("app.log");
    WriteFile(path, "one\ntwo\n");
    WithinLimit(
        "close",
        [&] {
            VirtualLineFile file(false, path, 4096, 20, false, false);
            ASSERT_TRUE(file.Open(nullptr, false, {}, true, false));
            ASSERT_EQ(::rename(Path("pipe").c_str(), path.c_str()), 0);
            std::this_thread::sleep_for(200ms);  // several checks
            file.Close();
        },
        path);
}

}  // namespace
