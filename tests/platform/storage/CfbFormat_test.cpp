// Our writer and reader of the compound file binary format, against each
// other and against the layout rules of the format.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>

#include "platform/storage/CfbFormat.h"
#include "platform/storage/ElementName.h"
#include "platform/storage/StorageTestSupport.h"
#include "support/OneCore.h"

using namespace storage_test;
namespace cfb = platform::storage::cfb;

namespace {

std::uint32_t u32(const QByteArray& image, qsizetype offset) { return qFromLittleEndian<std::uint32_t>(image.constData() + offset); }
std::uint16_t u16(const QByteArray& image, qsizetype offset) { return qFromLittleEndian<std::uint16_t>(image.constData() + offset); }

struct RawEntry {
    QString name;
    int type, color;
    std::uint32_t left, right, child, start;
    QByteArray clsid, times;
};

// The directory as laid down in the image, read independently of our reader.
std::vector<RawEntry> rawDirectory(const QByteArray& image)
{
    const std::uint32_t fatSector = u32(image, cfb::OffHeaderDifat);
    std::vector<RawEntry> entries;
    for (std::uint32_t s = u32(image, cfb::OffFirstDirectorySector); s != cfb::EndOfChain;
         s = u32(image, (fatSector + 1) * 512 + 4 * s)) {
        for (int i = 0; i < 4; ++i) {
            const qsizetype p = (s + 1) * 512 + i * 128;
            RawEntry e;
            const int units = u16(image, p + cfb::OffEntryNameLength) / 2 - 1;
            for (int c = 0; c < units; ++c)
                e.name += QChar(u16(image, p + 2 * c));
            e.type = image[p + cfb::OffEntryType];
            e.color = image[p + cfb::OffEntryColor];
            e.left = u32(image, p + cfb::OffEntryLeft);
            e.right = u32(image, p + cfb::OffEntryRight);
            e.child = u32(image, p + cfb::OffEntryChild);
            e.start = u32(image, p + cfb::OffEntryStartSector);
            e.clsid = image.mid(p + 0x50, 16);
            e.times = image.mid(p + 0x64, 16);
            entries.push_back(e);
        }
    }
    return entries;
}

// Checks one storage's sibling tree: binary search order by the format's name
// comparison, no red node with a red child, the same number of black nodes on
// every path, a black root. Returns the black height, -1 when broken.
int checkRedBlack(const std::vector<RawEntry>& dir, std::uint32_t node, const ElementName* low,
                  const ElementName* high, std::vector<QString>& names)
{
    if (node == cfb::NoStream)
        return 1;
    const RawEntry& e = dir.at(node);
    const std::optional<ElementName> name = ElementName::of(e.name);
    if (!name)
        return -1;
    const ElementName& key = *name;
    ElementNameOrder less;
    if ((low && !less(*low, key)) || (high && !less(key, *high)))
        return -1;
    for (const std::uint32_t child : {e.left, e.right}) {
        if (e.color == cfb::Red && child != cfb::NoStream && dir.at(child).color == cfb::Red)
            return -1;
    }
    const int left = checkRedBlack(dir, e.left, low, &key, names);
    names.push_back(e.name);
    const int right = checkRedBlack(dir, e.right, &key, high, names);
    if (left < 0 || left != right)
        return -1;
    return left + (e.color == cfb::Black ? 1 : 0);
}

Flat roundTrip(const Flat& flat)
{
    const CfbReadResult read = readCompoundFile(imageOf(flat));
    EXPECT_EQ(read.hr, StgOk) << read.message.toStdString();
    return read.root ? flatten(*read.root) : Flat();
}

} // namespace

TEST(CfbFormat, StreamSizesAroundSectorAndCutoffBoundaries)
{
    Flat flat;
    int step = 1;
    for (const qsizetype size : {0, 1, 63, 64, 65, 511, 512, 513, 4095, 4096, 4097, 70000}) {
        flat[QStringLiteral("S.%1").arg(size)] = size ? pattern(size, step++) : emptyStream();
        flat[QStringLiteral("Nest/Deeper/S.%1").arg(size)] = size ? pattern(size, step++) : emptyStream();
    }
    flat[u"Nest/EmptyStorage"_qs] = QByteArray();
    EXPECT_EQ(firstDifference(roundTrip(flat), withStorages(flat)), "");
}

