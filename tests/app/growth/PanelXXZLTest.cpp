// The cultivation road through the real panel manager: the opening request, the buy buttons, the
// effect switch (0 taken as 1, only 1 and 2 flip), the ownership of both bodies from "init" and
// "update", the attribute rows (at most five), the preview's and the effect's placement with the
// bad places and groups, the price cells, and the preview of the worn items.
#include "app/panels/growth/PanelXXZL.h"

#include "app/NetTestUtil.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace panel_xxzl_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens the panel and finds its widgets, the path filters the requests it sent, and the
// type addresses a push to it. Key and type hold the same text here, yet they go to different
// helpers.
constexpr const char* kXxzlKey = "PanelXXZL";
constexpr const char* kXxzlPath = "gui.PanelXXZL.handlePanelData";
constexpr const char* kXxzlType = "PanelXXZL";
constexpr const char* kXxzlLayout = "uilayout/PanelXXZL.uif";

// Builds n attribute pairs whose value is the 1-based place: n = 3 gives ["HpMax", 1], ["MpMax",
// 2], ["Hit", 3]. The loop stops at 8, the length of keys, so a larger n cannot read past it.
json xxzlAttrs(int n) {
    const char* keys[] = {"HpMax", "MpMax", "Hit", "Dodge", "Luck", "HpRecoverValue", "AtkSpeed", "Move"};
    // Starting from an explicit array makes n = 0 give an empty list; a default json would stay
    // null.
    json out = json::array();
    for (int i = 0; i < n && i < 8; ++i)
        out.push_back(json::array({keys[i], i + 1}));
    return out;
}

// The valid reply that the tests copy and then spoil in one place. Nested braces whose items are
// pairs led by a text become objects, while {300, 200} stays an array. Scales are percentages: 80
// is expected as 0.8 on the preview and 120 as 1.2 on the effect.
json xxzlInit() {
    return {{"cmd", "init"},
            {"bHasMoti", 0},
            {"bHasXianti", 0},
            {"bSwitchOnOrOff", 1},
            {"motiConsume", {{"needCurrencyId", 10001}, {"needNum", 500}}},
            {"xiantiConsume", {{"needCurrencyId", 10002}, {"needNum", 20}}},
            {"effectinfo",
             {{"rngeffscale", 80},
              {"rngeffpos", {300, 200}},
              {"ngeffscale", 120},
              {"ngefftype", AVATAR_RES::EFFECT},
              {"ngeffid", 1140014},
              {"ngeffpos", {100, 150}}}},
            {"Buffinfo", xxzlAttrs(3)}};
}

// Shared ground for the screen tests: the constructor supplies the atlases, xxzlOpen and xxzlPush
// drive the panel, and the remaining helpers read back what it sent or shows. Requests pile up
// until forgetRequests, so a test that compares a whole list clears it first.
class XxzlScreen : public screentest::ScreenFixture {
protected:
    XxzlScreen() {
        // The ids tie in with the data used below: 10000000 is the look expected with nothing
        // worn, 8201 and 8202 are the InternalShow of the two test items, 1140014 is the effect in
        // xxzlInit, and 7001 serves the test of a second group.
        xxzlDevice.atlas(AVATAR_RES::ICLOTH, 10000000, "bare_");
        xxzlDevice.atlas(AVATAR_RES::ICLOTH, 8201, "robe_");
        xxzlDevice.atlas(AVATAR_RES::ICLOTH, 8202, "sword_");
        xxzlDevice.atlas(AVATAR_RES::EFFECT, 1140014, "fx_");
        xxzlDevice.atlas(AVATAR_RES::TITLE, 7001, "title_");
    }

