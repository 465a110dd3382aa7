/*
 * Checks the left top and centre bottom parts of the HUD and the potion slots, with widgets built
 * by the shared fixture and no real server. A test usually writes character data into NetClient,
 * calls the part's init_ui() and then dispatches notify events or pushes panel data, because the
 * parts redraw on those and not when a field changes. Results are read back from widget texts, bar
 * values, recorded events and the last script request. The burst tests run many events over one
 * part and compare it with a second part built once from the same final state, so redraws that
 * skip work must still end on the same picture.
 */
#include "HudFixture.h"

#include "app/AppLinks.h"
#include "app/GameEvent.h"
#include "app/ui/UICenterBottom.h"
#include "app/ui/UILeftTop.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIPropModel.h"
#include "app/ui/UITableView.h"
#include "host/ProgressTimer.h"

namespace hud_bottom_test {

using nlohmann::json;

using hudtest::tap;

// Fixture for the left top part. The widgets exist from construction, but init_ui() is left to the
// tests, so they can set character values before the first draw.
struct LeftTop : hudtest::HudFixture {
    host::WidgetPtr root = part("LTPart");
    // The order matters to shown(): the first name becomes element 0, which the burst test checks
    // by index.
    static constexpr const char* kMoneyTexts[] = {"zhuanshigold",      "lingshigold",      "lingshigoldls",
                                                  "miaoshuinfozuans",  "miaoshuinfolings", "miaoshuinfozuans2",
                                                  "miaoshuinfolings2", "goldLongs"};
    // The bitmap font label has no name of its own to look up; it is found as the last child of
    // its holder. The result is null if the last child is of another type.
    host::TextBMFontPtr bmLabel(const host::WidgetPtr& r, const std::string& holder) {
        return std::dynamic_pointer_cast<host::TextBMFont>(w(r, holder)->getChildren().back());
    }
    // The money texts, the VIP label and the combat power as the part shows them.
    std::vector<std::string> shown(const host::WidgetPtr& r) {
        std::vector<std::string> out;
        for (const char* name : kMoneyTexts)
            out.push_back(text(r, name));
        // These two follow the eight money texts, so they land at indices 8 and 9.
        for (const char* holder : {"LTPart_newlevel1", "zhandouli"})
            out.push_back(bmLabel(r, holder)->getString());
        return out;
    }
};

// The main text shows unbound and bound money as one sum, shortened by size.
TEST_F(LeftTop, MoneyTextsAbbreviateTheSums) {
    struct Case {
        int64_t gold, bound;
        std::string shown;
    };
    // 123456 is 12.3456W and rounds to 12.35W. 60000 + 40000 reaches 100000, where shortening
    // begins, and prints as 10W without decimals. 99999 stays in full, and 100000000 moves on to
    // the next unit as 1E.
    const Case cases[] = {
        {123456, 0, "金币:12.35W"}, {60000, 40000, "金币:10W"}, {99999, 0, "金币:99999"}, {100000000, 0, "金币:1E"}};
    UILeftTop::init_ui(root);
    for (const auto& c : cases) {
        NetClient.mCharacter.mGameMoney = c.gold;
        NetClient.mCharacter.mGameMoneyBind = c.bound;
        // Writing the fields alone changes nothing on screen; the event is what makes the part
        // read them again.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        EXPECT_EQ(text(root, "zhuanshigold"), c.shown);
    }
    // The detail text keeps the full number where the main text says 1E.
    EXPECT_EQ(text(root, "miaoshuinfolings"), "100000000");
    EXPECT_EQ(text(root, "lingshigold"), "元宝:0");
}

// The VIP level comes from a server parameter that is read at init and at attribute changes. A new
// parameter on its own does not touch the label.
TEST_F(LeftTop, VipLabelFollowsTheParameterAtTheNextAttributeChange) {
    NetClient.mCharacter.mFightPoint = 4321;
    UILeftTop::init_ui(root);
    auto vip = std::dynamic_pointer_cast<host::TextBMFont>(w(root, "LTPart_newlevel1")->getChildren().back());
    ASSERT_TRUE(vip);
    EXPECT_EQ(vip->getString(), "V0");
    setServerParam(1018, "5");
    // Still the old text: the parameter has arrived, but no attribute event has followed yet.
    EXPECT_EQ(vip->getString(), "V0");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    EXPECT_EQ(vip->getString(), "V5");
    auto fight = std::dynamic_pointer_cast<host::TextBMFont>(w(root, "zhandouli")->getChildren().back());
    ASSERT_TRUE(fight);
    EXPECT_EQ(fight->getString(), "4321");
    // The last request sent is the one asking for the VIP panel's data; its answer comes back as
    // the "UILeftTopvip" push used in the red dot test.
    auto [path, body] = lastScript();
    EXPECT_EQ(path, "gui.PanelVipnew.onPanelData");
    EXPECT_EQ(body, json({{"actionid", "UILeftTopvip"}}));
}

// The dot goes by presence, not by numeric truth: 0 and a string show it, while false, null and a
// missing key hide it.
TEST_F(LeftTop, OnlyAMissingNullOrFalseResultHidesTheRedDot) {
    UILeftTop::init_ui(root);
    auto dot = w(root, "redPoint");
    // The expected results alternate, so each case has to change the dot and none can pass on the
    // state left by the one before.
    const std::pair<std::string, bool> cases[] = {
        {R"({"cmd":"fresh","curResult":0})", true},   {R"({"cmd":"fresh","curResult":false})", false},
        {R"({"cmd":"fresh","curResult":"x"})", true}, {R"({"cmd":"fresh","curResult":null})", false},
        {R"({"cmd":"fresh","curResult":1})", true},   {R"({"cmd":"fresh"})", false}};
    for (const auto& [body, shown] : cases) {
        push("UILeftTopvip", body);
        EXPECT_EQ(dot->isVisible(), shown) << body;
    }
    // The table ended with the dot hidden. A curResult of 1 under another cmd must not bring it
    // back, and neither must text that fails to parse.
    push("UILeftTopvip", std::string(R"({"cmd":"other","curResult":1})"));
    EXPECT_FALSE(dot->isVisible());
    push("UILeftTopvip", std::string("not json"));
    EXPECT_FALSE(dot->isVisible());
}

// The panel is tied to the press itself, so a cancelled touch has to hide it too, or it would stay
// open when the finger is taken over by something else.
TEST_F(LeftTop, TheDetailPanelShowsOnlyWhileTheBarIsPressed) {
    UILeftTop::init_ui(root);
    auto panel = w(root, "LTPart_goumai");
    auto bar = w(root, "chongzhi");
    host::Touch t;
    // A point just inside the bar, converted to world space because touches are given in world
    // coordinates. Start and current location are equal, so this is no drag.
    t.location = t.startLocation = bar->convertToWorldSpace({2, 2});
    ASSERT_TRUE(bar->onTouchBegan(t));
    EXPECT_TRUE(panel->isVisible());
    bar->onTouchCancelled(t);
    EXPECT_FALSE(panel->isVisible());
    tap(w(root, "mushi7"));
    ASSERT_FALSE(named(Notify::EVENT_OPEN_PANEL).empty());
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), "Panel_Illustrated");
}

