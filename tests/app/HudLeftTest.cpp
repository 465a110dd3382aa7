/*
 * Drives the left side of the main screen headlessly: the rows of nearby fighters and team members
 * with the task cards, the chat strip, and the voice layer that plays its clips. A test feeds
 * input as parsed server messages, dispatched events, taps or voice reports, then reads the result
 * from the widgets, the recorded events, the last request and the calls logged by the headless
 * voice backend. The parts keep their state in process-wide places (NetClient, UserConfig, the
 * link tables, game::isPlayVoice), so the shared fixture sets these up before a part is built and
 * puts them back afterwards. Chat lines and animations depend on the virtual clock, so such tests
 * must advance frames or seconds before they look.
 */
#include "HudFixture.h"

#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "app/layers/LayerVoice.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UILeftBottom.h"
#include "app/ui/UILeftCenter.h"
#include "app/ui/UIRichLabel.h"
#include "core/Codec.h"
#include "host/KeyValueStore.h"
#include "host/ListView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "host/VoiceService.h"
#include "support/TempDir.h"

#include <algorithm>
#include <iterator>

namespace hud_left_test {

using nlohmann::json;

using hudtest::tap;

// The main-screen fixture with a settings store of its own and a named character.
struct HudLeftFixture : hudtest::HudFixture {
    HudLeftFixture() {
        // The store is opened before UserConfig gets its address, so settings go to a file in this
        // test's own directory and one test's settings cannot leak into the next.
        store.open(dir / "settings.db");
        UserConfig::reset();
        UserConfig::setStorage(&store);
        makeRole(10, 10);
        role->getNetGhost()->setNetValue(Const::net_name, std::string("me"));
        role->getNetGhost()->setNetValue(Const::net_level, int64_t(30));
        // Both link tables are copied before anything here or in a derived fixture overwrites an
        // entry; the destructor assigns the copies back.
        savedTarget = HudTarget::links;
        savedPlatform = PlatformTool::links;
        // The voice service's reports reach the layer as the start-up wiring has them.
        auto& voice = host::VoiceService::getInstance();
        voice.reset();
        voice.setPlayFinishReport([](const std::string& flag) { onPlayVoiceFinish(flag); });
        voice.setRecordReports(
            [](const std::string& path, int64_t ms, const std::string& extra) { onStopRecord(path, ms, extra); },
            [](const std::string& url, const std::string& extra) { onVoiceUploadSucc(url, extra); });
        // These two links complete the chain from a voice report to the layer. Without them a
        // finished clip would not reach LayerVoice, and the tests that wait for the next queued
        // clip or for the icon to return to rest would fail.
        PlatformTool::links.voiceCallback = [](const json& r) { LayerVoice::voiceCallback(r); };
        PlatformTool::links.onPlayVoiceFinish = [](const std::string& r) { LayerVoice::onPlayVoiceFinish(r); };
        UILeftBottom::reset();
        NetClient.mGroupMembers.clear();
    }
    ~HudLeftFixture() override {
        NetClient.mGroupMembers.clear();
        NetClient.mChatHistroy.clear();
        // LeftCentre installs lambdas that capture the test object. Assigning the saved table back
        // drops them before that object is gone, so a later call cannot reach a dead fixture.
        HudTarget::links = savedTarget;
        PlatformTool::links = savedPlatform;
        host::VoiceService::getInstance().setPlayFinishReport(nullptr);
        host::VoiceService::getInstance().setRecordReports(nullptr, nullptr);
        host::VoiceService::getInstance().reset();
        // The playing flag is a global. Left true by a test that ends in the middle of a clip, it
        // would make the next test queue its first clip instead of playing it.
        game::isPlayVoice = false;
        UILeftBottom::reset();
        UILeftCenter::reset();
        // UserConfig holds a plain pointer to the store member, so it is detached here, while the
        // store still exists; members are destroyed after this body.
        UserConfig::setStorage(nullptr);
        UserConfig::reset();
    }
    // Dereferences the result without a check, so it needs the service to be running on its
    // headless backend.
    host::HeadlessVoiceBackend& voice() { return *host::VoiceService::getInstance().headless(); }
    std::vector<std::string> alerts() {
        auto* q = NetClient.alertQueue("alert");
        // A missing queue reads as no alerts. The copy into a vector lets a test compare the whole
        // sequence, order included, in one expectation.
        return q ? std::vector<std::string>(q->begin(), q->end()) : std::vector<std::string>{};
    }

    // Declared ahead of the store on purpose: members are destroyed in reverse order, so the store
    // goes first and its directory is still there at that time.
    testsupport::TempDir dir;
    host::KeyValueStore store;
    HudTarget::Links savedTarget;
    PlatformTool::Links savedPlatform;
};

// ---------------------------------------------------------------- left centre

mainrole::AimGhost ghost(int64_t id, const std::string& name, int64_t hp, int64_t maxHp) {
    mainrole::AimGhost g;
    g.mID = id;
    g.mName = name;
    g.mHp = hp;
    g.mMaxHp = maxHp;
    return g;
}

// Fixture of the left centre part. The candidate lists are plain members that the installed link
// reads at call time, so a test changes what is nearby by assigning them, and the rows follow at
// the next refresh.
struct LeftCentre : HudLeftFixture {
    LeftCentre() {
        // Kinds other than GHOST_PLAYER get the monster list; the second argument is ignored.
        HudTarget::links.getAimGhosts = [this](int kind, int) {
            return kind == Const::GHOST_PLAYER ? players : monsters;
        };
        HudTarget::links.selectSomeOne = [this](int64_t id) { selected.push_back(id); };
        // An attack without a skill is logged as -1, which keeps the log a plain vector of
        // numbers.
        HudTarget::links.quickAttack = [this](std::optional<int> skill) { attacks.push_back(skill.value_or(-1)); };
    }
    // Separate from the constructor so that a test can first fill the lists, change links or write
    // settings, which the set-up then sees. Calling it again gives a fresh state, which several
    // tests rely on.
    void build() { UILeftCenter::init_ui(root); }
    host::WidgetPtr row(const std::string& name) { return w(root, name); }
    // The bar shows health as its horizontal scale, so 50 of 100 reads 0.5.
    float bar(const std::string& rowName) { return w(row(rowName), "LCPart_xt")->getScaleX(); }
    std::string rowName(const std::string& rowName) { return text(row(rowName), "name"); }
    void members(std::vector<GroupMember> list) {
        NetClient.mGroupMembers = std::move(list);
        // The event is what makes the part redraw its team rows, so the list has to be in place
        // before it is dispatched.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GROUP_LIST_CHANGED));
    }
    // Without hp, the health fields and hpKnown keep their defaults, which stands for a member who
    // has joined but has sent no state yet.
    static GroupMember member(const std::string& name, std::optional<int64_t> hp, int64_t maxHp = 100) {
        GroupMember m;
        m.name = name;
        if (hp) {
            m.hp = *hp;
            m.maxhp = maxHp;
            m.hpKnown = true;
        }
        return m;
    }

