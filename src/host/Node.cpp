#include "host/Node.h"

#include "host/ActionManager.h"
#include "host/Pool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace host {

namespace {
unsigned g_arrivalCounter = 0;

// The draw order: by z, then by arrival (each join or z change is a new arrival).
bool nodeDrawsBefore(const Node& a, const Node& b) {
    if (a.getLocalZOrder() != b.getLocalZOrder())
        return a.getLocalZOrder() < b.getLocalZOrder();
    return a.getOrderOfArrival() < b.getOrderOfArrival();
}

// A join or z change whose place is at most this many slots away takes it at once (a few slots
// move); a farther one waits for the next look at the list, so a long list pays one ordering per
// frame instead of a shift of its slots per change.
constexpr size_t kNodeNearSlots = 32;
constexpr size_t kNodeNoPlace = SIZE_MAX;
} // namespace

Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0)
        return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

NodePtr Node::create() {
    return makePooled<Node>();
}

Node::Node() = default;

Node::Extras& Node::extras() {
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

Node::~Node() {
    if (m_actionManager)
        m_actionManager->forgetNode(this);
    for (auto& c : m_children)
        if (c) {
            c->m_parent = nullptr;
            c->m_waitSlot = kNotWaiting;
        }
}

// --- tree

void Node::addChild(const NodePtr& child) {
    addChild(child, child ? child->m_localZ : 0);
}

void Node::addChild(const NodePtr& child, int localZOrder) {
    if (m_released || !child || child->m_released || child.get() == this)
        return;
    if (child->m_parent)
        return; // already has a parent: adding twice is a caller error, keep the tree intact
    for (Node* p = m_parent; p; p = p->m_parent)
        if (p == child.get())
            return; // no cycles
    insertChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, int tag) {
    if (m_released || !child || child->m_released || child->m_parent)
        return;
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, const std::string& name) {
    if (m_released || !child || child->m_released || child->m_parent)
        return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(const NodePtr& child, int z) {
    child->m_localZ = z;
    child->m_arrival = ++g_arrivalCounter;
    child->m_parent = this;
    // Stable: after every child whose z is less or equal. Most children go to the end; one whose
    // place is far from it goes there too and waits for its place.
    const size_t at = findPlaceBack(m_children.size(), z);
    if (at == m_children.size() || at == kNodeNoPlace) {
        child->m_index = static_cast<uint32_t>(m_children.size());
        m_children.push_back(child);
        if (at == kNodeNoPlace)
            startWaiting(*child);
    } else {
        m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), child);
        renumberChildren(at, m_children.size());
    }
    if (m_running)
        child->onEnter();
}

// The children in place are in order, waiting ones and holes aside: the place of a child that
// comes after every equal z is after the last of them with a z less or equal.
size_t Node::findPlaceBack(size_t from, int z) const {
    for (size_t at = from, seen = 0;; --at, ++seen) {
        if (at == 0)
            return 0;
        if (seen == kNodeNearSlots)
            return kNodeNoPlace;
        const Node* c = m_children[at - 1].get();
        if (c && c->m_waitSlot == kNotWaiting && c->m_localZ <= z)
            return at;
    }
}

// ... and before the first of them with a greater z.
size_t Node::findPlaceAhead(size_t from, int z) const {
    for (size_t at = from, seen = 0;; ++at, ++seen) {
        if (at == m_children.size())
            return at;
        if (seen == kNodeNearSlots)
            return kNodeNoPlace;
        const Node* c = m_children[at].get();
        if (c && c->m_waitSlot == kNotWaiting && c->m_localZ > z)
            return at;
    }
}

bool Node::childrenWait() const {
    return m_extras && m_extras->waiting && !m_extras->waiting->empty();
}

void Node::startWaiting(Node& child) {
    if (child.m_waitSlot != kNotWaiting)
        return;
    auto& list = extras().waiting;
    if (!list)
        list = std::make_unique<std::vector<Node*>>();
    auto& waiting = *list;
    child.m_waitSlot = static_cast<uint32_t>(waiting.size());
    waiting.push_back(&child);
}

