// Element practice through the real panel manager: the element pick that asks for its data and the
// practise request with the picked index, the dots and level, the cost row's gap rule, the lines
// that compare the current level with the next, the suit overlay with the tier reached, the preview
// in the worn looks drawn again at every look change, bad replies, and the layout's named widgets.
#include "app/panels/growth/PanelElementPractice.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AttrList.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_element_practice_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens and closes the panel and is also the type its replies are pushed under. The path
// is where its requests are expected. kBare is the look id whose atlas the preview falls back to
// when no cloth is worn.
constexpr const char* kElementKey = "PanelElementPractice";
constexpr const char* kElementPath = "gui.PanelElementPractice.handlePanelData";
constexpr int64_t kBare = 10000000;

// One run of a rich text line as drawn: its words, colour and font size. The defaulted equality
// compares every member exactly, the float size included, so a wrong colour fails a line just as a
// wrong word does.
struct Piece {
    std::string text;
    int r, g, b;
    float size;
    bool operator==(const Piece&) const = default;
};
// googletest prints both sides of a failed EXPECT_EQ through this operator; without it a mismatch
// in a vector of pieces would show as raw bytes.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{" << p.text << " " << p.r << "," << p.g << "," << p.b << " " << p.size << "}";
}

// Builds a list of [key, value] pairs in the given order. The explicit arrays matter: written as
// plain json braces, {{"HpMax", 500}} would become an object, {"HpMax": 500}, instead of a list
// holding one pair.
json attrs(std::initializer_list<std::pair<const char*, json>> pairs) {
    json out = json::array();
    for (const auto& [key, value] : pairs)
        out.push_back(json::array({key, value}));
    return out;
}

