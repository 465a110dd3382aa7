/*
 * Keeps a drawn actor for each network ghost id and drives them frame by frame. attach builds an
 * actor, registers it and hangs its sprite in the current map's actor layer; detach and the two
 * clears undo that. m_updating is the subset of m_ghosts that needs time steps, so a frame
 * advances few actors but lets every figure check its look. Selection, death and the relive
 * countdown reach the client's functions through ScriptEvents, and those may change the actors, so
 * loops that call out work on a snapshot.
 */
#include "core/GhostManager.h"

#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"

#include <algorithm>

namespace core {

GhostManager& GhostManager::getInstance() {
    static GhostManager instance;
    return instance;
}

PixesGhostPtr GhostManager::getPixesGhostByID(int64_t id) const {
    auto it = m_ghosts.find(id);
    return it == m_ghosts.end() ? nullptr : it->second;
}

PixesGhostPtr GhostManager::getPixesAvatarByID(int64_t id) const {
    auto g = getPixesGhostByID(id);
    return (g && g->getType() != GHOST_ITEM) ? g : nullptr;
}

// The factory may be unset or return nothing; a plain node then stands in, so the caller gets a
// node carrying the name either way.
host::NodePtr GhostManager::createLabel(const std::string& name) const {
    host::NodePtr n = m_labelFactory ? m_labelFactory(name) : nullptr;
    if (!n)
        n = host::Node::create();
    n->setName(name);
    return n;
}

PixesGhostPtr GhostManager::attach(const NetGhostPtr& ghost) {
    if (!ghost)
        return nullptr;
    // An id that is attached again replaces its old actor. Without this the old sprite would stay
    // in the layer with no entry left to remove it. If that id was selected, the selection is lost
    // too.
    detach(ghost->getID());
    PixesGhostPtr g;
    if (ghost->getType() == GHOST_THIS) {
        m_main = std::make_shared<MainAvatar>(ghost);
        m_main->setStepSender(m_stepSender);
        g = m_main;
    } else {
        g = std::make_shared<PixesGhost>(ghost);
    }
    m_ghosts[ghost->getID()] = g;
    if (g->needsUpdate())
        m_updating[ghost->getID()] = g;
    // The tile row is the z-order, so an actor on row 12 is drawn over one on row 11. With no
    // current map the actor is still registered, but its sprite has no parent.
    if (auto map = NativeNetClient::getInstance().getMap())
        map->getActorLayer()->addChild(g->getSprite(), ghost->getY());
    g->placeAtTile(ghost->getX(), ghost->getY());
    g->refreshFigure();
    g->refreshVisibility();
    g->decoratePlate();
    return g;
}

void GhostManager::detach(int64_t id) {
    auto it = m_ghosts.find(id);
    if (it == m_ghosts.end())
        return;
    // This copy keeps the actor alive once both maps have let go of it; the comparison with m_main
    // and the sprite removal below still need it. A selected actor that leaves raises no
    // deselection event.
    PixesGhostPtr g = it->second;
    m_ghosts.erase(it);
    m_updating.erase(id);
    if (m_selected == id)
        m_selected = 0;
    if (m_main == g)
        m_main.reset();
    g->getSprite()->removeFromParent();
}

// The sender is stored as well as passed on, because attach hands the stored one to each avatar
// built later.
void GhostManager::setMainStepSender(StepSender sender) {
    m_stepSender = std::move(sender);
    if (m_main)
        m_main->setStepSender(m_stepSender);
}

void GhostManager::clear() {
    // The actors move to a local map first, so a lookup made while the sprites are being removed
    // finds nothing. The label factory and the step sender are kept.
    auto ghosts = std::move(m_ghosts);
    m_ghosts.clear();
    m_updating.clear();
    for (auto& [id, g] : ghosts)
        g->getSprite()->removeFromParent();
    m_main.reset();
    m_selected = 0;
    m_reliveLabel.reset();
    m_reliveLeft = 0;
}

void GhostManager::clearExceptMain() {
    auto ghosts = std::move(m_ghosts);
    m_ghosts.clear();
    m_updating.clear();
    for (auto& [id, g] : ghosts) {
        // The own avatar's sprite lives on in the next map's layer: it leaves without clean-up.
        g->getSprite()->removeFromParent(g != m_main);
        // The own avatar goes back into both maps under its old id, so it keeps being stepped each
        // frame. Unlike clear(), this leaves a running relive countdown alone.
        if (g == m_main)
            m_ghosts[id] = m_updating[id] = g;
    }
    m_selected = 0;
}

void GhostManager::wake(const PixesGhostPtr& ghost) {
    if (!ghost)
        return;
    // Just the actor registered under the id now is accepted. One already detached or replaced
    // would otherwise be stepped each frame without being on the map.
    auto it = m_ghosts.find(ghost->getID());
    if (it != m_ghosts.end() && it->second == ghost)
        m_updating[ghost->getID()] = ghost;
}

void GhostManager::visitGhosts(int kind, const std::string& functionName) {
    // Snapshot: the visited function may add or remove actors.
    std::vector<PixesGhostPtr> list;
    for (auto& [id, g] : m_ghosts)
        if (g->getType() == kind)
            list.push_back(g);
    auto& se = ScriptEvents::getInstance();
    // The snapshot shares ownership, so an actor detached by an earlier call is still valid here
    // and is still visited.
    for (auto& g : list)
        se.call(functionName, {int64_t(kind), objectValue(g)});
}

bool GhostManager::isHiddenBySwitches(const PixesGhost& g) const {
    switch (g.getType()) {
    case GHOST_PLAYER: {
        if (m_hidePlayers)
            return true;
        if (m_hideGuild) {
            // Needs the own character's ghost and a guild name on the other player: two players
            // without a guild do not count as guild mates, and before the own ghost exists nobody
            // is hidden by this switch.
            auto me = NativeNetClient::getInstance().getMainGhost();
            std::string guild = g.getNetGhost()->attrText(attr::guild_name);
            return me && !guild.empty() && guild == me->attrText(attr::guild_name);
        }
        return false;
    }
    case GHOST_MONSTER:
        return m_hideMonsters;
    case GHOST_SLAVE:
        return m_hideSlaves;
    // The own character and items on the ground land here, so no switch hides them.
    default:
        return false;
    }
}

void GhostManager::refreshAll() {
    for (auto& [id, g] : m_ghosts)
        g->refreshVisibility();
}

void GhostManager::setHideEffects(bool h) {
    m_hideEffects = h, refreshAll();
}
void GhostManager::setHideAllPlayers(bool h) {
    m_hidePlayers = h, refreshAll();
}
void GhostManager::setHideGuildPlayers(bool h) {
    m_hideGuild = h, refreshAll();
}
void GhostManager::setHideMonsters(bool h) {
    m_hideMonsters = h, refreshAll();
}
void GhostManager::setHideShadows(bool h) {
    m_hideShadows = h, refreshAll();
}
void GhostManager::setHideSlaves(bool h) {
    m_hideSlaves = h, refreshAll();
}
void GhostManager::setHideWings(bool h) {
    m_hideWings = h, refreshAll();
}

bool GhostManager::hitActor(const PixesGhost& g, host::Vec2 screenPoint) const {
    const auto& sprite = g.getSprite();
    if (host::Node::isNull(sprite) || !sprite->isVisibleInTree() || g.isHideFigure() || isHiddenBySwitches(g))
        return false;
    host::Vec2 p = sprite->convertToNodeSpace(screenPoint);
    const host::Rect box = PixesGhost::figureBox();
    if (!box.containsPoint(p))
        return false;
    auto& se = ScriptEvents::getInstance();
    const int64_t cloth = g.getNetGhost()->attrInt(attr::cloth);
    // The client decides by actor type and cloth whether the box is precise enough. If
    // check_touch_pos is not defined or answers false, a hit in the box counts.
    if (se.hasFunction(fn::check_touch_pos) && toBool(se.call(fn::check_touch_pos, {int64_t(g.getType()), cloth}))) {
        // Shape-accurate touch: the point in the picture's own pixels, y from the top.
        return toBool(se.call(fn::handleTouchPixels, {cloth, double(p.x - box.minX()), double(box.maxY() - p.y)}));
    }
    return true;
}

std::vector<int64_t> GhostManager::hitTestAll(host::Vec2 screenPoint, int kind) const {
    std::vector<const PixesGhost*> hits;
    for (auto& [id, g] : m_ghosts)
        if ((kind == 0 || g->getType() == kind) && hitActor(*g, screenPoint))
            hits.push_back(g.get());
    // Top-most first: higher z-order, then later arrival among equals.
    std::sort(hits.begin(), hits.end(), [](const PixesGhost* a, const PixesGhost* b) {
        const auto &sa = a->getSprite(), &sb = b->getSprite();
        if (sa->getLocalZOrder() != sb->getLocalZOrder())
            return sa->getLocalZOrder() > sb->getLocalZOrder();
        return sa->getOrderOfArrival() > sb->getOrderOfArrival();
    });
    std::vector<int64_t> ids;
    ids.reserve(hits.size());
    for (auto* g : hits)
        ids.push_back(g->getID());
    return ids;
}

int64_t GhostManager::hitTest(int kind, host::Vec2 screenPoint) const {
    // Kind 0 means any kind in hitTestAll, but here it finds nothing.
    if (kind == 0)
        return 0;
    auto ids = hitTestAll(screenPoint, kind);
    return ids.empty() ? 0 : ids.front();
}

void GhostManager::selectGhost(int64_t id) {
    auto& se = ScriptEvents::getInstance();
    const int64_t old = m_selected;
    if (old != 0 && old != id) {
        // Cleared before the event, so a handler that asks for the selection sees 0. Going from 5
        // to 7 raises (0, actor 5), then (1, actor 7); selecting 7 again raises just (1, actor 7).
        m_selected = 0;
        if (auto g = getPixesGhostByID(old))
            se.dispatchEvent(SCRIPTEVENT_SELECT_SOME_ONE, {int64_t(0), objectValue(g)});
    }
    if (id == 0) {
        m_selected = 0;
        return;
    }
    auto g = getPixesGhostByID(id);
    // For an unknown id the old selection is already gone, so nothing stays selected.
    if (!g)
        return;
    m_selected = id;
    se.dispatchEvent(SCRIPTEVENT_SELECT_SOME_ONE, {int64_t(1), objectValue(g)});
}

void GhostManager::ghostDie(int64_t id) {
    auto g = getPixesGhostByID(id);
    // The attribute and the state are set before the event, so handlers already see the ghost as
    // dead. The actor stays registered until detach.
    if (auto ng = NativeNetClient::getInstance().getGhostByID(id))
        ng->setNetValue(attr::dead, int64_t(1));
    if (g)
        g->setPAttr(avatar::state, STATE_DIE);
    ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_GHOST_DIE, {id, g ? objectValue(g) : Value()});
}

