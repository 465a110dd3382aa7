// The native network client's message consumer: the map and actor messages applied to the mirror
// before (or instead of) the client seeing them.
//
// Each message is read whole from a copy first; only a message read without fault is applied, so
// a truncated or malformed one leaves the mirror as it was.
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/MapMessages.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace core {

namespace {

std::string hexId(uint16_t id) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(id));
    return buf;
}

int clampTile(int64_t v, int side) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, std::max(side, 1) - 1));
}

double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0;
}

} // namespace

struct NativeConsumer {
    NativeNetClient& nc;
    ByteArray& b;

    // Each reader returns false when the message is malformed; it then has changed nothing.
#define NATIVE_CONSUMER_READER(reader, name) bool reader();
    NATIVE_CONSUMED_MESSAGES(NATIVE_CONSUMER_READER)
#undef NATIVE_CONSUMER_READER
    template <class Record> bool mapRecord(Record (*read)(ByteArray&), void (GameMap::*apply)(const Record&));

    void setBuff(int64_t ghostId, int buffId, double seconds) {
        auto& table = nc.m_buffs[ghostId];
        if (table.size() >= size_t(NativeNetClient::kMaxBuffsPerGhost) && !table.count(buffId))
            return;
        table[buffId] = NativeBuff{buffId, finiteOr0(seconds), true};
    }
    void applyOwnGuild() {
        if (!nc.m_main || !nc.m_ownGuild)
            return;
        nc.m_main->setNetValue(attr::guild_name, nc.m_ownGuild->name);
        nc.m_main->setNetValue(attr::guild_title, int64_t(nc.m_ownGuild->title));
        nc.m_main->setNetValue(attr::guild_id, nc.m_ownGuild->key);
    }
};

// Map entry: string map id; int x; int y; int dir (the own character's arrival, which only the
// core reads); int mini-map id; string map file; string map name; int; int; int roaming-fight
// flag; int map type.
MapNpcMark readNpcMark(ByteArray& in) {
    MapNpcMark m;
    m.name = NativeNetClient::ghostText(in.readStringView());
    m.shortName = NativeNetClient::ghostText(in.readStringView());
    m.x = in.readInt();
    m.y = in.readInt();
    m.flyId = in.readInt();
    m.showName = in.readInt();
    m.num = in.readInt();
    return m;
}

MapExit readMapExit(ByteArray& in) {
    MapExit e;
    e.desMapId = in.readString();
    e.desMapName = in.readString();
    e.fromX = in.readInt();
    e.fromY = in.readInt();
    e.desX = in.readInt();
    e.desY = in.readInt();
    e.size = in.readInt();
    return e;
}

MapEnterMessage MapEnterMessage::read(ByteArray& b) {
    MapEnterMessage m;
    m.mapId = b.readString();
    m.x = b.readInt();
    m.y = b.readInt();
    m.dir = b.readInt();
    m.miniMapId = b.readInt();
    m.mapFile = b.readString();
    m.mapName = b.readString();
    b.readInt();
    b.readInt();
    m.wanderFight = b.readInt();
    m.mapType = b.readInt();
    return m;
}

bool NativeConsumer::mapEnter() {
    const MapEnterMessage m = MapEnterMessage::read(b);
    if (b.isBad())
        return false;
    const std::string& mapId = m.mapId;
    const std::string& mapFile = m.mapFile;
    const int x = m.x, y = m.y, dir = m.dir, wanderFight = m.wanderFight;
    int w = NativeNetClient::kDefaultMapSide, h = NativeNetClient::kDefaultMapSide;
    auto file = readMapFile(mapFile);
    if (file) {
        w = file->width;
        h = file->height;
    }
    auto map = nc.switchMap(mapId, w, h, clampTile(x, w), clampTile(y, h), dir);
    if (file)
        map->setBlockGrid(file->blocks);
    map->setGroundFile(file ? mapFile : std::string());
    map->setSwitch(kSwitchWanderFight, wanderFight > 0 ? 1 : 0);
    return true;
}

// A record that belongs to the map named by its leading string id; records of another map are read and dropped.
template <class Record>
bool NativeConsumer::mapRecord(Record (*read)(ByteArray&), void (GameMap::*apply)(const Record&)) {
    const std::string mapId = b.readString();
    Record record = read(b);
    if (b.isBad())
        return false;
    auto map = nc.getMap();
    if (map && map->getMapID() == mapId)
        ((*map).*apply)(record);
    return true;
}

