// The title and treasure screens through the real panel manager: the opening requests and sound,
// the tier drawing (owned look buttons, next-tier preview, last-tier picture) at the levels around
// the tier bounds, the look buttons, the stone button that closes the screen, the shop and
// look-switch pages with their rows, money labels and ownership line, the attribute toggle, the
// held help and the way to the character sheet.
#include "app/panels/looks/PanelCheng.h"
#include "app/panels/looks/PanelFaBao.h"

#include "app/init.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_cheng_test {

using nlohmann::json;
using utiltest::tapThrough;

// Handler paths of the two screens. scriptsTo() is called with one of them, so a request made by
// the other screen does not enter the list being compared.
constexpr const char* kChengPath = "gui.PanelCheng.handlePanelData";
constexpr const char* kFaBaoPath = "gui.PanelFaBao.handlePanelData";
// One picture serves both screens: lastPicture() compares with this name for the title views and
// for the treasure views alike.
constexpr const char* kChengLastPicture = "stateitem/cheng/81013.png";
// Entry t - 1 is the name of tier t, so tier 3 reads 气吞山河. The order matters, because the tests
// build the owned button labels by index.
const std::vector<std::string> kChengNames{"君临天下", "独霸一方", "气吞山河", "名声鹊起", "我命由我",
                                           "纵横四海", "所向披靡", "天下无双", "武道至尊", "傲视群雄"};

class ChengScreens : public screentest::ScreenFixture {
protected:
    // The effect atlases and the picture are registered here so that they exist before a test
    // opens a screen. An effect id that a new case expects has to be added to this list as well.
    ChengScreens() {
        pictureSizes["img_bar_starup"] = {302, 20};
        for (int id : {71104, 71202, 71204, 71212, 71407, 71215, 71408, 71410, 71411, 71409, 68991, 68992, 68999, 69810,
                       69811, 69812, 50028, 50031})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        device.file(kChengLastPicture);
    }

