// The fourteen map-entry screens: their rows and the way each draws its data answer. The texts are
// the NPC scripts' own wording and are kept exactly.
#include "app/panels/world/MapEntryScreen.h"

#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Widget.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

namespace {

using json = nlohmann::json;
using MapEntry = MapEntryScreen;

// The suffix ties a slot to its widgets: slot 2 gives "2", from which the callers build "btn_2" or
// "name2txt". Slots count from 1, while the row vectors count from 0, hence the k + 1 in the loops
// below.
std::string mapEntryNum(int64_t i) {
    return std::to_string(i);
}

// --- texts shared by several members
constexpr const char* kMapEntryRefresh =
    "<font color=#DAA520 size=18>刷新时间：</font><font color=#F5F5DC size=18>1-30分钟</font>";
// The fashion and level maps both print this text, so a change of wording shows on both.
constexpr const char* kMapEntryDrops =
    "<font color=#DAA520 size=18>怪物掉落：</font><font color=#F5F5DC size=18>特殊材料，高阶装备</font>";
// This is the size argument of rich(), separate from the size attributes written inside the
// markup.
constexpr float kMapEntryColumnSize = 15;

// The three columns of the fashion and title maps: a heading, the entry condition, the monsters and
// the refresh time. Only the wording of the condition and the monsters differs.
void mapEntryColumn(MapEntry& s, int64_t i, const std::string& heading, const std::string& condition,
                    const std::string& monsters) {
    // All four labels share the suffix of one slot, so i has to be the 1-based slot number: i = 1
    // fills jieshao1, contenta1, contentb1 and contentc1.
    const std::string n = mapEntryNum(i);
    s.rich("jieshao" + n, heading, kMapEntryColumnSize);
    s.rich("contenta" + n, condition, kMapEntryColumnSize);
    s.rich("contentb" + n, monsters, kMapEntryColumnSize);
    s.rich("contentc" + n, kMapEntryRefresh, kMapEntryColumnSize);
}

// Turns each row into one column: element 1 is the level in the entry condition, element 4 the
// monster level and element 3 the button caption. rows() cuts the list to the member's three
// slots; without a dataTable list there are no rows and only the title is written.
void drawFashionMap(MapEntry& s, const json& a) {
    s.plain("title", "时装地图");
    const auto rows = s.rows(a, "dataTable");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int64_t i = static_cast<int64_t>(k) + 1;
        const json* r = rows[k];
        mapEntryColumn(s, i, "<font color=#FFFF00 size=20>【地图介绍】</font>",
                       "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>时装等级lv" +
                           MapEntry::element(r, 1) + "</font>",
                       "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>" +
                           MapEntry::element(r, 4) + "级 </font>");
        s.rich("diaoluo" + mapEntryNum(i), kMapEntryDrops, kMapEntryColumnSize);
        s.plain("btn_" + mapEntryNum(i), MapEntry::element(r, 3));
        // The slot travels with the button and comes back through press() as "num", so the row at
        // index 0 asks for map 1.
        s.bind("btn_" + mapEntryNum(i), i);
    }
}

// Here the row supplies the whole condition text (element 4) and the button caption (element 3).
// The monster and refresh lines are fixed, so they read the same in every column.
void drawDuJieMap(MapEntry& s, const json& a) {
    s.plain("title", "渡劫地图");
    const auto rows = s.rows(a, "dataTable");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int64_t i = static_cast<int64_t>(k) + 1;
        const json* r = rows[k];
        const std::string n = mapEntryNum(i);
        s.rich("jieshao" + n, "<font color=#FFEEC7 size=20>【地图介绍】</font>", kMapEntryColumnSize);
        s.rich("contenta" + n, "<font color=#2DFF00 size=18>进入条件：" + MapEntry::element(r, 4) + "</font>",
               kMapEntryColumnSize);
        s.rich("contentb" + n, "<font color=#DDA0DD size=18>地图怪物：300-1500级小怪</font>", kMapEntryColumnSize);
        s.rich("contentc" + n, "<font color=#FF00FF size=18>刷新时间：30分钟</font>", kMapEntryColumnSize);
        s.plain("btn_" + n, MapEntry::element(r, 3));
        s.bind("btn_" + n, i);
    }
}

