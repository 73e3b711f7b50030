// An engine's OpenGL context and its end. A context may only be deleted on the thread it lives
// in: deleted anywhere else, its share group is handed to that thread for deletion, and when
// that thread has ended the group is never deleted. So a context released from another thread
// is handed back to its own: deleted there by the thread's event loop, or at the latest when
// the thread ends.
#pragma once

#include <QSurfaceFormat>

#include <memory>
#include <mutex>

class QOpenGLContext;
class QSurface;

namespace platform::engine3d {

class GlContext {
public:
    // A new context on the calling thread, or none when it cannot be made.
    static std::shared_ptr<GlContext> create(const QSurfaceFormat& format);
    ~GlContext();

    // The context, for the thread it lives in; null once deleted.
    QOpenGLContext* context() const { return m_context; }
    bool alive() const;
    // Whether the calling thread is the context's own.
    bool isOwnThread() const;
    // Deletes the context: at once on its own thread, else as said above.
    static void release(const std::shared_ptr<GlContext>& context);

    // Contexts made and not yet deleted with their share groups, in all engines: a check
    // against leaks.
    static int liveCount();

private:
    GlContext() = default;
    void destroy();  // with the lock held, on the context's thread

    mutable std::mutex m_mutex;
    QOpenGLContext* m_context = nullptr;
};

}  // namespace platform::engine3d
