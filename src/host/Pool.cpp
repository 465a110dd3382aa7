#include "host/Pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

#include <sanitizer/asan_interface.h> // no-ops unless built with the address sanitizer

namespace host {

namespace {
constexpr size_t kGrain = 16;
constexpr std::align_val_t kAlign{Pool::kLine};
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
Pool::Pool(size_t size) : m_stride((std::max<size_t>(size, 1) + kLine - 1) / kLine * kLine) {}

Pool::~Pool() {
    for (auto& c : m_chunks) {
        ASAN_UNPOISON_MEMORY_REGION(c.first, kChunkBlocks * m_stride);
        ::operator delete(c.memory, kAlign);
    }
}

size_t Pool::chunkCount() const {
    std::lock_guard lock(m_mutex);
    return m_chunks.size();
}

size_t Pool::addChunk() {
    auto* memory = static_cast<char*>(::operator new(kChunkBlocks* m_stride + kLine, kAlign));
    Chunk& c = m_chunks.emplace_back();
    c.memory = memory;
    c.first = memory + kLine - kHeader;
    // Under the address sanitizer a free block is off limits, as a freed heap block would be.
    ASAN_POISON_MEMORY_REGION(c.first, kChunkBlocks * m_stride);
    std::fill(std::begin(c.free), std::end(c.free), ~uint64_t{0});
    const size_t index = m_chunks.size() - 1;
    if (m_withFree.size() * 64 <= index)
        m_withFree.push_back(0);
    m_withFree[index / 64] |= uint64_t{1} << (index % 64);
    auto at = std::lower_bound(m_byPlace.begin(), m_byPlace.end(), std::pair<char*, size_t>{c.first, 0});
    m_byPlace.insert(at, {c.first, index});
    return index;
}

void* Pool::allocate() {
    std::lock_guard lock(m_mutex);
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
    std::lock_guard lock(m_mutex);
    auto at = std::upper_bound(m_byPlace.begin(), m_byPlace.end(), p,
                               [](char* q, const std::pair<char*, size_t>& e) { return q < e.first; });
    const size_t chunk = std::prev(at)->second;
    const auto i = static_cast<size_t>(p - m_chunks[chunk].first) / m_stride;
    m_chunks[chunk].free[i / 64] |= uint64_t{1} << (i % 64);
    m_withFree[chunk / 64] |= uint64_t{1} << (chunk % 64);
    ASAN_POISON_MEMORY_REGION(p, m_stride);
}

} // namespace host
