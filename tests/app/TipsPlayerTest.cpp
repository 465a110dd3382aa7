/*
 * Drives the tips that deal with other players: the player menu, guild members, summons, tracking,
 * revenge words and guild creation. A show event or a push builds the tip, touches press its
 * buttons, and the result is read from the last script request, the recorded alerts and the layer,
 * which is invisible once no tip is left. Whom the player knows, what he owns and what he is
 * called come from NetClient and game::chrName, so a test sets these before the step that reads
 * them. Times come from the wall clock or from frames, both moved by hand.
 */
#include "TipsFixture.h"

#include "app/init.h"
#include "app/tips/TipsFriendOperate.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "host/Clock.h"
#include "host/EditBox.h"

namespace tips_player_test {

using namespace tipstest;
using nlohmann::json;

// Gives the player the name "我", which the menu compares with the name it is opened for.
struct Player : TipsFixture {
    Player() { game::chrName = "我"; }
    // These three globals are not covered by the base fixture's clearing, so a cross-server state
    // or edition set by one test would otherwise reach the next.
    ~Player() override {
        PLATFORM_BANSHU = false;
        zuvekKuaFu.state = 0;
        game::chrName.clear();
    }
    // The menu's cells are drawn on the frame after the build.
    void menu(nlohmann::json fields) {
        show("friendOperate", std::move(fields));
        frames(1);
    }
    // The titles of the player menu's buttons, in list order.
    std::vector<std::string> titles() {
        // Row numbers start at 1 and run to the total length inclusive. Without a list the result
        // is empty, and a row that has no cell adds nothing, so a size check catches both.
        std::vector<std::string> out;
        auto list = widget<UITableView>("listBtn");
        if (!list)
            return out;
        for (int64_t i = 1; i <= list->getTotalLength(); ++i)
            if (auto cell = list->getModelByIndex(i))
                cell->walk([&](host::Node& n) {
                    if (auto* b = dynamic_cast<host::Button*>(&n)) {
                        out.push_back(b->getTitleText());
                        return false;
                    }
                    return true;
                });
        return out;
    }
    // Enters the friend under the name the menu looks up; the relation is kept as the entry's
    // title and selects the row of buttons. Level 30 is what the level label is checked against.
    void friendOf(const std::string& name, int relation) {
        FriendInfo f;
        f.name = name;
        f.title = relation;
        f.level = 30;
        NetClient.mFriends[name] = f;
    }
};

TEST_F(Player, TheMenuRowFollowsTheRelationAndTheEdition) {
    friendOf("友", 100);
    menu({{"data", "友"}});
    auto t = titles();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t.back(), "举报");
    EXPECT_EQ(label("labLevel"), "30");
    EXPECT_EQ(label("labGuild"), "暂无帮会");
    hide("friendOperate");
    // The edition is read when the menu is built, hence the hide and the new show around each
    // change. For relation 100 the list shrinks from 8 buttons to 6.
    PLATFORM_BANSHU = true;
    menu({{"data", "友"}});
    EXPECT_EQ(titles().size(), 6u);
    hide("friendOperate");
    PLATFORM_BANSHU = false;
    menu({{"data", "友"}, {"btnType", "call"}});
    EXPECT_EQ(titles().back(), "好友召唤");
    // A relation outside the table takes row 0.
    EXPECT_EQ(TipsFriendOperate::btnArrs("7", false), TipsFriendOperate::btnArrs("0", false));
}

TEST_F(Player, SummonsFromTheMenuClosesItFirstAndIsRefusedCrossServer) {
    friendOf("友", 100);
    menu({{"data", "友"}, {"btnType", "call"}});
    tap("btnCALL");
    auto tips = named(Notify::EVENT_SHOW_TIPS);
    // The first event is the test's own show of the menu, the second the one the menu's button
    // raised.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1].get<std::string>("str"), "sendCallFriend");
    EXPECT_EQ(tips[1].get<int>("vcoin"), 1000);
    // Only the summons tip is left: had the menu not closed first, it would come back once the
    // summons tip is hidden.
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsSendCallFriend"});
    hide("sendCallFriend");

    zuvekKuaFu.state = 1;
    menu({{"data", "友"}, {"btnType", "call"}});
    tap("btnSL");
    EXPECT_EQ(alerts(), std::vector<std::string>{"跨服状态中，功能不可用"});
    EXPECT_EQ(onLayer(), std::vector<std::string>{"tipsTipsFriendOperate"}) << "a refused button leaves the menu open";
    // Drops the first refusal, so the next comparison sees the second button's alert alone.
    events.clear();
    tap("btnCALL");
    EXPECT_EQ(alerts(), std::vector<std::string>{"跨服状态中，功能不可用"});
    // The summons button closes the menu before the cross-server check, so here the refusal leaves
    // no tip, unlike the button before it.
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(named(Notify::EVENT_SHOW_TIPS).size(), 0u);
}