    void xxzlOpen() {
        open(kXxzlKey);
        frames(1);
    }
    // Pushes one reply, then runs the animation manager by hand twice with a frame after each run.
    // Callers read the playing animation straight after this returns, without any wait of their
    // own.
    void xxzlPush(const json& body) {
        push(kXxzlType, body);
        frames(1);
        for (int i = 0; i < 2; ++i) {
            core::AnimationManager::getInstance().update();
            frames(1);
        }
    }
    std::vector<json> xxzlSent() { return scriptsTo(kXxzlPath); }
    void xxzlTap(const std::string& name) {
        tapThrough(widget(kXxzlKey, name));
        frames(1);
    }
    // The panel must be open and hold a node of this name, because the result is dereferenced at
    // once.
    bool xxzlShown(const std::string& name) { return widget(kXxzlKey, name)->isVisible(); }
    std::string xxzlText(const std::string& name) { return text(holder(kXxzlKey), name); }
    // Gives null when the holder is missing, has no such child, or the child is not a sprite, so
    // callers assert on the result before they read its place or scale.
    host::SpritePtr xxzlChild(const char* holderName, const char* name) {
        auto h = widget(kXxzlKey, holderName);
        return std::dynamic_pointer_cast<host::Sprite>(h ? h->getChildByName(name) : nullptr);
    }
    static std::optional<std::pair<int, int>> xxzlPlays(const host::SpritePtr& s) { return screentest::spritePlays(s); }
    // The demon body's and the immortal body's ownership as the screen shows it; nothing when the
    // three nodes of a body disagree.
    std::optional<std::pair<bool, bool>> xxzlOwnership() {
        const bool moti = xxzlShown("xiuxian_moti_opening");
        const bool xianti = xxzlShown("xiuxian_xianti_opening");
        // For each body the opened picture must show exactly when its button and its font picture
        // are hidden. The numbers cross over: font2 belongs to the moti side and font1 to the
        // xianti side. If the moti picture and the moti button were both visible, the first
        // comparison would hold and the result would be empty, which equals no expected pair.
        if (xxzlShown("xiuxian_activate_moti_btn") == moti || xxzlShown("xiuxian_font2") == moti ||
            xxzlShown("xiuxian_activate_xianti_btn") == xianti || xxzlShown("xiuxian_font1") == xianti)
            return std::nullopt;
        return std::pair{moti, xianti};
    }

    // A member is built before the constructor body runs, so the atlas calls there can use it
    // although it is declared last. It lives as long as the fixture.
    screentest::DeviceFiles xxzlDevice;
};

TEST_F(XxzlScreen, OpeningAsksOnceAndTheBuyButtonsSendAtOnce) {
    xxzlOpen();
    ASSERT_TRUE(isOpen(kXxzlKey));
    EXPECT_EQ(xxzlSent(), (std::vector<json>{{{"actionid", "init"}}}));
    // No reply has been pushed yet, so this is the state at opening: neither body owned and all
    // five attribute rows visible. It takes an "init" to hide the spare rows.
    EXPECT_EQ(xxzlOwnership(), (std::optional<std::pair<bool, bool>>{{false, false}}));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(xxzlShown("xiuxian_property_brief_" + std::to_string(i))) << i;
        EXPECT_TRUE(xxzlShown("xiuxian_property_" + std::to_string(i))) << i;
    }

    forgetRequests();
    // No reply arrives between the taps. The second moti tap must still send, which shows that the
    // button does not wait for an answer or lock after its first use.
    xxzlTap("xiuxian_activate_moti_btn");
    xxzlTap("xiuxian_activate_xianti_btn");
    xxzlTap("xiuxian_activate_moti_btn");
    EXPECT_EQ(xxzlSent(),
              (std::vector<json>{{{"actionid", "buyMoti"}}, {{"actionid", "buyXianti"}}, {{"actionid", "buyMoti"}}}));
}

