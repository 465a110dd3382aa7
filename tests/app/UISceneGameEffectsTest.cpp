// The game scene's short-lived effects: damage numbers raised by the native core, the buff icon's
// flight to the buff button, the direct-fly button and the scene shake.
#include "GameEventFixture.h"

#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/ScriptEvents.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/TouchDispatcher.h"

#include <cmath>
#include <limits>

namespace ui_scene_game_effects_test {

using Effect = UISceneGameObject;

// Drives the game scene through real events and stepped frames, then reads the result back from
// the node tree. The later fixtures build on it, so their setup runs after this one and their
// teardown before it. Frames are 1/60 s: three make 50 ms, sixty make one second.
class SceneEffects : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        UserConfig::reset();
        // The game's clock hook reads the host clock, so the 100 ms wait between numbers is
        // measured on the same time that the tests move forward. It has to be in place before an
        // event arrives.
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        UISceneGame.loadModule();
    }
    void TearDown() override {
        // A random source set by noOffset would otherwise stay in force for later tests.
        host::Clock::setRandomSource(nullptr);
        UISceneGame.unloadModule();
        game::hooks.clockMs = nullptr;
        UserConfig::reset();
        GameEventFixture::TearDown();
    }
    // The native core reports a change, as its injury message does.
    static void injure(int64_t id, int64_t hp, int64_t delay, int64_t kind) {
        // The third argument is a fixed zero. The delay counts 1500 to the second, so injure(40,
        // 9, 1500, 0) sends {40, 9, 0, 1500, 0} and asks for a rise one second later.
        core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE,
                                                        {id, hp, int64_t(0), delay, kind});
    }
    // The floating labels in the layer of an actor's sprite (all actors here share one), oldest first.
    static std::vector<host::TextBMFontPtr> numbers(const std::shared_ptr<core::PixesGhost>& g) {
        std::vector<host::TextBMFontPtr> out;
        // The sprite must still have a parent, as the pointer is followed without a check. Because
        // the layer is shared, the result also holds labels raised by other actors.
        host::Node* layer = g->getSprite()->getParent();
        // The z-order of 10000 is what tells a floating label from other text in the layer.
        for (const host::NodePtr& c : layer->getChildren())
            if (auto t = std::dynamic_pointer_cast<host::TextBMFont>(c); t && c->getLocalZOrder() == 10000)
                out.push_back(t);
        return out;
    }
    // The title sprite on a label, or nothing.
    static std::vector<std::string> texts(const std::shared_ptr<core::PixesGhost>& g) {
        // Keeps the order of numbers(), so that one comparison checks count, text and order
        // together.
        std::vector<std::string> out;
        for (const auto& t : numbers(g))
            out.push_back(t->getString());
        return out;
    }
    // Finds the first sprite child, which carries the word picture, the effect or both; a label
    // that shows just digits gives null.
    static host::SpritePtr title(const host::TextBMFontPtr& label) {
        for (const host::NodePtr& c : label->getChildren())
            if (auto s = std::dynamic_pointer_cast<host::Sprite>(c))
                return s;
        return nullptr;
    }
    void noOffset() {
        // With the random value fixed at 0 the offset is 0, and start points can be compared
        // exactly with the table.
        host::Clock::setRandomSource([] { return 0u; });
    }
};

// ---------------------------------------------------------------- numbers

