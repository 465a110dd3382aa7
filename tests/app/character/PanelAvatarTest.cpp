// The five-page character sheet: the page its opening record picks (server pushes included), the
// hidden tab group, and the role page: sets, shortcuts, values, bars, fight point, looks, worn
// slots, the red mark, and the pushes handed to the inner power page.
#include "app/panels/character/PanelAvatar.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UITab.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace panel_avatar_test {

using utiltest::tapThrough;

// What the server and the host's resources know the sheet's parts by.
constexpr const char* kSheetInnerScript = "gui.PanelInnerPower.onOpenPanel";
// The look the body is expected to draw when no clothes are worn. The fixture registers its frames
// under the prefix "bare_", so a test can tell it from a worn look by the picture's name.
constexpr int64_t kSheetBareBody = 10000000;
// Effect ids the sheet asks for by itself. A test that checks one of these effects first registers
// frames under its id, each with its own prefix, and then looks for that prefix in the sprite's
// picture name.
constexpr int kSheetHpFx = 34048, kSheetFightFx = 80060, kSheetSlotHalo = 65078;

// Opens the sheet by each of its routes and reads back what it drew. Tests follow one pattern: set
// values on the role, the items or the character, open the sheet or dispatch the matching change
// event, let frames run, then compare widgets. The client's data is global, so it is emptied on
// both sides of a test.
class PanelAvatarSheet : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "extend_Avatar";

    // A level of 150 is below the 200 that the second set needs, so tests that swap sets raise it
    // themselves. The bare body's frames are registered here because a sheet opened without
    // clothes draws them.
    PanelAvatarSheet() {
        makeRole(10, 10);
        role->setNetValue(Const::net_name, std::string("侠客"));
        role->setNetValue(Const::net_job, int64_t(100));
        role->setNetValue(Const::net_level, int64_t(150));
        NetClient.mItems.clear();
        NetClient.mCharacter = NetCharacter{};
        anims.atlas(AVATAR_RES::ICLOTH, kSheetBareBody, "bare_");
    }
    // NetClient outlives the fixture, so worn items and attributes left in it would show up in the
    // next test's sheet.
    ~PanelAvatarSheet() override {
        NetClient.mItems.clear();
        NetClient.mCharacter = NetCharacter{};
    }

    // The server's "PanelOne", heard by the game scene's listener as in play.
    void serverPanelOne(const std::string& panelName) {
        // A listener that exists just for this call stands in for the game scene's. It passes on
        // "PanelOne" and ignores other types of panel data.
        NetEventProxy scene(NetClient);
        scene.addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), [](const NotifyEvent& e) {
            if (e.get<std::string>("type") == "PanelOne")
                UISceneGame.handlePanelData(e);
        });
        push("PanelOne", nlohmann::json{{"panelName", panelName}});
        // Removed straight after the push, so that a later call does not have the same message
        // handled by two listeners.
        scene.removeAllEventListeners();
        completeAtlas(kKey);
        frames(1);
    }
    // The server's "open", which the network client turns into the opening itself.
    void serverOpen(const nlohmann::json& body) {
        push("open", body);
        completeAtlas(kKey);
        frames(1);
    }
    // Keys in extra become part of the client's open record, which is how a test asks for a page.
    // A failed ASSERT returns from this helper alone, not from the test that called it.
    void openSheet(nlohmann::json extra = nlohmann::json::object()) {
        open(kKey, std::move(extra));
        frames(1);
        ASSERT_TRUE(isOpen(kKey));
    }
    PanelAvatar* sheet() const { return module<PanelAvatar>(kKey); }
    // Null while the sheet is not open. Tests that write page()-> without a check rely on having
    // opened the sheet first.
    RolePage* page() const { return sheet() ? sheet()->rolePage() : nullptr; }
    host::WidgetPtr roleRoot() const { return sheet() ? sheet()->pageRoot("role") : nullptr; }
    void tapOn(const std::string& name) {
        tapThrough(widget(kKey, name));
        frames(2);
    }
    // Looks among the direct children of the role page's root. The result is null when the page is
    // not built, the name is absent or the node is not a sprite, so tests assert it before use.
    host::SpritePtr layer(const char* name) const {
        auto root = roleRoot();
        return std::dynamic_pointer_cast<host::Sprite>(root ? root->getChildByName(name) : nullptr);
    }
    // The fallback text lets a missing or wrong node fail as a readable string mismatch instead of
    // a null dereference.
    static std::string shows(const host::NodePtr& node) {
        auto s = std::dynamic_pointer_cast<host::Sprite>(node);
        return s ? s->getPictureName() : "<no sprite>";
    }
    // An item type with an inner look, worn at a position.
    static void wear(int32_t pos, int typeId, int look, int dynamic) {
        // The scale of 80 is there to be ignored: tests that wear these items expect the layer's
        // own scale, 1.5 or 1, so a page that started to use the item's scale would fail them.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = 80;
        c.InternalShowX = 11;
        c.InternalShowY = 22;
        // The fixture's destructor empties the items but does not take this entry out of the
        // global config, so different looks should be given different type ids.
        ItemConfig.LoadConfig(c);
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
    // Changing the role or the items is not enough for a redraw in these tests; this event follows
    // the change. It carries no values, so the page has to read the current ones from the client.
    void looksChanged() {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
        frames(1);
    }

    // As a member it is ready before the constructor's body runs, which already adds the bare
    // body's frames to it.
    screentest::DeviceFiles anims;
};

