/*
 * Steps the director by hand and checks the order of work inside a frame, scene replacement, reset
 * and the virtual clocks. Most tests append to a list from each hook and compare the whole list,
 * so both a missing and an extra call fail. Hooks may change the director while it is running a
 * frame, and several tests pin down when such a change takes effect. A separate test covers the
 * random source.
 */
#include "HostFixture.h"

#include "host/Action.h"
#include "host/Clock.h"
#include "host/Log.h"

#include <gmock/gmock.h>

namespace director_test {

using namespace host;
using ::testing::ElementsAre;

using DirectorTest = HostFrameTest;

TEST_F(DirectorTest, OneFrameRunsItsPhasesInOrder) {
    std::vector<std::string> order;
    // The hooks are registered out of phase order on purpose: "client" comes first here and last
    // in the result. Only the two pollers share a phase, and they run in the order they were
    // added.
    director().addFrameCallback("client", [&](float) { order.push_back("client"); });
    director().addPoller("socket", [&] { order.push_back("socket"); });
    director().addPoller("http", [&] { order.push_back("http"); });
    director().getScheduler().schedule([&](float) { order.push_back("timer"); }, 0);
    auto n = addNode();
    n->scheduleUpdate([&](float) { order.push_back("update"); });
    n->runAction(CallFunc::create([&] { order.push_back("action"); }));
    director().stepFrames(1);
    EXPECT_THAT(order, ElementsAre("socket", "http", "timer", "action", "update", "client"));
}

TEST_F(DirectorTest, HooksAddedOrRemovedDuringAFrame) {
    std::vector<std::string> calls;
    Director::HookId self = 0;
    // The id exists only after addPoller() returns, so the callback captures self by reference and
    // reads it when it runs.
    self = director().addPoller("once", [&] {
        calls.push_back("once");
        director().removePoller(self); // from inside itself
        director().addPoller("late", [&] { calls.push_back("late"); });
    });
    auto cb = director().addFrameCallback("client", [&](float) { calls.push_back("client"); });
    director().stepFrames(1);
    director().removeFrameCallback(cb);
    director().removeFrameCallback(cb);
    // The late poller, added during frame one, first runs here. The frame callback is already
    // gone, and removing it twice did no harm.
    director().stepFrames(1);
    EXPECT_THAT(calls, ElementsAre("once", "client", "late"));
}

TEST_F(DirectorTest, ReplaceSceneExitsAndReleasesTheOldOneBeforeTheNewEnters) {
    std::vector<std::string> events;
    auto watch = [&](const NodePtr& n, std::string name) {
        n->setNodeEventHandler([&events, name](NodeEvent e) {
            // Indexed by the enum's value, so this list must keep the order of NodeEvent: enter,
            // exit, cleanup.
            const char* what[] = {"enter", "exit", "cleanup"};
            events.push_back(name + " " + what[static_cast<int>(e)]);
        });
    };
    auto oldChild = addNode();
    int oldActions = 0;
    oldChild->runAction(RepeatForever::create(CallFunc::create([&] { ++oldActions; })));
    // The old scene is already running when it is watched, so no "old enter" is expected.
    watch(scene, "old");
    auto next = Scene::create();
    watch(next, "new");
    auto nextChild = Node::create();
    next->addChild(nextChild);
    int newActions = 0;
    nextChild->runAction(RepeatForever::create(CallFunc::create([&] { ++newActions; })));
    director().stepFrames(1);
    director().replaceScene(next);
    // The old scene is fully cleaned up before the new one enters, all inside the replaceScene()
    // call, without waiting for a frame.
    EXPECT_THAT(events, ElementsAre("old exit", "old cleanup", "new enter"));
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(scene->isReleased());
    EXPECT_TRUE(oldChild->isReleased());
    EXPECT_TRUE(nextChild->isRunning());
    director().stepFrames(2);
    EXPECT_EQ(oldActions, 1);
    EXPECT_EQ(newActions, 2); // paused while its scene was not running, then going

    // A replace asked for from an exit handler follows the one in progress.
    auto third = Scene::create();
    auto fourth = Scene::create();
    // This replaces the handler set by watch(), so events gets no more entries from next.
    next->setNodeEventHandler([&](NodeEvent e) {
        if (e == NodeEvent::Exit)
            director().replaceScene(fourth);
    });
    // Taking next down asks for fourth while third is still being put in place. Third is completed
    // first and then replaced, so by the time this call returns it is already released.
    director().replaceScene(third);
    EXPECT_EQ(director().getRunningScene(), fourth);
    EXPECT_TRUE(third->isReleased());
    EXPECT_TRUE(fourth->isRunning());
    EXPECT_EQ(fourth->getContentSize(), Director::kDefaultDesignSize);
    EXPECT_TRUE(fourth->isIgnoreAnchorPointForPosition());
}

TEST_F(DirectorTest, ResetReleasesTheSceneAndDropsEverything) {
    int timer = 0, poll = 0;
    director().getScheduler().schedule([&](float) { ++timer; }, 0);
    director().addPoller("p", [&] { ++poll; });
    auto n = addNode();
    n->runAction(RepeatForever::create(CallFunc::create([] {})));
    director().setAnimationInterval(1.0 / 30);
    director().stepFrames(1);
    // Asked for inside a frame, the reset waits for the end of that frame.
    director().addFrameCallback("reset", [](float) { director().reset(); });
    director().stepFrames(1);
    EXPECT_TRUE(scene->isReleased());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    EXPECT_EQ(director().getAnimationInterval(), Director::kDefaultInterval);
    director().stepFrames(3);
    // Both ran in the first frame and in the one that asked for the reset, since that frame is
    // finished first. The three frames after it add nothing.
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(poll, 2);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);
}

