// The guard companion screen through the real panel manager: the opening and closing requests, the
// guard record (labels, power, bars, look pictures, summon state, advance halo and effect), the
// skill icons by tier, the held tips box on either side of its slot, the new-skill notice with its
// icon flying after 7 s or at once on a tap (and dying with the screen), the two quick-buy boxes
// (rows, owned line, money, recharge, one box at a time), the box halos and the four layouts.
#include "app/panels/growth/PanelHuWei.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/HeldDownloads.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_hu_wei_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key is used both to open the screen and to look it up in panel_all(), so it has to match the
// registered entry checked at the end of the layout test.
constexpr const char* kGuardKey = "menu_huwei";
// sent() keeps only the scripts addressed to this path, so requests to other handlers do not
// disturb the exact comparisons in the tests.
constexpr const char* kGuardPath = "gui.PanelHuWei.handlePanelData";
// Names in slot order, indexed by slot - 1: slot 7 reads entry 6, "神圣攻击". The tips test compares
// against this list and not the panel's own table, so a reordered table would be noticed.
const std::vector<std::string> kGuardSkillNames{"半月斩", "增防",     "增血", "增伤", "伤害减少",
                                                "圆月斩", "神圣攻击", "暴击", "守护", "聚力"};

class GuardScreen : public screentest::ScreenFixture {
protected:
    // Everything the screen may draw from the device is registered before it opens. The atlas
    // prefix "guardUp_" is what AdvanceHaloAndEffect searches for, and cloth 1003 is left out on
    // purpose because APictureOvertakenByANewerIdIsDropped needs a picture that cannot load at
    // once.
    GuardScreen() {
        pictureSizes["img_bar_power"] = {224, 16};
        device.atlas(AVATAR_RES::EFFECT, 50022, "guardUp_");
        for (const char* file : {"stateitem/cloth/1001.png", "stateitem/cloth/1002.png", "stateitem/weapon/2001.png",
                                 "stateitem/weapon/2002.png", "needload/panel_hw_bg.jpg"})
            device.file(file);
    }

    // ASSERT_TRUE returns from the enclosing function on failure, so a failed opening ends this
    // helper while the calling test body goes on.
    void openScreen() {
        open(kGuardKey);
        settle();
        ASSERT_TRUE(isOpen(kGuardKey));
    }
    // A complete guard record; changes replace fields, a null change removes one.
    static json record(const json& changes = json::object()) {
        // The minima and maxima all differ from one another within a block, so a label wired to
        // the wrong field shows a wrong number. huixue is whole in one block and fractional in the
        // other to cover both ways of printing it.
        json body{{"cmd", "updateHuWei"},
                  {"curData",
                   {{"maxhp", 1200},
                    {"wgmin", 10},
                    {"wgmax", 25},
                    {"wfmin", 6},
                    {"wfmax", 9},
                    {"mfmin", 4},
                    {"mfmax", 7},
                    {"huixue", 15}}},
                  {"nextData",
                   {{"maxhp", 1500},
                    {"wgmin", 14},
                    {"wgmax", 30},
                    {"wfmin", 8},
                    {"wfmax", 12},
                    {"mfmin", 5},
                    {"mfmax", 9},
                    {"huixue", 2.5}}},
                  {"addFightPoint", 8800},
                  {"failNum", 3},
                  {"curLevel", 35},
                  {"needLevel", 40},
                  {"curExp", 120},
                  {"needExp", 300},
                  {"curDanNum", 2},
                  {"needDanNum", 6},
                  {"name", "青铜护卫"},
                  {"curJie", 3},
                  {"clothRes", 1001},
                  {"weapRes", 2001},
                  {"state", 0}};
        // Changes work on top-level fields only: passing curData replaces the whole nested object
        // and does not merge into it. For example {"weapRes", nullptr} erases the weapon id, while
        // {"curJie", 4} overwrites the 3.
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().is_null())
                body.erase(it.key());
            else
                body[it.key()] = it.value();
        }
        return body;
    }
    // Each call sends a full record built anew from the defaults, so a change made in one call
    // does not carry over to the next. Tests that must look before a picture load can land use
    // push() directly instead.
    void guard(const json& changes = json::object()) {
        push("PanelHuWei", record(changes));
        settle(1);
    }
    // For commands other than the full record, and for deliberately incomplete bodies: nothing is
    // filled in here.
    void pushCmd(const json& body) {
        push("PanelHuWei", body);
        settle(1);
    }

    // Looked up on every call, so a test that closes and reopens the screen gets the current
    // module and not a pointer to the closed one.
    PanelHuWei* screen() const { return module<PanelHuWei>(kGuardKey); }
    // Holds what was sent since the last forgetRequests(), in order. Tests clear it just before
    // the action under test so that they can compare the whole list, which also catches surplus
    // requests.
    std::vector<json> sent() { return scriptsTo(kGuardPath); }
    // Without arguments, params is an empty object and not absent, so the comparison also demands
    // that the panel sends "params": {} for requests that carry nothing.
    static json request(const std::string& action, const json& params = json::object()) {
        return {{"actionid", action}, {"params", params}};
    }
    std::string label(const std::string& name) { return text(holder(kGuardKey), name); }
    static std::string inBox(const host::WidgetPtr& box, const std::string& name) {
        auto t = box ? std::dynamic_pointer_cast<host::Text>(box->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // Reads the shading, not the visibility, since locked skills stay on screen in grey. A missing
    // icon returns false and would therefore appear in lit().
    bool grey(int slot) {
        auto icon = widget(kGuardKey, "skillIcon" + std::to_string(slot));
        return icon && icon->getShading().kind == host::NodeShading::Kind::Grey;
    }
    // The slots drawn in their normal colours.
    std::vector<int> lit() {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (!grey(i))
                out.push_back(i);
        return out;
    }
    // The halo is a child named "img_bln" that exists only while the halo is on, so its presence
    // is the whole state.
    bool haloOn(const std::string& button) {
        auto b = widget(kGuardKey, button);
        return b && b->getChildByName("img_bln");
    }
    // Searches the direct children of the look box. The sprite is absent until the panel has
    // created it, which shown() reports differently from a hidden one.
    host::SpritePtr look(const std::string& name) {
        auto box = widget(kGuardKey, "box_cloth_weap");
        return box ? std::dynamic_pointer_cast<host::Sprite>(box->getChildByName(name)) : nullptr;
    }
    std::string shown(const std::string& name) {
        auto s = look(name);
        if (!s)
            return "<none>";
        return s->isVisible() ? s->getPictureName() : "<hidden>";
    }
    // Touches are dispatched in world coordinates, so the middle of the widget's own area is
    // converted. For a 60 by 60 slot, the local point (30, 30) is what gets converted.
    host::Vec2 centreOf(const std::string& name) {
        auto w = widget(kGuardKey, name);
        if (!w)
            return {};
        host::Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Rows count from 1, as in the index the purchase requests carry. The result is null when the
    // list has no such row, which the pill box test uses to see that the list was emptied.
    host::WidgetPtr cellPart(const host::WidgetPtr& box, const std::string& list, int64_t row,
                             const std::string& name) {
        auto view = box ? std::dynamic_pointer_cast<UITableView>(box->findByName(list)) : nullptr;
        auto cell = view ? view->getModelByIndex(row) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName(name)) : nullptr;
    }
    static std::string cellText(const host::WidgetPtr& part) {
        auto t = std::dynamic_pointer_cast<host::Text>(part);
        return t ? t->getString() : "<none>";
    }
    // Joins the text elements in order and skips the other kinds, so the result does not depend on
    // how the line is split into differently styled pieces.
    static std::string ownedLine(const host::WidgetPtr& box) {
        auto rich = box ? std::dynamic_pointer_cast<UIRichLabel>(box->findByName("richWidget")) : nullptr;
        if (!rich)
            return "<none>";
        std::string out;
        for (const auto& e : rich->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text)
                out += e.text;
        return out;
    }
    // One row for each pricing case: a bound price of 0 falls back to vcion (88), a bound price
    // above 0 wins (15 and not 20), and a row with neither shows 0. Row 2 also has a limit, 2 of 5
    // bought, and a num of 9 that the experience box must not show.
    static json expRows() {
        return json::array({{{"id", 40000030}, {"name", "小经验珠"}, {"vcion", 88}, {"bvcion", 0}, {"maxNum", 5}},
                            {{"id", 40000031},
                             {"name", "中经验珠"},
                             {"vcion", 20},
                             {"bvcion", 15},
                             {"con", 2},
                             {"maxNum", 5},
                             {"num", 9}},
                            {{"id", 40000032}, {"name", "大经验珠"}}});
    }

    // As a member it is constructed before the fixture's constructor body, which registers files
    // on it, and it lasts as long as the test.
    screentest::DeviceFiles device;
};

TEST_F(GuardScreen, OpeningAsksForTheDataAndPreparesTheViewAndClosingSaysSo) {
    // Clears the log before opening so that the comparison below holds exactly what the opening
    // itself sent.
    forgetRequests();
    openScreen();
    EXPECT_EQ(sent(), std::vector<json>{request("reqPanelData")});
    // These two are visible in the layout and hidden by the panel's own code, while the three
    // images below go the other way; the layout test checks the starting states.
    for (const char* hidden : {"labCurTimes", "labTimesDesp"})
        EXPECT_FALSE(widget(kGuardKey, hidden)->isVisible()) << hidden;
    for (const char* shownImage : {"Image_3", "Image_3_0", "Image_3_1"})
        EXPECT_TRUE(seen(kGuardKey, shownImage)) << shownImage;
    EXPECT_FLOAT_EQ(widget(kGuardKey, "Image_33")->getScale(), 0.6f);
    auto summon = widget(kGuardKey, "btnZhaoHuan");
    ASSERT_TRUE(summon);
    // Before a record arrives the summon state is unknown, so the button is hidden and also inert.
    // The three flags are separate settings and are checked one by one.
    EXPECT_FALSE(summon->isVisible());
    EXPECT_FALSE(summon->isEnabled());
    EXPECT_FALSE(summon->isTouchEnabled());
    EXPECT_TRUE(widget(kGuardKey, "img_light")->getNumberOfRunningActions() > 0) << "the light pulses";

    auto power = widget<host::TextBMFont>(kGuardKey, "powerNum");
    ASSERT_TRUE(power);
    EXPECT_EQ(power->getString(), "0");
    EXPECT_EQ(power->getFntFile(), "fonts/hwNum.fnt");
    EXPECT_EQ(power->getPosition(), (host::Vec2{750, 505}));
    EXPECT_EQ(power->getAnchorPoint(), (host::Vec2{0, 0}));
    for (const char* name : {"levelBar", "expBar"}) {
        SCOPED_TRACE(name);
        auto bar = widget<UILoadingBar>(kGuardKey, name);
        ASSERT_TRUE(bar);
        // The text of a bar before its first record: value 0 against the maximum of 100 that is
        // also used when a record gives 0.
        EXPECT_EQ(bar->getLabel()->getString(), "0/100");
        EXPECT_FLOAT_EQ(bar->getLabel()->getFontSize(), 14);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(widget(kGuardKey, "imgBg"))->getTextureName(),
              "needload/panel_hw_bg.jpg");

    // Cleared again so that the request sent on opening cannot be mistaken for one sent on
    // closing.
    forgetRequests();
    close(kGuardKey);
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{request("panelClose")});
}

