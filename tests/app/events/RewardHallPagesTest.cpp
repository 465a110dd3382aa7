// The reward hall's cumulative recharge, discount pack and daily recharge ranking pages, opened
// through the hall with the server's tab list and fed with real pushes: what each page asks for
// and when, what it draws of a push, and what its buttons send.
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace reward_hall_pages_test {

using json = nlohmann::json;

// Drives the reward hall as a player and a server would: the fixture opens the window, pushes a
// tab list, sends page data and taps buttons, then reads the widgets and the log of sent requests.
// The leiChongTier, teHuiPush and dailyPlace builders make well-formed bodies with numbered ids,
// so a slot's expected item follows from its position; malformed bodies are written out in the
// tests. Pushes and taps take effect over frames, which is why the helpers run some before they
// return. Opening the hall already chooses the first tab and so may send a request. Tests that
// look at later requests clear the log first with forgetRequests.
constexpr const char* kHallKey = "PanelActivities";
// The push type differs from the window key above: pushes are addressed to "PanelRewardHall",
// while widgets are looked up under "PanelActivities". Mixing the two up would miss the window.
constexpr const char* kHallPushType = "PanelRewardHall";
// Requests are logged by script path, so a test reads the traffic of one page without that of the
// others.
constexpr const char* kHallLeiChongPath = "gui.AwardHall_leichong.handlePanelData";
constexpr const char* kHallTeHuiPath = "gui.AwardHall_tehui.handlePanelData";
constexpr const char* kHallDailyPath = "gui.AwardHall_DailyRecharge.handlePanelData";

// nameStr is what selects the page ("leichong", "tehui" or "DailyRecharge") and name is its
// caption. index is the tab's place counted from 1, the same number that hallTapTab takes.
json hallTab(const char* name, const char* nameStr, int index) {
    return {{"name", name}, {"nameStr", nameStr}, {"index", index}};
}

class RewardHallPages : public screentest::ScreenFixture {
protected:
    // The four tier pictures are registered before a window opens, because the discount page loads
    // one during its first build. hallDevice is usable here, since members are constructed before
    // the constructor body runs.
    RewardHallPages() {
        for (const char* picture : {"th_shenzhuang", "th_shengyi", "th_zhizun", "th_zhuzai"})
            hallDevice.file(std::string("needload/PanelRewardHall/") + picture + ".jpg");
    }
    // Opens the hall and gives it its tab list; the first tab is chosen by the list.
    void openHall(const std::vector<json>& tabs, json extra = json::object()) {
        // extra holds the opening parameters, such as {"mParam": {"index": 3}} to start on the
        // third discount tier.
        open(kHallKey, std::move(extra));
        frames(1);
        // A failed ASSERT in a helper returns from the helper alone. The calling test goes on, and
        // its own checks then fail as well.
        ASSERT_TRUE(isOpen(kHallKey));
        // The hall has no tabs until this push. Once it is handled the first page is built, so any
        // request of that page is in the log when openHall returns.
        hallPush({{"cmd", "updateActTabs"}, {"tabTable", json(tabs)}});
    }
    void hallPush(const json& body) {
        push(kHallPushType, body);
        // Two frames pass before the caller looks, so tests read the widgets right after the push.
        // A picture loaded in the background may need settle on top.
        frames(2);
    }
    void hallTapTab(int64_t n) {
        auto list = widget<UITableView>(kHallKey, "tabList");
        ASSERT_TRUE(list);
        // Rows count from 1. The cell is null when no row is built at n, hence the check before
        // the tap.
        auto cell = list->getModelByIndex(n);
        ASSERT_TRUE(cell);
        utiltest::tapThrough(cell->findByName("btnMode"));
        frames(2);
    }
    void hallTap(const std::string& name) {
        utiltest::tapThrough(widget(kHallKey, name));
        frames(2);
    }
    host::WidgetPtr hallCell(const char* list, int64_t n) {
        auto view = widget<UITableView>(kHallKey, list);
        // Null both when the list is missing and when it has no row at n. Tests use the second
        // case to find the end of a list: after four tiers, row 5 is null.
        return view ? view->getModelByIndex(n) : nullptr;
    }
    template <class T = host::Widget>
    static std::shared_ptr<T> inCell(const host::WidgetPtr& cell, const std::string& name) {
        // Gives null for a null cell, for an unknown name and for a node of another kind than T,
        // so a test that gets a pointer has checked the kind as well.
        return cell ? std::dynamic_pointer_cast<T>(cell->findByName(name)) : nullptr;
    }
    // The item type a slot shows, or nothing when it shows none.
    static std::optional<int32_t> hallSlotType(const host::WidgetPtr& slot) {
        // A slot that is null, has no item child, has no item state or has a state without a type
        // id gives nullopt in each case. An empty slot and a missing one therefore look alike
        // here, and tests that care check the slot first.
        auto item = slot ? slot->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = item ? UIItem::slotState(item) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    // The glow is a child node of the slot, so having one is what counts, not whether it is
    // visible.
    static bool hallGlows(const host::WidgetPtr& slot) { return slot && slot->getChildByName("effectSprite"); }
    static std::string hallText(const host::TextPtr& label) { return label ? label->getString() : "<none>"; }
    static std::string hallPicture(const host::ImageViewPtr& image) {
        return image ? image->getTextureName() : "<none>";
    }
    // Builds {"actionid": id, "params": {...}}, the form that the first two pages send. The
    // ranking page sends no params field, so its test writes the request out by hand.
    static json hallAction(const char* id, json params) { return {{"actionid", id}, {"params", std::move(params)}}; }

    screentest::DeviceFiles hallDevice;
};

// ---- cumulative recharge

json leiChongTier(int needNum, int flag, int index, int rewards = 1) {
    // The rewards are three parallel arrays matched by position. Two rewards give ids 20000001 and
    // 20000002, nums 1 and 2, and effects 65001 and 65002. As the tests below show, flag 2 gives a
    // claim button, 1 the img_wwc stamp and 3 the img_ylq stamp.
    json ids = json::array(), nums = json::array(), effects = json::array();
    for (int i = 1; i <= rewards; ++i) {
        ids.push_back(20000000 + i);
        nums.push_back(i);
        effects.push_back(65000 + i);
    }
    return {{"needNum", needNum},   {"ids", ids},     {"nums", nums},
            {"effectRes", effects}, {"index", index}, {"flag", flag}};
}

// The parentheses in json(tiers) matter: they turn the vector into the array itself, while braces
// could wrap it in a second array.
json leiChongPush(const std::vector<json>& tiers) {
    return {{"cmd", "updateLeiChongData"}, {"dataTable", json(tiers)}};
}

TEST_F(RewardHallPages, LeiChongAsksForItsTiersAtEveryChoiceOfItsTab) {
    openHall({hallTab("累计充值", "leichong", 1), hallTab("特惠礼包", "tehui", 2)});
    const json ask = hallAction("reqLeiChongData", json::object());
    // The empty object is deliberate, because params is sent as {} and would not compare equal to
    // null.
    EXPECT_EQ(scriptsTo(kHallLeiChongPath), (std::vector<json>{ask}));
    hallTapTab(2);
    hallTapTab(1);
    // This tab is already the chosen one, and tapping it still asks again. The count is one
    // request for the opening and one for each of the two taps on tab 1; the tap on tab 2 adds
    // nothing at this path.
    hallTapTab(1);
    EXPECT_EQ(scriptsTo(kHallLeiChongPath), (std::vector<json>{ask, ask, ask}));
}

TEST_F(RewardHallPages, LeiChongListsClaimedTiersLastKeepingTheServerOrder) {
    openHall({hallTab("累计充值", "leichong", 1)});
    // Pushed as 100, 200, 300, 400 with flags 3, 2, 1, 3. The claimed tiers move to the end and
    // both groups keep their own order, which gives 200, 300, 100, 400.
    hallPush(leiChongPush(
        {leiChongTier(100, 3, 1), leiChongTier(200, 2, 2), leiChongTier(300, 1, 3), leiChongTier(400, 3, 4)}));
    struct Row {
        const char* title;
        bool button;
        const char* stamp; // nullptr: hidden
    };
    const std::vector<Row> rows{{"累计充值200金币", true, nullptr},
                                {"累计充值300金币", false, "img_wwc"},
                                {"累计充值100金币", false, "img_ylq"},
                                {"累计充值400金币", false, "img_ylq"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].title);
        // Table rows count from 1 and the vector from 0, hence i + 1.
        auto cell = hallCell("list_daily", static_cast<int64_t>(i + 1));
        ASSERT_TRUE(cell);
        EXPECT_EQ(hallText(inCell<host::Text>(cell, "lbl_daily_title_cell")), rows[i].title);
        auto button = inCell(cell, "btnLing");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), rows[i].button);
        // The halo is a child that exists only while the tier can be claimed, so the check is for
        // the node itself. The button exists in each row and is merely hidden.
        auto halo = std::dynamic_pointer_cast<host::ImageView>(button->getChildByName("img_bln"));
        EXPECT_EQ(halo != nullptr, rows[i].button) << "the halo of a claimable tier";
        if (halo) {
            EXPECT_EQ(halo->getTextureName(), "btn_normal_light3");
        }
        auto stamp = inCell<host::ImageView>(cell, "img_daily_state");
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->isVisible(), rows[i].stamp != nullptr);
        // A hidden stamp may hold any picture, so its name is compared only when it is shown.
        if (rows[i].stamp) {
            EXPECT_EQ(hallPicture(stamp), rows[i].stamp);
        }
    }
    EXPECT_FALSE(hallCell("list_daily", 5));
}

