// The five time-limited offer pages: their opening requests, rows and bought or claimed states,
// how a purchase is named (pay id or row), the titles, the gift-pack tabs and their countdown, the
// cumulative tiers and theirs, the buy buttons that only open the recharge pop-up, and the page
// timers ended by closing and by the release of the page.
#include "app/config/ItemConfig.h"
#include "app/panels/recharge/PanelXSLB.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace panel_xs_pages_test {

using nlohmann::json;
using utiltest::tapThrough;

// 2024-03-05 00:00:00 in UTC+8; the server opened at 09:00 that day.
constexpr int64_t kXsMidnight = 1709568000;

// Shared base for the page tests: it loads four items, sets the server clock and adds lookups that
// give a fixed answer when a node is missing, so that a wrong page fails an expectation instead of
// crashing on a null pointer.
class XSPages : public screentest::ScreenFixture {
protected:
    // The registry is a parameter so that a derived fixture can run the same pages with a changed
    // panel row; see XSPagesWithoutCloseCall.
    explicit XSPages(const PanelRegistry& registry = panel_all()) : ScreenFixture(registry) {
        // The ids used in the pushed item lists. They run on from 10001, so slot i of a full row
        // is expected to hold 10000 + i.
        for (int id : {10001, 10002, 10003, 10004}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "礼包" + std::to_string(id);
            c.Type = Const::ITEM_TYPE_MATERIAL;
            ItemConfig.LoadConfig(c);
        }
        // Open day 2 at 16:54:51.
        NetClient.serverTime = kXsMidnight + 86400 + 16 * 3600 + 54 * 60 + 51;
        // The opening time is 09:00, not midnight, yet the next calendar day counts as day 2
        // although 24 hours have passed only at 09:00 of that day.
        NetClient.server_start_time = std::to_string(kXsMidnight + 9 * 3600);
    }

