// The game scene's own pushes: panel opening, the two sounds, the boss drop slots, the offline
// countdown under its own tag, and the castle-siege bit; undecodable texts change nothing.
#include "ItemTipsFixture.h"

#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Action.h"
#include "host/Audio.h"

namespace ui_scene_game_panel_test {

using namespace itemtest;

// The record, hooks, effect switch and war state are globals shared with other tests, so the
// constructor sets them to a known start and the destructor puts them back. The record is cleared
// before the fixture's scene and a newly loaded player layout go in.
struct ScenePush : ItemTipsFixture {
    ScenePush() {
        savedHooks = game::hooks;
        // Stands in for the real connect: nothing is opened, and the type of each request is kept
        // for the countdown test to check.
        game::hooks.netConnect = [this](const std::string&, int, int type) { reconnects.push_back(type); };
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1;
        auto& st = UISceneGame.record();
        st = {};
        st.scene = scene;
        st.uiPlayer = UILayoutLoader::load("uilayout/UIPlayer.uif");
        NetClient.mWarState = 0;
    }
    ~ScenePush() override {
        UISceneGame.record() = {};
        game::hooks = savedHooks;
        G_SwitchEffect = 0;
        NetClient.mWarState = 0;
    }
    // Calls the handler directly with the raw text, so a test can hand it JSON that does not
    // parse.
    static void push(const std::string& type, const std::string& data) {
        UISceneGame.handlePanelData(NotifyEvent(Notify::EVENT_PUSH_PANEL_DATA, {{"type", type}, {"data", data}}));
    }
    static std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == "play")
                out.push_back(c.file);
        return out;
    }
    static host::WidgetPtr drop(int i) {
        return in<host::Widget>(UISceneGame.record().uiPlayer, "drop" + std::to_string(i));
    }
    game::Hooks savedHooks;
    std::vector<int> reconnects;
};

// One of the three PanelOne pushes carries a panelName, so one open event is expected. Transfer
// and Medicine play their sounds without reading a valid body, and LoadAward adds none.
TEST_F(ScenePush, PanelOneOpensItsKeyAndTheSoundsPlayEvenWithoutABody) {
    push("PanelOne", R"({"panelName":"panel_bag"})");
    push("PanelOne", R"({"other":1})");
    push("PanelOne", "{not json");
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("str"), "panel_bag");
    push("Transfer", "");
    push("Medicine", "{broken");
    push("LoadAward", R"({"cmd":"start"})");
    EXPECT_EQ(played(), (std::vector<std::string>{"sound/convey.mp3", "sound/medicine.mp3"}));
}

TEST_F(ScenePush, BossDropsFillTheirSlotsAndHideTheOthers) {
    equip(kWeapon);
    // A whole positive number counts as a number or as digits in a string. Zero, a negative,
    // exponent text and a fraction each hide their slot.
    push("showBossDropItems", R"({"drop1":70001,"drop2":"70001","drop3":0,"drop4":-5,"drop5":"7e4","drop6":70001.5})");
    for (int i : {1, 2}) {
        ASSERT_TRUE(drop(i)->isVisible()) << i;
        auto s = UIItem::slotState(drop(i)->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(s) << i;
        EXPECT_EQ(s->typeId, kWeapon);
    }
    for (int i : {3, 4, 5, 6})
        EXPECT_FALSE(drop(i)->isVisible()) << i;
    push("showBossDropItems", R"({"drop1":70001})");
    EXPECT_TRUE(drop(1)->isVisible());
    EXPECT_FALSE(drop(2)->isVisible()) << "a missing field hides its slot";
    push("showBossDropItems", "[1,2");
    EXPECT_TRUE(drop(1)->isVisible()) << "an undecodable push changes nothing";
    UISceneGame.record().uiPlayer = nullptr;
    push("showBossDropItems", R"({"drop1":70001})"); // before the head frame: nothing
}

TEST_F(ScenePush, OfflinePlayLeavesSixtySecondsAfterTheLastStart) {
    bool pinged = false;
    // The ping would fire at 1000 s and the whole test runs about 170 s, so it must still be
    // pending at the end. That shows the countdown stops actions by its own tag.
    auto ping = host::Sequence::create({host::DelayTime::create(1000), host::CallFunc::create([&] { pinged = true; })});
    ping->setTag(UISceneGameObject::kPingTag);
    scene->runAction(ping);

    push("PanelOffline", R"({"cmd":"start"})");
    seconds(30);
    push("PanelOffline", R"({"cmd":"stop"})");
    // This is 70 s after the start, past the 60 s limit, so a countdown that survived the stop
    // would have reconnected by now.
    seconds(40);
    EXPECT_TRUE(reconnects.empty()) << "stopped at 30 s";

    push("PanelOffline", R"({"cmd":"start"})");
    seconds(40);
    push("PanelOffline", R"({"cmd":"start"})");
    push("PanelOffline", R"({"cmd":"pause"})");
    push("PanelOffline", "{bad");
    // 59.9 s after the last start but 99.9 s after the one before it: a new start replaces the
    // running countdown, while pause and broken text leave it alone.
    seconds(59.9);
    EXPECT_TRUE(reconnects.empty());
    seconds(0.2);
    EXPECT_EQ(reconnects, std::vector<int>{2});
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPingTag)) << "the keep-alive ping is left alone";
    EXPECT_FALSE(pinged);
}

TEST_F(ScenePush, TheSiegeBitFollowsPanelVorkasAndLeavesTheOtherBits) {
    struct Case {
        int64_t before;
        const char* data;
        int64_t after;
    };
    // Bit 1 is the siege bit. Clearing it turns 3 into 2, and an absent vorkasState counts as 0.
    // Another cmd or truncated JSON keeps the old value.
    const Case cases[] = {
        {0, R"({"cmd":"vorkasState","vorkasState":1})", 1},
        {1, R"({"cmd":"vorkasState","vorkasState":1})", 1},
        {2, R"({"cmd":"vorkasState","vorkasState":0})", 2},
        {3, R"({"cmd":"vorkasState","vorkasState":0})", 2},
        {3, R"({"cmd":"vorkasState"})", 2},
        {2, R"({"cmd":"other","vorkasState":1})", 2},
        {2, R"({"cmd":"vorkasState","vorkasState":1)", 2},
    };
    for (const Case& c : cases) {
        NetClient.mWarState = c.before;
        push("PanelVorkas", c.data);
        EXPECT_EQ(NetClient.mWarState, c.after) << c.data;
    }
}

} // namespace ui_scene_game_panel_test