TEST(CfbFormat, EmptyRootAndUnicodeNames)
{
    EXPECT_EQ(roundTrip({}), Flat());
    const Flat flat{{u"壁.0"_qs, QByteArray("w")}, {u"\x05SummaryInformation"_qs, QByteArray("s")},
                    {QString(31, u'長'), QByteArray("l")}};
    EXPECT_EQ(firstDifference(roundTrip(flat), withStorages(flat)), "");
}

TEST(CfbFormat, HeaderAndEntriesAsTheFormatWants)
{
    const QByteArray image = imageOf({{u"A/b"_qs, QByteArray("x")}, {u"Big"_qs, pattern(5000, 3)},
                                      {u"A/Inner/c"_qs, QByteArray("y")}});
    ASSERT_EQ(image.size() % 512, 0);
    EXPECT_EQ(image.left(8), QByteArray::fromHex("d0cf11e0a1b11ae1"));
    EXPECT_EQ(image.mid(8, 16), QByteArray(16, '\0'));
    EXPECT_EQ(u16(image, cfb::OffMinorVersion), 0x3E);
    EXPECT_EQ(u16(image, cfb::OffMajorVersion), 3);
    EXPECT_EQ(u16(image, cfb::OffByteOrder), 0xFFFE);
    EXPECT_EQ(u16(image, cfb::OffSectorShift), 9);
    EXPECT_EQ(u16(image, cfb::OffMiniSectorShift), 6);
    EXPECT_EQ(u32(image, cfb::OffDirectorySectorCount), 0u);
    EXPECT_EQ(u32(image, cfb::OffMiniStreamCutoff), 4096u);
    EXPECT_EQ(u32(image, cfb::OffFirstDifatSector), cfb::EndOfChain);

    const std::vector<RawEntry> dir = rawDirectory(image);
    ASSERT_GE(dir.size(), 4u);
    EXPECT_EQ(dir[0].name, u"Root Entry");
    EXPECT_EQ(dir[0].type, cfb::RootEntry);
    EXPECT_EQ(dir[0].color, cfb::Black);
    int storages = 0;
    for (const RawEntry& e : dir) {
        EXPECT_EQ(e.clsid, QByteArray(16, '\0'));
        EXPECT_EQ(e.times, QByteArray(16, '\0'));
        // Only streams and the root own sectors; a storage's start sector is 0.
        if (e.type == cfb::StorageEntry) {
            EXPECT_EQ(e.start, 0u) << e.name.toStdString();
            ++storages;
        }
    }
    EXPECT_EQ(storages, 2);
}

TEST(CfbFormat, SiblingsFormValidRedBlackTrees)
{
    for (int count = 1; count <= 40; ++count) {
        Flat flat;
        for (int i = 0; i < count; ++i)
            flat[QStringLiteral("Data.%1").arg(i)] = QByteArray::number(i);
        const std::vector<RawEntry> dir = rawDirectory(imageOf(flat));
        const std::uint32_t top = dir[0].child;
        ASSERT_NE(top, cfb::NoStream);
        EXPECT_EQ(dir[top].color, cfb::Black) << count;
        std::vector<QString> names;
        EXPECT_GT(checkRedBlack(dir, top, nullptr, nullptr, names), 0) << count;
        EXPECT_EQ(names.size(), std::size_t(count));
    }
}

// The entries of one storage's sibling tree in name order.
void inNameOrder(const std::vector<RawEntry>& dir, std::uint32_t node, std::vector<std::uint32_t>& out)
{
    if (node == cfb::NoStream)
        return;
    inNameOrder(dir, dir.at(node).left, out);
    out.push_back(node);
    inNameOrder(dir, dir.at(node).right, out);
}

