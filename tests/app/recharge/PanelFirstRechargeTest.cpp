// The first-recharge screens through the real panel manager: the single gift (its eight slots, the
// recharge-or-claim place, a greyed claim that still sends and stays grey) and the tiered screen
// (tabs up to the last claimed tier plus one, red dots, the three action states, tier 1 to the
// recharge screen and the others to the pop-up with their offer, the flag update, the effect nodes
// scaled by whole hundreds), with both layouts' named nodes.
#include "app/panels/recharge/PanelFirstRecharge.h"
#include "app/panels/recharge/PanelFirstRechargenew.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_first_recharge_test {

using nlohmann::json;
using utiltest::tapThrough;

// The keys differ from the push types: the gift opens by this key but listens to
// PanelFirstRecharge, and the tiered screen listens to PanelFirstRechargenew.
constexpr const char* kFirstPayGiftKey = "extend_newacti";
constexpr const char* kFirstPayTierKey = "extend_firstrecharge";
// The two request paths differ only by the "new" in the middle. The key test checks both, so a
// request sent to the other screen's path is noticed.
constexpr const char* kFirstPayGiftPath = "gui.PanelFirstRecharge.handlePanelData";
constexpr const char* kFirstPayTierPath = "gui.PanelFirstRechargenew.handlePanelData";

// Shared setup and readers for both screens. Unlike a fixture that opens its panel in the
// constructor, this one leaves opening to each test, because the tests differ in which screen they
// open and how often.
class FirstPayScreens : public screentest::ScreenFixture {
protected:
    // Registers the items and only two effect atlases: 300031 in the mount group and 300032 in the
    // common effect group. A test that checks what a sprite plays has to use one of these pairs.
    FirstPayScreens() {
        for (int id = 41001; id <= 41020; ++id)
            addItem(id, "首充" + std::to_string(id));
        firstPayDevice.atlas(AVATAR_RES::MOUNT, 300031, "left_");
        firstPayDevice.atlas(AVATAR_RES::EFFECT, 300032, "right_");
    }

    // Opens the screen and runs one frame. No data is pushed, so a test can look at the state
    // before the first init.
    void firstPayOpen(const std::string& key) {
        open(key);
        frames(1);
    }
    // Sends one message and then runs animation updates alternating with frames, so effects the
    // message started have arrived when it returns. Checks on effect sprites rely on this and need
    // no waiting of their own.
    void firstPayPush(const std::string& type, json body) {
        push(type, body.dump());
        frames(1);
        // Effects load asynchronously.
        for (int i = 0; i < 2; ++i) {
            core::AnimationManager::getInstance().update();
            frames(1);
        }
    }
    // The type id in a holder's slot: 0 for an empty slot, -1 for no slot.
    int firstPaySlot(const std::string& key, const std::string& holder) {
        auto box = widget(key, holder);
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId.value_or(0) : -1;
    }
    // The count a slot shows ("" for one or none), or "<none>" without a slot.
    std::string firstPaySlotCount(const std::string& key, const std::string& holder) {
        auto box = widget(key, holder);
        auto slot = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<none>";
    }
    // Reads holders 1 to 8, so the result has eight entries in holder order, and entry 0 belongs
    // to the holder numbered 1.
    std::vector<int> firstPaySlots(const std::string& key, const std::string& prefix) {
        std::vector<int> out;
        for (int i = 1; i <= 8; ++i)
            out.push_back(firstPaySlot(key, prefix + std::to_string(i)));
        return out;
    }
    // Which of the five names numbered 1 to 5 are drawn.
    std::vector<int> firstPaySeen(const std::string& prefix) {
        std::vector<int> out;
        for (int i = 1; i <= 5; ++i)
            if (seen(kFirstPayTierKey, prefix + std::to_string(i)))
                out.push_back(i);
        return out;
    }
    // Which of red_1 to red_5 are set to show (a dot on a hidden tab included).
    std::vector<int> firstPayShown(const std::string& prefix) {
        std::vector<int> out;
        for (int i = 1; i <= 5; ++i)
            if (auto w = widget(kFirstPayTierKey, prefix + std::to_string(i)); w && w->isVisible())
                out.push_back(i);
        return out;
    }
    // A missing widget also reads as not bright, so a false result shows greying only together
    // with a check that the widget is there.
    bool firstPayBright(const std::string& key, const std::string& name) {
        auto w = widget(key, name);
        return w && w->isBright();
    }
    // The opening events raised since the test began, as {str, key, num} records.
    std::vector<json> firstPayOpened() {
        std::vector<json> out;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            out.push_back(e.fields);
        return out;
    }
    // Gives null when the node is missing, has no effect child, or has a child of another kind.
    // The tests use that null as the sign that no effect is present.
    host::SpritePtr firstPayEffect(const std::string& key, const std::string& node) {
        auto w = widget(key, node);
        return std::dynamic_pointer_cast<host::Sprite>(w ? w->getChildByName("mspriteEffect") : nullptr);
    }