// Guards against redraws skipped wrongly. A part that leaves out unchanged texts must judge by
// what the label holds now, not by the value it last wrote.
TEST_F(LeftTop, ABurstOfMoneyAndAttributeEventsEndsOnWhatAFullRedrawShows) {
    UILeftTop::init_ui(root);
    struct Step {
        int64_t gold, bound, ingots, voucher, power;
        std::string vip;
        bool changedElsewhere; // the labels were set by someone else before the step's events
    };
    // The third step repeats the second one's numbers after the labels were overwritten, so a
    // comparison of numbers alone would leave the "?" standing. Later steps return to earlier
    // values, repeat them unchanged, and end on a new bound sum.
    const Step steps[] = {
        {123456, 0, 5, 0, 10, "1", false},   {99999, 1, 50000, 7, 12, "2", false}, {99999, 1, 50000, 7, 12, "2", true},
        {123456, 0, 5, 0, 10, "1", false},   {123456, 0, 5, 0, 10, "1", false},    {100000000, 0, 0, 0, 10, "1", false},
        {123456, 250, 5, 3, 10, "1", false},
    };
    // A label put in the place of another one takes the texts from then on.
    auto moved = w<host::Text>(root, "miaoshuinfolings");
    // Taken before the loop, since the label no longer has this parent once it is removed.
    auto parent = moved->getParentPtr();
    for (const auto& s : steps) {
        auto& c = NetClient.mCharacter;
        c.mGameMoney = s.gold;
        c.mGameMoneyBind = s.bound;
        c.mVCoin = s.ingots;
        c.mVoucher = s.voucher;
        c.mFightPoint = s.power;
        setServerParam(1018, s.vip);
        if (s.changedElsewhere) {
            // The replacement gets the same name, so the part has to look the label up again. One
            // that held on to the old pointer would go on writing to a label nobody sees.
            moved->removeFromParent(false);
            auto fresh = host::Text::create();
            fresh->setName("miaoshuinfolings");
            parent->addChild(fresh);
            for (const char* name : kMoneyTexts)
                w<host::Text>(root, name)->setString("?");
            bmLabel(root, "LTPart_newlevel1")->setString("?");
            bmLabel(root, "zhandouli")->setString("?");
        }
        // Both events are needed: the money event covers the sums, the attribute event the VIP
        // label and the combat power.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    }
    // 99999 is the gold of the second step, the last one drawn before the label was taken out. Any
    // later number would mean the part still writes to it.
    EXPECT_EQ(moved->getString(), "99999") << "the label taken out keeps what it had";
    auto burst = shown(root);
    // 123456 + 250 = 123706, which is 12.3706W and rounds to 12.37W.
    EXPECT_EQ(burst[0], "金币:12.37W");
    // A second part, drawn once from the same NetClient state, serves as the reference for the
    // whole list.
    auto redrawn = part("LTPart");
    UILeftTop::init_ui(redrawn);
    EXPECT_EQ(burst, shown(redrawn));
}

// Fixture for the centre bottom part. As with the left top, init_ui() is called by the tests after
// the avatar has been set up.
struct CentreBottom : hudtest::HudFixture {
    host::WidgetPtr root = part("CBPart");
    // Makes the avatar through makeRole() and sets its net values. Mana is fixed at 5 of 10, so
    // tests can vary health and level alone. No event is sent, so a part already drawn needs one
    // to notice.
    void setRole(int64_t hp, int64_t maxHp, int64_t zs, int64_t level) {
        makeRole(1, 1);
        role->setNetValue(Const::net_hp, hp);
        role->setNetValue(Const::net_maxhp, maxHp);
        role->setNetValue(Const::net_mp, int64_t(5));
        role->setNetValue(Const::net_maxmp, int64_t(10));
        role->setNetValue(Const::net_zslevel, zs);
        role->setNetValue(Const::net_level, level);
    }
};

// Health, mana, level and attribute texts at the first draw, then once more after the health
// event.
TEST_F(CentreBottom, GlobesAndTextsFromTheAvatar) {
    setRole(150000, 2500000, 2, 85);
    NetClient.mCharAttr["DCUpPer"] = 15000;
    UICenterBottom::init_ui(root);
    EXPECT_EQ(text(root, "atttableinfo1"), "15W/250W");
    EXPECT_EQ(text(root, "atttableinfo2"), "5/10");
    EXPECT_EQ(text(root, "atttableinfo3"), "2转85级");
    EXPECT_EQ(text(root, "atttableinfo4"), "0");
    // The attribute is held in hundredths of a percent: 15000 / 100 = 150%.
    EXPECT_EQ(text(root, "atttableinfo5"), "150%");
    auto hp = w<UILoadingBar>(root, "LBPart_hp");
    // The health bar holds what is missing, not what is left: 2500000 - 150000 = 2350000. At full
    // health its value is therefore 0, as the second half checks.
    EXPECT_EQ(hp->getValue(), 2350000);
    EXPECT_EQ(hp->getRotation(), 90);
    EXPECT_EQ(w<UILoadingBar>(root, "LBPart_mp")->getRotation(), 88);
    setRole(123456, 123456, 0, 1);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
    EXPECT_EQ(text(root, "atttableinfo1"), "12.35W/12.35W");
    EXPECT_EQ(w<UILoadingBar>(root, "LBPart_hp")->getValue(), 0);
    EXPECT_EQ(text(root, "atttableinfo3"), "0转1级");
}

// The same check as for the left top, extended to bars, where value, rotation, clip size and label
// can each be changed separately.
TEST_F(CentreBottom, ABurstOfHpMpAndExperienceEventsEndsOnWhatAFullRedrawShows) {
    // The texts, and of each bar its fill, rotation and label, as the part shows them.
    auto shown = [&](const host::WidgetPtr& r) {
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(text(r, "atttableinfo" + std::to_string(i)));
        for (const char* name : {"LBPart_hp", "LBPart_mp", "LBPart_jytiao"}) {
            auto bar = w<UILoadingBar>(r, name);
            // The clip is included because it is what makes the fill visible; a bar could report
            // the right value and still be drawn with the wrong size.
            host::Size clip = bar->getClip()->getContentSize();
            out.push_back(std::string(name) + " " + std::to_string(bar->getValue()) + "/" +
                          std::to_string(bar->getMax()) + " rot " + std::to_string(bar->getRotation()) + " clip " +
                          std::to_string(clip.width) + "x" + std::to_string(clip.height) + " label '" +
                          bar->getLabel()->getString() + (bar->getLabel()->isVisible() ? "' shown" : "' hidden"));
        }
        return out;
    };
    struct Step {
        int64_t hp, maxHp, level;
        double exp, maxExp;
        bool changedElsewhere; // labels and bars were set by someone else before the step's events
    };
    // The third step has the second one's numbers with the widgets disturbed, the fourth goes back
    // to the first, and the fifth repeats it. The last ends on full health and experience 0 of 0,
    // the edge case for the fill.
    const Step steps[] = {
        {100, 200, 5, 10, 100, false}, {150000, 2500000, 6, 25, 200, false}, {150000, 2500000, 6, 25, 200, true},
        {100, 200, 5, 10, 100, false}, {100, 200, 5, 10, 100, false},        {123456, 123456, 7, 0, 0, false},
    };
    // A first draw with 1 of 1 health, so the first step already changes something.
    setRole(1, 1, 0, 1);
    UICenterBottom::init_ui(root);
    for (const auto& s : steps) {
        setRole(s.hp, s.maxHp, 1, s.level);
        NetClient.mCharacter.mCurExperience = s.exp;
        NetClient.mCharacter.mCurrentLevelMaxExp = s.maxExp;
        if (s.changedElsewhere) {
            for (int i = 1; i <= 6; ++i)
                w<host::Text>(root, "atttableinfo" + std::to_string(i))->setString("?");
            // Each line spoils a different property. Mana is 5 of 10 in every step, so a redraw
            // that only compared mana with its last value would leave the rotation at 0.
            w<UILoadingBar>(root, "LBPart_hp")->setPercent(1, 2);
            w<UILoadingBar>(root, "LBPart_mp")->setRotation(0);
            w<UILoadingBar>(root, "LBPart_jytiao")->getLabel()->setString("?");
            w<UILoadingBar>(root, "LBPart_jytiao")->getClip()->setContentSize({1, 1});
        }
        // Several rounds of both events with the same data: the repeats must neither add up nor
        // undo the first redraw.
        for (int i = 0; i < 3; ++i) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_EXP_CHANGE));
        }
    }
    auto burst = shown(root);
    EXPECT_EQ(burst[0], "12.35W/12.35W");
    auto redrawn = part("CBPart");
    UICenterBottom::init_ui(redrawn);
    EXPECT_EQ(burst, shown(redrawn));
}

