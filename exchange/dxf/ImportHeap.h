// Room in the heap for what a large import makes, on transparent huge pages.
//
// An import of a large drawing makes hundreds of thousands of small plan objects, and the
// first touch of every fresh 4 KiB page of the heap is a page fault; on a virtual machine
// those faults cost as much as the import's own work. A scope made before the import grows
// the main heap once by about what the import will make, asks the kernel to back that span
// with 2 MiB pages (MADV_HUGEPAGE; nothing happens where the kernel offers none) and hands
// it back to the allocator, which then carves the objects out of it. Pages of the span that
// nothing touches are never backed. While the scope lives the allocator keeps freed memory at
// the top of the heap instead of returning it; after the scope it keeps up to 64 MB, as the
// 3D window's renderer has it.
#pragma once

#include <cstddef>

class ImportHeap
{
public:
    explicit ImportHeap(std::size_t bytes);
    ~ImportHeap();
    ImportHeap(const ImportHeap&) = delete;
    ImportHeap& operator=(const ImportHeap&) = delete;

    // The most a scope reserves.
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
};