// Uses the shared column helper and leaves the buttons alone: initView has already bound them from
// the member's list, and their captions are not touched here.
void drawChenghaoMap(MapEntry& s, const json& a) {
    s.plain("title", "称号地图");
    const auto rows = s.rows(a, "dataTable");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const json* r = rows[k];
        mapEntryColumn(s, static_cast<int64_t>(k) + 1, "<font color=#FFFF00 size=20>【地图介绍】</font>",
                       "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>称号等级lv" +
                           MapEntry::element(r, 1) + "</font>",
                       "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>" +
                           MapEntry::element(r, 4) + "级小怪</font>");
    }
}

// Reads parallel lists instead of a list of rows: entry i of map_nme, ytzcs, ztzcs and richong
// together describe slot i. If one list is missing, element() gives an empty text for it and the
// others are still drawn. Without the dataTable object nothing on the screen changes.
void drawDailyRec(MapEntry& s, const json& a) {
    const json* table = ScriptPanel::object(a, "dataTable");
    if (!table)
        return;
    const json* names = ScriptPanel::list(*table, "map_nme");
    const json* used = ScriptPanel::list(*table, "ytzcs");
    const json* allowed = ScriptPanel::list(*table, "ztzcs");
    const json* price = ScriptPanel::list(*table, "richong");
    // Only the length is used here. It limits the loop to the shorter of the ytzcs list and the
    // three slots; the values themselves are read through the list pointers above.
    const auto slots = s.rows(*table, "ytzcs");
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const int64_t i = static_cast<int64_t>(k) + 1;
        // Both counts must be numbers before a remainder is shown. Used 2 of 5 leaves 3, used 6 of
        // 5 is held at 0, and a missing count leaves the text blank so that it is not mistaken for
        // 0.
        const auto u = MapEntry::elementNumber(used, i);
        const auto z = MapEntry::elementNumber(allowed, i);
        // More used than allowed is still nothing left.
        const std::string left = u && z ? util::numberText(std::max(0.0, *z - *u)) : "";
        s.rich("text3_" + mapEntryNum(i),
               "<font color=#FFEEC7 size=20>【" + MapEntry::element(names, i) +
                   "】</font>        <font color=#FFEEC7 size=20>今日已挑战次数：</font><font color=#FFD700 size=20>" +
                   MapEntry::element(used, i) +
                   "</font>        <font color=#FFEEC7 size=20>今天剩余挑战次数：</font><font color=#FFD700 size=20>" +
                   left + "</font>",
               kMapEntryColumnSize);
        s.plain("btn_" + mapEntryNum(i), MapEntry::element(price, i) + "元日充");
    }
    // Written once for the whole screen, after the slots. The amount is cut down to a whole
    // number, so 98.7 shows as 98, and a missing amount shows as nothing.
    s.rich("text10",
           "<font color=#027ea4 size=20>今日已充值金额：</font><font color=#FFD700 size=20>" +
               MapEntry::floorText(ScriptPanel::number(*table, "rc_jin_e")) + "</font>",
           kMapEntryColumnSize);
}

// A colour band of a level line: from this level on, the line takes this colour and size.
struct MapEntryLevelBand {
    // The bound belongs to the band: a level equal to it already takes this colour.
    double from;
    const char* colour;
    int size;
};

// The player's level line, in the colour of the highest band the level reaches; bands run from the
// highest down and the last one takes every level.
template <std::size_t N>
std::string mapEntryLevelLine(const char* label, const std::array<MapEntryLevelBand, N>& bands,
                              const std::optional<double>& level, const std::string& shown) {
    // A missing level counts as 0 when the colour is chosen, while the printed text comes from
    // shown. The two are independent, so callers must take both from the same field.
    const double v = level.value_or(0);
    // Starting at the last band covers a level below every bound, such as a negative one. It also
    // means the array must not be empty.
    const MapEntryLevelBand* band = &bands.back();
    // The first hit wins, which is why the bounds must fall. With kDengJiBands a level of 300
    // fails 750 and 500 and stops at 250, giving #a87357 at size 16.
    for (const auto& b : bands)
        if (v >= b.from) {
            band = &b;
            break;
        }
    return std::string("<font color=") + band->colour + " size=" + std::to_string(band->size) + ">" + label + "：LV" +
           shown + "</font>";
}

// Level 749 is still in the second band and 750 is in the first. The lowest band differs in size
// as well as in colour.
constexpr std::array<MapEntryLevelBand, 4> kDengJiBands{{
    {750, "#6c93cb", 16},
    {500, "#FAF0E6", 16},
    {250, "#a87357", 16},
    {0, "#0e86ad", 18},
}};
// Level 21 gives #FAF0E6 and level 22 gives #6c93cb. A new band has to be inserted in falling
// order.
constexpr std::array<MapEntryLevelBand, 3> kShengyiBands{{
    {22, "#6c93cb", 16},
    {11, "#FAF0E6", 16},
    {0, "#a87357", 16},
}};

