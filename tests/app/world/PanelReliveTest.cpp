// The death dialog: the data record of its opening, the 10-second countdown to the revival in
// town, the two revival buttons, and a dialog closed early that sends nothing of its own.
#include "app/panels/world/PanelRelive.h"

#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "host/Audio.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

namespace panel_relive_test {

using nlohmann::json;
using utiltest::tapThrough;

// Opens the dialog the way the server does and reads back its two visible effects: the actions
// sent to the panel's script path and the countdown's text.
class ReliveScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_relive";

    // The server's "open" push for the dialog.
    void openByServer(const json& extend) { push("open", json{{"name", kKey}, {"extend", extend}}); }
    // The list grows over the whole test and keeps the order of sending, so the "reqData" sent by
    // an opening stays at its head until something clears the requests.
    std::vector<std::string> actions() { return actionsTo(PanelRelive::kPath); }
    std::string timeShown() { return text(holder(kKey), "time"); }
};

TEST_F(ReliveScreen, TheCountdownRunsFromTenToOneThenAsksForTheTownAndCloses) {
    openByServer(json::object());
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(actions(), std::vector<std::string>{"reqData"});
    EXPECT_EQ(timeShown(), "10秒");
    // Half a second moves the samples to the middle of a tick, where a frame more or less cannot
    // change the text. With k = 3 the dialog is 3.5 seconds old and shows 10 - 3 = 7.
    seconds(0.5);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k); // k and a half seconds after the opening
        EXPECT_EQ(timeShown(), std::to_string(10 - k) + "秒");
        EXPECT_TRUE(isOpen(kKey));
        // The last pass does not wait, so the loop ends at 9.5 seconds. The 0.4 and 0.2 below then
        // land on 9.9 and 10.1, one on either side of the end.
        if (k < 9)
            seconds(1);
    }
    seconds(0.4);
    EXPECT_TRUE(isOpen(kKey)) << "9.9 seconds";
    EXPECT_EQ(actions(), std::vector<std::string>{"reqData"});
    seconds(0.2);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "huicheng"}));
    // Had the countdown outlived its dialog, a second "huicheng" would turn up in these seconds.
    seconds(3);
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "huicheng"}));
}

TEST_F(ReliveScreen, ClicksSendEveryTimeAndNeitherCloseNorStopTheCountdown) {
    openByServer(json::object());
    tapThrough(widget(kKey, "Button1"));
    // The repeated tap must give a second "huicheng": the button neither locks itself nor merges
    // requests.
    tapThrough(widget(kKey, "Button1"));
    seconds(4);
    tapThrough(widget(kKey, "Button2"));
    EXPECT_TRUE(isOpen(kKey));
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "huicheng", "huicheng", "yuandi"}));
    EXPECT_EQ(timeShown(), "6秒");
    // With the 4 seconds above this makes 10.1. The last "huicheng" in the list is the countdown's
    // own, sent although the player had already pressed both buttons.
    seconds(6.1);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "huicheng", "huicheng", "yuandi", "huicheng"}));
}

// With the click binding's sound wired as the client wires it.
class ReliveSoundScreen : public ReliveScreen {
protected:
    screentest::PlayedSounds audio;
    std::vector<std::string> sounds() { return audio.files(); }
};

TEST_F(ReliveSoundScreen, EachButtonPlaysTheClickSoundWithItsRequest) {
    openByServer(json::object());
    for (const char* name : {"Button1", "Button2"}) {
        SCOPED_TRACE(name);
        // Drops what the previous button played, so that the list holds one sound per pass.
        host::AudioEngine::getInstance().reset();
        tapThrough(widget(kKey, name));
        EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click.mp3"});
    }
    // The requests are not cleared between the passes, so both buttons' actions stand here in the
    // order of the taps.
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "huicheng", "yuandi"}));
}

TEST_F(ReliveScreen, TheRecordFillsGoldAndNameAndAnAbsentFieldLeavesTheLayoutsTexts) {
    const std::string layoutGold = "0", layoutName = "【】";
    // A number or a text is written as text, and the name goes inside the brackets: 3 gives "【3】".
    // False and null count as absent and leave the layout's text, while a list as gold empties the
    // label.
    const struct {
        json extend;
        std::string gold, name;
    } cases[] = {
        {{{"gold", 5000}, {"name", "恶狼"}}, "5000", "【恶狼】"},
        {{{"gold", "10万"}, {"name", ""}}, "10万", "【】"},
        {{{"gold", json::array()}, {"name", 3}}, "", "【3】"},
        {{{"gold", false}, {"name", nullptr}}, layoutGold, layoutName},
        {nullptr, layoutGold, layoutName},
        {"not a record", layoutGold, layoutName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extend.dump());
        openByServer(c.extend);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(text(holder(kKey), "gold"), c.gold);
        EXPECT_EQ(text(holder(kKey), "name"), c.name);
        // Needed before the next case: an "open" push for a dialog that is already open closes it
        // instead of filling it again.
        close(kKey);
    }
    // Opened without a record, as the game scene's push opens it.
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(text(holder(kKey), "gold"), layoutGold);
    EXPECT_EQ(text(holder(kKey), "name"), layoutName);
    EXPECT_EQ(timeShown(), "10秒");
}

TEST_F(ReliveScreen, ASecondOpeningClosesTheDialogAndItsCountdownWithoutATownRequest) {
    openByServer(json::object());
    seconds(3);
    openByServer(json::object());
    EXPECT_FALSE(isOpen(kKey));
    // Together with the 3 seconds before, this passes the end of a countdown begun by either push,
    // so a timer left running would have sent "huicheng".
    seconds(12);
    EXPECT_EQ(actions(), std::vector<std::string>{"reqData"});
    openByServer(json::object());
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(timeShown(), "10秒") << "a new countdown";
}

TEST_F(ReliveScreen, WhileTheCharacterIsDeadItOpensAndWorksWhereOtherScreensDoNot) {
    auto ghost = std::make_shared<core::NetGhost>(7, 0);
    // The role is replaced by one whose net_dead value is 1, which is the state the panels are
    // opened in below.
    ghost->setNetValue(Const::net_dead, int64_t(1));
    role = std::make_shared<core::PixesGhost>(ghost);
    // The counter-check: this panel is refused, which shows that the dead state really holds back
    // openings before the death dialog is tried.
    open("panel_playertalk");
    EXPECT_FALSE(isOpen("panel_playertalk"));
    openByServer(json{{"gold", 20}});
    ASSERT_TRUE(isOpen(kKey));
    tapThrough(widget(kKey, "Button2"));
    EXPECT_EQ(actions(), (std::vector<std::string>{"reqData", "yuandi"}));
}

} // namespace panel_relive_test
