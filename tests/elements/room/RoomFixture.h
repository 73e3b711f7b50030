// Doubles for the room tests: a ceiling kind registered with the room's
// ceiling factory, and helpers that put rooms into the document's list and
// edit them as the program does (an edited copy replacing the room in a new step).
#pragma once

#include "elements/floor/FloorFixture.h"

#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"

namespace roomtest {

class TestCeiling : public skPolygon, public IRoomCeiling
{
public:
    explicit TestCeiling(const skPolygon& room) : skPolygon(room) {}
    skPrimitive* Clone() const override { return new TestCeiling(*this); }
    std::uint32_t GetKindMask() const override { return ModelKind::MaskCeiling; }
    std::uint64_t GetOwnerRoomID() const override { return owner; }
    void SetOwnerRoomID(std::uint64_t id) override { owner = id; }
    void SetRoomCeilingValues(const skCeilingAttr& v) override { values = v; }

    std::uint64_t owner = 0;
    skCeilingAttr values;
};

class RoomTest : public floortest::FloorTest
{
protected:
    RoomTest()
    {
        RoomCeilingFactory::Set([](const skPolygon& room) { return new TestCeiling(room); });
    }
    ~RoomTest() override { RoomCeilingFactory::Set(nullptr); }

    skPrimitiveList& list() { return document.objects; }

    // A counter-clockwise room on the outline, appended in a new step.
    skRoom* addRoom(std::vector<skPoint> points = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}})
    {
        auto* room = new skRoom(outline(std::move(points)), values());
        room->MakeAreaPositive();
        skRect r;
        room->CalcBounds(r, nullptr);
        room->SetBounds(r);
        list().NextStep();
        room->SetBornAtLast(list());
        list().AddTail(room);
        return room;
    }
    // The edit of an object: change a copy and let it replace the object in a new step.
    template <class T, class Change>
    T* edit(T* object, Change change)
    {
        auto* copy = static_cast<T*>(object->Clone());
        change(*copy);
        skRect r;
        copy->CalcBounds(r, nullptr);
        copy->SetBounds(r);
        list().NextStep();
        list().ReplaceAt(list().GetObjects().Find(object), object, copy);
        return copy;
    }
    // The live members of a kind.
    template <class T>
    std::vector<T*> live()
    {
        std::vector<T*> out;
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* t = dynamic_cast<T*>(object))
                out.push_back(t);
        return out;
    }
    std::vector<skWall*> walls() { return live<skWall>(); }
    std::vector<TestCeiling*> ceilings() { return live<TestCeiling>(); }
};

} // namespace roomtest
