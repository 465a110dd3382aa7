// The per-index level screens through the real panel manager: the bead, trigram and holy costume
// screens' requests, cells and their places, the detail of the chosen index whatever position a
// reply names, the suit overlay's colours, each member's red-dot rule, bad records, and the two
// trigram and dream-bead layout files row by row.
#include "app/panels/growth/IndexLevelScreen.h"

#include "app/ui/UILayoutLoader.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/HeldDownloads.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace index_level_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// The keys serve as the names the screens are opened and pushed to by. Comparing one with a
// std::string member compares the text, so records() and the loops can tell the trigram screen
// from the two cell screens by key.
constexpr const char* kBeads = "PanelDreamDzi";
constexpr const char* kTrigrams = "FiveElementsEightTrigrams";
constexpr const char* kCostume = "PanelPeerlessHolyCostume";

// The names that differ between the three screens, so that one test body can loop over them all.
// The upgrade button is "Button_jh" on the trigram screen and "Button" on the other two, and the
// trigram opening request already names index 1.
struct MemberCase {
    std::string key, path, background, upButton, suitButton;
    json opening; // the request sent at opening
};

// The list is built once and handed out by reference, so a MemberCase taken from it stays valid
// for the whole run. Tests rely on the beads standing first, as memberCases()[0].
const std::vector<MemberCase>& memberCases() {
    static const std::vector<MemberCase> cases{
        {kBeads,
         "gui.PanelDreamDzi.handlePanelData",
         "PanelDreamDzi_bg1",
         "Button",
         "btn_suit",
         {{"actionid", "openData"}}},
        {kTrigrams,
         "gui.FiveElementsEightTrigrams.handlePanelData",
         "FiveElementsEightTrigrams_bg",
         "Button_jh",
         "tzsx_btn",
         {{"actionid", "openData"}, {"index", 1}}},
        {kCostume,
         "gui.PanelPeerlessHolyCostume.handlePanelData",
         "PeerlessHolyCostume_bg",
         "Button",
         "btn_suit",
         {{"actionid", "openData"}}},
    };
    return cases;
}

// Records of the given levels: pictures "p1", "p2", ... on the cell screens, trigrams 1, 2, ... on
// the trigram screen.
json records(const std::string& key, const std::vector<json>& levels) {
    // Starting from an explicit array makes an empty level list give [] rather than null. The
    // levels are json values, not ints.
    json out = json::array();
    for (size_t i = 0; i < levels.size(); ++i) {
        json r = {{"level", levels[i]}};
        // Position and trigram agree here: levels {1, 2, 5} give types 1, 2 and 3. A test that
        // wants them to differ changes "type" afterwards.
        if (key == kTrigrams)
            r["type"] = i + 1;
        else
            r["icon"] = "p" + std::to_string(i + 1);
        out.push_back(r);
    }
    return out;
}

// An attribute list as the server sends it: a list of [key, value] pairs.
json indexAttrs(std::initializer_list<std::pair<const char*, json>> pairs) {
    // A list of pairs keeps the order in which the attributes are given, which a json object would
    // not, since it sorts its keys.
    json out = json::array();
    for (const auto& [key, value] : pairs)
        out.push_back(json::array({key, value}));
    return out;
}

// Six capital digits without a "#": red 252, green 210, blue 164 gives "FCD2A4". The alpha value
// is left out. The buffer needs seven characters, the digits and the closing zero.
std::string hexOf(const host::Text& t) {
    const host::Color4B c = t.getTextColor();
    char b[8];
    std::snprintf(b, sizeof b, "%02X%02X%02X", c.r, c.g, c.b);
    return b;
}

// Drives a screen the way the game would, by opening it, pushing replies and tapping, and reads
// the result from the widget tree. Each lookup goes by name at the time of the call, because a new
// list rebuilds the cells and a pointer kept from before would show the old ones.
class IndexLevelScreens : public screentest::ScreenFixture {
protected:
    IndexLevelScreens() {
        // The backgrounds as large as their screens, so that what stands in them lies on the screen.
        pictureSizes["PanelDreamDzi_bg1"] = {1211, 872};
        pictureSizes["FiveElementsEightTrigrams_bg"] = {1185, 872};
        pictureSizes["PeerlessHolyCostume_bg"] = {1211, 872};
        // The frames of the suit overlay, each larger than the list it carries: 500 by 420 round a
        // list of 450 by 335 on the bead screen, 400 by 420 round 350 by 335 on the trigram
        // screen.
        pictureSizes["PanelDreamDzi_bg5"] = {500, 420};
        pictureSizes["FiveElementsEightTrigrams_bg2"] = {400, 420};
        pictureSizes["PeerlessHolyCostume_bg4"] = {500, 420};
    }

    // A failed ASSERT leaves this helper but not the calling test, which runs on with the screen
    // closed. The lookups below therefore answer null or an empty list when there is no holder.
    void openKey(const std::string& key) {
        open(key);
        settle();
        ASSERT_TRUE(isOpen(key));
    }
    // Settling after the push lets a test look at the widgets straight away, without running
    // frames of its own.
    void reply(const std::string& key, const json& body) {
        push(key, body);
        settle();
    }
    // The suit tiers are sent with each list, as an empty array unless a test gives some. A null
    // red means that the reply carries no red_data field at all, which is a case of its own beside
    // an empty list of flags.
    void openData(const std::string& key, const json& datas, json red = nullptr, json suit = json::array()) {
        json body = {{"cmd", "openData"}, {"datas", datas}, {"suitAttrs", std::move(suit)}};
        if (!red.is_null())
            body["red_data"] = std::move(red);
        reply(key, body);
    }
    // The fields are taken by value, so adding the command leaves the caller's json as it was. A
    // field the test leaves out is missing from the reply, and several tests depend on that.
    void indexData(const std::string& key, json fields) {
        fields["cmd"] = "indexData";
        reply(key, fields);
    }
    // The requests sent to this screen's handler. Tests call forgetRequests just before the step
    // they check, so that the list holds that step's requests and no earlier ones.
    std::vector<json> sent(const std::string& key) { return scriptsTo("gui." + key + ".handlePanelData"); }

    host::NodePtr found(const std::string& key, const std::string& name) {
        auto h = holder(key);
        return h ? h->findByName(name) : nullptr;
    }
    // A missing node counts as hidden. A false result therefore does not prove that the widget
    // exists; where that matters, check the pointer as well.
    bool shown(const host::NodePtr& n) { return n && n->isVisible(); }
    std::string label(const std::string& key, const std::string& name) { return text(holder(key), name); }

    // The cells of the icon view, in the order they were added.
    std::vector<host::WidgetPtr> cells(const std::string& key) {
        std::vector<host::WidgetPtr> out;
        auto view = std::dynamic_pointer_cast<host::ScrollView>(found(key, IndexLevelScreen::kIconView));
        // Without the view the result is empty, so a size check fails with a plain number instead
        // of a null pointer being followed.
        if (!view)
            return out;
        for (const auto& c : view->getInnerContainer()->getChildren())
            if (auto w = std::dynamic_pointer_cast<host::Widget>(c))
                out.push_back(w);
        return out;
    }
    // The index counts from 1, as the server's does, while cells() counts from 0: cellPart(key, 3,
    // "icon") reads cells(key)[2]. Index 0 or one past the end gives null. The part must be a
    // direct child of the cell.
    host::NodePtr cellPart(const std::string& key, size_t i, const std::string& part) {
        auto all = cells(key);
        return i >= 1 && i <= all.size() ? all[i - 1]->getChildByName(part) : nullptr;
    }
    // One flag per cell in cell order, so the length of the result checks the number of cells
    // along with their dots.
    std::vector<bool> cellDots(const std::string& key) {
        std::vector<bool> out;
        for (const auto& c : cells(key))
            out.push_back(shown(c->getChildByName("img_red_dot")));
        return out;
    }
    // All eight trigrams use the same part names, so the search starts below the named trigram. A
    // search from the top of the screen could not say whose part it had found.
    host::NodePtr trigramPart(const std::string& gua, const std::string& part) {
        auto g = found(kTrigrams, gua);
        return g ? g->findByName(part) : nullptr;
    }
    std::string trigramLevel(int i) {
        auto t = std::dynamic_pointer_cast<host::Text>(trigramPart("gua_" + std::to_string(i), "lvLabel"));
        return t ? t->getString() : "<none>";
    }
    bool trigramCover(int i) { return shown(trigramPart("gua_" + std::to_string(i), "gua_h")); }
    // Counts the cost entries drawn: items {{10001, 5}, {10002, 150000}} give 2. The answer 0
    // stands for no background, no row and an empty row alike, so a test that cares which one it
    // is looks for the row itself.
    size_t costSlots(const MemberCase& c) {
        auto bg = found(c.key, c.background);
        if (!bg)
            return 0;
        size_t rows = 0, slots = 0;
        for (const auto& child : bg->getChildren())
            if (child->getName() == IndexLevelScreen::kCostRow) {
                ++rows;
                slots = child->getChildren().size();
            }
        // At most one rather than exactly one, because a screen may have no row yet. A second row
        // would mean that a redraw had left the earlier row standing.
        EXPECT_LE(rows, 1u) << "one cost row at a time";
        return slots;
    }

