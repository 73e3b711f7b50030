// Draws a RenderState with OpenGL 3.3 core into the framebuffer that is bound. What the scene
// shows is kept between frames in a draw list, built again only when the scene changes; each
// frame passes over the instances the view cannot show and draws every batch of instances
// that share a mesh and a picture in one call. Lives on the thread whose context is current.
#pragma once

#include "platform/engine3d/DrawList.h"
#include "platform/engine3d/GlResources.h"
#include "platform/engine3d/GlShaders.h"
#include "platform/engine3d/RenderState.h"

#include <QOpenGLFunctions_3_3_Core>

#include <optional>
#include <vector>

namespace platform::engine3d {

// What one draw fills: an output of the given size, or the part of it the bound target holds
// from (x, y), counted from the output's lower left (a tile of a large picture).
struct Frame {
    int width = 0, height = 0;
    int x = 0, y = 0;
};

class GlRenderer {
public:
    // The context must be current and offer OpenGL 3.3 core; ready() tells whether the
    // shaders built.
    explicit GlRenderer(QOpenGLFunctions_3_3_Core* gl);
    ~GlRenderer();  // frees the GL objects: the context must be current
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ready() const { return m_faces.id != 0; }
    // Forgets the GL objects without freeing them, for a context that is gone or cannot be
    // made current here; the renderer is then only fit to be destroyed.
    void abandon();
    void draw(const RenderState& state, const Frame& frame);
    // The largest output a draw may fill.
    int maxViewport() const { return m_maxViewport; }

    int uploadedMeshCount() const { return m_resources.meshCount(); }
    // On (as it starts): one call per batch, and what the view cannot show passed over. Off:
    // one call per instance and nothing passed over, to measure what batching gains.
    void setBatching(bool on) { m_batching = on; }
    int lastDrawCalls() const { return m_drawCalls; }

private:
    // Instances drawn by one call: `count` of a batch's, from `first` in the drawing order;
    // with the winding of the sides that face the eye when the others can be passed over.
    struct Run {
        int batch, first, count;
        GLenum front = 0;  // GL_CCW, GL_CW, or 0: both sides drawn
    };
    struct Plan {
        std::vector<Run> opaque, translucent, wire;  // per batch, what the view may show
        std::vector<Run> seeThrough;                  // translucent instances, farthest first
        std::vector<Run> receivers, casters;          // the floor, and what casts shadows on it
    };
    enum class Range { Triangles, Segments, Edges, SegmentsAndEdges, Silhouettes };
    struct BatchLook {
        const GpuMesh* mesh = nullptr;
        GLuint texture = 0;
        float tileWidth = 0, tileHeight = 0;  // mm
        int textureFlags = 0;
    };

    void prepare(const RenderState& state);
    // The winding of a caster's faces that its flattened shadow keeps (0: both sides), drawn
    // onto a floor seen from above or from below.
    GLenum casterFront(const DrawInstance& d, bool fromAbove) const;
    // What the view may show, by pass, with the drawing order uploaded.
    Plan plan(const Camera& camera, const QMatrix4x4& viewProjection, const std::optional<QMatrix4x4>& flatten);
    void drawScene(const RenderState& state, const Camera& camera);
    void drawShadows(const Plan& plan, const QMatrix4x4& viewProjection, const QMatrix4x4& flatten, bool offsetFaces);
    void drawRuns(const GlProgram& program, const std::vector<Run>& runs, Range range, bool quickDrawing = false);
    // Points the bound mesh's instance attributes at the records from `first` on.
    void pointInstances(int first);
    // Lines in the instances' own colours, or all in `color`: the ranges given, and the
    // silhouettes when the edges are among them.
    void drawLines(const std::vector<Run>& runs, Range range, const QVector4D* color);
    void setLights(const RenderState& state);
    // Blending that lays colour over the frame and leaves it opaque.
    void blendOver();
    void drawBackground(const QImage& picture, quint64 serial);

    QOpenGLFunctions_3_3_Core* m_gl;
    GlProgram m_faces, m_flat, m_silhouettes, m_background;
    GlResources m_resources;
    DrawList m_list;
    std::vector<BatchLook> m_looks;  // per batch of the list
    std::vector<int> m_order;              // instances in drawing order
    std::vector<InstanceRecord> m_stream;  // their records, for the instance attributes
    GLuint m_streamBuffer = 0;
    GLsizeiptr m_streamCapacity = 0;
    GLuint m_backgroundTexture = 0;
    quint64 m_backgroundSerial = 0;
    GLuint m_emptyVao = 0;
    int m_maxViewport = 0;
    bool m_batching = true;
    int m_drawCalls = 0;
};

}  // namespace platform::engine3d
