// The pill soul-refining screen through the real panel manager: the two data requests of an
// opening, the page's first drawing, the level replies (attributes, life by job, level digits, bar,
// button effect, halo at enough experience, the level-up effect), the level-up and help buttons,
// the buy drawer (its slides, rows, purchases on the official-rank channel, recharge) and its money
// labels, the pushes it ignores; and its three layouts.
#include "app/panels/growth/PanelBossPictrue.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_boss_pictrue_test {

using nlohmann::json;
using utiltest::tapThrough;

// Four names for different uses: the key opens, closes and finds the panel, the type marks the
// pushes it listens to, and the two paths are where its requests go. Purchases use the second
// path, so a test can tell them from the screen's own requests.
constexpr const char* kLianHunKey = "main_puzzle";
constexpr const char* kLianHunType = "PanelBossPictrue";
constexpr const char* kLianHunPath = "gui.PanelBossPictrue.handlePanelData";
constexpr const char* kOfficialPath = "gui.PanelOfficial.onPanelData";

class LianHunScreen : public screentest::ScreenFixture {
protected:
    // The job is set last because setJob needs the main avatar, which in turn is fetched after the
    // own ghost has been added. Job 100 makes the life label follow zhanhp, 900 in the standard
    // reply.
    LianHunScreen() {
        // The three effects the tests look for: 34103 is the fire, 60015 the level-up effect,
        // 300031 the effect on the level-up button.
        for (int id : {34103, 60015, 300031})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
        // Backdrops of the frame, the page and the drawer's sheet, in that order; the tests
        // compare texture names with these paths.
        for (const char* f : {"needload/bg_max1.png", "needload/img_ld.png", "needload/img_kuan_bg.png"})
            device.file(f);
        core::NativeNetClient::getInstance().addGhost(7, Const::GHOST_THIS, 10, 10, "me");
        MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
        setJob(100);
    }
    // MainRole outlives the fixture, so the avatar is dropped here to keep it from leaking into
    // the next test.
    ~LianHunScreen() override { MainRole.state._mainAvatar.reset(); }

    // The role state holds a weak reference, so it has to be locked first. A fatal assertion here
    // leaves this helper alone; the calling test goes on.
    void setJob(int64_t job) {
        auto avatar = MainRole.state._mainAvatar.lock();
        ASSERT_TRUE(avatar);
        avatar->setNetValue(Const::net_job, job);
    }
    // Settles before looking, so that the panel has finished opening when a test starts to use it.
    void openScreen() {
        open(kLianHunKey);
        settle();
        ASSERT_TRUE(isOpen(kLianHunKey));
    }
    // Works for a first opening too, since it closes only what is open. The frame in between lets
    // the closing run before the panel is opened again.
    void reopen() {
        if (isOpen(kLianHunKey))
            close(kLianHunKey);
        frames(1);
        openScreen();
    }
    // The screen's own object, asked afresh at each call rather than stored, because reopen() may
    // replace it. page() and drawer() pass a missing screen on as null.
    PanelBossPictrue* screen() { return module<PanelBossPictrue>(kLianHunKey); }
    host::WidgetPtr page() { return screen() ? screen()->page() : nullptr; }
    host::WidgetPtr drawer() { return screen() ? screen()->drawer() : nullptr; }

