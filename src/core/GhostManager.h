// The ghost manager: the drawn actors of the map by ghost id, the own character's avatar, the
// visit of every actor of a kind through a named client function, the global hide switches,
// hit-tests at a screen point and the selection.
#pragma once
#include "core/PixesGhost.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {

class MainAvatar;

class GhostManager {
public:
    static GhostManager& getInstance();

    // The own character's avatar, or nothing.
    std::shared_ptr<MainAvatar> getMainAvatar() const { return m_main; }
    // The drawn actor of a ghost id (any kind, items included), or nothing.
    PixesGhostPtr getPixesGhostByID(int64_t id) const;
    // The figure of a ghost id: like the above, but nothing for an item on the ground.
    PixesGhostPtr getPixesAvatarByID(int64_t id) const;
    // The drawn actors in id order.
    const std::map<int64_t, PixesGhostPtr>& getGhosts() const { return m_ghosts; }

    // Calls the named client function with (kind, drawn actor) for every actor of the kind.
    void visitGhosts(int kind, const std::string& functionName);

    // Global hide switches.
    void setHideEffects(bool hide);
    void setHideAllPlayers(bool hide);
    void setHideGuildPlayers(bool hide);
    void setHideMonsters(bool hide);
    void setHideShadows(bool hide);
    void setHideSlaves(bool hide);
    void setHideWings(bool hide);
    bool isHideEffects() const { return m_hideEffects; }
    // Whether the switches hide this actor's figure.
    bool isHiddenBySwitches(const PixesGhost& g) const;
    bool isHideShadows() const { return m_hideShadows; }
    bool isHideWings() const { return m_hideWings; }

    // The id of the top-most visible actor of a kind under a screen point, or 0.
    int64_t hitTest(int kind, host::Vec2 screenPoint) const;
    // The ids of every visible actor under the point (of one kind when kind is not 0), top-most first.
    std::vector<int64_t> hitTestAll(host::Vec2 screenPoint, int kind = 0) const;

    // Selects a ghost by id (0 clears): raises the selection event with 0 for the old actor and
    // with 1 for the new one, within this call.
    void selectGhost(int64_t id);
    int64_t getSelectedID() const { return m_selected; }

    // The death of a ghost: raises the death event with the id and its drawn actor (or nothing).
    void ghostDie(int64_t id);

    // Calls set_relive_time(seconds left, label) now and once per second until 0.
    void startReliveCountdown(int seconds, host::NodePtr label);

    // Creates the label nodes of name plates; the default makes plain named nodes.
    using LabelFactory = std::function<host::NodePtr(const std::string& name)>;
    void setLabelFactory(LabelFactory f) { m_labelFactory = std::move(f); }
    host::NodePtr createLabel(const std::string& name) const;

    // Advances every actor (the main avatar's walk and actions) and the relive countdown.
    void update(float dt);
    // Drops every actor and the selection.
    void clear();
    // Drops every actor but the own character's avatar (whose sprite leaves its layer) and the selection.
    void clearExceptMain();

    // Every step the own character's avatar takes goes out through this sender (x, y, direction,
    // running); it passes to each new avatar, so a map change or a reload of the character keeps it.
    using StepSender = std::function<void(int x, int y, int dir, bool run)>;
    void setMainStepSender(StepSender sender);

    // Called by the native network client when a ghost joins or leaves the map.
    PixesGhostPtr attach(const NetGhostPtr& ghost);
    void detach(int64_t id);
    // Called by an actor that starts needing frame updates (a timed action).
    void wake(const PixesGhostPtr& ghost);

private:
    std::map<int64_t, PixesGhostPtr> m_ghosts;
    // The actors a frame updates (needsUpdate()): the own-character avatars, which move by
    // themselves, and actors showing a timed action.
    std::map<int64_t, PixesGhostPtr> m_updating;
    std::shared_ptr<MainAvatar> m_main;
    int64_t m_selected = 0;
    bool m_hideEffects = false, m_hidePlayers = false, m_hideGuild = false, m_hideMonsters = false,
         m_hideShadows = false, m_hideSlaves = false, m_hideWings = false;
    LabelFactory m_labelFactory;
    StepSender m_stepSender;
    host::NodePtr m_reliveLabel;
    int m_reliveLeft = 0;
    float m_reliveClock = 0;
    void refreshAll();
    bool hitActor(const PixesGhost& g, host::Vec2 screenPoint) const;
};

} // namespace core
