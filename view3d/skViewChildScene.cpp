// The scene tree of the 3D view: one group per object under the root, ceiling and floor
// groups, the door group, the shadow group, the display states and the light marker.
#include "view3d/skViewChild.h"

#include "platform/ui/WaitCursor.h"
#include "core/LayerNumbers.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DLight.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/PartServices.h"
#include "platform/ui/Strings.h"
#include "view3d/EngineText.h"
#include "view3d/skViewFrame.h"
#include "view3d/View3DHost.h"

#include <QGuiApplication>

#include <cmath>
#include <numbers>

using namespace platform::engine3d;

namespace {

constexpr int kMarkerName = 38017; // "光源"

// Shared by all views: while one of them renews its scene, Renew3DView returns false in the
// others.
std::atomic<bool> g_renewing{false};

void log(IView3DHost* app, int step, const char* what)
{
    if (app)
        app->WriteLog(QStringLiteral("skViewChild::%1 %2").arg(QLatin1String(what)).arg(step));
}

bool isPart(const skPrimitive* object) { return skPrimitiveList::IsA(object, "skPart"); }
bool isDoor(const skPrimitive* object) { return skPrimitiveList::IsA(object, "skDoor"); }

// The masters remember the handle of a model built earlier. The rebuilding methods set it to -1
// first, so that no master points at a model of the previous scene.
void dropMasterModels()
{
    IModelDocument* document = ModelServices::Document();
    if (auto* doors = dynamic_cast<IDoorDocument*>(document))
        doors->GetDoorMasters().ResetModelHandles();
    // The loop ends at the first index that has no master.
    if (auto* parts = dynamic_cast<IPartDocument*>(document))
        for (std::int32_t i = 0; skPartMaster* master = parts->GetPartMasterAt(i); ++i)
            master->ModelHandle = -1;
}

} // namespace

bool skViewChild::IsRenewing() { return g_renewing.load(); }

// Makes a group together with an object attached to it, which is why Make3DData can later fetch
// that object as child 0. If the object fails, the new group is deleted again and the caller gets
// kNoGroup. With tag set, the group carries the same data block as the root group.
skViewChild::Handle skViewChild::NewSubGroup(Handle parent, bool tag)
{
    const Handle group = m_engine->EngineCreateChildGroup(parent);
    if (group == kNoGroup)
        return kNoGroup;
    const Handle object = m_engine->EngineCreateObject();
    if (object == kFailedObject || m_engine->EngineAttachObject(object, group) == kNoGroup) {
        m_engine->EngineDeleteGroup(group);
        return kNoGroup;
    }
    if (tag) {
        const std::int32_t block[3] = {1, 0, 0};
        m_engine->EngineSetUserData(group, ElementEngine::kUserDataId, block, sizeof block);
    }
    return group;
}

