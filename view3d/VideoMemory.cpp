/*
 * Creates a short-lived OpenGL context of its own on an offscreen surface and asks the driver for
 * the memory size, first through the NVIDIA extension and otherwise through Mesa's query.
 */
#include "view3d/VideoMemory.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

constexpr int kMesaVideoMemory = 0x8187;          // GLX_RENDERER_VIDEO_MEMORY_MESA, megabytes
constexpr unsigned kNvidiaTotalMemory = 0x9048;   // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, kB
using QueryRenderer = int (*)(int attribute, unsigned* value);

} // namespace

std::uint32_t VideoMemoryMegabytes()
{
    QOpenGLContext context;
    if (!context.create())
        return 0;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // Both queries answer for the current context, so it has to be made current first.
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return 0;
    std::uint32_t megabytes = 0;
    if (context.hasExtension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        context.functions()->glGetIntegerv(kNvidiaTotalMemory, &kilobytes);
        // A negative answer counts as 0; 8388608 kB become 8192 MB.
        megabytes = std::uint32_t(std::max(0, kilobytes) / 1024);
    } else if (auto query = reinterpret_cast<QueryRenderer>(context.getProcAddress("glXQueryCurrentRendererIntegerMESA"))) {
        unsigned value = 0;
        // Taken only if the query reports success, else the result stays 0.
        if (query(kMesaVideoMemory, &value))
            megabytes = value;
    }
    context.doneCurrent();
    return megabytes;
}

QString VideoMemoryText(std::uint32_t megabytes)
{
    return megabytes ? QStringLiteral("%1MB").arg(megabytes) : QString();
}
