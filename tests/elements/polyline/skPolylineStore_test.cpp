// The polyline's stored forms: the archive with its schema-dependent place of
// the line ends and the save-format selector, and the storage "Polyline" with
// its two streams, byte for byte; loading a width of 1 gives 0; damaged
// streams are refused.
#include "elements/LineFixture.h"

#include "elements/polyline/skPolyline.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/SchemaOverride.h"

#include <gtest/gtest.h>

namespace {

using modeltest::Image;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// 1 byte style 3, width 2, colour 0x00332211, two points (1, 2) and (3, 4).
std::unique_ptr<skPolyline> sample()
{
    // The two ends get different styles and sizes, so exchanged or misplaced fields show up in the
    // bytes and after loading.
    auto line = std::make_unique<skPolyline>(5, 3, 2, 0x00332211u, std::vector<skPoint>{{1, 2}, {3, 4}});
    line->m_lineStartStyle = 6;
    line->m_lineStartSize = 1.5f;
    line->m_lineEndStyle = 2;
    line->m_lineEndSize = 0.5f;
    return line;
}

// The archive form has a 2-byte count, then x and y of each point as little-endian doubles: 1, 2,
// 3, 4.
const QByteArray kPoints = hex("0200" "000000000000f03f" "0000000000000040" "0000000000000840" "0000000000001040");
// Each end is a style byte and a 4-byte float: 6 with 1.5, then 2 with 0.5.
const QByteArray kEnds = hex("06" "0000c03f" "02" "0000003f");
// Style and width take one byte each. The colour is a little-endian 32-bit value, so 0x00332211 is
// stored as 11 22 33 00.
const QByteArray kPen = hex("03" "02" "11223300");

} // namespace

class PolylineStoreTest : public ::testing::Test, protected elementtest::LineFixture
{
};

TEST_F(PolylineStoreTest, ArchiveLaysTheLineEndsOutByTheSchemaItRecords)
{
    const auto line = sample();
    // Width 1 goes into the stream unchanged, as the pen bytes below show; it turns into 0 during
    // loading.
    line->m_lineWidth = 1;
    struct Case
    {
        std::uint32_t schema;
        QByteArray tail; // after the base fields
        bool ends;
    };
    // 24 keeps the ends before the points, 25 after them, older schemas have none;
    // the save-format selector does not change the layout.
    const QByteArray pen = hex("03" "01" "11223300");
    for (const Case& c : {Case{25, pen + kPoints + kEnds, true}, Case{24, pen + kEnds + kPoints, true},
                          Case{18, pen + kPoints, false}}) {
        for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion28, SaveFormatVersion18}) {
            document.selector = selector;
            // The override lasts until the end of the iteration, so storing and loading both run
            // under the chosen schema.
            platform::classlib::SchemaOverride old({RUNTIME_CLASS(skPolyline)}, VERSIONABLE_SCHEMA | c.schema);
            // WriteObject puts the class and its schema in front of the data, which lets the
            // reader pick the matching layout.
            const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(line.get()); });
            // The comparison covers the end of the stream, because the class header and the base
            // fields come first.
            EXPECT_TRUE(bytes.endsWith(c.tail)) << "schema " << c.schema << " " << bytes.toHex().toStdString();
            skPolyline* loaded = nullptr;
            EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; })) << "schema " << c.schema;
            ASSERT_NE(loaded, nullptr);
            // The archive creates the object, and the test owns it from here on.
            std::unique_ptr<skPolyline> owned(loaded);
            EXPECT_EQ(loaded->GetLineWidth(), 0) << "a stored 1 reads as 0";
            EXPECT_EQ(loaded->Points().size(), 2u);
            EXPECT_EQ(loaded->GetPoint(1).y, 4.0);
            // With schema 18 nothing is read for the ends, so they stay at the 0 of a new object.
            EXPECT_EQ(loaded->m_lineStartStyle, c.ends ? 6 : 0) << "schema " << c.schema;
            EXPECT_EQ(loaded->m_lineEndSize, c.ends ? 0.5f : 0.0f);
        }
    }
    document.selector = SaveFormatCurrent;
    application.document = nullptr;
    EXPECT_TRUE(stored([&](CArchive& ar) { line->Serialize(ar); }).isEmpty()) << "no document, nothing written";
}

