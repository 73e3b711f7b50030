// Room in the heap for what a large import, save or open makes, on transparent huge pages.
//
// An import of a large drawing makes hundreds of thousands of small plan objects, and a save or
// open of a large layout as many storage tree nodes, streams and objects; the first touch of
// every fresh 4 KiB page of the heap is a page fault, and on a virtual machine those faults cost
// as much as the work itself. A scope made before the work grows the main heap once by about
// what the work will make, asks the kernel to back that span with 2 MiB pages (MADV_HUGEPAGE;
// nothing happens where the kernel offers none) and hands it back to the allocator, which then
// carves the objects out of it. Pages of the span that nothing touches are never backed. While
// the scope lives the allocator keeps freed memory at the top of the heap instead of returning
// it; after the scope it keeps up to 64 MB, as the 3D window's renderer has it.
#pragma once

#include <cstddef>

class HeapRoom
{
public:
    explicit HeapRoom(std::size_t bytes);
    ~HeapRoom();
    HeapRoom(const HeapRoom&) = delete;
    HeapRoom& operator=(const HeapRoom&) = delete;

    // The most a scope reserves.
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;

    // The same for the calling thread, one of a few that make a large open's or save's objects
    // alongside the first: a thread other than the first allocates from a heap of its own, which
    // otherwise grows page by page, each step a system call that the threads take turns at. The
    // heap grows at once by about the given bytes (at most kMaxThreadBytes), on huge pages where the
    // kernel offers them. Only while a HeapRoom of the first thread lives, which keeps the freed
    // span in the heap; nothing for the first thread itself, whose heap the HeapRoom grew.
    static void ForThisThread(std::size_t bytes);
    static constexpr std::size_t kMaxThreadBytes = std::size_t(32) << 20;

private:
    bool m_active = false;
};