// Rebuilds the scene from the document: old groups out, root group and its three named groups in,
// then the objects. Returns 1 on success and 0 when the list or one of the groups is missing;
// count is 0 unless the end is reached. Shadows are not made here, so MakeShadowData has to
// follow.
int skViewChild::Make3DData(int* count)
{
    if (count)
        *count = 0;
    log(m_app, 0, "Make3DData");
    skPrimitiveList* list = DocumentList();
    if (!list)
        return 0;
    list->RebuildOpenings();
    dropMasterModels();
    log(m_app, 1, "Make3DData");
    if (m_engineReady) {
        for (Handle* group : {&m_rootGroup, &m_shadowGroup, &m_markerGroup})
            if (*group != kNoGroup)
                m_engine->EngineDeleteGroup(*group);
        if (m_markerMaterial != kNoGroup)
            m_engine->EngineDeleteMaterial(m_markerMaterial);
        m_rootGroup = m_shadowGroup = m_markerGroup = m_markerMaterial = kNoGroup;
        // These three groups hang under the root group and went with it, so only their handles are
        // cleared.
        m_ceilingGroup = m_floorGroup = m_doorGroup = kNoGroup;
        // Handles of the deleted groups mean nothing any more.
        list->ForEachAt([](POSITION, skPrimitive* object) {
            object->m_3DObject = object->m_3DObject2 = object->m_3DObject3 = skPrimitive::kNo3DObject;
        });
    }
    log(m_app, 2, "Make3DData");
    m_rootGroup = m_engine->EngineCreateChildGroup(kTop);
    if (m_rootGroup == kNoGroup)
        return 0;
    m_rootObject = m_engine->EngineCreateObject();
    if (m_rootObject == kFailedObject || m_engine->EngineAttachObject(m_rootObject, m_rootGroup) == kNoGroup)
        return 0;
    // The root group is the engine's current group while the objects are built; the top group
    // becomes current again at the end.
    m_engine->EngineSetCurrentGroup(m_rootGroup);
    if (const IModelApplication* application = ModelServices::Application())
        SetEngineSearchPath(*m_engine, application->GetCommonDataFolder());
    log(m_app, 3, "Make3DData");
    const std::int32_t block[3] = {1, 0, 0};
    m_engine->EngineSetUserData(m_rootGroup, ElementEngine::kUserDataId, block, sizeof block);
    const std::pair<Handle*, const char*> named[] = {{&m_ceilingGroup, "Ceiling"}, {&m_floorGroup, "Floor"}, {&m_doorGroup, "Door"}};
    for (const auto& [group, name] : named) {
        *group = NewSubGroup(m_rootGroup, false);
        if (*group == kNoGroup)
            return 0;
        m_engine->EngineSetObjectName(*group, name);
    }
    m_ceilingObject = m_engine->EngineGetChild(m_ceilingGroup, 0);
    m_floorObject = m_engine->EngineGetChild(m_floorGroup, 0);
    m_doorObject = m_engine->EngineGetChild(m_doorGroup, 0);
    log(m_app, 4, "Make3DData");
    int total = 0;
    // The walls of doors are passed as done, because this loop makes each living object itself.
    // Without that, walls would be deleted and built again for each door linked to them.
    for (skPrimitive* object : list->GetAliveMembers())
        total += MakeObject3D(list, object, false, true);
    log(m_app, 5, "Make3DData");
    for (int slot = 0, n = m_engine->EngineTextureSlotCount(); slot < n; ++slot) {
        TextureMapping mapping;
        if (m_engine->EngineTextureUseCount(slot) >= 0 && m_engine->EngineGetTextureMapping(slot, mapping) == kOk) {
            mapping.flags += 1;
            m_engine->EngineSetTextureMapping(slot, mapping);
        }
    }
    m_engine->EngineSetCurrentGroup(kTop);
    if (count)
        *count = total;
    log(m_app, 6, "Make3DData");
    return 1;
}

// Doors go into the door group, and parts into the ceiling, floor or root group by their layer.
// Any other object gets a group of its own below the one for its layer. Returns what Set3DData
// returned, or 0 when the object is invisible, not alive or could not be built.
int skViewChild::MakeObject3D(skPrimitiveList* list, skPrimitive* primitive, bool withShadow, bool hostsDone)
{
    if (!list || !primitive || !primitive->IsVisible() || !primitive->IsAlive(*list) || m_rootGroup == kNoGroup)
        return 0;
    Handle group = kNoGroup;
    bool own = false;
    if (isDoor(primitive)) {
        if (!hostsDone)
            for (const std::uint64_t id : primitive->m_linkedIDs)
                if (skPrimitive* wall = list->FindByID(std::uint32_t(id), std::uint32_t(id >> 32))) {
                    // The walls linked to a door are built anew before the door, the old model
                    // being removed first. The id holds two 32-bit halves: 0x0000000200000005
                    // looks up 5 and 2. Passing true for hostsDone keeps the call from going
                    // through linked objects again.
                    wall->Delete3DObject(list);
                    MakeObject3D(list, wall, withShadow, true);
                }
        group = m_doorGroup;
    } else if (isPart(primitive)) {
        group = primitive->m_layer == kCeilingLayer ? m_ceilingGroup
              : primitive->m_layer == kFloorLayer   ? m_floorGroup
                                                    : m_rootGroup;
    } else {
        const Handle parent = primitive->m_layer == kCeilingLayer ? m_ceilingGroup
                            : primitive->m_layer == kFloorLayer   ? m_floorGroup
                                                                  : m_rootGroup;
        group = NewSubGroup(parent, parent == m_rootGroup);
        if (group == kNoGroup)
            return 0;
        // Only a group made here may be deleted on failure; the door, ceiling, floor and root
        // groups also hold other objects.
        own = true;
        primitive->m_3DObject = group;
    }
    const int result = primitive->Set3DData(group, list);
    if (result == 0) {
        if (own)
            m_engine->EngineDeleteGroup(group);
        primitive->m_3DObject = skPrimitive::kNo3DObject;
        return 0;
    }
    // Has no effect while there is no shadow group, since MakePrimitiveShadow then returns at
    // once.
    if (withShadow)
        MakePrimitiveShadow(primitive, list);
    return result;
}

