/*
 * Keeps the ghost table and the state that must change with it: tiles for eviction, buffs, the own
 * character and the current map. A ghost enters through addGhost, which makes room if needed,
 * updates the table and tiles, attaches the drawn actor and then raises the events. It leaves
 * through removeGhost, or in bulk through initClient and switchMap, with the leave event raised
 * while the ghost can still be looked up. Event handlers run inside these calls and may change the
 * table, so ids are copied or looked up again around a dispatch.
 */
#include "core/NativeNetClient.h"

#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/ScriptEvents.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace core {

NativeNetClient& NativeNetClient::getInstance() {
    static NativeNetClient instance;
    return instance;
}

void NativeNetClient::setNetMsgListen(int msgId, bool listen) {
    if (listen)
        m_listen.insert(msgId);
    else
        m_listen.erase(msgId);
}

void NativeNetClient::raiseLeaving(int64_t keepId) {
    // The ids are copied before the first dispatch, since a handler that adds or removes a ghost
    // would disturb a loop running over m_ghosts itself.
    std::vector<int64_t> ids;
    ids.reserve(m_ghosts.size());
    for (const auto& [id, g] : m_ghosts)
        if (id != keepId)
            ids.push_back(id);
    for (int64_t id : ids)
        ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_MAP_BYE, {id});
}

void NativeNetClient::initClient() {
    // No ghost is held under id 0, because addGhost refuses it, so keeping 0 spares none. The
    // events must precede the clearing, or handlers would find no ghost for the id.
    raiseLeaving(0);
    GhostManager::getInstance().clear();
    m_places.clear();
    m_ghosts.clear();
    m_main.reset();
    if (m_map)
        m_map->getRoot()->removeFromParent();
    m_map.reset();
    m_buffs.clear();
    m_mapOptions.clear();
    m_ownGuild.reset();
}

NetGhostPtr NativeNetClient::getGhostByID(int64_t id) const {
    auto it = m_ghosts.find(id);
    return it == m_ghosts.end() ? nullptr : it->second;
}

// The reach is a square, not a circle: the larger of the two axis offsets counts. An offset of
// (18, 18) is near, (19, 0) is not. Without an own character every ghost is near.
bool NativeNetClient::isNear(const NetGhost& g) const {
    if (!m_main)
        return true;
    return std::max(std::abs(g.getX() - m_main->getX()), std::abs(g.getY() - m_main->getY())) <= kNearRange;
}

// When several nearby ghosts share the name, the lowest id wins, as the table is ordered by id.
NetGhostPtr NativeNetClient::findGhostByName(const std::string& name) const {
    if (name.empty())
        return nullptr;
    for (auto& [id, g] : m_ghosts)
        if (g->getName() == name && isNear(*g))
            return g;
    return nullptr;
}

std::vector<int64_t> NativeNetClient::getNearGhost(int kind) const {
    std::vector<int64_t> ids;
    for (auto& [id, g] : m_ghosts)
        if (g->getType() == kind && g != m_main && isNear(*g))
            ids.push_back(id);
    return ids;
}

// Unlike the near queries, this one has no range test and includes the own character.
std::vector<int64_t> NativeNetClient::getGhostsAtPos(int kind, int x, int y) const {
    std::vector<int64_t> ids;
    for (auto& [id, g] : m_ghosts)
        if ((kind == 0 || g->getType() == kind) && g->getX() == x && g->getY() == y)
            ids.push_back(id);
    return ids;
}

// Candidates come from the square of isNear but are ranked by squared straight-line distance:
// offsets (3, 4) and (5, 0) both give 25, and the strict comparison keeps the lower id. Without an
// own character every d is 0, so the lowest id of the kind is returned.
NetGhostPtr NativeNetClient::getNearestGhost(int kind) const {
    NetGhostPtr best;
    int64_t bestD = 0;
    for (auto& [id, g] : m_ghosts) {
        if (g->getType() != kind || g == m_main || !isNear(*g))
            continue;
        int64_t d = 0;
        if (m_main) {
            int64_t dx = g->getX() - m_main->getX(), dy = g->getY() - m_main->getY();
            d = dx * dx + dy * dy;
        }
        if (!best || d < bestD) {
            best = g;
            bestD = d;
        }
    }
    return best;
}