TEST_F(SceneEffects, EachKindFloatsFromItsRowOfTheTableOfItsActorKind) {
    noOffset();
    struct Case {
        int kind, actorKind;
        std::string font, picture;
        int effect; // 0: none
        float scale;
        // Both are relative: start counts from the sprite's position, motion from start. The first
        // row begins at (33, 88) from the sprite and ends at (33, 138).
        host::Vec2 start, motion;
    };
    // The same kind can differ by actor: kind 0 rises straight up over a player but drifts 50 to
    // the right over a monster, and kind 8 starts 30 further right over a monster. Rows without a
    // font show a picture or an effect and no digits.
    const Case cases[] = {
        {0, Const::GHOST_PLAYER, "fonts/damage.fnt", "", 0, 0.8f, {33, 88}, {0, 50}},
        {0, Const::GHOST_MONSTER, "fonts/damage.fnt", "", 0, 0.8f, {33, 118}, {50, 50}},
        {1, Const::GHOST_PLAYER, "fonts/zhansha.fnt", "", 1940003, 0.8f, {183, 68}, {50, 50}},
        {2, Const::GHOST_MONSTER, "fonts/qiege.fnt", "", 1940000, 0.8f, {183, 168}, {50, 50}},
        {3, Const::GHOST_THIS, "fonts/zhansha.fnt", "fonts/realhurt.png", 0, 0.8f, {113, 238}, {0, 50}},
        {5, Const::GHOST_MONSTER, "", "fonts/miss.png", 0, 0.8f, {33, 108}, {-50, 50}},
        {7, Const::GHOST_MONSTER, "fonts/add.fnt", "", 0, 0.8f, {83, 208}, {0, 50}},
        {8, Const::GHOST_MONSTER, "fonts/add.fnt", "", 0, 0.8f, {63, 268}, {0, 50}},
        {8, Const::GHOST_PLAYER, "fonts/add.fnt", "", 0, 0.8f, {33, 268}, {0, 50}},
        {9, Const::GHOST_PLAYER, "fonts/add.fnt", "fonts/xixue.png", 0, 0.8f, {-17, 68}, {-50, 50}},
        {10, Const::GHOST_MONSTER, "", "", 1940002, 0.8f, {63, 198}, {0, 50}},
        {12, Const::GHOST_PLAYER, "fonts/fate_glove.fnt", "fonts/fatesword.png", 0, 1.0f, {63, 198}, {0, 100}},
        {13, Const::GHOST_THIS, "fonts/damage.fnt", "", 0, 0.5f, {33, 88}, {0, 50}},
    };
    // A fresh id for each row keeps the wait per actor and kind from swallowing a kind that
    // appears twice, such as 0 or 8.
    int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " over " + std::to_string(c.actorKind));
        // The player's own character is made by addOwn; the other kinds go through addGhost.
        auto g = c.actorKind == Const::GHOST_THIS ? addOwn(++id) : addGhost(++id, c.actorKind);
        ASSERT_TRUE(g);
        ASSERT_TRUE(g->getSprite()->getParent());
        const host::Vec2 at = g->getSprite()->getPosition();
        injure(id, 1234, 0, c.kind);
        auto shown = numbers(g);
        // This count holds because the row before has waited until its label left the shared
        // layer.
        ASSERT_EQ(shown.size(), 1u);
        const auto& label = shown[0];
        EXPECT_EQ(label->getFntFile(), c.font);
        // Without a font the label still exists, with empty text, as the parent of the title
        // sprite.
        EXPECT_EQ(label->getString(), c.font.empty() ? "" : "1234");
        if (!c.font.empty()) {
            EXPECT_EQ(label->getLetterSpacing(), -2);
        }
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
        EXPECT_FLOAT_EQ(label->getPositionX(), at.x + c.start.x);
        EXPECT_FLOAT_EQ(label->getPositionY(), at.y + c.start.y);
        // Even with no delay the label starts hidden; it appears with the first frame.
        EXPECT_FALSE(label->isVisible());
        auto t = title(label);
        // An effect alone is enough for a title sprite: kind 10 has no picture name, yet the
        // sprite is there to hold the effect.
        if (c.picture.empty() && !c.effect) {
            EXPECT_FALSE(t);
        } else {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->getPictureName(), c.picture);
            // Anchored at the middle of its right edge, the picture extends to the left of its
            // position and is centred on the label's height.
            EXPECT_EQ(t->getAnchorPoint(), (host::Vec2{1, 0.5f}));
            EXPECT_FLOAT_EQ(t->getPositionY(), label->getContentSize().height / 2);
            // The effect is checked for presence, not for its number.
            EXPECT_EQ(static_cast<bool>(t->getChildByName("spriteEffect")), c.effect != 0);
        }
        // The rise: shown at once (no delay), at its end point after the second.
        frames(1);
        EXPECT_TRUE(label->isVisible());
        // That makes 61 frames in total, just past the one-second rise but before the label is
        // removed. Two more frames take it out of the layer.
        frames(60);
        EXPECT_NEAR(label->getPositionX(), at.x + c.start.x + c.motion.x, 0.01);
        EXPECT_NEAR(label->getPositionY(), at.y + c.start.y + c.motion.y, 0.01);
        frames(2);
        EXPECT_TRUE(numbers(g).empty()) << "removed after the rise";
    }
}

