#include "BlockPool.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

// AddressSanitizer's calls, present when the process runs with it (whether or not this file
// was built with it).
extern "C" {
void __asan_poison_memory_region(void const volatile* addr, std::size_t size) __attribute__((weak));
void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size) __attribute__((weak));
}

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

CBlockPool* g_pools[CBlockPool::MaxPools];
std::atomic<std::size_t> g_poolCount{0};

// Trivial, so they can be reached at any time of the thread's life, also while its other
// thread-local objects are being destroyed.
thread_local CBlockPool::ThreadList t_lists[CBlockPool::MaxPools];
thread_local bool t_armed = false;
thread_local bool t_ended = false;

/// Gives the thread's free blocks back when the thread ends; later frees on the thread (from
/// other objects' destructors) go to the pools directly.
struct ThreadEnd
{
    ~ThreadEnd()
    {
        CBlockPool::FlushThread();
        t_ended = true;
    }
};
thread_local ThreadEnd t_end;

void Arm()
{
    t_armed = true;
    (void)&t_end; // makes the object, so that its destructor runs at the thread's end
}

void*& Link(void* block)
{
    return *static_cast<void**>(block);
}

void Poison(void* block, std::size_t size)
{
    if (__asan_poison_memory_region != nullptr)
        __asan_poison_memory_region(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
}

void Unpoison(void* block, std::size_t size)
{
    if (__asan_unpoison_memory_region != nullptr)
        __asan_unpoison_memory_region(block, size);
}

} // namespace

CBlockPool::CBlockPool(std::size_t blockSize)
    : m_blockSize(std::max<std::size_t>(8, (blockSize + 7) / 8 * 8)),
      m_blocksPerChunk(std::max<std::size_t>(BatchSize, ChunkBytes / m_blockSize))
{
    m_index = g_poolCount.fetch_add(1);
    if (m_index >= MaxPools)
        throw std::length_error("too many block pools");
    g_pools[m_index] = this;
}

void* CBlockPool::Allocate()
{
    ThreadList& list = t_lists[m_index];
    if (list.head == nullptr) {
        if (t_ended) {
            // The thread's lists are gone: one block straight from the pool.
            ThreadList batch{nullptr, 0};
            Refill(batch);
            void* block = batch.head;
            batch.head = Link(block);
            --batch.count;
            while (batch.head != nullptr) {
                void* next = Link(batch.head);
                FreeShared(batch.head);
                batch.head = next;
            }
            Unpoison(block, m_blockSize);
            return block;
        }
        if (!t_armed)
            Arm();
        Refill(list);
    }
    void* block = list.head;
    list.head = Link(block);
    --list.count;
    Unpoison(block, m_blockSize);
    return block;
}

void CBlockPool::Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    if (t_ended) {
        FreeShared(block);
        return;
    }
    if (!t_armed)
        Arm();
    ThreadList& list = t_lists[m_index];
    Link(block) = list.head;
    Poison(block, m_blockSize);
    list.head = block;
    if (++list.count >= 2 * BatchSize)
        TakeBatch(list);
}

void CBlockPool::Refill(ThreadList& list)
{
    char* range = nullptr;
    std::uint32_t count = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_batches.empty()) {
            list.head = m_batches.back();
            list.count = BatchSize;
            m_batches.pop_back();
            return;
        }
        if (m_loose != nullptr) {
            list.head = m_loose;
            list.count = m_looseCount;
            m_loose = nullptr;
            m_looseCount = 0;
            return;
        }
        if (m_carve == m_carveEnd) {
            m_carve = static_cast<char*>(::operator new(m_blocksPerChunk* m_blockSize));
            m_carveEnd = m_carve + m_blocksPerChunk * m_blockSize;
            ++m_chunks;
        }
        count = static_cast<std::uint32_t>(
            std::min<std::size_t>(BatchSize, static_cast<std::size_t>(m_carveEnd - m_carve) / m_blockSize));
        range = m_carve;
        m_carve += count * m_blockSize;
    }
    // Linked outside the lock: the first touch of fresh pages faults them in, and the other
    // threads need not wait for that.
    void* head = nullptr;
    for (std::uint32_t i = count; i-- > 0;) {
        void* block = range + i * m_blockSize;
        Link(block) = head;
        Poison(block, m_blockSize);
        head = block;
    }
    list.head = head;
    list.count = count;
}

void CBlockPool::TakeBatch(ThreadList& list) noexcept
{
    const std::uint32_t count = std::min(list.count, BatchSize);
    void* head = list.head;
    void* tail = head;
    for (std::uint32_t i = 1; i < count; ++i)
        tail = Link(tail);
    list.head = Link(tail);
    list.count -= count;
    Link(tail) = nullptr;

    std::lock_guard lock(m_mutex);
    if (count == BatchSize) {
        try {
            m_batches.push_back(head);
            return;
        } catch (const std::bad_alloc&) {
            // No room for the batch's place: its blocks go on the loose list.
        }
    }
    Link(tail) = m_loose;
    m_loose = head;
    m_looseCount += count;
}

void CBlockPool::FreeShared(void* block) noexcept
{
    std::lock_guard lock(m_mutex);
    Link(block) = m_loose;
    Poison(block, m_blockSize);
    m_loose = block;
    ++m_looseCount;
}

bool CBlockPool::ObjectsUsePools()
{
    static const bool use = __asan_poison_memory_region == nullptr;
    return use;
}

std::size_t CBlockPool::ChunkCount() const
{
    std::lock_guard lock(m_mutex);
    return m_chunks;
}

void CBlockPool::FlushThread() noexcept
{
    const std::size_t pools = std::min(g_poolCount.load(), MaxPools);
    for (std::size_t i = 0; i < pools; ++i) {
        ThreadList& list = t_lists[i];
        while (list.count > 0)
            g_pools[i]->TakeBatch(list);
    }
}
