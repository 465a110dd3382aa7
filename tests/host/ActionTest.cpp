#include "HostFixture.h"

#include "host/Action.h"
#include "host/ActionTargets.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <gmock/gmock.h>

namespace action_test {

using namespace host;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class Bar : public Node, public PercentTarget {
public:
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    float percent = -1;
};

class FrameSprite : public Node, public FrameTarget {
public:
    void setDisplayFrameName(const std::string& name) override {
        frame = name;
        shown.push_back(name);
    }
    std::string getDisplayFrameName() const override { return frame; }
    std::string frame = "idle";
    std::vector<std::string> shown;
};

struct QuietLog {
    QuietLog() : old(setLogSink([](std::string_view) {})) {}
    ~QuietLog() { setLogSink(old); }
    LogSink old;
};

using ActionTiming = HostFrameTest;

// At 60 fps: an action is first stepped in the frame after it was run; delays end in the frame in
// which their time is reached; instant actions after them run in that same frame.
TEST_F(ActionTiming, CallsFireOnTheExactFrame) {
    struct Case {
        const char* name;
        std::function<ActionPtr(std::function<void()>)> build;
        std::vector<uint64_t> want;
        unsigned frames = 30;
    };
    std::vector<Case> cases = {
        {"delay then call",
         [](auto f) {
             return Sequence::create({DelayTime::create(0.5), CallFunc::create(f)});
         },
         {30}},
        {"call first",
         [](auto f) {
             return Sequence::create({CallFunc::create(f), DelayTime::create(1)});
         },
         {1}},
        {"two halves",
         [](auto f) {
             return Sequence::create(
                 {DelayTime::create(0.25), CallFunc::create(f), DelayTime::create(0.25), CallFunc::create(f)});
         },
         {15, 30}},
        {"repeat tick and wait",
         [](auto f) {
             return Repeat::create(Sequence::create({CallFunc::create(f), DelayTime::create(1)}), 3);
         },
         {1, 60, 120},
         150},
        {"call after repeat",
         [](auto f) {
             return Sequence::create({Repeat::create(DelayTime::create(0.1), 5), CallFunc::create(f)});
         },
         {30}},
        {"call after spawn",
         [](auto f) {
             return Sequence::create(
                 {Spawn::create({DelayTime::create(0.2), MoveBy::create(0.5, {10, 0})}), CallFunc::create(f)});
         },
         {30}},
        {"forever every 0.1 s",
         [](auto f) {
             return RepeatForever::create(Sequence::create({DelayTime::create(0.1), CallFunc::create(f)}));
         },
         {6, 12, 18, 24, 30}},
        {"zero-length body once per frame",
         [](auto f) { return RepeatForever::create(CallFunc::create(f)); },
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        scene = Scene::create();
        director().runWithScene(scene);
        std::vector<uint64_t> fired;
        addNode()->runAction(c.build(mark(fired)));
        director().stepFrames(c.frames);
        EXPECT_EQ(fired, c.want);
    }
}

TEST_F(ActionTiming, ActionRunDuringAFrameStartsInTheNextFrame) {
    auto n = addNode();
    std::vector<uint64_t> fired;
    // Run from a callback in frame 10: its delay of 0.5 s ends on frame 40.
    n->runAction(
        Sequence::create({DelayTime::create(10.0 / 60), CallFunc::create([&] {
                              n->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create(mark(fired))}));
                          })}));
    director().stepFrames(39);
    EXPECT_TRUE(fired.empty());
    director().stepFrames(1);
    EXPECT_THAT(fired, ElementsAre(40u));
}