    void xsOpen(const std::string& key) {
        open(key);
        // One frame passes before a test looks at the page or pushes data to it.
        frames(1);
    }
    std::string xsText(const host::NodePtr& in, const std::string& name) {
        auto t = in ? std::dynamic_pointer_cast<host::Text>(in->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    bool xsShows(const host::NodePtr& in, const std::string& name) {
        auto w = in ? in->findByName(name) : nullptr;
        // False means hidden or missing alike. A check that a node is not shown therefore does not
        // prove that it exists; the layout test covers that.
        return w && w->isVisible();
    }
    // The item type in a slot; 0 for an empty one, -1 for no slot.
    int32_t xsSlot(const host::NodePtr& in, const std::string& name) {
        auto box = in ? in->findByName(name) : nullptr;
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        // A slot without a type id gives 0 and a box without a slot gives -1, so expecting 0 also
        // demands that the slot was built.
        return st ? st->typeId.value_or(0) : -1;
    }
    std::vector<host::WidgetPtr> xsRows(const std::string& key, const std::string& list) {
        auto l = widget<host::ListView>(key, list);
        // A missing list and a list without rows both come back empty. Tests that index into the
        // rows assert the size first.
        return l ? l->getItems() : std::vector<host::WidgetPtr>{};
    }
    // The recharge pop-up openings since the last forget, as their fields.
    std::vector<json> xsPopUps() {
        std::vector<json> out;
        // The event is the general one for opening a panel, so the entries are narrowed by the
        // panel key in "str". An event without that field reads as "" and is skipped.
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            if (e.fields.value("str", "") == "extend_rechargePop")
                out.push_back(e.fields);
        return out;
    }
    // Tests compare the scheduler's size before and after a step: a timer left behind or started
    // twice shows up as a difference in that count.
    static host::Scheduler& xsScheduler() { return host::Director::getInstance().getScheduler(); }
};

// The fields are json rather than fixed types so that a test can push the same field as a number,
// a text, a fraction or a wrong kind. With times left out the offer carries 0.
json xsOffer(json payid, json prize, json items, json isBuyed, json times = 0) {
    return {{"payid", std::move(payid)},
            {"prize", std::move(prize)},
            {"items", std::move(items)},
            {"isBuyed", std::move(isBuyed)},
            {"times", std::move(times)}};
}

// Pairs of item id and count. Each inner pair starts with a number, so the json library reads it
// as an array; a pair starting with a string could be taken for an object member.
const json kXsFourItems = json::array({{10001, 1}, {10002, 2}, {10003, 3}, {10004, 4}});

// ---- the direct-purchase page and its twin

TEST_F(XSPages, OfferRowsShowPriceItemsAndBoughtStateAndBuyOnlyThroughThePopUp) {
    // The two pages share their node names and behaviour and differ in panel key, module name and
    // request path, so one body runs for both.
    for (const auto& [key, module, path] : {std::tuple{"timelimit_zg", "PanelXSZG", "gui.PanelXSZG.handlePanelData"},
                                            std::tuple{"extend_xsth", "PanelXSTH", "gui.PanelXSTH.handlePanelData"}}) {
        SCOPED_TRACE(key);
        forgetRequests();
        xsOpen(key);
        // The whole list is compared, so a second opening request fails here just as a missing one
        // does.
        EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "fresh"}}}));
        // The five offers vary one thing at a time: a whole and a broken price, a full, a short
        // and a non-list item field, and isBuyed as 0, 1, "1", 1.0 and 0.5.
        push(module, json{{"cmd", "init"},
                          {"itemData", json::array({xsOffer(201, 68, kXsFourItems, 0),
                                                    xsOffer(202, 128.5, json::array({{10002, 1}}), 1),
                                                    xsOffer("203", 6, "none", "1"), xsOffer(204, 6, "none", 1.0),
                                                    xsOffer(205, 6, "none", 0.5)})}});
        auto rows = xsRows(key, "xianshizhigou_list");
        ASSERT_EQ(rows.size(), 5u);
        // The rows are made from this template, which has to stay hidden or it would show as an
        // extra offer without data.
        EXPECT_FALSE(widget(key, "xianshizhigou_render")->isVisible());
        EXPECT_FLOAT_EQ(rows[0]->getScaleX(), 0.9f);
        // A whole price is written without decimals, a broken one keeps them: 68 gives "$68" and
        // 128.5 gives "$128.5".
        EXPECT_EQ(xsText(rows[0], "xianshizhigou_prize"), "$68");
        EXPECT_EQ(xsText(rows[1], "xianshizhigou_prize"), "$128.5");
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(xsSlot(rows[0], "xianshizhigou_item_" + std::to_string(i)), 10000 + i);
        // A short item list leaves the other slots empty.
        EXPECT_EQ(xsSlot(rows[1], "xianshizhigou_item_1"), 10002);
        EXPECT_EQ(xsSlot(rows[1], "xianshizhigou_item_2"), 0);
        // An item field that is no list, here the text "none", counts as no items: the slot is
        // there and empty.
        EXPECT_EQ(xsSlot(rows[2], "xianshizhigou_item_1"), 0);
        struct Want {
            bool bought;
        };
        // 1 is bought, also as the text "1"; 0.5 is not.
        const std::vector<Want> want{{false}, {true}, {true}, {true}, {false}};
        // The buy button and its caption go together, and the bought mark is their opposite, so
        // one flag per row decides all three checks.
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(xsShows(rows[r], "xianshizhigou_btn"), !want[r].bought);
            EXPECT_EQ(xsShows(rows[r], "xianshizhigou_font"), !want[r].bought);
            EXPECT_EQ(xsShows(rows[r], "xianshizhigou_bg4"), want[r].bought);
        }

        // Requests and events are two separate logs. Both are emptied here, so that what follows
        // can come only from the tap.
        forgetRequests();
        events.clear();
        tapThrough(rows[0]->findByName("xianshizhigou_btn"));
        frames(1);
        // The pop-up gets the pay id as key and the price as num. The next check confirms that the
        // tap sends no request to the page's own path.
        EXPECT_EQ(xsPopUps(), (std::vector<json>{json({{"str", "extend_rechargePop"}, {"key", 201}, {"num", 68}})}));
        EXPECT_TRUE(scriptsTo(path).empty());
        // The pop-up and the page are both closed before the loop goes on, so the twin does not
        // open on top of them.
        close("extend_rechargePop");
        close(key);
        frames(1);
    }
}

// Offers one and three share pay id 201 and the middle one has 202, which tells a match by id from
// a match by position or by first hit.
TEST_F(XSPages, APurchaseMarksEveryOfferOfThatPayId) {
    xsOpen("timelimit_zg");
    push("PanelXSZG",
         json{{"cmd", "init"},
              {"itemData", json::array({xsOffer(201, 68, kXsFourItems, 0), xsOffer(202, 30, kXsFourItems, 0),
                                        xsOffer(201, 68, kXsFourItems, 0)})}});
    // The rows are fetched once and checked after each push, so a purchase has to update these
    // same widgets. Rows rebuilt from scratch would leave the held ones unchanged.
    auto rows = xsRows("timelimit_zg", "xianshizhigou_list");
    ASSERT_EQ(rows.size(), 3u);
    // Another id, a position and no id mark nothing.
    for (const json& id : {json(999), json(nullptr), json::array({201})})
        push("PanelXSZG", json{{"cmd", "buySuccess"}, {"buyId", id}});
    for (const auto& r : rows)
        EXPECT_FALSE(xsShows(r, "xianshizhigou_bg4"));
    // The id arrives as text while the offers hold the number 201; the two have to match.
    push("PanelXSZG", json{{"cmd", "buySuccess"}, {"buyId", "201"}});
    const std::vector<bool> bought{true, false, true};
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(xsShows(rows[r], "xianshizhigou_bg4"), bought[r]);
        EXPECT_EQ(xsShows(rows[r], "xianshizhigou_btn"), !bought[r]);
    }
}

