// Island pattern masters: the pattern file (and its older versions), the document's archive and
// storage forms, equality and the texts of the placing mode; damaged files give an error or
// what could be read, never a crash.
#include "PartMasters.h"

#include "core/ModelTestDoubles.h"
#include "parts/island/skLayoutMasterArray.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemArchive.h"
#include "support/ArchiveBytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two desks facing each other across the boundary, one mirrored, and a chair in every cell.
std::unique_ptr<skLayoutMaster> Pattern()
{
    auto m = std::make_unique<skLayoutMaster>();
    m->m_name = QStringLiteral("島A");
    m->m_spanX = 1200;
    m->m_spanY = 1800;
    m->m_gapLeft = 10, m->m_gapTop = 20, m->m_gapRight = 30, m->m_gapBottom = 40;
    m->m_extTop = 600, m->m_extBottom = 5;
    // The first pair runs vertically and the second horizontally, centred on the origin: 1800 by
    // 1200, the same as the two spans.
    m->m_boundary = {-900, 900, -600, 600};
    // Sizes all the parallel part arrays, so it has to come before the loop that writes to them by
    // index.
    m->SetPartCount(2);
    // The two parts differ in position, angle, place and mirroring, so entries that are swapped or
    // lost on the way through a file show up in the comparisons.
    for (size_t i = 0; i < 2; ++i) {
        m->m_partMasters[i] = parttest::MakeDesk();
        m->m_partPositions[i] = skPoint(100.0 * double(i), -450.5);
        m->m_partAngles[i] = 180.0 * double(i);
        m->m_partHeights[i] = 5;
        m->m_partScaleX[i] = 1, m->m_partScaleY[i] = 0.5, m->m_partScaleZ[i] = 2;
        m->m_partPlaces[i] = i ? skLayoutMaster::TopRow : skLayoutMaster::EveryCell;
        m->m_partReversed[i] = int(i);
    }
    // MakeDesk gives both parts the same kind of master; the new name is what sets the second one
    // apart.
    m->m_partMasters[1]->Name1 = QStringLiteral("椅子");
    return m;
}

// Encodes a plain picture in memory, so the tests can compare its bytes and cut files at its exact
// length.
QByteArray Bmp(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class LayoutMasterTest : public ::testing::Test
{
protected:
    // Opening for writing empties an existing file, so a test may use one name for several
    // contents in turn. EXPECT is used because a function that returns a value cannot use ASSERT.
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    modeltest::ModelFixture fixture;
    QTemporaryDir folder;
};

} // namespace

TEST_F(LayoutMasterTest, PatternFileKeepsThePatternAndItsPicture)
{
    const std::unique_ptr<skLayoutMaster> pattern = Pattern();
    const QString picture = Write("preview.bmp", Bmp(40, 30));
    const QString path = folder.filePath("island.QFL");
    ASSERT_EQ(pattern->SaveFile(path, picture), 0);
    EXPECT_TRUE(Read(path).startsWith(Read(picture))) << "the picture's bytes come first, unchanged";

    skLayoutMaster read;
    ASSERT_EQ(skLayoutMaster::LoadFile(read, path, false), 0);
    // The comparison covers the parts as well, whereas the name-only load below must leave the
    // part count at zero.
    EXPECT_TRUE(read.IsEqual(*pattern));
    EXPECT_EQ(read.m_partMasters[1]->Name1, QStringLiteral("椅子"));
    EXPECT_EQ(read.GetPreviewImage().size(), QSize(40, 30));

    // Name only: the name and the preview, no parts.
    skLayoutMaster named;
    ASSERT_EQ(skLayoutMaster::LoadFile(named, path, true), 0);
    EXPECT_EQ(named.GetName(), QStringLiteral("島A"));
    EXPECT_EQ(named.GetPartCount(), 0);
    EXPECT_FALSE(named.GetPreviewImage().isNull());

    // Without a readable picture the file starts with a bare header.
    ASSERT_EQ(pattern->SaveFile(path, folder.filePath("missing.bmp")), 0);
    const QByteArray bare = Read(path).left(14);
    // These 14 bytes are a BMP file header whose size field, 0x0e in little-endian order, counts
    // the header alone, so a reader finds no picture and goes straight on to the pattern.
    EXPECT_EQ(bare, QByteArray("BM\x0e\0\0\0\0\0\0\0\0\0\0\0", 14));
    // The same object is loaded a second time: its parts must be replaced and not added to, and
    // the preview from the first load must be gone.
    ASSERT_EQ(skLayoutMaster::LoadFile(read, path, false), 0);
    EXPECT_TRUE(read.IsEqual(*pattern));
    EXPECT_TRUE(read.GetPreviewImage().isNull());
    QString preview;
    // A path that cannot be opened is reported as -1 and does not throw.
    EXPECT_EQ(pattern->SaveFile(folder.filePath("no/such/folder/x.QFL"), picture), -1);
    // Succeeds although this pattern has no preview. The path of the file comes back in the
    // argument, and the caller has to delete it.
    ASSERT_EQ(read.WritePreviewBmp(preview), 0);
    QFile::remove(preview);
}

