// Hostile and damaged compound files: every one gives a clear error from the
// reader, none a crash, a hang or an allocation beyond the bytes.
#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/storage/CfbFormat.h"
#include "platform/storage/StorageTestSupport.h"

using namespace storage_test;
namespace cfb = platform::storage::cfb;

namespace {

// Directory (BFS): 0 root, 1 "Doc", 2 "Big", 3 "Sub", 4 "Small", 5 "Leaf".
// Sectors: 0..1 directory, 2 mini FAT, 3 mini stream, 4..13 "Big", 14 FAT.
// Mini sectors: 0..3 "Small", 4 "Leaf".
const Flat baseTree{{u"Doc/Big"_qs, pattern(5000, 7)},
                    {u"Doc/Small"_qs, pattern(200, 3)},
                    {u"Doc/Sub/Leaf"_qs, QByteArray("x")}};
// These follow from the layout above. A change to baseTree or to the writer's sector order moves
// them, and the offsets below with them.
constexpr std::uint32_t BigStart = 4;
constexpr std::uint32_t FatSectorNumber = 14;

// A fresh copy of the base image to damage. The static offsets hold just for baseTree's layout,
// and the put functions check no bounds, so an offset must leave room for its 4 or 2 bytes.
struct Image {
    QByteArray bytes = imageOf(baseTree);
    void put32(qsizetype offset, std::uint32_t value) { qToLittleEndian(value, bytes.data() + offset); }
    void put16(qsizetype offset, std::uint16_t value) { qToLittleEndian(value, bytes.data() + offset); }
    static qsizetype entry(int id) { return 512 + id * 128; }
    // Sector n starts at (n + 1) * 512, after the header. The FAT entry of sector 5 is thus at 15
    // * 512 + 20 = 7700.
    static qsizetype fat(std::uint32_t sector) { return (FatSectorNumber + 1) * 512 + 4 * sector; }
    static qsizetype miniFat(std::uint32_t mini) { return 3 * 512 + 4 * mini; }
};

// Read both ways: streams copied, and streams in place, which must give the same result.
CfbReadResult readImage(const QByteArray& bytes)
{
    CfbReadResult read = readCompoundFile(bytes);
    // Both modes must refuse a file with the same code and the same words, so a check made in one
    // mode alone shows up in the cases below.
    const CfbReadResult inPlace = readCompoundFile(bytes, nullptr, StreamBytes::InPlace);
    EXPECT_EQ(inPlace.hr, read.hr);
    EXPECT_EQ(inPlace.message, read.message);
    if (read.root && inPlace.root)
        EXPECT_EQ(flatten(*inPlace.root), flatten(*read.root));
    return read;
}

} // namespace

// Guards the offsets used below. If this fails, the other tests may damage different fields from
// those they name, so look here first.
TEST(CfbCorruptFile, BaseLayoutIsWhatTheCasesAssume)
{
    Image image;
    ASSERT_EQ(image.bytes.size(), 16 * 512);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(image.bytes.constData() + Image::entry(2) + cfb::OffEntryStartSector), BigStart);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(image.bytes.constData() + cfb::OffHeaderDifat), FatSectorNumber);
    const CfbReadResult read = readImage(image.bytes);
    ASSERT_EQ(read.hr, StgOk);
    EXPECT_EQ(flatten(*read.root), (Flat{{u"Doc"_qs, QByteArray()}, {u"Doc/Sub"_qs, QByteArray()}, {u"Doc/Big"_qs, pattern(5000, 7)},
                                        {u"Doc/Small"_qs, pattern(200, 3)}, {u"Doc/Sub/Leaf"_qs, QByteArray("x")}}));
}

TEST(CfbCorruptFile, Truncated)
{
    const QByteArray whole = Image().bytes;
    for (const qsizetype length : {0, 8, 511}) {
        EXPECT_EQ(readImage(whole.left(length)).hr, StgInvalidHeader) << length;
    }
    // The FAT is the last sector: any cut before it loses the FAT.
    for (qsizetype length = 512; length <= whole.size() - 512; length += 256) {
        // Lengths run from 512, the header alone, to 7680, which lacks just the FAT. The step of
        // 256 cuts both between sectors and in the middle of one.
        const CfbReadResult read = readImage(whole.left(length));
        EXPECT_EQ(read.hr, StgDocFileCorrupt) << length;
        EXPECT_FALSE(read.message.isEmpty());
    }
    // A last sector cut short reads as zeros; here it only loses unused FAT entries.
    const CfbReadResult read = readImage(whole.left(whole.size() - 1));
    // The 15 sectors use the first 60 bytes of the FAT sector; the lost byte belongs to the entry
    // of sector 127, which the file doesn't have.
    ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
    EXPECT_EQ(flatten(*read.root), flatten(*readImage(whole).root));
}