    // The suit list as "text #colour" per text, one line per row with its texts joined by "|".
    std::vector<std::string> suitLines(const std::string& key) {
        std::vector<std::string> out;
        auto list = std::dynamic_pointer_cast<host::ListView>(found(key, IndexLevelScreen::kSuitList));
        // A marker line, so that a missing list differs from a list without texts, which gives an
        // empty vector.
        if (!list)
            return {"<no list>"};
        for (const auto& row : list->getItems()) {
            std::string line;
            // The running width of the texts already passed in this row. The first text must stand
            // at 0 and each further one exactly where the text before it ends.
            float x = 0;
            for (const auto& child : row->getChildren()) {
                auto t = std::dynamic_pointer_cast<host::Text>(child);
                if (!t)
                    continue;
                EXPECT_FLOAT_EQ(t->getPositionX(), x) << t->getString() << ": side by side from the left";
                x += t->getContentSize().width;
                // A row with "攻击: " and "1-2" in grey becomes "攻击:  #7A7A7A|1-2 #7A7A7A". The
                // first text ends in a space of its own, which is why the expected lines have two
                // spaces before that colour.
                line += (line.empty() ? "" : "|") + t->getString() + " #" + hexOf(*t);
            }
            // Rows without text are left out. The list begins with an empty spacer row, and the
            // expected lines need not name it.
            if (!line.empty())
                out.push_back(line);
        }
        return out;
    }
    // Sends a press and a release at one world point through the dispatcher, so whatever lies on
    // top at that point gets the touch. The point is given in the node's own coordinates, which
    // lets a test aim at a corner instead of the middle.
    void tapAt(const host::NodePtr& node, host::Vec2 local) {
        ASSERT_TRUE(node);
        const host::Vec2 at = node->convertToWorldSpace(local);
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
    }

    // The pictures a test wants to find on the device are entered here before the list that names
    // them is sent.
    screentest::DeviceFiles device;
};

// The two kinds of screen ask at different moments. The trigram screen names index 1 in its
// opening request, while the cell screens first wait for the list and then ask for index 1.
// Requests are forgotten between the steps so that each expectation covers one step.
TEST_F(IndexLevelScreens, OpeningAsksForTheListAndOnlyTheCellScreensAskForTheChosenDetail) {
    for (const auto& c : memberCases()) {
        SCOPED_TRACE(c.key);
        forgetRequests();
        openKey(c.key);
        EXPECT_EQ(sent(c.key), std::vector<json>{c.opening});
        forgetRequests();
        openData(c.key, records(c.key, {1, 2}));
        if (c.key == kTrigrams) {
            EXPECT_TRUE(sent(c.key).empty()) << "the trigrams wait for the server's detail";
        } else {
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ(sent(c.key), (std::vector<json>{{{"actionid", "indexData"}, {"index", 1}}}));
        }
        forgetRequests();
        close(c.key);
        // One frame runs after the close, so a request sent late in closing would be caught too.
        frames(1);
        EXPECT_TRUE(sent(c.key).empty()) << "closing sends nothing";
    }
}

TEST_F(IndexLevelScreens, TheUpgradeButtonSendsTheChosenIndexAtEveryTapAndItsReplyChangesNothing) {
    for (const auto& c : memberCases()) {
        SCOPED_TRACE(c.key);
        openKey(c.key);
        openData(c.key, records(c.key, {1, 2, 3}));
        // Gives index 1 an attribute line and one cost entry. Both are still on the screen after
        // the tap on index 2, since no detail for 2 arrives, and they are what the UpLv reply must
        // leave alone.
        indexData(c.key,
                  {{"index", 1}, {"level", 1}, {"curBuffinfo", indexAttrs({{"HpMax", 100}})}, {"items", {{10001, 2}}}});
        forgetRequests();
        // at(1) is the second cell, the server's index 2. The tap sends a detail request of its
        // own, which is forgotten next so that the upgrade requests stand alone.
        tapThrough(c.key == kTrigrams ? found(c.key, "gua_2") : cells(c.key).at(1));
        forgetRequests();
        tapThrough(widget(c.key, c.upButton));
        tapThrough(widget(c.key, c.upButton));
        // Two taps with no reply between them must give two equal requests. A button that locked
        // itself until the answer came would send one.
        EXPECT_EQ(sent(c.key), std::vector<json>(2, json{{"actionid", "UpLv"}, {"index", 2}}))
            << "no control waits for a reply";
        const std::string before = label(c.key, "dqatt1");
        reply(c.key, {{"cmd", "UpLv"}});
        EXPECT_EQ(label(c.key, "dqatt1"), before);
        EXPECT_EQ(costSlots(c), 1u);
        close(c.key);
        frames(1);
    }
}

// Covers the cell view as a whole: its place and size, the column of cells, the two pictures of a
// cell, the chosen mark, taps on a cell and on its icon, and a second list sent to the same
// screen.
TEST_F(IndexLevelScreens, BeadCellsStandInOneColumnOfFiveAndATapChoosesAndAsks) {
    for (int i = 1; i <= 6; ++i)
        device.file("needload/DreamDzi/Dzi/p" + std::to_string(i) + ".png");
    // The name picture lies one folder above the icons. It is entered for p1 alone, so the first
    // cell is the one whose imgName is checked.
    device.file("needload/DreamDzi/p1.png");
    openKey(kBeads);
    openData(kBeads, records(kBeads, {1, 1, 1, 1, 1, 1}));
    auto view = std::dynamic_pointer_cast<host::ScrollView>(found(kBeads, IndexLevelScreen::kIconView));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getParent(), found(kBeads, "PanelDreamDzi_bg1").get());
    EXPECT_EQ(view->getContentSize(), (host::Size{260, 684}));
    EXPECT_EQ(view->getInnerContainerSize(), (host::Size{260, 684})) << "the content is not grown";
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_EQ(view->getDirection(), host::ScrollView::Direction::Vertical);
    EXPECT_EQ(view->getPosition(), (host::Vec2{80, 76}));

    auto all = cells(kBeads);
    ASSERT_EQ(all.size(), 6u);
    for (size_t i = 1; i <= all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(all[i - 1]->isVisible());
        // The cells go down in steps of 130 from 570: 570, 440, 310, 180 and 50 for the first
        // five. The sixth comes to -80, below the view's lower edge at 0, which is why a tap on it
        // further down finds nothing.
        EXPECT_FLOAT_EQ(all[i - 1]->getPositionY(), 700 - 130 * static_cast<float>(i));
        EXPECT_FLOAT_EQ(all[i - 1]->getPositionX(), all[0]->getPositionX()) << "one column";
        EXPECT_EQ(pictureOf(all[i - 1]->getChildByName("icon")),
                  "needload/DreamDzi/Dzi/p" + std::to_string(i) + ".png");
        EXPECT_EQ(shown(all[i - 1]->getChildByName("xzicon")), i == 1);
    }
    EXPECT_EQ(pictureOf(cellPart(kBeads, 1, "imgName")), "needload/DreamDzi/p1.png");
    EXPECT_FALSE(shown(found(kBeads, "sz1"))) << "the template stays hidden";

    forgetRequests();
    tapThrough(all[2]);
    EXPECT_EQ(sent(kBeads), (std::vector<json>{{{"actionid", "indexData"}, {"index", 3}}}));
    EXPECT_TRUE(shown(cellPart(kBeads, 3, "xzicon")));
    EXPECT_FALSE(shown(cellPart(kBeads, 1, "xzicon")));
    forgetRequests();
    // The touch falls on a child of the cell this time and must have the same effect as one on the
    // cell itself.
    tapThrough(cellPart(kBeads, 4, "icon"));
    EXPECT_EQ(sent(kBeads), (std::vector<json>{{{"actionid", "indexData"}, {"index", 4}}})) << "the icon takes taps";
    forgetRequests();
    tapThrough(all[5]);
    EXPECT_TRUE(sent(kBeads).empty()) << "the sixth cell lies below the view";

    // A new list rebuilds the cells in the same view.
    openData(kBeads, records(kBeads, {2, 2}));
    // Two cells and not eight: the cells of the earlier list are gone.
    EXPECT_EQ(cells(kBeads).size(), 2u);
    EXPECT_FALSE(shown(cellPart(kBeads, 1, "xzicon"))) << "index 4 is still chosen and has no cell now";
    EXPECT_FALSE(shown(cellPart(kBeads, 2, "xzicon")));
}

