// The repair-stage screens through the real panel manager: the data request of each member (at
// opening, or while the chaos tree's view is built), the way buttons and a second press, the
// tribulation's name, rates, cost lines, dots and rich attribute lines, the ascension's gate over
// its way slots, the chaos tree's level, attribute rows and cost slots, and replies that lack a
// field. Then the four layouts of the realm, tribulation, chaos-tree and manual screens, row by
// row against their tables, and the ascension layout's named widgets.
#include "app/panels/growth/RepairStageScreen.h"

#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AttrList.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace repair_stage_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// The spelling is part of the key: the same letters stand in the name of the screen's layout file,
// its background node and its request path, so they have to agree letter for letter with those.
constexpr const char* kRobbery = "PanelCorssRobbery";
constexpr const char* kAscension = "PanelEmergenceAscension";
constexpr const char* kTree = "PanelChaosTree";
// A request path is "gui.", the screen's key and ".handlePanelData". The tests pick one screen's
// requests out of the record by this string, so a key and its path change together.
constexpr const char* kRobberyPath = "gui.PanelCorssRobbery.handlePanelData";
constexpr const char* kAscensionPath = "gui.PanelEmergenceAscension.handlePanelData";
constexpr const char* kTreePath = "gui.PanelChaosTree.handlePanelData";

// One text element of a rich label, cut down to what the tests compare: the string, the three
// colour channels and the font size. An element's alpha plays no part in a comparison.
struct RichPiece {
    std::string text;
    int r, g, b;
    float size;
    bool operator==(const RichPiece&) const = default;
};
// googletest finds this operator through the namespace of its argument, so it has to stay beside
// RichPiece; without it a failed comparison would print the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RichPiece& p) {
    return os << "{" << p.text << " " << p.r << "," << p.g << "," << p.b << " " << p.size << "}";
}

// An attribute list as the replies carry it: [key, value] pairs.
json attrList(std::initializer_list<std::pair<const char*, json>> pairs) {
    // The explicit arrays matter. Written as one nested brace list, pairs that begin with a string
    // would become a JSON object, which sorts its keys and drops the pair form. Starting from
    // json::array() also makes an empty list come out as [] and not as null.
    json out = json::array();
    for (const auto& [key, value] : pairs)
        out.push_back(json::array({key, value}));
    return out;
}

// googletest builds a new fixture object for each test, so the pictures and items set up in the
// constructor are there before a test body runs, and the destructor empties the item configuration
// after it.
class RepairStageScreens : public screentest::ScreenFixture {
protected:
    RepairStageScreens() {
        // The backgrounds take the size of their pictures.
        pictureSizes["PanelCorssRobbery_bg"] = {1110, 830};
        pictureSizes["PanelChaosTree_main"] = {1110, 830};
        // ItemConfig is a global object that outlives the fixture, so it is emptied before the
        // three items are loaded and again in the destructor. Otherwise items of one test could
        // give names to ids in another.
        ItemConfig.reset();
        // The cost lines expect these three names. Id 20009, used further down, has to stay out of
        // this set, because it stands for an item the configuration doesn't know.
        item(10001, "玄铁");
        item(10002, "灵石");
        item(10003, "仙露");
    }
    ~RepairStageScreens() override { ItemConfig.reset(); }

