// Doubles for the wall tests: a document with a primitive list, the wall lock
// switches and a ceiling height; a room-like owner with a floor level; and
// helpers that make walls. Include it in one source file per test binary.
#pragma once

#include "elements/ElementFixture.h"

#include "core/skPrimitiveList.h"
#include "elements/wall/IWallDocument.h"
#include "elements/wall/IWallDoor.h"
#include "elements/wall/skWall.h"

#include <memory>
#include <vector>

// Exact comparison of plan points (point lists compared whole).
inline bool operator==(const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; }

namespace walltest {

class WallDocument : public elementtest::ElementDocument, public IWallDocument, public IPrimitiveListDocument
{
public:
    skPrimitiveList* GetPrimitiveList() const override { return &list; }
    bool IsRoomWallLocked() const override { return roomWallLock; }
    bool IsFreeWallLocked() const override { return freeWallLock; }
    void RedrawRectAndSelection(const skRect& rect) override { redrawn.push_back(rect); }
    // Repairs around each wall that joins the list, as the program's document does, when asked.
    void RefreshViewsAfterAdding(skPrimitive& added) override
    {
        if (repairAroundAdded)
            list.RepairAfterAdding(added, nullptr);
        else
            RefreshViews();
    }

    bool GetDimOtherLayers() const override { return false; }
    bool GetShowAllTexts() const override { return true; }
    bool GetShowPartAttributes() const override { return false; }
    bool IsPickFiltered(PickFilter) const override { return false; }
    double GetDefaultCeilingHeight() const override { return ceilingHeight; }
    std::uint64_t GetCurrentTrackID() const override { return 0; }
    void AssignPartTableNumber(skPrimitive&) override {}
    void RaisePartRemoved(int, std::uint64_t) override {}
    void RemoveOrphanContentsSets(const skPrimitiveList&) override {}

    mutable skPrimitiveList list;
    bool repairAroundAdded = false;
    bool roomWallLock = false;
    bool freeWallLock = false;
    double ceilingHeight = 2600.0;
    std::vector<skRect> redrawn;
};

// A stand-in for a room: a drawing object with a floor level.
class TestRoom : public skPrimitive, public IFloorLevelSource
{
public:
    explicit TestRoom(double level) : level(level) {}
    double GetFloorLevel() const override { return level; }
    double level;
};

// A door: position, bottom, height, width and angle; records the thicknesses
// and the in-wall flag it is given; answers a mask outline when it has one.
class TestDoor : public skPrimitive, public IWallDoor, public IRepairDoor
{
public:
    TestDoor(skPoint position, double width, double angle = 0, double bottom = 0, double height = 2000)
        : position(position), width(width), angle(angle), bottom(bottom), height(height)
    {
    }
    std::uint32_t GetKindMask() const override { return ModelKind::MaskDoor; }
    skPrimitive* Clone() const override { return new TestDoor(*this); }
    skPoint GetDoorPosition() const override { return position; }
    double GetDoorBottom() const override { return bottom; }
    double GetDoorHeight() const override { return height; }
    double GetDoorWidth() const override { return width; }
    double GetDoorAngle() const override { return angle; }
    void SetWallThickness(double left, double right) override { thickness = {left, right}; }
    void SetDoorPlacement(const skPoint& p, double a) override
    {
        position = p;
        angle = a;
    }

    void SetInWallFlag(std::int32_t flag) override { inWall = flag; }
    std::vector<skPoint> GetMaskOutline() override { return mask; }

    skPoint position;
    double width, angle, bottom, height;
    std::pair<double, double> thickness{-1, -1};
    std::int32_t inWall = -1;
    std::vector<skPoint> mask;
};

class WallTest : public ::testing::Test
{
protected:
    WallTest()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
    }
    // The wall through points with thickness left and right, manual 0..2400.
    static std::unique_ptr<skWall> wall(std::vector<skPoint> points, double left = 50, double right = 50)
    {
        skWall::Attrs attrs;
        attrs.lineColor = 0x808080;
        attrs.edgeColor = 0x102030;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        attrs.thickLeft = left;
        attrs.thickRight = right;
        auto w = std::make_unique<skWall>(attrs);
        w->m_points = std::move(points);
        skRect r;
        w->CalcBounds(r, nullptr);
        w->SetBounds(r);
        return w;
    }
    // Adds an object to the document's list (which then owns it) with a new ID.
    template <class T>
    T* add(std::unique_ptr<T> object)
    {
        T* raw = object.release();
        document.list.AddTail(raw);
        return raw;
    }

    // The live members of the document's list of one class, in list order.
    template <class T>
    std::vector<T*> liveOf() const
    {
        std::vector<T*> out;
        for (skPrimitive* member : document.list.GetAliveMembers())
            if (auto* object = dynamic_cast<T*>(member))
                out.push_back(object);
        return out;
    }

    modeltest::ModelFixture model;
    WallDocument document;
    elementtest::ElementApplication application;
};

} // namespace walltest
