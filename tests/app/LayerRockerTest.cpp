// The walk and run sticks on a test scene, driven through the host's touch dispatcher: routing of
// one touch by both sticks, knob physics and steering, free mode, chat strip and chat box,
// cancels, hand side, per-touch ownership, and the pace requests seen by a loopback game peer.
#include "GameEventFixture.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/layers/LayerRocker.h"
#include "app/layers/LayerRockerRunning.h"
#include "host/TouchDispatcher.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <cmath>

namespace layer_rocker_test {

using host::Vec2;

// Runs both sticks against a real socket connection and records what they pass on. Everything the
// layers use is set up before they enter the scene, because entering already sends a pace request.
class Rocker : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        host::FileUtils::getInstance().setSearchPaths({dir / "res", CLIENT_SOURCE_DIR});
        MainRole.initVar();
        bool up = false;
        // The callback writes to a local variable, so the setup waits here until the connection is
        // up and before that variable goes out of scope.
        sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { up = ok; });
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return up; }));
        touches().setRootProvider([this] { return scene.get(); });
        auto& l = LayerRocker::links;
        // The links are static and shared by all tests; clearing them first leaves nothing from
        // elsewhere.
        l = {};
        // Each link appends a line to one list, so a test can check the order of the calls as well
        // as their arguments.
        l.handleGhostsTouched = [this](Vec2 p) { calls.push_back("ghosts " + at(p)); };
        l.handleGridSkillTouched = [this](Vec2 p) { calls.push_back("grid " + at(p)); };
        l.findingTouchMove = [this](Vec2 p) { calls.push_back("move " + at(p)); };
        l.findingTouchEnd = [this](Vec2 p) { calls.push_back("end " + at(p)); };
        l.get_mainrole_pixespos = [this] { return rolePos; };
        // With the flag set, the chat box is the corner below x 200 and y 150.
        l.hitTestCall = [this](Vec2 p) { return chatBox && p.x < 200 && p.y < 150; };
        l.gridSkillArmed = [this] { return gridArmed; };
        l.clearGridSkill = [this] { gridArmed = false; };
        for (auto name : {Notify::EVENT_MAP_TOUCHED, Notify::EVENT_GRID_SKILL_STATE})
            NetClient.proxy(scene).addEventListener(std::string(name), [this](const NotifyEvent& e) {
                if (e.name == Notify::EVENT_MAP_TOUCHED)
                    calls.push_back("map " +
                                    at({e.fields["pos"]["x"].get<float>(), e.fields["pos"]["y"].get<float>()}));
                else
                    calls.push_back("gridstate");
            });
        // The walk stick lies above the run stick, 5 against 4, and so handles a touch in the
        // shared zone first.
        walk = LayerRocker::init();
        run = LayerRockerRunning::init();
        scene->addChild(walk, 5);
        scene->addChild(run, 4);
    }
    void TearDown() override {
        // The links capture this fixture, so they are dropped before anything they use is torn
        // down.
        LayerRocker::links = {};
        touches().setRootProvider({});
        sockets.stopSocket();
        GameEventFixture::TearDown();
    }
    static host::TouchDispatcher& touches() { return host::TouchDispatcher::shared(); }
    // Rounds to whole pixels, which keeps small float differences out of the compared strings.
    static std::string at(Vec2 p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); }
    // Script requests the peer has received since the last call, up to a marker the test sends.
    std::vector<std::string> requests() {
        // Messages arrive in order, so once the marker shows up, everything sent before it has
        // arrived too. That also makes an empty result meaningful without waiting for a timeout.
        NetClient.PushScriptTable("marker", "{}");
        std::vector<std::string> out;
        EXPECT_TRUE(testsupport::pollUntil(sockets, [&] {
            auto got = peer.messages();
            // Each poll scans again from seenMessages, so the results of an unfinished scan have
            // to go or they would be listed twice.
            out.clear();
            for (size_t i = seenMessages; i < got.size(); ++i) {
                if (got[i].readUShort() != NetProtocol::cReqPushScriptTable)
                    continue;
                std::string path = got[i].readString();
                if (path == "marker") {
                    // The next call starts after this marker, and so each request is reported
                    // once.
                    seenMessages = i + 1;
                    return true;
                }
                out.push_back(path);
            }
            return false;
        }));
        return out;
    }
    // Returns the calls so far and leaves the list empty, so each check covers just the step
    // before it.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }
    host::WidgetPtr knob(bool running = false) {
        return running ? LayerRockerRunning::state().stick.knob() : LayerRocker::state().stick.knob();
    }

    testsupport::GamePeer peer;
    // Index of the first peer message that requests() has not yet consumed.
    size_t seenMessages = 0;
    host::LayerPtr walk, run;
    std::vector<std::string> calls;
    // Empty stands for no main role on screen.
    std::optional<Vec2> rolePos = Vec2{500, 300};
    bool chatBox = false, gridArmed = false;
};

