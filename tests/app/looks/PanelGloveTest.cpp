// The glove artifact through the real panel manager: the opening and the activate requests, the
// six bonus rows by the level reached, the next level's cost and chance, the state pictures, the
// pity counter kept when a reply lacks it, replies of other shapes, and the layout.
#include "app/panels/looks/PanelGlove.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_glove_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kGloveKey = "PanelGlove";
constexpr const char* kGlovePath = "gui.PanelGlove.handlePanelData";
const host::Color4B kGloveGreen{0, 255, 0, 255};
const host::Color4B kGloveGrey{0xA7, 0xA8, 0xA7, 255};

// Level i costs items 10000 + 2i - 1 and 10000 + 2i, with a chance of 100 - 10i percent.
json gloveLevels(int count = 6) {
    json data = json::array();
    for (int i = 1; i <= count; ++i)
        data.push_back({{"name", "宝石" + std::to_string(i)},
                        {"describe", "攻击+" + std::to_string(i * 10)},
                        {"items", {{10000 + 2 * i - 1, i}, {10000 + 2 * i, 2}}},
                        {"percent", 100 - 10 * i}});
    return data;
}

class GloveScreen : public screentest::ScreenFixture {
protected:
    GloveScreen() {
        ItemConfig.reset();
        for (int32_t id = 10001; id <= 10014; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "料" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    ~GloveScreen() override { ItemConfig.reset(); }

    void openGlove() {
        open(kGloveKey);
        frames(1);
        ASSERT_TRUE(module<PanelGlove>(kGloveKey));
    }
    void reply(const json& body) {
        push(kGloveKey, body);
        frames(1);
    }
    static json fresh(json level, json data = gloveLevels()) {
        return {{"cmd", "fresh"}, {"cur_level", std::move(level)}, {"data", std::move(data)}};
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kGloveKey, name);
        return t ? t->getString() : "<none>";
    }
    // Row i as "text|g" (green, no gem), "text|-" (grey, gem shown), or "text|?" otherwise.
    std::string rowState(int i) {
        auto t = widget<host::Text>(kGloveKey, "glove_attr_tips" + std::to_string(i));
        if (!t)
            return "<none>";
        const bool gem = seen(kGloveKey, "glove_gemstone" + std::to_string(i));
        const host::Color4B c = t->getTextColor();
        const char* state = c == kGloveGreen && !gem ? "g" : c == kGloveGrey && gem ? "-" : "?";
        return t->getString() + "|" + state;
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(rowState(i));
        return out;
    }
    // The type ids in the two cost slots; 0 for an empty slot.
    std::vector<int32_t> costs() {
        std::vector<int32_t> out;
        for (int n = 1; n <= 2; ++n) {
            auto parent = widget(kGloveKey, "glove_need_item" + std::to_string(n));
            auto slot = parent ? parent->getChildByName(UIItem::kSlotName) : nullptr;
            auto st = slot ? UIItem::slotState(slot) : nullptr;
            out.push_back(st && st->typeId ? *st->typeId : 0);
        }
        return out;
    }
    std::string count(int n) {
        auto parent = widget(kGloveKey, "glove_need_item" + std::to_string(n));
        auto slot = parent ? parent->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<no count>";
    }
    // "disable" or "enable" for the one state picture shown; "?" otherwise.
    std::string state() {
        const bool off = seen(kGloveKey, "glove_disable"), on = seen(kGloveKey, "glove_enable");
        return off == on ? "?" : off ? "disable" : "enable";
    }
};

std::vector<std::string> gloveRows(int reached) {
    std::vector<std::string> out;
    for (int i = 1; i <= 6; ++i)
        out.push_back("宝石" + std::to_string(i) + ":攻击+" + std::to_string(i * 10) + (i <= reached ? "|g" : "|-"));
    return out;
}

TEST_F(GloveScreen, OpeningAsksForInitAndEveryClickAsksToActivateEvenAtTheTop) {
    openGlove();
    EXPECT_EQ(scriptsTo(kGlovePath), (std::vector<json>{{{"actionid", "init"}}}));
    reply(fresh(6));
    forgetRequests();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kGloveKey, "glove_btn"));
    tapThrough(widget(kGloveKey, "glove_btn"));
    EXPECT_EQ(scriptsTo(kGlovePath), (std::vector<json>{{{"actionid", "activate"}}, {{"actionid", "activate"}}}));
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/click.mp3", "sound/click.mp3"}));
}

TEST_F(GloveScreen, TheLevelReachedDrawsTheRowsTheNextCostTheChanceAndTheState) {
    const struct {
        int level;
        std::vector<int32_t> costs;
        std::string chance;
        std::string state;
    } cases[] = {
        {0, {10001, 10002}, "提升成功率：90%", "disable"},
        {3, {10007, 10008}, "提升成功率：60%", "disable"},
        {5, {10011, 10012}, "提升成功率：40%", "disable"},
        {6, {0, 0}, "", "enable"},
    };
    openGlove();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        reply(fresh(c.level));
        EXPECT_EQ(rows(), gloveRows(c.level));
        EXPECT_EQ(costs(), c.costs);
        EXPECT_EQ(label("glove_attr_tips7"), c.chance);
        EXPECT_EQ(state(), c.state);
    }
    // A reply going back down draws the lower level again, slots included.
    reply(fresh(3));
    EXPECT_EQ(rows(), gloveRows(3));
    EXPECT_EQ(costs(), (std::vector<int32_t>{10007, 10008}));
    EXPECT_EQ(count(1), "4");
    EXPECT_EQ(count(2), "2");
}