    static void item(int32_t id, const std::string& name) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        ItemConfig.LoadConfig(c);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test body runs
    // on after the failure is recorded; tests that go on to use a pointer check it themselves.
    void openScreen(const std::string& key) {
        open(key);
        frames(1);
        ASSERT_TRUE(isOpen(key)) << key;
    }
    // Runs one frame after the push, so the checks that follow look at the screen after that frame
    // and callers need no frames call of their own.
    void reply(const std::string& key, const json& body) {
        push(key, body);
        frames(1);
    }
    std::string label(const std::string& key, const std::string& name) { return text(holder(key), name); }
    // A label that doesn't exist gives the same empty list as a label that was emptied. Where the
    // difference matters, a test has to fetch the widget and check the pointer as well.
    std::vector<RichPiece> rich(const std::string& key, const std::string& name) {
        std::vector<RichPiece> out;
        auto l = widget<UIRichLabel>(key, name);
        if (!l)
            return out;
        // Elements that aren't text, and text elements with an empty string, are skipped, so a
        // filled attribute line counts as two pieces, its name and its value, whatever else stands
        // between them.
        for (const auto& e : l->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text && !e.text.empty())
                out.push_back({e.text, e.color.r, e.color.g, e.color.b, e.fontSize});
        return out;
    }
    // What the item slot under a parent shows: its type id and its count label.
    struct Slot {
        // No value here means that a slot stands under the parent but shows no item. That is a
        // different state from having no slot at all, for which the function below returns
        // nullopt.
        std::optional<int32_t> typeId;
        std::string count;
        bool operator==(const Slot&) const = default;
    };
    // Gives nullopt when the parent is missing, when it has no child of the slot's name, or when
    // that child carries no slot state. Tests use this to tell a parent that was never filled from
    // one whose slot was filled and then emptied.
    std::optional<Slot> slot(const std::string& key, const std::string& parent) {
        auto p = widget(key, parent);
        auto s = p ? std::dynamic_pointer_cast<host::Widget>(p->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return std::nullopt;
        // The marker keeps a missing count label apart from a label that is there with an empty
        // string, which is what several tests expect of a slot.
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return Slot{st->typeId, num ? num->getString() : "<no count>"};
    }

    // Builds a whole tribulation reply around its nextData. The flag list defaults to an empty
    // array, not to a missing field; the reply without red_data is written out by hand in the dots
    // test.
    static json tribulation(json next, json red = json::array()) {
        return {{"cmd", "reqData"}, {"red_data", std::move(red)}, {"nextData", std::move(next)}};
    }
    // Nine requirements at the levels given, all limits 5, and three ways.
    static json ascension(std::vector<int> levels) {
        // The first way carries both lists: the two entries of "items" are expected in slots 1 and
        // 2, and the one entry of "item" in slot 3. The count 150000 is there to be shortened to
        // "15W".
        json first = {{"items", {{10001, 2}, {10002, 150000}}}, {"item", {{10003, 1}}}};
        // The limits limit1 to limit9 sit only in the first entry of conf, although they gate all
        // three ways. Taking one away there is enough to leave the gate shut.
        for (int n = 1; n <= 9; ++n)
            first["limit" + std::to_string(n)] = 5;
        // The ways get poorer on purpose: the second has one entry in "items" and an empty "item",
        // the third an empty "items" and no "item" field. Their unfilled slots cover a short, an
        // empty and a missing list.
        json conf = {first, {{"items", {{10002, 4}}}, {"item", json::array()}}, {{"items", json::array()}}};
        return {{"cmd", "reqData"}, {"levels", levels}, {"conf", conf}};
    }
};

// ---- the cycle

TEST_F(RepairStageScreens, EachMemberAsksForItsDataOnceAndItsButtonsSendRepair) {
    // Each row holds a screen, its path and the request expected from each of its buttons. The
    // index in a request is the number at the end of the button's name; the chaos tree has one
    // button and sends no index.
    const struct {
        std::string key, path;
        std::vector<std::pair<std::string, json>> presses;
    } cases[] = {
        {kRobbery,
         kRobberyPath,
         {{"Button1", {{"actionid", "repair"}, {"index", 1}}},
          {"Button2", {{"actionid", "repair"}, {"index", 2}}},
          {"Button3", {{"actionid", "repair"}, {"index", 3}}},
          {"Button4", {{"actionid", "repair"}, {"index", 4}}}}},
        {kAscension,
         kAscensionPath,
         {{"Button1", {{"actionid", "repair"}, {"index", 1}}},
          {"Button2", {{"actionid", "repair"}, {"index", 2}}},
          {"Button3", {{"actionid", "repair"}, {"index", 3}}}}},
        {kTree, kTreePath, {{"Button", {{"actionid", "repair"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The record is emptied before each opening, so the comparison after it sees just the
        // requests of this screen. Since whole lists are compared, a second reqData would fail as
        // surely as a missing one.
        forgetRequests();
        openScreen(c.key);
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", "reqData"}}}));
        // The ascension's way buttons stand on the ways, which show once every requirement is met.
        if (c.key == kAscension)
            reply(c.key, ascension({5, 5, 5, 5, 5, 5, 5, 5, 5}));
        for (const auto& [button, request] : c.presses) {
            forgetRequests();
            // A new recorder for every press, so that one press has to account for exactly one
            // click sound.
            screentest::PlayedSounds sounds;
            tapThrough(widget(c.key, button));
            // Compares the full record with its paths, not only the requests to this screen's
            // path, so a press that also sent something elsewhere would fail here.
            EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{{c.path, request}})) << button;
            EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"}) << button;
        }
        forgetRequests();
        close(c.key);
        frames(1);
        EXPECT_TRUE(scriptsTo(c.path).empty()) << "closing sends nothing";
    }
}

TEST_F(RepairStageScreens, TheChaosTreeAsksWhileItsViewIsBuiltAndNotAtOpening) {
    // Its atlas held back, the screen is not built yet: nothing goes out.
    open(kTree, json::object(), false);
    EXPECT_TRUE(scriptsTo(kTreePath).empty());
    // Letting the atlas complete is what allows the view to be built, and the data request is
    // expected from that moment on, exactly once.
    completeAtlas(kTree);
    frames(1);
    EXPECT_EQ(scriptsTo(kTreePath), (std::vector<json>{{{"actionid", "reqData"}}}));

    // Its opening sends nothing, while the tribulation asks at its opening.
    forgetRequests();
    // The handler is called directly because an ordinary opening also builds the view, and the
    // record couldn't tell which of the two steps had sent the request. RepairStageScreen is the
    // module type behind both keys used here.
    auto* tree = module<RepairStageScreen>(kTree);
    ASSERT_TRUE(tree);
    tree->onPanelOpen(NotifyEvent{kTree});
    EXPECT_TRUE(scriptsTo(kTreePath).empty());

    openScreen(kRobbery);
    // The opening just above has already sent its own reqData. Dropping it leaves the one request
    // that the direct call to onPanelOpen below must send.
    forgetRequests();
    auto* robbery = module<RepairStageScreen>(kRobbery);
    ASSERT_TRUE(robbery);
    robbery->onPanelOpen(NotifyEvent{kRobbery});
    EXPECT_EQ(scriptsTo(kRobberyPath), (std::vector<json>{{{"actionid", "reqData"}}}));
}

TEST_F(RepairStageScreens, EveryPressSendsOneRequestAndChangesNothingOnTheScreen) {
    openScreen(kRobbery);
    // The reply fills the third way only: a rate of 30, a cost of five of item 10001, and a flag
    // list whose third entry is 1. The checks after the presses look for these same three things.
    reply(kRobbery, tribulation({{"name", "金仙劫"}, {"rand3", 30}, {"way3", {{10001, 5}}}}, {0, 0, 1}));
    forgetRequests();
    tapThrough(widget(kRobbery, "Button3"));
    tapThrough(widget(kRobbery, "Button3"));
    // The round parentheses choose the count constructor: two equal requests. With braces this
    // would be a list holding the number 2 and one request.
    EXPECT_EQ(scriptsTo(kRobberyPath), std::vector<json>(2, json{{"actionid", "repair"}, {"index", 3}}));
    EXPECT_EQ(label(kRobbery, "Label_rank3"), "渡劫方式3：成功概率30%");
    EXPECT_EQ(label(kRobbery, "Label_way3"), "玄铁*5");
    EXPECT_TRUE(shown(kRobbery, "img_red_dot3"));
    auto button = widget(kRobbery, "Button3");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isTouchEnabled()) << "no lock while a request is unanswered";
}

TEST_F(RepairStageScreens, RepliesOfAnotherTypeOrCmdAreIgnored) {
    openScreen(kTree);
    // This reply is accepted and sets the level to 3. The three after it carry 4, 5 and 6, so if
    // one of them got through, the label would show which.
    reply(kTree, {{"cmd", "reqData"}, {"level", 3}});
    reply(kTree, {{"cmd", "other"}, {"level", 4}});
    reply(kRobbery, {{"cmd", "reqData"}, {"level", 5}});
    // The screen's own key with one letter added, so that a match on the beginning of the key
    // alone would be noticed.
    reply("PanelChaosTreeX", {{"cmd", "reqData"}, {"level", 6}});
    EXPECT_EQ(label(kTree, "level"), "Lv.3");
}

// ---- tribulation crossing

TEST_F(RepairStageScreens, TribulationRatesAndCostLinesOfFourWays) {
    // Two rules are at work in the cost lines. Large counts are shortened: 150000 / 10000 gives
    // "15W", 300000000 / 100000000 gives "3E". At most two decimals are kept and closing zeros are
    // dropped.
    openScreen(kRobbery);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(label(kRobbery, "Label_rank" + std::to_string(n)), "") << "emptied at view build";
        EXPECT_EQ(label(kRobbery, "Label_way" + std::to_string(n)), "");
    }
    reply(kRobbery, tribulation({{"name", "天雷劫"},
                                 {"rand1", 80},
                                 {"rand2", 55.5},
                                 {"rand3", "30"},
                                 {"rand4", 0},
                                 {"way1", {{10001, 150000}}},
                                 {"way2", {{10001, 123456}, {10002, 99999}}},
                                 {"way3", {{10001, 1}, {10002, 2}, {10003, 3}}},
                                 {"way4", {{10003, 300000000}, {10002, 123456789}}}}));
    EXPECT_EQ(label(kRobbery, "corssRobberyName"), "天雷劫");
    EXPECT_EQ(label(kRobbery, "Label_rank1"), "渡劫方式1：成功概率80%");
    // A rate with a fraction keeps it, and the next two lines show that a rate sent as a string is
    // printed alike and that a rate of 0 still gets its line, unlike a rate that is missing.
    EXPECT_EQ(label(kRobbery, "Label_rank2"), "渡劫方式2：成功概率55.5%");
    EXPECT_EQ(label(kRobbery, "Label_rank3"), "渡劫方式3：成功概率30%") << "the rate as sent";
    EXPECT_EQ(label(kRobbery, "Label_rank4"), "渡劫方式4：成功概率0%");
    EXPECT_EQ(label(kRobbery, "Label_way1"), "玄铁*15W");
    // 123456 / 10000 is 12.3456, which is rounded to 12.35 and not cut to 12.34. 99999 stays below
    // the point where shortening begins and is written in full.
    EXPECT_EQ(label(kRobbery, "Label_way2"), "玄铁*12.35W+灵石*99999");
    EXPECT_EQ(label(kRobbery, "Label_way3"), "玄铁*1+灵石*2+仙露*3") << "three entries joined by two +";
    EXPECT_EQ(label(kRobbery, "Label_way4"), "仙露*3E+灵石*1.23E");

    // A way without a cost list or with an empty one shows an empty line; a malformed entry is
    // left out; an item the configuration doesn't know is named by its id; a count that is no
    // number counts 0.
    reply(kRobbery, tribulation({{"name", "天雷劫"},
                                 {"rand1", 80},
                                 {"way1", json::array()},
                                 {"way2", "10001"},
                                 {"way3", {{10001}, "x", {10002, "abc"}, {-5, 3}, {10003, "7"}}},
                                 {"way4", {{20009, 4}}}}));
    EXPECT_EQ(label(kRobbery, "Label_way1"), "");
    EXPECT_EQ(label(kRobbery, "Label_way2"), "");
    // Of five entries only two are left: the one without a count, the bare string and the negative
    // id drop out, and no stray "+" remains in their place. "abc" counts 0, while the numeric
    // string "7" counts 7.
    EXPECT_EQ(label(kRobbery, "Label_way3"), "灵石*0+仙露*7");
    EXPECT_EQ(label(kRobbery, "Label_way4"), "20009*4");
    EXPECT_EQ(label(kRobbery, "Label_rank2"), "") << "a way without a rate shows no rate line";

    // A type id with a fraction is cut towards zero; one that cuts to 0 is left out.
    reply(kRobbery, tribulation({{"name", "天雷劫"}, {"way1", {{10001.9, 2}, {0.5, 1}, {-0.5, 1}}}}));
    EXPECT_EQ(label(kRobbery, "Label_way1"), "玄铁*2");
}

// Only false, null and a missing entry leave a dot dark. The number 0 and the empty string light
// it, so a flag must not be tested as a number or by the usual C++ notion of zero.
TEST_F(RepairStageScreens, TribulationDotsFollowTheFlagList) {
    openScreen(kRobbery);
    const struct {
        json red;
        std::vector<bool> dots;
    } cases[] = {
        {{1, false, 0, true}, {true, false, true, true}},
        {{false, nullptr}, {false, false, false, false}},
        {{"", 0}, {true, true, false, false}},
        {json::array(), {false, false, false, false}},
        {"1111", {false, false, false, false}},
    };
    // The cases run on one open screen, so each reply also has to put out the dots that the one
    // before it lit: after the first case dots 1, 3 and 4 are on, and the second must clear them
    // all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.red.dump());
        reply(kRobbery, tribulation({{"name", "x"}}, c.red));
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(shown(kRobbery, "img_red_dot" + std::to_string(n)), c.dots[static_cast<size_t>(n - 1)]) << n;
    }
    reply(kRobbery, {{"cmd", "reqData"}, {"nextData", {{"name", "y"}}}});
    EXPECT_FALSE(shown(kRobbery, "img_red_dot1")) << "no red_data: no dots";
}

TEST_F(RepairStageScreens, TribulationAttributeLinesAreRichTextsAtTheLabelPlaces) {
    openScreen(kRobbery);
    // The fourteen pairs make fewer rows than pairs, because a value and its Max share one row: DC
    // 10 and DCMax 20 become "10-20". The list must still give more than eight rows.
    const json ten = attrList({{"DC", 10},
                               {"DCMax", 20},
                               {"MC", 3},
                               {"MCMax", 6},
                               {"SC", 4},
                               {"SCMax", 8},
                               {"AC", 5},
                               {"ACMax", 9},
                               {"HpMax", 500},
                               {"MpMax", 300},
                               {"Hit", 7},
                               {"Dodge", 2},
                               {"Luck", 1},
                               {"Move", 11}});
    reply(kRobbery, tribulation({{"name", "x"}, {"buffattinfo", ten}}));
    const auto lines = util::BUffAttclearup(ten).value();
    // Guards the indexing below, which reads rows 0 to 7, and makes sure there is a ninth row,
    // without which the later search for richLabel9 would prove nothing.
    ASSERT_GT(lines.size(), 8u);
    // The other expected rows come from the same utility that is called above, so this one is
    // pinned to fixed text to keep the expectation from resting on that utility alone.
    EXPECT_EQ(lines[0], (util::AttrRow{"攻击:", "10-20"}));
    auto bg = widget(kRobbery, "PanelCorssRobbery_bg");
    ASSERT_TRUE(bg);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::string name = "richLabel" + std::to_string(n);
        const auto& [l, v] = lines[static_cast<size_t>(n - 1)];
        // The name and the value are two separate pieces with their own colours, both at size 20.
        // Compared as a list, their order counts as well.
        EXPECT_EQ(rich(kRobbery, name), (std::vector<RichPiece>{{l, 0xC9, 0xC6, 0xA9, 20}, {v, 0x36, 0xEE, 0x36, 20}}));
        auto r = widget<UIRichLabel>(kRobbery, name);
        auto place = widget<host::Text>(kRobbery, "Label_attrid" + std::to_string(n));
        ASSERT_TRUE(r && place);
        // The positions compared next mean the same place only under a common parent. The
        // arrangement test at the end holds the Label_attrid nodes to this same background.
        EXPECT_EQ(r->getParent(), bg.get());
        EXPECT_FLOAT_EQ(r->getPositionX(), place->getPositionX());
        EXPECT_FLOAT_EQ(r->getPositionY(), place->getPositionY());
        // The width is that of the place label in the layout, which the arrangement test checks
        // with the same number; changing it in the layout means changing it here too.
        EXPECT_FLOAT_EQ(r->getContentSize().width, 200.03f);
        EXPECT_FLOAT_EQ(r->getRichText()->getVerticalSpace(), 3);
        EXPECT_EQ(place->getString(), "") << "the place label stays empty";
    }
    ASSERT_TRUE(holder(kRobbery));
    EXPECT_FALSE(holder(kRobbery)->findByName("richLabel9")) << "only eight lines";

