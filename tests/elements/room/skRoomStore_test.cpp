// The room's stored forms: the storage "Room" with its link stream byte for
// byte and read back, a cut link stream; the archive without links; and a
// room read without links taking back its walls after a load (storage
// without the "Room" stream, archive) instead of building a second set.
#include "RoomFixture.h"

#include "core/persist/CCompoundStorage.h"

#include <gtest/gtest.h>

namespace {

using modeltest::Image;

// Builds the expected link bytes independently of the room's own writer: a 4-byte count, then 9
// bytes for each link, made of the ID's low half, its high half and one flag byte. Four walls take
// 4 + 4 * 9 = 40 bytes and one ceiling 13, so the stream of a plain room has 53.
QByteArray linkBytes(const std::vector<CLinkObjInfo>& links)
{
    QByteArray out;
    const auto put = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(std::uint32_t(links.size()));
    for (const CLinkObjInfo& link : links) {
        put(std::uint32_t(link.id));
        put(std::uint32_t(link.id >> 32));
        out.append(char(link.flag));
    }
    return out;
}

// Compares what a room writes with what it reads back, for a single room and for the whole list.
// After a reload the objects are new, so tests fetch them again with walls() and live().
class RoomStoreTest : public roomtest::RoomTest
{
protected:
    // The whole list through the document image and back, with the entry's
    // "Room" stream removed in between when asked.
    void reloadThroughStorage(bool dropLinks)
    {
        Image image;
        list().LoadSaveOle(image.cs, true, -1);
        image.Reopen();
        if (dropLinks) {
            // Steps down one storage at a time to the entry's storage "Room"; the stream removed
            // below has the same name and lies inside it.
            for (const char* name : {"skPrimitiveList", "DataList", "Data.0", "Room"})
                ASSERT_TRUE(image.cs.OpenStorage(QString::fromLatin1(name))) << name;
            ASSERT_EQ(image.cs.m_current->DestroyElement(u"Room"), 0);
            // One leave for each of the four storages opened, so that loading starts where saving
            // did.
            for (int i = 0; i < 4; ++i)
                image.cs.LeaveStorage();
        }
        list().DeleteAll();
        list().LoadSaveOle(image.cs, false, -1);
    }
};

TEST_F(RoomStoreTest, StorageKeepsTheLinksAndBothRecords)
{
    skRoom* room = addRoom();
    room->m_wallAttr.m_thickLeft = 75;
    room->m_ceilingAttr.m_height = 2400;
    // One link is cleared so that both flag values, 1 and 0, pass through the stream.
    room->m_wallLinks[1].flag = 0;
    Image image;
    // The index 2 becomes the suffix ".2" of the stream and of the wall record's storage. For the
    // ceiling it is the stream inside the storage that carries it.
    ASSERT_TRUE(room->LoadSaveOle(image.cs, true, 2));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"Room"));
    EXPECT_EQ(image.Elements(), (QStringList{"Floor/", "Room.2", "WallAttr.2/", "skCeilingAttr/"}));
    EXPECT_EQ(image.Stream("Room.2").toHex(),
              (linkBytes(room->m_wallLinks) + linkBytes(room->m_ceilingLinks)).toHex());
    ASSERT_TRUE(image.cs.OpenStorage(u"skCeilingAttr"));
    const std::int32_t method = 0, upper = 0, lower = 0;
    // Expected record: the method, height 2400 and thickness 100 as doubles, then the two colours,
    // 4 + 16 + 4 + 4 = 28 bytes.
    QByteArray ceiling(reinterpret_cast<const char*>(&method), 4);
    ceiling += elementtest::doubles({2400, 100}) + QByteArray(reinterpret_cast<const char*>(&upper), 4) +
               QByteArray(reinterpret_cast<const char*>(&lower), 4);
    EXPECT_EQ(image.Stream("skCeilingAttr.2"), ceiling);
    // Leaves "skCeilingAttr" and then "Room", so the load below opens them again from the level
    // where the save began.
    image.cs.LeaveStorage();
    image.cs.LeaveStorage();

    // Loaded on its own, outside any list, so there is nothing yet in which the linked IDs could
    // be looked up.
    skRoom loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
    ASSERT_EQ(loaded.m_wallLinks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.m_wallLinks[i].id, room->m_wallLinks[i].id);
        EXPECT_EQ(loaded.m_wallLinks[i].flag, room->m_wallLinks[i].flag);
        EXPECT_EQ(loaded.m_wallLinks[i].object, nullptr) << "resolved after the load";
    }
    EXPECT_EQ(loaded.m_ceilingLinks.size(), 1u);
    EXPECT_EQ(loaded.m_wallAttr.m_thickLeft, 75);
    EXPECT_EQ(loaded.m_ceilingAttr.m_height, 2400);
    EXPECT_EQ(loaded.Points(), room->Points());
    EXPECT_EQ(loaded.m_name1, room->m_name1);
    EXPECT_FALSE(loaded.IsRelinkPending());
}

