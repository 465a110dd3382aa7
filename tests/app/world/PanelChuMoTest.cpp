// The demon-slaying task dialog: the first request, the state record drawn (labels, price, stars,
// re-roll switch, description, the accept and award boxes), the accepted flag on the button, the
// halo pulse restarted, the command of each button and pushes it does not take.
#include "app/panels/world/PanelChuMo.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Link.h"
#include "host/Audio.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

namespace panel_chu_mo_test {

using nlohmann::json;
using utiltest::tapThrough;

// Tests feed the dialog by pushing records and then read its widgets by name, so a check sees the
// outcome of a push or a tap and not the panel's inner state. Several tests push a second record
// on purpose, to show what carries over from the one before.
class ChuMoScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_chumo";

    screentest::PlayedSounds audio;

    void state(const json& record) { push(PanelChuMo::kModule, record); }
    std::vector<std::string> cmds() {
        std::vector<std::string> out;
        for (const auto& body : scriptsTo(PanelChuMo::kPath))
            out.push_back(body.value("cmd", "<none>"));
        return out;
    }
    // One button serves three modes, and its normal texture is how a test tells them apart:
    // accept, buy or continue.
    std::string acceptPicture() {
        auto b = widget<host::Button>(kKey, "btn_accept_task");
        return b ? b->getNormalTexture() : "<none>";
    }
    // The label is found by its type among the children of the scroll's inner container, and the
    // first match wins.
    std::shared_ptr<UIRichLabel> description() {
        auto area = widget<host::ScrollView>(kKey, "npc_scroll");
        for (const auto& child : area->getInnerContainer()->getChildren())
            if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(child))
                return rich;
        return nullptr;
    }
};

TEST_F(ChuMoScreen, BuiltItAsksForTheStateAndShowsOnlyItsFrame) {
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    // This request comes from opening alone. No record has been pushed yet, so both boxes are
    // still hidden and the name and title below are the dialog's own defaults.
    EXPECT_EQ(cmds(), std::vector<std::string>{"panel"});
    EXPECT_FALSE(shown(kKey, "box_get_award"));
    EXPECT_FALSE(shown(kKey, "box_accept_task"));
    EXPECT_EQ(text(holder(kKey), "lbl_npc_name"), "除魔使者");
    EXPECT_EQ(text(holder(kKey), "talk_title"), "除魔任务");
    EXPECT_TRUE(widget(kKey, "talk_bg")->isTouchEnabled());
}

