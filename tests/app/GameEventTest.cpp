// The engine callback layer: the id table and its bindings, packets and socket errors, sounds,
// steps, casts, download counting and the relive countdown text.
#include "GameEventFixture.h"

#include "app/Notify.h"
#include "core/AnimationManager.h"
#include "core/ScriptEvents.h"
#include "host/Sprite.h"

#include <nlohmann/json.hpp>

#include <set>

namespace game_event_test {

using GameEventTest = GameEventFixture;

// The ids must be unique and leave the listed gaps. An id is therefore no index into the table:
// 102 is a valid id although the table has 43 entries.
TEST_F(GameEventTest, IdTableHasTheFortyThreeIdsAndTheHandledOnesAreBoundByName) {
    auto table = EVENT::table();
    ASSERT_EQ(table.size(), 43u);
    std::set<int> ids;
    for (const auto& e : table) {
        // insert().second is false when the id is already in the set, so two names sharing a
        // number fail here.
        EXPECT_TRUE(ids.insert(e.id).second) << e.name;
        EXPECT_FALSE((e.id >= 7 && e.id <= 9) || (e.id >= 17 && e.id <= 19) || (e.id >= 47 && e.id <= 100)) << e.name;
    }
    EXPECT_EQ(EVENT::idOf("SCRIPTEVENT_SHOW_AUTOBLOOD"), 45);
    EXPECT_EQ(EVENT::idOf("SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND"), 102);
    EXPECT_FALSE(EVENT::idOf("SCRIPTEVENT_NOPE"));

    const std::map<int, std::string> bound{
        {4, "on_message"},         {3, "on_socket_error"},  {43, "on_bing_dong"},      {44, "on_jie_dong"},
        {34, "cast_skill_effect"}, {2, "frames_callback"},  {16, "attacked_callback"}, {6, "walk_update"},
        {41, "play_hurt"},         {32, "mainrole_status"}, {35, "downFileSuccess"},   {45, "showBloodEff"},
    };
    // Walks the whole table rather than the expected map, so an id bound by mistake fails just as
    // a missing binding does. An unbound id must give an empty string.
    for (const auto& e : table) {
        auto it = bound.find(e.id);
        // The game scene and the main role bind their own ids; nothing else is bound here.
        EXPECT_EQ(se().getEventFunction(e.id), it == bound.end() ? std::string() : it->second) << e.name;
        if (it != bound.end()) {
            // Binding takes two steps, id to name and name to function. A name without a
            // registered function would pass the check above and still lead nowhere.
            EXPECT_TRUE(se().hasFunction(it->second));
        }
    }
    // These have no id in the map above; they are reached by name through se().call, as the
    // countdown and frame sound tests do.
    for (const char* byName : {core::fn::play_effect_sound, core::fn::set_relive_time, core::fn::set_item_sprite,
                               core::fn::show_player_title, core::fn::updateNameColor, core::fn::handleMonsterVisible})
        EXPECT_TRUE(se().hasFunction(byName)) << byName;
    // Loading again changes nothing.
    GameEvent::load();
    EXPECT_EQ(se().getEventFunction(4), "on_message");
}

// ping_delay_times serves as the probe: a cResPing packet that gets as far as the parser sets it
// to 0.
TEST_F(GameEventTest, PacketsReachParseMsgWhateverTheKindAndSocketErrorsBecomeAnEvent) {
    for (int64_t kind : {0, 7, -1}) {
        // Set to a nonzero value on each pass, otherwise the 0 left by the previous kind would
        // satisfy the check.
        NetClient.ping_delay_times = 3;
        auto packet = std::make_shared<core::ByteArray>();
        // The id is written before the body, and the order of these writes is the layout the
        // parser reads.
        packet->writeUShort(NetProtocol::cResPing);
        packet->writeDouble(1.0);
        se().dispatchEvent(EVENT::SCRIPTEVENT_ON_MESSAGE, {kind, core::objectValue(packet)});
        EXPECT_EQ(NetClient.ping_delay_times, 0) << kind;
    }
    // Garbage and an unknown id are dropped; a missing packet does nothing.
    auto junk = std::make_shared<core::ByteArray>();
    // A single byte is shorter than the unsigned short that holds an id, so not even the id can be
    // read in full.
    junk->writeByte(1);
    se().dispatchEvent(EVENT::SCRIPTEVENT_ON_MESSAGE, {int64_t(0), core::objectValue(junk)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_ON_MESSAGE, {int64_t(0)});

    record(std::string(Notify::EVENT_SOCKET_ERROR));
    // Set by hand, so that the false checked below must come from the error handler.
    NetClient._connected = true;
    se().dispatchEvent(EVENT::SCRIPTEVENT_SOCKET_ERROR, {int64_t(2)});
    EXPECT_FALSE(NetClient._connected);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<int>("code"), 2);
}

TEST_F(GameEventTest, InjurySoundNeedsMoreThanTenThousandHp) {
    struct Case {
        int64_t hp;
        int gender;
        double effects;
        std::vector<std::string> expected;
    };
    const std::string male(Const::SOUND::injure_male), female(Const::SOUND::injure_female);
    // The first two rows stand on either side of the limit: 10000 is silent and 10001 is heard.
    // The fourth has plenty of hp but the effect switch at 0, and the last has no hp left.
    const Case cases[] = {
        {10000, Const::SEX_MALE, 1, {}},
        {10001, Const::SEX_MALE, 1, {male}},
        {10001, 201, 1, {female}},
        {500000, Const::SEX_MALE, 0, {}},
        {0, 201, 1, {}},
    };
    auto own = addOwn();
    ASSERT_TRUE(own);
    for (const auto& c : cases) {
        // sounds keeps growing across dispatches, so without this a row would also see what
        // earlier rows played.
        sounds.clear();
        G_SwitchEffect = c.effects;
        // Hp and gender are not arguments of the event; the handler takes them from the own
        // character when the event arrives, so they must be set before the dispatch.
        own->setNetValue(Const::net_hp, c.hp);
        own->setNetValue(Const::net_gender, int64_t(c.gender));
        se().dispatchEvent(EVENT::SCRIPTEVENT_ON_ATTACKED, {int64_t(1)});
        EXPECT_EQ(sounds, c.expected) << c.hp << " " << c.gender;
    }
    // Without the own character nothing plays.
    game::hooks.getMainRole = nullptr;
    sounds.clear();
    // The switch is on, so it is not what keeps this dispatch silent.
    G_SwitchEffect = 1;
    se().dispatchEvent(EVENT::SCRIPTEVENT_ON_ATTACKED, {int64_t(1)});
    EXPECT_TRUE(sounds.empty());
}

TEST_F(GameEventTest, ReliveCountdownTexts) {
    const std::string relive(Const::str_relive), second(Const::str_second), soon(Const::str_soon_relive);
    // Below 5 seconds, negative values included, the soon text replaces the number. From 5 to 59
    // the seconds carry their unit, from 60 the form is minutes and seconds, and from 3600 hours
    // are added. Hours do not wrap at a day: 90061 is 25 * 3600 + 60 + 1, hence 25:01:01.
    const std::pair<int64_t, std::string> cases[] = {
        {4, soon},
        {-3, soon},
        {5, "05" + second + relive},
        {59, "59" + second + relive},
        {60, "01:00" + relive},
        {65, "01:05" + relive},
        {3599, "59:59" + relive},
        {3600, "01:00:00" + relive},
        {90061, "25:01:01" + relive},
    };
    auto text = host::Text::create();
    for (const auto& [t, want] : cases) {
        se().call(core::fn::set_relive_time, {t, host::NodePtr(text)});
        EXPECT_EQ(text->getString(), want) << t;
    }
    // Through the core's countdown: the text follows each second down to the soon text.
    auto label = host::Text::create();
    // The first text is checked before any frame has run, so starting the countdown must itself
    // write "06". After that, 61 frames bring it to 5 and 60 more to 4, which is where the soon
    // text begins.
    core::GhostManager::getInstance().startReliveCountdown(6, label);
    EXPECT_EQ(label->getString(), "06" + second + relive);
    frames(61);
    EXPECT_EQ(label->getString(), "05" + second + relive);
    frames(60);
    EXPECT_EQ(label->getString(), soon);
}

TEST_F(GameEventTest, FrameSoundsFollowTheOwnGender) {
    auto own = addOwn();
    own->setNetValue(Const::net_gender, int64_t(Const::SEX_MALE));
    // For a male character "10000" plays file 10010, while "20001" keeps its number, so the shift
    // does not apply to all names. With gender 201, "10000" is played unchanged.
    se().call(core::fn::play_effect_sound, {std::string("10000"), int64_t(0), int64_t(99)});
    se().call(core::fn::play_effect_sound, {std::string("20001"), int64_t(0), int64_t(99)});
    own->setNetValue(Const::net_gender, int64_t(201));
    se().call(core::fn::play_effect_sound, {std::string("10000"), int64_t(0), int64_t(1)});
    // A name that would leave the sound folder is refused.
    se().call(core::fn::play_effect_sound, {std::string("../x"), int64_t(0), int64_t(1)});
    // Four calls leave three entries, because the refused name adds nothing to the list.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound/10010.mp3", "sound/20001.mp3", "sound/10000.mp3"}));
    G_SwitchEffect = 0;
    se().call(core::fn::play_effect_sound, {std::string("10000"), int64_t(0), int64_t(1)});
    EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(GameEventTest, OwnCastsSoundAndAreaCastsMarkEveryNearbyMonster) {
    addOwn(1);
    addGhost(77, Const::GHOST_PLAYER);
    // Of these three casts just the first is heard. The second comes from 77, another player, and
    // the third is cast by the own character but 999 has no sound.
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(1), int64_t(1), int64_t(2110002)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(77), int64_t(1), int64_t(2110002)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(1), int64_t(1), int64_t(999)});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound/cishajianjue.mp3"}));

