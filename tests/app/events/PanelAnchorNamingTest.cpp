// The red-packet and sponsor-title claims through the real panel manager: the "reqData" request at
// opening, the claim buttons (none before the first push, greyed ones still sending), the
// first-claim reward cells, the sponsor titles' attribute lines, their title animation made once
// and kept in place, the taken marks, and panels without a record left as they were.
#include "app/panels/events/PanelAnchor.h"
#include "app/panels/events/PanelNaming.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_anchor_naming_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kAnchorKey = "PanelAnchor";
constexpr const char* kAnchorPath = "gui.PanelAnchor.handlePanelData";
constexpr const char* kNamingKey = "PanelNaming";
constexpr const char* kNamingPath = "gui.PanelNaming.handlePanelData";

// A list of [attribute key, value] entries, as a JSON list of lists (not an object).
json namingBuffs(const std::vector<std::pair<std::string, int>>& entries) {
    // Built explicitly as an array because nlohmann turns a braced list of pairs that start with
    // strings into an object, which would lose the order of the entries and any repeated key.
    json out = json::array();
    for (const auto& [key, value] : entries)
        out.push_back(json::array({key, value}));
    return out;
}

// Serves both claim panels. The general helpers take the panel key, while cell() reads the
// red-packet panel and titlePart(), attrLines() and naming() read the sponsor-title panel. Each
// test opens a panel, pushes a state, then compares widgets and the requests sent to that panel's
// path.
class ClaimScreens : public screentest::ScreenFixture {
protected:
    ClaimScreens() {
        // One item for each of the six reward cells, so every id used in the pushes is known to
        // ItemConfig.
        for (int32_t id = 50001; id <= 50006; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "红包" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // Atlases for the two title ids the pushes use as "effects". Each gets its own frame
        // prefix, such as "t7001_".
        for (int id : {7001, 7002})
            device.atlas(AVATAR_RES::TITLE, id, "t" + std::to_string(id) + "_");
    }
    void openClaim(const char* key) {
        open(key);
        frames(2);
    }
    void claimPush(const char* type, const json& body) {
        push(type, body);
        frames(1);
    }
    void claimTap(const char* key, const std::string& name) {
        tapThrough(widget(key, name));
        frames(1);
    }
    // The reward cell: its type and count text, or nothing for an empty slot; "-" without a slot.
    std::string cell(int n) {
        // Each lookup tolerates a missing parent, so an absent box or slot ends as "-" and does
        // not crash the test. An existing slot without an item gives "".
        auto box = widget(kAnchorKey, "item_box" + std::to_string(n));
        auto slot = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = UIItem::slotState(slot);
        if (!st)
            return "-";
        if (!st->typeId)
            return "";
        auto num = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
        // A hidden or blank count label is read as 1. Item 50002 with count 1 therefore reads
        // "50002x1" whether or not the slot writes the number.
        const std::string count = num && num->isVisible() ? num->getString() : "";
        return std::to_string(*st->typeId) + "x" + (count.empty() ? "1" : count);
    }
    host::WidgetPtr titlePart(int panel, const std::string& name) {
        // The search starts inside Panel_<n> because the panels repeat the same child names, such
        // as "Button" and "att_1".
        auto p = widget(kNamingKey, "Panel_" + std::to_string(panel));
        return p ? std::dynamic_pointer_cast<host::Widget>(p->findByName(name)) : nullptr;
    }
    std::vector<std::string> attrLines(int panel) {
        std::vector<std::string> out;
        // The result has six entries whatever was drawn, so a line left over from an earlier push
        // shows up in a comparison.
        for (int j = 1; j <= 6; ++j) {
            auto t = std::dynamic_pointer_cast<host::Text>(titlePart(panel, "att_" + std::to_string(j)));
            out.push_back(t ? t->getString() : "<none>");
        }
        return out;
    }
    // The animation id the sprite plays, -1 for none.
    static int playing(const host::SpritePtr& s) {
        // getUser returns a pointer to the stored shared pointer, so both levels are checked
        // before use. An animation of another group also counts as none.
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a && (*a)->group == AVATAR_RES::TITLE ? (*a)->id : -1;
    }
    PanelNaming* naming() { return module<PanelNaming>(kNamingKey); }

    screentest::DeviceFiles device;
};

TEST_F(ClaimScreens, TheRedPacketScreenSendsNothingBeforeItsStateThenEveryClaim) {
    openClaim(kAnchorKey);
    EXPECT_EQ(scriptsTo(kAnchorPath), std::vector<json>{json({{"actionid", "reqData"}})});
    EXPECT_TRUE(widget(kAnchorKey, "Button1")->isVisible());
    EXPECT_FALSE(widget(kAnchorKey, "Button2")->isVisible());
    // Drops the opening request, so the empty list below speaks only of the taps.
    forgetRequests();
    for (const char* b : {"Button1", "Button", "Button3", "Button4"})
        claimTap(kAnchorKey, b);
    EXPECT_TRUE(scriptsTo(kAnchorPath).empty()) << "the buttons wait for the first push";

    claimPush("PanelAnchor", {{"cmd", "reqData"},
                              {"data", {{{"item", {{50001, 2}, {50002, 1}, {50003, 5}, {50004, 1}}}}}},
                              {"lingqu", 0},
                              {"lingqu2", 1},
                              {"lingqu3", 0},
                              {"lingqu4", 2}});
    EXPECT_TRUE(widget(kAnchorKey, "Button1")->isVisible());
    EXPECT_FALSE(widget(kAnchorKey, "Button2")->isVisible());
    // In this push "lingqu2" is 1 and "lingqu4" is 2, and both grey their buttons, while "lingqu3"
    // at 0 leaves Button3 bright. The plain "Button" belongs to the second claim.
    EXPECT_FALSE(widget(kAnchorKey, "Button")->isBright()) << "the 10 packet is taken";
    EXPECT_TRUE(widget(kAnchorKey, "Button3")->isBright());
    EXPECT_FALSE(widget(kAnchorKey, "Button4")->isBright());
    EXPECT_EQ(cell(1), "50001x2");
    EXPECT_EQ(cell(2), "50002x1");
    EXPECT_EQ(cell(3), "50003x5");
    EXPECT_EQ(cell(4), "50004x1");
    // The push lists four rewards for six cells. The last two must read "" (slot present, no item)
    // and not "-".
    EXPECT_EQ(cell(5), "") << "an empty slot";
    EXPECT_EQ(cell(6), "");

    // The index sent cannot be read off the widget name, since "Button" sends 2, so the pairs are
    // spelled out.
    const std::pair<const char*, int> claims[] = {{"Button1", 1}, {"Button", 2}, {"Button3", 3}, {"Button4", 4}};
    for (const auto& [name, index] : claims) {
        SCOPED_TRACE(name);
        forgetRequests();
        // Created anew in each pass and before the tap, so it holds the sound of this tap alone.
        screentest::PlayedSounds sounds;
        claimTap(kAnchorKey, name);
        EXPECT_EQ(scriptsTo(kAnchorPath), std::vector<json>{json({{"actionid", "draw"}, {"index", index}})})
            << "a greyed button still sends";
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"});
    }

    // The first claim taken: its stand-in shows in its place; rewards that are no pairs stay empty.
    claimPush("PanelAnchor", {{"cmd", "reqData"},
                              {"data", {{{"item", {{50005, 3}, 50001, {"x", 1}, {50002}, nullptr, {50006, "4"}}}}}},
                              {"lingqu", 1}});
    // "lingqu" at 1 swaps Button1 for Button2. The first claim is shown as taken by this exchange
    // and not by greying.
    EXPECT_FALSE(widget(kAnchorKey, "Button1")->isVisible());
    EXPECT_TRUE(widget(kAnchorKey, "Button2")->isVisible());
    // This push leaves out "lingqu2" to "lingqu4", and a missing mark counts as not taken, so the
    // buttons greyed earlier turn bright again.
    for (const char* b : {"Button", "Button3", "Button4"})
        EXPECT_TRUE(widget(kAnchorKey, b)->isBright()) << b;
    EXPECT_EQ(cell(1), "50005x3");
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(cell(n), "") << n;
    // The sixth reward stays in the sixth cell although four entries before it were unusable, and
    // its text count "4" is accepted.
    EXPECT_EQ(cell(6), "50006x4");

    claimPush("PanelAnchor", {{"cmd", "reqData"}, {"data", "none"}});
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(cell(n), "") << "no first-claim list empties every cell: " << n;
}

TEST_F(ClaimScreens, TheSponsorTitlesDrawTheirLinesAnimationAndTakenMark) {
    openClaim(kNamingKey);
    EXPECT_EQ(scriptsTo(kNamingPath), std::vector<json>{json({{"actionid", "reqData"}})});
    ASSERT_TRUE(naming());
    // The title sprites are created by a push, not by opening the panel.
    EXPECT_FALSE(naming()->titleSprite(1));

    claimPush(
        "PanelNaming",
        {{"cmd", "reqData"},
         {"gold", 648},
         {"data",
          {{{"buffinfo", namingBuffs({{"DC", 10}, {"DCMax", 20}, {"MC", 5}, {"MCMax", 8}, {"AC", 3}, {"ACMax", 4}})},
            {"effects", 7001},
            {"effectsx", 100},
            {"effectsy", 60},
            {"zoom", 80},
            {"lingqu", 1}},
           {{"buffinfo", json::array()}, {"effectsx", 10}, {"effectsy", 10}, {"zoom", 100}, {"lingqu", 0}}}}});
    EXPECT_EQ(widget<host::Text>(kNamingKey, "info3")->getString(), "648元");
    // A key and its "Max" partner form one line: DC 10 with DCMax 20 gives "攻击:+10-20". Six
    // entries make three lines, and the remaining labels are blank.
    EXPECT_EQ(attrLines(1), (std::vector<std::string>{"攻击:+10-20", "法术:+5-8", "防御:+3-4", "", "", ""}));
    EXPECT_EQ(attrLines(2), (std::vector<std::string>(6, "")));
    // The mark follows "lingqu", which is 1 in the first record and 0 in the second.
    EXPECT_TRUE(titlePart(1, "Buttonyc")->isVisible());
    EXPECT_FALSE(titlePart(2, "Buttonyc")->isVisible());
    EXPECT_TRUE(titlePart(1, "Button")->isVisible()) << "the claim button stays";

    auto sprite = naming()->titleSprite(1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getParent(), titlePart(1, "special").get());
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{100, 60}));
    EXPECT_EQ(playing(sprite), 7001);
    // "zoom" is a percentage, so 80 becomes a scale of 0.8.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.8f);
    EXPECT_GT(sprite->getNumberOfRunningActions(), 0u);
    // A record without "effects" still gets its sprite, only with nothing playing, so a later push
    // can start an animation on it.
    ASSERT_TRUE(naming()->titleSprite(2));
    EXPECT_EQ(playing(naming()->titleSprite(2)), -1) << "no effects, no animation";
    EXPECT_FALSE(naming()->titleSprite(3)) << "the third panel has no record";

    // Panel 1 is already marked as taken and still sends its claim. The index equals the panel
    // number.
    for (int i = 1; i <= 2; ++i) {
        forgetRequests();
        screentest::PlayedSounds sounds;
        tapThrough(titlePart(i, "Button"));
        frames(1);
        EXPECT_EQ(scriptsTo(kNamingPath), std::vector<json>{json({{"actionid", "draw"}, {"index", i}})});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"}) << i;
    }

    // A second push elsewhere does not move the sprite; without effects it plays nothing.
    claimPush(
        "PanelNaming",
        {{"cmd", "reqData"},
         {"gold", 1},
         {"data",
          {{{"buffinfo", namingBuffs({{"DC", 1}, {"DCMax", 2}})}, {"effectsx", 300}, {"effectsy", 5}, {"lingqu", 0}},
           {{"buffinfo", "bad"}, {"effects", 7002}, {"zoom", 150}, {"lingqu", 1}}}}});
    // Comparing the pointers proves the sprite was reused. Its place was fixed when it was made,
    // so the new "effectsx" of 300 has no effect.
    EXPECT_EQ(naming()->titleSprite(1), sprite) << "made once an opening";
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{100, 60}));
    // Stopping takes three things: the stored animation, the running actions and the last picture.
    // Any one left behind would keep the old title on screen or moving.
    EXPECT_EQ(playing(sprite), -1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getPictureName(), "") << "the old frame is gone";
    EXPECT_EQ(playing(naming()->titleSprite(2)), 7002);
    // Unlike the place, the scale is applied again to an existing sprite: "zoom" 150 gives 1.5.
    EXPECT_FLOAT_EQ(naming()->titleSprite(2)->getScale(), 1.5f);
    EXPECT_FALSE(titlePart(1, "Buttonyc")->isVisible());
    EXPECT_TRUE(titlePart(2, "Buttonyc")->isVisible());
    // The first push filled three lines and this one fills one, so lines two and three must be
    // blanked.
    EXPECT_EQ(attrLines(1), (std::vector<std::string>{"攻击:+1-2", "", "", "", "", ""}));
    // A "buffinfo" that is text gives no lines at all.
    EXPECT_EQ(attrLines(2), (std::vector<std::string>(6, "")));
}

