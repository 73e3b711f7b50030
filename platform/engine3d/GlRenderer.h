// Draws a RenderState with OpenGL 3.3 core into the framebuffer that is bound. What the scene
// shows is kept between frames in a draw list, built again only when the scene changes; each
// frame passes over the instances the view cannot show and draws every batch of instances
// that share a mesh and a picture in one call. Lives on the thread whose context is current.
#pragma once

#include "platform/engine3d/DrawList.h"
#include "platform/engine3d/FacesPrograms.h"
#include "platform/engine3d/GlGridFloor.h"
#include "platform/engine3d/GlResources.h"
#include "platform/engine3d/GlShaders.h"
#include "platform/engine3d/PlacedEdges.h"
#include "platform/engine3d/RenderState.h"
#include "platform/engine3d/TextureTile.h"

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

    bool ready() const { return m_ready; }
    // Forgets the GL objects without freeing them, for a context that is gone or cannot be
    // made current here; the renderer is then only fit to be destroyed.
    void abandon();
    void draw(const RenderState& state, const Frame& frame);
    // The largest output a draw may fill.
    int maxViewport() const { return m_maxViewport; }

    int uploadedMeshCount() const { return m_resources.meshCount(); }
    // On (as it starts): one call per batch, and what the view cannot show passed over. Off:
    // one call per instance and nothing passed over, to measure what batching gains (outline
    // edges are drawn in one call either way).
    void setBatching(bool on) { m_batching = on; }
    // On (as it starts): floor shadows of a scene that stays still come from a mask kept
    // between frames. Off: every frame flattens the casters over the floor's pixels.
    void setKeptShadows(bool on) { m_keepShadows = on; }
    int lastDrawCalls() const { return m_drawCalls; }
    int lastOutlineEdges() const { return m_outlineEdges; }

