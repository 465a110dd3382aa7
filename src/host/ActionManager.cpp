/*
 * Steps the running actions of many nodes once a frame and then calls the nodes' update functions.
 * Each node in use has one entry in a list and stores its index, so a lookup needs no search, but
 * compact() must rewrite the index whenever it moves an entry. While update() walks the list,
 * entries keep their places: removals leave empty slots or dead entries, and stopped actions wait
 * in m_retired. Setting m_ended asks for the compaction that closes the gaps after the frame. The
 * Node methods at the end pass their calls to the manager held by the Director.
 */
#include "host/ActionManager.h"

#include "host/Action.h"
#include "host/Director.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <utility>

namespace host {

// Nodes point back at their manager, so those pointers have to be cleared before it goes.
ActionManager::~ActionManager() {
    clear();
}

// The first action is stored in the object itself, and a vector is allocated only for a second
// one. Slot i above 0 is therefore m_rest[i - 1]. The frame is kept beside the action so that
// stepActions can tell new ones.
void ActionManager::ActionSlots::push_back(ActionPtr a, uint64_t frame) {
    if (m_size == 0) {
        m_first = std::move(a);
        m_firstFrame = frame;
    } else {
        if (!m_rest)
            m_rest = std::make_unique<std::vector<Slot>>();
        m_rest->push_back({std::move(a), frame});
    }
    ++m_size;
}

// Keeps the order of the others. An index past the end is ignored.
void ActionManager::ActionSlots::erase(size_t i) {
    if (i >= m_size)
        return;
    if (i > 0) {
        m_rest->erase(m_rest->begin() + static_cast<std::ptrdiff_t>(i - 1));
    } else if (m_size == 1) {
        m_first.reset();
    } else {
        // The oldest of the rest moves up into the first slot, together with its frame.
        m_first = std::move(m_rest->front().action);
        m_firstFrame = m_rest->front().frame;
        m_rest->erase(m_rest->begin());
    }
    --m_size;
}

// Goes from the back, so an erase shifts only slots that have already been looked at.
void ActionManager::ActionSlots::eraseNulls() {
    for (size_t i = m_size; i-- > 0;)
        if (!(*this)[i])
            erase(i);
}

// Leaves the slots empty before the caller stops anything, so a callback made by a stop does not
// meet the old list. The result may hold nulls from slots emptied during a frame.
std::vector<ActionPtr> ActionManager::ActionSlots::take() {
    std::vector<ActionPtr> out;
    out.reserve(m_size);
    for (size_t i = 0; i < m_size; ++i)
        out.push_back(std::move((*this)[i]));
    m_first.reset();
    m_rest.reset();
    m_size = 0;
    return out;
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    // The stored index means something only while the node belongs to this manager, so this test
    // comes before it is used.
    if (!target || target->m_actionManager != this)
        return nullptr;
    Entry& e = m_entries[target->m_actionEntry];
    // A dead entry still has its node's pointer until compact() runs, and is treated as no entry.
    return e.dead || !e.node ? nullptr : &e;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

// Gives the node's entry, making one if needed. The pointer holds only until another entry is
// added, since that may move the list.
ActionManager::Entry* ActionManager::obtain(Node* target) {
    if (target->m_actionManager == this) {
        // An emptied entry not yet compacted away: it keeps its place.
        Entry& e = m_entries[target->m_actionEntry];
        e.dead = false;
        return &e;
    }
    if (target->weak_from_this().expired()) {
        log("action manager: node not held by a shared pointer, ignored");
        return nullptr;
    }
    if (target->m_actionManager) // another manager's node: that one lets it go
        target->m_actionManager->forgetNode(target);
    target->m_actionManager = this;
    // The size before the append is the index the new entry gets.
    target->m_actionEntry = m_entries.size();
    Entry& e = m_entries.emplace_back();
    e.node = target;
    return &e;
}

// The entry stays in the list without a node, because taking it out would shift the indices stored
// in other nodes.
void ActionManager::forgetNode(Node* node) {
    if (node->m_actionManager != this)
        return;
    node->m_actionManager = nullptr;
    m_entries[node->m_actionEntry].node = nullptr; // dropped by the next frame
    m_ended = true;
}

// Outside a frame nothing is collected, as the list is emptied only at the end of update().
void ActionManager::keepThroughFrame(const NodePtr& node) {
    if (m_running && node)
        m_kept.push_back(node);
}

// The action may be the one whose step is still on the call stack, so its last reference must not
// go until the frame is over.
void ActionManager::retire(ActionPtr a) {
    if (a && m_running)
        m_retired.push_back(std::move(a));
}

// All changes to e are made before the first stop(), which can run code that adds entries and so
// moves the list that e lies in.
void ActionManager::drop(Entry& e) {
    auto actions = e.actions.take();
    if (e.update) {
        e.update.reset();
        // m_withUpdate has to match the number of entries with an update; update() ends its second
        // loop early when it reaches 0.
        --m_withUpdate;
    }
    e.dead = true;
    m_ended = true;
    for (auto& a : actions)
        if (a) {
            // Cleared before stop(), so the action counts as free and can be run again.
            a->m_managed = false;
            a->stop();
            retire(std::move(a));
        }
}

void ActionManager::removeSlot(Entry& e, size_t index) {
    // This copy holds the action through its stop() after the slot has let it go.
    ActionPtr a = e.actions[index];
    if (m_running) {
        // In a frame the slot is only emptied, so the positions that stepActions counts through
        // stay the same; compact() erases it later.
        e.actions[index] = nullptr;
    } else {
        e.actions.erase(index);
        if (e.actions.empty() && !e.update)
            e.dead = true;
    }
    m_ended = true;
    a->m_managed = false;
    a->stop();
    retire(std::move(a));
}

// Returns the action it was given in every case, also when it was not taken on.
ActionPtr ActionManager::addAction(const ActionPtr& action, Node* target) {
    if (!action || Node::isNull(target))
        return action;
    // An action has one target and one elapsed time, so it cannot serve two runs at once.
    if (action->m_managed) {
        log("runAction: the action is already running");
        return action;
    }
    Entry* e = obtain(target);
    if (!e)
        return action;
    action->m_managed = true;
    // The frame number makes stepActions pass the action over if it was added during the current
    // frame.
    e->actions.push_back(action, m_frame);
    // Start values are therefore read at the time of the call, not at the first step.
    action->startWithTarget(target);
    return action;
}

// Ends the actions only; a scheduled update stays, and with it the entry.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    std::vector<ActionPtr> actions;
    if (m_running) {
        // The frame loop is walking the slots: empty them in place.
        for (size_t i = 0; i < e->actions.size(); ++i)
            actions.push_back(std::exchange(e->actions[i], nullptr));
    } else {
        actions = e->actions.take();
        if (!e->update)
            e->dead = true;
    }
    m_ended = true;
    // Stopped only once the entry is settled, since stop() may lead back into the manager.
    for (auto& a : actions)
        if (a) {
            a->m_managed = false;
            a->stop();
            retire(std::move(a));
        }
}

void ActionManager::removeAction(const ActionPtr& action, Node* target) {
    // A null action is turned away first, because it would match a slot emptied during the frame.
    Entry* e = action ? find(target) : nullptr;
    if (!e)
        return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] == action) {
            removeSlot(*e, i);
            break;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    // Slots are in the order the actions were run, so the oldest one with the tag is removed.
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeSlot(*e, i);
            break;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    // Goes from the back because removeSlot closes the gap outside a frame. Going forward,
    // removing slot 1 would move slot 2 into its place and the loop would miss it.
    for (size_t i = e->actions.size(); i-- > 0;)
        if (e->actions[i] && e->actions[i]->getTag() == tag)
            removeSlot(*e, i);
}