TEST(CfbCorruptFile, DamagedHeaders)
{
    struct Case { const char* what; qsizetype offset; std::uint32_t value; bool wide; HRESULT hr; };
    // Fields that say what format the file has give StgInvalidHeader; counts and sector numbers
    // that don't fit the file give StgDocFileCorrupt.
    const Case cases[] = {
        {"signature", 0, 0x12345678, true, StgInvalidHeader},
        {"byte order", cfb::OffByteOrder, 0xFEFF, false, StgInvalidHeader},
        {"version 4", cfb::OffMajorVersion, 4, false, StgInvalidHeader},
        {"sector shift", cfb::OffSectorShift, 12, false, StgInvalidHeader},
        {"mini sector shift", cfb::OffMiniSectorShift, 7, false, StgInvalidHeader},
        {"cutoff", cfb::OffMiniStreamCutoff, 0x1000000, true, StgInvalidHeader},
        {"FAT count beyond the file", cfb::OffFatSectorCount, 0xFFFFFFFF, true, StgDocFileCorrupt},
        {"FAT sector outside", cfb::OffHeaderDifat, 5000, true, StgDocFileCorrupt},
        {"directory outside", cfb::OffFirstDirectorySector, 0x7FFFFFFF, true, StgDocFileCorrupt},
        {"no directory", cfb::OffFirstDirectorySector, cfb::EndOfChain, true, StgDocFileCorrupt},
        {"directory in the FAT sector's chain", cfb::OffFirstDirectorySector, FatSectorNumber, true, StgDocFileCorrupt},
        {"mini FAT outside", cfb::OffFirstMiniFatSector, 77, true, StgDocFileCorrupt},
    };
    for (const Case& c : cases) {
        Image image;
        if (c.wide)
            image.put32(c.offset, c.value);
        else
            image.put16(c.offset, static_cast<std::uint16_t>(c.value));
        EXPECT_EQ(readImage(image.bytes).hr, c.hr) << c.what;
    }
}

TEST(CfbCorruptFile, DamagedChains)
{
    // message is a part of the reader's text. The code is the same for these cases, so the text
    // shows which check refused the file.
    struct Case { const char* what; qsizetype offset; std::uint32_t value; const char* message; };
    // Sector 8 is the fifth of "Big": linked to 4 it closes a loop, linked to 0 it runs into the
    // directory's sectors, and ended there it leaves 5 * 512 = 2560 bytes for a stream of 5000.
    // "Small" with mini sector 2 linked to 4 still gets 256 bytes for its 200, so just the sharing
    // with "Leaf" is wrong. A size of 4000 stays below the 4096 cutoff, so "Small" is still sought
    // in the mini stream, where its chain gives 256 bytes.
    const Case cases[] = {
        {"FAT points outside", Image::fat(BigStart + 1), 0x00100000, "outside"},
        {"FAT points at a free marker", Image::fat(BigStart + 1), cfb::FreeSector, "outside"},
        {"FAT cycle", Image::fat(BigStart + 4), BigStart, "cycle"},
        {"FAT chain into the directory", Image::fat(BigStart + 4), 0, "cycle"},
        {"FAT chain ends early", Image::fat(BigStart + 4), cfb::EndOfChain, "larger"},
        {"directory chain cycle", Image::fat(0), 0, "cycle"},
        {"mini FAT cycle", Image::miniFat(2), 0, "cycle"},
        {"mini FAT outside the mini stream", Image::miniFat(1), 60, "outside"},
        {"mini chain shared by two streams", Image::miniFat(2), 4, "cycle"},
        {"root mini stream size beyond the file", Image::entry(0) + cfb::OffEntrySize, 0x7FFFFFFF, "larger"},
        {"stream size beyond the file", Image::entry(2) + cfb::OffEntrySize, 0xFFFFFFFF, "larger"},
        {"small stream beyond its chain", Image::entry(4) + cfb::OffEntrySize, 4000, "larger"},
    };
    for (const Case& c : cases) {
        Image image;
        image.put32(c.offset, c.value);
        const CfbReadResult read = readImage(image.bytes);
        EXPECT_EQ(read.hr, StgDocFileCorrupt) << c.what;
        EXPECT_TRUE(read.message.contains(QLatin1String(c.message))) << c.what << ": " << read.message.toStdString();
    }
}

