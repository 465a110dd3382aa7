// The points exchange through the real panel manager: the one "fresh" of tab 1 at opening and one
// per later tab, the offers drawn into the grid (colours, the extra item, the points, the bound
// mark), the exchange button and its check of the list's visible area, the rolling record list
// (replaced, appended, capped) with the names and items of other players escaped, and the button
// back to the hunt.
#include "app/panels/events/PanelLotteryExchange.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/TableView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_lottery_exchange_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key used to open the panel and find its widgets differs from the type its pushes are
// addressed to, so the two must not be swapped.
constexpr const char* kExKey = "extend_lottery_ex";
constexpr const char* kExPath = "gui.PanelLotteryExchange.handlePanelData";
constexpr const char* kExType = "PanelLotteryExchange";

// Most texts and figures are built from the id, so a row drawn with another offer's data is
// noticed: offer 1 costs 201 points, offer 2 costs 202. A needId of 0 or -1 means no extra item,
// though needName is filled in all the same.
json exOffer(int id, int typeId, int bind, int needId) {
    return {{"id", id},         {"name", "宝物" + std::to_string(id)},
            {"typeId", typeId}, {"itemNum", 2},
            {"bind", bind},     {"needScore", 200 + id},
            {"needId", needId}, {"needName", "碎片" + std::to_string(id)}};
}

// Registers the item types before any panel opens and gathers the lookups into grid cells and
// record rows. The tests open the panel themselves, since one of them passes parameters.
class ExchangeScreen : public screentest::ScreenFixture {
protected:
    ExchangeScreen() {
        // 40001 has quality 3 and 40002 quality 1, so the colour of an offer and that of its extra
        // item can differ. 49999 and 49998 are left unregistered and serve as unknown types.
        for (const auto& [id, quality] : {std::pair{40001, 3}, std::pair{40002, 1}}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "货" + std::to_string(id);
            c.Color = quality;
            ItemConfig.LoadConfig(c);
        }
    }
    void openEx(json extra = json::object()) {
        open(kExKey, std::move(extra));
        frames(2);
        // Checks that the key opened this panel class and not merely some panel.
        ASSERT_TRUE(module<PanelLotteryExchange>(kExKey));
    }
    void exPush(const json& body) {
        push(kExType, body);
        frames(2);
    }
    std::vector<json> sent() { return scriptsTo(kExPath); }
    // Rows count from 1. A row without a cell gives null, which the tests that walk over many rows
    // skip.
    host::WidgetPtr part(int64_t row, const std::string& name) {
        auto grid = widget<UITableView>(kExKey, "listExchange");
        auto cell = grid ? grid->getModelByIndex(row) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName(name)) : nullptr;
    }
    std::string partText(int64_t row, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(part(row, name));
        return t ? t->getString() : "<none>";
    }
    // The rows of the record list, each as its text pieces joined.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        auto view = widget<host::ListView>(kExKey, "exchangeList");
        if (!view)
            return out;
        // A row that is not a rich label still adds an empty text, so the size of the result
        // equals the number of rows. The pieces are joined because one row may be split into
        // several elements.
        for (const auto& item : view->getItems()) {
            std::string t;
            if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(item))
                for (const auto& e : rich->getRichText()->getElements())
                    t += e.text;
            out.push_back(t);
        }
        return out;
    }
    static json exRecord(const std::string& who, json item) { return json::array({who, std::move(item)}); }
};

TEST_F(ExchangeScreen, OpeningSendsOneFreshOfTabOneAndEachTabAsksAgain) {
    // The panel is opened with tab 3 as a parameter, and the request still asks for tab 1.
    openEx({{"tab", 3}});
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "fresh"}, {"tabIdx", 1}})});
    auto tab = widget<UITab>(kExKey, "box_tab");
    ASSERT_TRUE(tab);
    forgetRequests();
    // Tab items are counted from 1 like the tabIdx sent: the item at index 2 asks for tab 2.
    tapThrough(tab->getItemByIndex(2));
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "fresh"}, {"tabIdx", 2}})});

    // The tab tap may have raised events of its own; clearing them leaves those of the hunt
    // button.
    events.clear();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kExKey, "btnLottery"));
    frames(1);
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("str"), "extend_lottory");
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"});
}

