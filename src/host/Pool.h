// Fixed-size blocks for the objects a frame walks by the thousand (actions, nodes).
//
// Blocks of one size lie side by side in chunks, and a new object always takes the free block of
// lowest place (oldest chunk first), so objects made one after another lie in ascending order
// even after others were freed, and a frame over them streams through memory. Each block is
// placed so that the object behind a shared pointer's 16-byte count block starts on a cache
// line: the fields a frame reads then take the fewest lines the object's size allows.
// Blocks may be freed from any thread (a shared pointer may be let go anywhere); a pool keeps its
// memory for its next objects.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace host {

class Pool {
public:
    static constexpr size_t kLine = 64;
    // Bytes in front of the object that should start a line (the count block of a shared pointer).
    static constexpr size_t kHeader = 16;
    // Larger blocks are left to the ordinary heap.
    static constexpr size_t kMaxBlock = 1024;
    // A chunk fills a window of this size aligned to it, so a block finds its chunk at once.
    static constexpr size_t kWindow = 64 * 1024;

    // The one pool for blocks of `size` bytes (at most kMaxBlock). Never destroyed: blocks may
    // come back after every static object is gone.
    static Pool& forSize(size_t size);

    explicit Pool(size_t size);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void* allocate();
    // `block` must come from this pool's allocate().
    void deallocate(void* block);
    // Distance between two neighbouring blocks, and how many a chunk holds.
    size_t stride() const { return m_stride; }
    size_t blocksPerChunk() const { return m_blocks; }
    size_t chunkCount() const;

private:
    static constexpr size_t kWords = kWindow / kLine / 64;
    struct Chunk {
        char* first; // the first block
        uint64_t free[kWords];
    };
    size_t addChunk();

    // Held for a few instructions at a time, almost never by two threads at once.
    class SpinLock {
    public:
        void lock();
        void unlock() { m_held.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> m_held{false};
    };

    mutable SpinLock m_lock;
    const size_t m_stride;
    const size_t m_blocks;
    std::vector<Chunk> m_chunks;      // oldest first
    std::vector<uint64_t> m_withFree; // a bit per chunk that has a free block
};

// An allocator for std::allocate_shared: the one block holding count block and object comes
// from the pool of its size.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if constexpr (pooled())
            if (n == 1)
                return static_cast<T*>(pool().allocate());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if constexpr (pooled())
            if (n == 1) {
                pool().deallocate(p);
                return;
            }
        std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }

private:
    static constexpr bool pooled() { return sizeof(T) <= Pool::kMaxBlock && alignof(T) <= Pool::kHeader; }
    static Pool& pool() {
        static Pool& p = Pool::forSize(sizeof(T));
        return p;
    }
};

template <class T, class... Args> std::shared_ptr<T> makePooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace host