TEST_F(GuardScreen, TheRecordFillsTheLabelsPowerAndBars) {
    openScreen();
    guard();
    // Ranges are printed as min-max, so wgmin 10 and wgmax 25 give "10-25". The 10 in the failure
    // line is fixed text, and only the 3 comes from failNum; "2/6" is built from curDanNum and
    // needDanNum.
    const std::vector<std::pair<std::string, std::string>> labels{
        {"curHp", "1200"},
        {"curGj", "10-25"},
        {"curWf", "6-9"},
        {"curMf", "4-7"},
        {"curHx", "15"},
        {"nextHp", "1500"},
        {"nextGj", "14-30"},
        {"nextWf", "8-12"},
        {"nextMf", "5-9"},
        {"nextHx", "2.5"},
        {"labHwName", "青铜护卫"},
        {"labFailDesp", "10次内必定成功：3/10"},
        {"labTiaoJian", "护卫等级达到40级"},
        {"labXiaoHao", "2/6"},
    };
    for (const auto& [name, value] : labels)
        EXPECT_EQ(label(name), value) << name;
    EXPECT_EQ(widget<host::TextBMFont>(kGuardKey, "powerNum")->getString(), "8800");

    // Bars against their maxima, 0 counting as 100; the power falls back to 0.
    const struct {
        // The fields laid over the default record; those not named keep their defaults, which is
        // why the second case still shows level 35 and experience 120.
        json changes;
        std::string level, exp;
    } bars[] = {
        {json::object(), "35/40", "120/300"},
        {{{"needLevel", 0}, {"needExp", 0}}, "35/100", "120/100"},
        {{{"curLevel", 7.6}, {"needExp", 50}, {"curExp", 0}}, "8/40", "0/50"},
    };
    // The second case shows that the text is not clamped: 120 against a maximum of 100 reads
    // "120/100". In the third, 7.6 rounds to 8, and a current value of 0 stays 0 because the
    // fallback applies to maxima.
    for (const auto& b : bars) {
        SCOPED_TRACE(b.changes.dump());
        guard(b.changes);
        EXPECT_EQ(widget<UILoadingBar>(kGuardKey, "levelBar")->getLabel()->getString(), b.level);
        EXPECT_EQ(widget<UILoadingBar>(kGuardKey, "expBar")->getLabel()->getString(), b.exp);
    }
    // Sent after records that carried 8800, so this also shows that a missing power resets the
    // number and does not leave the old one standing.
    guard({{"addFightPoint", nullptr}});
    EXPECT_EQ(widget<host::TextBMFont>(kGuardKey, "powerNum")->getString(), "0");
}

