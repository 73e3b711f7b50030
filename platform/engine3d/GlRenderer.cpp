#include "platform/engine3d/GlRenderer.h"

#include "platform/engine3d/Shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::engine3d {

namespace {

constexpr int kMaxLights = 8;
// The share of the light a shadow takes from the floor.
constexpr float kShadowStrength = 0.5f;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vPosition;
out vec3 vNormal;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 vPosition;
in vec3 vNormal;
in vec2 vTexCoord;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uViewDirection;  // unit; a parallel view sees every point along it
uniform bool uParallel;
uniform vec3 uAmbient;
uniform vec3 uDiffuse;
uniform vec3 uSpecular;
uniform vec3 uEmissive;
uniform float uOpacity;
uniform float uShininess;
uniform bool uUseVertexColor;
uniform bool uUseTexture;
uniform bool uPlanarTexture;
uniform vec2 uTileSize;
uniform sampler2D uSampler;
uniform int uTextureFlags;
uniform bool uLit;
uniform vec4 uFlatColor;
uniform int uLightCount;
uniform vec3 uAmbientLight;
uniform int uLightKind[8];
uniform vec3 uLightColor[8];
uniform vec3 uLightDirection[8];
uniform vec3 uLightPosition[8];
uniform vec2 uLightSpot[8];
uniform vec3 uLightAttenuation[8];
uniform float uDiffuseBoost;
out vec4 fragColor;

vec2 planarCoord(vec3 n) {
    vec3 a = abs(n);
    vec2 p = a.z >= a.x && a.z >= a.y ? vPosition.xy : (a.x >= a.y ? vPosition.yz : vPosition.xz);
    return p / uTileSize;
}

void main() {
    if (!uLit) { fragColor = uFlatColor; return; }
    vec3 n = normalize(vNormal);
    vec3 v = uParallel ? -uViewDirection : normalize(uEye - vPosition);
    if (dot(n, v) < 0.0) n = -n;  // faces are lit from whichever side is seen
    vec4 base = uUseVertexColor ? vColor : vec4(uDiffuse, uOpacity);
    if (uUseTexture) {
        vec4 texel = texture(uSampler, uPlanarTexture ? planarCoord(n) : vTexCoord);
        bool black = max(texel.r, max(texel.g, texel.b)) < 0.02;
        if (black && (uTextureFlags & 2) != 0 && (uTextureFlags & 4) == 0) discard;
        if (!(black && (uTextureFlags & 6) == 6)) base *= texel;  // flags 2 and 4: black shows the material
    }
    vec3 color = uEmissive + base.rgb * uAmbientLight + uAmbient * 0.1;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float strength = 1.0;
        if (uLightKind[i] == 0) {
            l = -normalize(uLightDirection[i]);
        } else {
            vec3 d = uLightPosition[i] - vPosition;
            float dist = length(d);
            l = d / max(dist, 1e-6);
            vec3 k = uLightAttenuation[i];
            strength = 1.0 / max(k.x + k.y * dist * 0.001 + k.z * dist * dist * 1e-6, 1.0);
            if (uLightKind[i] == 2) {
                float c = dot(-l, normalize(uLightDirection[i]));
                strength *= c < cos(radians(uLightSpot[i].y) * 0.5) ? 0.0 : pow(max(c, 0.0), uLightSpot[i].x);
            }
        }
        float diffuse = max(dot(n, l), 0.0) * (1.0 + uDiffuseBoost);
        vec3 h = normalize(l + v);
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 1.0 + uShininess * 127.0) : 0.0;
        color += strength * uLightColor[i] * (base.rgb * diffuse + uSpecular * specular * 0.5);
    }
    fragColor = vec4(min(color, vec3(1.0)), base.a);
}
)";

// The background picture over the whole view, from one triangle that covers it.
const char* const kBackgroundVertexShader = R"(#version 330 core
out vec2 vCoord;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vCoord = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackgroundFragmentShader = R"(#version 330 core
in vec2 vCoord;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vCoord).rgb, 1.0); }
)";

