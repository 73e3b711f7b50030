// The DIB reader: every header form and bit depth read into the same picture,
// run-length rows, pixel offsets of the file header, and hostile headers
// refused before anything is allocated for them.
#include "platform/image/BmpBuilder.h"

#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

using namespace platform::image;
using bmptest::Dib;
using bmptest::rows;

namespace {

// The picture every case stores: red, green on top; blue, white below.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
// Colours are 0xRRGGBB in reading order, so index 0 is the top-left pixel and index 3 the
// bottom-right. The indexed cases below rely on this order.
const std::vector<std::uint32_t> kFour{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Fills up with black entries, for headers whose table has to be complete: four colours become the
// 16 that a 4-bit core picture needs.
std::vector<std::uint32_t> padded(std::vector<std::uint32_t> table, std::size_t n)
{
    table.resize(n, 0);
    return table;
}

// Two 16-bit pixels make exactly 4 bytes, so a row of the 2 x 2 picture needs no padding.
QByteArray words16(std::initializer_list<std::uint16_t> values)
{
    QByteArray b;
    for (auto v : values)
        bmptest::put16(b, v);
    return b;
}

QByteArray words32(std::initializer_list<std::uint32_t> values)
{
    QByteArray b;
    for (auto v : values)
        bmptest::put32(b, v);
    return b;
}

// The positive height means the bottom row is stored first, so the bits passed in start with blue
// and white. Fields not set here keep the builder's defaults.
Dib dib(std::uint32_t headerSize, int bitCount, QByteArray bits)
{
    Dib d;
    d.headerSize = headerSize;
    d.width = 2;
    d.height = 2;
    d.bitCount = std::uint16_t(bitCount);
    d.bits = std::move(bits);
    return d;
}

// The expected colours stand in reading order, whatever the row order in the file.
struct DecodeCase
{
    const char* name;
    QByteArray file;
    std::array<QRgb, 4> expected; // top-left, top-right, bottom-left, bottom-right
};

// Shared by the decoding test and the packed DIB test, so a case added here must also have a
// packed form.
std::vector<DecodeCase> decodeCases()
{
    std::vector<DecodeCase> cases;
    // Two pixels of 3 bytes take 6 bytes and are padded to a row of 8. Bytes run blue, green, red:
    // FF 00 00 is blue, and the first row given is the bottom one.
    const QByteArray bgr = rows(8, {{0xFF, 0, 0, 0xFF, 0xFF, 0xFF}, {0, 0, 0xFF, 0, 0xFF, 0}});
    const std::array<QRgb, 4> four{kRed, kGreen, kBlue, kWhite};

    cases.push_back({"info 24", dib(40, 24, bgr).File(), four});
    cases.push_back({"core 24", dib(12, 24, bgr).File(), four});

    Dib d8 = dib(40, 8, rows(4, {{2, 3}, {0, 1}}));
    d8.clrUsed = 4;
    d8.table = kFour;
    cases.push_back({"info 8 with four colours", d8.File(), four});

    // The left pixel sits in the high four bits, so 0x23 is index 2, then 3. A core header has no
    // field for the number of colours, which is why the table is padded to 16.
    Dib d4 = dib(12, 4, rows(4, {{0x23}, {0x01}}));
    d4.table = padded(kFour, 16);
    cases.push_back({"core 4", d4.File(), four});

    // The highest bit is the leftmost pixel: 0x40 is 0, 1 (black, white) for the bottom row and
    // 0x80 is 1, 0 (white, black) for the top.
    Dib d1 = dib(40, 1, rows(4, {{0x40}, {0x80}}));
    d1.table = {0x000000, 0xFFFFFF};
    cases.push_back({"info 1", d1.File(), {kWhite, kBlack, kBlack, kWhite}});

    // Without masks a 16-bit pixel has five bits per colour: 0x7C00 is red 31, 0x03E0 green 31,
    // 0x001F blue 31. A full 31 has to widen to 255.
    cases.push_back({"16 as 5-5-5", dib(40, 16, words16({0x001F, 0x7FFF, 0x7C00, 0x03E0})).File(), four});

    // Green has six bits here, so its maximum is 63 (0x07E0) while red and blue stop at 31. Each
    // must be scaled by its own mask to reach 255.
    Dib d565 = dib(40, 16, words16({0x001F, 0xFFFF, 0xF800, 0x07E0}));
    d565.compression = BI_BITFIELDS;
    d565.masks = {0xF800, 0x07E0, 0x001F};
    cases.push_back({"16 as 5-6-5 bit fields", d565.File(), four});

    // The top byte of these words is zero, yet the expected pixels are opaque: without an alpha
    // mask that byte must not be taken as alpha.
    cases.push_back({"32 plain", dib(40, 32, words32({0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00})).File(), four});

    // Red in the low byte and an alpha mask: the masks, not the usual order, decide.
    Dib v4 = dib(108, 32, words32({0xFFFF0000, 0xFFFFFFFF, 0x800000FF, 0xFF00FF00}));
    // With these masks 0xFFFF0000 reads as blue and 0x800000FF as red at alpha 0x80. The usual
    // order would swap the two colours.
    v4.compression = BI_BITFIELDS;
    v4.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    cases.push_back({"V4 32 with alpha", v4.File(), {0x80FF0000, kGreen, kBlue, kWhite}});

    Dib v5 = dib(124, 24, rows(8, {{0, 0, 0xFF, 0, 0xFF, 0}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF}}));
    v5.height = -2; // top row first
    cases.push_back({"V5 24 top-down", v5.File(), four});

    // Runs below: a run of index 2, a run of 3, line end; an absolute
    // stretch of 0, 1 and a third index beyond the row, line end, picture end.
    Dib rle8 = dib(40, 8, QByteArray::fromHex("01020103" "0000" "0003" "00010000" "0000" "0001"));
    // An absolute stretch has at least three indexes, because a zero followed by 0, 1 or 2 is an
    // escape code. That is why a third index is there to be dropped at x = 2, and a zero byte
    // after it makes the stretch even.
    rle8.compression = BI_RLE8;
    rle8.table = kFour;
    cases.push_back({"RLE8", rle8.File(), four});

    // The run 02 23 alternates the two halves of its byte, giving index 2, then 3; 02 01 gives 0,
    // then 1. The picture end follows directly, with no line end before it.
    Dib rle4 = dib(40, 4, QByteArray::fromHex("022300000201" "0001"));
    rle4.compression = BI_RLE4;
    rle4.table = padded(kFour, 16);
    cases.push_back({"RLE4", rle4.File(), four});

    // The file's pixel offset leaves a gap after the table, and in the
    // second case ends a table of 256 announced entries after four.
    Dib gap = d8;
    // The copy keeps clrUsed at 4, so the fifth entry is 4 stray bytes between table and rows.
    // Rows read straight after the table would take them for the bottom row.
    gap.table = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};
    cases.push_back({"pixel offset after a gap", gap.File(), four});
    Dib shortTable = d8;
    // Zero colours used stands for the full 256 of an 8-bit picture, while only four entries come
    // before the pixels.
    shortTable.clrUsed = 0;
    cases.push_back({"table cut by the pixel offset", shortTable.File(), four});
    return cases;
}

} // namespace

