// The map side: map entry and leave, options, exits, NPC marks, the map-link graph, walk orders,
// spawn points, the monster search, pick-up, collecting and the town stones.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/util/Effects.h"
#include "app/util/Services.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/MapMessages.h"
#include "core/NativeNetClient.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds of the untrusted lists: far above any real map.
constexpr int32_t kMaxMapLinks = 100000;
// The counts of spawn points and found monsters travel as 16-bit values, which can still exceed
// these bounds, so the decoders check them before reserving memory.
constexpr int32_t kMaxMonGen = 10000;
constexpr int32_t kMaxFoundGhosts = 10000;
constexpr int32_t kMaxPickedItems = 1000;

// Stones are refused with another player this close (tiles).
constexpr double kStoneRadius = 8;
// At least this long between two spawn-point requests (game clock ms).
constexpr int64_t kMonGenIntervalMs = 1000;
// A collect request unanswered this long no longer blocks the next (game clock ms).
constexpr int64_t kCollectRequestTimeoutMs = 10000;

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::NotifyMapEnter netmsg::NotifyMapEnter::decode(core::ByteArray& ba) {
    // The core reads the same message: one reader for both.
    core::MapEnterMessage e = core::MapEnterMessage::read(ba);
    NotifyMapEnter m;
    m.mapId = std::move(e.mapId);
    m.miniMapId = e.miniMapId;
    m.mapFile = std::move(e.mapFile);
    m.mapName = std::move(e.mapName);
    m.wanderFight = e.wanderFight;
    m.mapType = e.mapType;
    return m;
}

netmsg::NotifyMapOption netmsg::NotifyMapOption::decode(core::ByteArray& ba) {
    core::MapOptionMessage r = core::MapOptionMessage::read(ba);
    NotifyMapOption m;
    NetMapOption& o = m.option;
    o.map_id = std::move(r.mapId);
    // The order of the pointers is the order of the options on the wire: option 2, counted from 0,
    // lands in autoalive. Moving an entry silently assigns values to the wrong fields.
    uint8_t* fields[] = {&o.pkprohibit, &o.pkallow,     &o.autoalive,  &o.nointeract,
                         &o.lockaction, &o.wanderdight, &o.fightstate, &o.maptype};
    // The loop is bounded by the core's option count, so the table above needs at least that many
    // pointers.
    for (size_t k = 0; k < r.options.size(); ++k)
        *fields[k] = r.options[k];
    return m;
}

netmsg::NotifyMapConn netmsg::NotifyMapConn::decode(core::ByteArray& ba) {
    NotifyMapConn m;
    NetMapConn& c = m.conn;
    c.mMapID = ba.readString();
    // The part after the map id is read by the core's own exit reader, so a change of the exit
    // layout is made there and reaches both sides.
    core::MapExit e = core::readMapExit(ba);
    c.mDesMapID = std::move(e.desMapId);
    c.mDesMapName = std::move(e.desMapName);
    c.mFromX = e.fromX;
    c.mFromY = e.fromY;
    c.mDesX = e.desX;
    c.mDesY = e.desY;
    c.mSize = e.size;
    return m;
}

netmsg::NotifyMiniMapConn netmsg::NotifyMiniMapConn::decode(core::ByteArray& ba) {
    NotifyMiniMapConn m;
    // The second argument is the least a link takes on the wire, two strings, and lets the count
    // be checked against the bytes present.
    int32_t count = ba.readCount(kMaxMapLinks, 8);
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    m.links.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        // Both strings go into named locals to fix the order of reading. As two arguments of one
        // call they could be evaluated in either order, which would swap the ends of the link.
        std::string from = ba.readString();
        std::string to = ba.readString();
        m.links.emplace_back(std::move(from), std::move(to));
    }
    return m;
}

netmsg::NotifyMapMiniNpc netmsg::NotifyMapMiniNpc::decode(core::ByteArray& ba) {
    NotifyMapMiniNpc m;
    NetMiniNpc& n = m.npc;
    n.mMapID = ba.readString();
    core::MapNpcMark k = core::readNpcMark(ba);
    n.mNpcName = std::move(k.name);
    n.mNpcShortName = std::move(k.shortName);
    n.mX = k.x;
    n.mY = k.y;
    n.mDirectFlyID = k.flyId;
    n.mShowNpcFlag = k.showName;
    n.mNum = k.num;
    return m;
}

