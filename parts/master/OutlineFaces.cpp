#include "parts/master/OutlineFaces.h"

#include <GL/glu.h>

#include <cmath>
#include <memory>

namespace {

// Vertex data handed to the tessellator: the vertex's index plus one (never null).
void* Tag(std::size_t index)
{
    return reinterpret_cast<void*>(std::intptr_t(index) + 1);
}

struct Collector
{
    OutlineFaces faces;
    std::vector<double> coords; // x, y, z of the outline's vertices and of crossings
    std::vector<std::int32_t> pending;
    bool failed = false;
};

void OnVertex(void* vertex, void* data)
{
    auto* c = static_cast<Collector*>(data);
    c->pending.push_back(std::int32_t(reinterpret_cast<std::intptr_t>(vertex) - 1));
    if (c->pending.size() == 3) {
        c->faces.indices.insert(c->faces.indices.end(), c->pending.begin(), c->pending.end());
        c->faces.faceEnds.push_back(std::int32_t(c->faces.indices.size()));
        c->pending.clear();
    }
}

// Set only so that the tessellator hands out separate triangles, never fans or strips.
void OnEdgeFlag(GLboolean, void*) {}

void OnError(GLenum, void* data)
{
    static_cast<Collector*>(data)->failed = true;
}

// Where edges cross, a new vertex.
void OnCombine(GLdouble at[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* c = static_cast<Collector*>(data);
    *out = Tag(c->coords.size() / 3);
    c->coords.insert(c->coords.end(), {at[0], at[1], 0.0});
}

} // namespace

OutlineFaces DivideOutline(const std::vector<skPoint>& outline)
{
    std::vector<skPoint> points = outline;
    if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();
    if (points.size() < 3)
        return {};
    for (const skPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
    std::unique_ptr<GLUtesselator, void (*)(GLUtesselator*)> tess(gluNewTess(), gluDeleteTess);
    if (!tess)
        return {};
    using Callback = _GLUfuncptr;
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessNormal(tess.get(), 0, 0, 1);
    Collector c;
    // The tessellator keeps pointers to these coordinates: they stay apart from the growing list.
    std::vector<GLdouble> coords;
    coords.reserve(points.size() * 3);
    for (const skPoint& p : points)
        coords.insert(coords.end(), {p.x, p.y, 0.0});
    c.coords = coords;
    gluTessBeginPolygon(tess.get(), &c);
    gluTessBeginContour(tess.get());
    for (std::size_t i = 0; i < points.size(); ++i)
        gluTessVertex(tess.get(), &coords[i * 3], Tag(i));
    gluTessEndContour(tess.get());
    gluTessEndPolygon(tess.get());
    if (c.failed || c.faces.indices.empty())
        return {};
    c.faces.vertices = std::move(c.coords);
    return std::move(c.faces);
}