TEST_F(ExchangeScreen, OffersDrawTheirNamePointsExtraItemAndBoundMark) {
    openEx();
    // Offer 1 is bound and needs an extra item, offer 2 has a needId of 0, and offer 3 has a
    // needId of -1 and a type that is not registered.
    exPush({{"cmd", "fresh"},
            {"curJiFen", 350},
            {"exchangeData", {exOffer(1, 40001, 1, 40002), exOffer(2, 40002, 0, 0), exOffer(3, 49999, 0, -1)}}});
    EXPECT_EQ(widget<host::Text>(kExKey, "curJiFen")->getString(), "350");
    auto grid = widget<UITableView>(kExKey, "listExchange");
    EXPECT_EQ(grid->getTotalLength(), 3);

    const struct {
        int64_t row;
        int32_t type;
        bool extra, bound;
        std::optional<int64_t> nameQuality; // nothing: the type is unknown
    } want[] = {{1, 40001, true, true, 3}, {2, 40002, false, false, 1}, {3, 49999, false, false, std::nullopt}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.row);
        EXPECT_EQ(partText(w.row, "labName"), "宝物" + std::to_string(w.row));
        EXPECT_EQ(partText(w.row, "needJiFen"), std::to_string(200 + w.row) + "积分");
        // A missing extra item hides the label and the plus sign, while the label's text is filled
        // in regardless, as the line on "needItem" below expects.
        EXPECT_EQ(part(w.row, "needItem")->isVisible(), w.extra);
        EXPECT_EQ(part(w.row, "img_add")->isVisible(), w.extra);
        EXPECT_EQ(partText(w.row, "needItem"), "碎片" + std::to_string(w.row));
        auto slot = part(w.row, "icon")->getChildByName(UIItem::kSlotName);
        auto st = UIItem::slotState(slot);
        ASSERT_TRUE(st);
        // An unknown type still gets a slot that carries its id; what it lacks is a quality to
        // colour the name by.
        EXPECT_EQ(st->typeId, w.type);
        auto mark = slot->findByName("img_bind_mark");
        // For an unbound offer the mark may be hidden or absent; both count as no mark.
        EXPECT_EQ(mark && mark->isVisible(), w.bound);
        if (w.nameQuality) {
            // The rule gives a colour without alpha and the label has one with it, so the channels
            // are compared one by one.
            const host::Color3B c = game::getItemColor(*w.nameQuality);
            const host::Color4B got = std::dynamic_pointer_cast<host::Text>(part(w.row, "labName"))->getTextColor();
            EXPECT_EQ(got.r, c.r);
            EXPECT_EQ(got.g, c.g);
            EXPECT_EQ(got.b, c.b);
        }
    }
    // The extra item takes the colour of its own type: offer 1 is of quality 3, but its extra item
    // 40002 is of quality 1.
    const host::Color3B extraColour = game::getItemColor(1);
    const host::Color4B got = std::dynamic_pointer_cast<host::Text>(part(1, "needItem"))->getTextColor();
    EXPECT_EQ(got.r, extraColour.r);
    EXPECT_EQ(got.g, extraColour.g);

    // An exchange list of another kind changes nothing; the points still follow.
    exPush({{"cmd", "fresh"}, {"curJiFen", 10}, {"exchangeData", "none"}});
    // The three offers stay although the push was taken, because points and list are handled
    // apart.
    EXPECT_EQ(grid->getTotalLength(), 3);
    EXPECT_EQ(widget<host::Text>(kExKey, "curJiFen")->getString(), "10");
}

TEST_F(ExchangeScreen, AnUnknownTypeInAReusedCellShowsTheLayoutColourNotThePreviousOffers) {
    openEx();
    // Known types first, then types the registry does not know.
    json offers = json::array();
    // Twelve known offers fill the start of the list and 48 unknown ones follow, enough that
    // scrolling to the end hands old cells to unknown offers. The extra item is known or unknown
    // along with its offer, so both labels are tested.
    for (int i = 1; i <= 60; ++i)
        offers.push_back(i <= 12 ? exOffer(i, 40001, 0, 40001) : exOffer(i, 49999, 0, 49998));
    exPush({{"cmd", "fresh"}, {"exchangeData", offers}});
    const host::Color3B quality = game::getItemColor(3);
    const host::Color4B coloured{quality.r, quality.g, quality.b, 255};
    const host::Color4B layout{255, 255, 255, 255}; // the labels carry no colour of their own
    // If the quality colour were the layout's white, a left-over colour could not be told from a
    // reset one.
    ASSERT_NE(coloured, layout);
    // The addresses serve to recognise a label again later; they are compared and not followed.
    std::vector<host::Widget*> shownKnown; // the labels that showed a known type
    for (int64_t row = 1; row <= 12; ++row)
        if (auto name = std::dynamic_pointer_cast<host::Text>(part(row, "labName"))) {
            EXPECT_EQ(name->getTextColor(), coloured) << row;
            shownKnown.push_back(name.get());
        }
    ASSERT_FALSE(shownKnown.empty());

    // Scrolled to the end, the cells of the first rows draw the unknown ones.
    auto grid = widget<UITableView>(kExKey, "listExchange");
    // An offset of 0 is the end of the list; the scroll at the top has a negative offset.
    grid->setContentOffset({0, 0});
    frames(2);
    int reused = 0;
    for (int64_t row = 13; row <= 60; ++row) {
        auto name = std::dynamic_pointer_cast<host::Text>(part(row, "labName"));
        auto need = std::dynamic_pointer_cast<host::Text>(part(row, "needItem"));
        if (!name || !need)
            continue;
        SCOPED_TRACE(row);
        EXPECT_EQ(partText(row, "labName"), "宝物" + std::to_string(row));
        EXPECT_EQ(name->getTextColor(), layout);
        EXPECT_EQ(need->getTextColor(), layout);
        // Adds one when this label is among those that showed a known type, so the sum counts the
        // labels that had a colour to lose.
        reused += std::count(shownKnown.begin(), shownKnown.end(), name.get()) > 0;
    }
    // Without a reused cell the colour checks above would pass on labels that were white from the
    // start.
    ASSERT_GT(reused, 0) << "no cell of a known offer was reused";
}

