// The file and picture helpers: folder clean-up, pictures with alpha, picture conversion
// and the centred preview.
#include "converter/job/FileUtilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// ASSERT_TRUE leaves only this helper, so the calling test runs on after a failed open. The file
// is closed when f goes out of scope, before any deletion is tried.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

TEST(FileUtilities, DeleteFolderFilesRemovesFilesThenTheFolderWhenEmpty)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    QDir().mkpath(plain);
    touch(plain + "/a.txt");
    touch(plain + "/b.png");
    DeleteFolderFiles(plain);
    EXPECT_FALSE(QFileInfo::exists(plain));

    const QString nested = dir.filePath("nested");
    QDir().mkpath(nested + "/sub");
    touch(nested + "/a.txt");
    // Only the files directly inside are deleted. The subfolder stays, so the folder is not empty
    // and stays too.
    DeleteFolderFiles(nested);
    EXPECT_FALSE(QFileInfo::exists(nested + "/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(nested + "/sub"));

    // These paths must be turned away before anything is listed, or files outside the test's
    // folder would be deleted.
    for (const QString& tiny : {QString(), QStringLiteral("C:"), QStringLiteral("/")})
        DeleteFolderFiles(tiny);  // nothing happens, and nothing breaks
    EXPECT_TRUE(FileExists(dir.path()));  // a folder counts
    EXPECT_FALSE(FileExists(dir.filePath("none")));
}

TEST(FileUtilities, SaveImageWithAlphaReplacesPureBlackOnly)
{
    QTemporaryDir dir;
    QImage source(3, 1, QImage::Format_RGB888);
    // Pure black, almost black and dark grey: only the first may change, so the match has to be
    // exact and not a threshold.
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(1, 0, 0));
    source.setPixel(2, 0, qRgb(9, 9, 9));
    ASSERT_TRUE(source.save(dir.filePath("in.bmp")));
    // The four numbers are blue, green, red and alpha, in that order.
    struct Case {
        bool blackToColour;
        int b0, b1, b2, b3;
        QRgb first;
    };
    // 0x1FF keeps only its low byte, so blue becomes 0xFF. With the switch off the numbers are
    // ignored and black stays opaque.
    for (const Case& c : {Case{true, 0, 0, 0, 0, qRgba(0, 0, 0, 0)}, Case{true, 0x1FF, 0, 0x80, 255, qRgba(0x80, 0, 0xFF, 255)},
                          Case{false, 0, 0, 0, 0, qRgba(0, 0, 0, 255)}}) {
        ASSERT_TRUE(SaveImageWithAlpha(dir.filePath("in.bmp"), dir.filePath("out.png"), c.blackToColour, c.b0, c.b1,
                                       c.b2, c.b3));
        // The PNG may load in another pixel format; one common format makes the alpha values
        // comparable.
        const QImage out = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(out.pixel(0, 0), c.first);
        EXPECT_EQ(out.pixel(1, 0), qRgba(1, 0, 0, 255));
        EXPECT_EQ(out.pixel(2, 0), qRgba(9, 9, 9, 255));
    }
    EXPECT_FALSE(SaveImageWithAlpha(dir.filePath("missing.bmp"), dir.filePath("never.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("never.png")));
}

TEST(FileUtilities, ConvertImageFileFitsOrScalesToA24BitBmp)
{
    QTemporaryDir dir;
    QImage source(400, 100, QImage::Format_RGB32);
    source.fill(Qt::green);
    ASSERT_TRUE(source.save(dir.filePath("wide.png")));
    struct Case {
        int mode, width, height;
        QSize size;
    };
    // Mode 1 keeps the proportions and does not enlarge: 400 x 100 into 200 x 150 is halved to 200
    // x 50, while 500 x 150 leaves it as it is. Mode 2 stretches to exactly the given size, and
    // mode 0 ignores it.
    for (const Case& c : {Case{1, 200, 150, {200, 50}}, Case{1, 500, 150, {400, 100}}, Case{2, 200, 150, {200, 150}},
                          Case{0, 10, 10, {400, 100}}}) {
        ASSERT_EQ(ConvertImageFile(dir.filePath("wide.png"), dir.filePath("out.bmp"), c.mode, c.width, c.height, 1), 1);
        QFile file(dir.filePath("out.bmp"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("BM"));
        // The 14-byte file header is followed by the info header, whose bit count is at offset 14,
        // hence byte 28.
        EXPECT_EQ(bytes[28], 24);  // bits per pixel
        EXPECT_EQ(QImage::fromData(bytes).size(), c.size) << c.mode << " " << c.width;
    }
    EXPECT_EQ(ConvertImageFile(dir.filePath("missing.png"), dir.filePath("x.bmp"), 1, 200, 150, 1), 0);
}

TEST(FileUtilities, DrawImageCenteredFramesAndCentresThePicture)
{
    QTemporaryDir dir;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    QImage canvas(41, 31, QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        DrawImageCentered(painter, canvas.rect(), dir.filePath("p.png"));
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(15, 10), qRgb(255, 0, 0));  // (41 - 10) / 2 = 15, (31 - 10) / 2 = 10
    EXPECT_EQ(canvas.pixel(14, 10), qRgb(255, 255, 255));
    // The picture covers x 15 to 24 and y 10 to 19, so this is its last pixel.
    EXPECT_EQ(canvas.pixel(24, 19), qRgb(255, 0, 0));
}
