// The DIB helpers and picture containers: covering a box with a picture,
// colour counts, BMP files read into packed DIBs (their size fields checked),
// pixels of every depth, taking over a scanned page, the octree palette, the
// scanner stages and the JPEG save.
#include "platform/image/BmpBuilder.h"

#include "core/CImage.h"
#include "core/CTwain.h"
#include "core/util/DibFunctions.h"
#include "platform/image/CxImage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::image;
using bmptest::Dib;

namespace {

// A 24-bit DIB whose pixels are red in the first half and blue in the second,
// split across the width (vertical = false) or the height.
QByteArray halves(int width, int height, bool vertical)
{
    QByteArray dib = AllocDib24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool first = vertical ? y < height / 2 : x < width / 2;
            SetDibPixel(dib, x, y, first ? 0x0000FF : 0xFF0000);
        }
    return dib;
}

bool allOf(const QImage& picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != colour)
                return false;
    return true;
}

class FakeTwain : public CTwain
{
public:
    static inline int failAt = 4; // 0 load, 1 open, 2 acquire; 4 none
    static inline QByteArray page;
    bool LoadSourceManager() override { return failAt != 0; }
    bool OpenSourceManager(QWidget*) override { return failAt != 1; }
    bool Acquire() override
    {
        m_transfer = page;
        return failAt != 2;
    }
    void CloseSourceManager() override {}
};

} // namespace

TEST(ImageHelpers, CoverModeDrawsTheRelativelyLongerSideCut)
{
    // 200 x 100 into 50 x 50: drawn 100 x 50, the blue right half cut off.
    const QByteArray wide = halves(200, 100, false);
    const QImage box = CreateBitmapFromDib(wide, 50, 50, false);
    EXPECT_EQ(box.size(), QSize(50, 50));
    EXPECT_TRUE(allOf(box, qRgb(255, 0, 0)));
    EXPECT_EQ(CreateBitmapFromDib(wide, 50, 50, true).size(), QSize(100, 50));

    // 100 x 200: drawn 50 x 100, cut at the bottom.
    const QByteArray tall = halves(100, 200, true);
    EXPECT_TRUE(allOf(CreateBitmapFromDib(tall, 50, 50, false), qRgb(255, 0, 0)));
    EXPECT_EQ(CreateBitmapFromDib(tall, 50, 50, true).size(), QSize(50, 100));
    EXPECT_EQ(CreateBitmapFromDib(halves(100, 100, true), 50, 50, true).size(), QSize(50, 50));

    // A width of 0 counts as one pixel: nothing to draw, the box stays white.
    QByteArray empty = wide;
    empty[4] = empty[5] = empty[6] = empty[7] = 0;
    EXPECT_TRUE(allOf(CreateBitmapFromDib(empty, 50, 50, false), qRgb(255, 255, 255)));
    EXPECT_TRUE(CreateBitmapFromDib(empty, 50, 50, true).isNull());
    EXPECT_TRUE(CreateBitmapFromDib({}, 50, 50, false).isNull());

    // Scaling refuses to grow one side while shrinking the other.
    const QImage picture(10, 10, QImage::Format_RGB32);
    EXPECT_TRUE(ScaleBitmap(picture, 20, 5).isNull());
    EXPECT_EQ(ScaleBitmap(picture, 20, 10).size(), QSize(20, 10));
    EXPECT_EQ(ScaleBitmap(picture, 0x10005, 0x10005).size(), QSize(5, 5)); // 16-bit sides
}

