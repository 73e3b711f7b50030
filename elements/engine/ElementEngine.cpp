// The elements' engine: the current engine, shapes, meshes, arrays, units and models.
#include "elements/engine/ElementEngine.h"

#include "platform/engine3d/IEngine3D.h"

#include <algorithm>
#include <vector>

namespace e3d = platform::engine3d;

namespace {
// Does not own the engine; SetCurrent, Install and Withdraw all write it.
ElementEngine* g_current = nullptr;
std::vector<ElementEngine*> g_installed; // in the order of installation
}

// Keeps a reference to the engine, which must outlive this object.
ElementEngine::ElementEngine(e3d::IEngine3D& engine, IElementEngineHost* host) : m_engine(engine), m_host(host) {}

ElementEngine* ElementEngine::Current()
{
    return g_current;
}

// Leaves the list of installed engines alone, so the next Install or Withdraw overrides this
// choice.
void ElementEngine::SetCurrent(ElementEngine* engine)
{
    g_current = engine;
}

void ElementEngine::Install(ElementEngine* engine)
{
    g_installed.push_back(engine);
    g_current = engine;
}

// Makes the most recently installed of the remaining engines current, or none. After installing A
// and then B, withdrawing B brings back A, while withdrawing A leaves B current.
void ElementEngine::Withdraw(ElementEngine* engine)
{
    std::erase(g_installed, engine);
    g_current = g_installed.empty() ? nullptr : g_installed.back();
}

bool ElementEngine::IsFailedShape(int shape)
{
    return shape == e3d::kNoGroup || shape == e3d::kFailedShape;
}

// --- shapes ------------------------------------------------------------------------------

int ElementEngine::EngineCreateShape(Handle group, int kind)
{
    return m_engine.EngineCreateShape(group, kind);
}

int ElementEngine::EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation,
                                    const Vec3f& size)
{
    return m_engine.EnginePlaceShape(group, shape, centre, rotation, size);
}

// Maps the points into the unit square of their bounding box and returns that box through the two
// references. In a box from (100, 200) to (300, 600), the point (200, 300) becomes (0.5, 0.25).
// Without points the references are not written.
std::vector<e3d::Point2f> ElementEngine::ScaleOutline(std::span<const skPoint> points, skPoint& boundsMin,
                                                       skPoint& boundsMax)
{
    std::vector<e3d::Point2f> scaled;
    if (points.empty())
        return scaled;
    // Starting from a real point instead of zero keeps the origin out of the box when the outline
    // lies away from it.
    boundsMin = boundsMax = points.front();
    for (const skPoint& p : points) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y)};
    }
    const double w = boundsMax.x - boundsMin.x;
    const double h = boundsMax.y - boundsMin.y;
    scaled.reserve(points.size());
    // An outline with no extent along an axis gets 0 there, which avoids a division by zero.
    for (const skPoint& p : points)
        scaled.push_back({w > 0 ? float((p.x - boundsMin.x) / w) : 0.0f, h > 0 ? float((p.y - boundsMin.y) / h) : 0.0f});
    return scaled;
}

// The engine receives only the scaled outline, so a caller that needs the real size and position
// has to ask for the bounds. Either pointer may be null; with fewer than three points neither is
// written.
int ElementEngine::EngineSetOutline(Handle group, int shape, std::span<const skPoint> points, skPoint* boundsMin,
                                    skPoint* boundsMax)
{
    if (points.size() < 3)
        return e3d::kBadArgument;
    skPoint low, high;
    const std::vector<e3d::Point2f> scaled = ScaleOutline(points, low, high);
    if (boundsMin)
        *boundsMin = low;
    if (boundsMax)
        *boundsMax = high;
    return m_engine.EngineSetOutline(group, shape, scaled);
}

int ElementEngine::EngineBeginMesh(Handle group, int shape)
{
    return m_engine.EngineBeginMesh(group, shape);
}

int ElementEngine::EngineSetMeshVertices(Handle group, int shape, std::span<const Vec3f> vertices)
{
    return m_engine.EngineSetMeshVertices(group, shape, vertices);
}

int ElementEngine::EngineAddMeshFace(Handle group, int shape, const std::array<std::uint16_t, 4>& corners)
{
    return m_engine.EngineAddMeshFace(group, shape, corners);
}

int ElementEngine::EngineEndMesh(Handle group, int shape)
{
    return m_engine.EngineEndMesh(group, shape);
}

int ElementEngine::EngineCutBoxOpening(Handle group, int shape, float width, float height, float left, float lower)
{
    // BoxOpening is filled by position, so the order width, height, left, lower must match its
    // fields.
    return m_engine.EngineCutBoxOpening(group, shape, e3d::BoxOpening{width, height, left, lower});
}

int ElementEngine::EngineBeginArrays(Handle group, int shape)
{
    return m_engine.EngineBeginArrays(group, shape);
}

int ElementEngine::EngineSetArray(Handle group, int shape, int kind, int count, const void* data)
{
    return m_engine.EngineSetArray(group, shape, kind, count, data);
}

