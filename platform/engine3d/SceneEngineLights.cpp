// The lights: the table, each light's record and switch, the boost of all, and lights
// attached to objects.
#include "platform/engine3d/SceneEngine.h"

#include <cstring>

namespace platform::engine3d {

LightRecord SceneEngine::defaultLight()
{
    // A white parallel light from the south-east, 45 degrees high.
    LightRecord r;
    // The second triple is the first negated. A change to one has to be carried over to the other
    // by hand.
    r.values = {1, 1, 1, 1, 1, 1, -0.634f, 0.309f, -0.707f, 0.634f, -0.309f, 0.707f, 0.4f, 45, -26, 5, 30, 0, 0.001f, 0};
    r.kind = LightRecord::Parallel;
    return r;
}

int SceneEngine::EngineLightCount()
{
    Lock lock(m_mutex);
    onCall("EngineLightCount", {});
    return int(m_scene.lights.size());
}

// Starts a walk through the table in ascending number order; -1 means the table is empty.
// EngineNextLight carries the walk on.
int SceneEngine::EngineFirstLight()
{
    Lock lock(m_mutex);
    onCall("EngineFirstLight", {});
    return m_scene.lights.empty() ? -1 : m_scene.lights.begin()->first;
}

int SceneEngine::EngineNextLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineNextLight", {double(light)});
    // upper_bound looks for the first number above the given one, so that light need not exist any
    // more. With lights 2, 5 and 9, asking after 5 gives 9 even if 5 was deleted during the walk,
    // and asking after 9 gives -1.
    const auto it = m_scene.lights.upper_bound(light);
    return it == m_scene.lights.end() ? -1 : it->first;
}

int SceneEngine::EngineSetCurrentLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineSetCurrentLight", {double(light)});
    // -1 skips the lookup and leaves no light current. An unknown number is refused and the former
    // choice stays.
    if (light != -1 && !m_scene.lights.count(light))
        return kNotFound;
    m_currentLight = light;
    return kOk;
}

int SceneEngine::EngineCreateLight()
{
    Lock lock(m_mutex);
    onCall("EngineCreateLight", {});
    const int id = m_scene.newLight();
    // The subscript finds or makes the entry for the number newLight gave. Only the record is
    // filled here; name, switch and option keep their initial values.
    m_scene.lights[id].record = defaultLight();
    return id;
}

// Replaces record and name together. The switch and the option are separate fields and survive, so
// a light that was off stays off.
int SceneEngine::EngineSetLight(int light, const LightRecord& record, const std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineSetLight", {double(light), double(record.kind)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.record = record;
    it->second.name = name;
    return kOk;
}

int SceneEngine::EngineGetLight(int light, LightRecord& record, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetLight", {double(light)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    record = it->second.record;
    name = it->second.name;
    return kOk;
}

int SceneEngine::EngineDeleteLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteLight", {double(light)});
    if (!m_scene.lights.erase(light))
        return kNotFound;
    // Nodes hold the light's number, and EngineAttachLight lets several objects share one light,
    // so the whole table is searched. A number left behind would make EngineGetAttachedLight
    // report a light that is gone.
    for (auto& [h, n] : m_scene.nodes)
        if (n.light == light)
            n.light = -1;
    if (m_currentLight == light)
        m_currentLight = -1;
    return kOk;
}

int SceneEngine::EngineSwitchLight(int light, bool on)
{
    Lock lock(m_mutex);
    onCall("EngineSwitchLight", {double(light), double(on)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.on = on;
    return kOk;
}

// Three answers: 1 for on, 0 for off, -1 for an unknown light. A caller that tests the result as a
// plain bool would take an unknown light for one that is on.
int SceneEngine::EngineIsLightOn(int light)
{
    Lock lock(m_mutex);
    onCall("EngineIsLightOn", {double(light)});
    const auto it = m_scene.lights.find(light);
    return it == m_scene.lights.end() ? -1 : int(it->second.on);
}

int SceneEngine::EngineSetLightOption(int light, int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetLightOption", {double(light), double(value)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.option = value;
    return kOk;
}

// The boost belongs to the engine and not to a light: the records stay as they were set, and
// EngineGetLight returns them without it.
void SceneEngine::EngineSetLightBoost(float ambient, float diffuse)
{
    Lock lock(m_mutex);
    onCall("EngineSetLightBoost", {ambient, diffuse});
    m_ambientBoost = ambient;
    m_diffuseBoost = diffuse;
}

int SceneEngine::EngineAttachLight(Handle object, int light)
{
    Lock lock(m_mutex);
    onCall("EngineAttachLight", {double(object), double(light)});
    SceneNode* n = liveNode(object);
    if (!n || !m_scene.lights.count(light))
        return kNoGroup;
    // An object has room for one light, so attaching another replaces the first without a detach.
    n->light = light;
    return kOk;
}

int SceneEngine::EngineGetAttachedLight(Handle object)
{
    Lock lock(m_mutex);
    onCall("EngineGetAttachedLight", {double(object)});
    const SceneNode* n = liveNode(object);
    // -1 stands both for an object without a light and for a handle with no live object.
    return n ? n->light : -1;
}

int SceneEngine::EngineDetachLight(Handle object)
{
    Lock lock(m_mutex);
    onCall("EngineDetachLight", {double(object)});
    SceneNode* n = liveNode(object);
    if (!n)
        return kNoGroup;
    n->light = -1;
    return kOk;
}

int SceneEngine::EngineGetObjectLight(Handle object, ObjectLightDefinition& definition)
{
    Lock lock(m_mutex);
    onCall("EngineGetObjectLight", {double(object)});
    const SceneNode* n = liveNode(object);
    if (!n)
        return kNoGroup;
    const auto it = n->userData.find(kObjectLightBlock);
    // The block must have exactly the size of the structure, since the copy below takes that many
    // bytes. A block of another length is reported as absent, and the caller's definition stays
    // untouched.
    if (it == n->userData.end() || it->second.size() != sizeof(ObjectLightDefinition))
        return kNoBlock;
    std::memcpy(&definition, it->second.data(), sizeof definition);
    return kOk;
}

}  // namespace platform::engine3d
