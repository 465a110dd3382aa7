// The luck refinement screen through the real panel manager: the data request at opening, the
// levels on the two necklace pictures and the lines of luck, critical points and success rate, the
// material slots, the worn necklace's pictures, the refine button that sends once until the server
// answers, the effects and titles, answers that are malformed, and the layout's named widgets.
#include "app/panels/forging/PanelLucky.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_lucky_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kLuckyKey = "PanelLucky";
constexpr const char* kLuckyPath = "gui.PanelLucky.handlePanelData";
constexpr const char* kLuckyType = "PanelLucky";
// Worn pieces sit in NetClient.mItems under negative positions, apart from the bag. The tests
// write and erase this key directly, so wearing or taking off the necklace sends no message to the
// screen.
constexpr int32_t kNecklace = -8;

// Each test starts with the screen already open and one frame run, but before any server answer.
// The opening request is therefore already recorded, and a test that counts later requests has to
// call forgetRequests first.
class Lucky : public screentest::ScreenFixture {
protected:
    // Registers two material types and two necklace types before the screen opens, since the slots
    // and pictures need an item's configuration. Any other id, such as 99999 in the necklace test,
    // counts as a type without configuration.
    Lucky() {
        NetClient.mItems.clear();
        for (int32_t id : {10001, 10002, 30001, 30002}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "物品" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        open(kLuckyKey);
        frames(1);
    }
    // The item map is global and outlives the fixture, so a necklace left in it would show up in
    // the next test.
    ~Lucky() override { NetClient.mItems.clear(); }

    // Puts the necklace in the map without telling the screen. The pictures change at the next
    // answer, so a test calls this first and answer() after it.
    static void wear(int32_t typeId) {
        NetItem it;
        it.position = kNecklace;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[kNecklace] = it;
    }
    // Builds a full, well-formed answer. Tests vary one field through extra and leave the others
    // at values they can recognise, such as 12 for the current and 15 for the next critical
    // points.
    static json data(json level, json extra = json::object()) {
        json d = {{"level", std::move(level)},
                  {"baoji", 12},
                  {"rand", {15, 30}},
                  {"succeed", 60},
                  {"refreshtime", {{10001, 2}, {10002, 1}}}};
        // update replaces whole top-level values and does not merge inside them: an extra
        // refreshtime with one pair leaves one pair, not the two defaults plus one.
        d.update(extra);
        return d;
    }
    // Wraps the data as the "reqData" push and runs a frame, so the widgets can be read straight
    // after the call.
    void answer(const json& d) {
        push(kLuckyType, json{{"cmd", "reqData"}, {"data", d}});
        frames(1);
    }
    std::string label(const char* name) {
        auto l = widget<host::TextBMFont>(kLuckyKey, name);
        return l ? l->getString() : "<none>";
    }
    std::string line(const char* name) { return text(holder(kLuckyKey), name); }
    // Gives the type id in a material slot, or 0 when the frame, its slot node or the type is
    // missing. An expected 0 therefore means "nothing shown" without telling these apart.
    int32_t slot(const char* name) {
        auto frame = widget(kLuckyKey, name);
        auto st = UIItem::slotState(frame ? frame->getChildByName(UIItem::kSlotName) : nullptr);
        return st && st->typeId ? *st->typeId : 0;
    }
    // Collects the picture's own "icon" children, so a second icon stacked on the first would show
    // as a size of 2. The returned pointers keep the nodes alive; a test that checks for removal
    // must hold weak pointers instead.
    std::vector<host::NodePtr> icons(const char* picture) {
        std::vector<host::NodePtr> out;
        if (auto p = widget(kLuckyKey, picture))
            for (const auto& c : p->getChildren())
                if (c->getName() == "icon")
                    out.push_back(c);
        return out;
    }
    void press() { tapThrough(widget(kLuckyKey, "Button")); }
    std::vector<json> sent() { return scriptsTo(kLuckyPath); }
    static json request(const char* action) { return {{"actionid", action}}; }
};

TEST_F(Lucky, OpeningAsksForTheDataAndBuildsTheEffectsAndEmptyLevels) {
    EXPECT_EQ(sent(), std::vector<json>{request("reqData")});
    auto area = widget(kLuckyKey, "PanelLucky_10");
    ASSERT_TRUE(area);
    for (const char* name : {"effectSprite", "effectSprite1"}) {
        // Counts the matches instead of looking one up by name, so an effect built twice fails as
        // well as one that is missing or is no sprite.
        int n = 0;
        for (const auto& c : area->getChildren())
            n += c->getName() == name && std::dynamic_pointer_cast<host::Sprite>(c) ? 1 : 0;
        EXPECT_EQ(n, 1) << name;
    }
    for (auto [picture, name] : {std::pair{"item1", "dqeve"}, std::pair{"item2", "xjeve"}}) {
        auto p = widget(kLuckyKey, picture);
        ASSERT_TRUE(p);
        auto l = std::dynamic_pointer_cast<host::TextBMFont>(p->getChildByName(name));
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->getFntFile(), "fonts/xingyun.fnt");
        EXPECT_EQ(l->getString(), "");
    }
    EXPECT_TRUE(module<PanelLucky>(kLuckyKey)->armed());
}