    screentest::DeviceFiles firstPayDevice;

    // Takes raw json for each field, so a test can pass numbers, texts or malformed lists through
    // the same helper.
    static json firstPayTier(json items, json payId, json gold) {
        return {{"itemID", std::move(items)}, {"payId", std::move(payId)}, {"gold", std::move(gold)}};
    }
    // Five tiers with distinct items, ids and amounts, so a mix-up between tiers shows. The third
    // holds its payId and gold as texts, which lets the pop-up test check that a value keeps its
    // kind.
    static json firstPayTiers() {
        return json::array({firstPayTier({{41001, 1}, {41002, 2}}, 0, 6),
                            firstPayTier({{41003, 1}, {41004, 5}, {41005, 1}}, 502, 98),
                            firstPayTier({{41006, 3}}, "503", "198"), firstPayTier({{41007, 1}}, 504, 328),
                            firstPayTier({{41008, 1}}, 505, 648)});
    }
    // The red list holds one state per tier, starting at tier 1: 0 is unpaid, 1 is paid but not
    // claimed, and 2 or more is claimed. The two flags default to paid and unclaimed.
    void firstPayInit(json red, json tiers = firstPayTiers(), int firstCharge = 1, int claimState = 0) {
        firstPayPush("PanelFirstRechargenew", {{"cmd", "init"},
                                               {"data", std::move(tiers)},
                                               {"nIsFirstCharge", firstCharge},
                                               {"claimState", claimState},
                                               {"red_data", std::move(red)}});
    }
    // Taps the tab as a player would, so a tier can be chosen this way only once the screen has
    // its tiers and the tab is showing.
    void firstPayTab(int tier) {
        tapThrough(widget(kFirstPayTierKey, "button" + std::to_string(tier)));
        frames(1);
    }
};

TEST_F(FirstPayScreens, TheKeysOpenTheirScreens) {
    struct Case {
        const char* key;
        bool tiered;
    };
    // Two keys lead to the tiered screen and one to the gift. For each key, the class and the init
    // request are checked for both screens, so a key wired to the wrong one fails twice.
    for (const Case& c :
         {Case{"extend_firstrecharge", true}, Case{"extend_firstPay", true}, Case{"extend_newacti", false}}) {
        SCOPED_TRACE(c.key);
        forgetRequests();
        firstPayOpen(c.key);
        ASSERT_TRUE(isOpen(c.key));
        // The typed lookup gives null when the open panel is of the other class, so these two
        // lines together name exactly one class per key.
        EXPECT_EQ(module<PanelFirstRechargenew>(c.key) != nullptr, c.tiered);
        EXPECT_EQ(module<PanelFirstRecharge>(c.key) != nullptr, !c.tiered);
        EXPECT_EQ(scriptsTo(c.tiered ? kFirstPayTierPath : kFirstPayGiftPath),
                  std::vector<json>{json({{"actionid", "init"}})});
        EXPECT_TRUE(scriptsTo(c.tiered ? kFirstPayGiftPath : kFirstPayTierPath).empty());
        // Each screen is closed before the next key opens, since the first two keys share one
        // class and one request path.
        close(c.key);
        frames(1);
    }
}

// --- the gift

