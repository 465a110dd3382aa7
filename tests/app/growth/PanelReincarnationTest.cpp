// The reincarnation screen through the real panel manager: the data request at opening, the two
// count boxes and the looping effect, the controls before the first data, the drawing of a
// "reqData" push (levels, price cells, attribute rows, limit and price lines, the bar), the plus
// and minus under the daily limit with their two notices, the typed counts (whatever is not a
// whole number of at least 0 counts as 0), and the buys with the funds check over bound and
// unbound money, wide enough for any count.
#include "app/panels/growth/PanelReincarnation.h"

#include "app/NetTestUtil.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "core/AnimationManager.h"
#include "host/EditBox.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panel_reincarnation_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens the screen and finds its widgets, the type addresses pushes to it, and the path
// selects its requests. Key and type have the same text but go to different calls.
constexpr const char* kReinKey = "PanelReincarnation";
constexpr const char* kReinPath = "gui.PanelReincarnation.handlePanelData";
constexpr const char* kReinType = "PanelReincarnation";
constexpr const char* kReinLayout = "uilayout/PanelReincarnation.uif";
// Written in the form that reinNotices produces, the message and its type joined by a bar, so that
// a notice can be compared as one string.
constexpr const char* kReinDouble = "当前数量已超出限购次数，超出数量将按双倍计算！|alert";
constexpr const char* kReinCap = "当前数量已超出今日限购次数！|alert";

// Each purchase has two price pairs of item type and price: "item1" applies while the day's limit
// is not reached and "purchase1" from then on. With a limit of 5 and 3 bought, gold costs 500 a
// unit and ingots 20. Tests change single keys of the returned copy.
json reinData() {
    return {{"level", 3},
            {"xjlevel", "四转"},
            {"item1", {10001, 500}},
            {"purchase1", {10001, 1000}},
            {"item2", {10002, 20}},
            {"purchase2", {10002, 40}},
            {"zsnum", 5},
            {"zsnum1", 3},
            {"lsnum", 5},
            {"lsnum1", 3},
            {"buffattinfo",
             json::array({json::array({"DC", 10}), json::array({"DCMax", 20}), json::array({"HpMax", 500})})},
            {"increase", {10003}},
            {"itemnum", 2},
            {"xiuwei", 300},
            {"exp", 1000}};
}

// One purchase's controls and texts, by its index.
struct ReinSide {
    // Sent as "index" in the "diamond" request, where it tells the gold purchase from the ingot
    // one.
    int index;
    const char* minus;
    const char* plus;
    const char* buy;
    // The label repeats the count as text but stays hidden, and it is emptied when typing begins.
    // The box is what the player sees and edits.
    const char* label;
    const char* box;
    const char* limit;
    const char* bought;
};
const ReinSide kReinGold{1, "jian_1", "jia_1", "jia_3", "num_1", "m_account", "zsnum", "zsnum1"};
const ReinSide kReinIngot{2, "jian_2", "jia_2", "jia_4", "num_2", "m_accountls", "lsnum", "lsnum1"};

// Each test starts without money and with a configuration for item 10003 alone, so that an item
// without one, such as 10999, can be shown to leave its line empty.
class ReinScreen : public screentest::ScreenFixture {
protected:
    ReinScreen() {
        ItemCfg c;
        c.Id = 10003;
        c.Name = "转生丹";
        ItemConfig.LoadConfig(c);
        reinMoney(0, 0, 0, 0);
    }