const std::string kWalk = "player.change_speed_walk", kRun = "player.change_speed_run";
// Steering factor from knob deflection to aim distance. A full deflection of 60 px aims 60 * kS
// away, roughly the shorter side of the visible area; 10 px aims a sixth of that.
const float kS = std::min(Const::VISIBLE_WIDTH / 60, Const::VISIBLE_HEIGHT / 60);

TEST_F(Rocker, EverySceneEntrySendsTheRunRequestOnceAndRestsInFixedMode) {
    // Two layers entered the scene, yet a single run request was sent.
    EXPECT_EQ(requests(), std::vector<std::string>{kRun});
    ASSERT_TRUE(knob());
    EXPECT_TRUE(knob()->isVisible());
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
    EXPECT_EQ(knob(true)->getPosition(), Vec2(350, 400));
    EXPECT_EQ(LayerRocker::state().stick.ring()->getPosition(), Vec2(190, 240));
    EXPECT_EQ(LayerRockerRunning::state().stick.ring()->getPosition(), Vec2(368, 418));
    // The knob is just a picture of the state; touches are handled by the layer, so it must not
    // take them itself.
    EXPECT_FALSE(knob()->isTouchEnabled());
    EXPECT_FLOAT_EQ(knob(true)->getScaleX(), 0.8f);
}

TEST_F(Rocker, RoutingOfOneTouchByBothSticksInFixedMode) {
    // Takes out the run request sent on entering the scene, so the lists below start empty.
    requests();
    struct Case {
        const char* what;
        Vec2 down, moved;
        std::vector<std::string> atDown, atMove, atUp;
        std::vector<std::string> requests;
    };
    const std::string c = at(Const::center());
    // A touch in a stick zone does not end in a map touch. The walk and run rows do not drag, so
    // their zero deflection aims at the character's own position, 500,300. In the shared zone both
    // sticks steer, but the walk is ended once.
    const Case cases[] = {
        {"outside both zones",
         {700, 600},
         {720, 610},
         {"ghosts 700,600", "move 700,600"},
         {"move 720,610"},
         {"end " + c, "map 720,610"},
         {}},
        {"walk zone only", {150, 200}, {150, 200}, {}, {"move 500,300"}, {"end " + c}, {kWalk, kRun}},
        {"run zone only", {400, 400}, {400, 400}, {"ghosts 400,400"}, {"move 500,300"}, {"end " + c}, {kRun}},
        {"both zones", {265, 300}, {265, 300}, {}, {"move 500,300", "move 500,300"}, {"end " + c}, {kWalk, kRun, kRun}},
    };
    for (const Case& k : cases) {
        touches().touchBegan(1, k.down);
        EXPECT_EQ(takeCalls(), k.atDown) << k.what;
        touches().touchMoved(1, k.moved);
        EXPECT_EQ(takeCalls(), k.atMove) << k.what;
        touches().touchEnded(1, k.moved);
        EXPECT_EQ(takeCalls(), k.atUp) << k.what;
        EXPECT_EQ(requests(), k.requests) << k.what;
        // A touch left in the table would carry over into the next case.
        EXPECT_TRUE(LayerRocker::state().touches.empty()) << k.what;
    }
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
    // Releasing a stick asks for a pick-up check; cancelling one does not, as a later test shows.
    EXPECT_TRUE(MainRole.state.needCheckPickItem);
}