TEST_F(SceneEffects, AMonsterShowsNoGloveFateSwordOrSelfDamageAndOtherActorsShowNothing) {
    auto monster = addGhost(10, Const::GHOST_MONSTER);
    addGhost(11, Const::GHOST_NPC);
    auto player = addGhost(12, Const::GHOST_PLAYER);
    // Kinds 11, 12 and 13 have a row for players but none for monsters; 14, -1 and 99 are outside
    // both tables.
    for (int kind : {11, 12, 13, 14, -1, 99})
        injure(10, 5, 0, kind);
    for (int kind : {0, 5, 7})
        injure(11, 5, 0, kind);
    // The layer is shared, so this one check also covers the numbers asked for over the NPC.
    EXPECT_TRUE(numbers(monster).empty());
    // Kinds beyond the table and an unknown actor do nothing over a player either.
    injure(12, 5, 0, 14);
    injure(999999, 5, 0, 0);
    EXPECT_TRUE(numbers(player).empty());
    // Kind 11 does show over a player, which proves that the silence above comes from the kind and
    // the actor, not from a scene that shows nothing.
    injure(12, 5, 0, 11);
    ASSERT_EQ(numbers(player).size(), 1u);
    EXPECT_EQ(numbers(player)[0]->getFntFile(), "fonts/fate_glove.fnt");
}

TEST_F(SceneEffects, OneNumberPerActorAndKindEvery100Milliseconds) {
    auto a = addGhost(20, Const::GHOST_MONSTER);
    auto b = addGhost(21, Const::GHOST_MONSTER);
    injure(20, 1, 0, 0);
    frames(3); // 50 ms
    // Dropped: same actor and same kind, 50 ms after "1".
    injure(20, 2, 0, 0);
    injure(20, 3, 0, 7); // another kind at the same moment
    injure(21, 4, 0, 0); // another actor
    ASSERT_EQ(b->getSprite()->getParent(), a->getSprite()->getParent());
    // One list serves for both actors because their sprites were just shown to share a parent.
    EXPECT_EQ(texts(a), (std::vector<std::string>{"1", "3", "4"}));
    // 100 ms after the first it is accepted again; the dropped one did not restart the wait.
    frames(3);
    // Six frames put this exactly 100 ms after "1", so the limit itself is accepted. Had the
    // dropped "2" restarted the wait, only 50 ms would have passed and "5" would be missing.
    injure(20, 5, 0, 0);
    EXPECT_EQ(texts(a), (std::vector<std::string>{"1", "3", "4", "5"}));
}

TEST_F(SceneEffects, WithFloatTextOffNoNumberIsShownAnywhere) {
    auto m = addGhost(30, Const::GHOST_MONSTER);
    auto own = addOwn(31);
    // The setting is read when a change arrives, so it takes effect without reloading the module.
    UserConfig::setConf("FloatText", false);
    injure(30, 7, 0, 0);
    injure(31, 7, 0, 7);
    EXPECT_TRUE(numbers(m).empty());
    EXPECT_TRUE(numbers(own).empty()); // the own character's layer
    // Absent: on.
    UserConfig::setConf("FloatText", nullptr);
    // No frame has passed since the same actor and kind were refused above, so a number suppressed
    // by the setting must not start the 100 ms wait.
    injure(30, 7, 0, 0);
    EXPECT_EQ(numbers(m).size(), 1u);
}