// The count is the number of vertices, not of single floats.
int ElementEngine::EngineSetPositions(Handle group, int shape, std::span<const Vec3f> positions)
{
    return m_engine.EngineSetArray(group, shape, Positions, int(positions.size()), positions.data());
}

int ElementEngine::EngineSetVertexFlags(Handle group, int shape, int count)
{
    // Must come before the conversion below, where a negative count would turn into a huge
    // unsigned size.
    if (count < 0)
        return e3d::kBadArgument;
    // Every vertex gets the same flag; the array lives only until the engine call returns.
    const std::vector<std::int32_t> flags(std::size_t(count), kVertexFlag);
    return m_engine.EngineSetArray(group, shape, VertexFlags, count, flags.data());
}

int ElementEngine::EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indexes)
{
    // Exactly kMaxPolygonIndexes indexes still pass; one more is refused without asking the
    // engine.
    if (indexes.size() > std::size_t(kMaxPolygonIndexes))
        return e3d::kBadArgument;
    return m_engine.EngineAddPolygon(group, shape, indexes);
}

int ElementEngine::EngineEndArrays(Handle group, int shape)
{
    return m_engine.EngineEndArrays(group, shape);
}

int ElementEngine::EngineGetUnit(int& code)
{
    return m_engine.EngineGetUnit(code);
}

// Gives metres per engine unit, with the code as the index: code 1 gives 0.01 and code 2 gives
// 1.0. Codes outside 0 to 4 count as 0.001, the same as code 0.
double ElementEngine::UnitScale(int code)
{
    static constexpr std::array<double, 5> scales{0.001, 0.01, 1.0, 0.0253995, 0.30303};
    return code >= 0 && code < int(scales.size()) ? scales[std::size_t(code)] : 0.001;
}

double ElementEngine::MillimetreScale()
{
    // The table gives metres per engine unit, so a millimetre is 0.001 of them divided by
    // it: one engine unit per millimetre for code 0, the unit every 3D window sets and in
    // which walls, floors and the models' placements reach the engine.
    int code = 0;
    // A failed query is turned into a code outside the table, so the result is 1, as for code 0.
    if (m_engine.EngineGetUnit(code) != e3d::kOk)
        code = -1;
    // For code 1 this is 0.001 / 0.01 = 0.1 units per millimetre, and for code 2 it is 0.001. No
    // table entry is zero, so the division always has a valid divisor.
    return 0.001 / UnitScale(code);
}

// --- models ------------------------------------------------------------------------------

ElementEngine::Handle ElementEngine::EngineCreateChildGroup(Handle parent)
{
    return m_engine.EngineCreateChildGroup(parent);
}

// The argument order differs from the engine's, which takes the name last and by pointer.
ElementEngine::Handle ElementEngine::LoadModelFromMemory(std::string& name, Handle group, const QByteArray& bytes)
{
    return m_engine.EngineLoadModelFromMemory(group, bytes, &name);
}

int ElementEngine::EngineIsModelValid(Handle model)
{
    return m_engine.EngineIsModelValid(model);
}

ElementEngine::Handle ElementEngine::EngineCopyModel(Handle model)
{
    return m_engine.EngineCopyModel(model);
}

ElementEngine::Handle ElementEngine::EngineKeepModel(Handle model)
{
    return m_engine.EngineKeepModel(model);
}

int ElementEngine::EngineSelectModel(Handle model, int flag)
{
    return m_engine.EngineSelectModel(model, flag);
}

// Passes only the group and no model, so it relies on the selection made through EngineSelectModel
// beforehand.
ElementEngine::Handle ElementEngine::EngineInsertSelected(Handle group)
{
    return m_engine.EngineInsertSelected(group);
}

int ElementEngine::EngineGetModelBounds(Handle model, int corner, Vec3f& point)
{
    return m_engine.EngineGetModelBounds(model, corner, point);
}

// Packs the three vectors into one Placement by position, so their order must match its fields.
int ElementEngine::EnginePlaceModel(Handle model, const Vec3f& position, const Vec3f& rotation, const Vec3f& scale)
{
    return m_engine.EnginePlaceModel(model, e3d::Placement{position, rotation, scale});
}

// The id and the size are fixed, so whoever reads the data back needs the same two constants.
int ElementEngine::EngineSetUserData(Handle node, const UserData& data)
{
    return m_engine.EngineSetUserData(node, kUserDataId, data.data(), kUserDataSize);
}

// --- scope -------------------------------------------------------------------------------

ElementEngineScope::ElementEngineScope(e3d::IEngine3D& engine, IElementEngineHost* host) : m_engine(engine, host)
{
    // Installs the scope's own member, so the engine is current from here until the scope ends or
    // another one takes its place.
    ElementEngine::Install(&m_engine);
}

ElementEngineScope::~ElementEngineScope()
{
    // Runs before m_engine is destroyed, so the list does not keep a pointer to a dead object.
    // With nested scopes, the end of the inner one makes the outer engine current again.
    ElementEngine::Withdraw(&m_engine);
}
