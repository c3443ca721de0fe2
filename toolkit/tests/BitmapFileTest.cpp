/*
 * Checks WriteBitmapFile on small bitmaps in a temporary folder, judging the result twice: the
 * header fields from the raw bytes, then the pixels as Qt decodes them. The later tests hand it a
 * BitmapFileAccess, a pair of callbacks for opening and waiting, to count attempts and to stage
 * refusals and failed writes. The fixture makes the folder before a test and removes it with its
 * contents afterwards.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "PaintTestSupport.h"
#include "orvik/TextConvert.h"
#include "toolkit/DrawingPrimitives.h"

namespace vuna::test {
namespace {

namespace fs = std::filesystem;

class BitmapFileTest : public AppearanceTest {
protected:
    void SetUp() override {
        AppearanceTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        m_dir = fs::temp_directory_path() / ("vuna-bmp-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        AppearanceTest::TearDown();
    }
    std::u16string File(const std::string& name) const { return Orvik::fromUtf8((m_dir / name).string()); }

    static std::vector<uint8_t> Read(const std::u16string& path) {
        std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Builds a little-endian number, low byte first: 36 00 00 00 in hex gives 54. The result has
    // 32 bits, so size may be at most 4; at() throws if the file is too short.
    static uint32_t Field(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
        uint32_t v = 0;
        for (size_t i = 0; i < size; ++i) v |= uint32_t(bytes.at(at + i)) << (8 * i);
        return v;
    }

    fs::path m_dir;
};

// Every colour different, so that a row or byte out of place shows.
plat::ColorRef PixelColor(int32_t x, int32_t y, uint32_t bits) {
    if (bits == 1) return (x + y) % 2 ? 0xFFFFFF : 0x000000;
    // Red follows x, green y and blue their sum: pixel (2, 1) gets 90, 95, 54. The largest values
    // used, x 4 and y 2, stay below 256, so the casts lose nothing.
    return plat::RGB(uint8_t(40 * x + 10), uint8_t(90 * y + 5), uint8_t(17 * (x + y) + 3));
}

TEST_F(BitmapFileTest, FilesReadBackWithTheSamePixels) {
    struct Case {
        uint32_t bits;
        int32_t width;
        int32_t height;
        uint32_t imageSize;
        uint32_t pixelOffset;
    };
    // Rows padded to 32 bits in the file, whatever the bitmap's own rows are.
    const Case cases[] = {{24, 3, 2, 24, 54}, {24, 1, 3, 12, 54}, {24, 4, 2, 24, 54},
                          {32, 3, 2, 24, 54}, {32, 5, 1, 20, 54}, {1, 5, 3, 12, 62}};
    // A 24-bit row of 3 pixels is 9 bytes, padded to 12, so two rows make 24. The offset is 14 +
    // 40 header bytes, plus 8 for two palette entries at 1 bit, which gives 62.
    for (const Case& c : cases) {
        const plat::HBitmap bitmap = plat::CreateBitmap(c.width, c.height, 1, c.bits, nullptr);
        ASSERT_TRUE(bitmap) << c.bits;
        plat::DeviceContext* dc = plat::CreateCompatibleDC(nullptr);
        const plat::HBitmap previous = dc->SelectObject(bitmap);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) dc->SetPixel(x, y, PixelColor(x, y, c.bits));
        // By GDI's rules a bitmap is taken out of the context before the context is deleted; the
        // pixels stay in the bitmap.
        dc->SelectObject(previous);
        plat::DeleteDC(dc);

        const std::u16string path =
            File("out-" + std::to_string(c.bits) + "-" + std::to_string(c.width) + ".bmp");
        ASSERT_TRUE(WriteBitmapFile(bitmap, path)) << c.bits;
        plat::DeleteObject(bitmap);
        const std::vector<uint8_t> bytes = Read(path);
        // Stops on a wrong size, since the header reads below go up to byte 37.
        ASSERT_EQ(bytes.size(), c.pixelOffset + c.imageSize) << c.bits << " " << c.width;
        EXPECT_EQ(Field(bytes, 2, 4), bytes.size()) << "file size";
        EXPECT_EQ(Field(bytes, 10, 4), c.pixelOffset);
        EXPECT_EQ(Field(bytes, 18, 4), uint32_t(c.width));
        EXPECT_EQ(Field(bytes, 22, 4), uint32_t(c.height));
        EXPECT_EQ(Field(bytes, 28, 2), c.bits);
        EXPECT_EQ(Field(bytes, 34, 4), c.imageSize) << "image size";

        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(Orvik::toUtf8(path)), "BMP"))
            << c.bits << " " << c.width;
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const QRgb p = image.pixel(x, y);
                EXPECT_EQ(plat::RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))),
                          PixelColor(x, y, c.bits))
                    << c.bits << " bits, " << c.width << " wide, at " << x << "," << y;
            }
        }
    }
}

TEST_F(BitmapFileTest, ATargetIsTriedTenTimes) {
    struct Case {
        int32_t refusals;
        bool written;
        int32_t opens;
        int32_t waits;
    };
    // With n refusals the file opens on attempt n + 1, up to 10 attempts. Waits come between
    // attempts, so 10 opens have 9 waits, and none follows the last refusal.
    const Case cases[] = {
        {0, true, 1, 0}, {3, true, 4, 3}, {9, true, 10, 9}, {10, false, 10, 9}, {1000, false, 10, 9}};
    const plat::HBitmap bitmap = plat::CreateBitmap(2, 2, 1, 32, nullptr);
    for (const Case& c : cases) {
        const std::u16string path = File("try-" + std::to_string(c.refusals) + ".bmp");
        int32_t opens = 0;
        int32_t waits = 0;
        // The count goes up after the comparison: with 3 refusals, attempts 0 to 2 get -1 and
        // attempt 3 reaches the real open.
        const BitmapFileAccess access{[&](const std::string& p) {
                                          return opens++ < c.refusals ? -1
                                                                      : DefaultBitmapFileAccess().open(p);
                                      },
                                      [&] { ++waits; }};
        EXPECT_EQ(WriteBitmapFile(bitmap, path, access), c.written) << c.refusals;
        EXPECT_EQ(opens, c.opens) << c.refusals;
        EXPECT_EQ(waits, c.waits) << c.refusals;
        EXPECT_EQ(fs::exists(Orvik::toUtf8(path)), c.written) << c.refusals;
        if (c.written) {
            EXPECT_EQ(fs::file_size(Orvik::toUtf8(path)), 54u + 16u);
        }
    }
    plat::DeleteObject(bitmap);
}

TEST_F(BitmapFileTest, AFailedWriteLeavesNoFile) {
    const plat::HBitmap bitmap = plat::CreateBitmap(4, 4, 1, 24, nullptr);
    const std::u16string path = File("broken.bmp");
    int32_t opens = 0;
    // A descriptor that refuses to be written to.
    const BitmapFileAccess readOnly{[&](const std::string& p) {
                                        ++opens;
                                        // O_CREAT makes the file while O_RDONLY makes writing
                                        // fail, so a file exists at the moment of failure and has
                                        // to be removed again. The single open counted below shows
                                        // that a failed write is not retried, unlike a refused
                                        // open.
                                        return ::open(p.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
                                    },
                                    [] {}};
    EXPECT_FALSE(WriteBitmapFile(bitmap, path, readOnly));
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(fs::exists(Orvik::toUtf8(path)));
    // Nothing to write: no file is even opened.
    EXPECT_FALSE(WriteBitmapFile(plat::HBitmap{}, path, readOnly));
    EXPECT_FALSE(WriteBitmapFile(bitmap, u"", readOnly));
    EXPECT_EQ(opens, 1);
    // A folder that does not exist is given up like a locked file.
    EXPECT_FALSE(WriteBitmapFile(bitmap, File("missing/x.bmp"),
                                 BitmapFileAccess{DefaultBitmapFileAccess().open, [] {}}));
    plat::DeleteObject(bitmap);
}

}  // namespace
}  // namespace vuna::test