class ElementPractice : public screentest::ScreenFixture {
protected:
    // ItemConfig and NetClient are globals shared by the tests in a process, so both are emptied
    // before the five cost items go in. Atlases exist for the bare body and looks 7001 and 7002
    // only, which are the animated ones; the still looks 7003 and 7004 have none registered here.
    ElementPractice() {
        pictureSizes["PanelElementPractice_bg"] = {1110, 830};
        pictureSizes["PanelElementPractice_bg1"] = {460, 420};
        pictureSizes["PanelElementPractice_10"] = {200, 40};
        ItemConfig.reset();
        NetClient.mItems.clear();
        for (int32_t id : {10001, 10002, 10003, 10004, 10005}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "item" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        device.atlas(AVATAR_RES::ICLOTH, kBare, "bare_");
        device.atlas(AVATAR_RES::ICLOTH, 7001, "robe_");
        device.atlas(AVATAR_RES::ICLOTH, 7002, "sword_");
    }
    // Worn items and item types put in by wear() would otherwise still be there for whichever test
    // runs next.
    ~ElementPractice() override {
        NetClient.mItems.clear();
        ItemConfig.reset();
    }

    // An ASSERT in a helper returns from the helper only, so after a failed open the test body
    // still goes on and its later checks fail too.
    void openScreen() {
        open(kElementKey);
        frames(1);
        ASSERT_TRUE(isOpen(kElementKey));
    }
    // Pushes a body under the panel's own key, then runs one frame so that checks see the panel
    // after it has handled the reply.
    void reply(const json& body) {
        push(kElementKey, body);
        frames(1);
    }
    void tap(const std::string& name) {
        tapThrough(widget(kElementKey, name));
        frames(1);
    }
    // A tap near a node's bottom-left corner: on the overlay, off its list.
    void tapCorner(const host::NodePtr& node) {
        ASSERT_TRUE(node);
        // The point is given in the node's own space and converted, so it stays 5 units inside the
        // corner wherever the node sits. Both touch events use the same finger id and the same
        // point, which makes them a tap and not a drag.
        const host::Vec2 at = node->convertToWorldSpace({5, 5});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
    // The suit button, with the overlay out of its way first.
    void openSuit() {
        // The layer is missing until the button has first built it and may be hidden afterwards;
        // in both cases there is nothing to dismiss. Closing a visible one also makes the button
        // draw the list again from the newest reply.
        auto layer = holder(kElementKey)->findByName(PanelElementPractice::kSuitLayer);
        if (layer && layer->isVisible())
            tapCorner(layer);
        tap("Button_ystz");
    }
    static json data(json levels, json cur, json next, json extra = json::object()) {
        json body = {{"cmd", "reqData"},
                     {"levels", std::move(levels)},
                     {"curBuffinfo", std::move(cur)},
                     {"nextBuffinfo", std::move(next)}};
        // update() overwrites keys that are already there, so extra can replace the defaults as
        // well as add to them: {"cmd", "other"} turns the body into a different command.
        body.update(extra);
        return body;
    }
    // Reads a line back as its non-empty text runs, so an emptied label gives an empty vector. A
    // label that doesn't exist gives a marker piece instead; otherwise a check that a line is
    // empty would pass when the label was never made.
    std::vector<Piece> line(int n) {
        std::vector<Piece> out;
        auto l = widget<UIRichLabel>(kElementKey, "richLabel" + std::to_string(n));
        if (!l)
            return {{"<no line>", 0, 0, 0, 0}};
        for (const auto& e : l->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text && !e.text.empty())
                out.push_back({e.text, e.color.r, e.color.g, e.color.b, e.fontSize});
        return out;
    }
    // The cost rows on the background (one expected) and their slots' type ids.
    std::vector<host::NodePtr> costRows() {
        // Gathers every child with the row's name instead of stopping at the first, so an old row
        // left beside the new one shows up as a count of 2.
        std::vector<host::NodePtr> out;
        if (auto bg = widget(kElementKey, "PanelElementPractice_bg"))
            for (const auto& c : bg->getChildren())
                if (c->getName() == PanelElementPractice::kCostRow)
                    out.push_back(c);
        return out;
    }
    // Gives one id per cell, in order. A cell whose slot is missing or has no type id counts as 0,
    // so the size of the result is still the number of cells.
    static std::vector<int32_t> costIds(const host::NodePtr& row) {
        std::vector<int32_t> out;
        for (const auto& cell : row->getChildren()) {
            auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
            out.push_back(st && st->typeId ? *st->typeId : 0);
        }
        return out;
    }
    // The suit list as "text #rrggbb" per tier line.
    std::vector<std::string> suitLines() {
        std::vector<std::string> out;
        auto list = std::dynamic_pointer_cast<host::ListView>(
            holder(kElementKey) ? holder(kElementKey)->findByName(PanelElementPractice::kSuitList) : nullptr);
        if (!list)
            return {"<no list>"};
        // Rows that are not texts are skipped, which drops the spacer at the top:
        // suitLines().at(0) is therefore item 1 of the list. The colour is written as two hex
        // digits per channel, so 180,180,180 reads as b4b4b4.
        for (const auto& row : list->getItems()) {
            auto t = std::dynamic_pointer_cast<host::Text>(row);
            if (!t)
                continue;
            char colour[16];
            std::snprintf(colour, sizeof colour, "%02x%02x%02x", t->getTextColor().r, t->getTextColor().g,
                          t->getTextColor().b);
            out.push_back(t->getString() + " #" + colour);
        }
        return out;
    }
    // Returns null when the container or the child is missing, or when the child is not a sprite,
    // so callers assert on the result before they use it.
    host::SpritePtr layer(const char* name) {
        auto effects = widget(kElementKey, "effects");
        return std::dynamic_pointer_cast<host::Sprite>(effects ? effects->getChildByName(name) : nullptr);
    }
    // An item type with an inner look, worn at a position.
    static void wear(int32_t pos, int32_t typeId, int look, int dynamic, int scale, int x, int y) {
        // Registers the item type and puts one such item at the position, replacing what was worn
        // there. This changes data only; the preview is drawn again when looksChanged() sends the
        // event. The scale is in percent: 150 is expected on screen as 1.5.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "worn" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
    // The event carries no word of whose look changed, so the panel has to read the worn items
    // again each time it arrives.
    void looksChanged() {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
        frames(1);
    }

    screentest::DeviceFiles device;
};

// ---- picks and requests

TEST_F(ElementPractice, EachPickAsksForItsElementAndPractiseSendsThePickedIndexAtOnce) {
    openScreen();
    // Comparing the whole list also proves that opening sends exactly one request.
    EXPECT_EQ(scriptsTo(kElementPath), (std::vector<json>{{{"actionid", "reqData"}, {"index", 1}}}));
    EXPECT_TRUE(shown(kElementKey, "xunahzong1")) << "element 1 at opening";
    for (int n = 1; n <= 4; ++n) {
        auto mark = widget(kElementKey, "xunahzong" + std::to_string(n));
        ASSERT_TRUE(mark);
        EXPECT_FLOAT_EQ(mark->getScaleX(), 0.43f) << n;
        EXPECT_FLOAT_EQ(mark->getScaleY(), 0.57f) << n;
        if (n > 1) {
            EXPECT_FALSE(mark->isVisible()) << n;
        }
    }

    // Before any reply for it, the pick moves the highlight and the practise press already sends 3.
    forgetRequests();
    screentest::PlayedSounds sounds;
    tap("Button3");
    tap("Button_xl");
    tap("Button_xl");
    // Two presses of the practise button give two equal requests: the panel neither merges them
    // nor waits for an answer to the first.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kElementPath, {{"actionid", "reqData"}, {"index", 3}}},
                             {kElementPath, {{"actionid", "repair"}, {"index", 3}}},
                             {kElementPath, {{"actionid", "repair"}, {"index", 3}}},
                         }));
    EXPECT_EQ(sounds.files(), std::vector<std::string>(3, "sound/btnclick.mp3"));
    EXPECT_FALSE(shown(kElementKey, "xunahzong1"));
    EXPECT_TRUE(shown(kElementKey, "xunahzong3"));
    tap("Button2");
    EXPECT_FALSE(shown(kElementKey, "xunahzong3")) << "one highlight at a time";
    EXPECT_TRUE(shown(kElementKey, "xunahzong2"));

