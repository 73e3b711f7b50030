// The engine's scene: nodes (groups, objects, models) in one handle space, the shapes they
// hold, materials, textures and lights. Plain data with the queries that both the renderer
// and picking need; the rules of the calls live in SceneEngine.
#pragma once

#include "platform/engine3d/Camera.h"
#include "platform/engine3d/EngineTypes.h"
#include "platform/engine3d/MeshData.h"
#include "platform/engine3d/ShapeBuilder.h"
#include "platform/engine3d/TextureTile.h"

#include <QImage>
#include <QMatrix4x4>
#include <QVector3D>

#include <map>
#include <optional>
#include <vector>

namespace platform::engine3d {

inline constexpr Handle kDetached = -1;  // parent of a node outside the scene tree

struct SceneShape {
    int kind = 0;
    Handle owner = kDetached;
    QMatrix4x4 local;  // unit shapes: their placement; meshes: identity
    std::vector<BoxOpening> openings;
    std::vector<Point2f> outline;
    // A mesh being built between begin and end.
    bool building = false;
    std::vector<Vec3f> vertices;  // a mesh's, or a line's two ends
    std::vector<std::uint32_t> colors;
    std::vector<std::vector<std::uint16_t>> polygons;
    Handle material = 0;  // 0: the owner's material
    int texture = -1;     // from a model's material
    MeshPtr mesh;         // what is drawn; shared between copies of a model
    std::map<int, std::vector<char>> blocks;  // numbered extension blocks (1480, 1484)
};

// A node's motion: its keys, where it is and since when it runs (engine clock).
struct SceneMotion {
    enum State { AtStart = 0, Forward = 1, AtEnd = 2, Back = 3 };
    std::vector<MotionKey> keys;
    State state = AtStart;
    double startClock = 0;
    double position = 0;  // time along the keys where it stands

    double duration() const { return keys.empty() ? 0 : keys.back().time - keys.front().time; }
    // The placement at a time along the keys (clamped to the first and last).
    Placement placementAt(double time) const;
};

struct SceneNode {
    enum Kind { Group, Object, Model };
    Kind kind = Group;
    Handle parent = kDetached;
    std::vector<Handle> children;
    std::vector<int> shapes;
    std::string name;
    bool visible = true;
    Handle transparency = 0;  // material drawn instead, kTransparent (drawn as lines), or 0
    Placement placement;
    QMatrix4x4 base;          // a model node's own transform, under the placement
    Handle material = 0;
    int texture = -1;
    int light = -1;
    std::map<int, std::vector<char>> userData;
    std::optional<SceneMotion> motion;
};

struct SceneMaterial {
    MaterialRecord record = MaterialRecord::fromRgb(0xCCCCCC);
    std::string name;
    int texture = -1;
};

struct SceneTexture {
    QImage image;
    QString source;  // the picture file, or the model texture's name
    // A model's texture: the picture file's bytes and format as the model holds them, and
    // the file they were written to in the work folder.
    QByteArray embedded;
    QByteArray format;
    QString writtenTo;
    TextureMapping mapping;
    TextureTile tile;     // how `mapping` lays the picture, read when its sizes were set
    bool placed = false;  // `mapping` was set
    std::optional<TextureReflection> reflection;
    quint64 serial = 0;  // changes with the picture, so drawing can refresh its copy
};

struct SceneLight {
    LightRecord record;
    std::string name;
    bool on = true;
    int option = 0;
};

class Scene {
public:
    Scene();

    std::map<Handle, SceneNode> nodes;  // 0 is the top
    std::map<int, SceneShape> shapes;
    std::map<Handle, SceneMaterial> materials;
    std::map<int, SceneTexture> textures;
    std::map<int, SceneLight> lights;

    Handle newNode(SceneNode::Kind kind, Handle parent);
    int newShape(Handle owner, int kind);
    Handle newMaterial();
    int newTexture(const QImage& image, const QString& source = {});
    int newLight();

    SceneNode* node(Handle h);
    const SceneNode* node(Handle h) const;
    SceneShape* shape(Handle owner, int shape);
    bool isAncestor(Handle ancestor, Handle h) const;

    void attach(Handle child, Handle parent);
    void detach(Handle child);
    // Removes a node with everything under it.
    void erase(Handle h);
    // Deep copy of a subtree, outside the scene; meshes are shared.
    Handle copySubtree(Handle h);

    QMatrix4x4 localMatrix(const SceneNode& n) const;
    // World transform of a node; `stopAt` excludes that ancestor's own transform and those above.
    QMatrix4x4 worldMatrix(Handle h, Handle stopAt = kDetached) const;
    // Placed bounds of a subtree in the frame of `frame` (kDetached: world).
    Bounds subtreeBounds(Handle h, Handle frame = kDetached) const;

    // Rebuilds a shape's mesh from its parameters.
    void rebuildShape(SceneShape& s);

    // All hits of a ray into a subtree, nearest first; hidden and fully transparent nodes
    // are passed by.
    std::vector<RayHit> rayCast(Handle group, const QVector3D& origin, const QVector3D& direction) const;

    // Changes with whatever a drawing of the scene shows (not with lights or names), and is
    // never the same for two states of any scene: drawing keeps what it built from the scene
    // while the revision stays. Writers of nodes, shapes, materials and textures touch it.
    quint64 revision() const { return m_revision; }
    void touch();

private:
    void collectHits(Handle h, const QMatrix4x4& parentWorld, const QVector3D& origin,
                     const QVector3D& direction, std::vector<RayHit>& hits) const;
    Handle m_nextNode = 1;
    int m_nextShape = 1;
    Handle m_nextMaterial = 1;
    int m_nextTexture = 0;
    int m_nextLight = 0;
    quint64 m_serial = 0;
    quint64 m_revision = 0;
};

// World matrix of a placement: translation, then rotations about z, x and y, then scale.
QMatrix4x4 placementMatrix(const Placement& p);

// The box around bounds placed by a matrix.
Bounds placedBounds(const Bounds& b, const QMatrix4x4& m);

}  // namespace platform::engine3d
