/*
 * Draws the floor grid as plain lines from one buffer that holds a single instance record followed
 * by the line ends. The buffer is filled on the first shown draw and again when the grid or the
 * scene's bounds differ from those it was filled for; other draws reuse it. The GL objects are
 * made, filled and freed with their context current.
 */
#include "platform/engine3d/GlGridFloor.h"

#include "platform/engine3d/DrawList.h"

namespace platform::engine3d {

GlGridFloor::~GlGridFloor()
{
    if (!m_gl)
        return;  // abandoned with its context
    // If no grid was ever shown both names are still zero, which GL ignores.
    m_gl->glDeleteBuffers(1, &m_vbo);
    m_gl->glDeleteVertexArrays(1, &m_vao);
}

void GlGridFloor::abandon()
{
    m_gl = nullptr;
    m_vao = m_vbo = 0;
}

int GlGridFloor::draw(const GridFloor& grid, const Bounds& scene, const GlProgram& flat, const QVector4D& color)
{
    if (!grid.shown)
        return 0;
    if (!m_vao) {
        m_gl->glGenVertexArrays(1, &m_vao);
        m_gl->glGenBuffers(1, &m_vbo);
    }
    m_gl->glBindVertexArray(m_vao);
    if (!m_filled || !(grid == m_grid) || !(scene.min == m_scene.min) || !(scene.max == m_scene.max)) {
        // The program places instances by a record that advances per instance: the buffer holds
        // the grid's one, placed where its lines lie, and then the lines' ends.
        InstanceRecord placed{};
        // Elements 0, 5, 10 and 15 are the diagonal, so the matrix is the identity and the line
        // ends stay where they are.
        for (std::size_t column = 0; column < 4; ++column)
            placed.model[column * 5] = 1;
        const std::vector<Vec3f> ends = grid.lines(scene);
        const GLsizeiptr recordBytes = sizeof placed, endBytes = GLsizeiptr(ends.size() * sizeof(Vec3f));
        m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        m_gl->glBufferData(GL_ARRAY_BUFFER, recordBytes + endBytes, nullptr, GL_STATIC_DRAW);
        m_gl->glBufferSubData(GL_ARRAY_BUFFER, 0, recordBytes, &placed);
        m_gl->glBufferSubData(GL_ARRAY_BUFFER, recordBytes, endBytes, ends.data());
        // Seven vectors of four floats, 16 bytes apart, the last at byte 96. The divisor of 1
        // makes every vertex of the one instance read the same record.
        for (GLuint k = 0; k < 7; ++k) {
            m_gl->glEnableVertexAttribArray(kInstanceAttribute + k);
            m_gl->glVertexAttribPointer(kInstanceAttribute + k, 4, GL_FLOAT, GL_FALSE, 0,
                                        reinterpret_cast<void*>(std::size_t(k) * 4 * sizeof(float)));
            m_gl->glVertexAttribDivisor(kInstanceAttribute + k, 1);
        }
        m_gl->glEnableVertexAttribArray(0);
        m_gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Vec3f)),
                                    reinterpret_cast<void*>(std::size_t(recordBytes)));
        m_vertices = GLsizei(ends.size());
        // Set even when the grid gave no lines, so an empty result is not worked out again each
        // frame.
        m_filled = true;
        m_grid = grid;
        m_scene = scene;
    }
    if (!m_vertices)
        return 0;
    m_gl->glUseProgram(flat.id);
    // The record's own colours are zero, so the colour comes from the uniform.
    m_gl->glUniform1i(flat.useFlatColor, 1);
    m_gl->glUniform4f(flat.flatColor, color.x(), color.y(), color.z(), color.w());
    m_gl->glDepthMask(GL_FALSE);
    m_gl->glDrawArraysInstanced(GL_LINES, 0, m_vertices, 1);
    // Put back on, because the faces drawn after the grid must write their depth.
    m_gl->glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace platform::engine3d