    // A full level reply; changes replace or add fields (null removes one).
    static json reply(const json& changes = json::object()) {
        // The values are picked to be told apart: level 13 and 40/120 differ from the 12 and
        // 20/100 drawn before a reply, the three life values differ by job, and 40 of 120 is too
        // little for the halo.
        json body{{"cmd", "updateLianHunData"},
                  {"dataTable",
                   {{"wgmin", 10},
                    {"wgmax", 20},
                    {"wfmin", 5},
                    {"wfmax", 8},
                    {"mfmin", 4},
                    {"mfmax", 6},
                    {"zhanhp", 900},
                    {"fahp", 600},
                    {"daohp", 700}}},
                  {"curLevel", 13},
                  {"ownExp", 40},
                  {"needExp", 120}};
        // The merge is shallow. A change to dataTable replaces the whole table, so a test that
        // gives just wgmin and wgmax sends a reply without the other attributes.
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().is_null())
                body.erase(it.key());
            else
                body[it.key()] = it.value();
        }
        return body;
    }
    // Sends a level reply and lets the screen finish with it; without arguments it is the standard
    // reply.
    void update(const json& changes = json::object()) {
        push(kLianHunType, reply(changes));
        settle();
    }
    // Rows count from 1 and every field derives from the number: row 2 is named 炼魂丹2, costs 200,
    // has item id 10002 and store row 32. Item id and store row differ from the position, so
    // mixing them up shows.
    static json rows(int n) {
        json data = json::array();
        for (int i = 1; i <= n; ++i)
            data.push_back(
                {{"name", "炼魂丹" + std::to_string(i)}, {"money", 100 * i}, {"id", 10000 + i}, {"storeId", 30 + i}});
        return data;
    }
    // The push that builds the drawer the first time and fills it again later.
    void pushRows(const json& data) {
        push(kLianHunType, json{{"cmd", "senderLinHunData"}, {"data", data}});
        settle();
    }

    std::string pageText(const std::string& name) {
        auto t = page() ? std::dynamic_pointer_cast<host::Text>(page()->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    std::string drawerText(const std::string& name) {
        auto t = drawer() ? std::dynamic_pointer_cast<host::Text>(drawer()->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // The digits are reached through the screen's own accessor, not by a name in the layout.
    std::string level() {
        auto l = screen() ? screen()->levelLabel() : nullptr;
        return l ? l->getString() : "<none>";
    }
    // Looked up from the whole panel, not from the page, so the name linHunBar must be unique
    // among the screen's layouts; a layout test below guards that.
    UILoadingBarPtr bar() { return widget<UILoadingBar>(kLianHunKey, "linHunBar"); }
    std::string barText() {
        auto b = bar();
        return b && b->getLabel() ? b->getLabel()->getString() : "<none>";
    }
    host::WidgetPtr button(const std::string& name) { return widget(kLianHunKey, name); }
    // Null means no halo. The picture is a direct child of the level-up button, added and removed
    // as replies come in.
    host::ImageViewPtr halo() {
        auto b = button("btnShengJi");
        return b ? std::dynamic_pointer_cast<host::ImageView>(b->getChildByName("img_bln")) : nullptr;
    }
    // Returns the id of the animation kept in the node's user data. A missing node, a missing
    // entry and an empty pointer all give 0, which matches none of the effect ids.
    static int playing(const host::NodePtr& n) {
        const auto* a = n ? n->getUser<core::AnimationPtr>("animation") : nullptr;
        return a && *a ? (*a)->id : 0;
    }
    // The sheet is what slides. The drawer around it keeps its place and is merely shown or
    // hidden, so slide positions are read here.
    host::WidgetPtr sheet() {
        return drawer() ? std::dynamic_pointer_cast<host::Widget>(drawer()->findByName("shop_bg")) : nullptr;
    }
    // Searches inside one cell, since the part names repeat in each row. Rows count from 1, and a
    // row that no longer exists gives null, which a test uses to see that old rows are gone.
    host::WidgetPtr cellPart(int64_t row, const std::string& name) {
        auto list = drawer() ? std::dynamic_pointer_cast<UITableView>(drawer()->findByName("listBuy")) : nullptr;
        auto cell = list ? list->getModelByIndex(row) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName(name)) : nullptr;
    }
    std::string cellText(int64_t row, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(cellPart(row, name));
        return t ? t->getString() : "<none>";
    }
    // The extra frame gives the handler's effects time to take hold before the test looks.
    void tapDrawer(const std::string& name) {
        tapThrough(drawer() ? drawer()->findByName(name) : nullptr);
        frames(1);
    }
    // The page's buy button is kept hidden by its layout and lies under the drawer; a test shows it
    // in the free left column to reach its handler.
    void tapBuyTu() {
        // The target point is given in the page's space and goes through world coordinates into
        // the parent's space, because the button hangs under another node. Position and hidden
        // state are put back afterwards, so the button does not lie in the way of later taps.
        auto b = button("btnBuyTu");
        ASSERT_TRUE(b && b->getParent());
        const host::Vec2 place = b->getPosition();
        b->setPosition(b->getParent()->convertToNodeSpace(page()->convertToWorldSpace({246, 250})));
        b->setVisible(true);
        tapThrough(b);
        b->setVisible(false);
        b->setPosition(place);
        frames(1);
    }
    // One-shot effect sprites on the page that play the level-up effect.
    int levelUpSprites() {
        // Counts direct children of the page by the effect they play, so the fire, with its other
        // id, is left out. Sprites that have ended and been removed no longer count.
        int n = 0;
        if (auto p = page())
            for (const auto& child : p->getChildren())
                n += playing(child) == 60015;
        return n;
    }

    // As a member it is ready before the constructor's body, which registers the pictures on it,
    // and it lasts until after the destructor's body.
    screentest::DeviceFiles device;
};

// Runs the same checks on a first opening and on one after a close, so anything carried over from
// the earlier opening would show up in the second round.
TEST_F(LianHunScreen, AnOpeningAsksTwiceAndDrawsThePageBeforeTheFirstReply) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // Clears the record before the opening, so that the two requests expected below belong to
        // this round alone.
        forgetRequests();
        reopen();
        const json ask{{"actionid", "reqLianHunData"}, {"params", json::object()}};
        EXPECT_EQ(scriptsTo(kLianHunPath), (std::vector<json>{ask, ask}));

        auto p = page();
        ASSERT_TRUE(p);
        auto backdrop = widget<host::ImageView>(kLianHunKey, "panel_bg");
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(p->getParent(), backdrop.get()) << "the page lies in the frame's backdrop";
        EXPECT_EQ(p->getPosition(), host::Vec2(107, 11));
        EXPECT_TRUE(seen(kLianHunKey, "btnShengJi"));
        EXPECT_FALSE(seen(kLianHunKey, "box_tab")) << "the tab bar stays hidden";
        EXPECT_FALSE(seen(kLianHunKey, "btnBuyTu"));
        // Tabs count from 1: the bar holds two, and index 2 is the refining page.
        EXPECT_EQ(screen()->curTabIndex(), 2);
        auto tab = widget<UITab>(kLianHunKey, "box_tab");
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->getCurIndex(), 2);
        // The spacing is -5, so neighbours overlap: a tab of height h has the next one h - 5 below
        // it.
        const auto& tabs = tab->getTabs();
        for (const auto& t : tabs) {
            EXPECT_EQ(t->getNormalTexture(), "tab1_nor");
            EXPECT_EQ(t->getPressedTexture(), "tab1_sel");
        }
        // A vertical bar: each tab sits its height and the spacing below the one before.
        for (size_t i = 1; i < tabs.size(); ++i)
            EXPECT_FLOAT_EQ(
                tabs[i - 1]->getPositionY() - tabs[i]->getPositionY() - tabs[i - 1]->getContentSize().height, -5);
        EXPECT_EQ(backdrop->getTextureName(), "needload/bg_max1.png");
        // Frame and page both have a node called panel_bg. Asking the page for its direct child
        // reaches the second one; a search from the panel gave the frame's above.
        auto pageBackdrop = std::dynamic_pointer_cast<host::ImageView>(p->getChildByName("panel_bg"));
        ASSERT_TRUE(pageBackdrop);
        EXPECT_EQ(pageBackdrop->getTextureName(), "needload/img_ld.png");

        // Drawn before any reply has come, so "12" here and "20/100" on the bar are starting
        // values that the first reply overwrites.
        auto digits = screen()->levelLabel();
        ASSERT_TRUE(digits);
        EXPECT_EQ(digits->getParent(), p.get());
        EXPECT_EQ(digits->getString(), "12");
        EXPECT_EQ(digits->getPictureName(), "fonts/lianHunNum.png");
        EXPECT_EQ(digits->getCellWidth(), 20);
        EXPECT_EQ(digits->getCellHeight(), 25);
        EXPECT_EQ(digits->getFirstChar(), U'0');
        EXPECT_EQ(digits->getPosition(), host::Vec2(275, 479));
        EXPECT_EQ(digits->getAnchorPoint(), host::Vec2(0.5f, 0.5f));

        ASSERT_TRUE(bar());
        EXPECT_EQ(barText(), "20/100");
        EXPECT_DOUBLE_EQ(bar()->getPercent(), 20);
        EXPECT_EQ(bar()->getLabel()->getFontSize(), 18);
        EXPECT_TRUE(bar()->getLabel()->getOutline().enabled);
        EXPECT_EQ(bar()->getLabel()->getOutline().size, 1);

        auto fire = screen()->fire();
        ASSERT_TRUE(fire);
        EXPECT_EQ(fire->getParent(), p.get());
        EXPECT_EQ(fire->getPosition(), host::Vec2(246, 300));
        EXPECT_FLOAT_EQ(fire->getScale(), 0.3f);
        EXPECT_EQ(playing(fire), 34103);
        const auto* anim = fire->getUser<core::AnimationPtr>("animation");
        ASSERT_TRUE(anim && *anim);
        EXPECT_EQ((*anim)->loops, 0) << "the fire burns forever";
        EXPECT_FALSE(drawer()) << "no drawer before its rows";
    }
}

