// The door's stored forms: the 108-byte storage stream, the archive forms of every schema (the
// oldest one naming a catalogue entry, written and read on the same condition), and binding
// loaded doors to the document's masters with a placeholder for bad indexes.
#include "PlacedDoorFixture.h"

#include "elements/door/DoorMasterBinding.h"
#include "platform/classlib/SchemaOverride.h"

using namespace doortest;
using elementtest::doubles;

namespace {

// Packs the values as raw 32-bit integers in the machine's byte order, with no count or padding,
// so an expected record can be built by joining pieces: int32s({3, 0}) gives 8 bytes.
QByteArray int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (std::int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Adds a two-entry catalogue to the placed door fixture. The tests store the door from sample() or
// door() and compare the raw bytes, then load them into a fresh door with readBack().
class DoorStoreTest : public PlacedDoorTest
{
protected:
    DoorStoreTest()
    {
        // The catalogue: entry 0 a sliding door, entry 1 the plain door, held turned round.
        auto* sliding = new skDoorMaster(QStringLiteral("引戸"));
        sliding->M3dFolder = QStringLiteral("fit");
        sliding->M3dFile = {QStringLiteral("Slide.M3D"), QStringLiteral("Slide.M3D")};
        sliding->Depth = 80;
        application.catalogue.Add(sliding);
        auto* plain = new skDoorMaster(QStringLiteral("片開き"));
        plain->M3dFolder = QStringLiteral("fit");
        plain->M3dFile = {QStringLiteral("Door.M3D"), QStringLiteral("Door.M3D")};
        // With this flag a door using the entry is written turned by half a turn and with its
        // reverse flipped; the oldest archive form undoes both on reading.
        plain->M3dConvertReversed = 1;
        // The fraction makes rounding visible: the oldest form writes this entry's depth as 121.
        plain->Depth = 120.4;
        plain->BaseHeight = 15;
        application.catalogue.Add(plain);
    }

    // Sets fields away from their constructed values so that a lost or swapped one shows up. The
    // sizes 799.2, 100.1 and 1999.5 also tell the forms apart: the storage stream keeps them, the
    // archive rounds them up.
    std::unique_ptr<skDoor> sample()
    {
        auto d = door({1234.5, -678.25}, 90, 799.2, 1);
        // Lies beyond the two catalogue entries. The stream and the newer archive forms store the
        // number as it is; only the oldest form has to look the entry up.
        d->m_catalogueIndex = 3;
        d->m_bottom = 10.5;
        d->m_depth = 100.1;
        d->m_height = 1999.5;
        d->m_reservedA = 1.5;
        d->m_reservedB = -2.5;
        d->m_inWall = 1;
        d->m_thickLeft = 70;
        d->m_thickRight = 30;
        d->m_cbsNumber = 9;
        return d;
    }

    // Returns the door the archive produced, owned by the caller, or null if none was read, so
    // callers check it first. An exception thrown while reading passes through to the caller,
    // which the refusal test relies on.
    static std::unique_ptr<skDoor> readBack(const QByteArray& bytes)
    {
        std::unique_ptr<skDoor> read;
        EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) {
            read.reset(static_cast<skDoor*>(ar.ReadObject(RUNTIME_CLASS(skDoor))));
        }));
        return read;
    }
};

TEST_F(DoorStoreTest, StreamHoldsTheFieldsIn108Bytes)
{
    auto d = sample();
    modeltest::Image image;
    ASSERT_TRUE(d->LoadSaveOle(image.cs, true, 2));
    // Five integers and eleven doubles, 5 * 4 + 11 * 8 = 108 bytes, without gaps between fields of
    // different size.
    const QByteArray expected = int32s({3, 0}) + doubles({1234.5, -678.25, 10.5, 90, 1.5, -2.5}) + int32s({1})
                                + doubles({799.2, 100.1, 1999.5}) + int32s({1}) + doubles({70, 30}) + int32s({9});
    ASSERT_EQ(expected.size(), 108);
    // The last argument of LoadSaveOle becomes the suffix of the stream name, here 2 for "Door.2"
    // inside the storage "Door".
    EXPECT_EQ(elementtest::streamBytes(image, "Door", "Door.2"), expected);

    image.Reopen();
    skDoor read;
    ASSERT_TRUE(read.LoadSaveOle(image.cs, false, 2));
    EXPECT_EQ(read.m_position.x, 1234.5);
    EXPECT_EQ(read.m_width, 799.2);
    EXPECT_EQ(read.m_thickLeft, 70);
    EXPECT_EQ(read.m_cbsNumber, 9);
    // Only the master's index is stored. The pointer stays null after loading until the door is
    // bound to the document's masters.
    EXPECT_EQ(read.m_master, nullptr);
    EXPECT_EQ(read.m_id.GetValue(), d->m_id.GetValue());
}