// The player's own level line is built once from dengji_level and repeated in each row drawn,
// while the conditions and monster levels come from dengji_data, cut to the member's two slots.
void drawDengJiMap(MapEntry& s, const json& a) {
    s.plain("title", "等级地图");
    const std::string line = mapEntryLevelLine("当前角色等级", kDengJiBands, ScriptPanel::number(a, "dengji_level"),
                                               MapEntry::field(a, "dengji_level"));
    const auto rows = s.rows(a, "dengji_data");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const json* r = rows[k];
        const std::string n = mapEntryNum(static_cast<int64_t>(k) + 1);
        // Element 1 serves twice, as the required level and in the map's name: 200 gives
        // "角色等级达到200级" here and "200级地图" in the next label.
        s.rich("tiaojian" + n,
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>角色等级达到" +
                   MapEntry::element(r, 1) + "级</font>",
               kMapEntryColumnSize);
        s.rich("text" + n, "<font color=#ffffff size=18>" + MapEntry::element(r, 1) + "级地图</font>",
               kMapEntryColumnSize);
        s.rich("LVguaiwu" + n,
               "<font color=#DAA520 size=18>怪物等级：</font><font color=#F5F5DC size=18>" + MapEntry::element(r, 3) +
                   "级</font>",
               kMapEntryColumnSize);
        s.rich("shuaxin" + n, kMapEntryRefresh, kMapEntryColumnSize);
        s.rich("diaoluo" + n, kMapEntryDrops, kMapEntryColumnSize);
        s.rich("LV" + n, line, 10);
    }
}

// --- the members with one shared info block

struct FullMapShowcase {
    // One item type per icon: items[0] goes to icon1 and items[2] to icon3, as the loop in
    // drawFullMap pairs them.
    std::array<int32_t, 3> items;
    const char* monsters;
};
// The table is built on first use and then lives until the program ends, so the reference and any
// iterator taken from it stay valid. Its key is the text of map_iD in the data answer.
const std::map<std::string, FullMapShowcase, std::less<>>& fullMapShowcase() {
    static const std::map<std::string, FullMapShowcase, std::less<>> table{
        {"yxzelm", {{5202501, 5202502, 20004008}, "100-1500级怪物"}},
        {"di2dalu", {{5202801, 5202802, 21020006}, "1600-2200级怪物"}},
        {"di3dalu", {{5203001, 5203002, 21020007}, "2300-3000级怪物"}},
        {"di4dalu", {{5203101, 5203102, 20004009}, "3200-3500级怪物"}},
    };
    return table;
}

// The place btn_1 is moved to when the answer holds a single map.
constexpr float kFullMapOneX = 295, kFullMapOneY = 24;

// initView calls this as the member's setup step. The glow on the three icons does not depend on
// the answer, and glow() accepts a null widget, so an icon absent from the layout is passed over.
void setUpFullMap(MapEntry& s) {
    for (int i = 1; i <= 3; ++i)
        MapEntry::glow(s.widget("icon" + mapEntryNum(i)));
}

// The names from the last bound slot down to the first; a slot without its row keeps its name.
void mapEntryNames(MapEntry& s, const std::vector<const json*>& rows, const std::string& lead, float size) {
    // With four bound slots and two rows, slots 4 and 3 are skipped and 2 and 1 are written from
    // rows[1] and rows[0]. With a bound count of 0 nothing is written.
    for (int64_t i = s.boundCount(); i >= 1; --i)
        if (static_cast<std::size_t>(i) <= rows.size())
            s.rich("name" + mapEntryNum(i) + "txt", lead + MapEntry::element(rows[static_cast<std::size_t>(i - 1)], 3),
                   size);
}