TEST_F(RoomStoreTest, LinkCountBeyondTheStreamIsRefused)
{
    skRoom* room = addRoom();
    Image image;
    room->LoadSaveOle(image.cs, true, -1);
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"Room"));
    image.cs.m_current->DestroyElement(u"Room");
    const auto stream = skData::OpenStream(image.cs, u"Room", true);
    // Claims 1073741824 links while the stream holds nothing after the count. Reading has to fail
    // and leave no links behind.
    const std::uint32_t wild = 0x40000000;
    stream->WriteUInt32(wild);
    image.cs.LeaveStorage();
    skRoom loaded;
    EXPECT_FALSE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_TRUE(loaded.m_wallLinks.empty());
    // Even after a failed read the room is marked, so that it can look for its walls later.
    EXPECT_TRUE(loaded.IsRelinkPending());
}

TEST_F(RoomStoreTest, ArchiveCarriesNoLinksAndAPastedRoomBuildsItsEnclosure)
{
    skRoom* room = addRoom();
    room->m_wallAttr.m_thickRight = 80;
    room->m_ceilingAttr.m_colorLower = 9;
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(room); });
    skRoom* raw = nullptr;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> raw; }));
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->m_wallLinks.empty());
    EXPECT_TRUE(raw->IsRelinkPending());
    EXPECT_EQ(raw->m_wallAttr.m_thickRight, 80);
    EXPECT_EQ(raw->m_ceilingAttr.m_colorLower, 9);

    // Pasted into another document: a new ID, four new walls and a new ceiling.
    floortest::FloorDocument other;
    // The application's current document is switched while the room is added, and switched back
    // before other is destroyed at the end of the test.
    application.document = &other;
    // Clears the ID read from the archive; the room then counts as new in the other document.
    raw->m_id = skPrimitiveID();
    other.objects.NextStep();
    other.objects.AddTail(raw);
    EXPECT_EQ(other.objects.GetAliveMembers().size(), 1u + 4u + 1u);
    application.document = &document;
}

TEST_F(RoomStoreTest, RoomWithoutItsLinkStreamTakesBackItsWallsAfterLoading)
{
    skRoom* room = addRoom();
    skWall* east = walls()[1];
    skWall* moved = edit(east, [](skWall& w) { w.MoveBy(100, 0); });
    // The edit put a new wall object in place of the old one; this call tells the room, which then
    // records the wall's distance from its edge.
    room->OnWallReplaced(*moved, list(), *east);
    reloadThroughStorage(true);
    ASSERT_EQ(walls().size(), 4u);
    auto* loaded = live<skRoom>().at(0);
    EXPECT_EQ(loaded->m_wallLinks.size(), 4u) << "walls naming the room are linked again";
    edit(loaded, [](skRoom& r) { r.MoveBy(0, 500); });
    EXPECT_EQ(walls().size(), 4u) << "no second set of walls";
    int movedOut = 0;
    // Adds 1 for a wall that starts at x = 4100, which is the edge at 4000 plus the move of 100.
    // The room itself moved along y, so x stays.
    for (skWall* w : walls())
        movedOut += w->m_points[0].x == 4100;
    EXPECT_EQ(movedOut, 1) << "the moved wall keeps its place beside its edge";
}

TEST_F(RoomStoreTest, RoomWithItsLinksResolvesThemAfterLoading)
{
    addRoom();
    reloadThroughStorage(false);
    auto* loaded = live<skRoom>().at(0);
    for (const CLinkObjInfo& link : loaded->m_wallLinks)
        EXPECT_NE(link.object, nullptr);
    // The edit makes the room rebuild; with unresolved links it would add walls to the four that
    // were loaded.
    edit(loaded, [](skRoom& r) { r.MoveBy(0, 500); });
    EXPECT_EQ(walls().size(), 4u);
}

TEST_F(RoomStoreTest, RoomReadFromAnArchiveTakesTheWallsOnItsEdges)
{
    addRoom();
    const QByteArray bytes = stored([&](CArchive& ar) { list().Serialize(ar); });
    list().DeleteAll();
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { list().Serialize(ar); }));
    ASSERT_EQ(walls().size(), 4u);
    // Without an owner the walls cannot be matched by the room's ID, so their place on the outline
    // has to identify them.
    for (skWall* w : walls())
        EXPECT_EQ(w->m_ownerPID, 0u) << "the archive keeps no owner";
    auto* loaded = live<skRoom>().at(0);
    edit(loaded, [](skRoom& r) { r.MoveBy(0, 500); });
    EXPECT_EQ(walls().size(), 4u) << "the walls on its edges are the room's";
    // Once taken over and rebuilt, the walls name the room again.
    for (skWall* w : walls())
        EXPECT_EQ(w->m_ownerPID, loaded->m_id.GetValue());
}

} // namespace