// string map id; string NPC name; string short name; int x; int y; int fly id; int show-name flag; int number.
bool NativeConsumer::mapMiniNpc() {
    return mapRecord(&readNpcMark, &GameMap::addNpcMark);
}

// string map id; string destination id; string destination name; int from x, from y, to x, to y, size.
bool NativeConsumer::mapConn() {
    return mapRecord(&readMapExit, &GameMap::setExit);
}

// uint ghost id; int64 HP; int64 MP; int64 max HP; int64 max MP.
bool NativeConsumer::hpmpChange() {
    const auto [id, hp, mp, maxhp, maxmp] = b.readFields<uint32_t, int64_t, int64_t, int64_t, int64_t>();
    if (b.isBad())
        return false;
    auto g = nc.getGhostByID(id);
    if (!g)
        return true;
    g->setNetValue(attr::hp, std::max<int64_t>(hp, 0));
    g->setNetValue(attr::mp, std::max<int64_t>(mp, 0));
    g->setNetValue(attr::maxhp, maxhp);
    g->setNetValue(attr::maxmp, maxmp);
    // HP coming back is how a dead ghost is seen alive again (relive).
    if (hp > 0 && g->attrInt(attr::dead) != 0) {
        g->setNetValue(attr::dead, int64_t(0));
        if (auto p = GhostManager::getInstance().getPixesGhostByID(id); p && p->PAttr(avatar::state) == STATE_DIE)
            p->setPAttr(avatar::state, STATE_IDLE);
    }
    return true;
}

// string map id; eight option bytes.
MapOptionMessage MapOptionMessage::read(ByteArray& b) {
    MapOptionMessage m;
    m.mapId = b.readString();
    for (auto& byte : m.options)
        byte = b.readByte();
    return m;
}

bool NativeConsumer::mapOption() {
    const MapOptionMessage m = MapOptionMessage::read(b);
    if (b.isBad())
        return false;
    nc.setMapOptions(m.mapId, m.options);
    return true;
}

// uint ghost id; int64 new HP; int new inner power; int64 HP change; int delay; uint attacker;
// int effect flags (the kind of the floating number); int power change.
bool NativeConsumer::injury() {
    int64_t id = 0, hp = 0, change = 0, attacker = 0;
    int32_t power = 0, delay = 0, flags = 0;
    std::tie(id, hp, power, change, delay, attacker, flags, std::ignore) =
        b.readFields<uint32_t, int64_t, int32_t, int64_t, int32_t, uint32_t, int32_t, int32_t>();
    if (b.isBad())
        return false;
    auto g = nc.getGhostByID(id);
    if (!g)
        return true;
    g->setNetValue(attr::hp, std::max<int64_t>(hp, 0));
    g->setNetValue(attr::power, int64_t(power));
    auto& se = ScriptEvents::getInstance();
    se.dispatchEvent(SCRIPTEVENT_SHOW_HP_MP_CHANGE, {id, change, int64_t(0), int64_t(delay), int64_t(flags)});
    const int64_t own = nc.m_main ? nc.m_main->getID() : 0;
    if (own != 0 && id == own)
        se.dispatchEvent(SCRIPTEVENT_ON_ATTACKED, {int64_t(flags)});
    else if (own != 0 && attacker == own)
        se.dispatchEvent(SCRIPTEVENT_PLAY_HURT, {int64_t(flags)});
    return true;
}

// string guild name; int title code; string guild key (the own character's guild).
bool NativeConsumer::guildInfo() {
    NativeNetClient::OwnGuild guild;
    guild.name = NativeNetClient::ghostText(b.readStringView());
    guild.title = b.readInt();
    guild.key = NativeNetClient::ghostText(b.readStringView());
    if (b.isBad())
        return false;
    nc.m_ownGuild = std::move(guild);
    applyOwnGuild();
    return true;
}

// uint ghost id; short x; short y; byte direction.
ForceMoveMessage ForceMoveMessage::read(ByteArray& b) {
    ForceMoveMessage m;
    std::tie(m.id, m.x, m.y, m.dir) = b.readFields<uint32_t, int16_t, int16_t, uint8_t>();
    return m;
}

