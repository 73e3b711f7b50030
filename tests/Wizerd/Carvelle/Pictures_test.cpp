/*
 * Checks the wizard's picture code from the bytes of a file to the picture on a button, and beside
 * it the cutting of Shift-JIS text and the folder helpers. Pictures are computed in memory and,
 * where a file is needed, turned into BMP bytes, so expected pixels and sizes follow from the
 * numbers in each test. Damaged, missing or oversized input is expected to end in an empty result
 * or an untouched canvas.
 */
#include "Wizerd/Carvelle/BitmapButtonEx.h"
#include "Wizerd/Carvelle/DibFile.h"
#include "Wizerd/Carvelle/FolderTools.h"
#include "Wizerd/Carvelle/ResizeBitmap.h"
#include "platform/image/DibPixels.h"
#include "CarvelleFixture.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using namespace carvelle;
using carvelletest::writeFile;

namespace {

// Red follows the column, green the row, and blue alternates like a chessboard, so a shifted
// picture or swapped axes would show in a comparison.
QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 10 % 256, y * 20 % 256, (x + y) % 2 ? 200 : 40));
    return image;
}

int red(const QImage &image, int x, int y) { return image.pixelColor(x, y).red(); }

TEST(FittedBitmap, CoversTheBoxKeepingTheAspectRatio)
{
    struct Case {
        quint32 w, h, boxW, boxH;
        QSize expected;
    };
    // The larger of the two ratios is used, so the picture fills the box and may reach beyond it:
    // 200 x 100 is scaled by 64 / 100 to 128 x 64. In the last case the low 16 bits are 32 and 16,
    // which scale by 4 to the same size. A picture of 60000 x 1 would have to become 3,840,000
    // wide.
    const Case cases[] = {
        {200, 100, 64, 64, {128, 64}},
        {100, 200, 64, 64, {64, 128}},
        {128, 128, 64, 64, {64, 64}},
        {0, 0, 64, 64, {64, 64}},         // a side of 0 counts as 1
        {60000, 1, 64, 64, {}},           // too wide to be made
        {10, 10, 0, 64, {}},              // an empty box
        {0x10020, 0x10010, 64, 64, {128, 64}}, // sizes are read as 16-bit values
    };
    for (const Case &c : cases)
        EXPECT_EQ(FittedBitmapSize(c.w, c.h, c.boxW, c.boxH), c.expected) << c.w << "x" << c.h;
}

TEST(FittedBitmap, ScalesAFileDibAndRefusesDamagedOnes)
{
    const QByteArray file = platform::image::ImageToBmp(stripes(200, 100));
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray dib = ReadDibFile(buffer);
    // A DIB is the BMP file without its 14-byte file header.
    ASSERT_EQ(dib.size(), file.size() - 14);
    EXPECT_EQ(CreateFittedBitmap(dib, 64, 64).size(), QSize(128, 64));
    // 60 bytes hold the header but nowhere near 100 rows of pixels, so the result must be null
    // rather than a read past the end.
    EXPECT_TRUE(CreateFittedBitmap(dib.left(60), 64, 64).isNull());
    EXPECT_TRUE(CreateFittedBitmap({}, 64, 64).isNull());
}

TEST(DibFileReading, StatedSizesAreBoundedByTheFile)
{
    const QByteArray good = platform::image::ImageToBmp(stripes(8, 8));
    // Bytes 2 to 5 of a BMP file state its size, low byte first; the writes below make that
    // 0x7FFFFFFF while the data stays as short as it was.
    QByteArray huge = good;
    huge[2] = char(0xFF); // a stated size of about four gigabytes
    huge[3] = char(0xFF);
    huge[4] = char(0xFF);
    huge[5] = char(0x7F);
    // In turn: cut inside the file header, a wrong signature, one byte short, a size far beyond
    // the data, and a file header with nothing after it.
    const QByteArray cases[] = {good.left(10), QByteArray("XX") + good.mid(2), good.left(good.size() - 1), huge,
                                good.left(14)};
    for (const QByteArray &bytes : cases) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_TRUE(ReadDibFile(buffer).isEmpty()) << bytes.size();
    }
}