// Reads each case in both row orders, so a reader that ignores the requested order fails even
// where the colours are right.
TEST(DibFormat, EveryHeaderFormAndBitDepthGivesThePicture)
{
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        DibLayout layout;
        ASSERT_EQ(ReadBmpLayout(c.file, layout), DibError::None);
        // DibToImage works on the bytes from the info header on, as in a packed DIB, so the 14
        // bytes of the file header come off first.
        const QByteArrayView bytes = QByteArrayView(c.file).sliced(kFileHeaderSize);
        const QImage picture = DibToImage(bytes, layout, RowOrder::TopDown);
        ASSERT_EQ(picture.size(), QSize(2, 2));
        const std::array<QRgb, 4> got{picture.pixel(0, 0), picture.pixel(1, 0), picture.pixel(0, 1),
                                      picture.pixel(1, 1)};
        EXPECT_EQ(got, c.expected);
        const QImage bottomUp = DibToImage(bytes, layout, RowOrder::BottomUp);
        // In bottom-up order the picture's top row becomes the image's last row, here y = 1.
        EXPECT_EQ(bottomUp.pixel(0, 1), c.expected[0]);
        // Run-length rows have no fixed byte position for a pixel, so the single pixel lookup is
        // checked on uncompressed layouts. It counts y from the top, and the alpha byte is masked
        // off the expected colour.
        if (layout.compression == BI_RGB || layout.compression == BI_BITFIELDS)
            EXPECT_EQ(DibPixelColor(bytes, layout, 1, 1), c.expected[3] & 0xFFFFFF);
    }
}