TEST_F(DirectorTest, SteppingMovesTheVirtualClocks) {
    Clock::useVirtual(5000, 1'700'000'000);
    // Sixty frames at the default interval make one second, so 5000 becomes 6000 and the wall
    // clock gains 1.
    director().stepFrames(60);
    EXPECT_EQ(Clock::millis(), 6000);
    EXPECT_EQ(Clock::wallSeconds(), 1'700'000'001);
    director().stepFrames(1);
    // One more frame is 16.67 ms, and the reading is cut to whole milliseconds: 6016.
    EXPECT_EQ(Clock::millis(), 6016);
    Clock::setWallSeconds(1'800'000'000); // the device clock jumps; the host clock does not
    director().step(0.5);
    EXPECT_EQ(Clock::wallSeconds(), 1'800'000'000);
    EXPECT_EQ(Clock::millis(), 6516);

    // Nested stepping from a callback is refused.
    std::vector<std::string> lines;
    auto old = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    uint64_t before = director().getTotalFrames();
    director().addFrameCallback("nested", [](float) { director().step(1); });
    director().stepFrames(1);
    // The sink writes to a local vector, so the old one has to return before the test ends.
    setLogSink(old);
    EXPECT_EQ(director().getTotalFrames(), before + 1);
    // The inner step only logs a line; it neither counts as a frame nor runs the callbacks again.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(ClockTest, RandomSourceIsSeededOrScripted) {
    Clock::seedRandom(42);
    std::vector<int64_t> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Clock::randomInt(1, 6));
    // Seeding again with the same value must replay the same sequence.
    Clock::seedRandom(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Clock::randomInt(1, 6), a[i]);
    for (int i = 0; i < 1000; ++i) {
        int64_t v = Clock::randomInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        double d = Clock::random01();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(Clock::randomInt(5, 5), 5);
    // An upside-down range does not fail; it gives back the first bound.
    EXPECT_EQ(Clock::randomInt(5, 1), 5);
    uint32_t next = 0;
    Clock::setRandomSource([&] { return next++; });
    EXPECT_EQ(Clock::random(), 0u);
    EXPECT_EQ(Clock::random(), 1u);
    // The scripted source refers to the local counter, so it is removed before that goes away.
    Clock::setRandomSource(nullptr);
}

TEST_F(DirectorTest, TheFrontEndFeedsInputAfterThePollersDrawsLastAndOutlivesAReset) {
    std::vector<std::string> order;
    auto attach = [&] {
        director().setFrontEnd({[&] { order.push_back("input"); },
                                [&] {
                                    order.push_back("draw");
                                    throw std::runtime_error("draw failed"); // guarded: the loop goes on
                                }});
    };
    attach();
    director().addPoller("socket", [&] { order.push_back("socket"); });
    director().getScheduler().schedule([&](float) { order.push_back("timer"); }, 0);
    director().addFrameCallback("client", [&](float) { order.push_back("client"); });
    director().stepFrames(1);
    EXPECT_THAT(order, ElementsAre("socket", "input", "timer", "client", "draw"));
    order.clear();
    director().reset();
    EXPECT_TRUE(director().hasFrontEnd());
    director().stepFrames(1);
    // The reset dropped the poller, the timer and the frame callback, but the front end stays
    // until it is replaced by an empty one.
    EXPECT_THAT(order, ElementsAre("input", "draw"));
    director().setFrontEnd({});
    EXPECT_FALSE(director().hasFrontEnd());
    order.clear();
    director().stepFrames(1);
    EXPECT_TRUE(order.empty());
}

} // namespace director_test