    // The assertion only leaves this helper, not the calling test. A caller therefore goes on
    // after a screen failed to open, and its own lookups then report the failure.
    void openKey(const std::string& key) {
        open(key);
        settle();
        ASSERT_TRUE(isOpen(key));
    }
    // Gives a fresh screen whether or not one is open. Table loops need it because labels and
    // previews survive from one level reply to the next on the same instance.
    void reopen(const std::string& key) {
        if (isOpen(key))
            close(key);
        // Lets a frame pass between closing and opening again, so that the new opening does not
        // meet the old instance still on its way out.
        frames(1);
        openKey(key);
    }
    // The key is a std::string here, so the comparison is by content, not by pointer. Any key
    // other than the title one counts as the treasure screen.
    static std::string typeOf(const std::string& key) { return key == PanelCheng::kKey ? "PanelCheng" : "PanelFaBao"; }
    // Plays the server's level reply for either screen. Only the level varies; star count, owned
    // stones and needed stones stay at 2, 5 and 10, which is why the label checks expect 5个 and
    // 10个 at every level.
    void level(const std::string& key, int64_t lv) {
        const std::string type = typeOf(key);
        // The message type and the command must both match the screen. Mixing the title type with
        // the treasure command would not be the reply either screen gets in these tests.
        push(type, json{{"cmd", key == PanelCheng::kKey ? "updateCheng" : "updateFaBao"},
                        {"curTable", {"攻击:1-2", "防御:3", "a", "b", "c", "d"}},
                        {"starNum", 2},
                        {"ownChip", 5},
                        {"needChip", 10},
                        {"level", lv}});
        settle();
    }
    std::string title(const std::string& key, const std::string& button) {
        auto b = widget<host::Button>(key, button);
        return b ? b->getTitleText() : "<none>";
    }
    // Looks among the direct children of the named parent only, and gives null if the parent is
    // missing or the child is not a sprite.
    host::SpritePtr child(const std::string& key, const std::string& parent, const std::string& name) {
        auto p = widget(key, parent);
        return p ? std::dynamic_pointer_cast<host::Sprite>(p->getChildByName(name)) : nullptr;
    }
    // The preview's effect id, 0 for none.
    int preview(const std::string& key) {
        // The preview sits in contentBox1 and the current look in contentBox, each under its own
        // sprite name, so preview() and current() cannot read each other's effect.
        auto s = child(key, "contentBox1", PanelCheng::kPreviewSprite);
        // getUser gives a pointer to the stored animation pointer. Both levels are tested before
        // the id is read: the first is null when nothing was stored, the second when an empty
        // animation was.
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a ? (*a)->id : 0;
    }
    int current(const std::string& key) {
        auto s = child(key, "contentBox", StarUpScreen::kEffectSprite);
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a ? (*a)->id : 0;
    }
    // True only when the sprite exists and shows the shared last-tier picture. A missing sprite
    // counts as false, so the negative cases do not ask for the sprite to be there.
    bool lastPicture(const std::string& key, const std::string& view, const std::string& sprite) {
        auto s = child(key, view, sprite);
        return s && s->getPictureName() == kChengLastPicture;
    }
    PanelCheng* screen(const std::string& key) { return module<PanelCheng>(key); }
    // Returns the shop page for true and the switch page for false. Null means that the screen is
    // not open or that the page has not been built yet, and the tests rely on the second meaning.
    host::WidgetPtr page(const std::string& key, bool shop) {
        auto* s = screen(key);
        return s ? (shop ? s->shopPage() : s->switchPage()) : nullptr;
    }
    // Rows count from 1, in step with rows(): row 2 is the cell of 称号2. Null covers a missing
    // page, list, row or part, so an empty list can be checked through the same call.
    host::WidgetPtr cellPart(const host::WidgetPtr& p, int64_t row, const std::string& name) {
        auto list = p ? std::dynamic_pointer_cast<UITableView>(p->findByName("listBuy")) : nullptr;
        auto cell = list ? list->getModelByIndex(row) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName(name)) : nullptr;
    }
    std::string pageText(const host::WidgetPtr& p, const std::string& name) {
        auto t = p ? std::dynamic_pointer_cast<host::Text>(p->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // Searches from the screen's holder downwards, unlike child(), which needs to know the parent
    // and looks one level deep.
    host::SpritePtr rootSprite(const std::string& key, const std::string& name) {
        auto h = holder(key);
        return h ? std::dynamic_pointer_cast<host::Sprite>(h->findByName(name)) : nullptr;
    }
    static int playing(const host::SpritePtr& s) {
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a ? (*a)->id : 0;
    }
    // Builds n rows whose values follow from their number: row 2 has the name 称号2, the price 20
    // and the id 40000002. A cell that shows another row's data is therefore noticed at once.
    static json rows(int n) {
        json data = json::array();
        for (int i = 1; i <= n; ++i)
            data.push_back({{"name", "称号" + std::to_string(i)}, {"vcion", 10 * i}, {"id", 40000000 + i}, {"num", i}});
        return data;
    }

    screentest::DeviceFiles device;
};

// The opening must produce exactly two script requests in this order, one welcome sound, and the
// same effect on the standing sprite and on the floor.
TEST_F(ChengScreens, OpeningReadsTheMoneyAsksTwiceAndPlaysTheWelcome) {
    const struct {
        const char* key;
        const char* path;
        const char* request;
        const char* standing; // the root's sprite that plays the screen's effect
        const char* other;    // the other screen's, which this one must not have
        int effect;           // of the standing sprite and of the floor
    } cases[] = {{PanelCheng::kKey, kChengPath, "reqChengData", "chengEff", "fabaoEff", 50028},
                 {PanelFaBao::kKey, kFaBaoPath, "reqFaBaoData", "fabaoEff", "chengEff", 50031}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Both this and the sound recorder have to come before the opening, since the requests and
        // the sound under test are made while the screen opens. The recorder is new for each case,
        // so one welcome is expected each time.
        forgetRequests();
        screentest::PlayedSounds sounds;
        openKey(c.key);
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", c.request}}, {{"actionid", "checkRedPoint"}}}));
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/MallWellCome.mp3"});
        auto standing = rootSprite(c.key, c.standing);
        ASSERT_TRUE(standing);
        EXPECT_EQ(playing(standing), c.effect);
        // The two screens share code, so the sprite that belongs to the other one must be absent
        // here, not merely without an effect.
        EXPECT_FALSE(rootSprite(c.key, c.other));
        auto floor = child(c.key, "img_left_bg", "titleFloor");
        ASSERT_TRUE(floor);
        EXPECT_TRUE(floor->isBlendAdditive());
        EXPECT_EQ(playing(floor), c.effect);
        // Closed before the next case, so the second screen opens alone and its sounds and
        // requests are its own.
        close(c.key);
        frames(1);
    }
}

// A tier spans ten levels, starting at 1, 11, 21 and so on: level 10 is still tier 1, level 11 is
// tier 2 and level 91 is tier 10. Level 150 would be tier 15, beyond the ten titles, so it labels
// no button yet still shows the last picture. Levels 0 and -4 label and preview nothing.
TEST_F(ChengScreens, TitleTiersLabelOwnedButtonsPreviewTheNextTierAndShowTheLastPicture) {
    const struct {
        int64_t level;
        int labelled;
        int previewId; // 0: none
        std::string previewName;
        bool last;
    } cases[] = {
        {0, 0, 0, "", false},         {1, 1, 71202, "2阶", false},   {10, 1, 71202, "2阶", false},
        {11, 2, 71204, "3阶", false}, {90, 9, 71409, "10阶", false}, {91, 10, 0, "", true},
        {100, 10, 0, "", true},       {150, 0, 0, "", true},         {-4, 0, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A fresh screen for each level, because an owned label is never taken back and would leak
        // from a higher level into a lower one.
        reopen(PanelCheng::kKey);
        level(PanelCheng::kKey, c.level);
        for (int t = 1; t <= 10; ++t) {
            // With level 11 the first two buttons carry a name and the owned mark, and button 3
            // onwards keep the plain "3阶" form.
            const std::string shown = t <= c.labelled ? kChengNames[t - 1] + "(拥有)" : std::to_string(t) + "阶";
            EXPECT_EQ(title(PanelCheng::kKey, "btn_" + std::to_string(t)), shown) << t;
        }
        EXPECT_EQ(preview(PanelCheng::kKey), c.previewId);
        EXPECT_EQ(text(holder(PanelCheng::kKey), "labGhName2"), c.previewName);
        EXPECT_EQ(lastPicture(PanelCheng::kKey, "img_cheng_view", "imgcheng"), c.last);
        EXPECT_EQ(current(PanelCheng::kKey), 71104) << "the fallback at every level";
        EXPECT_EQ(text(holder(PanelCheng::kKey), "labChName"), "君临天下");
        // The screen keeps the level as it was sent, including 150 and -4. The limits apply when
        // tiers are drawn, not to the stored number.
        EXPECT_EQ(screen(PanelCheng::kKey)->level(), c.level);
        EXPECT_EQ(text(holder(PanelCheng::kKey), "labbar"), "拥有称号石:5个");
        EXPECT_EQ(text(holder(PanelCheng::kKey), "labbar1"), "本次升星消耗:10个");
    }
}

// Uses one screen throughout, without reopening, because what is carried over between replies is
// the subject. Level 35 is tier 4 and previews tier 5; level 12 is tier 2 and previews tier 3;
// level 95 is tier 10 and has no next tier.
TEST_F(ChengScreens, LabelsAreNeverTakenBackAndThePreviewKeepsWhatItShowsAtTheLastTier) {
    openKey(PanelCheng::kKey);
    level(PanelCheng::kKey, 35);
    EXPECT_EQ(preview(PanelCheng::kKey), 71407);
    level(PanelCheng::kKey, 12);
    EXPECT_EQ(title(PanelCheng::kKey, "btn_4"), "名声鹊起(拥有)") << "a lower level keeps the label";
    EXPECT_EQ(preview(PanelCheng::kKey), 71204);
    level(PanelCheng::kKey, 95);
    EXPECT_EQ(preview(PanelCheng::kKey), 71204) << "the last tier previews nothing new";
    // The preview's name stays together with its effect: both still describe tier 3 from the reply
    // with level 12, while the last picture appears in its own view.
    EXPECT_EQ(text(holder(PanelCheng::kKey), "labGhName2"), "3阶");
    EXPECT_TRUE(lastPicture(PanelCheng::kKey, "img_cheng_view", "imgcheng"));
}

// The same ten-level steps with twelve tiers. Level 95 is tier 10 and still previews 11阶, where
// the title screen would already be at its end. Level 115 is tier 12 and shows the last picture;
// 121 is past the table, so it labels nothing.
TEST_F(ChengScreens, TreasureTiersRunToTwelve) {
    const struct {
        int64_t level;
        int labelled;
        int previewId;
        std::string previewName;
        bool last;
    } cases[] = {
        {1, 1, 68992, "2阶", false}, {95, 10, 69811, "11阶", false}, {105, 11, 69812, "12阶", false},
        {115, 12, 0, "", true},      {121, 0, 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        reopen(PanelFaBao::kKey);
        level(PanelFaBao::kKey, c.level);
        for (int t = 1; t <= 12; ++t) {
            // Treasure labels are built from the tier number, unlike the titles, which take theirs
            // from a list of names.
            const std::string shown = t <= c.labelled ? std::to_string(t) + "阶法宝(拥有)" : std::to_string(t) + "阶";
            EXPECT_EQ(title(PanelFaBao::kKey, "btn_" + std::to_string(t)), shown) << t;
        }
        EXPECT_EQ(preview(PanelFaBao::kKey), c.previewId);
        EXPECT_EQ(text(holder(PanelFaBao::kKey), "labGhName2"), c.previewName);
        EXPECT_EQ(lastPicture(PanelFaBao::kKey, "img_fabao_view", "imgfabao"), c.last);
        EXPECT_EQ(current(PanelFaBao::kKey), 68991);
        EXPECT_EQ(text(holder(PanelFaBao::kKey), "labFbName"), "一阶法宝");
        EXPECT_EQ(text(holder(PanelFaBao::kKey), "labbar"), "拥有法宝石:5个");
    }
}

// Both screens are open together and use the same button names, btn_1 and up. Each reply must
// reach only the buttons under its own root: level 25 labels three treasures and leaves the titles
// bare, then level 15 labels two titles.
TEST_F(ChengScreens, EachScreenLabelsOnlyItsOwnButtons) {
    openKey(PanelCheng::kKey);
    openKey(PanelFaBao::kKey);
    level(PanelFaBao::kKey, 25);
    EXPECT_EQ(title(PanelFaBao::kKey, "btn_3"), "3阶法宝(拥有)");
    EXPECT_EQ(title(PanelCheng::kKey, "btn_1"), "1阶");
    level(PanelCheng::kKey, 15);
    EXPECT_EQ(title(PanelCheng::kKey, "btn_2"), "独霸一方(拥有)");
    EXPECT_EQ(title(PanelFaBao::kKey, "btn_4"), "4阶");
}

// Level 30 is tier 3, so buttons 4 to 10 are tapped without being owned. They send all the same:
// the screen does not filter, and the reply to such a request is up to the server.
TEST_F(ChengScreens, LookButtonsSendTheirLookOwnedOrNot) {
    const std::vector<std::string> titleLooks{"baqi",  "ziba",  "didao", "jiuwu", "zuiq",
                                              "yongh", "rongy", "zongh", "yongb", "qunx"};
    openKey(PanelCheng::kKey);
    level(PanelCheng::kKey, 30);
    forgetRequests();
    for (int t = 1; t <= 10; ++t)
        tapThrough(widget(PanelCheng::kKey, "btn_" + std::to_string(t)));
    std::vector<json> expected;
    for (const auto& look : titleLooks)
        expected.push_back({{"actionid", look}});
    // Compares the whole list, so the order of the taps, the absence of extra requests and the
    // look of each button are checked in one step.
    EXPECT_EQ(scriptsTo(kChengPath), expected);

    // No level is pushed to the treasure screen at all, which shows that its buttons send even
    // before the first level reply.
    openKey(PanelFaBao::kKey);
    forgetRequests();
    for (int t = 1; t <= 12; ++t)
        tapThrough(widget(PanelFaBao::kKey, "btn_" + std::to_string(t)));
    std::vector<json> treasure;
    for (const char* look :
         {"fb01", "fb02", "fb03", "fb04", "fb05", "fb06", "fb07", "fb08", "fb09", "fb10", "fb11", "fb12"})
        treasure.push_back({{"actionid", look}});
    EXPECT_EQ(scriptsTo(kFaBaoPath), treasure);
}

// Opens the other screen first, then the one under test, so that a close aimed at the wrong key
// would be seen on the screen that has to stay.
TEST_F(ChengScreens, TheStoneButtonSendsThenClosesItsOwnScreen) {
    const struct {
        const char* key;
        const char* path;
        const char* action;
    } cases[] = {{PanelCheng::kKey, kChengPath, "chsuipian"}, {PanelFaBao::kKey, kFaBaoPath, "fabaosuipian"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The table holds plain character pointers, so one side is wrapped in std::string to
        // compare the text and not the addresses.
        openKey(PanelCheng::kKey == std::string(c.key) ? PanelFaBao::kKey : PanelCheng::kKey);
        openKey(c.key);
        forgetRequests();
        events.clear();
        tapThrough(widget(c.key, "btn_suipian"));
        // The checks wait one frame after the tap, which gives the close time to take effect
        // before isOpen() is asked.
        frames(1);
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", c.action}}}));
        EXPECT_FALSE(isOpen(c.key));
        auto closes = named(Notify::EVENT_CLOSE_PANEL);
        // Exactly one close event may go out, and its key must be the tapped screen's own.
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0].get<std::string>("str"), c.key);
        EXPECT_TRUE(isOpen(PanelCheng::kKey == std::string(c.key) ? PanelFaBao::kKey : PanelCheng::kKey))
            << "the other screen stays";
        close(PanelCheng::kKey == std::string(c.key) ? PanelFaBao::kKey : PanelCheng::kKey);
        frames(1);
    }
}

// The three page buttons come first because btn_jiaose closes the screen, after which there would
// be nothing left to tap.
TEST_F(ChengScreens, TheOtherButtonsAskForPagesAndOpenTheCharacterSheet) {
    const struct {
        const char* key;
        const char* path;
        const char* starUp;
    } cases[] = {{PanelCheng::kKey, kChengPath, "reqChengShenJi"}, {PanelFaBao::kKey, kFaBaoPath, "reqFaBaoShenJi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        openKey(c.key);
        forgetRequests();
        tapThrough(widget(c.key, "btn_shenji"));
        tapThrough(widget(c.key, "btnBuyTu"));
        tapThrough(widget(c.key, "btnBuyTu2"));
        // The two page requests carry an empty params object, and the star request carries no
        // params at all. The comparison is exact, so an added or dropped params field fails here.
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", c.starUp}},
                                                        {{"actionid", "reqBuyData"}, {"params", json::object()}},
                                                        {{"actionid", "reqBuyData2"}, {"params", json::object()}}}));
        events.clear();
        tapThrough(widget(c.key, "btn_jiaose"));
        frames(1);
        auto opens = named(Notify::EVENT_OPEN_PANEL);
        // Asks only that there is at least one event and reads the first, so further opens or
        // closes that follow from the switch do not fail the test.
        ASSERT_FALSE(opens.empty());
        EXPECT_EQ(opens[0].get<std::string>("str"), "extend_Avatarnew");
        auto closes = named(Notify::EVENT_CLOSE_PANEL);
        ASSERT_FALSE(closes.empty());
        EXPECT_EQ(closes[0].get<std::string>("str"), c.key);
        EXPECT_FALSE(isOpen(c.key));
    }
}