TEST_F(PolylineStoreTest, ArchiveEndingInsideThePointsRaisesTheEndOfFileError)
{
    const auto line = sample();
    QByteArray bytes = stored([&](CArchive& ar) { line->Serialize(ar); });
    // Removing the 10 bytes of the ends and 8 more takes the last double away: the count still
    // promises two points, but the y of the second is gone.
    bytes.chop(kEnds.size() + 8);
    skPolyline loaded;
    EXPECT_THROW(unarchived(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException);
}

TEST_F(PolylineStoreTest, StorageHoldsTheBasePenPointsAndLineEndStreams)
{
    const auto line = sample();
    Image image;
    // The flag true means save, and the number 3 becomes part of the element names; -1 below
    // leaves the names without a number.
    ASSERT_TRUE(line->LoadSaveOle(image.cs, true, 3));
    ASSERT_TRUE(image.cs.OpenStorage(u"Polyline.3"));
    EXPECT_EQ(image.Elements(), QStringList({"Part.3._1", "Polyline.3", "Primitive.3/"}));
    // The count takes 4 bytes here against 2 in the archive, hence the first two bytes of kPoints
    // are dropped and a new count is put in.
    EXPECT_EQ(image.Stream("Polyline.3"), kPen + hex("02000000") + kPoints.mid(2));
    EXPECT_EQ(image.Stream("Part.3._1"), kEnds);
    image.cs.LeaveStorage();

    line->m_lineWidth = 1;
    Image unnumbered;
    line->LoadSaveOle(unnumbered.cs, true, -1);
    unnumbered.Reopen();
    skPolyline loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(unnumbered.cs, false, -1));
    EXPECT_EQ(loaded.m_layer, 5);
    EXPECT_EQ(loaded.GetLineStyle(), 3);
    EXPECT_EQ(loaded.GetLineWidth(), 0);
    EXPECT_EQ(loaded.GetLineColor(), 0x00332211u);
    EXPECT_EQ(loaded.Points().size(), 2u);
    EXPECT_EQ(loaded.m_lineStartStyle, 6);
    EXPECT_EQ(loaded.m_lineStartSize, 1.5f);
    EXPECT_EQ(loaded.m_lineEndStyle, 2);
}

TEST_F(PolylineStoreTest, StorageWithoutLineEndsOrStreamsKeepsTheFieldsAndOneWithAWildCountIsRefused)
{
    Image image;
    ASSERT_TRUE(image.cs.CreateStorage(u"Polyline"));
    {
        // The inner block closes the stream before the storage is left.
        const auto stream = skData::OpenStream(image.cs, u"Polyline", true);
        // The bytes 40000000 announce 64 points, or 1024 bytes of coordinates, while 32 bytes
        // follow.
        stream->WriteBytes(kPen + hex("40000000") + kPoints.mid(2)); // 64 points announced, 2 stored
    }
    image.cs.LeaveStorage();
    skPolyline damaged(0, 1, 0, 0, std::vector<skPoint>{{9, 9}});
    EXPECT_FALSE(damaged.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(damaged.Points().size(), 1u) << "nothing of the damaged stream is taken";

    Image empty;
    // This storage exists but holds no stream. Loading succeeds, and width, end style and points
    // keep the values set before.
    ASSERT_TRUE(empty.cs.CreateStorage(u"Polyline"));
    empty.cs.LeaveStorage();
    skPolyline kept(0, 1, 4, 0xFF, std::vector<skPoint>{{9, 9}});
    kept.m_lineEndStyle = 5;
    EXPECT_TRUE(kept.LoadSaveOle(empty.cs, false, -1));
    EXPECT_EQ(kept.GetLineWidth(), 4);
    EXPECT_EQ(kept.m_lineEndStyle, 5);
    EXPECT_EQ(kept.Points().size(), 1u);

    skPolyline absent;
    Image none;
    EXPECT_TRUE(absent.LoadSaveOle(none.cs, false, 7)) << "a missing storage is no error";
}