    // A shorter list empties the lines past its end, in the same rich texts.
    auto first = widget<UIRichLabel>(kRobbery, "richLabel1");
    reply(kRobbery, tribulation({{"name", "x"}, {"buffattinfo", attrList({{"HpMax", 500}, {"Luck", 2}})}}));
    EXPECT_EQ(widget<UIRichLabel>(kRobbery, "richLabel1"), first) << "made once, reused";
    // Looking a widget up by name gives one result even if several share the name. Counting the
    // background's children shows whether a second reply has stacked another rich text on the
    // first.
    size_t named = 0;
    for (const auto& child : bg->getChildren())
        named += child->getName() == "richLabel1";
    EXPECT_EQ(named, 1u);
    EXPECT_EQ(rich(kRobbery, "richLabel1").size(), 2u);
    EXPECT_EQ(rich(kRobbery, "richLabel2").size(), 2u);
    for (int n = 3; n <= 8; ++n)
        EXPECT_TRUE(rich(kRobbery, "richLabel" + std::to_string(n)).empty()) << n;
}

// The first reply fills the name, an attribute line, a rate and a cost, so that each of them has
// something to lose when the second one carries a string where the next tribulation should be.
TEST_F(RepairStageScreens, ATribulationReplyWithoutItsNextTribulationEmptiesTheScreen) {
    openScreen(kRobbery);
    reply(kRobbery,
          tribulation(
              {{"name", "天雷劫"}, {"buffattinfo", attrList({{"HpMax", 500}})}, {"rand1", 80}, {"way1", {{10001, 5}}}},
              {1}));
    reply(kRobbery, {{"cmd", "reqData"}, {"red_data", {1}}, {"nextData", "gone"}});
    EXPECT_EQ(label(kRobbery, "corssRobberyName"), "");
    EXPECT_EQ(label(kRobbery, "Label_rank1"), "");
    EXPECT_EQ(label(kRobbery, "Label_way1"), "");
    EXPECT_TRUE(rich(kRobbery, "richLabel1").empty());
    // The flags stand outside nextData, so they are still applied when nextData can't be used.
    EXPECT_TRUE(shown(kRobbery, "img_red_dot1"));
}