// ---- the frame and the page choice

TEST_F(PanelAvatarSheet, TheOpeningRecordPicksThePage) {
    enum class By { PanelOne, ServerOpen, Client };
    struct Case {
        By by;
        nlohmann::json record; // the "open" push's body, or the client's open record
        std::string page;      // "" for none
    };
    const nlohmann::json k = kKey;
    // A "tab" inside "extend" goes before the outer one: outer 1 with inner 2 opens innerPower. A
    // string there picks no page and does not fall back to the outer tab, while an "extend"
    // without a tab does. In the client's record a string tab gives way to "index", and a string
    // index leaves the default, role. Numbers 3 to 5 and 2.5 open the sheet with no page.
    const Case cases[] = {
        {By::PanelOne, nullptr, "role"},
        {By::ServerOpen, {{"name", k}}, "role"},
        {By::ServerOpen, {{"name", k}, {"tab", 2}}, "innerPower"},
        {By::ServerOpen, {{"name", k}, {"tab", 1}, {"extend", {{"tab", 2}}}}, "innerPower"},
        {By::ServerOpen, {{"name", k}, {"tab", 1}, {"extend", {{"tab", "2"}}}}, ""},
        {By::ServerOpen, {{"name", k}, {"tab", 2}, {"extend", {{"x", 1}}}}, "innerPower"},
        {By::ServerOpen, {{"name", k}, {"tab", 3}}, ""},
        {By::ServerOpen, {{"name", k}, {"tab", 4}}, ""},
        {By::ServerOpen, {{"name", k}, {"tab", 5}}, ""},
        {By::Client, {{"tab", 2.5}}, ""},
        {By::Client, {{"index", 2}}, "innerPower"},
        {By::Client, {{"tab", "1"}, {"index", 2}}, "innerPower"},
        {By::Client, {{"tab", 1}, {"index", 2}}, "role"},
        {By::Client, {{"index", "2"}}, "role"},
        {By::Client, {{"mParam", "x"}, {"tab", 2}}, "innerPower"},
    };
    // The page is picked while the sheet opens, so each case needs a fresh one; the close at the
    // end of the loop also keeps pages built by one case from being found by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        if (c.by == By::PanelOne)
            serverPanelOne(kKey);
        else if (c.by == By::ServerOpen)
            serverOpen(c.record);
        else
            openSheet(c.record);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(sheet()->currentPage(), c.page);
        // Both keys are checked in each case, so a page that was built without being asked for
        // fails just as a missing one does. With no page picked, both roots must be null.
        for (const char* key : {"role", "innerPower"}) {
            auto root = sheet()->pageRoot(key);
            EXPECT_EQ(root != nullptr, c.page == key) << key << ": built only when shown";
            if (root) {
                EXPECT_TRUE(root->isVisible());
                EXPECT_EQ(root->getPosition(), (host::Vec2{0, 0}));
            }
        }
        close(kKey);
        frames(1);
        ASSERT_FALSE(isOpen(kKey));
    }
}