    // The pick of element 2 just above sent its own request, which must go before the check that
    // closing sends none.
    forgetRequests();
    close(kElementKey);
    frames(1);
    EXPECT_TRUE(scriptsTo(kElementPath).empty()) << "closing sends nothing";
}

TEST_F(ElementPractice, DotsFollowTheFlagsAndTheLevelIsThePickedElements) {
    openScreen();
    // An element whose level never came reads 0, as its lines do, not the previous element's level.
    const json hp = attrs({{"HpMax", 500}});
    // The label comes from the same helper that makes the attribute texts, so the test doesn't
    // depend on its wording. value() throws if the helper rejects the list, which fails the test
    // here and not in a later comparison.
    const std::string hpLabel = util::BUffAttclearup(hp).value().at(0).first;
    // The level list is indexed by element. With only {5} in it, element 1 reads 5, and element 2,
    // picked next, has had no level at all and so reads 0.
    reply(data({5}, hp, hp));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：5");
    tap("Button2");
    reply(data({5}, hp, hp));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：0");
    ASSERT_FALSE(line(1).empty());
    EXPECT_EQ(line(1).front().text, hpLabel + "0 → ") << "the lines draw level 0 too";
    tap("Button1");

    // The three flags cover the cases. 1 lights a dot, false does not, and the number 0 does light
    // one, since only false or a missing entry counts as off. The fourth flag is missing, so the
    // expected dots are on, off, on, off.
    reply(data({5, 3, 7, 4}, json::array(), json::array(), {{"red_data", {1, false, 0}}}));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：5");
    const std::vector<bool> dots{true, false, true, false};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(shown(kElementKey, "img_red_dot" + std::to_string(n)), dots[static_cast<size_t>(n - 1)]) << n;
    // This dot belongs to the picked element, not to a fixed one: it is lit here by the first flag
    // and goes out below once element 2 is picked and its reply is in.
    EXPECT_TRUE(shown(kElementKey, "img_red_dot")) << "element 1's flag";

    // Element 2: its flag is false. The level and dots wait for the reply.
    tap("Button2");
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：5");
    reply(data({5, 3, 7, 4}, json::array(), json::array(), {{"red_data", {1, false, 0}}}));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：3");
    EXPECT_FALSE(shown(kElementKey, "img_red_dot"));

    // A short level list leaves the other levels; a list that is no list, all of them.
    reply(data({9}, json::array(), json::array()));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：3");
    EXPECT_FALSE(shown(kElementKey, "img_red_dot1")) << "no flags: no dots";
    reply(data({1, 8}, json::array(), json::array()));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：8");
    reply(data("many", json::array(), json::array()));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：8");
    reply(data({1, "x", 3, 4}, json::array(), json::array()));
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：8") << "an entry that is no number leaves its level";
}

// ---- cost row

