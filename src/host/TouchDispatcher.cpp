/*
 * Routes touches and key releases from the node tree to widgets and registered listeners. A
 * beginning touch is offered to nodes from the topmost down; those that accept it are recorded as
 * claims, and later moves and the end go to these claims alone. Touches nobody swallowed are then
 * passed as one batch to the multi-touch listeners. Callbacks may change the tree, the listeners
 * or the active touches, so the loops work on snapshots, look listeners up again by id and copy
 * each callback before running it.
 */
#include "host/TouchDispatcher.h"

#include "host/Guard.h"

#include <algorithm>

namespace host {

namespace {
// Draw order: children below zero, the node, then the other children (each list kept in z order).
void visitDrawOrder(Node& n, const std::function<void(Node&)>& emit) {
    // Walks the live child lists by reference, so emit must not add, remove or reorder nodes.
    const auto& kids = n.getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        visitDrawOrder(*kids[i], emit);
    emit(n);
    for (; i < kids.size(); ++i)
        visitDrawOrder(*kids[i], emit);
}
} // namespace

TouchDispatcher::TouchDispatcher(RootProvider root) : m_root(std::move(root)) {}

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher d;
    return d;
}

bool TouchDispatcher::alive(const Entry& e) const {
    // A key listener with a fixed priority has no node and lasts until it is removed. The others
    // die when their node is released or destroyed.
    if (e.kind == Kind::Key && e.nodeAddr == nullptr)
        return true;
    auto n = e.node.lock();
    return n && !n->isReleased();
}

// The pointer holds only until the entry is removed, which a callback may do. Look the id up again
// after running one.
TouchDispatcher::Entry* TouchDispatcher::find(int id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !alive(it->second))
        return nullptr;
    return &it->second;
}

std::vector<TouchDispatcher::Candidate> TouchDispatcher::collectTopMostFirst() {
    std::vector<Candidate> out;
    Node* root = m_root ? m_root() : nullptr;
    if (Node::isNull(root))
        return out;
    visitDrawOrder(*root, [&](Node& n) {
        auto* w = dynamic_cast<Widget*>(&n);
        auto range = m_byNode.equal_range(&n);
        if (!w && range.first == range.second)
            return;
        // The shared pointer keeps the node alive for the whole delivery, even if a callback takes
        // it out of the tree.
        Candidate c{n.shared_from_this(), w, {}};
        for (auto it = range.first; it != range.second; ++it)
            c.listeners.push_back(it->second);
        // Ids only grow, so sorting them gives the order of registration.
        std::sort(c.listeners.begin(), c.listeners.end()); // registration order
        out.push_back(std::move(c));
    });
    // What is drawn last lies on top. A parent with children A at z -1 and B at z 0 draws A,
    // parent, B, so touches try B, parent, A.
    std::reverse(out.begin(), out.end());
    return out;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& pts) {
    std::vector<Touch> forMulti;
    for (const auto& pt : pts) {
        if (m_touches.count(pt.id))
            endTouches({{pt.id, pt.location}}, true); // a lost end: finish the old one
        ActiveTouch at;
        at.touch = {pt.id, pt.location, pt.location, pt.location};
        bool stop = false;
        // Collected anew for each touch, because callbacks for the previous one may have changed
        // the tree.
        for (auto& cand : collectTopMostFirst()) {
            if (stop)
                break;
            if (cand.node->isReleased())
                continue;
            if (cand.widget && cand.widget->onTouchBegan(at.touch)) {
                // A listener id of 0 marks a claim by the widget itself. Without swallowing, the
                // search goes on, so several nodes can claim one touch.
                at.claims.push_back({cand.node, 0});
                if (cand.widget->isSwallowTouches()) {
                    at.swallowed = stop = true;
                    // Leaves the candidate loop, so listeners on the swallowing widget's own node
                    // do not get the touch either.
                    break;
                }
            }
            for (int lid : cand.listeners) {
                Entry* e = find(lid);
                if (!e || e->kind != Kind::Touch || cand.node->isReleased())
                    continue;
                bool took = false;
                // The callback may remove its own listener, which would destroy the function while
                // it runs and leave e dangling. Both the callback and the swallow flag are
                // therefore read first.
                auto began = e->touch.onBegan;
                bool swallow = e->touch.swallow;
                if (began)
                    guarded("touch began", [&] { took = began(at.touch); });
                if (!took)
                    continue;
                at.claims.push_back({cand.node, lid});
                if (swallow) {
                    at.swallowed = stop = true;
                    break;
                }
            }
        }
        if (!at.swallowed)
            forMulti.push_back(at.touch);
        m_touches[pt.id] = std::move(at);
    }
    // Runs after every touch of the batch has been decided, so listeners get one list: of two
    // fingers with one swallowed, it holds the other.
    deliverMulti(forMulti, TouchEventType::Began);
    purge();
}