TEST_F(FirstPayScreens, TheGiftFillsItsEightSlotsAndLeadsToTheRechargeScreenBeforeTheFirstRecharge) {
    firstPayOpen(kFirstPayGiftKey);
    firstPayPush(
        "PanelFirstRecharge",
        {{"cmd", "init"},
         {"nIsFirstCharge", 0},
         {"claimState", 0},
         // A short list, an id that is no number and one of 0 leave their slots empty.
         {"data", {{"itemID", {41001, 41002, "x", 41004, 0, 41006, "41007"}}, {"itemnum", {1, 2, 3, 4, 5, 6, 7}}}}});
    // The list has seven ids: "x" and 0 leave slots 3 and 5 empty, the text "41007" is read as a
    // number, and slot 8 has no entry.
    EXPECT_EQ(firstPaySlots(kFirstPayGiftKey, "firstRecharge_item_bg_"),
              (std::vector<int>{41001, 41002, 0, 41004, 0, 41006, 41007, 0}));
    // Each slot shows the count at its own index.
    EXPECT_EQ(firstPaySlotCount(kFirstPayGiftKey, "firstRecharge_item_bg_2"), "2");
    // Slot 4 shows 4 although slot 3 before it is empty: a skipped item must not shift the counts
    // of the items after it.
    EXPECT_EQ(firstPaySlotCount(kFirstPayGiftKey, "firstRecharge_item_bg_4"), "4");
    EXPECT_EQ(firstPaySlotCount(kFirstPayGiftKey, "firstRecharge_item_bg_7"), "7");
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_recharge"));
    EXPECT_FALSE(seen(kFirstPayGiftKey, "btn_claim"));

    forgetRequests();
    tapThrough(widget(kFirstPayGiftKey, "btn_recharge"));
    frames(1);
    // Only the last event is compared, because the events from earlier in the test were not
    // cleared here.
    EXPECT_EQ(firstPayOpened().back(), json({{"str", "extend_Recharge"}}));
    EXPECT_TRUE(scriptsTo(kFirstPayGiftPath).empty());
}

TEST_F(FirstPayScreens, AGreyedClaimStillSendsAndStaysGreyUntilTheNextOpening) {
    firstPayOpen(kFirstPayGiftKey);
    // The empty gift object is enough for the claim button to work: with it the taps below send,
    // while the test that pushes no gift finds both buttons idle.
    firstPayPush("PanelFirstRecharge",
                 {{"cmd", "init"}, {"nIsFirstCharge", 1}, {"claimState", 0}, {"data", json::object()}});
    EXPECT_FALSE(seen(kFirstPayGiftKey, "btn_recharge"));
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_claim"));
    EXPECT_TRUE(firstPayBright(kFirstPayGiftKey, "btn_claim"));

    // Removes the init request, so the final list holds just the two claims: one sent while bright
    // and one after the update greyed the button.
    forgetRequests();
    tapThrough(widget(kFirstPayGiftKey, "btn_claim"));
    firstPayPush("PanelFirstRecharge", {{"cmd", "update"}, {"nIsFirstCharge", 1}, {"claimState", 1}});
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_claim"));
    EXPECT_FALSE(firstPayBright(kFirstPayGiftKey, "btn_claim"));
    tapThrough(widget(kFirstPayGiftKey, "btn_claim"));
    frames(1);
    EXPECT_EQ(scriptsTo(kFirstPayGiftPath), (std::vector<json>{{{"actionid", "claim"}}, {{"actionid", "claim"}}}))
        << "greyed, it still sends";

    // Greying goes one way while the screen is open. An update that sets claimState back to 0 must
    // leave the button grey, and only closing and opening again brings it back.
    firstPayPush("PanelFirstRecharge", {{"cmd", "update"}, {"nIsFirstCharge", 1}, {"claimState", 0}});
    EXPECT_FALSE(firstPayBright(kFirstPayGiftKey, "btn_claim")) << "not made bright again while open";
    // This update leaves claimState out. The swap from claim to recharge depends on nIsFirstCharge
    // alone.
    firstPayPush("PanelFirstRecharge", {{"cmd", "update"}, {"nIsFirstCharge", 0}});
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_recharge"));
    EXPECT_FALSE(seen(kFirstPayGiftKey, "btn_claim"));

    close(kFirstPayGiftKey);
    frames(1);
    firstPayOpen(kFirstPayGiftKey);
    firstPayPush("PanelFirstRecharge", {{"cmd", "init"}, {"nIsFirstCharge", 1}, {"claimState", 0}});
    EXPECT_TRUE(firstPayBright(kFirstPayGiftKey, "btn_claim")) << "a new opening starts bright";
}