TEST_F(SceneEffects, TheDelayIsInUnitsOf1500PerSecondHeldWithin0And5Seconds) {
    // The value is divided by 1500 and then clamped: 750 gives 0.5, while -3000 would be -2 and
    // becomes 0. Infinity gives 0 rather than the upper limit of 5, as values that are not finite
    // count as no delay.
    EXPECT_DOUBLE_EQ(Effect::floatDelay(1500), 1.0);
    EXPECT_DOUBLE_EQ(Effect::floatDelay(750), 0.5);
    EXPECT_DOUBLE_EQ(Effect::floatDelay(-3000), 0.0);
    EXPECT_DOUBLE_EQ(Effect::floatDelay(1e12), 5.0);
    EXPECT_DOUBLE_EQ(Effect::floatDelay(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_DOUBLE_EQ(Effect::floatDelay(std::numeric_limits<double>::infinity()), 0.0);

    auto m = addGhost(40, Const::GHOST_MONSTER);
    injure(40, 9, 1500, 0);
    auto label = numbers(m).at(0);
    // One frame short of the delay, and then one frame beyond it, to pin the moment from both
    // sides.
    frames(59); // 0.98 s
    EXPECT_FALSE(label->isVisible());
    frames(2);
    EXPECT_TRUE(label->isVisible());

    // A huge delay from the server rises after 5 s, not days later.
    auto p = addGhost(41, Const::GHOST_PLAYER);
    // Unclamped, 2147483647 / 1500 would be about 1.43 million seconds, more than 16 days.
    injure(41, 9, std::numeric_limits<int32_t>::max(), 0);
    // The monster's label may still be in the shared layer, so the newest one is taken from the
    // end.
    auto late = numbers(p).back();
    frames(299);
    EXPECT_FALSE(late->isVisible());
    frames(2);
    EXPECT_TRUE(late->isVisible());
    // Lets the one-second rise finish after the 5 s delay. The test's own pointer keeps the label
    // alive, so its missing parent can be checked.
    frames(61);
    EXPECT_FALSE(late->getParent());
}

TEST_F(SceneEffects, TheRandomOffsetMovesStartAndEndAlikeWithinHalfTheRise) {
    // A fixed seed makes the twenty offsets the same on each run.
    host::Clock::seedRandom(7);
    int64_t id = 50;
    for (int i = 0; i < 20; ++i) {
        auto g = addGhost(++id, i % 2 ? Const::GHOST_PLAYER : Const::GHOST_MONSTER);
        // Alternates two rows with different rises: monster kind 0 rises 50 and allows offsets
        // from 0 to 25, player kind 12 rises 100 and allows 0 to 50.
        const int kind = i % 2 ? 12 : 0;
        const auto& row = (i % 2 ? Effect::PlayerDamageEffectMap() : Effect::MonsterDamageEffectMap()).at(kind);
        const host::Vec2 at = g->getSprite()->getPosition();
        injure(id, 1, 0, kind);
        // Reads the oldest label in the layer, so the label of the previous turn must be gone by
        // now.
        auto label = numbers(g).at(0);
        const float ox = label->getPositionX() - at.x - row.start.x;
        const float oy = label->getPositionY() - at.y - row.start.y;
        // One random value serves both axes, in whole pixels, so the start moves along the
        // diagonal.
        EXPECT_FLOAT_EQ(ox, oy);
        EXPECT_GE(ox, 0);
        EXPECT_LE(ox, row.motion.y / 2);
        EXPECT_EQ(ox, std::floor(ox));
        const host::Vec2 start = label->getPosition();
        frames(62);
        // The start already holds the offset and the motion adds it again. With an offset of 10,
        // monster kind 0 starts at (43, 128) from the sprite, moves by (60, 60) and ends at (103,
        // 188).
        EXPECT_NEAR(label->getPositionX(), start.x + row.motion.x + ox, 0.01);
        EXPECT_NEAR(label->getPositionY(), start.y + row.motion.y + oy, 0.01);
    }
}

TEST_F(SceneEffects, ChangesOfAnySizeAndActorsWithoutASpriteDoNoHarm) {
    auto g = addGhost(60, Const::GHOST_MONSTER);
    // The extremes must come out digit for digit, which a detour through floating point or a
    // change of sign would spoil.
    injure(60, std::numeric_limits<int64_t>::min(), 0, 0);
    ASSERT_EQ(numbers(g).size(), 1u);
    EXPECT_EQ(numbers(g)[0]->getString(), "-9223372036854775808");
    // Uses another kind, since a second change of kind 0 at the same moment would be dropped.
    injure(60, std::numeric_limits<int64_t>::max(), 0, 7);
    ASSERT_EQ(numbers(g).size(), 2u);
    EXPECT_EQ(numbers(g)[1]->getString(), "9223372036854775807");
    // Arguments of the wrong type or missing count as nothing.
    core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE, {int64_t(60)});
    core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE,
                                                    {std::string("x"), 1.5, int64_t(0), std::string("y"), 2.0});
    EXPECT_EQ(numbers(g).size(), 2u);
    // A sprite off the map (no parent layer) shows nothing.
    auto other = addGhost(61, Const::GHOST_MONSTER);
    // The actor keeps its sprite but the sprite loses its layer, which is where labels are added.
    // From here numbers(g) can't be used, so the layer is read through the second actor.
    g->getSprite()->getParent()->removeChild(g->getSprite());
    // Ten frames are about 167 ms: longer than the wait between numbers, yet short enough that the
    // two earlier labels are still rising.
    frames(10);
    injure(60, 1, 0, 1);
    EXPECT_FALSE(g->getSprite()->getParent());
    EXPECT_EQ(numbers(other).size(), 2u);
    // The label must not be hung on the sprite itself for want of a layer.
    EXPECT_TRUE(g->getSprite()->getChildren().empty());
}