// The cases run in one opening, so the halo has to come, go and come again on the same button.
// Numbers sent as strings count like numbers, and the halo needs own experience of at least the
// needed amount.
TEST_F(LianHunScreen, EnoughExperienceLightsTheHaloAndLessRemovesIt) {
    openScreen();
    const struct {
        json own, need;
        const char* bar;
        double percent;
        bool halo;
    } cases[] = {
        {100, 100, "100/100", 100, true},       {99, 100, "99/100", 99, false},
        {"150", "100", "150/100", 150, true},   {"99", 100, "99/100", 99, false},
        {40, 120, "40/120", 100.0 / 3, false},  {250, 0, "250/100", 250, true},
        {1000, "1000", "1000/1000", 100, true},
    };
    // Percent is not capped: 150 of 100 gives 150. A need of 0 is drawn against 100, so 250 of 0
    // reads "250/100"; the case before it was 40/120, which shows that 100 is not left over from
    // there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own.dump() + " of " + c.need.dump());
        update({{"ownExp", c.own}, {"needExp", c.need}});
        EXPECT_EQ(barText(), c.bar);
        // 40 of 120 gives 33.33..., hence the tolerance.
        EXPECT_NEAR(bar()->getPercent(), c.percent, 1e-9);
        auto h = halo();
        EXPECT_EQ(bool(h), c.halo);
        if (h) {
            EXPECT_EQ(h->getTextureName(), "btn_red3");
        }
        // This effect is independent of the halo and is present in every case, lit or not.
        auto effect = button("btnShengJi")->getChildByName("spriteEffect");
        ASSERT_TRUE(effect);
        EXPECT_EQ(playing(effect), 300031);
        EXPECT_EQ(effect->getPosition(), host::Vec2(67, 17));
        // Seven replies reach the same button, so an effect added anew by each would be counted
        // here.
        int effects = 0;
        for (const auto& child : button("btnShengJi")->getChildren())
            effects += child->getName() == "spriteEffect";
        EXPECT_EQ(effects, 1) << "one effect however many replies";
    }
}

// An attribute with a minimum and a maximum is drawn as "min-max", while life is a single number
// picked by job: zhanhp for 100, fahp for 101, daohp for 102.
TEST_F(LianHunScreen, TheAttributesShowRangesAndLifeFollowsTheJob) {
    openScreen();
    update();
    EXPECT_EQ(pageText("labWg"), "10-20");
    EXPECT_EQ(pageText("labWf"), "5-8");
    EXPECT_EQ(pageText("labMf"), "4-6");
    EXPECT_EQ(pageText("labHp"), "900");
    EXPECT_EQ(level(), "13");

    // Each reply carries new values, so a job that fell back to one of them would show it.
    const struct {
        int64_t job;
        int64_t step;
        const char* life;
    } jobs[] = {{101, 0, "601"}, {102, 0, "701"}, {100, 0, "901"}, {103, 1, "901"}, {0, 2, "901"}};
    // The first three jobs pick 601, 701 and 901. Job 103 then gets 902, 602 and 702, and job 0
    // gets 903, 603 and 703; neither job is known, so the label has to stay at 901 from job 100.
    // That is why job 100 comes third.
    for (const auto& c : jobs) {
        SCOPED_TRACE(c.job);
        setJob(c.job);
        update({{"dataTable",
                 {{"wgmin", 1},
                  {"wgmax", 2},
                  {"zhanhp", 901 + c.step},
                  {"fahp", 601 + c.step},
                  {"daohp", 701 + c.step}}}});
        EXPECT_EQ(pageText("labHp"), c.life);
        // The range still follows the reply for an unknown job, so the reply itself was taken and
        // the life label alone was left.
        EXPECT_EQ(pageText("labWg"), "1-2");
    }
    // Without the own ghost the life keeps its text too.
    MainRole.state._mainAvatar.reset();
    // All three life values are 5, so whichever one was wrongly picked would replace the 901.
    update({{"dataTable", {{"zhanhp", 5}, {"fahp", 5}, {"daohp", 5}}}});
    EXPECT_EQ(pageText("labHp"), "901");
}