// The level labels stop at +10 while the current luck line shows the raw number. Level 9 gives
// "+9" and "+10"; level 12 gives "+10" twice, yet the line still reads 12. A numeric text counts
// as its number and other text as 0.
TEST_F(Lucky, TheLevelsAndLinesFollowTheLuckLevel) {
    struct Case {
        json level;
        const char *now, *next, *nextLuck, *luck;
    };
    const Case cases[] = {
        {0, "+0", "+1", "下阶幸运：1点", "当前幸运：0点"},      {9, "+9", "+10", "下阶幸运：10点", "当前幸运：9点"},
        {10, "+10", "+10", "下阶幸运：10点", "当前幸运：10点"}, {12, "+10", "+10", "下阶幸运：10点", "当前幸运：12点"},
        {"4", "+4", "+5", "下阶幸运：5点", "当前幸运：4点"},    {"x", "+0", "+1", "下阶幸运：1点", "当前幸运：0点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        // One screen takes the cases in turn, so each answer must overwrite what the last one
        // drew. Going from 12 to "4" shows that the labels can also fall.
        answer(data(c.level));
        EXPECT_EQ(label("dqeve"), c.now);
        EXPECT_EQ(label("xjeve"), c.next);
        EXPECT_EQ(line("xjatt1"), c.nextLuck);
        EXPECT_EQ(line("dqatt1"), c.luck);
        // The next critical points are the first entry of rand: {15, 30} gives 15, and 30 does not
        // appear in this line.
        EXPECT_EQ(line("xjatt2"), "下阶暴击：15点");
        EXPECT_EQ(line("dqatt2"), "当前暴击：12点");
        EXPECT_EQ(line("xjatt3"), "升级成功率：60%");
    }
}

TEST_F(Lucky, ARateOfZeroOrLessKeepsTheRateLine) {
    EXPECT_EQ(line("xjatt3"), "升级成功率：");
    answer(data(3, {{"succeed", 0}}));
    EXPECT_EQ(line("xjatt3"), "升级成功率：") << "the layout's text";
    answer(data(3, {{"succeed", 75}}));
    EXPECT_EQ(line("xjatt3"), "升级成功率：75%");
    for (const json& rate : {json(0), json(-5), json("x"), json(nullptr)}) {
        // baoji changes from the default 12 to 40 here, which shows that a refused rate skips its
        // own line and does not stop the rest of the drawing.
        answer(data(3, {{"succeed", rate}, {"baoji", 40}}));
        EXPECT_EQ(line("xjatt3"), "升级成功率：75%") << rate.dump();
        EXPECT_EQ(line("dqatt2"), "当前暴击：40点") << "the rest is drawn";
    }
}

TEST_F(Lucky, TheMaterialSlotsShowTheFirstTwoPairsAndEmptyOtherwise) {
    answer(data(3));
    EXPECT_EQ(slot("item_box1"), 10001);
    EXPECT_EQ(slot("item_box2"), 10002);
    answer(data(3, {{"refreshtime", {{10002, 4}}}}));
    EXPECT_EQ(slot("item_box1"), 10002);
    EXPECT_EQ(slot("item_box2"), 0) << "one material";
    // The bare 7 is not a pair, but it still takes the first place. The valid pair behind it stays
    // in the second slot and does not move up.
    answer(data(3, {{"refreshtime", json::array({7, json::array({10001, 1})})}}));
    EXPECT_EQ(slot("item_box1"), 0) << "no pair";
    EXPECT_EQ(slot("item_box2"), 10001);
    answer(data(3, {{"refreshtime", "x"}}));
    EXPECT_EQ(slot("item_box1"), 0);
    EXPECT_EQ(slot("item_box2"), 0);
}

TEST_F(Lucky, TheWornNecklaceShowsOnBothPicturesAndWithoutOneTheyStay) {
    answer(data(3));
    EXPECT_TRUE(icons("item1").empty()) << "no necklace";
    EXPECT_TRUE(icons("item2").empty());

    wear(30001);
    answer(data(3));
    for (const char* picture : {"item1", "item2"}) {
        SCOPED_TRACE(picture);
        auto all = icons(picture);
        ASSERT_EQ(all.size(), 1u);
        auto p = widget(kLuckyKey, picture);
        EXPECT_FLOAT_EQ(all[0]->getPositionX(), p->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(all[0]->getPositionY(), p->getContentSize().height / 2);
    }
    // The vector from icons() dies at the end of this statement, so the weak pointer is the test's
    // sole hold on the old icon. It can then tell a removed node from one that is merely hidden.
    std::weak_ptr<host::Node> first = icons("item1").front();

    // Another necklace replaces the icon.
    wear(30002);
    answer(data(3));
    ASSERT_EQ(icons("item1").size(), 1u);
    EXPECT_TRUE(first.expired());
    std::weak_ptr<host::Node> second = icons("item1").front();
    // Taken off, or of a type without configuration: the pictures keep what they showed.
    wear(99999);
    // The answer is still processed in both cases: the levels go to +4 and then +5, while the
    // pictures keep the icon of 30002.
    answer(data(4));
    NetClient.mItems.erase(kNecklace);
    answer(data(5));
    ASSERT_EQ(icons("item1").size(), 1u);
    // Compares the node itself, not just the count, so an icon that was removed and rebuilt would
    // fail.
    EXPECT_EQ(icons("item1").front(), second.lock());
    EXPECT_EQ(icons("item2").size(), 1u);
    EXPECT_EQ(label("dqeve"), "+5") << "the level labels stay";
}

TEST_F(Lucky, TheButtonSendsOnceUntilTheServerAnswers) {
    answer(data(3));
    // Drops the opening "reqData" request, so that sent() holds nothing but the refine requests
    // checked below.
    forgetRequests();
    screentest::PlayedSounds sounds;
    press();
    press();
    EXPECT_EQ(sent(), std::vector<json>{request("sophistication")});
    EXPECT_TRUE(sounds.files().empty()) << "a plain click listener";
    EXPECT_FALSE(module<PanelLucky>(kLuckyKey)->armed());

    // "upData" re-arms without drawing anything.
    widget<host::Text>(kLuckyKey, "dqatt1")->setString("marked");
    // A drawn answer hides title 2 and rewrites the luck line. Setting both by hand beforehand
    // makes any drawing by "upData" visible.
    widget(kLuckyKey, "title2")->setVisible(true);
    // The push carries complete data for level 8, so the label staying at +3 shows that the
    // command decides whether to draw, not a lack of data.
    push(kLuckyType, json{{"cmd", "upData"}, {"data", data(8)}});
    frames(1);
    EXPECT_EQ(line("dqatt1"), "marked");
    EXPECT_TRUE(widget(kLuckyKey, "title2")->isVisible());
    EXPECT_EQ(label("dqeve"), "+3");
    forgetRequests();
    press();
    press();
    EXPECT_EQ(sent(), std::vector<json>{request("sophistication")});

    // So does "reqData", which draws; title 1 shows and title 2 hides.
    widget(kLuckyKey, "title1")->setVisible(false);
    answer(data(6));
    EXPECT_TRUE(widget(kLuckyKey, "title1")->isVisible());
    EXPECT_FALSE(widget(kLuckyKey, "title2")->isVisible());
    EXPECT_EQ(line("dqatt1"), "当前幸运：6点");
    forgetRequests();
    press();
    EXPECT_EQ(sent(), std::vector<json>{request("sophistication")});
}

TEST_F(Lucky, MalformedAnswersLeaveTheScreenAsItWas) {
    answer(data(3));
    // The press disarms the button first; otherwise the re-arming checked below could not be told
    // from the state left by the first answer.
    press();
    // Without a data object the screen stays, and the answer still re-arms the button.
    push(kLuckyType, json{{"cmd", "reqData"}});
    push(kLuckyType, json{{"cmd", "reqData"}, {"data", json::array({1, 2})}});
    frames(1);
    EXPECT_EQ(label("dqeve"), "+3");
    EXPECT_EQ(line("dqatt1"), "当前幸运：3点");
    // The stored data also stays at the last good answer, so a broken push cannot replace it with
    // nothing; -1 would mean that the level was lost.
    EXPECT_EQ(module<PanelLucky>(kLuckyKey)->lastData().value("level", -1), 3);
    EXPECT_TRUE(module<PanelLucky>(kLuckyKey)->armed());
    // Other pushes change nothing and arm nothing.
    press();
    // The button is disarmed at this point. A push for another screen, an unknown command and a
    // cut-off JSON text must each leave it so, although the first two carry valid data.
    push("PanelSpecialForge", json{{"cmd", "reqData"}, {"data", data(7)}});
    push(kLuckyType, json{{"cmd", "other"}, {"data", data(7)}});
    push(kLuckyType, std::string("{\"cmd\":"));
    frames(1);
    EXPECT_EQ(label("dqeve"), "+3");
    EXPECT_FALSE(module<PanelLucky>(kLuckyKey)->armed());
    // Fields of the wrong kind draw as empty.
    answer({{"level", 2}, {"rand", "x"}, {"baoji", json::object()}});
    // The fixed words remain and the number between them is empty, so the critical points of the
    // earlier answer do not linger.
    EXPECT_EQ(line("xjatt2"), "下阶暴击：点");
    EXPECT_EQ(line("dqatt2"), "当前暴击：点");
    EXPECT_EQ(label("xjeve"), "+3");
}

// The layout loads, its root is its last row with parent 0, and the widgets the screen drives have
// their kinds and visibility.
TEST(LuckyLayout, HoldsTheNamedWidgets) {
    // These numbers are compared with the type field of the layout rows, so they must match the
    // values used in the layout file and cannot be reordered.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3 };
    const std::string path = "uilayout/PanelLucky.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelLucky");
    struct Row {
        std::string name;
        int type;
        bool visible;
    };
    const std::vector<Row> want{
        {"PanelLucky_10", Panel, true}, {"item1", Image, true},  {"item2", Image, true},  {"item_box1", Image, true},
        {"item_box2", Image, true},     {"dqatt1", Label, true}, {"dqatt2", Label, true}, {"xjatt1", Label, true},
        {"xjatt2", Label, true},        {"xjatt3", Label, true}, {"title1", Label, true}, {"title2", Label, false},
        {"Button", Button, true},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        std::vector<const UILayoutNode*> found;
        for (const auto& r : *rows)
            if (r.n == w.name)
                found.push_back(&r);
        // The screen finds its widgets by name, so a second row with the same name would make that
        // lookup ambiguous.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, w.type);
        // A row without a stored visibility is treated as hidden here, so a widget listed as
        // visible must say so in the layout.
        EXPECT_EQ(found[0]->v.value_or(false), w.visible);
    }
    // The checks above read the raw rows. Loading builds the real tree as well, which shows that
    // the root row is found and that the button row becomes a host::Button.
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelLucky");
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(root->findByName("Button")));
}

} // namespace panel_lucky_test