// The maximum of 0 must not reach the division: 0 of 0 reads 0.00%. With real numbers, 25 of 200
// gives 12.50%.
TEST_F(CentreBottom, ExperienceZeroOfZeroShowsAnEmptyBar) {
    NetClient.mCharacter.mCurExperience = 0;
    NetClient.mCharacter.mCurrentLevelMaxExp = 0;
    UICenterBottom::init_ui(root);
    auto bar = w<UILoadingBar>(root, "LBPart_jytiao");
    EXPECT_EQ(bar->getLabel()->getString(), "0.00%");
    NetClient.mCharacter.mCurExperience = 25;
    NetClient.mCharacter.mCurrentLevelMaxExp = 200;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_EXP_CHANGE));
    EXPECT_EQ(bar->getLabel()->getString(), "12.50%");
}

// Server parameter 11 holds the wall clock second at which revival is allowed. The text counts the
// difference down and changes to the ready text after zero.
TEST_F(CentreBottom, ReviveCountdownStepsOncePerSecondAndRestartsOnRefresh) {
    setRole(0, 100, 0, 1);
    // 3 seconds ahead, so after the first second passes the text reads 2. Zero gets a second of
    // its own, which puts the ready text in the fourth reading.
    setServerParam(11, std::to_string(host::Clock::wallSeconds() + 3));
    UICenterBottom::init_ui(root);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        seconds(1);
        seen.push_back(text(root, "atttableinfo6"));
    }
    EXPECT_EQ(seen, std::vector<std::string>({"2秒", "1秒", "0秒", "可复活"}));
    setServerParam(11, std::to_string(host::Clock::wallSeconds() + 2));
    UICenterBottom::handlefreshHPMP();
    // Refreshing twice must replace the running countdown and not add another. Two would show as a
    // second running action.
    UICenterBottom::handlefreshHPMP();
    seconds(1);
    EXPECT_EQ(text(root, "atttableinfo6"), "1秒");
    EXPECT_EQ(w(root, "atttableinfo6")->getNumberOfRunningActions(), 1u);
    setServerParam(11, std::to_string(host::Clock::wallSeconds() - 5));
    UICenterBottom::handlefreshHPMP();
    // With the time already past, the ready text is set by the refresh itself, without waiting for
    // a tick.
    EXPECT_EQ(text(root, "atttableinfo6"), "可复活");
}