TEST(DibFormat, ResolutionAndTheFileSizeFieldAreNotTrusted)
{
    Dib d = dib(40, 24, rows(8, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
    // The two values differ, so an exchange of the axes would show; they are about 300 and 100
    // dots per inch.
    d.xPelsPerMeter = 11811;
    d.yPelsPerMeter = 3937;
    // The size field says 5 bytes (below the file header itself): the bytes given are the file.
    const QByteArray file = d.File({}, 5);
    DibLayout layout;
    ASSERT_EQ(ReadBmpLayout(file, layout), DibError::None);
    const QImage picture = DibToImage(QByteArrayView(file).sliced(14), layout, RowOrder::TopDown);
    EXPECT_EQ(picture.dotsPerMeterX(), 11811);
    EXPECT_EQ(picture.dotsPerMeterY(), 3937);
}

TEST(DibFormat, HostileHeadersAreRefused)
{
    // A valid file to start from. Each change made through the helper below works on a copy, so
    // cases do not affect each other.
    const Dib good = dib(40, 24, rows(8, {{0}, {0}}));
    auto with = [&](auto change) {
        Dib d = good;
        change(d);
        return d.File();
    };
    Dib eight = dib(40, 8, rows(4, {{0}, {0}}));
    eight.table = kFour;
    eight.clrUsed = 4;
    const QByteArray goodFile = good.File();
    QByteArray badHeaderSize = goodFile;
    // Byte 14 is the lowest byte of the info header's size field, right after the file header; 40
    // becomes 39.
    badHeaderSize[14] = char(39);

    // The expected error also fixes the order of the checks. An empty file fails on its signature,
    // "BM" alone on its length, and a width of 70000 on its dimensions although its rows are
    // missing too.
    struct Case
    {
        const char* name;
        QByteArray file;
        DibError expected;
    };
    // Several numbers aim at arithmetic limits. INT_MIN has no positive counterpart in an int.
    // 20000 x 20000 keeps each side in range but makes 400 million pixels. 0x40000000 table
    // entries of 4 bytes are 2^32 bytes, which is 0 in 32 bits. A 1-bit row of 65535 pixels takes
    // 8192 bytes, so 1500 rows want 12,288,000 bytes that the file lacks. Offset 10 lies inside
    // the 14-byte file header, and 30 inside the info header that ends at 54.
    const std::vector<Case> cases{
        {"two bytes", QByteArray("BM"), DibError::Truncated},
        {"no signature", QByteArray("PK") + goodFile.mid(2), DibError::NotBmp},
        {"empty", QByteArray(), DibError::NotBmp},
        {"header size 39", badHeaderSize, DibError::HeaderSize},
        {"header size huge", with([](Dib& d) { d.headerSize = 0xFFFFFFFF; }), DibError::HeaderSize},
        {"header cut short", goodFile.left(14 + 30), DibError::Truncated},
        {"width 0", with([](Dib& d) { d.width = 0; }), DibError::Dimensions},
        {"width negative", with([](Dib& d) { d.width = -2; }), DibError::Dimensions},
        {"height 0", with([](Dib& d) { d.height = 0; }), DibError::Dimensions},
        {"height INT_MIN", with([](Dib& d) { d.height = INT_MIN; }), DibError::Dimensions},
        {"width beyond 65535", with([](Dib& d) { d.width = 70000; }), DibError::Dimensions},
        {"too many pixels", with([](Dib& d) { d.width = d.height = 20000; }), DibError::Dimensions},
        {"planes 0", with([](Dib& d) { d.planes = 0; }), DibError::Planes},
        {"bit count 7", with([](Dib& d) { d.bitCount = 7; }), DibError::BitCount},
        {"embedded JPEG", with([](Dib& d) { d.bitCount = 0; d.compression = BI_JPEG; }), DibError::Compression},
        {"compression 99", with([](Dib& d) { d.compression = 99; }), DibError::Compression},
        {"RLE8 of 4 bits", with([](Dib& d) { d.bitCount = 4; d.compression = BI_RLE8; }), DibError::BitCount},
        {"RLE8 top-down", with([](Dib& d) { d.bitCount = 8; d.compression = BI_RLE8; d.height = -2; }), DibError::Dimensions},
        {"bit fields of 24 bits", with([](Dib& d) { d.compression = BI_BITFIELDS; }), DibError::BitCount},
        {"bit fields all zero", with([](Dib& d) { d.bitCount = 16; d.compression = BI_BITFIELDS; d.masks = {0, 0, 0}; }), DibError::Masks},
        {"16-bit mask wider than the pixel", with([](Dib& d) { d.bitCount = 16; d.compression = BI_BITFIELDS; d.masks = {0x10000, 0xFF, 0xF00}; }), DibError::Masks},
        {"masks missing", [] { Dib d; d.width = d.height = 2; d.bitCount = 16; d.compression = BI_BITFIELDS; return d.File(); }(), DibError::Masks},
        {"8-bit table of 300", with([&](Dib& d) { d = eight; d.clrUsed = 300; }), DibError::ColorTable},
        {"table beyond the data", [&] { Dib d = eight; d.clrUsed = 0; d.table.clear(); d.bits.clear(); return d.File(0); }(), DibError::ColorTable},
        {"24-bit with a huge unused table", [&] { Dib d = good; d.clrUsed = 0x40000000; return d.File(0); }(), DibError::ColorTable},
        {"pixel offset inside the file header", good.File(10), DibError::PixelOffset},
        {"pixel offset inside the info header", good.File(30), DibError::PixelOffset},
        {"pixel offset past the end", good.File(100000), DibError::PixelOffset},
        {"rows one byte short", goodFile.left(goodFile.size() - 1), DibError::Pixels},
        {"wide rows without data", with([](Dib& d) { d.width = 65535; d.height = 1500; d.bitCount = 1; }), DibError::Pixels},
        {"run-length picture far larger than its data", with([](Dib& d) { d.bitCount = 8; d.compression = BI_RLE8; d.width = d.height = 9000; d.table = {0}; d.bits = "\0\1"; }), DibError::Pixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibLayout layout;
        EXPECT_EQ(ReadBmpLayout(c.file, layout), c.expected);
        EXPECT_EQ(layout.width, 0); // nothing of a refused header is handed out
        EXPECT_FALSE(DibErrorText(c.expected).isEmpty());
    }
}

TEST(DibFormat, RunLengthPositionsOutsideThePictureAreDropped)
{
    // A run longer than the row, a delta past the right edge and an absolute
    // stretch that the data cuts short: the picture keeps its size, nothing more.
    Dib d = dib(40, 8, QByteArray::fromHex("0901" "00020900" "0105" "0004010203"));
    // Trace: 09 01 paints two pixels of index 1 and drops seven; the delta moves nine to the
    // right; 01 05 then lands outside, so its index 5, beyond the table, is not painted; the last
    // stretch announces four indexes and has three.
    d.compression = BI_RLE8;
    d.table = kFour;
    const QByteArray file = d.File();
    DibLayout layout;
    ASSERT_EQ(ReadBmpLayout(file, layout), DibError::None);
    const QImage picture = DibToImage(QByteArrayView(file).sliced(14), layout, RowOrder::BottomUp);
    // Run-length data starts at the bottom row, which bottom-up order puts at y = 0.
    EXPECT_EQ(picture.pixel(0, 0), kGreen);
    EXPECT_EQ(picture.pixel(1, 0), kGreen);
    EXPECT_EQ(picture.pixel(0, 1), kRed); // untouched pixels are index 0
}

TEST(DibFormat, PicturesWrittenAsDibsReadBack)
{
    // Three pixels make a row that needs padding: 3 bytes become 4 at 8 bits, 9 become 12 at 24
    // bits. The odd pixel in a corner shows a flipped picture.
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({kRed, kGreen, kBlue});
    indexed.fill(1);
    indexed.setPixel(2, 1, 2);
    QImage alpha(3, 2, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 40));
    QImage plain(3, 2, QImage::Format_RGB32);
    plain.fill(qRgb(1, 2, 3));
    plain.setPixel(0, 0, kWhite);
    plain.setDotsPerMeterX(2000);
    plain.setDotsPerMeterY(3000);
    for (const QImage& picture : {indexed, alpha, plain}) {
        const QByteArray file = ImageToBmp(picture);
        DibLayout layout;
        ASSERT_EQ(ReadBmpLayout(file, layout), DibError::None);
        // The writer picks the depth from the picture: 8 bits for indexed, 32 to keep alpha,
        // otherwise 24.
        EXPECT_EQ(layout.bitCount, picture.format() == QImage::Format_Indexed8 ? 8 : picture.hasAlphaChannel() ? 32 : 24);
        const QImage back = DibToImage(QByteArrayView(file).sliced(14), layout, RowOrder::TopDown);
        // Both sides are converted to one format, so pixel values count and not the storage format
        // the reader chose.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(back.dotsPerMeterX(), picture.dotsPerMeterX());
    }
}

TEST(DibFormat, PackedDibOfAFileHasItsRowsRightAfterItsTable)
{
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        // Starts as an error so that success has to be written by the call; further down it starts
        // as None for the opposite reason.
        DibError error = DibError::Pixels;
        const QByteArray packed = PackedDibOfFile(c.file, error);
        ASSERT_EQ(error, DibError::None);
        DibLayout layout;
        // A packed DIB has no file header and so no pixel offset. The gap and short table cases
        // pass only if the packed form places its rows where the header alone says they are.
        ASSERT_EQ(ReadDibLayout(packed, layout), DibError::None);
        const QImage picture = DibToImage(packed, layout, RowOrder::TopDown);
        EXPECT_EQ(picture.pixel(0, 0), c.expected[0]);
        EXPECT_EQ(picture.pixel(1, 1), c.expected[3]);
    }
    // A core table is always full; one cut short by the pixel offset has no packed form.
    Dib core = dib(12, 8, rows(4, {{0}, {0}}));
    // Four entries where 8 bits call for 256, and a core header has no field that could announce
    // the smaller number.
    core.table = kFour;
    DibError error = DibError::None;
    EXPECT_TRUE(PackedDibOfFile(core.File(), error).isEmpty());
    EXPECT_EQ(error, DibError::ColorTable);
    EXPECT_TRUE(PackedDibOfFile("BM", error).isEmpty());
    EXPECT_EQ(error, DibError::Truncated);
}