TEST_F(GloveScreen, TheNextLevelsPercentIsWhatTheChanceSays) {
    openGlove();
    json data = gloveLevels();
    data[4]["percent"] = 35;
    reply(fresh(4, data));
    EXPECT_EQ(label("glove_attr_tips7"), "提升成功率：35%");
    data[4]["percent"] = 12.5;
    reply(fresh(4, data));
    EXPECT_EQ(label("glove_attr_tips7"), "提升成功率：12.5%");
}

TEST_F(GloveScreen, ThePityCounterStaysWhenALaterReplyLacksIt) {
    openGlove();
    EXPECT_EQ(label("glove_attr_tips99"), "");
    json first = fresh(2);
    first["baodi"] = 12;
    reply(first);
    EXPECT_EQ(label("glove_attr_tips99"), "保底次数:12");
    reply(fresh(3));
    EXPECT_EQ(label("glove_attr_tips99"), "保底次数:12");
    EXPECT_EQ(rows(), gloveRows(3)) << "the rest of that reply is drawn";
    json later = fresh(3);
    later["baodi"] = 0;
    reply(later);
    EXPECT_EQ(label("glove_attr_tips99"), "保底次数:0");
}

TEST_F(GloveScreen, RepliesOfOtherShapesLeaveWhatTheyCannotDraw) {
    openGlove();
    json first = fresh(2);
    first["baodi"] = 7;
    reply(first);
    ASSERT_EQ(rows(), gloveRows(2));

    // Data shorter than six levels leaves the rows past it as they were; the next level without
    // an entry empties the cost and the chance.
    json three = gloveLevels(3);
    three[0]["name"] = "新";
    reply(fresh(4, three));
    std::vector<std::string> want = gloveRows(2);
    want[0] = "新:攻击+10|g";
    want[2] = "宝石3:攻击+30|g";
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(costs(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(label("glove_attr_tips7"), "");
    EXPECT_EQ(state(), "disable");

    // Entries that are not records keep their rows; a next entry with bad items empties the slots.
    json odd = gloveLevels();
    odd[1] = "二";
    odd[2]["items"] = json::array({"x", json::array({0, 5})});
    reply(fresh(2, odd));
    EXPECT_EQ(rows()[1], "宝石2:攻击+20|g");
    EXPECT_EQ(costs(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(label("glove_attr_tips7"), "提升成功率：70%");

    // Without a level, or with another cmd or type, nothing is drawn.
    const json ignored[] = {
        {{"cmd", "fresh"}, {"data", gloveLevels()}, {"baodi", 99}},
        {{"cmd", "fresh"}, {"cur_level", "很多"}, {"data", gloveLevels()}, {"baodi", 99}},
        {{"cmd", "init"}, {"cur_level", 6}, {"data", gloveLevels()}, {"baodi", 99}},
    };
    const std::vector<std::string> before = rows();
    for (const auto& body : ignored) {
        SCOPED_TRACE(body.dump());
        reply(body);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(label("glove_attr_tips99"), "保底次数:7");
    }
    push("PanelFateSword", fresh(6).dump());
    frames(1);
    EXPECT_EQ(rows(), before);

    // A fractional or huge level has no next entry; a counter of another kind is no counter.
    for (const json& level : {json(2.5), json(1e300), json(-1e300)}) {
        SCOPED_TRACE(level.dump());
        json body = fresh(level);
        body["baodi"] = json::array({1});
        reply(body);
        EXPECT_EQ(costs(), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(label("glove_attr_tips99"), "保底次数:7");
    }
    EXPECT_EQ(rows(), gloveRows(0));
    EXPECT_EQ(state(), "disable");
}

TEST_F(GloveScreen, TheLayoutCarriesEveryWidgetTheScreenUses) {
    struct Want {
        std::string name;
        int64_t type;
        bool visible;
    };
    std::vector<Want> table{
        {"glove_btn", 2, true},        {"glove_attr_tips7", 3, true}, {"glove_attr_tips99", 3, true},
        {"glove_need_item1", 1, true}, {"glove_need_item2", 1, true}, {"glove_disable", 1, true},
        {"glove_enable", 1, false},    {"panel_close", 2, true},
    };
    for (int i = 1; i <= 6; ++i) {
        table.push_back({"glove_attr_tips" + std::to_string(i), 3, true});
        table.push_back({"glove_gemstone" + std::to_string(i), 1, true});
    }
    const std::string path = "uilayout/PanelGlove.uif";
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelGlove") << "the root is the last row with parent 0";
    EXPECT_EQ(last->w, 900);
    EXPECT_EQ(last->h, 600);
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    for (const auto& want : table) {
        SCOPED_TRACE(want.name);
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; }),
                  1);
        auto row = std::find_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; });
        ASSERT_NE(row, rows->end());
        EXPECT_EQ(row->type, want.type);
        EXPECT_EQ(row->v.value_or(false), want.visible);
        if (want.type == 3) {
            EXPECT_EQ(row->text.value_or("<none>"), "") << "labels start empty";
        }
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node);
        const bool kindOk = want.type == 1   ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                            : want.type == 2 ? bool(std::dynamic_pointer_cast<host::Button>(node))
                                             : bool(std::dynamic_pointer_cast<host::Text>(node));
        EXPECT_TRUE(kindOk);
    }
}

} // namespace panel_glove_test