TEST_F(GuardScreen, SummonStateFollowsTheRecordAndTheSummonReply) {
    openScreen();
    guard({{"state", 0}});
    // Both widgets are fetched once and reread after each push, so the checks follow the same
    // objects through all state changes.
    auto summon = widget(kGuardKey, "btnZhaoHuan");
    auto light = widget(kGuardKey, "img_light");
    ASSERT_TRUE(summon && light);
    EXPECT_TRUE(summon->isVisible());
    EXPECT_TRUE(summon->isEnabled());
    EXPECT_TRUE(summon->isTouchEnabled());
    EXPECT_TRUE(light->isVisible());
    // All three buttons are tapped in state 0, and each sends its request in tap order. The recall
    // button is not held back by the summon state.
    forgetRequests();
    tapThrough(summon);
    tapThrough(widget(kGuardKey, "btnZhaoHui"));
    tapThrough(widget(kGuardKey, "btnJinJie"));
    EXPECT_EQ(sent(), (std::vector<json>{request("reqZhaoHuan"), request("reqZhaoHui"), request("reqJinJie")}));

    // The summon reply disables the button at once, without waiting for a new record. The button
    // stays visible and only the light goes out.
    pushCmd({{"cmd", "huWeiZhaoHuan"}});
    EXPECT_TRUE(summon->isVisible());
    EXPECT_FALSE(summon->isEnabled());
    EXPECT_FALSE(summon->isTouchEnabled());
    EXPECT_FALSE(light->isVisible());
    // Sent while the button is disabled, so a handler that enabled it would show here. It takes a
    // record with a suitable state to bring the button back.
    pushCmd({{"cmd", "huWeiZhaoHui"}});
    EXPECT_FALSE(summon->isEnabled()) << "the recall reply changes nothing here";

    // States 0 and 2 both allow summoning, and state 1 does not. Going 2 and then 1 on an open
    // screen proves the change in both directions.
    guard({{"state", 2}});
    EXPECT_TRUE(summon->isEnabled());
    EXPECT_TRUE(light->isVisible());
    guard({{"state", 1}});
    EXPECT_FALSE(summon->isEnabled());
    EXPECT_FALSE(light->isVisible());
}

TEST_F(GuardScreen, AdvanceHaloAndEffect) {
    openScreen();
    guard({{"canUpgrade", true}});
    EXPECT_TRUE(haloOn("btnJinJie"));
    auto halo = widget(kGuardKey, "btnJinJie")->getChildByName("img_bln");
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(halo)->getTextureName(), "btn_normal_light3");
    // The default record has no canUpgrade, so a missing flag takes the halo off and does not
    // leave it as it was.
    guard();
    EXPECT_FALSE(haloOn("btnJinJie"));
    // 0 is not set, 1 is.
    guard({{"canUpgrade", 0}});
    EXPECT_FALSE(haloOn("btnJinJie"));
    guard({{"canUpgrade", 1}});
    EXPECT_TRUE(haloOn("btnJinJie"));
    guard();

    auto root = widget(kGuardKey, "PanelHuWei");
    ASSERT_TRUE(root);
    // The effect's sprites show the frames of effect 50022.
    auto effects = [&] {
        // Sprites already released are skipped, since they may still be in the child list. rfind
        // with position 0 tests for the prefix only, so sprites of the look box or the layout are
        // not counted.
        std::vector<host::SpritePtr> out;
        for (const auto& child : root->getChildren())
            if (auto s = std::dynamic_pointer_cast<host::Sprite>(child);
                s && !s->isReleased() && s->getPictureName().rfind("guardUp_", 0) == 0)
                out.push_back(s);
        return out;
    };
    EXPECT_TRUE(effects().empty());
    guard({{"up", 0}});
    EXPECT_TRUE(effects().empty()) << "0 is no advance";
    // Exactly one sprite must appear, so a record that started the effect twice would fail the
    // size check before played[0] is read.
    guard({{"up", 1}});
    auto played = effects();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0]->getPositionX(), 473.48f);
    EXPECT_FLOAT_EQ(played[0]->getPositionY(), 499);
    // Long enough for the whole animation to run out; the effect must then have removed itself
    // without another record.
    settle(120);
    EXPECT_TRUE(effects().empty()) << "played once, then gone";
}

TEST_F(GuardScreen, TheLookLoadsOnlyChangedPicturesAndHidesAMissingWeapon) {
    openScreen();
    guard();
    // guard() settles only briefly, so the full settle here lets both picture loads finish before
    // the names are read.
    settle();
    EXPECT_EQ(shown("img_role"), "stateitem/cloth/1001.png");
    EXPECT_EQ(shown("img_weapon"), "stateitem/weapon/2001.png");
    auto box = widget(kGuardKey, "box_cloth_weap");
    ASSERT_TRUE(box);
    // Children are drawn in list order, so the last one lies on top. The weapon has to be last
    // whichever of the two pictures arrives first.
    EXPECT_EQ(box->getChildren().back()->getName(), "img_weapon") << "drawn over the body";
    EXPECT_EQ(look("img_role")->getPosition(), (host::Vec2{95, 190}));

    // The same ids: nothing is hidden for a new load (checked before any load could land).
    push("PanelHuWei", record());
    // No settle comes between the push and these checks. A needless reload would hide the sprite
    // first and show as "<hidden>" here.
    EXPECT_EQ(shown("img_role"), "stateitem/cloth/1001.png");
    EXPECT_EQ(shown("img_weapon"), "stateitem/weapon/2001.png");

    // The two ids take different paths: the body is hidden until 1002 lands, while the weapon has
    // no id at all and stays hidden after the settle as well.
    push("PanelHuWei", record({{"clothRes", 1002}, {"weapRes", nullptr}}));
    EXPECT_EQ(shown("img_role"), "<hidden>") << "until the new picture arrives";
    EXPECT_EQ(shown("img_weapon"), "<hidden>");
    settle();
    EXPECT_EQ(shown("img_role"), "stateitem/cloth/1002.png");
    EXPECT_EQ(shown("img_weapon"), "<hidden>");
    // 2001 is the id shown before the weapon went away. It must load again, so the record without
    // a weapon has to clear the remembered id; otherwise the same-id shortcut would leave the
    // sprite hidden.
    guard({{"clothRes", 1002}, {"weapRes", 2001}});
    settle();
    EXPECT_EQ(shown("img_weapon"), "stateitem/weapon/2001.png") << "a weapon after none loads again";

    // An id unfit for a file name loads nothing; for the weapon it counts as none.
    guard({{"clothRes", "../1001"}, {"weapRes", "a/b"}});
    // The body keeps 1002 because an unfit id is ignored there, while the weapon is hidden as if
    // none had been sent. The slash in both ids is what makes them unusable as file names.
    settle();
    EXPECT_EQ(shown("img_role"), "stateitem/cloth/1002.png");
    EXPECT_EQ(shown("img_weapon"), "<hidden>");
}

TEST_F(GuardScreen, APictureOvertakenByANewerIdIsDropped) {
    // Declared before the screen opens so that the fetch for the absent picture is held back from
    // the start instead of being answered during the test.
    screentest::HeldDownloads downloads;
    openScreen();
    // 1003 is not on the device: its fetch waits while 1001's load lands.
    push("PanelHuWei", record({{"clothRes", 1001}}));
    // Follows the first push with no settle between them, so the load of 1001 is still under way
    // when 1003 replaces it. When it lands, its id has to be compared with the wanted one, or the
    // old body would be shown.
    push("PanelHuWei", record({{"clothRes", 1003}}));
    settle();
    EXPECT_EQ(shown("img_role"), "<hidden>") << "1001 arrived for an id no longer wanted";
}