ActionPtr ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = Node::isNull(target) ? nullptr : find(target);
    if (!e)
        return nullptr;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag)
            return e->actions[i];
    return nullptr;
}

// Counts what is held, so the actions of a paused node are included, while slots emptied during
// the frame are not.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = Node::isNull(target) ? nullptr : find(target);
    if (!e)
        return 0;
    size_t n = 0;
    for (size_t i = 0; i < e->actions.size(); ++i)
        n += e->actions[i] != nullptr;
    return n;
}

// A node has one update at a time: a second call replaces the function and leaves the count and
// the list alone.
void ActionManager::scheduleUpdate(Node* target, std::function<void(float)> update) {
    if (Node::isNull(target) || !update)
        return;
    Entry* e = obtain(target);
    if (!e)
        return;
    if (!e->update) {
        ++m_withUpdate;
        const size_t index = target->m_actionEntry;
        // The list stays sorted by entry index, which update() relies on. The index may still be
        // there from an update unscheduled since the last compaction, so it is checked to avoid a
        // double call.
        auto at = std::lower_bound(m_updateList.begin(), m_updateList.end(), index);
        if (at == m_updateList.end() || *at != index)
            m_updateList.insert(at, index);
    }
    // The function sits behind a shared pointer so that it can replace or unschedule itself while
    // it runs; update() holds its own copy.
    e->update =
        std::make_unique<Update>(Update{std::make_shared<std::function<void(float)>>(std::move(update)), m_frame});
}