TEST_F(ElementPractice, TheCostRowReplacesTheFixedSlotsWithAGapByItsLength) {
    openScreen();
    for (int s = 1; s <= 3; ++s)
        EXPECT_FALSE(shown(kElementKey, "item" + std::to_string(s))) << s << ": hidden from the start";
    const json all = {{10001, 1}, {10002, 2}, {10003, 3}, {10004, 4}, {10005, 5}};
    // Expected gap between cells for each number of entries. It shrinks by 5 per extra entry and
    // stops at 5, so four and five entries share the same gap.
    const struct {
        size_t n;
        float gap;
    } cases[] = {{1, 20}, {2, 15}, {3, 10}, {4, 5}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        json items = json::array();
        for (size_t i = 0; i < c.n; ++i)
            items.push_back(all[i]);
        reply(data({1, 1, 1, 1}, json::array(), json::array(), {{"items", items}}));
        for (int s = 1; s <= 3; ++s)
            EXPECT_FALSE(shown(kElementKey, "item" + std::to_string(s))) << s;
        auto rows = costRows();
        ASSERT_EQ(rows.size(), 1u) << "the previous row goes";
        const auto ids = costIds(rows[0]);
        ASSERT_EQ(ids.size(), c.n);
        EXPECT_EQ(ids.front(), 10001);
        EXPECT_EQ(ids.back(), all[c.n - 1][0].get<int32_t>());
        // The anchor is at the middle of the row's width, so the row stays centred on x = 865
        // however many cells it holds.
        EXPECT_EQ(rows[0]->getPosition(), (host::Vec2{865, 190}));
        EXPECT_FLOAT_EQ(rows[0]->getAnchorPoint().x, 0.5f);
        // The gap is worked back from the row's width with cells 78 wide. Three cells with a gap
        // of 10 make 3 * 78 + 2 * 10 = 254, and (254 - 234) / 2 = 10. A single cell has no gap,
        // and the division would be by zero.
        if (c.n > 1) {
            const float gap =
                (rows[0]->getContentSize().width - 78.f * static_cast<float>(c.n)) / static_cast<float>(c.n - 1);
            EXPECT_FLOAT_EQ(gap, c.gap);
        }
    }
    // No entries, or a cost that is no list: an empty row.
    for (const json& items : {json::array(), json("10001"), json{{"x", 1}}}) {
        SCOPED_TRACE(items.dump());
        reply(data({1, 1, 1, 1}, json::array(), json::array(), {{"items", items}}));
        auto rows = costRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0]->getChildren().empty());
    }
}

// ---- comparison lines

TEST_F(ElementPractice, LinesCompareTheCurrentLevelWithTheNext) {
    openScreen();
    const json three = attrs({{"HpMax", 500}, {"MpMax", 300}, {"Hit", 7}});
    const auto next3 = util::BUffAttclearup(three).value();
    ASSERT_EQ(next3.size(), 3u);

    // Level 0 with three next attributes: two lines from zero, lines 3 and 4 empty.
    reply(data({0, 3, 0, 0}, json::array(), three));
    for (int n = 1; n <= 2; ++n) {
        const auto& [label, value] = next3[static_cast<size_t>(n - 1)];
        EXPECT_EQ(line(n), (std::vector<Piece>{{label + "0 → ", 0xDA, 0xC1, 0x95, 22}, {value, 0x29, 0xF3, 0x39, 22}}))
            << n;
    }
    EXPECT_TRUE(line(3).empty());
    EXPECT_TRUE(line(4).empty());

    // A level-3 element with four lines each side.
    const json curFour = attrs({{"DC", 10}, {"DCMax", 20}, {"HpMax", 500}, {"MpMax", 300}, {"Hit", 7}});
    const json nextFour = attrs({{"DC", 12}, {"DCMax", 24}, {"HpMax", 600}, {"MpMax", 350}, {"Hit", 9}});
    const auto cur = util::BUffAttclearup(curFour).value();
    const auto next = util::BUffAttclearup(nextFour).value();
    // The pick has to come before the reply. Both elements get the same levels {0, 3, 0, 0}, and
    // the picked index decides whether the lines follow the level 0 rule or compare the two lists.
    tap("Button2");
    reply(data({0, 3, 0, 0}, curFour, nextFour));
    EXPECT_EQ(line(1), (std::vector<Piece>{{"攻击:10-20 → ", 0xDA, 0xC1, 0x95, 22}, {"12-24", 0x29, 0xF3, 0x39, 22}}));
    for (int n = 2; n <= 4; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        EXPECT_EQ(line(n), (std::vector<Piece>{{cur[i].first + cur[i].second + " → ", 0xDA, 0xC1, 0x95, 22},
                                               {next[i].second, 0x29, 0xF3, 0x39, 22}}))
            << n;
    }

    // Back to a level-0 element: lines 3 and 4 are emptied.
    tap("Button1");
    reply(data({0, 3, 0, 0}, json::array(), three));
    EXPECT_EQ(line(1).size(), 2u);
    EXPECT_EQ(line(2).size(), 2u);
    EXPECT_TRUE(line(3).empty());
    EXPECT_TRUE(line(4).empty());

    // At level 1 and above a line needs both sides.
    tap("Button2");
    reply(data({0, 3, 0, 0}, attrs({{"HpMax", 500}}), three));
    EXPECT_EQ(line(1).size(), 2u);
    EXPECT_TRUE(line(2).empty()) << "the current list has no line 2";
    reply(data({0, 3, 0, 0}, curFour, "none"));
    EXPECT_TRUE(line(1).empty()) << "no next list";
}