TEST_F(GuardScreen, SkillIconsFollowTheTierAndTheNewSkill) {
    const struct {
        json changes;
        // The slots expected in normal colours. Slots up to curJie are lit, and a valid skillNum
        // lights its own slot as well: tier 2 with skill 5 gives 1, 2 and 5. A skillNum of 40 fits
        // no slot and is ignored.
        std::vector<int> lit;
    } cases[] = {
        {{{"curJie", 3}}, {1, 2, 3}},
        {{{"curJie", 10}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{{"curJie", 2}, {"skillNum", 5}}, {1, 2, 5}},
        {{{"curJie", 0}}, {}},
        {{{"curJie", 3}, {"skillNum", 40}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes.dump());
        // Each case needs a fresh screen, because the check at the end of the loop is about the
        // first record after opening.
        if (isOpen(kGuardKey))
            close(kGuardKey);
        frames(1);
        openScreen();
        guard(c.changes);
        EXPECT_EQ(lit(), c.lit);
        // Locked skills are greyed and not hidden, so all ten icons must be visible whatever the
        // tier.
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(widget(kGuardKey, "skillIcon" + std::to_string(i))->isVisible());
        EXPECT_FALSE(screen()->noticeRunning()) << "the first record starts no notice";
    }
}

TEST_F(GuardScreen, ANewNameShowsTheSkillAndItsIconFliesAfterSevenSeconds) {
    openScreen();
    guard({{"curJie", 3}});
    // The name decides whether a notice starts. Another field changes here and the name does not,
    // so nothing may happen.
    guard({{"curJie", 3}, {"failNum", 4}});
    EXPECT_FALSE(screen()->noticeRunning()) << "the same name starts nothing";
    EXPECT_FALSE(screen()->noticeBox());

    // The first record has set the name to compare with; this one differs from it, which starts
    // the notice for slot 4.
    guard({{"name", "白银护卫"}, {"curJie", 4}, {"skillNum", 4}});
    ASSERT_TRUE(screen()->noticeRunning());
    auto notice = screen()->noticeBox();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(notice->getAnchorPoint(), (host::Vec2{0, 0}));
    EXPECT_EQ(inBox(notice, "skillName"), "【增伤】");
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(notice->findByName("skillIcon"))->getTextureName(),
              "hw_skill_4");
    // The tier is already 4, so without the running notice slot 4 would be lit by this same
    // record.
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3})) << "the new skill stays grey while announced";
    auto fly = widget<host::ImageView>(kGuardKey, "flyIcon");
    ASSERT_TRUE(fly);
    EXPECT_TRUE(fly->isVisible());
    EXPECT_EQ(fly->getTextureName(), "hw_skill_4");
    EXPECT_EQ(fly->getPosition(), (host::Vec2{300, 321}));

    // A record without skillNum while the notice runs keeps the newest tier grey.
    guard({{"name", "白银护卫"}, {"curJie", 4}});
    // The slot being announced has to be held by the notice itself, since this record no longer
    // names it and its tier alone would light slot 4.
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3}));

    // The two waits straddle the moment of departure: after 6.9 s the icon still rests at its
    // start, after 7.1 s the box is gone and the flight has begun.
    seconds(6.9);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(fly->getPosition(), (host::Vec2{300, 321}));
    seconds(0.2);
    EXPECT_FALSE(notice->isVisible()) << "the notice goes when the icon sets off";
    // The flight belongs to the notice, so the running flag covers the 7 s wait and the way to the
    // slot and falls when the icon lands.
    EXPECT_TRUE(screen()->noticeRunning());
    seconds(0.5);
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_EQ(fly->getPosition(), widget(kGuardKey, "skillBg4")->getPosition());
    EXPECT_TRUE(fly->isVisible()) << "it stays where it landed";
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3})) << "until the next record draws it";
    // The name is the one already known, so this record starts no second notice and simply draws
    // tier 4 with slot 4 lit.
    guard({{"name", "白银护卫"}, {"curJie", 4}});
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GuardScreen, WithoutSkillNumTheTierNamesTheSkillAndATapFliesAtOnce) {
    openScreen();
    guard({{"curJie", 5}});
    // There is no skillNum here, so the tier stands in for it: curJie 6 announces slot 6, "圆月斩".
    guard({{"name", "黄金护卫"}, {"curJie", 6}});
    ASSERT_TRUE(screen()->noticeRunning());
    auto notice = screen()->noticeBox();
    ASSERT_TRUE(notice);
    EXPECT_EQ(inBox(notice, "skillName"), "【圆月斩】");
    // Far short of the 7 s wait, so the box can only disappear below because of the tap.
    seconds(2);
    tapThrough(notice->findByName("imgBg"));
    EXPECT_FALSE(notice->isVisible());
    auto fly = widget(kGuardKey, "flyIcon");
    EXPECT_EQ(fly->getPosition(), (host::Vec2{300, 321})) << "the flight starts over from its place";
    // Enough for the flight alone but not for what remains of the wait, so landing by now proves
    // that the tap cut the wait short.
    seconds(0.6);
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_EQ(fly->getPosition(), widget(kGuardKey, "skillBg6")->getPosition());

    // The box is built once and shown again; a tap on the box itself flies too.
    guard({{"name", "钻石护卫"}, {"curJie", 7}, {"skillNum", 7}});
    // Comparing the pointers shows that the second notice reuses the first box. Its texts
    // therefore have to be refilled each time, as the new name shows.
    EXPECT_EQ(screen()->noticeBox(), notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(inBox(notice, "skillName"), "【神圣攻击】");
    tapThrough(notice->findByName("box_new_skill"));
    seconds(0.6);
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_EQ(fly->getPosition(), widget(kGuardKey, "skillBg7")->getPosition());
}

TEST_F(GuardScreen, ASecondNoticeRestartsTheFlightForItsSlot) {
    openScreen();
    guard({{"curJie", 1}});
    guard({{"name", "二阶"}, {"curJie", 2}, {"skillNum", 2}});
    // Just past the 7 s wait and before the landing, so the second notice arrives while the icon
    // is between its start and slot 2.
    seconds(7.2);
    auto fly = widget(kGuardKey, "flyIcon");
    EXPECT_NE(fly->getPosition(), (host::Vec2{300, 321})) << "under way";
    // The running flight must be stopped before the icon is put back. Left alive, it would go on
    // moving the icon towards slot 2 while the notice for slot 3 is showing.
    guard({{"name", "三阶"}, {"curJie", 3}, {"skillNum", 3}});
    EXPECT_EQ(fly->getPosition(), (host::Vec2{300, 321}));
    EXPECT_TRUE(screen()->noticeBox()->isVisible());
    EXPECT_EQ(inBox(screen()->noticeBox(), "skillName"), "【增血】");
    // A full new wait of 7 s plus the flight, counted from the second notice; time spent on the
    // first one does not count.
    seconds(7.7);
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_EQ(fly->getPosition(), widget(kGuardKey, "skillBg3")->getPosition());
}

TEST_F(GuardScreen, SlotNumbersOutsideOneToTenStartNoNotice) {
    // The cases with a bad skillNum carry a valid tier of 4, so a fallback to the tier would start
    // a notice. An unfit skillNum therefore ends the matter, and the tier is consulted only when
    // skillNum is missing, as in the last two cases.
    const json cases[] = {
        {{"skillNum", 0}, {"curJie", 4}},
        {{"skillNum", 11}, {"curJie", 4}},
        {{"skillNum", 2.5}, {"curJie", 4}},
        {{"curJie", 12}},
        {{"curJie", "many"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump());
        if (isOpen(kGuardKey))
            close(kGuardKey);
        frames(1);
        openScreen();
        // Sets the name to compare with. Without this first record the next one would start no
        // notice anyway, and the case would prove nothing.
        guard({{"name", "甲"}});
        json next = c;
        next["name"] = "乙";
        guard(next);
        EXPECT_FALSE(screen()->noticeRunning());
        EXPECT_FALSE(screen()->noticeBox());
    }
}

TEST_F(GuardScreen, ARecordWithoutANameNeitherStartsNorHidesANameChange) {
    openScreen();
    guard({{"name", "甲"}});
    // The tier rises from 3 to 4 here, which shows that a higher tier alone starts no notice
    // either.
    guard({{"name", nullptr}, {"curJie", 4}});
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_EQ(label("labHwName"), "甲");
    // If the nameless record had cleared the remembered name, this one would count as the first
    // and start nothing. The label keeping "甲" above shows the same rule on screen.
    guard({{"name", "乙"}, {"curJie", 4}});
    EXPECT_TRUE(screen()->noticeRunning()) << "the name before the nameless record still counts";
}

TEST_F(GuardScreen, ClosingMidFlightLeavesNothingRunning) {
    openScreen();
    guard({{"curJie", 1}});
    guard({{"name", "二阶"}, {"curJie", 2}, {"skillNum", 2}});
    ASSERT_TRUE(screen()->noticeRunning());
    // At 3 s the notice is still in its wait, so both the timer and the flight that would follow
    // are pending when the screen closes.
    seconds(3);
    close(kGuardKey);
    frames(1);
    // Passes the moment when the icon would have set off and landed. A timer outliving the screen
    // would fire in this stretch and act on widgets that are gone.
    seconds(10);
    // The reopened screen starts from nothing: no notice box has been built, and the icon is
    // hidden as the layout has it.
    openScreen();
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_FALSE(screen()->noticeBox());
    EXPECT_FALSE(widget(kGuardKey, "flyIcon")->isVisible());
}

TEST_F(GuardScreen, ANoticeThatCannotBeBuiltStartsNothing) {
    // The quoted name is not closed, so the layout cannot be read. The file has to be in place
    // before the notice is first needed, because the box is built from it at that point.
    device.file("src/app/uilayout/PanelHuWei_newSkill.uif", "id=1 parent=0 n=\"broken\n");
    openScreen();
    guard({{"curJie", 3}});
    guard({{"name", "白银护卫"}, {"curJie", 4}, {"skillNum", 4}});
    EXPECT_FALSE(screen()->noticeRunning());
    EXPECT_FALSE(screen()->noticeBox());
    EXPECT_FALSE(widget(kGuardKey, "flyIcon")->isVisible());
    // The order matters in the panel: a slot may be held grey only once the notice has really
    // started, or a failed box would leave it grey with no landing to release it.
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3, 4})) << "the new skill is not held grey for a notice";
    guard({{"name", "白银护卫"}, {"curJie", 4}});
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GuardScreen, HoldingASlotShowsItsTipsBesideItAndLiftingHidesThem) {
    openScreen();
    // Tier 6 splits the slots below: 2, 5 and 6 are active, 7 and 10 still locked. Slots 6 and 7
    // test the boundary, where a slot equal to the tier counts as open.
    guard({{"curJie", 6}});
    auto box = widget(kGuardKey, "box_skill_tip");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isVisible());
    const struct {
        int slot;
        // The side on which the box opens: left of slots 6, 7 and 10, right of slots 2 and 5.
        bool left;
        std::string open;
        bool cancel;
    } cases[] = {
        {7, true, "护卫品阶提升值至7级开启", false},  {2, false, "该技能已经成功激活", true},
        {6, true, "该技能已经成功激活", false},       {5, false, "该技能已经成功激活", false},
        {10, true, "护卫品阶提升值至10级开启", true},
    };
    auto& touches = host::TouchDispatcher::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string slotName = "skillBg" + std::to_string(c.slot);
        auto slot = widget(kGuardKey, slotName);
        ASSERT_TRUE(slot);
        // Made anew for each slot, so the check at the end of the pass covers the sounds of that
        // one press.
        screentest::PlayedSounds sounds;
        const host::Vec2 at = centreOf(slotName);
        // The box has to appear on the press itself, so the touch is held open here and all checks
        // run before it is lifted.
        touches.touchBegan(1, at);
        EXPECT_TRUE(box->isVisible());
        const host::Size tip = box->getContentSize();
        const host::Vec2 p = slot->getPosition();
        const float w = slot->getContentSize().width;
        // The slot's position is its centre and the box's is its lower left corner, so the box
        // touches the slot's edge and is centred on its height. With a slot at x 500, 60 wide, and
        // a box 200 wide, left gives 500 - 30 - 200 = 270 and right gives 530.
        const host::Vec2 want = c.left ? host::Vec2{p.x - w / 2 - tip.width, p.y - tip.height / 2}
                                       : host::Vec2{p.x + w / 2, p.y - tip.height / 2};
        EXPECT_EQ(box->getPosition(), want);
        const PanelHuWei::Skill& s = PanelHuWei::skills()[static_cast<size_t>(c.slot - 1)];
        EXPECT_EQ(inBox(box, "skillName"), kGuardSkillNames[static_cast<size_t>(c.slot - 1)]);
        EXPECT_EQ(inBox(box, "skillZb"), s.kind);
        EXPECT_EQ(inBox(box, "skillDesp"), s.desp);
        EXPECT_EQ(inBox(box, "skillOpen"), c.open);
        EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(box->findByName("skillIcon"))->getTextureName(),
                  "hw_skill_" + std::to_string(c.slot));
        // A touch can end by lifting or by being cancelled. Both must hide the box, or a cancelled
        // touch would leave it standing.
        if (c.cancel)
            touches.touchCancelled(1, at);
        else
            touches.touchEnded(1, at);
        EXPECT_FALSE(box->isVisible());
        EXPECT_TRUE(sounds.files().empty()) << "a plain touch plays nothing";
    }
    // Hiding the box does not clear it: it still holds the text of slot 10, the last one pressed.
    EXPECT_EQ(inBox(box, "skillZb"), "被动技能");

    // The box keeps what it holds for the slot pressed last, even after the tier moved on.
    guard({{"curJie", 10}});
    // Slot 10 was also the last one pressed, so the box is not refilled and still says it opens at
    // tier 10 although the tier is now 10.
    touches.touchBegan(1, centreOf("skillBg10"));
    EXPECT_EQ(inBox(box, "skillOpen"), "护卫品阶提升值至10级开启");
    touches.touchEnded(1, centreOf("skillBg10"));
    // Another slot makes the box refill, and it now reads the new tier: 9 is within 10, so the
    // skill counts as active.
    touches.touchBegan(1, centreOf("skillBg9"));
    EXPECT_EQ(inBox(box, "skillOpen"), "该技能已经成功激活");
    EXPECT_EQ(inBox(box, "skillDesp"), "玩家角色受到的伤害减少");
    touches.touchEnded(1, centreOf("skillBg9"));
    EXPECT_EQ(screen()->tipSlot(), 9);
}