TEST_F(FirstPayScreens, BeforeTheGiftArrivesAnUpdateSetsTheButtonsButTheyDoNothing) {
    firstPayOpen(kFirstPayGiftKey);
    // Only an update is sent and no init, so the screen knows its flags but has no gift record.
    firstPayPush("PanelFirstRecharge", {{"cmd", "update"}, {"nIsFirstCharge", 1}, {"claimState", 0}});
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_claim"));
    forgetRequests();
    events.clear();
    tapThrough(widget(kFirstPayGiftKey, "btn_claim"));
    // Swaps to the recharge button, so the second half of the check covers that button too. Both
    // taps must pass without a request or an opening.
    firstPayPush("PanelFirstRecharge", {{"cmd", "update"}, {"nIsFirstCharge", 0}, {"claimState", 0}});
    tapThrough(widget(kFirstPayGiftKey, "btn_recharge"));
    frames(1);
    EXPECT_TRUE(scriptsTo(kFirstPayGiftPath).empty());
    EXPECT_TRUE(firstPayOpened().empty());
    // Other types and commands are not the screen's.
    firstPayPush("PanelFirstRechargenew", {{"cmd", "update"}, {"nIsFirstCharge", 1}});
    // Both messages carry nIsFirstCharge 1, which would bring the claim button back. The recharge
    // button still showing proves that the type and the command are each checked.
    firstPayPush("PanelFirstRecharge", {{"cmd", "fresh"}, {"nIsFirstCharge", 1}});
    EXPECT_TRUE(seen(kFirstPayGiftKey, "btn_recharge"));
}

TEST_F(FirstPayScreens, EffectNodesAreScaledByWholeHundredsAndPlayTheDescribedEffect) {
    struct Case {
        json scale;
        float shown;
    };
    // 80 hides the effect; a scale that is no number leaves the node whole; a wild one is bounded.
    const std::vector<Case> cases{{80, 0},   {100, 1},     {150, 1}, {250, 2},  {199.9, 1},
                                  {-300, 0}, {nullptr, 1}, {"x", 1}, {1e12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale.dump());
        // The gift is opened afresh for each case, so no scale or sprite from the case before can
        // satisfy the checks.
        firstPayOpen(kFirstPayGiftKey);
        // The left side names a group and the right side does not, which tests the given group and
        // the fallback in one push. The right scale of 300 gives 3 in every case, whatever the
        // left one holds.
        json gift{{"l_effect_type", 14},       {"l_effect_id", 300031}, {"l_effect_x", 12},     {"l_effect_y", 34},
                  {"l_effect_scale", c.scale}, {"r_effect_id", 300032}, {"r_effect_scale", 300}};
        firstPayPush("PanelFirstRecharge", {{"cmd", "init"}, {"nIsFirstCharge", 0}, {"data", gift}});
        auto leftNode = widget(kFirstPayGiftKey, "effect_left");
        auto rightNode = widget(kFirstPayGiftKey, "effect_right");
        ASSERT_TRUE(leftNode);
        ASSERT_TRUE(rightNode);
        EXPECT_FLOAT_EQ(leftNode->getScale(), c.shown);
        EXPECT_FLOAT_EQ(rightNode->getScale(), 3);
        // A scale of 0 hides the node but does not stop the effect from being created, so the
        // sprite must exist in the hidden cases too.
        auto left = firstPayEffect(kFirstPayGiftKey, "effect_left");
        ASSERT_TRUE(left);
        EXPECT_EQ(left->getPosition(), (host::Vec2{12, 34}));
        EXPECT_EQ(screentest::spritePlays(left), (std::optional<std::pair<int, int>>{{AVATAR_RES::MOUNT, 300031}}));
        // No group given: the common effect group.
        EXPECT_EQ(screentest::spritePlays(firstPayEffect(kFirstPayGiftKey, "effect_right")),
                  (std::optional<std::pair<int, int>>{{AVATAR_RES::EFFECT, 300032}}));
        close(kFirstPayGiftKey);
        frames(1);
    }
    // No effect id: nothing plays.
    firstPayOpen(kFirstPayGiftKey);
    // The left side has a scale but no id, and the right side has an id that is no number. Neither
    // may create a sprite.
    firstPayPush("PanelFirstRecharge", {{"cmd", "init"}, {"data", {{"l_effect_scale", 100}, {"r_effect_id", "x"}}}});
    EXPECT_FALSE(firstPayEffect(kFirstPayGiftKey, "effect_left"));
    EXPECT_FALSE(firstPayEffect(kFirstPayGiftKey, "effect_right"));
}

// --- the tiers