// Each part of a reply is drawn by itself: a missing attribute table does not hold back the level,
// the bar or the halo.
TEST_F(LianHunScreen, AReplyWithoutAttributesStillRedrawsTheRestAndMissingNumbersKeepTheirDrawing) {
    openScreen();
    update();
    // The null removes dataTable from the body, so the reply arrives without that key rather than
    // with a null in it.
    update({{"dataTable", nullptr}, {"curLevel", 14}, {"ownExp", 120}, {"needExp", 120}});
    EXPECT_EQ(pageText("labWg"), "10-20") << "the attributes stay";
    EXPECT_EQ(pageText("labHp"), "900");
    EXPECT_EQ(level(), "14");
    EXPECT_EQ(barText(), "120/120");
    EXPECT_TRUE(halo());

    // A level or an experience that is missing or reads as no number keeps what is drawn; the halo
    // then goes, since enough experience is not known.
    const json broken[] = {
        {{"curLevel", nullptr}, {"ownExp", nullptr}},
        {{"curLevel", "x"}, {"needExp", nullptr}},
        {{"curLevel", json::array()}, {"ownExp", "lots"}},
    };
    // The bar needs both numbers. In the second case ownExp is a readable 40 from the standard
    // reply, but needExp is gone, so the text stays at 120/120 instead of turning into 40 of
    // something.
    for (const auto& changes : broken) {
        SCOPED_TRACE(changes.dump());
        // Every case starts again from level 14 and a lit halo; otherwise the halo put out by the
        // case before would make the last check pass for nothing.
        update({{"curLevel", 14}, {"ownExp", 120}, {"needExp", 120}});
        ASSERT_TRUE(halo());
        update(changes);
        EXPECT_EQ(level(), "14");
        EXPECT_EQ(barText(), "120/120");
        EXPECT_FALSE(halo());
    }
}

// A rise is announced by upSucceed in a level reply. False and 0 both count as no rise.
TEST_F(LianHunScreen, ARisePlaysTheLevelUpEffectOnANewSpriteThatGoesWhenItEnds) {
    openScreen();
    update({{"upSucceed", false}});
    EXPECT_EQ(levelUpSprites(), 0);
    update({{"upSucceed", 0}});
    EXPECT_EQ(levelUpSprites(), 0) << "0 is no rise";
    update({{"upSucceed", true}});
    ASSERT_EQ(levelUpSprites(), 1);
    auto first = screen()->levelUpEffect();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPosition(), host::Vec2(251, 400));
    // Comes while the first effect is still running, so both sprites are on the page at once, and
    // levelUpEffect() now gives the newer one.
    update({{"upSucceed", true}});
    EXPECT_EQ(levelUpSprites(), 2) << "each rise its own sprite";
    EXPECT_NE(screen()->levelUpEffect(), first);
    // Long enough for both effects to end. Sixty frames later their sprites have gone, while the
    // looping fire is still there.
    frames(60);
    EXPECT_EQ(levelUpSprites(), 0) << "played once, then removed";
    EXPECT_TRUE(screen()->fire()) << "the fire stays";
}

// No reply is pushed between the taps, so the button neither waits for an answer nor locks itself
// after the first request.
TEST_F(LianHunScreen, TheLevelUpButtonAsksAtEveryTap) {
    openScreen();
    forgetRequests();
    screentest::PlayedSounds sounds;
    tapThrough(button("btnShengJi"));
    tapThrough(button("btnShengJi"));
    const json up{{"actionid", "shengJiLianHun"}, {"params", json::object()}};
    // Compares all requests with their paths, not just those to one path, so a request sent
    // elsewhere would fail too.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{{kLianHunPath, up}, {kLianHunPath, up}}));
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/btnclick.mp3", "sound/btnclick.mp3"}));
}

// The tip belongs to the touch itself: it appears on touch down and goes on release or cancel.
// Both endings are tried, since a cancelled touch that left the tip standing would go unnoticed
// with a plain tap.
TEST_F(LianHunScreen, HoldingTheHelpShowsTheThreeLinesUntilTheTouchEnds) {
    openScreen();
    const json lines{"<font color=#E7BA52 size=18>炼魂说明：</font>",
                     "<font color=#f1e8d0>1、击杀BOSS可获得大量炼魂丹</font>",
                     "<font color=#f1e8d0>2、升级炼魂等级可以获得高额属性加成</font>"};
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lifted");
        auto ask = button("Button_ask");
        ASSERT_TRUE(ask);
        // The middle of the button in world coordinates, which is what the dispatcher works with.
        host::Size s = ask->getContentSize();
        host::Vec2 at = ask->convertToWorldSpace({s.width / 2, s.height / 2});
        events.clear();
        // Sends the touch in two steps instead of a full tap, so the state between press and
        // release can be examined.
        host::TouchDispatcher::shared().touchBegan(1, at);
        auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
        // The fallback is the opposite of the expected value, here and for the closing event
        // below, so an event without a visible field fails instead of passing by default.
        EXPECT_TRUE(shown[0].get<bool>("visible", false));
        EXPECT_EQ(shown[0].fields.value("infoTable", json()), lines);
        if (cancel)
            host::TouchDispatcher::shared().touchCancelled(1, at);
        else
            host::TouchDispatcher::shared().touchEnded(1, at);
        // The events were cleared at the start of the round, so the list holds the showing first
        // and the hiding second. The hiding names the panel "all" rather than "tips".
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].get<std::string>("panel"), "all");
        EXPECT_FALSE(all[1].get<bool>("visible", true));
    }
}