    // Runs after the base constructor and before the body of this one, so the layout is in the
    // scene before build() can be called.
    host::WidgetPtr root = part("LCPart");
    std::vector<mainrole::AimGhost> players, monsters;
    std::vector<int64_t> selected;
    std::vector<int> attacks;
};

TEST_F(LeftCentre, NearbyRowsShowTheFirstFiveInOrderAndATapAttacksTheEntryOfTheLastRefresh) {
    // Seven candidates for five rows: p6 and p7 must find no row, and the empty monster list must
    // leave all of its rows hidden.
    for (int i = 1; i <= 7; ++i)
        players.push_back(ghost(100 + i, "p" + std::to_string(i), 50, 100));
    build();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(row("lcp_playerList" + std::to_string(i))->isVisible()) << i;
        EXPECT_EQ(rowName("lcp_playerList" + std::to_string(i)), "p" + std::to_string(i));
        EXPECT_FLOAT_EQ(bar("lcp_playerList" + std::to_string(i)), 0.5f);
        EXPECT_FALSE(row("lcp_monsterList" + std::to_string(i))->isVisible()) << i;
    }
    // The list changes; the tap takes what the rows show until the next refresh.
    players = {ghost(900, "x", 1, 1)};
    tap(w(root, "Buttonqiehuan")); // the nearby players' page
    // Row 2 was filled with id 102. The list now holds just id 900, so a tap that read the live
    // list would find no second entry at all.
    tap(w(row("lcp_playerList2"), "LCPart_zdxt"));
    EXPECT_EQ(selected, std::vector<int64_t>{102});
    EXPECT_EQ(attacks, std::vector<int>{-1}); // no skill: the default attack
    // The tap also locks the target in the main role's state, apart from the select and attack
    // links.
    EXPECT_EQ(MainRole.state.lockAttackPlayer, 102);
    EXPECT_EQ(MainRole.getAimGhostID(), 102);

    // A bad maximum reads 0 %; HP over the maximum stays a full bar.
    monsters = {ghost(5, "boss", 10, 0), ghost(6, "m", 300, 100), ghost(7, "n", -5, 100)};
    // Refreshing by hand makes the rows follow the new lists. One player is left, so player row 2
    // disappears.
    UILeftCenter::playerAmj();
    EXPECT_FALSE(row("lcp_playerList2")->isVisible());
    // The fraction is held between 0 and 1: 10 of 0 gives 0 without a division by zero, 300 of 100
    // gives 1, and -5 of 100 gives 0.
    EXPECT_FLOAT_EQ(bar("lcp_monsterList1"), 0);
    EXPECT_FLOAT_EQ(bar("lcp_monsterList2"), 1);
    EXPECT_FLOAT_EQ(bar("lcp_monsterList3"), 0);
    tap(w(root, "Button4"));
    tap(w(row("lcp_monsterList2"), "LCPart_zdxt"));
    // The log keeps the earlier 102, so exactly one selection, id 6 from the second monster row,
    // was added by this tap.
    EXPECT_EQ(selected, (std::vector<int64_t>{102, 6}));
}

TEST_F(LeftCentre, NothingHappensBeforeTheSetUpAndWithoutCandidates) {
    // A refresh can arrive before the part is set up; it must return without touching any row.
    UILeftCenter::playerAmj();
    EXPECT_FALSE(row("lcp_playerList1")->isVisible());
    // An unset link has to count as no candidates, because calling an empty std::function would
    // throw.
    HudTarget::links.getAimGhosts = nullptr;
    build();
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(row("lcp_playerList" + std::to_string(i))->isVisible());
    // The set-up itself asks the server for the task configuration, and that is the last thing it
    // sends.
    EXPECT_EQ(lastScript(), std::make_pair(std::string("task.task_model.get_task_cfg"), json{{"task_id", 1}}));
}

TEST_F(LeftCentre, TeamRowsWaitForHpAndShowTheFirstFive) {
    build();
    // Six members for five rows. A member keeps the row of its place in the list even while
    // hidden, so "new" leaves row 2 empty instead of moving the others up, "b" lands in row 5 and
    // "c" gets none.
    members({member("me", 80), member("new", std::nullopt), member("down", 0, 0), member("a", 10), member("b", 10),
             member("c", 10)});
    EXPECT_TRUE(row("lcp_zuduiList1")->isVisible());
    EXPECT_FLOAT_EQ(bar("lcp_zuduiList1"), 0.8f);
    EXPECT_FALSE(row("lcp_zuduiList2")->isVisible()); // joined, no team state yet
    EXPECT_TRUE(row("lcp_zuduiList3")->isVisible());  // 0 HP of 0: an empty bar
    EXPECT_FLOAT_EQ(bar("lcp_zuduiList3"), 0);
    EXPECT_EQ(rowName("lcp_zuduiList5"), "b");
}

