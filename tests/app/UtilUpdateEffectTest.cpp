/*
 * Plays small two-frame effects written to a temporary folder and checks which frames a sprite
 * shows, how many actions run on it and when end callbacks fire. The UpdateEffect fixture covers
 * named looping effects that addEffect creates and updateEffect changes; EffectPlayer builds on it
 * for counted plays and loops. An effect travels from an atlas file through the core's
 * AnimationManager to the runner, which starts it as an action on the node. Background loads
 * arrive with core::update, while the animation itself advances with frames(). Core and file
 * settings are global, so the fixture resets them before and after.
 */
#include "UtilWidgetFixture.h"

#include "app/init.h"
#include "app/util/Effects.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/FileUtils.h"
#include "host/Sprite.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace util_update_effect_test {

using utiltest::UtilWidgetFixture;

// Effect resources in a temporary folder, played by the host's frame action as the client runs them.
struct UpdateEffect : UtilWidgetFixture {
    UpdateEffect() {
        // The reset comes first, since it would otherwise undo the runner set below. The atlases
        // must be on disk before addEffect, which loads its effect at once.
        core::resetAll();
        host::FileUtils::getInstance().setSearchPaths({dir.path()});
        // The runner is the link between core and host: a loaded animation is only shown because
        // this turns it into an action on the node.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& n, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                n->runAction(action);
        });
        atlas(AVATAR_RES::EFFECT, 100, "a");
        atlas(AVATAR_RES::EFFECT, 200, "b");
        atlas(AVATAR_RES::WING, 7, "w");
        parent = host::Sprite::create();
        scene->addChild(parent);
        fx = util::addEffect(parent, "fx", std::nullopt, 100);
    }
    // This body runs before the members are destroyed, so the search path to the folder is dropped
    // while dir still exists.
    ~UpdateEffect() override {
        core::resetAll();
        host::FileUtils::getInstance().reset();
    }

    // Two frames, "<prefix>_00" and "<prefix>_01".
    void atlas(int group, int id, const std::string& prefix) {
        std::filesystem::path p = std::filesystem::path(dir.path()) / "anim" / std::to_string(group);
        std::filesystem::create_directories(p);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(p / (std::to_string(id) + ".atlas"))
            << "frame " << prefix << "_00 0 0 8 8\nframe " << prefix << "_01 8 0 8 8\n";
    }
    // The animation the node was last given, as (group, id), or (0, 0).
    static std::pair<int, int> playing(const host::NodePtr& n) {
        auto a = n->getUser<core::AnimationPtr>("animation");
        return a && *a ? std::pair{(*a)->group, (*a)->id} : std::pair{0, 0};
    }
    // The frames the sprite shows over two passes of a two-frame loop (8 frames each), read
    // half-way through each frame.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        // Four readings of 8 frames make 32 frames, exactly two passes, so the loop is back at its
        // start when this returns.
        for (int i = 0; i < 4; ++i) {
            frames(4);
            out.push_back(fx->getPictureName());
            frames(4);
        }
        return out;
    }

    testsupport::TempDir dir;
    host::SpritePtr parent, fx;
};