// The index stays in m_updateList until compact() rebuilds it; until then update() passes over the
// entry because it has no update.
void ActionManager::unscheduleUpdate(Node* target) {
    Entry* e = find(target);
    if (!e || !e->update)
        return;
    e->update.reset();
    --m_withUpdate;
    m_ended = true;
    if (e->actions.empty())
        e->dead = true;
}

bool ActionManager::isUpdateScheduled(const Node* target) const {
    const Entry* e = Node::isNull(target) ? nullptr : find(target);
    return e && e->update;
}

// Takes an index and not an Entry reference, as a callback that adds an entry can move the whole
// list.
void ActionManager::stepActions(size_t index, double dt) {
    Node* node = m_entries[index].node;
    // A node in a tree is kept alive by its parent, and through this frame by keepThroughFrame
    // when a callback takes it out; only a running node without a parent needs holding here.
    NodePtr hold = node->getParent() ? nullptr : node->weak_from_this().lock();
    const size_t n = m_entries[index].actions.size(); // actions run during this frame wait for the next
    for (size_t j = 0; j < n; ++j) {
        // Callbacks may add entries (moving the list) or empty this one: look it up again.
        Entry& e = m_entries[index];
        if (e.dead || j >= e.actions.size() || !node->isRunning())
            break;                      // stopped, or paused until it enters again
        Action* a = e.actions[j].get(); // a removed action is retired, alive until the frame ends
        // Null is a slot emptied earlier in this frame; an equal frame number marks an action
        // added in it.
        if (!a || e.actions.runFrame(j) == m_frame)
            continue;
        double leftover = 0;
        bool done = a->step(dt, leftover);
        Entry& after = m_entries[index];
        // The order matters: after forgetNode the entry's node is null and the node itself may be
        // gone, so it is not asked then.
        if (!after.node || node->isReleased()) {
            drop(after);
            break;
        }
        // Compared with `a` because a callback may already have removed it. If it was also run
        // again, it sits in a new slot further on, which must stay.
        if ((done || !a->m_managed) && j < after.actions.size() && after.actions[j].get() == a)
            removeSlot(after, j);
    }
}

// Nodes and actions lie scattered over the heap; with many of them a frame waits on memory at
// every entry, one link after another (action, its parts, node). Each stage below asks, a few
// entries ahead, for the next link of an entry whose earlier links an earlier stage already
// brought in, so the loads of many entries overlap instead of queueing.
void ActionManager::prefetchAhead(size_t i, size_t count) const {
    // At i = 0 this looks at entries 24, 18, 12 and 6: the first gets its node and action loaded,
    // the others their links at depth 1, 2 and 3. By the time the walk reaches an entry, it has
    // been through all four stages.
    constexpr size_t kStride = 6, kStages = 4;
    for (size_t stage = kStages; stage >= 1; --stage) {
        const size_t at = i + kStride * stage;
        if (at >= count)
            continue;
        const Entry& e = m_entries[at];
        // Only the first action of an entry is looked at; further ones are loaded when they are
        // stepped.
        const Action* a = e.actions.empty() ? nullptr : e.actions[0].get();
        if (stage == kStages) {
            if (const Node* n = e.node) {
                __builtin_prefetch(n);
                __builtin_prefetch(&n->m_position);
            }
            if (a) {
                __builtin_prefetch(a);
                __builtin_prefetch(reinterpret_cast<const char*>(a) + 64);
            }
        } else if (a) {
            a->prefetch(static_cast<int>(kStages - stage));
        }
    }
}