// The fields are read and thrown away so that the buffer ends up behind the message; the handler
// has nothing to apply.
netmsg::NotifyNpcShowFlags netmsg::NotifyNpcShowFlags::decode(core::ByteArray& ba) {
    ba.readUInt();
    ba.readInt();
    return {};
}

netmsg::NotifyFreeDirectFly netmsg::NotifyFreeDirectFly::decode(core::ByteArray& ba) {
    ba.readInt();
    return {};
}

netmsg::NotifyFindRoadGotoNotify netmsg::NotifyFindRoadGotoNotify::decode(core::ByteArray& ba) {
    NotifyFindRoadGotoNotify m;
    m.mapId = ba.readString();
    m.x = ba.readInt();
    m.y = ba.readInt();
    m.target = ba.readString();
    m.flag = ba.readInt();
    return m;
}

netmsg::NotifyForceMove netmsg::NotifyForceMove::decode(core::ByteArray& ba) {
    return {core::ForceMoveMessage::read(ba).id};
}

netmsg::NotifyMapMonGen netmsg::NotifyMapMonGen::decode(core::ByteArray& ba) {
    NotifyMapMonGen m;
    m.mapId = ba.readString();
    int32_t count = ba.readShort();
    // A refused count returns before any memory is reserved. The map id is set by then and the
    // points are empty, so onNotifyMapMonGen ends with an empty list for that map.
    if (!ba.checkCount(count, kMaxMonGen, NetMonGen::kMinWireBytes))
        return m;
    m.points.reserve(size_t(count));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        NetMonGen g;
        g.id = ba.readInt();
        g.name = ba.readString();
        g.x = ba.readShort();
        g.y = ba.readShort();
        g.time = ba.readInt();
        m.points.push_back(std::move(g));
    }
    return m;
}

netmsg::ResFindMapGhost netmsg::ResFindMapGhost::decode(core::ByteArray& ba) {
    ResFindMapGhost m;
    m.mapId = ba.readString();
    // The name is not kept, but it has to be read to reach the count behind it.
    ba.readString(); // monster name
    int32_t count = ba.readShort();
    // As with the spawn points, a refused count gives an answer with its map id and no monsters,
    // which still ends the pending search.
    if (!ba.checkCount(count, kMaxFoundGhosts, NetMapGhost::kMinWireBytes))
        return m;
    m.ghosts.reserve(size_t(count));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        NetMapGhost g;
        g.id = ba.readInt();
        g.x = ba.readShort();
        g.y = ba.readShort();
        g.gtype = ba.readShort();
        m.ghosts.push_back(g);
    }
    return m;
}

netmsg::ResPickUpAll netmsg::ResPickUpAll::decode(core::ByteArray& ba) {
    ResPickUpAll m;
    // Each picked item is a single int, hence 4 bytes as the least size of an entry.
    int32_t count = ba.readCount(kMaxPickedItems, 4);
    m.itemIds.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        m.itemIds.push_back(ba.readInt());
    return m;
}

netmsg::NotifyShowProgressBar netmsg::NotifyShowProgressBar::decode(core::ByteArray& ba) {
    NotifyShowProgressBar m;
    m.duration = ba.readInt();
    m.caption = ba.readString();
    return m;
}

// ---------------------------------------------------------------- requests

void NetClientObject::PickUp(int32_t itemid, int32_t x, int32_t y) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPickUp);
    ba.writeInt(itemid);
    ba.writeInt(x);
    ba.writeInt(y);
    sendMsg(ba);
}

void NetClientObject::PickUpAll() {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPickUpAll);
    sendMsg(ba);
}