TEST_F(LeftCentre, RowNamesLoseControlCharacters) {
    struct Case {
        std::string name, shown;
    };
    // The first name is two adjacent literals because a hex escape swallows every hex digit after
    // it, and the b would become part of the number. In the third, c2 85 and c2 9f are the UTF-8
    // forms of the control characters U+0085 and U+009F; both bytes must go together, or the name
    // would be left as broken UTF-8.
    const Case cases[] = {
        {"a\x01"
         "b\x7f",
         "ab"},
        {"\x01\x02\x1f", ""},
        {"\xc2\x85张三\xc2\x9f", "张三"},
        {"s3.张三", "s3.张三"},
    };
    std::vector<GroupMember> team;
    // The same names go to the team and to the nearby players, since the two tables fill their
    // rows from different data and both have to clean the name.
    for (const Case& c : cases) {
        team.push_back(member(c.name, 10));
        players.push_back(ghost(100 + int64_t(players.size()), c.name, 50, 100));
    }
    build();
    members(team);
    // A name that consists of control characters alone becomes empty, yet its row stays visible.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string k = std::to_string(i + 1);
        EXPECT_TRUE(row("lcp_zuduiList" + k)->isVisible()) << k;
        EXPECT_EQ(rowName("lcp_zuduiList" + k), cases[i].shown) << k;
        EXPECT_EQ(rowName("lcp_playerList" + k), cases[i].shown) << k;
    }
}

TEST_F(LeftCentre, ARowTapOpensThePopUpOfTheTableAndTheNextTapCloses) {
    build();
    auto popup = [&](int k) { return w(root, "membercaptain" + std::to_string(k))->isVisible(); };
    auto tapRow = [&](int i) { tap(w(row("lcp_zuduiList" + std::to_string(i)), "LCPart_zdxt")); };
    struct Case {
        std::string leader;
        int rowTapped;
        int shown; // 0: none
    };
    // The pop-up depends on who leads and whose row is tapped. The character "me" as leader gets 1
    // on the own row and 2 on another's; under another leader the own row gives 3 and a team
    // mate's row gives none.
    const Case cases[] = {{"me", 1, 1}, {"me", 2, 2}, {"lead", 1, 3}, {"lead", 2, 0}};
    for (const Case& c : cases) {
        NetClient.mCharacter.mGroupLeader = c.leader;
        // Member order fixes the rows: "me" is row 1 and "pal" row 2, which is what the rowTapped
        // column counts on.
        members({member("me", 50), member("pal", 50)});
        build(); // fresh state: nothing shown
        tap(w(root, "Button2"));
        tapRow(c.rowTapped);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(popup(k), k == c.shown) << c.leader << " row " << c.rowTapped << " pop-up " << k;
        // The second tap on the same row closes what the first one opened; in the last case there
        // was nothing to open and it must stay so.
        tapRow(c.rowTapped);
        for (int k = 1; k <= 3; ++k)
            EXPECT_FALSE(popup(k));
    }
    // The kick goes to the name of the last row tap, even after the team has changed.
    NetClient.mCharacter.mGroupLeader = "me";
    build();
    tap(w(root, "Button2"));
    tapRow(2);
    // The team shrinks to one while the pop-up for row 2 is open, so looking the row up again at
    // the kick would find nobody. The request must still go out, and the pop-up closes with it.
    members({member("me", 50)});
    tap(w(root, "Button_tichu"));
    EXPECT_EQ(lastId(), NetProtocol::cReqGroupKickMember);
    EXPECT_FALSE(popup(2));
}

TEST_F(LeftCentre, CardsShowTheProgressAndHideWhatThePushLacks) {
    build();
    push("PanelNewTaskData",
         json{{"data", json::array({{{"daluname", "东大陆"},
                                     {"type_dalu", "一"},
                                     {"bosslist", {3, 3, "击杀首领", true}},
                                     {"opendalu", 2}},
                                    {{"daluname", "西大陆"}, {"type_dalu", "二"}, {"bosslist", {1.5, 3, "采集"}}}})}});
    // The bosslist array is read by position: done, needed, label, then an optional flag. {3, 3,
    // "击杀首领", true} becomes "击杀首领(3/3)", and a fraction such as 1.5 is printed unrounded.
    EXPECT_EQ(text(root, "timiaoshu_1"), "东大陆");
    EXPECT_EQ(text(root, "bossmiaoshu_1"), "击杀首领(3/3)");
    EXPECT_TRUE(w(root, "effect1")->isVisible());
    EXPECT_EQ(text(root, "bossmiaoshu_2"), "采集(1.5/3)");
    // The second entry has 1.5 of 3 and no fourth element, so its effect stays hidden.
    EXPECT_FALSE(w(root, "effect2")->isVisible());
    for (const char* name : {"effect3", "buttong_into3", "btmiaoshu_3", "timiaoshu_3", "jsmiaoshu_3", "bossmiaoshu_3"})
        EXPECT_FALSE(w(root, name)->isVisible()) << name;
    // Being visible is not enough for the effect: a sprite must have been attached to the node.
    EXPECT_TRUE(w(root, "effect1")->getChildByName("effectSprite"));

    // An open continent opens the overview; a closed one asks first, after the request either way.
    tap(w(root, "buttong_into1"));
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    // The event carries the entry's opendalu value, 2, as the key and the card's number, counted
    // from 1, as the index.
    EXPECT_EQ(opened[0].get<std::string>("str"), "Panel_TaskOverview");
    EXPECT_EQ(opened[0].get<int>("key"), 2);
    EXPECT_EQ(opened[0].get<int>("index"), 1);
    tap(w(root, "buttong_into2"));
    // The second entry has no opendalu and counts as closed. The request is sent all the same, but
    // an alert takes the place of the panel event, whose count stays at one.
    EXPECT_EQ(lastScript(), std::make_pair(std::string("gui.PanelNewTaskData.handlePanelData"),
                                           json{{"actionid", "openPanel"}, {"index", 2}}));
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).size(), 1u);
    EXPECT_EQ(alerts(), std::vector<std::string>{"请先激活下个大陆在开始任务!"});
}