TEST_F(XSPages, TheFirstOfferNamesTheTitleAndAnEmptyListLeavesIt) {
    struct Case {
        const char* key;
        const char* module;
        // The raw value of the field, kept as json because the cases mix numbers, texts and a
        // fraction.
        json times;
        bool opening, merge;
        std::string mergeText;
    };
    // With a times of 0, or one that cannot be read as a whole number, the first page shows its
    // opening title and the twin shows no title. A whole number above 0 shows the merge title with
    // that number on both.
    const std::vector<Case> cases{
        {"timelimit_zg", "PanelXSZG", 0, true, false, ""},
        {"timelimit_zg", "PanelXSZG", 2, false, true, "2"},
        {"timelimit_zg", "PanelXSZG", "bad", true, false, ""},
        {"extend_xsth", "PanelXSTH", 0, false, false, ""},
        {"extend_xsth", "PanelXSTH", 3, false, true, "3"},
        // A text of digits reads as its number; a fraction is no merge count.
        {"timelimit_zg", "PanelXSZG", "2", false, true, "2"},
        {"extend_xsth", "PanelXSTH", "3", false, true, "3"},
        {"timelimit_zg", "PanelXSZG", 2.5, true, false, ""},
        {"timelimit_zg", "PanelXSZG", 2.0, false, true, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.times.dump());
        // The page is opened afresh for each case, because the titles outlive a push and would
        // carry over from the case before.
        xsOpen(c.key);
        // The second offer carries a times of 5, so a page that read the title from any offer but
        // the first would show "5" and fail.
        push(c.module, json{{"cmd", "init"},
                            {"itemData", json::array({xsOffer(1, 6, kXsFourItems, 0, c.times),
                                                      xsOffer(2, 6, kXsFourItems, 0, 5)})}});
        auto root = holder(c.key);
        EXPECT_EQ(xsShows(root, "xianshizhigou_kaifu_topic"), c.opening);
        EXPECT_EQ(xsShows(root, "xianshizhigou_hefu_topic"), c.merge);
        EXPECT_EQ(xsText(root, "xianshizhigou_hefu_topic"), c.mergeText);
        // No offers: no rows, the titles as they were.
        push(c.module, json{{"cmd", "init"}, {"itemData", json::array()}});
        EXPECT_TRUE(xsRows(c.key, "xianshizhigou_list").empty());
        EXPECT_EQ(xsShows(root, "xianshizhigou_kaifu_topic"), c.opening);
        EXPECT_EQ(xsShows(root, "xianshizhigou_hefu_topic"), c.merge);
        close(c.key);
        frames(1);
    }
}

// ---- the welfare page

class XSFLPage : public XSPages {
protected:
    std::shared_ptr<UITableView> flTable() { return widget<UITableView>("timelimit_fl", "sort_itembglist"); }
    // Counts from 1: flCell(1) is the offer with pay id 221. Without the table the result is null,
    // so callers assert a cell before using it.
    host::WidgetPtr flCell(int64_t t) {
        auto v = flTable();
        return v ? v->getModelByIndex(t) : nullptr;
    }
    void flFresh() {
        // Three offers for the table: the second has its count as text, the third is already
        // bought. The frame afterwards comes before any cell is looked up.
        push("PanelXSFL",
             json{{"cmd", "fresh"},
                  {"itemData", json::array({{{"payid", 221}, {"prize", 6}, {"count", 60}, {"isBuyed", 0}},
                                            {{"payid", 222}, {"prize", 30}, {"count", "300"}, {"isBuyed", 0}},
                                            {{"payid", 223}, {"prize", 98}, {"count", 980}, {"isBuyed", 1}}})}});
        frames(1);
    }
};