TEST_F(UpdateEffect, AnotherIdReplacesTheLoopAndNothingElseChangesIt) {
    ASSERT_TRUE(fx);
    ASSERT_EQ(playing(fx), (std::pair{AVATAR_RES::EFFECT, 100}));
    // The rows share one sprite and build on each other: after is the state left by the rows so
    // far. The first four rows must leave effect 100 running; id 7, for instance, exists in the
    // wing group alone.
    struct Case {
        const char* what;
        const char* name;
        int id, group;
        std::pair<int, int> after;
        std::vector<std::string> frames;
    } cases[] = {
        {"no child of that name",
         "other",
         200,
         AVATAR_RES::EFFECT,
         {AVATAR_RES::EFFECT, 100},
         {"a_00", "a_01", "a_00", "a_01"}},
        {"id 0", "fx", 0, AVATAR_RES::EFFECT, {AVATAR_RES::EFFECT, 100}, {"a_00", "a_01", "a_00", "a_01"}},
        // A seat without a wing asks for a negative id.
        {"negative id", "fx", -19001, AVATAR_RES::WING, {AVATAR_RES::EFFECT, 100}, {"a_00", "a_01", "a_00", "a_01"}},
        {"id not in that group",
         "fx",
         7,
         AVATAR_RES::EFFECT,
         {AVATAR_RES::EFFECT, 100},
         {"a_00", "a_01", "a_00", "a_01"}},
        {"a second id", "fx", 200, AVATAR_RES::EFFECT, {AVATAR_RES::EFFECT, 200}, {"b_00", "b_01", "b_00", "b_01"}},
        {"another group", "fx", 7, AVATAR_RES::WING, {AVATAR_RES::WING, 7}, {"w_00", "w_01", "w_00", "w_01"}},
        {"the same id again", "fx", 7, AVATAR_RES::WING, {AVATAR_RES::WING, 7}, {"w_00", "w_01", "w_00", "w_01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util::updateEffect(parent, c.name, c.id, c.group);
        EXPECT_EQ(parent->getChildrenCount(), 1u);
        EXPECT_EQ(parent->getChildByName("fx"), fx);
        EXPECT_EQ(playing(fx), c.after);
        // One loop at a time: a leftover loop would show its frames between the new ones.
        EXPECT_EQ(fx->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(shown(), c.frames);
    }
}

TEST_F(UpdateEffect, AddingTheEffectAgainKeepsOneLoop) {
    ASSERT_TRUE(fx);
    // Repeating 100 and then switching to 200 reuses the same sprite; the old loop has to stop
    // first or the action count would grow to 2.
    for (int id : {100, 100, 200}) {
        EXPECT_EQ(util::addEffect(parent, "fx", std::nullopt, id), fx);
        EXPECT_EQ(fx->getNumberOfRunningActions(), 1u) << id;
    }
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(shown(), (std::vector<std::string>{"b_00", "b_01", "b_00", "b_01"}));
}

TEST_F(UpdateEffect, PlaysBeforeTheNextUpdateEndInOneLoopOfTheLastOne) {
    ASSERT_TRUE(fx);
    // Loading in the background twice, then playing at once over a load still waiting.
    for (bool lastAtOnce : {false, true}) {
        SCOPED_TRACE(lastAtOnce);
        // The final true asks for loading in the background, so 100 is still waiting when 200 is
        // requested.
        util::addEffect(parent, "fx", std::nullopt, 100, std::nullopt, std::nullopt, true);
        util::addEffect(parent, "fx", std::nullopt, 200, std::nullopt, std::nullopt, !lastAtOnce);
        // Waiting loads arrive here. The older request for 100 must not override 200, even when
        // 200 was played at once before 100 came in.
        core::update(1.f / 60);
        EXPECT_EQ(fx->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(playing(fx), (std::pair{AVATAR_RES::EFFECT, 200}));
        EXPECT_EQ(shown(), (std::vector<std::string>{"b_00", "b_01", "b_00", "b_01"}));
    }
}

TEST_F(UpdateEffect, AnEffectLoadedInTheBackgroundLoopsAsOneLoadedAtOnce) {
    auto later = util::addEffect(parent, "later", std::nullopt, 200, std::nullopt, std::nullopt, true);
    ASSERT_TRUE(later);
    EXPECT_EQ(playing(later), (std::pair{0, 0})); // it arrives with the native core's next update
    core::update(1.f / 60);
    ASSERT_EQ(playing(later), (std::pair{AVATAR_RES::EFFECT, 200}));
    std::vector<std::string> out;
    // Six readings cover three passes, which tells a loop from a play that ends.
    for (int i = 0; i < 6; ++i) {
        frames(4);
        out.push_back(later->getPictureName());
        frames(4);
    }
    // A single pass would stop on its last frame.
    EXPECT_EQ(out, (std::vector<std::string>{"b_00", "b_01", "b_00", "b_01", "b_00", "b_01"}));
}

TEST_F(UpdateEffect, ReleasedOrMissingNodesAreLeftAlone) {
    util::updateEffect(nullptr, "fx", 200, AVATAR_RES::EFFECT);
    util::updateEffect(parent, "", 200, AVATAR_RES::EFFECT);
    EXPECT_EQ(playing(fx), (std::pair{AVATAR_RES::EFFECT, 100}));
    fx->removeFromParent(true);
    // updateEffect changes an existing child and never creates one, so the parent stays empty.
    util::updateEffect(parent, "fx", 200, AVATAR_RES::EFFECT);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->removeFromParent(true);
    util::updateEffect(parent, "fx", 200, AVATAR_RES::EFFECT);
    EXPECT_TRUE(parent->isReleased());
}

// The same effects under a parent of its own: one pass holds each of the two frames 4/30 s, 16
// frames at 60 per second.
struct EffectPlayer : UpdateEffect {
    static constexpr unsigned kPass = 16;

    // The base fixture's looping sprite would count as a child of parent, and these tests expect
    // parent to be empty once a play is over.
    EffectPlayer() { fx->removeFromParent(true); }
};

TEST_F(EffectPlayer, TheEndComesOnceRightAfterTheLastPassAndTheSpriteGoes) {
    for (int runs : {1, 3}) {
        SCOPED_TRACE(runs);
        int ends = 0;
        auto fx = util::playEffectOnce(parent, 100, {5, 6}, [&] { ++ends; }, {.runs = runs});
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->getPosition(), (host::Vec2{5, 6}));
        // Two frames before the end and, after the 4 below, two frames past it: for 3 runs that is
        // frame 46 and frame 50 around the end at 48. The margin keeps the test clear of rounding
        // in the frame time.
        frames(kPass * runs - 2);
        EXPECT_EQ(ends, 0) << "the last frame still shows";
        EXPECT_FALSE(fx->isReleased());
        EXPECT_EQ(fx->getPictureName(), "a_01");
        frames(4);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(fx->isReleased());
        // Four more passes show that the end is not reported again.
        frames(kPass * 4);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }
}

TEST_F(EffectPlayer, AKeptSpriteStaysOnItsLastFrameAfterItsEnd) {
    int ends = 0;
    // With keep set the end is still reported once, but the sprite is left to the caller to
    // remove.
    auto fx = util::playEffectOnce(parent, 100, {0, 0}, [&] { ++ends; }, {.keep = true});
    ASSERT_TRUE(fx);
    frames(kPass * 3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fx->isReleased());
    EXPECT_EQ(fx->getPictureName(), "a_01");
}

TEST_F(EffectPlayer, NoEndAfterTheParentOrTheSpriteIsReleased) {
    for (bool parentGoes : {true, false}) {
        SCOPED_TRACE(parentGoes);
        auto holder = host::Node::create();
        scene->addChild(holder);
        int ends = 0;
        auto fx = util::playEffectOnce(holder, 100, {0, 0}, [&] { ++ends; });
        ASSERT_TRUE(fx);
        // Half a pass in, the end is still pending. Releasing either the parent or the sprite has
        // to drop it, so two further passes bring no call.
        frames(kPass / 2);
        (parentGoes ? host::NodePtr(holder) : host::NodePtr(fx))->removeFromParent(true);
        frames(kPass * 2);
        EXPECT_EQ(ends, 0);
    }
}

TEST_F(EffectPlayer, AReplayRestartsThePlayAndDropsTheOldEnd) {
    auto fx = host::Sprite::create();
    parent->addChild(fx);
    int first = 0, second = 0;
    ASSERT_TRUE(util::playEffectOn(fx, 100, [&] { ++first; }));
    // The first play is 4 frames short of its end when the second replaces it. By the check 14
    // frames later its end would have been due, so a count of 0 shows that it was dropped.
    frames(kPass - 4);
    ASSERT_TRUE(util::playEffectOn(fx, 200, [&] { ++second; }));
    EXPECT_EQ(fx->getNumberOfRunningActions(), 2u) << "its frames and its end, nothing of the first play";
    frames(kPass - 2);
    EXPECT_EQ(first + second, 0) << "the replay's pass started anew";
    EXPECT_EQ(fx->getPictureName(), "b_01");
    frames(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // playEffectOn also removes the sprite at the end, although the caller created it.
    EXPECT_TRUE(fx->isReleased());
}

TEST_F(EffectPlayer, ALoopTakesTheHoldersPlaceNeverStandsBesideIt) {
    auto holder = host::Sprite::create();
    parent->addChild(holder);
    int ends = 0;
    ASSERT_TRUE(util::playEffectOn(holder, 100, [&] { ++ends; }));
    // The rows run on one holder in this order. Refused ids return false and leave the loop of the
    // row before, so the last two still show the frames of effect 100.
    const struct {
        const char* what;
        int64_t id;
        bool plays;
        const char* shown; // half-way through each of the two frames
    } cases[] = {
        {"a loop over a counted play", 200, true, "b_"},
        {"the same loop again", 200, true, "b_"},
        {"another loop", 100, true, "a_"},
        {"an id of 0 keeps the loop", 0, false, "a_"},
        {"a missing effect keeps the loop", 300, false, "a_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(util::playEffectLoop(holder, c.id), c.plays);
        // A counted play has two actions, its frames and its end; a single one here means that the
        // loop removed both.
        EXPECT_EQ(holder->getNumberOfRunningActions(), 1u);
        // Three whole passes bring the loop back to its first frame, so the next row can start
        // reading at 00 whether or not the loop was restarted.
        for (int pass = 0; pass < 3; ++pass)
            for (const char* frame : {"00", "01"}) {
                frames(kPass / 4);
                EXPECT_EQ(holder->getPictureName(), std::string(c.shown) + frame);
                frames(kPass / 4);
            }
    }
    EXPECT_EQ(ends, 0) << "the loop took the place of the counted play's end";
    EXPECT_FALSE(holder->isReleased());
}

TEST_F(EffectPlayer, NothingPlaysWithoutAParentOrAnEffect) {
    int ends = 0;
    auto gone = host::Node::create();
    gone->removeFromParent(true);
    const struct {
        const char* what;
        host::NodePtr parent;
        int64_t id;
    } cases[] = {
        {"no parent", nullptr, 100},
        {"a released parent", gone, 100},
        {"id 0", parent, 0},
        {"a negative id", parent, -100},
        {"an id past int", parent, int64_t{1} << 40},
        {"no such effect", parent, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(util::playEffectOnce(c.parent, c.id, {0, 0}, [&] { ++ends; }), nullptr);
        EXPECT_FALSE(util::playEffectLoop(c.parent, c.id));
    }
    // Two passes of waiting would reveal an end callback that was scheduled despite the refusal.
    frames(kPass * 2);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(ends, 0);
}

} // namespace util_update_effect_test