void Node::stopWaiting(Node& child) const {
    auto& waiting = *m_extras->waiting;
    Node* last = waiting.back();
    waiting[child.m_waitSlot] = last;
    last->m_waitSlot = child.m_waitSlot;
    waiting.pop_back();
    child.m_waitSlot = kNotWaiting;
}

void Node::renumberChildren(size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i)
        if (m_children[i])
            m_children[i]->m_index = static_cast<uint32_t>(i);
}

void Node::compactChildren() const {
    if (m_holes == 0)
        return;
    size_t out = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]) {
            if (out != i) {
                m_children[out] = std::move(m_children[i]);
                m_children[out]->m_index = static_cast<uint32_t>(out);
            }
            ++out;
        }
    m_children.resize(out);
    m_holes = 0;
}

void Node::orderChildren() const {
    if (!childrenWait()) {
        compactChildren();
        return;
    }
    auto& waiting = *m_extras->waiting;
    // The others are in order: take the waiting ones out, close the holes, sort the few that
    // waited and merge them in from the back. Only the slots from the first change on move.
    std::vector<NodePtr> moving;
    moving.reserve(waiting.size());
    size_t first = m_children.size();
    for (Node* w : waiting) {
        first = std::min<size_t>(first, w->m_index);
        moving.push_back(std::move(m_children[w->m_index]));
        w->m_waitSlot = kNotWaiting;
    }
    waiting.clear();
    size_t kept = m_holes ? 0 : first, firstHole = first;
    for (size_t i = kept; i < m_children.size(); ++i)
        if (m_children[i])
            m_children[kept++] = std::move(m_children[i]);
        else
            firstHole = std::min(firstHole, i);
    m_holes = 0;
    std::sort(moving.begin(), moving.end(), [](const NodePtr& a, const NodePtr& b) { return nodeDrawsBefore(*a, *b); });
    m_children.resize(kept + moving.size());
    size_t out = m_children.size();
    const auto begin = m_children.begin();
    for (size_t j = moving.size(); j > 0; --j) {
        // The children drawn after it move up as a block: found by a search, not one by one, as
        // each look at a child is a look into its memory.
        const auto at = std::upper_bound(begin, begin + static_cast<std::ptrdiff_t>(kept), *moving[j - 1],
                                         [](const Node& m, const NodePtr& c) { return nodeDrawsBefore(m, *c); });
        const size_t from = static_cast<size_t>(at - begin);
        std::move_backward(at, begin + static_cast<std::ptrdiff_t>(kept), begin + static_cast<std::ptrdiff_t>(out));
        out -= kept - from;
        kept = from;
        m_children[--out] = std::move(moving[j - 1]);
    }
    // Below both the first hole and the lowest merged slot, nothing moved.
    renumberChildren(std::min(firstHole, out), m_children.size());
}

const std::vector<NodePtr>& Node::getChildren() const {
    orderChildren();
    return m_children;
}

const std::vector<NodePtr>& Node::getChildSlots() const {
    if (childrenWait() && !placeWaitingInHoles())
        orderChildren();
    return m_children;
}

