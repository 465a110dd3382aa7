#include "core/PathFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {
constexpr uint32_t kStraight = 10, kDiagonal = 14;
constexpr uint32_t kCost[8] = {kStraight, kDiagonal, kStraight, kDiagonal, kStraight, kDiagonal, kStraight, kDiagonal};
constexpr uint32_t kUnseen = UINT32_MAX, kBorder = 0, kFar = UINT32_MAX;
constexpr size_t kFirstStack = 1024;

uint32_t octile(int x0, int y0, int x1, int y1) {
    uint32_t dx = static_cast<uint32_t>(std::abs(x1 - x0)), dy = static_cast<uint32_t>(std::abs(y1 - y0));
    uint32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return kDiagonal * lo + kStraight * (hi - lo);
}

uint32_t distance(uint32_t a, uint32_t b) {
    return a > b ? a - b : b - a;
}

// Cells of a grid with a one-cell border, pw cells a row.
uint32_t bordered(uint32_t pw, int x, int y) {
    return (static_cast<uint32_t>(y) + 1) * pw + static_cast<uint32_t>(x) + 1;
}

// How far the cell one step away in each direction lies.
std::array<int, 8> stepOffsets(uint32_t pw) {
    std::array<int, 8> offset{};
    for (int d = 0; d < 8; ++d)
        offset[d] = kStepDy[d] * static_cast<int>(pw) + kStepDx[d];
    return offset;
}

} // namespace

void PathFinder::sync(const GameMap& map) {
    const auto& grid = map.blockGrid();
    const int w = map.getWidth(), h = map.getHeight();
    if (w == m_width && h == m_height && grid.size() == m_grid.size() &&
        std::memcmp(grid.data(), m_grid.data(), grid.size()) == 0)
        return;
    m_grid = grid;
    m_width = w;
    m_height = h;
    m_landmarks.reset();
    m_longSeen = false;
    const size_t pw = static_cast<size_t>(w) + 2, ph = static_cast<size_t>(h) + 2;
    if (m_cost.size() != pw * ph || m_steps.size() != pw * ph) {
        // The border is closed for good; map cells start unseen and every search restores them.
        m_cost.assign(pw * ph, kBorder);
        for (size_t y = 1; y + 1 < ph; ++y)
            std::fill(&m_cost[y * pw + 1], &m_cost[y * pw + pw - 1], kUnseen);
        m_steps.assign(pw * ph, 0);
    }
    std::vector<uint8_t> free(pw * ph, 0);
    for (size_t y = 0; y < static_cast<size_t>(h); ++y)
        for (size_t x = 0; x < static_cast<size_t>(w); ++x)
            free[(y + 1) * pw + x + 1] = grid[y * w + x] ? 0 : 1;
    for (size_t y = 1; y + 1 < ph; ++y) {
        const uint8_t* up = &free[(y - 1) * pw];
        const uint8_t* row = up + pw;
        const uint8_t* down = row + pw;
        uint8_t* out = &m_steps[y * pw];
        for (size_t x = 1; x + 1 < pw; ++x) {
            const uint32_t n = up[x], e = row[x + 1], s = down[x], wst = row[x - 1];
            out[x] = static_cast<uint8_t>(n | (n & e & up[x + 1]) << 1 | e << 2 | (e & s & down[x + 1]) << 3 | s << 4 |
                                          (s & wst & down[x - 1]) << 5 | wst << 6 | (wst & n & up[x - 1]) << 7);
        }
    }
}

void PathFinder::grow(size_t bucket, uint32_t*& base, uint32_t*& top, uint32_t*& end) {
    auto& store = m_open[bucket];
    const size_t used = static_cast<size_t>(top - base);
    store.resize(std::max(store.size() * 2, kFirstStack));
    base = store.data();
    top = base + used;
    end = base + store.size();
}

