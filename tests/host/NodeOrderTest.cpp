// The child order of a node against the order a plain list keeps when every change takes its place
// at once: a child goes after every sibling whose z is less or equal when it joins or its z changes.
#include "host/Node.h"
#include "host/TouchDispatcher.h"
#include "host/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace node_order_test {

using host::Node;
using host::NodeEvent;
using host::NodePtr;

enum class NodeOrderOp { Join, Leave, Keep, Move, Read };

struct NodeOrderStep {
    NodeOrderOp op;
    int id = 0;
    int z = 0;
};

NodeOrderStep join(int id, int z) {
    return {NodeOrderOp::Join, id, z};
}
NodeOrderStep leave(int id) {
    return {NodeOrderOp::Leave, id, 0};
}
// Removed without clean-up: it can join again.
NodeOrderStep keep(int id) {
    return {NodeOrderOp::Keep, id, 0};
}
NodeOrderStep move(int id, int z) {
    return {NodeOrderOp::Move, id, z};
}
NodeOrderStep read() {
    return {NodeOrderOp::Read, 0, 0};
}

// The eager order: ids with their z, each placed at once.
class NodeOrderModel {
public:
    void join(int id, int z) { place(id, z); }
    void leave(int id) { m_list.erase(find(id)); }
    void move(int id, int z) {
        auto it = find(id);
        if (it->second == z)
            return;
        m_list.erase(it);
        place(id, z);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& e : m_list)
            out.push_back(e.first);
        return out;
    }

private:
    std::vector<std::pair<int, int>>::iterator find(int id) {
        return std::find_if(m_list.begin(), m_list.end(), [id](const auto& e) { return e.first == id; });
    }
    void place(int id, int z) {
        auto at =
            std::upper_bound(m_list.begin(), m_list.end(), z, [](int zz, const auto& e) { return zz < e.second; });
        m_list.insert(at, {id, z});
    }
    std::vector<std::pair<int, int>> m_list;
};

std::string nodeOrderName(int id) {
    return "n" + std::to_string(id % 3); // shared names: a look-up by name must find the first in order
}

// Plain children named "filler" with their z spread over [low, high], not added in z order. Many
// siblings between the places of a test's own children make their changes wait; a few children
// take each change at once.
std::vector<NodePtr> addNodeOrderFillers(const NodePtr& parent, int low, int high) {
    std::vector<NodePtr> fillers;
    for (int i = 0; i < 200; ++i) {
        fillers.push_back(Node::create());
        parent->addChild(fillers.back(), low + (i * 7) % (high - low + 1), "filler");
    }
    return fillers;
}

// How a check reads the order: the child list, the slots the draw walks (empty ones skipped), or
// the two in turn.
enum class NodeOrderRead { children, slots, both };

