// The first-drop and first-kill records through the real panel manager: the two bare-word
// requests of an opening, the client's fixed rows with their defaults, the records inside the
// pushed JSON text (the later of two for one id wins, an id standing in two rows fills both,
// malformed ones match nothing), the item names from the registry, the tab that each push selects
// or leaves alone, and the look of a drawn row.
#include "app/panels/events/Panelshoubao.h"

#include "app/ui/HudPart.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace panelshoubao_test {

using nlohmann::json;
using utiltest::tapThrough;

// Key and push type have the same text here, yet they stay two constants because one finds the
// screen and the other addresses its pushes.
constexpr const char* kShoubaoKey = "Panelshoubao";
constexpr const char* kShoubaoPath = "gui.ShouShaShouBaoForm.main";
constexpr const char* kShoubaoType = "Panelshoubao";

// A row as the screen draws it: name, cash reward, first player, first map.
using ShoubaoShown = std::vector<std::string>;

// One expected row of the first-drop list; the name, player and map are left out because they
// start with the same text in each row.
struct ShoubaoDropRow {
    const char* cash;
    int64_t item;
};
// A second copy of the screen's fixed rows, compared position by position, so any change to the
// screen's own table must be repeated here in the same order.
const std::vector<ShoubaoDropRow> kShoubaoDropTable{
    {"￥3", 5201601},  {"￥5", 5201702},   {"￥5", 5201801},   {"￥10", 5201903},  {"￥10", 5202001},
    {"￥18", 5202104}, {"￥18", 5202201},  {"￥28", 5202305},  {"￥38", 5202406},  {"￥58", 5202501},
    {"￥88", 5202607}, {"￥118", 5202701}, {"￥188", 5202808}, {"￥388", 5202901}, {"￥588", 5203001},
};

// Unlike a drop row, a kill row brings its own name, so no item registry is needed to show it.
struct ShoubaoKillRow {
    const char* name;
    const char* cash;
    int64_t id;
};
// Ids are not unique: 10101127 stands in rows 17 and 26, and 11101240 in rows 29 and 35, with
// different rewards. A lookup that stops at the first match would leave the later rows unfilled.
const std::vector<ShoubaoKillRow> kShoubaoKillTable{
    {"裂地魔·（强化BOSS）", "￥3", 12},
    {"荒野教主·（强化BOSS）", "￥3", 52},
    {"深渊殺戮.称号（强化BOSS）", "￥3", 59},
    {"战神吕布·时装（强化BOSS）", "￥3", 32},
    {"天罚湮灭·转生（强化BOSS）", "￥3", 20},
    {"虛空狮王·神翼（强化BOSS）", "￥3", 101012298},
    {"永不言败·后羿弓（强化BOSS）", "￥3", 10101113},
    {"乌薪王·护体盾（强化BOSS）", "￥3", 10101118},
    {"战无不胜·屠龙刀（强化BOSS）", "￥3", 10101124},
    {"暴怒屠夫·（超级BOSS）", "￥10", 64},
    {"深渊殺戮.称号（超级BOSS）", "￥10", 62},
    {"战神吕布·时装（超级BOSS）", "￥10", 35},
    {"天罚湮灭·转生（超级BOSS）", "￥10", 23},
    {"虛空狮王·神翼（超级BOSS）", "￥10", 101012301},
    {"永不言败·后羿弓（超级BOSS）", "￥10", 10101115},
    {"乌薪王·护体盾（超级BOSS）", "￥10", 10101121},
    {"战无不胜·屠龙刀（超级BOSS）", "￥10", 10101127},
    {"牛魔王·仙冠（超级BOSS）", "￥10", 10101225},
    {"守护神·仙饰（超级BOSS）", "￥10", 10101228},
    {"黄泉教主·仙器（超级BOSS）", "￥10", 11101232},
    {"重装虐杀者·（至尊BOSS）", "￥28", 67},
    {"天罚湮灭·转生（至尊BOSS）", "￥28", 10101175},
    {"虛空狮王·神翼（至尊BOSS）", "￥28", 10101240},
    {"永不言败·后羿弓（至尊BOSS）", "￥28", 10101154},
    {"乌薪王·护体盾（至尊BOSS）", "￥28", 10101157},
    {"战无不胜·屠龙刀（超级BOSS）", "￥28", 10101127},
    {"牛魔王·仙冠（至尊BOSS）", "￥28", 10101234},
    {"守护神·仙饰（至尊BOSS）", "￥28", 10101237},
    {"黄泉教主·仙器（至尊BOSS）", "￥28", 11101240},
    {"金考拉·（仙级BOSS）", "￥88", 70},
    {"天罚湮灭·转生（仙级BOSS）", "￥88", 10101178},
    {"虛空狮王·神翼（仙级BOSS）", "￥88", 11101249},
    {"战无不胜·屠龙刀（至尊BOSS）", "￥188", 10101160},
    {"天罚湮灭·转生（神级BOSS）", "￥188", 11101243},
    {"黄泉教主·仙器（至尊BOSS）", "￥388", 11101240},
    {"天罚湮灭·转生（毁灭级BOSS）", "￥388", 11101246},
};