TEST_F(XSFLPage, RowsShowTheDigitPriceAndIngotsAndAPurchaseNamesTheRow) {
    forgetRequests();
    xsOpen("timelimit_fl");
    EXPECT_EQ(scriptsTo("gui.PanelXSFL.handlePanelData"), (std::vector<json>{json{{"actionid", "fresh"}}}));
    flFresh();
    ASSERT_TRUE(flCell(3));
    auto prize = flCell(1)->findByName("xianshifuli_prize");
    ASSERT_TRUE(prize);
    // The price is a child node put into an empty panel. Exactly one child means that filling the
    // cell again replaces the digits instead of stacking them; the count is taken again after the
    // redraw below.
    ASSERT_EQ(prize->getChildrenCount(), 1u);
    auto digits = std::dynamic_pointer_cast<host::TextBMFont>(prize->getChildByName("textmode"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "$6");
    EXPECT_EQ(digits->getFntFile(), "fonts/commondigit.fnt");
    EXPECT_EQ(digits->getPosition(), host::Vec2(20, 18));
    // The pushed count is the text "300"; the unit is added by the page.
    EXPECT_EQ(xsText(flCell(2), "xianshifuli_count"), "300元宝");
    EXPECT_TRUE(xsShows(flCell(3), "xianshifuli_bg4"));
    EXPECT_FALSE(xsShows(flCell(3), "xianshifuli_btn"));
    EXPECT_FALSE(xsShows(flCell(3), "xianshifuli_fong"));

    // A pay id, a position outside the list or no number at all marks nothing.
    for (const json& id : {json(222), json(0), json(4), json("x")})
        push("PanelXSFL", json{{"cmd", "buySuccess"}, {"buyId", id}});
    // Row 3 is left out because it was pushed as bought and shows its mark from the start.
    for (int64_t t : {1, 2})
        EXPECT_FALSE(xsShows(flCell(t), "xianshifuli_bg4")) << t;
    // Here buyId is a position counted from 1, unlike on the direct-purchase page: 2 marks the
    // offer with pay id 222, whereas pushing 222 itself marked nothing.
    push("PanelXSFL", json{{"cmd", "buySuccess"}, {"buyId", 2}});
    EXPECT_TRUE(xsShows(flCell(2), "xianshifuli_bg4"));
    EXPECT_FALSE(xsShows(flCell(2), "xianshifuli_btn"));
    EXPECT_FALSE(xsShows(flCell(1), "xianshifuli_bg4"));
    // The offer itself is marked, so a redraw of the cells keeps it bought.
    flTable()->updateCellInView();
    EXPECT_TRUE(xsShows(flCell(2), "xianshifuli_bg4"));
    ASSERT_EQ(flCell(1)->findByName("xianshifuli_prize")->getChildrenCount(), 1u);

    events.clear();
    tapThrough(flCell(1)->findByName("xianshifuli_btn"));
    frames(1);
    // The way out still uses the pay id: row 1 opens the pop-up with key 221, although a finished
    // purchase is reported back by row.
    EXPECT_EQ(xsPopUps(), (std::vector<json>{json({{"str", "extend_rechargePop"}, {"key", 221}, {"num", 6}})}));
}

TEST_F(XSFLPage, OneAsANumberOrATextIsBought) {
    xsOpen("timelimit_fl");
    push("PanelXSFL",
         json{{"cmd", "fresh"},
              {"itemData", json::array({{{"payid", 221}, {"prize", 6}, {"count", 60}, {"isBuyed", "1"}},
                                        {{"payid", 222}, {"prize", 6}, {"count", 60}, {"isBuyed", 1.0}},
                                        {{"payid", 223}, {"prize", 6}, {"count", 60}, {"isBuyed", 0.5}}})}});
    frames(1);
    // Indexed from 0 while the cells count from 1, hence the t - 1 below.
    const std::vector<bool> bought{true, true, false};
    for (int64_t t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(flCell(t));
        EXPECT_EQ(xsShows(flCell(t), "xianshifuli_bg4"), bought[t - 1]);
        EXPECT_EQ(xsShows(flCell(t), "xianshifuli_btn"), !bought[t - 1]);
    }
}

// ---- the gift-pack page

json lbPack(json payid, json prize, json items, json isfinished) {
    // The done flag is named isfinished here, not isBuyed, and follows a wider rule: a number
    // other than 0 sets it, where an offer needs exactly 1.
    return {{"payid", std::move(payid)},
            {"prize", std::move(prize)},
            {"items", std::move(items)},
            {"isfinished", std::move(isfinished)}};
}

// pageId is the tab the data belongs to, counted from 1, and act_info is the window the countdown
// runs in.
json lbFresh(json pageId, json window, json data) {
    return {
        {"cmd", "fresh"}, {"pageId", std::move(pageId)}, {"act_info", std::move(window)}, {"data", std::move(data)}};
}

// The end day is not part of the window: days 1 and 2 count, day 3 does not. On the fixture's
// clock, day 2, the last day is running.
const json kLbWindow = {{"startDate", 1}, {"endDate", 3}};

TEST_F(XSPages, GiftPackTabsAskForTheFirstTabAfterEachListAndATapAsksForItsOwn) {
    forgetRequests();
    xsOpen("timelimit_lb");
    const std::string path = "gui.PanelXSLB.handlePanelData";
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "getList"}}}));
    forgetRequests();
    // The last name is a number on purpose; it has to appear on its tab as the text "7".
    push("PanelXSLB", json{{"cmd", "list"}, {"names", json::array({"每日礼包", "超值礼包", 7})}});
    auto tabs = xsRows("timelimit_lb", "XSLB_list");
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(xsText(tabs[0], "XSLB_label"), "每日礼包");
    EXPECT_EQ(xsText(tabs[2], "XSLB_label"), "7");
    EXPECT_FALSE(widget("timelimit_lb", "XSLB_render")->isVisible());
    // The page asks for tab 1 by itself as soon as the list arrives, without a tap.
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "select"}, {"selectedId", 1}}}));

    forgetRequests();
    tapThrough(tabs[1]->findByName("XSLB_listbtn"));
    frames(1);
    // Tab ids count from 1, so tabs[1] asks for 2.
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "select"}, {"selectedId", 2}}}));

    // A second list rebuilds the tabs and asks for the first again.
    forgetRequests();
    push("PanelXSLB", json{{"cmd", "list"}, {"names", json::array({"新礼包"})}});
    EXPECT_EQ(xsRows("timelimit_lb", "XSLB_list").size(), 1u);
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "select"}, {"selectedId", 1}}}));
}