TEST_F(GuardScreen, TheSkillTableSpellsEverySlot) {
    // Spelled out in full instead of being derived from the table, so any change to a text there
    // has to be made here too. The tips test reads kind and description from the table itself and
    // relies on this check.
    const std::vector<std::vector<std::string>> want{
        {"hw_skill_1", "半月斩", "主动技能", "扇形攻击"},
        {"hw_skill_2", "增防", "被动技能", "自身防御增加50%"},
        {"hw_skill_3", "增血", "被动技能", "自身血量增加50%"},
        {"hw_skill_4", "增伤", "被动技能", "杀怪伤害增加50%"},
        {"hw_skill_5", "伤害减少", "被动技能", "受到的伤害减少50%"},
        {"hw_skill_6", "圆月斩", "主动技能", "圆形攻击"},
        {"hw_skill_7", "神圣攻击", "被动技能", "无视防御攻击"},
        {"hw_skill_8", "暴击", "被动技能", "10%概率触发暴击"},
        {"hw_skill_9", "守护", "被动技能", "玩家角色受到的伤害减少"},
        {"hw_skill_10", "聚力", "被动技能", "护卫属性的百分比增加到角色身上"},
    };
    // Must stop the test on failure, because the loop below indexes the table by the length of the
    // expected list.
    ASSERT_EQ(PanelHuWei::skills().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& s = PanelHuWei::skills()[i];
        EXPECT_EQ((std::vector<std::string>{s.frame, s.name, s.kind, s.desp}), want[i]) << i + 1;
    }
}

