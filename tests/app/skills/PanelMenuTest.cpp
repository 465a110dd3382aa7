// The function menu opened by the real panel manager: the grid's order and locks from the
// network client's function table, the side buttons, and the requests read from the send buffer.
#include "app/panels/skills/PanelMenu.h"
#include "app/GameEvent.h"
#include "app/layers/LayerPanel.h"
#include "host/Button.h"
#include "host/ScrollView.h"
#include "support/ScreenFixture.h"

namespace panel_menu_test {

// The function table and the change flag live in the global NetClient and outlast a test. Clearing
// them afterwards lets the next test begin without a "menu" table, which the first pass of the
// locked-entries test relies on.
class FunctionMenu : public screentest::ScreenFixture {
protected:
    ~FunctionMenu() override {
        NetClient.m_func = nlohmann::json::object();
        NetClient.menuChange = false;
    }
    // Replaces the whole "menu" table, so names from an earlier call are locked again. An empty
    // list leaves a table that is present but empty, which differs from having none.
    void unlock(std::initializer_list<const char*> names) {
        auto& menu = NetClient.m_func["menu"];
        menu = nlohmann::json::object();
        for (const char* n : names)
            menu[n] = 1;
    }
    PanelMenu* openMenu() {
        open(PanelMenu::kKey);
        return module<PanelMenu>(PanelMenu::kKey);
    }
    std::vector<std::string> order(const PanelMenu& m) const {
        std::vector<std::string> names;
        for (const auto& e : m.entries())
            names.push_back(e.name);
        return names;
    }
    // Gives null when the menu is closed or the node found is not a Button, so a caller has to
    // know the menu is open before using the result.
    host::ButtonPtr button(const std::string& name) {
        auto menu = panels->getPanel(PanelMenu::kKey);
        return std::dynamic_pointer_cast<host::Button>(menu ? menu->findByName(name) : nullptr);
    }
};

TEST_F(FunctionMenu, TwoUnlockedEntriesComeFirstAndTheRestKeepTableOrder) {
    // The names are given in the reverse of the expected order: unlocked entries come out in table
    // order, not in the order they were unlocked.
    unlock({"menu_recycle", "menu_skill"});
    NetClient.menuChange = true;
    PanelMenu* m = openMenu();
    ASSERT_TRUE(m);
    std::vector<std::string> expected = {"menu_skill", "menu_recycle"};
    // The locked rest is read from the table itself, so reordering it needs no edit here. The
    // positions below still depend on 18 entries and on menu_mail being the first locked one.
    for (const auto& e : PanelMenu::menuTable())
        if (e.name != "menu_skill" && e.name != "menu_recycle")
            expected.push_back(e.name);
    EXPECT_EQ(order(*m), expected);
    EXPECT_FALSE(NetClient.menuChange);
    // Five rows in a view of three: the content is 5/3 of the view's height, entries 120 and 140 apart.
    auto box = std::dynamic_pointer_cast<host::ScrollView>(panels->getPanel(PanelMenu::kKey)->findByName("menuBox"));
    ASSERT_TRUE(box);
    const float h = box->getInnerContainerSize().height;
    // At four entries a row, 18 entries need five rows, the last holding two. Heights count up
    // from the bottom of the content, so the top row sits at h - 70.
    EXPECT_FLOAT_EQ(h, box->getContentSize().height * 5 / 3);
    EXPECT_EQ(button("menu_skill")->getPosition(), (host::Vec2{60, h - 70}));
    EXPECT_EQ(button("menu_mail")->getPosition(), (host::Vec2{60 + 2 * 120, h - 70}));
    // Index 17 is 4 * 4 + 1, so the last entry is in the second column of the fifth row: x is 60 +
    // 120 = 180 and y is h - 70 - 560.
    EXPECT_EQ(button(expected[17])->getPosition(), (host::Vec2{60 + 120, h - 70 - 4 * 140}));
    EXPECT_TRUE(button("menu_skill")->isTouchEnabled());
    EXPECT_FALSE(button("menu_skill")->getChildByName("lbl_open_level"));
    EXPECT_EQ(button("menu_skill")->getNormalTexture(), "picicon/menu_skill.png");
    EXPECT_EQ(button("menu_skill")->getPressedTexture(), "picicon/menu_skill_sel.png");
    // A tap opens the key and counts the use by the caption.
    events.clear();
    // Events recorded before this point were dropped, so the single open event expected below
    // belongs to the tap.
    hudtest::tap(button("menu_skill"));
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("str"), "menu_skill");
    EXPECT_EQ(lastScript(), (std::pair<std::string, nlohmann::json>{"count.onClientData", {{"cmd", "技能"}}}));
}

TEST_F(FunctionMenu, WithoutTheMenuTableEveryEntryIsLocked) {
    // The pass without a table has to run first, because unlock leaves one behind. A missing table
    // and an empty one must lock the same entries.
    for (bool withTable : {false, true}) {
        SCOPED_TRACE(withTable);
        if (withTable)
            unlock({});
        PanelMenu* m = openMenu();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->entries().size(), 18u);
        for (const auto& e : PanelMenu::menuTable()) {
            auto b = button(e.name);
            ASSERT_TRUE(b) << e.name;
            EXPECT_FALSE(b->isTouchEnabled());
            EXPECT_FALSE(b->isBright());
            auto t = std::dynamic_pointer_cast<host::Text>(b->getChildByName("lbl_open_level"));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->getString(), "1级开放");
            EXPECT_EQ(t->getPosition(), (host::Vec2{55, 3}));
        }
        // Closed here so that the second pass opens the menu anew on the empty table.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelMenu::kKey}}));
    }
}

TEST_F(FunctionMenu, DepotAndBackSendNoUsageReportAndSideButtonsOpenTheirKeys) {
    unlock({"menu_depot", "btn_main_rank"});
    ASSERT_TRUE(openMenu());
    events.clear();
    hudtest::tap(button("menu_depot"));
    // This reads the last script sent, so a usage report following the depot request would show up
    // here in its place.
    EXPECT_EQ(lastScript(), (std::pair<std::string, nlohmann::json>{
                                "gui.PanelBag.handlePanelData",
                                {{"actionid", "reqOpenDepot"}, {"params", nlohmann::json::object()}}}));
    EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());
    hudtest::tap(button("btn_main_rank"));
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).at(0).get<std::string>("str"), "btn_main_rank");
    EXPECT_EQ(lastScript(), (std::pair<std::string, nlohmann::json>{"count.onClientData", {{"cmd", "排行"}}}));
    // menu_store is not among the unlocked names and opens all the same. The events were not
    // cleared since the rank tap, hence back() for the newest one where the check above took the
    // first.
    hudtest::tap(button("menu_store"));
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), "menu_store");
    EXPECT_EQ(lastScript(), (std::pair<std::string, nlohmann::json>{"count.onClientData", {{"cmd", "商城"}}}));
    hudtest::tap(button("menu_back"));
    EXPECT_FALSE(panels->getPanel(PanelMenu::kKey));
    // Only the manager's own closing report goes out, no usage count.
    EXPECT_EQ(lastScript().first, LayerPanel::kGuidePath);
    forgetRequests();
    // Called directly, since a closed menu has no button left to tap. The requests were forgotten
    // just before, so the closing report cannot be mistaken for something this call sent.
    PanelMenu::pushMenuButton("menu_back"); // with the menu closed nothing at all goes out
    EXPECT_TRUE(requests().empty());
}

} // namespace panel_menu_test