TEST_F(ElementPractice, TheLinesAreRichTextsMadeOnceAtTheirPlaces) {
    openScreen();
    const json two = attrs({{"HpMax", 500}, {"MpMax", 300}});
    // The lists fill two lines only, yet all four labels are checked: the panel makes every label,
    // including those it leaves empty.
    reply(data({2, 0, 0, 0}, two, two));
    auto bg = widget(kElementKey, "PanelElementPractice_bg");
    ASSERT_TRUE(bg);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto rich = widget<UIRichLabel>(kElementKey, "richLabel" + std::to_string(n));
        auto place = widget(kElementKey, "Label_sx" + std::to_string(n));
        ASSERT_TRUE(rich && place);
        // The label and its placeholder share the background as parent, so equal positions mean
        // the same spot on screen.
        EXPECT_EQ(rich->getParent(), bg.get());
        EXPECT_EQ(rich->getPosition(), place->getPosition());
        EXPECT_EQ(rich->getAnchorPoint(), (host::Vec2{0, 0.5f}));
        EXPECT_FLOAT_EQ(rich->getContentSize().width, 420);
        EXPECT_FLOAT_EQ(rich->getRichText()->getVerticalSpace(), 0);
    }
    auto first = widget<UIRichLabel>(kElementKey, "richLabel1");
    reply(data({2, 0, 0, 0}, two, two));
    EXPECT_EQ(widget<UIRichLabel>(kElementKey, "richLabel1"), first) << "reused";
    // Looking a widget up by name gives a single node, so a second label with the same name could
    // go unnoticed there. Counting the children catches it.
    size_t named = 0;
    for (const auto& child : bg->getChildren())
        named += child->getName() == "richLabel1";
    EXPECT_EQ(named, 1u);
}

// ---- suit overlay