TEST_F(DoorStoreTest, MissingOrCutStreamKeepsTheConstructedDoor)
{
    modeltest::Image empty;
    skDoor none;
    // A missing storage counts as success and leaves the constructed values, unlike a stream that
    // is too short, which fails.
    EXPECT_TRUE(none.LoadSaveOle(empty.cs, false, 0));
    EXPECT_EQ(none.m_masterIndex, -1);

    modeltest::Image image;
    ASSERT_TRUE(image.cs.CreateStorage(u"Door"));
    ASSERT_TRUE(image.cs.CreateStream(u"Door.0"));
    // These 12 bytes hold both leading indexes and half of the first coordinate. The load must
    // fail without keeping even the complete index 5, so m_catalogueIndex stays -1.
    image.cs.m_stream->WriteBytes(int32s({5, 6, 7}));
    image.cs.LeaveStorage();
    image.Reopen();
    skDoor cut;
    EXPECT_FALSE(cut.LoadSaveOle(image.cs, false, 0));
    EXPECT_EQ(cut.m_catalogueIndex, -1);
    EXPECT_EQ(cut.m_thickLeft, 50);
}

TEST_F(DoorStoreTest, CurrentArchiveRoundsSizesUpAndDropsTheWallState)
{
    auto d = sample();
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(d.get()); });
    // Only the end is compared, because WriteObject puts the class data in front. Position and
    // bottom height keep their fractions, while the sizes become 800, 101 and 2000.
    const QByteArray tail = int32s({3, 0}) + doubles({1.5, -2.5}) + int32s({0})
                            + doubles({1234.5, -678.25, 10.5, 90}) + int32s({1}) + doubles({800, 101, 2000});
    EXPECT_TRUE(bytes.endsWith(tail));
    auto read = readBack(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_catalogueIndex, 3);
    EXPECT_EQ(read->m_masterIndex, 0);
    EXPECT_EQ(read->m_reservedB, -2.5);
    EXPECT_EQ(read->m_width, 800);
    // The wall state does not survive this form: thickness 70, m_inWall 1 and m_cbsNumber 9 come
    // back as 50, 0 and 0.
    EXPECT_EQ(read->m_thickLeft, 50);
    EXPECT_EQ(read->m_inWall, 0);
    EXPECT_EQ(read->m_cbsNumber, 0);
    // Calling Serialize directly leaves out the class header that WriteObject adds, so the bytes
    // handed over are the door's own record.
    elementtest::expectEveryCutRefused<skDoor>(
        stored([&](CArchive& ar) { d->Serialize(ar); }));
}

TEST_F(DoorStoreTest, ArchiveFormFollowsTheSchemaOnBothSides)
{
    auto d = sample();
    struct Case
    {
        std::uint32_t schema;
        QByteArray head;
    };
    // Schema 16 has no catalogue index; 17 and later have it.
    for (const Case& c : {Case{16, int32s({0}) + doubles({1.5, -2.5}) + int32s({0})},
                          Case{17, int32s({3, 0}) + doubles({1.5, -2.5}) + int32s({0})}}) {
        // Lives for one pass of the loop, so the write and the readBack below both run under the
        // same schema.
        platform::classlib::SchemaOverride schema({RUNTIME_CLASS(skDoor)}, VERSIONABLE_SCHEMA | c.schema);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(d.get()); });
        EXPECT_TRUE(bytes.endsWith(c.head + doubles({1234.5, -678.25, 10.5, 90}) + int32s({1})
                                   + doubles({800, 101, 2000})))
            << c.schema;
        auto read = readBack(bytes);
        ASSERT_NE(read, nullptr);
        // Under schema 16 the index 3 never reaches the archive, so the loaded door keeps the
        // constructed -1.
        EXPECT_EQ(read->m_catalogueIndex, c.schema == 16 ? -1 : 3);
        EXPECT_EQ(read->m_height, 2000);
    }
}

