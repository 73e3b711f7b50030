#include "platform/engine3d/GlRenderer.h"

#include "platform/engine3d/EdgeDetail.h"
#include "platform/engine3d/Frustum.h"

#include <QVector2D>

#include <algorithm>

namespace platform::engine3d {

namespace {

QVector3D rgbVector(std::uint32_t rgb)
{
    return {float(rgb & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float((rgb >> 16) & 0xFF) / 255};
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

// Where the ambient light comes from most: high up, a quarter turn beside the first parallel
// light, so that faces turned either way from that light, which it lights alike, still differ.
QVector3D skyDirection(const Scene& scene)
{
    QVector2D side(0.55f, 0.83f);  // without a parallel light, or one straight up or down
    for (const auto& [id, light] : scene.lights)
        if (light.on && light.record.kind == LightRecord::Parallel) {
            const QVector3D d = toQt(light.record.direction());
            if (QVector2D(d.x(), d.y()).length() > 1e-3f)
                side = QVector2D(d.y(), -d.x()).normalized();
            break;
        }
    return QVector3D(side * 0.7f, 0.71f).normalized();
}

}  // namespace

GlRenderer::GlRenderer(QOpenGLFunctions_3_3_Core* gl)
    : m_gl(gl), m_faces(gl, kPictureUnit, kShadowMaskUnit, kShadowStrength), m_resources(gl), m_placedEdges(gl),
      m_gridFloor(gl)
{
    m_flat = buildProgram(gl, ShaderKind::Flat);
    m_edges = buildProgram(gl, ShaderKind::Edges);
    m_silhouettes = buildProgram(gl, ShaderKind::Silhouettes);
    m_background = buildProgram(gl, ShaderKind::Background);
    m_placedEdgesProgram = buildProgram(gl, ShaderKind::PlacedEdges);
    GLint viewport[2] = {};
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    m_maxViewport = std::min(viewport[0], viewport[1]);
    gl->glGenVertexArrays(1, &m_emptyVao);
    gl->glGenBuffers(1, &m_streamBuffer);
    m_ready = m_faces.ready() && m_flat.id && m_edges.id && m_silhouettes.id && m_background.id &&
              m_placedEdgesProgram.id;
    if (!m_ready)
        return;
    gl->glUseProgram(m_background.id);
    gl->glUniform1i(m_background.picture, kPictureUnit);
    gl->glUseProgram(0);
}

GlRenderer::~GlRenderer()
{
    if (!m_gl)
        return;  // abandoned with its context
    for (const GlProgram* p : {&m_flat, &m_edges, &m_silhouettes, &m_background, &m_placedEdgesProgram})
        if (p->id)
            m_gl->glDeleteProgram(p->id);
    m_gl->glDeleteFramebuffers(1, &m_mask.framebuffer);
    m_gl->glDeleteTextures(1, &m_mask.texture);
    m_gl->glDeleteBuffers(1, &m_streamBuffer);
    m_gl->glDeleteTextures(1, &m_backgroundTexture);
    m_gl->glDeleteVertexArrays(1, &m_emptyVao);
}

void GlRenderer::abandon()
{
    m_gl = nullptr;
    m_resources.abandon();
    m_faces.abandon();
    m_placedEdges.abandon();
    m_gridFloor.abandon();
    m_ready = false;
    m_flat = m_edges = m_silhouettes = m_background = m_placedEdgesProgram = GlProgram{};
    m_mask = ShadowMask{};
    m_streamBuffer = m_backgroundTexture = m_emptyVao = 0;
    m_streamCapacity = 0;
}

void GlRenderer::prepare(const RenderState& state)
{
    if (!m_list.update(state.scene, state.highlight))
        return;
    ++m_listBuilds;
    // The GPU copies of what the list draws, and its instance records.
    m_resources.dropUnused(state.scene);
    m_looks.clear();
    for (const DrawBatch& b : m_list.batches()) {
        BatchLook look;
        look.mesh = &m_resources.mesh(b.mesh);
        if (const auto t = state.scene.textures.find(b.texture); t != state.scene.textures.end()) {
            look.texture = m_resources.texture(t->second);
            look.tile = t->second.tile;
            if (!b.instances.empty())
                look.face = m_list.instances()[std::size_t(b.instances.front())].bounds;
            look.textureFlags = t->second.mapping.flags;
        }
        m_looks.push_back(look);
    }
}

GLenum GlRenderer::casterFront(const DrawInstance& d, bool fromAbove) const
{
    // The faces of a closed caster that face the light cover its whole shadow. Flattened
    // along the light they keep the winding they have seen from the light's side; seen from
    // below the floor that winding turns over.
    const int winding = m_list.batches()[std::size_t(d.batch)].mesh->outsideWinding;
    if (!winding)
        return 0;
    return ((winding > 0) != d.mirrored) == fromAbove ? GL_CCW : GL_CW;
}

GlRenderer::Plan GlRenderer::plan(const Camera& camera, const QMatrix4x4& viewProjection,
                                  const std::optional<QMatrix4x4>& flatten, bool outlines)
{
    Plan p;
    m_order.clear();
    const auto& instances = m_list.instances();
    const Frustum frustum(viewProjection);
    std::vector<char> shown(instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i)
        shown[i] = !m_batching || frustum.mayShow(instances[i].bounds);
    // The sides of a closed surface that face away from an eye outside it are hidden: the
    // winding of those that face it, by instance, or 0 where both sides are drawn.
    const CameraView view = camera.view();
    const QVector3D eye = toQt(view.eye), direction = toQt(view.direction);
    const float margin = std::max(view.distance * 0.01f, 10.0f);  // the near plane may cut what is this close
    const auto front = [&](std::size_t i) -> GLenum {
        const DrawInstance& d = instances[i];
        const int winding = m_list.batches()[std::size_t(d.batch)].mesh->outsideWinding;
        const Bounds& b = d.bounds;
        const bool outside = camera.parallel() || eye.x() < b.min.x - margin || eye.x() > b.max.x + margin ||
                             eye.y() < b.min.y - margin || eye.y() > b.max.y + margin ||
                             eye.z() < b.min.z - margin || eye.z() > b.max.z + margin;
        if (!winding || !outside)
            return 0;
        return (winding > 0) != d.mirrored ? GL_CCW : GL_CW;
    };
    const auto isShown = [&](std::size_t i) { return bool(shown[i]); };
    const auto& batches = m_list.batches();
    for (int b = 0; b < int(batches.size()); ++b) {
        const DrawBatch::Kind kind = batches[std::size_t(b)].kind;
        // A picture whose black parts cut holes lets the inside show.
        const bool holes = (m_looks[std::size_t(b)].textureFlags & 6) == 2;
        const bool cull = kind == DrawBatch::Opaque && !holes;
        const auto frontOf = [&](std::size_t i) { return cull ? front(i) : GLenum(0); };
        if (kind == DrawBatch::Opaque) {
            // The floor's faces apart, as the only ones that shadows may darken.
            appendRuns(b, [&](std::size_t i) { return shown[i] && !instances[i].receivesShadows; }, frontOf, p.opaque);
            appendRuns(b, [&](std::size_t i) { return shown[i] && instances[i].receivesShadows; }, frontOf,
                       p.receivers);
        } else {
            appendRuns(b, isShown, frontOf, kind == DrawBatch::Translucent ? p.translucent : p.wire);
        }
    }
    // See-through faces, farthest first, so that each blends over what lies behind it.
    std::vector<std::pair<float, int>> far;
    for (const Run& run : p.translucent)
        for (int k = 0; k < run.count; ++k) {
            const int i = m_order[std::size_t(run.first + k)];
            const Bounds& b = instances[std::size_t(i)].bounds;
            const QVector3D centre = (toQt(b.min) + toQt(b.max)) / 2;
            far.push_back({camera.parallel() ? QVector3D::dotProduct(centre - eye, direction) : (centre - eye).length(), i});
        }
    std::sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, i] : far) {
        p.seeThrough.push_back({instances[std::size_t(i)].batch, int(m_order.size()), 1});
        m_order.push_back(i);
    }
    if (flatten) {
        // A caster out of sight may throw its shadow into it: its flattened box decides.
        const float floor = *m_list.floorHeight();
        const bool above = camera.parallel() ? direction.z() < 0 : eye.z() > floor;
        for (int b = 0; b < int(batches.size()); ++b) {
            if (batches[std::size_t(b)].kind != DrawBatch::Opaque || batches[std::size_t(b)].mesh->indices.empty())
                continue;
            appendRuns(
                b,
                [&](std::size_t i) {
                    const DrawInstance& d = instances[i];
                    return !d.receivesShadows && d.bounds.max.z > floor + 1 &&
                           (!m_batching || frustum.mayShow(placedBounds(d.bounds, *flatten)));
                },
                [&](std::size_t i) { return casterFront(instances[i], above); }, p.casters);
        }
    }
    // The opaque faces the other way round (see drawScene).
    for (const auto& [runs, backward] :
         {std::pair(&p.receivers, &p.receiversBackward), std::pair(&p.opaque, &p.opaqueBackward)})
        for (auto run = runs->rbegin(); run != runs->rend(); ++run) {
            backward->push_back({run->batch, int(m_order.size()), run->count, run->front});
            for (int k = run->count; k-- > 0;)
                m_order.push_back(m_order[std::size_t(run->first + k)]);
        }
    if (outlines)
        chooseOutlines(camera, viewProjection, p);
    uploadOrder();
    return p;
}

void GlRenderer::chooseOutlines(const Camera& camera, const QMatrix4x4& viewProjection, const Plan& p)
{
    if (m_placedList != m_listBuilds) {
        std::vector<const GpuMesh*> meshes;
        for (const BatchLook& look : m_looks)
            meshes.push_back(look.mesh);
        m_placedEdges.place(m_list, meshes);
        m_placedList = m_listBuilds;
    }
    const CameraView view = camera.view();
    if (!m_placedEdges.startChoice({viewProjection, toQt(view.eye), toQt(view.direction), camera.parallel(),
                                    camera.viewportWidth(), camera.viewportHeight()}))
        return;
    const float halfWidth = float(camera.viewportWidth()) / 2, halfHeight = float(camera.viewportHeight()) / 2;
    const auto& instances = m_list.instances();
    for (const auto* runs : {&p.opaque, &p.receivers, &p.translucent})
        for (const Run& run : *runs) {
            const GpuMesh& mesh = *m_looks[std::size_t(run.batch)].mesh;
            for (int k = 0; k < run.count; ++k) {
                const int i = m_order[std::size_t(run.first + k)];
                const DrawInstance& d = instances[std::size_t(i)];
                const float pixels = d.stretch * pixelsPerUnit(viewProjection, d.bounds, halfWidth, halfHeight);
                const int edges = edgesToDraw(mesh.edgeLengths, pixels, kShortestEdge);
                // Only a closed surface seen from outside hides edges behind its faces.
                if (edges)
                    m_placedEdges.choose(i, edges, run.front != 0, mesh.edgeStandIns, kStandInPixels / pixels);
            }
        }
}

void GlRenderer::uploadOrder()
{
    // A still view of an unchanged scene draws what the buffer holds already.
    if (m_order == m_uploadedOrder && m_uploadedList == m_listBuilds)
        return;
    m_uploadedOrder = m_order;
    m_uploadedList = m_listBuilds;
    const auto& records = m_list.records();
    m_stream.resize(m_order.size());
    for (std::size_t k = 0; k < m_order.size(); ++k)
        m_stream[k] = records[std::size_t(m_order[k])];
    fillStreamBuffer(m_gl, m_streamBuffer, m_streamCapacity, m_stream.data(),
                     GLsizeiptr(m_stream.size() * sizeof(InstanceRecord)));
}

void GlRenderer::drawRuns(const GlProgram& program, const std::vector<Run>& runs, Range range)
{
    m_gl->glUseProgram(program.id);
    BoundState bound;
    for (const Run& run : runs)
        drawRun(run, range, bound);
    m_gl->glDisable(GL_CULL_FACE);
}

void GlRenderer::drawFaces(const std::vector<Run>& runs, FacesLook look, bool quickDrawing, Range range)
{
    BoundState bound;
    std::optional<FacesLook> used;
    const GlProgram* program = nullptr;
    // Many runs are handed on in parts: a renderer that draws with the processor's other cores
    // fills in the first while this thread sets up the next.
    const std::size_t part = runs.size() >= kRunsHandedOnInParts ? runs.size() / kFacesParts : runs.size();
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k && k % part == 0)
            m_gl->glFlush();
        const Run& run = runs[k];
        const BatchLook& batch = m_looks[std::size_t(run.batch)];
        const GpuMesh& mesh = *batch.mesh;
        // Quick drawing leaves the pictures off: faces show their material's colour.
        const GLuint texture = quickDrawing ? 0 : batch.texture;
        look.vertexColor = mesh.hasColors;
        look.picture = !texture            ? FacesLook::None
                       : mesh.hasTexCoords ? FacesLook::Coordinates
                                           : FacesLook::Planar;
        if (look != used) {
            program = m_faces.use(look);
            used = look;
        }
        if (!program)
            continue;
        if (texture) {
            m_gl->glActiveTexture(GL_TEXTURE0 + kPictureUnit);
            m_gl->glBindTexture(GL_TEXTURE_2D, texture);
            const bool repeats = batch.tile.form == TextureTile::RepeatCounts;
            m_gl->glUniform2f(program->tileSize, batch.tile.width, batch.tile.height);
            m_gl->glUniform2f(program->repeat, repeats ? batch.tile.width : 0.0f, repeats ? batch.tile.height : 0.0f);
            const Bounds& face = batch.face;
            m_gl->glUniform3f(program->faceMin, face.min.x, face.min.y, face.min.z);
            m_gl->glUniform3f(program->faceSize, face.max.x - face.min.x, face.max.y - face.min.y,
                              face.max.z - face.min.z);
            m_gl->glUniform1i(program->textureFlags, batch.textureFlags);
        }
        drawRun(run, range, bound);
    }
    m_gl->glDisable(GL_CULL_FACE);
}