// Expects that Make3DData has already deleted the previous shadow group, because the handle is
// overwritten here. In shadow map mode it returns before flag is written, so the caller must give
// it a value. The flag becomes 1 once the group exists; the result 1 alone does not say so.
int skViewChild::MakeShadowData(int* flag)
{
    log(m_app, 0, "MakeShadowData");
    if (m_shadowMapMode)
        return 0;
    if (flag)
        *flag = 0;
    skPrimitiveList* list = DocumentList();
    const IViewPointDocument* document = ViewDocument();
    if (!list)
        return 0;
    if (!document || !document->GetShadowSwitch()) {
        m_shadowGroup = kNoGroup;
        return 0;
    }
    m_shadowGroup = m_engine->EngineCreateChildGroup(kTop);
    if (m_shadowGroup != kNoGroup) {
        m_engine->EngineSetObjectName(m_shadowGroup, "Shadow");
        for (skPrimitive* object : list->GetAliveMembers())
            MakePrimitiveShadow(object, list);
        if (flag)
            *flag = 1;
    }
    log(m_app, 2, "MakeShadowData");
    return 1;
}

// Builds the object a second time, in a group of its own below the shadow group. That handle is
// kept in m_3DObject3, apart from the model's, so that showing and hiding can treat the two
// separately.
int skViewChild::MakePrimitiveShadow(skPrimitive* primitive, skPrimitiveList* list)
{
    if (!primitive || !list || !primitive->IsVisible() || !primitive->IsAlive(*list) || m_shadowGroup == kNoGroup)
        return 0;
    const Handle group = m_engine->EngineCreateChildGroup(m_shadowGroup);
    if (group == kNoGroup)
        return 0;
    const Handle object = m_engine->EngineCreateObject();
    if (object == kFailedObject) {
        m_engine->EngineDeleteGroup(group);
        return 0;
    }
    m_engine->EngineAttachObject(object, group);
    const int result = primitive->Build3DInGroup(group, object, list);
    if (result != 0) {
        primitive->m_3DObject3 = group;
        // The new group starts out without regard to the object's display state. For a hidden
        // object this call hides the shadow again.
        ApplyObjectState(*primitive);
    } else {
        m_engine->EngineDeleteGroup(group);
        primitive->m_3DObject3 = skPrimitive::kNo3DObject;
    }
    return result;
}

// Unlike Make3DData this deletes no groups and leaves the shadows alone; it runs Set3DData again
// for the objects that pass the test.
int skViewChild::RefreshAllObjects3D()
{
    skPrimitiveList* list = DocumentList();
    if (!list)
        return 0;
    dropMasterModels();
    m_engine->EngineSetCurrentGroup(m_rootGroup);
    if (const IModelApplication* application = ModelServices::Application())
        SetEngineSearchPath(*m_engine, application->GetCommonDataFolder());
    for (skPrimitive* object : list->GetAliveMembers())
        if (object->IsVisible() && object->IsBornAtOrAfter(*list))
            object->Set3DData(m_rootGroup, list);
    m_engine->EngineSetCurrentGroup(kTop);
    Redraw();
    return 1;
}

// The shadows come second because Make3DData deletes the old shadow group. True means that the
// rebuild ran; the results of the two steps are not passed on.
bool skViewChild::Renew3DView()
{
    WaitCursor wait;
    log(m_app, 0, "Renew3DView");
    bool expected = false;
    // The engine is tested first, so a view that is not ready never takes the flag. Once taken, it
    // is held until the redraw is done.
    if (!m_engineReady || !g_renewing.compare_exchange_strong(expected, true))
        return false;
    // Playing stops before the groups it may be using are deleted.
    if (m_frame && m_frame->HasPlayThread())
        m_frame->StopPlay();
    int count = 0, flag = 0;
    Make3DData(&count);
    MakeShadowData(&flag);
    Redraw();
    g_renewing = false;
    log(m_app, 4, "Renew3DView");
    return true;
}

// --- display states ----------------------------------------------------------------------

skPrimitive* skViewChild::PrimitiveOf(Handle group)
{
    skPrimitiveList* list = DocumentList();
    return list ? list->FindBy3DObjectID(group) : nullptr;
}

void skViewChild::ShowObject(Handle group) { ShowObject(group, PrimitiveOf(group)); }

// Shows the model, and its shadow too if the document has shadows switched on, then records the
// state so that ApplyObjectState can repeat it. Transparency stays as it was; ShowAllObjects is
// the one that also resets it.
void skViewChild::ShowObject(Handle group, skPrimitive* primitive)
{
    m_engine->EngineShowGroup(group, true);
    if (!primitive)
        return;
    const IViewPointDocument* document = ViewDocument();
    if (document && document->GetShadowSwitch() && primitive->m_3DObject3 != skPrimitive::kNo3DObject)
        m_engine->EngineShowGroup(primitive->m_3DObject3, true);
    primitive->m_valueC = StateShown;
}