void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& pts) {
    std::vector<Touch> forMulti;
    for (const auto& pt : pts) {
        auto it = m_touches.find(pt.id);
        if (it == m_touches.end())
            continue;
        // The old location has to be saved before it is overwritten: a move from (10, 10) to (15,
        // 10) reports (10, 10) as previous.
        it->second.touch.previousLocation = it->second.touch.location;
        it->second.touch.location = pt.location;
        Touch t = it->second.touch;
        // Copied because a callback may begin or end touches, which can make the iterator invalid.
        auto claims = it->second.claims;
        bool swallowed = it->second.swallowed;
        for (auto& c : claims) {
            auto n = c.node.lock();
            if (!n || n->isReleased())
                continue;
            if (c.listenerId == 0) {
                // The cast holds because claims with id 0 are made only for candidates that are
                // widgets.
                static_cast<Widget*>(n.get())->onTouchMoved(t);
            } else if (Entry* e = find(c.listenerId)) {
                auto cb = e->touch.onMoved;
                if (cb)
                    guarded("touch moved", [&] { cb(t); });
            }
        }
        if (!swallowed)
            forMulti.push_back(t);
    }
    deliverMulti(forMulti, TouchEventType::Moved);
}

void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& pts) {
    endTouches(pts, false);
}
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& pts) {
    endTouches(pts, true);
}

void TouchDispatcher::endTouches(const std::vector<TouchPoint>& pts, bool cancelled) {
    std::vector<Touch> forMulti;
    for (const auto& pt : pts) {
        auto it = m_touches.find(pt.id);
        if (it == m_touches.end())
            continue;
        ActiveTouch at = std::move(it->second);
        // Taken out of the table before any callback runs, so a callback that cancels all touches
        // cannot end this one a second time.
        m_touches.erase(it);
        at.touch.previousLocation = at.touch.location;
        at.touch.location = pt.location;
        const Touch& t = at.touch;
        for (auto& c : at.claims) {
            // Claims hold weak pointers; a node destroyed or released since the touch began hears
            // nothing of its end.
            auto n = c.node.lock();
            if (!n || n->isReleased())
                continue;
            if (c.listenerId == 0) {
                auto* w = static_cast<Widget*>(n.get());
                if (cancelled)
                    w->onTouchCancelled(t);
                else
                    w->onTouchEnded(t);
            } else if (Entry* e = find(c.listenerId)) {
                auto cb = cancelled ? e->touch.onCancelled : e->touch.onEnded;
                if (cb)
                    guarded(cancelled ? "touch cancelled" : "touch ended", [&] { cb(t); });
            }
        }
        if (!at.swallowed)
            forMulti.push_back(t);
    }
    deliverMulti(forMulti, cancelled ? TouchEventType::Canceled : TouchEventType::Ended);
    purge();
}

void TouchDispatcher::cancelAllTouches() {
    // Gathered into a list first, since endTouches erases from the table being walked. Each touch
    // ends at its last known location.
    std::vector<TouchPoint> pts;
    for (auto& [id, at] : m_touches)
        pts.push_back({id, at.touch.location});
    endTouches(pts, true);
}

void TouchDispatcher::deliverMulti(const std::vector<Touch>& touches, TouchEventType phase) {
    if (touches.empty())
        return;
    // Multi-touch listeners cannot swallow: each live one gets the same list, topmost node first.
    for (auto& cand : collectTopMostFirst()) {
        for (int lid : cand.listeners) {
            Entry* e = find(lid);
            if (!e || e->kind != Kind::Multi || cand.node->isReleased())
                continue;
            std::function<void(const std::vector<Touch>&)> cb;
            switch (phase) {
            case TouchEventType::Began:
                cb = e->multi.onBegan;
                break;
            case TouchEventType::Moved:
                cb = e->multi.onMoved;
                break;
            case TouchEventType::Ended:
                cb = e->multi.onEnded;
                break;
            case TouchEventType::Canceled:
                cb = e->multi.onCancelled;
                break;
            }
            if (cb)
                guarded("multi-touch listener", [&] { cb(touches); });
        }
    }
}

