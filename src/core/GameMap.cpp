#include "core/GameMap.h"

#include "core/ByteArray.h"
#include "core/PathFinder.h"
#include "host/FileUtils.h"
#include "host/Log.h"
#include "host/Sprite.h"

#include <algorithm>
#include <cmath>

namespace core {

GameMap::GameMap(std::string mapId, int width, int height)
    : m_id(std::move(mapId)), m_width(std::clamp(width, 1, kMaxSide)), m_height(std::clamp(height, 1, kMaxSide)),
      m_block(static_cast<size_t>(m_width) * m_height, 0) {
    m_root = host::Node::create();
    m_root->setName("shake_db");
    m_dest = host::Node::create();
    m_dest->setName("map_dest");
    m_alive = host::Node::create();
    m_alive->setName("map_alive");
    m_root->addChild(m_dest, 0);
    m_root->addChild(m_alive, 1);
    float w = static_cast<float>(m_width) * TILE_WIDTH, h = static_cast<float>(m_height) * TILE_HEIGHT;
    m_dest->setContentSize({w, h});
    m_alive->setContentSize({w, h});
}

bool GameMap::isBlock(int x, int y) const {
    if (!isInside(x, y))
        return true;
    return m_block[static_cast<size_t>(y) * m_width + x] != 0;
}

void GameMap::setBlock(int x, int y, bool blocked) {
    if (!isInside(x, y))
        return;
    uint8_t& cell = m_block[static_cast<size_t>(y) * m_width + x];
    if (cell != (blocked ? 1 : 0))
        m_pathLandmarks.reset();
    cell = blocked ? 1 : 0;
}

bool GameMap::setBlockGrid(const std::vector<uint8_t>& cells) {
    if (cells.size() != m_block.size())
        return false;
    for (size_t i = 0; i < cells.size(); ++i)
        m_block[i] = cells[i] ? 1 : 0;
    m_pathLandmarks = PathFinder::prepare(*this);
    return true;
}

int GameMap::getSwitch(int index) const {
    return (index >= 0 && index < kMapSwitchCount) ? m_switches[index] : 0;
}

void GameMap::setSwitch(int index, int value) {
    if (index >= 0 && index < kMapSwitchCount)
        m_switches[index] = value;
}

host::Vec2 GameMap::tileToPixel(int x, int y) const {
    return {static_cast<float>(x) * TILE_WIDTH, static_cast<float>(m_height - y) * TILE_HEIGHT};
}

Tile GameMap::pixelToTile(host::Vec2 p) const {
    // The tile's top edge belongs to it (the corner that tileToPixel gives maps back to the tile).
    double tx = std::floor(static_cast<double>(p.x) / TILE_WIDTH);
    double ty = m_height - std::ceil(static_cast<double>(p.y) / TILE_HEIGHT);
    tx = std::clamp(tx, -1e9, 1e9);
    ty = std::clamp(ty, -1e9, 1e9);
    return {static_cast<int>(tx), static_cast<int>(ty)};
}

void GameMap::setGroundFile(const std::string& mapFile) {
    m_groundFile = mapFile;
    m_groundMissingLogged = false;
    const size_t cols = (static_cast<size_t>(m_width) * TILE_WIDTH + kGroundPiece - 1) / kGroundPiece;
    const size_t rows = (static_cast<size_t>(m_height) * TILE_HEIGHT + kGroundPiece - 1) / kGroundPiece;
    m_groundPieces.assign(cols * rows, 0);
}

void GameMap::showGround(host::Rect area) {
    if (m_groundFile.empty() || m_groundPieces.empty())
        return;
    const float w = static_cast<float>(m_width) * TILE_WIDTH, h = static_cast<float>(m_height) * TILE_HEIGHT;
    const int cols = static_cast<int>((static_cast<int64_t>(w) + kGroundPiece - 1) / kGroundPiece);
    const int rows = static_cast<int>(m_groundPieces.size() / static_cast<size_t>(cols));
    // Pieces count rows from the map's top edge, pixels upwards from its bottom edge.
    auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(std::floor(v)), 0, hi); };
    if (!(area.size.width >= 0) || !(area.size.height >= 0))
        return;
    const int c0 = clampTo(area.minX() / kGroundPiece, cols - 1), c1 = clampTo(area.maxX() / kGroundPiece, cols - 1);
    const int r0 = clampTo((h - area.maxY()) / kGroundPiece, rows - 1);
    const int r1 = clampTo((h - area.minY()) / kGroundPiece, rows - 1);
    auto& files = host::FileUtils::getInstance();
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            uint8_t& asked = m_groundPieces[static_cast<size_t>(r) * cols + c];
            if (asked)
                continue;
            asked = 1;
            const std::string path = "map/" + m_groundFile + "/" + m_groundFile + "_r" + std::to_string(r + 1) + "_c" +
                                     std::to_string(c + 1) + ".jpg";
            if (!files.isFileExist(path)) {
                if (!m_groundMissingLogged)
                    host::log("map: no ground picture " + path);
                m_groundMissingLogged = true;
                continue;
            }
            auto piece = host::Sprite::create(path);
            piece->setAnchorPoint({0, 1});
            piece->setPosition(static_cast<float>(c) * kGroundPiece, h - static_cast<float>(r) * kGroundPiece);
            m_dest->addChild(piece, -1);
        }
}

void GameMap::addNpcMark(const MapNpcMark& mark) {
    for (auto& m : m_npcMarks)
        if (m.name == mark.name) {
            m = mark;
            return;
        }
    if (m_npcMarks.size() < kMaxMarks)
        m_npcMarks.push_back(mark);
}

void GameMap::setExit(const MapExit& exit) {
    for (auto& e : m_exits)
        if (e.desMapId == exit.desMapId) {
            e = exit;
            return;
        }
    if (m_exits.size() < kMaxMarks)
        m_exits.push_back(exit);
}

namespace {
bool isResourceName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}
} // namespace

std::optional<MapFileData> readMapFile(const std::string& name) {
    if (!isResourceName(name)) {
        if (!name.empty())
            host::log("map: refused map file name");
        return std::nullopt;
    }
    const std::string path = "map/" + name + ".map";
    auto& files = host::FileUtils::getInstance();
    if (!files.isFileExist(path))
        return std::nullopt; // no map art yet: the caller uses an empty map
    ByteArray ba(files.getDataFromFile(path));
    MapFileData d;
    d.width = ba.readInt();
    d.height = ba.readInt();
    if (ba.isBad() || d.width < 1 || d.height < 1 || d.width > GameMap::kMaxSide || d.height > GameMap::kMaxSide) {
        host::log("map: bad map file " + path);
        return std::nullopt;
    }
    const size_t cells = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
    if (ba.available() < cells) {
        host::log("map: short map file " + path);
        return std::nullopt;
    }
    d.blocks.assign(ba.data() + ba.position(), ba.data() + ba.position() + cells);
    return d;
}

} // namespace core