    // The server's money change: gold, bound gold, ingots, bound ingots.
    void reinMoney(int64_t gold, int64_t goldBind, int64_t vcoin, int64_t vcoinBind) {
        core::ByteArray m = nettest::moneyChange(gold, goldBind, vcoin, vcoinBind);
        NetClient.ParseMsg(m);
    }
    void reinOpen() {
        open(kReinKey);
        frames(1);
    }
    void reinPush(const json& data) {
        push(kReinType, json{{"cmd", "reqData"}, {"data", data}});
        frames(1);
    }
    // Opened with a first "reqData" in, nothing asked for and no notice.
    void reinOpenWith(const json& data) {
        reinOpen();
        reinPush(data);
        forgetRequests();
        events.clear();
    }
    std::vector<json> reinSent() { return scriptsTo(kReinPath); }
    std::string reinText(const std::string& name) { return text(holder(kReinKey), name); }
    host::EditBoxPtr reinBox(const ReinSide& side) { return widget<host::EditBox>(kReinKey, side.box); }
    void reinTap(const std::string& name) {
        tapThrough(widget(kReinKey, name));
        frames(1);
    }
    // Reads the recorded events and keeps the alerts, in the order they came. A missing field
    // reads as an empty string, so an alert without a type ends in a bare bar and fails the
    // comparison instead of throwing.
    std::vector<std::string> reinNotices() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT)
                out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }
    // Typed into a box that the player emptied first; with enter the return key, else the keyboard closes.
    void reinType(const ReinSide& side, const std::string& typed, bool enter) {
        auto box = reinBox(side);
        ASSERT_TRUE(box);
        box->setText("");
        box->openKeyboard();
        host::keyboard::type(typed);
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
        frames(1);
    }
    // A missing widget, a missing slot and a slot without a type all give an empty result, so a
    // comparison with a wanted type fails cleanly in each case.
    std::optional<int32_t> reinCellType(const char* cell) {
        auto w = widget(kReinKey, cell);
        auto st = w ? UIItem::slotState(w->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
};

TEST_F(ReinScreen, OpeningAsksForTheDataAndBuildsTheTwoBoxesAndTheLoopingEffect) {
    // The effect's atlas has to exist before the screen opens and starts the animation. It is
    // local here because the other tests of this fixture do not look at the effect.
    screentest::DeviceFiles device;
    device.atlas(AVATAR_RES::EFFECT, 1140014, "rein_");
    reinOpen();
    ASSERT_TRUE(isOpen(kReinKey));
    EXPECT_EQ(reinSent(), (std::vector<json>{{{"actionid", "reqData"}, {"index", 1}}}));

    // Holds a reference to the side, which is sound because both sides are constants that live as
    // long as the program.
    struct Want {
        const ReinSide& side;
        const char* host;
        float width;
        const char* start;
    };
    // The two boxes differ in width and in what they show at first: the gold one is empty, the
    // ingot one has three spaces and a 0. The rest of the checks are shared.
    for (const Want& w : {Want{kReinGold, "shur_box1", 70, ""}, Want{kReinIngot, "shur_box2", 50, "   0"}}) {
        SCOPED_TRACE(w.host);
        auto box = reinBox(w.side);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getParent(), widget(kReinKey, w.host).get());
        EXPECT_EQ(box->getText(), w.start);
        EXPECT_FLOAT_EQ(box->getContentSize().width, w.width);
        EXPECT_FLOAT_EQ(box->getContentSize().height, 45);
        EXPECT_FLOAT_EQ(box->getFontSize(), 20);
        EXPECT_FLOAT_EQ(box->getPositionX(), 38);
        EXPECT_FLOAT_EQ(box->getPositionY(), 15);
        EXPECT_EQ(box->getBackground(), "picicon/null.png");
    }
    // The starting 0 is text of the box itself; the label under it is still empty.
    EXPECT_EQ(reinText("num_2"), "");

    // Three rounds of animation update and frame go by before the sprite is inspected, so the
    // check does not depend on the effect being there in the first frame.
    for (int i = 0; i < 3; ++i) {
        core::AnimationManager::getInstance().update();
        frames(1);
    }
    auto holder = widget(kReinKey, "PanelReincarnation_db5");
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName("effectSprite"));
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 190);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 190);
    // The user value is a pointer to a shared animation, so both the slot and what it holds are
    // tested before the group and id are read.
    const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
    ASSERT_TRUE(anim && *anim);
    EXPECT_EQ((*anim)->group, AVATAR_RES::EFFECT);
    EXPECT_EQ((*anim)->id, 1140014);
    EXPECT_GT(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ReinScreen, BeforeTheFirstDataTheCountAndBuyButtonsDoNothingButAdvanceAsks) {
    // Plenty of both kinds of money, so that a buy which sends nothing is held back by the missing
    // data and not by the funds check.
    reinMoney(100000, 0, 100000, 0);
    reinOpen();
    forgetRequests();
    events.clear();
    for (const ReinSide* side : {&kReinGold, &kReinIngot}) {
        SCOPED_TRACE(side->index);
        // Remembered and not written out, because the two boxes start with different texts. Two
        // plus taps and one minus would leave a count of 1 if the buttons worked, so a change
        // could not cancel itself out.
        const std::string before = reinBox(*side)->getText();
        reinTap(side->plus);
        reinTap(side->plus);
        reinTap(side->minus);
        reinTap(side->buy);
        EXPECT_EQ(reinBox(*side)->getText(), before);
    }
    EXPECT_EQ(reinSent(), std::vector<json>{});
    EXPECT_EQ(reinNotices(), std::vector<std::string>{});

    // The advance button has no arming: each tap asks.
    reinTap("Button");
    reinTap("Button");
    EXPECT_EQ(reinSent(),
              (std::vector<json>{{{"actionid", "repair"}, {"index", 1}}, {{"actionid", "repair"}, {"index", 1}}}));
}

