// What the map draws of its actors, driven by the real frame loop: a body for every kind (the
// drawn stand-in until art exists, the look's animation when it does), names above, the own
// character moving with its walk, and the touch box around the figure.
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/HostBindings.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/DrawNode.h"
#include "host/FileUtils.h"
#include "host/HostFixture.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace actor_figure_test {

using namespace core;

class ActorFigure : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        resetAll();
        auto& fu = host::FileUtils::getInstance();
        fu.setSearchPaths({dir.path() + "res"});
        bindHost();
        map = nc.enterMap("m1", 40, 30);
        scene->addChild(map->getRoot());
    }
    void TearDown() override {
        resetAll();
        host::FileUtils::getInstance().reset();
        host::setPictureSizeResolver(nullptr);
        HostFrameTest::TearDown();
    }
    // An atlas description of the named frames (the picture itself is not needed to play them).
    void atlas(const std::string& rel, const std::vector<std::string>& frames) {
        std::filesystem::create_directories(std::filesystem::path(dir.path() + "res/" + rel).parent_path());
        std::ofstream out(dir.path() + "res/" + rel + ".atlas");
        for (const auto& f : frames)
            out << "frame " << f << " 0 0 96 112\n";
    }
    static std::shared_ptr<host::DrawNode> body(const PixesGhostPtr& g) {
        return std::dynamic_pointer_cast<host::DrawNode>(g->getBodySprite());
    }
    static host::SpritePtr dress(const PixesGhostPtr& g, int layer) {
        return std::dynamic_pointer_cast<host::Sprite>(g->getDressSprite(layer));
    }
    // The body's drawing, to compare two moments.
    static std::vector<host::DrawNode::Primitive> drawing(const PixesGhostPtr& g) {
        auto b = body(g);
        return b ? b->getPrimitives() : std::vector<host::DrawNode::Primitive>{};
    }
    // The fill of the largest shape of the body: the figure's colour.
    static host::Color4F bodyColour(const PixesGhostPtr& g) {
        host::Color4F best{};
        size_t most = 0;
        for (const auto& p : drawing(g))
            if (p.kind == host::DrawNode::Primitive::Kind::Polygon && p.fill.a > 0.5f && p.points.size() >= most) {
                most = p.points.size();
                best = p.fill;
            }
        return best;
    }
    void frames(int n) { director().stepFrames(n); }
    testsupport::TempDir dir;
    std::shared_ptr<GameMap> map;
    NativeNetClient& nc = NativeNetClient::getInstance();
    GhostManager& gm = GhostManager::getInstance();
};

TEST_F(ActorFigure, EveryKindStandsOnItsTileWithABodyAndItsNameAbove) {
    const std::pair<int, const char*> kinds[] = {
        {GHOST_THIS, "me"},   {GHOST_PLAYER, "other"}, {GHOST_MONSTER, "wolf"}, {GHOST_NPC, "smith"},
        {GHOST_SLAVE, "pet"}, {GHOST_NEUTRAL, "tree"}, {GHOST_DART, "cart"},    {GHOST_ITEM, "potion"},
    };
    int64_t id = 10;
    std::set<std::tuple<float, float, float>> colours;
    for (auto [kind, name] : kinds) {
        SCOPED_TRACE(name);
        ++id;
        const int x = static_cast<int>(id % 7) + 3, y = static_cast<int>(id % 5) + 4;
        ASSERT_TRUE(nc.addGhost(id, kind, x, y, name));
        frames(1);
        auto g = gm.getPixesGhostByID(id);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->getSprite()->getParent(), map->getActorLayer().get());
        // The actor's origin is its tile's corner; the feet stand at the tile's centre.
        EXPECT_EQ(g->getSprite()->convertToWorldSpace({0, 0}),
                  map->getActorLayer()->convertToWorldSpace(map->tileToPixel(x, y)));
        auto b = body(g);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isVisibleInTree());
        EXPECT_FALSE(b->getPrimitives().empty());
        EXPECT_TRUE(g->isStandIn());
        const host::Vec2 feet = g->getSprite()->convertToWorldSpace({kFeetX, kFeetY});
        host::NodePtr plate = g->getNameSprite();
        ASSERT_TRUE(plate);
        EXPECT_TRUE(plate->isVisibleInTree());
        const float above = plate->convertToWorldSpace({0, 0}).y - feet.y;
        if (kind == GHOST_ITEM) {
            EXPECT_GT(above, 0) << "the drop's name above its mark";
            continue;
        }
        EXPECT_GT(above, 80) << "the name above the figure's head";
        auto label = std::dynamic_pointer_cast<host::Text>(plate->getChildByName("mNameLabel"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), name);
        const host::Color4F c = bodyColour(g);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), 7u) << "every kind of figure has its own colour";
    ASSERT_TRUE(gm.getMainAvatar());
    EXPECT_EQ(gm.getMainAvatar()->getSprite()->getParent(), map->getActorLayer().get());
}