TEST_F(XxzlScreen, TheSwitchFlipsBetweenOneAndTwoAndTakesZeroAsOne) {
    struct Case {
        const char* what;
        std::optional<json> value; // nothing: no "init" at all
        std::vector<int> sent;
    };
    // Three taps follow with no reply in between, so the screen has to keep the new value itself:
    // from 1 it sends 2, then 1, then 2. A 7 is sent back unchanged each time, and a text behaves
    // like 0. The case without "init" stands first, so no earlier push can have set its value.
    const std::vector<Case> cases{
        {"before any init", std::nullopt, {2, 1, 2}},
        {"0", json(0), {2, 1, 2}},
        {"1", json(1), {2, 1, 2}},
        {"2", json(2), {1, 2, 1}},
        {"not a number", json("on"), {2, 1, 2}},
        {"another number", json(7), {7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xxzlOpen();
        if (c.value) {
            json body = xxzlInit();
            body["bSwitchOnOrOff"] = *c.value;
            xxzlPush(body);
        }
        forgetRequests();
        for (int i = 0; i < 3; ++i)
            xxzlTap("xiuxian_effects_switch_btn");
        std::vector<json> want;
        for (int v : c.sent)
            want.push_back({{"actionid", "effectSwitch"}, {"bSwitchOnOrOff", v}});
        // Comparing the whole list also catches an extra or missing request, not just a wrong
        // number.
        EXPECT_EQ(xxzlSent(), want);
        close(kXxzlKey);
        frames(1);
    }
}

TEST_F(XxzlScreen, OwnershipFollowsInitAndUpdateWithZeroOrNothingAsNotOwned) {
    xxzlOpen();
    struct Case {
        json value; // null: the field is absent
        bool owned;
    };
    // A JSON null stands for "erase the field". The text "0" counts as zero just as the number
    // does, while -1 and "x" count as owned.
    const std::vector<Case> cases{{nullptr, false}, {0, false},  {0.0, false}, {"0", false}, {1, true},
                                  {2, true},        {"x", true}, {-1, true},   {"1", true}};
    for (const char* cmd : {"init", "update"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(cmd) + " " + c.value.dump());
            for (int which = 0; which < 2; ++which) {
                // The std::string makes this compare characters; two plain char pointers would be
                // compared by address.
                json body = cmd == std::string("init") ? xxzlInit() : json{{"cmd", "update"}};
                const char* mine = which == 0 ? "bHasMoti" : "bHasXianti";
                const char* other = which == 0 ? "bHasXianti" : "bHasMoti";
                // Giving the other body the opposite value exposes swapped fields. It also makes
                // the absent case meaningful: the round for bHasMoti sends bHasXianti = 1, and the
                // next round leaves bHasXianti out, so the screen must actively turn that body
                // back to not owned.
                body[other] = c.owned ? 0 : 1; // the other body the other way round
                if (c.value.is_null())
                    body.erase(mine);
                else
                    body[mine] = c.value;
                xxzlPush(body);
                const auto want = which == 0 ? std::pair{c.owned, !c.owned} : std::pair{!c.owned, c.owned};
                const std::optional<std::pair<bool, bool>> shown = want;
                EXPECT_EQ(xxzlOwnership(), shown);
            }
        }
    }
    // "update" changes only the ownership.
    forgetRequests();
    xxzlPush(json{{"cmd", "update"}, {"bHasMoti", 1}, {"bHasXianti", 1}, {"Buffinfo", xxzlAttrs(1)}});
    EXPECT_EQ(xxzlOwnership(), (std::optional<std::pair<bool, bool>>{{true, true}}));
    // The last "init" showed three rows, and this "update" carried a list of one. Row 3 would be
    // hidden had the list been used.
    EXPECT_TRUE(xxzlShown("xiuxian_property_brief_3"));
    EXPECT_EQ(xxzlSent(), std::vector<json>{});
}

TEST_F(XxzlScreen, AtMostFiveAttributeRowsShowAndTheOthersHide) {
    xxzlOpen();
    struct Case {
        json buffinfo;
        int shown;
    };
    // Seven pairs are cut to five rows. An object, a text and a null are no list and give no rows;
    // unlike in the ownership test, the null here is really sent as the field's value.
    const std::vector<Case> cases{{xxzlAttrs(3), 3},       {xxzlAttrs(7), 5}, {xxzlAttrs(5), 5},
                                  {json{{"HpMax", 5}}, 0}, {"x", 0},          {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffinfo.dump());
        json body = xxzlInit();
        body["Buffinfo"] = c.buffinfo;
        xxzlPush(body);
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(xxzlShown("xiuxian_property_brief_" + std::to_string(i)), i <= c.shown);
            EXPECT_EQ(xxzlShown("xiuxian_property_" + std::to_string(i)), i <= c.shown);
        }
    }
    // The last case left no row visible, so this push also proves that rows come back. Row 1 is
    // HpMax with the value 1 from xxzlAttrs.
    xxzlPush(xxzlInit());
    EXPECT_EQ(xxzlText("xiuxian_property_brief_1"), "生命值:");
    EXPECT_EQ(xxzlText("xiuxian_property_1"), "1");
}