void NetClientObject::StartCollect(int64_t id) {
    // A request sent at 5000 blocks a call at 14999 and no longer one at 15000. The timeout covers
    // the unanswered request alone; a collect already running keeps blocking until a break or a
    // map entry.
    int64_t now = game::getTime();
    // A request the server never answered stops blocking after a while.
    if (m_bReqCollect && now - m_reqCollectTime >= kCollectRequestTimeoutMs)
        m_bReqCollect = false;
    // m_bReqCollect holds from the request to the answer, m_bCollecting from the progress bar on.
    // Either one makes a repeated call do nothing, so repeated clicks send one request.
    if (m_bCollecting || m_bReqCollect)
        return;
    m_bReqCollect = true;
    m_reqCollectTime = now;
    auto& nc = core::NativeNetClient::getInstance();
    core::NetGhostPtr target = nc.getGhostByID(id);
    core::NetGhostPtr self = nc.getMainGhost();
    // Facing the target is optional: if either ghost is unknown the turn is skipped and the
    // collect request still goes out.
    if (target && self) {
        host::Vec2 from{float(self->attrInt(Const::net_x)), float(self->attrInt(Const::net_y))};
        host::Vec2 to{float(target->attrInt(Const::net_x)), float(target->attrInt(Const::net_y))};
        int dir = game::getLogicDirection(from, to);
        // Turn is called just for a real change of direction. The new direction is also written to
        // the own ghost at once, so the next comparison does not see the old one.
        if (dir != self->attrInt(Const::net_dir)) {
            Turn(dir);
            self->setNetValue(Const::net_dir, dir);
        }
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqCollectStart);
    // The id is held in 64 bits here but travels as 32.
    ba.writeInt(int32_t(id));
    sendMsg(ba);
}

void NetClientObject::DirectFly(int32_t flyId) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqDirectFly);
    ba.writeInt(flyId);
    sendMsg(ba);
}

void NetClientObject::ReqMapMonGen(const std::string& param) {
    int64_t now = game::getTime();
    // The first call passes because no time is stored yet. A refused call leaves the stored time
    // alone, so the wait runs from the last request sent: after one at 5000, a call at 5999 is
    // dropped and one at 6000 goes out. The parameter makes no difference to the wait.
    if (last_ReqMapMonGen_time && now - *last_ReqMapMonGen_time < kMonGenIntervalMs)
        return;
    last_ReqMapMonGen_time = now;
    core::ByteArray& ba = BuildBA(NetProtocol::cReqMapMonGen);
    ba.writeString(param);
    sendMsg(ba);
}

void NetClientObject::reqFindMapGhost(const std::string& mapid, int16_t num, const std::string& name, int16_t gtype) {
    // The old result is cleared and the wanted map noted before sending. onResFindMapGhost does
    // the reverse, so a set request with no result means the search is still open.
    mMapGhostRes.reset();
    mMapGhostReq = mapid;
    core::ByteArray& ba = BuildBA(NetProtocol::cReqFindMapGhost);
    ba.writeString(mapid);
    ba.writeShort(num);
    ba.writeString(name);
    ba.writeShort(gtype);
    sendMsg(ba);
}

// ---------------------------------------------------------------- map entry

void NetClientObject::onNotifyMapEnter(netmsg::NotifyMapEnter&& m) {
    // Marks and exits belong to one map. They are emptied before the new id is set, and from then
    // on the handlers below accept entries for the new map.
    mMiniNpc.clear();
    mMapConn.clear();
    mNetMap.mMapID = std::move(m.mapId);
    mNetMap.mMiniMapID = m.miniMapId;
    mNetMap.mMapFile = std::move(m.mapFile);
    mNetMap.mName = std::move(m.mapName);
    mNetMap.mMapType = m.mapType;
    game::wanderFight = m.wanderFight > 0;
    // A collect of the old map is over, whatever the server says.
    m_bReqCollect = false;
    m_bCollecting = false;
    // Outside the game the map is just stored and the entry steps are not run from here.
    if (links.isInGame && links.isInGame())
        GameEnterMap();
}

