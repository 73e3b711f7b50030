// The grid floor's lines on the GPU: a buffer of their own, filled again only when the grid or
// the scene it is laid under changes, drawn with the one-colour program. Lives with the context
// that is current.
#pragma once

#include "platform/engine3d/GlShaders.h"
#include "platform/engine3d/GridFloor.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QVector4D>

namespace platform::engine3d {

class GlGridFloor {
public:
    explicit GlGridFloor(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl) {}
    ~GlGridFloor();  // frees the GL objects: the context must be current
    GlGridFloor(const GlGridFloor&) = delete;
    GlGridFloor& operator=(const GlGridFloor&) = delete;

    void abandon();  // forgets the GL objects (their context is gone): only destruction is left
    // Draws the lines of a shown grid in `color` with the flat program, whose view-projection is
    // set, leaving the depth as it is; answers the draw calls made.
    int draw(const GridFloor& grid, const Bounds& scene, const GlProgram& flat, const QVector4D& color);

private:
    QOpenGLFunctions_3_3_Core* m_gl;
    GLuint m_vao = 0, m_vbo = 0;
    GLsizei m_vertices = 0;
    // What the buffer holds the lines of.
    bool m_filled = false;
    GridFloor m_grid;
    Bounds m_scene;
};

}  // namespace platform::engine3d