// The same view as the beads' but filled in pairs, odd positions on the left and even ones on the
// right.
TEST_F(IndexLevelScreens, HolyCostumePiecesStandInTwoColumnsOfFiveRows) {
    for (int i = 1; i <= 10; ++i)
        device.file("needload/PeerlessHolyCostume/holyCostume/p" + std::to_string(i) + ".png");
    device.file("needload/PeerlessHolyCostume/p3.png");
    openKey(kCostume);
    openData(kCostume, records(kCostume, std::vector<json>(10, 1)));
    auto all = cells(kCostume);
    ASSERT_EQ(all.size(), 10u);
    const float left = all[0]->getPositionX(), right = all[1]->getPositionX();
    // The exact x values are left open. What is checked is that the columns differ, in this order,
    // and that both lie within the view's width of 260.
    EXPECT_LT(left, right);
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 260);
    // Row r stands at 700 - 131 * r, and position p is in row (p + 1) / 2 in whole numbers.
    // Position 3 is in row 2, at 438; positions 9 and 10 are both in row 5, at 45.
    const struct {
        size_t position;
        bool leftColumn;
        float y;
    } places[] = {{1, true, 569}, {2, false, 569}, {3, true, 438}, {4, false, 438}, {9, true, 45}, {10, false, 45}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.position);
        EXPECT_FLOAT_EQ(all[p.position - 1]->getPositionX(), p.leftColumn ? left : right);
        EXPECT_FLOAT_EQ(all[p.position - 1]->getPositionY(), p.y);
    }
    EXPECT_EQ(pictureOf(cellPart(kCostume, 3, "icon")), "needload/PeerlessHolyCostume/holyCostume/p3.png");
    EXPECT_EQ(pictureOf(cellPart(kCostume, 3, "imgName")), "needload/PeerlessHolyCostume/p3.png");
    forgetRequests();
    // The tenth piece stands at 45, still inside the view, so unlike the sixth bead it takes the
    // tap.
    tapThrough(all[9]);
    EXPECT_EQ(sent(kCostume), (std::vector<json>{{{"actionid", "indexData"}, {"index", 10}}}))
        << "ten pieces fill the view";
    indexData(kCostume, {{"index", 10}, {"level", 4}});
    EXPECT_EQ(label(kCostume, "cur_lv"), "LV:4");
    EXPECT_EQ(pictureOf(found(kCostume, "cur_icon")), "needload/PeerlessHolyCostume/holyCostume/p10.png");
}

// Two indexes are in play: the one the reply names decides which record takes the level, and the
// chosen one decides whose level and picture are drawn. The attribute lines and the cost come from
// the reply itself, whatever index it names.
TEST_F(IndexLevelScreens, TheDetailShowsTheChosenIndexWhateverPositionTheReplyNames) {
    for (const char* icon : {"p1", "p2", "p3"})
        device.file(std::string("needload/DreamDzi/Dzi/") + icon + ".png");
    openKey(kBeads);
    openData(kBeads, records(kBeads, {1, 2, 5}));
    indexData(kBeads, {{"index", 1}, {"level", 0}});
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:0");
    EXPECT_EQ(pictureOf(found(kBeads, "cur_icon")), "needload/DreamDzi/Dzi/p1.png");

    tapThrough(cells(kBeads).at(2));
    const MemberCase& beads = memberCases()[0];
    // Index 3 is chosen and the reply names 2. Level 9 goes into record 2, while the detail shows
    // record 3's own level 5 and picture p3, together with the attributes and the two cost entries
    // of this reply.
    indexData(kBeads, {{"index", 2},
                       {"level", 9},
                       {"curBuffinfo", indexAttrs({{"HpMax", 100}})},
                       {"nextBuffinfo", indexAttrs({{"HpMax", 200}})},
                       {"items", {{10001, 5}, {10002, 150000}}}});
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:5");
    EXPECT_EQ(pictureOf(found(kBeads, "cur_icon")), "needload/DreamDzi/Dzi/p3.png");
    EXPECT_EQ(label(kBeads, "dqatt1"), "生命值:100");
    EXPECT_EQ(label(kBeads, "xjatt1"), "生命值:200");
    EXPECT_EQ(costSlots(beads), 2u);
    auto costRow = found(kBeads, IndexLevelScreen::kCostRow);
    ASSERT_TRUE(costRow);
    EXPECT_EQ(costRow->getPosition(), (host::Vec2{695, 180}));

    // Record 2 took the level; a reply naming no record stores none and still draws the chosen one.
    tapThrough(cells(kBeads).at(1));
    indexData(kBeads, {{"index", 99}, {"level", 1}, {"curBuffinfo", indexAttrs({{"HpMax", 7}})}});
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:9");
    EXPECT_EQ(label(kBeads, "dqatt1"), "生命值:7");
    EXPECT_EQ(label(kBeads, "xjatt1"), "") << "a missing list empties its rows";
    EXPECT_EQ(costSlots(beads), 0u) << "a missing cost list gives an empty row";
    // None of these names a record: 2.5 must not be cut down to 2, and a list holding 2 is no 2.
    // Index 2 is chosen at level 9, so a position wrongly read as 2 would show at once as LV:50.
    for (const json& index : {json(2.5), json("two"), json(nullptr), json(-1), json(json::array({2}))}) {
        SCOPED_TRACE(index.dump());
        indexData(kBeads, {{"index", index}, {"level", 50}});
        EXPECT_EQ(label(kBeads, "cur_lv"), "LV:9");
    }
    indexData(kBeads, {{"index", "2"}, {"level", "11"}});
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:11") << "a position in numeric text counts, as a level does";

    // The trigrams draw the named record's icon and the chosen detail.
    openKey(kTrigrams);
    openData(kTrigrams, records(kTrigrams, {1, 2, 5}));
    tapThrough(found(kTrigrams, "gua_3"));
    // Trigram 3 is chosen and the reply names 2, so 9 appears on trigram 2 while trigram 3 keeps
    // its 5. The attribute line is taken from the reply all the same.
    indexData(kTrigrams, {{"index", 2}, {"level", 9}, {"curBuffinfo", indexAttrs({{"HpMax", 100}})}});
    EXPECT_EQ(trigramLevel(2), "9阶");
    EXPECT_EQ(trigramLevel(3), "5阶");
    EXPECT_EQ(label(kTrigrams, "dqatt1"), "生命值:100");

    // The chosen icon shows the record at its position even when that record names another
    // trigram; the list drawing puts the record on the trigram it names as well.
    json shifted = records(kTrigrams, {1, 2, 0});
    shifted[2]["type"] = 6;
    openData(kTrigrams, shifted);
    // After the new list no record names trigram 3, so its icon still has the 5 from the earlier
    // list. This is checked first so that the 7 below is known to come from the detail.
    ASSERT_EQ(trigramLevel(3), "5阶");
    // Record 3 takes level 7. It is drawn on trigram 3, because position 3 is chosen, and on
    // trigram 6, because that is the type the record names.
    indexData(kTrigrams, {{"index", 3}, {"level", 7}});
    EXPECT_EQ(trigramLevel(3), "7阶");
    EXPECT_FALSE(trigramCover(3));
    EXPECT_EQ(trigramLevel(6), "7阶");
}