void NetClientObject::GameEnterMap() {
    game::tishengdsq = 0;
    // onNotifyMapLeave empties the id and onNotifyMapEnter fills it. Without one there is no map
    // to enter, so the client goes back to the login before any of the steps below, which rely on
    // the id.
    if (!mNetMap.mMapID) {
        if (links.showMsg)
            links.showMsg("登录失败,请重试", 3);
        game::ExitToRelogin();
        return;
    }
    // The search, its result and the spawn points describe the map just left and would put wrong
    // marks on the new one.
    mMapGhostReq.reset();
    mMapGhostRes.reset();
    mMapGhostMapId.clear();
    mMapGhostList.clear();
    mMapMonGenId.clear();
    mMapMonGen.clear();
    NetClientLinks* l = &links;
    // The receiver of the list holds its own view of it, so it is handed an empty one as well.
    if (l->setMapGhostList)
        l->setMapGhostList("", {});
    if (l->mainRoleUpdateAttr)
        l->mainRoleUpdateAttr();
    // Auto fight is stopped first and started again below if cruising is on and the map type is
    // not 1. In the other order the stop would end the fight just started.
    if (l->stopAutoFight)
        l->stopAutoFight(true);
    if (auto avatar = core::GhostManager::getInstance().getMainAvatar())
        avatar->updateAtkSpeed();
    if (l->cruiseOpen && l->cruiseOpen() && mNetMap.mMapType != 1 && l->startAutoFight)
        l->startAutoFight();
    PlayAudio::mapMusic(*mNetMap.mMapID);
    // onNotifyMapEnter has checked this already, but the method can also be called directly, so
    // the state is asked again.
    if (l->isInGame && l->isInGame() && l->clearMapEffects)
        l->clearMapEffects();
    alertLocalMsg(mNetMap.mName, "map");
    notify(Notify::EVENT_CHANGE_MAP);
    notify(Notify::EVENT_MOVE_END);
    bool pk = std::find(PKMapIds.begin(), PKMapIds.end(), *mNetMap.mMapID) != PKMapIds.end();
    // PkEnable is the number 1 on a listed map and the boolean false otherwise, so a listener has
    // to cope with both types.
    notify(Notify::EVENT_MAP_ENTER, {{"PkEnable", pk ? nlohmann::json(1) : nlohmann::json(false)}});
    notify(Notify::EVENT_CLOSE_PANEL, {{"str", "panel_minimap"}});
    if (l->resetLeftTopTick)
        l->resetLeftTopTick();
}

void NetClientObject::onNotifyMapLeave(netmsg::Empty&&) {
    // The id is saved before it is emptied, or the last map would be lost. Until the next entry no
    // map id matches, so exits, marks and spawn points arriving in between are not taken over.
    mNetMap.mLastMapID = mNetMap.mMapID;
    mNetMap.mMapID.reset();
    mCharacter.mX = 0;
    mCharacter.mY = 0;
    notify(Notify::EVENT_MAP_LEAVE);
}

void NetClientObject::onNotifyMapOption(netmsg::NotifyMapOption&& m) {
    // The newest message decides: this overwrites the value set on map entry, whichever map the
    // option names.
    game::wanderFight = m.option.wanderdight > 0;
    // The key is a copy because the option itself is moved into the map and keeps its own id.
    std::string id = m.option.map_id;
    mapOption.insert_or_assign(std::move(id), std::move(m.option));
    if (core::GhostManager::getInstance().getMainAvatar() && links.checkAutoMove)
        links.checkAutoMove();
}

void NetClientObject::onNotifyMapConn(netmsg::NotifyMapConn&& m) {
    if (m.conn.mMapID != mNetMap.mMapID)
        return;
    std::string dest = m.conn.mDesMapID;
    // Exits are keyed by destination: of two exits leading to the same map, the later one replaces
    // the earlier.
    mMapConn.insert_or_assign(std::move(dest), std::move(m.conn));
}

void NetClientObject::onNotifyMiniMapConn(netmsg::NotifyMiniMapConn&& m) {
    // Links are directed and a map can have several: A to B is stored under A and adds nothing
    // under B. The graph spans all maps, so map entry does not clear it.
    for (auto& [from, to] : m.links)
        mMiniMapConn[from].push_back(std::move(to));
}

void NetClientObject::onNotifyMapMiniNpc(netmsg::NotifyMapMiniNpc&& m) {
    // A mark for another map, or one arriving between leave and entry, would otherwise show up on
    // the wrong map.
    if (m.npc.mMapID != mNetMap.mMapID)
        return;
    auto same = [&](const NetMiniNpc& n) { return n.mNpcName == m.npc.mNpcName; };
    auto it = std::find_if(mMiniNpc.begin(), mMiniNpc.end(), same);
    if (it == mMiniNpc.end()) {
        mMiniNpc.push_back(std::move(m.npc));
        return;
    }
    *it = std::move(m.npc);
    // At most one entry per name: later duplicates go.
    mMiniNpc.erase(std::remove_if(std::next(it), mMiniNpc.end(), same), mMiniNpc.end());
}

void NetClientObject::onNotifyNpcShowFlags(netmsg::NotifyNpcShowFlags&&) {}
void NetClientObject::onNotifyFreeDirectFly(netmsg::NotifyFreeDirectFly&&) {}

// ---------------------------------------------------------------- walk orders