// A timer fires before the frame's actions: an action run from it waits for the next frame, also
// when stopping an older action moves it up into that one's slot.
TEST_F(ActionTiming, ActionRunBeforeTheFramesStepWaitsAlsoInAnEarlierSlot) {
    auto n = addNode();
    auto older = n->runAction(DelayTime::create(100));
    director().stepFrames(3);
    std::vector<uint64_t> fired;
    uint64_t ranIn = 0;
    director().getScheduler().scheduleOnce(
        [&] {
            ranIn = director().getTotalFrames();
            n->runAction(CallFunc::create(mark(fired)));
            n->stopAction(older);
        },
        0);
    director().stepFrames(3);
    ASSERT_NE(ranIn, 0u);
    EXPECT_THAT(fired, ElementsAre(ranIn + 1));
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheRunningTreeWaitUntilItEnters) {
    auto n = Node::create();
    n->runAction(MoveTo::create(1, {60, 0}));
    director().stepFrames(30);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    director().stepFrames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->removeFromParent(false); // detached, not released: paused again
    director().stepFrames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    scene->addChild(n);
    director().stepFrames(30);
    EXPECT_EQ(n->getPosition(), Vec2(60, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

using Actions = HostFrameTest;

TEST_F(Actions, TweensReachTheirEndValuesExactly) {
    auto n = addNode();
    n->setPosition(0.1f, 0.7f);
    n->setOpacity(10);
    n->setRotation(15);
    n->runAction(Spawn::create({MoveTo::create(0.3, {0.3f, -0.9f}), ScaleTo::create(0.5, 0.9f, 1.7f),
                                FadeIn::create(0.2), RotateBy::create(0.4, 360)}));
    director().stepFrames(15);
    EXPECT_NEAR(n->getScaleX(), 1 + (0.9f - 1) * 0.5f, 1e-4);
    EXPECT_NEAR(n->getRotation(), 15 + 360 * (15.0 / 24), 1e-3);
    director().stepFrames(15);
    EXPECT_EQ(n->getPosition(), Vec2(0.3f, -0.9f));
    EXPECT_EQ(n->getScaleX(), 0.9f);
    EXPECT_EQ(n->getScaleY(), 1.7f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_FLOAT_EQ(n->getRotation(), 375);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(Sequence::create({FadeOut::create(0.1), Hide::create(), MoveBy::create(0.1, {1, 1})}));
    director().stepFrames(6);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FALSE(n->isVisible());
    director().stepFrames(6);
    EXPECT_NEAR(n->getPositionX(), 1.3f, 1e-5);
    n->runAction(Show::create());
    director().stepFrames(1);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, RelativeMovesRunningTogetherAddUp) {
    auto n = addNode();
    n->runAction(MoveBy::create(0.5, {0, 40}));
    director().stepFrames(15);
    n->runAction(MoveBy::create(0.5, {0, 40}));
    director().stepFrames(60);
    EXPECT_NEAR(n->getPositionY(), 80, 1e-3);
    n->runAction(MoveBy::create(0.5, {10, 0}));
    director().stepFrames(15);
    n->setPosition(n->getPositionX(), 0); // moved meanwhile: the move keeps it
    director().stepFrames(30);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
}

TEST_F(Actions, EasesKeepEndpointsAndShapeTheMiddle) {
    struct Case {
        const char* name;
        std::function<ActionPtr(ActionIntervalPtr)> ease;
        double mid; // eased progress at half time
    };
    std::vector<Case> cases = {
        {"sine out", [](auto a) { return EaseSineOut::create(a); }, 0.70710678},
        {"exponential out", [](auto a) { return EaseExponentialOut::create(a); }, 1 - 1.0 / 32},
        {"quartic out", [](auto a) { return EaseQuarticOut::create(a); }, 1 - 0.0625},
        {"in, rate 2", [](auto a) { return EaseIn::create(a, 2); }, 0.25},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        n->setPosition(100, 50);
        std::vector<uint64_t> done;
        n->runAction(Sequence::create({c.ease(MoveTo::create(1, {300, -50})), CallFunc::create(mark(done))}));
        uint64_t start = director().getTotalFrames();
        director().stepFrames(1);
        EXPECT_GT(n->getPositionX(), 100);
        director().stepFrames(29);
        EXPECT_NEAR(n->getPositionX(), 100 + 200 * c.mid, 1e-3);
        director().stepFrames(30);
        EXPECT_EQ(n->getPosition(), Vec2(300, -50));
        EXPECT_THAT(done, ElementsAre(start + 60));
    }
}

TEST_F(Actions, EaseOverASequenceMovesItsWholeTimeline) {
    auto n = addNode();
    std::vector<uint64_t> half;
    // Sine out reaches half of the timeline at a third of the time: frame 20 of 60.
    n->runAction(EaseSineOut::create(Sequence::create(
        {MoveBy::create(0.5, {100, 0}), CallFunc::create(mark(half)), MoveBy::create(0.5, {100, 0})})));
    director().stepFrames(19);
    EXPECT_TRUE(half.empty());
    director().stepFrames(1);
    EXPECT_THAT(half, ElementsAre(20u));
    director().stepFrames(40);
    EXPECT_EQ(n->getPosition(), Vec2(200, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ProgressDrivesPercentTargetsOnly) {
    auto bar = std::make_shared<Bar>();
    scene->addChild(bar);
    auto plain = addNode();
    bar->runAction(ProgressFromTo::create(1, 100, 0));
    plain->runAction(ProgressFromTo::create(1, 100, 0)); // no percentage: nothing to drive, no harm
    director().stepFrames(30);
    EXPECT_NEAR(bar->percent, 50, 1e-3);
    director().stepFrames(30);
    EXPECT_EQ(bar->percent, 0);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, AnimateShowsEachFrameForItsDelay) {
    auto s = std::make_shared<FrameSprite>();
    scene->addChild(s);
    std::vector<std::string> frames;
    for (int i = 0; i < 7; ++i)
        frames.push_back("loading/0000" + std::to_string(i) + ".png");
    s->runAction(RepeatForever::create(Animate::create({frames, 0.15f})));
    // 0.15 s = 9 frames each; after one pass of 63 frames the first frame is back.
    std::vector<std::string> perFrame;
    for (int i = 0; i < 64; ++i) {
        director().stepFrames(1);
        perFrame.push_back(s->frame);
    }
    // Step k shows frame k / 9; step 63 ends the pass and the next pass starts in the same step.
    for (int k = 1; k < 63; ++k)
        EXPECT_EQ(perFrame[k - 1], frames[k / 9]) << "step " << k;
    EXPECT_EQ(perFrame[62], frames[0]);
    EXPECT_EQ(perFrame[63], frames[0]);

    // Two loops, then back to the frame shown before.
    auto t = std::make_shared<FrameSprite>();
    scene->addChild(t);
    t->runAction(Animate::create({{"a", "b"}, 0.1f, 2, true}));
    director().stepFrames(24);
    EXPECT_THAT(t->shown, ElementsAre("a", "b", "a", "b", "idle"));
    EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, AnAnimationThatRestoresItsFrameOutlivesItsDestroyedNode) {
    auto animation = RepeatForever::create(Animate::create({{"a", "b"}, 0.1f, 1, true}));
    {
        auto s = std::make_shared<FrameSprite>();
        scene->addChild(s);
        s->runAction(animation);
        director().stepFrames(3);
        s->removeFromParent();
    }
    // The node is gone; dropping its actions must not touch it (the sanitizers watch).
    director().stepFrames(2);
    EXPECT_TRUE(animation->isDone() || animation->getTarget() == nullptr);
}

TEST_F(Actions, StopByTagAndByHandle) {
    auto n = addNode();
    int a = 0, b = 0, c = 0;
    auto counter = [](int& k) { return RepeatForever::create(CallFunc::create([&k] { ++k; })); };
    auto first = counter(a);
    first->setTag(7);
    auto second = counter(b);
    second->setTag(7);
    auto third = counter(c);
    third->setTag(8);
    n->runAction(first);
    n->runAction(second);
    n->runAction(third);
    EXPECT_EQ(n->getActionByTag(7), first);
    EXPECT_EQ(n->getActionByTag(9), nullptr);
    director().stepFrames(1);
    n->stopActionByTag(7); // the first with the tag only
    director().stepFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(n->getActionByTag(7), second);
    n->runAction(first); // a stopped action can run again
    n->stopAllActionsByTag(7);
    director().stepFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    n->stopAction(third);
    n->stopAction(third); // twice: harmless
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, StoppingFromInsideACallbackEndsTheRestAtOnce) {
    auto n = addNode();
    std::vector<std::string> log;
    // The pattern of a restartable countdown: the callback stops all and starts anew.
    n->runAction(Sequence::create({CallFunc::create([&] {
                                       log.push_back("restart");
                                       n->stopAllActions();
                                       n->runAction(CallFunc::create([&] { log.push_back("new"); }));
                                   }),
                                   CallFunc::create([&] { log.push_back("old tail"); })}));
    auto k = addNode();
    auto nested = Repeat::create(Sequence::create({CallFunc::create([&] {
                                                       log.push_back("nested");
                                                       k->stopActionByTag(3);
                                                   }),
                                                   CallFunc::create([&] { log.push_back("nested tail"); })}),
                                 5);
    nested->setTag(3);
    k->runAction(nested);
    director().stepFrames(3);
    EXPECT_THAT(log, ElementsAre("restart", "nested", "new"));

    auto m = addNode();
    m->runAction(Sequence::create({CallFunc::create([&] { log.push_back("second node"); }), RemoveSelf::create(),
                                   CallFunc::create([&] { log.push_back("after removal"); })}));
    director().stepFrames(2);
    EXPECT_EQ(log.back(), "second node");
    EXPECT_TRUE(m->isReleased());
}

TEST_F(Actions, ReleasedNodeStopsActionsAndUpdatesAndFreesThem) {
    auto n = addNode();
    auto child = Node::create();
    n->addChild(child);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    int calls = 0, updates = 0;
    child->runAction(RepeatForever::create(CallFunc::create([held, &calls] { ++calls; })));
    child->scheduleUpdate([&updates, child](float) { ++updates; }); // captures its own node
    held.reset();
    director().stepFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(updates, 2);
    n->removeFromParent(); // releases the subtree
    director().stepFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(watch.expired()); // dropped, not kept until a reset
    child->runAction(CallFunc::create([&] { ++calls; }));
    child->scheduleUpdate([&](float) { ++updates; });
    director().stepFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);
}

// Nodes whose only owner lets go of them while their actions run: a callback removing its own
// panel (the node's parent), and a handle dropped between frames. The node outlives its running
// step, is gone after the frame, and its entry with it.
TEST_F(Actions, NodesLetGoDuringAndBetweenFramesAreDroppedSafely) {
    auto panel = addNode();
    auto inner = Node::create();
    panel->addChild(inner);
    NodeWeak watchInner = inner, watchPanel = panel;
    std::vector<std::string> log;
    inner->runAction(
        Sequence::create({CallFunc::create([&] {
                              log.push_back("close");
                              if (NodePtr p = watchPanel.lock())
                                  p->removeFromParent(); // the subtree goes with it
                          }),
                          MoveBy::create(0.1, {5, 0}), CallFunc::create([&] { log.push_back("after close"); })}));
    inner->runAction(RepeatForever::create(FadeOut::create(0.5)));
    panel.reset();
    inner.reset();
    director().stepFrames(1);
    EXPECT_THAT(log, ElementsAre("close"));
    EXPECT_TRUE(watchPanel.expired());
    EXPECT_TRUE(watchInner.expired());
    director().stepFrames(1);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);

    // A node outside the tree with actions, destroyed between frames.
    auto loose = Node::create();
    loose->runAction(MoveBy::create(1, {1, 1}));
    loose->scheduleUpdate([](float) {});
    EXPECT_EQ(director().getActionManager().targetCount(), 1u);
    loose.reset();
    director().stepFrames(2);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);
    // A new node (maybe at the same address) starts with nothing.
    auto fresh = Node::create();
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director().getActionManager().isUpdateScheduled(fresh.get()));
}

TEST_F(Actions, NodeUpdateRunsEachFrameWhileRunning) {
    auto n = addNode();
    std::vector<float> dts;
    n->scheduleUpdate([&](float dt) {
        dts.push_back(dt);
        if (dts.size() == 3)
            n->unscheduleUpdate(); // from inside: safe
    });
    director().step(0.02);
    director().step(0.03);
    n->removeFromParent(false);
    director().step(0.05); // detached: not called
    scene->addChild(n);
    director().step(0.04);
    director().step(0.04);
    EXPECT_THAT(dts, ElementsAre(0.02f, 0.03f, 0.04f));
}

TEST_F(Actions, ThrowingCallbackIsCaughtAndTheSequenceGoesOn) {
    QuietLog quiet;
    std::vector<std::string> reports;
    auto old = setCrashReporter([&](std::string_view ctx, std::string_view what) {
        reports.push_back(std::string(ctx) + ": " + std::string(what));
    });
    auto n = addNode();
    bool after = false;
    n->runAction(Sequence::create(
        {CallFunc::create([] { throw std::runtime_error("boom"); }), CallFunc::create([&] { after = true; })}));
    director().stepFrames(1);
    setCrashReporter(old);
    EXPECT_TRUE(after);
    EXPECT_THAT(reports, ElementsAre("action callback: boom"));
}

TEST_F(Actions, RunningTheSameActionTwiceIsRefused) {
    QuietLog quiet;
    auto a = addNode();
    auto b = addNode();
    auto move = MoveBy::create(1, {60, 0});
    a->runAction(move);
    b->runAction(move);
    director().stepFrames(60);
    EXPECT_EQ(a->getPosition(), Vec2(60, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
}

// Updates among many nodes that only run actions: they run once a frame in the order the nodes
// were first used, also after entries before them went and the list was compacted; one
// scheduled inside a frame waits for the next, and one given up inside a frame is not called.
TEST_F(Actions, UpdatesAmongManyNodesKeepTheirOrderAcrossCompaction) {
    std::vector<NodePtr> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    }
    std::vector<std::string> log;
    auto late = addNode();
    nodes[30]->scheduleUpdate([&](float) { log.push_back("30"); });
    nodes[5]->scheduleUpdate([&](float) {
        log.push_back("5");
        if (!director().getActionManager().isUpdateScheduled(late.get()))
            late->scheduleUpdate([&](float) { log.push_back("late"); });
        nodes[30]->unscheduleUpdate();
    });
    nodes[39]->scheduleUpdate([&](float) { log.push_back("39"); });
    director().stepFrames(1);
    EXPECT_THAT(log, ElementsAre("5", "39")); // 30 given up by 5 first; late waits
    log.clear();
    for (int i = 0; i < 5; ++i)
        nodes[i]->removeFromParent(); // the entries before 5 go: the rest move down
    director().stepFrames(1);
    director().stepFrames(1);
    EXPECT_THAT(log, ElementsAre("5", "39", "late", "5", "39", "late"));
    EXPECT_EQ(director().getActionManager().targetCount(), 36u);
}

} // namespace action_test