// Follows one drawer from its first rows through the slide to a purchase and the recharge button.
// The money is set before the opening and has to be on the labels once the drawer is built.
TEST_F(LianHunScreen, TheDrawerSlidesUpWithItsRowsAndBuysByStoreRow) {
    NetClient.mCharacter.mVCoin = 1200;
    NetClient.mCharacter.mVCoinBind = 30;
    openScreen();
    // No request from the screen is needed first: the arrival of rows is enough to build and show
    // the drawer.
    pushRows(rows(3));
    auto box = drawer();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), page().get()) << "on the refining page";
    EXPECT_EQ(box->getPosition(), host::Vec2(646, 259));
    EXPECT_EQ(box->getAnchorPoint(), host::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(box->isVisible());
    auto bg = std::dynamic_pointer_cast<host::ImageView>(sheet());
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/img_kuan_bg.png");
    // It starts below the container and takes 0.3 s to rise.
    EXPECT_GT(bg->getPositionY(), -518);
    EXPECT_LT(bg->getPositionY(), -400);
    // Part of the way up: the two bounds show that the sheet moves through the space between
    // instead of jumping to its end.
    frames(9);
    EXPECT_LT(bg->getPositionY(), -100);
    EXPECT_GT(bg->getPositionY(), -420);
    // By now the slide is over, and the sheet rests exactly at the container's origin.
    frames(12);
    EXPECT_EQ(bg->getPosition(), host::Vec2(0, 0));

    EXPECT_EQ(drawerText("lblcoin"), "1200");
    EXPECT_EQ(drawerText("lblbindcoin"), "30");
    // Row 2 rather than row 1, so that a list drawn from a wrong starting index would show a
    // different name and price.
    EXPECT_EQ(cellText(2, "labName"), "炼魂丹2");
    EXPECT_EQ(cellText(2, "labPrice"), "200");
    // The inner check covers a missing cell part, so slotState is handed null instead of the test
    // reading through a null pointer.
    auto slot = UIItem::slotState(cellPart(2, "icon") ? cellPart(2, "icon")->getChildByName("item_icon") : nullptr);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->typeId, 10002);
    auto buy = std::dynamic_pointer_cast<host::Button>(cellPart(2, "btnBuy"));
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->getTitleRenderer().getOutline().enabled);
    EXPECT_EQ(buy->getTitleRenderer().getOutline().color, (host::Color4B{0x0e, 0x06, 0x00, 255}));
    EXPECT_EQ(screen()->buyData(), rows(3));

    forgetRequests();
    tapThrough(buy);
    // The index sent is 32, that is 30 + 2, the row's storeId, and not its position 2 or its item
    // id 10002.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kOfficialPath, {{"actionid", "reqBuyHonour"}, {"params", {{"index", 32}}}}}}))
        << "only the store row, on the official-rank channel";
    // Buying does not close the drawer, so several purchases can follow one another.
    EXPECT_TRUE(box->isVisible());

    events.clear();
    // Recharging asks for the charge panel through an event; this screen itself stays open behind
    // it.
    tapDrawer("btnChongZhi");
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].get<std::string>("str"), "panel_charge");
    EXPECT_TRUE(isOpen(kLianHunKey));
}

// Three kinds of odd rows in one push: the first has no storeId, the second has text where numbers
// are usual, and the third is no object at all. All must still give a cell, so that later rows
// keep their positions.
TEST_F(LianHunScreen, RowsWithoutAStoreRowBuyNothingAndOddRowsDrawEmpty) {
    openScreen();
    pushRows(json::array({{{"name", "无号"}, {"money", "50"}, {"id", 10001}},
                          {{"name", "文字号"}, {"money", 7}, {"id", "x"}, {"storeId", "9"}},
                          "not a row"}));
    frames(20);
    EXPECT_EQ(cellText(1, "labPrice"), "50");
    EXPECT_EQ(cellText(3, "labName"), "");
    forgetRequests();
    // The two rows without a store row are tapped first and checked together, so the record is
    // still empty when the valid row is tapped.
    tapThrough(cellPart(1, "btnBuy"));
    tapThrough(cellPart(3, "btnBuy"));
    EXPECT_TRUE(scripts().empty());
    // The store row came as the text "9" and goes out as the number 9; the unreadable item id "x"
    // does not stand in the way of the purchase.
    tapThrough(cellPart(2, "btnBuy"));
    EXPECT_EQ(scriptsTo(kOfficialPath),
              (std::vector<json>{{{"actionid", "reqBuyHonour"}, {"params", {{"index", 9}}}}}));
}

// Three rows are replaced by one, so the list must shrink as well as change its text.
TEST_F(LianHunScreen, ASecondRowPushWhileOpenKeepsTheDrawerOpenAndReloadsItsRows) {
    openScreen();
    pushRows(rows(3));
    frames(20);
    auto box = drawer();
    ASSERT_TRUE(box);
    pushRows(json::array({{{"name", "超级炼魂丹"}, {"money", 999}, {"id", 10009}, {"storeId", 77}}}));
    EXPECT_EQ(drawer(), box) << "built once";
    EXPECT_TRUE(box->isVisible());
    // Waits out the time a slide would take: the sheet has to be at rest in the open place, not on
    // its way down.
    frames(20);
    EXPECT_EQ(sheet()->getPosition(), host::Vec2(0, 0));
    EXPECT_EQ(cellText(1, "labName"), "超级炼魂丹");
    EXPECT_EQ(cellText(1, "labPrice"), "999");
    EXPECT_FALSE(cellPart(2, "labName")) << "the old rows are gone";
    // Counts by the name of the drawer's layout root, to see that no second copy was attached
    // beside the first.
    int drawers = 0;
    for (const auto& child : page()->getChildren())
        drawers += child->getName() == "PanelBossPictrue_buy";
    EXPECT_EQ(drawers, 1);
}