TEST_F(FirstPayScreens, TabsShowUpToTheLastClaimedTierPlusOneWithTheDotsOfPaidTiers) {
    struct Case {
        json red;
        std::vector<int> tabs, dots;
    };
    // The number of tabs is the highest claimed tier plus one, at most five. With 2, 0, 3, 0, 0
    // the last claimed tier is 3, so four tabs show although tier 2 is unpaid. A state of 1 does
    // not move the limit, it only sets that tier's dot.
    const std::vector<Case> cases{
        {{0, 0, 0, 0, 0}, {1}, {}},
        {{2, 2, 1, 0, 0}, {1, 2, 3}, {3}},
        {{1, 0, 0, 0, 0}, {1}, {1}},
        {{2, 0, 3, 0, 0}, {1, 2, 3, 4}, {}},
        {{2, 2, 2, 2, 2}, {1, 2, 3, 4, 5}, {}},
        // Past the fifth entry nothing counts; entries that are no number are 0, a text of digits counts.
        {{0, 0, 0, 0, 0, 2}, {1}, {}},
        {{"2", nullptr, 1}, {1, 2}, {3}},
        {{true, "x", 2}, {1, 2, 3, 4}, {}},
        {{2, 1}, {1, 2}, {2}},
        {"x", {1}, {}},
    };
    // The screen stays open across the cases, so each init must also take back the tabs and dots
    // that the one before had shown.
    firstPayOpen(kFirstPayTierKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.red.dump());
        firstPayInit(c.red);
        EXPECT_EQ(firstPaySeen("button"), c.tabs);
        // Dots are read by their own flag, because a dot wrongly set on a hidden tab would be
        // missed if only drawn nodes were counted.
        EXPECT_EQ(firstPayShown("red_"), c.dots);
    }
}