// A list may become shorter than the chosen index. The choice stays where it was, and a detail
// that arrives then finds no record to draw, so what the last full detail drew has to remain.
TEST_F(IndexLevelScreens, WithoutARecordAtTheChosenIndexTheDetailKeepsWhatItShowed) {
    for (const auto& c : memberCases()) {
        SCOPED_TRACE(c.key);
        const bool trigrams = c.key == kTrigrams;
        openKey(c.key);
        openData(c.key, records(c.key, {1, 2, 3, 4}));
        tapThrough(trigrams ? found(c.key, "gua_4") : cells(c.key).at(3));
        // The state that must survive. Its values, 40, 50, level 6 and one cost entry, all differ
        // from those of the later reply, so a redraw from that reply would show in any of them.
        indexData(c.key, {{"index", 4},
                          {"level", 6},
                          {"curBuffinfo", indexAttrs({{"HpMax", 40}})},
                          {"nextBuffinfo", indexAttrs({{"HpMax", 50}})},
                          {"items", {{10001, 2}}},
                          {"red_data", {false, false, false, true}}});
        ASSERT_EQ(label(c.key, "dqatt1"), "生命值:40");
        ASSERT_TRUE(shown(found(c.key, "img_red_dotpanel")));

        // Two records now, and index 4 stays chosen.
        openData(c.key, records(c.key, {1, 1}), {false, false, false, true});
        // Two cost entries here against one before: a count of 2 below would mean that the row had
        // been drawn again. The empty flag list turns every flag off, which separates the screens
        // that still update the button's dot from those that do not.
        indexData(c.key, {{"index", 1},
                          {"level", 3},
                          {"curBuffinfo", indexAttrs({{"HpMax", 99}})},
                          {"nextBuffinfo", indexAttrs({{"HpMax", 98}})},
                          {"items", {{10001, 1}, {10002, 1}}},
                          {"red_data", json::array()}});
        EXPECT_EQ(label(c.key, "dqatt1"), "生命值:40");
        EXPECT_EQ(costSlots(c), 1u) << "the cost row stands";
        if (trigrams) {
            EXPECT_EQ(trigramLevel(4), "6阶");
            EXPECT_EQ(trigramLevel(1), "3阶") << "the list is drawn again all the same";
        } else {
            EXPECT_EQ(label(c.key, "cur_lv"), "LV:6");
            EXPECT_EQ(label(c.key, "xjatt1"), "生命值:50");
        }
        // The holy costume screen sets the button's dot from the flags even without a record at
        // the chosen index. The other two set it together with the detail and so keep the old one.
        if (c.key == kCostume) {
            EXPECT_FALSE(shown(found(c.key, "img_red_dotpanel"))) << "the button's dot follows the flag";
            // A number in place of true also counts as a set flag. The attribute line still
            // stands, so the dot moves on its own.
            indexData(c.key, {{"index", 1}, {"level", 3}, {"red_data", {false, false, false, 1}}});
            EXPECT_TRUE(shown(found(c.key, "img_red_dotpanel")));
            EXPECT_EQ(label(c.key, "dqatt1"), "生命值:40");
        } else {
            EXPECT_TRUE(shown(found(c.key, "img_red_dotpanel"))) << "drawn with the detail only";
        }
        close(c.key);
        frames(1);
    }
}

TEST_F(IndexLevelScreens, SixAttributeLinesShowTheFirstFourAndFewerEmptyTheRest) {
    // Ten keys make six lines, since a key and its Max partner share one: DC 1 and DCMax 2 become
    // "攻击:1-2". The HpMax and MpMax lines come fifth and sixth and find no row among the four.
    const json six = indexAttrs({{"DC", 1},
                                 {"DCMax", 2},
                                 {"MC", 3},
                                 {"MCMax", 4},
                                 {"SC", 5},
                                 {"SCMax", 6},
                                 {"AC", 7},
                                 {"ACMax", 8},
                                 {"HpMax", 9},
                                 {"MpMax", 10}});
    for (const auto& c : memberCases()) {
        SCOPED_TRACE(c.key);
        openKey(c.key);
        openData(c.key, records(c.key, {1}));
        indexData(c.key, {{"index", 1}, {"level", 1}, {"curBuffinfo", six}, {"nextBuffinfo", six}});
        const std::vector<std::string> four{"攻击:1-2", "法术:3-4", "道术:5-6", "防御:7-8"};
        std::vector<std::string> rows;
        for (int k = 1; k <= 4; ++k)
            rows.push_back(label(c.key, "dqatt" + std::to_string(k)));
        EXPECT_EQ(rows, four);
        if (c.key != kTrigrams) {
            EXPECT_EQ(label(c.key, "xjatt4"), "防御:7-8");
        } else {
            EXPECT_FALSE(found(c.key, "xjatt1")) << "the trigrams show no next level";
        }

        // One line after four: the rows that are left over must lose their old text. An emptied
        // row stays visible, so later text shows without the row being turned on again.
        indexData(c.key, {{"index", 1}, {"level", 1}, {"curBuffinfo", indexAttrs({{"HpMax", 9}})}});
        EXPECT_EQ(label(c.key, "dqatt1"), "生命值:9");
        for (int k = 2; k <= 4; ++k) {
            EXPECT_EQ(label(c.key, "dqatt" + std::to_string(k)), "");
            EXPECT_TRUE(shown(found(c.key, "dqatt" + std::to_string(k)))) << "emptied, not hidden";
        }
        close(c.key);
        frames(1);
    }
}