template <class Estimate, class Closed>
bool PathFinder::run(uint32_t start, int x, int y, uint32_t goal, int maxExpand, Estimate estimate, Closed closed) {
    const uint32_t pw = static_cast<uint32_t>(m_width) + 2;
    const uint8_t* steps = m_steps.data();
    uint32_t* cost = m_cost.data();
    // Open entries carry their cell's coordinates, so nothing is divided back out of an index.
    auto pack = [](int cx, int cy) { return static_cast<uint32_t>(cx) | static_cast<uint32_t>(cy) << 16; };
    const std::array<int, 8> offset = stepOffsets(pw);
    // The stacks' tops live in locals while the search runs; the vectors only hold the entries.
    uint32_t* base[kBuckets];
    uint32_t* top[kBuckets];
    uint32_t* end[kBuckets];
    for (size_t b = 0; b < kBuckets; ++b) {
        if (m_open[b].empty())
            m_open[b].resize(kFirstStack);
        base[b] = top[b] = m_open[b].data();
        end[b] = base[b] + m_open[b].size();
    }
    auto push = [&](uint32_t f, uint32_t entry) {
        const size_t b = f % kBuckets;
        if (top[b] == end[b]) [[unlikely]]
            grow(b, base[b], top[b], end[b]);
        *top[b]++ = entry;
    };

    size_t openCount = 1;
    cost[start] = 1u << 3;
    uint32_t f = estimate(x, y, start);
    push(f, pack(x, y));
    // The box of expanded cells: every touched cell lies within one step of it.
    int x0 = x, x1 = x, y0 = y, y1 = y;

    bool found = false;
    while (openCount > 0) {
        while (top[f % kBuckets] == base[f % kBuckets])
            ++f;
        const uint32_t packed = *--top[f % kBuckets];
        --openCount;
        const int cx = static_cast<int>(packed & 0xFFFF), cy = static_cast<int>(packed >> 16);
        const uint32_t cell = bordered(pw, cx, cy);
        const uint32_t word = cost[cell];
        if (word < 8)
            continue; // an older entry of a cell reached again more cheaply
        cost[cell] = word & 7;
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
        // Which neighbours this cell reaches more cheaply, all eight compared without a branch:
        // a word above the threshold is unseen or open at a higher cost.
        const uint32_t g1 = word >> 3;
        closed(cell, g1 - 1);
        const uint32_t straight = (g1 + kStraight) << 3 | 7, diagonal = (g1 + kDiagonal) << 3 | 7;
        const uint32_t* up = cost + cell - pw;
        const uint32_t* mid = cost + cell;
        const uint32_t* down = cost + cell + pw;
        uint32_t better = uint32_t(up[0] > straight) | uint32_t(up[1] > diagonal) << 1 |
                          uint32_t(mid[1] > straight) << 2 | uint32_t(down[1] > diagonal) << 3 |
                          uint32_t(down[0] > straight) << 4 | uint32_t(down[-1] > diagonal) << 5 |
                          uint32_t(mid[-1] > straight) << 6 | uint32_t(up[-1] > diagonal) << 7;
        for (better &= steps[cell]; better != 0; better &= better - 1) {
            const int d = std::countr_zero(better);
            const uint32_t ng1 = g1 + kCost[d];
            const uint32_t next = cell + static_cast<uint32_t>(offset[d]);
            cost[next] = ng1 << 3 | static_cast<uint32_t>(d);
            const int nx = cx + kStepDx[d], ny = cy + kStepDy[d];
            push(ng1 - 1 + estimate(nx, ny, next), pack(nx, ny));
            ++openCount;
        }
    }
    m_x0 = x0;
    m_x1 = x1;
    m_y0 = y0;
    m_y1 = y1;
    return found;
}

void PathFinder::clearTouched() {
    const uint32_t pw = static_cast<uint32_t>(m_width) + 2;
    const int x0 = std::max(m_x0 - 1, 0), x1 = std::min(m_x1 + 1, m_width - 1);
    for (int y = std::max(m_y0 - 1, 0); y <= std::min(m_y1 + 1, m_height - 1); ++y) {
        uint32_t* row = m_cost.data() + bordered(pw, 0, y);
        std::fill(row + x0, row + x1 + 1, kUnseen);
    }
    m_x1 = m_y1 = -1;
}

uint32_t PathFinder::flood(uint32_t from, uint32_t* out) {
    const uint32_t pw = static_cast<uint32_t>(m_width) + 2;
    uint32_t farthest = from;
    run(
        from, static_cast<int>(from % pw) - 1, static_cast<int>(from / pw) - 1, kFar, INT32_MAX,
        [](int, int, uint32_t) { return 0u; },
        [&](uint32_t cell, uint32_t g) {
            if (out)
                out[2 * static_cast<size_t>(cell)] = g;
            farthest = cell; // cells close in order of distance
        });
    clearTouched();
    return farthest;
}

std::shared_ptr<const PathLandmarks> PathFinder::landmarksFrom(uint32_t first) {
    auto marks = std::make_shared<PathLandmarks>();
    marks->width = m_width;
    marks->height = m_height;
    marks->dist.assign(2 * m_cost.size(), kFar);
    const uint32_t second = flood(first, marks->dist.data());
    flood(second, marks->dist.data() + 1);
    return marks;
}

