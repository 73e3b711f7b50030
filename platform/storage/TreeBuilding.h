#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/storage/CfbReader.h"
#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

// The rest of an opened compound file's tree, read on a thread of its own: a large layout's
// first storages are read by its caller while the directory's later ones are still being built,
// and opening it takes about as long as the longer of the two instead of both. A reader that needs
// a storage the thread has not come to reads that storage's elements itself, so readers on
// several threads build the tree together with it.
namespace platform::storage {

class TreeBuilding {
public:
    // Starts building the tree that the reader opened.
    explicit TreeBuilding(std::unique_ptr<CfbTreeReader> reader);
    // Stops the building where it stands and waits for its end.
    ~TreeBuilding();
    TreeBuilding(const TreeBuilding&) = delete;
    TreeBuilding& operator=(const TreeBuilding&) = delete;

    // Until the storage's elements are in, reading them here when no thread has begun on them:
    // StgOk, or why they never will be.
    HRESULT waitFor(StorageNode& node);
    // Waits for the whole tree: StgOk, or why it was not read whole. Readers on several threads
    // may wait at once.
    HRESULT finish();
    // Has the building stop at the next storage; finish() then tells.
    void stop() { m_control.stop = true; }

private:
    std::unique_ptr<CfbTreeReader> m_reader;
    TreeBuildControl m_control;
    HRESULT m_result = StgOk; // the thread's, once it has ended
    std::thread m_thread;
    std::mutex m_finishing; // one reader joins the thread, the others wait for it
};

} // namespace platform::storage
