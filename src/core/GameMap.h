// The native map of the current scene: its size in tiles, blocked cells, switches read by
// index, the conversions between map pixels and tiles, and the layer nodes the actors live in.
//
// A tile is 66 by 44 map pixels. Tile y grows towards the bottom of the map while pixel y grows
// upwards, so tile (x, y) has its top-left corner at pixel (x * 66, (height - y) * 44) and covers
// the pixels to the right of and below that corner.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {

inline constexpr int TILE_WIDTH = 66;
inline constexpr int TILE_HEIGHT = 44;
// Switch count of a map (the client's map_* indexes run from 0 below this).
inline constexpr int kMapSwitchCount = 9;
// Switches the core itself sets: the first of the map option switches and the roaming-fight switch.
inline constexpr int kSwitchPkProhibit = 2, kSwitchWanderFight = 7;

struct PathLandmarks;

struct Tile {
    int x = 0, y = 0;
    constexpr bool operator==(const Tile&) const = default;
};

// The tile step of each direction: 0 up, clockwise to 7 up-left; odd directions are diagonals.
inline constexpr int kStepDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kStepDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// An NPC mark of the map (what the mini-map draws).
struct MapNpcMark {
    std::string name, shortName;
    int x = 0, y = 0, flyId = 0, showName = 0, num = 0;
};

// An exit of the map to another map.
struct MapExit {
    std::string desMapId, desMapName;
    int fromX = 0, fromY = 0, desX = 0, desY = 0, size = 0;
};

// A map file: "map/<name>.map" under the search paths, in the wire encoding: int width, int height
// (tiles, 1..GameMap::kMaxSide), then width * height bytes row by row, non-zero = blocked.
struct MapFileData {
    int width = 0, height = 0;
    std::vector<uint8_t> blocks;
};
// Reads a map file; nothing when the name is not a plain resource name, the file is missing, or
// it is malformed (wrong sizes, too short).
std::optional<MapFileData> readMapFile(const std::string& name);

class GameMap {
public:
    // A map of width by height tiles, all free. Sizes are clamped to 1..kMaxSide.
    GameMap(std::string mapId, int width, int height);
    static constexpr int kMaxSide = 4096;

    const std::string& getMapID() const { return m_id; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Cells outside the map count as blocked.
    bool isBlock(int x, int y) const;
    // A change drops the path landmarks.
    void setBlock(int x, int y, bool blocked);
    // Blocks from a row-major byte grid (non-zero = blocked), as the map's file gives them when the
    // map is entered; a grid of the wrong size is refused. The path landmarks for them are built
    // here (PathFinder::prepare, some milliseconds on a large map), so no search on the map pays
    // for them.
    bool setBlockGrid(const std::vector<uint8_t>& cells);
    // What every path finder shares for the current blocks; null before setBlockGrid, after a
    // block changes, and where PathFinder::prepare makes none.
    const std::shared_ptr<const PathLandmarks>& getPathLandmarks() const { return m_pathLandmarks; }

    // Map switches by index; an index out of range reads 0 and is not written.
    int getSwitch(int index) const;
    void setSwitch(int index, int value);

    // Conversions between map pixels (the node space of the map layers) and tiles.
    host::Vec2 tileToPixel(int x, int y) const;
    Tile pixelToTile(host::Vec2 mapPoint) const;
    // The centre of a tile in map pixels.
    host::Vec2 tileCenter(int x, int y) const {
        return tileToPixel(x, y) + host::Vec2(TILE_WIDTH / 2.f, -TILE_HEIGHT / 2.f);
    }

    // The map's node tree: "shake_db" holding "map_dest" (map points are in its space) and
    // "map_alive" (where the actors are drawn). The scene adds getRoot() to itself.
    const host::NodePtr& getRoot() const { return m_root; }
    const host::NodePtr& getDestLayer() const { return m_dest; }
    const host::NodePtr& getActorLayer() const { return m_alive; }
    // Whether the map's nodes hang in a running scene.
    bool isAttached() const { return m_root && m_root->isRunning(); }
    // Screen point to map point (through the destination layer's transform).
    host::Vec2 screenToMap(host::Vec2 screenPoint) const { return m_dest->convertToNodeSpace(screenPoint); }
    host::Vec2 mapToScreen(host::Vec2 mapPoint) const { return m_dest->convertToWorldSpace(mapPoint); }

    const std::vector<uint8_t>& blockGrid() const { return m_block; }

    // The ground: pictures "map/<file>/<file>_r<row>_c<col>.jpg" of kGroundPiece pixels square, row 1
    // and column 1 at the map's top-left, drawn in the destination layer under the actors. Only
    // the pieces that a shown area touches are made, once each; a missing piece draws nothing,
    // with one log line per map file.
    static constexpr int kGroundPiece = 256;
    void setGroundFile(const std::string& mapFile);
    const std::string& getGroundFile() const { return m_groundFile; }
    // Makes the ground pieces under an area of map pixels that are not made yet.
    void showGround(host::Rect mapArea);
    size_t groundPieceCount() const { return m_groundPieces.size(); }

    // NPC marks, at most one per NPC name (a later mark replaces it), at most kMaxMarks.
    void addNpcMark(const MapNpcMark& mark);
    const std::vector<MapNpcMark>& getNpcMarks() const { return m_npcMarks; }
    // Exits by destination map id (a later exit to the same map replaces it), at most kMaxMarks.
    void setExit(const MapExit& exit);
    const std::vector<MapExit>& getExits() const { return m_exits; }
    static constexpr size_t kMaxMarks = 1024;

private:
    std::string m_id;
    int m_width, m_height;
    std::vector<uint8_t> m_block;
    std::shared_ptr<const PathLandmarks> m_pathLandmarks;
    int m_switches[kMapSwitchCount] = {};
    std::vector<MapNpcMark> m_npcMarks;
    std::vector<MapExit> m_exits;
    host::NodePtr m_root, m_dest, m_alive;
    std::string m_groundFile;
    std::vector<uint8_t> m_groundPieces; // per piece: 0 not asked yet, 1 asked
    bool m_groundMissingLogged = false;
};

} // namespace core