// The lowest level of all records picks the tier. Reaching a higher tier does not light the ones
// below it: at lowest level 3 tiers 1, 2 and 4 are grey.
TEST_F(IndexLevelScreens, OnlyTheTierEqualToTheLowestLevelIsInColour) {
    json tiers = json::array();
    // Tier i gives attack from i to 2 * i, so each line tells which tier it belongs to: tier 3
    // reads 3-6.
    for (int i = 1; i <= 4; ++i)
        tiers.push_back(indexAttrs({{"DC", i}, {"DCMax", 2 * i}}));
    const struct {
        std::string key, prefix, suffix, frame, title;
        float w, h;
    } screens[] = {
        {kBeads, "", "阶激活属性", "PanelDreamDzi_bg5", "PanelDreamDzi_zt5", 450, 335},
        {kTrigrams, "全八卦+", "激活属性", "FiveElementsEightTrigrams_bg2", "FiveElementsEightTrigrams_zt5", 350, 335},
        {kCostume, "", "阶激活属性", "PeerlessHolyCostume_bg4", "PeerlessHolyCostume_zt5", 450, 333},
    };
    // The four cases in turn: lowest level 3 lights tier 3; a single record at 0 lights none,
    // though the others are at 4; lowest level 6 is past the four tiers and lights none; all at 4
    // light the last tier.
    const struct {
        std::vector<json> levels;
        std::optional<int> lit;
    } cases[] = {{{3, 3, 5}, 3}, {{0, 4, 4}, std::nullopt}, {{6, 7, 9}, std::nullopt}, {{4, 4, 4}, 4}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.key);
        // The result is used without a check for the end, so each key in screens must also stand
        // in memberCases().
        const MemberCase& c = *std::find_if(memberCases().begin(), memberCases().end(),
                                            [&](const MemberCase& m) { return m.key == s.key; });
        openKey(s.key);
        for (const auto& k : cases) {
            SCOPED_TRACE(json(k.levels).dump());
            openData(s.key, records(s.key, k.levels), nullptr, tiers);
            tapThrough(widget(s.key, c.suitButton));
            std::vector<std::string> want;
            for (int i = 1; i <= 4; ++i) {
                want.push_back(s.prefix + std::to_string(i) + s.suffix + " #FCD2A4");
                const std::string range = std::to_string(i) + "-" + std::to_string(2 * i);
                // An optional without a value equals no number, so the cases with nullopt expect
                // every tier in grey. The title line above has the same colour whether its tier is
                // lit or not.
                want.push_back(k.lit == i ? "攻击:  #FCD2A4|" + range + " #00FF00"
                                          : "攻击:  #7A7A7A|" + range + " #7A7A7A");
            }
            EXPECT_EQ(suitLines(s.key), want);
            // The overlay covers the suit button: a tap outside its list hides it again.
            tapAt(found(s.key, IndexLevelScreen::kSuitPanel), {4, 4});
        }
        tapThrough(widget(s.key, c.suitButton));
        auto panel = std::dynamic_pointer_cast<host::Widget>(found(s.key, IndexLevelScreen::kSuitPanel));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->getParent(), found(s.key, c.background).get());
        EXPECT_EQ(panel->getLocalZOrder(), 10);
        auto root = widget(s.key, "Canvas");
        // The overlay hangs below the background, not below the root, so its own position says
        // little. Both origins are compared in world coordinates instead.
        EXPECT_EQ(panel->convertToWorldSpace({0, 0}), root->convertToWorldSpace({0, 0})) << "over the whole screen";
        EXPECT_EQ(panel->getContentSize(), root->getContentSize());
        auto frame = found(s.key, "tzsxBg");
        EXPECT_EQ(pictureOf(frame), s.frame);
        EXPECT_EQ(pictureOf(found(s.key, "tzsxTitle")), s.title);
        auto list = std::dynamic_pointer_cast<host::ListView>(found(s.key, IndexLevelScreen::kSuitList));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->getParent(), frame.get());
        EXPECT_EQ(list->getContentSize(), (host::Size{s.w, s.h}));
        EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
        EXPECT_EQ(list->getItems().front()->getContentSize(), (host::Size{300, 10})) << "an empty row first";
        EXPECT_EQ(list->getItems().at(1)->getContentSize(), (host::Size{300, 35}));
        // The overlay has been opened several times by now, so lists left over from earlier
        // openings would be counted here.
        size_t lists = 0;
        for (const auto& child : frame->getChildren())
            lists += child->getName() == IndexLevelScreen::kSuitList;
        EXPECT_EQ(lists, 1u) << "each opening of the overlay makes a new list in place of the old";

        // A tap on the overlay outside its list hides it; the suit button shows it again.
        tapAt(panel, {4, 4});
        EXPECT_FALSE(panel->isVisible());
        tapThrough(widget(s.key, c.suitButton));
        EXPECT_TRUE(panel->isVisible());
        close(s.key);
        frames(1);
    }
}

// On the bead screen the list and each detail reply redraw all cell dots. The button's dot follows
// the flag of the chosen index, which is 1 throughout.
TEST_F(IndexLevelScreens, BeadDotsFollowEveryReplyAndAMissingListHidesThem) {
    openKey(kBeads);
    openData(kBeads, records(kBeads, {1, 1, 1}), {true, false, 0});
    EXPECT_EQ(cellDots(kBeads), (std::vector<bool>{true, false, true})) << "0 counts as set";
    EXPECT_TRUE(shown(found(kBeads, "img_red_dotpanel")));
    // Two flags for three cells: the third cell has no flag and loses its dot. Index 1 is now
    // false, so the button's dot goes out with the first cell's.
    indexData(kBeads, {{"index", 1}, {"level", 1}, {"red_data", {false, true}}});
    EXPECT_EQ(cellDots(kBeads), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(shown(found(kBeads, "img_red_dotpanel")));
    // A null entry counts as off, unlike the 0 in the list above. It keeps its place, so the third
    // flag still belongs to the third cell.
    indexData(kBeads, {{"index", 1}, {"level", 1}, {"red_data", {true, nullptr, true}}});
    EXPECT_EQ(cellDots(kBeads), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(shown(found(kBeads, "img_red_dotpanel")));
    indexData(kBeads, {{"index", 1}, {"level", 1}});
    EXPECT_EQ(cellDots(kBeads), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(shown(found(kBeads, "img_red_dotpanel")));
}

// The cell dots are lit from the list alone. A later detail can put out the dot of the chosen
// piece and nothing else, so cells and flags may differ for a while; the button's dot follows the
// chosen piece's flag at each detail.
TEST_F(IndexLevelScreens, HolyCostumeCellDotsOnlyGoOutWhenTheirPieceIsChosen) {
    openKey(kCostume);
    // The layout starts with this dot hidden. That makes the same result after the list below mean
    // that the list did not touch it, although piece 1's flag is set there.
    ASSERT_FALSE(shown(found(kCostume, "img_red_dotpanel")));
    openData(kCostume, records(kCostume, {1, 1, 1}), {true, true, false});
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(shown(found(kCostume, "img_red_dotpanel"))) << "left as the layout has it until a detail";

    // An upgrade of piece 1 clears piece 2's flag: its cell keeps the dot.
    indexData(kCostume, {{"index", 1}, {"level", 2}, {"red_data", {true, false, false}}});
    EXPECT_TRUE(shown(found(kCostume, "img_red_dotpanel")));
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{true, true, false}));
    // Chosen, piece 2 loses it.
    tapThrough(cells(kCostume).at(1));
    indexData(kCostume, {{"index", 2}, {"level", 1}, {"red_data", {true, false, false}}});
    EXPECT_FALSE(shown(found(kCostume, "img_red_dotpanel")));
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{true, false, false}));
    // A flag that turns on later lights the button's dot only.
    tapThrough(cells(kCostume).at(2));
    indexData(kCostume, {{"index", 3}, {"level", 1}, {"red_data", {true, false, true}}});
    EXPECT_TRUE(shown(found(kCostume, "img_red_dotpanel")));
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{true, false, false}));
    // No list: every flag off.
    tapThrough(cells(kCostume).at(0));
    indexData(kCostume, {{"index", 1}, {"level", 2}});
    EXPECT_FALSE(shown(found(kCostume, "img_red_dotpanel")));
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{false, false, false}));

    // A new opening draws the cell dots from its list again, with piece 1 chosen.
    close(kCostume);
    frames(1);
    openKey(kCostume);
    forgetRequests();
    openData(kCostume, records(kCostume, {1, 1, 1}), {false, true, true});
    EXPECT_EQ(cellDots(kCostume), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(sent(kCostume), (std::vector<json>{{{"actionid", "indexData"}, {"index", 1}}}));
    EXPECT_TRUE(shown(cellPart(kCostume, 1, "xzicon")));
    EXPECT_FALSE(shown(cellPart(kCostume, 3, "xzicon")));
}