TEST(CfbFormat, StoragesTakenDepthFirstMeetTheirElementsInDirectoryOrder)
{
    // A reader that takes each storage's elements with those below it (the objects of a layout,
    // one after the other) walks the directory from its start to its end, never back.
    Flat flat;
    for (int i = 0; i < 30; ++i) {
        const QString object = QStringLiteral("DataList/Data.%1/").arg(i);
        flat[object + u"Main"_qs] = pattern(i + 1, 1);
        for (int j = 0; j < i % 3; ++j)
            flat[object + QStringLiteral("Sub.%1/Inner/Bytes").arg(j)] = pattern(j + 1, 2);
    }
    flat[u"Settings/Ascii"_qs] = QByteArray("abc");
    const std::vector<RawEntry> dir = rawDirectory(imageOf(flat));
    std::vector<std::uint32_t> met;
    std::vector<std::uint32_t> storages{0};
    while (!storages.empty()) {
        const std::uint32_t storage = storages.back();
        storages.pop_back();
        std::vector<std::uint32_t> elements;
        inNameOrder(dir, dir.at(storage).child, elements);
        met.insert(met.end(), elements.begin(), elements.end());
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (dir.at(*it).type == cfb::StorageEntry)
                storages.push_back(*it);
        }
    }
    ASSERT_GT(met.size(), 150u);
    for (std::size_t i = 0; i < met.size(); ++i)
        ASSERT_EQ(met[i], i + 1) << "element " << i << " met: " << dir.at(met[i]).name.toStdString();
}

TEST(CfbFormat, LargeImageNeedsDifatSectors)
{
    // More than 109 FAT sectors: the header cannot list them all.
    const Flat flat{{u"Huge"_qs, pattern(8 * 1024 * 1024, 7)}, {u"Small"_qs, QByteArray("s")}};
    const QByteArray image = imageOf(flat);
    EXPECT_GT(u32(image, cfb::OffFatSectorCount), 109u);
    EXPECT_EQ(u32(image, cfb::OffDifatSectorCount), 1u);
    const CfbReadResult read = readCompoundFile(image);
    ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
    EXPECT_EQ(firstDifference(flatten(*read.root), withStorages(flat)), "");
}

TEST(CfbFormat, ManyElementsSpanDirectoryAndMiniFatSectors)
{
    Flat flat;
    for (int i = 0; i < 600; ++i)
        flat[QStringLiteral("DataList/Data.%1/Wall").arg(i)] = pattern(i % 300 + 1, i % 7 + 1);
    EXPECT_EQ(firstDifference(roundTrip(flat), withStorages(flat)), "");
}

namespace {

// Keeps what the writer hands over, in pieces, and refuses once it has taken `limit` bytes.
struct PieceSink final : ImageSink {
    std::uint64_t announced = 0;
    QByteArray bytes;
    int pieces = 0;
    qsizetype limit = -1;
    bool begin(std::uint64_t size) override
    {
        announced = size;
        return true;
    }
    bool write(const char* data, std::size_t size) override
    {
        if (limit >= 0 && bytes.size() + qsizetype(size) > limit)
            return false;
        bytes.append(data, qsizetype(size));
        ++pieces;
        return true;
    }
};

} // namespace

TEST(CfbFormat, StreamedImageIsTheImageInFileOrderAndStopsWhenTheSinkRefuses)
{
    Flat flat{{u"Huge"_qs, pattern(3 * 1024 * 1024, 5)}};
    for (int i = 0; i < 3000; ++i)
        flat[QStringLiteral("List/Data.%1/Main").arg(i)] = pattern(i % 700 + 1, i % 5 + 1);
    const std::shared_ptr<StorageNode> tree = treeOf(flat);
    QByteArray image;
    ASSERT_EQ(writeCompoundFile(*tree, image), StgOk);

    PieceSink streamed;
    ASSERT_EQ(writeCompoundFile(*tree, streamed), StgOk);
    EXPECT_EQ(streamed.announced, std::uint64_t(image.size()));
    EXPECT_GT(streamed.pieces, 2); // handed over as it was made, not gathered first
    EXPECT_TRUE(streamed.bytes == image);

    PieceSink refusing;
    refusing.limit = image.size() / 2;
    EXPECT_EQ(writeCompoundFile(*tree, refusing), StgWriteFault);
    EXPECT_LE(refusing.bytes.size(), refusing.limit);
}