// Opens the screen in its constructor, so each test starts with the panel up and its two opening
// requests already sent.
class ShoubaoScreen : public screentest::ScreenFixture {
protected:
    ShoubaoScreen() {
        shoubaoDevice.file("needload/vosknpcwaibiankuang.png");
        // Names three of the fifteen drop ids, those of rows 1, 5 and 15. The others keep the
        // placeholder name, which lets the tests see both outcomes.
        addItem(5201601, "青铜戒指");
        addItem(5202001, "龙纹手镯");
        addItem(5203001, "屠龙宝刀");
        // Comes after the backdrop file and the item names, so that both are in place when the
        // screen looks for them.
        open(kShoubaoKey);
        frames(1);
    }

    // A push whose records travel as a JSON text.
    void shoubaoPush(const std::string& cmd, const json& records) {
        // The records are dumped to a string first, so the body holds JSON inside JSON and the
        // screen has to parse tdata a second time.
        push(kShoubaoType, json{{"cmd", cmd}, {"tdata", records.dump()}});
        frames(2);
    }
    // Tabs are counted from 1: the first shows the drops, the second the kills.
    void shoubaoTab(int n) {
        tapThrough(widget(kShoubaoKey, "tab" + std::to_string(n)));
        frames(2);
    }
    std::shared_ptr<UITableView> shoubaoList(bool drop) {
        return widget<UITableView>(kShoubaoKey, drop ? "list_sb" : "list_ss");
    }
    // What row n of a list shows, scrolled into view first; {"<none>"} when it is not drawn.
    ShoubaoShown shoubaoRow(bool drop, int n) {
        // Scrolls the list for real, since cells exist for the rows near the view and a row far
        // away has none to read.
        auto list = shoubaoList(drop);
        if (!list)
            return {"<none>"};
        // Row n at the top of the view, or as near as the list scrolls.
        const auto& table = *list->getTableView();
        // Offsets are measured from the bottom, so row 1 lies lowest on the scale. With a view 400
        // high and 15 rows of 40, row 1 gives 400 - 600 = -200 and row 15 gives 400 - 40 = 360.
        const float top =
            list->getViewSize().height - static_cast<float>(list->getListLen() - n + 1) * list->getCellSize().height;
        // Near the end of the list the wished offset lies beyond the limit; with limits of -200
        // and 0, the 360 of row 15 becomes 0. The clamp needs the lower limit not to exceed the
        // upper one, so the rows must at least fill the view.
        list->setContentOffset({0, std::clamp(top, table.minContainerOffset().y, table.maxContainerOffset().y)});
        // Lets the list fill the cells that the new offset brought into view before one is read.
        frames(2);
        auto row = list->getModelByIndex(n);
        if (!row)
            return {"<none>"};
        ShoubaoShown out;
        // Both name lists keep the order name, reward, player, map, so a result can be compared
        // the same way for either list.
        const std::vector<const char*> drops{"ItembName", "amount_money", "PlayerName", "MapName"};
        const std::vector<const char*> kills{"BossName", "amount_money_ss", "KillPlayerName", "KillMapName"};
        for (const char* name : drop ? drops : kills) {
            auto t = HudPart::find<host::Text>(row, name);
            out.push_back(t ? t->getString() : "<none>");
        }
        return out;
    }
    bool shoubaoShows(const char* name) {
        auto w = widget(kShoubaoKey, name);
        return w && w->isVisible();
    }
    // Reads the records held by the screen itself, which may already have changed while the drawn
    // cells have not.
    Panelshoubao* shoubao() { return module<Panelshoubao>(kShoubaoKey); }

    screentest::DeviceFiles shoubaoDevice;
};