// initClient also empties the stored map options, so there are none to apply to the new map here.
std::shared_ptr<GameMap> NativeNetClient::enterMap(const std::string& mapId, int width, int height) {
    initClient();
    m_map = std::make_shared<GameMap>(mapId, width, height);
    return m_map;
}

std::shared_ptr<GameMap> NativeNetClient::switchMap(const std::string& mapId, int width, int height, int x, int y,
                                                    int dir) {
    auto& gm = GhostManager::getInstance();
    raiseLeaving(m_main ? m_main->getID() : 0);
    NetGhostPtr own = m_main;
    gm.clearExceptMain();
    m_places.clear();
    m_ghosts.clear();
    // The own character goes back into the table but not into m_places, which leaves it out so
    // that it is never chosen for eviction.
    if (own)
        m_ghosts[own->getID()] = own;
    for (auto it = m_buffs.begin(); it != m_buffs.end();)
        it = (own && it->first == own->getID()) ? std::next(it) : m_buffs.erase(it);
    if (m_map)
        m_map->getRoot()->removeFromParent();
    m_map = std::make_shared<GameMap>(mapId, width, height);
    applyMapOptions();
    if (own) {
        // The ghost's tile is set as well as the avatar's, because isNear and the distance queries
        // read it from the ghost.
        own->setNetValue(attr::x, int64_t(x));
        own->setNetValue(attr::y, int64_t(y));
        if (auto avatar = gm.getMainAvatar()) {
            m_map->getActorLayer()->addChild(avatar->getSprite(), y);
            avatar->forcePlace(x, y, dir);
        }
    }
    return m_map;
}

void NativeNetClient::setMapOptions(const std::string& mapId, const MapOptions& options) {
    // At the cap only an unknown map id is refused; a held one can still be updated.
    if (m_mapOptions.size() >= kMaxMapOptions && !m_mapOptions.count(mapId))
        return;
    m_mapOptions[mapId] = options;
    if (m_map && m_map->getMapID() == mapId)
        applyMapOptions();
}

// The pointer leads into m_mapOptions and is invalid once initClient clears it.
const MapOptions* NativeNetClient::getMapOptions(const std::string& mapId) const {
    auto it = m_mapOptions.find(mapId);
    return it == m_mapOptions.end() ? nullptr : &it->second;
}

void NativeNetClient::applyMapOptions() {
    if (!m_map)
        return;
    const MapOptions* o = getMapOptions(m_map->getMapID());
    if (!o)
        return;
    // The first seven option bytes are the map switches from pkprohibit to fightstate.
    for (int i = 0; i < 7; ++i)
        m_map->setSwitch(kSwitchPkProhibit + i, (*o)[i]);
}

const std::map<int, NativeBuff>* NativeNetClient::getBuffs(int64_t ghostId) const {
    auto it = m_buffs.find(ghostId);
    return it == m_buffs.end() ? nullptr : &it->second;
}

// The tile is filled in before the ghost is handed over, because eviction and m_places measure
// from it.
NetGhostPtr NativeNetClient::addGhost(int64_t id, int kind, int x, int y, const std::string& name) {
    if (id == 0)
        return nullptr;
    auto g = std::make_shared<NetGhost>(id, kind);
    g->setNetValue(attr::x, int64_t(x));
    g->setNetValue(attr::y, int64_t(y));
    if (!name.empty())
        g->setNetValue(attr::name, name);
    return addGhost(std::move(g));
}

std::string NativeNetClient::ghostText(std::string_view wire) {
    std::string text = host::utf8::stripControls(wire);
    // Clipping follows the stripping, so removed control characters don't use up the limit. For
    // example, 43 characters of three bytes make 129 bytes and are cut to 126.
    text.resize(host::utf8::clipped(text, kMaxGhostTextBytes).size());
    return text;
}

