#include "platform/storage/TreeRelease.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/storage/LargeBlocks.h"

namespace platform::storage {

namespace {

// Members in the order opposite to their freeing: the tree, then its arena, then the image.
struct Tree {
    QByteArray image;
    std::unique_ptr<TreeArena> arena;
    std::shared_ptr<StorageNode> root;
};

class Releaser {
public:
    Releaser()
    {
        // The pool that freed arenas give their blocks back to is made first, so that it is
        // still there when this is taken down at the end of the process and frees what is left.
        largeblocks::prepare();
        m_worker = std::thread([this] { run(); });
    }
    ~Releaser()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;

    void add(Tree tree)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(tree));
        }
        m_wake.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            auto tree = std::make_unique<Tree>(std::move(m_pending.front()));
            m_pending.pop_front();
            m_busy = true;
            lock.unlock();
            tree.reset();
            lock.lock();
            m_busy = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Tree> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker;
};

// Set once the thread exists: a process that never frees a large tree never starts it.
std::atomic<bool> g_started{false};

Releaser& releaser()
{
    static Releaser instance;
    g_started = true;
    return instance;
}

} // namespace

void releaseTree(std::shared_ptr<StorageNode> root, std::unique_ptr<TreeArena> arena, QByteArray image)
{
    Tree tree{std::move(image), std::move(arena), std::move(root)};
    if (tree.arena && tree.arena->isLarge())
        releaser().add(std::move(tree));
}

void waitForTreeReleases()
{
    if (g_started)
        releaser().wait();
}

} // namespace platform::storage
