// The scene-graph node: tree, transform, visibility, opacity and liveness.
//
// Nodes are held by std::shared_ptr; a parent owns its children. Removing a node with
// cleanup (the default) releases it and its whole subtree: a released node reports
// isReleased(), its actions stop, and every mutating operation through any handle
// to it does nothing. A node removed without cleanup stays alive and can be re-added.
#pragma once
#include "host/Types.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Node;
class Action;
class ActionManager;
using NodePtr = std::shared_ptr<Node>;
using NodeWeak = std::weak_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

enum class NodeEvent { Enter, Exit, Cleanup };

// A custom look for a node's own pixels; children keep theirs. Grey sets every colour channel to
// 0.4 x (r + g + b), alpha kept. Outline sums four texture samples at the diagonal offsets of
// 0.0005 texture units, times 1.75, scales the outline colour (channels 0..1) by that alpha, and
// blends it under the node's own pixels, tinted by the node's colour.
struct NodeShading {
    enum class Kind : uint8_t { None, Grey, Outline };
    Kind kind = Kind::None;
    float r = 0, g = 0, b = 0; // outline colour
    bool operator==(const NodeShading&) const = default;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // What kind of node this is, for logs and layout code ("Node", "Sprite", "Button", ...).
    virtual const char* typeName() const { return "Node"; }

    // --- liveness
    bool isReleased() const { return m_released; }
    // True when the handle is empty or the node has been released.
    static bool isNull(const Node* n) { return n == nullptr || n->m_released; }
    static bool isNull(const NodePtr& n) { return isNull(n.get()); }

    // --- tree
    void addChild(const NodePtr& child);
    // Virtual so containers with an inner content node (scroll views) can redirect their children.
    virtual void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return m_parent; }
    NodePtr getParentPtr() const;
    // In draw order: by z, then by arrival. Joins and z changes take their place lazily, at the
    // next call (or look-up in order), so many of them between two frames cost one ordering.
    const std::vector<NodePtr>& getChildren() const;
    // The same order with empty slots where children left (skip them): a join among many
    // children takes a near empty slot instead of shifting the rest. For the draw's walk.
    const std::vector<NodePtr>& getChildSlots() const;
    size_t getChildrenCount() const { return m_children.size() - m_holes; }
    // The first match in draw order.
    NodePtr getChildByName(const std::string& name) const;
    NodePtr getChildByTag(int tag) const;
    // Depth-first search by name, this node first, children in draw order.
    NodePtr findByName(const std::string& name);
    // Visits this node and every descendant depth-first; returning false stops the walk.
    bool walk(const std::function<bool(Node&)>& visit);

    // --- identity and user fields
    const std::string& getName() const;
    void setName(const std::string& name);
    int getTag() const { return m_tag; }
    void setTag(int tag);
    // Free per-node fields that client code hangs on widgets.
    void setUserValue(const std::string& key, std::any value);
    const std::any* getUserValue(const std::string& key) const;
    template <class T> const T* getUser(const std::string& key) const {
        const std::any* v = getUserValue(key);
        return v ? std::any_cast<T>(v) : nullptr;
    }
    void clearUserValue(const std::string& key);

    // --- geometry
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, m_position.y}); }
    void setPositionY(float y) { setPosition({m_position.x, y}); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const {
        return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    }
    // Layers and scenes place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return m_contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Rectangle of the node in its parent's space.
    Rect getBoundingBox() const;
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 p) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // Like the above but relative to the anchor point.
    Vec2 convertToWorldSpaceAR(Vec2 p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const {
        return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
    }

    // --- drawing state
    void setVisible(bool v);
    bool isVisible() const { return m_visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times the displayed opacity of every cascading ancestor.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setColor(Color3B c);
    Color3B getColor() const { return m_color; }
    // What a renderer draws this node with; None draws it normally.
    void setShading(const NodeShading& shading);
    const NodeShading& getShading() const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }
    // Monotonic insertion stamp: keeps the order among equal z-orders stable.
    unsigned getOrderOfArrival() const { return m_arrival; }

    // --- life cycle
    bool isRunning() const { return m_running; }
    // Called with Enter when the node joins a running tree, Exit when it leaves, Cleanup when released.
    void setNodeEventHandler(std::function<void(NodeEvent)> handler);
    virtual void onEnter();
    virtual void onExit();

    // --- actions (run by the Director's action manager)
    ActionPtr runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(const ActionPtr& action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    ActionPtr getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- per-frame update: called by the Director every frame while the node is running.
    void scheduleUpdate(std::function<void(float)> update);
    void unscheduleUpdate();

protected:
    // Copies the plain properties of this node onto another (used by widget cloning).
    void copyNodePropertiesTo(Node& other) const;
    // Hook for subclasses to do their own clean-up when released.
    virtual void onRelease() {}

private:
    void insertChild(const NodePtr& child, int z);
    void detachChild(size_t index, bool cleanup);
    void releaseTree();
    // Closes the holes that removals leave in the child list and renumbers the children.
    void compactChildren() const;
    // Closes the holes and puts the waiting children in their places.
    void orderChildren() const;
    // Puts a few waiting children in their places, each into the empty slot nearest to it; false
    // (nothing done) when there are too many for that.
    bool placeWaitingInHoles() const;
    void renumberChildren(size_t from, size_t to) const;
    // A near place for a child of this z coming after its equals, looking back or ahead from a slot.
    size_t findPlaceBack(size_t from, int z) const;
    size_t findPlaceAhead(size_t from, int z) const;
    bool childrenWait() const;
    void startWaiting(Node& child);
    void stopWaiting(Node& child) const;
    template <class Match> NodePtr firstChildWhere(Match match) const;

    friend class ActionManager;
    ActionManager* m_actionManager = nullptr; // the manager holding an entry for this node
    size_t m_actionEntry = 0;                 // its place in that manager's list

    Node* m_parent = nullptr;
    // What every frame's action step reads and writes, next to the parent in the node's first
    // 64 bytes, so a frame over many nodes touches one or two cache lines of each.
    bool m_running = false;
    bool m_released = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Vec2 m_position;
    int m_tag = -1;
    // In draw order, but for the children waiting for their place (listed in Extras): those that
    // joined or changed their z far from their place, put in place at the next look at the list.
    // A removal empties its slot (constant time); the holes are closed then too (not by the draw's
    // read, which steps over them), or once they are half of it.
    mutable std::vector<NodePtr> m_children;
    mutable uint32_t m_index = 0; // this node's slot in its parent's list
    static constexpr uint32_t kNotWaiting = ~0u;
    mutable uint32_t m_waitSlot = kNotWaiting; // or its place in the parent's waiting list

    // What few nodes have, out of line: a frame over many nodes streams through their memory,
    // so every byte a node holds in place costs time.
    struct Extras {
        std::string name;
        std::map<std::string, std::any> user;
        NodeShading shading;
        std::function<void(NodeEvent)> eventHandler;
        // Children out of their place in the list; out of line, as few nodes ever have any.
        std::unique_ptr<std::vector<Node*>> waiting;
    };
    Extras& extras();
    std::unique_ptr<Extras> m_extras;

    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    mutable uint32_t m_holes = 0;
    int m_localZ = 0;
    unsigned m_arrival = 0;
    Color3B m_color;
    bool m_ignoreAnchor = false;
    bool m_cascadeOpacity = true;
};

} // namespace host