TEST_F(FirstPayScreens, TheChosenTiersStateDecidesItsButtons) {
    firstPayOpen(kFirstPayTierKey);
    firstPayInit({2, 2, 1, 0, 0});
    struct Case {
        int tier;
        bool pay, claim, claimBright, redPanel;
    };
    // Tier 3 comes first as the bright claim, then tiers 1 and 2 must grey the same button. The
    // brightness therefore has to be worked out again on each tab change.
    const std::vector<Case> cases{
        {3, false, true, true, true},   // paid, not claimed
        {1, false, true, false, false}, // claimed: greyed
        {2, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        firstPayTab(c.tier);
        ASSERT_TRUE(module<PanelFirstRechargenew>(kFirstPayTierKey));
        EXPECT_EQ(module<PanelFirstRechargenew>(kFirstPayTierKey)->selectedTier(), c.tier);
        EXPECT_EQ(seen(kFirstPayTierKey, "getAvaredchognz"), c.pay);
        EXPECT_EQ(seen(kFirstPayTierKey, "getAvared"), c.claim);
        EXPECT_EQ(firstPayBright(kFirstPayTierKey, "getAvared"), c.claimBright);
        EXPECT_EQ(seen(kFirstPayTierKey, "red_panel"), c.redPanel);
        // The chosen tier's mark is the one hidden.
        std::vector<int> marks{1, 2, 3};
        // Three tabs show, so three marks are possible. The tier counts from 1 and the vector from
        // 0, hence the minus one: for tier 3 the last entry goes and marks 1 and 2 remain.
        marks.erase(marks.begin() + (c.tier - 1));
        EXPECT_EQ(firstPaySeen("xuanzhong"), marks);
        EXPECT_EQ(seen(kFirstPayTierKey, "PanelFirstRechargenew14"), c.tier != 1);
        // Cleared inside the loop, so each tier's check sees one claim only, carrying that tier's
        // number as its key.
        forgetRequests();
        tapThrough(widget(kFirstPayTierKey, "getAvared"));
        frames(1);
        EXPECT_EQ(scriptsTo(kFirstPayTierPath), (std::vector<json>{{{"actionid", "claim"}, {"key", c.tier}}}))
            << "sent bright or greyed";
    }
}

TEST_F(FirstPayScreens, TierOneLeadsToTheRechargeScreenAndTheOthersToThePopUpWithTheirOffer) {
    firstPayOpen(kFirstPayTierKey);
    firstPayInit({0, 0, 0, 0, 0});
    EXPECT_TRUE(seen(kFirstPayTierKey, "getAvaredchognz"));
    EXPECT_FALSE(seen(kFirstPayTierKey, "getAvared"));
    EXPECT_FALSE(seen(kFirstPayTierKey, "red_panel"));
    // The hidden claim button has to be bright as well, so that an unpaid tier does not leave it
    // grey for when it is next shown.
    EXPECT_TRUE(firstPayBright(kFirstPayTierKey, "getAvared"));
    events.clear();
    tapThrough(widget(kFirstPayTierKey, "getAvaredchognz"));
    frames(1);
    EXPECT_EQ(firstPayOpened(), std::vector<json>{json({{"str", "extend_Recharge"}})});
    close("extend_Recharge");
    frames(1);

    // Every tab shows once all are claimed, but each tier is chosen by its own state.
    firstPayInit({2, 0, 0, 2, 2});
    struct Case {
        int tier;
        json open;
    };
    // The key and num come from the tier's payId and gold and are passed on unchanged: numbers for
    // tier 2, texts for tier 3.
    const std::vector<Case> cases{
        {2, {{"str", "extend_rechargePop"}, {"key", 502}, {"num", 98}}},
        {3, {{"str", "extend_rechargePop"}, {"key", "503"}, {"num", "198"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        firstPayTab(c.tier);
        ASSERT_TRUE(seen(kFirstPayTierKey, "getAvaredchognz"));
        events.clear();
        tapThrough(widget(kFirstPayTierKey, "getAvaredchognz"));
        frames(1);
        EXPECT_EQ(firstPayOpened(), std::vector<json>{c.open});
        // The pop-up's atlas is completed before the open check, and the pop-up is then closed so
        // that the next tier's tab and button can be tapped.
        completeAtlas("extend_rechargePop");
        EXPECT_TRUE(isOpen("extend_rechargePop"));
        close("extend_rechargePop");
        frames(1);
    }

    // Back on tier 1 after another unpaid tier: the recharge screen again, not that tier's pop-up.
    firstPayInit({0, 2, 0, 0, 0});
    ASSERT_EQ(firstPaySeen("button"), (std::vector<int>{1, 2, 3}));
    firstPayTab(3);
    ASSERT_TRUE(seen(kFirstPayTierKey, "getAvaredchognz"));
    events.clear();
    tapThrough(widget(kFirstPayTierKey, "getAvaredchognz"));
    frames(1);
    EXPECT_EQ(firstPayOpened(),
              std::vector<json>{json({{"str", "extend_rechargePop"}, {"key", "503"}, {"num", "198"}})});
    completeAtlas("extend_rechargePop");
    close("extend_rechargePop");
    frames(1);
    // The target must be chosen from the current tier at each tap. A target kept from tier 3 would
    // open its pop-up here.
    firstPayTab(1);
    ASSERT_TRUE(seen(kFirstPayTierKey, "getAvaredchognz"));
    events.clear();
    tapThrough(widget(kFirstPayTierKey, "getAvaredchognz"));
    frames(1);
    EXPECT_EQ(firstPayOpened(), std::vector<json>{json({{"str", "extend_Recharge"}})});
}

TEST_F(FirstPayScreens, ATierWithoutARecordShowsEmptySlotsAndOpensNothing) {
    firstPayOpen(kFirstPayTierKey);
    // Claiming tier 1 opens tab 2, but the second entry is a text and not a tier record, so the
    // tab can be chosen although there is nothing to show.
    firstPayInit({2, 0, 0, 0, 0}, json::array({firstPayTier({{41001, 1}}, 0, 6), "not a tier"}));
    firstPayTab(2);
    // Zeros and not -1: the eight slots are still built, they are just empty.
    EXPECT_EQ(firstPaySlots(kFirstPayTierKey, "item_box"), std::vector<int>(8, 0));
    events.clear();
    tapThrough(widget(kFirstPayTierKey, "getAvaredchognz"));
    frames(1);
    EXPECT_TRUE(firstPayOpened().empty());
}

TEST_F(FirstPayScreens, TheChosenTiersItemsFillTheSlotsAndEntriesThatAreNotPairsLeaveThemEmpty) {
    firstPayOpen(kFirstPayTierKey);
    json tiers = firstPayTiers();
    // Only a list of exactly two values with a non-zero id counts. Three values, a bare text, an
    // id of 0 and a single value are left out, while a count given as a text is accepted. The last
    // entry keeps its sixth place.
    tiers[1]["itemID"] = json::array({{41003, 1}, {41004, 2, 9}, "41005", {0, 1}, {41006}, {41007, "3"}});
    firstPayInit({2, 0, 0, 0, 0}, tiers);
    EXPECT_EQ(firstPaySlots(kFirstPayTierKey, "item_box"), (std::vector<int>{41001, 41002, 0, 0, 0, 0, 0, 0}));
    firstPayTab(2);
    EXPECT_EQ(firstPaySlots(kFirstPayTierKey, "item_box"), (std::vector<int>{41003, 0, 0, 0, 0, 41007, 0, 0}));
    firstPayTab(1);
    EXPECT_EQ(firstPaySlots(kFirstPayTierKey, "item_box"), (std::vector<int>{41001, 41002, 0, 0, 0, 0, 0, 0}))
        << "redrawn from the kept list, without a request";
    // Nothing was cleared in this test, so this list covers the opening and both tab changes: the
    // one init is all that was sent.
    EXPECT_EQ(scriptsTo(kFirstPayTierPath), std::vector<json>{json({{"actionid", "init"}})});
}

TEST_F(FirstPayScreens, TheTierEffectsAreRedrawnOnEachTierChange) {
    firstPayOpen(kFirstPayTierKey);
    json tiers = firstPayTiers();
    // Adds the effect fields to the finished tier records. Tier 1 has effects on both sides and
    // tier 2 on the left only, so one tab change covers both replacing an effect and removing one.
    tiers[0].update({{"l_effect_id", 300031},
                     {"l_effect_x", 5},
                     {"l_effect_y", 6},
                     {"l_effect_scale", 80},
                     {"r_effect_id", 300032},
                     {"r_effect_scale", 100}});
    tiers[1].update({{"l_effect_id", 300033}, {"l_effect_scale", 250}});
    firstPayInit({2, 0, 0, 0, 0}, tiers);
    // Both nodes are held across the tab change, so the later scale check shows that the same node
    // was updated and not swapped for a new one.
    auto left = widget(kFirstPayTierKey, "effects1");
    auto right = widget(kFirstPayTierKey, "effects2");
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    EXPECT_FLOAT_EQ(left->getScale(), 0) << "80 hides";
    EXPECT_FLOAT_EQ(right->getScale(), 1) << "100 shows at full size";
    ASSERT_TRUE(firstPayEffect(kFirstPayTierKey, "effects1"));
    EXPECT_EQ(firstPayEffect(kFirstPayTierKey, "effects1")->getPosition(), (host::Vec2{5, 6}));
    ASSERT_TRUE(firstPayEffect(kFirstPayTierKey, "effects2"));

    firstPayTab(2);
    EXPECT_FLOAT_EQ(left->getScale(), 2);
    size_t effects = 0;
    // Counts all children of that name, because a lookup by name would find one sprite and not
    // show whether the old one had been left beside it.
    for (const auto& child : left->getChildren())
        effects += child->getName() == "mspriteEffect";
    EXPECT_EQ(effects, 1u);
    EXPECT_FALSE(firstPayEffect(kFirstPayTierKey, "effects2")) << "the tier before's effect went";
}

TEST_F(FirstPayScreens, AnUpdateRedoesTheActionButtonsFromTheFlagsAlone) {
    firstPayOpen(kFirstPayTierKey);
    // Before the first tiers: the update works, the tabs do nothing.
    firstPayPush("PanelFirstRechargenew", {{"cmd", "update"}, {"nIsFirstCharge", 1}, {"claimState", 1}});
    EXPECT_FALSE(seen(kFirstPayTierKey, "getAvaredchognz"));
    EXPECT_TRUE(seen(kFirstPayTierKey, "getAvared"));
    EXPECT_FALSE(firstPayBright(kFirstPayTierKey, "getAvared"));
    // Without tiers the tap must not change the choice, so the selected tier stays at 1 and the
    // node shown only for other tiers stays hidden.
    firstPayTab(2);
    ASSERT_TRUE(module<PanelFirstRechargenew>(kFirstPayTierKey));
    EXPECT_EQ(module<PanelFirstRechargenew>(kFirstPayTierKey)->selectedTier(), 1);
    EXPECT_FALSE(seen(kFirstPayTierKey, "PanelFirstRechargenew14"));

    // Tier 2 is paid and unclaimed, so its claim button and dots show. The update that follows
    // contradicts this state on purpose, to show which of the two decides the buttons.
    firstPayInit({2, 1, 0, 0, 0});
    firstPayTab(2);
    ASSERT_TRUE(seen(kFirstPayTierKey, "red_panel"));
    // The flags win over the tier's stored state of 1 for the action buttons. The tab and its dot
    // still come from the earlier init and must not move.
    firstPayPush("PanelFirstRechargenew", {{"cmd", "update"}, {"nIsFirstCharge", 0}, {"claimState", 0}});
    EXPECT_TRUE(seen(kFirstPayTierKey, "getAvaredchognz"));
    EXPECT_FALSE(seen(kFirstPayTierKey, "getAvared"));
    EXPECT_EQ(firstPaySeen("button"), (std::vector<int>{1, 2})) << "the tabs are left as they were";
    EXPECT_EQ(firstPaySeen("red_"), (std::vector<int>{2}));
    // The opposite flags switch the place back to the claim button, now grey, without a new init
    // or a tab change.
    firstPayPush("PanelFirstRechargenew", {{"cmd", "update"}, {"nIsFirstCharge", 1}, {"claimState", 1}});
    EXPECT_TRUE(seen(kFirstPayTierKey, "getAvared"));
    EXPECT_FALSE(firstPayBright(kFirstPayTierKey, "getAvared"));
}

// --- the layouts

TEST(FirstPayLayouts, TheNamedNodesStandWithTheirKinds) {
    using screentest::LayoutNode;
    const char* gift = "uilayout/PanelFirstRecharge.uif";
    const char* tiers = "uilayout/PanelFirstRechargenew.uif";
    // One list serves both layouts: each row names its file, and the same list is handed to both
    // row checks below.
    std::vector<LayoutNode> want{
        {gift, "btn_recharge", "firstRecharge_bg", 2, std::nullopt, true},
        {gift, "btn_claim", "firstRecharge_bg", 2, std::nullopt, false},
        {gift, "effect_left", "firstRecharge_bg", 0, std::nullopt, true},
        {gift, "effect_right", "firstRecharge_bg", 0, std::nullopt, true},
        {gift, "panel_close", "firstRecharge_bg", 2, std::nullopt, true},
        {tiers, "PanelFirstRechargenew14", "firstRechargenew_bg", 1, std::nullopt, false},
        {tiers, "getAvaredchognz", "firstRechargenew_bg", 2, std::nullopt, true},
        {tiers, "getAvared", "firstRechargenew_bg", 2, std::nullopt, false},
        {tiers, "red_panel", "getAvared", 1, std::nullopt, false},
        {tiers, "effects1", "firstRechargenew_bg", 0, std::nullopt, true},
        {tiers, "effects2", "firstRechargenew_bg", 0, std::nullopt, true},
        {tiers, "panel_close", "firstRechargenew_bg", 2, std::nullopt, true},
    };
    // Both screens have eight item holders, numbered from 1 under different prefixes. The slot
    // readers build these names themselves, so a renamed holder would read there as a missing
    // slot.
    for (int i = 1; i <= 8; ++i) {
        want.push_back({gift, "firstRecharge_item_bg_" + std::to_string(i), "firstRecharge_bg", 1, std::nullopt, true});
        want.push_back({tiers, "item_box" + std::to_string(i), "firstRechargenew_bg", 1, std::nullopt, true});
    }
    for (int i = 1; i <= 5; ++i) {
        const std::string tab = "button" + std::to_string(i);
        want.push_back({tiers, tab, "firstRechargenew_bg", 2, std::nullopt, true});
        // The mark and the dot are children of their tab, so hiding a tab hides them too. This is
        // why a dot's own flag and its being drawn can differ.
        want.push_back({tiers, "xuanzhong" + std::to_string(i), tab, 1, std::nullopt, true});
        want.push_back({tiers, "red_" + std::to_string(i), tab, 1, std::nullopt, false});
    }
    screentest::expectLayoutRows(gift, "PanelFirstRecharge", want);
    screentest::expectLayoutRows(tiers, "PanelFirstRechargenew", want);
    // Beyond the rows, each layout must also build into a root of the given name and size.
    screentest::expectBuiltRoot(gift, "PanelFirstRecharge", 900, 560);
    screentest::expectBuiltRoot(tiers, "PanelFirstRechargenew", 1000, 620);
}

} // namespace panel_first_recharge_test