// Knows two shapes of answer, one map or four. The member's four slots cap the rows, so a longer
// list is drawn as four. For any other number the bound count becomes 0, which stops mapEntryNames
// from writing names, while the money, the icons and the monster text are still drawn.
void drawFullMap(MapEntry& s, const json& a) {
    const auto rows = s.rows(a, "dataTable");
    if (rows.size() == 1) {
        auto one = s.widget("btn_1");
        if (one)
            one->setPosition(kFullMapOneX, kFullMapOneY);
        // bind() reports false when the layout has no such button, and the count is then 0. It
        // must be set before mapEntryNames runs below, since that function takes its range from
        // it.
        s.setBoundCount(s.bind("btn_1", 1) ? 1 : 0);
        for (int i = 2; i <= 4; ++i)
            s.hide("btn_" + mapEntryNum(i));
    } else if (rows.size() == 4) {
        int64_t bound = 0;
        for (int i = 1; i <= 4; ++i)
            if (s.bind("btn_" + mapEntryNum(i), i))
                ++bound;
        // Holds the number of buttons actually found, which may be below four.
        s.setBoundCount(bound);
    } else {
        s.setBoundCount(0);
    }
    s.rich("jieshao2", MapEntry::floorText(ScriptPanel::number(a, "leiji_money")) + "元", 20);
    mapEntryNames(s, rows, "", 18);
    const auto& showcase = fullMapShowcase();
    // find() adds nothing for an unlisted map_iD; row then equals end(), and both uses below have
    // to test for that before reading it.
    auto row = showcase.find(MapEntry::field(a, "map_iD"));
    for (std::size_t i = 0; i < 3; ++i) {
        ItemSlotParam p;
        p.parent = s.widget("icon" + mapEntryNum(static_cast<int64_t>(i) + 1));
        if (!p.parent)
            continue;
        // For an unlisted map the parameter keeps its default typeId and num, and getItem is still
        // called for each icon that exists.
        if (row != showcase.end()) {
            p.typeId = row->second.items[i];
            p.num = ItemCount(0.0);
        }
        UIItem::getItem(p);
    }
    // The empty text for an unlisted map replaces the monsters of a map drawn earlier.
    s.rich("ditu_jieshao2", row != showcase.end() ? row->second.monsters : "", 20);
}

// The name rows come from ditu_name. They reach as far as the buttons initView managed to bind, at
// most four.
void drawSanRen(MapEntry& s, const json& a) {
    s.rich("jieshao2", MapEntry::field(a, "level_") + "级", 20);
    mapEntryNames(s, s.rows(a, "ditu_name"), " ", 20);
}

// This screen has no rows: two fields, lianhun_level and enter_num, are set into one line of text.
void drawSanrendabao(MapEntry& s, const json& a) {
    s.rich("Enter_sum",
           "<font color=#F5F5DC size=20>当前炼魂等级:</font><font color=#DAA520 size=20>" +
               MapEntry::field(a, "lianhun_level") +
               "</font><font color=#F5F5DC size=20>级,今日还可进入地图次数</font> <font color=#DAA520 size=20>" +
               MapEntry::field(a, "enter_num") + " </font><font color=#F5F5DC size=20>次</font>",
           20);
}

// Fills one condition per row from elements 6 and 1, then the names from element 3, then the lines
// that stand once for the whole screen.
void drawRoleReinMap(MapEntry& s, const json& a) {
    const auto rows = s.rows(a, "ditu_name");
    s.rich("jieshao2", MapEntry::field(a, "level_") + "转", 20);
    for (std::size_t k = 0; k < rows.size(); ++k)
        s.rich("desc" + mapEntryNum(static_cast<int64_t>(k) + 1),
               "<font color='#FFFF00'>进入条件</font>：<font color='F5F5DC'>转生地图 " + MapEntry::element(rows[k], 6) +
                   " 需要</font><font color='#FF0000'> " + MapEntry::element(rows[k], 1) +
                   "</font><font color='#F5F5DC'> 转以上方可进入</font>",
               20);
    mapEntryNames(s, rows, " ", 20);
    // The monster level is taken from the first row for the whole screen. Without rows the label
    // keeps the text it had.
    if (!rows.empty())
        s.rich("desc3",
               "<font color='#FFFF00'>地图怪物</font>：<font color='#FF0000'>" + MapEntry::element(rows[0], 5) +
                   "</font><font color='F5F5DC'>级怪物</font>",
               20);
    s.rich("desc5",
           "<font color='#FFFF00'>刷新时间</font>：<font color='#FF0000'>1-30</font><font color='F5F5DC'>分钟</font>",
           20);
    s.rich("diaoluo1",
           "<font color='#FFFF00'>怪物掉落</font>：<font color='#FF0000'></font><font "
           "color='F5F5DC'>特殊材料，高阶装备</font>",
           20);
}

// --- the artifact and wing members