TEST_F(XSPages, GiftPackListAsksForTheFirstTabEvenWithoutItsTabWidgets) {
    const std::string path = "gui.PanelXSLB.handlePanelData";
    // Pushed twice, first with the tab template removed and then with the list removed as well.
    // The request for tab 1 must not depend on either widget, or the packs would stay unfilled.
    const json names = json{{"cmd", "list"}, {"names", json::array({"甲", "乙"})}};
    xsOpen("timelimit_lb");
    // No tab template: no tabs, but tab 1 is still asked for.
    widget("timelimit_lb", "XSLB_render")->removeFromParent();
    forgetRequests();
    push("PanelXSLB", names);
    EXPECT_TRUE(xsRows("timelimit_lb", "XSLB_list").empty());
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "select"}, {"selectedId", 1}}}));
    // No tab list either.
    widget("timelimit_lb", "XSLB_list")->removeFromParent();
    forgetRequests();
    push("PanelXSLB", names);
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "select"}, {"selectedId", 1}}}));
}

TEST_F(XSPages, GiftPackFreshMovesTheMarkFillsTheFixedPacksAndRestartsTheCountdown) {
    xsOpen("timelimit_lb");
    push("PanelXSLB", json{{"cmd", "list"}, {"names", json::array({"甲", "乙"})}});
    // Taken with the tabs in place but before any window was pushed, so it is the count without a
    // countdown.
    const size_t before = xsScheduler().size();
    auto root = holder("timelimit_lb");
    // Four packs are pushed for three fixed places. The extra one must not disturb the others, and
    // the "x" in the third is no number, so that pack stays unfinished.
    push("PanelXSLB", lbFresh(1, kLbWindow,
                              json::array({lbPack(231, 68, json::array({{10001, 1}, {10002, 2}, {10003, 3}}), 0),
                                           lbPack(232, 128, json::array({{10001, 5}}), 1),
                                           lbPack(233, 6, json::array(), "x"), lbPack(234, 1, json::array(), 0)})));
    auto tabs = xsRows("timelimit_lb", "XSLB_list");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_TRUE(xsShows(tabs[0], "XSLB_selected"));
    EXPECT_FALSE(xsShows(tabs[1], "XSLB_selected"));
    // From 16:54:51 on the last day to midnight: 24:00:00 less 16:54:51 is 07:05:09.
    EXPECT_EQ(xsText(root, "XSLB_timer"), "07:05:09");
    EXPECT_EQ(xsScheduler().size(), before + 1);

    struct Want {
        const char* pack;
        std::string prize;
        int32_t item1, item3;
        bool finished;
    };
    // The second pack has one item, so its third slot is empty; the last has an empty item list,
    // so both its checked slots read 0.
    const std::vector<Want> want{{"XSLB_render1", "单笔充值68元", 10001, 10003, false},
                                 {"XSLB_render2", "单笔充值128元", 10001, 0, true},
                                 {"XSLB_render3", "单笔充值6元", 0, 0, false}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.pack);
        // The pack is found first and the widgets inside it second, because the three packs use
        // the same names for their children.
        auto pack = root->findByName(w.pack);
        ASSERT_TRUE(pack);
        EXPECT_EQ(xsText(pack, "XSLB_prize"), w.prize);
        EXPECT_EQ(xsSlot(pack, "XSLB_item1"), w.item1);
        EXPECT_EQ(xsSlot(pack, "XSLB_item3"), w.item3);
        EXPECT_EQ(xsShows(pack, "XSLB_btn"), !w.finished);
        EXPECT_EQ(xsShows(pack, "XSLB_font"), !w.finished);
        EXPECT_EQ(xsShows(pack, "XSLB_claimed"), w.finished);
    }
    events.clear();
    tapThrough(root->findByName("XSLB_render1")->findByName("XSLB_btn"));
    frames(1);
    EXPECT_EQ(xsPopUps(), (std::vector<json>{json({{"str", "extend_rechargePop"}, {"key", 231}, {"num", 68}})}));
    close("extend_rechargePop");
    frames(1);

    // The other tab with a longer window: the mark moves and the count restarts on one timer.
    const auto firstTimer = module<PanelXSLB>("timelimit_lb")->timer().timerId();
    // One second on, 07:05:08 is left of day 2, and the window 2 to 4 adds the whole of day 3.
    // From a day upwards the text drops the seconds: "1天07时05分".
    NetClient.serverTime = *NetClient.serverTime + 1;
    push("PanelXSLB", lbFresh(2, json{{"startDate", 2}, {"endDate", 4}}, json::array()));
    EXPECT_FALSE(xsShows(tabs[0], "XSLB_selected"));
    EXPECT_TRUE(xsShows(tabs[1], "XSLB_selected"));
    EXPECT_EQ(xsText(root, "XSLB_timer"), "1天07时05分");
    // The total alone could not show a restart: it is the same if the old timer is kept. The new
    // id, and the old id no longer being scheduled, show that the timer was replaced.
    EXPECT_EQ(xsScheduler().size(), before + 1);
    EXPECT_NE(module<PanelXSLB>("timelimit_lb")->timer().timerId(), firstTimer);
    EXPECT_FALSE(xsScheduler().isScheduled(firstTimer));
    // Packs not pushed keep what they showed.
    EXPECT_EQ(xsText(root->findByName("XSLB_render1"), "XSLB_prize"), "单笔充值68元");

    // A window that is no window stops the count and leaves the label.
    push("PanelXSLB", lbFresh(2, json{{"startDate", 1.5}, {"endDate", 4}}, json::array()));
    // A start day of 1.5 is not a whole day, so the window is refused. The count is back at its
    // value from before the first window, which means the timer is gone and not merely idle.
    EXPECT_EQ(xsScheduler().size(), before);
    NetClient.serverTime = *NetClient.serverTime + 5;
    seconds(2);
    EXPECT_EQ(xsText(root, "XSLB_timer"), "1天07时05分");
}

