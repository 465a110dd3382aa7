// The shortcut editor: its two pages, binding a position through a tap on it and a tap on a
// candidate, clearing it, and the skill wheel and potion slots that follow the sent bar.
#include "app/panels/skills/PanelQuickSet.h"
#include "app/config/AttrConfig.h"
#include "app/ui/UICenterBottom.h"
#include "app/ui/UIPropModel.h"
#include "app/ui/UISkillModel.h"
#include "app/ui/UITableView.h"
#include "host/ImageView.h"
#include "support/ScreenFixture.h"

#include <tuple>

namespace panel_quick_set_test {

using utiltest::tapThrough;
using QuickSetSaved = std::vector<std::tuple<int32_t, int32_t, int32_t>>; // slot, type, param

// Tests the shortcut editor against shared client state: a test puts skills, bag items and
// shortcut records straight into NetClient, opens the screen under kKey and taps its widgets. The
// result is then checked in up to three places: the record in NetClient.mShortCut, the last save
// request sent, and what the wheel or potion slots show. List cells are read by row after two
// frames have run. UISkillModel keeps static state that would outlive a test, so the destructor
// resets it.
class QuickSetScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_quickset";
    ~QuickSetScreen() override { UISkillModel::reset(); }

    // Gives the skill level 1 and a description, whose name is what the candidate's label shows.
    // The description is appended, so learning one id twice would leave two descriptions beside a
    // single skill.
    void learn(int32_t id, const std::string& name) {
        NetClient.m_netSkill[id] = netSkill{id, 1, 0, 0};
        SkillDesp d;
        d.skill_id = id;
        d.mName = name;
        NetClient.m_skillsDesp.push_back(d);
    }
    // An item in the bag, with the records the potion slots read.
    void own(int32_t pos, int32_t typeId, int32_t number, const std::string& name, int iconId) {
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = number;
        // The bag is keyed by position, so a second item at the same position replaces the first.
        // Two stacks of one type need two positions.
        NetClient.mItems[pos] = item;
        ItemCfg cfg;
        cfg.Id = typeId;
        cfg.Name = name;
        cfg.IconId = iconId;
        // The attribute record's id is derived from the type, so 20001 points at 21001. The record
        // loaded below must use the same sum, or the item would refer to one that was never
        // loaded.
        cfg.AttrId = typeId + 1000;
        ItemConfig.LoadConfig(cfg);
        AttrCfg attr;
        attr.Id = typeId + 1000;
        AttrConfig.LoadConfig(attr);
    }
    // The records of the last shortcut bar that reached the server.
    QuickSetSaved lastSaved() {
        auto all = sentWith(NetProtocol::cReqSaveShortcut);
        // Walks from the newest save backwards and returns in the first pass, so older saves are
        // not decoded.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            QuickSetSaved out;
            // A save starts with its record count, then three integers per record. The values 2,
            // 1, 2, 201, 3, 2, 202 decode to {1, 2, 201} and {3, 2, 202}.
            for (int32_t n = it->readInt(); n > 0; --n) {
                // Declarators are evaluated left to right, so slot is read before type. Param is
                // the only read inside the emplace_back call, because the order of a call's
                // arguments is unspecified and two reads there could swap.
                int32_t slot = it->readInt(), type = it->readInt();
                out.emplace_back(slot, type, it->readInt());
            }
            return out;
        }
        // An empty result means either no save or a save without records; savesSent tells the two
        // apart.
        return {};
    }
    size_t savesSent() {
        size_t n = 0;
        for (const auto& r : requests())
            n += r.id == NetProtocol::cReqSaveShortcut;
        return n;
    }
    // Rows count from 1. The result is null when the list or the cell is not there.
    host::WidgetPtr candidate(const std::string& list, int64_t row) {
        auto view = widget<UITableView>(kKey, list);
        auto cell = view ? view->getModelByIndex(row) : nullptr;
        return cell ? w(cell, "btn_candidate") : nullptr;
    }
    std::string positionIcon(const std::string& button) {
        auto icon = w<host::ImageView>(widget(kKey, button), "img_icon");
        // A hidden icon counts as no icon, even if it still holds a texture from an earlier
        // binding.
        return icon && icon->isVisible() ? icon->getTextureName() : "";
    }
};