// ---------------------------------------------------------------- buff icon flight

class SceneEffectsBuff : public SceneEffects {
protected:
    // Adds what the flight needs: a recorded scene as the parent of the icon, and a panel with a
    // child named "main_buff" as its target. The panel's offset from the scene's origin makes the
    // target depend on converting the button's position to the screen.
    void SetUp() override {
        SceneEffects::SetUp();
        UISceneGame.record().scene = scene;
        auto rt = host::Layout::create();
        rt->setContentSize({400, 100});
        auto buff = host::Layout::create();
        buff->setName("main_buff");
        buff->setContentSize({40, 40});
        buff->setPosition(300, 20);
        rt->addChild(buff);
        rt->setPosition(500, 600);
        scene->addChild(rt);
        UISceneGame.m_rtPartUI = rt;
    }
    void TearDown() override {
        // Drops the scene recorded in SetUp while the module is still loaded and the base fixture
        // still stands.
        UISceneGame.initVar();
        SceneEffects::TearDown();
    }
    static void buff(nlohmann::json fields) {
        // Calls the handler directly, without a listener. The temporary event lives until the end
        // of this statement, so it is valid just for the call.
        UISceneGame.handleBuffGotAnimation(std::make_unique<NotifyEvent>("EVENT_BUFF_GOT_ANIMATION", fields).get());
    }
    std::vector<host::ImageViewPtr> frameIcons() const {
        std::vector<host::ImageViewPtr> out;
        // Flying icons are direct children of the scene and are recognised by the texture of their
        // frame.
        for (const host::NodePtr& c : scene->getChildren())
            if (auto i = std::dynamic_pointer_cast<host::ImageView>(c); i && i->getTextureName() == "img_gezi_80")
                out.push_back(i);
        return out;
    }
    // The buff picture is a child of the frame and arrives some frames later; until then the
    // result may be null, which pictureOf turns into an empty name.
    static host::ImageViewPtr pictureNode(const host::ImageViewPtr& frame) {
        for (const host::NodePtr& c : frame->getChildren())
            if (auto i = std::dynamic_pointer_cast<host::ImageView>(c))
                return i;
        return nullptr;
    }
    static std::string pictureOf(const host::ImageViewPtr& frame) {
        auto i = pictureNode(frame);
        return i ? i->getTextureName() : "";
    }
};