// Each record is drawn on the trigram its type names, from 1 to 8. The test goes on to the detail
// reply, the suit tiers and a tap, so the later steps build on the levels left by the earlier
// ones.
TEST_F(IndexLevelScreens, TrigramsShowTheirLevelsCoversAndDotsAndSkipRecordsOfNoTrigram) {
    openKey(kTrigrams);
    EXPECT_TRUE(shown(trigramPart("gua_1", "xz"))) << "trigram 1 is chosen when the screen is built";
    for (int i = 2; i <= 8; ++i)
        EXPECT_FALSE(shown(trigramPart("gua_" + std::to_string(i), "xz"))) << i;

    // Trigram 1 gets level 0 and trigram 3 level -1, and both must stay covered. The four records
    // added after the eight name 9, 0, a word and a fraction; all have level 0, so drawing one on
    // a trigram would change its text or its cover.
    json datas = records(kTrigrams, {0, 3, -1, 1, 1, 1, 1, 2});
    datas.push_back({{"type", 9}, {"level", 0}});
    datas.push_back({{"type", 0}, {"level", 0}});
    datas.push_back({{"type", "x"}, {"level", 0}});
    datas.push_back({{"type", 2.5}, {"level", 0}});
    json tiers = json::array({indexAttrs({{"HpMax", 1}})});
    // Ten flags for eight trigrams: the two set ones at the end have no dot to light. The 0 in
    // third place counts as set, as on the bead screen.
    openData(kTrigrams, datas, {true, false, 0, false, false, false, false, false, true, true}, tiers);
    EXPECT_EQ(trigramLevel(1), "0阶");
    EXPECT_TRUE(trigramCover(1)) << "level 0 keeps the cover";
    EXPECT_EQ(trigramLevel(2), "3阶");
    EXPECT_FALSE(trigramCover(2));
    EXPECT_EQ(trigramLevel(3), "-1阶");
    EXPECT_TRUE(trigramCover(3));
    std::vector<bool> dots;
    for (int i = 1; i <= 8; ++i)
        dots.push_back(shown(found(kTrigrams, "img_red_dot" + std::to_string(i))));
    EXPECT_EQ(dots, (std::vector<bool>{true, false, true, false, false, false, false, false}));
    EXPECT_FALSE(found(kTrigrams, "img_red_dot9"));

    // The reply has a single flag, false. The trigrams from 2 on have none, so the dot trigram 3
    // got from the list goes out as well.
    indexData(kTrigrams, {{"index", 1},
                          {"level", 1},
                          {"curBuffinfo", indexAttrs({{"HpMax", 5}})},
                          {"items", {{10001, 2}}},
                          {"red_data", {false}}});
    EXPECT_EQ(trigramLevel(1), "1阶");
    EXPECT_FALSE(trigramCover(1));
    EXPECT_FALSE(shown(found(kTrigrams, "img_red_dot1")));
    EXPECT_FALSE(shown(found(kTrigrams, "img_red_dotpanel")));
    EXPECT_FALSE(shown(found(kTrigrams, "img_red_dot3"))) << "the whole list is drawn again from the reply's flags";
    auto costRow = found(kTrigrams, IndexLevelScreen::kCostRow);
    ASSERT_TRUE(costRow);
    EXPECT_EQ(costRow->getParent(), found(kTrigrams, "FiveElementsEightTrigrams_bg").get());
    EXPECT_EQ(costRow->getPosition(), (host::Vec2{870, 190}));

    // A record of no trigram is drawn nowhere but still counts for the lowest level: at 0 it keeps
    // every tier grey, at 1 the first tier lights.
    for (int stray : {0, 1}) {
        SCOPED_TRACE(stray);
        json d = records(kTrigrams, {1, 1, 1, 1, 1, 1, 1, 1});
        d.push_back({{"type", 12}, {"level", stray}});
        openData(kTrigrams, d, nullptr, tiers);
        tapThrough(widget(kTrigrams, "tzsx_btn"));
        EXPECT_EQ(suitLines(kTrigrams),
                  (std::vector<std::string>{"全八卦+1激活属性 #FCD2A4",
                                            stray == 1 ? "生命值:  #FCD2A4|1 #00FF00" : "生命值:  #7A7A7A|1 #7A7A7A"}));
        tapAt(found(kTrigrams, IndexLevelScreen::kSuitPanel), {4, 4});
    }

    // A tap moves the mark at once and asks for the trigram; the detail follows its flag.
    forgetRequests();
    tapThrough(found(kTrigrams, "gua_5"));
    EXPECT_EQ(sent(kTrigrams), (std::vector<json>{{{"actionid", "indexData"}, {"index", 5}}}));
    EXPECT_TRUE(shown(trigramPart("gua_5", "xz")));
    EXPECT_FALSE(shown(trigramPart("gua_1", "xz")));
    // Trigram 5 was at level 1 in the last list. Falling to 0 must bring the cover back, and its
    // flag lights both the button's dot and the dot on the trigram.
    indexData(kTrigrams, {{"index", 5}, {"level", 0}, {"red_data", {false, false, false, false, true}}});
    EXPECT_EQ(trigramLevel(5), "0阶");
    EXPECT_TRUE(trigramCover(5));
    EXPECT_TRUE(shown(found(kTrigrams, "img_red_dotpanel")));
    EXPECT_TRUE(shown(found(kTrigrams, "img_red_dot5")));
}

// Bad names and bad records cost a picture or a line but leave the cell, the record and the screen
// standing, and the length of the list is bounded.
TEST_F(IndexLevelScreens, RefusedPictureNamesLoadNothingAndCellsStopAtTheCloneCap) {
    device.file("needload/DreamDzi/Dzi/p2.png");
    openKey(kBeads);
    logs.clear();
    openData(kBeads, json::array({{{"icon", "../secret"}, {"level", 1}}, {{"icon", "p2"}, {"level", 1}}}));
    indexData(kBeads, {{"index", 1}, {"level", 1}});
    // The refused name is met in the cell and again in the detail picture, yet it is logged once.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("refused index picture name") != l.npos; }),
              1);
    EXPECT_EQ(pictureOf(cellPart(kBeads, 1, "icon")), "PanelMapTransfer_cellbox");
    EXPECT_EQ(pictureOf(found(kBeads, "cur_icon")), "PanelMapTransfer_cellbox");
    EXPECT_EQ(pictureOf(cellPart(kBeads, 2, "icon")), "needload/DreamDzi/Dzi/p2.png");
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:1") << "the record itself stands";

    // Records past the bound are dropped from the list itself: the 201st, at level 0, keeps no tier
    // grey.
    logs.clear();
    json many = json::array();
    // 200 records at level 1, then one at level 0. If the last were still in the list, the lowest
    // level would be 0 and the suit line below would be grey.
    for (int i = 0; i < 201; ++i)
        many.push_back({{"icon", "p2"}, {"level", i < 200 ? 1 : 0}});
    openData(kBeads, many, nullptr, json::array({indexAttrs({{"HpMax", 1}})}));
    EXPECT_EQ(cells(kBeads).size(), ScriptPanel::kCloneCap);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("PanelDreamDzi datas") != l.npos; }),
              1);
    tapThrough(widget(kBeads, "btn_suit"));
    EXPECT_EQ(suitLines(kBeads), (std::vector<std::string>{"1阶激活属性 #FCD2A4", "生命值:  #FCD2A4|1 #00FF00"}));
    tapAt(found(kBeads, IndexLevelScreen::kSuitPanel), {4, 4});

    // Records of the wrong kind give cells without pictures; a number as the picture name is read as
    // its text; lists of the wrong kind count as none.
    device.file("needload/DreamDzi/Dzi/5.png");
    // The number 7 and the word "x" still take up a cell each, so the record after them stays at
    // index 3, where the tap and the reply below look for it.
    openData(kBeads, json::array({7, "x", {{"icon", 5}, {"level", "high"}}}));
    EXPECT_EQ(cells(kBeads).size(), 3u);
    EXPECT_EQ(pictureOf(cellPart(kBeads, 1, "icon")), "PanelMapTransfer_cellbox");
    EXPECT_EQ(pictureOf(cellPart(kBeads, 2, "icon")), "PanelMapTransfer_cellbox");
    EXPECT_EQ(pictureOf(cellPart(kBeads, 3, "icon")), "needload/DreamDzi/Dzi/5.png");
    tapThrough(cells(kBeads).at(2));
    // The attribute text counts as no list. Of the three cost entries, the first has a word for a
    // number and the second is no pair, which leaves the last.
    indexData(kBeads, {{"index", 3}, {"level", 2}, {"curBuffinfo", "x"}, {"items", {{"a", 1}, 5, {10001, 3}}}});
    EXPECT_EQ(pictureOf(found(kBeads, "cur_icon")), "needload/DreamDzi/Dzi/5.png");
    EXPECT_EQ(label(kBeads, "cur_lv"), "LV:2") << "a level in no numeric form read as 0, then the reply's";
    EXPECT_EQ(costSlots(memberCases()[0]), 1u) << "entries that are no pair of numbers are skipped";
    // These braces make an object with the key "x", not a list, so there are no records to draw
    // and the cells of the list before must go.
    reply(kBeads, {{"cmd", "openData"}, {"datas", {{"x", 1}}}, {"red_data", 1}});
    EXPECT_TRUE(cells(kBeads).empty());
    EXPECT_TRUE(isOpen(kBeads));

    // The trigrams clone nothing: their log line names the records.
    openKey(kTrigrams);
    logs.clear();
    openData(kTrigrams, json(std::vector<json>(201, {{"type", 1}, {"level", 1}})));
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("FiveElementsEightTrigrams records") != l.npos; }),
              1);
}