TEST_F(ExchangeScreen, TheExchangeButtonSendsItsOfferOnlyForATapEndingInTheList) {
    openEx();
    json offers = json::array();
    for (int i = 1; i <= 12; ++i)
        offers.push_back(exOffer(i, 40001, 0, 0));
    // The array counts from 0 and the rows from 1, so this is the offer of row 2.
    offers[1].erase("id");
    exPush({{"cmd", "fresh"}, {"curJiFen", 1}, {"exchangeData", offers}});

    forgetRequests();
    {
        screentest::PlayedSounds sounds;
        tapThrough(part(1, "btnExchange"));
        frames(1);
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"});
    }
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "buy"}, {"id", 1}})});
    forgetRequests();
    tapThrough(part(2, "btnExchange"));
    frames(1);
    EXPECT_TRUE(sent().empty()) << "an offer without an id buys nothing";

    // Scroll until a button straddles the bottom edge of the list's visible area.
    auto grid = widget<UITableView>(kExKey, "listExchange");
    // The list's lower left corner and size in world coordinates, the same space the touches use.
    // It is taken once, as scrolling moves the content and not the list.
    const host::Vec2 corner = grid->convertToWorldSpace({0, 0});
    const host::Rect area{corner.x, corner.y, grid->getContentSize().width, grid->getContentSize().height};
    host::WidgetPtr edge;
    // Moves the content from its starting offset towards 0 in steps of 4 and stops at the first
    // button that fits. The cells are looked up anew after each step, since the rows that have one
    // change.
    for (float y = grid->getTableView()->getContentOffset().y; !edge && y <= 0; y += 4) {
        grid->setContentOffset({0, y});
        frames(2);
        for (int64_t row = 1; row <= 12 && !edge; ++row) {
            auto b = part(row, "btnExchange");
            if (!b)
                continue;
            const float low = b->convertToWorldSpace({0, 0}).y;
            const float high = b->convertToWorldSpace({0, b->getContentSize().height}).y;
            // At least 12 units of the button must lie on each side of the edge. A button from 20
            // below to 16 above passes, and leaves room for touches between 6 inside and 3
            // outside.
            if (low < area.origin.y - 12 && high > area.origin.y + 12)
                edge = b;
        }
    }
    ASSERT_TRUE(edge) << "no button reaches past the list's edge";
    // A short drag on the button (too short to take the touch from it) from one height to another;
    // the content may follow the finger, so the button is measured before each drag.
    auto& touches = host::TouchDispatcher::shared();
    // The heights are measured from the list's bottom edge, positive inside the list. Each drag
    // forgets earlier requests, so what is sent afterwards belongs to it.
    auto drag = [&](float from, float to) {
        const float low = edge->convertToWorldSpace({0, 0}).y;
        const float high = edge->convertToWorldSpace({0, edge->getContentSize().height}).y;
        const float x = edge->convertToWorldSpace({edge->getContentSize().width / 2, 0}).x;
        const float bottom = area.origin.y;
        // Both ends of the drag must lie on the button with 1 unit to spare. Otherwise the second
        // drag could send nothing simply because it had left the button, which would say nothing
        // about the list's edge.
        ASSERT_LT(low, bottom + std::min(from, to) - 1);
        ASSERT_GT(high, bottom + std::max(from, to) + 1);
        forgetRequests();
        touches.touchBegan(1, {x, bottom + from});
        touches.touchMoved(1, {x, bottom + to});
        touches.touchEnded(1, {x, bottom + to});
        frames(1);
    };
    drag(6, 3);
    auto inside = sent();
    ASSERT_EQ(inside.size(), 1u) << "a short drag ending in the list still buys";
    EXPECT_EQ(inside[0]["actionid"], "buy");
    // Starts 3 units inside the list and ends 3 outside, still on the button, so the end point
    // decides and not the start.
    drag(3, -3);
    EXPECT_TRUE(sent().empty()) << "the tap ended outside the list";
}

