#include "core/PathFinder.h"

#include <algorithm>
#include <cstdlib>

namespace core {

namespace {
constexpr uint32_t kStraight = 10, kDiagonal = 14;
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

uint32_t octile(int x0, int y0, int x1, int y1) {
    uint32_t dx = static_cast<uint32_t>(std::abs(x1 - x0)), dy = static_cast<uint32_t>(std::abs(y1 - y0));
    uint32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return kDiagonal * lo + kStraight * (hi - lo);
}

// Min-heap on f; ties prefer the entry pushed later (deeper), which keeps searches narrow.
bool heapLess(const auto& a, const auto& b) {
    return a.f > b.f;
}
} // namespace

void PathFinder::resize(size_t cells) {
    if (m_g.size() == cells)
        return;
    m_g.assign(cells, 0);
    m_parent.assign(cells, 0);
    m_stamp.assign(cells, 0);
    m_closedStamp.assign(cells, 0);
    m_generation = 0;
}

std::vector<Tile> PathFinder::findPath(const GameMap& map, Tile from, Tile to, int maxExpand) {
    m_expanded = 0;
    std::vector<Tile> path;
    if (from == to || !map.isInside(from.x, from.y) || map.isBlock(to.x, to.y))
        return path;
    const int w = map.getWidth(), h = map.getHeight();
    resize(static_cast<size_t>(w) * h);
    if (++m_generation == 0) { // wrapped: clear the stamps once
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        std::fill(m_closedStamp.begin(), m_closedStamp.end(), 0);
        m_generation = 1;
    }
    const uint32_t gen = m_generation;
    const auto& block = map.blockGrid();
    auto free = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && !block[static_cast<size_t>(y) * w + x];
    };

    const uint32_t start = static_cast<uint32_t>(from.y) * w + from.x;
    const uint32_t goal = static_cast<uint32_t>(to.y) * w + to.x;
    m_heap.clear();
    m_g[start] = 0;
    m_parent[start] = start;
    m_stamp[start] = gen;
    m_heap.push_back({octile(from.x, from.y, to.x, to.y), start});

    bool found = false;
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), [](auto& a, auto& b) { return heapLess(a, b); });
        HeapEntry e = m_heap.back();
        m_heap.pop_back();
        const uint32_t cell = e.cell;
        if (m_closedStamp[cell] == gen)
            continue;
        m_closedStamp[cell] = gen;
        if (cell == goal) {
            found = true;
            break;
        }
        if (++m_expanded > maxExpand)
            break;
        const int cx = static_cast<int>(cell % w), cy = static_cast<int>(cell / w);
        const uint32_t g = m_g[cell];
        for (int d = 0; d < 8; ++d) {
            const int nx = cx + kDx[d], ny = cy + kDy[d];
            if (!free(nx, ny))
                continue;
            const bool diagonal = kDx[d] != 0 && kDy[d] != 0;
            if (diagonal && (!free(cx + kDx[d], cy) || !free(cx, cy + kDy[d])))
                continue; // no corner cutting
            const uint32_t n = static_cast<uint32_t>(ny) * w + nx;
            if (m_closedStamp[n] == gen)
                continue;
            const uint32_t ng = g + (diagonal ? kDiagonal : kStraight);
            if (m_stamp[n] == gen && m_g[n] <= ng)
                continue;
            m_stamp[n] = gen;
            m_g[n] = ng;
            m_parent[n] = cell;
            m_heap.push_back({ng + octile(nx, ny, to.x, to.y), n});
            std::push_heap(m_heap.begin(), m_heap.end(), [](auto& a, auto& b) { return heapLess(a, b); });
        }
    }
    if (!found)
        return path;
    for (uint32_t c = goal; c != start; c = m_parent[c])
        path.push_back({static_cast<int>(c % w), static_cast<int>(c / w)});
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace core
