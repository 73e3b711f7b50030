// What a frame draws, kept between frames: each shape of the shown scene as an instance (its
// placement, look and placed bounds), grouped into batches of one mesh and one picture that
// a single call draws, with the scene's bounds and the floor that shadows fall on. It is built
// again only when the scene (its revision) or the highlight changes.
#pragma once

#include "platform/engine3d/Scene.h"
#include "platform/engine3d/Shadows.h"

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace platform::engine3d {

// An instance as the shaders read it, from attributes that advance once per instance.
struct InstanceRecord {
    std::array<float, 16> model;    // columns
    std::array<float, 4> diffuse;   // and the opacity
    std::array<float, 4> specular;  // and the shininess
    // What the face gives off whatever the lights: its emissive colour, a tenth of its
    // ambient colour and the highlight's glow (the fourth is not read).
    std::array<float, 4> glow;
};
static_assert(sizeof(InstanceRecord) == 28 * sizeof(float));

struct DrawInstance {
    Bounds bounds;  // placed
    int batch = 0;
    bool receivesShadows = false;  // part of the floor
    bool mirrored = false;         // its placement turns the triangles' winding over
    float stretch = 1;             // the most its placement lengthens a segment of the mesh
};

struct DrawBatch {
    enum Kind { Opaque, Translucent, Wire };  // wire: a transparent group's, drawn as lines
    MeshPtr mesh;
    int texture = -1;  // scene texture, or -1
    Kind kind = Opaque;
    std::vector<int> instances;
};

class DrawList {
public:
    // Builds the list again when the scene or the highlight is not what it was built from;
    // true when it did.
    bool update(const Scene& scene, Handle highlight);

    const std::vector<DrawInstance>& instances() const { return m_instances; }
    const std::vector<InstanceRecord>& records() const { return m_records; }
    const std::vector<DrawBatch>& batches() const { return m_batches; }
    const Bounds& bounds() const { return m_bounds; }
    // The scene revision the list was built from.
    quint64 revision() const { return m_revision; }
    // The height shadows are flattened onto; none without a floor.
    std::optional<float> floorHeight() const { return m_floorHeight; }

private:
    struct Inherited {
        Handle material = 0;
        Handle override = 0;
        int texture = -1;
        bool highlighted = false;
        bool wire = false;
    };
    void collect(const Scene& scene, Handle h, const QMatrix4x4& parentWorld, Inherited inherited);
    void add(const Scene& scene, const SceneShape& shape, const QMatrix4x4& world, const Inherited& inherited);
    void findFloor();

    quint64 m_revision = 0;
    Handle m_highlight = -1;
    bool m_built = false;
    std::vector<DrawInstance> m_instances;
    std::vector<InstanceRecord> m_records;
    std::vector<DrawBatch> m_batches;
    std::map<std::tuple<const MeshData*, int, int>, int> m_batchOf;  // while building
    Bounds m_bounds;
    std::optional<float> m_floorHeight;
};

}  // namespace platform::engine3d
