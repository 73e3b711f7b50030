// Floor shadows. While the scene changes, each frame marks the floor's pixels in the stencil
// and darkens them under the casters flattened along the light. Once it has stayed still for
// two frames, the flattened casters are drawn once from above into a mask that the floor's
// faces read as they are drawn, until the scene, the light or the floor changes. (Drawing the
// mask costs about a frame's shadows: a scene edited every frame or every second frame keeps
// flattening its casters.)
#include "platform/engine3d/GlRenderer.h"
#include "platform/numeric/CheckedConvert.h"

#include <algorithm>
#include <cmath>

namespace platform::engine3d {

namespace {

// The mask's texels across the longer side of what it covers, and the finest a texel gets
// (millimetres) over a small floor.
constexpr int kMaskTexels = 2048;
constexpr float kFinestTexel = 1;
// Frames a scene stays still before its shadows' mask is drawn.
constexpr int kStillFrames = 2;

}  // namespace

GlRenderer::ShadowWay GlRenderer::chooseShadows(const RenderState& state)
{
    m_stillFrames = m_list.revision() == m_lastRevision ? m_stillFrames + 1 : 0;
    m_lastRevision = m_list.revision();
    if (state.shadingMode == 0 || state.quickDrawing || state.shadowLevel <= 0 || !m_list.floorHeight())
        return ShadowWay::None;
    const std::optional<QVector3D> light = shadowLight(state.scene);
    if (!light)
        return ShadowWay::None;
    const float floor = *m_list.floorHeight();
    if (!m_keepShadows)
        return ShadowWay::Stencil;
    if (!maskFits(*light, floor)) {
        if (m_stillFrames < kStillFrames)
            return ShadowWay::Stencil;
        drawShadowMask(*light, floor);
    }
    return m_mask.empty ? ShadowWay::None : ShadowWay::Mask;
}

bool GlRenderer::maskFits(const QVector3D& light, float floor) const
{
    return m_mask.drawn && m_mask.revision == m_list.revision() && m_mask.light == light &&
           m_mask.floorHeight == floor;
}

void GlRenderer::drawShadowMask(const QVector3D& light, float floor)
{
    ShadowMask& mask = m_mask;
    mask.drawn = true;
    mask.revision = m_list.revision();
    mask.light = light;
    mask.floorHeight = floor;
    // What stands above the floor, batch by batch, and where its shadows fall on the floor.
    const QMatrix4x4 flatten = shadowMatrix(light, floor);
    const auto& instances = m_list.instances();
    Bounds floorArea, area;
    for (const DrawInstance& d : instances)
        if (d.receivesShadows)
            floorArea.add(d.bounds);
    std::vector<Run> casters;
    m_order.clear();
    const auto casts = [&](std::size_t i) {
        const DrawInstance& d = instances[i];
        return !d.receivesShadows && d.bounds.max.z > floor + 1;
    };
    for (int b = 0; b < int(m_list.batches().size()); ++b) {
        const DrawBatch& batch = m_list.batches()[std::size_t(b)];
        if (batch.kind == DrawBatch::Opaque && !batch.mesh->indices.empty())
            appendRuns(b, casts, [&](std::size_t i) { return casterFront(instances[i], true); }, casters);
    }
    for (int i : m_order)
        area.add(placedBounds(instances[std::size_t(i)].bounds, flatten));
    const float left = std::max(area.min.x, floorArea.min.x), right = std::min(area.max.x, floorArea.max.x);
    const float bottom = std::max(area.min.y, floorArea.min.y), top = std::min(area.max.y, floorArea.max.y);
    mask.empty = casters.empty() || left >= right || bottom >= top;
    if (mask.empty)
        return;
    uploadOrder();
    // Square texels, with a clear one all round: beyond the mask nothing is in shadow.
    GLint largest = 0;
    m_gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int most = std::min({kMaskTexels, int(largest), m_maxViewport}) - 2;
    const float texel = std::max(std::max(right - left, top - bottom) / float(most), kFinestTexel);
    const int w = std::min(platform::numeric::TruncatedOr(std::ceil((right - left) / texel), most), most) + 2;
    const int h = std::min(platform::numeric::TruncatedOr(std::ceil((top - bottom) / texel), most), most) + 2;
    const float x0 = left - texel, y0 = bottom - texel, across = float(w) * texel, up = float(h) * texel;
    mask.area = QVector4D(x0, y0, 1 / across, 1 / up);

    if (!mask.texture) {
        m_gl->glGenTextures(1, &mask.texture);
        m_gl->glGenFramebuffers(1, &mask.framebuffer);
    }
    m_gl->glActiveTexture(GL_TEXTURE0 + kShadowMaskUnit);
    m_gl->glBindTexture(GL_TEXTURE_2D, mask.texture);
    if (w != mask.width || h != mask.height) {
        mask.width = w;
        mask.height = h;
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_gl->glActiveTexture(GL_TEXTURE0);

    // Drawn from above into the mask, then back to the frame's target.
    GLint target = 0;
    m_gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mask.framebuffer);
    m_gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mask.texture, 0);
    m_gl->glViewport(0, 0, w, h);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glDisable(GL_STENCIL_TEST);
    m_gl->glDisable(GL_BLEND);
    m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    // The flattened casters' x and y onto the mask; their z, the floor's height, plays no part.
    const QMatrix4x4 onMask(2 / across, 0, 0, -2 * x0 / across - 1, 0, 2 / up, 0, -2 * y0 / up - 1, 0, 0, 0, 0, 0,
                            0, 0, 1);
    m_gl->glUseProgram(m_flat.id);
    m_gl->glUniform1i(m_flat.useFlatColor, 1);
    m_gl->glUniform4f(m_flat.flatColor, 1, 1, 1, 1);
    m_gl->glUniformMatrix4fv(m_flat.viewProjection, 1, GL_FALSE, (onMask * flatten).constData());
    drawRuns(m_flat, casters, Range::Triangles);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
}