// pressed() reads 0 after the first tap and 1 after the second. The highlight goes with the
// next-tier page: on while nextContent is shown, off once curContent is back.
TEST_F(ChengScreens, TheAttributeToggleSwapsThePagesAndTwoTapsBringBackTheCurrentOne) {
    openKey(PanelCheng::kKey);
    auto cur = widget(PanelCheng::kKey, "curContent");
    auto next = widget(PanelCheng::kKey, "nextContent");
    auto button = widget(PanelCheng::kKey, "btn_allattr");
    ASSERT_TRUE(cur && next && button);
    EXPECT_TRUE(cur->isVisible());
    EXPECT_FALSE(next->isVisible());
    tapThrough(button);
    EXPECT_EQ(screen(PanelCheng::kKey)->pressed(), 0);
    EXPECT_FALSE(cur->isVisible());
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(button->isHighlighted());
    tapThrough(button);
    EXPECT_EQ(screen(PanelCheng::kKey)->pressed(), 1);
    EXPECT_TRUE(cur->isVisible());
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ChengScreens, HoldingTheHelpShowsTheFiveLinesAndLiftingOrCancellingClosesThem) {
    const json titleLines{"<font color=#E7BA52 size=18>称号提升</font>",
                          "<font color=#00ff00>1.称号提升:</font>使用称号石提升称号可获得属性加成",
                          "<font color=#00ff00>2.称号装备:</font>称号每一阶升满10星获得当前阶位称号装备",
                          "<font color=#00ff00>3.材料获取:</font>材料副本、BOSS爆出、购买",
                          "<font color=#00ff00>4.称号切换:</font>称号切换界面可切换已拥有的称号外观！"};
    const json treasureLines{"<font color=#E7BA52 size=18>法宝提升</font>",
                             "<font color=#00ff00>1.法宝提升:</font>使用法宝石提升法宝可获得属性加成",
                             "<font color=#00ff00>2.法宝装备:</font>法宝每一阶升满10星获得当前阶位法宝装备",
                             "<font color=#00ff00>3.材料获取:</font>材料副本、BOSS爆出、购买",
                             "<font color=#00ff00>4.法宝切换:</font>法宝切换界面可切换已拥有的法宝外观！"};
    // The lines member is a reference to one of the two json objects above, so those have to
    // outlive the table. Each screen is run twice, once with a lifted and once with a cancelled
    // touch.
    const struct {
        const char* key;
        const json& lines;
        bool cancel; // the touch ends cancelled rather than lifted
    } cases[] = {{PanelCheng::kKey, titleLines, false},
                 {PanelCheng::kKey, titleLines, true},
                 {PanelFaBao::kKey, treasureLines, false},
                 {PanelFaBao::kKey, treasureLines, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.cancel ? " cancelled" : " lifted"));
        reopen(c.key);
        auto info = widget(c.key, "btn_info");
        ASSERT_TRUE(info);
        host::Size s = info->getContentSize();
        // The touch goes to the middle of the button in world coordinates, because the dispatcher
        // finds its target by position.
        host::Vec2 at = info->convertToWorldSpace({s.width / 2, s.height / 2});
        events.clear();
        // The touch is begun and ended by hand, since the state in between is what is checked
        // here. A complete tap would leave no moment to look at the open help.
        host::TouchDispatcher::shared().touchBegan(1, at);
        auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
        // The default given here is the opposite of the expected value, so a missing field fails
        // instead of passing by accident. The closing event below does the same with true.
        EXPECT_TRUE(shown[0].get<bool>("visible", false));
        EXPECT_EQ(shown[0].fields.value("infoTable", json()), c.lines);
        if (c.cancel)
            host::TouchDispatcher::shared().touchCancelled(1, at);
        else
            host::TouchDispatcher::shared().touchEnded(1, at);
        auto hidden = named(Notify::EVENT_PANEL_ON_ALERT);
        // The events are not cleared in between, so the list holds the opening at index 0 and the
        // closing at index 1.
        ASSERT_EQ(hidden.size(), 2u);
        EXPECT_EQ(hidden[1].get<std::string>("panel"), "all");
        EXPECT_FALSE(hidden[1].get<bool>("visible", true));
    }
}

