#include "core/util/PictureFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t U32(const QByteArray& bytes, int offset) { return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset); }

} // namespace

TEST(PictureFiles, BitmapHeadersAndRows)
{
    // 5 x 2 pixels: rows of 15 bytes padded to 16, the bottom row first.
    QImage picture(5, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(0, 0, qRgb(10, 20, 30));   // top left
    picture.setPixel(4, 1, qRgb(40, 50, 60));   // bottom right
    const QByteArray bytes = BitmapFileBytes(picture);

    ASSERT_EQ(bytes.size(), 54 + 32);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), 86u);  // file size
    EXPECT_EQ(U32(bytes, 6), 0u);   // reserved
    EXPECT_EQ(U32(bytes, 10), 54u); // where the rows start
    EXPECT_EQ(U32(bytes, 14), 40u); // information header
    EXPECT_EQ(U32(bytes, 18), 5u);
    EXPECT_EQ(U32(bytes, 22), 2u);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bytes.constData() + 26), 1);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bytes.constData() + 28), 24);
    EXPECT_EQ(U32(bytes, 30), 0u);  // no compression
    EXPECT_EQ(U32(bytes, 34), 32u); // size of the rows
    // The bottom row first, blue, green, red.
    EXPECT_EQ(bytes.mid(54 + 12, 3), QByteArray("\x3C\x32\x28", 3));
    EXPECT_EQ(bytes.mid(54 + 16, 3), QByteArray("\x1E\x14\x0A", 3));
    EXPECT_TRUE(BitmapFileBytes(QImage()).isEmpty());
}

// A failed write says so and leaves what the target held; a folder that takes the file gets it
// whole.
TEST(PictureFiles, FailedWritesLeaveTheTarget)
{
    QTemporaryDir dir;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);

    const QString target = dir.filePath("plan.bmp");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    QString error;
    EXPECT_FALSE(WriteBitmapFile(QImage(), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));
    EXPECT_FALSE(SaveImageAsJpeg(QImage(), target));
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));

    EXPECT_FALSE(WriteBitmapFile(picture, dir.filePath("no/such/folder/plan.bmp")));
    EXPECT_FALSE(SaveImageAsJpeg(picture, dir.filePath("no/such/folder/plan.jpg")));

    ASSERT_TRUE(WriteBitmapFile(picture, target));
    EXPECT_EQ(ReadAll(target), BitmapFileBytes(picture));
    const QString jpeg = dir.filePath("plan.jpg");
    ASSERT_TRUE(SaveImageAsJpeg(picture, jpeg));
    EXPECT_EQ(QImage(jpeg).size(), QSize(8, 4));
}

TEST(PictureFiles, Extensions)
{
    EXPECT_EQ(PictureExtension("/a/b/Plan.JPEG"), "jpeg");
    EXPECT_EQ(PictureExtension("plan."), "");
    for (const char* jpeg : {"jpg", "jpeg", "jpe"})
        EXPECT_TRUE(IsJpegExtension(jpeg));
    for (const char* other : {"bmp", "JPG", "png", ""})
        EXPECT_FALSE(IsJpegExtension(other));
}
