/*
 * Uploads meshes and pictures to GL when they are first asked for and hands back the same objects
 * afterwards. A mesh becomes two vertex arrays: one for its faces, lines and smooth edges, which
 * share a vertex and an index buffer, and one for its fixed edges. Both also switch on the
 * per-instance attributes, whose pointers the drawing code must set before it draws. Making and
 * freeing objects needs their context to be current.
 */
#include "platform/engine3d/GlResources.h"

#include "platform/engine3d/GlShaders.h"

#include <algorithm>
#include <set>
#include <utility>

namespace platform::engine3d {

namespace {

// Interleaved as 12 + 12 + 8 + 4 = 36 bytes. The attribute list in mesh() follows the order of
// these fields, which gives them the shader's locations 0 to 3.
struct Vertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    std::uint8_t color[4];
};

struct Attribute {
    GLint size;
    GLenum type;  // bytes are normalised
    std::size_t offset;
};

// The bound array's vertex attributes from 0 on, from the bound buffer; then the instance
// records' attributes, whose place the drawing gives for each call.
void pointAttributes(QOpenGLFunctions_3_3_Core* gl, GLsizei stride, std::initializer_list<Attribute> attributes)
{
    GLuint location = 0;
    for (const Attribute& a : attributes) {
        gl->glEnableVertexAttribArray(location);
        // The call stores the array buffer bound at this moment in the bound vertex array, so both
        // must be bound before. A colour byte of 255 reaches the shader as 1.0.
        gl->glVertexAttribPointer(location++, a.size, a.type, a.type != GL_FLOAT, stride,
                                  reinterpret_cast<void*>(a.offset));
    }
    // Locations 4 to 10: four for the columns of the placement matrix, three for the vectors of
    // the look. A divisor of 1 advances them once per instance instead of once per vertex.
    for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + 7; ++a) {
        gl->glEnableVertexAttribArray(a);
        gl->glVertexAttribDivisor(a, 1);
    }
}

}  // namespace

GlResources::~GlResources()
{
    if (!m_gl)
        return;  // abandoned with its context
    for (auto& [key, m] : m_meshes)
        free(m);
    for (auto& [key, id] : m_textures)
        m_gl->glDeleteTextures(1, &id);
}

void GlResources::abandon()
{
    // The names are dropped without delete calls, which would act on whatever context is current
    // now. The null pointer makes the destructor return early.
    m_gl = nullptr;
    m_meshes.clear();
    m_textures.clear();
}

void GlResources::free(GpuMesh& m)
{
    // The entry keeps its old names, so it must be erased straight afterwards, as dropUnused does,
    // or go away with the whole object.
    m_gl->glDeleteVertexArrays(1, &m.vao);
    m_gl->glDeleteBuffers(1, &m.vbo);
    m_gl->glDeleteBuffers(1, &m.ebo);
    m_gl->glDeleteVertexArrays(1, &m.edgeVao);
    m_gl->glDeleteBuffers(1, &m.edgeVbo);
}