TEST_F(LayoutMasterTest, VersionOneFilesPlaceThePartsFromTheFirstAndReadTheirFlags)
{
    // Version 1: spans, name, count, parts without pick points (masters absent here), positions
    // relative to the first part and one word of flags.
    const QByteArray body = StoreToBytes([](CArchive& ar) {
        // The write order is the file format: version, both spans, name, part count and then the
        // parts. Moving one value would shift all that are read after it.
        ar << std::int32_t(1) << 1000.0 << 600.0 << QStringLiteral("旧") << std::int32_t(2);
        // The flags word holds both place and mirroring: 3 is read as the left column and
        // mirrored, 0 as every cell and not mirrored.
        const struct { double x, y; std::int32_t flags; } parts[] = {{500, 500, 0}, {800, 100, 3}};
        for (const auto& p : parts) {
            // A null object stands where the master would be, and the part still has to be read
            // and counted.
            ar.WriteObject(nullptr);
            ar << p.x << p.y << 90.0 << 0.0 << 1.0 << 1.0 << 1.0 << p.flags;
        }
    });
    const QString path = Write("old.QFL", QByteArray("BM\x0e\0\0\0\0\0\0\0\0\0\0\0", 14) + body);
    skLayoutMaster read;
    ASSERT_EQ(skLayoutMaster::LoadFile(read, path, false), 0);
    EXPECT_EQ(read.GetName(), QStringLiteral("旧"));
    ASSERT_EQ(read.GetPartCount(), 2);
    EXPECT_EQ(read.m_partPositions[0].x, 0);
    // The first part at (500, 500) becomes the origin, so the second one at (800, 100) moves to
    // (300, -400).
    EXPECT_EQ(read.m_partPositions[1].x, 300);
    EXPECT_EQ(read.m_partPositions[1].y, -400);
    EXPECT_EQ(read.m_partPlaces, (std::vector<std::int32_t>{0, skLayoutMaster::LeftColumn}));
    EXPECT_EQ(read.m_partReversed, (std::vector<std::int32_t>{0, 1}));
    // Version 1 stores no boundary, so it is made from the spans around the origin: half of 600 up
    // and down, half of 1000 to each side.
    EXPECT_EQ(read.m_boundary, (std::array<double, 4>{-300, 300, -500, 500}));
}

TEST_F(LayoutMasterTest, DamagedFilesAreRefusedOrGiveWhatCouldBeRead)
{
    const std::unique_ptr<skLayoutMaster> pattern = Pattern();
    const QString good = folder.filePath("good.QFL");
    const QString picture = Write("p.bmp", Bmp(8, 8));
    ASSERT_EQ(pattern->SaveFile(good, picture), 0);
    const QByteArray bytes = Read(good);
    const qsizetype pictureSize = Read(picture).size();
    // A bad picture header refuses the whole file, but a file cut after an intact picture still
    // loads with result 0. The oversized case overwrites the four size bytes after the BM mark
    // with 0x7fffffff, far more than the file holds.
    const struct
    {
        const char* name;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"empty", QByteArray(), -1},
        {"not a picture", QByteArray("XX") + bytes.mid(2), -1},
        {"picture longer than the file", bytes.left(2) + QByteArray("\xff\xff\xff\x7f", 4) + bytes.mid(6), -1},
        {"cut in the parts", bytes.left(bytes.size() - 40), 0},
        {"cut after the picture", bytes.left(pictureSize + 6), 0},
    };
    for (const auto& c : cases) {
        skLayoutMaster read;
        EXPECT_EQ(skLayoutMaster::LoadFile(read, Write("bad.QFL", c.bytes), false), c.result) << c.name;
        // A cut file may yield fewer parts than the two that were saved, never more.
        EXPECT_LE(read.GetPartCount(), 2) << c.name;
        // The arrays must stay as long as the part count even after a partial read, because code
        // that uses the pattern indexes them by part.
        EXPECT_EQ(read.m_partAngles.size(), size_t(read.GetPartCount())) << c.name;
    }
    skLayoutMaster none;
    EXPECT_EQ(skLayoutMaster::LoadFile(none, folder.filePath("absent.QFL"), false), -1);
}