TEST_F(XxzlScreen, InitPlacesThePreviewAndTheEffectAndFillsThePriceCells) {
    xxzlOpen();
    EXPECT_FALSE(xxzlShown("ngeffect_bg"));
    xxzlPush(xxzlInit());
    auto role = widget(kXxzlKey, "role_eff");
    EXPECT_TRUE(role->isVisible());
    // 80 / 100 = 0.8. For the preview, scale and place both go to role_eff itself; for the effect,
    // the scale goes to ngeffect_bg and the place to the sprite inside it.
    EXPECT_FLOAT_EQ(role->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(role->getPositionX(), 300);
    EXPECT_FLOAT_EQ(role->getPositionY(), 200);
    auto bg = widget(kXxzlKey, "ngeffect_bg");
    EXPECT_TRUE(bg->isVisible());
    EXPECT_FLOAT_EQ(bg->getScale(), 1.2f);
    auto effect = xxzlChild("ngeffect_bg", "mspriteEffect");
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPositionX(), 100);
    EXPECT_FLOAT_EQ(effect->getPositionY(), 150);
    EXPECT_EQ(xxzlPlays(effect), (std::optional<std::pair<int, int>>{{AVATAR_RES::EFFECT, 1140014}}));
    for (const auto& [cell, type] : {std::pair{"xiuxian_item_moti", 10001}, std::pair{"xiuxian_item_xiuxian", 10002}}) {
        auto st = UIItem::slotState(widget(kXxzlKey, cell)->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st) << cell;
        EXPECT_EQ(st->typeId, std::optional<int32_t>(type)) << cell;
    }

    // Another group of the animation manager plays there too.
    json body = xxzlInit();
    body["effectinfo"]["ngefftype"] = AVATAR_RES::TITLE;
    body["effectinfo"]["ngeffid"] = 7001;
    xxzlPush(body);
    EXPECT_EQ(xxzlPlays(xxzlChild("ngeffect_bg", "mspriteEffect")),
              (std::optional<std::pair<int, int>>{{AVATAR_RES::TITLE, 7001}}));

    // A group outside the manager's plays nothing; places that are not two numbers are (0, 0).
    for (const json& group : {json(0), json(16), json(-3), json("x"), json(nullptr)}) {
        SCOPED_TRACE(group.dump());
        // A good push first puts a playing effect back. Without it, an empty result could be left
        // over from the previous bad group instead of caused by this one.
        xxzlPush(xxzlInit());
        ASSERT_TRUE(xxzlChild("ngeffect_bg", "mspriteEffect"));
        body = xxzlInit();
        body["effectinfo"]["ngefftype"] = group;
        xxzlPush(body);
        EXPECT_EQ(xxzlPlays(xxzlChild("ngeffect_bg", "mspriteEffect")), std::nullopt);
    }
    // A place is taken whole or not at all: [1, "2"] gives (0, 0) and not (1, 0), and a third
    // number spoils it too. The effect sprite must still exist, so a bad place does not cancel the
    // effect.
    for (const json& place : {json::array({1}), json::array({1, "2"}), json("x"), json::array({1, 2, 3})}) {
        SCOPED_TRACE(place.dump());
        body = xxzlInit();
        body["effectinfo"]["rngeffpos"] = place;
        body["effectinfo"]["ngeffpos"] = place;
        xxzlPush(body);
        EXPECT_FLOAT_EQ(role->getPositionX(), 0);
        EXPECT_FLOAT_EQ(role->getPositionY(), 0);
        auto e = xxzlChild("ngeffect_bg", "mspriteEffect");
        ASSERT_TRUE(e);
        EXPECT_FLOAT_EQ(e->getPositionX(), 0);
        EXPECT_FLOAT_EQ(e->getPositionY(), 0);
    }

    // Prices that are not numbers read as 0: empty cells.
    body = xxzlInit();
    body["motiConsume"] = {{"needCurrencyId", "gold"}, {"needNum", "a"}};
    body["xiantiConsume"] = "none";
    xxzlPush(body);
    for (const char* cell : {"xiuxian_item_moti", "xiuxian_item_xiuxian"}) {
        auto st = UIItem::slotState(widget(kXxzlKey, cell)->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st) << cell;
        // Accepts both an unset type and a type of 0 as an empty cell.
        EXPECT_EQ(st->typeId.value_or(0), 0) << cell;
    }
}

