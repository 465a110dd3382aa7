#include "core/PathFinder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {
constexpr uint32_t kStraight = 10, kDiagonal = 14;
// Clockwise from north; odd directions are diagonals.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint32_t kUnseen = UINT32_MAX, kClosed = 0;
constexpr uint32_t kCost[8] = {kStraight, kDiagonal, kStraight, kDiagonal, kStraight, kDiagonal, kStraight, kDiagonal};

uint32_t octile(int x0, int y0, int x1, int y1) {
    uint32_t dx = static_cast<uint32_t>(std::abs(x1 - x0)), dy = static_cast<uint32_t>(std::abs(y1 - y0));
    uint32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return kDiagonal * lo + kStraight * (hi - lo);
}

} // namespace

void PathFinder::sync(const GameMap& map) {
    const auto& grid = map.blockGrid();
    const int w = map.getWidth(), h = map.getHeight();
    if (w == m_width && grid.size() == m_grid.size() && std::memcmp(grid.data(), m_grid.data(), grid.size()) == 0)
        return;
    m_grid = grid;
    m_width = w;
    const size_t cells = grid.size();
    if (m_cost.size() != cells) {
        m_cost.assign(cells, kUnseen);
        m_cameFrom.assign(cells, 0);
    }
    m_steps.resize(cells);
    // Free cells with a blocked border, so every neighbour is a fixed offset.
    const size_t pw = static_cast<size_t>(w) + 2;
    std::vector<uint8_t> free(pw * (static_cast<size_t>(h) + 2), 0);
    for (size_t y = 0; y < static_cast<size_t>(h); ++y)
        for (size_t x = 0; x < static_cast<size_t>(w); ++x)
            free[(y + 1) * pw + x + 1] = grid[y * w + x] ? 0 : 1;
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
        // Each row pointer stands on the row's first map cell, so index -1 is its border cell.
        const uint8_t* up = &free[y * pw + 1];
        const uint8_t* row = up + pw;
        const uint8_t* down = row + pw;
        uint8_t* out = &m_steps[y * w];
        for (int x = 0; x < w; ++x) {
            const uint32_t n = up[x], e = row[x + 1], s = down[x], wst = row[x - 1];
            out[x] = static_cast<uint8_t>(n | (n & e & up[x + 1]) << 1 | e << 2 | (e & s & down[x + 1]) << 3 | s << 4 |
                                          (s & wst & down[x - 1]) << 5 | wst << 6 | (wst & n & up[x - 1]) << 7);
        }
    }
}

std::vector<Tile> PathFinder::findPath(const GameMap& map, Tile from, Tile to, int maxExpand) {
    m_expanded = 0;
    if (from == to || !map.isInside(from.x, from.y) || map.isBlock(to.x, to.y))
        return {};
    const int w = map.getWidth(), h = map.getHeight();
    if (maxExpand < 0)
        maxExpand = static_cast<int>(std::min<int64_t>(int64_t(w) * h, INT32_MAX));
    sync(map);
    const uint8_t* steps = m_steps.data();
    uint32_t* cost = m_cost.data();
    uint8_t* cameFrom = m_cameFrom.data();
    auto index = [w](int x, int y) {
        return static_cast<uint32_t>(y) * static_cast<uint32_t>(w) + static_cast<uint32_t>(x);
    };
    // Open entries carry their cell's coordinates, so nothing is divided back out of an index.
    auto pack = [](int x, int y) { return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16; };
    int offset[8];
    for (int d = 0; d < 8; ++d)
        offset[d] = kDy[d] * w + kDx[d];

    const uint32_t start = index(from.x, from.y);
    const uint32_t goal = index(to.x, to.y);
    for (auto& b : m_open)
        b.clear();
    size_t openCount = 1;
    cost[start] = 1;
    uint32_t f = octile(from.x, from.y, to.x, to.y);
    m_open[f % kBuckets].push_back(pack(from.x, from.y));
    // The box of expanded cells: every touched cell lies within one step of it.
    int x0 = from.x, x1 = from.x, y0 = from.y, y1 = from.y;

    bool found = false;
    while (openCount > 0) {
        auto* bucket = &m_open[f % kBuckets];
        while (bucket->empty()) {
            ++f;
            bucket = &m_open[f % kBuckets];
        }
        const uint32_t packed = bucket->back();
        bucket->pop_back();
        --openCount;
        const int cx = static_cast<int>(packed & 0xFFFF), cy = static_cast<int>(packed >> 16);
        const uint32_t cell = index(cx, cy);
        const uint32_t g1 = cost[cell];
        if (g1 == kClosed)
            continue; // an older entry of a cell reached again more cheaply
        cost[cell] = kClosed;
        if (cell == goal) {
            found = true;
            break;
        }
        if (++m_expanded > maxExpand)
            break;
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
        for (uint32_t bits = steps[cell]; bits != 0; bits &= bits - 1) {
            const int d = std::countr_zero(bits);
            const uint32_t n = cell + offset[d];
            const uint32_t ng1 = g1 + kCost[d];
            if (cost[n] <= ng1)
                continue; // closed, or open at no higher cost
            cost[n] = ng1;
            cameFrom[n] = static_cast<uint8_t>(d);
            const int nx = cx + kDx[d], ny = cy + kDy[d];
            m_open[(ng1 - 1 + octile(nx, ny, to.x, to.y)) % kBuckets].push_back(pack(nx, ny));
            ++openCount;
        }
    }
    std::vector<Tile> path;
    if (found) {
        for (uint32_t c = goal; c != start; c -= offset[cameFrom[c]])
            path.push_back(
                {static_cast<int>(c % static_cast<uint32_t>(w)), static_cast<int>(c / static_cast<uint32_t>(w))});
        std::reverse(path.begin(), path.end());
    }
    // Leave every cell unseen for the next search.
    x0 = std::max(x0 - 1, 0);
    x1 = std::min(x1 + 1, w - 1);
    for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, h - 1); ++y)
        std::fill(cost + index(x0, y), cost + index(x1, y) + 1, kUnseen);
    return path;
}

} // namespace core