TEST_F(Rocker, TheKnobFollowsWithinItsRadiusAndSteersFromTheCharacter) {
    requests();
    touches().touchBegan(1, {200, 250});
    // The stick re-centres on the point of touch, and later deflections are measured from there.
    EXPECT_EQ(knob()->getPosition(), Vec2(200, 250));
    EXPECT_EQ(LayerRocker::state().stick.ring()->getPosition(), Vec2(210, 260));
    EXPECT_TRUE(knob()->isHighlighted());
    EXPECT_FLOAT_EQ(knob()->getScaleX(), 0.4f);
    touches().touchMoved(1, {300, 250});
    // Dragged 100 px to the right, the knob stops 60 px from its centre: 200 + 60.
    EXPECT_EQ(knob()->getPosition(), Vec2(260, 250));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"move " + at(Vec2{500 + 60 * kS, 300})});
    rolePos.reset(); // no main role on screen: aimed from the screen centre
    touches().touchMoved(1, {200, 150});
    // Again a drag of 100 px, now down from y 250, so the knob stops at 250 - 60.
    EXPECT_EQ(knob()->getPosition(), Vec2(200, 190));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"move " + at(Const::center() + Vec2{0, -60 * kS})});
    touches().touchEnded(1, {200, 150});
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
    EXPECT_FALSE(knob()->isHighlighted());
    EXPECT_FLOAT_EQ(knob()->getScaleX(), 0.5f);
    EXPECT_EQ(requests(), (std::vector<std::string>{kWalk, kRun}));

    // The run stick: dragged 200 px up, the knob stops 60 px above its centre.
    takeCalls();
    // The walk stick's release has already set this flag; clearing it makes the check below prove
    // that the run stick sets it too.
    MainRole.state.needCheckPickItem = false;
    rolePos = Vec2{500, 300};
    touches().touchBegan(2, {400, 400});
    touches().touchMoved(2, {400, 600});
    EXPECT_EQ(knob(true)->getPosition(), Vec2(400, 460));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"ghosts 400,400", "move " + at(Vec2{500, 300 + 60 * kS})}));
    touches().touchEnded(2, {400, 600});
    EXPECT_EQ(knob(true)->getPosition(), Vec2(350, 400));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"end " + at(Const::center())});
    EXPECT_TRUE(MainRole.state.needCheckPickItem);
    EXPECT_EQ(requests(), std::vector<std::string>{kRun}) << "no request at the run stick's release";
    // Pressed and released without a move: the request belongs to the press and does not depend on
    // steering.
    touches().touchBegan(3, {400, 400});
    touches().touchEnded(3, {400, 400});
    EXPECT_EQ(requests(), std::vector<std::string>{kRun}) << "one run request per touch";
}

TEST_F(Rocker, FreeModeTapsAndShortDrags) {
    requests();
    // The event toggles between the modes; the same event near the end of this test brings the
    // fixed sticks back.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHANGE_ROCKER));
    EXPECT_FALSE(knob()->isVisible());
    EXPECT_FALSE(knob(true)->isVisible());
    touches().touchBegan(1, {150, 200});
    touches().touchMoved(1, {151, 201});
    touches().touchEnded(1, {151, 201});
    // A move of 1 px still counts as a tap and reaches the map. Here the map touch comes before
    // the end of the walk, the other way round from an ordinary ground touch.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"map 151,201", "end " + at(Const::center())}));
    EXPECT_FALSE(knob()->isVisible());
    // The pace requests follow the touch, not the knob, and are sent although the knob never
    // appeared.
    EXPECT_EQ(requests(), (std::vector<std::string>{kWalk, kRun}));
    touches().touchBegan(2, {150, 200});
    touches().touchMoved(2, {155, 200}); // 5 px: the knob does not come up, nothing steers
    touches().touchEnded(2, {155, 200});
    // At 5 px the touch is too long for a tap and too short for a drag, so there is no map touch
    // and no steering.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"end " + at(Const::center())});
    EXPECT_EQ(requests(), (std::vector<std::string>{kWalk, kRun}));
    // Beyond 10 px the knob comes up there; the next move steers.
    touches().touchBegan(3, {150, 200});
    touches().touchMoved(3, {170, 200});
    EXPECT_TRUE(knob()->isVisible());
    // The knob's centre is the point where it appeared, not where the finger went down, so that
    // move has no deflection and steers nowhere.
    EXPECT_EQ(knob()->getPosition(), Vec2(170, 200));
    EXPECT_TRUE(takeCalls().empty());
    touches().touchMoved(3, {180, 200});
    // From 170 to 180 is 10 px, hence 10 * kS.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"move " + at(Vec2{500 + 10 * kS, 300})});
    touches().touchEnded(3, {180, 200});
    EXPECT_FALSE(knob()->isVisible());
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHANGE_ROCKER));
    EXPECT_TRUE(knob()->isVisible());
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
}

