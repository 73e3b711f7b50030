// The GPU copies of meshes and pictures, made on first use and kept per mesh and per picture,
// so that every instance of a model, and every placement of a model file, draws from one set
// of buffers. Lives with the context that is current.
#pragma once

#include "platform/engine3d/EdgeDetail.h"
#include "platform/engine3d/Scene.h"

#include <QOpenGLFunctions_3_3_Core>

#include <map>
#include <memory>
#include <vector>

namespace platform::engine3d {

// A vertex of an edge always shown: both of an edge's carry the whole edge, with the normals
// of the faces that meet there, outward where the surface is closed (zero for none, or where
// it is not).
struct EdgeVertex {
    Vec3f from, to, faceA, faceB;
};

struct GpuMesh {
    std::weak_ptr<const MeshData> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Ranges of the index buffer, one after the other: triangles, line segments, the smooth
    // edges with their neighbours (four indices each), and the triangles again, last first
    // (each with its corners in their order), for drawing them the other way round.
    GLsizei triangles = 0, segments = 0, silhouettes = 0;
    // The edges always shown, in buffers of their own: two vertices each (GlShaders.h),
    // longest first, so that a far instance draws the first few only. The vertices stay here
    // too, to be placed with the instances as outline edges (PlacedEdges.h).
    GLuint edgeVao = 0, edgeVbo = 0;
    std::vector<EdgeVertex> edgeVertices;
    std::vector<float> edgeLengths;  // per edge, in the mesh's units
    std::vector<EdgeStandIn> edgeStandIns;  // per edge (EdgeDetail.h)
    bool hasTexCoords = false, hasColors = false;
};

class GlResources {
public:
    explicit GlResources(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl) {}
    ~GlResources();  // frees the GL objects: the context must be current
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    void abandon();  // forgets the GL objects (their context is gone): only destruction is left
    const GpuMesh& mesh(const MeshPtr& mesh);
    GLuint texture(const SceneTexture& texture);
    // Frees the copies of meshes and pictures the scene no longer holds.
    void dropUnused(const Scene& scene);
    int meshCount() const { return int(m_meshes.size()); }

private:
    void free(GpuMesh& mesh);

    QOpenGLFunctions_3_3_Core* m_gl;
    std::map<const MeshData*, GpuMesh> m_meshes;
    std::map<qint64, GLuint> m_textures;  // by the picture's cache key: shared pictures share one
};

// Fills an array buffer refilled every frame with `bytes` of `data`: it grows by half again when
// too small and is otherwise refilled in place, without a new allocation a frame.
void fillStreamBuffer(QOpenGLFunctions_3_3_Core* gl, GLuint buffer, GLsizeiptr& capacity, const void* data,
                      GLsizeiptr bytes);

}  // namespace platform::engine3d
