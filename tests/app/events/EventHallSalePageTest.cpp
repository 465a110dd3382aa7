// The flash sale page: the goods' names per hall, list price by currency, the sold-out mark, the
// bitmap figure made once per cell with each hall's glyph size, the buy request by position, and a
// row of goods longer than the view that scrolls to its last good.
#include "EventHallPageFixture.h"

#include "host/TextAtlas.h"
#include "host/TouchDispatcher.h"

namespace event_hall_sale_page_test {

using hallpagetest::hallAsk;
using hallpagetest::hallAskIndex;
using hallpagetest::HallOf;
using nlohmann::json;

// Builds one good with a fixed old price of 888 and a price of 66. moneyType, yuNum and num are
// json so that cases can pass text or a list. yuNum is the number of purchases left, while num is
// what the bitmap figure shows.
json saleGood(int32_t id, json moneyType, json yuNum, json num = 5) {
    return {{"name", "特价" + std::to_string(id)},
            {"id", id},
            {"moneyType", std::move(moneyType)},
            {"pricey", 888},
            {"price", 66},
            {"yuNum", std::move(yuNum)},
            {"num", std::move(num)}};
}

class EventHallSale : public hallpagetest::HallPages {
protected:
    // Takes any json as goods, also a plain text for the wrong-shape test. The time of 30 is what
    // the countdown shows as 00时00分30S.
    void sale(const HallOf& hall, json goods) {
        hallPush(hall, {{"cmd", "updateQiangGouData"}, {"time", 30}, {"goods", std::move(goods)}});
    }
    // The row counts from 1 in the list, which is not always the good's position in the push. The
    // result is empty while the row has no cell.
    host::WidgetPtr good(const HallOf& hall, int64_t row) { return cellOf(hall, "zhekou", "zkList", row); }
    // Collects all direct children named yuNum that are atlas texts, instead of stopping at the
    // first, so a second figure added by a redraw shows up in the count. An empty cell gives an
    // empty vector, which the size checks then report.
    std::vector<host::TextAtlasPtr> figures(const host::WidgetPtr& cell) {
        std::vector<host::TextAtlasPtr> out;
        if (cell)
            for (const auto& child : cell->getChildren())
                if (child->getName() == "yuNum")
                    if (auto atlas = std::dynamic_pointer_cast<host::TextAtlas>(child))
                        out.push_back(atlas);
        return out;
    }
};

TEST_F(EventHallSale, EachHallNamesItsGoodsAndDrawsItsFigureOnce) {
    struct Case {
        HallOf hall;
        std::string name; // of the first good
        // Glyph size of the figure: 22 by 32 in the celebration hall, 13 by 19 in the other two.
        float w, h;
    };
    for (const auto& c :
         {Case{hallpagetest::kCelebrationHall, "特价20001", 22, 32}, Case{hallpagetest::kHeQuHall, "特价20001", 13, 19},
          Case{hallpagetest::kJingCaiHall, "奖品20001", 13, 19}}) {
        SCOPED_TRACE(c.hall.key);
        showTab(c.hall, "tabName6");
        EXPECT_EQ(sent(c.hall).back(), hallAsk("updateQiangGouData"));
        // The first good has yuNum 3 and num 7, and the figure must read 7: the widget is called
        // yuNum but shows num. The second passes its num as the text "12", which must be drawn the
        // same way. In the event hall the name shown is 奖品20001 and not the 特价20001 that the push
        // carries.
        sale(c.hall, json::array({saleGood(20001, 102, 3, 7), saleGood(20002, 103, 1, "12")}));
        auto first = good(c.hall, 1);
        ASSERT_TRUE(first);
        EXPECT_EQ(textIn(first, "itemName"), c.name);
        EXPECT_EQ(textIn(first, "labYuan"), "原价：888元宝");
        EXPECT_EQ(textIn(good(c.hall, 2), "labYuan"), "原价：888绑元");
        EXPECT_EQ(textIn(first, "labPrice"), "66");
        EXPECT_EQ(slotOf(in(first, "icon")), 20001);
        EXPECT_EQ(textOn(c.hall, "zhekou", "labCount"), "00时00分30S");

        auto made = figures(first);
        // This has to stop the test on failure, since the lines below index the first element.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getString(), "7");
        EXPECT_EQ(made[0]->getPictureName(), "fonts/zk_num.png");
        EXPECT_EQ(made[0]->getCellWidth(), c.w);
        EXPECT_EQ(made[0]->getCellHeight(), c.h);
        EXPECT_EQ(made[0]->getFirstChar(), U'0');
        EXPECT_EQ(figures(good(c.hall, 2)).at(0)->getString(), "12");

        // A redraw of the same cell shows one figure, the new row's.
        sale(c.hall, json::array({saleGood(20003, 102, 3, 42), saleGood(20002, 103, 1)}));
        // The redraw must reuse the very same cell; in a new one a single figure would prove
        // nothing.
        ASSERT_EQ(good(c.hall, 1), first);
        auto again = figures(good(c.hall, 1));
        // If the redraw added a figure instead of replacing the old one, there would be two here,
        // 7 and 42.
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0]->getString(), "42");
        EXPECT_EQ(again[0]->getCellWidth(), c.w);
        close(c.hall.key);
        frames(1);
    }
}