TEST_F(ElementPractice, TheSuitOverlayMarksTheHighestTierTheLowestLevelReaches) {
    openScreen();
    tap("Button_ystz");
    EXPECT_FALSE(holder(kElementKey)->findByName(PanelElementPractice::kSuitLayer)) << "nothing before the first reply";

    // A tier is its place in this list, counted from 1. The empty lists at 2 and 4 are tiers
    // without a bonus, and they get no line in the overlay.
    const json suit = {attrs({{"HpMax", 100}}), json::array(), attrs({{"DC", 5}, {"DCMax", 9}}), json::array(),
                       attrs({{"AC", 3}, {"ACMax", 6}})};
    // The drawn line ends with a space after the value, and suitLines() adds another before the
    // colour. That is why two spaces stand before each # below.
    const std::string hp = util::BUffAttclearup(attrs({{"HpMax", 100}})).value().at(0).first + "100 ";
    // The lowest of the levels 5, 3, 7 and 4 is 3, and tier 3 has a bonus, so its line is green.
    // Tier 1 is also reached but stays grey, as only the highest reached tier is marked.
    reply(data({5, 3, 7, 4}, json::array(), json::array(), {{"suitAttrs", suit}}));
    tap("Button_ystz");
    EXPECT_EQ(suitLines(), (std::vector<std::string>{"全元素+1  " + hp + " #b4b4b4", "全元素+3  攻击:5-9  #00ff00",
                                                     "全元素+5  防御:3-6  #b4b4b4"}));
    auto list =
        std::dynamic_pointer_cast<host::ListView>(holder(kElementKey)->findByName(PanelElementPractice::kSuitList));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItems().front()->getContentSize().height, 10) << "a spacer row first";
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 20);
    EXPECT_TRUE(list->isBounceEnabled());
    auto row = std::dynamic_pointer_cast<host::Text>(list->getItems().at(1));
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(row->getFontSize(), 21);

    // The overlay: over the whole screen on the background, its picture and title.
    auto layer = widget(kElementKey, PanelElementPractice::kSuitLayer);
    auto bg = widget(kElementKey, "PanelElementPractice_bg");
    ASSERT_TRUE(layer && bg);
    EXPECT_EQ(layer->getParent(), bg.get());
    EXPECT_EQ(layer->getLocalZOrder(), 10);
    EXPECT_EQ(layer->getContentSize(), (host::Size{1185, 872}));
    ASSERT_TRUE(bg->getParent());
    // The layer is a child of the background but covers the whole root, so its corner is compared
    // in world space, where the background's own offset no longer matters.
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), bg->getParent()->convertToWorldSpace({0, 0}))
        << "its corner on the root's";
    auto picture = std::dynamic_pointer_cast<host::ImageView>(layer->getChildByName("suitBg"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getTextureName(), "PanelElementPractice_bg1");
    EXPECT_EQ(picture->getPosition(), (host::Vec2{1185.f / 2, 872.f / 2 - 50}));
    auto title = std::dynamic_pointer_cast<host::ImageView>(picture->getChildByName("suitTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getTextureName(), "PanelElementPractice_10");
    EXPECT_EQ(title->getPosition(), (host::Vec2{15, 365}));
    EXPECT_EQ(title->getAnchorPoint(), (host::Vec2{0, 1}));

    // A tap hides it, on its list too; a drag on the list only scrolls it. The button shows it again,
    // drawn from the last reply: all at 0, none green.
    tapThrough(list);
    frames(1);
    EXPECT_FALSE(layer->isVisible()) << "a tap on the list";
    tap("Button_ystz");
    ASSERT_TRUE(layer->isVisible());
    // The list is looked up again after reopening, so the drag lands on the one now shown whether
    // or not the panel has made a new one.
    auto shownList = holder(kElementKey)->findByName(PanelElementPractice::kSuitList);
    ASSERT_TRUE(shownList);
    const host::Vec2 from = shownList->convertToWorldSpace({50, 50});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, from);
    touches.touchMoved(1, from + host::Vec2{0, 30});
    touches.touchEnded(1, from + host::Vec2{0, 30});
    frames(1);
    EXPECT_TRUE(layer->isVisible()) << "a drag on the list";
    tapCorner(layer);
    EXPECT_FALSE(layer->isVisible());
    // With all levels at 0 the lowest is 0, below tier 1, so no line may be green. The overlay was
    // hidden by the corner tap just above, so the button can be tapped directly.
    reply(data({0, 0, 0, 0}, json::array(), json::array(), {{"suitAttrs", suit}}));
    tap("Button_ystz");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(widget(kElementKey, PanelElementPractice::kSuitLayer), layer) << "built once";
    EXPECT_EQ(suitLines(), (std::vector<std::string>{"全元素+1  " + hp + " #b4b4b4", "全元素+3  攻击:5-9  #b4b4b4",
                                                     "全元素+5  防御:3-6  #b4b4b4"}));

    // The reached tier is the highest with a bonus at or below the suit level, not the suit level.
    reply(data({2, 2, 2, 2}, json::array(), json::array(), {{"suitAttrs", suit}}));
    openSuit();
    EXPECT_EQ(suitLines().at(0), "全元素+1  " + hp + " #00ff00");
    // A reply without a suit list keeps the last one; levels short of four keep the others.
    reply(data({9}, json::array(), json::array()));
    openSuit();
    EXPECT_EQ(suitLines().at(0), "全元素+1  " + hp + " #00ff00") << "the lowest level is still 2";
}

// ---- preview

TEST_F(ElementPractice, ThePreviewShowsTheWornLooksAndFollowsEveryLookChange) {
    openScreen();
    frames(1);
    auto body = layer("img_role");
    auto weapon = layer("img_weapon");
    ASSERT_TRUE(body && weapon);
    EXPECT_EQ(body->getPictureName(), "bare_00") << "no cloth: the bare body";
    EXPECT_FLOAT_EQ(body->getScale(), 2.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{118, 220}));
    // One running action is the frame animation. The same count after each change of look shows
    // that the old animation was stopped and not left running under the new one.
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(weapon->isVisible()) << "no weapon";
    EXPECT_EQ(weapon->getPosition(), (host::Vec2{-340, 700}));
    EXPECT_GT(weapon->getLocalZOrder(), body->getLocalZOrder());

    // Animated cloth and weapon, with their own scales and centres.
    wear(Const::ITEM_CLOTH_POSITION, 20001, 7001, 1, 150, 100, 200);
    wear(Const::ITEM_WEAPON_POSITION, 20002, 7002, 1, 80, 30, 40);
    looksChanged();
    EXPECT_EQ(body->getPictureName(), "robe_00");
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{100, 200}));
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(weapon->isVisible());
    EXPECT_EQ(weapon->getPictureName(), "sword_00");
    EXPECT_FLOAT_EQ(weapon->getScale(), 0.8f);
    EXPECT_EQ(weapon->getPosition(), (host::Vec2{30, 40}));

    // Still looks: both stop on the frame they show, move to their centres, keep their scale.
    frames(8 * 2 + 9);
    const std::string bodyFrame = body->getPictureName(), weaponFrame = weapon->getPictureName();
    // The new types ask for a scale of 300, so a body that still measures 1.5 proves that a still
    // look takes over the position but not the scale.
    wear(Const::ITEM_CLOTH_POSITION, 20003, 7003, 0, 300, 50, 60);
    wear(Const::ITEM_WEAPON_POSITION, 20004, 7004, 0, 300, 70, 80);
    looksChanged();
    // Forty more frames give an animation that was not stopped time to move off the noted picture.
    frames(40);
    EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(body->getPictureName(), bodyFrame);
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{50, 60}));
    EXPECT_EQ(weapon->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(weapon->getPictureName(), weaponFrame);
    EXPECT_EQ(weapon->getPosition(), (host::Vec2{70, 80}));
    EXPECT_TRUE(weapon->isVisible());

    // Taking both off: the bare body again and the weapon hidden, on anyone's look change.
    NetClient.mItems.clear();
    looksChanged();
    EXPECT_EQ(body->getPictureName(), "bare_00");
    EXPECT_FLOAT_EQ(body->getScale(), 2.5f);
    EXPECT_FALSE(weapon->isVisible());
    EXPECT_EQ(weapon->getNumberOfRunningActions(), 0u);

    // Closed, the screen hears no more look changes: its listener goes with it, and the old body
    // is left as it was.
    const size_t listening = NetClient.listenerCount(Notify::EVENT_AVATAR_CHANGE);
    close(kElementKey);
    frames(1);
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_AVATAR_CHANGE), listening - 1);
    const std::string closedFrame = body->getPictureName();
    const float closedScale = body->getScale();
    // A listener that outlived the panel would now switch the body to the robe at scale 1.5. The
    // test's own pointer keeps the sprite alive after closing, so it can still be inspected.
    wear(Const::ITEM_CLOTH_POSITION, 20001, 7001, 1, 150, 100, 200);
    looksChanged();
    frames(4);
    EXPECT_EQ(body->getPictureName(), closedFrame);
    EXPECT_FLOAT_EQ(body->getScale(), closedScale);
    EXPECT_EQ(body->getPosition(), (host::Vec2{118, 220}));
    EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
}