TEST_F(DoorStoreTest, OldestFormNamesACatalogueEntryAndReadsBack)
{
    // The door's master is the pair DoorL/DoorR, which the catalogue lists as Door.M3D.
    auto d = door({100, 200}, 90, 799.2, 1);
    document.selector = SaveFormatVersion18;
    QByteArray bytes;
    {
        // Ends with this block, so the readBack further down runs with the override gone.
        platform::classlib::SchemaOverride schema({RUNTIME_CLASS(skDoor)},
                                                  VERSIONABLE_SCHEMA | DoorOldFormat::kOldestSchema);
        bytes = stored([&](CArchive& ar) { ar.WriteObject(d.get()); });
        // A second door without a catalogue index does not repeat the message.
        stored([&](CArchive& ar) { ar.WriteObject(door({0, 0}).get()); });
    }
    EXPECT_EQ(messages.size(), 1);
    // Entry 1 is held turned round: angle - 180, reverse 0, the entry's depth.
    EXPECT_TRUE(bytes.endsWith(int32s({1}) + doubles({100, 200, 0, -90}) + int32s({0}) + doubles({800, 121, 2000})));
    // The door itself is unchanged.
    EXPECT_EQ(d->m_angle, 90);
    EXPECT_EQ(d->m_catalogueIndex, -1);

    // With the list emptied, reading has to supply a master itself, and the checks below show it
    // was made from catalogue entry 1.
    document.masters.RemoveAll();
    auto read = readBack(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_catalogueIndex, 1);
    // Read back turned round again: the door as it was.
    EXPECT_EQ(read->m_angle, 90);
    EXPECT_EQ(read->m_reverse, 1);
    EXPECT_EQ(read->m_width, 800);
    ASSERT_EQ(document.masters.GetSize(), 1);
    EXPECT_EQ(read->m_masterIndex, 0);
    EXPECT_EQ(read->m_master, document.masters.GetAt(0));
    EXPECT_EQ(read->m_master->BaseHeight, 15);
    EXPECT_EQ(read->m_master->M3dFile[0], "Door.M3D");
}

TEST_F(DoorStoreTest, OldestFormWithoutCatalogueIsRefused)
{
    auto d = door({0, 0});
    // The catalogue holds entries 0 and 1 only, so the oldest form has nothing to name for index 5
    // and writing throws.
    d->m_catalogueIndex = 5;
    platform::classlib::SchemaOverride schema({RUNTIME_CLASS(skDoor)}, VERSIONABLE_SCHEMA | 1);
    document.selector = SaveFormatVersion18;
    // An index beyond the catalogue.
    EXPECT_THROW(stored([&](CArchive& ar) { ar.WriteObject(d.get()); }), CInvalidArgException);
    d->m_catalogueIndex = 0;
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(d.get()); });
    // The stored entry 0 no longer exists when the bytes are read, so reading throws instead of
    // returning a door without a master.
    application.catalogue.RemoveAll();
    EXPECT_THROW(readBack(bytes), CInvalidArgException);
}

TEST_F(DoorStoreTest, BindingKeepsDoorsOfBadIndexesWithOnePlaceholder)
{
    // Together with the fixture's own master this makes two, so indexes 0 and 1 are valid while 7
    // and -3 are not.
    document.masters.Add(PlainMaster());
    skDoor* good = add(door({0, 0}));
    good->m_masterIndex = 1;
    skDoor* high = add(door({1000, 0}));
    high->m_masterIndex = 7;
    skDoor* negative = add(door({2000, 0}));
    negative->m_masterIndex = -3;
    // The result counts the doors that had a bad index. Both share one placeholder appended at
    // index 2, and one message reports the count.
    EXPECT_EQ(DoorMasterBinding::BindDoorMasters(document.list, document.masters), 2);
    EXPECT_EQ(good->m_master, document.masters.GetAt(1));
    ASSERT_EQ(document.masters.GetSize(), 3);
    // The index is rewritten along with the pointer, so the two keep naming the same master.
    EXPECT_EQ(high->m_masterIndex, 2);
    EXPECT_EQ(negative->m_masterIndex, 2);
    EXPECT_EQ(high->m_master, document.masters.GetAt(2));
    EXPECT_EQ(messages, QStringList{"Door Number Error (2)"});
    // The placeholder still gives the door a shape that opens its wall.
    skRect r;
    high->CalcBounds(r, nullptr);
    EXPECT_DOUBLE_EQ(r.x2 - r.x1, 800);
    high->RebuildSymbol();
    EXPECT_NE(high->GetMaskPolygon(), nullptr);
    // Doors with a bad index are kept in the list, not dropped.
    EXPECT_EQ(document.list.GetAliveMembers().size(), 3u);
}

} // namespace