    // Both files must exist before the cast, since an effect without an animation leaves no mark.
    // The two short frames also let the run end within the 40 frames waited for below.
    write("anim/12/24091.atlas", "frame s_00 0 0 8 8\nframe s_01 8 0 8 8\n");
    write("anim/12/24091.png");
    auto m1 = addGhost(201, Const::GHOST_MONSTER);
    auto m2 = addGhost(202, Const::GHOST_MONSTER);
    // Marks are recognised by their child name alone, so renaming the sprite in the handler would
    // make these counts 0.
    auto count = [&](const std::shared_ptr<core::PixesGhost>& g) {
        int n = 0;
        for (auto& c : g->getSprite()->getChildren())
            n += c->getName() == "SliceingAll";
        return n;
    };
    bool hide = true;
    // hide is captured by reference, so changing it below changes the answer without installing
    // the link again.
    GameEvent::links.isConfSet = [&](const std::string& key) { return key == "HideEffect" && hide; };
    // The caster is 77, not the own character: unlike the cast sound, the area mark does not
    // depend on who casts.
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(77), int64_t(30), int64_t(24091)});
    EXPECT_EQ(count(m1) + count(m2), 0);
    hide = false;
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(77), int64_t(30), int64_t(24091)});
    EXPECT_EQ(count(m1), 1);
    EXPECT_EQ(count(m2), 1);
    // Not a kind-30 cast, or no animation for the effect: nothing.
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(77), int64_t(29), int64_t(24091)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_CAST_SKILL, {int64_t(77), int64_t(30), int64_t(5555)});
    // Still one mark, so neither of the two casts above added a second.
    EXPECT_EQ(count(m1), 1);
    // One run of the animation, then the sprite goes.
    frames(40);
    EXPECT_EQ(count(m1) + count(m2), 0);
}