// Between two reads a few children join or change z: each moves into the empty slot nearest to its
// place, so only the slots between them shift. Removals leave empty slots; where none is near, the
// list is laid out anew with one empty slot after every few children, so the next joins find one.
bool Node::placeWaitingInHoles() const {
    constexpr size_t kFewWaiting = 16;
    constexpr size_t kNearHole = 64;
    constexpr size_t kSpread = 8;
    auto& waiting = *m_extras->waiting;
    if (waiting.size() > kFewWaiting)
        return false;
    std::vector<NodePtr> moving;
    moving.reserve(waiting.size());
    for (Node* w : waiting) {
        moving.push_back(std::move(m_children[w->m_index]));
        w->m_waitSlot = kNotWaiting;
        ++m_holes;
    }
    waiting.clear();
    while (!m_children.empty() && !m_children.back()) {
        m_children.pop_back();
        --m_holes;
    }
    // The first child in place drawn after it, by a search that steps over empty slots.
    const auto placeOf = [this](const Node& child) {
        size_t lo = 0, hi = m_children.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            size_t at = mid;
            while (at < hi && !m_children[at])
                ++at;
            if (at == hi)
                hi = mid;
            else if (nodeDrawsBefore(child, *m_children[at]))
                hi = at;
            else
                lo = at + 1;
        }
        return lo;
    };
    for (NodePtr& child : moving) {
        size_t place = placeOf(*child), ahead = 0, behind = 0;
        // The nearest empty slot ahead of the place (or the end) and behind it, within reach.
        const auto look = [&] {
            ahead = place;
            while (ahead < m_children.size() && m_children[ahead] && ahead - place < kNearHole)
                ++ahead;
            behind = place;
            while (behind > 0 && m_children[behind - 1] && place - behind < kNearHole)
                --behind;
        };
        look();
        const auto aheadFound = [&] { return ahead == m_children.size() || !m_children[ahead]; };
        const auto behindFound = [&] { return behind > 0 && !m_children[behind - 1]; };
        if (!aheadFound() && !behindFound()) {
            std::vector<NodePtr> spread;
            spread.reserve(m_children.size() + m_children.size() / kSpread + 1);
            size_t count = 0;
            for (NodePtr& c : m_children)
                if (c) {
                    spread.push_back(std::move(c));
                    if (++count % kSpread == 0)
                        spread.emplace_back();
                }
            while (!spread.empty() && !spread.back())
                spread.pop_back();
            m_holes = static_cast<uint32_t>(spread.size() - count);
            m_children = std::move(spread);
            renumberChildren(0, m_children.size());
            place = placeOf(*child);
            look();
        }
        if (behindFound() && (!aheadFound() || place - behind < ahead - place)) {
            const auto begin = m_children.begin();
            // The slots from the empty one up to the place move back by one; the child goes last.
            const size_t hole = behind - 1;
            std::move(begin + static_cast<std::ptrdiff_t>(behind), begin + static_cast<std::ptrdiff_t>(place),
                      begin + static_cast<std::ptrdiff_t>(hole));
            m_children[place - 1] = std::move(child);
            renumberChildren(hole, place);
            --m_holes;
        } else {
            if (ahead == m_children.size())
                m_children.emplace_back();
            else
                --m_holes;
            const auto begin = m_children.begin();
            std::move_backward(begin + static_cast<std::ptrdiff_t>(place), begin + static_cast<std::ptrdiff_t>(ahead),
                               begin + static_cast<std::ptrdiff_t>(ahead + 1));
            m_children[place] = std::move(child);
            renumberChildren(place, ahead + 1);
        }
    }
    return true;
}

