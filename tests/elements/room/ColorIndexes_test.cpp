// The elements that store colour-table indexes hand every one of them to the colour table: a
// colour only a floor, a wall or a room uses survives the purge that runs before a save, and the
// indexes behind a purged colour move down with the table.
#include "core/FakeColorTableHost.h"
#include "core/skDataList.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/pillar/skPillar.h"
#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// How many indexes each kind holds, and how to reach one of them.
struct Kind
{
    const char* name;
    std::function<skPrimitive*()> make;
    std::size_t count;
};

TEST(ColorIndexes, EveryStoredIndexIsHandedToTheTableAndSurvivesThePurge)
{
    const Kind kinds[] = {
        {"wall", [] { return new skWall(); }, 10},       {"pillar", [] { return new skPillar(); }, 5},
        {"floor", [] { return new skFloor(); }, 2},      {"room", [] { return new skRoom(); }, 2 + 10 + 2},
        {"beam", [] { return new skBeam(); }, 2},        {"ceiling", [] { return new skCeiling(); }, 2},
    };
    for (const Kind& kind : kinds) {
        FakeColorTableHost host;
        host.table.SetDefaultColors();
        for (int extra = 0; extra < 3; ++extra)
            host.table.AddTexture(QStringLiteral("wood\\%1.bmp").arg(extra), QStringLiteral("wood%1").arg(extra));
        skDataList list;
        std::unique_ptr<skPrimitive> object(kind.make());
        auto* holder = dynamic_cast<skColorIndexHolder*>(object.get());
        ASSERT_NE(holder, nullptr) << kind.name;
        std::vector<std::int32_t*> indexes;
        holder->GetColorIndexes(indexes);
        EXPECT_EQ(indexes.size(), kind.count) << kind.name;
        for (std::int32_t* index : indexes)
            *index = 0;
        *indexes.back() = 6; // the last texture: the one before it goes, this one moves down
        list.AddTailObject(object.release());
        host.documentList = &list;
        host.documentDefaults = {3, 0, 0, 0, 0, 0, 0, 0, 0}; // the four defaults stay
        host.table.PurgeUnused();
        ASSERT_EQ(host.table.GetSize(), 5) << kind.name;
        EXPECT_EQ(*indexes.back(), 4) << kind.name;
        EXPECT_EQ(host.table.GetAt(4)->GetName(), QStringLiteral("wood2")) << kind.name;
    }
}

} // namespace