TEST(CfbCorruptFile, DamagedDirectory)
{
    struct Case { const char* what; qsizetype offset; std::uint32_t value; bool wide; const char* message; };
    // Name lengths are in bytes and count the terminator: "Small" has 12. 66 exceeds the 64-byte
    // field, and 8 ends the name on a letter where a zero is needed. "Leaf" lies in "Sub", entry
    // 3, so a link from 5 to 3 leads back up the tree.
    const Case cases[] = {
        {"child links its own storage", Image::entry(1) + cfb::OffEntryChild, 1, true, "cycle"},
        {"sibling links the root", Image::entry(5) + cfb::OffEntryLeft, 0, true, "cycle"},
        {"sibling links an ancestor", Image::entry(5) + cfb::OffEntryRight, 3, true, "cycle"},
        {"link beyond the directory", Image::entry(2) + cfb::OffEntryLeft, 1000, true, "outside"},
        {"name too long", Image::entry(4) + cfb::OffEntryNameLength, 66, false, "too long"},
        {"name not terminated", Image::entry(4) + cfb::OffEntryNameLength, 8, false, "terminated"},
        {"empty name", Image::entry(4) + cfb::OffEntryNameLength, 0, false, "empty"},
        {"unallocated entry in the tree", Image::entry(5) + cfb::OffEntryType, 0, false, "neither"},
        {"second root in the tree", Image::entry(5) + cfb::OffEntryType, 5, false, "neither"},
        {"first entry not the root", Image::entry(0) + cfb::OffEntryType, 1, false, "root"},
        {"two elements with one name", Image::entry(3), 'B' | ('i' << 16), true, "same name"},
    };
    for (const Case& c : cases) {
        Image image;
        // Narrow values go out low byte first. A type is a single byte in the format, so the
        // second byte lands on the entry's colour and sets it to 0.
        if (c.wide)
            image.put32(c.offset, c.value);
        else
            image.bytes[c.offset] = char(c.value), image.bytes[c.offset + 1] = char(c.value >> 8);
        // The 32-bit value holds two UTF-16 units, B and i; the third letter is written here. Both
        // names have three letters, so the length field stays right. No other case writes at the
        // start of entry 3, so the offset picks this one out.
        if (c.offset == Image::entry(3)) // "Sub" becomes "Big"
            image.put16(Image::entry(3) + 4, 'g');
        const CfbReadResult read = readImage(image.bytes);
        EXPECT_EQ(read.hr, StgDocFileCorrupt) << c.what;
        EXPECT_TRUE(read.message.contains(QLatin1String(c.message))) << c.what << ": " << read.message.toStdString();
    }
}

TEST(CfbCorruptFile, DifatCycle)
{
    // 300 sectors, a header that needs more FAT sectors than it lists, and a
    // DIFAT sector whose next link is itself.
    Image image;
    image.bytes.resize(301 * 512, '\0');
    // 250 is more than the 109 FAT sectors a header can list but fewer than the file's 300
    // sectors, so the count itself is possible and the DIFAT chain is needed.
    image.put32(cfb::OffFatSectorCount, 250);
    image.put32(cfb::OffFirstDifatSector, 20);
    image.put32(cfb::OffDifatSectorCount, 2);
    // The last of the 128 four-byte slots in a DIFAT sector links to the next one.
    image.put32((20 + 1) * 512 + 127 * 4, 20);
    const CfbReadResult read = readImage(image.bytes);
    EXPECT_EQ(read.hr, StgDocFileCorrupt);
    EXPECT_TRUE(read.message.contains(QLatin1String("DIFAT"))) << read.message.toStdString();
}

TEST(CfbCorruptFile, NestingTooDeep)
{
    QString path;
    for (int i = 0; i < MaxStorageNesting; ++i)
        path += u"S/"_qs;
    const QByteArray deep = imageOf({{path + u"leaf"_qs, QByteArray("x")}});
    const CfbReadResult read = readImage(deep);
    EXPECT_EQ(read.hr, StgDocFileCorrupt);
    EXPECT_TRUE(read.message.contains(QLatin1String("nested"))) << read.message.toStdString();
    // Takes one "S/" off. The limit lies between these two depths: MaxStorageNesting storages
    // below the root are refused, one fewer is read.
    path.chop(2);
    EXPECT_EQ(readImage(imageOf({{path + u"leaf"_qs, QByteArray("x")}})).hr, StgOk);
}
