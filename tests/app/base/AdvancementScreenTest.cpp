// The advancement screens' pattern on a small member screen: the request at opening, what each
// reply redraws, the row tap, and the state starting over at the next opening.
#include "app/panels/base/AdvancementScreen.h"
#include "support/ScreenFixture.h"

namespace advancement_screen_test {

struct AdvancementSeen {
    std::vector<std::string> calls;
};
AdvancementSeen* g_advancementSeen = nullptr;

class AdvancementProbe : public AdvancementScreen {
public:
    AdvancementProbe() : AdvancementScreen("AdvProbe", "uilayout/AlertHint.uif") {}
    using AdvancementScreen::selectRow;

protected:
    void rebuildRows(const nlohmann::json& reply) override {
        g_advancementSeen->calls.push_back("rows:" + text(reply, "tag"));
    }
    void redrawDetail(const nlohmann::json& reply) override {
        g_advancementSeen->calls.push_back("detail:" + text(reply, "tag"));
    }
};

PanelRegistry advancementRegistry() {
    PanelRegistry reg = panel_all();
    PanelRow r;
    r.name = "AdvProbe";
    r.w = 560;
    r.h = 300;
    r.noBoader = r.noBg = r.noMask = true;
    r.make = makePanel<AdvancementProbe>;
    reg["test_adv"] = r;
    return reg;
}

class AdvancementScreens : public screentest::ScreenFixture {
protected:
    AdvancementScreens() : ScreenFixture(advancementRegistry()) { g_advancementSeen = &seen; }
    ~AdvancementScreens() override { g_advancementSeen = nullptr; }
    AdvancementProbe* probe() { return module<AdvancementProbe>("test_adv"); }
    AdvancementSeen seen;
};

TEST_F(AdvancementScreens, FreshRebuildsTheRowsUpdateRedrawsTheDetailAndATapAsksForTheRow) {
    const std::string path = "gui.AdvProbe.onPanelData";
    open("test_adv");
    ASSERT_TRUE(probe());
    EXPECT_EQ(scriptsTo(path), (std::vector<nlohmann::json>{{{"actionid", "fresh"}}}));
    EXPECT_TRUE(probe()->data().is_null());
    EXPECT_EQ(probe()->key(), 1);

    push("AdvProbe", R"({"cmd":"fresh","tag":"f","Data":[{"name":"a"},{"name":"b"}]})");
    EXPECT_EQ(seen.calls, std::vector<std::string>{"rows:f"});
    EXPECT_EQ(probe()->data().size(), 2u);
    push("AdvProbe", R"({"cmd":"updatefresh","tag":"u","Data":{"level":3}})");
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"rows:f", "detail:u"}));
    EXPECT_EQ(probe()->data(), (nlohmann::json{{"level", 3}}));
    push("AdvProbe", R"({"cmd":"updatefresh","tag":"none"})"); // no Data: nothing kept
    EXPECT_TRUE(probe()->data().is_null());
    push("Other", R"({"cmd":"fresh","tag":"x"})");
    EXPECT_EQ(seen.calls.size(), 3u);

    forgetRequests();
    probe()->selectRow(3);
    probe()->selectRow(2, {{"index", 5}, {"key", 9}});
    EXPECT_EQ(probe()->key(), 2);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, R"({"actionid":"updatefresh","key":3})");
    EXPECT_EQ(sent[1].payload, R"({"actionid":"updatefresh","key":2,"index":5})");

    close("test_adv");
    open("test_adv");
    ASSERT_TRUE(probe());
    EXPECT_EQ(probe()->key(), 1);
    EXPECT_TRUE(probe()->data().is_null());
}

} // namespace advancement_screen_test