TEST(ShoubaoLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = "uilayout/Panelshoubao.uif";
    const std::string root = "Panelshoubao";
    // Used where a row gives no text of its own, such as panels, images and lists.
    const std::optional<std::string> any = std::nullopt;
    // The name render occurs twice and so is only unique together with its parent list. The kill
    // area must start hidden, as the first tab is the one shown at the beginning.
    screentest::expectLayoutRows(f, root,
                                 {
                                     {f, "panelBg", root, 1, any, true},
                                     {f, "panel_close", root, 2, any, true},
                                     {f, "tabList", root, 0, any, true, "tabh(道具首爆,BOSS首杀)"},
                                     {f, "FristGet_explain", root, 0, any, true},
                                     {f, "FirstKill_explain", root, 0, any, false},
                                     {f, "list_sb", "FristGet_explain", 9, any, true},
                                     {f, "render", "list_sb", 0, any, true},
                                     {f, "FrstGetbtnMode", "render", 2, any, true},
                                     {f, "ItembName", "render", 3, "", true},
                                     {f, "amount_money", "render", 3, "", true},
                                     {f, "PlayerName", "render", 3, "", true},
                                     {f, "MapName", "render", 3, "", true},
                                     {f, "list_ss", "FirstKill_explain", 9, any, true},
                                     {f, "render", "list_ss", 0, any, true},
                                     {f, "FrstKillbtnMode", "render", 2, any, true},
                                     {f, "BossName", "render", 3, "", true},
                                     {f, "amount_money_ss", "render", 3, "", true},
                                     {f, "KillPlayerName", "render", 3, "", true},
                                     {f, "KillMapName", "render", 3, "", true},
                                 });
    screentest::expectBuiltRoot(f, root, 1000, 620);
}

TEST_F(ShoubaoScreen, OpeningAsksForBothRecordsInBareWordsAndDrawsNoList) {
    std::vector<std::pair<std::string, std::string>> sent;
    // Goes through the recorded requests by hand, because the payloads are plain words and the
    // path alone picks out the right ones.
    for (const auto& r : requests())
        if (r.isScript() && r.path == kShoubaoPath) {
            sent.emplace_back(r.path, r.payload);
            EXPECT_FALSE(r.json) << "no JSON";
        }
    // Fixes the order too: the drops are asked for before the kills.
    EXPECT_EQ(sent,
              (std::vector<std::pair<std::string, std::string>>{{kShoubaoPath, "SBForm"}, {kShoubaoPath, "SSForm"}}));
    // Opening alone leaves both lists at length 0; the fixed rows are drawn after a push or a
    // change of tab.
    EXPECT_EQ(shoubaoList(true)->getTotalLength(), 0);
    EXPECT_EQ(shoubaoList(false)->getTotalLength(), 0);
    settle();
    auto bg = widget<host::ImageView>(kShoubaoKey, "panelBg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/vosknpcwaibiankuang.png");
    auto tabs = widget<UITab>(kShoubaoKey, "tabList");
    ASSERT_TRUE(tabs);
    // Two tabs, counted from 1, and both must have got their pictures, not just the selected one.
    for (int i = 1; i <= 2; ++i) {
        auto tab = tabs->getItemByIndex(i);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->getNormalTexture(), "tab2_nor");
        EXPECT_EQ(tab->getPressedTexture(), "tab2_sel");
    }
}