TEST_F(ChuMoScreen, TheStarsShowTheLevelAndAMissingLevelCountsAsOne) {
    open(kKey);
    // The ten stars cap the level: 12 fills ten, 4 fills four and 0 fills none. A text that is no
    // number counts as 1, like a missing level.
    const struct {
        json level;
        int full;
    } cases[] = {{4, 4}, {0, 0}, {12, 10}, {nullptr, 1}, {"全", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        json record = {{"taskState", Const::TSACCE}};
        // The null case stands for a record without the field and is not sent as a null value.
        if (!c.level.is_null())
            record["taskLevel"] = c.level;
        state(record);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(widget<host::ImageView>(kKey, "img_star_" + std::to_string(i))->getTextureName(),
                      i <= c.full ? "img_task_star" : "img_task_star_circle")
                << i;
    }
}

TEST_F(ChuMoScreen, APriceShowsTheCostAndTheBuyPictureWhileTheTaskCanBeAccepted) {
    open(kKey);
    // A cost of 0 means free: the label is hidden and its text empty as well, and the button keeps
    // its accept picture.
    state({{"taskState", Const::TSACCE}, {"acceptCost", 0}});
    EXPECT_TRUE(shown(kKey, "box_accept_task"));
    EXPECT_FALSE(shown(kKey, "lbl_accept_cost"));
    EXPECT_EQ(text(holder(kKey), "lbl_accept_cost"), "");
    EXPECT_EQ(acceptPicture(), "btn_accept_task");
    state({{"taskState", Const::TSACCE}, {"acceptCost", 98}});
    EXPECT_TRUE(shown(kKey, "lbl_accept_cost"));
    EXPECT_EQ(text(holder(kKey), "lbl_accept_cost"), "花费98元宝");
    EXPECT_EQ(acceptPicture(), "btn_buy_task");
    // Sent right after the priced record, so the label has to be hidden again and the picture set
    // back. On a fresh dialog the defaults would pass this check.
    state({{"taskState", Const::TSACCE}, {"acceptCost", "many"}});
    EXPECT_FALSE(shown(kKey, "lbl_accept_cost")) << "a price that is no number is free";
    EXPECT_EQ(acceptPicture(), "btn_accept_task");
}

TEST_F(ChuMoScreen, AcceptingTurnsTheButtonIntoContinueForEveryLaterRecord) {
    open(kKey);
    state({{"taskState", Const::TSACCE}});
    // Drops the opening "panel" request, so the lists below hold the commands of the taps alone.
    forgetRequests();
    tapThrough(widget(kKey, "btn_accept_task"));
    EXPECT_EQ(cmds(), std::vector<std::string>{"acceptTask"});
    // The record switches the picture and the command of the same button together.
    state({{"taskState", Const::TSACED}});
    EXPECT_EQ(acceptPicture(), "btn_continue_task");
    tapThrough(widget(kKey, "btn_accept_task"));
    EXPECT_EQ(cmds(), (std::vector<std::string>{"acceptTask", "continueTask"}));
    // Another state below completion keeps the button as it was.
    state({{"taskState", 0}});
    EXPECT_EQ(acceptPicture(), "btn_continue_task");
    tapThrough(widget(kKey, "btn_accept_task"));
    EXPECT_EQ(cmds(), (std::vector<std::string>{"acceptTask", "continueTask", "continueTask"}));
    // Continue mode does not stick: a record that offers the task again makes the same button send
    // acceptTask.
    state({{"taskState", Const::TSACCE}});
    tapThrough(widget(kKey, "btn_accept_task"));
    EXPECT_EQ(cmds().back(), "acceptTask");
    EXPECT_TRUE(isOpen(kKey)) << "no button closes the dialog";
}

TEST_F(ChuMoScreen, ACompletedTaskShowsTheAwardBoxWithOnePulseHoweverOftenItIsDrawn) {
    open(kKey);
    // The second pass draws the same state over a pulse that is already running. It must replace
    // that pulse, since a second one on the halo would raise the action count to 2.
    for (int i = 0; i < 2; ++i) {
        state({{"taskState", Const::TSCOMP}});
        EXPECT_TRUE(shown(kKey, "box_get_award"));
        EXPECT_FALSE(shown(kKey, "box_accept_task"));
        EXPECT_EQ(widget(kKey, "img_treble_award_halo")->getNumberOfRunningActions(), 1u);
    }
    auto halo = widget(kKey, "img_treble_award_halo");
    // The pulse takes one second, half out and half in. The limits 10 and 245 leave room for the
    // frame steps around 0 and 255.
    seconds(0.5);
    EXPECT_LT(halo->getOpacity(), 10) << "faded out";
    seconds(0.5);
    EXPECT_GT(halo->getOpacity(), 245) << "and in again";
    // Three states that fit neither box: a number above completion, no state at all and a text.
    // They follow a completed task, so the award box has to be hidden by each record's redraw.
    for (const json& s : {json(Const::TSCOMP + 1), json(nullptr), json("done")}) {
        SCOPED_TRACE(s.dump());
        json record = json::object();
        if (!s.is_null())
            record["taskState"] = s;
        state(record);
        EXPECT_FALSE(shown(kKey, "box_get_award"));
        EXPECT_FALSE(shown(kKey, "box_accept_task"));
    }
}

TEST_F(ChuMoScreen, EachButtonSendsItsCommandWithTheButtonSound) {
    open(kKey);
    // canRefresh is needed here, because without the flag the re-roll button takes no tap and the
    // first command would be absent.
    state({{"taskState", Const::TSACCE}, {"canRefresh", true}});
    forgetRequests();
    tapThrough(widget(kKey, "btn_refresh_star"));
    state({{"taskState", Const::TSCOMP}});
    // The three award buttons differ in the number at the end of their command, 1 to 3 in this
    // order. The completed state pushed before brings up the box they stand in.
    for (const char* b : {"btn_get_award", "btn_double_award", "btn_treble_award"})
        tapThrough(widget(kKey, b));
    EXPECT_EQ(cmds(), (std::vector<std::string>{"freshTask", "getAward1", "getAward2", "getAward3"}));
    EXPECT_EQ(audio.files(), std::vector<std::string>(4, "sound/btnclick.mp3"));
}

TEST_F(ChuMoScreen, TheRerollIsTouchableOnlyWhenTheServerSetsTheFlag) {
    open(kKey);
    // Only true and the number 1 switch the button on. The text "true" does not, and null stands
    // for a record without the field.
    for (const json& flag : {json(true), json(false), json(nullptr), json(1), json(0), json("true")}) {
        SCOPED_TRACE(flag.dump());
        json record = {{"taskState", Const::TSACCE}};
        if (!flag.is_null())
            record["canRefresh"] = flag;
        state(record);
        auto b = widget(kKey, "btn_refresh_star");
        // Both comparisons are needed, as the json type does not treat the boolean true and the
        // number 1 as equal.
        const bool can = flag == json(true) || flag == json(1);
        EXPECT_EQ(b->isBright(), can);
        EXPECT_EQ(b->isTouchEnabled(), can);
        // Forgetting inside the loop makes the count belong to this flag alone: 1 when the tap got
        // through, 0 when it did not.
        forgetRequests();
        tapThrough(b);
        EXPECT_EQ(cmds().size(), can ? 1u : 0u);
    }
}

TEST_F(ChuMoScreen, TheLabelsShowTheRecordAndAbsentFieldsKeepOrEmptyThem) {
    open(kKey);
    state({{"npcName", "斩妖人"},
           {"timesRemain", 3},
           {"taskAward", {{"exp", 50000}, {"reputation", "20"}}},
           {"taskState", Const::TSACCE}});
    EXPECT_EQ(text(holder(kKey), "lbl_npc_name"), "斩妖人");
    EXPECT_EQ(text(holder(kKey), "lbl_times_remain"), "今日剩余次数：3");
    EXPECT_EQ(text(holder(kKey), "lbl_award_exp"), "50000");
    EXPECT_EQ(text(holder(kKey), "lbl_award_reputation"), "20");
    // Each field meets a gap in its own way: an unusable name keeps the old one, a missing count
    // leaves only the words before it, and a missing reputation keeps 20 while exp changes to 1.
    state({{"npcName", json::array()}, {"taskAward", {{"exp", 1}}}});
    EXPECT_EQ(text(holder(kKey), "lbl_npc_name"), "斩妖人");
    EXPECT_EQ(text(holder(kKey), "lbl_times_remain"), "今日剩余次数：");
    EXPECT_EQ(text(holder(kKey), "lbl_award_exp"), "1");
    EXPECT_EQ(text(holder(kKey), "lbl_award_reputation"), "20");
    // Pushes of another type, or that are no JSON, change nothing.
    push("PanelOther", json{{"npcName", "别人"}});
    // A record cut off in the middle, so it cannot be parsed.
    push(PanelChuMo::kModule, "{\"npcName\":");
    EXPECT_EQ(text(holder(kKey), "lbl_npc_name"), "斩妖人");
}

TEST_F(ChuMoScreen, AShortDescriptionSitsAtTheTopAndALongOneScrollsFromItsTop) {
    open(kKey);
    std::string longText;
    // Twelve short lines make a label taller than the 130 pixels of the view, which the second
    // branch below needs.
    for (int i = 0; i < 12; ++i)
        longText += "第" + std::to_string(i) + "行<br>";
    for (const std::string& desp : {std::string("一行"), longText}) {
        SCOPED_TRACE(desp.size());
        state({{"taskDesp", desp}});
        auto area = widget<host::ScrollView>(kKey, "npc_scroll");
        ASSERT_TRUE(area);
        EXPECT_EQ(area->getContentSize(), (host::Size{380, 130}));
        auto rich = description();
        ASSERT_TRUE(rich);
        // On the second pass the label of the first description must be gone, or there would be
        // two children.
        EXPECT_EQ(area->getInnerContainer()->getChildrenCount(), 1u) << "emptied first";
        const float h = rich->getContentSize().height;
        EXPECT_EQ(rich->getContentSize().width, 360);
        // Positions count from the bottom, so a label shorter than the view is lifted by the rest:
        // one 30 high would stand at y = 100, with its top at 130.
        if (h < 130) {
            EXPECT_EQ(rich->getPositionY(), 130 - h);
            EXPECT_EQ(area->getInnerContainerSize().height, 130);
        } else {
            // A taller label fills the container from 0, and the container is shifted down by the
            // excess instead: a height of 330 gives 130 - 330 = -200, which brings the two tops
            // together.
            EXPECT_EQ(rich->getPositionY(), 0);
            EXPECT_EQ(area->getInnerContainerSize().height, h);
            EXPECT_EQ(area->getInnerContainerPosition().y, 130 - h) << "at its top";
        }
        EXPECT_EQ(desp == longText, h > 300) << "the long text is the one higher than 300 pixels";
    }
    // Its links belong to this dialog.
    state({{"taskDesp", "<a href='event:panel_menu_x'>去</a>"}});
    host::NodePtr link;
    // The label's nodes are searched recursively for the one carrying link data. The type is
    // std::function because the lambda has to call itself by name.
    std::function<void(const host::NodePtr&)> walk = [&](const host::NodePtr& n) {
        if (n->getUser<std::string>(util::kLinkUserData))
            link = n;
        for (const auto& c : n->getChildren())
            walk(c);
    };
    walk(description());
    tapThrough(link);
    // The dialog closing on the tap is the sign that the link was tied to it.
    EXPECT_FALSE(isOpen(kKey));
    close("panel_menu");
}

} // namespace panel_chu_mo_test
