// Map messages that the core consumes and the client reads as well: one reader, so both sides
// see the same fields.
#pragma once
#include "core/GameMap.h"

#include <array>
#include <cstdint>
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

// The map options: string map id, then eight option bytes in their wire order.
struct MapOptionMessage {
    std::string mapId;
    std::array<uint8_t, 8> options{};
    static MapOptionMessage read(ByteArray& b);
};

// A forced move: uint ghost id; short x; short y; byte direction.
struct ForceMoveMessage {
    uint32_t id = 0;
    int x = 0, y = 0, dir = 0;
    static ForceMoveMessage read(ByteArray& b);
};

} // namespace core
