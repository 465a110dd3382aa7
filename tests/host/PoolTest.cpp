#include "host/Pool.h"
#include "host/Action.h"
#include "host/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace pool_test {

using namespace host;

uintptr_t addr(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Fills every block with its own byte and checks them all, so that two blocks sharing memory show.
void expectApart(const std::vector<void*>& blocks, size_t size) {
    for (size_t i = 0; i < blocks.size(); ++i)
        std::memset(blocks[i], static_cast<int>(i % 251), size);
    for (size_t i = 0; i < blocks.size(); ++i) {
        auto* b = static_cast<const unsigned char*>(blocks[i]);
        ASSERT_TRUE(std::all_of(b, b + size, [&](unsigned char c) { return c == i % 251; })) << "block " << i;
    }
}

TEST(Pool, BlocksAreApartAndAFreedBlockOfLowestPlaceIsTakenFirst) {
    const size_t size = 88;
    Pool pool(size);
    const size_t n = pool.blocksPerChunk() * 2 + 7; // over more than one chunk
    std::vector<void*> blocks;
    for (size_t i = 0; i < n; ++i)
        blocks.push_back(pool.allocate());
    expectApart(blocks, size);
    EXPECT_EQ(pool.chunkCount(), 3u);

    // Freed in a scattered order, across chunks; taken back oldest chunk first, in ascending
    // order within a chunk: the order in which they were first handed out.
    const size_t b = pool.blocksPerChunk();
    std::vector<size_t> order = {2 * b + 3, 3, b + 5, 4, 2 * b, 0, b - 1, b};
    std::vector<void*> freed;
    for (size_t i : order)
        freed.push_back(blocks[i]);
    for (void* f : freed)
        pool.deallocate(f);
    std::sort(order.begin(), order.end());
    std::vector<void*> expected;
    for (size_t i : order)
        expected.push_back(blocks[i]);
    std::vector<void*> again;
    for (size_t i = 0; i < freed.size(); ++i)
        again.push_back(pool.allocate());
    EXPECT_EQ(again, expected);
    EXPECT_EQ(pool.chunkCount(), 3u) << "freed blocks are used before the pool grows";
    expectApart(blocks, size);

    // Once every block is back, new objects start again from the first place, in order.
    for (void* b : blocks)
        pool.deallocate(b);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pool.allocate(), blocks[i]);
}

TEST(Pool, ObjectsBehindTheCountBlockStartOnACacheLine) {
    auto node = Node::create();
    auto move = MoveBy::create(1, {1, 1});
    auto fade = FadeTo::create(1, 10);
    auto seq = Sequence::create({move, fade});
    auto forever = RepeatForever::create(seq);
    for (const void* p : {static_cast<const void*>(node.get()), static_cast<const void*>(move.get()),
                          static_cast<const void*>(fade.get()), static_cast<const void*>(seq.get()),
                          static_cast<const void*>(forever.get())})
        EXPECT_EQ(addr(p) % Pool::kLine, 0u);
    // Still ordinary shared objects: the node finds its own owner.
    EXPECT_EQ(node->weak_from_this().lock(), node);
    std::weak_ptr<Action> part = move;
    move.reset();
    seq.reset();
    EXPECT_FALSE(part.expired()) << "held by the sequence inside the repeat";
    forever.reset();
    EXPECT_TRUE(part.expired());
}

TEST(Pool, BlocksFreedOnAnotherThreadComeBack) {
    const size_t size = 48;
    Pool pool(size);
    std::vector<void*> blocks;
    for (size_t i = 0; i < pool.blocksPerChunk(); ++i)
        blocks.push_back(pool.allocate());
    // One thread frees the first half while this one takes blocks of its own.
    std::vector<void*> own;
    std::thread other([&] {
        for (size_t i = 0; i < blocks.size() / 2; ++i)
            pool.deallocate(blocks[i]);
    });
    for (size_t i = 0; i < pool.blocksPerChunk() / 4; ++i)
        own.push_back(pool.allocate());
    other.join();
    // Every block freed over there is free here: the pool grows only once all free blocks are taken.
    const size_t chunks = pool.chunkCount();
    const size_t live = blocks.size() - blocks.size() / 2 + own.size();
    size_t taken = 0;
    while (pool.chunkCount() == chunks) {
        own.push_back(pool.allocate());
        ++taken;
    }
    EXPECT_EQ(taken - 1, chunks * pool.blocksPerChunk() - live);
    own.insert(own.end(), blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2), blocks.end());
    std::sort(own.begin(), own.end());
    EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end()) << "no block handed out twice";
}

} // namespace pool_test