TEST_F(ReinScreen, APushDrawsLevelsCellsRowsLinesAndTheBar) {
    reinOpenWith(reinData());
    // The current level is the number with its suffix, whereas the next level is taken as the text
    // the server sent.
    EXPECT_EQ(reinText("zhuanshuzhi_2"), "3转");
    EXPECT_EQ(reinText("zhuanshuzhi_3"), "四转");
    // The line joins the configured name of the item in "increase" with "itemnum", here 转生丹 and 2.
    EXPECT_EQ(reinText("zhuanshuzhi_1"), "转生丹*2");
    EXPECT_EQ(reinCellType("item_box1"), std::optional<int32_t>(10001));
    EXPECT_EQ(reinCellType("item_box2"), std::optional<int32_t>(10002));
    EXPECT_EQ(reinText("attrinfo_1"), "攻击:");
    EXPECT_EQ(reinText("attrnum_1"), "10-20");
    EXPECT_EQ(reinText("attrinfo_2"), "生命值:");
    EXPECT_EQ(reinText("attrnum_2"), "500");
    for (const char* empty : {"attrinfo_3", "attrnum_3", "attrinfo_4", "attrnum_4"})
        EXPECT_EQ(reinText(empty), "") << empty;
    // Bought units stand before the limit. With 3 of 5 bought the limit is not reached, so the
    // price lines show the 500 and 20 of "item1" and "item2".
    EXPECT_EQ(reinText("xiangouinfo_1"), "每日限购：3/5");
    EXPECT_EQ(reinText("xiaohaoinfo_1"), "金币：500");
    EXPECT_EQ(reinText("xiangouinfo_2"), "每日限购：3/5");
    EXPECT_EQ(reinText("xiaohaoinfo_2"), "元宝：20");
    auto bar = widget<UILoadingBar>(kReinKey, "PanelReincarnation_db10");
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->getValue(), 300);
    EXPECT_DOUBLE_EQ(bar->getMax(), 1000);
    ASSERT_TRUE(bar->getLabel());
    EXPECT_EQ(bar->getLabel()->getString(), "300/1000");

    // The day's limit reached: twice the limit and the price beyond it; big prices shortened.
    json d = reinData();
    // Reaching the limit exactly is enough: 5 of 5 shows 5/10 and switches to the price in
    // "purchase1", where 150000 is shortened to 15W. The ingot side goes past even the doubled
    // limit, and 7/4 is shown as it is.
    d["zsnum1"] = 5;
    d["purchase1"] = {10001, 150000};
    d["lsnum"] = 2;
    d["lsnum1"] = 7;
    // Without "xjlevel" the next level is worked out as the current one plus 1, so 3 gives 4转.
    d.erase("xjlevel");
    d["increase"] = {10999};
    // A bar cannot be measured against an exp of 0, so 100 takes its place and 42 reads as 42/100.
    d["exp"] = 0;
    d["xiuwei"] = 42;
    reinPush(d);
    EXPECT_EQ(reinText("xiangouinfo_1"), "每日限购：5/10");
    EXPECT_EQ(reinText("xiaohaoinfo_1"), "金币：15W");
    EXPECT_EQ(reinText("xiangouinfo_2"), "每日限购：7/4");
    EXPECT_EQ(reinText("xiaohaoinfo_2"), "元宝：40");
    EXPECT_EQ(reinText("zhuanshuzhi_3"), "4转");
    EXPECT_EQ(reinText("zhuanshuzhi_1"), "") << "no configuration for the item";
    EXPECT_DOUBLE_EQ(bar->getMax(), 100) << "measured against 100";
    EXPECT_EQ(bar->getLabel()->getString(), "42/100");

    // Limits and prices that are not numbers read as 0; other commands and types draw nothing.
    d["zsnum"] = "many";
    d["zsnum1"] = json::array();
    d["item1"] = {10001, "cheap"};
    d["purchase1"] = {10001, nullptr};
    reinPush(d);
    EXPECT_EQ(reinText("xiangouinfo_1"), "每日限购：0/0");
    EXPECT_EQ(reinText("xiaohaoinfo_1"), "金币：0");
    // Both pushes carry good data that would draw 3/5, so a line still at 0/0 shows that neither
    // was taken. One has the wrong command, the other the wrong type.
    push(kReinType, json{{"cmd", "other"}, {"data", reinData()}});
    push("PanelRealm", json{{"cmd", "reqData"}, {"data", reinData()}});
    frames(1);
    EXPECT_EQ(reinText("xiangouinfo_1"), "每日限购：0/0");
}

