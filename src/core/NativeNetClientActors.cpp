// The native network client's actor messages: other players, monsters, NPCs and items on the
// ground entering and leaving view, their steps, turns and strikes, and the buff definitions.
// Layouts: docs/wire.md, "Actor messages".
//
// As in the map messages, each message is decoded whole into a plain record first; only a record
// read without fault is applied.
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Utf8.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace core {

namespace {

// Seconds a reported action shows on another actor: a walking step at walk pace, a running step,
// a strike (the own avatar's durations at pace and attack speed 0).
constexpr float kWalkShowSeconds = MainAvatar::kStepSeconds / 0.6f;
constexpr float kRunShowSeconds = MainAvatar::kStepSeconds;
constexpr float kStrikeShowSeconds = MainAvatar::kCastSeconds;

bool isActorKind(int kind) {
    switch (kind) {
    case GHOST_NPC:
    case GHOST_PLAYER:
    case GHOST_MONSTER:
    case GHOST_SLAVE:
    case GHOST_NEUTRAL:
    case GHOST_DART:
        return true;
    default:
        return false;
    }
}

struct Meet {
    int64_t id = 0;
    int32_t kind = 0;
    int16_t x = 0, y = 0;
    uint8_t dir = 0;
    std::string name;
    int32_t cloth = 0, weapon = 0, mount = 0, wing = 0, level = 0, job = 0, gender = 0, speed = 0;
    int64_t hp = 0, maxhp = 0;
    int32_t state = 0, monType = 0;
    int64_t owner = 0;
    int32_t collectTime = 0;

    static Meet read(ByteArray& b) {
        Meet m;
        std::tie(m.id, m.kind, m.x, m.y, m.dir) = b.readFields<uint32_t, int32_t, int16_t, int16_t, uint8_t>();
        m.name = NativeNetClient::ghostText(b.readStringView());
        std::tie(m.cloth, m.weapon, m.mount, m.wing, m.level, m.job, m.gender, m.speed) =
            b.readFields<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>();
        std::tie(m.hp, m.maxhp, m.state, m.monType, m.owner, m.collectTime) =
            b.readFields<int64_t, int64_t, int32_t, int32_t, uint32_t, int32_t>();
        return m;
    }
};

struct GroundItem {
    int64_t id = 0;
    int16_t x = 0, y = 0;
    int32_t typeId = 0, itemType = 0;
    int64_t owner = 0;
    std::string name;

    static GroundItem read(ByteArray& b) {
        GroundItem g;
        std::tie(g.id, g.x, g.y, g.typeId, g.itemType, g.owner) =
            b.readFields<uint32_t, int16_t, int16_t, int32_t, int32_t, uint32_t>();
        g.name = NativeNetClient::ghostText(b.readStringView());
        return g;
    }
};

struct Step {
    int64_t id = 0;
    int16_t x = 0, y = 0;
    uint8_t dir = 0;
};

struct Strike {
    int64_t id = 0;
    uint8_t dir = 0;
    int32_t skill = 0;
    int64_t target = 0;
    int16_t targetX = 0, targetY = 0;
};

// Smallest wire size of one buff definition: three ints and three empty strings.
constexpr size_t kBuffDespMinBytes = 3 * 4 + 3 * 4;

} // namespace

struct ActorConsumer {
    NativeNetClient& nc;
    ByteArray& b;

    bool mapMeet();
    bool mapBye();
    bool mapItem();
    bool step(bool run);
    bool turn();
    bool attack();
    bool buffDesp();

    // A ghost of the map other than the own character, or nothing: the own character's place,
    // facing and actions are the avatar's, corrected only by the forced move.
    NetGhostPtr other(int64_t id) const {
        auto g = nc.getGhostByID(id);
        return g && g != nc.m_main ? g : nullptr;
    }
};

// uint ghost id; int kind; short x; short y; byte dir; string name; int cloth; int weapon;
// int mount; int wing; int level; int job; int gender; int speed; int64 HP; int64 max HP;
// int state; int monster type; uint owner; int collect time.
bool ActorConsumer::mapMeet() {
    Meet m = Meet::read(b);
    if (b.isBad() || m.id == 0 || !isActorKind(m.kind))
        return false;
    if (nc.m_main && nc.m_main->getID() == m.id)
        return true;
    auto g = std::make_shared<NetGhost>(m.id, m.kind);
    g->setNetValue(attr::x, int64_t(m.x));
    g->setNetValue(attr::y, int64_t(m.y));
    if (m.dir <= 7)
        g->setNetValue(attr::dir, int64_t(m.dir));
    g->setNetValue(attr::name, m.name);
    g->setNetValue(attr::cloth, int64_t(m.cloth));
    g->setNetValue(attr::weapon, int64_t(m.weapon));
    g->setNetValue(attr::mount, int64_t(m.mount));
    g->setNetValue(attr::wing, int64_t(m.wing));
    g->setNetValue(attr::level, int64_t(m.level));
    g->setNetValue(attr::job, int64_t(m.job));
    g->setNetValue(attr::gender, int64_t(m.gender));
    g->setNetValue(attr::speed, int64_t(m.speed));
    g->setNetValue(attr::hp, std::max<int64_t>(m.hp, 0));
    g->setNetValue(attr::maxhp, m.maxhp);
    g->setNetValue(attr::state, int64_t(m.state));
    g->setNetValue(attr::monType, int64_t(m.monType));
    g->setNetValue(attr::item_owner, m.owner);
    g->setNetValue(attr::collecttime, int64_t(m.collectTime));
    const bool dead = m.maxhp > 0 && m.hp <= 0;
    g->setNetValue(attr::dead, int64_t(dead ? 1 : 0));
    nc.addGhost(g);
    if (auto p = GhostManager::getInstance().getPixesGhostByID(m.id)) {
        if (m.dir <= 7)
            p->setPAttr(avatar::dir, m.dir);
        if (dead)
            p->setPAttr(avatar::state, STATE_DIE);
    }
    return true;
}

// uint ghost id: the ghost leaves view (walked off, died and went, picked up).
bool ActorConsumer::mapBye() {
    const int64_t id = b.readUInt();
    if (b.isBad())
        return false;
    if (other(id))
        nc.removeGhost(id);
    return true;
}

// uint ghost id; short x; short y; int item type id; int item type; uint owner; string name.
bool ActorConsumer::mapItem() {
    GroundItem item = GroundItem::read(b);
    if (b.isBad() || item.id == 0)
        return false;
    if (nc.m_main && nc.m_main->getID() == item.id)
        return true;
    auto g = std::make_shared<NetGhost>(item.id, GHOST_ITEM);
    g->setNetValue(attr::x, int64_t(item.x));
    g->setNetValue(attr::y, int64_t(item.y));
    g->setNetValue(attr::item_id, int64_t(item.typeId));
    g->setNetValue(attr::item_type, int64_t(item.itemType));
    g->setNetValue(attr::item_owner, item.owner);
    g->setNetValue(attr::name, item.name);
    // The drop sprite is decorated (icon and name plate) when the ghost is attached.
    nc.addGhost(g);
    return true;
}

// uint ghost id; short x; short y; byte dir: one step onto (x, y), walking or running.
bool ActorConsumer::step(bool run) {
    Step s;
    std::tie(s.id, s.x, s.y, s.dir) = b.readFields<uint32_t, int16_t, int16_t, uint8_t>();
    if (b.isBad())
        return false;
    auto g = other(s.id);
    if (!g || g->getType() == GHOST_ITEM)
        return true;
    g->setNetValue(attr::x, int64_t(s.x));
    g->setNetValue(attr::y, int64_t(s.y));
    if (s.dir <= 7)
        g->setNetValue(attr::dir, int64_t(s.dir));
    if (auto p = GhostManager::getInstance().getPixesGhostByID(s.id)) {
        p->placeAtTile(s.x, s.y);
        if (s.dir <= 7)
            p->setPAttr(avatar::dir, s.dir);
        const bool mounted = g->attrInt(attr::mount) > 0;
        p->playAction(run ? (mounted ? STATE_MRUN : STATE_RUN) : (mounted ? STATE_MWALK : STATE_WALK),
                      run ? kRunShowSeconds : kWalkShowSeconds);
    }
    return true;
}

// uint ghost id; byte dir.
bool ActorConsumer::turn() {
    const auto [id, dir] = b.readFields<uint32_t, uint8_t>();
    if (b.isBad())
        return false;
    auto g = other(id);
    if (!g || g->getType() == GHOST_ITEM || dir > 7)
        return true;
    g->setNetValue(attr::dir, int64_t(dir));
    if (auto p = GhostManager::getInstance().getPixesGhostByID(id))
        p->setPAttr(avatar::dir, dir);
    return true;
}

// uint ghost id; byte dir; int skill id; uint target ghost id; short target x; short target y.
bool ActorConsumer::attack() {
    Strike s;
    std::tie(s.id, s.dir, s.skill, s.target, s.targetX, s.targetY) =
        b.readFields<uint32_t, uint8_t, int32_t, uint32_t, int16_t, int16_t>();
    if (b.isBad())
        return false;
    auto g = other(s.id);
    if (!g || g->getType() == GHOST_ITEM)
        return true;
    if (s.dir <= 7)
        g->setNetValue(attr::dir, int64_t(s.dir));
    if (auto p = GhostManager::getInstance().getPixesGhostByID(s.id)) {
        if (s.dir <= 7)
            p->setPAttr(avatar::dir, s.dir);
        p->setPAttr(avatar::target_x, s.targetX);
        p->setPAttr(avatar::target_y, s.targetY);
        // The plain attack (skill 100) is a strike, every other skill a cast.
        p->playAction(s.skill == 100 ? STATE_ATTACK : STATE_MAGIC, kStrikeShowSeconds);
    }
    return true;
}

// int count; count x { int buff id; int ui; int ui sort; string name; string description; string icon }.
bool ActorConsumer::buffDesp() {
    const int32_t count = b.readCount(NativeNetClient::kMaxBuffDespPerMessage, kBuffDespMinBytes);
    std::vector<BuffDef> defs;
    defs.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && b.ok(); ++i) {
        BuffDef d;
        d.id = b.readInt();
        d.ui = b.readInt();
        d.uisort = b.readInt();
        d.name = NativeNetClient::ghostText(b.readStringView());
        // A description keeps its line breaks; it is only cut.
        d.desp = host::utf8::clip(b.readStringView(), NativeNetClient::kMaxBuffDespBytes);
        d.icon = std::string(host::utf8::clipped(b.readStringView(), NativeNetClient::kMaxGhostTextBytes));
        defs.push_back(std::move(d));
    }
    if (b.isBad())
        return false;
    for (const BuffDef& d : defs)
        nc.setBuffDef(d);
    return true;
}

bool NativeNetClient::consumeActorMessage(uint16_t id, ByteArray& body) {
    ActorConsumer c{*this, body};
    using Reader = bool (ActorConsumer::*)();
    const std::pair<uint16_t, Reader> table[] = {
        {m_ids.mapMeet, &ActorConsumer::mapMeet}, {m_ids.mapBye, &ActorConsumer::mapBye},
        {m_ids.mapItem, &ActorConsumer::mapItem}, {m_ids.turn, &ActorConsumer::turn},
        {m_ids.attack, &ActorConsumer::attack},   {m_ids.buffDesp, &ActorConsumer::buffDesp},
    };
    if (id == 0)
        return false;
    bool ok = true;
    if (id == m_ids.walk || id == m_ids.run) {
        ok = c.step(id == m_ids.run);
    } else {
        const auto* row = std::find_if(std::begin(table), std::end(table), [id](auto& r) { return r.first == id; });
        if (row == std::end(table))
            return false;
        ok = (c.*(row->second))();
    }
    if (!ok)
        body.markBad();
    return true;
}

} // namespace core