TEST_F(XSPages, GiftPackFinishedFlagIsAnyNumberButZero) {
    xsOpen("timelimit_lb");
    auto root = holder("timelimit_lb");
    // A text of digits reads as its number; a fraction is a number other than 0.
    push("PanelXSLB", lbFresh(1, kLbWindow,
                              json::array({lbPack(241, 6, json::array(), "1"), lbPack(242, 6, json::array(), 0.5),
                                           lbPack(243, 6, json::array(), 2)})));
    // The values 1, 0.5 and 2 all count as finished. An offer's isBuyed would treat 0.5 as not
    // bought, so the two flags cannot share one reading.
    const std::vector<std::pair<const char*, bool>> want{
        {"XSLB_render1", true}, {"XSLB_render2", true}, {"XSLB_render3", true}};
    for (const auto& [name, finished] : want) {
        SCOPED_TRACE(name);
        auto pack = root->findByName(name);
        ASSERT_TRUE(pack);
        EXPECT_EQ(xsShows(pack, "XSLB_btn"), !finished);
        EXPECT_EQ(xsShows(pack, "XSLB_claimed"), finished);
    }
}

TEST_F(XSPages, ClosingAPageEndsItsCountdown) {
    xsOpen("timelimit_lb");
    push("PanelXSLB", json{{"cmd", "list"}, {"names", json::array({"甲"})}});
    const size_t before = xsScheduler().size();
    push("PanelXSLB", lbFresh(1, kLbWindow, json::array()));
    // The same window a second time: the running timer has to be reused or replaced, so the count
    // rises by one and not by two.
    push("PanelXSLB", lbFresh(1, kLbWindow, json::array()));
    EXPECT_EQ(xsScheduler().size(), before + 1);
    close("timelimit_lb");
    // Closing takes effect over the following frames, so the scheduler is counted after them.
    frames(2);
    EXPECT_FALSE(isOpen("timelimit_lb"));
    EXPECT_EQ(xsScheduler().size(), before);

    xsOpen("timelimit_lc");
    // A new baseline: the cumulative page is another panel, and its count is taken before its own
    // window arrives.
    const size_t opened = xsScheduler().size();
    push("PanelXSLC", json{{"cmd", "fresh"}, {"itemData", json::array()}, {"cumuRecharge", 0}, {"time", kLbWindow}});
    push("PanelXSLC", json{{"cmd", "fresh"}, {"itemData", json::array()}, {"cumuRecharge", 0}, {"time", kLbWindow}});
    EXPECT_EQ(xsScheduler().size(), opened + 1);
    close("timelimit_lc");
    frames(2);
    EXPECT_EQ(xsScheduler().size(), opened);
}

// A registry whose gift-pack row has no close call: closing skips onPanelClose.
PanelRegistry xsNoCloseCall() {
    // The change is made on a local registry, so the other fixtures keep the normal row. at()
    // throws if the key is gone, where operator[] on a map would quietly add an empty row.
    PanelRegistry r = panel_all();
    r.at("timelimit_lb").closeCall = false;
    return r;
}

class XSPagesWithoutCloseCall : public XSPages {
protected:
    XSPagesWithoutCloseCall() : XSPages(xsNoCloseCall()) {}
};

