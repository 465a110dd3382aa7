// The merged-server time-limited recharge pages: the opening request of each, the purchase page's
// two views chosen by the merge number (rows with the bonus, cards), purchases that only open the
// recharge pop-up, the repeat-claim step amounts, the tier order and the claim of a tier by its
// pushed place, red dots of reached tiers (also on reused cells), the countdown on merge days and
// its one timer per page, and pushes of the wrong shape.
#include "app/panels/recharge/PanelConXS.h"

#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "host/Director.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace panel_con_xs_test {

using nlohmann::json;
using utiltest::tapThrough;

// The opening request of all four pages goes here, whereas claims go to a path of the page's own,
// such as "gui.PanelConXSLC.handlePanelData". A test that wants to prove silence therefore has to
// look at both.
constexpr const char* kConxsListPath = "gui.PanelConList.handlePanelData";
// 2026-01-01 00:00:00 at UTC+8: the last merge.
constexpr int64_t kConxsMerge = 1767196800;
// 10:00:00 of the merge day.
constexpr int64_t kConxsTen = kConxsMerge + 10 * 3600;

// Plays the server and the player: conxsOpen and conxsPush bring a page into a state, the other
// helpers read what it shows or tap it. Lookups that find nothing record a failure and return null
// or a neutral value, so that calls can be nested without a check at each step.
class ConXSScreen : public screentest::ScreenFixture {
protected:
    // googletest makes a new fixture for each test, so these values are in place before a page
    // opens and a clock moved by one test does not reach the next.
    ConXSScreen() {
        // The pages' pictures at their drawn sizes, so that the drag strips lie where they do on
        // the device, clear of the buttons.
        for (const auto& [name, w, h] : std::vector<std::tuple<std::string, float, float>>{{"conxszg_bg7", 1184, 872},
                                                                                           {"conxszg_bg8", 974, 713},
                                                                                           {"conxszg_bg1", 427, 334},
                                                                                           {"conxszg_bg6", 272, 475},
                                                                                           {"conxszg_bg10", 604, 124},
                                                                                           {"conxszg_bg16", 939, 119},
                                                                                           {"conxszg_bg11", 985, 183},
                                                                                           {"conxszg_bg15", 985, 183},
                                                                                           {"conxszg_bg17", 973, 77},
                                                                                           {"conxszg_bg2", 578, 154},
                                                                                           {"conxszg_btn2", 158, 54},
                                                                                           {"conxszg_btn3", 148, 51},
                                                                                           {"conxszg_btn4", 186, 63}})
            pictureSizes[name] = host::Size{w, h};
        // The merge time is given as text and the clock as a number. With the clock at 10:00:00,
        // 14 hours of the merge day are left, the figure behind the countdown texts below.
        NetClient.server_merge_time = std::to_string(kConxsMerge);
        NetClient.serverTime = kConxsTen;
    }

    // Lets one frame pass after opening, before a test reads or taps the page.
    void conxsOpen(const std::string& key) {
        open(key);
        frames(1);
    }
    // Takes the body by value because it may add the command. A body that brings its own cmd keeps
    // it, which is how the last test sends a command other than "fresh".
    void conxsPush(const std::string& type, json body) {
        if (!body.contains("cmd"))
            body["cmd"] = "fresh";
        push(type, body);
        frames(2); // tables fill their cells on the frame after they make them
    }
    // Gives access to the page object itself, needed where a test asks for the id of its countdown
    // timer.
    PanelConXS* conxsPage(const std::string& key) { return module<PanelConXS>(key); }