void GhostManager::startReliveCountdown(int seconds, host::NodePtr label) {
    m_reliveLabel = std::move(label);
    // A negative time counts as 0: the client gets one call with 0 and the label is released at
    // once.
    m_reliveLeft = std::max(seconds, 0);
    m_reliveClock = 0;
    if (m_reliveLabel)
        ScriptEvents::getInstance().call(fn::set_relive_time, {int64_t(m_reliveLeft), m_reliveLabel});
    if (m_reliveLeft == 0)
        m_reliveLabel.reset();
}

void GhostManager::update(float dt) {
    // Other actors do not change by themselves. Snapshot: a step's events may add or remove actors.
    std::vector<PixesGhostPtr> list;
    list.reserve(m_updating.size());
    for (auto& [id, g] : m_updating)
        list.push_back(g);
    for (auto& g : list)
        g->update(dt);
    // Runs after the steps, so an actor whose timed action has just ended drops out and one woken
    // during them stays.
    std::erase_if(m_updating, [](const auto& entry) { return !entry.second->needsUpdate(); });
    // Looks, states and facings change through many paths (steps, strikes, server pushes): each
    // figure compares its own and redraws only on a change.
    for (auto& [id, g] : m_ghosts)
        g->refreshFigure();
    if (m_reliveLabel) {
        if (host::Node::isNull(m_reliveLabel)) {
            m_reliveLabel.reset();
            return;
        }
        m_reliveClock += dt;
        // Whole seconds are taken off and the rest is carried over: with 3 left and the clock at
        // 2.5, the client is called with 2 and then 1, and 0.5 remains. The label is tested each
        // round because the called function may end the countdown.
        while (m_reliveLabel && m_reliveClock >= 1 && m_reliveLeft > 0) {
            m_reliveClock -= 1;
            --m_reliveLeft;
            auto label = m_reliveLabel;
            // Released before the last call, so a new countdown started inside that call keeps its
            // own label.
            if (m_reliveLeft == 0)
                m_reliveLabel.reset();
            ScriptEvents::getInstance().call(fn::set_relive_time, {int64_t(m_reliveLeft), label});
        }
    }
}

} // namespace core