TEST(DibFileReading, ColourTableSizesFollowTheHeaderForm)
{
    struct Case {
        quint32 headerSize;
        quint16 bits;
        quint32 used;
        quint32 expected;
    };
    // The 40-byte header has four bytes a colour and the 12-byte one three, with 2 to the power of
    // the bit count as the number of colours: 8 bits give 1024 or 768 bytes. A stated count
    // replaces that number, read as 16 bits: 0x10005 counts as 5, so 20 bytes. At 24 bits there is
    // no table.
    const Case cases[] = {{40, 1, 0, 8},    {40, 4, 0, 64},   {40, 8, 0, 1024}, {40, 24, 0, 0},
                          {40, 8, 0x10005, 20}, {12, 1, 0, 6}, {12, 4, 0, 48},   {12, 8, 0, 768}, {12, 24, 0, 0}};
    for (const Case &c : cases) {
        QByteArray header(int(c.headerSize), '\0');
        auto *p = reinterpret_cast<std::uint8_t *>(header.data());
        platform::image::WriteU32(p, c.headerSize);
        // The two header forms keep the bit count at different offsets, and only the longer one
        // has a field for the colours used.
        if (c.headerSize == 12) {
            platform::image::WriteU16(p + 10, c.bits);
        } else {
            platform::image::WriteU16(p + 14, c.bits);
            platform::image::WriteU32(p + 32, c.used);
        }
        EXPECT_EQ(DibColorTableSize(header), c.expected) << c.headerSize << " " << c.bits;
    }
}

TEST(Resampling, SameSizeCopiesThePicture)
{
    const QImage source = stripes(17, 9);
    EXPECT_EQ(ResizeBitmap(source, 17, 9), source);
}

TEST(Resampling, HalvingAveragesPairsAndEnlargingMixesNeighbours)
{
    QImage row(64, 1, QImage::Format_RGB888);
    for (int x = 0; x < 64; ++x)
        row.setPixelColor(x, 0, QColor(x % 2 ? 100 : 50, 0, 0));
    // Each target pixel covers one pair of 50 and 100, so all become 75.
    const QImage half = ResizeBitmap(row, 32, 1);
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(red(half, x, 0), 75);

    QImage twelve(12, 1, QImage::Format_RGB888);
    for (int x = 0; x < 12; ++x)
        twelve.setPixelColor(x, 0, QColor(x * 20, 0, 0));
    // At exactly three times the width each target pixel lies within one source pixel, so nothing
    // is mixed: targets 3, 4 and 5 are all 20.
    const QImage tripled = ResizeBitmap(twelve, 36, 1);
    for (int x = 0; x < 36; ++x)
        EXPECT_EQ(red(tripled, x, 0), (x / 3) * 20);

    QImage two(2, 2, QImage::Format_RGB888);
    two.setPixelColor(0, 0, QColor(0, 0, 0));
    two.setPixelColor(1, 0, QColor(200, 0, 0));
    two.setPixelColor(0, 1, QColor(0, 0, 0));
    two.setPixelColor(1, 1, QColor(200, 0, 0));
    // From 2 to 3 the middle target covers half of each source pixel, (0 + 200) / 2 = 100, while
    // the outer ones lie within a single pixel.
    const QImage three = ResizeBitmap(two, 3, 3);
    EXPECT_EQ(red(three, 0, 1), 0);
    EXPECT_EQ(red(three, 1, 1), 100);
    EXPECT_EQ(red(three, 2, 1), 200);
}

TEST(Resampling, WeightTablesAddUpPerCell)
{
    // Reducing 3 to 2: two thirds of the first pixel, a third of the middle one each way.
    const auto reduce = MakeResizeWeights(ResizeMode::Reduce, 3, 2);
    EXPECT_FLOAT_EQ(reduce[0].w0, 2.0f / 3);
    EXPECT_FLOAT_EQ(reduce[1].w0, 1.0f / 3);
    EXPECT_FLOAT_EQ(reduce[1].w1, 1.0f / 3);
    // The third pixel lies wholly in the second cell, so its w1 holds -1 instead of a share.
    EXPECT_FLOAT_EQ(reduce[2].w1, -1.0f);
    // The larger size comes first here too: three targets from two pixels, the middle one taking
    // half of each, as in the enlarging test above.
    const auto enlarge = MakeResizeWeights(ResizeMode::Enlarge, 3, 2);
    EXPECT_FLOAT_EQ(enlarge[1].w0, 0.5f);
    EXPECT_FLOAT_EQ(enlarge[1].w1, 0.5f);
}

TEST(Resampling, GrowingOneAxisWhileShrinkingTheOtherGivesNothing)
{
    const QImage source = stripes(20, 10);
    EXPECT_TRUE(ResizeBitmap(source, 10, 20).isNull());
    EXPECT_TRUE(ResizeBitmap(source, 30, 5).isNull());
    EXPECT_TRUE(ResizeBitmap(source, 0, 5).isNull());
    // An axis that keeps its size goes with growing the other one; only opposite directions are
    // refused.
    EXPECT_EQ(ResizeBitmap(source, 40, 10).size(), QSize(40, 10));
}