void GlRenderer::drawRun(const Run& run, Range range, BoundState& bound)
{
    const GpuMesh& mesh = *m_looks[std::size_t(run.batch)].mesh;
    GLenum mode = GL_LINES;
    GLsizei first = mesh.triangles, count = 0;
    GLuint vao = mesh.vao;
    switch (range) {
    case Range::Triangles:
        mode = GL_TRIANGLES;
        first = 0;
        count = mesh.triangles;
        break;
    case Range::TrianglesBackward:
        mode = GL_TRIANGLES;
        first = mesh.triangles + mesh.segments + mesh.silhouettes;
        count = mesh.triangles / 3 * 3;
        break;
    case Range::Segments:
        count = mesh.segments;
        break;
    case Range::Edges:
        first = 0;
        count = GLsizei(mesh.edgeVertices.size());
        vao = mesh.edgeVao;
        break;
    case Range::Silhouettes:
        mode = GL_LINES_ADJACENCY;
        first += mesh.segments;
        count = mesh.silhouettes;
        break;
    }
    if (!count)
        return;
    if (vao != bound.vao) {
        m_gl->glBindVertexArray(vao);
        bound.vao = vao;
    }
    if (run.front != bound.front) {
        // Culling leaves lines alone, so runs of edges may share their faces' setting.
        if (!run.front)
            m_gl->glDisable(GL_CULL_FACE);
        else if (!bound.front)
            m_gl->glEnable(GL_CULL_FACE);
        if (run.front)
            m_gl->glFrontFace(run.front);
        bound.front = run.front;
    }
    const auto offset = reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t));
    const auto drawInstances = [&](int from, int instances) {
        pointInstances(from);
        if (range == Range::Edges)
            m_gl->glDrawArraysInstanced(mode, first, count, instances);
        else
            m_gl->glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, offset, instances);
        ++m_drawCalls;
    };
    if (m_batching)
        drawInstances(run.first, run.count);
    else
        for (int k = 0; k < run.count; ++k)
            drawInstances(run.first + k, 1);
}

