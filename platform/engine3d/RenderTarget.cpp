/*
 * Keeps an off-screen framebuffer that frames are drawn into and then copied out of, to another
 * framebuffer or into a picture. A caller binds it at a size, draws, and then calls show or read.
 * With multisampling there is a second, single-sample framebuffer, which the samples are resolved
 * into before they leave. m_samples tells the two layouts apart throughout, and also whether
 * m_color names a texture or a renderbuffer. All but abandon make GL calls and need the context
 * current.
 */
#include "platform/engine3d/RenderTarget.h"

#include "platform/engine3d/GlShaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::engine3d {

RenderTarget::RenderTarget(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl)
{
    m_gl->glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    GLint textureSamples = 0;
    m_gl->glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureSamples);
    // Colour samples live in a texture and depth samples in a renderbuffer, so the count has to
    // fit both limits.
    m_maxSamples = std::min(m_maxSamples, int(textureSamples));
    GLint renderbuffer = 0, viewport[2] = {};
    m_gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    m_gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // One bound for both sides: the storage must be allowed and a viewport must be able to cover
    // it.
    m_maxSide = std::min({renderbuffer, viewport[0], viewport[1]});
}

RenderTarget::~RenderTarget()
{
    if (!m_gl)
        return;
    free();
    m_gl->glDeleteProgram(m_resolveProgram);
    m_gl->glDeleteVertexArrays(1, &m_resolveVao);
}

// For a context that is already gone: the names are dropped without GL calls, and the null m_gl
// makes the destructor do nothing.
void RenderTarget::abandon()
{
    m_gl = nullptr;
    forget();
    m_resolveProgram = m_resolveVao = 0;
    m_resolveSamples = 0;
}

void RenderTarget::forget()
{
    m_frame = m_color = m_depthStencil = m_resolved = m_resolvedColor = 0;
    m_width = m_height = m_samples = 0;
}

void RenderTarget::free()
{
    const GLuint framebuffers[] = {m_frame, m_resolved};
    // GL ignores the name 0 when deleting, so unused slots need no test. A multisampled m_color is
    // a texture and must not be passed as a renderbuffer.
    const GLuint renderbuffers[] = {m_samples ? 0 : m_color, m_depthStencil, m_resolvedColor};
    m_gl->glDeleteFramebuffers(2, framebuffers);
    m_gl->glDeleteRenderbuffers(3, renderbuffers);
    if (m_samples)
        m_gl->glDeleteTextures(1, &m_color);
    forget();
}