void TouchDispatcher::keyReleased(KeyCode key) {
    std::vector<int> order;
    std::vector<std::pair<int, int>> below, above; // (priority, id)
    for (auto& [id, e] : m_entries) {
        if (e.kind != Kind::Key || e.nodeAddr != nullptr)
            continue;
        (e.fixedPriority < 0 ? below : above).push_back({e.fixedPriority, id});
    }
    // Pairs compare by priority and then id, so equal priorities run in registration order.
    std::stable_sort(below.begin(), below.end());
    std::stable_sort(above.begin(), above.end());
    order.reserve(below.size() + above.size());
    for (auto& p : below)
        order.push_back(p.second);
    for (auto& cand : collectTopMostFirst())
        for (int lid : cand.listeners)
            if (m_entries.count(lid) && m_entries[lid].kind == Kind::Key)
                order.push_back(lid);
    for (auto& p : above)
        order.push_back(p.second);
    // Negative priorities come first, then node listeners from the topmost down, then the rest:
    // with fixed priorities 5, -1 and 0 the order is -1, nodes, 0, 5. No listener can stop the
    // key. One removed by an earlier callback is skipped by find, and one added meanwhile waits
    // for the next key.
    for (int id : order) {
        Entry* e = find(id);
        if (!e || !e->key)
            continue;
        auto cb = e->key;
        guarded("key listener", [&] { cb(key); });
    }
    purge();
}

int TouchDispatcher::addTouchListener(const NodePtr& node, TouchListener listener) {
    if (Node::isNull(node))
        return 0;
    int id = m_nextId++;
    // The entry refers to the node weakly, so a listener does not keep it alive. The raw address
    // is kept as the key into m_byNode, and both tables must be filled together.
    Entry e{id, Kind::Touch, node, node.get(), 0, std::move(listener), {}, {}};
    m_entries.emplace(id, std::move(e));
    m_byNode.emplace(node.get(), id);
    return id;
}

int TouchDispatcher::addMultiTouchListener(const NodePtr& node, MultiTouchListener listener) {
    if (Node::isNull(node))
        return 0;
    int id = m_nextId++;
    Entry e{id, Kind::Multi, node, node.get(), 0, {}, std::move(listener), {}};
    m_entries.emplace(id, std::move(e));
    m_byNode.emplace(node.get(), id);
    return id;
}

int TouchDispatcher::addKeyListener(const NodePtr& node, KeyCallback onReleased) {
    if (Node::isNull(node))
        return 0;
    int id = m_nextId++;
    Entry e{id, Kind::Key, node, node.get(), 0, {}, {}, std::move(onReleased)};
    m_entries.emplace(id, std::move(e));
    m_byNode.emplace(node.get(), id);
    return id;
}

int TouchDispatcher::addKeyListener(int fixedPriority, KeyCallback onReleased) {
    int id = m_nextId++;
    // Without a node there is nothing to enter in m_byNode; the null address is what marks the
    // entry as fixed priority.
    Entry e{id, Kind::Key, {}, nullptr, fixedPriority, {}, {}, std::move(onReleased)};
    m_entries.emplace(id, std::move(e));
    return id;
}

void TouchDispatcher::removeListener(int id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    if (it->second.nodeAddr) {
        // The address is only compared, never dereferenced, so this also works after the node is
        // destroyed.
        auto range = m_byNode.equal_range(it->second.nodeAddr);
        for (auto b = range.first; b != range.second; ++b)
            if (b->second == id) {
                m_byNode.erase(b);
                break;
            }
    }
    m_entries.erase(it);
}

void TouchDispatcher::removeListenersFor(const Node* node) {
    if (!node)
        return;
    // Ids are copied out first because removeListener erases from the very range being walked.
    std::vector<int> ids;
    auto range = m_byNode.equal_range(node);
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second);
    for (int id : ids)
        removeListener(id);
}

void TouchDispatcher::purge() {
    // Dead entries are collected before removal so the table is not changed while it is walked.
    // Until they go, a new node at a dead node's address would match the old ids, though find
    // rejects them because their weak pointer has expired.
    std::vector<int> dead;
    for (auto& [id, e] : m_entries)
        if (!alive(e))
            dead.push_back(id);
    for (int id : dead)
        removeListener(id);
}

size_t TouchDispatcher::listenerCount() {
    // Purged first so that listeners of dead nodes are not counted.
    purge();
    return m_entries.size();
}

} // namespace host