TEST_F(ShoubaoScreen, TheRowsStartAtTheirFixedDefaults) {
    // The rows come from a static function, so the defaults are checked apart from what the open
    // screen holds.
    const auto drops = Panelshoubao::firstDropRows();
    // Stops on a different length, so the loop below cannot index past the expected table.
    ASSERT_EQ(drops.size(), kShoubaoDropTable.size());
    for (size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The rows carry the placeholder even for ids that have an item name; the real names
        // appear once a first-drop push arrives.
        EXPECT_EQ(drops[i].name, "道具名称");
        EXPECT_EQ(drops[i].cash, kShoubaoDropTable[i].cash);
        EXPECT_EQ(drops[i].id, kShoubaoDropTable[i].item);
        EXPECT_EQ(drops[i].player, "未出");
        EXPECT_EQ(drops[i].map, "暂无");
    }
    const auto kills = Panelshoubao::firstKillRows();
    ASSERT_EQ(kills.size(), kShoubaoKillTable.size());
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(kills[i].name, kShoubaoKillTable[i].name);
        EXPECT_EQ(kills[i].cash, kShoubaoKillTable[i].cash);
        EXPECT_EQ(kills[i].id, kShoubaoKillTable[i].id);
        EXPECT_EQ(kills[i].player, "未击杀");
        EXPECT_EQ(kills[i].map, "暂无");
    }

    // Drawn: the first-drop list of the first push, the first-kill list once its tab is chosen.
    shoubaoPush("sbflag", json::array());
    // A push without any records still draws the whole list, with each row at its defaults.
    EXPECT_EQ(shoubaoList(true)->getTotalLength(), 15);
    // Row 2 has no registered item and keeps the placeholder, while row 15 has one and shows its
    // name.
    EXPECT_EQ(shoubaoRow(true, 2), (ShoubaoShown{"道具名称", "￥5", "未出", "暂无"}));
    EXPECT_EQ(shoubaoRow(true, 15), (ShoubaoShown{"屠龙宝刀", "￥588", "未出", "暂无"}));
    shoubaoTab(2);
    EXPECT_EQ(shoubaoList(false)->getTotalLength(), 36);
    EXPECT_EQ(shoubaoRow(false, 1), (ShoubaoShown{"裂地魔·（强化BOSS）", "￥3", "未击杀", "暂无"}));
    // The last row, which also makes the helper run into the scroll limit.
    EXPECT_EQ(shoubaoRow(false, 36), (ShoubaoShown{"天罚湮灭·转生（毁灭级BOSS）", "￥388", "未击杀", "暂无"}));
}

TEST_F(ShoubaoScreen, FirstDropRecordsNameTheItemsAndSelectTheFirstTab) {
    // Of the five records two concern the same id, one names an id in no row, and one has text
    // where the id belongs. Rows 1 and 5 are the ones that may change.
    shoubaoPush("sbflag", json::array({
                              json::array({5201601, "甲", "盟重"}), json::array({5202001, "乙", "比奇"}),
                              json::array({5202001, "丙", "沃玛"}), // the later record wins
                              json::array({99, "丁", "无名"}),      // no such row
                              json::array({"戊", "戊", "苍月"}),    // a text that is no number is no id
                          }));
    EXPECT_TRUE(shoubaoShows("FristGet_explain"));
    EXPECT_FALSE(shoubaoShows("FirstKill_explain"));
    EXPECT_EQ(widget<UITab>(kShoubaoKey, "tabList")->getCurIndex(), 1);
    EXPECT_EQ(shoubaoRow(true, 1), (ShoubaoShown{"青铜戒指", "￥3", "甲", "盟重"}));
    // Its id 5201702 is neither in the push nor among the registered items, so all its texts are
    // still the defaults.
    EXPECT_EQ(shoubaoRow(true, 2), (ShoubaoShown{"道具名称", "￥5", "未出", "暂无"}));
    EXPECT_EQ(shoubaoRow(true, 5), (ShoubaoShown{"龙纹手镯", "￥10", "丙", "沃玛"}));

    // The look of a drawn row.
    auto row = shoubaoList(true)->getModelByIndex(5);
    ASSERT_TRUE(row);
    auto button = HudPart::find<host::Button>(row, "FrstGetbtnMode");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isHighlighted());
    // The button is stretched in width only, and each cell needs this scale however often it is
    // filled again.
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.81f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
    EXPECT_FALSE(button->isSwallowTouches());
    const auto& title = button->getTitleRenderer().getOutline();
    EXPECT_TRUE(title.enabled);
    EXPECT_EQ(title.size, 1);
    // The channels are packed into one number for the comparison: red 0x0e, green 0x06 and blue
    // 0x00 make 0x0e0600.
    EXPECT_EQ(title.color.r << 16 | title.color.g << 8 | title.color.b, 0x0e0600);
    for (const char* name : {"ItembName", "amount_money", "PlayerName", "MapName"}) {
        auto t = HudPart::find<host::Text>(row, name);
        ASSERT_TRUE(t) << name;
        const auto c = t->getTextColor();
        EXPECT_EQ(c.r << 16 | c.g << 8 | c.b, 0xCAB25E) << name;
        EXPECT_TRUE(t->getOutline().enabled) << name;
        EXPECT_EQ(t->getOutline().size, 1) << name;
        // Channels are not negative, so a sum of 0 means that all three are 0 and the outline is
        // black.
        EXPECT_EQ(t->getOutline().color.r + t->getOutline().color.g + t->getOutline().color.b, 0) << name;
    }
    // Holds both for a list without a slider thumb and for one whose thumb is hidden.
    EXPECT_FALSE(shoubaoList(true)->getSliderThumb() && shoubaoList(true)->getSliderThumb()->isVisible());

    // A later push keeps what it does not name.
    shoubaoPush("sbflag", json::array({json::array({5201601, "己", "土城"})}));
    EXPECT_EQ(shoubaoRow(true, 1), (ShoubaoShown{"青铜戒指", "￥3", "己", "土城"}));
    EXPECT_EQ(shoubaoRow(true, 5), (ShoubaoShown{"龙纹手镯", "￥10", "丙", "沃玛"}));
}

