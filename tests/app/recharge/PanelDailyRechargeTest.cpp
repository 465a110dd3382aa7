// The daily recharge through the real panel manager: its build (background picture, the digit
// label, the hidden button, the six glows), the button's two states by the missing amount and the
// target (gateway screen or claim), the art kept once claimed, the claimed mark, and its layout.
#include "app/panels/recharge/PanelDailyRecharge.h"

#include "../ActivityScreenParts.h"
#include "app/Notify.h"
#include "app/init.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <string>
#include <vector>

namespace panel_daily_recharge_test {

using nlohmann::json;
using utiltest::tapThrough;

// This one text is both the key the panel is opened by and the type its pushes carry, so a change
// here must be matched in the pushes, which spell it out again.
constexpr const char* kDailyPayKey = "PanelDailyRecharge";
// Requests are looked up by this path, so a panel that sent to another path would fail the checks
// that expect a request but pass those that expect none.
constexpr const char* kDailyPayPath = "gui.PanelDailyRecharge.onPanelData";

class DailyPayScreen : public screentest::ScreenFixture {
protected:
    // The picture, both effect atlases and the six item names are registered before the panel
    // opens, because the build already uses some of them. The test bodies therefore start with an
    // open, settled panel that has had no data yet.
    DailyPayScreen() {
        dailyDevice.file("needload/panel_daily_recharge.png");
        dailyDevice.atlas(AVATAR_RES::EFFECT, 65078, "glow_");
        dailyDevice.atlas(AVATAR_RES::EFFECT, 300031, "claim_");
        for (int id = 42001; id <= 42006; ++id)
            addItem(id, "日充" + std::to_string(id));
        open(kDailyPayKey);
        settle();
    }

    // Sends a whole, well-formed update. The amount still missing is againc, ling is 1 once the
    // day's reward is taken, and need is the target that picks the recharge art. Tests for absent
    // or malformed fields go through dailyPushBody instead.
    void dailyPush(double againc, double ling, bool hideBtn, double need = 600) {
        dailyPushBody({{"cmd", "updateRechargeAwards"},
                       {"againc", againc},
                       {"ling", ling},
                       {"hideBtn", hideBtn},
                       {"dataTable",
                        {{"value", 1288},
                         {"ids", {42001, 42002, 42003, 42004, 42005, 42006}},
                         {"nums", {1, 2, 3, 4, 5, 6}},
                         {"need", need}}}});
    }
    // Settles after the push, so that the checks which follow read the screen after the data has
    // been applied.
    void dailyPushBody(const json& body) {
        push("PanelDailyRecharge", body.dump());
        settle();
    }
    std::shared_ptr<host::Button> dailyButton() { return widget<host::Button>(kDailyPayKey, "btnState"); }
    // Reads the button's normal picture, which is how the tests tell its states apart. A missing
    // button gives a text that matches no art name, so the comparison fails instead of crashing.
    std::string dailyArt() {
        auto b = dailyButton();
        return b ? b->getNormalTexture() : "<none>";
    }
    // Searches from the panel's root by name and gives null when the panel, the node or the
    // expected kind is missing, so callers must check before using it.
    std::shared_ptr<host::TextAtlas> dailyDigits() {
        auto root = holder(kDailyPayKey);
        return root ? std::dynamic_pointer_cast<host::TextAtlas>(root->findByName("dailyRechargeNum")) : nullptr;
    }
    // The digit label's text; "<none>" without the label.
    std::string dailyDigitText() {
        auto d = dailyDigits();
        return d ? d->getString() : "<none>";
    }
    void dailyTap() {
        tapThrough(dailyButton());
        frames(1);
    }
    screentest::DeviceFiles dailyDevice;