TEST_F(LeftCentre, BadPushesHideTheCardsAndNeverCrash) {
    build();
    push("PanelNewTaskData", json{{"data", json::array({{{"bosslist", {1, 2, "x"}}}})}});
    // The card must be up first, otherwise the check after the first bad body would pass without
    // the push having hidden anything.
    ASSERT_TRUE(w(root, "buttong_into1")->isVisible());
    // The bodies are valid JSON of the wrong shape: an object where the array belongs, a bosslist
    // that is too short, text in place of the numbers, and entries that are not objects.
    for (const std::string& body :
         {std::string("{\"data\":{\"a\":1}}"), std::string("{\"data\":[{\"bosslist\":[1,2]}]}"),
          std::string("{\"data\":[{\"bosslist\":[\"a\",\"b\",\"c\"]}]}"), std::string("{\"data\":[7,null]}")}) {
        push("PanelNewTaskData", body);
        EXPECT_FALSE(w(root, "buttong_into1")->isVisible()) << body;
    }
    // This body does not even parse. Nothing is expected of it except that the call returns.
    push("PanelNewTaskData", std::string("not json"));
    EXPECT_EQ(UILeftCenter::progressLine(json{4, 10, "z", false}), "z(4/10)");
    // The label is the third element, so a shorter array has no line at all and gives nullopt
    // instead of a half-built text.
    EXPECT_EQ(UILeftCenter::progressLine(json{4, 10}), std::nullopt);
}

TEST_F(LeftCentre, TabsFoldAndReAnchor) {
    // Written before the build, because the set-up takes the part's horizontal margin from this
    // setting.
    UserConfig::setConf("taskjianju", 40);
    build();
    const float x = root->getPositionX();
    tap(w(root, "Button2"));
    EXPECT_TRUE(w(root, "LCPart_main2")->isVisible());
    EXPECT_FALSE(w(root, "LCPart_main1")->isVisible());
    tap(w(root, "Buttonqiehuan")); // always page 3, whatever was shown
    EXPECT_TRUE(w(root, "LCPart_main3")->isVisible());
    // Page 3 swaps Button3 in for Button1. The same switch button tapped again leads back to page
    // 1, not to the page 2 shown before.
    EXPECT_TRUE(w(root, "Button3")->isVisible());
    EXPECT_FALSE(w(root, "Button1")->isVisible());
    tap(w(root, "Buttonqiehuan"));
    EXPECT_TRUE(w(root, "LCPart_main1")->isVisible());
    tap(w(root, "close"));
    // Folding moves the part left by kFoldShift from its anchor at 40 and turns the arrow half
    // round; unfolding must land on 40 again and not build up an offset.
    EXPECT_FLOAT_EQ(root->getPositionX(), 40 - UILeftCenter::kFoldShift);
    EXPECT_FLOAT_EQ(w(root, "close")->getRotation(), -180);
    tap(w(root, "close"));
    EXPECT_FLOAT_EQ(root->getPositionX(), 40);
    UserConfig::setConf("taskjianju", 0);
    UILeftCenter::sssssssssss();
    // The position x was read while the margin was 40, so with the margin at 0 the part has to sit
    // 40 further left. This call applies the changed setting without a new build.
    EXPECT_FLOAT_EQ(root->getPositionX(), x - 40);
    EXPECT_FALSE(UserConfig::getConf("RECAUTOCONFIG").is_boolean()); // level 30: untouched
}

TEST_F(LeftCentre, BelowLevelTwoAutomaticRecyclingStartsOnOnlyWhenNeverSet) {
    role->getNetGhost()->setNetValue(Const::net_level, int64_t(1));
    build();
    EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), json(true)) << "never written: switched on";
    // Dropping the values in memory and loading them again shows that the switch reached the store
    // and was not just set in the cache.
    UserConfig::reset();
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), json(true)) << "and saved";

    // An explicit false differs from a value that was never written. Treating both as unset would
    // switch recycling back on at every build for a low-level character.
    UserConfig::setConf("RECAUTOCONFIG", false);
    UserConfig::save();
    build();
    EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), json(false)) << "turned off by the player: kept off";
    UserConfig::reset();
    UserConfig::loadConfig();
    build();
    EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), json(false)) << "also after the settings are read again";
}

TEST_F(LeftCentre, WithoutAMainAvatarTheRecyclingSwitchWaitsForTheLevel) {
    const struct {
        int64_t level;
        // A null in the stored column means the switch must still be unwritten: level 30 leaves it
        // alone, level 1 turns it on.
        json stored;
    } cases[] = {{30, nullptr}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Both resets are needed in every round: one clears the switch, the other makes the part
        // forget that it has already acted on a level.
        UserConfig::reset();
        UILeftCenter::reset();
        // The second pointer keeps the character alive while role is empty, so the part is built
        // with no avatar and the same character can come back afterwards.
        auto kept = role;
        role.reset();
        build();
        EXPECT_TRUE(UserConfig::getConf("RECAUTOCONFIG").is_null()) << "no level read yet";
        role = kept;
        role->getNetGhost()->setNetValue(Const::net_level, c.level);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_LEVEL_CHANGE, {{"level", c.level}}));
        EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), c.stored);
        // Only the first level news decides; later ones leave the switch.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_LEVEL_CHANGE, {{"level", 1}}));
        // In the level 30 round this is the telling check: a later report of level 1 must not turn
        // the switch on.
        EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), c.stored);
    }
}

// ---------------------------------------------------------------- chat strip

struct ChatStrip : HudLeftFixture {
    ChatStrip() {
        // The layer exists before the strip and is in the running scene, so bubble animations
        // advance with the virtual clock.
        layer = LayerVoice::init();
        scene->addChild(layer, 100);
        UILeftBottom::init_ui(root);
    }
    // A chat message as the server sends it.
    void chat(uint16_t id, const std::string& name, const std::string& text) {
        // The writes form one message read back in sequence, so a field added, dropped or moved
        // here would shift everything behind it.
        core::ByteArray b;
        b.writeUShort(id);
        b.writeInt(9).writeString(name).writeInt(10).writeInt(0).writeInt(0).writeInt(0).writeString("g");
        b.writeString(text);
        NetClient.ParseMsg(b);
    }
    static std::string voiceText(const std::string& url, int flag, int ms) {
        // Address and local path are base64, whose alphabet has no vertical bar, so the bars can
        // separate the fields whatever the address contains.
        return "<voice>|" + core::codec::base64Encode(url) + "|" + std::to_string(flag) + "|" +
               core::codec::base64Encode("/sd/a.amr") + "|" + std::to_string(ms);
    }
    // Looked up through root on every call, since some tests replace the part and an older pointer
    // would show the old list.
    host::ListViewPtr list() { return w<host::ListView>(root, "list_chat"); }
    // What a built line shows: its text pieces, in order.
    static std::string shown(const host::WidgetPtr& line) {
        auto label = std::dynamic_pointer_cast<UIRichLabel>(line);
        std::string out;
        if (!label)
            return out;
        // Pictures are skipped, so an emoticon leaves no trace in the returned string; tests count
        // those through the picture loads.
        for (const auto& row : label->getRichText()->getLines())
            for (const auto& piece : row)
                if (auto t = std::dynamic_pointer_cast<host::Text>(piece))
                    out += t->getString();
        return out;
    }
    std::vector<std::string> plays() {
        std::vector<std::string> out;
        for (const auto& c : voice().calls)
            if (c.op == "play")
                out.push_back(c.a + "#" + c.b);
        return out;
    }

