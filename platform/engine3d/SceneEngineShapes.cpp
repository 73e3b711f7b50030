// The shapes of a group: built-in solids, outlines, lines, box openings and meshes handed
// over as arrays, with their materials and the unit of their sizes.
#include "platform/engine3d/SceneEngine.h"

namespace platform::engine3d {

namespace {

// Upper bounds on what one call may hand over, so that a wrong count cannot exhaust memory.
constexpr int kMaxArrayCount = 1 << 22;
// Most corners one face may have; EngineAddPolygon also asks for at least three.
constexpr int kMaxPolygonSize = 8;

}  // namespace


// Returns the id that the other shape calls take together with the group, or an error code, so the
// result must be tested before it is used as an id.
int SceneEngine::EngineCreateShape(Handle group, int kind)
{
    Lock lock(m_mutex);
    onCall("EngineCreateShape", {double(group), double(kind)});
    if (!m_scene.node(group))
        return kNoGroup;
    if (kind != FreeMesh && kind != Cone && kind != Sphere && kind != ExtrudedOutline && kind != Box && kind != Line)
        return kFailedShape;
    const int id = m_scene.newShape(group, kind);
    // A free mesh has no arrays yet, so its first build waits for EngineEndArrays. The other kinds
    // are built at once from what newShape set up.
    if (kind != FreeMesh)
        m_scene.rebuildShape(m_scene.shapes[id]);
    return id;
}

int SceneEngine::EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation,
                                  const Vec3f& size)
{
    Lock lock(m_mutex);
    onCall("EnginePlaceShape", {double(group), double(shape), centre.x, centre.y, centre.z, rotation.x, rotation.y,
                                rotation.z, size.x, size.y, size.z});
    SceneShape* s = buildableShape(group, shape);
    if (!s)
        return kNoGroup;
    // Only the matrix changes, so the geometry is not rebuilt. Each call replaces the whole
    // placement; it does not add to the one before.
    s->local = placementMatrix({centre, rotation, size});
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetOutline(Handle group, int shape, std::span<const Point2f> points)
{
    Lock lock(m_mutex);
    onCall("EngineSetOutline", {double(group), double(shape), double(points.size())});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != ExtrudedOutline)
        return kNoGroup;
    if (points.size() > std::size_t(kMaxArrayCount))
        return kBadArgument;
    // The new points replace the old outline completely. There is an upper limit but no lower one,
    // so an empty span is accepted and clears the outline.
    s->outline.assign(points.begin(), points.end());
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineSetLinePoints(Handle group, int shape, const Vec3f& from, const Vec3f& to)
{
    Lock lock(m_mutex);
    onCall("EngineSetLinePoints", {double(group), double(shape), from.x, from.y, from.z, to.x, to.y, to.z});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != Line)
        return kNoGroup;
    // A line keeps its two ends as its only vertices, so a second call moves the line instead of
    // extending it.
    s->vertices = {from, to};
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineCutBoxOpening(Handle group, int shape, const BoxOpening& opening)
{
    Lock lock(m_mutex);
    onCall("EngineCutBoxOpening", {double(group), double(shape), opening.width, opening.height, opening.left,
                                   opening.lower});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != Box)
        return kNoGroup;
    // Openings add up: two calls leave two openings in the box, and a repeated call stores the
    // same opening twice.
    s->openings.push_back(opening);
    m_scene.rebuildShape(*s);
    return kOk;
}

// Opens a mesh for filling. EngineSetArray, EngineAddPolygon and EngineEndArrays refuse a shape
// whose building flag is not set, so this call comes first. It also empties the arrays, so an
// existing mesh has to be handed over again in full.
int SceneEngine::EngineBeginArrays(Handle group, int shape)
{
    Lock lock(m_mutex);
    onCall("EngineBeginArrays", {double(group), double(shape)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != FreeMesh)
        return kNoGroup;
    s->building = true;
    s->vertices.clear();
    s->colors.clear();
    s->polygons.clear();
    return kOk;
}

// Copies one array into the mesh being built, replacing an earlier array of the same kind.
// Positions and colours may come in either order, because their sizes are compared only in
// EngineEndArrays.
int SceneEngine::EngineSetArray(Handle group, int shape, int kind, int count, const void* data)
{
    Lock lock(m_mutex);
    onCall("EngineSetArray", {double(group), double(shape), double(kind), double(count)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    // A null pointer is accepted only with a count of zero, which empties the array in question.
    if (count < 0 || count > kMaxArrayCount || (count > 0 && !data))
        return kBadArgument;
    switch (kind) {
    case Positions: {
        // The count is in vertices, not floats: a count of 2 reads six floats, and p[3] to p[5]
        // become the second vertex. The caller's memory must hold three floats for each vertex.
        const auto* p = static_cast<const float*>(data);
        s->vertices.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            s->vertices[std::size_t(i)] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        return kOk;
    }
    case VertexColors: {
        // One 32-bit value per vertex, copied as it stands.
        const auto* c = static_cast<const std::uint32_t*>(data);
        s->colors.assign(c, c + count);
        return kOk;
    }
    case VertexTable:
        return kOk;  // a further per-vertex table the drawing does not use
    default:
        return kBadArgument;
    }
}

// Adds one face to the mesh being built. Its indices are not compared with the vertices here, so
// faces may be added before the positions. Being 16 bits wide, they reach no vertex beyond number
// 65535.
int SceneEngine::EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indices)
{
    Lock lock(m_mutex);
    onCall("EngineAddPolygon", {double(group), double(shape), double(indices.size())});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    if (indices.size() < 3 || indices.size() > std::size_t(kMaxPolygonSize) ||
        s->polygons.size() >= std::size_t(kMaxArrayCount))
        return kBadArgument;
    s->polygons.emplace_back(indices.begin(), indices.end());
    return kOk;
}

int SceneEngine::EngineEndArrays(Handle group, int shape)
{
    Lock lock(m_mutex);
    onCall("EngineEndArrays", {double(group), double(shape)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    // Cleared before the checks, so a mesh that fails them is closed too and needs a new
    // EngineBeginArrays.
    s->building = false;
    // Vertex colours either cover every vertex or are dropped; a face that names a vertex
    // that does not exist makes the whole mesh fail rather than read past the arrays.
    if (!s->colors.empty() && s->colors.size() != s->vertices.size())
        s->colors.clear();
    // With 4 vertices the valid indices are 0 to 3, so a face {0, 1, 4} fails the mesh.
    for (const auto& polygon : s->polygons)
        for (std::uint16_t i : polygon)
            if (i >= s->vertices.size()) {
                // All faces go, not just the bad one, and the rebuild runs on the emptied list so
                // that the shape does not keep its former faces.
                s->polygons.clear();
                m_scene.rebuildShape(*s);
                return kBadArgument;
            }
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineSetShapeMaterial(Handle group, int shape, Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineSetShapeMaterial", {double(group), double(shape), double(material)});
    SceneShape* s = buildableShape(group, shape);
    // Material 0 means none and skips the lookup; another handle must already exist in the scene.
    if (!s || (material != 0 && !m_scene.materials.count(material)))
        return kNoGroup;
    s->material = material;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetUnit(int code)
{
    Lock lock(m_mutex);
    onCall("EngineSetUnit", {double(code)});
    // The code is stored unchecked, and sizes already given to shapes are not converted here.
    m_unit = code;
    return kOk;
}

int SceneEngine::EngineGetUnit(int& code)
{
    Lock lock(m_mutex);
    onCall("EngineGetUnit", {});
    code = m_unit;
    return kOk;
}

}  // namespace platform::engine3d