void Node::detachChild(size_t index, bool cleanup) {
    NodePtr child = std::move(m_children[index]); // keep alive through the callbacks
    if (child->m_waitSlot != kNotWaiting)
        stopWaiting(*child);
    if (index + 1 == m_children.size()) {
        m_children.pop_back();
        while (!m_children.empty() && !m_children.back()) {
            m_children.pop_back();
            --m_holes;
        }
    } else {
        ++m_holes;
        if (m_holes * 2 > m_children.size())
            compactChildren();
    }
    // A callback of the child's own actions may be what removes it.
    if (child->m_actionManager)
        child->m_actionManager->keepThroughFrame(child);
    if (child->m_running)
        child->onExit();
    child->m_parent = nullptr;
    if (cleanup)
        child->releaseTree();
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
    if (!child || child->m_parent != this)
        return;
    const size_t index = child->m_index;
    if (index >= m_children.size() || m_children[index] != child)
        return;
    detachChild(index, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (NodePtr c = getChildByName(name))
        removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (NodePtr c = getChildByTag(tag))
        removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    orderChildren(); // they leave last first
    while (!m_children.empty())
        detachChild(m_children.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) {
        NodePtr self = shared_from_this();
        m_parent->removeChild(self, cleanup);
    } else if (cleanup) {
        releaseTree();
    }
}

void Node::releaseTree() {
    if (m_released)
        return;
    m_released = true;
    NodePtr keep = weak_from_this().lock();
    if (m_actionManager) // its children are let go below: hold it while its actions may be running
        m_actionManager->keepThroughFrame(keep);
    orderChildren();
    for (size_t i = 0; i < m_children.size(); ++i)
        if (NodePtr c = m_children[i])
            c->releaseTree();
    onRelease();
    if (m_extras && m_extras->eventHandler) {
        auto handler = std::move(m_extras->eventHandler);
        m_extras->eventHandler = nullptr;
        handler(NodeEvent::Cleanup);
    }
    // Children stay attached to the released parent so their handles see a consistent (dead) tree,
    // but they are dropped here to free memory as soon as outside handles go.
    for (auto& c : m_children)
        if (c) {
            c->m_parent = nullptr;
            c->m_waitSlot = kNotWaiting;
        }
    m_children.clear();
    m_holes = 0;
    if (m_extras) {
        m_extras->waiting.reset();
        m_extras->user.clear();
    }
}

NodePtr Node::getParentPtr() const {
    return m_parent ? m_parent->shared_from_this() : nullptr;
}

template <class Match> NodePtr Node::firstChildWhere(Match match) const {
    // Without reordering: a caller may be going through the list.
    const bool inOrder = !childrenWait();
    const NodePtr* best = nullptr;
    for (auto& c : m_children)
        if (c && match(*c) && (!best || nodeDrawsBefore(*c, **best))) {
            if (inOrder)
                return c;
            best = &c;
        }
    return best ? *best : nullptr;
}

NodePtr Node::getChildByName(const std::string& name) const {
    return firstChildWhere([&](const Node& c) { return c.getName() == name; });
}

NodePtr Node::getChildByTag(int tag) const {
    return firstChildWhere([tag](const Node& c) { return c.m_tag == tag; });
}

NodePtr Node::findByName(const std::string& name) {
    if (getName() == name)
        return shared_from_this();
    for (auto& c : getChildren())
        if (NodePtr f = c->findByName(name))
            return f;
    return nullptr;
}

bool Node::walk(const std::function<bool(Node&)>& visit) {
    if (!visit(*this))
        return false;
    // Copy: a visitor may change the tree.
    auto children = getChildren();
    for (auto& c : children)
        if (!c->walk(visit))
            return false;
    return true;
}

// --- identity

const std::string& Node::getName() const {
    static const std::string none;
    return m_extras ? m_extras->name : none;
}
void Node::setName(const std::string& name) {
    if (!m_released && (m_extras || !name.empty()))
        extras().name = name;
}
void Node::setTag(int tag) {
    if (!m_released)
        m_tag = tag;
}
void Node::setUserValue(const std::string& key, std::any value) {
    if (!m_released)
        extras().user[key] = std::move(value);
}
const std::any* Node::getUserValue(const std::string& key) const {
    if (!m_extras)
        return nullptr;
    auto it = m_extras->user.find(key);
    return it == m_extras->user.end() ? nullptr : &it->second;
}
void Node::clearUserValue(const std::string& key) {
    if (m_extras)
        m_extras->user.erase(key);
}

// --- geometry

void Node::setPosition(Vec2 p) {
    if (!m_released)
        m_position = p;
}
void Node::setAnchorPoint(Vec2 a) {
    if (!m_released)
        m_anchor = a;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (!m_released)
        m_ignoreAnchor = ignore;
}
void Node::setContentSize(Size s) {
    if (!m_released)
        m_contentSize = s;
}
void Node::setScale(float s) {
    setScale(s, s);
}
void Node::setScale(float sx, float sy) {
    if (m_released)
        return;
    m_scaleX = sx;
    m_scaleY = sy;
}
void Node::setScaleX(float sx) {
    if (!m_released)
        m_scaleX = sx;
}
void Node::setScaleY(float sy) {
    if (!m_released)
        m_scaleY = sy;
}
void Node::setRotation(float degrees) {
    if (!m_released)
        m_rotation = degrees;
}

Affine Node::nodeToParentTransform() const {
    float rad = m_rotation * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 ap = getAnchorPointInPoints();
    // p' = T(pos) * R(clockwise) * S * T(-anchor) * p
    Affine m;
    m.a = cs * m_scaleX;
    m.b = -sn * m_scaleX;
    m.c = sn * m_scaleY;
    m.d = cs * m_scaleY;
    // With the anchor ignored the position places the origin, so the anchor sits at position + anchor.
    Vec2 base = m_ignoreAnchor ? m_position + ap : m_position;
    m.tx = base.x - (m.a * ap.x + m.c * ap.y);
    m.ty = base.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 p) const {
    return nodeToWorldTransform().apply(p);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Rect Node::getBoundingBox() const {
    Affine t = nodeToParentTransform();
    Vec2 pts[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}), t.apply({0, m_contentSize.height}),
                   t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- drawing state

void Node::setVisible(bool v) {
    if (!m_released)
        m_visible = v;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible)
            return false;
    return true;
}

void Node::setOpacity(uint8_t o) {
    if (!m_released)
        m_opacity = o;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned op = m_opacity;
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent)
        op = op * p->m_opacity / 255;
    return static_cast<uint8_t>(op);
}

