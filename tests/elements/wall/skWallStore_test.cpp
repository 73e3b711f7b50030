// The wall's stored forms: the storage "Wall" with its four streams byte for
// byte (all four room offsets survive, older files keep two), missing and
// short streams; the archive by schema, and every save format read back as
// written; the attribute record's two layouts.
#include "WallFixture.h"

#include "platform/classlib/SchemaOverride.h"

#include <gtest/gtest.h>

namespace {

using elementtest::doubles;
using modeltest::Image;

// The values as they lie in memory, four bytes each, for comparison with stored bytes.
QByteArray int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (std::int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Twelve bytes per band, a double and an int32 one after the other. Copying the structures whole
// could add padding that the files do not have.
QByteArray bandBytes(const skWallBands& bands)
{
    QByteArray out;
    for (const skWallBand& b : bands)
        out += doubles({b.height}) + int32s({b.color});
    return out;
}

class WallStoreTest : public walltest::WallTest
{
protected:
    // Nearly every field has a value of its own, so that two fields written in the wrong order
    // show. The owner's ID has bits in both halves, which reveals their order in the stream.
    std::unique_ptr<skWall> sample()
    {
        auto w = wall({{0, 0}, {3000, 0}}, 60, 40);
        w->m_colorLeft = 5;
        w->m_colorRight = 6;
        w->m_ownerPID = 0x0000000200000007ull;
        w->m_roomOffsets = {1.5, 2.5, 3.5, 4.5};
        for (int b = 0; b < kWallBandCount; ++b)
            w->m_bands[std::size_t(b)] = {100.0 + b, 10 + b};
        return w;
    }
};

TEST_F(WallStoreTest, StorageWritesFourStreamsAndReadsThemBack)
{
    const auto w = sample();
    Image image;
    // The last argument numbers the streams: with 3 the main stream is "Wall.3" and the others add
    // ".1" to ".3". With -1 there is no number, and "Wall.3" is then the fourth stream.
    ASSERT_TRUE(w->LoadSaveOle(image.cs, true, 3));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Wall")));
    EXPECT_EQ(image.Elements(), (QStringList{"Polyline.3/", "Wall.3", "Wall.3.1", "Wall.3.2", "Wall.3.3"}));
    EXPECT_EQ(image.Stream("Wall.3"), int32s({1}) + doubles({0, 2400, 60, 40}) + int32s({5, 6}));
    EXPECT_EQ(image.Stream("Wall.3.1"), int32s({0x102030}));
    // The owner's ID is written low half first, 7 and then 2. After the bands come the first and
    // last room offsets; the two middle ones exist only in the next stream.
    EXPECT_EQ(image.Stream("Wall.3.2"),
              int32s({7, 2}) + bandBytes(w->m_bands) + doubles({1.5, 4.5}));
    EXPECT_EQ(image.Stream("Wall.3.3"), doubles({1.5, 2.5, 3.5, 4.5}));
    // Leaves "Wall" again, because LoadSaveOle opens that storage itself from the level above.
    image.cs.LeaveStorage();

    skWall loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 3));
    EXPECT_EQ(loaded.Points(), w->Points());
    EXPECT_EQ(loaded.m_edgeColor, 0x102030u);
    EXPECT_EQ(loaded.m_ownerPID, w->m_ownerPID);
    EXPECT_EQ(loaded.m_bands, w->m_bands);
    EXPECT_EQ(loaded.m_roomOffsets, w->m_roomOffsets) << "a room wall moved by the user stays where it was";
    EXPECT_EQ(loaded.m_thickLeft, 60);
    EXPECT_EQ(loaded.m_colorRight, 6);
}