// The count may rise until bought plus count is twice the limit. With 5 allowed and 3 bought, 2
// units are left at the normal price and 10 - 3 = 7 can be chosen altogether.
TEST_F(ReinScreen, PlusClimbsToTwiceTheLimitWithTheDoublePriceNoticeAndStopsThere) {
    for (const ReinSide* side : {&kReinGold, &kReinIngot}) {
        SCOPED_TRACE(side->index);
        reinOpenWith(reinData()); // limit 5, 3 bought
        for (int tap = 1; tap <= 8; ++tap) {
            SCOPED_TRACE(tap);
            // Clears the notices of the tap before, so that each tap is judged alone: taps 1 and 2
            // are silent, 3 to 7 warn of the double price, and 8 is refused with the other notice
            // and leaves the count at 7.
            events.clear();
            reinTap(side->plus);
            const int count = std::min(tap, 7);
            EXPECT_EQ(reinBox(*side)->getText(), std::to_string(count));
            EXPECT_EQ(reinText(side->label), std::to_string(count));
            EXPECT_FALSE(widget(kReinKey, side->label)->isVisible());
            const std::vector<std::string> want =
                tap <= 2 ? std::vector<std::string>{}
                         : std::vector<std::string>{tap <= 7 ? std::string(kReinDouble) : std::string(kReinCap)};
            EXPECT_EQ(reinNotices(), want);
        }
        // Minus goes down to 0 and no further, silently.
        events.clear();
        // Nine taps from a count of 7 are two more than needed, so the last two try to go below 0.
        for (int tap = 0; tap < 9; ++tap)
            reinTap(side->minus);
        EXPECT_EQ(reinBox(*side)->getText(), "0");
        EXPECT_EQ(reinNotices(), std::vector<std::string>{});

        // All of today's units bought: every unit is beyond the limit.
        json d = reinData();
        // With 5 of 5 bought, the first unit is already the sixth of the day, so the double price
        // notice comes at a count of 1 and not at 3 as before.
        d[side->bought] = 5;
        reinPush(d);
        events.clear();
        reinTap(side->plus);
        EXPECT_EQ(reinBox(*side)->getText(), "1");
        EXPECT_EQ(reinNotices(), std::vector<std::string>{kReinDouble});
        close(kReinKey);
        frames(1);
    }
    EXPECT_EQ(reinSent(), std::vector<json>{});
}