TEST_F(Player, OwnNameClosesAtOnceAndAStrangerIsRememberedByName) {
    // The data may be a record or just a name. The player's own name closes the menu silently; an
    // unknown name given alone closes it with an alert, as there is nothing to fill it from.
    menu({{"data", {{"name", "我"}}}});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(alerts().empty());
    menu({{"data", "无人"}});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(alerts(), std::vector<std::string>{"玩家不在线,无法私聊"});

    menu({{"data", {{"name", "生人"}, {"lv", 12}, {"job", 100}, {"guild", "帮"}}}});
    // Has to come before the subscript below, which would itself insert an empty entry and hide
    // the failure.
    ASSERT_TRUE(NetClient.mFriends.count("生人"));
    const FriendInfo& f = NetClient.mFriends["生人"];
    EXPECT_EQ(f.title, 0);
    EXPECT_EQ(f.level, 12);
    EXPECT_EQ(f.online_state, 1);
    EXPECT_EQ(label("labGuild"), "帮");
    hide("friendOperate");
    // Only the name is passed this time, so the menu has to find the entry stored by the previous
    // show. Relation 0 gives 7 buttons against the 8 of relation 100.
    menu({{"data", "生人"}});
    EXPECT_EQ(titles().size(), 7u) << "found by name afterwards";
}

TEST_F(Player, GuildMemberButtonsSendTheirActionAndClose) {
    show("guildMember", {{"memberName", "员"}});
    EXPECT_EQ(label("lbl_player_name"), "员");
    tap("btn_kick_out");
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.PanelGuild.onPanelData",
                                                                 R"({"actionid":"kickOut","memberName":"员"})"}));
    EXPECT_FALSE(layer->isVisible());
    // The group is led by someone other than "我", so the invitation ends in an alert.
    NetClient.mCharacter.mGroupLeader = "别人";
    show("guildMember", {{"memberName", "员"}});
    tap("btn_invite_team");
    EXPECT_EQ(alerts(), std::vector<std::string>{"队长才能邀请组队"});
}

// ---------------------------------------------------------------- summons, revenge, tracking

TEST_F(Player, SummonsWaitsForTheIntervalAfterTheLastConfirmation) {
    host::Clock::setWallSeconds(10'000);
    // This push stores the current time, 10000, as the last confirmed summons; the interval of 120
    // seconds runs from here.
    push("callFriendIntime", "{}");
    host::Clock::setWallSeconds(10'050);
    show("sendCallFriend", {{"playerName", "友"}, {"vcoin", 1000}});
    EXPECT_EQ(label("lblvcoin"), "1000");
    size_t sent = sentCount();
    tap("btn_call");
    // 10050 - 10000 = 50 seconds have passed, so 120 - 50 = 70 remain. The refusal sends nothing
    // but still closes the tip.
    EXPECT_EQ(alerts(), std::vector<std::string>{"距离下次召唤好友还有70秒！"});
    EXPECT_EQ(sentCount(), sent);
    EXPECT_FALSE(layer->isVisible());
    // Exactly 120 seconds after the push: the end of the interval already counts as free.
    host::Clock::setWallSeconds(10'120);
    show("sendCallFriend", {{"playerName", "友"}});
    tap("btn_call");
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.PanelFriend.onPanelData",
                                                                 R"({"actionid":"callFriend","param":["友"]})"}));
    events.clear();
    // 10120 - 20000 is negative and is taken as 0 elapsed, so the wait is the full 120 seconds and
    // not 10000.
    NetClient.lastCallFriendTime = 20'000; // in the future: no time elapsed
    show("sendCallFriend", {{"playerName", "友"}});
    tap("btn_call");
    EXPECT_EQ(alerts(), std::vector<std::string>{"距离下次召唤好友还有120秒！"});
}