TEST_F(ChengScreens, TheShopPageIsBuiltOnceListsItsRowsAndFollowsTheMoney) {
    const struct {
        const char* key;
        const char* path;
    } cases[] = {{PanelCheng::kKey, kChengPath}, {PanelFaBao::kKey, kFaBaoPath}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The amounts are set anew for each screen, because the first pass through the loop
        // changes them and NetClient is shared by both.
        NetClient.mCharacter.mVCoin = 1200;
        NetClient.mCharacter.mVCoinBind = 30;
        NetClient.mCharacter.mGameMoney = 99999;
        reopen(c.key);
        EXPECT_FALSE(page(c.key, true)) << "none before its first reply";
        push(typeOf(c.key), json{{"cmd", "senderData"}, {"data", rows(3)}});
        settle();
        auto shop = page(c.key, true);
        ASSERT_TRUE(shop);
        EXPECT_TRUE(shop->isVisible());
        // lblcoin and lblVcoin are two labels for one amount, mVCoin. Both are checked here and
        // after the change, so that neither is left behind on an update.
        EXPECT_EQ(pageText(shop, "lblcoin"), "1200");
        EXPECT_EQ(pageText(shop, "lblbindcoin"), "30");
        EXPECT_EQ(pageText(shop, "lblVcoin"), "1200");
        EXPECT_EQ(pageText(shop, "lblMoney"), "99999");
        // Row 2 is used rather than row 1 so that an index that is off by one shows: the price
        // must be 10 * 2 = 20 and the request must carry index 2.
        auto name2 = std::dynamic_pointer_cast<host::Text>(cellPart(shop, 2, "labName"));
        auto price2 = std::dynamic_pointer_cast<host::Text>(cellPart(shop, 2, "labPrice"));
        ASSERT_TRUE(name2 && price2);
        EXPECT_EQ(name2->getString(), "称号2");
        EXPECT_EQ(price2->getString(), "20");
        forgetRequests();
        tapThrough(cellPart(shop, 2, "btnBuy"));
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", "reqBuyys"}, {"params", {{"index", 2}}}}}));

        // The money follows every change while the screen is open.
        NetClient.mCharacter.mVCoin = 50;
        // The amount is emptied, not set to 0, to reach the case in which the client holds no
        // value for it.
        NetClient.mCharacter.mGameMoney.reset();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        EXPECT_EQ(pageText(shop, "lblVcoin"), "50");
        EXPECT_EQ(pageText(shop, "lblcoin"), "50");
        EXPECT_EQ(pageText(shop, "lblMoney"), "0") << "a missing amount reads 0";

        // Recharge opens the recharge key (which has no screen yet) and the page stays.
        events.clear();
        screentest::PlayedSounds sounds;
        tapThrough(std::dynamic_pointer_cast<host::Widget>(shop->findByName("btnChongZhi")));
        auto opens = named(Notify::EVENT_OPEN_PANEL);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].get<std::string>("str"), "panel_charge");
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"});
        EXPECT_TRUE(shop->isVisible());
        EXPECT_TRUE(isOpen(c.key));

        tapThrough(std::dynamic_pointer_cast<host::Widget>(shop->findByName("btnback")));
        EXPECT_FALSE(shop->isVisible());
        // Pointer equality proves that the back button only hides the page. The next reply must
        // then show the same object again.
        EXPECT_EQ(page(c.key, true), shop) << "hidden, not dropped";
        // A reply without the data field, sent after one with three rows: the old rows have to go,
        // which the missing row 1 confirms.
        push(typeOf(c.key), json{{"cmd", "senderData"}});
        settle();
        EXPECT_EQ(page(c.key, true), shop);
        EXPECT_TRUE(shop->isVisible()) << "a reply without rows shows the page empty";
        EXPECT_FALSE(cellPart(shop, 1, "labName"));
    }
}