TEST(CfbFormat, ImageBytesStayAsOtherProgramsRead)
{
    // Storages of different sizes at different depths (their blocks of elements interleave in
    // the directory), streams on both sides of the sector and cutoff sizes, empty ones, and a
    // stream large enough for DIFAT sectors. The digest is of an image that other programs read.
    Flat flat{{u"Huge"_qs, pattern(7 * 1024 * 1024 + 3, 5)}, {u"Empty"_qs, QByteArray()}};
    for (int i = 0; i < 40; ++i) {
        const QString object = QStringLiteral("DataList/Data.%1/").arg(i);
        flat[object + u"Main"_qs] = pattern(i * 37 % 300 + 1, i % 7 + 1);
        for (int j = 0; j < i % 5; ++j)
            flat[object + QStringLiteral("Sub.%1/Bytes").arg(j)] = pattern(j == 3 ? 4096 : 4095 + j, j + 2);
    }
    flat[u"Settings/Ascii"_qs] = QByteArray("abc");
    flat[u"Settings/\u8A2D\u5B9A"_qs] = pattern(513, 3);
    const QByteArray image = imageOf(flat);
    EXPECT_EQ(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString(),
              "7bee9754695d843ae4d59054b713d18697c9a48bdd20e1cd9cce41c1959a3875");
}

TEST(CfbFormat, LargeDirectoryMadeInPiecesOnThreadsIsTheOneMadeInOnePiece)
{
    // Over 8 pieces of 2048 elements, whose storages' blocks of elements run across the pieces'
    // bounds, with small and large streams placed along them.
    Flat flat{{u"Huge"_qs, pattern(70000, 3)}};
    for (int i = 0; i < 4000; ++i) {
        const QString object = QStringLiteral("DataList/Data.%1/").arg(i);
        flat[object + u"Main"_qs] = pattern(i * 37 % 700 + 1, i % 7 + 1);
        for (int j = 0; j < i % 4; ++j)
            flat[object + QStringLiteral("Sub.%1/Bytes").arg(j)] = pattern(j == 1 ? 4096 + i % 3 : j + 1, j + 2);
    }
    const std::shared_ptr<StorageNode> tree = treeOf(flat);
    QByteArray image;
    ASSERT_EQ(writeCompoundFile(*tree, image), StgOk);
    ASSERT_GT(directoryEntries(image).size(), 8u * 2048u);
    // The digest is of the image the writer made in one piece before it made pieces on threads.
    EXPECT_EQ(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString(),
              "033d41b43ec28dd0ac1d5dd592b842e2db1d63865b67172beb260241c3d08318");

    QByteArray again;
    ASSERT_EQ(writeCompoundFile(*tree, again), StgOk);
    EXPECT_TRUE(again == image);
    QByteArray alone;
    {
        const OneCore one;
        ASSERT_TRUE(one.pinned);
        ASSERT_EQ(writeCompoundFile(*tree, alone), StgOk);
    }
    EXPECT_TRUE(alone == image);
    const CfbReadResult read = readCompoundFile(image);
    ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
    EXPECT_EQ(firstDifference(flatten(*read.root), withStorages(flat)), "");

    // A sink that refuses in the middle of the directory stops the writing, its threads with it.
    PieceSink refusing;
    refusing.limit = directoryEntries(image).front() + 3 * 2048 * qsizetype(cfb::DirectoryEntrySize);
    EXPECT_EQ(writeCompoundFile(*tree, refusing), StgWriteFault);
    EXPECT_TRUE(refusing.bytes == image.left(refusing.bytes.size()));
}
