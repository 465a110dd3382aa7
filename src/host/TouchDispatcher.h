// Touch and key dispatch over the running scene.
//
// Touches arrive with an id, a phase and a point in world (design) coordinates. At touch-down the
// candidates are visited top-most first (reverse draw order: children above parents, higher z
// above lower, among equals the later arrival above): widgets that take touches and contain the
// point, and node touch listeners. A candidate that takes the touch (a widget hit, a listener whose
// began returns true) claims it and receives its moves, end and cancel; a swallowing claimer stops
// the search. Touches that no swallowing claimer took are then offered to multi-touch listeners.
// Node listeners follow the host's rule: they are bound to a node, die with it, and do not look at
// visibility. Every callback runs inside host::guarded.
//
// Keys: releases of the back and menu keys go to key listeners: fixed priorities below zero first,
// then listeners bound to nodes (top-most first), then fixed priorities above zero.
#pragma once
#include "host/Widget.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace host {

enum class KeyCode { Back, Menu };

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class TouchDispatcher {
public:
    using RootProvider = std::function<Node*()>;

    struct TouchListener {
        std::function<bool(const Touch&)> onBegan; // true claims the touch
        std::function<void(const Touch&)> onMoved, onEnded, onCancelled;
        bool swallow = false; // a claimed touch goes no further down
    };
    struct MultiTouchListener {
        std::function<void(const std::vector<Touch>&)> onBegan, onMoved, onEnded, onCancelled;
    };
    using KeyCallback = std::function<void(KeyCode)>;

    explicit TouchDispatcher(RootProvider root = {});
    // The process-wide dispatcher the Director feeds.
    static TouchDispatcher& shared();
    void setRootProvider(RootProvider root) { m_root = std::move(root); }

    // --- input
    void touchBegan(int id, Vec2 p) { touchesBegan({{id, p}}); }
    void touchMoved(int id, Vec2 p) { touchesMoved({{id, p}}); }
    void touchEnded(int id, Vec2 p) { touchesEnded({{id, p}}); }
    void touchCancelled(int id, Vec2 p) { touchesCancelled({{id, p}}); }
    void touchesBegan(const std::vector<TouchPoint>& pts);
    void touchesMoved(const std::vector<TouchPoint>& pts);
    void touchesEnded(const std::vector<TouchPoint>& pts);
    void touchesCancelled(const std::vector<TouchPoint>& pts);
    // Cancels every touch in progress (the application went to the background).
    void cancelAllTouches();
    void keyReleased(KeyCode key);

    // --- listeners; the returned id removes them
    int addTouchListener(const NodePtr& node, TouchListener listener);
    int addMultiTouchListener(const NodePtr& node, MultiTouchListener listener);
    int addKeyListener(const NodePtr& node, KeyCallback onReleased);
    int addKeyListener(int fixedPriority, KeyCallback onReleased);
    void removeListener(int id);
    void removeListenersFor(const Node* node);
    // Live listeners (for tests and leak checks).
    size_t listenerCount();
    size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Kind { Touch, Multi, Key };
    struct Entry {
        int id;
        Kind kind;
        std::weak_ptr<Node> node; // empty for fixed-priority key listeners
        const Node* nodeAddr = nullptr;
        int fixedPriority = 0;
        TouchListener touch;
        MultiTouchListener multi;
        KeyCallback key;
    };
    struct Claim {
        std::weak_ptr<Node> node;
        int listenerId = 0; // 0: the widget itself
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<Claim> claims;
        bool swallowed = false;
    };
    struct Candidate {
        NodePtr node; // held: callbacks may release parts of the tree mid-dispatch
        Widget* widget;
        std::vector<int> listeners;
    };

    std::vector<Candidate> collectTopMostFirst();
    bool alive(const Entry& e) const;
    Entry* find(int id);
    void endTouches(const std::vector<TouchPoint>& pts, bool cancelled);
    void deliverMulti(const std::vector<Touch>& touches, TouchEventType phase);
    void purge();

    RootProvider m_root;
    int m_nextId = 1;
    std::map<int, Entry> m_entries; // by id: registration order
    std::unordered_multimap<const Node*, int> m_byNode;
    std::map<int, ActiveTouch> m_touches;
};

} // namespace host