TEST_F(QuickSetScreen, TheItemsPageOpensOnlyForAnMParamOfType2) {
    // Only an object with the number 2 under type selects the items page. A bare 2, a text or a
    // missing mParam falls back to the skill page.
    const struct {
        nlohmann::json extra;
        const char* page;
    } cases[] = {
        {nlohmann::json::object(), PanelQuickSet::kSkillPage},
        {{{"mParam", {{"type", 2}}}}, PanelQuickSet::kItemPage},
        {{{"mParam", {{"type", 1}}}}, PanelQuickSet::kSkillPage},
        {{{"mParam", 2}}, PanelQuickSet::kSkillPage},
        {{{"mParam", {{"type", "x"}}}}, PanelQuickSet::kSkillPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        open(kKey, c.extra);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(module<PanelQuickSet>(kKey)->currentPage(), c.page);
        const bool items = std::string(c.page) == PanelQuickSet::kItemPage;
        auto shown = holder(kKey)->findByName(items ? "btn_item1" : "btn_skill1");
        ASSERT_TRUE(shown);
        // The buttons are direct children of their page, so the parent's visibility is that of the
        // page.
        EXPECT_TRUE(shown->getParent()->isVisible());
        // The other page is built only when asked for.
        EXPECT_FALSE(holder(kKey)->findByName(items ? "btn_skill1" : "btn_item1"));
        close(kKey);
    }
    // The page buttons switch, and each page keeps its place in the box.
    open(kKey);
    // Opened without an argument, the screen shows the skill page, so this tap is what first
    // builds the items page. The skill page is then hidden but still found by name.
    tapThrough(widget(kKey, "btn_tab_item"));
    EXPECT_EQ(module<PanelQuickSet>(kKey)->currentPage(), PanelQuickSet::kItemPage);
    EXPECT_FALSE(widget(kKey, "btn_skill1")->getParent()->isVisible());
    tapThrough(widget(kKey, "btn_tab_skill"));
    EXPECT_EQ(module<PanelQuickSet>(kKey)->currentPage(), PanelQuickSet::kSkillPage);
}

TEST_F(QuickSetScreen, ASkillPutOnPosition3IsSentAndDrawnOnTheWheelAndClearingEmptiesIt) {
    auto rb = part("RBPart");
    learn(201, "烈火剑法");
    learn(202, "刺杀剑术");
    NetClient.mShortCut[1] = ShortCut{1, 2, 201, 1};
    // The wheel starts with position 1 bound and position 3 empty, so the later binding has to
    // reach it as an update and not through its first drawing.
    UISkillModel::init(w(rb, "skill_touch"));
    ASSERT_EQ(UISkillModel::box(3).icon, "pic/null.png");
    open(kKey);
    frames(2);
    EXPECT_EQ(positionIcon("btn_skill1"), "pic/skill/201.png");
    EXPECT_EQ(text(widget<UITableView>(kKey, "list_skill")->getModelByIndex(2), "lbl_name"), "刺杀剑术");

    // A candidate before any position changes nothing.
    const size_t before = savesSent();
    tapThrough(candidate("list_skill", 2));
    EXPECT_EQ(savesSent(), before);
    EXPECT_FALSE(NetClient.mShortCut.count(3));

    // The picked position stays picked: the candidate tap writes to it, and the clear button
    // further down acts on it without another tap.
    tapThrough(widget(kKey, "btn_skill3"));
    EXPECT_EQ(module<PanelQuickSet>(kKey)->pickedPosition(), 3);
    EXPECT_TRUE(w(widget(kKey, "btn_skill3"), "img_selected")->isVisible());
    tapThrough(candidate("list_skill", 2));
    ASSERT_TRUE(NetClient.mShortCut.count(3));
    const ShortCut& r = NetClient.mShortCut[3];
    EXPECT_EQ(std::tie(r.cut_id, r.type, r.param, r.itemnum), std::make_tuple(3, 2, 202, 1));
    // The whole bar is sent at each change, so the untouched position 1 is in the request as well.
    EXPECT_EQ(lastSaved(), (QuickSetSaved{{1, 2, 201}, {3, 2, 202}}));
    EXPECT_EQ(UISkillModel::box(3).icon, "pic/skill/202.png");
    EXPECT_EQ(positionIcon("btn_skill3"), "pic/skill/202.png");
    EXPECT_EQ(text(widget(kKey, "btn_skill3"), "lbl_name"), "刺杀剑术");

    tapThrough(widget(kKey, "btn_clear"));
    EXPECT_EQ(NetClient.mShortCut[3].param, 0);
    // The bar leaves out a position whose param is 0.
    EXPECT_EQ(lastSaved(), (QuickSetSaved{{1, 2, 201}}));
    EXPECT_EQ(UISkillModel::box(3).icon, "pic/null.png");
    EXPECT_EQ(positionIcon("btn_skill3"), "");
    EXPECT_EQ(UISkillModel::box(1).icon, "pic/skill/201.png");
}

TEST_F(QuickSetScreen, ABagItemKindOnItemEntry2ShowsOnPotionSlot2) {
    auto cb = part("CBPart");
    own(7, 20001, 1, "金创药", 31); // first at the lowest position
    own(3, 20002, 2, "魔法药", 32);
    own(9, 20001, 4, "金创药", 31);
    own(-3, 30001, 1, "武器", 33);                  // worn, not in the bag
    const int standIn = Const::SHORT_SKILL_END + 5; // the server's normal-attack stand-in
    NetClient.mShortCut[standIn] = ShortCut{standIn, 2, 100, 1};
    UICenterBottom::init_ui(cb);
    // Types are listed by their lowest bag position: 20002 at 3 comes before 20001 at 7. The
    // second stack at 9 adds no entry, and the item at -3 is left out.
    EXPECT_EQ(PanelQuickSet::itemCandidates(), (std::vector<int32_t>{20002, 20001}));

    open(kKey, {{"mParam", {{"type", 2}}}});
    frames(2);
    EXPECT_EQ(text(widget<UITableView>(kKey, "list_item")->getModelByIndex(2), "lbl_name"), "金创药");
    // The editor shows the four entries it writes; entries five and six (the fifth holds the
    // stand-in) are the server's and stay off the page.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(widget(kKey, "btn_item" + std::to_string(i))->isVisible(), i <= 4) << i;
    tapThrough(widget(kKey, "btn_item2"));
    // Item positions are numbered on from SHORT_SKILL_END, so the second item button stands for
    // SHORT_SKILL_END + 2.
    EXPECT_EQ(module<PanelQuickSet>(kKey)->pickedPosition(), Const::SHORT_SKILL_END + 2);
    tapThrough(candidate("list_item", 2));
    const int entry = Const::SHORT_SKILL_END + 2;
    ASSERT_TRUE(NetClient.mShortCut.count(entry));
    const ShortCut& r = NetClient.mShortCut[entry];
    // An item is bound with type 1 and its item type as param, not its bag position; skills use
    // type 2.
    EXPECT_EQ(std::tie(r.cut_id, r.type, r.param, r.itemnum), std::make_tuple(entry, 1, 20001, 1));
    EXPECT_EQ(lastSaved(), (QuickSetSaved{{entry, 1, 20001}, {standIn, 2, 100}}));
    EXPECT_EQ(UIPropModel::slot(2).iconId, 31);
    // The slot points at the lower of the two stacks, position 7, while its number adds both: 1 +
    // 4 = 5.
    EXPECT_EQ(UIPropModel::slot(2).itemPosition, 7);
    EXPECT_EQ(text(w(cb, "btn_props2"), "lbl_props_num"), "5");
    EXPECT_EQ(positionIcon("btn_item2"), "picicon/31.png");
    EXPECT_FALSE(UIPropModel::slot(1).iconId);
}

} // namespace panel_quick_set_test
