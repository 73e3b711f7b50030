// Where a frame is drawn before it reaches a window or a picture: a framebuffer with colour,
// depth and stencil, multisampled when asked (edges come out smooth), which is resolved to one
// sample a pixel when it is shown or read. A multisampled frame read into a picture is resolved
// by a shader that averages each pixel's samples as a blit would, turned upside down and in the
// picture's byte order, so that the picture's rows read straight in. Lives with the context that
// is current.
#pragma once

#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

#include <vector>

namespace platform::engine3d {

class RenderTarget {
public:
    explicit RenderTarget(QOpenGLFunctions_3_3_Core* gl);
    ~RenderTarget();  // frees the GL objects: the context must be current
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Forgets the GL objects without freeing them (their context is gone); the target is
    // then only fit to be destroyed.
    void abandon();

    // Binds a target of the size for drawing, with up to `samples` samples a pixel (what the
    // driver offers; 0 or 1: one); false when none can be made.
    bool bind(int width, int height, int samples);
    // The drawn frame, resolved, into a framebuffer of the same size (a window's).
    void show(GLuint framebuffer);
    // The drawn frame's lower-left `width` x `height` pixels, resolved, into `picture` (32
    // bits a pixel, 0xAARRGGBB, top row first) with their lower-left corner at (x, y)
    // counted from its lower left.
    void read(QImage& picture, int x, int y, int width, int height);

    // The largest side a target may have.
    int maxSide() const { return m_maxSide; }

private:
    void free();
    void forget();
    void resolve();
    // Resolves the frame into m_resolved as the picture's rows: top row first, blue first;
    // false where the shader does not build.
    bool resolveForPicture();

    QOpenGLFunctions_3_3_Core* m_gl;
    GLuint m_frame = 0, m_color = 0, m_depthStencil = 0;  // m_color: a texture when multisampled
    GLuint m_resolved = 0, m_resolvedColor = 0;  // multisampled frames only
    // The shader that resolves for pictures, built for frames of m_resolveSamples samples (0
    // where it does not build), and the frame height it was last given.
    GLuint m_resolveProgram = 0, m_resolveVao = 0;
    GLint m_resolveHeight = -1;
    int m_resolveSamples = 0;
    int m_width = 0, m_height = 0, m_samples = 0;
    int m_maxSamples = 0, m_maxSide = 0;
    // The rows read back, kept for the next picture.
    std::vector<uchar> m_readBack;
};

}  // namespace platform::engine3d