// Scaling averages by area: each target pixel takes the source pixels it covers in proportion to
// the area they share (rows counted from the bottom, as a DIB holds them).
TEST(ImageHelpers, ScalingAveragesByArea)
{
    QImage blocks(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            blocks.setPixel(x, y, qRgb((x % 2) * 200, (y % 2) * 100, ((x + y) % 2) * 40));
    const QImage half = ScaleBitmap(blocks, 50, 50);
    ASSERT_EQ(half.size(), QSize(50, 50));
    EXPECT_EQ(half.pixel(0, 0), qRgb(100, 50, 20));
    EXPECT_EQ(half.pixel(49, 49), qRgb(100, 50, 20));
    EXPECT_EQ(ScaleBitmap(blocks, 100, 100), blocks.convertToFormat(QImage::Format_RGB32));

    // Three columns into two: 2/3 of the outer pixel and 1/3 of the middle one each.
    QImage row(3, 1, QImage::Format_RGB32);
    row.setPixel(0, 0, qRgb(90, 0, 0));
    row.setPixel(1, 0, qRgb(180, 0, 0));
    row.setPixel(2, 0, qRgb(0, 0, 0));
    const QImage two = ScaleBitmap(row, 2, 1);
    EXPECT_NEAR(qRed(two.pixel(0, 0)), 120, 1);
    EXPECT_NEAR(qRed(two.pixel(1, 0)), 60, 1);

    // Two columns into three: the middle pixel straddles both halves.
    QImage pair(2, 2, QImage::Format_RGB32);
    pair.fill(qRgb(0, 0, 0));
    pair.setPixel(1, 0, qRgb(0, 200, 0));
    pair.setPixel(1, 1, qRgb(0, 200, 0));
    const QImage three = ScaleBitmap(pair, 3, 2);
    ASSERT_EQ(three.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(qGreen(three.pixel(0, y)), 0);
        EXPECT_EQ(qGreen(three.pixel(1, y)), 100);
        EXPECT_EQ(qGreen(three.pixel(2, y)), 200);
    }
    // Enlarging both sides by two repeats each pixel as a 2 x 2 block.
    const QImage doubled = ScaleBitmap(pair, 4, 4);
    EXPECT_EQ(qGreen(doubled.pixel(1, 3)), 0);
    EXPECT_EQ(qGreen(doubled.pixel(2, 0)), 200);
    EXPECT_TRUE(ScaleBitmap(blocks, 200, 50).isNull());
}

TEST(ImageHelpers, ColourCountsAndWhereTheRowsStart)
{
    Dib eight;
    eight.bitCount = 8;
    eight.clrUsed = 17;
    EXPECT_EQ(DibColorCount(eight.Bytes()), 17);
    Dib plain;
    EXPECT_EQ(DibColorCount(plain.Bytes()), 0);
    Dib core;
    core.headerSize = 12;
    core.bitCount = 4;
    EXPECT_EQ(DibColorCount(core.Bytes()), 16);
    EXPECT_EQ(DibColorCount("\x28\0\0\0"), 0); // a header cut short

    eight.clrUsed = 2;
    eight.table = {0x102030, 0x405060};
    eight.bits = bmptest::rows(4, {{1}});
    const QByteArray block = eight.Bytes();
    EXPECT_EQ(GetDibBitsPointer(block), reinterpret_cast<const std::uint8_t*>(block.constData()) + 48);
    EXPECT_EQ(GetDibBitsPointer({}), nullptr);
    LogPalette palette;
    ASSERT_TRUE(CreatePaletteFromDib(block, palette));
    EXPECT_EQ(palette.version, 0x300);
    ASSERT_EQ(palette.entries.size(), 2u);
    EXPECT_EQ(palette.entries[1], (PALETTEENTRY{0x40, 0x50, 0x60, 0}));
    EXPECT_FALSE(CreatePaletteFromDib(plain.Bytes(), palette));
    eight.clrUsed = 200; // a table the block does not hold
    EXPECT_FALSE(CreatePaletteFromDib(eight.Bytes(), palette));
    EXPECT_EQ(GetDibBitsPointer(eight.Bytes()), nullptr);
}

TEST(ImageHelpers, BmpFilesAreReadOnlyAsFarAsTheyHoldWhatTheyAnnounce)
{
    Dib d;
    d.width = 2;
    d.height = 1;
    d.bits = bmptest::rows(8, {{1, 2, 3, 4, 5, 6}});
    const QByteArray file = d.File();
    auto read = [](const QByteArray& bytes, BITMAPFILEHEADER* header = nullptr) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return ReadBmpFileToDib(buffer, header);
    };
    BITMAPFILEHEADER header;
    const QByteArray dib = read(file, &header);
    EXPECT_EQ(dib, file.mid(14));
    EXPECT_EQ(header.bfSize, std::uint32_t(file.size()));
    EXPECT_EQ(GetDibPixel(1, 0, dib), 0x040506u);

    EXPECT_TRUE(read(QByteArray("PK") + file.mid(2)).isEmpty());
    EXPECT_TRUE(read(d.File({}, 5)).isEmpty());                          // size field below the file header
    EXPECT_TRUE(read(d.File({}, 0xFFFFFFF0)).isEmpty());                 // beyond the file: nothing allocated
    EXPECT_TRUE(read(d.File({}, std::uint32_t(file.size() - 1))).isEmpty()); // rows cut short
}

