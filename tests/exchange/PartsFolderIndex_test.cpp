// The parts folder index: the CRC-32 against zlib's known value, and lookups over small trees of
// part files (a head of six bytes naming where the model data begins): the first tree wins, only
// files three levels down are indexed, roots inside the data folder are stored relative to it
// (the prefix compared without regard to case) and others in full.
#include "exchange/partsdata/skPartDB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray partFile(const QByteArray& model, quint32 offset = 10)
{
    QByteArray bytes(qsizetype(offset), '\0');
    qToLittleEndian(offset, bytes.data() + 2);
    return bytes + model;
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PartsFolderIndex, Crc32IsZlibs)
{
    EXPECT_EQ(CalcCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(CalcCrc32("", 0), 0u);
}

TEST(PartsFolderIndex, LookupsFindTheFirstTreesFileThreeLevelsDown)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Data"));
    const QString outside = dir.filePath(QStringLiteral("elsewhere"));
    put(data + QStringLiteral("/parts/A/B/C/desk.m3d"), partFile("desk model"));
    put(data + QStringLiteral("/parts/A/B/C/bare.m3d"), partFile("", 10)) ; // no model data: not indexed
    put(data + QStringLiteral("/parts/A/top.m3d"), partFile("top model"));   // one level down: never found
    put(data + QStringLiteral("/expired/parts/X/Y/Z/desk.m3d"), partFile("desk model"));
    put(outside + QStringLiteral("/P/Q/R/chair.m3d"), partFile("chair model", 6));
    put(data + QStringLiteral("/parts/A/B/D/short.m3d"), QByteArray("\0\0", 2));

    skPartDB index;
    int level1 = 0, level2 = 0, level3 = 0;
    // The data folder given in another case: the prefix still matches.
    const QString dataOtherCase = dir.filePath(QStringLiteral("DATA"));
    for (const QString& root : {data + QStringLiteral("/parts"), data + QStringLiteral("/expired/parts"), outside})
        index.ScanFolderTree(root, dataOtherCase, level1, level2, level3);
    EXPECT_EQ(level1, 3);
    EXPECT_EQ(level3, 4);
    EXPECT_EQ(index.Records().size(), 3u);
    EXPECT_EQ(index.FindPathByModelData("desk model"), QStringLiteral("parts\\A\\B\\C\\desk.m3d"));
    EXPECT_EQ(index.FindPathByModelData("chair model"), outside + QStringLiteral("\\P\\Q\\R\\chair.m3d"));
    EXPECT_TRUE(index.FindPathByModelData("top model").isEmpty());
    EXPECT_TRUE(index.FindPathByModelData("").isEmpty());
    index.RemoveAll();
    EXPECT_TRUE(index.FindPathByModelData("desk model").isEmpty());
}

} // namespace