void GlRenderer::pointInstances(int first)
{
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    static const Attribute attributes[] = {
        {4, offsetof(InstanceRecord, model)},      {4, offsetof(InstanceRecord, model) + 16},
        {4, offsetof(InstanceRecord, model) + 32}, {4, offsetof(InstanceRecord, model) + 48},
        {4, offsetof(InstanceRecord, diffuse)},    {4, offsetof(InstanceRecord, specular)},
        {4, offsetof(InstanceRecord, glow)},
    };
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
    const std::size_t base = std::size_t(first) * sizeof(InstanceRecord);
    GLuint location = kInstanceAttribute;
    for (const Attribute& a : attributes)
        m_gl->glVertexAttribPointer(location++, a.size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(InstanceRecord)),
                                    reinterpret_cast<void*>(base + a.offset));
}

void GlRenderer::drawLines(const std::vector<Run>& runs, Lines lines, const QVector4D* color)
{
    for (const GlProgram* p : {&m_flat, &m_edges, &m_silhouettes}) {
        m_gl->glUseProgram(p->id);
        m_gl->glUniform1i(p->useFlatColor, color != nullptr);
        if (color)
            m_gl->glUniform4f(p->flatColor, color->x(), color->y(), color->z(), color->w());
    }
    if (lines != Lines::Silhouettes) {
        drawRuns(m_flat, runs, Range::Segments);
        if (lines == Lines::Segments)
            return;
        drawRuns(m_edges, runs, Range::Edges);
    }
    drawRuns(m_silhouettes, runs, Range::Silhouettes);
}