bool NativeConsumer::forceMove() {
    const ForceMoveMessage m = ForceMoveMessage::read(b);
    if (b.isBad())
        return false;
    const int64_t id = m.id;
    const int x = m.x, y = m.y, dir = m.dir;
    auto g = nc.getGhostByID(id);
    if (!g)
        return true;
    auto& gm = GhostManager::getInstance();
    if (auto avatar = gm.getMainAvatar(); avatar && avatar->getNetGhost() == g) {
        avatar->forcePlace(x, y, dir);
        return true;
    }
    g->setNetValue(attr::x, int64_t(x));
    g->setNetValue(attr::y, int64_t(y));
    if (dir <= 7)
        g->setNetValue(attr::dir, int64_t(dir));
    if (auto p = gm.getPixesGhostByID(id)) {
        p->placeAtTile(x, y);
        if (dir <= 7)
            p->setPAttr(avatar::dir, dir);
    }
    return true;
}

// The client reads no fields. The core reads an optional tail naming the own character: uint
// ghost id; string name; short x; short y; byte direction. Without it the own character the core
// already holds keeps its avatar.
bool NativeConsumer::characterLoad() {
    if (b.available() == 0) {
        if (!nc.m_main)
            host::log("core: character load without an own character");
        return true;
    }
    const int64_t id = b.readUInt();
    std::string name = NativeNetClient::ghostText(b.readStringView());
    const int x = b.readShort(), y = b.readShort(), dir = b.readByte();
    if (b.isBad() || id == 0)
        return false;
    NetGhostPtr g = nc.m_main;
    if (!g || g->getID() != id) {
        if (g)
            nc.removeGhost(g->getID());
        g = nc.addGhost(id, GHOST_THIS, x, y, name);
        if (!g)
            return true;
    } else if (!name.empty()) {
        g->setNetValue(attr::name, name);
    }
    if (auto avatar = GhostManager::getInstance().getMainAvatar()) {
        avatar->forcePlace(x, y, dir);
        avatar->updateName();
    }
    applyOwnGuild();
    return true;
}

// uint ghost id; int cloth; int weapon; int mount; string name; string spouse name; int wing;
// int magic treasure; int fashion; int reincarnation level; int monster-form flag; byte low flag;
// int footprint.
bool NativeConsumer::avatarChange() {
    const int64_t id = b.readUInt();
    const int32_t cloth = b.readInt(), weapon = b.readInt(), mount = b.readInt();
    std::string name = NativeNetClient::ghostText(b.readStringView());
    std::string spouse = NativeNetClient::ghostText(b.readStringView());
    const int32_t wing = b.readInt(), fabao = b.readInt(), fashion = b.readInt(), zslevel = b.readInt(),
                  bemonster = b.readInt();
    const int low = b.readByte();
    b.readInt();
    if (b.isBad())
        return false;
    auto g = nc.getGhostByID(id);
    if (!g)
        return true;
    g->setNetValue(attr::cloth, int64_t(cloth));
    g->setNetValue(attr::weapon, int64_t(weapon));
    g->setNetValue(attr::mount, int64_t(mount));
    if (!name.empty())
        g->setNetValue(attr::name, std::move(name));
    g->setNetValue(attr::love_name, std::move(spouse));
    g->setNetValue(attr::wing, int64_t(wing));
    g->setNetValue(attr::fabao, int64_t(fabao));
    g->setNetValue(attr::fashion, int64_t(fashion));
    g->setNetValue(attr::zslevel, int64_t(zslevel));
    g->setNetValue(attr::bemonster, int64_t(bemonster));
    g->setNetValue(attr::low, int64_t(low));
    if (auto p = GhostManager::getInstance().getPixesGhostByID(id))
        p->updateName();
    return true;
}

// int ghost id; int inner power; int maximum inner power.
bool NativeConsumer::powerChange() {
    const auto [id, power, maxpower] = b.readFields<int32_t, int32_t, int32_t>();
    if (b.isBad())
        return false;
    if (auto g = nc.getGhostByID(id)) {
        g->setNetValue(attr::power, int64_t(power));
        g->setNetValue(attr::maxpower, int64_t(maxpower));
    }
    return true;
}

