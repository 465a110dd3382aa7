// The month-card screen through the real panel manager: the opening request, the looks and texts of
// a card by its days left and claim, purchases that only open the recharge pop-up with the card's
// offer, claims (also from a greyed button), the attribute briefs and the daily reward line, the
// partial pushes, taps before the first state, pushes of the wrong shape, and the layout.
#include "app/panels/recharge/PanelMonthCard.h"

#include "app/Notify.h"
#include "app/ui/UIRedDot.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_month_card_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kMonthCardKey = "extend_monthcard";
constexpr const char* kMonthCardType = "PanelMonthCard";
constexpr const char* kMonthCardPath = "gui.PanelMonthCard.handlePanelData";
constexpr host::Color4B kMonthCardWhite{255, 255, 255, 255};
constexpr host::Color4B kMonthCardGreen{0, 255, 0, 255};

// The whole state; changes replace fields, a null change removes one.
json monthCardInit(const json& changes = json::object()) {
    json body{{"cmd", "init"},
              {"card_status", {0, 25}},
              {"card_claim_status", {0, 1}},
              {"attridinfo", json::array({json::array(), json::array()})},
              {"rewards", {100, 300}},
              {"payid", {11, 12}},
              {"prize", {30, 98}},
              {"property", {0, 0}}};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().is_null())
            body.erase(it.key());
        else
            body[it.key()] = it.value();
    }
    return body;
}

// What a tap on a card's button did.
struct MonthCardTap {
    std::vector<json> sent;       // requests on the screen's path
    std::vector<json> popUpOpens; // recharge pop-up openings, as {key, num}
    bool operator==(const MonthCardTap&) const = default;
};

void PrintTo(const MonthCardTap& t, std::ostream* os) {
    *os << "sent " << json(t.sent).dump() << ", pop-up " << json(t.popUpOpens).dump();
}

class MonthCardScreen : public screentest::ScreenFixture {
protected:
    void monthCardOpen() {
        open(kMonthCardKey);
        frames(1);
        ASSERT_TRUE(isOpen(kMonthCardKey));
    }
    void monthCardPush(const json& body) {
        push(kMonthCardType, body);
        frames(1);
    }
    std::string monthCardText(const std::string& name) {
        auto t = widget<host::Text>(kMonthCardKey, name);
        return t ? t->getString() : "<none>";
    }
    host::Color4B monthCardColour(const std::string& name) {
        auto t = widget<host::Text>(kMonthCardKey, name);
        return t ? t->getTextColor() : host::Color4B{1, 2, 3, 4};
    }
    bool monthCardShown(const std::string& name) {
        auto w = widget(kMonthCardKey, name);
        return w && w->isVisible();
    }
    bool monthCardBright(const std::string& name) {
        auto w = widget(kMonthCardKey, name);
        return w && w->isBright();
    }
    MonthCardTap monthCardTap(int card) {
        forgetRequests();
        events.clear();
        tapThrough(widget(kMonthCardKey, "monthcard_btn" + std::to_string(card)));
        frames(1);
        MonthCardTap out;
        out.sent = scriptsTo(kMonthCardPath);
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL)) {
            EXPECT_EQ(e.get<std::string>("str"), "extend_rechargePop");
            out.popUpOpens.push_back({{"key", e.fields.value("key", json())}, {"num", e.fields.value("num", json())}});
        }
        return out;
    }
    // The brief labels of a card that are shown, with their texts.
    std::vector<std::string> monthCardBriefs(int card) {
        std::vector<std::string> out;
        for (int n = (card - 1) * 7 + 1; n <= card * 7; ++n)
            if (monthCardShown("attr_brief" + std::to_string(n)))
                out.push_back(monthCardText("attr_brief" + std::to_string(n)));
        return out;
    }
};

MonthCardTap monthCardClaim(int card) {
    return {{json{{"actionid", "claim_rewards"}, {"id", card}}}, {}};
}
MonthCardTap monthCardBuy(const json& key, const json& num) {
    return {{}, {json{{"key", key}, {"num", num}}}};
}

TEST_F(MonthCardScreen, OpeningAsksForTheCardsOnce) {
    forgetRequests();
    monthCardOpen();
    EXPECT_EQ(scriptsTo(kMonthCardPath), (std::vector<json>{json{{"actionid", "init"}}}));
}