// With the close call switched off, onPanelClose cannot be what stops the timer, so this test
// isolates the second way it ends: the page root leaving the tree.
TEST_F(XSPagesWithoutCloseCall, ThePageTimerEndsWithThePageRoot) {
    xsOpen("timelimit_lb");
    push("PanelXSLB", json{{"cmd", "list"}, {"names", json::array({"甲"})}});
    const size_t before = xsScheduler().size();
    push("PanelXSLB", lbFresh(1, kLbWindow, json::array()));
    EXPECT_EQ(xsScheduler().size(), before + 1);
    // The page's layout root released while the module lives on: the timer goes with the root.
    auto holderNode = holder("timelimit_lb");
    // The walk starts at a label known to be in the page and climbs until the parent is the
    // holder; that node is the page root. If the holder is not among its ancestors the walk ends
    // at null and the assertion below stops the test.
    host::NodePtr pageRoot = widget("timelimit_lb", "XSLB_timer");
    while (pageRoot && pageRoot->getParentPtr() != holderNode)
        pageRoot = pageRoot->getParentPtr();
    ASSERT_TRUE(pageRoot);
    // pageRoot still holds a reference to the node, so the timer has to end when the root is
    // removed from its parent, not when the node is destroyed.
    pageRoot->removeFromParent();
    ASSERT_NE(module<PanelXSLB>("timelimit_lb"), nullptr);
    EXPECT_FALSE(module<PanelXSLB>("timelimit_lb")->timer().running());
    // Checked without a frame in between: the timer is gone at once, and the two seconds that
    // follow show that nothing starts it again.
    EXPECT_EQ(xsScheduler().size(), before);
    seconds(2);
    EXPECT_EQ(xsScheduler().size(), before);
    // Closing still has to work when the page root is already gone.
    close("timelimit_lb");
    frames(2);
    EXPECT_FALSE(isOpen("timelimit_lb"));
    EXPECT_EQ(xsScheduler().size(), before);
}

// ---- the cumulative-recharge page

json lcTier(json czNum, json statue, json items) {
    // statue is the tier's state: 2 can be claimed, 3 has been claimed, and other values show as
    // not yet reached. A tier has no id, so claims go by its position in the list.
    return {{"czNum", std::move(czNum)}, {"statue", std::move(statue)}, {"items", std::move(items)}};
}