TEST_F(RewardHallPages, LeiChongShowsAtMostFiveRewardsWithTheirGlow) {
    openHall({hallTab("累计充值", "leichong", 1)});
    // Starts with three rewards and then shortens the other two arrays, so that ids alone has an
    // entry for each position.
    json uneven = leiChongTier(300, 1, 3, 3);
    uneven["nums"] = json::array({1});               // counts missing for two rewards
    uneven["effectRes"] = json::array({65001, "x"}); // a glow of no number, one missing
    hallPush(leiChongPush({leiChongTier(100, 1, 1, 7), leiChongTier(200, 1, 2, 2), uneven}));
    struct Case {
        int64_t row;
        int shown;
        int glowing;
    };
    // Seven rewards are cut to the five slots of a row. The uneven tier shows its three ids, but
    // only the first has a usable effect: 65001 is a number, "x" is not, and the third is absent.
    // All three tiers have flag 1, so the rows keep the pushed order.
    for (const Case& c : {Case{1, 5, 5}, Case{2, 2, 2}, Case{3, 3, 1}}) {
        SCOPED_TRACE(c.row);
        auto cell = hallCell("list_daily", c.row);
        ASSERT_TRUE(cell);
        for (int i = 1; i <= 5; ++i) {
            auto slot = inCell(cell, "model_item_box_" + std::to_string(i));
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->isVisible(), i <= c.shown) << i;
            // For slots past the last reward being hidden is enough; what they still hold is not
            // checked.
            if (i <= c.shown) {
                EXPECT_EQ(hallSlotType(slot), 20000000 + i);
                EXPECT_EQ(hallGlows(slot), i <= c.glowing) << i;
            }
        }
    }
}