TEST_F(GameEventTest, StepsPlayTheWalkSoundAndSendRecyclingSwitchesFromVipTwo) {
    auto own = addOwn(5);
    int64_t vip = 1;
    // Answers with vip for player 5 and model 5 alone. A handler asking for another id or model
    // would get 0 and send nothing.
    GameEvent::links.getPlayerModel = [&](int64_t id, int model) -> int64_t { return id == 5 && model == 5 ? vip : 0; };
    GameEvent::links.tabHuishou = [](int i) { return i == 3 ? 1.0 : 0.0; };
    // Messages are counted from this point, so anything sent during setup does not matter.
    const uint64_t before = sentCount();
    se().dispatchEvent(EVENT::SCRIPTEVENT_WALK_UPDATE, {int64_t(1)});
    EXPECT_EQ(sentCount(), before);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound/walk.mp3"}));

    vip = 2;
    // With effects off the step is silent, yet the message must still go out: the sound and the
    // sending are independent.
    G_SwitchEffect = 0;
    se().dispatchEvent(EVENT::SCRIPTEVENT_WALK_UPDATE, {int64_t(2)});
    EXPECT_EQ(sounds.size(), 1u);
    ASSERT_EQ(sentCount(), before + 1);
    auto [path, payload] = lastPush();
    EXPECT_EQ(path, "gui.StepZiDongHS.handlePanelData");
    // ordered_json keeps the keys in the order of the text. Plain json would sort them by name,
    // putting Hs10 before Hs2, and the walk below would fail.
    auto j = nlohmann::ordered_json::parse(payload);
    ASSERT_EQ(j.size(), 21u);
    int k = 1;
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        EXPECT_EQ(it.key(), "Hs" + std::to_string(k));
        EXPECT_EQ(it.value(), k == 3 ? 1 : 0);
    }
    // The parsed comparison treats 1.0 and 1 as equal, so the form of the number has to be checked
    // in the raw text.
    EXPECT_NE(payload.find("\"Hs3\":1,"), std::string::npos); // whole numbers without a fraction
}

