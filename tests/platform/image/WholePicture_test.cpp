// Pictures laid on faces are read only when whole: a file cut short gives no picture, where
// Qt's reader gives one whose missing rows are black or see-through.
#include "platform/image/WholePicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Packs the image in memory, so a case can cut the bytes or add to them before they reach a file.
// A failed save is only an expectation: the test goes on with whatever bytes were written.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

} // namespace

TEST(WholePicture, APictureCutShortIsNotReadAndAWholeOneIsWithWhatFollowsIt)
{
    QImage wood(120, 120, QImage::Format_RGB32);
    // Red runs from 180 to 219 across and blue from 84 to 133 down, so lost or moved rows show up
    // in the comparison.
    for (int y = 0; y < wood.height(); ++y)
        for (int x = 0; x < wood.width(); ++x)
            wood.setPixel(x, y, qRgb(180 + x % 40, 138, 84 + y % 50));
    const QByteArray bmp = Encoded(wood, "BMP");
    const QByteArray png = Encoded(wood, "PNG");
    // left(20000) of a shorter array would give the whole of it, and the cut case would then hold
    // a whole picture.
    ASSERT_GT(bmp.size(), 20000);
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"a whole BMP", bmp, true},
        {"a BMP with a material table behind it", bmp + QByteArray(300, 'T'), true},
        {"a BMP cut at byte 1,000", bmp.left(1000), false},
        {"a BMP cut at byte 20,000", bmp.left(20000), false},
        {"a BMP without its last byte", bmp.left(bmp.size() - 1), false},
        {"a PNG", png, true},
        {"a PNG cut short", png.left(png.size() / 2), false},
        {"no picture", QByteArray("not a picture"), false},
    };
    for (const auto& c : cases) {
        // All cases share one path, so each write has to truncate what the longer case before it
        // left.
        const QString path = dir.filePath(QStringLiteral("picture.mtb"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(c.bytes) == c.bytes.size());
        file.close();
        const QImage read = platform::image::ReadWholePicture(path);
        EXPECT_EQ(!read.isNull(), c.whole) << c.what;
        // QImage compares unequal when formats differ, hence the conversion.
        if (c.whole)
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), wood) << c.what;
    }
    EXPECT_TRUE(platform::image::ReadWholePicture(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
}