TEST_F(ExchangeScreen, WorldRecordsReplaceAPersonalOneAppendsAndTheEleventhDropsTheOldest) {
    openEx();
    // One record names its item as text and the other by type id; both give a row, in the order
    // sent.
    exPush({{"cmd", "updateLotteryRecord"},
            {"curJiFen", 40},
            {"curWorldRecord", json::array({exRecord("甲", "神级部件"), exRecord("乙", 40001)})}});
    auto first = records();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].find("甲"), std::string::npos);
    EXPECT_NE(first[1].find("乙"), std::string::npos);
    EXPECT_EQ(widget<host::Text>(kExKey, "curJiFen")->getString(), "40");

    // A personal record goes to the end, after the two world rows.
    exPush({{"cmd", "updateLotteryRecord"}, {"curJiFen", 30}, {"myRecord", exRecord("我", "宝甲")}});
    auto second = records();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NE(second[2].find("我"), std::string::npos);

    exPush({{"cmd", "updateLotteryRecord"}, {"curWorldRecord", json::array({exRecord("丙", "戒指")})}});
    auto third = records();
    ASSERT_EQ(third.size(), 1u) << "the world list replaces the rows";
    EXPECT_NE(third[0].find("丙"), std::string::npos);

    for (int i = 1; i <= 10; ++i)
        exPush({{"cmd", "updateLotteryRecord"}, {"myRecord", exRecord("人" + std::to_string(i), "物")}});
    // The row of 丙 and ten personal ones make eleven; the limit of ten drops the first, so 人1
    // moves to the front.
    auto capped = records();
    ASSERT_EQ(capped.size(), 10u);
    EXPECT_NE(capped[0].find("人1"), std::string::npos) << "the eleventh row pushed out 丙";
    EXPECT_NE(capped[9].find("人10"), std::string::npos);

    // Neither list: only the points change. A record that is no pair adds nothing.
    exPush({{"cmd", "updateLotteryRecord"}, {"curJiFen", 5}});
    exPush({{"cmd", "updateLotteryRecord"}, {"myRecord", "甲"}});
    exPush({{"cmd", "updateLotteryRecord"}, {"myRecord", json::array({json::array({7}), "物"})}});
    // The list is full here, so a row added by mistake would push out 人1 and change the
    // comparison. The points stay at 5, as the two pushes after it carry none.
    EXPECT_EQ(records(), capped);
    EXPECT_EQ(widget<host::Text>(kExKey, "curJiFen")->getString(), "5");
}

// Names and items go into marked-up text, so angle brackets and number signs in them are turned
// into their full-width forms. Each record is checked twice: as the text built from it and as the
// row drawn from a push.
TEST_F(ExchangeScreen, NamesAndItemsOfOtherPlayersShowAsTheyAreWritten) {
    const struct {
        const char* what;
        json record;
        std::string name, item; // what must show
    } cases[] = {
        {"a font tag in the name", exRecord("<font color='#ff0000'>甲</font>", "部件"), "＜font color='#ff0000'＞甲",
         "部件"},
        {"an item that would close its mark", exRecord("乙", "宝##</p><font size=90>大"), "乙", "宝＃＃＜/p＞"},
        {"a type id as the item", exRecord("丙", 40001), "丙", "40001"},
    };
    openEx();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = PanelLotteryExchange::recordText(c.record);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(c.name), std::string::npos) << *text;
        EXPECT_NE(text->find("<p>##" + c.item), std::string::npos) << *text;
        // The search starts 5 bytes after "<p>##", just behind the opening mark, and the first
        // mark found must also be the last in the text. A raw "##" within the item would be found
        // earlier and make the two positions differ.
        EXPECT_EQ(text->find("##", text->find("<p>##") + 5), text->rfind("##")) << "one closing mark: " << *text;
        exPush({{"cmd", "updateLotteryRecord"}, {"myRecord", c.record}});
        // The drawn row is compared up to the first quote mark: the font case looks for "＜font
        // color=", while names without a quote are looked for whole.
        EXPECT_NE(records().back().find(c.name.substr(0, c.name.find('\''))), std::string::npos) << records().back();
    }
    // A record needs both a name and an item, in an array; one element or an object gives no text.
    EXPECT_FALSE(PanelLotteryExchange::recordText(json::array({"only a name"})));
    EXPECT_FALSE(PanelLotteryExchange::recordText(json::object({{"name", "甲"}})));
}

} // namespace panel_lottery_exchange_test