// Runs the steps on a real node and on the model; with readEach the order is read after every
// step, else only at the reads of the steps and at the end.
void runNodeOrder(const std::vector<NodeOrderStep>& steps, bool readEach, bool fillers,
                  NodeOrderRead readBy = NodeOrderRead::children) {
    auto root = Node::create();
    NodeOrderModel model;
    std::map<int, NodePtr> nodes;
    if (fillers) {
        int id = 1000;
        for (const NodePtr& f : addNodeOrderFillers(root, -3, 10)) {
            f->setTag(id);
            nodes[id] = f;
            model.join(id++, f->getLocalZOrder());
        }
    }
    auto check = [&](size_t step) {
        SCOPED_TRACE("after step " + std::to_string(step));
        const std::vector<int> want = model.ids();
        EXPECT_EQ(root->getChildrenCount(), want.size());
        auto firstNamed = [&](const std::string& name) {
            auto it = std::find_if(want.begin(), want.end(), [&](int id) { return nodes[id]->getName() == name; });
            return it == want.end() ? NodePtr() : nodes[*it];
        };
        // Looked up before the list is read, while children may wait for their place. A search
        // of the tree reads the child list, which closes the empty slots the draw's read would see.
        const bool bySlots = readBy == NodeOrderRead::slots || (readBy == NodeOrderRead::both && step % 2 == 1);
        for (const char* name : {"n0", "n1", "n2"}) {
            EXPECT_EQ(root->getChildByName(name), firstNamed(name)) << name;
            if (!bySlots) {
                EXPECT_EQ(root->findByName(name), firstNamed(name)) << name;
            }
        }
        std::vector<int> got;
        for (const auto& c : bySlots ? root->getChildSlots() : root->getChildren())
            if (c) {
                got.push_back(c->getTag());
            } else {
                EXPECT_TRUE(bySlots) << "an empty slot in the child list";
            }
        ASSERT_EQ(got, want);
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const NodeOrderStep& s = steps[i];
        switch (s.op) {
        case NodeOrderOp::Join: {
            NodePtr& n = nodes[s.id];
            if (!n || n->isReleased())
                n = Node::create();
            root->addChild(n, s.z, nodeOrderName(s.id));
            n->setTag(s.id);
            model.join(s.id, s.z);
            break;
        }
        case NodeOrderOp::Leave:
        case NodeOrderOp::Keep:
            root->removeChild(nodes[s.id], s.op == NodeOrderOp::Leave);
            EXPECT_EQ(nodes[s.id]->getParent(), nullptr);
            EXPECT_EQ(nodes[s.id]->isReleased(), s.op == NodeOrderOp::Leave);
            model.leave(s.id);
            break;
        case NodeOrderOp::Move:
            nodes[s.id]->setLocalZOrder(s.z);
            model.move(s.id, s.z);
            break;
        case NodeOrderOp::Read:
            break;
        }
        if (readEach || s.op == NodeOrderOp::Read)
            check(i);
    }
    check(steps.size());
    // Every child still leaves through its own slot, from the middle outwards.
    for (std::vector<int> left = model.ids(); !left.empty(); left = model.ids()) {
        const int id = left[left.size() / 2];
        root->removeChild(nodes[id]);
        model.leave(id);
        ASSERT_TRUE(nodes[id]->isReleased());
        ASSERT_EQ(root->getChildrenCount(), left.size() - 1);
    }
    EXPECT_TRUE(root->getChildren().empty());
}

struct NodeOrderCase {
    const char* name;
    std::vector<NodeOrderStep> steps;
};

const std::vector<NodeOrderCase>& nodeOrderCases() {
    static const std::vector<NodeOrderCase> cases = {
        {"equal z keeps the order of arrival", {join(1, 0), join(2, 0), join(3, 0), read(), join(4, 0)}},
        {"a lower z joins before", {join(1, 5), join(2, 1), join(3, 3), join(4, 3), join(5, -1), join(6, 5)}},
        {"a child waiting for its place leaves", {join(1, 5), join(2, 1), leave(2), join(3, 5), join(4, 5)}},
        {"the last leaves and a waiting child is last",
         {join(1, 1), join(2, 0), join(3, 4), leave(3), join(4, 2), join(5, 0)}},
        {"the same z keeps the place, another goes after the equals",
         {join(1, 1), join(2, 1), join(3, 1), move(1, 1), read(), move(1, 2), move(1, 1)}},
        {"moves up, down and back",
         {join(1, 0), join(2, 1), join(3, 2), join(4, 3), move(4, -1), move(1, 5), move(2, 2), read(), move(3, 0),
          move(4, 3)}},
        {"the last child moves up and down",
         {join(1, 0), join(2, 2), move(2, 3), join(3, 3), move(3, 1), move(3, 4), join(4, 4)}},
        {"a re-added child is a new arrival",
         {join(1, 0), join(2, 0), join(3, 0), keep(1), join(1, 0), read(), keep(2), join(2, -1), keep(2), join(2, 0)}},
        {"a waiting child is re-added", {join(1, 5), join(2, 0), keep(2), join(2, 9), join(3, 0), keep(3), join(3, 0)}},
        {"a moved child leaves", {join(1, 0), join(2, 1), move(1, 3), leave(1), join(3, 2), move(2, 5), keep(2)}},
        // Most leave (the holes are closed) while a child waits; others join and move near it.
        {"a long list gets short while a child waits",
         [] {
             std::vector<NodeOrderStep> s;
             for (int id = 1; id <= 40; ++id)
                 s.push_back(join(id, id == 40 ? 5 : 0));
             s.push_back(move(31, 9));
             for (int id = 1; id <= 21; ++id)
                 s.push_back(leave(id));
             s.push_back(join(41, 0));
             s.push_back(move(35, -1));
             return s;
         }()},
        {"most leave while others wait",
         {join(1, 2), join(2, 1), join(3, 0), join(4, 2), join(5, 1), join(6, 0), join(7, 2), join(8, 1), move(8, -1),
          leave(1), leave(3), leave(5), leave(7), leave(2), join(9, 0), leave(4), read(), join(10, 1)}},
    };
    return cases;
}

