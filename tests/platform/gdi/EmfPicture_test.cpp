// Stored metafile previews: the picture metafile this program writes, read back by libemf2svg and
// by its command-line converter, and damaged metafiles refused before the converter sees them.
#include "platform/gdi/EmfPicture.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

using namespace platform::gdi;

namespace {

// White with a black bar across the left half.
QImage Sample()
{
    // The fill has to come first, as a new QImage holds undefined pixels. The temporary painter
    // below ends with its own statement, so nothing is still painting on the picture when it is
    // returned.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(QRect(0, 40, 100, 20), Qt::black);
    return picture;
}

TEST(EmfPicture, APictureMetafileReadsBackWithItsBoundsAndPixels)
{
    // The checks read the header at fixed byte offsets: 48 holds the length of the whole file, and
    // 108 is where the description starts, right behind the full-size header. The 14 UTF-16 units
    // are 6 for the program, 5 for the file name and 3 NULs.
    const QByteArray emf = EnhMetaFileOfPicture(Sample(), MetafileDescription(QStringLiteral("机.q3p")));
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(emf.data() + 48), std::uint32_t(emf.size())) << "the header's length";
    const QString description = QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + 108), 14);
    EXPECT_EQ(description, QStringLiteral("Corbel") + QChar(0) + QStringLiteral("机.q3p") + QChar(0) + QChar(0));
    EXPECT_EQ(EnhMetaFileBounds(emf), QRect(0, 0, 200, 100));

    // At twice the size the bar covers x 0 to 199 and y 80 to 119, so (100, 100) lies within it
    // and (300, 100) in the white half. The grey limits leave room for smoothing.
    const QImage drawn = RenderEnhMetaFile(emf, QSize(400, 200));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(qGray(drawn.pixel(100, 100)), 60) << "the bar, doubled in size";
    EXPECT_GT(qGray(drawn.pixel(300, 100)), 200) << "the white half";

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("preview.emf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(emf);
    // Closing flushes the bytes to disk before the other process opens the file.
    out.close();
    QProcess converter;
    converter.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), file, QStringLiteral("-o"),
                                                     folder.filePath(QStringLiteral("preview.svg"))});
    ASSERT_TRUE(converter.waitForFinished(30000)) << "emf2svg-conv (Debian's emf2svg) did not run";
    EXPECT_EQ(converter.exitCode(), 0) << converter.readAllStandardError().toStdString();
    QFile svg(folder.filePath(QStringLiteral("preview.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<image")) << "the picture record became an image";
}

TEST(EmfPicture, DamagedMetafilesAreNotDrawn)
{
    const QByteArray good = EnhMetaFileOfPicture(Sample(), MetafileDescription(QStringLiteral("a")));
    // Gives a copy of the good metafile with one 32-bit little-endian field overwritten, so each
    // case differs from a readable file in a single place.
    auto with = [&](qsizetype at, std::uint32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    // Bytes 4 to 7 of a record hold its size. The header's size is therefore also the offset of
    // the record behind it, and picture + 4 is that record's own size field.
    const qsizetype picture = qFromLittleEndian<std::uint32_t>(good.data() + 4);
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"empty", QByteArray()},
        {"cut in the header", good.left(60)},
        {"cut in the picture", good.left(good.size() / 2)},
        {"no end record", good.left(good.size() - 20)},
        {"another signature", with(40, 0x12345678)},
        {"a record beyond the end", with(picture + 4, 0x7ffffff0)},
        {"a record of no size", with(picture + 4, 0)},
        {"a record size not of whole words", with(picture + 4, 82)},
    };
    // Both entry points have to refuse on their own, since a caller may render without having
    // asked for the bounds.
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(EnhMetaFileBounds(bytes)) << what;
        EXPECT_TRUE(RenderEnhMetaFile(bytes, QSize(50, 50)).isNull()) << what;
    }
}

} // namespace