    std::string conxsText(const host::NodePtr& node) {
        if (auto t = std::dynamic_pointer_cast<host::Text>(node))
            return t->getString();
        if (auto b = std::dynamic_pointer_cast<host::TextBMFont>(node))
            return b->getString();
        return "<none>";
    }
    // Accepts a null root, and a failed search is recorded under the name that was sought. In a
    // nested call the outer search then fails as well, but nothing is dereferenced.
    host::NodePtr conxsIn(const host::NodePtr& root, const std::string& name) {
        auto found = root ? root->findByName(name) : nullptr;
        EXPECT_TRUE(found) << name;
        return found;
    }
    host::NodePtr conxsView(const std::string& key, const std::string& view) { return conxsIn(holder(key), view); }
    // Without a view the search covers the whole page. The purchase page has a sort_itembglist in
    // each of its two views, so there the view must be named to get the intended table.
    std::shared_ptr<UITableView> conxsTable(const std::string& key, const std::string& view = "") {
        auto from = view.empty() ? holder(key) : conxsView(key, view);
        return std::dynamic_pointer_cast<UITableView>(conxsIn(from, "sort_itembglist"));
    }
    // Rows count from 1. The result is null for a row that has no cell at the moment, for example
    // one scrolled out of view.
    host::WidgetPtr conxsCell(const std::string& key, int64_t row, const std::string& view = "") {
        auto table = conxsTable(key, view);
        return table ? table->getModelByIndex(row) : nullptr;
    }
    // The type ids in slot holders prefix1 .. prefixN of a cell; 0 for a bare holder, -1 for a
    // holder with anything else in it (an empty item frame among them).
    std::vector<int32_t> conxsSlots(const host::NodePtr& cell, const std::string& prefix, int n) {
        std::vector<int32_t> out;
        for (int k = 1; k <= n; ++k) {
            // The slot starts as -1 and is overwritten in two cases only, a bare holder and a
            // holder whose single child is an item with a type id above 0. Anything else, a holder
            // that was not found included, stays -1.
            int32_t id = -1;
            if (auto holder = conxsIn(cell, prefix + std::to_string(k))) {
                const auto& children = holder->getChildren();
                if (children.empty())
                    id = 0;
                else if (children.size() == 1 && children[0]->getName() == UIItem::kSlotName)
                    if (auto state = UIItem::slotState(children[0]); state && state->typeId.value_or(0) > 0)
                        id = *state->typeId;
            }
            // Runs for every holder, so the result has n entries and entry k - 1 belongs to holder
            // k even when an earlier holder was not found.
            out.push_back(id);
        }
        return out;
    }
    // (button, caption, stamp) shown in a cell or view.
    std::vector<bool> conxsLook(const host::NodePtr& cell, const std::string& button = "conxszg_claim") {
        std::vector<bool> out;
        // The order of the result is fixed here: {true, true, false} is an open entry, {false,
        // false, true} a taken one. Just the button's name varies, as the bonus uses
        // conxszg_claim_zb with the same caption and stamp names.
        for (const std::string& name : {button, std::string("conxszg_font"), std::string("conxszg_claimed")}) {
            // Direct children come first because the first purchase view has its own conxszg_font
            // and conxszg_claimed while the cells of its list use the same names; a deep search
            // could end in a cell. The deep search is the fallback for parts that lie further
            // down.
            auto node = cell ? cell->getChildByName(name) : nullptr;
            if (!node && cell)
                node = cell->findByName(name);
            // A part that is not found counts as not shown and records no failure, so an expected
            // false does not prove that the part exists.
            out.push_back(node && node->isVisible());
        }
        return out;
    }
    // The dot is looked for directly under the claim button. False can mean no dot or no button,
    // but a button that is not found also fails the test through conxsIn.
    bool conxsDot(const host::NodePtr& cell) {
        auto claim = conxsIn(cell, "conxszg_claim");
        return claim && claim->getChildByName("redPoint");
    }
    // The recharge pop-up openings a tap caused, as (key, num).
    std::vector<std::pair<json, json>> conxsTapBuy(const host::NodePtr& button) {
        // Earlier events are dropped first, so the result holds what this one tap caused.
        events.clear();
        tapThrough(button);
        std::vector<std::pair<json, json>> out;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL)) {
            EXPECT_EQ(e.get<std::string>("str"), "extend_rechargePop");
            // A field the event lacks becomes a json null, which differs from any expected number
            // and so fails the caller's comparison instead of throwing.
            out.emplace_back(e.fields.value("key", json()), e.fields.value("num", json()));
        }
        return out;
    }
    // Timers are asked for by id at the scheduler, because that still works after the page that
    // started them has closed.
    host::Scheduler& conxsScheduler() { return host::Director::getInstance().getScheduler(); }
};

// The bounds are day numbers with the merge day as day 1, not timestamps. The end day itself is
// outside the window: with 1 and 2, the countdown runs to the end of the merge day.
json conxsWindow(int64_t start, int64_t end) {
    return json{{"startDate", start}, {"endDate", end}};
}

// The pages are opened one after another in the same fixture, so each round forgets the earlier
// requests and closes its page before the next begins.
TEST_F(ConXSScreen, EachPageAsksTheActivityContainerWithItsOwnNumberAndOutlinesItsCountdown) {
    struct Page {
        std::string key;
        int act;
        std::vector<std::string> outlined; // paths of names from the root, "/" between them
        std::string plain;                 // a label left as laid out
    };
    const std::vector<Page> pages{
        {"ctimelimit_zg",
         1,
         {"conxszg_bg1/conxszg_time_label", "conxszg_bg1/conxszg_label_tip1", "conxszg_bg2/conxszg_time_label",
          "conxszg_bg2/conxszg_label_tip1", "conxszg_label_tip2", "conxszg_count_label"},
         "conxszg_tip"},
        {"ctimelimit_lc",
         2,
         {"conxszg_time_label", "conxszg_tips1", "conxszg_tips2", "conxszg_count_label"},
         "conxszg_topic"},
        {"ctimelimit_lcfl", 3, {"conxszg_time_label", "conxszg_tips"}, "conxszg_max_label"},
        {"ctimelimit_mrcz", 4, {"conxszg_time_label", "conxszg_tips"}, "conxszg_daily_count_label"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.key);
        forgetRequests();
        conxsOpen(p.key);
        // The whole list is compared, so a second opening request would fail just like a wrong
        // number.
        EXPECT_EQ(scriptsTo(kConxsListPath), (std::vector<json>{{{"actionid", "init"}, {"act_type", p.act}}}));
        // Walks the path one name at a time: "conxszg_bg1/conxszg_time_label" first finds the view
        // and then the label below it, which is needed because both views hold a label of that
        // name. Returns nullopt for a node that is no plain text label.
        const auto outline = [&](const std::string& path) {
            host::NodePtr node = holder(p.key);
            std::stringstream in(path);
            for (std::string step; node && std::getline(in, step, '/');)
                node = conxsIn(node, step);
            auto label = std::dynamic_pointer_cast<host::Text>(node);
            return label ? std::optional<host::TextOutline>(label->getOutline()) : std::nullopt;
        };
        for (const auto& path : p.outlined) {
            SCOPED_TRACE(path);
            const auto o = outline(path);
            ASSERT_TRUE(o);
            EXPECT_TRUE(o->enabled);
            EXPECT_EQ(o->size, 1);
            // The three channels are added so that one comparison stands for black: the sum is 0
            // when red, green and blue are all 0.
            EXPECT_EQ(o->color.r + o->color.g + o->color.b, 0);
        }
        const auto plain = outline(p.plain);
        // Two outcomes pass: a label of the other class, as conxszg_topic with its bitmap font is,
        // for which the lookup gives nullopt, or a plain label whose outline is off.
        EXPECT_TRUE(!plain || !plain->enabled);
        close(p.key);
        frames(1);
    }
}