TEST_F(Player, AnUnansweredSummonsCountsDownThenAnswersByItself) {
    push("callFriend", R"({"friendName":"友"})");
    EXPECT_EQ(label("lblcountdown"), "取消倒计时30秒");
    // Slightly over a second, so that rounding in the frame times cannot leave the first tick
    // outstanding.
    seconds(1.01);
    EXPECT_EQ(label("lblcountdown"), "取消倒计时29秒");
    // The alert takes the front and the summons tip leaves the layer. The five seconds behind it
    // do not count, since coming back means a new build.
    show("alert", {{"lblConfirm", "挡住"}});
    seconds(5);
    hide("alert");
    EXPECT_EQ(label("lblcountdown"), "取消倒计时30秒") << "rebuilt, it starts over";
    size_t sent = sentCount();
    seconds(29.5);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(sentCount(), sent);
    // 29.5 + 1 = 30.5 seconds since the rebuild, past the end of the countdown. The "noOperate" in
    // the request tells this answer from a pressed button.
    seconds(1);
    EXPECT_EQ(lastScript(),
              (std::pair<std::string, std::string>{"gui.PanelFriend.onPanelData",
                                                   R"({"actionid":"gotoFriend","param":["友","noOperate"]})"}));
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Player, TrackingNeedsTheCurrencyAndShowsTheAnsweredPlace) {
    // One below the 200 that tracking needs: the button sends the recharge request instead and
    // closes the tip. With exactly 200 the tracking request goes out and the tip stays open for
    // the answer.
    NetClient.mCharacter.mVCoin = 199;
    show("enemytrack", {{"enemyName", "仇"}});
    tap("btn_track");
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"server.showChongzhi", "check"}));
    EXPECT_FALSE(layer->isVisible());
    NetClient.mCharacter.mVCoin = 200;
    show("enemytrack", {{"enemyName", "仇"}});
    size_t sent = sentCount();
    tap("btn_go");
    EXPECT_EQ(sentCount(), sent) << "no answer yet: nothing";
    tap("btn_track");
    EXPECT_EQ(lastScript(), (std::pair<std::string, std::string>{"gui.PanelFriend.onPanelData",
                                                                 R"({"actionid":"enemyTrack","enemyName":"仇"})"}));
    EXPECT_TRUE(layer->isVisible());
    // The answer fills the tip already on the layer, and only from then on does the go button send
    // its request and close.
    push("enemyTrack", R"({"map":"青石城","x":12,"y":34})");
    EXPECT_EQ(label("lblmap"), "青石城");
    EXPECT_EQ(label("lblposition"), "12,34");
    tap("btn_go");
    EXPECT_EQ(lastScript().second, R"({"actionid":"gotoEnemy","enemyName":"仇"})");
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Player, RevengeWordsAreFetchedShownEscapedAndStored) {
    show("revenge");
    EXPECT_EQ(lastScript().second, R"({"actionid":"getRevenge"})");
    // Plays the server's answer to the request above. The words look like mark-up on purpose.
    show(NotifyEvent(Notify::EVENT_REVENGE_CHANGE, {{"str", "<img src=x>"}}));
    auto rich = widget<UIRichLabel>("richRevenge");
    ASSERT_TRUE(rich);
    EXPECT_TRUE(rich->isVisible());
    std::string drawn;
    for (const auto& e : rich->getRichText()->getElements())
        drawn += e.text;
    EXPECT_EQ(drawn, "＜img src=x＞") << "the words are escaped, not taken as mark-up";
    tap("img_input_bg");
    auto edit = host::keyboard::attached();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->getName(), "editboxFind");
    EXPECT_EQ(edit->getText(), "<img src=x>") << "the words go into the box";
    frames(2);
    EXPECT_FALSE(rich->isVisible());
    host::keyboard::backspace();
    // The text is 11 characters long, so 1 + 40 deletions empty the box with many to spare; those
    // on an empty box change nothing.
    for (int i = 0; i < 40; ++i)
        host::keyboard::backspace();
    host::keyboard::type(std::string(31, 'a'));
    EXPECT_EQ(edit->getText().size(), 30u) << "the 31st character is refused";
    // Return moves the words from the box to the rich label and empties the box, so the button
    // afterwards has to send the stored words and not the box's text.
    host::keyboard::pressReturn();
    EXPECT_TRUE(rich->isVisible());
    EXPECT_EQ(edit->getText(), "");
    tap("btn_sure");
    EXPECT_EQ(lastScript().second, R"({"actionid":"revengeChange","str":")" + std::string(30, 'a') + R"("})");
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(Player, ANewGuildNameGoesToTheCallerWhoClosesTheTip) {
    std::vector<std::string> names;
    // With noAutoClose the button hands over the name and leaves the tip open; closing it is up to
    // the caller.
    NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", "createGuild"}, {"noAutoClose", true}});
    e.setRef("confirmCallBack",
             std::function<void(const std::string&)>([&](const std::string& n) { names.push_back(n); }));
    show(e);
    widget<host::EditBox>("editBox")->setText("新帮");
    tap("btn_create_guild");
    EXPECT_EQ(names, std::vector<std::string>{"新帮"});
    EXPECT_TRUE(layer->isVisible());
}

} // namespace tips_player_test