TEST_F(ReinScreen, ABuySendsTheCountAndZeroesItAtOnceWhenBoundAndUnboundMoneyCoverIt) {
    // The changes replace keys of reinData. sent is optional because 0 is a count that really goes
    // out, as in the first case, and has to differ from a refusal. notice is null where the buy
    // goes through, and is not read then.
    struct Case {
        const char* what;
        const ReinSide& side;
        json changes;     // over reinData
        int64_t money[4]; // gold, bound gold, ingots, bound ingots
        int plusTaps;
        std::optional<int64_t> sent; // nothing: refused
        const char* notice;
    };
    // The cases sit on both sides of the exact price. Three units cost 1500, covered by 1000 and
    // 500 bound but not by 1499 together. The third unit is beyond the limit and is still reckoned
    // at 500, since the price depends on whether the limit was reached before this buy. With 5
    // bought, two units cost 2000 and 1999 is refused.
    const std::vector<Case> cases{
        {"a count of 0 costs nothing", kReinGold, json::object(), {0, 0, 0, 0}, 0, 0, nullptr},
        {"3 at 500 from 1000 and 500 bound", kReinGold, json::object(), {1000, 500, 0, 0}, 3, 3, nullptr},
        {"3 at 500 from 1000 and 499 bound",
         kReinGold,
         json::object(),
         {1000, 499, 0, 0},
         3,
         std::nullopt,
         "金币不足!|alert"},
        {"all bought: 1000 a unit", kReinGold, {{"zsnum1", 5}}, {1999, 0, 0, 0}, 2, std::nullopt, "金币不足!|alert"},
        {"all bought, enough", kReinGold, {{"zsnum1", 5}}, {0, 2000, 0, 0}, 2, 2, nullptr},
        {"ingots from bound ones", kReinIngot, json::object(), {0, 0, 0, 60}, 3, 3, nullptr},
        {"ingots short", kReinIngot, json::object(), {0, 0, 50, 9}, 3, std::nullopt, "元宝不足!|alert"},
        {"gold does not pay for ingots",
         kReinIngot,
         json::object(),
         {999999, 999999, 0, 0},
         1,
         std::nullopt,
         "元宝不足!|alert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json d = reinData();
        // Overwrites the named keys and keeps the others, so each case states just what makes it
        // different.
        d.update(c.changes);
        reinMoney(c.money[0], c.money[1], c.money[2], c.money[3]);
        reinOpenWith(d);
        for (int i = 0; i < c.plusTaps; ++i)
            reinTap(c.side.plus);
        // Going past the limit with the plus taps has raised notices of its own. They are dropped
        // here so that what remains comes from the buy.
        forgetRequests();
        events.clear();
        reinTap(c.side.buy);
        if (c.sent) {
            EXPECT_EQ(reinSent(),
                      (std::vector<json>{{{"actionid", "diamond"}, {"index", c.side.index}, {"num", *c.sent}}}));
            EXPECT_EQ(reinNotices(), std::vector<std::string>{});
            // The count is set back as soon as the request goes out, so a second tap on the button
            // would not repeat the same purchase.
            EXPECT_EQ(reinBox(c.side)->getText(), "0") << "before any answer";
            EXPECT_EQ(reinText(c.side.label), "0");
            EXPECT_FALSE(widget(kReinKey, c.side.label)->isVisible());
            // The count is 0 now: one minus changes nothing.
            reinTap(c.side.minus);
            EXPECT_EQ(reinBox(c.side)->getText(), "0");
        } else {
            EXPECT_EQ(reinSent(), std::vector<json>{});
            EXPECT_EQ(reinNotices(), std::vector<std::string>{c.notice});
            EXPECT_EQ(reinBox(c.side)->getText(), std::to_string(c.plusTaps)) << "a refusal keeps the count";
        }
        close(kReinKey);
        frames(1);
    }
}

TEST_F(ReinScreen, ATypedCountIsAWholeNumberOfAtLeastZeroOrElseZero) {
    reinMoney(0, 0, 0, 0);
    // count is what the buy sends and boxAfter what the box shows, and the two can part. For "abc"
    // the count is 0 either way, but return rewrites the box to 0 while closing the keyboard
    // leaves "abc" standing.
    struct Case {
        std::string typed;
        bool enter;
        int64_t count;
        std::string boxAfter;
    };
    // Surrounding spaces are accepted, and 1e3 counts as a whole number, 1000. Twenty nines exceed
    // 64 bits and give 0, not a capped or wrapped value.
    const std::vector<Case> cases{
        {"12", true, 12, "12"},
        {"12", false, 12, "12"},
        {" 7 ", true, 7, "7"},
        {"abc", true, 0, "0"},
        {"abc", false, 0, "abc"},
        {"-5", true, 0, "0"},
        {"-5", false, 0, "-5"},
        {"2.5", true, 0, "0"},
        {"", true, 0, "0"},
        {"1e3", true, 1000, "1000"},
        {"99999999999999999999", true, 0, "0"},
    };
    // A price of 0 lets any count through the funds check with no money at all, so the request
    // shows the count as it was understood. Changing "item1" and "item2" is enough because 3 of 5
    // are bought and the price beyond the limit is not in use.
    json free = reinData();
    free["item1"] = {10001, 0};
    free["item2"] = {10002, 0};
    for (const ReinSide* side : {&kReinGold, &kReinIngot}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(side->index) + " [" + c.typed + "]" + (c.enter ? " with return" : ""));
            reinOpenWith(free);
            // The label under the box empties when typing begins.
            reinTap(side->plus);
            ASSERT_EQ(reinText(side->label), "1");
            reinType(*side, c.typed, c.enter);
            EXPECT_EQ(reinText(side->label), "");
            EXPECT_EQ(reinBox(*side)->getText(), c.boxAfter);
            // A typed count is not held to the limit; the server checks it.
            forgetRequests();
            reinTap(side->buy);
            EXPECT_EQ(reinSent(),
                      (std::vector<json>{{{"actionid", "diamond"}, {"index", side->index}, {"num", c.count}}}));
            close(kReinKey);
            frames(1);
        }
    }
}