TEST_F(GuardScreen, TheExperienceBoxShowsItsRowsAndOwnedLineAndFollowsTheMoney) {
    // Set before the screen opens, so the box has to read the current amounts when it is built; no
    // money event is sent until later in this test.
    NetClient.mCharacter.mVCoin = 1200;
    NetClient.mCharacter.mVCoinBind = 40;
    NetClient.mCharacter.mGameMoney = 99999;
    openScreen();
    // The box does not exist until the first reply, so the accessor returns null here.
    EXPECT_FALSE(screen()->expBox());
    pushCmd({{"cmd", "senderExpData"}, {"data", json::array()}});
    auto box = screen()->expBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getPosition(), (host::Vec2{234, 280}));
    EXPECT_EQ(box->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    // The line shown when a reply brings no ownData at all: a default name with a count of 0.
    EXPECT_EQ(ownedLine(box), "拥有战神经验珠(小)：0");
    auto rich = box->findByName("richWidget");
    EXPECT_EQ(rich->getPosition(), (host::Vec2{30, 435}));
    EXPECT_EQ(inBox(box, "lblVcoin"), "1200");
    EXPECT_EQ(inBox(box, "lblMoney"), "99999");

    // The same box is filled a second time, now with rows and an owned item, so both the list and
    // the line have to be replaced in place.
    pushCmd({{"cmd", "senderExpData"}, {"data", expRows()}, {"ownData", {{"itemName", "中经验珠"}, {"num", 7}}}});
    EXPECT_EQ(screen()->expBox(), box) << "built once";
    EXPECT_EQ(ownedLine(box), "拥有中经验珠：7");
    const struct {
        int row;
        std::string name, frame, price;
        // The remaining purchases are maxNum - con: 5 - 2 gives "剩余：3/5" for row 2. Row 1 has a
        // limit but no con, row 3 has neither, and for both the label is hidden.
        std::optional<std::string> left; // none: hidden
        int32_t id;
    } rows[] = {
        {1, "小经验珠", "vcoin", "88", std::nullopt, 40000030},
        {2, "中经验珠", "vcoin_bind", "15", "剩余：3/5", 40000031},
        {3, "大经验珠", "vcoin", "0", std::nullopt, 40000032},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(cellText(cellPart(box, "listBuyExp", r.row, "labName")), r.name);
        EXPECT_EQ(cellText(cellPart(box, "listBuyExp", r.row, "labPrice")), r.price);
        auto coin = std::dynamic_pointer_cast<host::ImageView>(cellPart(box, "listBuyExp", r.row, "vcoin"));
        ASSERT_TRUE(coin);
        EXPECT_EQ(coin->getTextureName(), r.frame);
        auto left = cellPart(box, "listBuyExp", r.row, "labYuTimes");
        // The label must exist even where it is hidden; otherwise a missing widget could pass for
        // a hidden one.
        ASSERT_TRUE(left);
        EXPECT_EQ(left->isVisible(), r.left.has_value());
        if (r.left) {
            EXPECT_EQ(cellText(left), *r.left);
        }
        auto icon = cellPart(box, "listBuyExp", r.row, "icon");
        auto slot = icon ? icon->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = UIItem::slotState(slot);
        ASSERT_TRUE(st);
        EXPECT_EQ(st->typeId, r.id);
        auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
        // Either no count label or an empty one is accepted. Row 2 is the telling case, since its
        // data holds num 9.
        EXPECT_TRUE(!num || num->getString().empty()) << "experience rows show no count";
    }

    // A reply without rows leaves them; one without ownData leaves the line.
    pushCmd({{"cmd", "senderExpData"}, {"data", json::array()}});
    // Row 2 still reads as before, so in this box an empty list means no change. The pill box
    // treats the same reply differently and empties itself.
    EXPECT_EQ(cellText(cellPart(box, "listBuyExp", 2, "labName")), "中经验珠");
    EXPECT_EQ(ownedLine(box), "拥有中经验珠：7");

    forgetRequests();
    // The index sent is the row's place in the list, counted from 1, and not the item id.
    tapThrough(cellPart(box, "listBuyExp", 2, "btnBuy"));
    tapThrough(box->findByName("btnUse"));
    EXPECT_EQ(sent(), (std::vector<json>{request("reqBuyTheExp", {{"index", 2}}), request("reqExpDanUse")}));

    // The second amount is unset and not zero; the label must still print "0". The event after
    // these lines is what makes the open box reread both amounts.
    NetClient.mCharacter.mVCoin = 55;
    NetClient.mCharacter.mGameMoney.reset();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(inBox(box, "lblVcoin"), "55");
    EXPECT_EQ(inBox(box, "lblMoney"), "0");

    tapThrough(box->findByName("btnback"));
    EXPECT_FALSE(box->isVisible());
    // The back button has only hidden the box, so a further reply brings the same one back into
    // view. It has to be visible for the recharge button to be tapped.
    pushCmd({{"cmd", "senderExpData"}, {"data", expRows()}});
    ASSERT_TRUE(box->isVisible());
    // Drops the events collected so far, so that the first panel opening found below comes from
    // this tap.
    events.clear();
    tapThrough(box->findByName("btnChongZhi"));
    frames(1);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens[0].get<std::string>("str"), "panel_charge");
}