// One artifact's map screen: area "di3dalu" has one map, any other area two.
MapEntry::Draw artifactDraw(const std::string& oneMapLine, const std::string& twoMapLine) {
    // Both lines are captured by copy, because the returned function is stored in Member::draw and
    // runs long after the arguments of this call are gone.
    return [oneMapLine, twoMapLine](MapEntry& s, const json& a) {
        const auto rows = s.rows(a, "dataTable");
        // rows[k] is not checked here, so each call must sit behind a test of the row count, as
        // the two below do.
        auto mapLevel = [&](std::size_t k) {
            return "<font color='#ffedc2'>" + MapEntry::element(rows[k], 5) + "级地图</font>";
        };
        // The one-map form leaves btn_3 visible, which artifactMember ties to slot 1. The other
        // form hides btn_3 and keeps btn_1 and btn_2.
        if (MapEntry::field(a, "map_name") == "di3dalu") {
            s.hide("btn_1");
            s.hide("btn_2");
            s.rich("name1_di3dalu_txt", "进入地图", 20);
            s.rich("jinru11", oneMapLine, 20);
        } else {
            // The label number is two above the row index: rows[1] goes to name3txt and rows[0] to
            // name2txt. An answer with one row fills name2txt and leaves name3txt as it was.
            if (rows.size() >= 2)
                s.rich("name3txt", mapLevel(1), 20);
            if (!rows.empty())
                s.rich("name2txt", mapLevel(0), 20);
            s.rich("jinru11", twoMapLine, 20);
            s.hide("btn_3");
        }
        // Both forms take the monster level from the first row alone.
        if (!rows.empty())
            s.rich("jinru21", "<font color='#F5F5DC'>" + MapEntry::element(rows[0], 6) + "级怪物</font>", 20);
    };
}

// Same plan as drawDengJiMap: one level line, coloured through kShengyiBands, repeated beside each
// of at most two rows from shengyi_data.
void drawShengyi(MapEntry& s, const json& a) {
    s.plain("title", "神翼地图");
    const std::string line = mapEntryLevelLine("当前神翼等级", kShengyiBands, ScriptPanel::number(a, "shengyi_level"),
                                               MapEntry::field(a, "shengyi_level"));
    const auto rows = s.rows(a, "shengyi_data");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const json* r = rows[k];
        const std::string n = mapEntryNum(static_cast<int64_t>(k) + 1);
        // The condition is a range made of elements 1 and 2: 11 and 21 give "LV11-21".
        s.rich("tiaojian" + n,
               "<font color=#DAA520 size=18>进入条件：</font><font color=#F5F5DC size=18>神翼等级LV" +
                   MapEntry::element(r, 1) + "-" + MapEntry::element(r, 2) + "</font>",
               15);
        s.rich("LVguaiwu" + n,
               "<font color=#DAA520 size=18>地图怪物：</font><font color=#F5F5DC size=18>" + MapEntry::element(r, 4) +
                   "级怪物</font>",
               15);
        s.rich("text" + n, "<font color=#ffedc2 size=20>" + MapEntry::element(r, 5) + "</font>", 13);
        s.rich("RefreshTime" + n,
               "<font color=#DAA520 size=18>刷新时间:</font><font color=#F5F5DC size=18>1-30分钟</font>", 15);
        s.rich("LV" + n, line, 10);
    }
}

// --- the tempering member