TEST(ShiftJis, ByteKindsAndCutsKeepDoubleByteCharactersWhole)
{
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash.
    const QByteArray text = QByteArray("a\x95\x5C" "b", 4);
    // 0 is a single byte, 1 the first and 2 the second byte of a pair. An index past the end
    // counts as 0.
    EXPECT_EQ(GetSjisByteKind(text, 0), 0);
    EXPECT_EQ(GetSjisByteKind(text, 1), 1);
    EXPECT_EQ(GetSjisByteKind(text, 2), 2);
    EXPECT_EQ(GetSjisByteKind(text, 3), 0);
    EXPECT_EQ(GetSjisByteKind(text, 9), 0);
    EXPECT_EQ(GetSjisByteKind(QByteArray("\x81\x7F", 2), 1), 0); // 0x7F never trails
    // A cut at 2 would split the pair at bytes 1 and 2, so it moves back to 1. A cut at 3 falls
    // behind the pair and stays, and 10 is limited to the text's 4 bytes.
    EXPECT_EQ(SjisCutLength(text, 2), 1);
    EXPECT_EQ(SjisCutLength(text, 3), 3);
    EXPECT_EQ(SjisCutLength(text, 10), 4);
}

TEST(FolderTools, ProgramFolderEndsWithASeparatorAndPathsSplitAtBoth)
{
    EXPECT_TRUE(GetProgramFolder().endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(GetProgramFolder()).isDir());
    QStringList parts;
    // The parts are "C:", "表示", "a" and "b.exe". The folder name holds the character whose second
    // Shift-JIS byte is a backslash, so splitting byte by byte would break it.
    EXPECT_EQ(SplitPath(QStringLiteral(u"C:\\表示\\a/b.exe"), parts), 4);
    EXPECT_EQ(parts.at(1), QStringLiteral(u"表示"));
}

TEST(FolderTools, DeleteFolderTreeRemovesLinksButNotWhatTheyPointTo)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(writeFile(tree + QStringLiteral("/sub/deep/a.txt"), "a"));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/keep.txt"), "keep"));
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/sub/link")));
    // The result is 1 when the tree was removed, and 0 for a missing folder or a link, as the
    // calls below show.
    EXPECT_EQ(DeleteFolderTree(tree), 1);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    EXPECT_EQ(DeleteFolderTree(dir.filePath(QStringLiteral("absent"))), 0);
    // A link named as the folder is not followed either.
    ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral("alias"))));
    EXPECT_EQ(DeleteFolderTree(dir.filePath(QStringLiteral("alias"))), 0);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
}

TEST(BitmapButton, StatesChooseTheirPictures)
{
    auto solid = [](Qt::GlobalColor color) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(color);
        return image;
    };
    CBitmapButtonEx button;
    button.SetPicture(CBitmapButtonEx::NormalPicture, solid(Qt::white));
    button.SetPicture(CBitmapButtonEx::SelectedPicture, solid(Qt::red));
    button.SetPicture(CBitmapButtonEx::DisabledPicture, solid(Qt::gray));
    button.setState(CBitmapButtonEx::On);
    EXPECT_EQ(button.CurrentPicture().pixelColor(0, 0), QColor(Qt::red));
    // Pressed without a focused picture: the normal one.
    button.setState(CBitmapButtonEx::Pressed);
    EXPECT_EQ(button.CurrentPicture().pixelColor(0, 0), QColor(Qt::white));
    button.SetPicture(CBitmapButtonEx::FocusedPicture, solid(Qt::blue));
    // The state is still Pressed: once a focused picture exists, the selected one is shown, not
    // the blue one just set.
    EXPECT_EQ(button.CurrentPicture().pixelColor(0, 0), QColor(Qt::red));
    button.setState(CBitmapButtonEx::DisabledLook);
    EXPECT_EQ(button.CurrentPicture().pixelColor(0, 0), QColor(Qt::gray));
}

TEST(BitmapFiles, DrawingAMissingOrBrokenFileDrawsNothing)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.bmp"));
    ASSERT_TRUE(writeFile(broken, "BM not a picture"));
    const QString good = dir.filePath(QStringLiteral("good.bmp"));
    QImage blue(4, 4, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    ASSERT_TRUE(writeFile(good, platform::image::ImageToBmp(blue)));
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter ends with this block, so its drawing is finished before the pixels are read.
        QPainter painter(&canvas);
        DrawBitmapFile(QRect(0, 0, 10, 10), painter, dir.filePath(QStringLiteral("absent.bmp")));
        DrawBitmapFile(QRect(0, 0, 10, 10), painter, broken);
        DrawBitmapFile(QRect(10, 10, 10, 10), painter, good);
    }
    // This point lies in the rectangle given to both failing calls, so it would show anything they
    // had drawn.
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
    // Five pixels in from the rectangle's corner, beyond the picture's own 4 x 4, so blue here
    // shows that the rectangle is filled.
    EXPECT_EQ(canvas.pixelColor(15, 15), QColor(Qt::blue));
}

} // namespace