TEST_F(XSPages, CumulativeTiersShowTheirStateRewardsAndTheTotalAndClaimByPosition) {
    forgetRequests();
    xsOpen("timelimit_lc");
    const std::string path = "gui.PanelXSLC.onPanelData";
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "fresh"}}}));
    NetClient.severDay = 3; // day 4, the last day of {1, 5}
    // Eight tiers, chosen for their state: the numbers 3, 2 and 1, then true, 2.0, "2", "3" and
    // 2.5.
    push("PanelXSLC",
         json{{"cmd", "fresh"},
              {"itemData", json::array({lcTier(100, 3, json::array({{10001, 1}})),
                                        lcTier(300, 2, json::array({{10001, 1}, {10002, 2}, {10003, 3}})),
                                        lcTier(1000, 1, json::array()), lcTier(2000, true, kXsFourItems),
                                        lcTier(3000, 2.0, json::array()), lcTier(4000, "2", json::array()),
                                        lcTier(5000, "3", json::array()), lcTier(6000, 2.5, json::array())})},
              {"cumuRecharge", 300},
              {"time", {{"startDate", 1}, {"endDate", 5}}}});
    auto root = holder("timelimit_lc");
    auto rows = xsRows("timelimit_lc", "PanelXSLC_list");
    ASSERT_EQ(rows.size(), 8u);
    // The template is the root's own child; the rows made from it share its name.
    auto model = widget("timelimit_lc", "PanelXSLC")->getChildByName("PanelXSLC_di2");
    // Looked up as a direct child, because a search by name through the whole page could end at
    // one of the rows instead.
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->isVisible());
    EXPECT_EQ(xsText(root, "Label"), "累计充值:300元");
    // The day comes from severDay but the time of day from the server clock: still 16:54:51, so
    // 07:05:09 is left.
    EXPECT_EQ(xsText(root, "Label_2"), "07:05:09");
    EXPECT_EQ(xsText(rows[1], "Label_lc"), "300");

    // enabled is compared only where the button is shown, so its value means nothing for a claimed
    // tier.
    struct Want {
        bool claimed, button, enabled, caption, greyCaption;
    };
    // One line per tier. The fourth has the state true, which is not read as a number and so
    // leaves the button grey like state 1.
    const std::vector<Want> want{{true, false, false, false, false},
                                 {false, true, true, true, false},
                                 {false, true, false, false, true},
                                 {false, true, false, false, true},
                                 {false, true, true, true, false},
                                 // Texts of digits read as their numbers; a fraction is neither
                                 // claimable nor claimed.
                                 {false, true, true, true, false},
                                 {true, false, false, false, false},
                                 {false, true, false, false, true}};
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(xsShows(rows[r], "PanelXSLC_ylq"), want[r].claimed);
        EXPECT_EQ(xsShows(rows[r], "Button"), want[r].button);
        if (want[r].button) {
            auto b = std::dynamic_pointer_cast<host::Widget>(rows[r]->findByName("Button"));
            // Enabled governs the tap and bright the look; the page has to switch them together.
            EXPECT_EQ(b->isEnabled(), want[r].enabled);
            EXPECT_EQ(b->isBright(), want[r].enabled);
        }
        EXPECT_EQ(xsShows(rows[r], "PanelXSLC_lqjl"), want[r].caption);
        EXPECT_EQ(xsShows(rows[r], "PanelXSLC_lqjl_h"), want[r].greyCaption);
    }
    // Rewards: the slots with an item show it, the others hide.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const std::string slot = "reward" + std::to_string(i);
        // The second tier has three items and the fourth has four, out of seven slots. Unlike the
        // offer pages, which keep empty slots in place, this page hides the unused ones.
        EXPECT_EQ(xsShows(rows[1], slot), i <= 3);
        EXPECT_EQ(xsShows(rows[3], slot), i <= 4);
    }
    EXPECT_EQ(xsSlot(rows[1], "reward3"), 10003);

    forgetRequests();
    tapThrough(rows[1]->findByName("Button"));
    frames(1);
    // The index counts from 1, so rows[1] claims 2.
    EXPECT_EQ(scriptsTo(path), (std::vector<json>{json{{"actionid", "getReward"}, {"index", 2}}}));

    // A refused claim, a wrong index and a success that is not set change nothing.
    for (const json& answer : {json{{"cmd", "getReward"}, {"success", false}, {"index", 2}},
                               json{{"cmd", "getReward"}, {"success", true}, {"index", 9}},
                               json{{"cmd", "getReward"}, {"success", 0}, {"index", 2}},
                               json{{"cmd", "getReward"}, {"success", "true"}, {"index", 2}}})
        push("PanelXSLC", answer);
    // This also shows that the tap itself marked nothing: the tier changes when a successful
    // answer arrives, not when the claim is sent.
    EXPECT_FALSE(xsShows(rows[1], "PanelXSLC_ylq"));
    EXPECT_TRUE(xsShows(rows[1], "Button"));
    // A success of 1 is set like true.
    push("PanelXSLC", json{{"cmd", "getReward"}, {"success", 1}, {"index", 2}});
    EXPECT_TRUE(xsShows(rows[1], "PanelXSLC_ylq"));
    EXPECT_FALSE(xsShows(rows[1], "Button"));
    // The claimed state hides both captions, the normal and the grey one, along with the button.
    EXPECT_FALSE(xsShows(rows[1], "PanelXSLC_lqjl"));
    EXPECT_FALSE(xsShows(rows[1], "PanelXSLC_lqjl_h"));
}

TEST_F(XSPages, TheCumulativeCountdownRunsOnThePushedDayAndKeepsItsTimerAcrossPushes) {
    xsOpen("timelimit_lc");
    auto root = holder("timelimit_lc");
    const json before = json{{"cmd", "fresh"},
                             {"itemData", json::array()},
                             {"cumuRecharge", 0},
                             {"time", {{"startDate", 5}, {"endDate", 7}}}};
    // Day 1 of the pushed count: not begun, the layout's text stays.
    push("PanelXSLC", before);
    // The empty text is the one the layout gives this label, so nothing has been written to it
    // yet.
    EXPECT_EQ(xsText(root, "Label_2"), "");
    // The timer already runs while the window has not begun. That is why the label can change
    // further down through ticks alone, with no new push.
    const size_t running = xsScheduler().size();
    NetClient.severDay = 5; // day 6, the last
    // The clock stands on calendar day 2 while severDay says day 6. The result follows severDay
    // for the day and takes just the time of day from the clock, which leaves one second.
    NetClient.serverTime = kXsMidnight + 86400 + 23 * 3600 + 59 * 60 + 59;
    seconds(1);
    EXPECT_EQ(xsText(root, "Label_2"), "00:00:01");
    // Past midnight the pushed day has not moved: the last day counts again from 24 hours.
    NetClient.serverTime = *NetClient.serverTime + 2;
    seconds(1);
    EXPECT_EQ(xsText(root, "Label_2"), "23:59:59");
    // A later window replaces the old one on the same timer.
    push("PanelXSLC", json{{"cmd", "fresh"},
                           {"itemData", json::array()},
                           {"cumuRecharge", 0},
                           {"time", {{"startDate", 1}, {"endDate", 8}}}});
    // Still day 6, but the last day is now 7: one full day plus 23:59:59. The text is right
    // straight after the push, without waiting for a tick.
    EXPECT_EQ(xsText(root, "Label_2"), "1天23时59分");
    EXPECT_EQ(xsScheduler().size(), running);
}

} // namespace panel_xs_pages_test