// Checks the money labels in three states of the same page: shown, hidden by the back button, and
// shown again by a second reply. 60 arrives while the page is hidden and must already be in the
// label.
TEST_F(ChengScreens, TheSwitchPageFollowsTheMoneyOnceBuilt) {
    for (const char* key : {PanelCheng::kKey, PanelFaBao::kKey}) {
        SCOPED_TRACE(key);
        NetClient.mCharacter.mVCoin = 1200;
        NetClient.mCharacter.mVCoinBind = 30;
        reopen(key);
        push(typeOf(key), json{{"cmd", "senderData2"}, {"data", rows(2)}});
        settle();
        auto biao = page(key, false);
        ASSERT_TRUE(biao);
        EXPECT_EQ(pageText(biao, "lblcoin"), "1200");
        EXPECT_EQ(pageText(biao, "lblbindcoin"), "30");
        // A change is written at once, shown or hidden.
        NetClient.mCharacter.mVCoin = 50;
        NetClient.mCharacter.mVCoinBind = 7;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        EXPECT_EQ(pageText(biao, "lblcoin"), "50");
        EXPECT_EQ(pageText(biao, "lblbindcoin"), "7");
        tapThrough(std::dynamic_pointer_cast<host::Widget>(biao->findByName("btnback")));
        ASSERT_FALSE(biao->isVisible());
        NetClient.mCharacter.mVCoin = 60;
        // The update reaches the hidden page directly. If it waited for the next showing, the
        // label would still read 50 here.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        EXPECT_EQ(pageText(biao, "lblcoin"), "60");
        // Shown again, it is the same page with the same amounts.
        push(typeOf(key), json{{"cmd", "senderData2"}, {"data", rows(2)}});
        settle();
        EXPECT_EQ(page(key, false), biao);
        EXPECT_EQ(pageText(biao, "lblcoin"), "60");
        EXPECT_EQ(pageText(biao, "lblbindcoin"), "7");
    }
}