bool RenderTarget::bind(int width, int height, int samples)
{
    // One sample or fewer means plain storage, written as 0; a request for 16 where 8 is the limit
    // becomes 8. Comparing after this step lets such a repeated request reuse the target.
    samples = samples > 1 ? std::min(samples, m_maxSamples) : 0;
    if (m_frame && width == m_width && height == m_height && samples == m_samples) {
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        return true;
    }
    // The old target goes before the size is checked, so a refused size leaves none and later
    // calls start afresh.
    free();
    if (width <= 0 || height <= 0 || width > m_maxSide || height > m_maxSide)
        return false;
    while (m_gl->glGetError() != GL_NO_ERROR) {
    }  // so that only this allocation's errors count
    // Attaches to whichever framebuffer is bound at the time, so the right one must be bound
    // first; a count of 0 gives single-sample storage.
    const auto storage = [&](GLuint& buffer, GLenum format, GLenum attachment, int count) {
        m_gl->glGenRenderbuffers(1, &buffer);
        m_gl->glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        m_gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        m_gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    const auto complete = [&] { return m_gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; };
    if (samples) {
        m_gl->glGenFramebuffers(1, &m_resolved);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
        storage(m_resolvedColor, GL_RGBA8, GL_COLOR_ATTACHMENT0, 0);
    }
    m_gl->glGenFramebuffers(1, &m_frame);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    // The samples are kept in a texture, where the shader that resolves for pictures reads them.
    m_samples = samples;  // which of the two m_color is, should it be freed
    if (samples) {
        m_gl->glGenTextures(1, &m_color);
        m_gl->glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_color);
        // Fixed sample locations are required for a texture that shares its framebuffer with a
        // renderbuffer.
        m_gl->glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
        m_gl->glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, m_color, 0);
    } else {
        storage(m_color, GL_RGBA8, GL_COLOR_ATTACHMENT0, 0);
    }
    storage(m_depthStencil, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, samples);
    // With samples both framebuffers must be complete; after the second is checked, m_frame is
    // bound again, as callers expect on success.
    const bool ok = complete() && (!samples || [&] {
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
        const bool resolvedOk = complete();
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        return resolvedOk;
    }());
    if (!ok || m_gl->glGetError() != GL_NO_ERROR) {
        free();
        // The retry asks for 0 samples, so it can recurse only once; if that fails too, the result
        // is false.
        return samples && bind(width, height, 0);  // without multisampling, if that is what failed
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

void RenderTarget::resolve()
{
    if (!m_samples)
        return;
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
    // A blit from a multisampled source averages the samples but must not scale, hence equal
    // rectangles.
    m_gl->glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Leaves `framebuffer` bound for both drawing and reading, so bind must be called again before the
// next frame is drawn here.
void RenderTarget::show(GLuint framebuffer)
{
    resolve();
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_samples ? m_resolved : m_frame);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    m_gl->glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Resolves with a shader instead of a blit, writing rows top first. False means the program could
// not be built and read falls back to the blit. The GL state it switches off is not restored.
bool RenderTarget::resolveForPicture()
{
    if (m_resolveSamples != m_samples) {
        m_gl->glDeleteProgram(m_resolveProgram);
        m_resolveProgram = buildResolveProgram(m_gl, m_samples);
        // Noted even when the build failed, so that it is not tried again for every tile, only
        // when the sample count changes.
        m_resolveSamples = m_samples;
        // A new program has no height set yet; -1 matches no real height and forces the upload
        // below.
        m_resolveHeight = -1;
        if (m_resolveProgram) {
            m_gl->glUseProgram(m_resolveProgram);
            m_gl->glUniform1i(m_gl->glGetUniformLocation(m_resolveProgram, "uFrame"), 0);
        }
        if (!m_resolveVao)
            m_gl->glGenVertexArrays(1, &m_resolveVao);
    }
    if (!m_resolveProgram)
        return false;
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
    m_gl->glViewport(0, 0, m_width, m_height);
    // Leftover tests, blending or scissoring from the scene could drop or mix pixels of the
    // resolved picture.
    for (const GLenum off : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE})
        m_gl->glDisable(off);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl->glUseProgram(m_resolveProgram);
    if (m_resolveHeight != m_height) {
        m_gl->glUniform1i(m_gl->glGetUniformLocation(m_resolveProgram, "uHeight"), m_height);
        m_resolveHeight = m_height;
    }
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_color);
    m_gl->glBindVertexArray(m_resolveVao);
    // The vertex array has no attributes, but a core profile will not draw without one bound.
    m_gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    m_gl->glBindVertexArray(0);
    m_gl->glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    m_gl->glUseProgram(0);
    return true;
}

void RenderTarget::read(QImage& picture, int x, int y, int width, int height)
{
    if (m_samples && resolveForPicture()) {
        // The resolved rows, top row first, are the picture's from the tile's top row on.
        m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved);
        m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL steps by the picture's full line, so a tile narrower than the picture lands in place
        // without a copy between. It is reset afterwards because it would skew other reads.
        m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, GLint(picture.bytesPerLine() / 4));
        m_gl->glReadPixels(0, m_height - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                           picture.scanLine(picture.height() - y - height) + std::size_t(x) * 4);
        m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        return;
    }
    resolve();
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_samples ? m_resolved : m_frame);
    std::vector<uchar>& rows = m_readBack;
    rows.resize(std::size_t(width) * std::size_t(height) * 4);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This order gives 0xAARRGGBB words, as QImage's 32-bit RGB formats hold them.
    m_gl->glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    // GL counts rows from the bottom, pictures from the top.
    for (int row = 0; row < height; ++row)
        std::memcpy(picture.scanLine(picture.height() - 1 - (y + row)) + std::size_t(x) * 4,
                    rows.data() + std::size_t(row) * std::size_t(width) * 4, std::size_t(width) * 4);
}

}  // namespace platform::engine3d