void GlRenderer::setLights(const RenderState& state, FacesUniforms& u)
{
    u.ambientLight = QVector3D(0.15f, 0.15f, 0.15f) + QVector3D(1, 1, 1) * state.ambientBoost;
    u.diffuseBoost = state.diffuseBoost;
    u.sky = skyDirection(state.scene);
    u.lightKinds.clear();
    for (const auto& [id, light] : state.scene.lights) {
        const int count = int(u.lightKinds.size());
        if (!light.on || count == kMaxLights)
            continue;
        const LightRecord& r = light.record;
        // A kind the renderer does not know lights as a point light.
        u.lightKinds += char(r.kind == LightRecord::Parallel || r.kind == LightRecord::Spot ? r.kind : LightRecord::Point);
        for (int k = 0; k < 3; ++k) {
            u.lightColor[std::size_t(count * 3 + k)] = r.values[std::size_t(k)];
            u.lightDirection[std::size_t(count * 3 + k)] = r.values[std::size_t(6 + k)];
            u.lightPosition[std::size_t(count * 3 + k)] = r.values[std::size_t(9 + k)];
            u.lightAttenuation[std::size_t(count * 3 + k)] = r.values[std::size_t(17 + k)];
        }
        u.lightSpot[std::size_t(count * 2)] = r.spotExponent();
        u.lightSpot[std::size_t(count * 2 + 1)] = r.spotAngle();
        // A light's ambient share of its colour lights every face alike.
        u.ambientLight += toQt(r.color()) * r.ambient();
    }
}

