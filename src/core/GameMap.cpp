#include "core/GameMap.h"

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
    if (isInside(x, y))
        m_block[static_cast<size_t>(y) * m_width + x] = blocked ? 1 : 0;
}

bool GameMap::setBlockGrid(const std::vector<uint8_t> &cells) {
    if (cells.size() != m_block.size())
        return false;
    for (size_t i = 0; i < cells.size(); ++i)
        m_block[i] = cells[i] ? 1 : 0;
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

} // namespace core
