/*
 * Keeps the node tree with its shapes, materials, textures and lights in maps keyed by number, and
 * answers the questions asked of it: world matrices, bounds and ray hits. Tree edits go through
 * attach and detach, which keep a node's parent and its parent's child list in step. Shapes draw
 * and are hit only through the mesh that rebuildShape makes from their parameters, so it has to
 * run after those change. Edits that alter the picture take a new revision through touch.
 */
#include "platform/engine3d/Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::engine3d {

// Red sits in the lowest byte. The first and third triples hold the colour scaled so that its
// strongest channel is 1, then halved; the second holds it as given. For 0x000080 red is 128/255,
// about 0.5, yet the halved triples still start with 0.5, as they would for 0x0000FF.
MaterialRecord MaterialRecord::fromRgb(std::uint32_t rgb)
{
    const float r = float(rgb & 0xFF) / 255, g = float((rgb >> 8) & 0xFF) / 255, b = float((rgb >> 16) & 0xFF) / 255;
    const float m = std::max({r, g, b});
    // Black has no strongest channel, so the test keeps the division from giving NaN.
    const float nr = m > 0 ? r / m : 0, ng = m > 0 ? g / m : 0, nb = m > 0 ? b / m : 0;
    MaterialRecord rec;
    rec.values = {nr * 0.5f, ng * 0.5f, nb * 0.5f, r, g, b, nr * 0.5f, ng * 0.5f, nb * 0.5f, 0, 0, 0, 1, 1.5f, 0, 0.5f};
    return rec;
}

// Expects the keys in rising order of time. With keys at 0, 2 and 6, time 3 falls between the last
// two and mixes them at t = (3 - 2) / 4 = 0.25.
Placement SceneMotion::placementAt(double time) const
{
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().placement;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time)
            continue;
        const MotionKey& a = keys[i - 1];
        const MotionKey& b = keys[i];
        const double span = b.time - a.time;
        const float t = span > 0 ? float((time - a.time) / span) : 1.0f;
        auto mix = [t](const Vec3f& p, const Vec3f& q) {
            return Vec3f{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
        };
        // Rotation angles are mixed as plain numbers, so going from 350 to 10 turns back through
        // 180 rather than on through 0.
        return {mix(a.placement.position, b.placement.position), mix(a.placement.rotation, b.placement.rotation),
                mix(a.placement.scale, b.placement.scale)};
    }
    return keys.back().placement;
}

// Each Qt call multiplies on the right, so a point meets them in reverse: scaled first, turned
// about y, x and z, and moved last.
QMatrix4x4 placementMatrix(const Placement& p)
{
    QMatrix4x4 m;
    m.translate(toQt(p.position));
    m.rotate(p.rotation.z, 0, 0, 1);
    m.rotate(p.rotation.x, 1, 0, 0);
    m.rotate(p.rotation.y, 0, 1, 0);
    m.scale(toQt(p.scale));
    return m;
}

// Maps all eight corners, since a rotation can make any of them the outermost. The bits of the
// counter choose the side: corner 5 (binary 101) takes max x, min y, max z. An empty box stays
// empty instead of having its corners added as points.
Bounds placedBounds(const Bounds& b, const QMatrix4x4& m)
{
    Bounds placed;
    if (b.empty())
        return placed;
    for (int corner = 0; corner < 8; ++corner)
        placed.add(fromQt(m.map(QVector3D(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                                          corner & 4 ? b.max.z : b.min.z))));
    return placed;
}

void Scene::touch()
{
    // One counter serves all scenes, so a scene that replaces another cannot arrive with a
    // revision already drawn.
    static std::atomic<quint64> revisions{0};
    m_revision = ++revisions;
}

Scene::Scene()
{
    touch();
    nodes[kTop].kind = SceneNode::Group;
    // The detached parent is what ends the upward walks at the top.
    nodes[kTop].parent = kDetached;
}

Handle Scene::newNode(SceneNode::Kind kind, Handle parent)
{
    touch();
    const Handle h = m_nextNode++;
    nodes[h].kind = kind;
    if (parent != kDetached)
        attach(h, parent);
    return h;
}

int Scene::newShape(Handle owner, int kind)
{
    touch();
    const int id = m_nextShape++;
    SceneShape& s = shapes[id];
    s.kind = kind;
    s.owner = owner;
    nodes[owner].shapes.push_back(id);
    return id;
}

Handle Scene::newMaterial()
{
    touch();
    const Handle h = m_nextMaterial++;
    // Indexing alone inserts the material with its default record.
    materials[h];
    return h;
}

int Scene::newTexture(const QImage& image, const QString& source)
{
    touch();
    const int id = m_nextTexture++;
    textures[id].image = image;
    textures[id].source = source;
    // Drawing compares the serial to know when its copy of the picture is stale.
    textures[id].serial = ++m_serial;
    return id;
}

