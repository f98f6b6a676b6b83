#pragma once
// CBlockPool: blocks of one size for small objects made by the million (the nodes, subpaths and
// paths of a large imported drawing). The general heap spends a header of 8 bytes on each block
// and rounds it up to 16 bytes: 96 bytes for an 80-byte node, a fifth more than the node. Here a
// block takes its size and nothing else, cut from chunks of about 64 KiB.
//
// Any thread may make and free blocks, and a block may be freed on another thread than the one
// that made it (objects are made on the import's worker threads and deleted on the user
// interface's). Each thread keeps a short list of free blocks of its own and trades them with
// the pool in batches under a lock, so the common make and free touch no shared state. Memory
// once taken is kept for later blocks of the same pool, never handed back to the heap.
//
// With AddressSanitizer the blocks a pool keeps free are poisoned (their first word, the link
// of the free list, excepted), so a use after free is still reported. Objects of the program
// that use a pool take plain heap blocks in a sanitized process instead (PooledNew), so that the
// leak checker still sees each of them.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

class CBlockPool
{
public:
    /// A pool of blocks of `blockSize` bytes (rounded up to a multiple of 8, at least 8), each
    /// aligned to 8 bytes. A pool lives as long as the process (it is never destroyed); at most
    /// MaxPools pools exist.
    explicit CBlockPool(std::size_t blockSize);
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    static constexpr std::size_t MaxPools = 16;
    /// Blocks traded between a thread and the pool at once.
    static constexpr std::uint32_t BatchSize = 64;

    /// A block; throws std::bad_alloc when no memory is left.
    void* Allocate();
    /// Gives back a block this pool made (null is ignored).
    void Free(void* block) noexcept;

    std::size_t BlockSize() const { return m_blockSize; }
    /// Chunks taken from the heap so far (each holds BlocksPerChunk() blocks).
    std::size_t ChunkCount() const;
    std::size_t BlocksPerChunk() const { return m_blocksPerChunk; }

    /// False in a process that runs with AddressSanitizer (decided once, for the whole process,
    /// whichever of its parts were built with it): PooledNew then gives plain heap blocks.
    static bool ObjectsUsePools();

    /// Hands the calling thread's free blocks of every pool back to their pools (also done when
    /// a thread ends).
    static void FlushThread() noexcept;

    /// A thread's free blocks of one pool (kept in a table of each thread).
    struct ThreadList
    {
        void* head;
        std::uint32_t count;
    };

private:
    /// Fills the thread's empty list with a batch.
    void Refill(ThreadList& list);
    /// Takes BatchSize blocks (all when fewer) from the thread's list into the pool.
    void TakeBatch(ThreadList& list) noexcept;
    void FreeShared(void* block) noexcept;

    const std::size_t m_blockSize;
    const std::size_t m_blocksPerChunk;
    std::size_t m_index = 0; ///< this pool's list in each thread's table

    mutable std::mutex m_mutex;
    std::vector<void*> m_batches; ///< heads of free lists of BatchSize blocks
    void* m_loose = nullptr;      ///< free blocks given back one by one
    std::uint32_t m_looseCount = 0;
    char* m_carve = nullptr; ///< the rest of the newest chunk, not yet handed out
    char* m_carveEnd = nullptr;
    std::size_t m_chunks = 0;
};

/// The pool of blocks for objects of sizeof(T), made on first use and kept for the process.
template <class T> CBlockPool& BlockPoolFor()
{
    static_assert(alignof(T) <= 8, "pool blocks are aligned to 8 bytes");
    static CBlockPool& pool = *new CBlockPool(sizeof(T));
    return pool;
}

/// For a class's operator new: a block of T's pool, or a plain heap block for another size (a
/// derived class) and in a process with AddressSanitizer.
template <class T> void* PooledNew(std::size_t size)
{
    if (size == sizeof(T) && CBlockPool::ObjectsUsePools())
        return BlockPoolFor<T>().Allocate();
    return ::operator new(size);
}

/// For the class's sized operator delete: `size` is the size the object was made with.
template <class T> void PooledDelete(void* p, std::size_t size) noexcept
{
    if (size == sizeof(T) && CBlockPool::ObjectsUsePools())
        BlockPoolFor<T>().Free(p);
    else
        ::operator delete(p);
}