TEST_F(PanelAvatarSheet, TheTabGroupHasTwoTwoLineTabsThatAreNeverSeenAndPagesStayBuilt) {
    openSheet();
    auto tabs = widget<UITab>(kKey, "box_tab");
    ASSERT_TRUE(tabs);
    // There are tabs for just two of the five page numbers. Their tags equal their index, which
    // counts from 1.
    ASSERT_EQ(tabs->getTabs().size(), 2u);
    EXPECT_EQ(tabs->getItemByIndex(1)->getTag(), 1);
    EXPECT_EQ(tabs->getItemByIndex(2)->getTag(), 2);
    EXPECT_EQ(text(tabs->getItemByIndex(1), "lblTitle"), "角\n色");
    EXPECT_EQ(text(tabs->getItemByIndex(2), "lblTitle"), "内\n功");
    EXPECT_FALSE(seen(kKey, "box_tab")) << "the node that holds the tab group is hidden";

    // Held so that the last check can compare pointers: a page that was built again would have a
    // different root.
    auto role = sheet()->pageRoot("role");
    ASSERT_TRUE(role);
    struct Step {
        int64_t page;
        const char* shown; // "" for none
    };
    // Page 4 is in range but has nothing to show, so the current page becomes empty. 6 and 0 are
    // out of range and change nothing, which is why innerPower, shown by the step before them, has
    // to remain.
    for (const Step& s : {Step{2, "innerPower"}, Step{1, "role"}, Step{4, ""}, Step{2, "innerPower"},
                          Step{6, "innerPower"}, Step{0, "innerPower"}}) {
        SCOPED_TRACE(s.page);
        sheet()->showPanelPage(s.page);
        EXPECT_EQ(sheet()->currentPage(), s.shown);
        EXPECT_EQ(role->isVisible(), std::string(s.shown) == "role");
    }
    EXPECT_EQ(sheet()->pageRoot("role"), role) << "a built page is kept";
}

// ---- the set switch and the shortcuts

