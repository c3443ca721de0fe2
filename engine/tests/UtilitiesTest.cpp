/*
 * Exercises small helpers: string splitting, buffered writing, thread joining, lock tracing and
 * the text for a duration. The pure functions run through tables of cases. The writer and the
 * traced lock are judged by what reaches a file or pipe, which is read in full only after the
 * writer is destroyed or the dump file is closed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "TestFolder.h"
#include "engine/Engine.h"  // the umbrella header must stand on its own
#include "engine/BufferedFileWriter.h"
#include "engine/internal/JoinAndDeleteThread.h"
#include "engine/internal/SplitString.h"
#include "engine/TracedLock.h"
#include "engine/internal/UsedTimeText.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

TEST(SplitString, Cases) {
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        std::size_t maxSplits;
        bool dropEmpty;
        std::vector<std::u16string> parts;
    };
    // The limit counts cuts, not parts: "a;b;c" with 1 gives "a" and "b;c", and with 0 stays
    // whole. A separator at the end adds no empty part, while one at the start does. Empty text
    // gives one empty part unless empty parts are dropped, and an empty separator never cuts.
    const Case cases[] = {
        {u"one\r\n\r\ntwo", u"\r\n", kSplitUnlimited, false, {u"one", u"", u"two"}},
        {u"one\r\n\r\ntwo", u"\r\n", kSplitUnlimited, true, {u"one", u"two"}},
        {u"a;b;c", u";", 1, false, {u"a", u"b;c"}},
        {u"a;b;c", u";", 0, false, {u"a;b;c"}},
        {u"a;b;", u";", kSplitUnlimited, false, {u"a", u"b"}},
        {u";a", u";", kSplitUnlimited, false, {u"", u"a"}},
        {u";a", u";", kSplitUnlimited, true, {u"a"}},
        {u"", u";", kSplitUnlimited, false, {u""}},
        {u"", u";", kSplitUnlimited, true, {}},
        {u";", u";", kSplitUnlimited, true, {}},
        {u"a<>b<>", u"<>", kSplitUnlimited, false, {u"a", u"b"}},
        {u"abc", u"", kSplitUnlimited, false, {u"abc"}},
    };
    for (const Case& c : cases) {
        // The leftover element shows that the result is replaced, not appended to.
        std::vector<std::u16string> result{u"left over"};
        SplitString(result, c.text, c.separator, c.maxSplits, c.dropEmpty);
        EXPECT_EQ(result, c.parts) << Orvik::toUtf8(c.text) << " / " << Orvik::toUtf8(c.separator);
    }
}

class BufferedFileWriterTest : public TestFolder {};

TEST_F(BufferedFileWriterTest, DestructionWritesPendingBytes) {
    for (const bool owns : {true, false}) {
        const std::string path = Path(owns ? "owned.out" : "borrowed.out");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        {
            BufferedFileWriter writer(fd, owns, 16);
            ASSERT_TRUE(writer.Write("0123456789abcdefXYZ", 19));  // fills once, keeps 3 pending
            EXPECT_EQ(writer.Pending(), 3u);
        }
        // The last 3 bytes were still pending inside the scope, so finding them here proves that
        // the destructor wrote them.
        EXPECT_EQ(ReadAll(path), "0123456789abcdefXYZ");
        // F_GETFD fails on a closed descriptor, which tells the two cases apart. This works only
        // while nothing opened since then still holds the freed number.
        EXPECT_EQ(::fcntl(fd, F_GETFD) != -1, !owns) << (owns ? "closed" : "left open");
        if (!owns) ::close(fd);
    }
}

TEST_F(BufferedFileWriterTest, WritesLargerThanAPipeBufferArriveWhole) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const std::string payload = PatternText(300000);
    std::string received;
    // The reader has to run alongside the writer: a pipe holds far less than 300000 bytes by
    // default, so writing without a reader would block forever.
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
            received.append(buf, static_cast<std::size_t>(n));
    });
    {
        // The writer owns the write end, so leaving the scope closes it. That gives the reader its
        // end of file; otherwise the join below would never return.
        BufferedFileWriter writer(pipeFds[1], true, payload.size());
        // The buffer is as large as the payload: 299999 bytes leave it one short, and the next
        // write fills it exactly.
        ASSERT_TRUE(writer.Write(payload.data(), payload.size() - 1));
        ASSERT_TRUE(writer.Write(payload.data() + payload.size() - 1, 1));
    }
    reader.join();
    ::close(pipeFds[0]);
    EXPECT_EQ(received.size(), payload.size());
    EXPECT_TRUE(received == payload);
}

TEST(JoinAndDeleteThread, JoinsDeletesAndClears) {
    std::thread* none = nullptr;
    EXPECT_NO_THROW(JoinAndDeleteThread(&none));

    bool ran = false;
    auto* worker = new std::thread([&] { ran = true; });
    JoinAndDeleteThread(&worker);
    EXPECT_EQ(worker, nullptr);
    EXPECT_TRUE(ran);

    // A default-constructed thread is not joinable, so join throws. The pointer then still owns
    // the object, and the test deletes it itself.
    auto* idle = new std::thread();
    try {
        JoinAndDeleteThread(&idle);
        ADD_FAILURE() << "no error for a thread that cannot be joined";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::invalid_argument);
    }
    EXPECT_NE(idle, nullptr) << "left in place after the error";
    delete idle;

    std::thread* self = nullptr;
    std::atomic<bool> ready{false};
    std::error_code seen;
    // The new thread spins until ready is set, because self is assigned only after the constructor
    // has returned and the thread may start before that.
    self = new std::thread([&] {
        while (!ready.load()) std::this_thread::yield();
        try {
            JoinAndDeleteThread(&self);
        } catch (const std::system_error& e) {
            seen = e.code();
        }
    });
    ready = true;
    // The failed self-join left the thread joinable, so it still has to be joined before deletion.
    // The join also makes reading seen safe from a race.
    self->join();
    delete self;
    EXPECT_EQ(seen, std::errc::resource_deadlock_would_occur);
}

class TracedCriticalSectionTest : public TestFolder {};

TEST_F(TracedCriticalSectionTest, TracesOnlyWhenSwitchedOnAndVerbose) {
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::string path = Path("trace.log");
    log.openDumpFile(Orvik::fromUtf8(path).c_str(), false);
    // The messenger is shared by the whole process, so its level is kept here and put back after
    // the last lock.
    const auto previous = log.getLevel();
    TracedCriticalSection quiet;
    TracedCriticalSection traced(true);
    log.setLevel(Orvik::eLevelDebug);
    { TracedLock a(quiet); }
    {
        TracedLock outer(traced);
        // Recursive for the owner (taken in a callee, as the engine does).
        [&traced] { TracedLock inner(traced); }();
    }
    log.setLevel(Orvik::eLevelWarning);
    { TracedLock b(traced); }
    log.setLevel(previous);
    log.closeDumpFile();
    const std::string text = ReadAll(path);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // Only outer and inner are traced: quiet was not switched on, and the last lock is taken at
    // warning level. Four hits are thus two per lock, and the recursive one counts like the first.
    EXPECT_EQ(count("Lock from thread"), 4u) << text;
    EXPECT_EQ(count("finished"), 4u) << text;  // two locks, each with its lock and leave lines
    EXPECT_EQ(count("Leave from thread"), 4u) << text;
}

}  // namespace

TEST(UsedTimeText, MillisecondsBelowOneSecondThenSecondsWithHundredths) {
    const struct {
        double seconds;
        const char16_t* text;
    } cases[] = {
        {0.0, u"0 ms"}, {0.0049, u"4 ms"}, {0.9999, u"999 ms"}, {1.0, u"1.00 s"}, {62.349, u"62.34 s"},
    };
    for (const auto& c : cases) EXPECT_EQ(vuna::UsedTimeText(c.seconds), c.text) << c.seconds;
}