TEST(ImageHelpers, PixelsOfEveryDepth)
{
    Dib rgb555;
    rgb555.width = 2;
    rgb555.bitCount = 16;
    rgb555.bits = bmptest::rows(4, {{0, 0}});
    QByteArray dib = rgb555.Bytes();
    EXPECT_TRUE(SetDibPixel(dib, 1, 0, 0x00FF00)); // green, red in the low byte
    EXPECT_EQ(std::uint8_t(dib[42]), 0xE0);        // 0x03E0: 5-5-5, two bytes
    EXPECT_EQ(std::uint8_t(dib[43]), 0x03);
    EXPECT_EQ(GetDibPixel(1, 0, dib), 0x00FF00u);
    EXPECT_FALSE(SetDibPixel(dib, 2, 0, 0)); // the width is outside
    EXPECT_EQ(GetDibPixel(0, 1, dib), 0u);

    Dib rgb565 = rgb555;
    rgb565.compression = BI_BITFIELDS;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    dib = rgb565.Bytes();
    EXPECT_TRUE(SetDibPixel(dib, 0, 0, 0xFF0000)); // blue
    EXPECT_EQ(GetDibPixel(0, 0, dib), 0xFF0000u);

    Dib palette;
    palette.bitCount = 8;
    palette.clrUsed = 1;
    palette.table = {0xABCDEF};
    palette.bits = bmptest::rows(4, {{0}});
    dib = palette.Bytes();
    EXPECT_EQ(GetDibPixel(0, 0, dib), 0xEFCDABu);
    EXPECT_FALSE(SetDibPixel(dib, 0, 0, 0)); // no colour can be set into a palette picture

    // Copying the overlap into a 24-bit DIB resolves the palette.
    QByteArray target = AllocDib24(3, 3);
    EXPECT_TRUE(CopyDibPixels(target, dib));
    EXPECT_EQ(GetDibPixel(0, 0, target), 0xEFCDABu);
    EXPECT_EQ(GetDibPixel(1, 0, target), 0u);
    EXPECT_FALSE(CopyDibPixels(dib, target)); // the target must be 24 bits
    EXPECT_TRUE(AllocDib24(0, 5).isEmpty());
}

