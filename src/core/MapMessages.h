// Map messages that the core consumes and the client reads as well: one reader, so both sides
// see the same fields.
#pragma once
#include "core/GameMap.h"

#include <string>

namespace core {

class ByteArray;

// The fields of an NPC mark and of an exit after their leading map id.
MapNpcMark readNpcMark(ByteArray& in);
MapExit readMapExit(ByteArray& in);

// The map entry: string map id; int x; int y; int direction (the arrival); int mini-map id;
// string map file; string map name; int; int (not interpreted); int roaming-fight flag; int map type.
struct MapEnterMessage {
    std::string mapId;
    int x = 0, y = 0, dir = 0;
    int miniMapId = 0;
    std::string mapFile, mapName;
    int wanderFight = 0, mapType = 0;
    // Reads the whole message; a short one marks the array bad.
    static MapEnterMessage read(ByteArray& b);
};

} // namespace core