TEST_F(Rocker, ChatStripChatBoxAndArmedTileSkill) {
    requests();
    touches().touchBegan(1, {100, 20}); // the chat strip, off the chat box
    EXPECT_TRUE(takeCalls().empty());
    touches().touchMoved(1, {110, 30});
    touches().touchEnded(1, {110, 30});
    // Just the press is held back: the move and the release are passed on as for open ground.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"move 110,30", "end " + at(Const::center()), "map 110,30"}));
    chatBox = true;
    touches().touchBegan(2, {150, 100}); // on the chat box, outside the run zone
    touches().touchEnded(2, {150, 100});
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"end " + at(Const::center()), "map 150,100"}));
    // Now the whole screen counts as the chat box, so the run zone's own area is covered as well.
    LayerRocker::links.hitTestCall = [](Vec2) { return true; };
    touches().touchBegan(3, {400, 400}); // on the chat box inside the run zone: neither stick engages
    touches().touchMoved(3, {400, 500});
    touches().touchEnded(3, {400, 500});
    // Not even the end of a walk is reported, because neither stick took the touch.
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(LayerRocker::state().touches.empty());
    chatBox = false;
    LayerRocker::links.hitTestCall = nullptr; // the HUD part is not built: nothing is the chat box
    gridArmed = true;
    touches().touchBegan(4, {700, 600});
    // The armed skill gets the tile after the ghosts were tried, and the state event follows once
    // it has been disarmed.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"ghosts 700,600", "grid 700,600", "gridstate", "move 700,600"}));
    EXPECT_FALSE(gridArmed);
    // Releases the touch, since the dispatcher is shared and would keep it beyond this test.
    touches().touchEnded(4, {700, 600});
}

TEST_F(Rocker, CancelsSendTheRunRequestEndTheWalkAndArmNoPickUp) {
    requests();
    touches().touchBegan(1, {150, 200});
    touches().touchMoved(1, {180, 200});
    takeCalls();
    touches().cancelAllTouches();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"end " + at(Const::center())});
    // A cancelled walk still returns to running; without that request the character would stay at
    // walk pace.
    EXPECT_EQ(requests(), (std::vector<std::string>{kWalk, kRun}));
    EXPECT_FALSE(MainRole.state.needCheckPickItem);
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
    EXPECT_FALSE(LayerRocker::is_touch_walk_rocker);
    // A cancelled run-stick touch: back at rest, no request.
    touches().touchBegan(2, {400, 400});
    touches().touchCancelled(2, {400, 400});
    EXPECT_EQ(knob(true)->getPosition(), Vec2(350, 400));
    EXPECT_FALSE(MainRole.state.needCheckPickItem);
    // This request comes from the press; the cancel adds none.
    EXPECT_EQ(requests(), std::vector<std::string>{kRun});
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"ghosts 400,400", "end " + at(Const::center())}));
    // Unknown ids do no harm.
    LayerRocker::onTouchMoved(99, {1, 1});
    LayerRocker::onTouchEnded(99, {1, 1});
    LayerRockerRunning::onTouchCancelled(99, {1, 1});
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Rocker, ASecondFingerNeitherTakesTheStickOverNorStrandsItsPace) {
    requests();
    // Adds the player's own character, so that the pace can be read from its avatar and not just
    // from the requests.
    core::NativeNetClient::getInstance().addGhost(7, core::GHOST_THIS, 10, 10, "me");
    MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
    auto avatar = MainRole.state._mainAvatar.lock();
    ASSERT_TRUE(avatar);
    touches().touchBegan(1, {150, 200});
    EXPECT_FLOAT_EQ(avatar->getPaceFactor(), 0.6f);
    touches().touchBegan(2, {200, 250}); // a second finger on the held walk stick
    touches().touchMoved(2, {260, 250});
    // The stick belongs to the touch that took it first, and moves of other ids are ignored.
    EXPECT_EQ(knob()->getPosition(), Vec2(150, 200)) << "the second finger does not move the knob";
    touches().touchBegan(3, {700, 600}); // a third on open ground: routed as a map touch
    touches().touchEnded(2, {260, 250});
    EXPECT_TRUE(knob()->isHighlighted()) << "the holder still holds";
    // Drops what the second and third fingers caused, leaving the holder's move alone in the next
    // check.
    takeCalls();
    // 60 px from the press at x 150: a full deflection for the holder, untouched by the second
    // finger's drag.
    touches().touchMoved(1, {210, 200});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"move " + at(Vec2{500 + 60 * kS, 300})});
    touches().touchEnded(1, {210, 200});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"end " + at(Const::center())}) << "a stick release: no map touch";
    EXPECT_FALSE(knob()->isHighlighted());
    EXPECT_EQ(knob()->getPosition(), Vec2(180, 230));
    EXPECT_FLOAT_EQ(avatar->getPaceFactor(), 1.0f);
    // One pair for three fingers: the second finger's press and release requested no pace.
    EXPECT_EQ(requests(), (std::vector<std::string>{kWalk, kRun}));
    touches().touchEnded(3, {700, 600});
    // The third finger kept its own routing all along and ends as a map touch, although the stick
    // was released before it.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"end " + at(Const::center()), "map 700,600"}));
}