const GpuMesh& GlResources::mesh(const MeshPtr& mesh)
{
    // A new key gets an entry with vao 0. The reference stays valid while other meshes are added,
    // since a map does not move its entries, but not once dropUnused erases this one.
    GpuMesh& g = m_meshes[mesh.get()];
    // The address alone does not prove that it is the same mesh, as a new one may take the place
    // of one destroyed. The weak pointer tells them apart; the old GL objects are then refilled,
    // not made again.
    if (g.vao && g.source.lock() == mesh)
        return g;
    if (!g.vao) {
        m_gl->glGenVertexArrays(1, &g.vao);
        m_gl->glGenBuffers(1, &g.vbo);
        m_gl->glGenBuffers(1, &g.ebo);
        m_gl->glGenVertexArrays(1, &g.edgeVao);
        m_gl->glGenBuffers(1, &g.edgeVbo);
    }
    g.source = mesh;
    // Coordinates count only with two floats for each position, and colours only with one for
    // each; otherwise the vertices keep 0, 0 and white.
    g.hasTexCoords = mesh->texCoords.size() == mesh->positions.size() * 2;
    g.hasColors = mesh->colors.size() == mesh->positions.size();
    std::vector<Vertex> vertices(mesh->positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const Vec3f& p = mesh->positions[i];
        const Vec3f n = i < mesh->normals.size() ? mesh->normals[i] : Vec3f{0, 0, 1};
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {255, 255, 255, 255}};
        if (g.hasTexCoords) {
            v.texCoord[0] = mesh->texCoords[2 * i];
            v.texCoord[1] = mesh->texCoords[2 * i + 1];
        }
        if (g.hasColors) {
            // Red sits in the highest byte: 0xFF800040 gives 255, 128, 0, 64.
            const std::uint32_t c = mesh->colors[i];
            v.color[0] = std::uint8_t(c >> 24);
            v.color[1] = std::uint8_t(c >> 16);
            v.color[2] = std::uint8_t(c >> 8);
            v.color[3] = std::uint8_t(c);
        }
    }
    // Bound before the index buffer, because the element binding is stored in the vertex array.
    m_gl->glBindVertexArray(g.vao);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    m_gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    std::vector<std::uint32_t> indices = mesh->indices;
    for (const auto* range : {&mesh->lines, &mesh->edges.silhouette})
        indices.insert(indices.end(), range->begin(), range->end());
    // Indices 0 1 2 3 4 5 add 3 4 5 0 1 2 here. The source is the mesh's own list, since a vector
    // must not insert a range of itself.
    for (std::size_t t = mesh->indices.size() / 3; t-- > 0;)
        indices.insert(indices.end(), mesh->indices.begin() + std::ptrdiff_t(3 * t),
                       mesh->indices.begin() + std::ptrdiff_t(3 * t + 3));
    m_gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                       GL_STATIC_DRAW);
    pointAttributes(m_gl, GLsizei(sizeof(Vertex)),
                    {{3, GL_FLOAT, offsetof(Vertex, position)},
                     {3, GL_FLOAT, offsetof(Vertex, normal)},
                     {2, GL_FLOAT, offsetof(Vertex, texCoord)},
                     {4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)}});

    // The edges, with their faces turned outward where the surface is closed (and left
    // without where it is not, so that none is hidden).
    const FeatureEdges& e = mesh->edges;
    std::vector<EdgeVertex>& edgeVertices = g.edgeVertices;
    edgeVertices.resize(e.fixed.size());
    const float out = float(mesh->outsideWinding);
    const auto outward = [out](const Vec3f& n) { return Vec3f{n.x * out, n.y * out, n.z * out}; };
    std::vector<std::pair<float, std::size_t>> longest;  // length, first index of the pair
    for (std::size_t i = 0; i + 1 < e.fixed.size(); i += 2)
        longest.push_back({(toQt(mesh->positions[e.fixed[i + 1]]) - toQt(mesh->positions[e.fixed[i]])).length(), i});
    // Stable, so that edges of equal length keep the mesh's order.
    std::stable_sort(longest.begin(), longest.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    g.edgeLengths.clear();
    std::vector<Vec3f> ends;
    for (std::size_t k = 0; k < longest.size(); ++k) {
        const std::size_t i = longest[k].second;
        const Vec3f from = mesh->positions[e.fixed[i]], to = mesh->positions[e.fixed[i + 1]];
        const bool known = i + 1 < e.fixedFaces.size();
        const Vec3f a = known ? outward(e.fixedFaces[i]) : Vec3f{}, b = known ? outward(e.fixedFaces[i + 1]) : Vec3f{};
        // Sorted edge k fills vertices 2k and 2k + 1 alike, and the shader picks the end by the
        // lowest bit of the vertex number. The lengths and `ends` follow the same order.
        edgeVertices[2 * k] = edgeVertices[2 * k + 1] = {from, to, a, b};
        g.edgeLengths.push_back(longest[k].first);
        ends.insert(ends.end(), {from, to});
    }
    g.edgeStandIns = edgeStandIns(ends);
    m_gl->glBindVertexArray(g.edgeVao);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, g.edgeVbo);
    m_gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(edgeVertices.size() * sizeof(EdgeVertex)), edgeVertices.data(),
                       GL_STATIC_DRAW);
    pointAttributes(m_gl, GLsizei(sizeof(EdgeVertex)),
                    {{3, GL_FLOAT, offsetof(EdgeVertex, from)}, {3, GL_FLOAT, offsetof(EdgeVertex, to)}});
    m_gl->glBindVertexArray(0);
    // These count indices, not shapes: two triangles give 6.
    g.triangles = GLsizei(mesh->indices.size());
    g.segments = GLsizei(mesh->lines.size());
    g.silhouettes = GLsizei(mesh->edges.silhouette.size());
    return g;
}

GLuint GlResources::texture(const SceneTexture& texture)
{
    GLuint& id = m_textures[texture.image.cacheKey()];
    // A hit binds nothing, while a miss leaves the new texture bound, so a caller cannot rely on
    // either.
    if (id)
        return id;
    m_gl->glGenTextures(1, &id);
    // Flipped because GL takes the first row as the bottom one.
    const QImage image = texture.image.mirrored().convertToFormat(QImage::Format_RGBA8888);
    m_gl->glBindTexture(GL_TEXTURE_2D, id);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       image.constBits());
    m_gl->glGenerateMipmap(GL_TEXTURE_2D);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

void GlResources::dropUnused(const Scene& scene)
{
    // Meshes of hidden shapes stay, so that showing them again costs nothing.
    std::set<const MeshData*> meshes;
    for (const auto& [id, shape] : scene.shapes)
        meshes.insert(shape.mesh.get());
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // An address can be in the scene again for a new mesh while the copy of an expired one
        // still sits under it, hence both tests.
        if (it->second.source.expired() || !meshes.count(it->first)) {
            free(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    std::set<qint64> pictures;
    for (const auto& [id, texture] : scene.textures)
        pictures.insert(texture.image.cacheKey());
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!pictures.count(it->first)) {
            m_gl->glDeleteTextures(1, &it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void fillStreamBuffer(QOpenGLFunctions_3_3_Core* gl, GLuint buffer, GLsizeiptr& capacity, const void* data,
                      GLsizeiptr bytes)
{
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // With a capacity of 800, 1000 bytes allocate 1500, and a later 1400 fit without
        // allocating.
        capacity = bytes + bytes / 2;
        gl->glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

}  // namespace platform::engine3d