// The balance is 9 * 10^18, just within a signed 64-bit number, so large counts lead to products
// that such a number cannot hold.
TEST_F(ReinScreen, TheFundsCheckMultipliesWideEnoughForAnyCount) {
    json d = reinData();
    d["item1"] = {10001, 1000000000000LL}; // 10^12 a unit
    const int64_t have = 9000000000000000000LL;
    reinMoney(have, 0, 0, 0);
    struct Case {
        const char* typed;
        bool sent;
    };
    // 10^7 units need 10^19, past what 64 bits hold: a product that wrapped would pass.
    for (const Case& c : {Case{"9000000", true}, Case{"9000001", false}, Case{"10000000", false},
                          Case{"18446744", false}, Case{"8000000000000000", false}}) {
        SCOPED_TRACE(c.typed);
        reinOpenWith(d);
        reinType(kReinGold, c.typed, true);
        // Typing is over by now, so what is recorded from here on belongs to the buy.
        events.clear();
        reinTap("jia_3");
        if (c.sent) {
            EXPECT_EQ(reinSent().size(), 1u);
            EXPECT_EQ(reinNotices(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(reinSent(), std::vector<json>{});
            EXPECT_EQ(reinNotices(), std::vector<std::string>{"金币不足!|alert"});
        }
        close(kReinKey);
        frames(1);
    }
}

// Holds the layout to the node names that the screen and the tests above look up as strings, which
// the compiler cannot check.
TEST(ReinLayout, TheLayoutHasTheNodesTheScreenNeeds) {
    enum { kImage = 1, kButton = 2, kLabel = 3 };
    const char* f = kReinLayout;
    const char* bg = "PanelReincarnation_db1";
    // The bar's row also names UILoadingBar, because the node has to be built as that class: the
    // drawing test fetches it as one to read its value and maximum. The two count labels belong to
    // the shur boxes, which also hold the edit boxes.
    std::vector<screentest::LayoutNode> nodes{
        {f, "Button", bg, kButton, "转 生", true},
        {f, "jia_3", bg, kButton, "购 买", true},
        {f, "jia_4", bg, kButton, "购 买", true},
        {f, "shur_box1", bg, kImage, std::nullopt, true},
        {f, "shur_box2", bg, kImage, std::nullopt, true},
        {f, "num_1", "shur_box1", kLabel, "", true},
        {f, "num_2", "shur_box2", kLabel, "", true},
        {f, "item_box1", bg, kImage, std::nullopt, true},
        {f, "item_box2", bg, kImage, std::nullopt, true},
        {f, "PanelReincarnation_db10", bg, kImage, std::nullopt, true, "UILoadingBar"},
        {f, "PanelReincarnation_db5", bg, kImage, std::nullopt, true},
    };
    for (const char* b : {"jian_1", "jia_1", "jian_2", "jia_2"})
        nodes.push_back({f, b, bg, kButton, std::nullopt, true});
    for (const char* l : {"zhuanshuzhi_1", "zhuanshuzhi_2", "zhuanshuzhi_3", "xiangouinfo_1", "xiangouinfo_2",
                          "xiaohaoinfo_1", "xiaohaoinfo_2"})
        nodes.push_back({f, l, bg, kLabel, "", true});
    // Four pairs of labels, of which the sample data fills two; the drawing test expects the other
    // two to be empty.
    for (int i = 1; i <= 4; ++i) {
        nodes.push_back({f, "attrinfo_" + std::to_string(i), bg, kLabel, "", true});
        nodes.push_back({f, "attrnum_" + std::to_string(i), bg, kLabel, "", true});
    }
    screentest::expectLayoutRows(f, "PanelReincarnation", nodes);
    screentest::expectBuiltRoot(f, "PanelReincarnation", 1185, 872);
}

} // namespace panel_reincarnation_test