// Pictures missing from the device come through downloads that the test answers when it likes.
class IndexLevelLateLoads : public IndexLevelScreens, public screentest::HeldDownloads {
protected:
    // Answers every fetch and delivers the answers (a fetch reports on a later update).
    void arrive() {
        // The order matters: the answers have to be there before the updates that report them, and
        // the frames come last so that the widgets have taken their pictures when the test looks.
        transport->answerAll();
        for (int i = 0; i < 2; ++i)
            core::Downloader::getInstance().update();
        settle(5);
    }
};

// A picture still on its way must land only where it is still wanted. The cell of piece 1 keeps
// waiting for p1, while the detail picture has moved on to a record whose name gives no picture.
TEST_F(IndexLevelLateLoads, ARefusedOrEmptyNameTakesTheChosenPictureAwayAndTheOldLoadDoesNotLand) {
    const struct {
        const char* key;
        std::string folder;
    } screens[] = {{kBeads, "needload/DreamDzi/Dzi/"}, {kCostume, "needload/PeerlessHolyCostume/holyCostume/"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.key);
        // The picture is known to the transport and not to the device, so showing it needs a
        // download. Nothing is answered before arrive() is called, which leaves time to choose
        // another piece.
        transport->files[s.folder + "p1.png"] = "png";
        openKey(s.key);
        openData(s.key, json::array({{{"icon", "p1"}, {"level", 1}},
                                     {{"icon", "../p1"}, {"level", 2}},
                                     {{"icon", ""}, {"level", 3}}}));
        indexData(s.key, {{"index", 1}, {"level", 1}});
        ASSERT_EQ(pictureOf(found(s.key, "cur_icon")), "PanelMapTransfer_cellbox") << "bead 1's picture is on its way";
        tapThrough(cells(s.key).at(1));
        // Index 2 has the refused name. Its detail is drawn while p1 is still under way, and only
        // then is the download answered.
        indexData(s.key, {{"index", 2}, {"level", 2}});
        arrive();
        EXPECT_EQ(pictureOf(cellPart(s.key, 1, "icon")), s.folder + "p1.png") << "the picture came";
        EXPECT_EQ(pictureOf(found(s.key, "cur_icon")), "PanelMapTransfer_cellbox") << "but not onto the chosen one";
        EXPECT_EQ(label(s.key, "cur_lv"), "LV:2");

        // Now on the device, bead 1's picture shows at once; a refused or an empty name takes it away.
        for (size_t other : {2u, 3u}) {
            // Each round first brings p1 back onto the detail picture, so the placeholder
            // afterwards proves that the refused or empty name took it away and is not left from
            // the round before.
            SCOPED_TRACE(other);
            tapThrough(cells(s.key).at(0));
            indexData(s.key, {{"index", 1}, {"level", 1}});
            EXPECT_EQ(pictureOf(found(s.key, "cur_icon")), s.folder + "p1.png");
            tapThrough(cells(s.key).at(other - 1));
            indexData(s.key, {{"index", other}, {"level", other}});
            EXPECT_EQ(pictureOf(found(s.key, "cur_icon")), "PanelMapTransfer_cellbox");
        }
        close(s.key);
        frames(1);
    }
}

// --- the layout files

struct IndexLevelLayouts : utiltest::UtilWidgetFixture {};

// What one widget name must look like in a layout file. An optional left empty is not checked;
// kind, visibility and count are checked for each row of a table. The defaults let a table row
// stop after its last value of interest.
struct NodeRow {
    std::string name;
    int type = 0;
    std::optional<std::string> res = {};
    std::optional<std::string> text = {};
    bool visible = true;
    std::optional<double> w = {}, h = {}, fs = {};
    std::optional<std::string> ud = {};
    // How many rows of the file may have this name, exactly. Names used once per trigram have 8
    // here.
    size_t count = 1;
};

// Reads the file twice: first as plain rows, compared value by value with the table, then as a
// built widget tree, to see that each name becomes a widget of its kind. The root is the one row
// whose parent is 0.
void checkIndexLayout(const std::string& path, const std::string& background, double w, double h,
                      const std::vector<NodeRow>& table) {
    SCOPED_TRACE(path);
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    const UILayoutNode& last = rows->back();
    EXPECT_EQ(last.parent, 0) << "the root stands last";
    EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [](const UILayoutNode& r) { return r.parent == 0; }), 1);
    EXPECT_EQ(last.n, "Canvas");
    EXPECT_EQ(last.type, 0);
    EXPECT_EQ(last.w, w);
    EXPECT_EQ(last.h, h);
    for (const NodeRow& want : table) {
        SCOPED_TRACE(want.name);
        size_t seen = 0;
        for (const UILayoutNode& r : *rows) {
            if (r.n != want.name)
                continue;
            ++seen;
            EXPECT_EQ(r.type, want.type);
            // A row without a visibility value counts as hidden, so a widget the table calls
            // visible must say so in the file.
            EXPECT_EQ(r.v.value_or(false), want.visible);
            if (want.res) {
                EXPECT_EQ(r.res, want.res);
            }
            // Kind 2 is a button, which has a second picture for the pressed state.
            if (want.type == 2 && want.res) {
                EXPECT_EQ(r.sel, want.res) << "the same picture pressed";
            }
            if (want.text) {
                EXPECT_EQ(r.text.value_or(""), *want.text);
            }
            if (want.w) {
                EXPECT_EQ(r.w, want.w);
            }
            if (want.h) {
                EXPECT_EQ(r.h, want.h);
            }
            if (want.fs) {
                EXPECT_EQ(r.fs, want.fs);
            }
            if (want.ud) {
                EXPECT_EQ(r.ud, want.ud);
            }
        }
        // Catches a missing widget as well as one too many. The checks inside the loop do not run
        // at all for a name the file lacks.
        EXPECT_EQ(seen, want.count);
    }
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Canvas");
    EXPECT_TRUE(root->getChildByName(background)) << "the background is a direct child of the root";
    EXPECT_TRUE(root->getChildByName("test")) << "the drag strip hangs below the root";
    for (const NodeRow& want : table) {
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node) << want.name;
        // 1, 2 and 3 must be an image, a button and a text. For any other kind, such as the 14 of
        // the drag strip, being a widget is enough.
        const bool kindOk = want.type == 1   ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                            : want.type == 2 ? bool(std::dynamic_pointer_cast<host::Button>(node))
                            : want.type == 3 ? bool(std::dynamic_pointer_cast<host::Text>(node))
                                             : bool(std::dynamic_pointer_cast<host::Widget>(node));
        EXPECT_TRUE(kindOk) << want.name << " is built as its kind";
    }
}