TEST_F(PanelAvatarSheet, TheSecondSetOpensFromLevel200WithTheNoticeBelow) {
    // The levels sit on both sides of the limit: 199 is refused, 200 is the first that opens.
    struct Case {
        int64_t level;
        bool opens;
    };
    for (const Case& c : {Case{199, false}, Case{200, true}, Case{201, true}}) {
        SCOPED_TRACE(c.level);
        // The refused case leaves its notice in the queue, and the next case expects an empty
        // queue.
        clearQueuedAlerts();
        role->setNetValue(Const::net_level, c.level);
        openSheet();
        EXPECT_TRUE(page()->mainEquipsShown());
        EXPECT_EQ(picture(kKey, "img_equips_type"), "voskshen");
        tapOn("btn_switch_equips");
        EXPECT_EQ(page()->mainEquipsShown(), !c.opens);
        EXPECT_EQ(shown(kKey, "box_main_equips"), !c.opens);
        EXPECT_EQ(shown(kKey, "box_vice_equips"), c.opens);
        EXPECT_EQ(picture(kKey, "img_equips_type"), c.opens ? "voskzhan" : "voskshen");
        // The role's box keeps this order whichever set is in front, so it is checked after both
        // outcomes.
        EXPECT_EQ(widget(kKey, "box_role")->getLocalZOrder(), 4);
        if (c.opens) {
            EXPECT_TRUE(queuedAlerts().empty());
            // Back to the main set needs no level.
            role->setNetValue(Const::net_level, int64_t(1));
            tapOn("btn_switch_equips");
            EXPECT_TRUE(page()->mainEquipsShown());
            EXPECT_EQ(picture(kKey, "img_equips_type"), "voskshen");
            EXPECT_TRUE(shown(kKey, "box_main_equips"));
        } else {
            // The whole string is compared, markup and padding spaces included, and the vector has
            // one element, so a second notice would fail too.
            EXPECT_EQ(queuedAlerts(), std::vector<std::string>{
                                          "<font color='#30ff00'>等级达到200级开放神装！                   </font> "});
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(PanelAvatarSheet, EachShortcutOpensItsKeyAloneAndLeavesTheSetAlone) {
    // High enough for the set to swap. The last tap of each round depends on it; at a lower level
    // it would raise the notice and the set would stay.
    role->setNetValue(Const::net_level, int64_t(200));
    struct Case {
        const char* button;
        const char* key;
    };
    const Case cases[] = {{"btn_switch_equips7", "extend_Contact"},
                          {"btn_switch_equips1", "main_xilian"},
                          {"btn_switch_equips5", "main_skill"},
                          {"btn_strength", "extend_strengthen"},
                          {"imgSkill", "main_skill"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openSheet();
        // Opening the sheet is itself recorded, so the log is emptied to leave just what the tap
        // causes.
        events.clear();
        tapOn(c.button);
        auto opened = named(Notify::EVENT_OPEN_PANEL);
        ASSERT_EQ(opened.size(), 1u);
        // The whole record is compared: a shortcut that also sent a tab or another field would
        // fail.
        EXPECT_EQ(opened[0].fields, (nlohmann::json{{"str", c.key}}));
        completeAtlas(c.key);
        frames(1);
        EXPECT_TRUE(isOpen(kKey)) << "the sheet stays beneath";
        EXPECT_TRUE(page()->mainEquipsShown());
        // The opened screen is closed before the next tap, so that the sheet is in front again
        // when the set button is pressed.
        close(c.key);
        frames(1);
        // One tap still swaps the set.
        tapOn("btn_switch_equips");
        EXPECT_FALSE(page()->mainEquipsShown());
        close(kKey);
        frames(1);
    }
    // A separate pass for the press animation, over the four "btn_switch_" buttons; the other two
    // shortcuts are not held to it.
    for (const char* zooms : {"btn_switch_equips", "btn_switch_equips7", "btn_switch_equips1", "btn_switch_equips5"}) {
        openSheet();
        auto b = widget<host::Button>(kKey, zooms);
        ASSERT_TRUE(b) << zooms;
        EXPECT_TRUE(b->isPressedActionEnabled()) << zooms;
        close(kKey);
        frames(1);
    }
}

// ---- values, bars, fight point

TEST_F(PanelAvatarSheet, ValueTextsInTheirFormsAndRedrawnOnAttributeChanges) {
    // A reference to the client's global character, so the changes made further down reach the
    // page without another assignment. Members not set here stay absent, which is why lbl_mac is
    // expected to read "0 - 0".
    NetCharacter& c = NetClient.mCharacter;
    c.mDC = 10, c.mMaxDC = 20, c.mMC = 3, c.mMaxMC = 4, c.mSC = 0, c.mMaxSC = 7, c.mAC = 5, c.mMaxAC = 6;
    c.mAccuracy = 12, c.mDodge = 8, c.holyDam = 40, c.critProb = 1234, c.critPoint = 1500, c.tenacity = 6;
    // Two kinds of percentage meet here. Some values are hundredths of a percent with trailing
    // zeros dropped: 5 reads "0.05%", -250 reads "-2.5%", 100 reads "1%". The values 15 and 30 are
    // whole percents already and read "15%" and "30%".
    c.mLuck = 2, c.mPreventBaoji = 5, c.mPreventQiege = -250, c.mXixueProb = 15, c.mXishou = 100, c.attackSpeed = 30;
    role->setNetValue(Const::net_pkvalue, int64_t(150));
    // The speed is shown as a whole number. 2.5 reads "2" here and 3.7 reads "4" below, so it is
    // neither cut off nor rounded half up.
    role->setNetValue(Const::net_speed, 2.5);
    // The name holds markup on purpose: the label has to show the tags as plain characters.
    role->setNetValue(Const::net_guild_name, std::string("<b>青龙</b>"));
    openSheet();
    const std::vector<RolePage::Value> expected = {
        {"lbl_guild_name", "<b>青龙</b>"},
        {"lbl_dc", "10 - 20"},
        {"lbl_mc", "3 - 4"},
        {"lbl_sc", "0 - 7"},
        {"lbl_ac", "5 - 6"},
        {"lbl_mac", "0 - 0"},
        {"lbl_accuracy", "12"},
        {"lbl_dodge", "8"},
        {"labSSSH", "40"},
        {"lbl_crit_prob", "12.34%"},
        {"lbl_crit_point", "15%"},
        {"lbl_tenacity", "6"},
        {"lbl_luck", "2"},
        {"lbl_pkvalue", "150"},
        {"k_shjc", "0.05%"},
        {"k_ftsh", "-2.5%"},
        {"k_xxbl", "15%"},
        {"k_bgsh", "1%"},
        {"k_gjsd", "30%"},
        {"k_ydsd", "2"},
        {"k_xydl", "2"},
    };
    // Vectors compare in order, so this fixes the sequence of rows as well as their texts. The
    // loop after it checks that the same texts arrive in the widgets.
    EXPECT_EQ(RolePage::attrTexts(), expected);
    for (const auto& v : expected)
        EXPECT_EQ(text(holder(kKey), v.widget), v.text) << v.widget;
    EXPECT_EQ(text(holder(kKey), "lbl_role_name"), "侠客");

    // One change for each rule: trailing zeros dropped, an absent minimum beside a maximum that is
    // still there, the wording for an empty guild name, and the rounding of the speed. None is
    // drawn until the event below.
    c.critProb = 1500, c.mDC.reset();
    role->setNetValue(Const::net_guild_name, std::string());
    role->setNetValue(Const::net_speed, 3.7);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    frames(1);
    EXPECT_EQ(text(holder(kKey), "lbl_crit_prob"), "15%");
    EXPECT_EQ(text(holder(kKey), "lbl_dc"), "0 - 20") << "an absent value reads 0";
    EXPECT_EQ(text(holder(kKey), "lbl_guild_name"), "暂无帮会");
    EXPECT_EQ(text(holder(kKey), "k_ydsd"), "4");
}

TEST_F(PanelAvatarSheet, JobIconsForTheThreeJobsOnly) {
    struct Case {
        int64_t job;
        const char* frame;
    };
    // 99 and 103 are the nearest values outside the three jobs, and -1 is a negative one. They
    // must leave the picture alone instead of borrowing a neighbour's.
    for (const Case& c : {Case{100, "img_role_zhan"}, Case{101, "img_role_fa"}, Case{102, "img_role_dao"},
                          Case{103, ""}, Case{99, ""}, Case{-1, ""}}) {
        SCOPED_TRACE(c.job);
        // Set before the sheet opens, because the icon is checked on a newly opened page and no
        // change event is sent.
        role->setNetValue(Const::net_job, c.job);
        openSheet();
        // A job outside the three leaves the layout's picture (none).
        EXPECT_EQ(picture(kKey, "img_Job"), c.frame);
        close(kKey);
        frames(1);
    }
}

TEST_F(PanelAvatarSheet, BarsAreSetAtOnceThenAnimateOnHpMpChanges) {
    role->setNetValue(Const::net_hp, int64_t(50));
    role->setNetValue(Const::net_maxhp, int64_t(200));
    // An empty value, not a zero, to cover a role whose mp has not been received.
    role->setNetValue(Const::net_mp, core::Value{});
    role->setNetValue(Const::net_maxmp, int64_t(60));
    anims.atlas(AVATAR_RES::EFFECT, kSheetHpFx, "hpfx_");
    openSheet();
    auto hp = widget<UILoadingBar>(kKey, "bar_hp");
    auto mp = widget<UILoadingBar>(kKey, "bar_mp");
    ASSERT_TRUE(hp && mp);
    // Just the opening frames have run, so a bar that animated from zero on opening would not yet
    // stand at 50.
    EXPECT_DOUBLE_EQ(hp->getValue(), 50);
    EXPECT_DOUBLE_EQ(hp->getMax(), 200);
    EXPECT_EQ(hp->getLabel()->getString(), "50/200");
    EXPECT_DOUBLE_EQ(mp->getValue(), 0) << "an absent value counts as 0";
    EXPECT_EQ(mp->getLabel()->getString(), "0/60");
    for (const auto& bar : {hp, mp}) {
        EXPECT_FLOAT_EQ(bar->getLabel()->getFontSize(), 15);
        EXPECT_TRUE(bar->getLabel()->getOutline().enabled);
        EXPECT_EQ(bar->getLabel()->getOutline().size, 1);
        EXPECT_EQ(bar->getLabel()->getOutline().color, (host::Color4B{0, 0, 0, 255}));
    }
    // The effect is a child of the hp bar, so its position is relative to the bar and not to the
    // page.
    auto effect = hp->getChildByName("hpEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getPosition(), (host::Vec2{-740, 65}));
    EXPECT_EQ(shows(effect), "hpfx_00");

    // The new value by itself moves nothing; the event starts the change from 50 to 150.
    role->setNetValue(Const::net_hp, int64_t(150));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
    // After a quarter of a second the value must be strictly between the two ends. After 1.75
    // seconds in all it must have arrived exactly, so the animation has to last longer than the
    // first time and no longer than the second.
    seconds(0.25);
    EXPECT_GT(hp->getValue(), 50);
    EXPECT_LT(hp->getValue(), 150) << "the bar moves, it does not jump";
    seconds(1.5);
    EXPECT_DOUBLE_EQ(hp->getValue(), 150);
}

TEST_F(PanelAvatarSheet, FightPointDigitsWithTheirEffectFollowInnerPowerChanges) {
    anims.atlas(AVATAR_RES::EFFECT, kSheetFightFx, "fight_");
    NetClient.mCharacter.mFightPoint = 4321;
    openSheet();
    auto plate = widget(kKey, "Image_2");
    ASSERT_TRUE(plate);
    auto digits = std::dynamic_pointer_cast<host::TextAtlas>(plate->getChildByName("powerNum"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getString(), "4321");
    EXPECT_FLOAT_EQ(digits->getCellWidth(), 20);
    EXPECT_FLOAT_EQ(digits->getCellHeight(), 32);
    // The digit picture starts at '0', so each character picks its cell, 20 wide and 32 high, by
    // its distance from '0'.
    EXPECT_EQ(digits->getFirstChar(), U'0');
    EXPECT_EQ(digits->getPosition(), (host::Vec2{150, 32}));
    // Anchored at the middle of its left edge, so a longer number grows to the right from the same
    // place.
    EXPECT_EQ(digits->getAnchorPoint(), (host::Vec2{0, 0.5f}));
    auto effect = digits->getChildByName("spriteEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getPosition(), (host::Vec2{50, -7}));
    EXPECT_EQ(shows(effect), "fight_00");

    // The event's power of 999 differs from the character's 98765 on purpose, to show which of the
    // two is drawn.
    NetClient.mCharacter.mFightPoint = 98765;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_INNERPOWER_CHANGE, {{"srcId", 1}, {"power", 999}}));
    frames(1);
    EXPECT_EQ(digits->getString(), "98765") << "the event's own values are not used";
    EXPECT_EQ(digits->getChildByName("spriteEffect"), effect) << "one effect, kept";
    // An absent fight point has to replace the old digits with "0" and not leave them standing.
    NetClient.mCharacter.mFightPoint.reset();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_INNERPOWER_CHANGE));
    frames(1);
    EXPECT_EQ(digits->getString(), "0");
}

// ---- looks

TEST_F(PanelAvatarSheet, WingEffectsByIdRangeAndANoWingLeavesTheOldOne) {
    // The two wings lie on either side of the limit between the id ranges. Below 70100 the effect
    // id is the wing's plus 451000, from there on plus 451900: 70099 gives 521099 and 70100 gives
    // 522000.
    anims.atlas(AVATAR_RES::EFFECT, 70099 + 451000, "wingLow_");
    anims.atlas(AVATAR_RES::EFFECT, 70100 + 451900, "wingHigh_");
    role->setNetValue(Const::net_wing, int64_t(70099));
    openSheet();
    auto wing = layer("img_wing");
    ASSERT_TRUE(wing);
    EXPECT_EQ(wing->getPosition(), (host::Vec2{306, 300}));
    struct Step {
        core::Value wing;
        const char* shows; // nullptr: hidden
        std::optional<int64_t> remembered;
    };
    // The steps build on each other. -1 changes nothing, so the picture and the remembered id of
    // the step before stay. An absent value hides the layer and forgets the id, after which a wing
    // must be able to appear again.
    const Step steps[] = {
        {int64_t(70099), "wingLow_00", 70099},  {int64_t(70100), "wingHigh_00", 70100},
        {int64_t(-1), "wingHigh_00", 70100},    {int64_t(70100), "wingHigh_00", 70100},
        {core::Value{}, nullptr, std::nullopt}, {int64_t(70099), "wingLow_00", 70099},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.remembered ? *s.remembered : 0);
        role->setNetValue(Const::net_wing, s.wing);
        looksChanged();
        EXPECT_EQ(page()->curwingId(), s.remembered);
        EXPECT_EQ(wing->isVisible(), s.shows != nullptr);
        if (s.shows) {
            EXPECT_EQ(shows(wing), s.shows);
            // The same wing can be announced twice in a row, as with 70100 here. A count of one
            // shows that the old animation was not left running under a new one.
            EXPECT_EQ(wing->getNumberOfRunningActions(), 1u);
        }
    }
    EXPECT_EQ(RolePage::wingEffect(70099), 521099);
    EXPECT_EQ(RolePage::wingEffect(70100), 522000);
    // Adding the offset to the largest id would overflow, so the result stops at the limit.
    EXPECT_EQ(RolePage::wingEffect(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
}

TEST_F(PanelAvatarSheet, BodyAndWeaponAnimatedStillOrBare) {
    anims.atlas(AVATAR_RES::ICLOTH, 7001, "robe_");
    anims.atlas(AVATAR_RES::ICLOTH, 7002, "sword_");
    openSheet();
    auto body = layer("img_role");
    auto weapon = layer("img_weapon");
    ASSERT_TRUE(body && weapon && layer("img_wing"));
    // Made in the order wing, body, weapon: each drawn over the one before.
    const auto& kids = roleRoot()->getChildren();
    // Gives a sprite's index among the page's children. A layer that is not a child gets the index
    // past the end, which is why the layers are asserted first.
    const auto place = [&](const host::SpritePtr& s) { return std::find(kids.begin(), kids.end(), s) - kids.begin(); };
    EXPECT_LT(place(layer("img_wing")), place(body));
    EXPECT_LT(place(body), place(weapon));

    // No clothes: the bare body at 1.5; no weapon: hidden.
    EXPECT_EQ(shows(body), "bare_00");
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{470, 60}));
    EXPECT_FALSE(weapon->isVisible());

    struct Step {
        const char* what;
        std::optional<int> cloth, weapon; // look ids; 7001/7002 animated, others still
        const char* bodyShows;
        host::Vec2 bodyAt;
        const char* weaponShows; // nullptr: hidden
        host::Vec2 weaponAt;
    };
    // The order matters, because a layer keeps its position from step to step. The still cloth
    // moves the body to (280, 410), and neither the animated nor the bare body moves it back, so
    // later rows expect it there. The weapon is different: an animated one returns to (470, 60)
    // after a still one.
    const Step steps[] = {
        {"animated both", 7001, 7002, "robe_00", {470, 60}, "sword_00", {470, 60}},
        {"still cloth", 8001, 7002, "pic/stateitem/8001.png", {280, 410}, "sword_00", {470, 60}},
        {"animated again stays put", 7001, 7002, "robe_00", {280, 410}, "sword_00", {470, 60}},
        {"weapon off", 7001, std::nullopt, "robe_00", {280, 410}, nullptr, {}},
        {"still weapon on", 7001, 8002, "robe_00", {280, 410}, "pic/stateitem/8002.png", {280, 410}},
        {"animated weapon recentred", 7001, 7002, "robe_00", {280, 410}, "sword_00", {470, 60}},
        {"clothes off", std::nullopt, 7002, "bare_00", {280, 410}, "sword_00", {470, 60}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Each step starts with nothing worn, so an empty look in its row means that the item has
        // been taken off.
        NetClient.mItems.clear();
        // Looks below 8000 are worn as animated, the rest as still. Cloth and weapon type ids must
        // not meet: cloth 7001 and 8001 become 102001 and 103001, weapons 7002 and 8002 become
        // 103002 and 104002. A weapon with look 7001 would collide with cloth 8001.
        if (s.cloth)
            wear(Const::ITEM_CLOTH_POSITION, 95000 + *s.cloth, *s.cloth, *s.cloth < 8000 ? 1 : 0);
        if (s.weapon)
            wear(Const::ITEM_WEAPON_POSITION, 96000 + *s.weapon, *s.weapon, *s.weapon < 8000 ? 1 : 0);
        looksChanged();
        EXPECT_EQ(shows(body), s.bodyShows);
        EXPECT_EQ(body->getPosition(), s.bodyAt);
        EXPECT_FLOAT_EQ(body->getScale(), 1.5f) << "the item's own scale is not used";
        EXPECT_EQ(weapon->isVisible(), s.weaponShows != nullptr);
        // A hidden weapon may keep its last picture and position, so they are compared just while
        // it is visible.
        if (s.weaponShows) {
            EXPECT_EQ(shows(weapon), s.weaponShows);
            EXPECT_EQ(weapon->getPosition(), s.weaponAt);
        }
    }
}

TEST_F(PanelAvatarSheet, AStillPictureFirstKeepsTheLayersOwnScale) {
    // Worn before the sheet opens and not animated, so no animated weapon has been drawn on the
    // layer. In the test above the still cloth appears at 1.5 because the bare body had already
    // set that scale.
    wear(Const::ITEM_WEAPON_POSITION, 97001, 8101, 0);
    openSheet();
    auto weapon = layer("img_weapon");
    ASSERT_TRUE(weapon);
    EXPECT_TRUE(weapon->isVisible());
    EXPECT_EQ(shows(weapon), "pic/stateitem/8101.png");
    EXPECT_FLOAT_EQ(weapon->getScale(), 1) << "a still picture does not set the scale";
}

// ---- worn slots

TEST_F(PanelAvatarSheet, FortyNineWornSlotsWithTipsFlagsAndHalos) {
    anims.atlas(AVATAR_RES::EFFECT, kSheetSlotHalo, "halo_");
    // The table is static and can be read before a sheet exists.
    const WornSlotTable table = RolePage::equipInfo();
    ASSERT_EQ(table.size(), 49u);
    // A set drops duplicates, so two rows with the same position would leave fewer than 49
    // entries.
    std::set<int32_t> positions;
    for (const auto& row : table)
        positions.insert(row.pos);
    EXPECT_EQ(positions.size(), 49u) << "each position once";

    openSheet();
    struct Case {
        int row;
        int32_t pos;
        bool tips;
    };
    // A sample of rows across the table. Whether a slot has tips does not follow from its number:
    // row 17 has them between rows 16 and 19, which do not.
    const Case cases[] = {
        {1, -2, true},    {2, -4, true},    {10, -14, true},  {11, -86, true},  {13, -28, true},
        {14, -22, false}, {15, -30, false}, {16, -24, false}, {17, -34, true},  {19, -32, false},
        {20, -26, false}, {21, -80, true},  {24, -90, false}, {25, -202, true}, {49, -250, true},
    };
    for (const Case& c : cases) {
        const std::string name = "equip_" + std::to_string(c.row);
        SCOPED_TRACE(name);
        // Widget names count from 1 and the table from 0, so "equip_1" belongs to table[0].
        EXPECT_EQ(table[static_cast<size_t>(c.row - 1)].pos, c.pos);
        auto cell = widget(kKey, name);
        ASSERT_TRUE(cell);
        auto slot = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->itemPos, c.pos);
        // A slot without tips must have no tips type at all, which is not the same as a type of
        // zero.
        EXPECT_EQ(slot->tipsType, c.tips ? std::optional<int>(Const::TIPS_TYPE::GENERAL) : std::nullopt);
        EXPECT_TRUE(slot->mShowEquipFlag);
        auto halo = cell->getChildByName(WornSlots::kHaloName);
        ASSERT_TRUE(halo);
        EXPECT_EQ(halo->getPosition(), (host::Vec2{33, 32}));
        EXPECT_EQ(shows(halo), "halo_00");
    }
}

// ---- red mark

TEST_F(PanelAvatarSheet, TheRedMarkShowsWhenTheFirstTabCarriesARedDotAtTheCheck) {
    struct Case {
        const char* what;
        bool before, after; // red dot added before the check, or after it
        bool shown;
    };
    for (const Case& c :
         {Case{"none", false, false, false}, Case{"before", true, false, true}, Case{"after", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // Uses open directly and not openSheet, whose extra frame could let the check run before
        // the dot is added.
        open(kKey);
        ASSERT_TRUE(isOpen(kKey));
        auto tabs = widget<UITab>(kKey, "box_tab");
        ASSERT_TRUE(tabs);
        if (c.before)
            UIRedDot::addRedPointToTarget(tabs->getItemByIndex(1));
        auto red = roleRoot()->getChildByName("red");
        ASSERT_TRUE(red);
        EXPECT_FALSE(red->isVisible()) << "not before the check";
        // The check takes place within these two frames. A dot added before them is seen, and one
        // added after them does not bring the mark up.
        frames(2);
        if (c.after)
            UIRedDot::addRedPointToTarget(tabs->getItemByIndex(1));
        // Gives the late dot time to have an effect, so that the "after" case would fail if the
        // check were repeated.
        frames(2);
        EXPECT_EQ(red->isVisible(), c.shown);
        close(kKey);
        frames(1);
    }
}

// ---- the inner power page's pushes

TEST_F(PanelAvatarSheet, InnerPowerPushesReachThePageOnlyOnceItIsBuilt) {
    openSheet();
    // Passed as JSON text and not as an object. The two adjacent literals are joined into one
    // string by the compiler.
    const char* update = R"({"cmd":"update","level":3,"expPool":50,"Data":{"valWarrior":7,"valMage":8,)"
                         R"("valPriests":9,"dtr":1500,"exp":100}})";
    // Sent while the role page shows. It is dropped and not kept for later: the page built below
    // is still expected to ask for its data.
    push("PanelInnerPower", update);
    frames(1);
    EXPECT_FALSE(sheet()->innerPowerPage()) << "not built while another page shows";
    EXPECT_TRUE(scriptsTo(kSheetInnerScript).empty());

    sheet()->showPanelPage(2);
    frames(1);
    ASSERT_TRUE(sheet()->innerPowerPage());
    // Building the page sends a single request with the action "fresh" and nothing else.
    EXPECT_EQ(scriptsTo(kSheetInnerScript), (std::vector<nlohmann::json>{{{"actionid", "fresh"}}}));
    push("PanelInnerPower", update);
    frames(1);
    EXPECT_FALSE(sheet()->innerPowerPage()->waitingFirstUpdate());
    // The root stays valid while other pages show, since a built page is kept, so it is also used
    // for the checks after the page has been hidden.
    auto innerRoot = sheet()->pageRoot("innerPower");
    EXPECT_EQ(text(innerRoot, "lbl_max"), "100");
    EXPECT_EQ(text(innerRoot, "lbl_reduce_injury"), "15%");

    // Shown again, nothing is sent; an update while another page shows is still drawn.
    sheet()->showPanelPage(1);
    // The page is hidden now but already built, so this update must be taken in. Its exp of 300
    // replaces the 100 in lbl_max.
    push("PanelInnerPower", R"({"cmd":"update","level":4,"expPool":20,"Data":{"dtr":1234,"exp":300}})");
    frames(1);
    sheet()->showPanelPage(2);
    frames(1);
    // The log has not been cleared since the page was built, so a size of 1 means that the first
    // request is still the only one.
    EXPECT_EQ(scriptsTo(kSheetInnerScript).size(), 1u);
    EXPECT_EQ(text(innerRoot, "lbl_max"), "300");
}

} // namespace panel_avatar_test