TEST_F(LayoutMasterTest, DocumentFormsKeepThePatternAndArraysFindEqualOnes)
{
    skLayoutMasterArray masters;
    masters.Add(Pattern().release());
    masters.Add(Pattern().release());
    // Without the new name both patterns would be equal, and Find could not tell index 0 from
    // index 1.
    masters.GetAt(1)->m_name = QStringLiteral("島B");

    const QByteArray bytes = stored([&](CArchive& ar) { masters.Serialize(ar); });
    skLayoutMasterArray fromArchive;
    ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { fromArchive.Serialize(ar); }));
    ASSERT_EQ(fromArchive.GetSize(), 2);
    EXPECT_TRUE(fromArchive.GetAt(0)->IsEqual(*masters.GetAt(0)));
    EXPECT_TRUE(fromArchive.GetAt(1)->IsEqual(*masters.GetAt(1)));
    // A truncated archive is an error, not a crash.
    skLayoutMasterArray cut;
    // Half of the bytes end inside the data, and the exception has to come out of Serialize to the
    // caller.
    EXPECT_THROW(unarchived(bytes.left(bytes.size() / 2), [&](CArchive& ar) { cut.Serialize(ar); }), CArchiveException);

    modeltest::Image image;
    EXPECT_EQ(masters.LoadSaveOle(image.cs, true), 1);
    // Reopening makes the load below read what was really written to the storage.
    image.Reopen();
    skLayoutMasterArray fromStorage;
    // The array is not empty before loading, so the size of 2 shows that loading replaces its
    // contents; appending would give 3.
    fromStorage.Add(new skLayoutMaster);
    EXPECT_EQ(fromStorage.LoadSaveOle(image.cs, false), 1);
    ASSERT_EQ(fromStorage.GetSize(), 2);
    EXPECT_TRUE(fromStorage.GetAt(1)->IsEqual(*masters.GetAt(1)));

    // Find compares contents, not addresses: the pattern read from storage is another object but
    // matches the one at index 1.
    EXPECT_EQ(masters.Find(*fromStorage.GetAt(1)), 1);
    const std::unique_ptr<skLayoutMaster> other = Pattern();
    // One changed mirror flag is enough to make the pattern unknown; setting it back below makes
    // it match index 0 again.
    other->m_partReversed[0] = 1;
    EXPECT_EQ(masters.Find(*other), -1);
    other->m_partReversed[0] = 0;
    other->m_autoThumbnail = 0; // not compared
    EXPECT_EQ(masters.Find(*other), 0);
}

TEST_F(LayoutMasterTest, PlacingTextsOfThePartsAndTheCell)
{
    const std::unique_ptr<skLayoutMaster> pattern = Pattern();
    EXPECT_EQ(pattern->GetPartName(1), QStringLiteral("椅子"));
    EXPECT_EQ(pattern->GetPartMaker(0), QStringLiteral("Korvath"));
    // Only the start is compared, since the text may go on after the amount.
    EXPECT_TRUE(pattern->GetPartPriceText(0).startsWith(QStringLiteral("12000")));
    // Index 2 is one past the last part and gives an empty text, not an error.
    EXPECT_EQ(pattern->GetPartName(2), QString());
    EXPECT_EQ(pattern->GetWidthText(), QStringLiteral("1200.0mm"));
    // A price of 0 counts as no price, so the text is empty and no zero is shown.
    pattern->m_partMasters[0]->Price = QStringLiteral("0");
    EXPECT_EQ(pattern->GetPartPriceText(0), QString());
}