TEST_F(IndexLevelLayouts, TheDreamBeadFileHoldsItsTableAndTheTemplatesPartsAsDirectChildren) {
    const std::string zoom = "zoomscale(-0.12)";
    // The columns are name, kind, picture, text, visible, width, height, font size, user data and
    // count. {} leaves a value unchecked, while the "" of the attribute rows below demands an
    // empty text.
    std::vector<NodeRow> table{
        {"PanelDreamDzi_bg1", 1, "PanelDreamDzi_bg1", {}, true},
        {"PanelDreamDzi_zt4", 1, "PanelDreamDzi_zt4", {}, true, 151, 41},
        {"PanelDreamDzi_bg2", 1, "PanelDreamDzi_bg2", {}, true, 263, 278},
        {"cur_icon", 1, "PanelMapTransfer_cellbox", {}, true, 72, 72},
        {"cur_lv", 3, {}, "LV:0", true, {}, {}, 24},
        {"PanelDreamDzi_bg4", 1, "PanelDreamDzi_bg4", {}, true, 247, 336, {}, {}, 2},
        {"PanelDreamDzi_zt1", 1, "PanelDreamDzi_zt1", {}, true},
        {"PanelDreamDzi_zt2", 1, "PanelDreamDzi_zt2", {}, true},
        {"PanelDreamDzi_jt", 1, "PanelDreamDzi_jt", {}, true, 73, 61},
        {"Button", 2, "PanelRuleMethod_zt1", {}, true, 142, 54, {}, zoom},
        {"PanelDreamDzi_zt3", 1, "PanelDreamDzi_zt3", {}, true},
        {"img_red_dotpanel", 1, "img_red_dot", {}, true},
        {"btn_suit", 2, "PanelDreamDzi_btn1", {}, true, 123, 99, {}, zoom},
        {"sz1", 1, "PanelDreamDzi_bg3", {}, false, 126, 48},
        {"iconbg", 1, "PanelMapTransfer_cellbox", {}, true, 77, 78},
        {"icon", 1, "PanelMapTransfer_cellbox", {}, true, 77, 78},
        {"xzicon", 1, "PanelAwakening_gq", {}, true, 103, 103},
        {"imgName", 1, "PanelDreamDzi_zt4", {}, true, 151, 41},
        {"img_red_dot", 1, "img_red_dot", {}, true},
        {"panel_close", 2, "bag_close", {}, true, 45, 45},
        {"test", 14, {}, {}, true, 1040, 80},
    };
    for (int k = 1; k <= 4; ++k) {
        table.push_back({"dqatt" + std::to_string(k), 3, {}, "", true, 260.11, {}, 20});
        table.push_back({"xjatt" + std::to_string(k), 3, {}, "", true, 260.11, {}, 20});
    }
    checkIndexLayout("uilayout/PanelDreamDzi.uif", "PanelDreamDzi_bg1", 1211, 872, table);

    const auto rows = UILayoutLoader::readRows("uilayout/PanelDreamDzi.uif");
    ASSERT_TRUE(rows);
    // The colour is no column of the table, so the next-level rows are checked for it here. The
    // value is compared as the text the file holds.
    for (const auto& r : *rows) {
        if (r.n && r.n->starts_with("xjatt")) {
            EXPECT_EQ(r.color, "0|255|20") << *r.n;
        }
    }
    auto root = UILayoutLoader::load("uilayout/PanelDreamDzi.uif");
    ASSERT_TRUE(root);
    auto sz1 = root->findByName("sz1");
    ASSERT_TRUE(sz1);
    // The screen tests read a cell's parts as direct children. A part nested deeper in the
    // template would pass the table above and still not be found in a cell.
    for (const char* part : {"icon", "imgName", "xzicon", "img_red_dot", "iconbg"})
        EXPECT_TRUE(sz1->getChildByName(part)) << part << " is a direct child of the template";
}

TEST_F(IndexLevelLayouts, TheTrigramFileHoldsItsTableAndEachTrigramItsOwnParts) {
    const std::string zoom = "zoomscale(-0.12)";
    std::vector<NodeRow> table{
        {"FiveElementsEightTrigrams_bg", 1, "FiveElementsEightTrigrams_bg", {}, true},
        {"FiveElementsEightTrigrams_zt3", 1, "FiveElementsEightTrigrams_zt3", {}, true, 149, 39},
        {"tzsx_btn", 2, "FiveElementsEightTrigrams_btn1", {}, true, 123, 99, {}, zoom},
        {"FiveElementsEightTrigrams_zt4", 1, "FiveElementsEightTrigrams_zt4", {}, true, 103, 28},
        {"FiveElementsEightTrigrams_zt1", 1, "FiveElementsEightTrigrams_zt1", {}, true, 105, 28},
        {"Button_jh", 2, "PanelRuleMethod_zt1", {}, true, 142, 56, {}, zoom},
        {"FiveElementsEightTrigrams_zt2", 1, "FiveElementsEightTrigrams_zt2", {}, true},
        {"xz", 1, {}, {}, false, {}, {}, {}, {}, 8},
        {"gua_h", 1, {}, {}, true, {}, {}, {}, {}, 8},
        {"lvLabel", 3, {}, {}, true, {}, {}, {}, {}, 8},
        {"img_red_dotpanel", 1, "img_red_dot", {}, false},
        {"panel_close", 2, "bag_close", {}, true},
        {"test", 14, {}, {}, true},
    };
    for (int k = 1; k <= 4; ++k)
        table.push_back({"dqatt" + std::to_string(k), 3, {}, "", true, 274, {}, 22});
    // The trigram rows check kind, visibility and count but no picture. The dots are numbered from
    // 1 to 8 like the trigrams and start hidden, so a dot shows once a flag has turned it on.
    for (int k = 1; k <= 8; ++k) {
        table.push_back({"gua_" + std::to_string(k), 1, {}, {}, true});
        table.push_back({"img_red_dot" + std::to_string(k), 1, "img_red_dot", {}, false});
    }
    checkIndexLayout("uilayout/FiveElementsEightTrigrams.uif", "FiveElementsEightTrigrams_bg", 1185, 872, table);

    auto root = UILayoutLoader::load("uilayout/FiveElementsEightTrigrams.uif");
    ASSERT_TRUE(root);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        auto gua = root->findByName("gua_" + std::to_string(k));
        ASSERT_TRUE(gua);
        for (const char* part : {"xz", "gua_h", "lvLabel"}) {
            auto p = gua->findByName(part);
            ASSERT_TRUE(p) << part;
            const host::Node* up = p.get();
            // Climbs from the part to the nearest trigram above it. The cover's name gua_h begins
            // with gua_ too and must not end the climb: a label inside the cover of gua_3 passes
            // gua_h and arrives at gua_3. Stopping at another trigram, or at the top with null,
            // fails the check.
            while (up && up != gua.get() && !(up->getName().starts_with("gua_") && up->getName() != "gua_h"))
                up = up->getParent();
            EXPECT_EQ(up, gua.get()) << part << " is this trigram's own";
        }
    }
}

// This file is held to no table of sizes and pictures. The check is that the widgets exist under
// their names and are of the right kind, since a name with the wrong kind would give a null cast.
TEST_F(IndexLevelLayouts, TheHolyCostumeFileHoldsTheWidgetsTheScreenLooksUp) {
    auto root = UILayoutLoader::load("uilayout/PanelPeerlessHolyCostume.uif");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->getChildByName("PeerlessHolyCostume_bg"));
    for (const char* name : {"cur_icon", "img_red_dotpanel", "sz1"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(root->findByName(name))) << name;
    for (const char* name : {"Button", "btn_suit", "panel_close"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(root->findByName(name))) << name;
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(root->findByName("cur_lv")));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(root->findByName("dqatt" + std::to_string(k)))) << k;
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(root->findByName("xjatt" + std::to_string(k)))) << k;
    }
    auto sz1 = root->findByName("sz1");
    ASSERT_TRUE(sz1);
    // The template itself must not show; the cells are what the player sees.
    EXPECT_FALSE(sz1->isVisible());
    // Checks two things at once: the part is a direct child of the template, and it is an image.
    for (const char* part : {"icon", "imgName", "xzicon", "img_red_dot"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(sz1->getChildByName(part))) << part;
}

} // namespace index_level_screen_test