TEST_F(WallStoreTest, OlderFilesWithoutTheNewerStreamsKeepWhatTheyHad)
{
    const auto w = sample();
    Image image;
    w->LoadSaveOle(image.cs, true, -1);
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Wall")));
    // Without ".3" (an older writer) two offsets come from ".2"; without ".1" and ".2"
    // the edge colour is the line colour and there is no owner.
    image.cs.m_current->DestroyElement(QStringLiteral("Wall.3"));
    image.cs.LeaveStorage();
    skWall older;
    ASSERT_TRUE(older.LoadSaveOle(image.cs, false, -1));
    // The pair in ".2" fills the first and last offsets, and the middle ones fall back to 0.
    EXPECT_EQ(older.m_roomOffsets, (std::array<double, 4>{1.5, 0, 0, 4.5}));

    // The same image is thinned out further; ".3" is already gone from it.
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Wall")));
    image.cs.m_current->DestroyElement(QStringLiteral("Wall.1"));
    image.cs.m_current->DestroyElement(QStringLiteral("Wall.2"));
    image.cs.LeaveStorage();
    skWall oldest;
    // A value set beforehand shows that loading clears the owner instead of leaving what the
    // object held.
    oldest.m_ownerPID = 99;
    ASSERT_TRUE(oldest.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(oldest.m_edgeColor, 0x808080u);
    EXPECT_EQ(oldest.m_ownerPID, 0u);
}

TEST_F(WallStoreTest, ShortStreamsRefuseTheWall)
{
    // A missing newer stream is accepted, as above, but one that is present and ends early fails
    // the load. One byte less is enough, in whichever of the four it is missing.
    for (const QString stream : {"Wall", "Wall.1", "Wall.2", "Wall.3"}) {
        const auto w = sample();
        Image image;
        w->LoadSaveOle(image.cs, true, -1);
        image.Reopen();
        ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Wall")));
        const QByteArray whole = image.Stream(stream);
        const auto s = skData::OpenStream(image.cs, stream, true);
        s->SetSize(std::uint64_t(whole.size() - 1));
        image.cs.LeaveStorage();
        skWall loaded;
        EXPECT_FALSE(loaded.LoadSaveOle(image.cs, false, -1)) << stream.toStdString();
    }
}

// The drawing-object and polyline parts as a reader of an old schema takes
// them (no line ends before schema 24, no ID up to 19, no lock flags before 22).
QByteArray readerPrefix(const skWall& w, std::uint32_t schema)
{
    // The fields must stand in the order in which the reader takes them, since the archive carries
    // no names or offsets.
    return stored([&](CArchive& ar) {
        ar << w.m_layer << w.m_group << w.m_bounds.x1 << w.m_bounds.y1 << w.m_bounds.x2 << w.m_bounds.y2;
        ar << std::int32_t(0);
        if (schema > 19)
            ar << std::uint64_t(0);
        ar << w.m_lineStyle << w.m_lineWidth << w.m_lineColor;
        ar.WriteCount(w.m_points.size());
        for (const skPoint& p : w.m_points)
            ar << p.x << p.y;
    });
}

// The wall's own fields by schema, in the oldest format (whose files carry
// schema 18): what the writer puts after the polyline part is exactly what a
// reader of that schema takes.
TEST_F(WallStoreTest, ArchiveFieldsFollowTheSchema)
{
    const auto w = sample();
    const QByteArray head = int32s({1}) + doubles({0, 2400, 60, 40}) + int32s({5, 6});
    const QByteArray edge = int32s({0x102030});
    struct Case
    {
        std::uint32_t schema;
        QByteArray fields;
        std::uint32_t edgeColor;
    };
    // Set before writing, because the save format, and not just the schema of the class, decides
    // what the writer puts out.
    document.selector = SaveFormatVersion18;
    // Schema 16 has no edge colour, so the reader falls back to the line colour 0x808080. The two
    // later ones store it after the head.
    for (const Case& c : {Case{16, head, 0x808080}, Case{18, head + edge, 0x102030}, Case{21, head + edge, 0x102030}}) {
        platform::classlib::SchemaOverride old({RUNTIME_CLASS(skWall)}, VERSIONABLE_SCHEMA | c.schema);
        // The base parts too are written as the reader of the schema takes them.
        const QByteArray written = stored([&](CArchive& ar) { w->Serialize(ar); });
        const QByteArray prefix = readerPrefix(*w, c.schema);
        // The first four bytes are left out of the comparison. Hex text makes a difference
        // readable in the failure message.
        EXPECT_EQ(written.left(prefix.size()).mid(4).toHex(), prefix.mid(4).toHex()) << c.schema;
        const QByteArray fields = written.mid(prefix.size());
        EXPECT_EQ(fields.toHex(), c.fields.toHex()) << c.schema;
        skWall loaded;
        // The reader gets the prefix built here and not the written one, so that reading is
        // checked against the expected layout.
        EXPECT_TRUE(unarchived(readerPrefix(*w, c.schema) + fields, [&](CArchive& ar) {
            // The wall is serialized directly, without the class record that ReadObject would take
            // the schema from, so it has to be set before the call.
            ar.SetObjectSchema(c.schema);
            loaded.Serialize(ar);
        })) << c.schema;
        EXPECT_EQ(loaded.m_edgeColor, c.edgeColor) << c.schema;
        EXPECT_EQ(loaded.m_colorRight, 6);
        // These schemas store no bands, so the loaded wall keeps the default ones.
        EXPECT_EQ(loaded.m_bands, skWallBands{}) << c.schema;
    }
}

TEST_F(WallStoreTest, CurrentArchiveKeepsBandsAndTwoRoomOffsets)
{
    const auto w = sample();
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(w.get()); });
    // WriteObject puts a class record and the base parts in front, so only the end of the bytes is
    // compared.
    EXPECT_TRUE(bytes.endsWith(int32s({0x102030}) + bandBytes(w->m_bands) + doubles({1.5, 4.5})));
    skWall* loaded = nullptr;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; }));
    ASSERT_NE(loaded, nullptr);
    // Reading through the pointer creates the wall, and the caller has to delete it.
    std::unique_ptr<skWall> owned(loaded);
    EXPECT_EQ(loaded->Points(), w->Points());
    EXPECT_EQ(loaded->m_bands, w->m_bands);
    // The archive has no counterpart to the fourth stream of the storage, so the two middle
    // offsets are lost on this way.
    EXPECT_EQ(loaded->m_roomOffsets, (std::array<double, 4>{1.5, 0, 0, 4.5}));
}