    host::WidgetPtr root = part("LBPart");
    host::LayerPtr layer;
};

TEST_F(ChatStrip, OtherPlayersTextIsEscapedBeforeSpansAndEmoticonsOutsideTags) {
    netChat c;
    c.m_strName = "<b>x";
    // The message holds a typed picture tag, an emoticon code and a font tag. Escaping has to come
    // first: done after the code is replaced, it would also turn the new picture tag into text.
    c.m_strMsg = "<pic src='img_bq01'/> /01 <font color='#ff0000'>帮会</font>";
    c.m_strType = std::string(Const::str_chat_world);
    const std::string markup = UILeftBottom::chatMarkup(json(c));
    // The player's tag stays text; only the code became a picture.
    EXPECT_NE(markup.find("＜pic src='img_bq01'/＞ <pic src='img_bq01'/>"), std::string::npos) << markup;
    // First and last position being equal means the real tag occurs exactly once, from the code
    // /01.
    EXPECT_EQ(markup.find("<pic src='img_bq01'/>"), markup.rfind("<pic src='img_bq01'/>")) << markup;
    EXPECT_NE(markup.find("＜b＞x:"), std::string::npos);
    EXPECT_EQ(markup.find("<font color='#ff0000'"), std::string::npos);
    EXPECT_NE(markup.find("公会"), std::string::npos);
    EXPECT_EQ(markup.find("帮会"), std::string::npos);
    // The built line shows no picture for the player's tag: only the code became one.
    auto line = std::dynamic_pointer_cast<UIRichLabel>(UILeftBottom::newChatMsg(json(c)));
    ASSERT_TRUE(line);
    // The built widget carries a fixed name.
    EXPECT_EQ(line->getName(), "bottomsMsg");

    // System lines are the server's: their tags stay, spans keep the line's background.
    netChat sys;
    sys.m_strMsg = "<font color='#00ff00'>开服</font> /02";
    sys.m_strType = std::string(Const::str_chat_system);
    const std::string s = UILeftBottom::chatMarkup(json(sys));
    // A background colour is added inside the server's own font tag, so the span does not break
    // the background of the line around it.
    EXPECT_NE(s.find("<font bgcolor='#000000' color='#00ff00'>开服</font> <pic src='img_bq02'/>"), std::string::npos)
        << s;
    // Private lines, received and sent; each records the partner.
    netChat in;
    in.m_strName = "pal";
    in.m_strMsg = "hi";
    in.m_strType = std::string(Const::str_chat_private);
    EXPECT_NE(UILeftBottom::chatMarkup(json(in)).find(">pal</font><font color='#ff8cff' bgcolor='#000000'>对我说:"),
              std::string::npos);
    // The sender's own name in m_MyName turns the same record from received into sent, and the
    // wording changes from "对我说" to "我对".
    in.m_MyName = "me";
    EXPECT_NE(UILeftBottom::chatMarkup(json(in)).find(">我对</font><font color='#ff8cff' bgcolor='#000000'>pal<"),
              std::string::npos);
    UILeftBottom::newChatMsg(json(in));
    // The world line built earlier in this test left no name here: private partners alone are
    // remembered.
    EXPECT_EQ(UILeftBottom::privatePlayerName, std::vector<std::string>{"pal"});
}

TEST_F(ChatStrip, TheFilterDropsOtherChannelsAndAChannelChangeReplaysItsLastFour) {
    for (int i = 1; i <= 10; ++i)
        chat(NetProtocol::cNotifyGuildChat, "g" + std::to_string(i), "guild line");
    chat(NetProtocol::cNotifyWorldChat, "w", "world line");
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::GUILD);
    // The replay after a channel change fills the list at once, with no frame in between: the last
    // four of ten guild lines.
    ASSERT_EQ(list()->getItems().size(), 4u);
    EXPECT_TRUE(w(root, "btn_voice4")->isVisible());
    EXPECT_FALSE(w(root, "btn_voice1")->isVisible());
    // The history counts from 0 and the ten guild lines came first, so index 9 is g10; the world
    // line sits behind it.
    const std::string last = UILeftBottom::chatMarkup(json(NetClient.mChatHistroy[9]));
    EXPECT_NE(last.find("g10:"), std::string::npos);
    // A world line neither shows nor plays while the guild filter is on.
    UserConfig::setConf("VoiceChannelWorld", true);
    // Automatic play is switched on for the world channel, so the filter is the one thing that can
    // keep this clip silent.
    chat(NetProtocol::cNotifyWorldChat, "w", voiceText("http://v/w", 1, 2000));
    EXPECT_EQ(list()->getItems().size(), 4u);
    EXPECT_TRUE(plays().empty());
    // Another index keeps the lines and shows every later record.
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::ALL);
    EXPECT_EQ(list()->getItems().size(), 4u);
    chat(NetProtocol::cNotifyWorldChat, "w", "again");
    frames(1);
    EXPECT_EQ(list()->getItems().size(), 5u);
    // A channel with two records replays two.
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::WORLD);
    // The history holds three world records by now: the plain line, the voice line the filter kept
    // out of the list, and "again". That is below the limit of four, so all of them return.
    EXPECT_EQ(list()->getItems().size(), 3u);
}