// One open page takes all the cases in turn, so a push has to hide the view of the push before as
// well as show its own. The order 3, 1, 2, 0, "3", "x" goes from rows to cards, back to rows and
// to cards again.
TEST_F(ConXSScreen, ThePurchasePageShowsRowsForAnOddMergeNumberAndCardsOtherwise) {
    struct Case {
        // Kept as json so that a case can hold a number or a text.
        json times;
        bool rows;
        std::string topic;
    };
    // A merge number that is a text of digits reads as its number; one that is no number as 0.
    const std::vector<Case> cases{{3, true, "3"},  {1, true, "1"},   {2, false, "2"},
                                  {0, false, "0"}, {"3", true, "3"}, {"x", false, "0"}};
    conxsOpen("ctimelimit_zg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times.dump());
        conxsPush("PanelConXSZG",
                  {{"times", c.times},
                   {"data", json::array({{{"target", 68}, {"payid", 301}, {"isfinished", 0}}, {{"isfinished", 0}}})}});
        EXPECT_EQ(seen("ctimelimit_zg", "conxszg_bg1"), c.rows);
        EXPECT_EQ(seen("ctimelimit_zg", "conxszg_bg2"), !c.rows);
        // The topic shows the number as it was read, not as it was sent: "x" appears as "0".
        EXPECT_EQ(conxsText(widget("ctimelimit_zg", "conxszg_topic")), c.topic);
    }
}