void skViewChild::SetObjectTranslucent(Handle group, bool on)
{
    SetObjectTranslucent(group, on, PrimitiveOf(group));
}

void skViewChild::SetObjectTranslucent(Handle group, bool on, skPrimitive* primitive)
{
    m_engine->EngineSetTransparency(group, m_translucentMaterial, on ? -1 : 0);
    if (primitive)
        primitive->m_valueC = StateTranslucent;
}

void skViewChild::SetObjectTransparent(Handle group, bool on)
{
    SetObjectTransparent(group, on, PrimitiveOf(group));
}

void skViewChild::SetObjectTransparent(Handle group, bool on, skPrimitive* primitive)
{
    m_engine->EngineSetTransparency(group, kTransparent, on ? -1 : 0);
    if (primitive)
        primitive->m_valueC = StateTransparent;
}

void skViewChild::HideObject(Handle group) { HideObject(group, PrimitiveOf(group)); }

void skViewChild::HideObject(Handle group, skPrimitive* primitive)
{
    if (primitive)
        primitive->m_valueC = StateHidden;
    m_engine->EngineShowGroup(group, false);
    // The shadow is hidden without asking the document's switch, as a hidden object must not leave
    // one behind.
    if (primitive && primitive->m_3DObject3 != skPrimitive::kNo3DObject)
        m_engine->EngineShowGroup(primitive->m_3DObject3, false);
}

void skViewChild::HidePrimitive3D(skPrimitive& primitive, bool keepState)
{
    // HideObject writes StateHidden into the object, so the state is read before it. With
    // keepState a translucent object is hidden in the scene but still recorded as translucent.
    const std::int32_t state = primitive.m_valueC;
    if (primitive.m_3DObject != skPrimitive::kNo3DObject)
        HideObject(primitive.m_3DObject, &primitive);
    primitive.m_valueC = keepState ? state : StateHidden;
}

void skViewChild::ShowAllObjects()
{
    WaitCursor wait;
    skPrimitiveList* list = DocumentList();
    if (list) {
        const IViewPointDocument* document = ViewDocument();
        const bool shadows = document && document->GetShadowSwitch();
        for (skPrimitive* object : list->GetAliveMembers()) {
            if (!object->IsVisible())
                continue;
            // Recorded even for an object without a model in the scene.
            object->m_valueC = StateShown;
            if (object->m_3DObject != skPrimitive::kNo3DObject) {
                m_engine->EngineSetTransparency(object->m_3DObject, 0, 0);
                m_engine->EngineShowGroup(object->m_3DObject, true);
            }
            if (shadows && object->m_3DObject3 != skPrimitive::kNo3DObject)
                m_engine->EngineShowGroup(object->m_3DObject3, true);
        }
    }
    Redraw();
}

// Brings the scene in line with the recorded state, for example after a shadow was built. The
// primitive is passed along, which spares a search of the list by handle.
void skViewChild::ApplyObjectState(skPrimitive& primitive)
{
    const Handle group = primitive.m_3DObject;
    if (group == skPrimitive::kNo3DObject)
        return;  // nothing in the scene to apply it to
    switch (primitive.m_valueC) {
    case StateShown: ShowObject(group, &primitive); break;
    case StateTranslucent: SetObjectTranslucent(group, true, &primitive); break;
    case StateTransparent: SetObjectTransparent(group, true, &primitive); break;
    case StateHidden: HideObject(group, &primitive); break;
    default: break;
    }
}

// --- the light marker ----------------------------------------------------------------------

void skViewChild::DeleteMarker()
{
    if (m_markerGroup != kNoGroup)
        m_engine->EngineDeleteGroup(m_markerGroup);
    // The material goes after the group whose shapes use it.
    if (m_markerMaterial != kNoGroup)
        m_engine->EngineDeleteMaterial(m_markerMaterial);
    m_markerGroup = m_markerMaterial = kNoGroup;
}