TEST_F(SceneEffectsBuff, TheBuffPictureStemAndLevelNameTheFlyingIcon) {
    struct Case {
        nlohmann::json fields;
        std::string picture; // "": nothing flies
    };
    // The id selects the stem, and a level adds "_" and its text: id 10 with level 3 gives
    // status_wu_3. A null or absent level adds nothing, but 0 is a real level and gives
    // status_dun_0. Ids and levels may come as numbers or as strings.
    const Case cases[] = {
        {{{"buff_id", 10}, {"buff_level", 3}}, "picicon/status_wu_3.png"},
        {{{"buff_id", 10}, {"buff_level", nullptr}}, "picicon/status_wu.png"},
        {{{"buff_id", 10}}, "picicon/status_wu.png"},
        {{{"buff_id", 0}, {"buff_level", 0}}, "picicon/status_dun_0.png"},
        {{{"buff_id", 79}, {"buff_level", "2"}}, "picicon/status_guild_2.png"},
        {{{"buff_id", "14"}}, "picicon/status_add_exp.png"},
        {{{"buff_id", 1}}, ""},
        {{{"buff_id", nullptr}}, ""},
        {nlohmann::json::object(), ""},
        // A level that would leave the folder or is no name is refused.
        {{{"buff_id", 10}, {"buff_level", "../../x"}}, ""},
        {{{"buff_id", 10}, {"buff_level", "a/b"}}, ""},
        {{{"buff_id", 10}, {"buff_level", ".."}}, ""},
        {{{"buff_id", 10}, {"buff_level", ""}}, ""},
        {{{"buff_id", 10}, {"buff_level", true}}, ""},
        {{{"buff_id", 10}, {"buff_level", {1, 2}}}, ""},
    };
    // The expected pictures must exist on disk, or their frames would be removed before they could
    // be inspected.
    for (const char* p : {"picicon/status_wu_3.png", "picicon/status_wu.png", "picicon/status_dun_0.png",
                          "picicon/status_guild_2.png", "picicon/status_add_exp.png"})
        writePng(p);
    // Log output is discarded while the cases run, and the previous sink is put back at the end.
    host::LogSink old = host::setLogSink([](std::string_view) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        buff(c.fields);
        auto icons = frameIcons();
        if (c.picture.empty()) {
            // A refused id or level makes no frame at all, not one that is removed later.
            EXPECT_TRUE(icons.empty());
            continue;
        }
        ASSERT_EQ(icons.size(), 1u);
        const host::Size screen = host::Display::getInstance().getVisibleSize();
        // The flight starts 33 right of the screen's centre and 22 below it.
        EXPECT_EQ(icons[0]->getPosition(), (host::Vec2{screen.width / 2 + 33, screen.height / 2 - 22}));
        EXPECT_EQ(icons[0]->getLocalZOrder(), 150);
        frames(2); // the picture arrives
        EXPECT_EQ(pictureOf(icons[0]), c.picture);
        // With the two frames above this outlasts the one-second flight, so the next case starts
        // without an icon.
        frames(61);
        EXPECT_TRUE(frameIcons().empty());
    }
    host::setLogSink(old);
}

TEST_F(SceneEffectsBuff, TheIconScalesTo70PixelsAndFliesToTheBuffButtonIn1Second) {
    writePng("picicon/status_xue.png"); // 3 x 2
    buff({{"buff_id", 30}});
    auto icon = frameIcons().at(0);
    frames(2);
    ASSERT_EQ(pictureOf(icon), "picicon/status_xue.png");
    // The frame carries the scale, 70 divided by the picture's width: 70 / 3 is about 23.33 for
    // this 3-pixel picture.
    EXPECT_FLOAT_EQ(icon->getScale(), 70.0f / 3);
    auto picture = pictureNode(icon);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getAnchorPoint(), (host::Vec2{0, 1}));
    EXPECT_EQ(picture->getPosition(), (host::Vec2{10, 83}));
    // 61 frames since the start: the flight has arrived, but the icon is still on the scene until
    // the next two frames.
    frames(59);
    // The centre of "main_buff" on the screen: (500 + 300 + 20, 600 + 20 + 20).
    EXPECT_NEAR(icon->getPositionX(), 820, 0.01);
    EXPECT_NEAR(icon->getPositionY(), 640, 0.01);
    frames(2);
    EXPECT_FALSE(icon->getParent());
}