TEST_F(RewardHallPages, LeiChongClaimSendsTheTierIndexAndAClaimedTierLosesItsHalo) {
    openHall({hallTab("累计充值", "leichong", 1)});
    // The indices 5 and 7 differ from the row numbers 1 and 2, so a claim that sent its row
    // instead of the tier's index would fail.
    hallPush(leiChongPush({leiChongTier(100, 1, 5), leiChongTier(200, 2, 7)}));
    // The claimable tier is in row 2: a tier with flag 1 stays ahead of one with flag 2, as only
    // claimed tiers are moved.
    auto button = inCell(hallCell("list_daily", 2), "btnLing");
    ASSERT_TRUE(button);
    // Clears the request that the opening sent, so that the claim is the only entry compared
    // below.
    forgetRequests();
    utiltest::tapThrough(button);
    frames(1);
    EXPECT_EQ(scriptsTo(kHallLeiChongPath), (std::vector<json>{hallAction("lingLeiChongData", {{"index", 7}})}));

    // The same tiers again with the second one now claimed. It was last already, so it stays in
    // row 2 and the change happens in a row that has shown a button and a halo before.
    hallPush(leiChongPush({leiChongTier(100, 1, 5), leiChongTier(200, 3, 7)}));
    auto cell = hallCell("list_daily", 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(hallText(inCell<host::Text>(cell, "lbl_daily_title_cell")), "累计充值200金币");
    for (int64_t row : {1, 2}) {
        auto b = inCell(hallCell("list_daily", row), "btnLing");
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isVisible()) << row;
        EXPECT_FALSE(b->getChildByName("img_bln")) << row;
    }
    EXPECT_EQ(hallPicture(inCell<host::ImageView>(cell, "img_daily_state")), "img_ylq");
}