// Follows one data list through the whole view: three elements give two rows and the bonus, which
// is then claimed by a tap and by a second push.
TEST_F(ConXSScreen, TheFirstViewTakesTheLastElementAsTheBonusAndListsTheRest) {
    conxsOpen("ctimelimit_zg");
    // In nlohmann::json a brace list of pairs that begin with a string becomes an object, any
    // other brace list an array. That is why the rewards can be written as {10001, 1} pairs, while
    // a list with a single reward spells out json::array.
    const json rows = json::array({
        {{"target", 68},
         {"payid", 301},
         {"isfinished", 0},
         {"awardItem", {{10001, 1}, {10002, 2}, {10003, 3}, {10004, 4}, {10005, 5}, {10006, 6}}}},
        {{"target", 128.5}, {"payid", 302}, {"isfinished", 1}, {"awardItem", json::array({json::array({10007, 1})})}},
        {{"isfinished", 0}, {"ng_type", 3}, {"ng_id", 1001}, {"ng_pos", {12, 34}}, {"ng_scale", 80}},
    });
    conxsPush("PanelConXSZG", {{"times", 1}, {"buy_counts", 5}, {"data", rows}});
    auto view = conxsView("ctimelimit_zg", "conxszg_bg1");
    // Three elements were pushed; the last went to the bonus, so two rows remain.
    EXPECT_EQ(conxsTable("ctimelimit_zg", "conxszg_bg1")->getTotalLength(), 2);
    EXPECT_EQ(conxsText(conxsIn(view, "conxszg_count_label")), "5次");
    EXPECT_TRUE(seen("ctimelimit_zg", "conxszg_count_label"));

    auto first = conxsCell("ctimelimit_zg", 1, "conxszg_bg1");
    auto second = conxsCell("ctimelimit_zg", 2, "conxszg_bg1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(conxsText(conxsIn(first, "conxszg_label_tip")), "充值68元");
    EXPECT_EQ(conxsText(conxsIn(second, "conxszg_label_tip")), "充值128.5元");
    // Six rewards were pushed for five holders, and the sixth, 10006, is not drawn.
    EXPECT_EQ(conxsSlots(first, "conxszg_reward_item", 5), (std::vector<int32_t>{10001, 10002, 10003, 10004, 10005}));
    // A short reward list leaves the other slots empty.
    EXPECT_EQ(conxsSlots(second, "conxszg_reward_item", 5), (std::vector<int32_t>{10007, 0, 0, 0, 0}));
    EXPECT_EQ(conxsLook(first), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(conxsLook(second), (std::vector<bool>{false, false, true}));

    // The bonus: its claim button with the view's own caption and stamp, and its animation.
    EXPECT_EQ(conxsLook(view, "conxszg_claim_zb"), (std::vector<bool>{true, true, false}));
    // The name is spelled conxgzg_effect in this layout, unlike conxszg_effect on the repeat-claim
    // page, so the lookup has to follow that spelling.
    auto anchor = conxsIn(view, "conxgzg_effect");
    auto effect = anchor ? anchor->getChildByName("mspriteEffect") : nullptr;
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPosition().x, 12);
    EXPECT_FLOAT_EQ(effect->getPosition().y, 34);
    // ng_pos moves the effect node, whereas ng_scale, a percentage, is applied to the label that
    // carries it: 80 gives 0.8.
    EXPECT_FLOAT_EQ(anchor->getScale(), 0.8f);

    forgetRequests();
    tapThrough(conxsIn(view, "conxszg_claim_zb"));
    // scripts() is compared instead of the requests to one path, so the tap must cause this one
    // request and no other. The bonus claim carries no merge number here, unlike the claims of the
    // other pages.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {"gui.PanelConXSZG.handlePanelData", json{{"actionid", "claim_sz"}}}}));

    // A claimed bonus: stamp, no button; a second push leaves one animation.
    json claimed = rows;
    claimed.back()["isfinished"] = 1;
    conxsPush("PanelConXSZG", {{"times", 1}, {"buy_counts", 6}, {"data", claimed}});
    EXPECT_EQ(conxsLook(view, "conxszg_claim_zb"), (std::vector<bool>{false, false, true}));
    size_t effects = 0;
    // Adds 1 for each child of that name. The anchor is the node found before the second push, so
    // an effect left over from the first push would be counted with the new one.
    for (const auto& child : anchor->getChildren())
        effects += child->getName() == "mspriteEffect";
    EXPECT_EQ(effects, 1u);
    EXPECT_EQ(conxsText(conxsIn(view, "conxszg_count_label")), "6次");
}

// Covers the card view, where the number 2 makes every element a card, and checks what a tap hands
// on to the pop-up.
TEST_F(ConXSScreen, BuyButtonsOpenTheRechargePopUpWithPayIdAndPriceAndSendNothing) {
    conxsOpen("ctimelimit_zg");
    // View 2: every element is a card.
    conxsPush("PanelConXSZG", {{"times", 2},
                               {"data", json::array({{{"target", 68},
                                                      {"payid", 301},
                                                      {"isfinished", 0},
                                                      {"awardItem", json::array({json::array({10001, 1})})}},
                                                     {{"target", "128"}, {"payid", "302"}, {"isfinished", 0}},
                                                     {{"target", 328}, {"payid", 303}, {"isfinished", 2}}})}});
    // All three elements count here; this view does not set the last one aside as a bonus.
    EXPECT_EQ(conxsTable("ctimelimit_zg", "conxszg_bg2")->getTotalLength(), 3);
    auto card = conxsCell("ctimelimit_zg", 1, "conxszg_bg2");
    ASSERT_TRUE(card);
    EXPECT_EQ(conxsText(conxsIn(card, "conxszg_prize")), "$68");
    EXPECT_EQ(conxsSlots(card, "conxszg_reward_item", 4), (std::vector<int32_t>{10001, 0, 0, 0}));
    // The flag is 2 and the card still shows the stamp, so a value other than 1 can mark it as
    // taken.
    EXPECT_EQ(conxsLook(conxsCell("ctimelimit_zg", 3, "conxszg_bg2")), (std::vector<bool>{false, false, true}));

    forgetRequests();
    EXPECT_EQ(conxsTapBuy(conxsIn(card, "conxszg_claim")), (std::vector<std::pair<json, json>>{{301, 68}}));
    // This card was pushed with the texts "302" and "128". The expected values are numbers, and
    // json keeps 302 and "302" apart, so the page has to convert them before it opens the pop-up.
    EXPECT_EQ(conxsTapBuy(conxsIn(conxsCell("ctimelimit_zg", 2, "conxszg_bg2"), "conxszg_claim")),
              (std::vector<std::pair<json, json>>{{302, 128}}));
    EXPECT_TRUE(scriptsTo(kConxsListPath).empty());
    EXPECT_TRUE(scriptsTo("gui.PanelConXSZG.handlePanelData").empty());
}

// The table may use a cell again for another row, so each row is checked for its button, price and
// reward. A part that was set for one row and not reset for the next would show here.
TEST_F(ConXSScreen, BoughtAndOpenRowsKeepTheirOwnLookWhenScrolledOutAndBack) {
    conxsOpen("ctimelimit_zg");
    json data = json::array();
    for (int i = 1; i <= 8; ++i)
        data.push_back({{"target", i * 10},
                        {"payid", 300 + i},
                        {"isfinished", i % 2 == 0 ? 1 : 0},
                        {"awardItem", json::array({json::array({10000 + i, 1})})}});
    // The closing element is taken as the bonus, which leaves exactly the eight numbered rows in
    // the table.
    data.push_back({{"isfinished", 0}});
    conxsPush("PanelConXSZG", {{"times", 1}, {"data", data}});
    auto table = conxsTable("ctimelimit_zg", "conxszg_bg1");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->getTotalLength(), 8);
    // Even rows are bought: the stamp and no buy button.
    const auto expectRows = [&](int64_t from, int64_t to) {
        for (int64_t row = from; row <= to; ++row) {
            SCOPED_TRACE(row);
            auto cell = conxsCell("ctimelimit_zg", row, "conxszg_bg1");
            ASSERT_TRUE(cell);
            // Repeats the rule of the pushed data, where an even i has isfinished 1.
            const bool bought = row % 2 == 0;
            EXPECT_EQ(conxsLook(cell), (std::vector<bool>{!bought, !bought, bought}));
            EXPECT_EQ(conxsText(conxsIn(cell, "conxszg_label_tip")), "充值" + std::to_string(row * 10) + "元");
            EXPECT_EQ(conxsSlots(cell, "conxszg_reward_item", 5),
                      (std::vector<int32_t>{static_cast<int32_t>(10000 + row), 0, 0, 0, 0}));
        }
    };
    expectRows(1, 3);
    // Offset 0 shows the end of the list, as the checks below confirm: row 1 has no cell any more
    // and rows 6 to 8 have theirs.
    table->setContentOffset({0, 0});
    frames(1);
    EXPECT_FALSE(conxsCell("ctimelimit_zg", 1, "conxszg_bg1")) << "row 1 scrolled out of view";
    expectRows(6, 8);
    // The start of the list lies at view height minus container height, a negative offset when the
    // content is taller than the view: 530 and 1200 would give -670.
    table->setContentOffset({0, table->getViewSize().height - table->getContainer()->getContentSize().height});
    frames(1);
    expectRows(1, 3);
    // The tap comes after the cells have been through other rows, so it also proves that the
    // button acts for row 3 now: pay id 300 + 3 and price 3 * 10.
    EXPECT_EQ(conxsTapBuy(conxsIn(conxsCell("ctimelimit_zg", 3, "conxszg_bg1"), "conxszg_claim")),
              (std::vector<std::pair<json, json>>{{303, 30}}));
}