// ---- bad replies

TEST_F(ElementPractice, RepliesOfTheWrongShapeNeitherCrashNorLeaveStaleLines) {
    openScreen();
    // A full, valid reply comes first, so that there is a line, a cost cell, dots and a level of 3
    // which a bad reply could wrongly leave behind or spoil.
    reply(data({3, 3, 3, 3}, attrs({{"HpMax", 500}}), attrs({{"HpMax", 600}}),
               {{"items", {{10001, 2}}}, {"red_data", {1, 1, 1, 1}}}));
    // The cases are a reply with nothing but its command, levels that are null, a bool, a text and
    // a huge negative number, attribute and suit lists of the wrong shape, and cost entries with a
    // text id, no count or a negative id. None of these cost entries may produce a cell.
    const json bad[] = {
        {{"cmd", "reqData"}},
        {{"cmd", "reqData"}, {"levels", {nullptr, true, "x", -1e300}}, {"red_data", "1111"}},
        {{"cmd", "reqData"}, {"curBuffinfo", {{"HpMax"}}}, {"nextBuffinfo", {1, 2}}, {"suitAttrs", "x"}},
        {{"cmd", "reqData"}, {"items", {{"a", 1}, {10001}, {-3, 2}}}, {"suitAttrs", {1, "x", {{"DC"}}}}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.dump());
        reply(b);
        ASSERT_TRUE(isOpen(kElementKey));
        EXPECT_TRUE(line(1).empty());
        ASSERT_EQ(costRows().size(), 1u);
        EXPECT_TRUE(costRows()[0]->getChildren().empty());
        openSuit();
        EXPECT_TRUE(shown(kElementKey, PanelElementPractice::kSuitLayer));
    }
    // Other types and commands are not drawn.
    reply(data({7, 7, 7, 7}, json::array(), json::array(), {{"cmd", "other"}}));
    push("PanelElementPracticeX", data({8, 8, 8, 8}, json::array(), json::array()));
    frames(1);
    // The 3 also shows that the null level sent for element 1 among the bad replies left the
    // earlier level in place.
    EXPECT_EQ(text(holder(kElementKey), "Label_lv"), "LV：3");
}