TEST_F(SceneEffectsBuff, APictureThatCannotLoadOrHasNoWidthRemovesItsFrame) {
    // A width of 0 can't be used as the divisor of the scale, so the frame has to go instead of
    // flying.
    write("picicon/status_mo.png", "not a picture"); // width 0
    buff({{"buff_id", 11}});
    // The frame is there at first because the picture is loaded afterwards; its removal is the
    // answer to the failed load.
    ASSERT_EQ(frameIcons().size(), 1u);
    frames(2);
    EXPECT_TRUE(frameIcons().empty());
    // Not on the device and the fetch fails (no transfer here).
    buff({{"buff_id", 12}});
    ASSERT_EQ(frameIcons().size(), 1u);
    frames(5);
    EXPECT_TRUE(frameIcons().empty());
}

TEST_F(SceneEffectsBuff, NothingFliesWithoutTheSceneOrTheBuffButton) {
    // The picture exists, so a missing picture can't be the reason why nothing flies.
    writePng("picicon/status_exp.png");
    UISceneGame.m_rtPartUI.reset();
    buff({{"buff_id", 7}});
    EXPECT_TRUE(frameIcons().empty());
    // Now the scene is unknown as well. The null event at the end has no visible result to check;
    // it just has to return.
    UISceneGame.initVar();
    buff({{"buff_id", 7}});
    EXPECT_TRUE(frameIcons().empty());
    UISceneGame.handleBuffGotAnimation(nullptr);
}

// ---------------------------------------------------------------- direct-fly button

class SceneEffectsFly : public SceneEffectsBuff {
protected:
    void SetUp() override {
        SceneEffectsBuff::SetUp();
        // The button's picture, 64 x 64.
        host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
            // Gives the button a size, which a touch needs in order to hit it.
            if (name == "picicon/fly.png")
                return host::Size{64, 64};
            return std::nullopt;
        });
        // Touches are searched from the running scene. TearDown clears the provider again, so it
        // doesn't reach into later tests.
        host::TouchDispatcher::shared().setRootProvider([] { return director().getRunningScene().get(); });
    }
    void TearDown() override {
        host::TouchDispatcher::shared().setRootProvider({});
        host::setPictureSizeResolver(nullptr);
        SceneEffectsBuff::TearDown();
    }
    static void offer(std::optional<nlohmann::json> info) {
        NotifyEvent e("EVENT_SHOW_FLY");
        // Leaving "info" out means hide, while offer(nullptr) sets it to a JSON null; the two are
        // different events.
        if (info)
            e.set("info", *info);
        UISceneGame.handleTaskFly(&e);
    }
    host::NodePtr button() const { return UISceneGame.record().directFlyWidget; }
};

TEST_F(SceneEffectsFly, AnOfferOf7Then9LeavesOneButtonWhoseTapSends9AndHidesIt) {
    offer(7);
    host::NodePtr first = button();
    ASSERT_TRUE(first);
    offer(9);
    // The second offer reuses the node and replaces the id it will send.
    EXPECT_EQ(button(), first);
    size_t buttons = 0;
    // Counts buttons directly on the scene, to catch a second one that the record doesn't point
    // to.
    for (const host::NodePtr& c : scene->getChildren())
        buttons += std::dynamic_pointer_cast<host::Button>(c) != nullptr;
    EXPECT_EQ(buttons, 1u);
    auto b = std::dynamic_pointer_cast<host::Button>(first);
    EXPECT_EQ(b->getNormalTexture(), "picicon/fly.png");
    EXPECT_EQ(b->getLocalZOrder(), 10);
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    EXPECT_EQ(b->getPosition(), (host::Vec2{screen.width / 2 + 100, screen.height / 2 - 265}));
    EXPECT_TRUE(b->isVisible());

    // The tap goes through the scene's own listener of the event it dispatches.
    NetClient.proxy(scene).addEventListener(std::string(Notify::EVENT_SHOW_FLY),
                                            [](const NotifyEvent& e) { UISceneGame.handleTaskFly(&e); });
    // Messages are counted from here, so anything sent during setup doesn't matter.
    const uint64_t sent = sentCount();
    auto& touches = host::TouchDispatcher::shared();
    const host::Vec2 at = b->getPosition();
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
    EXPECT_EQ(sentCount() - sent, 1u);
    // The id is that of the latest offer, 9, not the 7 with which the button was made.
    EXPECT_EQ(lastPush(), (std::pair<std::string, std::string>{"player.reqDirectFly", R"({"flyId":9})"}));
    EXPECT_FALSE(b->isVisible());
    // The end of an automatic walk hides it too, and a new offer shows it again.
    offer(5);
    // The tap hid the button without using it up: the next offer makes the same one visible.
    EXPECT_TRUE(b->isVisible());
    offer(std::nullopt);
    EXPECT_FALSE(b->isVisible());
    // A null event counts neither as an offer nor as an error; the button stays hidden.
    UISceneGame.handleTaskFly(nullptr);
    EXPECT_FALSE(b->isVisible());
}