TEST_F(XxzlScreen, ThePreviewShowsTheWornLooksOrTheBareLookWithoutCloth) {
    // Nothing worn: the bare look at its place, the weapon hidden.
    xxzlOpen();
    // No "init" is pushed in this test, so the preview has to be drawn by the opening alone.
    auto body = xxzlChild("role_eff", "img_role");
    ASSERT_TRUE(body);
    EXPECT_EQ(xxzlPlays(body), (std::optional<std::pair<int, int>>{{AVATAR_RES::ICLOTH, 10000000}}));
    EXPECT_FLOAT_EQ(body->getPositionX(), 110);
    EXPECT_FLOAT_EQ(body->getPositionY(), 220);
    EXPECT_FLOAT_EQ(body->getScale(), 2);
    auto weapon = xxzlChild("role_eff", "img_weapon");
    ASSERT_TRUE(weapon);
    EXPECT_FALSE(weapon->isVisible());
    close(kXxzlKey);
    frames(1);

    // Different scales and places keep cloth and weapon apart: 150 becomes 1.5 on the body and 80
    // becomes 0.8 on the weapon. InternalShow names the atlas that must play, not the item's own
    // id.
    for (const auto& [typeId, look, scale, x, y] :
         {std::tuple{82001, 8201, 150, 100, 200}, std::tuple{82002, 8202, 80, 30, 40}}) {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "piece";
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = 1;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
    }
    // The items arrive as change messages through the client's parser, into the cloth and weapon
    // positions, while the panel is closed. The reopening below must find them there.
    for (const auto& [pos, typeId] :
         {std::pair{Const::ITEM_CLOTH_POSITION, 82001}, std::pair{Const::ITEM_WEAPON_POSITION, 82002}}) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyItemChange);
        nettest::writeNetItem(m, pos, typeId, 1, NetItem::kSilent);
        NetClient.ParseMsg(m);
    }
    xxzlOpen();
    // The sprites are looked up again, since the earlier pointers belong to the panel that was
    // closed.
    body = xxzlChild("role_eff", "img_role");
    weapon = xxzlChild("role_eff", "img_weapon");
    ASSERT_TRUE(body && weapon);
    EXPECT_EQ(xxzlPlays(body), (std::optional<std::pair<int, int>>{{AVATAR_RES::ICLOTH, 8201}}));
    EXPECT_FLOAT_EQ(body->getPositionX(), 100);
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(xxzlPlays(weapon), (std::optional<std::pair<int, int>>{{AVATAR_RES::ICLOTH, 8202}}));
    EXPECT_TRUE(weapon->isVisible());
    EXPECT_FLOAT_EQ(weapon->getPositionY(), 40);
    EXPECT_FLOAT_EQ(weapon->getScale(), 0.8f);
}

TEST(XxzlLayout, TheLayoutHasTheNodesTheScreenNeeds) {
    enum { kPanel = 0, kImage = 1, kButton = 2, kLabel = 3 };
    const char* f = kXxzlLayout;
    // The rows fix the names and parents that the panel and the tests look up, such as
    // xiuxian_font2 under the moti background. Renaming or moving a node in the layout fails here
    // before it shows up as a missing widget on the screen.
    std::vector<screentest::LayoutNode> nodes{
        {f, "xiuxian_effects_switch_btn", "xiuxian_bg", kButton, "", true},
        {f, "role_eff", "xiuxian_bg", kPanel, std::nullopt, true},
        {f, "ngeffect_bg", "xiuxian_bg", kPanel, std::nullopt, false},
        {f, "xiuxian_item_moti", "xiuxian_moti_bg", kImage, std::nullopt, true},
        {f, "xiuxian_font2", "xiuxian_moti_bg", kImage, std::nullopt, true},
        {f, "xiuxian_activate_moti_btn", "xiuxian_moti_bg", kButton, "", true},
        {f, "xiuxian_moti_opening", "xiuxian_moti_bg", kImage, std::nullopt, false},
        {f, "xiuxian_item_xiuxian", "xiuxian_xianti_bg", kImage, std::nullopt, true},
        {f, "xiuxian_font1", "xiuxian_xianti_bg", kImage, std::nullopt, true},
        {f, "xiuxian_activate_xianti_btn", "xiuxian_xianti_bg", kButton, "", true},
        {f, "xiuxian_xianti_opening", "xiuxian_xianti_bg", kImage, std::nullopt, false},
    };
    // These names are built with a number at run time, so searching the code for a full name such
    // as xiuxian_property_3 does not find its use.
    for (int i = 1; i <= 5; ++i) {
        nodes.push_back({f, "xiuxian_property_brief_" + std::to_string(i), "xiuxian_bg", kLabel, "", false});
        nodes.push_back({f, "xiuxian_property_" + std::to_string(i), "xiuxian_bg", kLabel, "", false});
    }
    screentest::expectLayoutRows(f, "PanelXXZL", nodes);
    screentest::expectBuiltRoot(f, "PanelXXZL", 1185, 872);
}

} // namespace panel_xxzl_test
