#include "host/Pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <thread>

#include <sanitizer/asan_interface.h> // no-ops unless built with the address sanitizer

namespace host {

namespace {
constexpr size_t kGrain = 16;
constexpr std::align_val_t kWindowAlign{Pool::kWindow};
} // namespace

Pool& Pool::forSize(size_t size) {
    static std::mutex mutex;
    static std::array<Pool*, kMaxBlock / kGrain + 1> pools{};
    const size_t slot = (std::max<size_t>(size, 1) + kGrain - 1) / kGrain;
    std::lock_guard lock(mutex);
    Pool*& p = pools.at(slot);
    if (!p)
        p = new Pool(slot * kGrain); // kept to the end of the process, like the heap itself
    return *p;
}

// A stride of whole lines keeps every block at the same place within its first line.
Pool::Pool(size_t size)
    : m_stride((std::max<size_t>(size, 1) + kLine - 1) / kLine * kLine), m_blocks((kWindow - kLine) / m_stride) {}

Pool::~Pool() {
    for (auto& c : m_chunks) {
        ASAN_UNPOISON_MEMORY_REGION(c.first, m_blocks * m_stride);
        ::operator delete(c.first - (kLine - kHeader), kWindowAlign);
    }
}

void Pool::SpinLock::lock() {
    while (m_held.exchange(true, std::memory_order_acquire))
        while (m_held.load(std::memory_order_relaxed))
            std::this_thread::yield();
}

size_t Pool::chunkCount() const {
    std::lock_guard lock(m_lock);
    return m_chunks.size();
}

// The window's first line holds the chunk's number; the first block's count block ends that line.
size_t Pool::addChunk() {
    auto* window = static_cast<char*>(::operator new(kWindow, kWindowAlign));
    const size_t index = m_chunks.size();
    *reinterpret_cast<size_t*>(window) = index;
    Chunk& c = m_chunks.emplace_back();
    c.first = window + kLine - kHeader;
    std::fill(std::begin(c.free), std::end(c.free), 0);
    for (size_t i = 0; i < m_blocks; ++i)
        c.free[i / 64] |= uint64_t{1} << (i % 64);
    if (m_withFree.size() * 64 <= index)
        m_withFree.push_back(0);
    m_withFree[index / 64] |= uint64_t{1} << (index % 64);
    // Under the address sanitizer a free block is off limits, as a freed heap block would be.
    ASAN_POISON_MEMORY_REGION(c.first, m_blocks * m_stride);
    return index;
}

void* Pool::allocate() {
    std::lock_guard lock(m_lock);
    size_t chunk = m_chunks.size();
    for (size_t w = 0; w < m_withFree.size(); ++w)
        if (m_withFree[w]) {
            chunk = w * 64 + static_cast<size_t>(std::countr_zero(m_withFree[w]));
            break;
        }
    if (chunk == m_chunks.size())
        chunk = addChunk();
    Chunk& c = m_chunks[chunk];
    for (size_t w = 0; w < kWords; ++w) {
        if (!c.free[w])
            continue;
        const auto bit = static_cast<size_t>(std::countr_zero(c.free[w]));
        c.free[w] &= c.free[w] - 1;
        if (std::all_of(std::begin(c.free) + static_cast<std::ptrdiff_t>(w), std::end(c.free),
                        [](uint64_t f) { return f == 0; }))
            m_withFree[chunk / 64] &= ~(uint64_t{1} << (chunk % 64));
        char* block = c.first + (w * 64 + bit) * m_stride;
        ASAN_UNPOISON_MEMORY_REGION(block, m_stride);
        return block;
    }
    return nullptr; // not reached: the chunk was marked as having a free block
}

void Pool::deallocate(void* block) {
    if (!block)
        return;
    auto* p = static_cast<char*>(block);
    const char* window = p - (reinterpret_cast<uintptr_t>(p) & (kWindow - 1));
    const size_t chunk = *reinterpret_cast<const size_t*>(window);
    std::lock_guard lock(m_lock);
    const auto i = static_cast<size_t>(p - m_chunks[chunk].first) / m_stride;
    m_chunks[chunk].free[i / 64] |= uint64_t{1} << (i % 64);
    m_withFree[chunk / 64] |= uint64_t{1} << (chunk % 64);
    ASAN_POISON_MEMORY_REGION(p, m_stride);
}

} // namespace host