TEST_F(ActorFigure, TheOwnCharacterWalksVisiblyAndKeepsItsBodyAcrossMaps) {
    // The character arrives before any map: the map that follows takes its sprite.
    resetAll();
    nc.addGhost(5, GHOST_THIS, 4, 4, "me");
    auto me = gm.getMainAvatar();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->getSprite()->getParent(), nullptr);
    map = nc.switchMap("m2", 30, 30, 4, 4, 0);
    scene->addChild(map->getRoot());
    ASSERT_EQ(me->getSprite()->getParent(), map->getActorLayer().get());
    frames(1);
    const auto standing = drawing(me);
    ASSERT_FALSE(standing.empty());

    ASSERT_TRUE(me->autoMoveTo(7, 4));
    frames(8); // part of the first step to the right
    const host::Vec2 from = map->tileToPixel(4, 4), to = map->tileToPixel(5, 4);
    const host::Vec2 at = me->getSprite()->getPosition();
    EXPECT_GT(at.x, from.x);
    EXPECT_LT(at.x, to.x);
    EXPECT_NE(drawing(me), standing) << "a walking figure looks different from a standing one";
    frames(120);
    EXPECT_FALSE(me->isAutoMoving());
    EXPECT_EQ(me->getSprite()->getPosition(), map->tileToPixel(7, 4));
    EXPECT_EQ(me->getState(), STATE_IDLE);
    EXPECT_NE(drawing(me), standing) << "it now faces right, not up";

    // A map change keeps the avatar and its body, in the new map's actor layer.
    auto next = nc.switchMap("m3", 30, 30, 10, 12, 4);
    scene->addChild(next->getRoot());
    frames(1);
    EXPECT_EQ(me->getSprite()->getParent(), next->getActorLayer().get());
    EXPECT_EQ(me->getSprite()->getPosition(), next->tileToPixel(10, 12));
    EXPECT_TRUE(body(me)->isVisibleInTree());
}

TEST_F(ActorFigure, TheLooksAnimationReplacesTheStandInByStateAndFacing) {
    // Cloth 7 has frames facing right (2) and down-right (3) only; weapon 3 standing facing right.
    atlas("anim/1/7", {"0_2_00", "0_2_01", "1_2_00", "1_2_01", "4_2_00", "0_3_00", "0_3_01"});
    atlas("anim/5/3", {"0_2_00w"});
    auto ng = nc.addGhost(20, GHOST_PLAYER, 5, 5, "p");
    ng->setNetValue(attr::cloth, int64_t(7));
    ng->setNetValue(attr::weapon, int64_t(3));
    auto g = gm.getPixesGhostByID(20);
    struct Case {
        int state, dir;
        const char* frame; // "" the stand-in
        bool flipped;
    };
    const Case cases[] = {
        {STATE_IDLE, 2, "0_2_00", false},  {STATE_WALK, 2, "1_2_00", false},  {STATE_ATTACK, 2, "4_2_00", false},
        {STATE_MWALK, 2, "1_2_00", false}, {STATE_MAGIC, 2, "0_2_00", false}, {STATE_IDLE, 5, "0_3_00", true},
        {STATE_IDLE, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " facing " + std::to_string(c.dir));
        g->setPAttr(avatar::state, c.state);
        g->setPAttr(avatar::dir, c.dir);
        frames(1);
        auto cloth = dress(g, 0);
        ASSERT_TRUE(cloth);
        EXPECT_EQ(cloth->getPictureName(), c.frame);
        EXPECT_EQ(g->isStandIn(), std::string(c.frame).empty());
        EXPECT_EQ(body(g)->isVisible(), g->isStandIn());
        if (!g->isStandIn()) {
            EXPECT_EQ(cloth->isFlippedX(), c.flipped);
            EXPECT_TRUE(cloth->isVisibleInTree());
        }
        // The weapon has only its standing frames, which stand in for its other actions.
        EXPECT_EQ(dress(g, 1)->getPictureName(), c.dir == 2 ? "0_2_00w" : "");
    }
    // Standing loops its frames; a cloth that has no animation falls back to the stand-in.
    g->setPAttr(avatar::dir, 2);
    frames(5);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(dress(g, 0)->getPictureName());
        frames(8); // 4/30 s a frame
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0_2_00", "0_2_01", "0_2_00", "0_2_01"}));
    ng->setNetValue(attr::cloth, int64_t(8));
    frames(1);
    EXPECT_TRUE(g->isStandIn());
    EXPECT_EQ(dress(g, 0)->getPictureName(), "");
    EXPECT_TRUE(body(g)->isVisibleInTree());
}

TEST_F(ActorFigure, HideSwitchesAndDeathChangeTheStandIn) {
    nc.addGhost(30, GHOST_MONSTER, 6, 6, "wolf");
    auto g = gm.getPixesGhostByID(30);
    frames(1);
    const auto alive = drawing(g);
    gm.ghostDie(30);
    frames(1);
    EXPECT_NE(drawing(g), alive) << "a dead monster lies down";
    gm.setHideMonsters(true);
    EXPECT_FALSE(body(g)->isVisible());
    gm.setHideMonsters(false);
    EXPECT_TRUE(body(g)->isVisible());
    // The touch box: from the tile's bottom edge to 110 pixels above it, one tile wide.
    const host::Vec2 corner = map->tileToPixel(6, 6);
    auto screen = [&](float dx, float dy) {
        return map->getActorLayer()->convertToWorldSpace(corner + host::Vec2(dx, dy));
    };
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, map->getActorLayer()->convertToWorldSpace(map->tileCenter(6, 6))), 30);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, screen(33, 60)), 30);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, screen(33, -50)), 0);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, screen(70, 0)), 0);
}

} // namespace actor_figure_test