TEST_F(Rocker, HandSideMovesTheRestPositions) {
    // The order matters: the unknown value comes after "reverse" and has to keep those positions,
    // not fall back to the normal ones.
    const std::pair<const char*, std::pair<Vec2, Vec2>> sides[] = {
        {"reverse", {{-150, 220}, {-350, 400}}},
        {"sideways", {{-150, 220}, {-350, 400}}}, // unknown: unchanged
        {"normal", {{150, 220}, {350, 400}}},
    };
    for (const auto& [hand, pos] : sides) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HAND_MODEL, {{"hand", hand}}));
        EXPECT_EQ(knob()->getPosition(), pos.first) << hand;
        EXPECT_EQ(knob(true)->getPosition(), pos.second) << hand;
    }
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HAND_MODEL, {{"hand", "reverse"}}));
    // For the reverse hand the root hangs from the right bottom corner, which is why the rest
    // positions have negative x values.
    EXPECT_EQ(LayerRocker::state().stick.root()->getPosition(), Const::rightBottom());
    EXPECT_EQ(LayerRocker::state().stick.root()->getAnchorPoint(), Vec2(1, 0));
}

TEST_F(Rocker, DraggingTheWalkStickWalksTheCharacterAtWalkPace) {
    requests();
    core::NativeNetClient::getInstance().addGhost(7, core::GHOST_THIS, 10, 10, "me");
    MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
    auto avatar = MainRole.state._mainAvatar.lock();
    ASSERT_TRUE(avatar);
    // The scene's touch walk, as a test stand-in: screen points are map points here.
    auto& l = LayerRocker::links;
    // The first move starts the touch walk and later ones redirect it, so the stick itself need
    // not know which of the two applies.
    l.findingTouchMove = [avatar](Vec2 p) {
        if (avatar->isTouchWalking())
            avatar->touchWalkMove(p);
        else
            avatar->touchWalkStart(p);
    };
    l.findingTouchEnd = [avatar](Vec2 p) { avatar->touchWalkEnd(p); };
    const core::Tile start = avatar->getTile();
    // Stays at the starting tile while the character walks, which keeps the aim of the single move
    // fixed to its right.
    l.get_mainrole_pixespos = [this, start] { return std::optional<Vec2>(map->tileCenter(start.x, start.y)); };
    touches().touchBegan(1, {200, 250});
    // The press centred the stick at x 200, so this is exactly the 60 px limit.
    touches().touchMoved(1, {260, 250}); // full deflection to the right
    EXPECT_EQ(requests(), std::vector<std::string>{kWalk});
    EXPECT_FLOAT_EQ(avatar->getPaceFactor(), 0.6f);
    frames(60);
    EXPECT_GT(avatar->getTile().x, start.x) << "the character walks right";
    touches().touchEnded(1, {260, 250});
    EXPECT_FALSE(avatar->isTouchWalking());
    // The release sends the run request, and the avatar's own pace factor returns to 1 with it.
    EXPECT_EQ(requests(), std::vector<std::string>{kRun});
    EXPECT_FLOAT_EQ(avatar->getPaceFactor(), 1.0f);
}

} // namespace layer_rocker_test
