// A large layout's objects are written on a few threads, each into storages of its own: the image
// is the one written one by one, reads back with every object equal, and a failure of an object is
// the save's.
#include "DocumentFixture.h"

#include "core/pickpoint/skPickPoint.h"
#include "core/skGroup.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/circle/skCircle.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/floor/skFloor.h"
#include "elements/leader/skLeader.h"
#include "elements/pillar/skPillar.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/track/skTrack.h"
#include "elements/wall/skWall.h"
#include "elements/wire/skWire.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "elements/zone/skZone.h"
#include "support/OneCore.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using namespace doctest;

namespace {

// Enough objects for the list to write them on threads.
constexpr int kObjects = 3000;

// Throws when it is written, naming itself.
class FailingToSave : public skPickPoint
{
public:
    explicit FailingToSave(int number) : m_number(number) {}
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        if (save)
            throw std::runtime_error(std::to_string(m_number));
        return skPickPoint::LoadSaveOle(storage, save, index);
    }

private:
    int m_number;
};

class LargeListTest : public DocumentTest
{
protected:
    // An object of one kind after another, each told apart by its number.
    skPrimitive* objectOfKind(int i)
    {
        const double at = 10.0 * i;
        const std::vector<skPoint> square{{at, 0}, {at + 500, 0}, {at + 500, 500}, {at, 500}};
        skPrimitive* object = nullptr;
        switch (i % 18) {
        case 0: object = new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{at, 0}, {at + 1000, 800}}); break;
        case 1: object = new skPolygon(square, 2, 0x00FF00, 2, 0xC0C0C0); break;
        case 2: object = new skString(5, 0, {at, 200}, 0, 0, 0, QStringLiteral("会議室 %1").arg(i), QStringLiteral("Face"), 300.0, 0.0); break;
        case 3: object = new skEllipse(2000.0 + i, 1200.0); break;
        case 4: object = new skCircle(); break;
        case 5: object = new skDimension(7, 0, 0, 0, 1, 0, 0, 0, QStringLiteral("Face"), 250.0); break;
        case 6: object = new skLeader(7, 0, 0, 2, 0, QStringLiteral("引出%1").arg(i), QStringLiteral("Face"), 0, 0, 5, 250.0, 100.0, 8.0); break;
        case 7: object = new skWall(skPolyline(5, 0, 0, 0, std::vector<skPoint>{{at, 0}, {at + 4000, 0}}), skWall::Attrs{}); break;
        case 8: object = new skGroup(&list(), 5, QStringLiteral("島%1").arg(i)); break;
        case 9: {
            skFloor::Values floor;
            floor.name1 = QStringLiteral("事務室%1").arg(i);
            auto* floorObject = new skFloor(skPolygon(square, 2, 0, 0, 0), floor);
            floorObject->m_lineWidth = 2; // a stored 1 reads as 0
            object = floorObject;
            break;
        }
        case 10: {
            auto* door = new skDoor;
            door->m_masterIndex = 0;
            object = door;
            break;
        }
        case 11: object = new skPickPoint(0, 5, at, 1.0); break;
        case 12: object = new skBeam(); break;
        case 13: object = new skPillar(); break;
        case 14: object = new skCeiling(); break;
        case 15: object = new skZone(skPolygon(square, 2, 0, 0, 0), i % 3, QStringLiteral("Zone %1").arg(i)); break;
        case 16: object = new skPart(document->GetPartMasterAt(0), 0, 3, nullptr, (i % 4) * 90.0, at); break;
        default: object = new skWire(); break;
        }
        object->m_displayKey = i;
        return object;
    }
    void fill(const std::function<skPrimitive*(int)>& make)
    {
        document->AddDoorMaster(new skDoorMaster);
        document->AddPartMaster(parttest::MakeDesk().release());
        for (int i = 0; i < kObjects; ++i)
            add(make(i));
    }
    // The list's image as the list writes it into an image of the version.
    QByteArray imageOf(int version = CCorbelDoc::kCurrentVersion)
    {
        auto block = platform::storage::MemoryBlock::allocate(0);
        CCompoundStorage writer;
        EXPECT_TRUE(writer.CreateOnHGlobal(block));
        writer.m_version = version;
        list().LoadSaveOle(writer, true, -1);
        writer.Close();
        return block->bytes();
    }
    QByteArray imageWrittenOneByOne(int version = CCorbelDoc::kCurrentVersion)
    {
        const OneCore one;
        EXPECT_TRUE(one.pinned);
        return imageOf(version);
    }
    // The objects the image holds read into a list of their own, and compared with the list's.
    void expectReadBackEqual(const QByteArray& image)
    {
        CCompoundStorage reader;
        ASSERT_TRUE(reader.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(image)));
        reader.m_version = CCorbelDoc::kCurrentVersion;
        skPrimitiveList read;
        read.LoadSaveOle(reader, false, -1);
        reader.Close();
        ExpectSameObjects(read, list(), "read back");
    }
};

TEST_F(LargeListTest, ObjectsWrittenOnThreadsMakeTheImageWrittenOneByOneAndReadBackEqual)
{
    fill([this](int i) { return objectOfKind(i); });
    const QByteArray image = imageOf();
    EXPECT_TRUE(image == imageWrittenOneByOne());
    expectReadBackEqual(image);
}

TEST_F(LargeListTest, AListWrittenOverTheImageThatHoldsItReadsBackEqual)
{
    fill([this](int i) { return objectOfKind(i); });
    const QByteArray first = imageOf();
    const std::vector<skPrimitive*> objects = list().GetAliveMembers();
    for (std::size_t i = 0; i < objects.size(); i += 5)
        objects[i]->m_displayKey = -1;
    auto block = platform::storage::MemoryBlock::fromBytes(first);
    CCompoundStorage writer;
    ASSERT_TRUE(writer.OpenOnHGlobal(block));
    writer.m_version = CCorbelDoc::kCurrentVersion;
    list().LoadSaveOle(writer, true, -1);
    writer.Close();
    EXPECT_TRUE(block->bytes() == imageOf());
    expectReadBackEqual(block->bytes());
}

TEST_F(LargeListTest, TheFirstFailureInTheObjectsOrderIsTheSaves)
{
    // Failing objects early in the first part and late in the last: on threads the later one may
    // well fail first.
    fill([this](int i) { return i == 100 || i == kObjects - 5 ? new FailingToSave(i) : objectOfKind(i); });
    for (const bool alone : {false, true}) {
        std::optional<OneCore> one;
        if (alone)
            one.emplace();
        try {
            imageOf();
            ADD_FAILURE() << "the save went through";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()), "100") << alone;
        }
    }
}

TEST_F(LargeListTest, AnImageOfOneTrackHoldsTheFirstTrackAsWrittenOneByOne)
{
    fill([this](int i) { return i == 7 || i == kObjects - 7 ? new skTrack : objectOfKind(i); });
    const QByteArray image = imageOf(25);
    EXPECT_TRUE(image == imageWrittenOneByOne(25));
}

} // namespace
