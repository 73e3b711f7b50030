// Doubles for the floor, slope and room tests: a document with a primitive
// list, the floor-name counter, the lock switches and the wall and list
// settings; an application with the floor-name override; and a sample floor.
// Include it in one source file per test binary.
#pragma once

#include "elements/ElementFixture.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "elements/floor/DefaultAreaNames.h"

#include <QFileInfo>

#include "core/skPrimitiveList.h"
#include "elements/floor/IFloorDocument.h"
#include "elements/floor/skFloor.h"
#include "elements/wall/IWallDocument.h"

#include <memory>
#include <vector>

// Exact comparison of plan points (point lists compared whole).
inline bool operator==(const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; }

namespace floortest {

// One object stands in for the several document interfaces that floors, walls and the primitive
// list ask for. Public fields back the answers a test may want to change; the other getters give
// fixed values, and the notifications do nothing.
class FloorDocument : public elementtest::ElementDocument,
                      public IFloorDocument,
                      public IWallDocument,
                      public IPrimitiveListDocument
{
public:
    // Points the base class's list at this object's own member, the one GetPrimitiveList also
    // returns. The pointer would go on naming the old object if a document were copied.
    FloorDocument() { list = &objects; }

    std::int32_t GetFloorNameCounter() const override { return floorCounter; }
    void SetFloorNameCounter(std::int32_t value) override { floorCounter = value; }
    bool IsFloorLocked() const override { return floorLock; }
    bool IsRoomLocked() const override { return roomLock; }

    skPrimitiveList* GetPrimitiveList() const override { return &objects; }
    bool IsRoomWallLocked() const override { return false; }
    bool IsFreeWallLocked() const override { return false; }

    bool GetDimOtherLayers() const override { return false; }
    bool GetShowAllTexts() const override { return true; }
    bool GetShowPartAttributes() const override { return false; }
    bool IsPickFiltered(PickFilter) const override { return false; }
    double GetDefaultCeilingHeight() const override { return 2600.0; }
    std::uint64_t GetCurrentTrackID() const override { return 0; }
    void AssignPartTableNumber(skPrimitive&) override {}
    void RaisePartRemoved(int, std::uint64_t) override {}
    void RemoveOrphanContentsSets(const skPrimitiveList&) override {}
    bool GetDxfLayerByNumber() const override { return dxfByNumber; }

    // Mutable because GetPrimitiveList is const yet hands out a pointer through which the list can
    // be changed.
    mutable skPrimitiveList objects;
    std::int32_t floorCounter = 1;
    bool floorLock = false;
    bool roomLock = false;
    bool dxfByNumber = false;
};

// Returns whatever floorName holds at the time of the call, so a test can change the override
// after the fixture is built.
class FloorApplication : public elementtest::ElementApplication, public IFloorApplication
{
public:
    QString GetFloorDispString() const override { return floorName; }
    QString floorName;
};

class FloorTest : public ::testing::Test
{
protected:
    FloorTest()
    {
        // The document is attached before the application is registered, so code that reaches the
        // application through ModelServices finds a document there.
        application.document = &document;
        ModelServices::SetApplication(&application);
        // The texts of the resource library (default names, the label face) when the tree has it.
        if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so"))) {
            library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
            source = std::make_unique<platform::ui::LibraryResources>(*library);
            // The previous source is kept so that the destructor can put it back; later tests in
            // the same binary would otherwise refer to a destroyed one.
            previousSource = platform::ui::setResourceSource(source.get());
        }
        // Runs after the source is installed, because the default names are taken from its texts
        // when the library is there.
        InitDefaultAreaNames();
    }
    ~FloorTest() override
    {
        // Runs before the members are destroyed, so the global source is switched away while this
        // one still exists. Without a library nothing was installed and nothing is restored.
        if (source)
            platform::ui::setResourceSource(previousSource);
    }

    static skFloor::Values values(const QString& name1 = QStringLiteral("Hall"))
    {
        skFloor::Values v;
        v.name1 = name1;
        v.name2 = QStringLiteral("Second");
        v.nameDisplay = 1;
        v.colorUpper = 5;
        v.colorLower = 6;
        v.height = 150;
        v.thickness = 200;
        return v;
    }
    // An input polygon on layer 2 with a cross hatch.
    static skPolygon outline(std::vector<skPoint> points)
    {
        // The bounds are calculated after the points are moved in and must then be stored:
        // CalcBounds writes to r, and SetBounds puts that into the polygon.
        skPolygon p(0, 0x102030, 1, 0, 6, 0, 0x405060, 2);
        p.m_points = std::move(points);
        skRect r;
        p.CalcBounds(r, nullptr);
        p.SetBounds(r);
        return p;
    }
    static std::unique_ptr<skFloor> floor(std::vector<skPoint> points = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}})
    {
        // The floor's own bounds are calculated afresh from the finished floor instead of relying
        // on those of the outline it was built from.
        auto f = std::make_unique<skFloor>(outline(std::move(points)), values());
        skRect r;
        f->CalcBounds(r, nullptr);
        f->SetBounds(r);
        return f;
    }

    // Declared before source, which refers to it, so that it is destroyed after source.
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previousSource = nullptr;
    // Declared before document and application, so it is built ahead of them and outlives them.
    modeltest::ModelFixture model;
    FloorDocument document;
    FloorApplication application;
};

} // namespace floortest