TEST_F(ChatStrip, TheListKeepsAboutAFrameOfLines) {
    for (int i = 0; i < 60; ++i) {
        chat(NetProtocol::cNotifyWorldChat, "w", "line " + std::to_string(i));
        frames(1);
    }
    // Old lines are removed as new ones come in, so 60 lines drawn one per frame leave between 3
    // and 11. The bounds are loose because the number depends on the line heights.
    EXPECT_LT(list()->getItems().size(), 12u);
    EXPECT_GE(list()->getItems().size(), 3u);
}

TEST_F(ChatStrip, ManyLinesInOneFrameAreDrawnOnceWithTheNewestLast) {
    // Each line's emoticon becomes one picture when its line is built: the picture loads count
    // the lines built.
    auto built = [&](const char* picture) { return pictureLoads[std::string("img_") + picture]; };
    const size_t before = list()->getItems().size();
    for (int i = 0; i < 39; ++i)
        chat(NetProtocol::cNotifyWorldChat, "w", "line /05 " + std::to_string(i));
    chat(NetProtocol::cNotifyWorldChat, "w", "last /02");
    EXPECT_EQ(list()->getItems().size(), before); // nothing drawn before the frame
    EXPECT_EQ(built("bq05"), 0);
    frames(1);
    // Only the newest lines of the flood were built, and the newest is the last line.
    EXPECT_EQ(built("bq02"), 1);
    EXPECT_GT(built("bq05"), 0);
    // The last message takes one of the kMaxPendingLines places, so fewer than that many of the 39
    // others can have been built.
    EXPECT_LT(built("bq05"), int(UILeftBottom::kMaxPendingLines));
    const auto items = list()->getItems();
    ASSERT_FALSE(items.empty());
    EXPECT_NE(shown(items.back()).find("last"), std::string::npos) << shown(items.back());
    EXPECT_LE(items.size(), UILeftBottom::kMaxPendingLines);
    // Frames without new lines draw nothing again.
    const int fives = built("bq05");
    frames(3);
    // Comparing the widgets themselves, not their number, shows that idle frames do not rebuild
    // the lines.
    EXPECT_EQ(list()->getItems(), items);
    EXPECT_EQ(built("bq05"), fives);
    // Lines one a frame are drawn one a frame.
    for (int i = 0; i < 3; ++i) {
        chat(NetProtocol::cNotifyWorldChat, "w", "more /05");
        frames(1);
        // Exactly one more picture per message: a redraw of the older lines would load their
        // pictures again and push the count up faster.
        EXPECT_EQ(built("bq05"), fives + i + 1) << i;
    }
    // A channel change replays from the history, without the lines not drawn yet.
    chat(NetProtocol::cNotifyGuildChat, "g", "pending /07");
    // A guild line is still waiting for its frame here. The change must discard it, or the next
    // frame would add it to the world list.
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::WORLD);
    frames(1);
    EXPECT_EQ(built("bq07"), 0);
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(list()->getItems().empty());
    for (const auto& item : list()->getItems())
        EXPECT_EQ(shown(item).find("pending"), std::string::npos) << shown(item);
}

TEST_F(ChatStrip, LinesLoseControlCharactersAndANamelessPlayerLineStaysText) {
    struct Case {
        const char* what;
        std::string name, msg, type;
        std::string shows;
    };
    const Case cases[] = {
        {"a player's line", "pa\x01l", "hi\nthere\x7f", std::string(Const::str_chat_world), "pal:hithere"},
        {"a name of controls only", "\x1b\x07", "<b>x</b>", std::string(Const::str_chat_world), "＜b＞x＜/b＞"},
        {"a server line", "", "<font color='#00ff00'>开\x0b服</font>", std::string(Const::str_chat_system), "开服"},
    };
    for (const Case& c : cases) {
        netChat r;
        r.m_strName = c.name;
        r.m_strMsg = c.msg;
        r.m_strType = c.type;
        const std::string markup = UILeftBottom::chatMarkup(json(r));
        // The cast matters where char is signed: the bytes of Chinese text would be negative there
        // and count as below 0x20.
        EXPECT_EQ(std::find_if(markup.begin(), markup.end(),
                               [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }),
                  markup.end())
            << c.what;
        auto line = UILeftBottom::newChatMsg(json(r));
        const std::string text = shown(line);
        EXPECT_NE(text.find(c.shows), std::string::npos) << c.what << ": " << text;
    }
}

TEST_F(ChatStrip, ElevenNamesDropTheLastAndAKnownNameKeepsItsPlace) {
    for (int i = 1; i <= 11; ++i)
        UILeftBottom::setPrivatePlayerName("n" + std::to_string(i));
    // Newest first with a limit of ten: after n1 to n11 the front is n11, the back is n2, and n1
    // has dropped out.
    ASSERT_EQ(UILeftBottom::privatePlayerName.size(), 10u);
    EXPECT_EQ(UILeftBottom::privatePlayerName.front(), "n11");
    EXPECT_EQ(UILeftBottom::privatePlayerName.back(), "n2");
    UILeftBottom::setPrivatePlayerName("n5");
    // Adding n5 again neither moves it to the front nor stores it twice.
    EXPECT_EQ(UILeftBottom::privatePlayerName.front(), "n11");
    // The list outlives the part.
    root->removeFromParent();
    root = part("LBPart");
    UILeftBottom::init_ui(root);
    // Setting the part up again must leave the names alone; reset(), which the fixture calls
    // around every test, is what starts a test without them.
    EXPECT_EQ(UILeftBottom::privatePlayerName.size(), 10u);
}