void GlRenderer::draw(const RenderState& state, const Frame& frame)
{
    m_drawCalls = m_outlineEdges = 0;
    if (ready()) {
        // Before the frame's target is set up: the shadows' mask may be drawn into its own.
        prepare(state);
        m_shadowWay = chooseShadows(state);
    }
    const QVector3D bg = rgbVector(state.background);
    m_gl->glViewport(-frame.x, -frame.y, frame.width, frame.height);
    m_gl->glClearColor(bg.x(), bg.y(), bg.z(), 1);
    m_gl->glClearDepth(kClearDepth);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!ready())
        return;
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

void GlRenderer::blendOver()
{
    // The frame stays opaque, so that it reads straight into a picture without alpha.
    m_gl->glEnable(GL_BLEND);
    m_gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlRenderer::drawBackground(const QImage& picture, quint64 serial)
{
    if (!m_backgroundTexture)
        m_gl->glGenTextures(1, &m_backgroundTexture);
    m_gl->glActiveTexture(GL_TEXTURE0 + kPictureUnit);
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
    m_gl->glUseProgram(m_background.id);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glBindVertexArray(m_emptyVao);
    m_gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
}

void GlRenderer::drawScene(const RenderState& state, const Camera& camera)
{
    const CameraView view = camera.view();
    const QVector3D eye = toQt(view.eye), direction = toQt(view.direction);
    const QMatrix4x4 viewProjection =
        camera.projectionMatrix(seenBounds(m_list.bounds(), state.grid)) * camera.viewMatrix();
    const bool lines = state.shadingMode == 0;
    const bool outlines = state.outlineEdges && !lines && !state.quickDrawing;
    std::optional<QMatrix4x4> flatten;
    if (m_shadowWay == ShadowWay::Stencil)
        flatten = shadowMatrix(*shadowLight(state.scene), *m_list.floorHeight());
    const Plan p = plan(camera, viewProjection, flatten, outlines);

    FacesUniforms faceUniforms;
    faceUniforms.viewProjection = viewProjection;
    faceUniforms.eye = eye;
    faceUniforms.viewDirection = direction;
    faceUniforms.parallel = camera.parallel();
    setLights(state, faceUniforms);
    const bool shadowMask = m_shadowWay == ShadowWay::Mask;
    if (shadowMask)
        bindShadowMask(faceUniforms);
    m_faces.setUniforms(faceUniforms);
    for (const GlProgram* program : {&m_flat, &m_edges, &m_silhouettes}) {
        m_gl->glUseProgram(program->id);
        m_gl->glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, viewProjection.constData());
        m_gl->glUniform3f(program->eye, eye.x(), eye.y(), eye.z());
        m_gl->glUniform3f(program->viewDirection, direction.x(), direction.y(), direction.z());
        m_gl->glUniform1i(program->parallel, camera.parallel());
    }
    m_gl->glEnable(GL_DEPTH_TEST);
    m_gl->glDisable(GL_CULL_FACE);
    m_gl->glDisable(GL_BLEND);
    // The grid floor first, leaving the depth as it was: what the scene shows covers it.
    m_drawCalls += m_gridFloor.draw(state.grid, m_list.bounds(), m_flat, kGridColor);

    std::vector<Run> faces = p.opaque;
    faces.insert(faces.end(), p.receivers.begin(), p.receivers.end());
    faces.insert(faces.end(), p.translucent.begin(), p.translucent.end());
    if (lines) {
        // Line drawing: every instance's edges and segments in its own colour.
        drawLines(faces, Lines::SegmentsAndEdges, nullptr);
        drawLines(p.wire, Lines::SegmentsAndEdges, nullptr);
        return;
    }
    // With outline edges on, the faces sit a little behind their edges.
    const auto offsetFaces = [&](bool on) {
        if (on && outlines) {
            m_gl->glEnable(GL_POLYGON_OFFSET_FILL);
            m_gl->glPolygonOffset(1, 1);
        } else {
            m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
        }
    };
    offsetFaces(true);
    // The opaque faces the other way round: the floor, then what stands on it, each run's
    // instances and each mesh's triangles last first, a face showing where it is no farther
    // than what is there. Of faces equally near, the last drawn shows, which drawn in order
    // with the nearer showing would be the first: the picture is the one drawn in order with
    // the floor after what stands on it. (The frame's depth is cleared to just short of the
    // farthest, so that what lies at the farthest does not show.) The floor goes first, handed
    // on at once, so that a renderer that draws with the processor's other cores fills in its
    // many pixels while this thread sets up the rest, rather than after.
    m_gl->glDepthFunc(GL_LEQUAL);
    drawFaces(p.receiversBackward, {.shadowed = shadowMask, .smoothShadow = shadowMask && state.samples > 1},
              state.quickDrawing, Range::TrianglesBackward);
    m_gl->glFlush();
    drawFaces(p.opaqueBackward, {}, state.quickDrawing, Range::TrianglesBackward);
    m_gl->glDepthFunc(GL_LESS);
    // Hands the faces on before the outline edges: a renderer that draws with the processor's
    // other cores fills them in while this thread sets up the many short lines.
    if (outlines)
        m_gl->glFlush();
    offsetFaces(false);
    if (flatten)
        drawShadows(p, viewProjection, *flatten, outlines);
    // See-through faces without hiding each other.
    blendOver();
    m_gl->glDepthMask(GL_FALSE);
    offsetFaces(true);
    drawFaces(p.seeThrough, {}, state.quickDrawing);
    offsetFaces(false);
    m_gl->glDepthMask(GL_TRUE);
    m_gl->glDisable(GL_BLEND);
    // Line shapes, and transparent groups as the edges of their faces, in their own colours;
    // outline edges in black.
    drawLines(p.wire, Lines::SegmentsAndEdges, nullptr);
    drawLines(faces, Lines::Segments, nullptr);
    if (outlines)
        drawOutlines(faces, camera, viewProjection);
}

void GlRenderer::drawOutlines(const std::vector<Run>& faces, const Camera& camera, const QMatrix4x4& viewProjection)
{
    const GlProgram& p = m_placedEdgesProgram;
    m_gl->glUseProgram(p.id);
    m_gl->glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.constData());
    m_gl->glUniform2f(p.halfViewport, float(camera.viewportWidth()) / 2, float(camera.viewportHeight()) / 2);
    m_gl->glUniform1f(p.shortest, kShortestEdge);
    m_gl->glUniform4f(p.flatColor, 0, 0, 0, 1);
    // Drawn last and all in one colour, the lines leave the depth as it is: where two meet, the
    // second is the same black whether it is drawn or hidden.
    m_gl->glDepthMask(GL_FALSE);
    m_drawCalls += m_placedEdges.draw();
    m_outlineEdges += m_placedEdges.chosenEdges();
    const QVector4D black(0, 0, 0, 1);
    drawLines(faces, Lines::Silhouettes, &black);
    m_gl->glDepthMask(GL_TRUE);
}

}  // namespace platform::engine3d