TEST(ImageHelpers, ScannedPageBecomesA24BitPicture)
{
    Dib page;
    page.width = 3;
    page.height = 2;
    page.bitCount = 8;
    page.clrUsed = 2;
    page.table = {0xFF0000, 0x0000FF};
    page.bits = bmptest::rows(4, {{0, 1, 0}, {1, 1, 1}});
    CDib2 dib;
    ASSERT_TRUE(dib.SetFromGlobalDib(page.Bytes()));
    BITMAPINFOHEADER header;
    ASSERT_TRUE(header.Read(QByteArrayView(dib.GetHeader(0), dib.GetHeaderSize(0))));
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    ASSERT_EQ(dib.GetBitsSize(0), 2 * 12);
    const std::uint8_t* bits = dib.GetBits(0);
    EXPECT_EQ((std::array<int, 3>{bits[0], bits[1], bits[2]}), (std::array<int, 3>{0, 0, 255})); // bottom-left red
    EXPECT_EQ(bits[3], 255);                                                                  // then blue
    EXPECT_EQ(dib.GetSize(), QSize(0, 0)); // only loaders set the size

    EXPECT_FALSE(dib.SetFromGlobalDib({}));
    EXPECT_FALSE(dib.SetFromGlobalDib(page.Bytes().left(50))); // damaged: the picture stays
    EXPECT_EQ(dib.GetBitsSize(0), 2 * 12);

    // The scanner's stages.
    int stage = -1;
    EXPECT_EQ(dib.LoadFromSource(nullptr, stage), 0);
    EXPECT_EQ(stage, 0); // no scanner support installed
    CTwain::SetFactory([] { return std::make_unique<FakeTwain>(); });
    for (int failAt : {0, 1, 2}) {
        FakeTwain::failAt = failAt;
        EXPECT_EQ(dib.LoadFromSource(nullptr, stage), 0);
        EXPECT_EQ(stage, failAt);
    }
    FakeTwain::failAt = 4;
    page.width = 1;
    page.bits = bmptest::rows(4, {{1}, {0}});
    FakeTwain::page = page.Bytes();
    EXPECT_EQ(dib.LoadFromSource(nullptr, stage), 1);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(dib.GetBitsSize(0), 2 * 4);
    CTwain::SetFactory({});
}

TEST(ImageHelpers, OctreePaletteHasAtMost236Entries)
{
    CImage image;
    auto setPlane1 = [&](int width, int height, auto colour) {
        QByteArray dib = AllocDib24(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetDibPixel(dib, x, y, colour(x, y));
        const std::uint64_t stride = DibStride(width, 24);
        image.SetPlane(dib.left(40), dib.mid(40, int(stride * height)), 1);
    };
    std::vector<RGBQUAD> colours;
    setPlane1(20, 15, [](int x, int y) { return std::uint32_t(x * 12) | std::uint32_t(y * 17) << 8 | 0x400000u; });
    const int count = image.MakePalette(colours);
    EXPECT_GT(count, 100);
    EXPECT_LE(count, CImage::kMaxPaletteEntries);
    EXPECT_EQ(colours.size(), std::size_t(count));

    setPlane1(4, 3, [](int, int) { return 0x336699u; });
    ASSERT_EQ(image.MakePalette(colours), 1);
    EXPECT_EQ(colours[0], (RGBQUAD{0x33, 0x66, 0x99, 0}));

    image.SetPlane(AllocDib24(4, 3).left(40), QByteArray(5, '\0'), 1); // rows shorter than the header says
    EXPECT_EQ(image.MakePalette(colours), 0);
    EXPECT_EQ(image.GetBits(3), nullptr);
}

TEST(ImageHelpers, EncodersAndTheJpegSave)
{
    std::uint32_t encoder = 0;
    EXPECT_GE(CImage::GetEncoderClsid(QStringLiteral("image/jpeg"), encoder), 0);
    EXPECT_EQ(encoder, CxImage::CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(CImage::GetEncoderClsid(QStringLiteral("IMAGE/JPEG"), encoder), -1);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("picture.dat")); // the content decides, not the name
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    QByteArray png;
    ASSERT_TRUE(CxImage(picture).Encode(png, CxImage::CXIMAGE_FORMAT_PNG));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    const QString target = dir.filePath(QStringLiteral("out.jpg"));
    ASSERT_TRUE(SaveImageAsJpeg(source, target));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const CxImage back(written.readAll(), CxImage::CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(back.GetWidth(), 16u);

    // A failed save is reported.
    EXPECT_FALSE(SaveImageAsJpeg(dir.filePath(QStringLiteral("missing.png")), target));
    EXPECT_FALSE(SaveImageAsJpeg(source, dir.filePath(QStringLiteral("no/such/folder/out.jpg"))));
    QFile damaged(dir.filePath(QStringLiteral("damaged.png")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(png.left(30));
    damaged.close();
    EXPECT_FALSE(SaveImageAsJpeg(damaged.fileName(), target));
}