    // Keeps the full field set of each opening event, so a comparison fails on an extra field as
    // well as on a missing or different one.
    std::vector<json> dailyOpened() {
        std::vector<json> out;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            out.push_back(e.fields);
        return out;
    }
};

TEST_F(DailyPayScreen, TheBuildAddsTheDigitsAndTheGlowsAndHidesTheButtonUntilTheFirstData) {
    // The complete request list is compared: opening must ask for data exactly once and send
    // nothing else to this path.
    EXPECT_EQ(scriptsTo(kDailyPayPath), std::vector<json>{json({{"actionid", "reqUpdateData"}})});
    auto digits = dailyDigits();
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "0");
    EXPECT_EQ(digits->getPictureName(), "fonts/rechargeNum.png");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 20);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 60);
    EXPECT_EQ(digits->getFirstChar(), U'0');
    EXPECT_EQ(digits->getPosition(), (host::Vec2{391, 335}));
    EXPECT_EQ(digits->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    ASSERT_TRUE(digits->getParent());
    EXPECT_EQ(digits->getParent()->getName(), "PanelDailyRecharge");

    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        auto icon = widget(kDailyPayKey, "icon" + std::to_string(i));
        ASSERT_TRUE(icon);
        // The glow is looked up under its icon, so its position of 32, 32 below is relative to
        // that icon and not to the panel.
        auto glow = std::dynamic_pointer_cast<host::Sprite>(icon->getChildByName("dailyRechargeGlow"));
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->getPosition(), (host::Vec2{32, 32}));
        EXPECT_EQ(glow->getLocalZOrder(), 10);
        EXPECT_TRUE(glow->isBlendAdditive());
        EXPECT_EQ(screentest::spritePlays(glow), (std::optional<std::pair<int, int>>{{AVATAR_RES::EFFECT, 65078}}));
    }
    auto bg = widget<host::ImageView>(kDailyPayKey, "panelBg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/panel_daily_recharge.png");

    EXPECT_FALSE(seen(kDailyPayKey, "btnState"));
    EXPECT_FALSE(seen(kDailyPayKey, "imgYlq"));
    // Drops the data request made by opening. Otherwise the empty-list check after the tap would
    // fail on it.
    forgetRequests();
    ASSERT_TRUE(dailyButton());
    dailyButton()->setVisible(true); // a button with no state does nothing, even when tapped
    dailyTap();
    EXPECT_TRUE(scriptsTo(kDailyPayPath).empty());
    ASSERT_TRUE(module<PanelDailyRecharge>(kDailyPayKey));
    EXPECT_EQ(module<PanelDailyRecharge>(kDailyPayKey)->action(), PanelDailyRecharge::Action::None);
}

TEST_F(DailyPayScreen, AMissingAmountLeadsToTheGatewayScreenWithTheArtOfItsTarget) {
    struct Case {
        double need;
        const char* art;
    };
    // The missing amount is 30 in each case, so only the target changes the art: 600 and 700 give
    // btn_cdxq, while 100 and 648 give btn_jxcz. Neither group is a plain range, since 648 lies
    // between 600 and 700.
    for (const Case& c : {Case{600, "btn_cdxq"}, Case{700, "btn_cdxq"}, Case{100, "btn_jxcz"}, Case{648, "btn_jxcz"}}) {
        SCOPED_TRACE(c.need);
        dailyPush(30, 0, false, c.need);
        EXPECT_EQ(dailyArt(), c.art);
        EXPECT_EQ(dailyDigitText(), "30");
        EXPECT_TRUE(seen(kDailyPayKey, "btnState"));
        EXPECT_FALSE(seen(kDailyPayKey, "imgYlq"));
        // Requests and events are both cleared after the push and before the tap, so what is found
        // next comes from the tap alone. Without this the second case would also see the first
        // case's opening event.
        forgetRequests();
        events.clear();
        dailyTap();
        EXPECT_EQ(dailyOpened(), std::vector<json>{json({{"str", "panel_charge"}})});
        EXPECT_TRUE(scriptsTo(kDailyPayPath).empty());
        // The opened screen is closed again so that each target starts from the same set of open
        // panels.
        close("panel_charge");
        frames(1);
    }
    ASSERT_TRUE(dailyButton());
    // The effect belongs to the claim state, so after four recharge states the button must carry
    // none.
    EXPECT_FALSE(dailyButton()->getChildByName("spriteEffect"));
}