// Row r counts as worn from level 10 * (r - 1) + 1 on: row 3 needs 21, so 20 fails, and treasure
// row 12 needs 111, so 110 fails. Level 150 still covers title row 10 although it labels no
// button, and row 11 is refused because there are only ten titles.
TEST_F(ChengScreens, TheSwitchLineNamesAWornTierOnlyWhenTheLastLevelReachedIt) {
    const struct {
        const char* key;
        std::optional<int64_t> level; // none: no level reply yet
        int64_t row;
        std::string line;
    } cases[] = {
        {PanelCheng::kKey, 21, 3, "气吞山河已穿戴"},
        {PanelCheng::kKey, 20, 3, "您没有当前称号！"},
        {PanelCheng::kKey, std::nullopt, 1, "您没有当前称号！"},
        {PanelCheng::kKey, 1, 1, "君临天下已穿戴"},
        {PanelCheng::kKey, 150, 10, "傲视群雄已穿戴"},
        {PanelCheng::kKey, 150, 11, "您没有当前称号！"},
        {PanelFaBao::kKey, 111, 12, "12阶法宝已穿戴"},
        {PanelFaBao::kKey, 110, 12, "您没有当前法宝！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " row " + std::to_string(c.row));
        reopen(c.key);
        // Without this push the screen has no level, even though the case before had one: the
        // level belongs to the instance that reopen() replaced. Row 1 is then refused, although
        // level 1 would be enough for it.
        if (c.level)
            level(c.key, *c.level);
        // Twelve rows go to the title screen too, so that its row 11, which has no title behind
        // it, can be tapped.
        push(typeOf(c.key), json{{"cmd", "senderData2"}, {"data", rows(12)}});
        settle();
        auto biao = page(c.key, false);
        ASSERT_TRUE(biao);
        EXPECT_FALSE(page(c.key, true)) << "the shop page is another";
        EXPECT_TRUE(biao->isVisible());
        forgetRequests();
        tapThrough(cellPart(biao, c.row, "btnBuy"));
        const std::string path = c.key == std::string(PanelCheng::kKey) ? kChengPath : kFaBaoPath;
        // The request goes out whichever line is shown, so the refusal in lbl1 is only a message
        // and does not hold the tap back.
        EXPECT_EQ(scriptsTo(path), (std::vector<json>{{{"actionid", "reqBuyys2"}, {"params", {{"index", c.row}}}}}));
        EXPECT_EQ(pageText(biao, "lbl1"), c.line);
    }
}

} // namespace panel_cheng_test