// The buy button works as a switch: with the drawer missing or hidden it asks for rows, with the
// drawer shown it slides it away. It does not open the drawer itself; that waits for the rows.
TEST_F(LianHunScreen, TheDrawerSlidesAwayAndHidesAndTheBuyButtonAsksOnlyWhileItIsHidden) {
    openScreen();
    forgetRequests();
    tapBuyTu();
    EXPECT_EQ(scripts(),
              (std::vector<std::pair<std::string, json>>{{kLianHunPath, {{"actionid", "reqLinHunBuyData"}}}}))
        << "no drawer yet: it asks for the rows, with no other field";

    const struct {
        const char* how;
        float rest;
    } closings[] = {{"btnback", -518}, {"btnBuyTu", -514}};
    // The two ways of closing stop at different heights, -518 and -514, so the resting place is
    // part of each case. A round ends with the drawer open again, which is where the next one
    // starts.
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        pushRows(rows(2));
        frames(20);
        ASSERT_EQ(sheet()->getPosition(), host::Vec2(0, 0));
        forgetRequests();
        if (std::string(c.how) == "btnback")
            tapDrawer("btnback");
        else
            tapBuyTu();
        EXPECT_TRUE(scripts().empty()) << "closing sends nothing";
        // Hiding comes at the end of the slide; hiding at once would cut the movement off.
        EXPECT_TRUE(drawer()->isVisible()) << "shown while it slides";
        frames(20);
        EXPECT_EQ(sheet()->getPosition(), host::Vec2(0, c.rest));
        EXPECT_FALSE(drawer()->isVisible());
        // Hidden, the button asks again; the next rows slide it up from where it ended.
        tapBuyTu();
        EXPECT_EQ(scripts(),
                  (std::vector<std::pair<std::string, json>>{{kLianHunPath, {{"actionid", "reqLinHunBuyData"}}}}));
        // The drawer has just begun to rise: for the back button the sheet must be between -518
        // and -418, which shows that it starts from where it came to rest.
        pushRows(rows(2));
        EXPECT_TRUE(drawer()->isVisible());
        EXPECT_GT(sheet()->getPositionY(), c.rest);
        EXPECT_LT(sheet()->getPositionY(), c.rest + 100);
        frames(20);
        EXPECT_EQ(sheet()->getPosition(), host::Vec2(0, 0));
    }

    // Rows that come while it slides away keep it open.
    tapDrawer("btnback");
    // Stops the closing part of the way, before the drawer has been hidden.
    frames(5);
    pushRows(rows(1));
    // Waits well past the time the closing would have taken, so a hide still pending from it would
    // have struck by now.
    frames(30);
    EXPECT_TRUE(drawer()->isVisible());
    EXPECT_EQ(sheet()->getPosition(), host::Vec2(0, 0));
}

// The labels are written when the drawer is built and at each money event after that, and at no
// other time.
TEST_F(LianHunScreen, OnceBuiltTheDrawerTakesEveryMoneyChangeShownOrHidden) {
    NetClient.mCharacter.mVCoin = 10;
    // The bound amount is optional; resetting it makes it absent, which is different from holding
    // 0 but has to read the same.
    NetClient.mCharacter.mVCoinBind.reset();
    openScreen();
    NetClient.mCharacter.mVCoin = 20;
    // A money event with no drawer yet must pass without harm. The 20 appears below because
    // building the drawer reads the amount current at that time.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));

    pushRows(rows(1));
    EXPECT_EQ(drawerText("lblcoin"), "20");
    EXPECT_EQ(drawerText("lblbindcoin"), "0") << "an absent amount reads 0";
    tapDrawer("btnback");
    frames(20);
    ASSERT_FALSE(drawer()->isVisible());
    // Changed while the drawer is hidden, then announced, so the labels have to be right before
    // the drawer is shown again.
    NetClient.mCharacter.mVCoin = 300;
    NetClient.mCharacter.mVCoinBind = 45;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(drawerText("lblcoin"), "300") << "written at once, though hidden";
    EXPECT_EQ(drawerText("lblbindcoin"), "45");
    // Opening the drawer again leaves the amounts as the last change wrote them.
    NetClient.mCharacter.mVCoin = 7;
    // The amount went to 7 without an event, so a label rewritten on opening would read 7 instead
    // of 300.
    pushRows(rows(1));
    EXPECT_EQ(drawerText("lblcoin"), "300");
}

// The bodies carry values that would be seen if they were taken: 500 of 1 would light the halo,
// and two rows would build the drawer. They cover foreign types, other commands of the screen's
// own type, and a body with no command.
TEST_F(LianHunScreen, OtherTypesAndTheJigsawCommandsChangeNothing) {
    openScreen();
    update();
    forgetRequests();
    const struct {
        const char* type;
        json body;
    } ignored[] = {
        {"PanelBoss", reply({{"curLevel", 99}, {"ownExp", 500}, {"needExp", 1}})},
        {"PanelOfficial", json{{"cmd", "senderLinHunData"}, {"data", rows(2)}}},
        {kLianHunType, json{{"cmd", "updatePinTuData"}, {"curLevel", 50}, {"data", json::array({1, 2, 3})}}},
        {kLianHunType, json{{"cmd", "pinTuUseSuccessed"}, {"index", 3}}},
        {kLianHunType, json{{"cmd", "huiShouSuccessed"}, {"ownExp", 999}}},
        {kLianHunType, json{{"cmd", "reqCheckRedPoint"}}},
        {kLianHunType, json{{"curLevel", 77}}},
    };
    // The pushes run one after another on the same screen, so the level and bar from the first
    // update have to survive all of them.
    for (const auto& c : ignored) {
        SCOPED_TRACE(std::string(c.type) + " " + c.body.dump());
        push(c.type, c.body);
        settle();
        EXPECT_EQ(level(), "13");
        EXPECT_EQ(barText(), "40/120");
        EXPECT_FALSE(halo());
        EXPECT_FALSE(drawer());
        EXPECT_TRUE(isOpen(kLianHunKey));
    }
    // Checked once at the end: none of the ignored pushes led to a request.
    EXPECT_TRUE(scripts().empty());
}

