#include "host/ActionManager.h"

#include "host/Action.h"
#include "host/Director.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <utility>

namespace host {

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_byNode.find(target);
    if (it == m_byNode.end())
        return nullptr;
    Entry* e = it->second;
    // A destroyed node's address can be reused by a new node: its stale entry is not the new node's.
    return e->dead || e->weak.expired() ? nullptr : e;
}

ActionManager::Entry* ActionManager::obtain(Node* target) {
    if (Entry* e = find(target))
        return e;
    NodeWeak weak = target->weak_from_this();
    if (weak.expired()) {
        log("action manager: node not held by a shared pointer, ignored");
        return nullptr;
    }
    auto it = m_byNode.find(target);
    if (it != m_byNode.end()) {
        // An emptied entry, or a stale one of a destroyed node at the same address: reuse it.
        Entry* e = it->second;
        if (!e->dead)
            drop(*e);
        e->dead = false;
        e->weak = std::move(weak);
        return e;
    }
    auto owned = std::make_unique<Entry>();
    Entry* e = owned.get();
    e->node = target;
    e->weak = std::move(weak);
    m_entries.push_back(std::move(owned));
    m_byNode.emplace(target, e);
    return e;
}

void ActionManager::drop(Entry& e) {
    auto actions = std::move(e.actions);
    e.actions.clear();
    e.update.reset();
    e.dead = true;
    for (auto& a : actions)
        if (a) {
            a->m_managed = false;
            a->stop();
        }
}

void ActionManager::removeSlot(Entry& e, size_t index) {
    ActionPtr a = e.actions[index];
    if (m_running) {
        e.actions[index] = nullptr;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
        if (e.actions.empty() && !e.update)
            e.dead = true;
    }
    a->m_managed = false;
    a->stop();
}

ActionPtr ActionManager::addAction(const ActionPtr& action, Node* target) {
    if (!action || Node::isNull(target))
        return action;
    if (action->m_managed) {
        log("runAction: the action is already running");
        return action;
    }
    Entry* e = obtain(target);
    if (!e)
        return action;
    action->m_managed = true;
    action->m_runFrame = m_frame;
    e->actions.push_back(action);
    action->startWithTarget(target);
    return action;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    std::vector<ActionPtr> actions;
    if (m_running) {
        // The frame loop is walking the slots: empty them in place.
        for (auto& a : e->actions)
            actions.push_back(std::exchange(a, nullptr));
    } else {
        actions = std::move(e->actions);
        e->actions.clear();
        if (!e->update)
            e->dead = true;
    }
    for (auto& a : actions)
        if (a) {
            a->m_managed = false;
            a->stop();
        }
}

void ActionManager::removeAction(const ActionPtr& action, Node* target) {
    Entry* e = action ? find(target) : nullptr;
    if (!e)
        return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end())
        removeSlot(*e, static_cast<size_t>(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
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
    for (size_t i = e->actions.size(); i-- > 0;)
        if (e->actions[i] && e->actions[i]->getTag() == tag)
            removeSlot(*e, i);
}

ActionPtr ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = Node::isNull(target) ? nullptr : find(target);
    if (!e)
        return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag)
            return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = Node::isNull(target) ? nullptr : find(target);
    if (!e)
        return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a != nullptr; }));
}

void ActionManager::scheduleUpdate(Node* target, std::function<void(float)> update) {
    if (Node::isNull(target) || !update)
        return;
    Entry* e = obtain(target);
    if (!e)
        return;
    e->update = std::make_shared<std::function<void(float)>>(std::move(update));
    e->updateFrame = m_frame;
}

void ActionManager::unscheduleUpdate(Node* target) {
    Entry* e = find(target);
    if (!e || !e->update)
        return;
    e->update.reset(); // a call in progress holds its own reference
    if (e->actions.empty())
        e->dead = true;
}

bool ActionManager::isUpdateScheduled(const Node* target) const {
    Entry* e = Node::isNull(target) ? nullptr : find(target);
    return e && e->update;
}

void ActionManager::update(double dt) {
    if (m_running)
        return;
    m_running = true;
    const size_t count = m_entries.size(); // nodes first used during this frame wait for the next
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* e = m_entries[i].get();
        if (e->dead || e->actions.empty())
            continue;
        NodePtr node = e->weak.lock();
        if (!node || node->isReleased()) {
            drop(*e);
            continue;
        }
        const size_t n = e->actions.size(); // actions run during this frame wait for the next
        for (size_t j = 0; j < n && j < e->actions.size() && !e->dead; ++j) {
            if (!node->isRunning())
                break;                   // paused until it enters again
            ActionPtr a = e->actions[j]; // kept alive through its callbacks
            if (!a || a->m_runFrame == m_frame)
                continue;
            double leftover = 0;
            bool done = a->step(dt, leftover);
            if (node->isReleased()) {
                drop(*e);
                break;
            }
            if ((done || !a->m_managed) && j < e->actions.size() && e->actions[j] == a)
                removeSlot(*e, j);
        }
    }
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* e = m_entries[i].get();
        if (e->dead || !e->update || e->updateFrame == m_frame)
            continue;
        NodePtr node = e->weak.lock();
        if (!node || node->isReleased()) {
            drop(*e);
            continue;
        }
        if (!node->isRunning())
            continue;
        auto fn = e->update;
        float fdt = static_cast<float>(dt);
        guarded("node update", [&] { (*fn)(fdt); });
    }
    m_running = false;
    compact();
}

void ActionManager::compact() {
    for (auto& e : m_entries) {
        if (e->dead)
            continue;
        if (e->weak.expired() || e->node->isReleased()) {
            drop(*e);
            continue;
        }
        std::erase(e->actions, nullptr);
        if (e->actions.empty() && !e->update)
            e->dead = true;
    }
    std::erase_if(m_entries, [this](const std::unique_ptr<Entry>& e) {
        if (!e->dead)
            return false;
        auto it = m_byNode.find(e->node);
        if (it != m_byNode.end() && it->second == e.get())
            m_byNode.erase(it);
        return true;
    });
}

void ActionManager::clear() {
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_byNode.clear();
    for (auto& e : entries)
        for (auto& a : e->actions)
            if (a) {
                a->m_managed = false;
                a->stop();
            }
}

// --- the node's side

ActionPtr Node::runAction(const ActionPtr& action) {
    return Director::getInstance().getActionManager().addAction(action, this);
}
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
void Node::unscheduleUpdate() {
    Director::getInstance().getActionManager().unscheduleUpdate(this);
}

} // namespace host