TEST_F(ShoubaoScreen, FirstKillRecordsWaitForTheirTabAndFillEveryRowOfTheirId) {
    shoubaoPush("sbflag", json::array());
    // Selecting the tab draws the kill rows as they are now, before any kill record has arrived.
    shoubaoTab(2);
    EXPECT_TRUE(shoubaoShows("FirstKill_explain"));
    EXPECT_FALSE(shoubaoShows("FristGet_explain"));
    EXPECT_EQ(shoubaoRow(false, 1), (ShoubaoShown{"裂地魔·（强化BOSS）", "￥3", "未击杀", "暂无"}));

    // Holds 10101127 twice, with 丁 after 乙, and two ids that each stand in two rows. So the later
    // record must win, and it must win in both rows.
    shoubaoPush("ssflag", json::array({json::array({12, "甲", "盟重"}), json::array({10101127, "乙", "比奇"}),
                                       json::array({11101240, "丙", "沃玛"}), json::array({10101127, "丁", "苍月"})}));
    EXPECT_EQ(widget<UITab>(kShoubaoKey, "tabList")->getCurIndex(), 2) << "the tab stays";
    auto first = shoubaoList(false)->getModelByIndex(1);
    ASSERT_TRUE(first);
    // Reads the existing cell without scrolling, so that the helper's offset change cannot be what
    // refreshes it.
    EXPECT_EQ(HudPart::find<host::Text>(first, "KillPlayerName")->getString(), "未击杀") << "nothing redrawn yet";
    // Nor on the cells that scrolling fills again.
    EXPECT_EQ(shoubaoRow(false, 17), (ShoubaoShown{"战无不胜·屠龙刀（超级BOSS）", "￥10", "未击杀", "暂无"}));
    EXPECT_EQ(shoubaoRow(false, 26), (ShoubaoShown{"战无不胜·屠龙刀（超级BOSS）", "￥28", "未击杀", "暂无"}));
    EXPECT_EQ(shoubaoRow(false, 1), (ShoubaoShown{"裂地魔·（强化BOSS）", "￥3", "未击杀", "暂无"}));

    // Leaving the tab and coming back is what hands the new records to the list.
    shoubaoTab(1);
    shoubaoTab(2);
    EXPECT_EQ(shoubaoRow(false, 1), (ShoubaoShown{"裂地魔·（强化BOSS）", "￥3", "甲", "盟重"}));
    EXPECT_EQ(shoubaoRow(false, 17), (ShoubaoShown{"战无不胜·屠龙刀（超级BOSS）", "￥10", "丁", "苍月"}));
    // Row 26 has the same id and name as row 17 and differs in its reward, which the record must
    // not touch.
    EXPECT_EQ(shoubaoRow(false, 26), (ShoubaoShown{"战无不胜·屠龙刀（超级BOSS）", "￥28", "丁", "苍月"}));
    EXPECT_EQ(shoubaoRow(false, 29), (ShoubaoShown{"黄泉教主·仙器（至尊BOSS）", "￥28", "丙", "沃玛"}));
    // The second row with id 11101240; a record reaches rows far apart in the table.
    EXPECT_EQ(shoubaoRow(false, 35), (ShoubaoShown{"黄泉教主·仙器（至尊BOSS）", "￥388", "丙", "沃玛"}));
    EXPECT_EQ(shoubaoRow(false, 2), (ShoubaoShown{"荒野教主·（强化BOSS）", "￥3", "未击杀", "暂无"}));

    // A first-drop push selects the first tab again, from the second.
    shoubaoPush("sbflag", json::array());
    // A first-drop push moves the player to the first tab even from the second, whereas the kill
    // push above left the tab alone.
    EXPECT_EQ(widget<UITab>(kShoubaoKey, "tabList")->getCurIndex(), 1);
    EXPECT_TRUE(shoubaoShows("FristGet_explain"));
    EXPECT_FALSE(shoubaoShows("FirstKill_explain"));
}