// The page is opened once and the cases then draw over each other in the same row, so their order
// matters: a case also checks that nothing of the one before is left.
TEST_F(EventHallSale, PurchasesLeftAndCurrencyDecideTheCellsControls) {
    const HallOf& hall = hallpagetest::kCelebrationHall;
    showTab(hall, "tabName6");
    struct Case {
        const char* what;
        json moneyType, yuNum;
        bool buy;
        std::string yuan;
    };
    // Only a yuNum above 0 leaves the buy button: 1, 2 and "3" do, while 0, -1, "x" and a list do
    // not. Currency 102 adds 元宝 to the old price, 103 adds 绑元, and others leave the bare number.
    const std::vector<Case> cases{
        {"ingots, left", 102, 2, true, "原价：888元宝"},
        {"bound ingots, none left", 103, 0, false, "原价：888绑元"},
        // The cell is reused: a currency without a price line shows the layout's, not the last row's.
        {"another currency shows the layout's price", 5, 1, true, "原价：888"},
        {"a currency that is a text of digits reads as its number", "102", -1, false, "原价：888元宝"},
        {"a currency that is no number shows the layout's price", "bound", -1, false, "原价：888"},
        {"left as a text of digits reads as its number", 102, "3", true, "原价：888元宝"},
        {"left as a text that is no number reads 0", 102, "x", false, "原价：888元宝"},
        {"left as a list reads 0", 5, json::array({1}), false, "原价：888"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sale(hall, json::array({saleGood(20001, c.moneyType, c.yuNum)}));
        auto cell = good(hall, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(shown(in(cell, "btnBuy")), c.buy);
        // Checked as the opposite of the button, so a cell that shows both or neither fails.
        EXPECT_EQ(shown(in(cell, "imgYSQ")), !c.buy);
        EXPECT_EQ(textIn(cell, "labYuan"), c.yuan);
    }
}

TEST_F(EventHallSale, BuyingSendsTheGoodsPositionInThePush) {
    const HallOf& hall = hallpagetest::kHeQuHall;
    showTab(hall, "tabName6");
    // The second entry is no record: it takes no cell, and the third good keeps its position.
    sale(hall, json::array({saleGood(20001, 102, 1), "x", saleGood(20003, 102, 1), nullptr}));
    auto view = onPage<UITableView>(hall, "zhekou", "zkList");
    ASSERT_TRUE(view);
    // Four entries were pushed, and the "x" and the null take no cell.
    EXPECT_EQ(view->getTotalLength(), 2);
    forgetRequests();
    // The rows are tapped in reverse, so row 2 sends position 3 and then row 1 sends position 1. A
    // request built from the row number would send 2 first.
    utiltest::tapThrough(in(good(hall, 2), "btnBuy"));
    utiltest::tapThrough(in(good(hall, 1), "btnBuy"));
    EXPECT_EQ(sent(hall),
              (std::vector<json>{hallAskIndex("reqQiangGouGoods", 3), hallAskIndex("reqQiangGouGoods", 1)}));
    EXPECT_EQ(textIn(good(hall, 2), "itemName"), "特价20003");
}

// Eight goods without gaps, so row 8 is also position 8 in the request. The wait after the drag
// lets the row come to rest before the tap.
TEST_F(EventHallSale, GoodsPastTheViewAreReachedByScrolling) {
    for (const auto& hall : hallpagetest::kAllThreeHalls) {
        SCOPED_TRACE(hall.key);
        showTab(hall, "tabName6");
        json goods = json::array();
        for (int i = 0; i < 8; ++i)
            goods.push_back(saleGood(20001 + i, 102, 1));
        sale(hall, goods);
        auto view = onPage<UITableView>(hall, "zhekou", "zkList");
        ASSERT_TRUE(view);
        // Makes sure there is something to scroll to; otherwise the last good could be tapped
        // without any drag.
        ASSERT_FALSE(good(hall, 8)) << "the last good lies past the view";
        const auto start = view->getTableView()->getContentOffset();

        // A finger drags the row to the left, in steps.
        auto& touches = host::TouchDispatcher::shared();
        const host::Size size = view->getContentSize();
        // Starts 20 inside the right edge at half height, since the finger then moves 1200 to the
        // left in twenty steps.
        host::Vec2 at = view->convertToWorldSpace({size.width - 20, size.height / 2});
        touches.touchBegan(1, at);
        for (int step = 0; step < 20; ++step) {
            at.x -= 60;
            touches.touchMoved(1, at);
            frames(1);
        }
        touches.touchEnded(1, at);
        seconds(2);
        // The offset's x falls as the row moves left, which shows that the drag itself moved it.
        EXPECT_LT(view->getTableView()->getContentOffset().x, start.x);
        auto last = good(hall, 8);
        ASSERT_TRUE(last) << "scrolled into view";
        forgetRequests();
        utiltest::tapThrough(in(last, "btnBuy"));
        EXPECT_EQ(sent(hall), (std::vector<json>{hallAskIndex("reqQiangGouGoods", 8)}));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHallSale, GoodsOfTheWrongShapeDrawWithoutFailing) {
    const HallOf& hall = hallpagetest::kJingCaiHall;
    showTab(hall, "tabName6");
    // A proper good is drawn first, so the unnamed item that follows must also clear the name
    // already standing in the reused cell.
    sale(hall, json::array({saleGood(20001, 102, 1)}));
    ASSERT_TRUE(good(hall, 1));
    // An item without configuration has no name; a good without fields draws its defaults.
    sale(hall, json::array({json{{"id", 99999}, {"yuNum", 1}}, json::object(), json{{"id", "abc"}, {"num", 1e300}}}));
    EXPECT_EQ(textIn(good(hall, 1), "itemName"), "");
    EXPECT_TRUE(shown(in(good(hall, 1), "btnBuy")));
    // A good without fields has no yuNum, which counts as none left, so its button is hidden. The
    // first good carries yuNum 1 and keeps its button although its item is unknown.
    EXPECT_FALSE(shown(in(good(hall, 2), "btnBuy")));
    EXPECT_EQ(slotOf(in(good(hall, 3), "icon")), 0) << "an empty slot";
    // A text in place of the goods must leave the list with no rows, not with the three from
    // before.
    sale(hall, "goods");
    EXPECT_EQ(onPage<UITableView>(hall, "zhekou", "zkList")->getTotalLength(), 0);
}

} // namespace event_hall_sale_page_test