// Smooth edges, given with the corners opposite them in their two triangles, pass where the
// two triangles lie on one side of the plane through the edge and the eye: there the surface
// turns away, whichever way the triangles wind.
const char* const kSilhouetteGeometryShader = R"(#version 330 core
layout(lines_adjacency) in;
layout(line_strip, max_vertices = 2) out;
in vec3 vPosition[];
uniform vec3 uEye;
uniform vec3 uViewDirection;
uniform bool uParallel;
void main() {
    vec3 p = vPosition[1], q = vPosition[2];
    vec3 n = cross(q - p, uParallel ? -uViewDirection : uEye - p);
    if (sign(dot(n, vPosition[0] - p)) * sign(dot(n, vPosition[3] - p)) < 0.0) return;
    gl_Position = gl_in[1].gl_Position;
    EmitVertex();
    gl_Position = gl_in[2].gl_Position;
    EmitVertex();
    EndPrimitive();
}
)";

const char* const kFlatFragmentShader = R"(#version 330 core
uniform vec4 uFlatColor;
out vec4 fragColor;
void main() { fragColor = uFlatColor; }
)";

GLuint compile(QOpenGLFunctions_3_3_Core* gl, GLenum kind, const char* source)
{
    const GLuint shader = gl->glCreateShader(kind);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    GLint ok = 0;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl->glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        qWarning("engine3d: shader does not compile: %s", log);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

QVector3D rgbVector(std::uint32_t rgb)
{
    return {float(rgb & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float((rgb >> 16) & 0xFF) / 255};
}

GLuint link(QOpenGLFunctions_3_3_Core* gl, const char* vertex, const char* fragment, const char* geometry = nullptr)
{
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment);
    const GLuint gs = geometry ? compile(gl, GL_GEOMETRY_SHADER, geometry) : 0;
    GLuint program = 0;
    if (vs && fs && (gs || !geometry)) {
        program = gl->glCreateProgram();
        gl->glAttachShader(program, vs);
        gl->glAttachShader(program, fs);
        if (gs)
            gl->glAttachShader(program, gs);
        gl->glLinkProgram(program);
        GLint ok = 0;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            gl->glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs)
        gl->glDeleteShader(vs);
    if (fs)
        gl->glDeleteShader(fs);
    if (gs)
        gl->glDeleteShader(gs);
    return program;
}

// The camera of one eye of a stereo pair: moved sideways by half the separation and turned
// toward the point where the two views meet.
Camera eyeCamera(const Camera& camera, int eye, float separation, float convergence, int width, int height)
{
    Camera c = camera;
    c.setViewport(width, height);
    if (eye != kLeftEye && eye != kRightEye)
        return c;
    CameraView v = camera.view();
    const QVector3D dir = toQt(v.direction);
    QVector3D right = QVector3D::crossProduct(dir, QVector3D(0, 0, 1));
    if (right.length() < 1e-6f)
        right = QVector3D(1, 0, 0);
    right.normalize();
    const QVector3D meet = toQt(v.eye) + dir * v.distance * convergence;
    const QVector3D eyePoint = toQt(v.eye) + right * (eye == kLeftEye ? -separation / 2 : separation / 2);
    v.eye = fromQt(eyePoint);
    v.direction = fromQt((meet - eyePoint).normalized());
    c.setView(v);
    return c;
}

struct Vertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    std::uint8_t color[4];
};

}  // namespace

GlRenderer::GlRenderer(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl)
{
    m_program = link(gl, kVertexShader, kFragmentShader);
    m_backgroundProgram = link(gl, kBackgroundVertexShader, kBackgroundFragmentShader);
    m_silhouetteProgram = link(gl, kVertexShader, kFlatFragmentShader, kSilhouetteGeometryShader);
    if (!m_program || !m_backgroundProgram || !m_silhouetteProgram) {
        m_program = 0;  // not ready
        return;
    }
    gl->glGenVertexArrays(1, &m_emptyVao);
    GLint viewport[2] = {};
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    m_maxViewport = std::min(viewport[0], viewport[1]);
    auto at = [&](const char* name) { return gl->glGetUniformLocation(m_program, name); };
    m_u = {at("uModel"),          at("uViewProjection"),   at("uNormalMatrix"),   at("uEye"),
           at("uAmbient"),        at("uDiffuse"),          at("uSpecular"),       at("uEmissive"),
           at("uOpacity"),        at("uShininess"),        at("uUseVertexColor"), at("uUseTexture"),
           at("uPlanarTexture"),  at("uTileSize"),         at("uSampler"),        at("uLit"),
           at("uFlatColor"),      at("uLightCount"),       at("uAmbientLight"),   at("uLightKind"),
           at("uLightColor"),     at("uLightDirection"),   at("uLightPosition"),  at("uLightSpot"),
           at("uLightAttenuation"), at("uDiffuseBoost"), at("uTextureFlags"), at("uViewDirection"), at("uParallel")};
    auto edgeAt = [&](const char* name) { return gl->glGetUniformLocation(m_silhouetteProgram, name); };
    m_e = {edgeAt("uModel"), edgeAt("uViewProjection"), edgeAt("uEye"), edgeAt("uViewDirection"),
           edgeAt("uParallel"), edgeAt("uFlatColor")};
}