TEST_F(ShoubaoScreen, MalformedRecordsMatchNothing) {
    struct Case {
        const char* what;
        json tdata;                    // sent as it is, not as a text
        std::vector<std::string> row1; // player and map of the first kill row (id 12)
    };
    // An id counts when it is worth exactly 12: 12, "12" and 12.0 match the first row, while 12.5,
    // "twelve" and null do not. A list sent directly, and not as text, is not read at all.
    const std::vector<Case> cases{
        {"not JSON", "[[12,\"甲\"", {"未击杀", "暂无"}},
        {"an object", R"({"12":["甲","盟重"]})", {"未击杀", "暂无"}},
        {"no text", json::array({json::array({12, "甲", "盟重"})}), {"未击杀", "暂无"}},
        {"a number", 12, {"未击杀", "暂无"}},
        {"absent", nullptr, {"未击杀", "暂无"}},
        {"a text of digits is its id", R"([["12","甲","盟重"]])", {"甲", "盟重"}},
        {"a text id", R"([["twelve","甲","盟重"]])", {"未击杀", "暂无"}},
        {"a null id", R"([[null,"甲","盟重"],[],12,"x",{"id":12}])", {"未击杀", "暂无"}},
        {"a fraction of an id", R"([[12.5,"甲","盟重"]])", {"未击杀", "暂无"}},
        // Matching records with odd names and maps: numbers as their text, anything else empty.
        {"numbers for names", R"([[12,123,4.5]])", {"123", "4.5"}},
        {"missing names", R"([[12]])", {"", ""}},
        {"lists for names", R"([[12,["甲"],{"m":1}]])", {"", ""}},
        {"a whole fraction", R"([[12.0,"甲","盟重"]])", {"甲", "盟重"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a freshly opened screen, as a record matched in one case would otherwise
        // still stand in the next.
        close(kShoubaoKey);
        frames(1);
        open(kShoubaoKey);
        frames(1);
        json body{{"cmd", "ssflag"}};
        // A null marks the case without the field: tdata is then left out of the body and not sent
        // as null.
        if (!c.tdata.is_null())
            body["tdata"] = c.tdata;
        push(kShoubaoType, body);
        frames(2);
        // The kill list is not on show, so the result is read from the screen's records and not
        // from cells.
        const auto& kills = shoubao()->kills();
        EXPECT_EQ((std::vector<std::string>{kills[0].player, kills[0].map}), c.row1);
        // Starts at the second row: a malformed record must not spill over into any other row
        // either.
        for (size_t i = 1; i < kills.size(); ++i)
            EXPECT_EQ(kills[i].player, "未击杀") << i + 1;
    }
}

TEST_F(ShoubaoScreen, AReopeningStartsFromTheDefaultsAndOtherCommandsAreIgnored) {
    // Both kinds of record are set, so that the reopening below has something to lose in each
    // table.
    shoubaoPush("ssflag", json::array({json::array({12, "甲", "盟重"})}));
    shoubaoPush("sbflag", json::array({json::array({5201601, "乙", "比奇"})}));
    // The right type with another cmd, then the right cmd with another type. Both name id 52,
    // which belongs to the second kill row, so that row shows whether either was taken.
    push(kShoubaoType, json{{"cmd", "other"}, {"tdata", "[[52,\"丙\",\"沃玛\"]]"}});
    push("Panelshoubao2", json{{"cmd", "ssflag"}, {"tdata", "[[52,\"丙\",\"沃玛\"]]"}});
    frames(2);
    // The ignored pushes must not wipe what was held before them.
    EXPECT_EQ(shoubao()->kills()[0].player, "甲");
    EXPECT_EQ(shoubao()->kills()[1].player, "未击杀");
    close(kShoubaoKey);
    frames(1);
    open(kShoubaoKey);
    frames(1);
    // Player names do not outlive the closed screen; the records have to be pushed again after
    // each opening.
    EXPECT_EQ(shoubao()->kills()[0].player, "未击杀");
    EXPECT_EQ(shoubao()->drops()[0].player, "未出");
    EXPECT_EQ(shoubao()->drops()[0].name, "道具名称") << "names come with the next first-drop push";
}

} // namespace panelshoubao_test
