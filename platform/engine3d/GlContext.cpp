#include "platform/engine3d/GlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform::engine3d {

namespace {

std::atomic<int> g_live{0};

// Deletes, when its thread ends, the contexts made on it that are still there.
struct ThreadEndKeeper {
    std::vector<std::shared_ptr<GlContext>> contexts;
    ~ThreadEndKeeper()
    {
        for (const auto& context : contexts)
            GlContext::release(context);
    }
};

bool onApplicationThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A renderer that draws with the processor allocates its frame's working memory afresh each
// frame, megabytes of it, and frees it after. The C library may hand that memory back to the
// system at once and fault it in again on the next frame: some runs then took twice as long
// a frame. The freed memory is kept for the next frame instead.
void keepFreedMemory()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 8 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
#endif
}

}  // namespace

std::shared_ptr<GlContext> GlContext::create(const QSurfaceFormat& format)
{
    keepFreedMemory();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create())
        return nullptr;
    std::shared_ptr<GlContext> holder(new GlContext);
    holder->m_context = context.release();
    ++g_live;
    QObject::connect(holder->m_context->shareGroup(), &QObject::destroyed, [] { --g_live; });
    // The application's thread outlives every engine; other threads may end before the engine
    // that drew on them.
    if (!onApplicationThread()) {
        thread_local ThreadEndKeeper keeper;
        std::erase_if(keeper.contexts, [](const auto& kept) { return !kept->alive(); });
        keeper.contexts.push_back(holder);
    }
    return holder;
}

GlContext::~GlContext() = default;

bool GlContext::alive() const
{
    std::lock_guard lock(m_mutex);
    return m_context != nullptr;
}

bool GlContext::isOwnThread() const
{
    std::lock_guard lock(m_mutex);
    return m_context && m_context->thread() == QThread::currentThread();
}

void GlContext::destroy()
{
    delete m_context;
    m_context = nullptr;
}

void GlContext::release(const std::shared_ptr<GlContext>& holder)
{
    std::lock_guard lock(holder->m_mutex);
    if (!holder->m_context)
        return;
    if (holder->m_context->thread() == QThread::currentThread()) {
        holder->destroy();
        return;
    }
    // Handed to its thread's event loop; a thread without one deletes it when it ends.
    QMetaObject::invokeMethod(
        holder->m_context,
        [holder] {
            std::lock_guard lock(holder->m_mutex);
            holder->destroy();
        },
        Qt::QueuedConnection);
}

int GlContext::liveCount()
{
    return g_live;
}

}  // namespace platform::engine3d