TEST_F(RewardHallPages, LeiChongTakesMalformedTiersWithoutHarm) {
    openHall({hallTab("累计充值", "leichong", 1)});
    // A valid row comes first, because the page emptied by the next push could otherwise not be
    // told from one that was never filled.
    hallPush(leiChongPush({leiChongTier(100, 2, 1)}));
    ASSERT_TRUE(hallCell("list_daily", 1));
    // No list at all empties the page.
    hallPush({{"cmd", "updateLeiChongData"}, {"dataTable", "none"}});
    EXPECT_FALSE(hallCell("list_daily", 1));

    // Four odd entries: a record with wrong types, a plain number, an empty array and a record
    // with bad ids. Each takes a row, and since none has flag 3 they keep their order, with the
    // first in row 1 and the last in row 4.
    hallPush(leiChongPush({json{{"needNum", "多"}, {"ids", 5}, {"flag", "2"}, {"index", "a"}}, json(7), json::array(),
                           json{{"ids", {"x", 1e30, -4}}, {"nums", {"y"}}, {"flag", 9}}}));
    auto odd = hallCell("list_daily", 1);
    ASSERT_TRUE(odd);
    // ids is the number 5 and not a list, so it yields no rewards and all slots are hidden.
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(inCell(odd, "model_item_box_" + std::to_string(i))->isVisible()) << i;
    // A tier without a whole index is shown but claims nothing.
    auto last = hallCell("list_daily", 4);
    ASSERT_TRUE(last);
    // The slots shown follow the length of ids, here three, even though "x" can't be an item. The
    // slot is then visible but empty.
    EXPECT_TRUE(inCell(last, "model_item_box_3")->isVisible());
    EXPECT_FALSE(hallSlotType(inCell(last, "model_item_box_1"))) << "no item for an id of no number";
    // Flag 9 is none of the known values, and the row still shows its stamp.
    EXPECT_TRUE(inCell(last, "img_daily_state")->isVisible());
    forgetRequests();
    // This also gives the empty log below its meaning: at least one button is visible and is
    // tapped by the loop.
    EXPECT_TRUE(inCell(odd, "btnLing")->isVisible()) << "a digit text counts as its number";
    for (int64_t row : {1, 2, 3, 4})
        if (auto b = inCell(hallCell("list_daily", row), "btnLing"); b && b->isVisible())
            utiltest::tapThrough(b);
    frames(1);
    // The first tier's button is live but its index is "a", so the tap sends nothing.
    EXPECT_TRUE(scriptsTo(kHallLeiChongPath).empty());
}

// ---- discount packs

json teHuiPush(int rewards, std::optional<int> buy) {
    // Here a reward is one record with its own id, num and effectRes, unlike the parallel arrays
    // of the recharge tiers. Two rewards give ids 30000001 and 30000002 with effects 65101 and
    // 65102.
    json award = json::array();
    for (int i = 1; i <= rewards; ++i)
        award.push_back({{"id", 30000000 + i}, {"num", i}, {"effectRes", 65100 + i}});
    // Without a value for buy the key is left out, which is a different body from one with buy 0.
    json pack{{"award", award}};
    if (buy)
        pack["buy"] = *buy;
    return {{"cmd", "updateTeHuiData"}, {"dataTable", pack}};
}