TEST_F(GameEventTest, DownloadCountingSendsDownallOnceInTheGameScene) {
    record(std::string(Notify::EVENT_DOWNLOAD_SUCCESS));
    bool inGame = true;
    GameEvent::links.isInGame = [&] { return inGame; };
    const uint64_t before = sentCount();

    // No pack download started: nothing at all.
    se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("res/a.png")});
    EXPECT_TRUE(events.empty());

    // needLoadNum is the one that counts down, here 2, 1, 0; reaching 0 sets downloadAll and
    // triggers the push.
    game::totalLoadNum = 2;
    game::needLoadNum = 2;
    // An empty file name is not counted and raises no event, which is why two events are expected
    // after three dispatches.
    se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("")});
    EXPECT_EQ(game::needLoadNum, 2);
    se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("res/a.png")});
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_FALSE(game::downloadAll);
    EXPECT_EQ(sentCount(), before);
    se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("res/b.png")});
    EXPECT_EQ(game::needLoadNum, 0);
    EXPECT_TRUE(game::downloadAll);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].get<std::string>("file"), "res/b.png");
    ASSERT_EQ(sentCount(), before + 1);
    EXPECT_EQ(lastPush(), std::make_pair(std::string("gui.PanelDownLoad.handlePanelData"), std::string("downall")));
    // Counting has stopped.
    se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("res/c.png")});
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(sentCount(), before + 1);

    // Outside the game scene, or with the reward taken, the last file sends nothing.
    for (auto [in, awarded] : {std::pair{false, 0}, std::pair{true, 1}}) {
        // Cleared on each pass, otherwise the true left by the finished download would satisfy the
        // check below.
        game::downloadAll = false;
        game::totalLoadNum = 1;
        game::needLoadNum = 1;
        game::isGetLoadAwarded = awarded;
        inGame = in;
        se().dispatchEvent(EVENT::SCRIPTEVENT_DOWNLOAD_SUCCESS, {std::string("res/d.png")});
        // The download still counts as complete in both cases; it is just the message that is held
        // back.
        EXPECT_TRUE(game::downloadAll);
        EXPECT_EQ(sentCount(), before + 1);
    }
    // The last pass leaves downloadAll true and isGetLoadAwarded at 1 in globals, so the reset has
    // to come after the checks.
    game::initVar();
}

TEST_F(GameEventTest, FreezeThawHurtStatusAndAutoBloodGoToTheirNeighbours) {
    record(std::string(Notify::EVENT_OPEN_PANEL));
    record(std::string(Notify::EVENT_CLOSE_PANEL));
    // Freezing opens and thawing closes the same panel, so both events must carry the same "str"
    // or the panel would stay open. The thaw event needs no arguments.
    se().dispatchEvent(EVENT::SCRIPTEVENT_BING_DONG, {int64_t(0)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_JIE_DONG, {});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, Notify::EVENT_OPEN_PANEL);
    EXPECT_EQ(events[1].name, Notify::EVENT_CLOSE_PANEL);
    for (auto& e : events)
        EXPECT_EQ(e.get<std::string>("str"), "panel_struggle");

    se().dispatchEvent(EVENT::SCRIPTEVENT_PLAY_HURT, {int64_t(3)});
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound/hurt.mp3"}));

    // Absent neighbours: nothing happens.
    se().dispatchEvent(EVENT::SCRIPTEVENT_MAINROLE_STATUS, {int64_t(1), int64_t(2), int64_t(3)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_SHOW_AUTOBLOOD, {int64_t(1)});
    std::vector<int64_t> status;
    std::vector<bool> blood;
    GameEvent::links.mainRoleSetStatus = [&](int64_t a, int64_t b, int64_t c) { status = {a, b, c}; };
    GameEvent::links.showAutoBlood = [&](bool v) { blood.push_back(v); };
    se().dispatchEvent(EVENT::SCRIPTEVENT_MAINROLE_STATUS, {int64_t(1), int64_t(2), int64_t(3)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_SHOW_AUTOBLOOD, {int64_t(0)});
    se().dispatchEvent(EVENT::SCRIPTEVENT_SHOW_AUTOBLOOD, {int64_t(7)});
    // Only the calls made after the links were set appear: the earlier events were dropped, not
    // kept for later.
    EXPECT_EQ(status, (std::vector<int64_t>{1, 2, 3}));
    // The argument is read as zero or nonzero, so 7 gives true just as 1 would.
    EXPECT_EQ(blood, (std::vector<bool>{false, true}));
}

} // namespace game_event_test
