// The door in the 3D scene: the model of its side, shared through the master's cache, placed at
// its position, turned by its angle and scaled to its width, depth and height.
#include "elements/door/skDoor.h"

#include "core/skPrimitiveList.h"
#include "elements/door/IDoorDocument.h"
#include "elements/engine/ElementEngine.h"
#include "elements/wall/skWall.h"

#include <array>

namespace {

// The scale that brings an extent to a size; 1 for an extent of nothing.
float ScaleTo(double size, float low, float high)
{
    // The exact comparison guards the division. A model 100 wide in a door 900 wide gets the scale
    // 9.
    const float extent = high - low;
    return extent == 0.0f ? 1.0f : float(size / extent);
}

} // namespace

// Returns 1 once the model is placed and 0 when there is none. The master's cache is tried first,
// then the model data is loaded.
int skDoor::Set3DData(std::int32_t engineGroup, skPrimitiveList*)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    engine->WriteLog("skDoor::Set3DData");
    if (!m_master || m_master->Form3D == 0)
        return 0;
    const ElementEngine::Handle group = engine->EngineCreateChildGroup(engineGroup);
    if (group == -2)
        return 0;
    const int reverse = m_reverse ? 1 : 0;
    float box[6] = {};
    // The box is passed along because the scales below need the model's extents, which are not
    // measured on this path.
    ElementEngine::Handle object = m_master->GetCachedModel(*engine, reverse, box);
    if (object >= 0) {
        engine->EngineSelectModel(object, 1);
        // A new object is inserted from the cached one, so doors with the same entry can share it.
        object = engine->EngineInsertSelected(group);
    }
    // The reverse flag under which a freshly loaded model is cached; -1: nothing loaded.
    int loadedAs = -1;
    // Reached on a cache miss and also when the insertion failed.
    if (object < 0) {
        // The data index is the opposite of the hand: an unreversed door prefers index 1, a
        // reversed one index 0. If that side is empty, the other is used.
        const int side = 1 - reverse;
        const int other = 1 - side;
        const int loaded = !m_master->ModelData[std::size_t(side)].isEmpty()    ? side
                           : !m_master->ModelData[std::size_t(other)].isEmpty() ? other
                                                                                : -1;
        if (loaded < 0)
            return 0;
        std::string name;
        object = engine->LoadModelFromMemory(name, group, m_master->ModelData[std::size_t(loaded)]);
        if (object < 0)
            return 0;
        ElementEngine::Vec3f low{}, high{};
        engine->EngineGetModelBounds(object, 0, low);
        engine->EngineGetModelBounds(object, 1, high);
        box[0] = low.x, box[1] = low.y, box[2] = low.z, box[3] = high.x, box[4] = high.y, box[5] = high.z;
        // Turns the data index back into a hand. If an unreversed door had to load index 0, the
        // model is cached under 1, the hand it belongs to, and not under the door's own 0.
        loadedAs = 1 - loaded;
    }
    m_3DObject = object;
    // The height is the wall's automatic bottom plus the door's own, so m_bottom counts from the
    // foot of the wall.
    engine->EnginePlaceModel(object, {float(m_position.x), float(m_position.y), float(GetWallBaseLevel() + m_bottom)},
                             {0.0f, 0.0f, float(m_angle)},
                             {ScaleTo(m_width, box[0], box[3]), ScaleTo(m_depth, box[1], box[4]),
                              ScaleTo(m_height, box[2], box[5])});
    if (loadedAs >= 0)
        m_master->SetCachedModel(*engine, object, loadedAs, box);
    return 1;
}

int skDoor::Delete3DObject(skPrimitiveList* list)
{
    skPrimitive::Delete3DObject(list);
    IDoorDocument* document = DoorServices::Document();
    const IModelDocument* model = ModelServices::Document();
    const skPrimitiveList* walls = model ? model->GetPrimitiveList() : nullptr;
    // Without an open 3D window there is nothing to rebuild, and releasing the door's own objects
    // is enough.
    if (!document || !document->Has3DWindow() || !walls)
        return 1;
    for (std::uint64_t id : m_linkedIDs) {
        auto* wall = dynamic_cast<skWall*>(walls->FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
        if (!wall || !walls->IsLive(wall))
            continue;
        // The wall's old objects must go first, because MakeObject3D leaves their release to its
        // caller.
        wall->Delete3DObject(const_cast<skPrimitiveList*>(walls));
        document->MakeObject3D(*wall);
    }
    return 1;
}