TEST_F(RewardHallPages, TeHuiPressesTheOpeningTierAtItsFirstBuild) {
    // tier is the index expected in the requests, x the place of the selection frame and picture
    // the background expected for that tier.
    struct Case {
        const char* what;
        json extra;
        int tier;
        float x;
        const char* picture;
    };
    // A whole number from 1 to 4 selects its tier, also when written as digits: "2" opens tier 2
    // with the frame at 276. Anything else, such as 9, 0, -2, 2.5 or a word, falls back to tier 1
    // at 100.
    const std::vector<Case> cases{
        {"index 3", {{"mParam", {{"index", 3}}}}, 3, 453, "needload/PanelRewardHall/th_zhizun.jpg"},
        {"no mParam", json::object(), 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"mParam without index", {{"mParam", json::object()}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index 9", {{"mParam", {{"index", 9}}}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index 4", {{"mParam", {{"index", 4}}}}, 4, 625, "needload/PanelRewardHall/th_zhuzai.jpg"},
        {"index 2.5", {{"mParam", {{"index", 2.5}}}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index 0", {{"mParam", {{"index", 0}}}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index -2", {{"mParam", {{"index", -2}}}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index text", {{"mParam", {{"index", "二"}}}}, 1, 100, "needload/PanelRewardHall/th_shenzhuang.jpg"},
        {"index digit text", {{"mParam", {{"index", "2"}}}}, 2, 276, "needload/PanelRewardHall/th_shengyi.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case sent. It has to come before openHall, because the request
        // made during the opening is the one under test.
        forgetRequests();
        openHall({hallTab("特惠礼包", "tehui", 1)}, c.extra);
        // The background arrives by a background load, so the frames that openHall runs may not be
        // enough for it.
        settle();
        EXPECT_EQ(scriptsTo(kHallTeHuiPath), (std::vector<json>{hallAction("reqTeHuiData", {{"index", c.tier}})}));
        auto frame = widget(kHallKey, "imgSelect");
        ASSERT_TRUE(frame);
        EXPECT_FLOAT_EQ(frame->getPositionX(), c.x);
        EXPECT_EQ(hallPicture(widget<host::ImageView>(kHallKey, "teHuiBg2")), c.picture);
        forgetRequests();
        // No tier button was tapped, so the index sent here is the one the opening chose.
        hallTap("btnThLing");
        EXPECT_EQ(scriptsTo(kHallTeHuiPath), (std::vector<json>{hallAction("buyGiftBag", {{"index", c.tier}})}));
        // The opening tier applies to a first build, so the window is closed to make the next case
        // start from nothing.
        close(kHallKey);
        frames(1);
    }
}

TEST_F(RewardHallPages, TeHuiTierTapsAskEachTimeAndTheTakeFollowsTheChoice) {
    openHall({hallTab("特惠礼包", "tehui", 1), hallTab("累计充值", "leichong", 2)});
    // Drops the request for tier 1 that the opening sent.
    forgetRequests();
    hallTap("btnTh2");
    // The second tap on the tier already chosen asks again, so the log holds index 2 twice.
    hallTap("btnTh2");
    hallTap("btnTh4");
    hallTap("btnThLing");
    EXPECT_EQ(
        scriptsTo(kHallTeHuiPath),
        (std::vector<json>{hallAction("reqTeHuiData", {{"index", 2}}), hallAction("reqTeHuiData", {{"index", 2}}),
                           hallAction("reqTeHuiData", {{"index", 4}}), hallAction("buyGiftBag", {{"index", 4}})}));
    EXPECT_FLOAT_EQ(widget(kHallKey, "imgSelect")->getPositionX(), 625);

    // Coming back to the tab sends nothing and keeps the last pack.
    hallPush(teHuiPush(2, 0));
    forgetRequests();
    hallTapTab(2);
    hallTapTab(1);
    // Unlike the cumulative recharge page, this one asks when a tier is pressed and not when its
    // tab is chosen.
    EXPECT_TRUE(scriptsTo(kHallTeHuiPath).empty());
    EXPECT_EQ(hallSlotType(widget(kHallKey, "icon2")), 30000002);
    EXPECT_FLOAT_EQ(widget(kHallKey, "imgSelect")->getPositionX(), 625);
}

TEST_F(RewardHallPages, TeHuiDrawsThePackRewardsAndTheTakeButton) {
    openHall({hallTab("特惠礼包", "tehui", 1)});
    struct Case {
        int rewards;
        std::optional<int> buy;
        int shown;
        bool button;
    };
    // Eleven rewards are cut to the eight slots. The button is hidden for buy 1 alone; 0, 2 and an
    // absent value all leave it. The order counts too, as the cases share one window: going from
    // eight slots to none shows that slots are hidden again.
    for (const Case& c : {Case{3, 1, 3, false}, Case{8, 0, 8, true}, Case{11, std::nullopt, 8, true},
                          Case{0, 1, 0, false}, Case{1, 2, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.rewards) + " rewards, buy " + (c.buy ? std::to_string(*c.buy) : "absent"));
        hallPush(teHuiPush(c.rewards, c.buy));
        for (int i = 1; i <= 8; ++i) {
            auto slot = widget(kHallKey, "icon" + std::to_string(i));
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->isVisible(), i <= c.shown) << i;
            if (i <= c.shown) {
                EXPECT_EQ(hallSlotType(slot), 30000000 + i);
                EXPECT_TRUE(hallGlows(slot));
            }
        }
        EXPECT_EQ(seen(kHallKey, "btnThLing"), c.button);
        // The stamp is visible in all cases. Hiding the button is what uncovers it, so the page
        // never has to switch the stamp itself.
        EXPECT_TRUE(seen(kHallKey, "Image_1")) << "the claimed stamp lies under the button";
    }
}

TEST_F(RewardHallPages, TeHuiTakesMalformedPacksWithoutHarm) {
    openHall({hallTab("特惠礼包", "tehui", 1)});
    // The starting state has two rewards and a hidden button, both easy to tell from what an empty
    // pack would draw.
    hallPush(teHuiPush(2, 1));
    // A push with no pack record changes nothing.
    hallPush({{"cmd", "updateTeHuiData"}});
    hallPush({{"cmd", "updateTeHuiData"}, {"dataTable", json::array({1, 2})}});
    EXPECT_TRUE(widget(kHallKey, "icon2")->isVisible());
    EXPECT_FALSE(widget(kHallKey, "btnThLing")->isVisible());

    // Bad entries keep their place: the first has an id that is text, the second is a plain
    // number, and the good third one still goes to icon3 instead of moving up. Its count "many"
    // doesn't stop the item, and its effect -1 gives no glow.
    hallPush({{"cmd", "updateTeHuiData"},
              {"dataTable",
               {{"award", {json{{"id", "x"}}, 5, json{{"id", 30000003}, {"num", "many"}, {"effectRes", -1}}}},
                {"buy", "是"}}}});
    for (const char* empty : {"icon1", "icon2"}) {
        EXPECT_TRUE(widget(kHallKey, empty)->isVisible()) << empty;
        EXPECT_FALSE(hallSlotType(widget(kHallKey, empty))) << empty << " shows no item";
    }
    EXPECT_FALSE(widget(kHallKey, "icon4")->isVisible());
    EXPECT_TRUE(widget(kHallKey, "icon3")->isVisible());
    EXPECT_EQ(hallSlotType(widget(kHallKey, "icon3")), 30000003);
    EXPECT_FALSE(hallGlows(widget(kHallKey, "icon3")));
    EXPECT_TRUE(widget(kHallKey, "btnThLing")->isVisible()) << "only 1 marks a taken pack";
}

// ---- the award glow

TEST_F(RewardHallPages, TheGlowLiesUnderTheItemAlsoWhenASlotIsDrawnAgain) {
    // The glow's place among the slot's children against the item's: children draw in this order.
    const auto glowUnderItem = [](const host::WidgetPtr& slot) -> ::testing::AssertionResult {
        // The lambda returns an AssertionResult so that a failure prints the positions found, not
        // just false.
        if (!slot)
            return ::testing::AssertionFailure() << "no slot";
        const auto& kids = slot->getChildren();
        const auto indexOf = [&](const std::string& name) {
            return std::find_if(kids.begin(), kids.end(),
                                [&](const host::NodePtr& n) { return n && n->getName() == name; }) -
                   kids.begin();
        };
        // A child that isn't there gets the child count as its index, the same value as end below.
        const auto glow = indexOf("effectSprite"), item = indexOf(UIItem::kSlotName);
        const auto end = static_cast<long>(kids.size());
        // Both nodes must be present before their order means anything.
        if (glow == end || item == end)
            return ::testing::AssertionFailure() << "glow at " << glow << ", item at " << item << " of " << end;
        if (glow > item)
            return ::testing::AssertionFailure() << "the glow (" << glow << ") is over the item (" << item << ")";
        return ::testing::AssertionSuccess();
    };
    openHall({hallTab("特惠礼包", "tehui", 1), hallTab("累计充值", "leichong", 2)});
    // The second round draws into slots that already hold an item and a glow, where adding one of
    // them again could turn the order round.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        hallPush(teHuiPush(2, 0));
        EXPECT_TRUE(glowUnderItem(widget(kHallKey, "icon1")));
        EXPECT_TRUE(glowUnderItem(widget(kHallKey, "icon2")));
    }
    hallTapTab(2);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The first tier has two rewards and the second has one, so boxes 1 and 2 of row 1 and box
        // 1 of row 2 are the ones filled.
        hallPush(leiChongPush({leiChongTier(100, 1, 1, 2), leiChongTier(200, 2, 2, 1)}));
        EXPECT_TRUE(glowUnderItem(inCell(hallCell("list_daily", 1), "model_item_box_1")));
        EXPECT_TRUE(glowUnderItem(inCell(hallCell("list_daily", 1), "model_item_box_2")));
        EXPECT_TRUE(glowUnderItem(inCell(hallCell("list_daily", 2), "model_item_box_1")));
    }
    // A redraw keeps one item and one glow per slot.
    auto slot = widget(kHallKey, "icon1");
    int items = 0, glows = 0;
    for (const auto& n : slot->getChildren()) {
        // The comparison gives true or false and adds 1 or 0; a null child adds 0.
        items += n && n->getName() == UIItem::kSlotName;
        glows += n && n->getName() == "effectSprite";
    }
    EXPECT_EQ(items, 1);
    EXPECT_EQ(glows, 1);
}

// ---- daily recharge ranking

json dailyPlace(int rewards, std::optional<std::string> name) {
    // Place records have no effect field. The ids run from 40000001, so the number in a slot tells
    // which reward landed there.
    json awards = json::array();
    for (int j = 1; j <= rewards; ++j)
        awards.push_back({{"id", 40000000 + j}, {"num", j}});
    json place{{"awards", awards}};
    // A missing name leaves the key out, so tests can send both that and an empty name.
    if (name)
        place["name"] = *name;
    return place;
}

TEST_F(RewardHallPages, DailyAsksForTheRankingOncePerOpening) {
    const std::vector<json> tabs{hallTab("每日充值", "DailyRecharge", 1), hallTab("累计充值", "leichong", 2)};
    // Written out by hand because hallAction would add a params field, and the comparison is
    // exact.
    const json ask{{"actionid", "updateDailyRecharge"}};
    openHall(tabs);
    hallTapTab(2);
    hallTapTab(1);
    hallTapTab(1);
    // The opening made this one request, and coming back to the tab or tapping it again added
    // none.
    EXPECT_EQ(scriptsTo(kHallDailyPath), (std::vector<json>{ask})) << "no params field, one request";
    close(kHallKey);
    frames(1);
    forgetRequests();
    openHall(tabs);
    EXPECT_EQ(scriptsTo(kHallDailyPath), (std::vector<json>{ask})) << "a new opening asks again";
}

TEST_F(RewardHallPages, DailyShowsThePlayersPlaceAndRecharge) {
    openHall({hallTab("每日充值", "DailyRecharge", 1)});
    // The layout says 300,000 and the first push turns it into 200,000, although the bodies below
    // carry no such amount.
    EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labName1_0_0_1")), "充值满30万金币") << "the layout's text first";
    struct Case {
        json myRank;
        json recharge;
        const char* rank;
        const char* gold;
    };
    // Only a positive whole place is written as a rank, so 3 becomes "第3名" while 0, -2 and "x"
    // read as unranked. The recharge keeps its fraction, as 7.5 shows, and text or a missing value
    // becomes "0".
    const std::vector<Case> cases{{3, 12345, "第3名", "12345"},
                                  {0, 0, "未上榜", "0"},
                                  {-2, 7.5, "未上榜", "7.5"},
                                  {nullptr, nullptr, "未上榜", "0"},
                                  {"x", "多", "未上榜", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        json body{{"cmd", "updateDailyRecharge"}, {"awards", json::array()}};
        // Null in a case stands for a field that is left out of the body, not for one sent as
        // null.
        if (!c.myRank.is_null())
            body["myRank"] = c.myRank;
        if (!c.recharge.is_null())
            body["dailyRecharge"] = c.recharge;
        hallPush(body);
        EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labMyRank")), c.rank);
        EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labMyXiaoFei")), c.gold);
        EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labName1_0_0_1")), "充值满20万金币");
    }
}

TEST_F(RewardHallPages, DailyDrawsEachPlaceWithItsRewardsAndHolder) {
    openHall({hallTab("每日充值", "DailyRecharge", 1)});
    const auto draw = [&](const std::vector<json>& places) {
        hallPush({{"cmd", "updateDailyRecharge"}, {"awards", json(places)}, {"myRank", 1}, {"dailyRecharge", 1}});
    };
    struct Row {
        int shown;        // slots holding an item
        bool fourth;      // the fourth slot seen
        const char* name; // nullptr: the empty-place picture
    };
    // Checks the given rows from the top. It doesn't notice extra rows below them, so the callers
    // test for the end of the list where that matters.
    const auto check = [&](const std::vector<Row>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto n = static_cast<int64_t>(i + 1);
            SCOPED_TRACE(n);
            auto cell = hallCell("list_rank", n);
            ASSERT_TRUE(cell);
            for (int j = 1; j <= 4; ++j) {
                auto slot = inCell(cell, "icon1_" + std::to_string(j));
                ASSERT_TRUE(slot);
                // Slot j holds item 40000000 + j up to the number shown, and nothing beyond it.
                EXPECT_EQ(hallSlotType(slot), j <= rows[i].shown ? std::optional<int32_t>(40000000 + j) : std::nullopt)
                    << j;
                // The first three slots stay visible even when empty, and the fourth appears only
                // with a fourth reward.
                EXPECT_EQ(slot->isVisible(), j < 4 || rows[i].fourth) << j;
            }
            auto name = inCell<host::Text>(cell, "labName1");
            auto empty = inCell(cell, "img1");
            ASSERT_TRUE(name && empty);
            EXPECT_EQ(name->isVisible(), rows[i].name != nullptr);
            EXPECT_EQ(empty->isVisible(), rows[i].name == nullptr);
            if (rows[i].name) {
                EXPECT_EQ(name->getString(), rows[i].name);
            }
            // The rank picture comes from the row number, so the third row shows seven_Num_3
            // whatever its record holds.
            EXPECT_EQ(hallPicture(inCell<host::ImageView>(cell, "img_rank")), "seven_Num_" + std::to_string(n));
        }
    };
    // Six rewards are cut to four. An empty name and a missing one both give the empty-place
    // picture, and a name with markup in it is shown letter for letter.
    draw({dailyPlace(2, "甲"), dailyPlace(4, ""), dailyPlace(6, std::nullopt), dailyPlace(1, "<b>乙</b>")});
    check({{2, false, "甲"}, {4, true, nullptr}, {4, true, nullptr}, {1, false, "<b>乙</b>"}});
    // Drawn again with fewer rewards, the rows go back to the layout's empty cells.
    draw({dailyPlace(0, "丙"), dailyPlace(1, "丁")});
    // Row 1 goes from two items to none and row 2 from four to one, which also hides its fourth
    // slot again.
    check({{0, false, "丙"}, {1, false, "丁"}});
    EXPECT_FALSE(hallCell("list_rank", 3));

    // An entry that is no record still takes a row, drawn as an empty place, and a name that is a
    // number is shown as its digits.
    draw({json(7), json{{"awards", "none"}, {"name", 5}}});
    check({{0, false, nullptr}, {0, false, "5"}});
    // Without an awards list the rows go away, and without myRank the earlier place is not kept.
    hallPush({{"cmd", "updateDailyRecharge"}});
    EXPECT_FALSE(hallCell("list_rank", 1));
    EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labMyRank")), "未上榜");
}

// ---- all three pages

TEST_F(RewardHallPages, ThePagesTakeBodiesOfEveryWrongShape) {
    openHall(
        {hallTab("累计充值", "leichong", 1), hallTab("特惠礼包", "tehui", 2), hallTab("每日充值", "DailyRecharge", 3)});
    // Opening has built the first page only. Both other tabs are visited so that all three pages
    // exist when the pushes arrive.
    hallTapTab(2);
    hallTapTab(3);
    json many = json::array();
    for (int i = 0; i < 5000; ++i)
        many.push_back(dailyPlace(4, "甲"));
    // One sample of each JSON kind that a field could hold by mistake, with a filled array and a
    // nested object among them.
    const std::vector<json> shapes{
        nullptr, 5, "text", json::array(), json::object(), json::array({nullptr, 1, "x"}), json{{"x", {{"y", 1}}}}};
    // Three commands, seven fields and seven shapes make 147 pushes, each followed by frames, so a
    // body that breaks a page does so while that page is being drawn. The shape also goes inside
    // dataTable, to reach the values read from within the pack.
    for (const char* cmd : {"updateLeiChongData", "updateTeHuiData", "updateDailyRecharge"})
        for (const char* field : {"dataTable", "awards", "award", "ids", "myRank", "dailyRecharge", "buy"})
            for (const json& shape : shapes)
                hallPush({{"cmd", cmd}, {field, shape}, {"dataTable", {{"award", shape}, {"buy", shape}}}});
    // Valid again but extreme: 5000 places and numbers far outside the integer range. 1e300 can't
    // be held as a whole number, so the rank reads as unranked.
    hallPush({{"cmd", "updateDailyRecharge"}, {"awards", many}, {"myRank", 1e300}, {"dailyRecharge", -1e300}});
    ASSERT_TRUE(isOpen(kHallKey));
    EXPECT_EQ(hallText(widget<host::Text>(kHallKey, "labMyRank")), "未上榜") << "a place past every whole number";
    EXPECT_TRUE(hallCell("list_rank", 1));
    EXPECT_FALSE(hallCell("list_rank", 5000)) << "only the rows in view are built";
}

} // namespace reward_hall_pages_test
