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

} // namespace

void PathFinder::resize(size_t cells) {
    if (m_cells.size() == cells)
        return;
    m_cells.assign(cells, Cell{});
    m_generation = 0;
}

std::vector<Tile> PathFinder::findPath(const GameMap& map, Tile from, Tile to, int maxExpand) {
    m_expanded = 0;
    std::vector<Tile> path;
    if (from == to || !map.isInside(from.x, from.y) || map.isBlock(to.x, to.y))
        return path;
    const int w = map.getWidth(), h = map.getHeight();
    if (maxExpand < 0)
        maxExpand = static_cast<int>(std::min<int64_t>(int64_t(w) * h, INT32_MAX));
    // The grid with a blocked border of one cell: neighbours are fixed offsets, never out of range.
    const int pw = w + 2;
    const size_t cells = static_cast<size_t>(pw) * (h + 2);
    resize(cells);
    m_blocked.assign(cells, 1);
    const auto& grid = map.blockGrid();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m_blocked[static_cast<size_t>(y + 1) * pw + x + 1] = grid[static_cast<size_t>(y) * w + x] ? 1 : 0;
    m_generation += 2;
    if (m_generation < 2) { // wrapped: clear the marks once
        for (auto& c : m_cells)
            c.mark = 0;
        m_generation = 2;
    }
    const uint32_t open = m_generation, closed = m_generation + 1;
    const uint8_t* blocked = m_blocked.data();
    auto index = [pw](int x, int y) { return static_cast<uint32_t>(y + 1) * pw + static_cast<uint32_t>(x + 1); };
    // Open entries carry their cell's coordinates, so nothing is divided back out of an index.
    auto pack = [](int x, int y) { return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16; };
    int offset[8];
    for (int d = 0; d < 8; ++d)
        offset[d] = kDy[d] * pw + kDx[d];

    const uint32_t start = index(from.x, from.y);
    const uint32_t goal = index(to.x, to.y);
    for (auto& b : m_open)
        b.clear();
    size_t openCount = 1;
    Cell* cellAt = m_cells.data();
    cellAt[start] = {open, 0, start};
    uint32_t f = octile(from.x, from.y, to.x, to.y);
    m_open[f % kBuckets].push_back(pack(from.x, from.y));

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
        if (cellAt[cell].mark == closed)
            continue; // an older entry of a cell reached again more cheaply
        cellAt[cell].mark = closed;
        if (cell == goal) {
            found = true;
            break;
        }
        if (++m_expanded > maxExpand)
            break;
        const uint32_t g = cellAt[cell].g;
        // The four sides first: a diagonal step needs both sides it passes free.
        bool side[8];
        for (int d = 0; d < 8; d += 2)
            side[d] = !blocked[cell + offset[d]];
        for (int d = 0; d < 8; ++d) {
            const bool diagonal = (d & 1) != 0;
            const uint32_t n = cell + offset[d];
            if (diagonal) {
                if (!side[d - 1] || !side[(d + 1) & 7] || blocked[n])
                    continue; // no corner cutting
            } else if (!side[d]) {
                continue;
            }
            Cell& next = cellAt[n];
            if (next.mark == closed)
                continue;
            const uint32_t ng = g + (diagonal ? kDiagonal : kStraight);
            if (next.mark == open && next.g <= ng)
                continue;
            next = {open, ng, cell};
            const int nx = cx + kDx[d], ny = cy + kDy[d];
            m_open[(ng + octile(nx, ny, to.x, to.y)) % kBuckets].push_back(pack(nx, ny));
            ++openCount;
        }
    }
    if (!found)
        return path;
    for (uint32_t c = goal; c != start; c = cellAt[c].parent)
        path.push_back({static_cast<int>(c % pw) - 1, static_cast<int>(c / pw) - 1});
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace core