uint32_t PathFinder::farCellOfLargestPart() const {
    const uint32_t pw = static_cast<uint32_t>(m_width) + 2;
    const std::array<int, 8> offset = stepOffsets(pw);
    size_t left = static_cast<size_t>(std::count(m_grid.begin(), m_grid.end(), uint8_t(0)));
    std::vector<uint8_t> seen(m_steps.size(), 0);
    std::vector<uint32_t> queue(left);
    size_t best = 0;
    uint32_t far = 0;
    for (int y = 0; y < m_height && best < left; ++y)
        for (int x = 0; x < m_width && best < left; ++x) {
            const uint32_t cell = bordered(pw, x, y);
            if (m_grid[static_cast<size_t>(y) * m_width + x] || seen[cell])
                continue;
            // Steps between free cells go both ways, so the walk covers exactly this cell's part.
            size_t head = 0, tail = 0;
            queue[tail++] = cell;
            seen[cell] = 1;
            while (head < tail) {
                const uint32_t c = queue[head++];
                for (uint32_t bits = m_steps[c]; bits != 0; bits &= bits - 1) {
                    const uint32_t next = c + static_cast<uint32_t>(offset[std::countr_zero(bits)]);
                    if (!seen[next]) {
                        seen[next] = 1;
                        queue[tail++] = next;
                    }
                }
            }
            if (tail > best) {
                best = tail;
                far = queue[tail - 1];
            }
            left -= tail; // no part among the cells left can be larger than best once best >= left
        }
    return far;
}

std::shared_ptr<const PathLandmarks> PathFinder::prepare(const GameMap& map) {
    if (int64_t(map.getWidth()) * map.getHeight() > kMaxPreparedCells)
        return nullptr;
    PathFinder pf;
    pf.sync(map);
    const uint32_t first = pf.farCellOfLargestPart();
    return first == 0 ? nullptr : pf.landmarksFrom(first);
}

std::vector<Tile> PathFinder::findPath(const GameMap& map, Tile from, Tile to, int maxExpand) {
    m_expanded = 0;
    if (from == to || !map.isInside(from.x, from.y) || map.isBlock(to.x, to.y))
        return {};
    const int w = map.getWidth(), h = map.getHeight();
    const int64_t cells = int64_t(w) * h;
    if (maxExpand < 0)
        maxExpand = static_cast<int>(std::min<int64_t>(cells, INT32_MAX));
    sync(map);
    const uint32_t pw = static_cast<uint32_t>(w) + 2;
    const uint32_t start = bordered(pw, from.x, from.y);
    const uint32_t goal = bordered(pw, to.x, to.y);
    // From a blocked start the first steps may lead into parts of the map the landmarks do not
    // reach: such a search goes by the straight line alone.
    const bool startFree = !map.isBlock(from.x, from.y);
    // The map's own landmarks are made for its current blocks, the ones just synced. Building
    // them here costs three floods of the map: worth it only for a search that may cover the
    // whole map anyway, on blocks where an earlier search already ran long.
    if (!m_landmarks)
        m_landmarks = map.getPathLandmarks();
    if (!m_landmarks && m_longSeen && startFree && maxExpand >= cells) {
        // Two far-apart cells on the start's side of the map: the farthest from the start, and
        // the one farthest from that.
        m_landmarks = landmarksFrom(flood(start, nullptr));
        m_expanded = 0;
    }
    const uint32_t* marks = startFree && m_landmarks ? m_landmarks->dist.data() : nullptr;
    // Both landmarks lie in one part of the map: a cell the first one misses, the second misses too.
    const bool startMarked = marks && marks[2 * size_t(start)] != kFar;
    const bool goalMarked = marks && marks[2 * size_t(goal)] != kFar;
    if (startMarked != goalMarked)
        return {}; // start and target lie in different parts of the map
    auto straightLine = [&](int x, int y, uint32_t) { return octile(x, y, to.x, to.y); };
    auto noHook = [](uint32_t, uint32_t) {};
    bool found = false;
    if (startMarked) {
        const uint32_t toFirst = marks[2 * size_t(goal)], toSecond = marks[2 * size_t(goal) + 1];
        auto withLandmarks = [&](int x, int y, uint32_t cell) {
            const uint32_t* at = marks + 2 * size_t(cell);
            return std::max({straightLine(x, y, cell), distance(toFirst, at[0]), distance(toSecond, at[1])});
        };
        found = run(start, from.x, from.y, goal, maxExpand, withLandmarks, noHook);
    } else {
        found = run(start, from.x, from.y, goal, maxExpand, straightLine, noHook);
    }
    std::vector<Tile> path;
    if (found) {
        const std::array<int, 8> offset = stepOffsets(pw);
        for (uint32_t c = goal; c != start; c -= static_cast<uint32_t>(offset[m_cost[c] & 7]))
            path.push_back({static_cast<int>(c % pw) - 1, static_cast<int>(c / pw) - 1});
        std::reverse(path.begin(), path.end());
    }
    clearTouched();
    const int64_t longSearch = m_longSearch < 0 ? cells / 4 : m_longSearch;
    if (m_expanded >= longSearch)
        m_longSeen = true;
    return path;
}

} // namespace core
