// The outline edges of every instance of the draw list, placed in the world, from which each
// view chooses those that may show: the first few of each shown instance's edges (its mesh's,
// longest first), less those between two faces of a closed surface turned away from the eye.
// The chosen edges go to the renderer in one stream drawn by one call, and only those: a
// renderer on the processor spends on every vertex it is handed and on every instance of an
// instanced call. A still view of an unchanged scene draws the stream it chose before. Lives
// with the context that is current.
#pragma once

#include "platform/engine3d/DrawList.h"
#include "platform/engine3d/GlResources.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions_3_3_Core>
#include <QVector3D>

#include <memory>
#include <vector>

namespace platform::engine3d {

// Where a view sees the edges from, and onto how many pixels.
struct EdgeView {
    QMatrix4x4 viewProjection;
    QVector3D eye, direction;  // a parallel view sees every point along `direction`
    bool parallel = false;
    int width = 0, height = 0;
    bool operator==(const EdgeView&) const = default;
};

class PlacedEdges {
public:
    explicit PlacedEdges(QOpenGLFunctions_3_3_Core* gl);
    ~PlacedEdges();  // frees the GL objects: the context must be current
    PlacedEdges(const PlacedEdges&) = delete;
    PlacedEdges& operator=(const PlacedEdges&) = delete;

    // Forgets the GL objects without freeing them (their context is gone); only destruction
    // is left.
    void abandon();
    // Places the edges of the list's instances (a list built anew), whose meshes `meshes`
    // gives by batch; only the instances that moved or took another mesh are placed again.
    void place(const DrawList& list, const std::vector<const GpuMesh*>& meshes);

    // Starts choosing the edges `view` shows; false when it is the view chosen for last, with
    // no list placed since: that choice stands.
    bool startChoice(const EdgeView& view);
    // Chooses the first `edges` edges of an instance, passing over those between two faces
    // turned away from the eye where the instance is `closed` to it (seen from outside), and
    // those whose drawn stand-in (`standIns`, the mesh's) lies less than `within` (the mesh's
    // units) from them.
    void choose(int instance, int edges, bool closed, const std::vector<EdgeStandIn>& standIns, float within);
    // Draws the chosen edges as lines with the program in use, many in a few parts handed on
    // one by one; the calls it made.
    int draw();
    int chosenEdges() const { return int(m_chosen.size() / 4); }

private:
    // An edge placed in the world: its ends, and the normals of the faces that meet there
    // (zero for none).
    struct Edge {
        Vec3f from, to, faceA, faceB;
    };
    struct Placed {
        std::weak_ptr<const MeshData> mesh;
        std::array<float, 16> model{};
        std::size_t first = 0;  // edge
    };
    void placeInstance(const Placed& placed, const GpuMesh& mesh);

    // Edges of this many or more are drawn in a few parts.
    static constexpr GLsizei kEdgesHandedOnInParts = 4096;
    static constexpr GLsizei kEdgesParts = 4;

    QOpenGLFunctions_3_3_Core* m_gl;
    GLuint m_vao = 0, m_buffer = 0;
    GLsizeiptr m_capacity = 0;
    std::vector<Placed> m_placed;  // by instance of the list
    std::vector<Edge> m_edges;
    bool m_placedAnew = true;  // a list since the last choice
    EdgeView m_view;           // of the last choice
    std::vector<Vec3f> m_chosen;  // two vertices an edge, each with both ends: from, to
    // Per edge of the instance being chosen: how far the line drawn for it lies, in the mesh's
    // units; infinite where none is.
    std::vector<float> m_standsOff;
    bool m_uploaded = false;      // the buffer holds m_chosen
};

}  // namespace platform::engine3d
