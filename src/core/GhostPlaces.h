// The tiles of the ghosts a table holds, ordered by column and by row, so the ghost farthest from a
// point (by the larger of the x and y gaps, the lowest id among equals) is found without a walk.
// A held ghost tells the index when its x or y is written, so the index follows every move.
#pragma once
#include <cstdint>
#include <optional>
#include <set>

namespace core {

class NetGhost;

class GhostPlaces {
public:
    GhostPlaces() = default;
    ~GhostPlaces();
    GhostPlaces(const GhostPlaces&) = delete;
    GhostPlaces& operator=(const GhostPlaces&) = delete;

    // Holds a ghost at its tile; a ghost held by another index leaves that one first.
    void add(NetGhost& ghost);
    void remove(NetGhost& ghost);
    void clear();
    bool holds(const NetGhost& ghost) const;
    size_t size() const { return m_byX.size(); }

    struct Farthest {
        int64_t id = 0;
        int distance = 0;
    };
    // The held ghost farthest from (x, y), or nothing when none is held.
    std::optional<Farthest> farthestFrom(int x, int y) const;

private:
    friend class NetGhost;
    // Called by a held ghost after its x or y was written.
    void moved(NetGhost& ghost);

    struct Entry {
        int at; // column or row
        int64_t id;
        NetGhost* ghost;
        bool operator<(const Entry& o) const { return at != o.at ? at < o.at : id < o.id; }
    };
    std::set<Entry> m_byX, m_byY;
};

} // namespace core
