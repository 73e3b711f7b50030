// The open document as the 3D window sees it (primitive list, part masters, view points,
// lights, tracks and the 3D switches) and helpers that put walls and parts into it.
#pragma once

#include "parts/PartFixture.h"

#include "elements/track/skTrack.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "elements/wall/skWall.h"
#include "view3d/skViewChild.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QApplication>
#include <QFileInfo>

namespace view3dtest {

// One object answers all the interfaces through which the 3D code reaches its document. Its state
// is held in public members, so a test can prepare it directly and then see what the view wrote
// back.
class View3DDocument : public parttest::PartDocument,
                       public IViewPointDocument,
                       public ITrackDocument,
                       public IPrimitiveListDocument
{
public:
    // The default lights are there from the start; the light tests rely on their number and on
    // their being switched on.
    View3DDocument() { lights.CreateDefaultLights(); }
    sk3DViewPointArray& GetViewPoints() override { return viewPoints; }
    sk3DLightArray& GetLights() override { return lights; }
    skTrackIDArray& GetTrackIDs() override { return tracks; }
    // Without a saved camera it returns false and leaves the argument untouched, which makes the
    // view start with its default orbit.
    bool GetSavedCamera(sk3DViewPoint& camera) const override
    {
        if (!saved)
            return false;
        camera = *saved;
        return true;
    }
    // Stores a copy. The new camera is built before the old one is released, so passing a
    // reference to the camera held now works as well.
    void SetSavedCamera(const sk3DViewPoint& camera) override { saved = std::make_unique<sk3DViewPoint>(camera); }
    bool GetShadowSwitch() const override { return shadows; }
    void SetShadowSwitch(bool on) override { shadows = on; }
    bool GetLineDrawingSwitch() const override { return lineDrawing; }
    void SetLineDrawingSwitch(bool on) override { lineDrawing = on; }
    bool GetOutlineSwitch() const override { return outlines; }
    void SetOutlineSwitch(bool on) override { outlines = on; }
    bool IsCeilingShown() const override { return ceiling; }
    void SetCeilingShown(bool on) override { ceiling = on; }
    // Reports success whether or not a test has set a centre, so callers here do not take the path
    // for a missing paper centre.
    bool GetPaperCentre(double& x, double& y) const override
    {
        x = paperCentre.x, y = paperCentre.y;
        return true;
    }

    bool GetDimOtherLayers() const override { return false; }
    bool GetShowAllTexts() const override { return true; }
    bool GetShowPartAttributes() const override { return false; }
    bool IsPickFiltered(PickFilter) const override { return false; }
    double GetDefaultCeilingHeight() const override { return 2600.0; }
    // Reads the same track array that GetTrackIDs hands out, so the two interfaces cannot disagree
    // on the current track.
    std::uint64_t GetCurrentTrackID() const override { return tracks.CurrentID; }
    // This call and the two after it do nothing and record nothing, so tests on this fixture
    // cannot observe them.
    void AssignPartTableNumber(skPrimitive&) override {}
    void RaisePartRemoved(int, std::uint64_t) override {}
    void RemoveOrphanContentsSets(const skPrimitiveList&) override {}

    sk3DViewPointArray viewPoints;
    sk3DLightArray lights;
    skTrackIDArray tracks;
    // Empty means that no camera has been saved; there is no separate flag.
    std::unique_ptr<sk3DViewPoint> saved;
    bool shadows = false;
    bool lineDrawing = false;
    bool outlines = false;
    bool ceiling = true;
    skPoint paperCentre;
};

// Members are destroyed in reverse order of declaration. The text source is declared after the
// library it reads from, so it goes first; keep that order when adding members.
class View3DTest : public ::testing::Test
{
protected:
    View3DTest()
    {
        // Application, document and list are linked before the application is made known to
        // ModelServices, so model code that looks them up finds a complete set.
        application.document = &document;
        document.list = &list;
        ModelServices::SetApplication(&application);
        // The document only borrows the master, which the fixture owns. It is the first entry, and
        // Desk() relies on that when it sets master index 0.
        document.masters.push_back(desk.get());
        // Plan box and solid must agree: both are 1200 by 800, and the solid is 700 high.
        desk->PlanBox = skRect(0, 0, 1200, 800);
        desk->ModelBytes = parttest::BoxModel({0, 0, 0}, {1200, 800, 700});
        // The texts of the resource library (names, messages) when the tree has it.
        if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so"))) {
            library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
            source = std::make_unique<platform::ui::LibraryResources>(*library);
            // The source set before is remembered, because this setting outlives the test and the
            // destructor has to put it back.
            previousSource = platform::ui::setResourceSource(source.get());
        }
    }
    ~View3DTest() override
    {
        // The view goes first, while the application and the texts it may use are still in place.
        // Only then is the registration withdrawn, before the application member itself is
        // destroyed.
        view.reset();
        ModelServices::Reset();
        // Asks whether a source was installed, not whether there was an earlier one: the earlier
        // one may be null and must be restored even then.
        if (source)
            platform::ui::setResourceSource(previousSource);
    }

    // A view on an engine (the recording one unless given), its engine started and bound
    // offscreen at 400 x 300.
    template <class Engine>
    Engine& Open(std::unique_ptr<Engine> engine)
    {
        // The reference is taken before the pointer is moved into the view. From then on the view
        // owns the engine, so the reference is good only until the view is reset or replaced by
        // another Open. Start-up reads the document, so saved cameras and light switches have to
        // be set before this call.
        Engine& raw = *engine;
        view = std::make_unique<skViewChild>(std::move(engine), nullptr, nullptr, skViewChild::Surface::Offscreen);
        view->resize(400, 300);
        view->InitMM3D();
        return raw;
    }

    // Builds a wall 2400 high and 100 thick, 50 to either side of its line. The points are
    // assigned directly to the member, so the bounds have to be computed and stored afterwards.
    // The caller owns the wall until it is passed to Add.
    static std::unique_ptr<skWall> Wall(std::vector<skPoint> points, std::int32_t layer = 4)
    {
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        attrs.thickLeft = attrs.thickRight = 50;
        auto wall = std::make_unique<skWall>(attrs);
        wall->m_layer = layer;
        wall->m_points = std::move(points);
        skRect r;
        wall->CalcBounds(r, nullptr);
        wall->SetBounds(r);
        return wall;
    }
    std::unique_ptr<skPart> Desk(double x, double y, std::int32_t layer = 5)
    {
        auto part = std::make_unique<skPart>(desk.get(), 0, 3, nullptr, 0.0, 0.0);
        // Index 0 is the desk in the document's masters, the same master that the constructor was
        // given; the two must match.
        part->m_masterIndex = 0;
        part->m_layer = layer;
        part->m_position = skPoint(x, y);
        skRect bounds;
        // The bounds depend on the position, so they are computed only after it is set.
        part->CalcBounds(bounds, nullptr);
        part->SetBounds(bounds);
        return part;
    }
    template <class T>
    T* Add(std::unique_ptr<T> object)
    {
        // Ownership passes to the list. The returned pointer is a plain view of the object, for
        // tests that go on working with it.
        T* raw = object.release();
        list.AddTail(raw);
        return raw;
    }

    View3DDocument document;
    parttest::PartApplication application;
    skPrimitiveList list;
    std::unique_ptr<skPartMaster> desk = parttest::MakeDesk();
    std::unique_ptr<skViewChild> view;
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previousSource = nullptr;
};

} // namespace view3dtest