// With no elements there is no last one to serve as the bonus, so the page must leave the bonus
// parts alone while it empties the table.
TEST_F(ConXSScreen, AnEmptyListOnTheFirstViewDrawsNoBonusAndNoRows) {
    conxsOpen("ctimelimit_zg");
    conxsPush("PanelConXSZG",
              {{"times", 1},
               {"data", json::array({{{"target", 68}, {"payid", 301}, {"isfinished", 0}}, {{"isfinished", 1}}})}});
    auto view = conxsView("ctimelimit_zg", "conxszg_bg1");
    // This state is set up on purpose: the layout starts with the bonus button shown and the stamp
    // hidden, so a stamp that is still there after the empty push shows that the parts were
    // neither redrawn nor reset.
    ASSERT_EQ(conxsLook(view, "conxszg_claim_zb"), (std::vector<bool>{false, false, true}));
    conxsPush("PanelConXSZG", {{"times", 1}, {"data", json::array()}});
    EXPECT_EQ(conxsTable("ctimelimit_zg", "conxszg_bg1")->getTotalLength(), 0);
    EXPECT_EQ(conxsLook(view, "conxszg_claim_zb"), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(seen("ctimelimit_zg", "conxszg_bg1"));
}

TEST_F(ConXSScreen, TheRepeatClaimPageShowsTheStepAmountsAndSendsBothClaimsWithTheMergeNumber) {
    struct Case {
        json level;
        std::string cur, next, count;
    };
    // The amounts are the step's target times the level, and times the level plus one: with target
    // 100, level 3 gives 300 now and 400 next. A level that is no number counts as 0 and gives 0
    // and 100.
    const std::vector<Case> cases{{0, "累充0元领取", "累充100元领取", "0次"},
                                  {3, "累充300元领取", "累充400元领取", "3次"},
                                  {"x", "累充0元领取", "累充100元领取", "0次"}};
    conxsOpen("ctimelimit_lcfl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        conxsPush("PanelConLCFL", {{"times", 2},
                                   {"level", c.level},
                                   {"recharge_count", 250.7},
                                   {"isfinished", 0},
                                   {"data", json::array({{{"target", 100},
                                                          {"awardItem", {{10001, 1}, {10002, 3}, {10003, 1}}},
                                                          {"ng_type", 3},
                                                          {"ng_id", 1001},
                                                          {"ng_scale", 150}}})}});
        EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_cur_label")), c.cur);
        EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_next_label")), c.next);
        EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_curcount_label")), c.count);
    }
    // The total was pushed as 250.7 and loses its fraction instead of being rounded to 251.
    EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_recharge_count")), "【250】");
    // The page has two holders, so the third pushed reward, 10003, is not drawn.
    EXPECT_EQ(conxsSlots(holder("ctimelimit_lcfl"), "conxszg_award_item", 2), (std::vector<int32_t>{10001, 10002}));
    EXPECT_EQ(conxsLook(widget("ctimelimit_lcfl", "conxszg_bg")), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(widget("ctimelimit_lcfl", "conxszg_effect")->getChildByName("mspriteEffect"));
    EXPECT_FLOAT_EQ(widget("ctimelimit_lcfl", "conxszg_effect")->getScale(), 1.5f);

    forgetRequests();
    tapThrough(widget("ctimelimit_lcfl", "conxszg_claim_repeat"));
    tapThrough(widget("ctimelimit_lcfl", "conxszg_claim"));
    // The order is the order of the taps. Both requests carry the merge number from the push; what
    // tells them apart is the action id, "claim" for the step and "claim_zb" for the bonus.
    EXPECT_EQ(scriptsTo("gui.PanelConLCFL.handlePanelData"),
              (std::vector<json>{{{"actionid", "claim"}, {"times", 2}}, {{"actionid", "claim_zb"}, {"times", 2}}}));

    // The bonus claimed: the stamp; the step claim stays shown in every state.
    conxsPush("PanelConLCFL",
              {{"times", 2}, {"level", 4}, {"isfinished", 1}, {"data", json::array({{{"target", 100}}})}});
    EXPECT_EQ(conxsLook(widget("ctimelimit_lcfl", "conxszg_bg")), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(seen("ctimelimit_lcfl", "conxszg_claim_repeat"));
    // No step record: the step's own parts stay as they were.
    conxsPush("PanelConLCFL", {{"times", 2}, {"level", 5}, {"isfinished", 1}, {"data", json::array()}});
    // At level 5 the amount would be 500 with a target of 100, but without a step record there is
    // no target, so the text of level 4 remains. The count below needs no record and moves on to
    // 5.
    EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_cur_label")), "累充400元领取");
    EXPECT_EQ(conxsText(widget("ctimelimit_lcfl", "conxszg_curcount_label")), "5次");
}

// The place on screen and the place in the push differ after sorting, so a claim has to carry the
// pushed one. Both tier pages follow the same rule and differ here in names and number of holders.
TEST_F(ConXSScreen, TiersShowUnclaimedFirstAndAClaimNamesTheTierByItsPushedPlace) {
    struct Page {
        std::string key, type, path;
        int slots;
    };
    const std::vector<Page> pages{{"ctimelimit_lc", "PanelConXSLC", "gui.PanelConXSLC.handlePanelData", 4},
                                  {"ctimelimit_mrcz", "PanelConMRCZ", "gui.PanelConMRCZ.handlePanelData", 6}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.key);
        conxsOpen(p.key);
        json tiers = json::array();
        // i % 2 marks tiers 1 and 3 as claimed and leaves 2 and 4 open, so the sorted order
        // differs from the pushed one from the first row on.
        for (int i = 1; i <= 4; ++i)
            tiers.push_back(
                {{"target", i * 10}, {"isfinished", i % 2}, {"awardItem", json::array({json::array({10000 + i, 1})})}});
        conxsPush(p.type, {{"times", 3}, {"data", tiers}});
        std::vector<int32_t> shown;
        // The first reward of tier i is 10000 + i, so the first slot tells which tier a row shows.
        for (int64_t row = 1; row <= 4; ++row)
            shown.push_back(conxsSlots(conxsCell(p.key, row), "conxszg_award_item", p.slots)[0]);
        // The open tiers 2 and 4 come first, then the claimed 1 and 3. Within each group the
        // pushed order is kept.
        EXPECT_EQ(shown, (std::vector<int32_t>{10002, 10004, 10001, 10003}));
        EXPECT_EQ(conxsLook(conxsCell(p.key, 1)), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(conxsLook(conxsCell(p.key, 3)), (std::vector<bool>{false, false, true}));

        forgetRequests();
        tapThrough(conxsIn(conxsCell(p.key, 1), "conxszg_claim"));
        tapThrough(conxsIn(conxsCell(p.key, 2), "conxszg_claim"));
        // Rows 1 and 2 on screen send ids 2 and 4, counted from 1 in the pushed list. Sending the
        // row number would claim another tier.
        EXPECT_EQ(scriptsTo(p.path), (std::vector<json>{{{"actionid", "claim"}, {"id", 2}, {"times", 3}},
                                                        {{"actionid", "claim"}, {"id", 4}, {"times", 3}}}));
        close(p.key);
        frames(1);
    }
}

// Uses targets 300 and 301 against a count of 300, right at the border: a tier counts as reached
// when the count equals its target, and one more is out of reach.
TEST_F(ConXSScreen, AReachedUnclaimedTierCarriesARedDotAndAReusedCellDropsIt) {
    conxsOpen("ctimelimit_lc");
    const json tiers = json::array({{{"target", 300}, {"isfinished", 0}}, {{"target", 301}, {"isfinished", 0}}});
    conxsPush("PanelConXSLC", {{"times", 1}, {"count", 300}, {"data", tiers}});
    EXPECT_EQ(conxsText(widget("ctimelimit_lc", "conxszg_count_label")), "300元");
    EXPECT_EQ(conxsText(conxsIn(conxsCell("ctimelimit_lc", 1), "conxszg_prize")), "$300");
    EXPECT_TRUE(conxsDot(conxsCell("ctimelimit_lc", 1)));
    EXPECT_FALSE(conxsDot(conxsCell("ctimelimit_lc", 2)));

    // The same cells drawn again for tiers not reached.
    auto reused = conxsCell("ctimelimit_lc", 1);
    conxsPush("PanelConXSLC", {{"times", 1}, {"count", 299.9}, {"data", tiers}});
    // The label drops the fraction and shows 299 for 299.9, which is also below the target of 300,
    // so the dot must go.
    EXPECT_EQ(conxsText(widget("ctimelimit_lc", "conxszg_count_label")), "299元");
    EXPECT_FALSE(conxsDot(conxsCell("ctimelimit_lc", 1)));
    // Checks the cell held from before the push as well, because the table may have drawn the row
    // in a different cell object.
    EXPECT_FALSE(conxsDot(reused));
    // Losing the dot does not cost the tier its button: an unclaimed tier keeps button and caption
    // whether it is reached or not.
    EXPECT_EQ(conxsLook(conxsCell("ctimelimit_lc", 1)), (std::vector<bool>{true, true, false}));

    // Daily tiers: nothing recharged today marks no tier, and every unclaimed tier keeps its button.
    conxsOpen("ctimelimit_mrcz");
    conxsPush("PanelConMRCZ", {{"times", 1}, {"daily_recharge", 0}, {"data", tiers}});
    EXPECT_EQ(conxsText(widget("ctimelimit_mrcz", "conxszg_daily_count_label")), "当前每日累充：0元");
    EXPECT_EQ(conxsText(conxsIn(conxsCell("ctimelimit_mrcz", 1), "conxszg_recharge_count_tip")), "每日累计充值300元");
    for (int64_t row = 1; row <= 2; ++row) {
        EXPECT_FALSE(conxsDot(conxsCell("ctimelimit_mrcz", row)));
        EXPECT_EQ(conxsLook(conxsCell("ctimelimit_mrcz", row)), (std::vector<bool>{true, true, false}));
    }
    conxsPush("PanelConMRCZ", {{"times", 1}, {"daily_recharge", 300}, {"data", tiers}});
    // The same border on the daily page, which compares with daily_recharge: 300 reaches the first
    // tier and misses the second.
    EXPECT_TRUE(conxsDot(conxsCell("ctimelimit_mrcz", 1)));
    EXPECT_FALSE(conxsDot(conxsCell("ctimelimit_mrcz", 2)));
    // One dot however often the cell is drawn.
    conxsPush("PanelConMRCZ", {{"times", 1}, {"daily_recharge", 300}, {"data", tiers}});
    size_t dots = 0;
    for (const auto& child : conxsIn(conxsCell("ctimelimit_mrcz", 1), "conxszg_claim")->getChildren())
        dots += child->getName() == "redPoint";
    // The same data was pushed twice, so a dot added without a look at the one already there would
    // make this 2.
    EXPECT_EQ(dots, 1u);
}

// Runs each page with each window. The page is opened anew for every pair, so an expected empty
// text cannot be confused with one left over from the case before.
TEST_F(ConXSScreen, TheCountdownRunsOnMergeDaysIntoEachPagesLabel) {
    struct Page {
        std::string key, type, view; // view: where the label is looked up first
        // The last three pages leave out these two fields: they use merge number 1 and have no
        // second view to watch.
        int times = 1;
        std::string hidden = ""; // a view whose label stays empty
    };
    // The purchase page's two views both hold the label; only the shown one counts down.
    const std::vector<Page> pages{{"ctimelimit_zg", "PanelConXSZG", "conxszg_bg1", 1, "conxszg_bg2"},
                                  {"ctimelimit_zg", "PanelConXSZG", "conxszg_bg2", 2, "conxszg_bg1"},
                                  {"ctimelimit_lc", "PanelConXSLC", ""},
                                  {"ctimelimit_lcfl", "PanelConLCFL", ""},
                                  {"ctimelimit_mrcz", "PanelConMRCZ", "conxszg_bg"}};
    // At 10:00:00 of day 1 a window from 1 to 4 has 72 - 10 = 62 hours left, shown as 2 days 14
    // hours; from 1 to 2 there are 24 - 10 = 14 hours, shown as a clock. A window that starts on
    // day 2 has not begun, and a start of 1.5 is not taken as a day, so both leave the label
    // empty.
    struct Case {
        json info;
        std::string text;
    };
    // The merge day is day 1; the clock stands at 10:00:00 of it.
    const std::vector<Case> cases{{conxsWindow(1, 4), "2天14时00分"},
                                  {conxsWindow(1, 2), "14:00:00"},
                                  {conxsWindow(2, 4), ""},
                                  {json{{"startDate", 1.5}, {"endDate", 4}}, ""},
                                  {nullptr, ""}};
    for (const auto& p : pages)
        for (const auto& c : cases) {
            SCOPED_TRACE(p.key + " " + p.view + " " + c.info.dump());
            conxsOpen(p.key);
            json body{{"times", p.times}, {"data", json::array({{{"target", 10}, {"isfinished", 0}}})}};
            // A null case stands for a push without act_info at all, not for one with a null value
            // in it.
            if (!c.info.is_null())
                body["act_info"] = c.info;
            conxsPush(p.type, body);
            auto from = p.view.empty() ? holder(p.key) : conxsView(p.key, p.view);
            // The label is sought inside conxszg_top_bg of the chosen view, since the purchase
            // page has that pair of names twice.
            EXPECT_EQ(conxsText(conxsIn(conxsIn(from, "conxszg_top_bg"), "conxszg_time_label")), c.text);
            if (!p.hidden.empty()) {
                auto other = conxsView(p.key, p.hidden);
                EXPECT_EQ(conxsText(conxsIn(conxsIn(other, "conxszg_top_bg"), "conxszg_time_label")), "");
                // The hidden view is read again after a second has passed, because a tick could
                // write to its label even if the push had not.
                seconds(1);
                EXPECT_EQ(conxsText(conxsIn(conxsIn(other, "conxszg_top_bg"), "conxszg_time_label")), "");
            }
            close(p.key);
            frames(1);
        }
}

// Follows the timer of one page through a replaced window, the end of the countdown, a push
// without a window and the closing of the page.
TEST_F(ConXSScreen, TheCountdownTicksKeepsItsLastTextAtTheEndAndEachPushLeavesOneTimer) {
    conxsOpen("ctimelimit_mrcz");
    auto label = [&] {
        return conxsText(
            conxsIn(conxsIn(conxsView("ctimelimit_mrcz", "conxszg_bg"), "conxszg_top_bg"), "conxszg_time_label"));
    };
    conxsPush("PanelConMRCZ", {{"times", 1}, {"act_info", conxsWindow(1, 3)}, {"data", json::array()}});
    // The window from 1 to 3 spans 48 hours, of which 10 have gone: 38 hours are 1 day and 14
    // hours.
    EXPECT_EQ(label(), "1天14时00分");
    const auto first = conxsPage("ctimelimit_mrcz")->timer().timerId();
    // Without a timer id other than 0 the checks below, which compare ids and ask the scheduler
    // for them, would prove nothing.
    ASSERT_NE(first, 0u);

    conxsPush("PanelConMRCZ", {{"times", 1}, {"act_info", conxsWindow(1, 2)}, {"data", json::array()}});
    const auto second = conxsPage("ctimelimit_mrcz")->timer().timerId();
    EXPECT_NE(second, first);
    // The old timer must be gone, not merely replaced in the page: two running timers would both
    // write to the label.
    EXPECT_FALSE(conxsScheduler().isScheduled(first));
    EXPECT_TRUE(conxsScheduler().isScheduled(second));
    EXPECT_EQ(label(), "14:00:00");

    // The last second of the merge day, then its end: the label keeps what it showed.
    NetClient.serverTime = kConxsMerge + 24 * 3600 - 1;
    // The clock was set by hand one second before midnight; this lets the timer tick so that the
    // label is worked out from it.
    seconds(1);
    EXPECT_EQ(label(), "00:00:01");
    NetClient.serverTime = kConxsMerge + 24 * 3600;
    seconds(1);
    // Now nothing is left of the window, and the tick writes neither "00:00:00" nor an empty text.
    EXPECT_EQ(label(), "00:00:01");

    // A push without a window stops the countdown and leaves the label.
    conxsPush("PanelConMRCZ", {{"times", 1}, {"data", json::array()}});
    EXPECT_FALSE(conxsScheduler().isScheduled(second));
    EXPECT_EQ(label(), "00:00:01");

    conxsPush("PanelConMRCZ", {{"times", 1}, {"act_info", conxsWindow(1, 4)}, {"data", json::array()}});
    const auto third = conxsPage("ctimelimit_mrcz")->timer().timerId();
    EXPECT_TRUE(conxsScheduler().isScheduled(third));
    close("ctimelimit_mrcz");
    frames(1);
    // Closing must take the timer along, or it would go on ticking for a page that is no longer
    // there.
    EXPECT_FALSE(conxsScheduler().isScheduled(third));
}

// The first two pushes must be ignored, one for its command and one for its type. The third is
// accepted although most of its values have the wrong shape.
TEST_F(ConXSScreen, OtherTypesAndCommandsAndMalformedRowsChangeNothingOrReadAsZero) {
    conxsOpen("ctimelimit_lc");
    conxsPush("PanelConXSLC", {{"cmd", "claim"}, {"times", 1}, {"count", 5}, {"data", json::array({{{"target", 1}}})}});
    conxsPush("PanelConXSZG", {{"times", 1}, {"count", 5}, {"data", json::array({{{"target", 1}}})}});
    // The label still has the empty text of the layout. Had either push been taken, it would show
    // the count 5.
    EXPECT_EQ(conxsText(widget("ctimelimit_lc", "conxszg_count_label")), "");
    EXPECT_EQ(conxsTable("ctimelimit_lc")->getTotalLength(), 0);

    // Entries that are no records are left out; a flag that is no number reads as 0 (not claimed);
    // reward entries that are no [type id, count] leave their holders bare.
    conxsPush("PanelConXSLC",
              {{"times", "x"},
               {"count", "many"},
               {"data", json::array({7,
                                     {{"target", 5},
                                      {"isfinished", "yes"},
                                      {"awardItem", json::array({"a", json::array({10001}), json::array({10002, 2})})}},
                                     nullptr,
                                     {{"isfinished", 1}}})}});
    // Of the four entries 7 and null are dropped, and the two records remain.
    EXPECT_EQ(conxsTable("ctimelimit_lc")->getTotalLength(), 2);
    auto first = conxsCell("ctimelimit_lc", 1);
    EXPECT_EQ(conxsLook(first), (std::vector<bool>{true, true, false}));
    // A malformed reward keeps its place instead of letting the next one move up: "a" and [10001]
    // leave holders 1 and 2 bare, and 10002 stands in the third.
    EXPECT_EQ(conxsSlots(first, "conxszg_award_item", 4), (std::vector<int32_t>{0, 0, 10002, 0}));
    EXPECT_EQ(conxsText(widget("ctimelimit_lc", "conxszg_count_label")), "0元");
    EXPECT_EQ(conxsText(widget("ctimelimit_lc", "conxszg_topic")), "0");
    forgetRequests();
    tapThrough(conxsIn(first, "conxszg_claim"));
    // The record stands second in the pushed list, after the 7, and the id counts that dropped
    // entry too. The merge number "x" is sent as 0.
    EXPECT_EQ(scriptsTo("gui.PanelConXSLC.handlePanelData"),
              (std::vector<json>{{{"actionid", "claim"}, {"id", 2}, {"times", 0}}}));
}

} // namespace panel_con_xs_test