GlRenderer::~GlRenderer()
{
    for (auto& [key, m] : m_meshes) {
        m_gl->glDeleteVertexArrays(1, &m.vao);
        m_gl->glDeleteBuffers(1, &m.vbo);
        m_gl->glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : m_textures)
        m_gl->glDeleteTextures(1, &t.id);
    if (m_program)
        m_gl->glDeleteProgram(m_program);
    if (m_backgroundProgram)
        m_gl->glDeleteProgram(m_backgroundProgram);
    if (m_silhouetteProgram)
        m_gl->glDeleteProgram(m_silhouetteProgram);
    if (m_backgroundTexture)
        m_gl->glDeleteTextures(1, &m_backgroundTexture);
    if (m_emptyVao)
        m_gl->glDeleteVertexArrays(1, &m_emptyVao);
}

void GlRenderer::abandon()
{
    m_meshes.clear();
    m_textures.clear();
    m_program = m_backgroundProgram = m_silhouetteProgram = m_backgroundTexture = m_emptyVao = 0;
}

const GlRenderer::GpuMesh& GlRenderer::meshFor(const MeshPtr& mesh)
{
    GpuMesh& g = m_meshes[mesh.get()];
    if (g.vao && g.source.lock() == mesh)
        return g;
    if (!g.vao) {
        m_gl->glGenVertexArrays(1, &g.vao);
        m_gl->glGenBuffers(1, &g.vbo);
        m_gl->glGenBuffers(1, &g.ebo);
    }
    g.source = mesh;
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
            const std::uint32_t c = mesh->colors[i];
            v.color[0] = std::uint8_t(c >> 24);
            v.color[1] = std::uint8_t(c >> 16);
            v.color[2] = std::uint8_t(c >> 8);
            v.color[3] = std::uint8_t(c);
        }
    }
    m_gl->glBindVertexArray(g.vao);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    m_gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // Triangles, line segments, the edges always shown, the smooth edges with their neighbours.
    std::vector<std::uint32_t> indices = mesh->indices;
    indices.insert(indices.end(), mesh->lines.begin(), mesh->lines.end());
    indices.insert(indices.end(), mesh->edges.fixed.begin(), mesh->edges.fixed.end());
    indices.insert(indices.end(), mesh->edges.silhouette.begin(), mesh->edges.silhouette.end());
    m_gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                       GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(Vertex));
    m_gl->glEnableVertexAttribArray(0);
    m_gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    m_gl->glEnableVertexAttribArray(1);
    m_gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    m_gl->glEnableVertexAttribArray(2);
    m_gl->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    m_gl->glEnableVertexAttribArray(3);
    m_gl->glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    m_gl->glBindVertexArray(0);
    g.count = GLsizei(mesh->indices.size());
    g.lineCount = GLsizei(mesh->lines.size());
    g.edgeCount = GLsizei(mesh->edges.fixed.size());
    g.silhouetteCount = GLsizei(mesh->edges.silhouette.size());
    return g;
}

GLuint GlRenderer::textureFor(int id, const SceneTexture& texture)
{
    GpuTexture& t = m_textures[id];
    if (t.id && t.serial == texture.serial)
        return t.id;
    if (!t.id)
        m_gl->glGenTextures(1, &t.id);
    t.serial = texture.serial;
    const QImage image = texture.image.mirrored().convertToFormat(QImage::Format_RGBA8888);
    m_gl->glBindTexture(GL_TEXTURE_2D, t.id);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       image.constBits());
    m_gl->glGenerateMipmap(GL_TEXTURE_2D);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