void drawSixiangcuiti(MapEntry& s, const json& a) {
    // The answer has two halves matched by position: row i of dataTable describes map i, and entry
    // i of the level list is an item type id for that same map.
    const auto rows = s.rows(a, "dataTable");
    const json* items = ScriptPanel::list(a, "level");
    // Turns the 1-based map number into a row, or nullptr past the last row. i must be at least 1,
    // because 0 would pass the test and index before the start.
    auto rowOf = [&](int64_t i) { return static_cast<std::size_t>(i) <= rows.size() ? rows[i - 1] : nullptr; };
    // Empty when the list or the entry is missing or the entry does not read as a 32-bit integer.
    auto itemOf = [&](int64_t i) -> std::optional<int32_t> {
        const json* e = items ? ScriptPanel::at(*items, i) : nullptr;
        return e ? ScriptPanel::int32(*e) : std::nullopt;
    };
    // The level is not sent as such; it is the distance of the item id from the base id in element
    // 1 of the row. Item 1012 over base 1000 gives level 12. If either id is missing, there is no
    // level.
    auto levelOf = [&](int64_t i) -> std::optional<int64_t> {
        const json* base = rowOf(i) ? ScriptPanel::at(*rowOf(i), 1) : nullptr;
        const auto item = itemOf(i);
        const auto b = base ? ScriptPanel::int32(*base) : std::nullopt;
        if (!item || !b)
            return std::nullopt;
        // Widened to 64 bits before subtracting, so two ids at opposite ends of the 32-bit range
        // cannot overflow.
        return static_cast<int64_t>(*item) - *b;
    };
    // One highlight per map, there only while the level reaches the map's. An answer that lacks the
    // level or the requirement of a map says nothing about it, so its mark stays as it was.
    for (int64_t i = 1; i <= 4; ++i) {
        const auto level = levelOf(i);
        // Element 5 is the level the map requires. With a requirement of 10, level 12 lights the
        // button and level 9 clears it. Both calls can be repeated, so a new answer needs no reset
        // first.
        const auto need = MapEntry::elementNumber(rowOf(i), 5);
        if (!level || !need)
            continue;
        auto button = s.widget("btn_" + mapEntryNum(i));
        if (static_cast<double>(*level) >= *need)
            MapEntry::glow(button);
        else
            MapEntry::unglow(button);
    }
    // The heading quotes the requirement of the first row, whereas the highlights above compare
    // each map with its own.
    if (!rows.empty())
        s.rich("jieshao1", MapEntry::element(rows[0], 5) + "级方可进入对应地图</font>", 20);
    for (int64_t i = 1; i <= s.boundCount(); ++i)
        if (rowOf(i))
            s.rich("name" + mapEntryNum(i) + "txt", "    " + MapEntry::element(rowOf(i), 3), 20);
    // The icons depend on the item and not on the row: an entry without an item id is skipped, and
    // its icon is left alone.
    for (int64_t i = 1; i <= 4; ++i) {
        const auto item = itemOf(i);
        if (!item)
            continue;
        ItemSlotParam p;
        p.parent = s.widget("icon" + mapEntryNum(i));
        if (!p.parent)
            continue;
        p.typeId = *item;
        // The level is passed as the item's count. If the base id is missing, num keeps its
        // default and the icon is drawn all the same.
        if (const auto level = levelOf(i))
            p.num = ItemCount(static_cast<double>(*level));
        UIItem::getItem(p);
    }
}

// The slot equals the number in the name: n = 3 gives btn_1 to btn_3 with slots 1 to 3, and n = 0
// gives an empty list.
std::vector<MapEntry::Button> mapEntryButtons(int n) {
    std::vector<MapEntry::Button> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({"btn_" + mapEntryNum(i), i});
    return out;
}

// Builds the table row of one artifact from what differs between them. The number forms the
// module, layout and path together: n = 2 gives "Panelshengqi2", "uilayout/Panelshengqi2.uif" and
// "npc.Panelshengqi2.onPanelData", so the three cannot drift apart.
MapEntry::Member artifactMember(int n, const char* key, const char* notMetCmd, const char* increment,
                                const char* upgradeKey, const char* weapon, const char* oneMapWeapon) {
    const std::string module = "Panelshengqi" + std::to_string(n);
    MapEntry::Member m;
    m.key = key;
    m.module = module;
    m.layout = "uilayout/" + module + ".uif";
    m.path = "npc." + module + ".onPanelData";
    // btn_3 is the one map of the one-map form: it enters map 1 like btn_1.
    m.buttons = {{"btn_1", 1}, {"btn_2", 2}, {"btn_3", 1}};
    m.slots = 3;
    m.dataCmd = "postdata";
    m.entry = MapEntry::EntryForm::MapCs;
    // Answers to notMetCmd add their increment field to a counter, and from a total of 2 on the
    // screen named by upgradeKey is opened.
    m.notMet = {{notMetCmd, increment, 2, upgradeKey}};
    m.backdrops = {{"panel_bk", "needload/bg_max4.png"}, {"panel_ditu", "needload/guildbg.png"}};
    m.draw = artifactDraw(std::string("<font color='#F5F5DC'>16-20") + oneMapWeapon + "地图</font>",
                          std::string("<font color='#F5F5DC'>根据玩家") + weapon + "等级方可进入对应" + weapon +
                              "地图</font>");
    return m;
}