TEST_F(WallStoreTest, AttributeRecordLayouts)
{
    skWallAttr attr;
    attr.m_heightMethod = 1;
    attr.m_bottom = 10;
    attr.m_top = 20;
    attr.m_thickLeft = 30;
    attr.m_thickRight = 40;
    attr.m_length = 50;
    attr.m_colorLeft = 1;
    attr.m_colorRight = 2;
    attr.m_lineColor = 3;
    attr.m_edgeColor = 4;
    attr.m_extra = 7;
    attr.m_bands[6] = {90, 9};
    const QByteArray bands = bandBytes(attr.m_bands);

    // In the archive the length, 50, stands between the heights and the thicknesses; in the
    // storage form below it comes last, after the bands. A reader of one layout would misplace the
    // thicknesses of the other.
    EXPECT_EQ(stored([&](CArchive& ar) { attr.Serialize(ar); }),
              int32s({1}) + doubles({10, 20, 50, 30, 40}) + int32s({1, 2, 3, 4, 7}) + bands);

    Image image;
    attr.LoadSaveOle(image.cs, true, 2);
    image.Reopen();
    EXPECT_EQ(elementtest::streamBytes(image, "WallAttr.2", "WallAttr.2"),
              int32s({1}) + doubles({10, 20, 30, 40}) + int32s({1, 2, 3, 4, 7}) + bands + doubles({50}));
    skWallAttr loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
    EXPECT_EQ(loaded.m_bands, attr.m_bands);
    EXPECT_EQ(loaded.m_length, 50);
    EXPECT_EQ(loaded.m_extra, 7);

    skWallAttr fromArchive;
    EXPECT_TRUE(unarchived(stored([&](CArchive& ar) { attr.Serialize(ar); }),
                           [&](CArchive& ar) { fromArchive.Serialize(ar); }));
    // Length and right thickness sit on either side of the place where the two layouts part.
    EXPECT_EQ(fromArchive.m_length, 50);
    EXPECT_EQ(fromArchive.m_thickRight, 40);
}

} // namespace