private:
    // Instances drawn by one call: `count` of a batch's, from `first` in the drawing order;
    // with the winding of the sides that face the eye when the others can be passed over.
    struct Run {
        int batch, first, count;
        GLenum front = 0;  // GL_CCW, GL_CW, or 0: both sides drawn
    };
    struct Plan {
        std::vector<Run> opaque, translucent, wire;  // per batch, what the view may show
        std::vector<Run> receivers;                   // the opaque floor's, which shadows fall on
        // The opaque faces drawn the other way round (see drawScene): the floor's and then the
        // others' runs in the opposite order, their instances last first.
        std::vector<Run> receiversBackward, opaqueBackward;
        std::vector<Run> seeThrough;                  // translucent instances, farthest first
        std::vector<Run> casters;                     // what casts shadows on the floor
    };
    // The shadows' mask: the casters flattened onto the floor and drawn from above, kept for
    // the scene, light and floor it was drawn for.
    struct ShadowMask {
        GLuint texture = 0, framebuffer = 0;
        int width = 0, height = 0;
        QVector4D area;  // its lower left corner on the floor, and 1 / its size
        bool drawn = false, empty = true;
        quint64 revision = 0;
        QVector3D light;
        float floorHeight = 0;
    };
    // How a frame darkens the floor.
    enum class ShadowWay { None, Stencil, Mask };
    enum class Range { Triangles, TrianglesBackward, Segments, Edges, Silhouettes };
    enum class Lines { Segments, SegmentsAndEdges, Silhouettes };
    struct BatchLook {
        const GpuMesh* mesh = nullptr;
        GLuint texture = 0;
        TextureTile tile;
        Bounds face;  // what repeat counts are counted across: the first instance's box
        int textureFlags = 0;
    };

    void prepare(const RenderState& state);
    // The winding of a caster's faces that its flattened shadow keeps (0: both sides), drawn
    // onto a floor seen from above or from below.
    GLenum casterFront(const DrawInstance& d, bool fromAbove) const;
    // What the view may show, by pass, with the drawing order uploaded; the outline edges
    // chosen when `outlines`.
    Plan plan(const Camera& camera, const QMatrix4x4& viewProjection, const std::optional<QMatrix4x4>& flatten,
              bool outlines);
    // Chooses the outline edges of the faces' instances that are long enough to see over
    // faces: a far model leaves out those the edges' shader would pass over.
    void chooseOutlines(const Camera& camera, const QMatrix4x4& viewProjection, const Plan& plan);
    // The chosen outline edges and the faces' silhouettes, in black over the faces: the edges
    // hidden behind them and those too short to see passed over.
    void drawOutlines(const std::vector<Run>& faces, const Camera& camera, const QMatrix4x4& viewProjection);
    void drawScene(const RenderState& state, const Camera& camera);
    // The way shadows are drawn this frame, the mask drawn first where a still scene wants it.
    ShadowWay chooseShadows(const RenderState& state);
    bool maskFits(const QVector3D& light, float floor) const;
    void drawShadowMask(const QVector3D& light, float floor);
    // Binds the shadows' mask for the floor's faces, and gives them where it lies.
    void bindShadowMask(FacesUniforms& uniforms);
    void drawShadows(const Plan& plan, const QMatrix4x4& viewProjection, const QMatrix4x4& flatten, bool offsetFaces);
    // Appends to m_order the batch's instances that pass, and their runs to `runs`: one for
    // each winding `frontOf` gives them.
    template <class Passes, class FrontOf>
    void appendRuns(int batch, Passes&& passes, FrontOf&& frontOf, std::vector<Run>& runs)
    {
        for (const GLenum wanted : {GLenum(0), GLenum(GL_CCW), GLenum(GL_CW)}) {
            Run run{batch, int(m_order.size()), 0, wanted};
            for (int i : m_list.batches()[std::size_t(batch)].instances)
                if (passes(std::size_t(i)) && frontOf(std::size_t(i)) == wanted)
                    m_order.push_back(i);
            run.count = int(m_order.size()) - run.first;
            if (run.count)
                runs.push_back(run);
        }
    }
    // Uploads m_order's records to the instance stream.
    void uploadOrder();
    // What GL state the runs drawn so far left bound.
    struct BoundState {
        GLuint vao = 0;
        GLenum front = 0;
    };
    void drawRuns(const GlProgram& program, const std::vector<Run>& runs, Range range);
    // Lit faces, each run with the program for its look: `look` with the mesh's colours and
    // picture, the triangles of `range`. Quick drawing leaves the pictures off.
    void drawFaces(const std::vector<Run>& runs, FacesLook look, bool quickDrawing, Range range = Range::Triangles);
    void drawRun(const Run& run, Range range, BoundState& bound);
    // Points the bound mesh's instance attributes at the records from `first` on.
    void pointInstances(int first);
    // Lines in the instances' own colours, or all in `color`: the segments, with the edges
    // and the silhouettes, or the silhouettes alone.
    void drawLines(const std::vector<Run>& runs, Lines lines, const QVector4D* color);
    void setLights(const RenderState& state, FacesUniforms& uniforms);
    // Blending that lays colour over the frame and leaves it opaque.
    void blendOver();
    void drawBackground(const QImage& picture, quint64 serial);

    static constexpr QVector4D kGridColor{0.6f, 0.6f, 0.6f, 1};
    static constexpr float kShadowStrength = 0.5f;  // the share of the light a shadow takes from the floor
    // The depth a frame is cleared to: the farthest a 24-bit depth holds but one, so that a face
    // drawn where it is no farther shows only where one drawn where it is nearer than the
    // farthest would (see drawScene).
    static constexpr double kClearDepth = 16777214.0 / 16777215.0;
    static constexpr int kPictureUnit = 0;          // the texture unit of faces' pictures
    static constexpr int kShadowMaskUnit = 1;       // the texture unit of the shadows' mask
    // Edges over faces shorter than this many pixels are passed over: at most a pixel at a
    // corner, where the longer edges that meet there are drawn.
    static constexpr float kShortestEdge = 1;
    // Edges this close on screen draw as one line (pixels).
    static constexpr float kStandInPixels = 1;
    // Faces of this many runs or more are handed on to the driver in a few parts.
    static constexpr std::size_t kRunsHandedOnInParts = 16;
    static constexpr std::size_t kFacesParts = 4;

    QOpenGLFunctions_3_3_Core* m_gl;
    FacesPrograms m_faces;
    GlProgram m_flat, m_edges, m_silhouettes, m_background, m_placedEdgesProgram;
    bool m_ready = false;
    GlResources m_resources;
    DrawList m_list;
    std::vector<BatchLook> m_looks;  // per batch of the list
    std::vector<int> m_order;              // instances in drawing order
    std::vector<InstanceRecord> m_stream;  // their records, for the instance attributes
    quint64 m_listBuilds = 0;              // times the draw list was built
    // What the instance stream holds: the drawing order, of the list's build.
    std::vector<int> m_uploadedOrder;
    quint64 m_uploadedList = 0;
    PlacedEdges m_placedEdges;
    GlGridFloor m_gridFloor;
    quint64 m_placedList = 0;  // the list's build the edges were placed for
    GLuint m_streamBuffer = 0;
    GLsizeiptr m_streamCapacity = 0;
    GLuint m_backgroundTexture = 0;
    quint64 m_backgroundSerial = 0;
    GLuint m_emptyVao = 0;
    int m_maxViewport = 0;
    bool m_batching = true;
    bool m_keepShadows = true;
    ShadowMask m_mask;
    ShadowWay m_shadowWay = ShadowWay::None;
    quint64 m_lastRevision = 0;  // of the scene the last frame drew
    int m_stillFrames = 0;       // frames since, that drew it unchanged
    int m_drawCalls = 0;
    int m_outlineEdges = 0;
};

}  // namespace platform::engine3d