// ---- layout

TEST_F(ElementPractice, TheLayoutHoldsEveryWidgetTheScreenLooksUp) {
    struct Row {
        std::string name;
        int type;
        bool visible;
    };
    // Widgets listed as not visible must be hidden in the layout file itself, so that no
    // highlight, dot or fixed cost slot shows before the panel has decided on it.
    std::vector<Row> want{{"PanelElementPractice_bg", 1, true},
                          {"Button_ystz", 2, true},
                          {"Button_xl", 2, true},
                          {"img_red_dot", 1, false},
                          {"Label_lv", 3, true},
                          {"effects", 0, true},
                          {"panel_close", 2, true}};
    for (int n = 1; n <= 4; ++n) {
        const std::string s = std::to_string(n);
        want.push_back({"Button" + s, 2, true});
        want.push_back({"xunahzong" + s, 1, false});
        want.push_back({"img_red_dot" + s, 1, false});
        want.push_back({"Label_sx" + s, 3, true});
    }
    for (int n = 1; n <= 3; ++n)
        want.push_back({"item" + std::to_string(n), 1, false});

    const std::string path = "uilayout/PanelElementPractice.uif";
    // The file is checked twice: first as raw rows, for type, visibility and root size, then as a
    // loaded tree, for names that can be found and for the right parents.
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    size_t roots = screentest::topRowCount(*rows);
    EXPECT_EQ(roots, 1u);
    EXPECT_EQ(rows->back().parent, 0) << "the root row stands last";
    EXPECT_EQ(rows->back().n, "Canvas");
    EXPECT_EQ(rows->back().w, 1185);
    EXPECT_EQ(rows->back().h, 872);
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        const UILayoutNode* row = nullptr;
        for (const auto& r : *rows)
            if (r.n == w.name)
                row = &r;
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, w.type);
        // A row that doesn't state its visibility counts as hidden here, so widgets expected to be
        // visible must say so in the file.
        EXPECT_EQ(row->v.value_or(false), w.visible);
    }
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    auto bg = root->getChildByName("PanelElementPractice_bg");
    ASSERT_TRUE(bg) << "the background is a direct child of the root";
    for (const auto& w : want)
        EXPECT_TRUE(root->findByName(w.name)) << w.name;
    for (int n = 1; n <= 4; ++n) {
        auto place = root->findByName("Label_sx" + std::to_string(n));
        ASSERT_TRUE(place);
        // The panel puts its rich labels on the background at these positions. A placeholder under
        // another parent would have coordinates in a different space, and the lines would be drawn
        // in the wrong place.
        EXPECT_EQ(place->getParent(), bg.get()) << "the lines' places are in the background";
    }
}

} // namespace panel_element_practice_test