// Replaces the marker, so there is at most one; a null light just removes it. A spot gets a cone
// and a ball, a parallel light a ball and a line, and other kinds a ball at their position. The
// shapes share one group and one material, which DeleteMarker and Make3DData delete together.
int skViewChild::MakeLightMarker(const sk3DLight* light)
{
    DeleteMarker();
    if (!light)
        return 0;
    if (m_shadowGroup != kNoGroup)
        m_engine->EngineShowGroup(m_shadowGroup, false);
    m_engine->EngineSetShadingMode(0);
    m_markerMaterial = m_engine->EngineCreateMaterial();
    // Yellow for a light that is on, blue for one that is off.
    const std::uint32_t colour = light->On ? 0x00FFFFu : 0xFF0000u;
    // The colour has red in its low byte, so 0x00FFFF is red plus green, which is yellow. If no
    // material could be made, the shapes are still placed, without one.
    if (m_markerMaterial >= 0)
        SetEngineMaterial(*m_engine, platform::ui::LoadString(kMarkerName), m_markerMaterial,
                          MaterialRecord::fromRgb(colour));
    m_markerGroup = NewSubGroup(kTop, false);
    if (m_markerGroup == kNoGroup)
        return 0;
    m_engine->EngineSetTransparency(m_markerGroup, kTransparent, -1);
    const double elevation = light->Elevation, direction = light->Azimuth;
    const auto rad = [](double d) { return d * std::numbers::pi / 180.0; };
    const auto place = [&](int kind, const Vec3f& centre, const Vec3f& rotation, const Vec3f& size) {
        const int shape = m_engine->EngineCreateShape(m_markerGroup, kind);
        if (shape < 0)
            return -1;
        m_engine->EnginePlaceShape(m_markerGroup, shape, centre, rotation, size);
        if (m_markerMaterial >= 0)
            m_engine->EngineSetShapeMaterial(m_markerGroup, shape, m_markerMaterial);
        return shape;
    };
    const Vec3f position{float(light->Position[0]), float(light->Position[1]), float(light->Position[2])};
    if (light->Kind == sk3DLight::Spot) {
        const double spot = std::abs(light->SpotAngle);
        // The cone is 2000 long, so its radius is 2000 times the tangent of half the angle: 60
        // degrees give about 1155, and 90 give 2000. Wider angles keep 2000, since the tangent
        // would grow without limit towards 180.
        const double radius = spot <= 90.0 ? 2000.0 * std::tan(rad(spot / 2.0)) : 2000.0;
        // The cone's centre lies 1000 along the beam from the light.
        const double turn = rad(elevation - 180.0);
        // An elevation of 90 gives a turn of -90, so horizontal is 0 and height is -1000: the
        // centre lies straight below the light.
        const double horizontal = 1000.0 * std::cos(turn), height = 1000.0 * std::sin(turn);
        const Vec3f centre{float(position.x + horizontal * std::cos(rad(direction))),
                           float(position.y + horizontal * std::sin(rad(direction))), float(position.z + height)};
        place(IEngine3D::Cone, centre, {float(elevation - 90.0), 0.0f, float(direction - 90.0)},
              {float(2 * radius), float(2 * radius), 2000.0f});
    }
    if (light->Kind != sk3DLight::Parallel) {
        place(IEngine3D::Sphere, position, {}, {500.0f, 500.0f, 500.0f});
    } else {
        // The sun: a ball above the scene in the light's direction and a line through the
        // middle of the scene.
        Vec3f low, high;
        // The bounds are read before any shape of the marker is placed, so the ball and the line
        // do not enlarge them.
        m_engine->EngineGetBounds(kTop, 0, low);
        m_engine->EngineGetBounds(kTop, 1, high);
        const Vec3f middle{(low.x + high.x) / 2, (low.y + high.y) / 2, 0.0f};
        const double d = std::abs(high.x) / 2.0;
        // With bounds from 0 to 10000 in x and 0 to 8000 in y, the middle is (5000, 4000) and d is
        // 5000. Elevation 45 and azimuth 0 then put the ball at about (8536, 4000, 3536).
        const double horizontal = d * std::cos(rad(elevation)), height = d * std::sin(rad(elevation));
        const Vec3f sun{float(middle.x + horizontal * std::cos(rad(direction))),
                        float(middle.y + horizontal * std::sin(rad(direction))), float(height)};
        place(IEngine3D::Sphere, sun, {}, {500.0f, 500.0f, 500.0f});
        const int line = place(IEngine3D::Line, {}, {}, {1, 1, 1});
        // The far end is the ball's position mirrored through the middle at height 0; (8536, 4000,
        // 3536) gives (1464, 4000, -3536).
        if (line >= 0)
            m_engine->EngineSetLinePoints(m_markerGroup, line, sun,
                                          {2 * middle.x - sun.x, 2 * middle.y - sun.y, -sun.z});
    }
    ApplyDrawStyle(false);
    Redraw();
    return 1;
}
