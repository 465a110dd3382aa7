/*
 * Builds small trees of nodes and checks what their public calls report about order, ownership and
 * derived values. Each test makes its own root, so no state passes from one to the next. The tests
 * hold shared pointers to the nodes they detach, which lets them go on questioning a node after
 * its parent has let go of it. Where order matters, the expected list is written by hand or
 * changed in step with the tree, then compared with the child list.
 */
#include "host/Node.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace node_test {

using namespace host;

// Three nodes share the name "x" at different depths, so each result shows which one a search
// reaches first.
TEST(Node, DepthFirstSearchVisitsRootFirstThenChildrenInOrder) {
    auto root = Node::create();
    root->setName("x");
    auto a = Node::create();
    auto b = Node::create();
    auto a1 = Node::create();
    root->addChild(a, 0, "a");
    root->addChild(b, 0, "x");
    a->addChild(a1, 0, "x");
    EXPECT_EQ(root->findByName("x"), root);
    // With the root renamed, its own match no longer ends the search and the descendants decide.
    root->setName("r");
    // a's subtree is searched before b.
    EXPECT_EQ(root->findByName("x"), a1);
    // Looks at direct children only, so a1, one level further down, is passed over.
    EXPECT_EQ(root->getChildByName("x"), b);
    EXPECT_EQ(root->findByName("none"), nullptr);
}

TEST(Node, ZOrderIsStableAmongEquals) {
    auto root = Node::create();
    std::vector<NodePtr> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(Node::create());
    root->addChild(kids[0], 1);
    root->addChild(kids[1], 0);
    root->addChild(kids[2], 1);
    root->addChild(kids[3], -1);
    // Sorted by z this is -1, 0, 1, 1; the two at 1 keep their order of arrival, kids[0] before
    // kids[2].
    std::vector<NodePtr> want{kids[3], kids[1], kids[0], kids[2]};
    EXPECT_EQ(root->getChildren(), want);
    kids[3]->setLocalZOrder(1); // moves behind the other z=1 children
    want = {kids[1], kids[0], kids[2], kids[3]};
    EXPECT_EQ(root->getChildren(), want);
}

// Removals, inserts and z changes mixed, checked against a plain list kept beside the tree:
// the draw order, the count and every later removal stay right.
TEST(Node, ChildListStaysInOrderThroughRemovalsInsertsAndZChanges) {
    auto root = Node::create();
    std::vector<NodePtr> want;
    for (int i = 0; i < 12; ++i) {
        want.push_back(Node::create());
        root->addChild(want.back());
    }
    auto removeAt = [&](size_t i) {
        // A copy, not a reference: the erase below shifts the elements, and the node must outlive
        // its removal to be questioned.
        NodePtr n = want[i];
        want.erase(want.begin() + static_cast<std::ptrdiff_t>(i));
        root->removeChild(n);
        EXPECT_TRUE(n->isReleased());
        EXPECT_EQ(n->getParent(), nullptr);
        root->removeChild(n); // a second removal does nothing
    };
    removeAt(3);
    removeAt(7);
    removeAt(want.size() - 1); // the last, with holes before it
    // Compared before the child list is first read, so the count itself must leave out the removed
    // children.
    EXPECT_EQ(root->getChildrenCount(), want.size());

    auto front = Node::create();
    root->addChild(front, -1); // into the middle of a list with holes
    want.insert(want.begin(), front);
    auto back = Node::create();
    root->addChild(back, 0);
    want.push_back(back);
    EXPECT_EQ(root->getChildren(), want);

    removeAt(2);
    removeAt(4);
    want[5]->setLocalZOrder(2); // to the end
    // Moves the element at index 5 behind all others, as z 2 does in the tree.
    std::rotate(want.begin() + 5, want.begin() + 6, want.end());
    want[6]->setLocalZOrder(-2); // to the front
    // Brings index 6 to the front and shifts the six before it up by one; z -2 goes below the -1
    // of front.
    std::rotate(want.begin(), want.begin() + 6, want.begin() + 7);
    EXPECT_EQ(root->getChildren(), want);

    // Someone else's child is not removed through this parent.
    auto other = Node::create();
    auto stray = Node::create();
    other->addChild(stray);
    root->removeChild(stray);
    // A node has one parent, and a removal asked of another leaves that link alone.
    EXPECT_EQ(stray->getParent(), other.get());

    // Emptied from the middle outwards, then filled again.
    while (!want.empty())
        removeAt(want.size() / 2);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_TRUE(root->getChildren().empty());
    auto again = Node::create();
    root->addChild(again);
    EXPECT_EQ(root->getChildren(), std::vector<NodePtr>{again});
}

TEST(Node, ReleasedNodeIgnoresOperations) {
    auto root = Node::create();
    auto child = Node::create();
    auto grand = Node::create();
    root->addChild(child, 0, "c");
    child->addChild(grand);
    // Clean-up is the default here and reaches the whole subtree, so grand is released along with
    // child.
    child->removeFromParent();
    EXPECT_TRUE(child->isReleased());
    EXPECT_TRUE(grand->isReleased());
    EXPECT_TRUE(Node::isNull(child));
    child->setPosition(5, 5);
    child->addChild(Node::create());
    EXPECT_EQ(child->getPosition(), Vec2(0, 0));
    // Zero covers two things: the new node was refused, and grand is no longer listed.
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildByName("c"), nullptr);

    // Removed without cleanup: still alive and can be re-added.
    auto kept = Node::create();
    root->addChild(kept);
    kept->removeFromParent(false);
    EXPECT_FALSE(kept->isReleased());
    root->addChild(kept);
    EXPECT_EQ(kept->getParent(), root.get());
}

TEST(Node, ShadingBelongsToTheNodeAloneAndStopsWithIt) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    EXPECT_EQ(root->getShading().kind, NodeShading::Kind::None);
    NodeShading outline{NodeShading::Kind::Outline, 1, 0.5f, 0};
    root->setShading(outline);
    EXPECT_EQ(root->getShading(), outline);
    // The parent's outline is not passed down; the child still reports the default.
    EXPECT_EQ(child->getShading(), NodeShading{});
    root->setShading({}); // back to the normal look
    EXPECT_EQ(root->getShading().kind, NodeShading::Kind::None);

    child->setShading({NodeShading::Kind::Grey});
    child->removeFromParent();
    child->setShading(outline); // released: ignored
    // Release keeps the last shading set, Grey, rather than resetting it.
    EXPECT_EQ(child->getShading().kind, NodeShading::Kind::Grey);
}

TEST(Node, WorldAndNodeSpaceRoundTrip) {
    auto root = Node::create();
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    root->addChild(n);
    // The anchor lies at (50, 25) inside the node and is placed at (200, 100), so the lower-left
    // corner is at (150, 75).
    EXPECT_EQ(n->convertToWorldSpace({0, 0}), Vec2(150, 75));
    n->setScale(-1, 1); // mirrored
    Vec2 w = n->convertToWorldSpace({0, 0});
    // The corner lay 50 to the left of the anchor; mirrored, it lies 50 to the right: 200 + 50.
    EXPECT_FLOAT_EQ(w.x, 250);
    n->setRotation(90);
    Vec2 back = n->convertToNodeSpace(n->convertToWorldSpace({10, 20}));
    // Rotation goes through float trigonometry, so the way back is compared with a tolerance.
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
}

TEST(Node, OpacityCascadesToChildren) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    root->setOpacity(128);
    child->setOpacity(255);
    // The child is fully opaque, so what it displays is exactly the parent's 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The switch sits on the parent and cuts off what it hands down; the child's own 255 then
    // shows.
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

} // namespace node_test