TEST(NodeOrder, ChangesTakeTheEagerOrderWhetherReadEachTimeOrOnce) {
    for (const auto& c : nodeOrderCases()) {
        SCOPED_TRACE(c.name);
        for (bool fillers : {false, true}) {
            SCOPED_TRACE(fillers ? "among fillers" : "alone");
            for (NodeOrderRead readBy : {NodeOrderRead::children, NodeOrderRead::slots, NodeOrderRead::both}) {
                SCOPED_TRACE(int(readBy));
                runNodeOrder(c.steps, true, fillers, readBy);
                runNodeOrder(c.steps, false, fillers, readBy);
            }
        }
    }
}

// Long random sequences over few z values (many equals), reads now and then; read through the
// draw's slots as well, where joins take empty slots and the list is laid out anew.
TEST(NodeOrder, RandomChurnTakesTheEagerOrder) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        std::vector<NodeOrderStep> steps;
        std::vector<int> in, out;
        for (int id = 0; id < 40; ++id)
            out.push_back(id);
        for (int i = 0; i < 400; ++i) {
            const unsigned r = rng() % 10;
            const int z = int(rng() % 5) - 2;
            if ((r < 4 || in.empty()) && !out.empty()) {
                const size_t k = rng() % out.size();
                steps.push_back(join(out[k], z));
                in.push_back(out[k]);
                out.erase(out.begin() + std::ptrdiff_t(k));
            } else if (r < 6 && !in.empty()) {
                const size_t k = rng() % in.size();
                steps.push_back(r == 4 ? leave(in[k]) : keep(in[k]));
                out.push_back(in[k]);
                in.erase(in.begin() + std::ptrdiff_t(k));
            } else if (r < 9 && !in.empty()) {
                steps.push_back(move(in[rng() % in.size()], z));
            } else {
                steps.push_back(read());
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        runNodeOrder(steps, seed % 2 == 0, seed % 3 != 0);
        runNodeOrder(steps, true, seed % 3 != 0, seed % 2 ? NodeOrderRead::slots : NodeOrderRead::both);
    }
}

// Joins at random places and leaves of the oldest among many children, read through the draw's
// slots after each pair (now and then through the child list, which closes the empty slots).
TEST(NodeOrder, JoinsAndLeavesAmongManyTakeTheEagerOrderThroughTheSlots) {
    std::mt19937 rng(5);
    std::vector<NodeOrderStep> steps;
    std::vector<int> joined;
    int next = 5000; // apart from the fillers' ids
    for (; next < 6500; ++next) {
        steps.push_back(join(next, int(rng() % 400)));
        joined.push_back(next);
    }
    steps.push_back(read());
    for (int pair = 0; pair < 400; ++pair) {
        steps.push_back(join(next, int(rng() % 400)));
        joined.push_back(next++);
        steps.push_back(leave(joined.front()));
        joined.erase(joined.begin());
        // A burst of joins now and then: too many to take empty slots one by one.
        if (pair % 97 == 0)
            for (int k = 0; k < 20; ++k) {
                steps.push_back(join(next, int(rng() % 400)));
                joined.push_back(next++);
            }
        steps.push_back(pair % 50 == 49 ? move(joined[rng() % joined.size()], int(rng() % 400)) : read());
    }
    runNodeOrder(steps, false, false, NodeOrderRead::slots);
    runNodeOrder(steps, false, true, NodeOrderRead::both);
}

// A walk sees the order of its start; a visitor removing itself or a sibling, moving one or adding
// one changes the tree the walk leaves behind.
TEST(NodeOrder, VisitorChangesTheTreeDuringAWalk) {
    auto root = Node::create();
    root->setName("root");
    addNodeOrderFillers(root, -1, 5);
    std::map<std::string, NodePtr> n;
    for (const char* name : {"a", "b", "c", "d"})
        n[name] = Node::create();
    root->addChild(n["d"], 3, "d");
    root->addChild(n["c"], 2, "c");
    root->addChild(n["a"], 0, "a");
    root->addChild(n["b"], 1, "b");
    n["d"]->setLocalZOrder(1); // after b now
    std::vector<std::string> seen;
    root->walk([&](Node& v) {
        if (v.getName() != "filler")
            seen.push_back(v.getName());
        if (v.getName() == "b") {
            v.removeFromParent();       // itself
            n["c"]->removeFromParent(); // a sibling not walked yet
            n["a"]->setLocalZOrder(5);  // one walked already
            root->addChild(Node::create(), -1, "e");
        }
        return true;
    });
    // The walk goes through the list it started with: c is still visited, though released.
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "b", "d", "c"}));
    std::vector<std::string> now;
    for (const auto& c : root->getChildren())
        if (c->getName() != "filler")
            now.push_back(c->getName());
    EXPECT_EQ(now, (std::vector<std::string>{"e", "d", "a"}));
    EXPECT_TRUE(n["b"]->isReleased());
    EXPECT_TRUE(n["c"]->isReleased());
}

