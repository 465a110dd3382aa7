// Name plates: colours by PK value and war state, kill counts and guild lines, NPC task marks,
// respawn countdowns, escort-cart names and monster visibility.
#include "GameEventFixture.h"

#include "app/zuvek/GameColourRules.h"
#include "core/AnimationManager.h"
#include "core/ScriptEvents.h"
#include "host/Sprite.h"

#include <cstdio>

namespace game_event_labels_test {

// Alpha is compared as well, so a label with the right tint but another opacity does not match.
bool sameColour(host::Color4B a, host::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

using GameEventLabels = GameEventFixture;

TEST_F(GameEventLabels, NameColourByPkValueAndState) {
    auto p = addGhost(30, Const::GHOST_PLAYER);
    ASSERT_TRUE(p);
    auto plate = p->getNameSprite();
    ASSERT_TRUE(label(plate, "mNameLabel"));
    ASSERT_TRUE(label(plate, "mGuildLabel"));
    struct Case {
        int64_t pkValue, pkState;
        host::Color4B colour;
    };
    const host::Color4B white{255, 255, 255, 255};
    // The PK value is judged first from 500 up, so state 3 does not alter the colour at 500. Below
    // that a set state wins over the value: 499 with state 1 does not get the colour that 200 gets
    // with state 0. Without a state, 200 is the lowest value that is not white.
    const Case cases[] = {
        {499, 1, game::getColor4(0x7E5D48)},
        {500, 0, game::getColor4(0xF50428)},
        {500, 3, game::getColor4(0xF50428)},
        {200, 0, game::getColor4(0xE4ED50)},
        {199, 0, white},
        {0, 0, white},
    };
    for (const auto& c : cases) {
        p->setNetValue(Const::net_pkvalue, c.pkValue);
        p->setNetValue(Const::net_pkstate, c.pkState);
        // Goes through the name registered with ScriptEvents, so the registration and the argument
        // passing are covered along with the rule; the later direct calls cover the rule alone.
        se().call(core::fn::updateNameColor, {int64_t(30)});
        for (const char* name : {"mNameLabel", "mGuildLabel", "mOfficialTitle"})
            EXPECT_TRUE(sameColour(label(plate, name)->getTextColor(), c.colour)) << c.pkValue << " " << name;
    }
    // Attributes absent: white.
    p->setNetValue(Const::net_pkvalue, core::Value());
    p->setNetValue(Const::net_pkstate, core::Value());
    updateNameColor(30);
    EXPECT_TRUE(sameColour(label(plate, "mNameLabel")->getTextColor(), white));
}

// The rule compares the guild name of the ghost with that of the own character, which is why
// addOwn has to come first. The colour is asked for again after each change of a name.
TEST_F(GameEventLabels, DuringAWarOwnGuildIsBlueAndOthersOrange) {
    auto own = addOwn();
    auto p = addGhost(31, Const::GHOST_PLAYER);
    auto plate = p->getNameSprite();
    NetClient.mWarState = 1;
    p->setNetValue(Const::net_pkvalue, int64_t(900)); // the war rule wins over PK
    updateNameColor(31);
    // Two absent guild names compare as equal, so a player without a guild counts as an ally of an
    // own character without one.
    EXPECT_TRUE(sameColour(label(plate, "mNameLabel")->getTextColor(), {28, 178, 255, 255})); // both guildless
    p->setNetValue(Const::net_guild_name, std::string("Wolves"));
    updateNameColor(31);
    EXPECT_TRUE(sameColour(label(plate, "mNameLabel")->getTextColor(), {255, 150, 0, 255}));
    own->setNetValue(Const::net_guild_name, std::string("Wolves"));
    updateNameColor(31);
    EXPECT_TRUE(sameColour(label(plate, "mNameLabel")->getTextColor(), {28, 178, 255, 255}));
    // Unknown ghosts change nothing.
    updateNameColor(4242);
}

TEST_F(GameEventLabels, PlayerTitleKillCountAndGuildLine) {
    std::string candidate = "Wolves";
    // The lambda captures candidate by reference, so assigning to it later changes the answer
    // without installing the link again.
    GameEvent::links.KHcandidate = [&] { return candidate; };
    auto p = addGhost(32, Const::GHOST_PLAYER);
    auto plate = p->getNameSprite();
    show_player_title(32, plate);
    EXPECT_EQ(label(plate, "mOfficialTitle")->getString(), "击杀0人");
    EXPECT_EQ(label(plate, "mOfficialTitle")->getPositionY(), 20);
    EXPECT_EQ(label(plate, "mGuildLabel")->getString(), "");
    // Without a guild line the kill count sits at 20 and the plate at -10. With one, the guild
    // line takes 20, the kill count moves up to 40 and the plate drops to -20.
    EXPECT_EQ(plate->getPositionY(), -10);

    // The prefix is a list split at |, and the first part made of guanwei_ and a number supplies
    // the count, so 7 wins over 9. The part has to begin with guanwei_, which rules out
    // xguanwei_5, and a missing or unreadable number counts as 0.
    const std::pair<std::string, std::string> prefixes[] = {
        {"vip_3|guanwei_12", "击杀12人"}, {"guanwei_7|guanwei_9", "击杀7人"}, {"guanwei_x", "击杀0人"},
        {"guanwei_", "击杀0人"},          {"xguanwei_5", "击杀0人"},          {"", "击杀0人"},
    };
    for (const auto& [prefix, want] : prefixes) {
        p->setNetValue(Const::net_name_pre, prefix);
        show_player_title(32, plate);
        EXPECT_EQ(label(plate, "mOfficialTitle")->getString(), want) << prefix;
    }

    p->setNetValue(Const::net_guild_name, std::string("Wolves"));
    p->setNetValue(Const::net_guild_title, int64_t(1000));
    se().call(core::fn::show_player_title, {int64_t(32), plate});
    // The city tag appears because the guild name equals the one KHcandidate returns; once
    // candidate is Bears the same guild loses it.
    EXPECT_EQ(label(plate, "mGuildLabel")->getString(), "[赤垣城]Wolves[会长]");
    EXPECT_EQ(label(plate, "mGuildLabel")->getPositionY(), 20);
    EXPECT_EQ(label(plate, "mOfficialTitle")->getPositionY(), 40);
    EXPECT_EQ(plate->getPositionY(), -20);
    candidate = "Bears";
    // Rank names belong to particular title numbers: 150 lies between two that have a name and
    // still shows none.
    for (auto [title, want] : {std::pair<int64_t, const char*>{150, "Wolves"},
                               {102, "Wolves[弟子]"},
                               {200, "Wolves[长老]"},
                               {300, "Wolves[副会长]"}}) {
        p->setNetValue(Const::net_guild_title, title);
        show_player_title(32, plate);
        EXPECT_EQ(label(plate, "mGuildLabel")->getString(), want);
    }
    // One title label however often the plate is drawn; the colour rule ran too.
    int titles = 0;
    for (auto& c : plate->getChildren())
        titles += c->getName() == "mOfficialTitle";
    EXPECT_EQ(titles, 1);
    // A null plate is accepted and ignored.
    show_player_title(32, nullptr);
}

TEST_F(GameEventLabels, NpcTaskMarks) {
    write("anim/9/50010.atlas", "frame t_00 0 0 8 8\n");
    write("anim/9/50011.atlas", "frame u_00 0 0 8 8\n");
    auto plate = host::Node::create();
    scene->addChild(plate);
    auto name = host::Text::create();
    name->setPosition(3, 7);
    plate->addChild(name, 0, "mNameLabel");
    // Reads the animation kept on the mark under the user key "animation" and returns 0 when there
    // is none, so an empty mark can be told from a playing one.
    auto animationId = [](const host::NodePtr& mark) {
        auto a = mark->getUser<core::AnimationPtr>("animation");
        return a && *a ? (*a)->id : 0;
    };

    // A plate without a mark gets one even for flag 0, but with no animation in it. The second
    // call with 0 finds the mark and removes it.
    show_npc_flags(0, plate, "npc");
    auto mark = std::dynamic_pointer_cast<host::Sprite>(plate->getChildByName("npc_task"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->getTag(), 10086);
    EXPECT_TRUE(mark->isBlendAdditive());
    EXPECT_EQ(mark->getPosition().x, 3);
    // The mark takes the x of the name label and sits 50 above it: 7 + 50 = 57.
    EXPECT_EQ(mark->getPosition().y, 57);
    frames(2);
    EXPECT_EQ(animationId(mark), 0); // an empty mark
    show_npc_flags(0, plate, "npc");
    EXPECT_FALSE(plate->getChildByName("npc_task"));

    show_npc_flags(10, plate, "npc");
    mark = std::dynamic_pointer_cast<host::Sprite>(plate->getChildByName("npc_task"));
    ASSERT_TRUE(mark);
    // The animation is not read straight after the call; two frames give its loading time to
    // finish.
    frames(2);
    EXPECT_EQ(animationId(mark), 50011);
    se().call(core::fn::show_npc_flags, {int64_t(-10), plate, std::string("npc")});
    frames(2);
    // The same mark object is checked again, so a change of flag swaps the animation in place and
    // does not build a second node.
    EXPECT_EQ(animationId(mark), 50010);
    show_npc_flags(5, plate, "npc"); // any other flag changes nothing
    EXPECT_EQ(plate->getChildByName("npc_task"), mark);

    // The statue's name goes up; its mark still takes the old position.
    auto statue = host::Node::create();
    auto sname = host::Text::create();
    sname->setPosition(0, 10);
    statue->addChild(sname, 0, "mNameLabel");
    show_npc_flags(1, statue, "城主雕像");
    EXPECT_EQ(sname->getPositionY(), -200);
    // 60 is 10 + 50, the label's height before it moved to -200, so the mark has to be placed
    // before the name is shifted.
    EXPECT_EQ(statue->getChildByName("npc_task")->getPositionY(), 60);
    show_npc_flags(1, nullptr, "npc");
}

TEST_F(GameEventLabels, NeutralRespawnCountdown) {
    // Stands in for the time formatter, which the layer reaches through a link, with plain hours,
    // minutes and seconds.
    GameEvent::links.setTimeFormat2 = [](int64_t s) {
        char b[32];
        std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", (long long)(s / 3600), (long long)(s % 3600 / 60),
                      (long long)(s % 60));
        return std::string(b);
    };
    auto g = addGhost(40, Const::GHOST_NEUTRAL);
    auto plate = g->getNameSprite();
    show_ghost_name(40, plate, "tree"); // no collect time: nothing
    EXPECT_FALSE(plate->getChildByName("lbl_refresh_time"));
    // A collect time of zero is treated like an absent one: no label is created.
    g->setNetValue(Const::net_collecttime, int64_t(0));
    show_ghost_name(40, plate, "tree");
    EXPECT_FALSE(plate->getChildByName("lbl_refresh_time"));

    g->setNetValue(Const::net_collecttime, int64_t(3));
    show_ghost_name(40, plate, "tree");
    auto lbl = label(plate, "lbl_refresh_time");
    ASSERT_TRUE(lbl);
    EXPECT_EQ(lbl->getString(), "复活时间：00:00:03");
    EXPECT_EQ(lbl->getPositionY(), label(plate, "mNameLabel")->getPositionY() + 25);
    EXPECT_TRUE(sameColour(lbl->getTextColor(), game::getColor4(0xFF3E3E)));
    // 61 frames at 60 per second are just over one second, enough for one tick from 3 to 2. The
    // 240 after that bring the total to about five seconds, well past the end.
    frames(61);
    EXPECT_EQ(lbl->getString(), "复活时间：00:00:02");
    frames(240);
    // Past the end time the text keeps the last value and the countdown stops.
    EXPECT_EQ(lbl->getString(), "复活时间：00:00:00");
    EXPECT_EQ(lbl->getNumberOfRunningActions(), 0u);

    g->setNetValue(Const::net_collecttime, int64_t(90));
    show_ghost_name(40, plate, "tree");
    // The finished countdown leaves its label on the plate, and a new collect time reuses it and
    // starts again from 90 seconds.
    EXPECT_EQ(label(plate, "lbl_refresh_time"), lbl); // created once
    EXPECT_EQ(lbl->getString(), "复活时间：00:01:30");

    // Not a neutral ghost: nothing.
    auto m = addGhost(41, Const::GHOST_MONSTER);
    m->setNetValue(Const::net_collecttime, int64_t(90));
    show_ghost_name(41, m->getNameSprite(), "m");
    EXPECT_FALSE(m->getNameSprite()->getChildByName("lbl_refresh_time"));
}

TEST_F(GameEventLabels, DartNameAndMonsterPlates) {
    auto plate = host::Node::create();
    show_dart_name(plate, "cart");
    show_dart_name(plate, "cart 2");
    // A missing name keeps the last text, so the label still reads cart 2.
    show_dart_name(plate, std::nullopt);
    int names = 0;
    for (auto& c : plate->getChildren())
        names += c->getName() == "mNameLabel";
    EXPECT_EQ(names, 1);
    EXPECT_EQ(label(plate, "mNameLabel")->getString(), "cart 2");
    EXPECT_EQ(plate->getPosition().x, 33);
    EXPECT_EQ(plate->getPosition().y, 118);

    std::vector<int64_t> halos;
    GameEvent::links.showDartHalo = [&](int kind, const std::shared_ptr<core::PixesGhost>& g) {
        halos.push_back(kind);
        EXPECT_TRUE(g);
    };
    auto dart = addGhost(50, Const::GHOST_DART, "cart");
    // Emptied so that only the explicit call below is counted, whatever adding the ghost may have
    // reported.
    halos.clear();
    show_monster_title(50, dart->getNameSprite());
    EXPECT_EQ(halos, (std::vector<int64_t>{Const::GHOST_DART}));

    auto m = addGhost(51, Const::GHOST_MONSTER);
    auto mplate = m->getNameSprite();
    mplate->addChild(host::Node::create(), 0, "mTitleSprite");
    // Moved to the origin first, so the position found afterwards must come from
    // show_monster_title.
    mplate->setPosition(0, 0);
    show_monster_title(51, mplate);
    EXPECT_FALSE(mplate->getChildByName("mTitleSprite"));
    EXPECT_EQ(mplate->getPosition().x, 33);
    EXPECT_EQ(mplate->getPosition().y, 88);
}

TEST_F(GameEventLabels, BossesStayVisibleWhileMonstersAreShielded) {
    auto boss = addGhost(60, Const::GHOST_MONSTER);
    boss->setNetValue(Const::net_monType, int64_t(Const::MONSTER_TYPE_BOSS));
    auto wolf = addGhost(61, Const::GHOST_MONSTER);
    G_ShieldMonster = 1;
    // The visitor is named by its registered function and runs over the monster ghosts; the boss
    // is told apart by its net_monType value alone.
    core::GhostManager::getInstance().visitGhosts(Const::GHOST_MONSTER, core::fn::handleMonsterVisible);
    EXPECT_TRUE(boss->getSprite()->isVisible());
    EXPECT_FALSE(wolf->getSprite()->isVisible());
    // Clearing the switch does not touch any sprite. Visibility is worked out again when a plate
    // is redrawn, which show_monster_title does below.
    G_ShieldMonster = 0;
    EXPECT_FALSE(wolf->getSprite()->isVisible()); // until the next redraw
    show_monster_title(61, wolf->getNameSprite());
    EXPECT_TRUE(wolf->getSprite()->isVisible());
}

} // namespace game_event_labels_test