TEST_F(GuardScreen, ThePillBoxCountsItsItemsAndAnEmptyReplyEmptiesIt) {
    NetClient.mCharacter.mVCoin = 300;
    openScreen();
    // Row 1 is sold out, 5 of 5, and row 2 has no limit. The first must show "0/5" and the second
    // hide its label, so a remainder of 0 is not taken for a missing limit.
    pushCmd({{"cmd", "senderDanData"},
             {"data", json::array({{{"id", 40000040},
                                    {"name", "进阶丹"},
                                    {"vcion", 50},
                                    {"bvcion", 30},
                                    {"con", 5},
                                    {"maxNum", 5},
                                    {"num", 3}},
                                   {{"id", 40000041}, {"name", "进阶丹礼包"}, {"vcion", 480}, {"num", 10}}})}});
    auto box = screen()->danBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->findByName("richWidget")) << "the owned line is the experience box's";
    EXPECT_EQ(inBox(box, "lblVcoin"), "300");
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 1, "labPrice")), "30");
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 1, "labYuTimes")), "剩余：0/5");
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 2, "labPrice")), "480");
    EXPECT_FALSE(cellPart(box, "listBuyDan", 2, "labYuTimes")->isVisible());
    auto slot = cellPart(box, "listBuyDan", 2, "icon")->getChildByName(UIItem::kSlotName);
    auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
    // Unlike the experience rows, pill rows do show their num, here 10.
    ASSERT_TRUE(num);
    EXPECT_EQ(num->getString(), "10");

    forgetRequests();
    tapThrough(cellPart(box, "listBuyDan", 2, "btnBuy"));
    EXPECT_EQ(sent(), std::vector<json>{request("reqBuyTheDan", {{"index", 2}})});

    // A row that is no record is no offer: its cell shows no price and no purchases left.
    pushCmd({{"cmd", "senderDanData"}, {"data", json::array({5, {{"name", "进阶丹礼包"}, {"vcion", 480}}})}});
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 1, "labName")), "");
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 1, "labPrice")), "");
    EXPECT_FALSE(cellPart(box, "listBuyDan", 1, "labYuTimes")->isVisible());
    EXPECT_EQ(cellText(cellPart(box, "listBuyDan", 2, "labPrice")), "480");

    pushCmd({{"cmd", "senderDanData"}, {"data", json::array()}});
    // No cell is left, so cellPart returns null. The same holds after the next reply, where data
    // is not a list at all and counts as empty.
    EXPECT_FALSE(cellPart(box, "listBuyDan", 1, "labName")) << "no rows left";
    pushCmd({{"cmd", "senderDanData"}, {"data", "none"}});
    EXPECT_FALSE(cellPart(box, "listBuyDan", 1, "labName"));
}

TEST_F(GuardScreen, TheBoxButtonsKeepAtMostOneBoxInView) {
    openScreen();
    forgetRequests();
    // A tap only asks for the data; the box comes into view with the reply. That is why the test
    // pushes senderExpData itself after each request.
    tapThrough(widget(kGuardKey, "btnBuyExp"));
    EXPECT_EQ(sent(), std::vector<json>{request("reqBuyExpData")});
    pushCmd({{"cmd", "senderExpData"}, {"data", expRows()}});
    auto exp = screen()->expBox();
    ASSERT_TRUE(exp && exp->isVisible());

    // A tap while the box shows hides it and sends nothing; the next one asks again.
    forgetRequests();
    // The same button closes its own box, and nothing may be sent then, as a reply would open the
    // box again.
    tapThrough(widget(kGuardKey, "btnBuyExp"));
    EXPECT_FALSE(exp->isVisible());
    EXPECT_TRUE(sent().empty());
    tapThrough(widget(kGuardKey, "btnBuyExp"));
    EXPECT_EQ(sent(), std::vector<json>{request("reqBuyExpData")});
    pushCmd({{"cmd", "senderExpData"}, {"data", expRows()}});
    ASSERT_TRUE(exp->isVisible());

    forgetRequests();
    // Tapping the other button does two things at once: it hides the open box and sends its own
    // request, without a second tap.
    tapThrough(widget(kGuardKey, "btnBuyDan"));
    EXPECT_FALSE(exp->isVisible()) << "the pill button puts the other box away first";
    EXPECT_EQ(sent(), std::vector<json>{request("reqBuyDanData")});
    pushCmd({{"cmd", "senderDanData"}, {"data", json::array()}});
    auto dan = screen()->danBox();
    ASSERT_TRUE(dan && dan->isVisible());
    forgetRequests();
    // The rule is tried in the other direction too, with the pill box open and the experience
    // button tapped.
    tapThrough(widget(kGuardKey, "btnBuyExp"));
    EXPECT_FALSE(dan->isVisible());
    EXPECT_EQ(sent(), std::vector<json>{request("reqBuyExpData")});
}

TEST_F(GuardScreen, BoxButtonHalosFollowTheirCounts) {
    openScreen();
    // A count of 0 or below lights the halo and one above 0 puts it out, with number strings read
    // as numbers. In the third case the pill halo stays on because its field is missing.
    const struct {
        json halo;
        bool exp, dan;
    } cases[] = {
        {{{"haloExp", "0"}, {"haloDan", 3}}, true, false},
        {{{"haloExp", 3}, {"haloDan", -1}}, false, true},
        {{{"haloExp", "2"}}, false, true},
        {{{"haloExp", "x"}, {"haloDan", "0"}}, false, true},
        {{{"haloDan", 0.5}}, false, false},
    };
    // The halos are not reset between cases, so the order counts: the third case expects the pill
    // halo that the second one lit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halo.dump());
        json body = c.halo;
        body["cmd"] = "updateBtnHalo";
        pushCmd(body);
        EXPECT_EQ(haloOn("btnBuyExp"), c.exp);
        EXPECT_EQ(haloOn("btnBuyDan"), c.dan);
    }
    pushCmd({{"cmd", "updateBtnHalo"}, {"haloExp", 0}});
    auto halo = widget(kGuardKey, "btnBuyExp")->getChildByName("img_bln");
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(halo)->getTextureName(), "btn_normal_light12");
}

TEST_F(GuardScreen, MalformedRecordsDrawWithDefaults) {
    openScreen();
    // In turn: missing fields, wrong kinds in place of objects, a number far beyond any integer
    // range, list rows that are no records, text where numbers belong, and an unknown command.
    const json odd[] = {
        json{{"cmd", "updateHuWei"}},
        json{{"cmd", "updateHuWei"}, {"curData", "x"}, {"nextData", json::array({1, 2})}, {"name", json::array()}},
        json{{"cmd", "updateHuWei"}, {"curLevel", 1e300}, {"needLevel", "abc"}, {"clothRes", json::object()}},
        json{{"cmd", "senderExpData"}, {"data", json::array({1, "x", nullptr})}, {"ownData", 5}},
        json{{"cmd", "senderDanData"}, {"data", json::array({json::array(), {{"con", "x"}, {"vcion", "12"}}})}},
        json{{"cmd", "unknown"}},
    };
    for (const auto& body : odd)
        pushCmd(body);
    // A plain string that is not valid JSON, so it has to be turned away at parsing, before any
    // command is looked at.
    push("PanelHuWei", std::string("{broken"));
    settle();
    EXPECT_TRUE(isOpen(kGuardKey));
    // Unusable data does not just leave the labels blank: missing numbers are printed as 0, ranges
    // as "0-0".
    EXPECT_EQ(label("curHp"), "0");
    EXPECT_EQ(label("curGj"), "0-0");
    EXPECT_EQ(label("labFailDesp"), "10次内必定成功：0/10");
    EXPECT_EQ(cellText(cellPart(screen()->expBox(), "listBuyExp", 1, "labPrice")), "");
    // Row 2 is still a record, so its price given as the text "12" is read as a number. Its con is
    // unreadable and it has no maxNum, so no remainder is shown.
    EXPECT_EQ(cellText(cellPart(screen()->danBox(), "listBuyDan", 2, "labPrice")), "12");
    EXPECT_FALSE(cellPart(screen()->danBox(), "listBuyDan", 2, "labYuTimes")->isVisible());
}