// Takes no new revision, as lights are not part of what the revision covers.
int Scene::newLight()
{
    const int id = m_nextLight++;
    lights[id];
    return id;
}

SceneNode* Scene::node(Handle h)
{
    const auto it = nodes.find(h);
    return it == nodes.end() ? nullptr : &it->second;
}

const SceneNode* Scene::node(Handle h) const
{
    const auto it = nodes.find(h);
    return it == nodes.end() ? nullptr : &it->second;
}

// An id that exists under another owner gives null, just like an unknown one.
SceneShape* Scene::shape(Handle owner, int id)
{
    const auto it = shapes.find(id);
    return it == shapes.end() || it->second.owner != owner ? nullptr : &it->second;
}

// A node does not count as its own ancestor, and an unknown handle has none.
bool Scene::isAncestor(Handle ancestor, Handle h) const
{
    for (const SceneNode* n = node(h); n && n->parent != kDetached; n = node(n->parent))
        if (n->parent == ancestor)
            return true;
    return false;
}

// Both handles must exist, since indexing the map would create a missing one as an empty group.
// The parent must not be the child or lie under it: the upward walks would then circle without
// end. Attaching again to the same parent moves the child to the end of the list.
void Scene::attach(Handle child, Handle parent)
{
    touch();
    detach(child);
    nodes[child].parent = parent;
    nodes[parent].children.push_back(child);
}

// The node stays in the map with everything under it, ready to be attached elsewhere.
void Scene::detach(Handle child)
{
    touch();
    SceneNode& n = nodes[child];
    if (n.parent != kDetached) {
        auto& siblings = nodes[n.parent].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
        n.parent = kDetached;
    }
}

void Scene::erase(Handle h)
{
    SceneNode* n = node(h);
    if (!n)
        return;
    touch();
    // Walks a copy of the list, because erasing a child detaches it and so removes it from
    // n->children during the loop.
    for (Handle child : std::vector<Handle>(n->children))
        erase(child);
    for (int s : n->shapes)
        shapes.erase(s);
    // Must come before the node leaves the map: detach indexes by handle and would put an empty
    // node back.
    detach(h);
    nodes.erase(h);
}

Handle Scene::copySubtree(Handle h)
{
    const SceneNode original = nodes.at(h);
    const Handle copy = newNode(original.kind, kDetached);
    SceneNode& c = nodes[copy];
    // Takes over name, placement, materials, user data and motion in one go; the links that still
    // belong to the original are cleared next.
    c = original;
    c.parent = kDetached;
    c.children.clear();
    c.shapes.clear();
    // The light stays with the original node alone.
    c.light = -1;
    for (int s : original.shapes) {
        const int id = m_nextShape++;
        // Copies the parameters but only the pointer to the mesh.
        shapes[id] = shapes.at(s);
        shapes[id].owner = copy;
        nodes[copy].shapes.push_back(id);
    }
    for (Handle child : original.children)
        attach(copySubtree(child), copy);
    return copy;
}

// The node's base applies first and its placement moves the result.
QMatrix4x4 Scene::localMatrix(const SceneNode& n) const
{
    return placementMatrix(n.placement) * n.base;
}

// Climbs from the node, putting each parent's matrix on the left: a node in group g ends as
// local(g) * local(node). The top's own transform is never included.
QMatrix4x4 Scene::worldMatrix(Handle h, Handle stopAt) const
{
    QMatrix4x4 m;
    for (const SceneNode* n = node(h); n && h != kTop && h != stopAt; h = n->parent, n = node(h))
        m = localMatrix(*n) * m;
    return m;
}

// Hidden nodes count too, unlike in rayCast. Boxes are placed by their corners, not by vertices,
// so a rotated shape may get a larger box than it fills.
Bounds Scene::subtreeBounds(Handle h, Handle frame) const
{
    Bounds b;
    const SceneNode* n = node(h);
    if (!n)
        return b;
    const QMatrix4x4 m = worldMatrix(h, frame);
    for (int id : n->shapes) {
        const SceneShape& s = shapes.at(id);
        if (!s.mesh || s.mesh->bounds.empty())
            continue;
        b.add(placedBounds(s.mesh->bounds, m * s.local));
    }
    for (Handle child : n->children)
        b.add(subtreeBounds(child, frame));
    return b;
}