// Enter runs in draw order (a child's handler can remove a later sibling, which then does not
// enter), exits run last child first, and clean-ups follow the draw order.
TEST(NodeOrder, LifeCycleEventsFollowTheOrderOfChildrenThatWaited) {
    auto parent = Node::create();
    addNodeOrderFillers(parent, -5, 4);
    std::vector<std::string> log;
    std::map<std::string, NodePtr> n;
    for (auto [name, z] : {std::pair{"x", 4}, {"y", 1}, {"z", 1}, {"w", 0}}) {
        auto c = Node::create();
        c->setName(name);
        c->setNodeEventHandler([&log, name = std::string(name)](NodeEvent e) {
            log.push_back(name + (e == NodeEvent::Enter ? "+" : e == NodeEvent::Exit ? "-" : "~"));
        });
        parent->addChild(c, z);
        n[name] = c;
    }
    n["x"]->setLocalZOrder(-1); // w y z x -> x w y z
    auto y = n["y"];
    n["w"]->setNodeEventHandler([&log, y](NodeEvent e) {
        log.push_back(e == NodeEvent::Enter ? "w+" : e == NodeEvent::Exit ? "w-" : "w~");
        if (e == NodeEvent::Enter)
            y->removeFromParent();
    });
    parent->onEnter();
    EXPECT_EQ(log, (std::vector<std::string>{"x+", "w+", "y~", "z+"}));

    log.clear();
    auto v = Node::create();
    v->setNodeEventHandler([&log](NodeEvent e) {
        log.push_back(e == NodeEvent::Enter ? "v+" : e == NodeEvent::Exit ? "v-" : "v~");
    });
    parent->addChild(v, 0); // x w v z
    EXPECT_EQ(log, (std::vector<std::string>{"v+"}));
    log.clear();
    n["z"]->setLocalZOrder(-5); // z x w v
    parent->removeAllChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"v-", "v~", "w-", "w~", "x-", "x~", "z-", "z~"}));

    // Released with a parent that is not running (no exit goes first): the clean-ups in draw order.
    log.clear();
    auto holder = Node::create();
    auto idle = Node::create();
    holder->addChild(idle);
    addNodeOrderFillers(idle, 0, 2);
    for (auto [name, z] : {std::pair{"p", 2}, {"q", 0}, {"r", 1}}) {
        auto c = Node::create();
        c->setNodeEventHandler([&log, name = std::string(name)](NodeEvent e) {
            if (e == NodeEvent::Cleanup)
                log.push_back(name);
        });
        idle->addChild(c, z);
    }
    idle->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"q", "r", "p"}));
}

// Touches go to the top-most child of the order as it stands after a z change nobody read yet.
TEST(NodeOrder, TouchFindsTheTopMostAfterAZChange) {
    auto scene = Node::create();
    addNodeOrderFillers(scene, 0, 3);
    host::TouchDispatcher disp{[&] { return scene.get(); }};
    std::vector<std::string> log;
    auto box = [&](const std::string& name, int z) {
        auto w = host::Widget::create();
        w->setAnchorPoint({0, 0});
        w->setContentSize({100, 100});
        w->setTouchEnabled(true);
        w->setName(name);
        w->addTouchEventListener([&log](host::Widget& s, host::TouchEventType t) {
            if (t == host::TouchEventType::Began)
                log.push_back(s.getName());
        });
        scene->addChild(w, z);
        return w;
    };
    auto a = box("a", 2);
    auto b = box("b", 1);
    auto c = box("c", 2);
    auto tap = [&] {
        disp.touchBegan(1, {50, 50});
        disp.touchEnded(1, {50, 50});
    };
    tap();
    b->setLocalZOrder(2); // above a and c now
    tap();
    c->setLocalZOrder(1);
    c->setLocalZOrder(2); // back at 2: above b
    tap();
    c->removeFromParent();
    a->setLocalZOrder(0);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "c", "b"}));
}

} // namespace node_order_test