// The layouts: each loads, its root is its last row with parent 0, and every widget the screen
// looks up has its kind.
TEST_F(GuardScreen, TheFourLayoutsHoldTheNamedWidgets) {
    // The type numbers used in the layout rows, given names so that the tables below can be read.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3, List = 9 };
    struct Want {
        std::string name;
        int type;
        // The state in the layout file, not on the open screen: the panel hides or shows some of
        // these itself when it opens.
        bool visible = true;
    };
    std::vector<Want> main{
        {"imgBg", Image},
        {"labCurTimes", Label},
        {"labTimesDesp", Label},
        {"btnZhaoHuan", Button},
        {"btnZhaoHui", Button},
        {"btnJinJie", Button},
        {"btnBuyExp", Button},
        {"btnBuyDan", Button},
        {"img_light", Image},
        {"Image_33", Image},
        {"Image_3", Image, false},
        {"Image_3_0", Image, false},
        {"Image_3_1", Image, false},
        {"labFailDesp", Label},
        {"labTiaoJian", Label},
        {"labXiaoHao", Label},
        {"labHwName", Label},
        {"box_cloth_weap", Panel},
        {"box_skill_tip", Panel, false},
        {"flyIcon", Image, false},
        {"levelBar", Image},
        {"expBar", Image},
    };
    for (const char* attr :
         {"curHp", "curGj", "curWf", "curMf", "curHx", "nextHp", "nextGj", "nextWf", "nextMf", "nextHx"})
        main.push_back({attr, Label});
    for (int i = 1; i <= 10; ++i) {
        main.push_back({"skillBg" + std::to_string(i), Image});
        main.push_back({"skillIcon" + std::to_string(i), Image});
    }
    const std::vector<Want> tip{
        {"skillIcon", Image}, {"skillName", Label}, {"skillZb", Label}, {"skillDesp", Label}, {"skillOpen", Label}};
    const std::vector<Want> cell{{"vcoin", Image},   {"labPrice", Label}, {"labYuTimes", Label},
                                 {"labName", Label}, {"icon", Image},     {"btnBuy", Button}};
    // The two purchase boxes share their widgets apart from the list name; the button for using
    // what is owned exists in the experience box alone.
    auto boxWidgets = [&](const std::string& list, bool exp) {
        std::vector<Want> out{{"btnback", Button}, {"imgBg", Image},    {"btnChongZhi", Button},
                              {list, List},        {"lblVcoin", Label}, {"lblMoney", Label}};
        if (exp)
            out.push_back({"btnUse", Button});
        return out;
    };
    const struct {
        std::string file, root;
        std::vector<Want> widgets;
        // Names such as skillIcon or imgBg may occur in several places, so the nested widgets are
        // checked by their parent row as well as by name.
        std::string under; // the widget the nested names are looked up in
        std::vector<Want> nested;
    } layouts[] = {
        {"uilayout/PanelHuWei.uif", "PanelHuWei", main, "box_skill_tip", tip},
        {"uilayout/PanelHuWei_buyExp.uif", "PanelHuWei_buyExp", boxWidgets("listBuyExp", true), "render", cell},
        {"uilayout/PanelHuWei_buyDan.uif", "PanelHuWei_buyDan", boxWidgets("listBuyDan", false), "render", cell},
        {"uilayout/PanelHuWei_newSkill.uif",
         "PanelHuWei_newSkill",
         {{"imgBg", Image}, {"box_new_skill", Panel}},
         "box_new_skill",
         {{"skillName", Label}, {"skillIcon", Image}}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.file);
        // The raw rows are read as well as the built tree, because types, parents and the visible
        // flag are checked as they stand in the file.
        auto rows = UILayoutLoader::readRows(l.file);
        ASSERT_TRUE(rows);
        const UILayoutNode* last = screentest::lastTopRow(*rows);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->n, l.root);
        auto root = UILayoutLoader::load(l.file);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), l.root);
        // Parents are given by row id, so the name of the enclosing widget has to be turned into
        // its id before the nested rows can be told apart.
        std::optional<int64_t> underId;
        for (const auto& r : *rows)
            if (r.n == l.under)
                underId = r.id;
        ASSERT_TRUE(underId);
        // Counts the rows with this name whose parent is, or for outer names is not, the enclosing
        // widget. With nested false, an imgBg lying directly under that widget would not be
        // counted.
        auto check = [&](const Want& w, bool nested) {
            SCOPED_TRACE(w.name);
            int count = 0;
            for (const auto& r : *rows)
                if (r.n == w.name && (r.parent == underId) == nested) {
                    ++count;
                    EXPECT_EQ(r.type, w.type);
                    // A row without the flag counts as hidden, so a widget meant to be visible has
                    // to say so in the file.
                    EXPECT_EQ(r.v.value_or(false), w.visible);
                }
            // Exactly one: none means the panel's lookup would fail, and two would leave it open
            // which one the lookup by name returns.
            EXPECT_EQ(count, 1);
        };
        for (const auto& w : l.widgets)
            check(w, false);
        for (const auto& w : l.nested)
            check(w, true);
    }
    // The skill icons sit on their slots; the bars are labelled bars.
    auto root = UILayoutLoader::load("uilayout/PanelHuWei.uif");
    ASSERT_TRUE(root);
    // The icons have to be children of their slots to move with them and be placed relative to
    // them.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(root->findByName("skillIcon" + std::to_string(i))->getParent(),
                  root->findByName("skillBg" + std::to_string(i)).get());
    // Their rows have the image type, so the check on the type number cannot show that the loader
    // really builds a bar; the cast does.
    for (const char* bar : {"levelBar", "expBar"})
        EXPECT_TRUE(std::dynamic_pointer_cast<UILoadingBar>(root->findByName(bar))) << bar;
    auto registered = panel_all().find(kGuardKey);
    // Has to stop the test on failure, since the iterator is read right after it.
    ASSERT_NE(registered, panel_all().end());
    EXPECT_EQ(registered->second.name, "PanelHuWei");
    // The "panelClose" request expected in the opening test depends on this flag in the
    // registration.
    EXPECT_TRUE(registered->second.closeCall) << "the screen speaks on closing";
}

} // namespace panel_hu_wei_test