void Scene::rebuildShape(SceneShape& s)
{
    touch();
    // Shapes without parameters of their own share one mesh each, so that any number of them
    // draws in one batch.
    static const MeshPtr box = std::make_shared<const MeshData>(buildBox({}));
    static const MeshPtr cone = std::make_shared<const MeshData>(buildCone(8));
    static const MeshPtr sphere = std::make_shared<const MeshData>(buildSphere(8));
    MeshData mesh;
    switch (s.kind) {
    case 9:
        if (s.openings.empty()) {
            s.mesh = box;
            return;
        }
        mesh = buildBox(s.openings);
        break;
    case 7:
        mesh = buildExtrusion(s.outline);
        break;
    case 1:
        s.mesh = cone;
        return;
    case 3:
        s.mesh = sphere;
        return;
    case 12:
        // Without exactly two ends the line becomes an empty mesh.
        if (s.vertices.size() == 2) {
            mesh.positions = s.vertices;
            mesh.lines = {0, 1};
        }
        mesh.finish();
        break;
    default:
        for (const auto& polygon : s.polygons)
            appendPolygon(mesh, s.vertices, s.colors, polygon);
        mesh.finish();
        break;
    }
    // A new mesh replaces the pointer instead of changing the old mesh, which copies of the shape
    // may still draw.
    s.mesh = std::make_shared<const MeshData>(std::move(mesh));
}

namespace {

// Möller-Trumbore; the ray direction need not be unit length (t is in its units).
bool intersect(const QVector3D& o, const QVector3D& d, const QVector3D& a, const QVector3D& b, const QVector3D& c,
               float& t)
{
    const QVector3D e1 = b - a, e2 = c - a;
    const QVector3D p = QVector3D::crossProduct(d, e2);
    const float det = QVector3D::dotProduct(e1, p);
    // Near zero the ray runs along the triangle's plane or the triangle has no area. Taking the
    // absolute value lets both faces be hit.
    if (std::abs(det) < 1e-12f)
        return false;
    const float inv = 1 / det;
    const QVector3D s = o - a;
    const float u = QVector3D::dotProduct(s, p) * inv;
    if (u < 0 || u > 1)
        return false;
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = QVector3D::dotProduct(d, q) * inv;
    if (v < 0 || u + v > 1)
        return false;
    t = QVector3D::dotProduct(e2, q) * inv;
    return t > 0;
}

// Narrows the stretch of the ray that lies between both planes of each axis, and misses once it is
// empty. From x = -2 along +x, a box from -1 to 1 leaves 1 to 3. Starting at 0 rules out boxes
// behind the origin and keeps those around it.
bool hitsBox(const QVector3D& o, const QVector3D& d, const Bounds& b)
{
    float t0 = 0, t1 = 1e30f;
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this axis's planes would divide by about zero; it hits only if it
        // already starts between them.
        if (std::abs(d[i]) < 1e-20f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], c = (hi[i] - o[i]) / d[i];
        if (a > c)
            std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

void Scene::collectHits(Handle h, const QMatrix4x4& parentWorld, const QVector3D& origin,
                        const QVector3D& direction, std::vector<RayHit>& hits) const
{
    const SceneNode& n = nodes.at(h);
    // Returns before the children, so a hidden node hides its whole subtree from the ray.
    if (!n.visible || n.transparency == kTransparent)
        return;
    const QMatrix4x4 world = h == kTop ? parentWorld : parentWorld * localMatrix(n);
    for (int id : n.shapes) {
        const SceneShape& s = shapes.at(id);
        if (!s.mesh || s.mesh->indices.empty())
            continue;
        bool invertible = false;
        const QMatrix4x4 inverse = (world * s.local).inverted(&invertible);
        // A shape flattened by a zero scale has no inverse and cannot be hit.
        if (!invertible)
            continue;
        // The direction is deliberately not normalised again, so t stays a world distance. At
        // scale 2 it shrinks to length 0.5, and a surface 3 local units away gives t = 6, its
        // distance in the world.
        const QVector3D o = inverse.map(origin), d = inverse.mapVector(direction);
        if (!hitsBox(o, d, s.mesh->bounds))
            continue;
        const auto& p = s.mesh->positions;
        const auto& idx = s.mesh->indices;
        float nearest = 1e30f;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            float t;
            if (intersect(o, d, toQt(p[idx[i]]), toQt(p[idx[i + 1]]), toQt(p[idx[i + 2]]), t) && t < nearest)
                nearest = t;
        }
        if (nearest < 1e30f) {
            RayHit hit;
            hit.object = h;
            // An object reports the node it hangs in; groups, models and detached objects report
            // themselves.
            hit.group = n.kind == SceneNode::Object && n.parent != kDetached ? n.parent : h;
            hit.shape = id;
            hit.distance = nearest;  // the world direction is unit length
            hit.point = fromQt(origin + direction * nearest);
            hit.material = s.material ? s.material : n.material;
            hits.push_back(hit);
        }
    }
    for (Handle child : n.children)
        collectHits(child, world, origin, direction, hits);
}

std::vector<RayHit> Scene::rayCast(Handle group, const QVector3D& origin, const QVector3D& direction) const
{
    std::vector<RayHit> hits;
    const SceneNode* n = node(group);
    if (!n || direction.length() < 1e-12f)
        return hits;
    // Starts from the parent's matrix because collectHits multiplies in the node's own. Whether
    // nodes above the group are hidden is not looked at.
    collectHits(group, worldMatrix(n->parent == kDetached ? kTop : n->parent), origin, direction.normalized(), hits);
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace platform::engine3d