// The mark is made on the bag button and then shown or hidden according to "vis"; an event without
// that field counts as hide.
TEST_F(CentreBottom, BagFullMarkFollowsTheEvent) {
    UICenterBottom::init_ui(root);
    auto bag = w(root, "bag_btn");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BAG_UNFULL, {{"vis", true}}));
    auto mark = bag->getChildByName("img_bag_full");
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), host::Vec2(52, 52));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_BAG_UNFULL));
    EXPECT_FALSE(mark->isVisible());
    // The child count stays at 1 after the second event, so the mark is reused and not added
    // again. bagFullPoint() remains true although the mark is hidden.
    EXPECT_EQ(bag->getChildrenCount(), 1u);
    EXPECT_TRUE(UICenterBottom::bagFullPoint());
}

// Runs the part's pushed commands in sequence on one set of widgets, so the steps build on each
// other: the promote button, its list with the table, then the guard button.
TEST_F(CentreBottom, PromotionListGuardAndPushCommands) {
    UICenterBottom::init_ui(root);
    auto promote = w(root, "promote");
    auto list = w(root, "promotemianban");
    push("PanelTiShengguangquan", json{{"index", 1}});
    EXPECT_TRUE(promote->isVisible());
    push("PanelTiShengguangquan", json{{"index", 0}});
    EXPECT_FALSE(promote->isVisible());
    // This command is recognised by its cmd, whatever panel name it comes under.
    push("any", json{{"cmd", "showPromote"}});
    EXPECT_TRUE(promote->isVisible());
    // The two handles are weak, so they do not keep the part or its button alive.
    EXPECT_EQ(game::tishengdsqpanel.lock(), root);
    EXPECT_EQ(game::tishengdsqpanelhelp.lock(), promote);
    auto effect = w(root, "effect")->getChildByName("effectSprite");
    push("other", json::object());
    // A push under an unrelated name with an empty body still replaces the effect sprite, so code
    // must not hold on to the old one.
    EXPECT_NE(w(root, "effect")->getChildByName("effectSprite"), effect);

    tap(promote);
    EXPECT_TRUE(list->isVisible());
    // The button is a toggle, so the list is closed again when the data below arrives.
    tap(promote);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(lastScript(),
              std::make_pair(std::string("gui.PanelTiSheng.handlePanelData"), json{{"actionid", "init"}}));

    push("PanelTiSheng", json{{"cmd", "reqData"}, {"data", {{{"id", 4}, {"name", "a"}}, {{"name", "b"}}}}});
    frames(1); // cells are drawn on the next frame
    auto table = w<UITableView>(root, "sort_itembglist");
    // The table counts from 1, so 2 is the second entry, "b". The request sent for it further down
    // carries index 1.
    auto second = table->getModelByIndex(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(text(second, "name"), "b");
    // Opens the list first; choosing a row then sends the request and closes it.
    tap(promote);
    tap(second);
    EXPECT_EQ(lastScript().second, json({{"actionid", "initmap"}, {"index", 1}}));
    EXPECT_FALSE(list->isVisible());

    auto guard = w(root, "zcbtn");
    guard->setVisible(true);
    tap(guard);
    EXPECT_EQ(lastScript().second, json({{"actionid", "reqZhaoHuan"}, {"params", {{"type", "world"}}}}));
    // The push switches the guard button over: the same tap that asked for reqZhaoHuan now asks
    // for reqZhaoHui.
    push("PanelHuWei", json{{"cmd", "huWeiZhaoHuan"}});
    tap(guard);
    EXPECT_EQ(lastScript().second["actionid"], "reqZhaoHui");
    push("PanelHuWei", std::string("{broken"));
    EXPECT_EQ(UICenterBottom::guardState(), 2);
}

// The mark is not driven by an event but by a function the part offers to the host through
// GameEvent::links.
TEST_F(CentreBottom, AutoBloodMarkIsTheHostsLink) {
    UICenterBottom::init_ui(root);
    // The hooks are put back straight after bindAppLinks(), so the ones in force for the test stay
    // in place whatever the binding sets.
    const game::Hooks savedHooks = game::hooks;
    bindAppLinks();
    game::hooks = savedHooks;
    // A copy of the link, so it can still be called once GameEvent::reset() has cleared up for the
    // next test.
    auto link = GameEvent::links.showAutoBlood;
    GameEvent::reset();
    ASSERT_TRUE(link);
    link(true);
    EXPECT_TRUE(w(root, "img_auto_blood")->isVisible());
    link(false);
    EXPECT_FALSE(w(root, "img_auto_blood")->isVisible());
}

// Fixture for the potion slots of the centre bottom part. A working slot needs three things: a
// shortcut naming an item type, the config of that type, and a stack of it in the bag.
struct PotionSlots : hudtest::HudFixture {
    host::WidgetPtr root = part("CBPart");
    // Puts an item type on a slot. The cool-down takes a detour: the shortcut names the type, the
    // type's config names attribute typeId + 1000, and DC of that attribute holds the seconds.
    void bind(int slot, int32_t typeId, int64_t dc, int iconId = 30) {
        NetClient.mShortCut[Const::SHORT_SKILL_END + slot] = ShortCut{Const::SHORT_SKILL_END + slot, 1, typeId, 1};
        ItemCfg item;
        item.Id = typeId;
        item.AttrId = typeId + 1000;
        item.IconId = iconId;
        ItemConfig.LoadConfig(item);
        AttrCfg attr;
        attr.Id = typeId + 1000;
        attr.DC = dc;
        AttrConfig.LoadConfig(attr);
    }
    // Puts a stack into a bag cell. Cells are keyed by position, so a second call for the same
    // position replaces the stack.
    void own(int32_t pos, int32_t typeId, int32_t number) {
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = number;
        NetClient.mItems[pos] = item;
    }
    // The slot's cool-down sweep, found by its type among the button's children. Null if the slot
    // has none.
    std::shared_ptr<host::ProgressTimer> mark(int slot) {
        for (const auto& c : w(root, "btn_props" + std::to_string(slot))->getChildren())
            if (auto p = std::dynamic_pointer_cast<host::ProgressTimer>(c))
                return p;
        return nullptr;
    }
};

TEST_F(PotionSlots, CoolDownsOutsideZeroToEightCountOneSecond) {
    // DC on the left, resulting seconds on the right. Both bounds are excluded: 7 is taken as it
    // stands, while 0, 8 and -1 fall back to 1.
    const std::pair<int64_t, double> cases[] = {{3, 3}, {7, 7}, {0, 1}, {8, 1}, {-1, 1}};
    int slot = 1;
    for (const auto& [dc, cd] : cases) {
        // Types 201 to 205, one for each slot, so no two slots share a cool-down setting.
        bind(slot, 200 + slot, dc);
        own(slot, 200 + slot, 1);
        ++slot;
    }
    UICenterBottom::init_ui(root);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(UIPropModel::slot(i).coolDown, cases[i - 1].second) << i;
    // DC 3: the sweep runs 3.5 s.
    UIPropModel::pushPropButtons(1);
    EXPECT_TRUE(mark(1)->isVisible());
    // 3.4 s is just inside the 3.5 s sweep, and the next 0.2 s ends just past it: the sweep lasts
    // half a second longer than the cool-down.
    seconds(3.4);
    EXPECT_TRUE(UIPropModel::slot(1).cooling);
    seconds(0.2);
    EXPECT_FALSE(UIPropModel::slot(1).cooling);
    EXPECT_FALSE(mark(1)->isVisible());
    // DC 0: 1.5 s.
    UIPropModel::pushPropButtons(3);
    seconds(1.4);
    EXPECT_TRUE(UIPropModel::slot(3).cooling);
    seconds(0.2);
    EXPECT_FALSE(UIPropModel::slot(3).cooling);
}

// Follows one slot from use through cooling to the empty bag, counting the messages sent on the
// way.
TEST_F(PotionSlots, ATapUsesTheFirstCellAndNoSecondUseWhileCooling) {
    bind(2, 301, 3);
    // Two stacks of one type, the later cell added first. The slot shows 2 + 5 = 7, and the use
    // must pick cell 4 regardless of the order of adding.
    own(9, 301, 2);
    own(4, 301, 5);
    UICenterBottom::init_ui(root);
    EXPECT_EQ(text(w(root, "btn_props2"), "lbl_props_num"), "7");
    EXPECT_EQ(w<host::ImageView>(w(root, "btn_props2"), "img_icon")->getTextureName(), "picicon/30.png");
    uint64_t before = sentCount();
    UIPropModel::pushPropButtons(2);
    ASSERT_EQ(sentCount(), before + 1);
    // The message is read in the order it was written: command, cell position, item type and
    // count.
    core::ByteArray sent(sendBuffer->bytes());
    EXPECT_EQ(sent.readUShort(), NetProtocol::cReqBagUseItem);
    EXPECT_EQ(sent.readInt(), 4);
    EXPECT_EQ(sent.readInt(), 301);
    EXPECT_EQ(sent.readInt(), 1);
    UIPropModel::pushPropButtons(2);
    // The slot is still cooling, so the second press sends nothing.
    EXPECT_EQ(sentCount(), before + 1);

    // The last item goes: the slot looks empty at the next change while its sweep runs on.
    NetClient.mItems.clear();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE));
    EXPECT_EQ(text(w(root, "btn_props2"), "lbl_props_num"), "");
    EXPECT_TRUE(UIPropModel::slot(2).cooling);
    // Past the 3.5 s sweep, so the next press is judged by the empty bag and not by the cool-down.
    // It opens the quick-set panel for slot 2 instead of sending a use.
    seconds(4);
    UIPropModel::pushPropButtons(2);
    EXPECT_EQ(sentCount(), before + 1);
    ASSERT_FALSE(named(Notify::EVENT_OPEN_PANEL).empty());
    const NotifyEvent open = named(Notify::EVENT_OPEN_PANEL).back();
    EXPECT_EQ(open.get<std::string>("str"), "panel_quickset");
    EXPECT_EQ(open.fields["mParam"], json({{"type", 2}}));
}