TEST_F(ClaimScreens, APanelWithoutItsRecordKeepsWhatItShowed) {
    openClaim(kNamingKey);
    json three = json::array();
    for (int i = 0; i < 3; ++i)
        three.push_back(
            {{"buffinfo", namingBuffs({{"AC", i + 1}, {"ACMax", i + 2}})}, {"effects", 7001}, {"lingqu", 1}});
    claimPush("PanelNaming", {{"cmd", "reqData"}, {"gold", 100}, {"data", three}});
    const auto before = attrLines(3);
    // The third record is made with i = 2, so AC is 3 and ACMax is 4. Checking it first ensures
    // the later comparison is not between empty lines.
    EXPECT_EQ(before[0], "防御:+3-4");
    claimPush("PanelNaming", {{"cmd", "reqData"}, {"gold", 200}, {"data", {three[0], three[1]}}});
    EXPECT_EQ(attrLines(3), before);
    EXPECT_TRUE(titlePart(3, "Buttonyc")->isVisible());
    EXPECT_EQ(playing(naming()->titleSprite(3)), 7001);
    // The gold text did change, which proves the shorter push was handled and the third panel was
    // passed over, not the whole push.
    EXPECT_EQ(widget<host::Text>(kNamingKey, "info3")->getString(), "200元");

    // Hostile places and scales stay within bounds; entries that are no records change nothing.
    claimPush("PanelNaming", {{"cmd", "reqData"}, {"data", {1, "x", nullptr}}});
    EXPECT_EQ(attrLines(3), before);
    // The sprite takes its place only once per opening, so testing new coordinates needs a fresh
    // one.
    close(kNamingKey);
    frames(1);
    openClaim(kNamingKey);
    claimPush("PanelNaming",
              {{"cmd", "reqData"},
               {"data", {{{"effects", 7001}, {"effectsx", 1e300}, {"effectsy", -1e300}, {"zoom", 1e300}}}}});
    auto s = naming()->titleSprite(1);
    ASSERT_TRUE(s);
    // 1e300 lies far beyond the float range of about 3.4e38, so these limits hold only if the
    // values are bounded before they reach the sprite.
    EXPECT_LE(std::abs(s->getPositionX()), 10000.f);
    EXPECT_LE(std::abs(s->getPositionY()), 10000.f);
    EXPECT_LE(s->getScale(), 10.f);
}

} // namespace panel_anchor_naming_test