void Node::setColor(Color3B c) {
    if (!m_released)
        m_color = c;
}

const NodeShading& Node::getShading() const {
    static const NodeShading none;
    return m_extras ? m_extras->shading : none;
}

void Node::setShading(const NodeShading& shading) {
    if (!m_released && (m_extras || shading != NodeShading{}))
        extras().shading = shading;
}

void Node::setLocalZOrder(int z) {
    if (m_released || m_localZ == z)
        return;
    const int oldZ = m_localZ;
    m_localZ = z;
    if (!m_parent)
        return;
    // Stable, as a join: after every other child whose z is less or equal. A near place is taken
    // at once (only the slots between the old and the new place move); else it waits.
    m_arrival = ++g_arrivalCounter;
    if (m_waitSlot != kNotWaiting)
        return; // it takes its place with the others
    Node& parent = *m_parent;
    auto& sib = parent.m_children;
    const size_t from = m_index;
    const auto at = sib.begin() + static_cast<std::ptrdiff_t>(from);
    if (z > oldZ) {
        if (const size_t to = parent.findPlaceAhead(from + 1, z); to != kNodeNoPlace) {
            std::rotate(at, at + 1, sib.begin() + static_cast<std::ptrdiff_t>(to));
            parent.renumberChildren(from, to);
            return;
        }
    } else if (const size_t to = parent.findPlaceBack(from, z); to != kNodeNoPlace) {
        std::rotate(sib.begin() + static_cast<std::ptrdiff_t>(to), at, at + 1);
        parent.renumberChildren(to, from + 1);
        return;
    }
    parent.startWaiting(*this);
}

// --- life cycle

void Node::onEnter() {
    if (m_running || m_released)
        return;
    m_running = true;
    if (m_extras && m_extras->eventHandler)
        m_extras->eventHandler(NodeEvent::Enter);
    auto children = getChildren();
    for (auto& c : children)
        c->onEnter();
}

void Node::onExit() {
    if (!m_running)
        return;
    auto children = getChildren();
    for (auto& c : children)
        c->onExit();
    m_running = false;
    if (m_extras && m_extras->eventHandler)
        m_extras->eventHandler(NodeEvent::Exit);
}

void Node::setNodeEventHandler(std::function<void(NodeEvent)> handler) {
    if (m_extras || handler)
        extras().eventHandler = std::move(handler);
}

void Node::copyNodePropertiesTo(Node& o) const {
    if (m_extras) {
        Extras& x = o.extras();
        x.name = m_extras->name;
        x.user = m_extras->user;
    } else if (o.m_extras) {
        o.m_extras->name.clear();
        o.m_extras->user.clear();
    }
    o.m_tag = m_tag;
    o.m_position = m_position;
    o.m_anchor = m_anchor;
    o.m_contentSize = m_contentSize;
    o.m_scaleX = m_scaleX;
    o.m_scaleY = m_scaleY;
    o.m_rotation = m_rotation;
    o.m_ignoreAnchor = m_ignoreAnchor;
    o.m_visible = m_visible;
    o.m_opacity = m_opacity;
    o.m_cascadeOpacity = m_cascadeOpacity;
    o.m_color = m_color;
    o.m_localZ = m_localZ;
}

} // namespace host