// ---- ascension

TEST_F(RepairStageScreens, AscensionShowsItsWaysOnlyWhenEveryRequirementIsMet) {
    openScreen(kAscension);
    EXPECT_FALSE(shown(kAscension, "image_djck")) << "both hidden until the first reply";
    EXPECT_FALSE(shown(kAscension, "image_rl"));
    auto caption = widget<host::Text>(kAscension, "Label");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->getOutline().enabled);
    EXPECT_EQ(caption->getOutline().color, (host::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(caption->getOutline().size, 1);

    // Equal to the limit meets it.
    reply(kAscension, ascension({5, 6, 5, 9, 5, 5, 5, 5, 5}));
    EXPECT_FALSE(shown(kAscension, "image_djck"));
    EXPECT_TRUE(shown(kAscension, "image_rl"));
    // LabelLv shows the limit of a requirement and Label_curLv the level reached, which is why the
    // next lines expect the sent levels 6 and 9 while the limits are 5.
    EXPECT_EQ(label(kAscension, "LabelLv1"), "5");
    EXPECT_EQ(label(kAscension, "Label_curLv2"), "6");
    EXPECT_EQ(label(kAscension, "Label_curLv4"), "9");
    // The first digit of a slot's name is the way and the second its place, so item12 is the
    // second slot of way 1.
    EXPECT_EQ(slot(kAscension, "item11"), (Slot{10001, "2"}));
    EXPECT_EQ(slot(kAscension, "item12"), (Slot{10002, "15W"}));
    // This entry was sent with the count 1, and its count label is expected to be empty. The
    // tribulation's cost lines differ: there a count of 1 is written out as "*1".
    EXPECT_EQ(slot(kAscension, "item13"), (Slot{10003, ""}));
    EXPECT_EQ(slot(kAscension, "item21"), (Slot{10002, "4"}));
    EXPECT_EQ(slot(kAscension, "item22"), (Slot{std::nullopt, ""})) << "a list shorter than the slots";
    EXPECT_EQ(slot(kAscension, "item23"), (Slot{std::nullopt, ""}));
    EXPECT_EQ(slot(kAscension, "item31"), (Slot{std::nullopt, ""}));
    EXPECT_EQ(slot(kAscension, "item33"), (Slot{std::nullopt, ""})) << "a way without its item list";

    // Eight met and one below its limit: the notice shows and the slots keep what they had.
    json unmet = ascension({5, 5, 5, 5, 5, 5, 5, 4, 5});
    // The cost list is changed along with the level. If the slots were refreshed in spite of the
    // unmet requirement, item11 would show 10003 instead of the 10001 it had.
    unmet["conf"][0]["items"] = {{10003, 8}};
    reply(kAscension, unmet);
    EXPECT_TRUE(shown(kAscension, "image_djck"));
    EXPECT_FALSE(shown(kAscension, "image_rl"));
    // The level labels follow the reply even when the gate is shut; only the way slots are held
    // back.
    EXPECT_EQ(label(kAscension, "Label_curLv8"), "4");
    EXPECT_EQ(slot(kAscension, "item11"), (Slot{10001, "2"}));
    EXPECT_EQ(slot(kAscension, "item12"), (Slot{10002, "15W"}));
}

// A requirement counts as met only when both its level and its limit are there. The cases lack one
// limit, one level, the whole conf, the whole levels list, and finally have fields of the wrong
// kind.
TEST_F(RepairStageScreens, AnAscensionReplyThatLacksLevelsOrLimitsIsUnmet) {
    openScreen(kAscension);
    json noLimit = ascension({5, 5, 5, 5, 5, 5, 5, 5, 5});
    // All nine levels are 5, so this one missing limit is the sole reason to stay unmet. Reading
    // it as 0 would open the gate.
    noLimit["conf"][0].erase("limit9");
    const json cases[] = {
        noLimit,
        ascension({5, 5, 5, 5, 5, 5, 5, 5}),
        {{"cmd", "reqData"}, {"levels", {5, 5, 5, 5, 5, 5, 5, 5, 5}}},
        {{"cmd", "reqData"}, {"conf", ascension({})["conf"]}},
        {{"cmd", "reqData"}, {"levels", "many"}, {"conf", {1, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump());
        reply(kAscension, c);
        EXPECT_TRUE(shown(kAscension, "image_djck"));
        EXPECT_FALSE(shown(kAscension, "image_rl"));
        // Expects no slot at all, not an empty one: slots come into being when the ways are first
        // filled, and none of these replies gets that far.
        EXPECT_FALSE(slot(kAscension, "item11")) << "never filled";
    }
    EXPECT_EQ(label(kAscension, "LabelLv1"), "") << "no limits to show";
}

// ---- the chaos tree

TEST_F(RepairStageScreens, ChaosTreeDrawsItsHintLevelAttributesAndCosts) {
    openScreen(kTree);
    auto main = widget(kTree, "PanelChaosTree_main");
    ASSERT_TRUE(main);
    // chaosTreeHint has no row in the layout table further down. It is looked up as a direct child
    // of the background, before any reply has been pushed.
    auto hint = std::dynamic_pointer_cast<host::Text>(main->getChildByName("chaosTreeHint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getString(), "每次吞噬可获得属性加成");
    EXPECT_EQ(hint->getFontName(), "DFYuan.ttf");
    EXPECT_FLOAT_EQ(hint->getFontSize(), 26);
    EXPECT_EQ(hint->getTextColor(), (host::Color4B{255, 50, 20, 255}));
    EXPECT_TRUE(hint->getOutline().enabled);
    EXPECT_EQ(hint->getOutline().color, (host::Color4B{0x49, 0x55, 0x66, 255}));
    EXPECT_EQ(hint->getOutline().size, 2);

    // Four rows of the result are read by index below, so this list has to go on giving at least
    // four. It gives more than the screen has places for, as DC and DCMax share a row and five
    // other keys follow.
    const json six =
        attrList({{"DC", 10}, {"DCMax", 20}, {"HpMax", 500}, {"MpMax", 300}, {"Hit", 7}, {"Dodge", 2}, {"Luck", 1}});
    reply(
        kTree,
        {{"cmd", "reqData"}, {"level", 12}, {"data", {{"buffinfo", six}, {"consume", {{10001, 5}, {10002, 150000}}}}}});
    EXPECT_EQ(label(kTree, "level"), "Lv.12");
    const auto lines = util::BUffAttclearup(six).value();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(label(kTree, "attinfo" + std::to_string(n)), lines[static_cast<size_t>(n - 1)].first) << n;
        EXPECT_EQ(label(kTree, "attnum" + std::to_string(n)), lines[static_cast<size_t>(n - 1)].second) << n;
    }
    // Fixed text for the first row, so that the check doesn't rest only on the utility that also
    // supplied the expected rows.
    EXPECT_EQ(label(kTree, "attinfo1"), "攻击:");
    EXPECT_EQ(label(kTree, "attnum1"), "10-20");
    EXPECT_EQ(slot(kTree, "item_box1"), (Slot{10001, "5"}));
    EXPECT_EQ(slot(kTree, "item_box2"), (Slot{10002, "15W"}));

    // One cost entry: the second slot is emptied; two attribute lines: rows 3 and 4 are emptied.
    reply(kTree, {{"cmd", "reqData"},
                  {"level", 13},
                  {"data", {{"buffinfo", attrList({{"HpMax", 600}})}, {"consume", {{10003, 2}}}}}});
    EXPECT_EQ(label(kTree, "level"), "Lv.13");
    EXPECT_EQ(slot(kTree, "item_box1"), (Slot{10003, "2"}));
    EXPECT_EQ(slot(kTree, "item_box2"), (Slot{std::nullopt, ""}));
    // The single HpMax pair makes one row, so row 1 is filled and rows 2 to 4 lose the text that
    // the reply before had put there.
    EXPECT_NE(label(kTree, "attinfo1"), "");
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(label(kTree, "attinfo" + std::to_string(n)), "") << n;
        EXPECT_EQ(label(kTree, "attnum" + std::to_string(n)), "") << n;
    }
    const std::string kept = label(kTree, "attinfo1");

    // Without data only the level changes; data without consume leaves the slots.
    reply(kTree, {{"cmd", "reqData"}, {"level", 14}});
    EXPECT_EQ(label(kTree, "level"), "Lv.14");
    EXPECT_EQ(label(kTree, "attinfo1"), kept);
    EXPECT_EQ(slot(kTree, "item_box1"), (Slot{10003, "2"}));
    // An empty list and a missing one are different: this buffinfo is there and empty, so the rows
    // are cleared, whereas the reply above had no data and left them. The cost slots stay because
    // consume is missing.
    reply(kTree, {{"cmd", "reqData"}, {"level", 15}, {"data", {{"buffinfo", json::array()}}}});
    EXPECT_EQ(label(kTree, "attinfo1"), "") << "an empty list empties every row";
    EXPECT_EQ(slot(kTree, "item_box1"), (Slot{10003, "2"}));
}

// ---- layouts

struct LayoutRow {
    // The constructor lets a table row leave out what it doesn't care about. An omitted text or
    // picture is not compared, while the visibility is compared for every row and counts as shown
    // unless the row says otherwise.
    LayoutRow(std::string name, int type, std::optional<std::string> text = std::nullopt, bool visible = true,
              std::optional<std::string> res = std::nullopt)
        : name(std::move(name)), type(type), text(std::move(text)), visible(visible), res(std::move(res)) {}
    std::string name;
    int type;
    // An empty string is not the same as no value: "" demands that the layout's text is empty or
    // absent, and no value accepts whatever text is there.
    std::optional<std::string> text; // the fixed text, when the table gives one
    bool visible;
    std::optional<std::string> res; // the picture, when the table gives one
};

struct LayoutFile {
    std::string path;
    float w, h;
    std::vector<LayoutRow> rows;
};

// Both ends are included: the prefix "Label_way" from 1 to 4 gives Label_way1 to Label_way4. The
// rows share their type, text, visibility and picture, so a node that differs needs a row of its
// own.
std::vector<LayoutRow> numberedRows(const std::string& prefix, int from, int to, int type,
                                    std::optional<std::string> text, bool visible = true,
                                    std::optional<std::string> res = std::nullopt) {
    std::vector<LayoutRow> out;
    for (int n = from; n <= to; ++n)
        out.push_back({prefix + std::to_string(n), type, text, visible, res});
    return out;
}

std::vector<LayoutFile> layoutFiles() {
    std::vector<LayoutFile> files;
    {
        // The two numbers are the canvas size, compared with the root row and again with the root
        // node that is built from it. The empty list is filled by the assignment that follows.
        LayoutFile f{"uilayout/PanelCultivationRealm.uif", 1185, 872, {}};
        f.rows = {
            {"cultivation_realm_panel", 1, std::nullopt, true, "cultivation_realm_bg1"},
            {"panel_close", 2, std::nullopt, true, "cultivation_realm_btn2"},
            {"cultivation_realm_topic", 1, std::nullopt, true, "cultivation_realm_font1"},
            {"cultivation_realm_font2", 1, std::nullopt, true, "cultivation_realm_font2"},
            {"cultivation_realm_cur_level", 3, "当前仙境：圣人"},
            {"cultivation_realm_next_level", 3, "下阶仙境：天道圣人"},
            {"cultivation_realm_font3", 1, std::nullopt, true, "cultivation_realm_font3"},
            {"cultivation_realm_btn", 2, std::nullopt, true, "cultivation_realm_btn1"},
            {"cultivation_realm_font5", 1, std::nullopt, true, "cultivation_realm_font5"},
            {"cultivation_realm_font4", 1, std::nullopt, true, "cultivation_realm_font4"},
            {"cultivation_realm_brief", 3, "天道圣人、混元圣人、半神、神人、真神、玄神、神君、神王、神帝、神尊"},
            {"cultivation_realm_come_brief", 3, "破境可提高麻痹与抗麻概率，对低境玩家进行降维打击"},
            {"test", 14},
        };
        for (auto& r : numberedRows("cultivation_realm_attr_brief", 1, 4, 3, ""))
            f.rows.push_back(r);
        for (auto& r :
             numberedRows("cultivation_realm_need_item", 1, 3, 1, std::nullopt, true, "cultivation_realm_bg2"))
            f.rows.push_back(r);
        files.push_back(f);
    }
    {
        LayoutFile f{"uilayout/PanelCorssRobbery.uif", 1185, 872, {}};
        f.rows = {
            {"PanelCorssRobbery_bg", 1, std::nullopt, true, "PanelCorssRobbery_bg"},
            {"PanelCorssRobbery_bg2", 1, std::nullopt, true, "PanelCorssRobbery_bg2"},
            {"PanelCorssRobbery_zt1", 1, std::nullopt, true, "PanelCorssRobbery_zt1"},
            {"PanelCorssRobbery_zt2", 1, std::nullopt, true, "PanelCorssRobbery_zt2"},
            {"PanelCorssRobbery_zt4", 1, std::nullopt, true, "PanelCorssRobbery_zt4"},
            {"corssRobberyName", 3, "金仙劫"},
            {"panel_close", 2, std::nullopt, true, "bag_close"},
            {"test", 14},
        };
        // These texts are left open, since the screen writes its own. The opening test sees the
        // rate and cost labels emptied as soon as the view is built.
        for (auto& r : numberedRows("Label_attrid", 1, 8, 3, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("Label_rank", 1, 4, 3, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("Label_way", 1, 4, 3, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("Button", 1, 4, 2, std::nullopt, true, "PanelRuleMethod_zt1"))
            f.rows.push_back(r);
        // The nodes zt1 to zt4 all show one picture, PanelCorssRobbery_zt3; the number in the
        // picture's name has nothing to do with the node's number.
        for (auto& r : numberedRows("zt", 1, 4, 1, std::nullopt, true, "PanelCorssRobbery_zt3"))
            f.rows.push_back(r);
        // The dots are hidden in the layout itself, so they stay dark until a reply lights them.
        for (auto& r : numberedRows("img_red_dot", 1, 4, 1, std::nullopt, false, "img_red_dot"))
            f.rows.push_back(r);
        files.push_back(f);
    }
    {
        LayoutFile f{"uilayout/PanelChaosTree.uif", 1182, 873, {}};
        f.rows = {
            {"PanelChaosTree_main", 1, std::nullopt, true, "PanelChaosTree_main"},
            {"PanelChaosTree_dbzt1", 1, std::nullopt, true, "PanelChaosTree_dbzt1"},
            {"PanelChaosTree_bj", 1, std::nullopt, true, "PanelChaosTree_bj"},
            {"PanelChaosTree_db2", 1, std::nullopt, true, "PanelChaosTree_db2"},
            {"PanelChaosTree_dbzt2", 1, std::nullopt, true, "PanelChaosTree_dbzt2"},
            {"level", 3, std::nullopt},
            {"PanelChaosTree_db1", 1, std::nullopt, true, "PanelChaosTree_db1"},
            {"PanelChaosTree_dbzt4", 1, std::nullopt, true, "PanelChaosTree_dbzt4"},
            {"item_box1", 1, std::nullopt, true, "PanelMapTransfer_cellbox"},
            {"item_box2", 1, std::nullopt, true, "PanelMapTransfer_cellbox"},
            {"Button", 2, std::nullopt, true, "PanelRuleMethod_zt1"},
            {"PanelChaosTree_dbzt3", 1, std::nullopt, true, "PanelChaosTree_dbzt3"},
            {"panel_close", 2, std::nullopt, true, "bag_close"},
            {"test", 14},
        };
        // Row n of the attributes is the pair attinfo n for the name and attnum n for the value,
        // so both sets must have the same four numbers.
        for (auto& r : numberedRows("attinfo", 1, 4, 3, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("attnum", 1, 4, 3, std::nullopt))
            f.rows.push_back(r);
        files.push_back(f);
    }
    {
        LayoutFile f{"uilayout/PanelCheats.uif", 1182, 873, {}};
        f.rows = {
            {"PanelCheats_main", 1, std::nullopt, true, "PanelCheats_main"},
            {"PanelCheats_zt2", 1, std::nullopt, true, "PanelCheats_zt2"},
            {"PanelCheats_bj2", 1, std::nullopt},
            {"PanelCheats_db2", 1, std::nullopt, true, "PanelCheats_db2"},
            {"PanelCheats_db1", 1, std::nullopt, true, "PanelCheats_db1"},
            {"PanelCheats_zt4", 1, std::nullopt, true, "PanelCheats_zt4"},
            {"PanelMapTransfer_cellbox1", 1, std::nullopt, true, "PanelMapTransfer_cellbox"},
            {"PanelMapTransfer_cellbox2", 1, std::nullopt, true, "PanelMapTransfer_cellbox"},
            {"Button", 2, std::nullopt, true, "PanelRuleMethod_zt1"},
            {"PanelCheats_zt5", 1, std::nullopt, true, "PanelCheats_zt5"},
            {"buttonfj", 2, std::nullopt, true, "PanelCheats_fjst"},
            {"panel_close", 2, std::nullopt, true, "bag_close"},
            {"img_red_dotpanel", 1, std::nullopt, false},
            {"attinfo1", 3, std::nullopt},
            {"attinfo2", 3, std::nullopt},
            {"att1", 3, std::nullopt},
            {"att2", 3, std::nullopt},
        };
        for (auto& r : numberedRows("PanelCheats_icon", 1, 5, 1, std::nullopt))
            f.rows.push_back(r);
        // The PanelCheats_gq and img_red_dot nodes start hidden, while the icon, name and level
        // nodes of the same five numbers start visible.
        for (auto& r : numberedRows("PanelCheats_gq", 1, 5, 1, std::nullopt, false))
            f.rows.push_back(r);
        for (auto& r : numberedRows("img_red_dot", 1, 5, 1, std::nullopt, false))
            f.rows.push_back(r);
        for (auto& r : numberedRows("name", 1, 5, 3, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("level", 1, 5, 3, std::nullopt))
            f.rows.push_back(r);
        files.push_back(f);
    }
    {
        // Pictures aren't compared for this layout. What counts are the names that the ascension
        // tests look up and the two images that must start hidden.
        LayoutFile f{"uilayout/PanelEmergenceAscension.uif", 1000, 640, {}};
        f.rows = {
            {"image_djck", 1, std::nullopt, false},
            {"image_rl", 1, std::nullopt, false},
            {"Label", 3, std::nullopt},
            {"panel_close", 2, std::nullopt},
        };
        for (auto& r : numberedRows("Button", 1, 3, 2, std::nullopt))
            f.rows.push_back(r);
        for (auto& r : numberedRows("LabelLv", 1, 9, 3, ""))
            f.rows.push_back(r);
        for (auto& r : numberedRows("Label_curLv", 1, 9, 3, ""))
            f.rows.push_back(r);
        // The way goes into the prefix and the place is added by numberedRows: w = 2 gives item21,
        // item22 and item23.
        for (int w = 1; w <= 3; ++w)
            for (auto& r : numberedRows("item" + std::to_string(w), 1, 3, 1, std::nullopt))
                f.rows.push_back(r);
        files.push_back(f);
    }
    return files;
}

TEST_F(RepairStageScreens, EachLayoutLoadsWithItsCanvasRootLastAndEveryNamedNodeAsItsTableGivesIt) {
    for (const auto& f : layoutFiles()) {
        SCOPED_TRACE(f.path);
        auto rows = UILayoutLoader::readRows(f.path);
        ASSERT_TRUE(rows);
        // Has to stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(rows->empty());
        size_t roots = screentest::topRowCount(*rows);
        EXPECT_EQ(roots, 1u) << "one row with parent 0";
        const UILayoutNode& last = rows->back();
        EXPECT_EQ(last.parent, 0) << "the root row stands last";
        EXPECT_EQ(last.n, "Canvas");
        EXPECT_EQ(last.type, 0);
        EXPECT_EQ(last.w, f.w);
        EXPECT_EQ(last.h, f.h);

        for (const auto& want : f.rows) {
            SCOPED_TRACE(want.name);
            const UILayoutNode* row = nullptr;
            for (const auto& r : *rows)
                if (r.n == want.name) {
                    row = &r;
                    // The first row of the name decides. Names can repeat, as "test" does in the
                    // realm layout, and rows of the same name further on are not compared.
                    break;
                }
            ASSERT_TRUE(row);
            EXPECT_EQ(row->type, want.type);
            if (want.text) {
                EXPECT_EQ(row->text.value_or(""), *want.text);
            }
            // A row that leaves out its visibility counts as hidden, so a node expected to show
            // has to say so in the file.
            EXPECT_EQ(row->v.value_or(false), want.visible);
            if (want.res) {
                EXPECT_EQ(row->res, want.res);
            }
        }

        // The rows above are what the file says; from here on the built tree is checked, so a node
        // that is in the file but lost or shown wrongly by the loader is caught too.
        auto root = UILayoutLoader::load(f.path);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), "Canvas");
        EXPECT_FLOAT_EQ(root->getContentSize().width, f.w);
        EXPECT_FLOAT_EQ(root->getContentSize().height, f.h);
        for (const auto& want : f.rows) {
            auto n = root->findByName(want.name);
            ASSERT_TRUE(n) << want.name;
            EXPECT_EQ(n->isVisible(), want.visible) << want.name;
        }
    }
}

TEST_F(RepairStageScreens, LayoutArrangementsTheScreensRelyOn) {
    // Two drag strips of one name hang from the realm's root; the background, a direct child of
    // the root, stands off the root's centre by (-84, 56).
    auto realm = UILayoutLoader::load("uilayout/PanelCultivationRealm.uif");
    ASSERT_TRUE(realm);
    size_t strips = 0;
    for (const auto& child : realm->getChildren())
        strips += child->getName() == "test";
    EXPECT_EQ(strips, 2u);
    auto realmBg = realm->getChildByName("cultivation_realm_panel");
    ASSERT_TRUE(realmBg);
    // With the canvas at 1185 by 872 the centre is (592.5, 436), which puts the background at
    // (508.5, 492).
    EXPECT_FLOAT_EQ(realmBg->getPositionX(), realm->getContentSize().width / 2 - 84);
    EXPECT_FLOAT_EQ(realmBg->getPositionY(), realm->getContentSize().height / 2 + 56);

    // The tribulation: the background is a direct child of the root; attribute places in two
    // columns 35 apart, odd numbers on the left; each cost line 45 under its chance line.
    auto rows = UILayoutLoader::readRows("uilayout/PanelCorssRobbery.uif");
    ASSERT_TRUE(rows);
    auto robbery = UILayoutLoader::load("uilayout/PanelCorssRobbery.uif");
    ASSERT_TRUE(robbery);
    auto bg = robbery->getChildByName("PanelCorssRobbery_bg");
    ASSERT_TRUE(bg);
    const std::pair<const char*, int> places[] = {{"Label_attrid", 8}, {"Label_rank", 4}, {"Label_way", 4}};
    // The helper below uses what findByName returns without a check, so every name it will be
    // asked for is confirmed first.
    for (const auto& [prefix, count] : places)
        for (int n = 1; n <= count; ++n)
            ASSERT_TRUE(robbery->findByName(prefix + std::to_string(n))) << prefix << n;
    auto at = [&](const std::string& name) { return robbery->findByName(name)->getPosition(); };
    EXPECT_FLOAT_EQ(at("Label_attrid3").x, at("Label_attrid1").x) << "left column";
    // Two labels make a row, so number 3 opens the second one. Lower on the screen means a smaller
    // y, hence the minus here and for the cost lines.
    EXPECT_FLOAT_EQ(at("Label_attrid3").y, at("Label_attrid1").y - 35) << "second row";
    EXPECT_FLOAT_EQ(at("Label_attrid4").y, at("Label_attrid3").y);
    EXPECT_GT(at("Label_attrid2").x, at("Label_attrid1").x);
    for (int n = 1; n <= 8; ++n) {
        auto l = robbery->findByName("Label_attrid" + std::to_string(n));
        ASSERT_TRUE(l) << n;
        EXPECT_EQ(l->getParent(), bg.get()) << n;
        EXPECT_FLOAT_EQ(l->getContentSize().width, 200.03f) << n;
        // With the anchor at 0 a label's x is its left edge. The rich texts take over this
        // position and width.
        EXPECT_FLOAT_EQ(l->getAnchorPoint().x, 0) << n;
    }
    // Entry n - 1 belongs to way n, and the chance line and the cost line of a way share it. The
    // colour is compared as written in the file, which is why the rows were read along with the
    // tree.
    const char* colours[] = {"54|238|54", "137|229|236", "235|117|230", "236|38|38"};
    for (int n = 1; n <= 4; ++n) {
        const std::string rank = "Label_rank" + std::to_string(n), way = "Label_way" + std::to_string(n);
        EXPECT_FLOAT_EQ(at(way).y, at(rank).y - 45) << n;
        for (const auto& r : *rows)
            if (r.n == rank || r.n == way) {
                EXPECT_EQ(r.color, colours[n - 1]) << *r.n;
            }
    }

    // The chaos tree's names end at one right edge and its values start at one left edge.
    auto tree = UILayoutLoader::load("uilayout/PanelChaosTree.uif");
    ASSERT_TRUE(tree);
    for (const char* prefix : {"attinfo", "attnum"})
        for (int n = 1; n <= 4; ++n)
            ASSERT_TRUE(tree->findByName(prefix + std::to_string(n))) << prefix << n;
    // The x position says where an edge lies only together with the anchor, so the two are
    // compared as a pair: at anchor 1 it is the right edge, at anchor 0 the left.
    auto edge = [&](const std::string& name) {
        auto n = tree->findByName(name);
        return std::pair<float, float>{n->getPositionX(), n->getAnchorPoint().x};
    };
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(edge("attinfo" + std::to_string(n)), edge("attinfo1")) << n;
        EXPECT_EQ(edge("attnum" + std::to_string(n)), edge("attnum1")) << n;
    }
    EXPECT_FLOAT_EQ(edge("attinfo1").second, 1);
    EXPECT_FLOAT_EQ(edge("attnum1").second, 0);
    // The names end left of where the values start, so a long name grows to the left, away from
    // its value.
    EXPECT_GT(edge("attnum1").first, edge("attinfo1").first);

    // The manuals' background is a direct child of the root.
    auto cheats = UILayoutLoader::load("uilayout/PanelCheats.uif");
    ASSERT_TRUE(cheats);
    EXPECT_TRUE(cheats->getChildByName("PanelCheats_main"));
}

} // namespace repair_stage_screen_test