TEST_F(SceneEffectsFly, AnOfferBeforeTheSceneMakesNoButtonAndAHideWithoutOneDoesNothing) {
    UISceneGame.initVar();
    // Hiding comes first on purpose, when there is neither a scene nor a button to hide.
    offer(std::nullopt);
    offer(7);
    EXPECT_FALSE(button());
    UISceneGame.record().scene = scene;
    offer(nullptr); // a null fly id is no offer
    EXPECT_FALSE(button());
    // The fly id may be any JSON value that isn't null; an object is kept as it came.
    offer(nlohmann::json{{"map", "m2"}});
    ASSERT_TRUE(button());
    EXPECT_EQ(UISceneGame.record().directFlyId, (nlohmann::json{{"map", "m2"}}));
}

// ---------------------------------------------------------------- shake

TEST_F(SceneEffectsBuff, TheShakeRunsUnderItsOwnTagStopsNothingElseAndEndsWhereItBegan) {
    int pings = 0;
    // A second action that repeats every 0.05 s on the same scene, to show whether the shake stops
    // more than its own.
    auto ping = host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(0.05), host::CallFunc::create([&] { ++pings; })}));
    ping->setTag(UISceneGameObject::kPingTag);
    scene->runAction(ping);
    const host::Vec2 origin = scene->getPosition();

    UISceneGame.onShakeScene();
    EXPECT_TRUE(UISceneGame.record().isRunningAction);
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kShakeTag));
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPingTag));
    frames(3); // 0.05 s: 40 px down
    EXPECT_NEAR(scene->getPositionY(), origin.y - 40, 0.01);
    // A second shake meanwhile does nothing.
    UISceneGame.onShakeScene();
    // Back at the origin after 0.1 s. A second shake started at the low point would have taken
    // that point as its base and left the scene 40 px too low.
    frames(3);
    EXPECT_NEAR(scene->getPositionY(), origin.y, 0.01);
    // Twelve frames, 0.2 s in total, bring the shake to its end: flag cleared, action gone,
    // position restored.
    frames(6);
    EXPECT_FALSE(UISceneGame.record().isRunningAction);
    EXPECT_EQ(scene->getPosition(), origin);
    EXPECT_FALSE(scene->getActionByTag(UISceneGameObject::kShakeTag));
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPingTag));
    // Four periods fit into 0.2 s; asking for three leaves room for frame rounding.
    EXPECT_GE(pings, 3);

    // A shake cut short from outside does not block the next one.
    UISceneGame.onShakeScene();
    // This stops the shake before its final step, so neither its flag nor the scene's position can
    // be relied on. The position is reset by hand, as the next shake ends where it began.
    scene->stopAllActions();
    scene->setPosition(origin);
    UISceneGame.onShakeScene();
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kShakeTag));
    frames(13);
    EXPECT_EQ(scene->getPosition(), origin);
    EXPECT_FALSE(UISceneGame.record().isRunningAction);

    UISceneGame.initVar();
    UISceneGame.onShakeScene(); // without a scene: nothing
}

} // namespace ui_scene_game_effects_test