TEST_F(PotionSlots, ParamZeroIsEmptyAndTheIconReloadsOnlyForANewType) {
    bind(1, 401, 2, 50);
    own(1, 401, 1);
    // Written by hand instead of with bind(), because a shortcut with type 0 has no item config
    // behind it. The slot must count as empty although an entry exists.
    NetClient.mShortCut[Const::SHORT_SKILL_END + 3] = ShortCut{Const::SHORT_SKILL_END + 3, 1, 0, 1};
    UICenterBottom::init_ui(root);
    EXPECT_FALSE(UIPropModel::slot(3).itemPosition);
    EXPECT_EQ(w<host::ImageView>(w(root, "btn_props3"), "img_icon")->getTextureName(), "null");
    // The load count after the first draw. A shortcut event for the same type must leave it alone,
    // so the picture is not fetched again on every change.
    int loads = pictureLoads["picicon/50.png"];
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SET_SHORTCUT));
    EXPECT_EQ(pictureLoads["picicon/50.png"], loads);
    // The same slot gets another type with another picture, which has to replace the remembered
    // icon.
    bind(1, 402, 2, 51);
    own(2, 402, 1);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SET_SHORTCUT));
    EXPECT_EQ(UIPropModel::slot(1).iconId, 51);
}

} // namespace hud_bottom_test