void GlRenderer::bindShadowMask(FacesUniforms& uniforms)
{
    m_gl->glActiveTexture(GL_TEXTURE0 + kShadowMaskUnit);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_mask.texture);
    m_gl->glActiveTexture(GL_TEXTURE0);
    uniforms.shadowArea = m_mask.area;
    uniforms.floorHeight = m_mask.floorHeight;
}

void GlRenderer::drawShadows(const Plan& plan, const QMatrix4x4& viewProjection, const QMatrix4x4& flatten,
                             bool offsetFaces)
{
    m_gl->glUseProgram(m_flat.id);
    m_gl->glUniform1i(m_flat.useFlatColor, 1);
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
    drawRuns(m_flat, plan.receivers, Range::Triangles);
    m_gl->glDisable(GL_POLYGON_OFFSET_FILL);
    m_gl->glDepthFunc(GL_LESS);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The casters flattened onto the floor darken marked pixels, each once: a darkened pixel
    // leaves the mark.
    m_gl->glStencilFunc(GL_EQUAL, 1, 0xFF);
    m_gl->glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    m_gl->glDisable(GL_DEPTH_TEST);
    blendOver();
    m_gl->glUniform4f(m_flat.flatColor, 0, 0, 0, kShadowStrength);
    m_gl->glUniformMatrix4fv(m_flat.viewProjection, 1, GL_FALSE, (viewProjection * flatten).constData());
    drawRuns(m_flat, plan.casters, Range::Triangles);
    m_gl->glUniformMatrix4fv(m_flat.viewProjection, 1, GL_FALSE, viewProjection.constData());
    m_gl->glDisable(GL_BLEND);
    m_gl->glEnable(GL_DEPTH_TEST);
    m_gl->glDepthMask(GL_TRUE);
    m_gl->glDisable(GL_STENCIL_TEST);
}

}  // namespace platform::engine3d
