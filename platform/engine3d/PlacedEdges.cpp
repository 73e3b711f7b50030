#include "platform/engine3d/PlacedEdges.h"

#include <algorithm>
#include <limits>

namespace platform::engine3d {

namespace {

// Whether `placed` was made from `mesh`: by owner, so that a mesh made where a freed one
// lay is still another.
bool sameMesh(const std::weak_ptr<const MeshData>& placed, const MeshPtr& mesh)
{
    return !placed.owner_before(mesh) && !mesh.owner_before(placed);
}

}  // namespace

PlacedEdges::PlacedEdges(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl)
{
    m_gl->glGenVertexArrays(1, &m_vao);
    m_gl->glGenBuffers(1, &m_buffer);
    m_gl->glBindVertexArray(m_vao);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    for (GLuint end = 0; end < 2; ++end) {
        m_gl->glEnableVertexAttribArray(end);
        m_gl->glVertexAttribPointer(end, 3, GL_FLOAT, GL_FALSE, GLsizei(2 * sizeof(Vec3f)),
                                    reinterpret_cast<void*>(end * sizeof(Vec3f)));
    }
    m_gl->glBindVertexArray(0);
}

PlacedEdges::~PlacedEdges()
{
    if (!m_gl)
        return;  // abandoned with its context
    m_gl->glDeleteVertexArrays(1, &m_vao);
    m_gl->glDeleteBuffers(1, &m_buffer);
}

void PlacedEdges::abandon()
{
    m_gl = nullptr;
}

void PlacedEdges::place(const DrawList& list, const std::vector<const GpuMesh*>& meshes)
{
    const auto& instances = list.instances();
    const auto& records = list.records();
    const auto meshOf = [&](std::size_t i) -> const GpuMesh& { return *meshes[std::size_t(instances[i].batch)]; };
    const auto sourceOf = [&](std::size_t i) -> const MeshPtr& {
        return list.batches()[std::size_t(instances[i].batch)].mesh;
    };
    // Where every instance keeps its mesh, each keeps its edges' place.
    bool sameLayout = m_placed.size() == instances.size();
    for (std::size_t i = 0; sameLayout && i < instances.size(); ++i)
        sameLayout = sameMesh(m_placed[i].mesh, sourceOf(i));
    if (!sameLayout) {
        m_placed.assign(instances.size(), {});
        std::size_t first = 0;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            m_placed[i].first = first;
            first += meshOf(i).edgeVertices.size() / 2;
        }
        m_edges.resize(first);
    }
    for (std::size_t i = 0; i < instances.size(); ++i) {
        Placed& p = m_placed[i];
        if (sameLayout && p.model == records[i].model)
            continue;
        p.mesh = sourceOf(i);
        p.model = records[i].model;
        placeInstance(p, meshOf(i));
    }
    // What the view shows of the list may change without a move: a face that turns see-through
    // shows the edges behind it.
    m_placedAnew = true;
}

void PlacedEdges::placeInstance(const Placed& placed, const GpuMesh& mesh)
{
    const float* m = placed.model.data();  // by columns
    const QVector3D x(m[0], m[1], m[2]), y(m[4], m[5], m[6]), z(m[8], m[9], m[10]), t(m[12], m[13], m[14]);
    const auto point = [&](const Vec3f& p) { return fromQt(x * p.x + y * p.y + z * p.z + t); };
    // Normals turn with the placement's cofactors, taken with its determinant's sign so that
    // a mirrored placement keeps them outward.
    const QVector3D cx = QVector3D::crossProduct(y, z), cy = QVector3D::crossProduct(z, x),
                    cz = QVector3D::crossProduct(x, y);
    const float turn = QVector3D::dotProduct(x, cx) < 0 ? -1.0f : 1.0f;
    const auto normal = [&](const Vec3f& n) { return fromQt((cx * n.x + cy * n.y + cz * n.z) * turn); };
    Edge* out = m_edges.data() + placed.first;
    // The mesh's edges come as pairs of alike vertices.
    for (std::size_t k = 0; k + 1 < mesh.edgeVertices.size(); k += 2) {
        const EdgeVertex& e = mesh.edgeVertices[k];
        *out++ = {point(e.from), point(e.to), normal(e.faceA), normal(e.faceB)};
    }
}

bool PlacedEdges::startChoice(const EdgeView& view)
{
    if (!m_placedAnew && view == m_view)
        return false;
    m_placedAnew = false;
    m_view = view;
    m_chosen.clear();
    m_uploaded = false;
    return true;
}

void PlacedEdges::choose(int instance, int edges, bool closed, const std::vector<EdgeStandIn>& standIns, float within)
{
    const QVector3D eye = m_view.eye, along = -m_view.direction;
    const auto from = m_edges.begin() + std::ptrdiff_t(m_placed[std::size_t(instance)].first);
    m_standsOff.assign(std::size_t(edges), std::numeric_limits<float>::infinity());
    for (int k = 0; k < edges; ++k) {
        const Edge& e = from[k];
        if (closed) {
            const QVector3D toEye = m_view.parallel ? along : eye - toQt(e.from);
            if (QVector3D::dotProduct(toQt(e.faceA), toEye) < 0 && QVector3D::dotProduct(toQt(e.faceB), toEye) < 0)
                continue;
        }
        const EdgeStandIn& standIn = standIns[std::size_t(k)];
        if (standIn.edge >= 0) {
            const float off = m_standsOff[std::size_t(standIn.edge)] + standIn.distance;
            if (off < within) {
                m_standsOff[std::size_t(k)] = off;
                continue;
            }
        }
        m_standsOff[std::size_t(k)] = 0;
        // Both vertices carry both ends, so that the shader finds the edge's length at each.
        m_chosen.insert(m_chosen.end(), {e.from, e.to, e.from, e.to});
    }
}

int PlacedEdges::draw()
{
    const auto vertices = GLsizei(m_chosen.size() / 2);
    if (!vertices)
        return 0;
    m_gl->glBindVertexArray(m_vao);
    if (!m_uploaded) {
        fillStreamBuffer(m_gl, m_buffer, m_capacity, m_chosen.data(), GLsizeiptr(m_chosen.size() * sizeof(Vec3f)));
        m_uploaded = true;
    }
    // Many edges are handed on in a few parts: a renderer that draws with the processor's other
    // cores fills in the first while this thread sets up the next, and only the last is left
    // to fill in once all are set up.
    const GLsizei parts = vertices >= kEdgesHandedOnInParts * 2 ? kEdgesParts : 1;
    const GLsizei part = (vertices / 2 + parts - 1) / parts * 2;
    int calls = 0;
    for (GLsizei first = 0; first < vertices; first += part) {
        if (first)
            m_gl->glFlush();
        m_gl->glDrawArrays(GL_LINES, first, std::min(part, vertices - first));
        ++calls;
    }
    return calls;
}

}  // namespace platform::engine3d