TEST_F(DailyPayScreen, AMetTargetClaimsWithItsArtAndEffectAndAClaimedDayShowsTheMark) {
    // A missing amount of 0 with ling at 0 means the target is met and the reward is still there,
    // which selects the claim art and action.
    dailyPush(0, 0, false);
    EXPECT_EQ(dailyArt(), "btn_lqjl");
    ASSERT_TRUE(dailyButton());
    auto effect = std::dynamic_pointer_cast<host::Sprite>(dailyButton()->getChildByName("spriteEffect"));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getPosition(), (host::Vec2{67, 18}));
    EXPECT_EQ(screentest::spritePlays(effect), (std::optional<std::pair<int, int>>{{AVATAR_RES::EFFECT, 300031}}));
    EXPECT_EQ(dailyDigitText(), "0");
    forgetRequests();
    events.clear();
    dailyTap();
    EXPECT_EQ(scriptsTo(kDailyPayPath), std::vector<json>{json({{"actionid", "receive"}})});
    // The claim tap must only send its request. An opening event here would mean that the recharge
    // action was still in force.
    EXPECT_TRUE(dailyOpened().empty());

    // Claimed: the state stays as it was, the button hides and the mark shows.
    dailyPush(0, 1, true);
    EXPECT_FALSE(seen(kDailyPayKey, "btnState"));
    EXPECT_TRUE(seen(kDailyPayKey, "imgYlq"));
    EXPECT_EQ(dailyArt(), "btn_lqjl");
    ASSERT_TRUE(module<PanelDailyRecharge>(kDailyPayKey));
    // Hiding the button does not reset the action: it stays at Claim from the earlier push.
    EXPECT_EQ(module<PanelDailyRecharge>(kDailyPayKey)->action(), PanelDailyRecharge::Action::Claim);
    // An amount of 50 would select recharge art on an unclaimed day. With ling at 1 the art stays
    // as it was, yet the digits and the button's visibility still follow the push.
    dailyPush(50, 1, false);
    EXPECT_EQ(dailyArt(), "btn_lqjl") << "with the day's reward taken, the art is kept";
    EXPECT_EQ(dailyDigitText(), "50");
    EXPECT_TRUE(seen(kDailyPayKey, "btnState"));
    EXPECT_FALSE(seen(kDailyPayKey, "imgYlq"));
}

TEST_F(DailyPayScreen, ATrueOrNonZeroHideBtnHidesTheButton) {
    struct Case {
        json hideBtn;
        bool hidden;
    };
    // The kinds are read differently: true, the number 1 and the text "1" hide the button, while
    // the texts "true" and "false", an empty text, "0" and null leave it showing.
    const std::vector<Case> cases{{true, true},     {false, false},  {0, false},  {1, true},    {"1", true},
                                  {"false", false}, {"true", false}, {"", false}, {"0", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideBtn.dump());
        // From a hidden button each time, so a reading that keeps it hidden shows.
        dailyPush(0, 1, true);
        ASSERT_FALSE(seen(kDailyPayKey, "btnState"));
        // This body has no data table, so the button's visibility must be handled even when there
        // are no rewards to draw.
        dailyPushBody({{"cmd", "updateRechargeAwards"}, {"againc", 0}, {"ling", 1}, {"hideBtn", c.hideBtn}});
        EXPECT_EQ(seen(kDailyPayKey, "btnState"), !c.hidden);
        EXPECT_EQ(seen(kDailyPayKey, "imgYlq"), c.hidden);
    }
}