// --- the layouts

struct LianHunLayouts : utiltest::UtilWidgetFixture {};

// One expected row. Name, type and visibility are compared in every case; a parent, picture or
// user data left empty is not looked at, which is not the same as expecting it to be absent.
struct LianHunNode {
    std::string name;
    int type;
    std::optional<std::string> parent = {}; // the parent row's name
    bool visible = true;
    // Also picks the row: a name that occurs more than once, such as Text_1 on the refining page,
    // is told apart by its text.
    std::optional<std::string> text = {};
    std::optional<std::string> res = {};
    std::optional<std::string> ud = {};
};

// The rows named so whose text is the one wanted (every row of the name when no text is wanted).
std::vector<const UILayoutNode*> lianHunRows(const std::vector<UILayoutNode>& rows, const LianHunNode& want) {
    // The pointers lead into the rows passed in, so they hold only as long as that list is neither
    // destroyed nor changed. A row without text compares as empty text.
    std::vector<const UILayoutNode*> out;
    for (const auto& r : rows)
        if (r.n == want.name && (!want.text || r.text.value_or("") == *want.text))
            out.push_back(&r);
    return out;
}

// Checks a layout in two stages: first the raw rows against the table, then the widget tree built
// from the same file, whose root must have the same name and size.
void checkLianHunLayout(const std::string& path, const std::string& rootName, float w, float h,
                        const std::vector<LianHunNode>& table) {
    SCOPED_TRACE(path);
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n, rootName) << "the root is the last row with parent 0";
    EXPECT_EQ(root->type, 0);
    EXPECT_EQ(root->w, w);
    EXPECT_EQ(root->h, h);
    auto nameOf = [&](std::optional<int64_t> id) -> std::string {
        for (const auto& r : *rows)
            if (id && r.id == *id)
                return r.n.value_or("");
        return "<none>";
    };
    for (const auto& want : table) {
        SCOPED_TRACE(want.name + (want.text ? " " + *want.text : ""));
        const auto found = lianHunRows(*rows, want);
        // Exactly one match is needed: a missing node and an ambiguous one both end the check
        // here, leaving the later entries of the table unread.
        ASSERT_EQ(found.size(), 1u);
        const UILayoutNode& r = *found.front();
        EXPECT_EQ(r.type, want.type);
        // A row that does not state its visibility counts as hidden, so a shown node has to say
        // so.
        EXPECT_EQ(r.v.value_or(false), want.visible);
        if (want.parent) {
            EXPECT_EQ(nameOf(r.parent), *want.parent);
        }
        if (want.res) {
            EXPECT_EQ(r.res, want.res);
        }
        if (want.ud) {
            EXPECT_EQ(r.ud, want.ud);
        }
    }
    auto built = UILayoutLoader::load(path);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->getName(), rootName);
    EXPECT_EQ(built->getContentSize(), (host::Size{w, h}));
}

// The tab bar is hidden in the rows and again in the built tree, because the screen still needs
// its tab index without letting the player switch.
TEST_F(LianHunLayouts, TheFrameHoldsTheBackdropCloseTitleAndAHiddenTabBar) {
    checkLianHunLayout("uilayout/PanelBossPictrue.uif", "PanelBossPictrue", 1024, 579,
                       {
                           {"panel_bg", 1, "PanelBossPictrue", true, {}, "bg_max1", "nocache"},
                           {"panel_close", 2, "panel_bg", true, {}, "btn_close"},
                           {"img_title", 1, "panel_bg", true, {}, "lingdan"},
                           {"box_tab", 0, "PanelBossPictrue", false, {}, {}, "tabv(拼图,炼魂)"},
                       });
    auto root = UILayoutLoader::load("uilayout/PanelBossPictrue.uif");
    ASSERT_TRUE(root);
    ASSERT_FALSE(root->getChildren().empty());
    EXPECT_EQ(root->getChildren().front()->getName(), "panel_bg") << "the backdrop is the root's first child";
    // The search by name must end at the UITab itself, though the hidden flag is carried by the
    // node around it; that is why visibility is checked on its parent below.
    auto tab = std::dynamic_pointer_cast<UITab>(root->findByName("box_tab"));
    ASSERT_TRUE(tab) << "the name finds the tab bar";
    ASSERT_EQ(tab->getTabs().size(), 2u);
    ASSERT_TRUE(tab->getParent());
    EXPECT_FALSE(tab->getParent()->isVisible()) << "no tab can be seen or tapped";
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(root->findByName("panel_close")));
}