// Builds the table that drives every screen. Each block has its own Member, so a field left unset
// keeps its default and cannot inherit the value of the row before. The key is compared whole by
// member(), and module, layout and path are given separately because they do not follow from one
// another.
std::vector<MapEntry::Member> mapEntryMembers() {
    using Form = MapEntry::EntryForm;
    const MapEntry::Backdrop bigFrame{"panel_bgkuang", "needload/bg_max4.png"};
    const MapEntry::Backdrop smallFrame{"panel_bgkuang", "needload/bg_role_small.png"};
    std::vector<MapEntry::Member> all;
    auto add = [&all](MapEntry::Member m) { all.push_back(std::move(m)); };
    {
        MapEntry::Member m;
        m.key = "Panel_Fashion_Map";
        m.module = "PanelFashionMap";
        m.layout = "uilayout/GeneralTemplate.uif";
        m.path = "npc.FashionMap.onPanelData";
        m.buttons = mapEntryButtons(3);
        m.slots = 3;
        m.dataCmd = "updateData";
        m.entry = Form::Chongsong;
        // The four values are the command, the field that holds the increment, the threshold and
        // the key of the screen to open. Three answers with an increment of 1 reach this
        // threshold.
        m.notMet = {{"shizhuangbuzu", "shizhuang_buzu", 3, "main_dress"}};
        m.backdrops = {bigFrame};
        m.draw = drawFashionMap;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_Du_Jie_Map";
        m.module = "PanelDuJieMap";
        m.layout = "uilayout/GeneralTemplate.uif";
        m.path = "npc.DuJieMap.onPanelData";
        m.buttons = mapEntryButtons(3);
        m.slots = 3;
        m.dataCmd = "updateData";
        // No notMet rule follows, so this screen registers no refusal command and keeps no
        // counter.
        m.entry = Form::Chongsong;
        m.backdrops = {bigFrame};
        m.draw = drawDuJieMap;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_chenghao_Map";
        m.module = "PanelchenghaoMap";
        m.layout = "uilayout/PanelchenghaoMap.uif";
        m.path = "npc.chenghaoMap.onPanelData";
        m.buttons = mapEntryButtons(3);
        m.slots = 3;
        m.dataCmd = "updateData";
        m.entry = Form::Chongsong;
        m.notMet = {{"chenghaobuzu", "chenghao_buzu", 3, "main_dress"}};
        m.backdrops = {bigFrame, {"panel_bgimg", "needload/img_pmh_bg.png"}};
        m.draw = drawChenghaoMap;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_Daily_Rec";
        m.module = "PanelDailyRec";
        m.layout = "uilayout/PanelDailyRec.uif";
        m.path = "npc.DailyRecMap.onPanelData";
        m.buttons = mapEntryButtons(3);
        m.slots = 3;
        m.dataCmd = "updateData";
        // In this form the request carries the slot itself as its type, so btn_2 sends 2 and no
        // map command.
        m.entry = Form::Slot;
        m.notMet = {{"chongzhibuzu", "chongzhi_buzu", 3, "panel_charge"}};
        m.backdrops = {bigFrame, {"panel_bgimg", "needload/img_pmh_bg.png"}};
        m.draw = drawDailyRec;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Paenl_dengji_Map";
        m.module = "PanelDengJiMap";
        m.layout = "uilayout/PanelDengJiMap.uif";
        m.path = "npc.dengJiMap.onPanelData";
        m.buttons = mapEntryButtons(2);
        m.slots = 2;
        // The one member that names its own open request; the others send the default.
        m.openRequest = "GetDate";
        m.dataCmd = "postdata";
        m.entry = Form::EnterMap;
        m.backdrops = {bigFrame};
        m.draw = drawDengJiMap;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_Full_Map";
        m.module = "PanelFullMap";
        m.layout = "uilayout/PanelFullMap.uif";
        m.path = "npc.PanelFullMap.onPanelData";
        // drawFullMap relies on this cap: with fewer slots its four-row case could not be reached.
        m.slots = 4; // bound by the data answer
        m.dataCmd = "postdata";
        m.entry = Form::MapCs;
        m.notMet = {{"leichongbuzu", "leichong_buzu", 3, "panel_charge"}};
        m.backdrops = {smallFrame,
                       {"panel_dt", "needload/img_check_equip.jpg"},
                       {"panel_zhuangbei", "picicon/img_xzk.png"},
                       {"panel_zhuangbei_2", "picicon/img_xzk.png"},
                       {"panel_zhuangbei_3", "picicon/img_xzk.png"}};
        m.draw = drawFullMap;
        m.setup = setUpFullMap;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_Sanren";
        m.module = "PanelSanRen";
        m.layout = "uilayout/PanelSanRen.uif";
        m.path = "npc.Sanrentiantang.onPanelData";
        m.buttons = mapEntryButtons(4);
        m.slots = 4;
        // The request leaves from initView before the buttons are bound, in place of the one
        // onScreenOpen would send.
        m.openWhileBuilding = true;
        m.dataCmd = "postdata";
        m.entry = Form::MapCs;
        m.notMet = {{"sanrenbuzu", "sanren_buzu", 3, "Panel_Grade_Breach"}};
        m.backdrops = {smallFrame};
        m.draw = drawSanRen;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel_Sanren_dabao";
        m.module = "PanelSanrendabao";
        m.layout = "uilayout/PanelSanrendabao.uif";
        m.path = "npc.Sanrendabao.onPanelData";
        m.buttons = {{"btn_enter", 1}};
        m.slots = 1;
        m.dataCmd = "Update_Panel_data";
        // The request has no slot in it, so the 1 given to btn_enter does not reach the server.
        m.entry = Form::Bare;
        m.notMet = {{"dengjibuzu", "dengji_buzu", 2, "main_puzzle"}};
        // The other members keep the default close command.
        m.closeCmd = "close_Panel";
        m.backdrops = {{"panel_biankuang", "needload/bg_role_small.png"}};
        m.draw = drawSanrendabao;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "RoleReinMap_";
        m.module = "PanelRoleReinMap_";
        m.layout = "uilayout/PanelRoleReinMap_.uif";
        m.path = "npc.zhuansheng_Map.onPanelData";
        m.buttons = mapEntryButtons(2);
        // Two slots keep the loop in drawRoleReinMap to desc1 and desc2; a third row would write
        // into desc3, which holds the monster level.
        m.slots = 2;
        m.dataCmd = "postdata";
        m.entry = Form::MapCs;
        m.backdrops = {smallFrame};
        m.draw = drawRoleReinMap;
        add(m);
    }
    // The three calls differ in key, refusal command, counter field, screen to open and weapon
    // names; the threshold and the pictures are common to them.
    add(artifactMember(1, "Panel_shengqi1_map", "shenggongbuzu", "shengong_buzu", "extend_invest", "后羿弓", "神弓"));
    add(artifactMember(2, "Panel_shengqi2_map", "shengdunbuzu", "shendun_buzu", "extend_exploit", "护体盾", "神盾"));
    add(artifactMember(3, "Panel_shengqi3_map", "shengdaobuzu", "shendao_buzu", "panel_cutting", "屠龙刀", "神刀"));
    {
        MapEntry::Member m;
        m.key = "Paenl_shengyi_Map";
        m.module = "Panelshengyi";
        m.layout = "uilayout/Panelshengyi.uif";
        m.path = "npc.shengyiMap.onPanelData";
        m.buttons = mapEntryButtons(2);
        m.slots = 2;
        m.dataCmd = "Updatashow";
        m.entry = Form::EnterMap;
        m.notMet = {{"shengyibuzu", "shengyiao_buzu", 2, "btn_main_wing"}};
        m.backdrops = {bigFrame};
        m.draw = drawShengyi;
        add(m);
    }
    {
        MapEntry::Member m;
        m.key = "Panel__Sixiangcuiti";
        m.module = "PanelSixiangcuiti";
        m.layout = "uilayout/PanelSixiangcuiti.uif";
        m.path = "npc.Sixiangcuiti.onPanelData";
        m.buttons = mapEntryButtons(4);
        // The loops in drawSixiangcuiti run to 4 on their own, so a smaller value here would cut
        // off rows they look for.
        m.slots = 4;
        m.dataCmd = "postdata";
        m.entry = Form::MapCs;
        // The level counter is looked at first; either one past its threshold opens the furnace.
        m.notMet = {{"panduan_cuowu", "level_buzu_", 2, "main_furnace"},
                    {"weijihuo", "cuiti_weijihuo", 1, "main_furnace"}};
        m.backdrops = {{"panel_bgkuang", "needload/bg18.png"}, {"panel_dt", "needload/PanelAvatar/img_ditu2.png"}};
        m.draw = drawSixiangcuiti;
        add(m);
    }
    return all;
}

} // namespace

// The list is built on the first call and is constant afterwards. factory() keeps pointers into
// it, so it must not be rebuilt or resized.
const std::vector<MapEntryScreen::Member>& MapEntryScreen::members() {
    static const std::vector<Member> all = mapEntryMembers();
    return all;
}