// int ghost id; int buff id; int operation (0 remove, 1 add, 2 replace, 3 disable, 4 enable);
// double seconds left.
bool NativeConsumer::buffChange() {
    const auto [id, buffId, op, seconds] = b.readFields<int32_t, int32_t, int32_t, double>();
    if (b.isBad())
        return false;
    if (!nc.getGhostByID(id))
        return true;
    auto& table = nc.m_buffs[id];
    auto it = table.find(buffId);
    switch (op) {
    case 0:
        if (it != table.end())
            table.erase(it);
        break;
    case 1:
    case 2:
        setBuff(id, buffId, seconds);
        break;
    case 3:
    case 4:
        if (it != table.end())
            it->second.enable = op == 4;
        break;
    default:
        break;
    }
    return true;
}

// int ghost id; int count; count x { int buff id; double seconds left }. Buffs the list does not
// name stay.
bool NativeConsumer::listBuff() {
    const int64_t id = b.readInt();
    const int32_t count = b.readCount(NativeNetClient::kMaxBuffsPerGhost, 12);
    std::vector<std::pair<int, double>> list;
    for (int32_t i = 0; i < count && b.ok(); ++i) {
        int buffId = b.readInt();
        double seconds = b.readDouble();
        list.emplace_back(buffId, seconds);
    }
    if (b.isBad())
        return false;
    if (!nc.getGhostByID(id))
        return true;
    for (auto& [buffId, seconds] : list)
        setBuff(id, buffId, seconds);
    return true;
}

// int ghost id; int team id; string team name.
bool NativeConsumer::teamInfo() {
    const int64_t id = b.readInt();
    const int32_t team = b.readInt();
    std::string teamName = NativeNetClient::ghostText(b.readStringView());
    if (b.isBad())
        return false;
    if (auto g = nc.getGhostByID(id)) {
        g->setNetValue(attr::teamid, int64_t(team));
        g->setNetValue(attr::team_name, std::move(teamName));
    }
    return true;
}

// uint ghost id; int delay.
bool NativeConsumer::die() {
    const int64_t id = std::get<0>(b.readFields<uint32_t, int32_t>());
    if (b.isBad())
        return false;
    auto g = nc.getGhostByID(id);
    if (!g)
        return true;
    auto& gm = GhostManager::getInstance();
    if (auto avatar = gm.getMainAvatar(); avatar && avatar->getNetGhost() == g)
        avatar->forcePlace(g->getX(), g->getY(), -1);
    g->setNetValue(attr::hp, int64_t(0));
    gm.ghostDie(id);
    return true;
}

NativeNetClient::Consumed NativeNetClient::consume(const ByteArray& message) {
    ByteArray b(message.data() + message.position(), message.available());
    const uint16_t id = b.readUShort();
    if (b.isBad() || id == 0)
        return Consumed::no;
    NativeConsumer c{*this, b};
    using Reader = bool (NativeConsumer::*)();
    const std::pair<uint16_t, Reader> table[] = {
#define NATIVE_CONSUMER_ROW(reader, name) {m_ids.reader, &NativeConsumer::reader},
        NATIVE_CONSUMED_MESSAGES(NATIVE_CONSUMER_ROW)
#undef NATIVE_CONSUMER_ROW
    };
    bool ok = true;
    const auto* row = std::find_if(std::begin(table), std::end(table), [id](auto& r) { return r.first == id; });
    if (row != std::end(table))
        ok = (c.*(row->second))();
    else if (consumeActorMessage(id, b))
        ok = !b.isBad();
    else
        return Consumed::no;
    if (ok)
        return Consumed::applied;
    host::log("core: dropped malformed message " + hexId(id));
    return Consumed::malformed;
}

bool NativeNetClient::consumeMessage(const ByteArray& message) {
    return consume(message) != Consumed::no;
}

void NativeNetClient::onSocketMessage(ByteArray& message) {
    const Consumed consumed = consume(message);
    if (consumed == Consumed::malformed)
        return;
    if (consumed == Consumed::applied) {
        const uint8_t* p = message.data() + message.position();
        const int id = (int(p[0]) << 8) | p[1];
        if (!isNetMsgListen(id))
            return;
    }
    // The message goes on as it came, through the engine hook; before the client has bound the
    // hook to its event id, the hook is called by its name.
    auto& se = ScriptEvents::getInstance();
    const Args args{int64_t(0), objectValue(std::any(&message))};
    if (!se.getEventFunction(SCRIPTEVENT_ON_MESSAGE).empty())
        se.dispatchEvent(SCRIPTEVENT_ON_MESSAGE, args);
    else
        se.call("on_message", args);
}

} // namespace core