void ActionManager::update(double dt) {
    // A call from inside a callback does nothing, so no action is stepped twice in one frame.
    if (m_running)
        return;
    m_running = true;
    const size_t count = m_entries.size(); // nodes first used during this frame wait for the next
    for (size_t i = 0; i < count; ++i) {
        prefetchAhead(i, count);
        Entry& e = m_entries[i];
        if (e.dead || e.actions.empty())
            continue;
        // A null node was let go by forgetNode and must not be read.
        if (!e.node || e.node->isReleased()) {
            drop(e);
            continue;
        }
        if (e.node->isRunning())
            stepActions(i, dt);
    }
    // Only the entries holding an update, in entry order (a copy: callbacks may schedule more).
    m_updateScratch.assign(m_updateList.begin(), m_updateList.end());
    for (size_t i : m_updateScratch) {
        // The list is sorted, so the first index from count on means that the rest are new entries
        // too.
        if (i >= count || m_withUpdate == 0)
            break;
        Entry& e = m_entries[i];
        // The list may name entries whose update has ended since the copy was made, and an update
        // scheduled in this frame waits for the next.
        if (e.dead || !e.update || e.update->frame == m_frame)
            continue;
        Node* node = e.node;
        if (!node || node->isReleased()) {
            drop(e);
            continue;
        }
        if (!node->isRunning())
            continue;
        NodePtr hold = node->getParent() ? nullptr : node->weak_from_this().lock();
        // Keeps the function alive if it unschedules itself. From the call on, e is not used
        // again, since the list may have moved.
        auto fn = e.update->fn;
        float fdt = static_cast<float>(dt);
        guarded("node update", [&] { (*fn)(fdt); });
    }
    // Reset before anything is let go, so that destructors calling back do not add to the lists
    // being emptied.
    m_running = false;
    // Let go of what this frame kept alive; destructors may call back (forgetNode), so take the
    // lists out first.
    auto retired = std::move(m_retired);
    auto kept = std::move(m_kept);
    m_retired.clear();
    m_kept.clear();
    retired.clear();
    kept.clear();
    // A frame in which nothing ended skips the walk over all entries.
    if (m_ended)
        compact();
}

void ActionManager::compact() {
    // Cleared first, so whatever ends during this pass asks for another one.
    m_ended = false;
    // Live entries slide down over dead ones in order. With entry 1 of 0 to 3 dead, entry 2 goes
    // to 1, entry 3 to 2, and the list shrinks to three.
    size_t out = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].dead && (!m_entries[i].node || m_entries[i].node->isReleased()))
            drop(m_entries[i]); // not reached by the frame (first used in it)
        Entry& e = m_entries[i];
        if (!e.dead) {
            e.actions.eraseNulls();
            if (e.actions.empty() && !e.update)
                e.dead = true;
        }
        if (e.dead) {
            // The node is released from the manager here, so its next action gets a new entry at
            // the end.
            if (e.node)
                e.node->m_actionManager = nullptr;
            continue;
        }
        if (out != i)
            m_entries[out] = std::move(e);
        // Without this the node would look up an entry that now belongs to another node.
        m_entries[out].node->m_actionEntry = out;
        ++out;
    }
    m_entries.resize(out);
    // Entry indices have changed, so the list is built again; going through the entries in order
    // keeps it sorted.
    m_updateList.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].update)
            m_updateList.push_back(i);
}

void ActionManager::clear() {
    // Moved out first, so a callback from stop() finds an empty manager.
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_withUpdate = 0;
    m_updateList.clear();
    m_ended = false;
    // All nodes are let go before the first stop(): a callback that runs an action on any of them
    // would otherwise use an index into the emptied list.
    for (auto& e : entries)
        if (e.node)
            e.node->m_actionManager = nullptr;
    for (auto& e : entries)
        for (auto& a : e.actions.take())
            if (a) {
                a->m_managed = false;
                a->stop();
            }
}

// --- the node's side

ActionPtr Node::runAction(const ActionPtr& action) {
    return Director::getInstance().getActionManager().addAction(action, this);
}
// A scheduled update is not an action and goes on.
void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(const ActionPtr& action) {
    Director::getInstance().getActionManager().removeAction(action, this);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}
ActionPtr Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}
void Node::scheduleUpdate(std::function<void(float)> update) {
    Director::getInstance().getActionManager().scheduleUpdate(this, std::move(update));
}
// The node's actions go on running.
void Node::unscheduleUpdate() {
    Director::getInstance().getActionManager().unscheduleUpdate(this);
}

} // namespace host