// Text_1 stands three times in this table, with a different text each time and not always under
// the same parent, so the text is what separates the entries.
TEST_F(LianHunLayouts, TheRefiningPageHoldsTheFurnaceTheBarTheAttributesAndAHiddenBuyButton) {
    const std::string page = "PanelBossPictrue_lianhun";
    checkLianHunLayout(
        "uilayout/PanelBossPictrue_lianhun.uif", page, 835, 510,
        {
            {"panel_bg", 1, page, true, {}, "img_lb"},
            {"title", 3, page, true, "灵丹炼魂"},
            {"imgLoadLeft", 1, page},
            {"Image_18", 1, "imgLoadLeft", true, {}, "img_zbdt"},
            {"Image_60", 1, "imgLoadLeft", true, {}, "img_ljdi"},
            {"Image_19", 1, "imgLoadLeft", true, {}, "img_lh_level"},
            {"Image_20", 1, "imgLoadLeft", true, {}, "myexp1"},
            {"linHunBar", 1, "imgLoadLeft", true, {}, "myexp2", "UILoadingBar"},
            {"btnShengJi", 2, "imgLoadLeft", true, "升 级", "btn_red_chang", "outline(000000,1);zoomscale(-0.12)"},
            {"Text_71_4", 3, "imgLoadLeft", true, "炼魂说明"},
            {"Button_ask", 2, page, true, {}, "btn_help_new", "zoomscale(-0.12)"},
            {"Image_21", 1, page, true, {}, "line2"},
            {"Text_1", 3, page, true, "炼魂总属性"},
            {"LoadRight", 0, page},
            {"box_value", 0, "LoadRight"},
            {"labWg", 3, "box_value", true, "0-0"},
            {"labWf", 3, "box_value", true, "0-0"},
            {"labMf", 3, "box_value", true, "0-0"},
            {"labHp", 3, "box_value", true, "0"},
            {"capWg", 3, "box_value", true, "物理攻击："},
            {"capWf", 3, "box_value", true, "物理防御："},
            {"capMf", 3, "box_value", true, "魔法防御："},
            {"capHp", 3, "box_value", true, "最大生命："},
            {"Text_1", 3, page, true, "炼魂值来源"},
            {"img_dian_dian", 1, "LoadRight", true, {}, "img_dian_dian"},
            {"Text_1", 3, "LoadRight", true, "击杀BOSS可获得炼魂丹\n合成超级炼魂丹内藏海量炼魂值"},
            {"btnBuyTu", 2, "LoadRight", false, "购买", "btn_gm", "outline(000000,1);zoomscale(-0.12)"},
        });
    auto root = UILayoutLoader::load("uilayout/PanelBossPictrue_lianhun.uif");
    ASSERT_TRUE(root);
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(root->findByName("linHunBar"));
    ASSERT_TRUE(bar) << "the bar, not a plain picture";
    // 30 of 60 must give 50: the bar works out the share itself from the two values.
    bar->setPercent(30, 60);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 50);
    auto buyTu = root->findByName("btnBuyTu");
    ASSERT_TRUE(buyTu);
    EXPECT_FALSE(buyTu->isVisible());
    // The names the screen looks up from the frame after attaching the page are the page's alone.
    for (const char* other : {"uilayout/PanelBossPictrue.uif", "uilayout/PanelBossPictrue_buy.uif"}) {
        const auto rows = UILayoutLoader::readRows(other);
        ASSERT_TRUE(rows);
        // Covers just the names searched from the whole panel. panel_bg, which frame and page
        // share, is not among them, and the screen test reads the page's one from the page.
        for (const auto& r : *rows) {
            EXPECT_NE(r.n, "Button_ask") << other;
            EXPECT_NE(r.n, "linHunBar") << other;
        }
    }
}

// The entries with empty braces for a parent leave it unchecked; their picture or user data still
// has to match.
TEST_F(LianHunLayouts, TheShopClipsItsSheetAndItsCellsHoldTheRowParts) {
    const std::string shop = "PanelBossPictrue_buy";
    checkLianHunLayout(
        "uilayout/PanelBossPictrue_buy.uif", shop, 387, 534,
        {
            {"PanelContainer", 0, shop},
            {"shop_bg", 1, "PanelContainer", true, {}, "img_kuan_bg"},
            {"btnback", 2, "shop_bg", true, "购 买", "btn_gm", "outline(000000,1)"},
            {"Image_7_0", 1, {}, true, {}, "resourceBg"},
            {"Image_7", 1, {}, true, {}, "resourceBg"},
            {"modelcoin_0_0", 1, "Image_7_0", true, {}, "vcoin_bind"},
            {"lblbindcoin", 3, "Image_7_0", true, "9999"},
            {"modelcoin_0", 1, "Image_7", true, {}, "vcoin"},
            {"lblcoin", 3, "Image_7", true, "9999"},
            {"listBuy", 9, {}, true, {}, {}, "1|4|0|0"},
            {"render", 0, "listBuy"},
            {"Image_55", 1, "render", true, {}, "godfun_propt2"},
            {"icon", 1, "render", true, {}, "img_cell_max"},
            {"labName", 3, "render", true, "itemName"},
            {"labPrice", 3, "render", true, "10000"},
            {"btnBuy", 2, "render", true, "购买", "btn_red_normal", "outline(076900,1);zoomscale(-0.12)"},
            {"btnChongZhi", 2, "shop_bg", true, "前往充值", "btn_red_normal", "outline(000000,1);zoomscale(-0.12)"},
        });
    auto root = UILayoutLoader::load("uilayout/PanelBossPictrue_buy.uif");
    ASSERT_TRUE(root);
    auto container = std::dynamic_pointer_cast<host::Layout>(root->findByName("PanelContainer"));
    ASSERT_TRUE(container);
    // Without clipping, the lowered sheet would show below the drawer while it slides.
    EXPECT_TRUE(container->isClippingEnabled()) << "the sheet is seen only inside the container";
    EXPECT_EQ(container->getContentSize(), (host::Size{387, 556}));
    auto list = std::dynamic_pointer_cast<UITableView>(root->findByName("listBuy"));
    ASSERT_TRUE(list);
    // The list takes the row template for itself when loaded, so its part names cannot be found
    // from the root before a cell has been built.
    EXPECT_FALSE(root->findByName("render")) << "the template is no child";
    // One row with a callback that fills nothing: what the cell holds afterwards comes from the
    // template alone. The frame that follows lets the list create it.
    list->reloadData(1, [](host::Widget&) {});
    frames(1);
    auto cell = list->getModelByIndex(1);
    ASSERT_TRUE(cell);
    // The casts check the class as well as the presence, since the screen writes texts, sets a
    // picture and taps a button on these parts.
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(cell->findByName("labName")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(cell->findByName("labPrice")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(cell->findByName("icon")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(cell->findByName("btnBuy")));
}

} // namespace panel_boss_pictrue_test
