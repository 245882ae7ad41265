/*
 * Replaces the global operator new and delete forms so that each block's usable size is added to
 * one atomic counter when handed out and subtracted when freed; bench::liveHeapBytes reads that
 * counter. Plain blocks come from malloc and over-aligned ones from posix_memalign, a zero size is
 * raised to one byte, and failure throws std::bad_alloc, which the nothrow forms turn into null.
 * Every delete form goes through release, which measures the block with malloc_usable_size and
 * then frees it.
 */
#include "bench/undo_memory/live_heap.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed ordering is enough: the counter is a running total and orders no other memory.
std::atomic<std::size_t> liveBytes{0};

void* counted(void* block)
{
    if (block == nullptr)
        throw std::bad_alloc();
    // The usable size can exceed the requested size; release subtracts the same measure, so each
    // block nets to zero.
    liveBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
    return block;
}

void* allocate(std::size_t size)
{
    // Asking for at least one byte means a null from malloc can only mean failure, never a
    // zero-size request.
    return counted(std::malloc(std::max<std::size_t>(size, 1)));
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    void* block = nullptr;
    // posix_memalign needs a multiple of sizeof(void*), so an alignment of 4 becomes 8 where
    // pointers are 8 bytes.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (posix_memalign(&block, align, std::max<std::size_t>(size, 1)) != 0)
        block = nullptr;
    return counted(block);
}

void release(void* block) noexcept
{
    if (block == nullptr)
        return;
    liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

template <typename Allocation>
void* withoutThrowing(Allocation allocation) noexcept
{
    try {
        return allocation();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

namespace bench {

std::size_t liveHeapBytes()
{
    return liveBytes.load(std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size, alignment] { return allocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size, alignment] { return allocateAligned(size, alignment); });
}
void operator delete(void* block) noexcept
{
    release(block);
}
void operator delete[](void* block) noexcept
{
    release(block);
}
// The passed size is ignored, since the counted amount is measured from the block itself.
void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(block);
}