// Expects a full table and a newcomer whose id is not yet held; addGhost checks both.
bool NativeNetClient::makeRoomFor(const NetGhost& newcomer) {
    if (!m_ghostCapLogged) {
        host::log("core: ghost table at its cap of " + std::to_string(kMaxGhosts) +
                  " ghosts; the farthest make room for newcomers");
        m_ghostCapLogged = true;
    }
    // Distances from the own character, or from the newcomer when it is the own character.
    const NetGhost* centre = newcomer.getType() == GHOST_THIS ? &newcomer : m_main.get();
    // Must use the same measure as m_places.farthestFrom, because the two results are compared
    // below.
    auto distance = [centre](const NetGhost& g) {
        return std::max(std::abs(g.getX() - centre->getX()), std::abs(g.getY() - centre->getY()));
    };
    int64_t victim = 0;
    if (!centre) {
        // No own character to measure from (actors sent before the character): the lowest id
        // goes, the newcomer's included; any fixed rule would do.
        victim = std::min(m_ghosts.begin()->first, newcomer.getID());
    } else {
        // The farthest held ghost, the lowest id among equals; a newcomer just as far goes itself,
        // so a table at its cap does not churn.
        const auto far = m_places.farthestFrom(centre->getX(), centre->getY());
        if (far)
            victim = far->id;
        // With the farthest held ghost at 30 tiles, a newcomer at 30 is refused and one at 29
        // replaces it. An own character is always admitted; if m_places is empty, victim stays 0
        // and the removal does nothing.
        if (newcomer.getType() != GHOST_THIS && (!far || distance(newcomer) >= far->distance))
            victim = newcomer.getID();
    }
    if (victim == newcomer.getID())
        return false;
    removeGhost(victim);
    return true;
}

NetGhostPtr NativeNetClient::addGhost(NetGhostPtr g) {
    if (!g || g->getID() == 0)
        return nullptr;
    const int64_t id = g->getID();
    const int kind = g->getType();
    if (m_ghosts.size() < kMaxGhosts)
        m_ghostCapLogged = false;
    // Replacing a held id is a full removal, with leave event and loss of its buffs, and needs no
    // room made.
    if (m_ghosts.count(id))
        removeGhost(id);
    else if (m_ghosts.size() >= kMaxGhosts && !makeRoomFor(*g))
        return nullptr;
    m_ghosts[id] = g;
    if (kind == GHOST_THIS) {
        // An own character of another id still held becomes a ghost like any other.
        if (m_main && m_main != g) {
            // The old own character was missing from m_places; it is added only if the table still
            // holds that same object.
            auto held = m_ghosts.find(m_main->getID());
            if (held != m_ghosts.end() && held->second == m_main)
                m_places.add(*m_main);
        }
        m_main = g;
    } else {
        m_places.add(*g);
    }
    // Attaching comes before the events, so that meet handlers already find the drawn actor.
    GhostManager::getInstance().attach(g);
    auto& se = ScriptEvents::getInstance();
    se.dispatchEvent(SCRIPTEVENT_MAP_MEET, {id});
    if (kind == GHOST_PLAYER)
        se.dispatchEvent(SCRIPTEVENT_AFTER_ADD_NET_GHOST, {id});
    return g;
}

void NativeNetClient::removeGhost(int64_t id) {
    auto it = m_ghosts.find(id);
    if (it == m_ghosts.end())
        return;
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_MAP_BYE, {id});
    it = m_ghosts.find(id); // the handler may have changed the table
    if (it == m_ghosts.end())
        return;
    if (it->second == m_main)
        m_main.reset();
    // Tile and table entry go before the buffs and the drawn actor; the tile must be removed while
    // the iterator is still valid.
    m_places.remove(*it->second);
    m_ghosts.erase(it);
    m_buffs.erase(id);
    GhostManager::getInstance().detach(id);
}

void NativeNetClient::setBuffDef(const BuffDef& def) {
    // As with map options, a full table still accepts a new definition for an id it holds.
    if (m_buffDefs.size() >= kMaxBuffDefs && !m_buffDefs.count(def.id))
        return;
    m_buffDefs[def.id] = def;
}

const BuffDef* NativeNetClient::getBuffDef(int id) const {
    auto it = m_buffDefs.find(id);
    return it == m_buffDefs.end() ? nullptr : &it->second;
}

} // namespace core