TEST_F(ChatStrip, AutomaticClipsPlayOneAtATimeUntilEachEnds) {
    UserConfig::setConf("VoiceChannelWorld", true);
    chat(NetProtocol::cNotifyWorldChat, "a", voiceText("http://v/1", 1, 2000));
    chat(NetProtocol::cNotifyWorldChat, "b", voiceText("http://v/2", 2, 2000));
    chat(NetProtocol::cNotifyWorldChat, "c", voiceText("http://v/3", 3, 2000));
    // The first clip starts on arrival and sets the playing flag; the other two find it set and
    // wait in the queue.
    EXPECT_EQ(plays(), std::vector<std::string>{"http://v/1#1"});
    EXPECT_TRUE(game::isPlayVoice);
    EXPECT_EQ(UILeftBottom::voicePlayList().size(), 2u);
    // The end report both raises the finish event and starts the next clip, so the chain runs
    // without any new message.
    host::VoiceService::getInstance().notifyPlayFinished("1");
    EXPECT_EQ(plays(), (std::vector<std::string>{"http://v/1#1", "http://v/2#2"}));
    auto finish = named(Notify::EVENT_VOICE_PLAY_FINISH);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].get<std::string>("flag"), "1");
    host::VoiceService::getInstance().notifyPlayFinished("2");
    host::VoiceService::getInstance().notifyPlayFinished("3");
    EXPECT_EQ(plays().size(), 3u);
    // The flag drops once the queue is empty; otherwise the next received clip would wait for a
    // report that does not come.
    EXPECT_FALSE(game::isPlayVoice);
    // A channel whose auto-play is off: shown with the icon, not queued.
    chat(NetProtocol::cNotifyGuildChat, "g", voiceText("http://v/4", 4, 2000));
    EXPECT_EQ(plays().size(), 3u);
    EXPECT_NE(
        UILeftBottom::chatMarkup(json(NetClient.mChatHistroy.back())).find("<pic src='img_chat_voice' rotation=180/>"),
        std::string::npos);
}

TEST_F(ChatStrip, TheQueueIsCappedAtThirtyAndRealTimeVoicePlaysNothing) {
    UserConfig::setConf("VoiceChannelWorld", true);
    game::isPlayVoice = true; // a bubble plays: received voice waits
    for (int i = 1; i <= 35; ++i)
        chat(NetProtocol::cNotifyWorldChat, "a", voiceText("http://v/" + std::to_string(i), i, 1000));
    ASSERT_EQ(UILeftBottom::voicePlayList().size(), UILeftBottom::kMaxVoiceQueue);
    // With 35 clips and room for 30, the five oldest are dropped, so flag 6 is at the front.
    EXPECT_EQ(LayerVoice::flagText(UILeftBottom::voicePlayList().front()["flag"]), "6");
    EXPECT_TRUE(plays().empty());

    // Set before the part is built again, since the set-up is where the strip gets to see it.
    UserConfig::setConf("VoiceInTime", true);
    game::isPlayVoice = false;
    root->removeFromParent();
    root = part("LBPart");
    UILeftBottom::init_ui(root);
    chat(NetProtocol::cNotifyWorldChat, "a", voiceText("http://v/x", 1, 1000));
    // The 30 waiting clips are gone after the new set-up, so the one entry is the clip just
    // received. It stays queued although nothing is playing.
    EXPECT_EQ(UILeftBottom::voicePlayList().size(), 1u);
    EXPECT_TRUE(plays().empty());
}

TEST_F(ChatStrip, TheBoxTakesItsTouchesAndTapsOpenTheChatScreen) {
    auto bg = w(root, "chat_bg");
    const host::Vec2 inside = bg->convertToWorldSpace({20, 20});
    EXPECT_TRUE(UILeftBottom::hitTestCall(inside));
    // Five units left of the box's edge, at the same height as the inner point.
    EXPECT_FALSE(UILeftBottom::hitTestCall(bg->convertToWorldSpace({-5, 20})));
    tap(bg);
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("str"), "panel_chatnew");
    EXPECT_EQ(lastScript(), std::make_pair(std::string("count.onClientData"), json{{"cmd", "点击聊天"}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHAT_VISIBLE, {{"visible", false}}));
    EXPECT_FALSE(bg->isVisible());
    // The same point is inside the box's area as before, but a hidden box must let the touch
    // through.
    EXPECT_FALSE(UILeftBottom::hitTestCall(inside));
    UILeftBottom::reset();
    EXPECT_FALSE(UILeftBottom::hitTestCall(inside)); // no part: nothing is the box
}

TEST_F(ChatStrip, TeamAndGuildVoiceButtonsAskToJoinFirst) {
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::GROUP);
    tap(w(root, "btn_voice3"));
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::GUILD);
    tap(w(root, "btn_voice4"));
    // The character is in neither a team nor a guild, so each press ends in its own alert, in the
    // order of the taps.
    EXPECT_EQ(alerts(), (std::vector<std::string>{"请先加入队伍！", "请先加入行会！"}));
    // In a team the press goes to the layer's handler, which records nothing.
    NetClient.mGroupMembers.push_back(GroupMember{});
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::GROUP);
    tap(w(root, "btn_voice3"));
    // One default member is enough to count as a team; the number of alerts stays at two.
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_TRUE(plays().empty()); // the buttons record and send nothing
}

// ---------------------------------------------------------------- voice layer

struct VoiceLayer : HudLeftFixture {
    VoiceLayer() {
        // Set before the layer is created, because creating it logs in with the character's name
        // and this seed name.
        role->getNetGhost()->setNetValue(Const::net_seedname, std::string("s1"));
        layer = LayerVoice::init();
        scene->addChild(layer, 100);
    }
    // A chat voice bubble with its icon.
    host::WidgetPtr bubble(const std::string& url, double ms, const std::string& flag = "7") {
        // The bubble goes into the scene because its animation runs on the scene's clock, and the
        // icon gets the name by which the layer finds it.
        auto b = host::Widget::create();
        auto icon = host::ImageView::create(LayerVoice::kIconRest, host::TextureResType::Plist);
        icon->setName(LayerVoice::kIconName);
        b->addChild(icon);
        scene->addChild(b);
        LayerVoice::setBubble(b, {url, "/sd/a.amr", flag, ms});
        return b;
    }
    std::string frame(const host::WidgetPtr& b) {
        return w<host::ImageView>(b, LayerVoice::kIconName)->getTextureName();
    }
    host::LayerPtr layer;
};

