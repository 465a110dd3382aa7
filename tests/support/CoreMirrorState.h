// The native core's mirror of a small fuzz world (the map, the own character 1 and ghost 2) as
// one comparable text: what a consumed message can change there.
#pragma once
#include "core/GameMap.h"
#include "core/NativeNetClient.h"

#include <sstream>
#include <string>

namespace testsupport {

inline std::string coreMirrorState() {
    auto& nc = core::NativeNetClient::getInstance();
    std::ostringstream o;
    o << "ghosts " << nc.ghostCount() << " main " << (nc.getMainGhost() ? nc.getMainGhost()->getID() : 0);
    if (auto map = nc.getMap())
        o << " map " << map->getMapID() << ' ' << map->getWidth() << 'x' << map->getHeight() << " marks "
          << map->getNpcMarks().size() << " exits " << map->getExits().size();
    for (int64_t id : {1, 2}) {
        auto g = nc.getGhostByID(id);
        if (!g)
            continue;
        o << " ghost " << id;
        for (int i = 0; i < core::attr::count; ++i)
            o << '|' << g->attrText(i);
        if (auto buffs = nc.getBuffs(id))
            for (const auto& [buffId, buff] : *buffs)
                o << " buff " << buffId << ':' << buff.timeRemain << ':' << buff.enable;
    }
    if (auto options = nc.getMapOptions("m1"))
        for (uint8_t v : *options)
            o << ' ' << int(v);
    return o.str();
}

} // namespace testsupport
