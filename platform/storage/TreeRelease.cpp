#include "platform/storage/TreeRelease.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "platform/storage/LargeBlocks.h"

namespace platform::storage {

namespace {

// Members in the order opposite to their freeing: the tree, then its arena, then the image.
struct Tree {
    QByteArray image;
    std::unique_ptr<TreeArena> arena;
    // The storages still to be freed: the root at first.
    std::vector<std::shared_ptr<StorageNode>> storages;
};

// Frees a tree storage by storage from the root down, each storage's streams with it. Between
// two storages it looks at `stop` and, once told, gives up: an ending process has no need to
// give its memory back, and a large tree takes longer to free than the rest of the ending.
// Answers whether the tree is gone.
bool dismantle(Tree& tree, const std::atomic<bool>& stop)
{
    while (!tree.storages.empty()) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        std::shared_ptr<StorageNode> node = std::move(tree.storages.back());
        tree.storages.pop_back();
        for (auto& [name, element] : node->children)
            if (auto* storage = std::get_if<std::shared_ptr<StorageNode>>(&element))
                tree.storages.push_back(std::move(*storage));
    }
    tree.arena.reset();
    tree.image = QByteArray();
    return true;
}

// What the end of the process left unfreed, kept where a leak checker sees it is not lost.
std::vector<Tree>& leftAtTheEnd()
{
    static auto* left = new std::vector<Tree>;
    return *left;
}

class Releaser {
public:
    Releaser()
    {
        // The pool that freed arenas give their blocks back to is made first, so that it is
        // still there when this is taken down at the end of the process and frees what is left.
        largeblocks::prepare();
        m_worker = std::thread([this] { run(); });
    }
    // Only at the end of the process: the tree being freed and those waiting are left as they are.
    ~Releaser()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop = true;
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
            if (m_stopping) {
                std::move(m_pending.begin(), m_pending.end(), std::back_inserter(leftAtTheEnd()));
                m_pending.clear();
                return;
            }
            Tree tree = std::move(m_pending.front());
            m_pending.pop_front();
            m_busy = true;
            lock.unlock();
            const bool freed = dismantle(tree, m_stop);
            lock.lock();
            if (!freed)
                leftAtTheEnd().push_back(std::move(tree));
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
    std::atomic<bool> m_stop{false}; // m_stopping, for the freeing that runs outside the lock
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
    Tree tree{std::move(image), std::move(arena), {std::move(root)}};
    if (tree.arena && tree.arena->isLarge())
        releaser().add(std::move(tree));
}

void waitForTreeReleases()
{
    if (g_started)
        releaser().wait();
}

} // namespace platform::storage