TEST_F(VoiceLayer, LogsInOnceWithTheNameAndSeedNameWhenTheServiceIsThere) {
    ASSERT_EQ(voice().calls.size(), 1u);
    // This call comes from the fixture's constructor. The log is then cleared so that a second
    // init without a service can be seen to add nothing.
    EXPECT_EQ(voice().calls[0].op, "login");
    EXPECT_EQ(voice().calls[0].a, "me");
    EXPECT_EQ(voice().calls[0].b, "s1");
    voice().calls.clear();
    voice().isPresent = false;
    LayerVoice::init();
    EXPECT_TRUE(voice().calls.empty());
    // A clip that cannot start returns false and must leave the playing flag alone, or received
    // clips would queue up behind nothing.
    EXPECT_FALSE(LayerVoice::playClip("http://v/1", "1"));
    EXPECT_FALSE(game::isPlayVoice);
}

TEST_F(VoiceLayer, ABubbleAnimatesThreeStepsASecondRoundedUpAndAtMostAMinute) {
    struct Case {
        double ms;
        int steps;
    };
    // Seconds are rounded up and multiplied by three: 2500 ms counts as 3 s and gives 9 steps, 1
    // ms gives 3. An hour is cut to 60 s, hence 180. Zero and negative lengths give none.
    for (const Case c : {Case{2500, 9}, Case{1000, 3}, Case{1, 3}, Case{0, 0}, Case{-5, 0}, Case{3.6e6, 180}})
        EXPECT_EQ(LayerVoice::animationSteps(c.ms), c.steps) << c.ms;
    // NaN needs its own check, as every ordered comparison with it is false and converting it to
    // an integer is undefined.
    EXPECT_EQ(LayerVoice::animationSteps(std::nan("")), 0);

    auto b = bubble("http://v/1", 2500);
    LayerVoice::playVoice(b);
    EXPECT_TRUE(game::isPlayVoice);
    ASSERT_EQ(voice().calls.back().op, "play");
    EXPECT_EQ(voice().calls.back().a, "http://v/1");
    EXPECT_EQ(voice().calls.back().b, "7");
    // The extra 0.02 s puts the clock just past a step, so rounding of the thirds cannot decide
    // which picture is seen.
    seconds(1.0 / 3 + 0.02);
    EXPECT_EQ(frame(b), "img_chat_voice1");
    seconds(1.0 / 3);
    EXPECT_EQ(frame(b), "img_chat_voice2");
    // About 2.89 s have passed by now, beyond the clip's 2.5 s but before the ninth step at 3 s,
    // so the bubble still counts as playing. The next 0.2 s cross that mark.
    seconds(2.2);
    EXPECT_TRUE(game::isPlayVoice);
    seconds(0.2);
    EXPECT_FALSE(game::isPlayVoice);
    EXPECT_EQ(frame(b), LayerVoice::kIconRest);

    // A clip of 0 ms ends at once; a claimed hour animates a minute.
    LayerVoice::playVoice(bubble("http://v/2", 0));
    EXPECT_FALSE(game::isPlayVoice);
    LayerVoice::playVoice(bubble("http://v/3", 3.6e6));
    seconds(59.9);
    EXPECT_TRUE(game::isPlayVoice);
    seconds(0.2);
    EXPECT_FALSE(game::isPlayVoice);
}

TEST_F(VoiceLayer, ASecondBubbleResetsTheFirstAndABubbleWithoutAddressPlaysNothing) {
    auto first = bubble("http://v/1", 5000);
    auto second = bubble("http://v/2", 5000);
    LayerVoice::playVoice(first);
    seconds(0.4);
    EXPECT_EQ(frame(first), "img_chat_voice1");
    LayerVoice::playVoice(second);
    // Back at rest at once, without waiting for a frame. The check five seconds later shows that
    // the first bubble's steps were stopped and do not change the icon again.
    EXPECT_EQ(frame(first), LayerVoice::kIconRest);
    seconds(5);
    EXPECT_EQ(frame(first), LayerVoice::kIconRest);
    EXPECT_EQ(voice().calls.back().a, "http://v/2");

    const size_t calls = voice().calls.size();
    // Cleared by hand so that the check at the end speaks about the next two bubbles alone.
    game::isPlayVoice = false;
    LayerVoice::playVoice(bubble("", 3000));       // a local path only
    LayerVoice::playVoice(host::Widget::create()); // no bubble fields
    EXPECT_EQ(voice().calls.size(), calls);
    EXPECT_FALSE(game::isPlayVoice);
}

TEST_F(VoiceLayer, TheEndReportResetsTheBubbleEvenWhenItsRowIsGone) {
    auto b = bubble("http://v/1", 9000);
    LayerVoice::playVoice(b);
    seconds(0.4);
    // Comes 0.4 s into a 9 s clip: the service's report, not the animation's length, ends the
    // playing state.
    host::VoiceService::getInstance().notifyPlayFinished("7");
    EXPECT_FALSE(game::isPlayVoice);
    EXPECT_EQ(frame(b), LayerVoice::kIconRest);
    LayerVoice::playVoice(b);
    b->removeFromParent();
    // The test gives up its own pointer after taking the row out of the scene, as a cleared chat
    // list would. The layer has to take the report without relying on the bubble being there.
    b.reset();
    host::VoiceService::getInstance().notifyPlayFinished("7");
    EXPECT_FALSE(game::isPlayVoice);
    // One finish event for each of the two reports, whether or not the bubble was still there.
    EXPECT_EQ(named(Notify::EVENT_VOICE_PLAY_FINISH).size(), 2u);
}

TEST_F(VoiceLayer, RecordAndUploadReportsChangeNothing) {
    // Both counts are taken after the set-up, so the login and anything sent while the fixture was
    // built do not disturb the comparison.
    const size_t before = events.size();
    const size_t sent = sentCount();
    host::VoiceService::getInstance().notifyRecordStopped("/sd/a.amr", 1200, "VoiceChannelWorld|3");
    host::VoiceService::getInstance().notifyUploaded("http://v/up", "VoiceChannelWorld|3");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_VOICE_CALLBACK, {{"func", "voiceUploadSucc"}, {"send", true}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_VOICE_HANDLE, {{"vis", true}, {"channel", "VoiceChannelWorld"}}));
    EXPECT_EQ(events.size(), before + 2); // the two dispatched here, nothing more
    EXPECT_EQ(sentCount(), sent);
    EXPECT_EQ(voice().calls.size(), 1u); // the login only
}

} // namespace hud_left_test