void GlRenderer::dropUnused(const Scene& scene)
{
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            m_gl->glDeleteVertexArrays(1, &it->second.vao);
            m_gl->glDeleteBuffers(1, &it->second.vbo);
            m_gl->glDeleteBuffers(1, &it->second.ebo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!scene.textures.count(it->first)) {
            m_gl->glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::collect(const RenderState& state, const QVector3D& eye, Handle h, const QMatrix4x4& parentWorld,
                         Inherited inherited, std::vector<DrawItem>& items)
{
    const Scene& scene = state.scene;
    const SceneNode& n = scene.nodes.at(h);
    if (!n.visible)
        return;
    const QMatrix4x4 world = h == kTop ? parentWorld : parentWorld * scene.localMatrix(n);
    if (n.material)
        inherited.material = n.material;
    if (n.texture >= 0)
        inherited.texture = n.texture;
    if (n.transparency == kTransparent)
        inherited.wire = true;
    else if (n.transparency)
        inherited.override = n.transparency;
    inherited.highlighted = inherited.highlighted || h == state.highlight;
    for (int id : n.shapes) {
        const SceneShape& s = scene.shapes.at(id);
        if (!s.mesh || (s.mesh->indices.empty() && s.mesh->lines.empty()))
            continue;
        const Handle override = inherited.override;
        const Handle m = override ? override : (s.material ? s.material : inherited.material);
        const auto mat = scene.materials.find(m);
        const SceneMaterial* sm = mat == scene.materials.end() ? nullptr : &mat->second;
        // Quick drawing leaves the pictures off: faces show their material's colour.
        const int tex = override || state.quickDrawing
                            ? -1
                            : (s.texture >= 0 ? s.texture
                                              : (sm && sm->texture >= 0 ? sm->texture : inherited.texture));
        const auto t = scene.textures.find(tex);
        const SceneTexture* st = t == scene.textures.end() ? nullptr : &t->second;
        DrawItem item{&meshFor(s.mesh), world * s.local, sm, st, st ? textureFor(tex, *st) : 0, false,
                      inherited.highlighted, inherited.wire, 0};
        item.translucent = !item.wire && (s.mesh->translucentColors || (sm && sm->record.opacity() < 0.999f) ||
                                          (st && st->mapping.opacity < 0.999f));
        const Bounds& b = s.mesh->bounds;
        item.bounds = b;
        const QVector3D centre = item.world.map((toQt(b.min) + toQt(b.max)) / 2);
        item.depth = (centre - eye).lengthSquared();
        items.push_back(item);
    }
    for (Handle child : n.children)
        collect(state, eye, child, world, inherited, items);
}

void GlRenderer::setLights(const RenderState& state)
{
    int kinds[kMaxLights] = {};
    float colors[kMaxLights * 3] = {}, directions[kMaxLights * 3] = {}, positions[kMaxLights * 3] = {},
          spots[kMaxLights * 2] = {}, attenuations[kMaxLights * 3] = {};
    QVector3D ambient(0.15f, 0.15f, 0.15f);
    ambient += QVector3D(1, 1, 1) * state.ambientBoost;
    int count = 0;
    for (const auto& [id, light] : state.scene.lights) {
        if (!light.on || count == kMaxLights)
            continue;
        const LightRecord& r = light.record;
        kinds[count] = r.kind;
        for (int k = 0; k < 3; ++k) {
            colors[count * 3 + k] = r.values[std::size_t(k)];
            directions[count * 3 + k] = r.values[std::size_t(6 + k)];
            positions[count * 3 + k] = r.values[std::size_t(9 + k)];
            attenuations[count * 3 + k] = r.values[std::size_t(17 + k)];
        }
        spots[count * 2] = r.spotExponent();
        spots[count * 2 + 1] = r.spotAngle();
        ambient += toQt(r.color()) * (r.ambient() * 0.3f);
        ++count;
    }
    m_gl->glUniform1i(m_u.lightCount, count);
    m_gl->glUniform3f(m_u.ambientLight, ambient.x(), ambient.y(), ambient.z());
    m_gl->glUniform1iv(m_u.lightKind, kMaxLights, kinds);
    m_gl->glUniform3fv(m_u.lightColor, kMaxLights, colors);
    m_gl->glUniform3fv(m_u.lightDirection, kMaxLights, directions);
    m_gl->glUniform3fv(m_u.lightPosition, kMaxLights, positions);
    m_gl->glUniform2fv(m_u.lightSpot, kMaxLights, spots);
    m_gl->glUniform3fv(m_u.lightAttenuation, kMaxLights, attenuations);
    m_gl->glUniform1f(m_u.diffuseBoost, state.diffuseBoost);
}

void GlRenderer::drawItem(const DrawItem& item)
{
    static const SceneMaterial plain;
    const SceneMaterial& m = item.material ? *item.material : plain;
    const MaterialRecord& r = m.record;
    m_gl->glUniformMatrix4fv(m_u.model, 1, GL_FALSE, item.world.constData());
    m_gl->glUniformMatrix3fv(m_u.normalMatrix, 1, GL_FALSE, item.world.normalMatrix().constData());
    const QVector3D emissive = toQt(r.emissive()) + (item.highlighted ? QVector3D(0.35f, 0.25f, 0) : QVector3D());
    m_gl->glUniform3f(m_u.ambient, r.values[0], r.values[1], r.values[2]);
    m_gl->glUniform3f(m_u.diffuse, r.values[3], r.values[4], r.values[5]);
    m_gl->glUniform3f(m_u.specular, r.values[6], r.values[7], r.values[8]);
    m_gl->glUniform3f(m_u.emissive, emissive.x(), emissive.y(), emissive.z());
    const float opacity = std::clamp(r.opacity(), 0.0f, 1.0f) * (item.texture ? item.texture->mapping.opacity : 1.0f);
    m_gl->glUniform1f(m_u.opacity, opacity);
    m_gl->glUniform1f(m_u.shininess, std::clamp(r.shininess(), 0.0f, 1.0f));
    m_gl->glUniform1i(m_u.useVertexColor, item.mesh->hasColors);
    m_gl->glUniform1i(m_u.useTexture, item.textureId != 0);
    if (item.textureId) {
        m_gl->glActiveTexture(GL_TEXTURE0);
        m_gl->glBindTexture(GL_TEXTURE_2D, item.textureId);
        m_gl->glUniform1i(m_u.sampler, 0);
        m_gl->glUniform1i(m_u.planarTexture, !item.mesh->hasTexCoords);
        // Tile sizes are in metres; the scene is drawn in millimetres.
        const TextureMapping& map = item.texture->mapping;
        m_gl->glUniform2f(m_u.tileSize, std::max(map.width, 1e-3f) * 1000, std::max(map.height, 1e-3f) * 1000);
        m_gl->glUniform1i(m_u.textureFlags, map.flags);
    }
    m_gl->glBindVertexArray(item.mesh->vao);
    m_gl->glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::drawEdges(const std::vector<const DrawItem*>& items, int sets, const QVector4D* color)
{
    // Unlit, in the item's diffuse colour or the one given: first the line segments and the
    // edges always shown, then the smooth edges, which the silhouette program sorts out.
    const auto colorOf = [color](const DrawItem& item) {
        const MaterialRecord& r = item.material ? item.material->record : SceneMaterial{}.record;
        return color ? *color : QVector4D(r.values[3], r.values[4], r.values[5], 1);
    };
    m_gl->glUniform1i(m_u.lit, 0);
    for (const DrawItem* item : items) {
        const GpuMesh& mesh = *item->mesh;
        const QVector4D c = colorOf(*item);
        m_gl->glUniform4f(m_u.flatColor, c.x(), c.y(), c.z(), c.w());
        m_gl->glUniformMatrix4fv(m_u.model, 1, GL_FALSE, item->world.constData());
        m_gl->glBindVertexArray(mesh.vao);
        const bool segments = sets & Segments, features = sets & Features;
        const GLsizei first = mesh.count + (segments ? 0 : mesh.lineCount);
        const GLsizei count = (segments ? mesh.lineCount : 0) + (features ? mesh.edgeCount : 0);
        if (count)
            m_gl->glDrawElements(GL_LINES, count, GL_UNSIGNED_INT,
                                 reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    }
    if (!(sets & Features))
        return;
    m_gl->glUseProgram(m_silhouetteProgram);
    for (const DrawItem* item : items) {
        const GpuMesh& mesh = *item->mesh;
        if (!mesh.silhouetteCount)
            continue;
        const QVector4D c = colorOf(*item);
        m_gl->glUniform4f(m_e.flatColor, c.x(), c.y(), c.z(), c.w());
        m_gl->glUniformMatrix4fv(m_e.model, 1, GL_FALSE, item->world.constData());
        m_gl->glBindVertexArray(mesh.vao);
        const GLsizei first = mesh.count + mesh.lineCount + mesh.edgeCount;
        m_gl->glDrawElements(GL_LINES_ADJACENCY, mesh.silhouetteCount, GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    }
    m_gl->glUseProgram(m_program);
}

void GlRenderer::draw(const RenderState& state, const Frame& frame)
{
    const QVector3D bg = rgbVector(state.background);
    m_gl->glViewport(-frame.x, -frame.y, frame.width, frame.height);
    m_gl->glClearColor(bg.x(), bg.y(), bg.z(), 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!m_program)
        return;
    dropUnused(state.scene);
    if (state.backgroundImage)
        drawBackground(*state.backgroundImage, state.backgroundSerial);
    if (state.samples > 1)
        m_gl->glEnable(GL_MULTISAMPLE);
    else
        m_gl->glDisable(GL_MULTISAMPLE);

    bool split = false;
    for (const SubViewport& v : state.viewports) {
        if (!v.on)
            continue;
        // Each part of the output draws the scene through its own eye.
        split = true;
        m_gl->glViewport(v.x - frame.x, v.y - frame.y, v.width, v.height);
        m_gl->glEnable(GL_SCISSOR_TEST);
        m_gl->glScissor(v.x - frame.x, v.y - frame.y, v.width, v.height);
        m_gl->glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        drawScene(state,
                  eyeCamera(state.camera, v.eye, state.eyeSeparation, state.convergence, v.width, v.height));
        m_gl->glDisable(GL_SCISSOR_TEST);
    }
    if (!split)
        drawScene(state, state.camera);
    m_gl->glBindVertexArray(0);
    m_gl->glUseProgram(0);
}

void GlRenderer::drawBackground(const QImage& picture, quint64 serial)
{
    if (!m_backgroundTexture)
        m_gl->glGenTextures(1, &m_backgroundTexture);
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_backgroundTexture);
    if (serial != m_backgroundSerial) {
        m_backgroundSerial = serial;
        const QImage image = picture.mirrored().convertToFormat(QImage::Format_RGBA8888);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           image.constBits());
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    m_gl->glUseProgram(m_backgroundProgram);
    m_gl->glUniform1i(m_gl->glGetUniformLocation(m_backgroundProgram, "uPicture"), 0);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glBindVertexArray(m_emptyVao);
    m_gl->glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::drawScene(const RenderState& state, const Camera& camera)
{
    const CameraView view = camera.view();
    const QVector3D eye = toQt(view.eye), viewDirection = toQt(view.direction);
    std::vector<DrawItem> items;
    collect(state, eye, kTop, QMatrix4x4(), {}, items);

    const Bounds sceneBounds = state.scene.subtreeBounds(kTop);
    const QMatrix4x4 viewProjection = camera.projectionMatrix(sceneBounds) * camera.viewMatrix();

    m_gl->glUseProgram(m_silhouetteProgram);
    m_gl->glUniformMatrix4fv(m_e.viewProjection, 1, GL_FALSE, viewProjection.constData());
    m_gl->glUniform3f(m_e.eye, eye.x(), eye.y(), eye.z());
    m_gl->glUniform3f(m_e.viewDirection, viewDirection.x(), viewDirection.y(), viewDirection.z());
    m_gl->glUniform1i(m_e.parallel, camera.parallel());
    m_gl->glUseProgram(m_program);
    m_gl->glUniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, viewProjection.constData());
    m_gl->glUniform3f(m_u.eye, eye.x(), eye.y(), eye.z());
    m_gl->glUniform3f(m_u.viewDirection, viewDirection.x(), viewDirection.y(), viewDirection.z());
    m_gl->glUniform1i(m_u.parallel, camera.parallel());
    m_gl->glUniform1i(m_u.textureFlags, 0);
    setLights(state);
    m_gl->glEnable(GL_DEPTH_TEST);
    m_gl->glDisable(GL_CULL_FACE);
    m_gl->glDisable(GL_BLEND);

    std::vector<const DrawItem*> all, wire, faces;
    for (const DrawItem& item : items) {
        all.push_back(&item);
        (item.wire ? wire : faces).push_back(&item);
    }
    if (state.shadingMode == 0) {
        // Line drawing: every item's edges in its own colour.
        drawEdges(all, Segments | Features, nullptr);
        return;
    }
    // With outline edges on, the faces sit a little behind their edges.
    const bool outlines = state.outlineEdges && !state.quickDrawing;
    const auto offsetFaces = [&](bool on) {
        if (on && outlines) {
            m_gl->glEnable(GL_POLYGON_OFFSET_FILL);
            m_gl->glPolygonOffset(1, 1);
        } else {
            m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
        }
    };
    m_gl->glUniform1i(m_u.lit, 1);
    offsetFaces(true);
    for (const DrawItem* item : faces)
        if (!item->translucent)
            drawItem(*item);
    offsetFaces(false);
    if (!state.quickDrawing && state.shadowLevel > 0)
        drawShadows(state, faces, outlines);
    // See-through faces last, farthest first, without hiding each other.
    std::vector<const DrawItem*> translucent;
    for (const DrawItem* item : faces)
        if (item->translucent)
            translucent.push_back(item);
    std::sort(translucent.begin(), translucent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
    m_gl->glEnable(GL_BLEND);
    m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl->glDepthMask(GL_FALSE);
    offsetFaces(true);
    for (const DrawItem* item : translucent)
        drawItem(*item);
    offsetFaces(false);
    m_gl->glDepthMask(GL_TRUE);
    m_gl->glDisable(GL_BLEND);
    // Line shapes, and transparent groups as the edges of their faces, in their own colours.
    drawEdges(wire, Segments | Features, nullptr);
    std::vector<const DrawItem*> lineShapes;
    for (const DrawItem* item : faces)
        if (item->mesh->lineCount)
            lineShapes.push_back(item);
    drawEdges(lineShapes, Segments, nullptr);
    if (outlines) {
        const QVector4D black(0, 0, 0, 1);
        drawEdges(faces, Features, &black);
    }
}

void GlRenderer::drawShadows(const RenderState& state, const std::vector<const DrawItem*>& faces, bool offsetFaces)
{
    const std::optional<QVector3D> light = shadowLight(state.scene);
    if (!light)
        return;
    std::vector<Bounds> placed;
    for (const DrawItem* item : faces)
        placed.push_back(placedBounds(item->bounds, item->world));
    const std::optional<ShadowFloor> floor = findShadowFloor(placed);
    if (!floor)
        return;
    const auto drawFaces = [&](const DrawItem& item, const QMatrix4x4& world) {
        m_gl->glUniformMatrix4fv(m_u.model, 1, GL_FALSE, world.constData());
        m_gl->glBindVertexArray(item.mesh->vao);
        m_gl->glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    };
    m_gl->glUniform1i(m_u.lit, 0);
    // The floor's visible pixels are marked in the stencil: its faces again, at the depth
    // (and offset) they were drawn at, without colour.
    m_gl->glEnable(GL_STENCIL_TEST);
    m_gl->glStencilFunc(GL_ALWAYS, 1, 0xFF);
    m_gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    m_gl->glDepthMask(GL_FALSE);
    m_gl->glDepthFunc(GL_LEQUAL);
    if (offsetFaces) {
        m_gl->glEnable(GL_POLYGON_OFFSET_FILL);
        m_gl->glPolygonOffset(1, 1);
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (floor->receives[i])
            drawFaces(*faces[i], faces[i]->world);
    m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
    m_gl->glDepthFunc(GL_LESS);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The casters flattened onto the floor darken marked pixels, each once: a darkened pixel
    // leaves the mark.
    m_gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
    m_gl->glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glEnable(GL_BLEND);
    m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl->glUniform4f(m_u.flatColor, 0, 0, 0, kShadowStrength);
    const QMatrix4x4 project = shadowMatrix(*light, floor->height);
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (!floor->receives[i] && !faces[i]->translucent && placed[i].max.z > floor->height + 1)
            drawFaces(*faces[i], project * faces[i]->world);
    m_gl->glDisable(GL_BLEND);
    m_gl->glEnable(GL_DEPTH_TEST);
    m_gl->glDepthMask(GL_TRUE);
    m_gl->glDisable(GL_STENCIL_TEST);
    m_gl->glUniform1i(m_u.lit, 1);
}

}  // namespace platform::engine3d