TEST_F(DailyPayScreen, TheRewardsAndTheirValueAreDrawnAndBadFieldsReadAsNothing) {
    // The fraction checks that the amount reaches the label as 120.5 and is neither rounded nor
    // padded with zeros.
    dailyPush(120.5, 0, false);
    EXPECT_EQ(activityparts::rewardSlots([&](const std::string& n) { return widget(kDailyPayKey, n); }),
              (std::vector<int>{42001, 42002, 42003, 42004, 42005, 42006}));
    EXPECT_EQ(text(holder(kDailyPayKey), "labAllVcion"), "价值：1288灵符");
    EXPECT_EQ(dailyDigitText(), "120.5");

    // No data table, fields of the wrong kind: empty slots and a 0 amount, which is a met target.
    dailyPushBody({{"cmd", "updateRechargeAwards"}, {"againc", "x"}, {"ling", nullptr}, {"dataTable", {1, 2}}});
    EXPECT_EQ(activityparts::rewardSlots([&](const std::string& n) { return widget(kDailyPayKey, n); }),
              (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(text(holder(kDailyPayKey), "labAllVcion"), "价值：灵符");
    EXPECT_EQ(dailyDigitText(), "0");
    EXPECT_EQ(dailyArt(), "btn_lqjl");
    EXPECT_TRUE(seen(kDailyPayKey, "btnState"));

    // Other commands and types leave the screen alone.
    push("PanelDailyRecharge", json{{"cmd", "fresh"}, {"hideBtn", true}}.dump());
    // This type is only the beginning of the real one, so the panel must compare the whole type.
    // Both pushes ask for hiding, which makes a wrongly accepted one visible in the check below.
    push("PanelDailyRec", json{{"cmd", "updateRechargeAwards"}, {"hideBtn", true}}.dump());
    frames(1);
    EXPECT_TRUE(seen(kDailyPayKey, "btnState"));
}

TEST(DailyPayLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* file = "uilayout/PanelDailyRecharge.uif";
    const std::string root = "PanelDailyRecharge";
    std::vector<LayoutNode> want{
        {file, "panelBg", root, 1, std::nullopt, true},
        {file, "panel_close", root, 2, std::nullopt, true},
        {file, "Image_12", root, 1, std::nullopt, true},
        {file, "Image_12_0", root, 1, std::nullopt, true},
        {file, "btnState", root, 2, std::nullopt, true, "outline(0e0600,1);zoomscale(-0.12)"},
        {file, "labAllVcion", root, 3, "礼包总价值：1000灵符", true},
        {file, "imgYlq", root, 2, "已领取", false},
    };
    for (int i = 1; i <= 6; ++i)
        want.push_back({file, "icon" + std::to_string(i), root, 1, std::nullopt, true});
    // Checks the stored rows first and the tree built from them next. The 881 used here as the
    // root's width is also the right edge in the label check at the end.
    screentest::expectLayoutRows(file, root, want);
    screentest::expectBuiltRoot(file, root, 881, 500);

    auto rows = UILayoutLoader::readRows(file);
    // The rows are dereferenced in the loop below, so a layout that cannot be read has to stop the
    // test here.
    ASSERT_TRUE(rows);
    for (const auto& [name, res] : std::vector<std::pair<std::string, std::string>>{{"panel_close", "btn_panel_close3"},
                                                                                    {"Image_12", "img_recharge_desp"},
                                                                                    {"Image_12_0", "img_mrcz"},
                                                                                    {"btnState", "btn_cdxq"},
                                                                                    {"icon1", "img_cell"},
                                                                                    {"imgYlq", "btn_red3"}}) {
        SCOPED_TRACE(name);
        auto found = screentest::layoutRowsUnder(*rows, name, root);
        // Exactly one row may match under the root. This also guards the access to the first
        // element on the next line.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->res.value_or(""), res);
    }
    auto label = screentest::layoutRowsUnder(*rows, "labAllVcion", root);
    ASSERT_EQ(label.size(), 1u);
    // A row without an x reads as 0, which is neither below 0 nor above 881, so a missing position
    // fails the check and does not pass as off-screen.
    EXPECT_TRUE(label[0]->x.value_or(0) < 0 || label[0]->x.value_or(0) > 881) << "outside the visible area";
}

} // namespace panel_daily_recharge_test
