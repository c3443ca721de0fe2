/*
 * Checks that commands become length-prefixed frames and come back unchanged, and that a reader
 * fed arbitrary bytes keeps to the frame borders. Input comes from CommandFrame::write by way of
 * frameOf, or is put together by hand in rawFrame, and goes through Reader, which records the
 * outcome. The round-trip test and the random-damage test both take their commands from
 * sampleCommands and set their fields with fillSample. Capacity checks after bad input tie the
 * stream's memory to the bytes that arrived, not to the length a frame claims.
 */
#include "orvik/CommandFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvik/SocketCommand.h"

using namespace Orvik;

namespace {

// Copies from the start of the buffer up to its size, so bytes that were already read but not yet
// consumed are included.
std::vector<unsigned char> bytesOf(const CommandStream& s) {
    return std::vector<unsigned char>(s.data(), s.data() + s.getSize());
}

std::vector<unsigned char> frameOf(const SocketCommand& c) { return bytesOf(CommandFrame::write(c)); }

// A frame with any header and body, as a careless or hostile peer might send.
std::vector<unsigned char> rawFrame(std::uint64_t length, std::uint32_t id,
                                    const std::vector<unsigned char>& body) {
    // The length counts the 12 header bytes as well and is not checked against the body, so a
    // caller can state a wrong one.
    std::vector<unsigned char> out;
    // Both header fields go out lowest byte first: id 1000 (0x3E8) becomes E8 03 00 00.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(length >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(id >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The reader as a connection runs it: bytes arrive in pieces, complete frames are taken, the
// rest waits. Gives the names of the commands read, "skip" for a skipped frame and "error" once
// a malformed frame stops the reading.
struct Reader {
    // Holds the bytes not yet taken as frames; a partial frame stays here between two calls of
    // feed.
    CommandStream in;
    std::vector<std::string> seen;
    // Owns the commands read, in order of arrival; skipped and malformed frames add nothing here.
    std::vector<std::unique_ptr<SocketCommand>> commands;
    bool failed = false;

    void feed(const std::vector<unsigned char>& bytes) {
        // After a malformed frame the next frame border is unknown, so later bytes are dropped and
        // "error" stays the last entry of seen.
        if (failed) return;
        in.write(bytes.data(), bytes.size());
        // One piece may complete several frames, so reading goes on until the stream reports an
        // incomplete one.
        for (;;) {
            CommandFrame::Result r = CommandFrame::read(in);
            if (r.status == CommandFrame::Status::Incomplete) break;
            if (r.status == CommandFrame::Status::Malformed) {
                EXPECT_FALSE(r.error.empty());
                seen.push_back("error");
                failed = true;
                return;
            }
            if (r.status == CommandFrame::Status::Skipped) {
                seen.push_back("skip");
                continue;
            }
            seen.push_back(r.command->getCommandName());
            commands.push_back(std::move(r.command));
        }
        // Drops the frames taken above and moves the unfinished rest to the front, so the buffer
        // does not keep growing over a long run of frames.
        in.consume();
    }
};

std::vector<std::unique_ptr<SocketCommand>> sampleCommands() {
    // Tries the ids 0 to 63 and keeps those for which create returns a command. The result is in
    // ascending id order, which EveryCommandRoundTrips needs to pair it with its id list; a
    // command with id 64 or above would not be picked up.
    std::vector<std::unique_ptr<SocketCommand>> all;
    for (std::uint32_t id = 0; id < 64; ++id) {
        if (auto c = CommandFrame::create(id)) all.push_back(std::move(c));
    }
    return all;
}

void fillSample(SocketCommand& c) {
    // Every field gets a value of its own through the table, so a field left out or swapped in
    // the wire order shows up in the round trip.
    if (auto* s = dynamic_cast<StatusReportCommand*>(&c)) {
        s->value1 = 1;
        s->value2 = 0xFFFFFFFF;
        s->value3 = 3;
        // The eight bytes all differ, so a value cut to 32 bits or with its halves exchanged on
        // one side changes the second frame.
        s->value4 = 0x1122334455667788;
    } else if (auto* x = dynamic_cast<InitConnectionExCommand*>(&c)) {
        x->text = u"k\u00fcnde";
        x->value1 = 7;
        x->value2 = 8;
    } else if (auto* y = dynamic_cast<InitConnectionConfirmExCommand*>(&c)) {
        y->text = u"ok";
        y->values = {1, 2, 3, 4};
    } else if (auto* f = dynamic_cast<FileEntryCommand*>(&c)) {
        f->flag = 1;
        f->name = u"/var/log/\u65e5\u672c.log";
    } else if (auto* h = dynamic_cast<HelloRequestCommand*>(&c)) {
        h->text = u"hi";
    } else if (auto* r = dynamic_cast<HelloResponseCommand*>(&c)) {
        // A single character outside the 16-bit range: two UTF-16 units in memory, four UTF-8
        // bytes on the wire.
        r->text = u"\U0001F600";
    } else if (auto* t = dynamic_cast<StartTestCommand*>(&c)) {
        t->text = u"run";
    } else if (auto* u = dynamic_cast<TestStatusCommand*>(&c)) {
        u->text = u"status";
    }
}

}  // namespace

TEST(CommandFrame, KnownFramesHaveTheirExactBytes) {
    HelloRequestCommand hello;
    hello.text = u"hi";
    // 12 header bytes plus 'h', 'i' and the closing zero give the length 15; 30 is the command id.
    EXPECT_EQ(frameOf(hello),
              (std::vector<unsigned char>{15, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0x68, 0x69, 0x00}));
    EXPECT_EQ(frameOf(InitConnectionCommand()),
              (std::vector<unsigned char>{12, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
    // Default commands show the fixed part of each layout. An empty text still costs its zero
    // byte: 12 + 1 + 4 + 4 = 21 for InitConnectionEx, 12 + 1 + 16 = 29 with four values, and 12 +
    // 1 + 1 = 14 for a flag and a name.
    EXPECT_EQ(frameOf(StatusReportCommand()).size(), 32u);
    EXPECT_EQ(frameOf(InitConnectionExCommand()).size(), 21u);
    EXPECT_EQ(frameOf(InitConnectionConfirmExCommand()).size(), 29u);
    EXPECT_EQ(frameOf(FileEntryCommand()).size(), 14u);
}

TEST(CommandFrame, EveryCommandRoundTrips) {
    // Must stay ascending and complete: entry i is compared with the i-th command from
    // sampleCommands, and a new command below id 64 has to be added here.
    const std::vector<std::uint32_t> ids = {3, 5, 6, 7, 9, 10, 11, 12, 13, 15, 18, 30, 31, 32, 33, 37};
    std::vector<std::unique_ptr<SocketCommand>> all = sampleCommands();
    ASSERT_EQ(all.size(), ids.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SocketCommand& c = *all[i];
        SCOPED_TRACE(c.getCommandName());
        EXPECT_EQ(c.getCommandId(), ids[i]);
        EXPECT_EQ(CommandFrame::idOf(c.getCommandName()), ids[i]);
        fillSample(c);
        const std::vector<unsigned char> frame = frameOf(c);
        Reader reader;
        reader.feed(frame);
        ASSERT_EQ(reader.commands.size(), 1u);
        EXPECT_EQ(reader.commands[0]->getCommandId(), c.getCommandId());
        // Writing the command again and comparing frames covers each type without naming its
        // fields.
        EXPECT_EQ(frameOf(*reader.commands[0]), frame);
    }
    // Id 4 belongs to no command, and idOf answers an unknown name with 0, an id that the list
    // above does not contain.
    EXPECT_EQ(CommandFrame::create(4), nullptr);
    EXPECT_EQ(CommandFrame::idOf("NoSuch"), 0u);
}

TEST(CommandFrame, TextOutsideAsciiComesBackIdentical) {
    FileEntryCommand c;
    c.name = u"\u00e4\u00f6\u00fc \u65e5\u672c\u8a9e \U0001F600";
    Reader reader;
    reader.feed(frameOf(c));
    ASSERT_EQ(reader.commands.size(), 1u);
    EXPECT_EQ(static_cast<FileEntryCommand&>(*reader.commands[0]).name, c.name);
}

TEST(CommandFrame, ReaderFollowsTheFramesHoweverTheyArrive) {
    HelloRequestCommand hello;
    hello.text = u"hi";
    StatusReportCommand status;
    status.value4 = 99;
    const std::vector<unsigned char> a = frameOf(hello);
    const std::vector<unsigned char> b = frameOf(status);
    auto join = [](std::initializer_list<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto slice = [](const std::vector<unsigned char>& v, std::size_t from, std::size_t to) {
        return std::vector<unsigned char>(v.begin() + static_cast<long>(from),
                                          v.begin() + static_cast<long>(to));
    };
    const std::vector<unsigned char> both = join({a, b});
    // A frame whose length runs past the fields of its command: the extra bytes belong to it.
    std::vector<unsigned char> padded = a;
    // The frame grows from 15 to 19 bytes. Setting byte 0 is enough to correct the length, because
    // the total stays below 256 and the other seven length bytes are already zero.
    padded.insert(padded.end(), {0x0C, 0, 0, 0});
    padded[0] = static_cast<unsigned char>(padded.size());

    // An empty list of pieces means that both frames are fed one byte at a time. The cuts in b,
    // which is 32 bytes long, fall inside the length field (5) and inside the body (20), and 31
    // leaves it one byte short.
    const struct {
        const char* what;
        std::vector<std::vector<unsigned char>> pieces;
        std::vector<std::string> seen;
    } cases[] = {
        {"two frames in one piece", {both}, {"HelloRequest", "StatusReport"}},
        {"one frame in three pieces",
         {slice(b, 0, 5), slice(b, 5, 20), slice(b, 20, b.size())},
         {"StatusReport"}},
        {"byte by byte", {}, {"HelloRequest", "StatusReport"}},
        {"unknown id between two known",
         {join({a, rawFrame(16, 1000, {1, 2, 3, 4}), b})},
         {"HelloRequest", "skip", "StatusReport"}},
        {"bytes after the fields stay in their frame", {join({padded, b})}, {"HelloRequest", "StatusReport"}},
        {"incomplete frame waits", {slice(b, 0, 31)}, {}},
        {"header cut before the id", {slice(a, 0, 10)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader;
        if (c.pieces.empty()) {
            for (unsigned char byte : both) reader.feed({byte});
        } else {
            for (const auto& p : c.pieces) reader.feed(p);
        }
        EXPECT_EQ(reader.seen, c.seen);
    }
}

TEST(CommandFrame, MalformedFramesAreRefusedBeforeAnythingIsAllocated) {
    // The header is 12 bytes, so 11 is the largest length that is too small. Eight 0xFF bytes hold
    // a length but no id, and still have to be refused at once instead of waiting for more. In the
    // last case the following frame contains zero bytes, and none of them may end the unfinished
    // text.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"length below the header", rawFrame(11, 5, {})},
        {"length zero", rawFrame(0, 5, {})},
        {"length above the largest frame", rawFrame(CommandFrame::kMaxFrameSize + 1, 5, {})},
        {"length of all bits, nothing after it", std::vector<unsigned char>(8, 0xFF)},
        {"text without its zero byte", rawFrame(14, 30, {'h', 'i'})},
        {"value cut short", rawFrame(20, 7, {1, 0, 0, 0, 2, 0, 0, 0})},
        {"second field cut short", rawFrame(18, 32, {0, 7, 0, 0, 0, 8})},
        {"text running past the frame into the next",
         [] {
             auto v = rawFrame(14, 30, {'h', 'i'});
             auto next = rawFrame(12, 5, {});
             v.insert(v.end(), next.begin(), next.end());
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader;
        reader.feed(c.bytes);
        // A single "error" also shows that the valid frame behind the broken one in the last case
        // is not read.
        EXPECT_EQ(reader.seen, std::vector<std::string>{"error"});
        // 128 is the smallest capacity the stream allocates, so short inputs are measured against
        // that.
        EXPECT_LE(reader.in.getCapacity(), std::max<std::uint64_t>(c.bytes.size(), 128));
    }
}

TEST(CommandFrame, LargestFrameIsStillRead) {
    HelloRequestCommand big;
    // 13 is the header plus the closing zero byte. Each 'x' takes one byte in UTF-8, so the frame
    // has exactly kMaxFrameSize bytes.
    big.text.assign(CommandFrame::kMaxFrameSize - 13, u'x');
    Reader reader;
    reader.feed(frameOf(big));
    ASSERT_EQ(reader.commands.size(), 1u);
    EXPECT_EQ(static_cast<HelloRequestCommand&>(*reader.commands[0]).text.size(), big.text.size());
}

// Random damage to valid frames: the reader may refuse them, read them or wait for more, but never
// crashes, hangs, reads out of bounds or allocates beyond what arrived.
TEST(CommandFrame, SurvivesRandomlyDamagedFrames) {
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(20260101);
    std::vector<std::vector<unsigned char>> valid;
    for (auto& c : sampleCommands()) {
        fillSample(*c);
        valid.push_back(frameOf(*c));
    }
    std::uint64_t refused = 0;
    for (int round = 0; round < 100000; ++round) {
        std::vector<unsigned char> bytes = valid[random() % valid.size()];
        switch (random() % 5) {
            case 0:  // flip bytes anywhere
                // One to four flips. The mask lies between 1 and 255, because 0 would leave the
                // byte as it was.
                for (unsigned n = random() % 4 + 1; n > 0; --n)
                    bytes[random() % bytes.size()] ^= static_cast<unsigned char>(random() % 255 + 1);
                break;
            case 1:  // a length that lies
                bytes[random() % 8] = static_cast<unsigned char>(random());
                break;
            case 2:  // drop zero bytes (texts lose their end)
                for (unsigned char& b : bytes)
                    if (b == 0 && random() % 2) b = 'z';
                break;
            case 3:  // cut the body and fix the length to match
                // Gives a size from 12 up to the old one, so the header stays whole. Only byte 0
                // of the length is corrected, which relies on the sample frames being shorter than
                // 256 bytes.
                bytes.resize(12 + random() % (bytes.size() - 11));
                bytes[0] = static_cast<unsigned char>(bytes.size());
                break;
            default:  // garbage
                for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
                break;
        }
        Reader reader;
        // The cut may fall at either end, which makes one of the two pieces empty.
        const std::size_t split = random() % (bytes.size() + 1);
        reader.feed(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(split)));
        reader.feed(std::vector<unsigned char>(bytes.begin() + static_cast<long>(split), bytes.end()));
        refused += reader.failed;
        ASSERT_LE(reader.in.getSize(), bytes.size());
        // The factor 2 leaves room for the stream's growth by doubling.
        ASSERT_LE(reader.in.getCapacity(), std::max<std::size_t>(2 * bytes.size(), 128));
        for (const auto& c : reader.commands) ASSERT_LE(frameOf(*c).size(), CommandFrame::kMaxFrameSize);
    }
    // Without a single refusal the damage would not have reached the checks this test is about.
    EXPECT_GT(refused, 0u);
}