// A card's look, days-left line and button by its days left and today's claim.
TEST_F(MonthCardScreen, EachCardIsDrawnAndActsByItsDaysLeftAndClaim) {
    struct Case {
        const char* what;
        int card;
        json status, claimed;
        bool priceLook, claimLook, bright;
        const char* remain;
        host::Color4B colour;
        MonthCardTap tap;
    };
    const std::vector<Case> cases = {
        {"not owned", 1, 0, 0, true, false, true, "激活安全挂机", kMonthCardGreen, monthCardBuy(11, 30)},
        {"not owned, card 2", 2, 0, 0, true, false, true, "激活安全挂机", kMonthCardGreen, monthCardBuy(12, 98)},
        {"owned, claim open", 1, 3, 0, false, true, true, "精英月卡可领取天数：3天", kMonthCardWhite,
         monthCardClaim(1)},
        // Greyed, and the claim still goes: the server answers with its own refusal.
        {"owned, claimed today", 2, 25, 1, false, true, false, "无忧月卡可领取天数：25天", kMonthCardWhite,
         monthCardClaim(2)},
        {"negative days", 1, -1, 0, false, false, true, "激活安全挂机", kMonthCardGreen, MonthCardTap{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        monthCardOpen();
        json status = {7, 7}, claimed = {0, 0};
        status[c.card - 1] = c.status;
        claimed[c.card - 1] = c.claimed;
        monthCardPush(monthCardInit({{"card_status", status}, {"card_claim_status", claimed}}));
        const std::string n = std::to_string(c.card);
        EXPECT_EQ(monthCardShown("monthcard_prize" + n), c.priceLook);
        EXPECT_EQ(monthCardShown("monthcard_lq" + n), c.claimLook);
        EXPECT_EQ(monthCardBright("monthcard_btn" + n), c.bright);
        EXPECT_EQ(monthCardBright("monthcard_lq" + n), c.bright);
        EXPECT_EQ(monthCardText("remain_tips" + n), c.remain);
        EXPECT_EQ(monthCardColour("remain_tips" + n), c.colour);
        EXPECT_EQ(monthCardTap(c.card), c.tap);
        close(kMonthCardKey);
        close("extend_rechargePop");
    }
}

TEST_F(MonthCardScreen, TheBuyTapOpensTheRechargePopUpWithTheCardsOffer) {
    monthCardOpen();
    monthCardPush(monthCardInit({{"card_status", {0, 0}}, {"payid", {"2001", 2002}}, {"prize", {30, 68.5}}}));
    EXPECT_EQ(monthCardTap(2), monthCardBuy(2002, 68.5));
    EXPECT_TRUE(isOpen("extend_rechargePop"));
    close("extend_rechargePop");
    EXPECT_EQ(monthCardTap(1), monthCardBuy("2001", 30));
}

TEST_F(MonthCardScreen, BriefsShowTheCardsBonusesAndTheDailyIngots) {
    monthCardOpen();
    // Card 1: three bonuses (the attack range makes one); card 2 more than its seven labels hold.
    const json card1 = json::array({{"HpMax", 300}, {"DC", 10}, {"DCMax", 20}, {"Hit", 5}});
    const json card2 = json::array({{"DC", 1},
                                    {"DCMax", 2},
                                    {"MC", 3},
                                    {"MCMax", 4},
                                    {"SC", 5},
                                    {"SCMax", 6},
                                    {"AC", 7},
                                    {"ACMax", 8},
                                    {"HpMax", 9},
                                    {"MpMax", 10},
                                    {"Hit", 11},
                                    {"Dodge", 12}});
    monthCardPush(monthCardInit({{"attridinfo", {card1, card2}}, {"rewards", {100, 300}}}));
    EXPECT_EQ(monthCardBriefs(1), (std::vector<std::string>{"攻击:10-20", "生命值:300", "命中:5"}));
    for (int n = 4; n <= 7; ++n)
        EXPECT_FALSE(monthCardShown("attr_brief" + std::to_string(n))) << n;
    EXPECT_EQ(monthCardBriefs(2), (std::vector<std::string>{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8", "生命值:9",
                                                            "魔法值:10", "命中:11"}));
    auto brief = widget<host::Text>(kMonthCardKey, "attr_brief1");
    ASSERT_TRUE(brief);
    EXPECT_TRUE(brief->getOutline().enabled);
    EXPECT_EQ(brief->getOutline().color, (host::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(brief->getOutline().size, 2);
    EXPECT_EQ(monthCardText("reward_tips1"), "每日可领取100元宝");
    EXPECT_EQ(monthCardText("reward_tips2"), "每日可领取300元宝");

    // A later state with fewer bonuses hides the labels it no longer fills.
    monthCardPush(monthCardInit({{"attridinfo", {json::array({{"Hit", 1}}), "none"}}}));
    EXPECT_EQ(monthCardBriefs(1), std::vector<std::string>{"命中:1"});
    EXPECT_TRUE(monthCardBriefs(2).empty());
}

TEST_F(MonthCardScreen, TheDaysAndTheClaimsArriveAloneAndAGreyedCardStaysGrey) {
    monthCardOpen();
    monthCardPush(monthCardInit({{"card_status", {5, 5}}, {"card_claim_status", {1, 0}}}));
    EXPECT_FALSE(monthCardBright("monthcard_btn1"));
    EXPECT_TRUE(monthCardBright("monthcard_btn2"));

    // The claim flags go back to 0 (a new day): nothing brightens before the screen opens again.
    monthCardPush(json{{"cmd", "claim_rewards"}, {"card_claim_status", {0, 1}}});
    EXPECT_FALSE(monthCardBright("monthcard_btn1"));
    EXPECT_FALSE(monthCardBright("monthcard_lq1"));
    EXPECT_FALSE(monthCardBright("monthcard_btn2"));
    EXPECT_EQ(monthCardText("remain_tips1"), "精英月卡可领取天数：5天");

    // Card 2 runs out: the price look is back and the button buys with the offer of the first state.
    monthCardPush(json{{"cmd", "fresh"}, {"card_status", {4, 0}}});
    EXPECT_EQ(monthCardText("remain_tips1"), "精英月卡可领取天数：4天");
    EXPECT_EQ(monthCardText("remain_tips2"), "激活安全挂机");
    EXPECT_EQ(monthCardColour("remain_tips2"), kMonthCardGreen);
    EXPECT_TRUE(monthCardShown("monthcard_prize2"));
    EXPECT_FALSE(monthCardShown("monthcard_lq2"));
    EXPECT_EQ(monthCardTap(2), monthCardBuy(12, 98));
    EXPECT_EQ(monthCardTap(1), monthCardClaim(1));

    // A reopened screen starts bright.
    close(kMonthCardKey);
    monthCardOpen();
    monthCardPush(monthCardInit({{"card_status", {5, 5}}, {"card_claim_status", {0, 0}}}));
    EXPECT_TRUE(monthCardBright("monthcard_btn1"));
}

TEST_F(MonthCardScreen, TapsBeforeTheFirstStateDoNothing) {
    monthCardOpen();
    EXPECT_EQ(monthCardTap(1), MonthCardTap{});
    EXPECT_EQ(monthCardTap(2), MonthCardTap{});
    // Days alone give no offer to buy and no leave to claim yet.
    monthCardPush(json{{"cmd", "fresh"}, {"card_status", {3, 0}}});
    EXPECT_EQ(monthCardText("remain_tips1"), "精英月卡可领取天数：3天");
    EXPECT_EQ(monthCardTap(1), MonthCardTap{});
    EXPECT_EQ(monthCardTap(2), MonthCardTap{});
    monthCardPush(monthCardInit());
    EXPECT_EQ(monthCardTap(1), monthCardBuy(11, 30));
}

// Lists too short or of the wrong kind leave the card they miss as it was.
TEST_F(MonthCardScreen, ShortOrMalformedListsLeaveTheCardTheyMissUntouched) {
    struct Case {
        const char* what;
        json changes;
        MonthCardTap card1, card2;
        const char* remain2;
        bool priceLook2;
    };
    const std::vector<Case> cases = {
        {"one day count", {{"card_status", json::array({0})}}, monthCardBuy(11, 30), MonthCardTap{}, "", false},
        {"days not a list", {{"card_status", "0,25"}}, MonthCardTap{}, MonthCardTap{}, "", false},
        {"days of no number", {{"card_status", {0, json::object()}}}, monthCardBuy(11, 30), MonthCardTap{}, "", false},
        {"days too large", {{"card_status", {0, 1e300}}}, monthCardBuy(11, 30), MonthCardTap{}, "", false},
        {"days as digits",
         {{"card_status", {"0", "25"}}},
         monthCardBuy(11, 30),
         monthCardClaim(2),
         "无忧月卡可领取天数：25天",
         false},
        {"one pay id",
         {{"card_status", {0, 0}}, {"payid", json::array({11})}},
         monthCardBuy(11, 30),
         MonthCardTap{},
         "激活安全挂机",
         true},
        {"one price",
         {{"card_status", {0, 0}}, {"prize", json::array({30})}},
         monthCardBuy(11, 30),
         MonthCardTap{},
         "激活安全挂机",
         true},
        {"no price list",
         {{"card_status", {0, 0}}, {"prize", nullptr}},
         MonthCardTap{},
         MonthCardTap{},
         "激活安全挂机",
         true},
        {"a pay id record",
         {{"card_status", {0, 0}}, {"payid", {11, {{"id", 12}}}}},
         monthCardBuy(11, 30),
         MonthCardTap{},
         "激活安全挂机",
         true},
        {"claims short",
         {{"card_claim_status", json::array({0})}},
         monthCardBuy(11, 30),
         monthCardClaim(2),
         "无忧月卡可领取天数：25天",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        monthCardOpen();
        monthCardPush(monthCardInit(c.changes));
        EXPECT_EQ(monthCardText("remain_tips2"), c.remain2);
        EXPECT_EQ(monthCardShown("monthcard_prize2"), c.priceLook2);
        EXPECT_EQ(monthCardTap(1), c.card1);
        EXPECT_EQ(monthCardTap(2), c.card2);
        close(kMonthCardKey);
        close("extend_rechargePop");
    }

    // A later state with short or odd price lists takes what it gives and keeps the rest of the offer.
    monthCardOpen();
    monthCardPush(monthCardInit({{"card_status", {0, 0}}}));
    monthCardPush(
        monthCardInit({{"card_status", {0, 0}}, {"payid", {21, {{"id", 22}}}}, {"prize", json::array({35})}}));
    EXPECT_EQ(monthCardTap(2), monthCardBuy(12, 98));
    close("extend_rechargePop");
    EXPECT_EQ(monthCardTap(1), monthCardBuy(21, 35));
    close("extend_rechargePop");
    close(kMonthCardKey);

    // A later push that misses card 2 keeps its days.
    monthCardOpen();
    monthCardPush(monthCardInit());
    monthCardPush(json{{"cmd", "fresh"}, {"card_status", json::array({6})}});
    EXPECT_EQ(monthCardText("remain_tips1"), "精英月卡可领取天数：6天");
    EXPECT_EQ(monthCardText("remain_tips2"), "无忧月卡可领取天数：25天");
    // Rewards that are no number leave the line; other cmds and types are not this screen's.
    monthCardPush(monthCardInit({{"rewards", {"many", nullptr}}}));
    EXPECT_EQ(monthCardText("reward_tips1"), "每日可领取100元宝");
    monthCardPush(json{{"cmd", "init_other"}, {"card_status", {0, 0}}});
    push("PanelInvest", monthCardInit({{"card_status", {0, 0}}}).dump());
    frames(1);
    EXPECT_EQ(monthCardText("remain_tips2"), "无忧月卡可领取天数：25天");
}

// The server's red dots 1051 and 1052 mark the two buttons while the screen is open.
TEST_F(MonthCardScreen, TheServersRedDotsMarkTheirCardsButtons) {
    struct Hooked {
        explicit Hooked(const LayerPanelPtr& panels) { UISceneGame.m_LayerPanel = panels; }
        ~Hooked() { UISceneGame.m_LayerPanel = nullptr; }
    } hooked(panels);
    UIRedDot::init(scene);
    monthCardOpen();
    const auto dotted = [&](int card) {
        auto button = widget(kMonthCardKey, "monthcard_btn" + std::to_string(card));
        return button && button->getChildByName("redPoint");
    };
    push("redPoint", json{{"lv", 1052}, {"visible", true}, {"index", 1}});
    frames(1);
    EXPECT_FALSE(dotted(1));
    EXPECT_TRUE(dotted(2));
    push("redPoint", json{{"lv", 1051}, {"visible", true}, {"index", 1}});
    frames(1);
    EXPECT_TRUE(dotted(1));
}

TEST_F(MonthCardScreen, TheLayoutHoldsBothCardsNamedNodes) {
    const char* file = "uilayout/PanelMonthCard.uif";
    std::vector<screentest::LayoutNode> want;
    for (int card = 1; card <= 2; ++card) {
        const std::string n = std::to_string(card), bg = "img_card_bg" + n;
        want.push_back({file, "monthcard_btn" + n, bg, 2, std::nullopt, true});
        want.push_back({file, "monthcard_lq" + n, bg, 1, std::nullopt, false});
        want.push_back({file, "monthcard_prize" + n, bg, 1, std::nullopt, false});
        want.push_back({file, "reward_tips" + n, bg, 3, std::string(), true});
        want.push_back({file, "remain_tips" + n, bg, 3, std::string(), true});
        for (int b = (card - 1) * 7 + 1; b <= card * 7; ++b)
            want.push_back({file, "attr_brief" + std::to_string(b), bg, 3, std::string(), true});
    }
    screentest::expectLayoutRows(file, "PanelMonthCard", want);
    screentest::expectBuiltRoot(file, "PanelMonthCard", 960, 600);
}

} // namespace panel_month_card_test
