// Draws a RenderState with OpenGL 3.3 core into the framebuffer that is bound. Meshes and
// pictures are uploaded on first use and kept per mesh, so every instance of a model draws
// from the same buffers. Lives on the thread whose context is current.
#pragma once

#include "platform/engine3d/RenderState.h"

#include <QOpenGLFunctions_3_3_Core>

#include <map>
#include <memory>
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

    bool ready() const { return m_program != 0; }
    // Forgets the GL objects without freeing them, for a context that is gone or cannot be
    // made current here.
    void abandon();
    void draw(const RenderState& state, const Frame& frame);
    // The largest output a draw may fill.
    int maxViewport() const { return m_maxViewport; }

    int uploadedMeshCount() const { return int(m_meshes.size()); }

private:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;      // triangle indices, first in the index buffer
        GLsizei lineCount = 0;  // line indices after them
        GLsizei edgeCount = 0;  // then the feature edges always shown
        GLsizei silhouetteCount = 0;  // then the smooth edges, four indices each
        bool hasTexCoords = false, hasColors = false;
    };
    struct GpuTexture {
        quint64 serial = 0;
        GLuint id = 0;
    };
    struct DrawItem {
        const GpuMesh* mesh;
        QMatrix4x4 world;
        const SceneMaterial* material;
        const SceneTexture* texture;
        GLuint textureId;
        bool translucent;
        bool highlighted;
        bool wire;  // a transparent group's: drawn as lines only
        float depth;
        Bounds bounds{};  // the mesh's own bounds
    };

    const GpuMesh& meshFor(const MeshPtr& mesh);
    GLuint textureFor(int id, const SceneTexture& texture);
    // The draw items of a subtree with what it inherits: material, override, texture, highlight.
    struct Inherited {
        Handle material = 0;
        Handle override = 0;
        int texture = -1;
        bool highlighted = false;
        bool wire = false;
    };
    void collect(const RenderState& state, const QVector3D& eye, Handle h, const QMatrix4x4& parentWorld,
                 Inherited inherited, std::vector<DrawItem>& items);
    void dropUnused(const Scene& scene);
    void setLights(const RenderState& state);
    void drawBackground(const QImage& picture, quint64 serial);
    void drawScene(const RenderState& state, const Camera& camera);
    // Shadows of the faces on the floor among them; `offsetFaces`: faces were drawn pushed back.
    void drawShadows(const RenderState& state, const std::vector<const DrawItem*>& faces, bool offsetFaces);
    void drawItem(const DrawItem& item);
    // Line segments and feature edges, unlit in each item's diffuse colour or in `color`.
    enum EdgeSet { Segments = 1, Features = 2 };
    void drawEdges(const std::vector<const DrawItem*>& items, int sets, const QVector4D* color);

    QOpenGLFunctions_3_3_Core* m_gl;
    GLuint m_program = 0;
    GLuint m_backgroundProgram = 0;
    GLuint m_silhouetteProgram = 0;
    GLuint m_backgroundTexture = 0;
    quint64 m_backgroundSerial = 0;
    GLuint m_emptyVao = 0;
    int m_maxViewport = 0;
    std::map<const MeshData*, GpuMesh> m_meshes;
    std::map<int, GpuTexture> m_textures;
    struct Uniforms {
        GLint model, viewProjection, normalMatrix, eye, ambient, diffuse, specular, emissive, opacity, shininess,
            useVertexColor, useTexture, planarTexture, tileSize, sampler, lit, flatColor, lightCount, ambientLight,
            lightKind, lightColor, lightDirection, lightPosition, lightSpot, lightAttenuation, diffuseBoost, textureFlags,
            viewDirection, parallel;
    } m_u{};
    struct EdgeUniforms {
        GLint model, viewProjection, eye, viewDirection, parallel, flatColor;
    } m_e{};
};

}  // namespace platform::engine3d