void NetClientObject::onNotifyFindRoadGotoNotify(netmsg::NotifyFindRoadGotoNotify&& m) {
    // The name is set before the walk starts, so it is in place when the walk uses it. An order
    // without a target leaves the earlier name standing.
    if (!m.target.empty() && links.setTargetNPCName)
        links.setTargetNPCName(m.target);
    if (links.startAutoMoveToMap)
        links.startAutoMoveToMap(m.mapId, m.x, m.y, m.flag);
}

void NetClientObject::onNotifyGotoEndNotify(netmsg::Text&& m) {
    // The walk and the fight are ended before the task goes on, and the target name is set in
    // between. Continuing the task comes last, since it may start a new walk that the earlier
    // steps would cancel.
    if (auto avatar = core::GhostManager::getInstance().getMainAvatar())
        avatar->clearAutoMove();
    if (links.stopAutoFight)
        links.stopAutoFight(false);
    if (links.setTargetNPCName)
        links.setTargetNPCName(m.text);
    if (links.MoveToContinueTask)
        links.MoveToContinueTask();
}

// Moves of other ghosts are ignored. The cast matters for ids with the top bit set: an own id
// stored as -1 compares as 4294967295.
void NetClientObject::onNotifyForceMove(netmsg::NotifyForceMove&& m) {
    // Ghost ids travel as uint; the own id is compared as the same unsigned 32 bits.
    if (m.ghostId == uint32_t(mCharacter.mID) && links.MoveToContinueTask)
        links.MoveToContinueTask();
}

// ---------------------------------------------------------------- spawn points and the search

void NetClientObject::onNotifyMapMonGen(netmsg::NotifyMapMonGen&& m) {
    // Emptied before the map is compared, so an answer for another map leaves no points instead of
    // the old ones.
    mMapMonGenId.clear();
    mMapMonGen.clear();
    if (m.mapId != mNetMap.mMapID)
        return;
    mMapMonGenId = m.mapId;
    mMapMonGen = std::move(m.points);
}

void NetClientObject::onResFindMapGhost(netmsg::ResFindMapGhost&& m) {
    mMapGhostMapId.clear();
    mMapGhostList.clear();
    // The answer is noted even when it is for another map, and the request is cleared at the end
    // in either case, so nobody waits for a search that has been answered.
    mMapGhostRes = m.mapId;
    if (m.mapId == mNetMap.mMapID) {
        mMapGhostMapId = m.mapId;
        // Keyed by ghost id, so a ghost listed twice is kept once with its later data.
        for (const NetMapGhost& g : m.ghosts)
            mMapGhostList.insert_or_assign(g.id, g);
        // An empty result is not passed on; the receiver keeps what it was last given.
        if (!m.ghosts.empty() && links.setMapGhostList)
            links.setMapGhostList(m.mapId, mMapGhostList);
    }
    mMapGhostReq.reset();
}

// ---------------------------------------------------------------- pick-up

void NetClientObject::onResPickUpAll(netmsg::ResPickUpAll&& m) {
    host::NodePtr layer = util::services().touchLayer ? util::services().touchLayer() : nullptr;
    std::optional<host::Vec2> end = links.bagButtonPoint ? links.bagButtonPoint() : std::nullopt;
    // The rest is decoration, an icon flying to the bag button. Without a layer to draw on or a
    // point to fly to it is left out, and no game state depends on it.
    if (!layer || !end)
        return;
    auto& nc = core::NativeNetClient::getInstance();
    auto& ghosts = core::GhostManager::getInstance();
    for (int32_t id : m.itemIds) {
        core::NetGhostPtr ghost = nc.getGhostByID(id);
        core::PixesGhostPtr drawn = ghosts.getPixesGhostByID(id);
        // The item may be gone from the map or not drawn by the time the answer arrives; it is
        // then skipped and the others still fly.
        if (!ghost || !drawn || !drawn->getSprite())
            continue;
        host::SpritePtr icon = util::createItemIconSprite(ghost->attrInt(Const::net_item_id));
        if (!icon)
            continue;
        // The drawn item and the icon have different parents, so the position goes through world
        // coordinates into those of the layer. The target point is converted the same way.
        icon->setPosition(layer->convertToNodeSpace(drawn->getSprite()->convertToWorldSpace({0, 0})));
        icon->setScale(0.6f);
        layer->addChild(icon);
        host::Vec2 target = layer->convertToNodeSpace(*end);
        // The icon hops up and down twice by 20, which brings it back to its start, and then flies
        // to the bag: four steps of 0.1 s and one of 0.8 s, 1.2 s in all. coinMusicNum is set on
        // arrival, and removal comes last because it takes the icon off the layer. The callback
        // holds a plain pointer to this object, which has to live that long.
        icon->runAction(host::Sequence::create({
            host::Spawn::create({host::MoveBy::create(0.1f, {0, 20}), host::ScaleTo::create(0.1f, 1.0f)}),
            host::MoveBy::create(0.1f, {0, -20}),
            host::MoveBy::create(0.1f, {0, 20}),
            host::MoveBy::create(0.1f, {0, -20}),
            host::MoveTo::create(0.8f, target),
            host::CallFunc::create([this] { coinMusicNum = 1; }),
            host::RemoveSelf::create(),
        }));
    }
}

// ---------------------------------------------------------------- collecting

void NetClientObject::onNotifyShowProgressBar(netmsg::NotifyShowProgressBar&& m) {
    notify(Notify::EVENT_START_PROGRESS, {{"time", m.duration}, {"info", m.caption}});
    // The bar is shown for any progress message, but the collect state changes just when a request
    // was pending; other progress must not count as collecting.
    if (!m_bReqCollect)
        return;
    m_bCollecting = true;
    m_bReqCollect = false;
    // The time allowed is one and a half times the duration taken as seconds: 4 gives 6000 ms from
    // now. The cast comes before the multiplication because a duration of 2000000 would overflow
    // 32 bits.
    m_collectTime = game::getTime() + int64_t(m.duration) * 1500;
}

void NetClientObject::onNotifyCollectBreak(netmsg::Empty&&) {
    notify(Notify::EVENT_STOP_PROGRESS);
    // Both flags are cleared, since a break can arrive before the progress bar has turned the
    // request into a running collect.
    m_bCollecting = false;
    m_bReqCollect = false;
}

void NetClientObject::onNotifyCollectEnd(netmsg::Result&& m) {
    if (links.completeCollect)
        links.completeCollect(m.result);
}

// ---------------------------------------------------------------- stones

bool NetClientObject::has_near_player() const {
    auto& nc = core::NativeNetClient::getInstance();
    core::NetGhostPtr self = nc.getMainGhost();
    // Without the own ghost no distance can be measured; the answer is then no, and the stones are
    // not refused.
    if (!self)
        return false;
    double mx = double(self->attrInt(Const::net_x)), my = double(self->attrInt(Const::net_y));
    for (int64_t id : nc.getNearGhost(Const::GHOST_PLAYER)) {
        core::NetGhostPtr g = nc.getGhostByID(id);
        // An id from the near list may have no ghost behind it; it is passed over.
        if (!g)
            continue;
        double dx = double(g->attrInt(Const::net_x)) - mx, dy = double(g->attrInt(Const::net_y)) - my;
        // Straight-line distance, with the limit itself outside: a player 5 and 6 tiles away is at
        // about 7.8 and counts, one exactly 8 tiles away does not.
        if (std::sqrt(dx * dx + dy * dy) < kStoneRadius)
            return true;
    }
    return false;
}

// Refusal needs both a player nearby and mpaAreatype 0; with any other area value the stone works
// in company too. The notice is shown here, so a caller just returns on true.
bool NetClientObject::stoneRefused(const std::string& text) {
    if (!has_near_player() || game::mpaAreatype != 0)
        return false;
    alertLocalMsg(text, "alert");
    return true;
}

// The refusal is tested before auto fight is stopped, so a refused stone leaves the fight running.
void NetClientObject::useBackStone() {
    if (stoneRefused("身边有玩家.不能回城"))
        return;
    if (links.stopAutoFight)
        links.stopAutoFight(false);
    PushScriptTable("gui.PanelBag.handlePanelData", R"({"actionid":"useRandomhuicheng"})");
}

// Unlike the back stone, this one leaves auto fight as it is.
void NetClientObject::useRandomStone() {
    if (stoneRefused("身边有玩家.不能随机"))
        return;
    PushScriptTable("gui.PanelBag.handlePanelData", R"({"actionid":"useRandomStone"})");
}

void NetClientObject::useBackStoneMainland() {
    if (stoneRefused("身边有玩家.不能传送大陆"))
        return;
    // The stone is not used up here; the panel is opened and the rest is left to it.
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Mainland"}});
}
