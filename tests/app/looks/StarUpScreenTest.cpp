// The six star-up screens through the real panel manager, one table over the members: the opening
// request and the standing effects, the buttons, the stars, the bar's whole-pixel share and the
// material labels, the tier pictures, the level's effect that a same effect never restarts, and
// level replies that lack a field or carry one of another kind.
#include "app/panels/looks/StarUpScreen.h"

#include "app/init.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "host/FileUtils.h"
#include "host/LoadingBar.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/HeldDownloads.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace star_up_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// What each member must be, written out here rather than read from the member table.
struct StarUpCase {
    // The module is the key that opens the screen, addresses its pushes and finds its widgets. The
    // path is the channel its requests are expected on, and dataRequest and starUp are the
    // "actionid" values sent there.
    std::string module, path, dataRequest, starUp;
    std::optional<std::string> material; // none: "btn_suipian" sends nothing
    // Label texts up to and including the colon. The count follows with no space, so "拥有数量:" with
    // 40 owned must read "拥有数量:40".
    std::string owned, needed;
    // The animation id of the effect a level reply starts; effectName is what that reply writes
    // into "labChName".
    int effect;
    std::string effectName;
    // The animation that runs on "titleFloor" from the opening on, independent of any level reply.
    int floor;
    // Name of a second standing sprite, or none. Where a member has one, it must play 50028,
    // whatever the member's floor id is.
    std::optional<std::string> extra;
    std::string folder;
    // Picture ids of four of the ten tiers. A tier covers ten levels and ends on the round number:
    // level 10 is tier 1, 11 is tier 2, 90 is tier 9 and 91 is tier 10. The ids can't be computed
    // from tier 1, since PanelShenqi has 85002 for tier 1 but 85000 for tier 9, and most members
    // jump to 81013 for tier 10.
    int tier1, tier2, tier9, tier10;
    std::string holder, sprite;
};

// The table is a function static, so its entries keep their addresses for the whole run. The
// ignored-reply test relies on that when it compares the address of a case with that of the first
// one.
const std::vector<StarUpCase>& starUpCases() {
    static const std::vector<StarUpCase> cases{
        {"PanelChib", "gui.PanelChib.handlePanelData", "reqChibData", "reqChibShenJi", "chsuipian",
         "拥有称号碎片:", "升星消耗碎片:", 88911, "梦幻王者", 21320, std::nullopt, "stateitem/chib/", 88901, 88902,
         88909, 88910, "img_chib_view", "img_chib"},
        {"PanelDoul", "gui.PanelDoul.handlePanelData", "reqDoulData", "reqDoulShenJi", "chsuipian",
         "拥有称号碎片:", "升星消耗碎片:", 19100, "梦幻王者", 50028, "doulEff", "stateitem/doul/", 19101, 19102, 19109,
         81013, "img_doul_view", "img_doul"},
        {"PanelPif", "gui.PanelPif.handlePanelData", "reqPifData", "reqPifShenJi", "chsuipian",
         "拥有称号碎片:", "升星消耗碎片:", 19100, "梦幻王者", 50028, "pifEff", "stateitem/pif/", 19101, 19102, 19109,
         81013, "img_pif_view", "img_pif"},
        {"PanelShenjia", "gui.PanelShenjia.handlePanelData", "reqShenjiaData", "reqShenjiaShenJi", "chsuipian",
         "拥有称号碎片:", "升星消耗碎片:", 19100, "梦幻王者", 50028, "shenjiaEff", "stateitem/shenjia/", 19101, 19102,
         19109, 81013, "img_shenjia_view", "img_shenjia"},
        {"PanelShenqi", "gui.PanelShenqi.handlePanelData", "reqShenqiData", "reqShenqiShenJi", std::nullopt,
         "拥有数量:", "升阶数量:", 85001, "承影剑", 50028, std::nullopt, "stateitem/shenqi/", 85002, 85003, 85000,
         81013, "img_shenqi_view", "img_shenqi"},
        {"PanelWuh", "gui.PanelWuh.handlePanelData", "reqWuhData", "reqWuhShenJi", std::nullopt,
         "拥有魔魂石:", "消耗魔魂石:", 87000, "玄檀一阶", 50028, std::nullopt, "stateitem/wuh/", 87001, 87002, 87009,
         81013, "img_wuh_view", "img_wuh"},
    };
    return cases;
}

// Cuts the five letters of "Panel" and puts "update" in front: "PanelChib" gives "updateChib". A
// module name has to be at least five characters long, or substr throws.
std::string starUpCmd(const std::string& module) {
    return "update" + module.substr(5);
}

// The tests share one rhythm: open a member, push replies, read the widgets, close it, go on to
// the next member. All six run within one fixture, so requests and sounds pile up unless a test
// clears or scopes them.
class StarUpScreens : public screentest::ScreenFixture {
protected:
    StarUpScreens() {
        // The bar's length in pixels comes from this picture width. The expected shares in the bar
        // test are fractions of 302, so the two numbers have to change together.
        pictureSizes["img_bar_starup"] = {302, 20};
        for (const auto& c : starUpCases()) {
            device.atlas(AVATAR_RES::EFFECT, c.effect, "fx" + std::to_string(c.effect) + "_");
            device.atlas(AVATAR_RES::EFFECT, c.floor, "fx" + std::to_string(c.floor) + "_");
            // Tiers 1, 2, 9 and 10 get files; the tiers between them stay absent. The late-load
            // tests need that gap, because their tier 3 and tier 4 pictures must come through a
            // download.
            for (int id : {c.tier1, c.tier2, c.tier9, c.tier10})
                device.file(c.folder + std::to_string(id) + ".png");
        }
    }

    void openMember(const StarUpCase& c) {
        open(c.module);
        settle();
        ASSERT_TRUE(isOpen(c.module));
    }
    void closeMember(const StarUpCase& c) {
        close(c.module);
        frames(1);
    }
    // A complete, valid reply. The three counts are taken as json rather than as numbers, so that
    // a test can pass a text, a fraction or a negative value through the same helper.
    static json levelBody(const StarUpCase& c, int64_t level, json stars = 3, json own = 40, json need = 120) {
        // Six entries for the six "labCur" lines. The bare 12 and 2.5 among the texts check that
        // numbers are written out as well.
        return {{"cmd", starUpCmd(c.module)},  {"curTable", {"攻击:10-20", "防御:5", 12, 2.5, "生命:300", "魔法:80"}},
                {"starNum", std::move(stars)}, {"ownChip", std::move(own)},
                {"needChip", std::move(need)}, {"level", level}};
    }
    // Settles after the push so that the pictures and animations the reply asks for are in place
    // when the test reads them.
    void reply(const StarUpCase& c, const json& body) {
        push(c.module, body);
        settle();
    }
    // Gives the numbers of the visible stars and not just a count, so a gap or a wrong starting
    // star shows up in the comparison. Star names count from 1.
    std::vector<int> litStars(const StarUpCase& c) {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (auto s = widget(c.module, "imgStar" + std::to_string(i)); s && s->isVisible())
                out.push_back(i);
        return out;
    }
    std::string label(const StarUpCase& c, const std::string& name) { return text(holder(c.module), name); }
    // Null stands for three cases alike: no parent, no child of that name, or a child that isn't a
    // sprite.
    host::SpritePtr child(const StarUpCase& c, const std::string& parent, const std::string& name) {
        auto p = widget(c.module, parent);
        return p ? std::dynamic_pointer_cast<host::Sprite>(p->getChildByName(name)) : nullptr;
    }
    // Tells two empty states apart: "<no sprite>" before any level reply has made the sprite, and
    // "" for a sprite that has no picture yet.
    std::string tierPicture(const StarUpCase& c) {
        auto s = child(c, c.holder, c.sprite);
        return s ? s->getPictureName() : "<no sprite>";
    }
    // The running animation is kept in the sprite's user data under "animation". Comparing two
    // results of this helper shows whether the same run goes on or a new one has replaced it.
    static core::AnimationPtr playing(const host::SpritePtr& s) {
        const auto* a = s ? s->getUser<core::AnimationPtr>("animation") : nullptr;
        return a ? *a : nullptr;
    }

    screentest::DeviceFiles device;
};

TEST_F(StarUpScreens, OpeningAsksOnTheMembersChannelAndStartsTheStandingEffects) {
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        // Drops what the previous member sent, since the next check compares the complete list of
        // requests on the channel.
        forgetRequests();
        openMember(c);
        EXPECT_EQ(scriptsTo(c.path), (std::vector<json>{{{"actionid", c.dataRequest}}}));
        auto floor = child(c, "img_left_bg", "titleFloor");
        ASSERT_TRUE(floor);
        EXPECT_TRUE(floor->isBlendAdditive());
        auto floorRun = playing(floor);
        ASSERT_TRUE(floorRun) << "the floor's animation arrives a frame later";
        EXPECT_EQ(floorRun->id, c.floor);
        EXPECT_EQ(floorRun->loops, 0) << "for as long as the screen is open";
        auto extra =
            c.extra ? std::dynamic_pointer_cast<host::Sprite>(holder(c.module)->findByName(*c.extra)) : nullptr;
        if (c.extra) {
            ASSERT_TRUE(extra);
            auto run = playing(extra);
            ASSERT_TRUE(run);
            EXPECT_EQ(run->id, 50028);
            EXPECT_EQ(run->loops, 0);
            EXPECT_FLOAT_EQ(run->delayPerUnit, 4 / 30.f);
        }
        // A member with an extra sprite is checked against the other two names, a member without
        // one against all three.
        for (const char* other : {"doulEff", "pifEff", "shenjiaEff"})
            if (!c.extra || *c.extra != other) {
                EXPECT_FALSE(holder(c.module)->findByName(other)) << other;
            }
        EXPECT_FALSE(child(c, "contentBox", StarUpScreen::kEffectSprite)) << "no effect before a level reply";
        closeMember(c);
    }
}

TEST_F(StarUpScreens, TheStarButtonAlwaysSendsAndTheMaterialButtonOnlyOnFourMembers) {
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        // Cleared after the opening, so that the data request doesn't count among the answers to
        // the taps.
        forgetRequests();
        // Created after the screen is open, so its list starts with the first tap.
        screentest::PlayedSounds sounds;
        tapThrough(widget(c.module, "btn_shenji"));
        tapThrough(widget(c.module, "btn_shenji"));
        EXPECT_EQ(scriptsTo(c.path), std::vector<json>(2, json{{"actionid", c.starUp}})) << "a second tap asks again";
        forgetRequests();
        // Checked on the members without a material request too. Without the button there, the
        // empty request list below would prove nothing.
        ASSERT_TRUE(widget(c.module, "btn_suipian")) << "the layout has the button";
        tapThrough(widget(c.module, "btn_suipian"));
        if (c.material) {
            // Compares requests on every channel with their paths, so a stray one sent elsewhere
            // fails as well.
            EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{{c.path, {{"actionid", *c.material}}}}));
        } else {
            EXPECT_TRUE(scripts().empty());
        }
        EXPECT_TRUE(isOpen(c.module)) << "the material button leaves the screen open";
        // Two star taps and one material tap give three clicks. Where the material button has no
        // request it is silent too, which leaves two.
        EXPECT_EQ(sounds.files(), std::vector<std::string>(c.material ? 3 : 2, "sound/btnclick.mp3"));
        closeMember(c);
    }
}

TEST_F(StarUpScreens, StarsLightUpToTheCountAndNeverMoreThanTen) {
    // The cases run one after another on the same open screen, so the order matters: 3 follows 12
    // and must turn stars 4 to 10 off again. The text "4" counts as the number 4.
    const struct {
        json stars;
        std::vector<int> lit;
    } cases[] = {
        {0, {}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, {1, 2, 3}},
        {-1, {}},
        {"4", {1, 2, 3, 4}},
    };
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        for (const auto& s : cases) {
            SCOPED_TRACE(s.stars.dump());
            reply(c, levelBody(c, 5, s.stars));
            EXPECT_EQ(litStars(c), s.lit);
        }
        closeMember(c);
    }
}

TEST_F(StarUpScreens, TheBarFillsWholePixelsOfItsLengthAndHidesWhenTooShortToDraw) {
    // The share is own / need * 302, rounded down and held between 0 and 302. For 1 of 3 that is
    // 100.67, so 100 pixels. The pair 1e308 and 1e-308 overflows to infinity in the division and
    // still has to end at a full bar.
    const struct {
        double own, need;
        int pixels; // of 302
        bool shown;
    } cases[] = {
        {1, 1000, 0, false},                              // below one pixel
        {151, 302, 151, true},                            // half
        {1, 3, 100, true},                                // 100.67 pixels, rounded down
        {1000, 1000, 302, true}, {2000, 1000, 302, true}, // never beyond full
        {9, 302, 9, false},                               // still too short to draw
        {11, 302, 11, true},     {5, 0, 302, true},       // nothing to divide by: anything owned fills it
        {0, 0, 0, false},                                 // and nothing owned leaves it hidden
        {-5, 100, 0, false},     {1e308, 1e-308, 302, true},
    };
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        auto bar = widget<host::LoadingBar>(c.module, "bar");
        ASSERT_TRUE(bar);
        for (const auto& b : cases) {
            SCOPED_TRACE(std::to_string(b.own) + " of " + std::to_string(b.need));
            reply(c, levelBody(c, 5, 3, b.own, b.need));
            // The percent belongs to the whole pixels, not to the raw ratio: 1 of 3 gives 100 *
            // 100 / 302 = 33.11 and not 33.33. It is set even when the bar is hidden, as 9 of 302
            // shows.
            EXPECT_NEAR(bar->getPercent(), b.pixels * 100.0 / 302, 1e-4);
            EXPECT_EQ(bar->isVisible(), b.shown);
        }
        EXPECT_TRUE(bar->getChildren().empty()) << "the bar writes no text of its own";
        closeMember(c);
    }
}

TEST_F(StarUpScreens, TheLevelReplyWritesTheAttributeLinesAndTheMaterialCounts) {
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        // The needed count carries a fraction to show that the label keeps it, while 40 is written
        // without decimals.
        reply(c, levelBody(c, 5, 3, 40, 120.5));
        const std::vector<std::string> lines{"攻击:10-20", "防御:5", "12", "2.5", "生命:300", "魔法:80"};
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(label(c, "labCur" + std::to_string(i + 1)), lines[i]);
        EXPECT_EQ(label(c, "labbar"), c.owned + "40");
        EXPECT_EQ(label(c, "labbar1"), c.needed + "120.5");
        // A short list or entries of another kind empty their lines.
        json body = levelBody(c, 5);
        body["curTable"] = json::array({"一", json::object(), nullptr});
        reply(c, body);
        EXPECT_EQ(label(c, "labCur1"), "一");
        for (int i = 2; i <= 6; ++i)
            EXPECT_EQ(label(c, "labCur" + std::to_string(i)), "") << i;
        closeMember(c);
    }
}

TEST_F(StarUpScreens, TierPicturesFollowTheLevelAndLevelsOutsideTheTiersKeepThePicture) {
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        EXPECT_FALSE(child(c, c.holder, c.sprite)) << "no picture sprite before a level reply";
        reply(c, levelBody(c, 0));
        EXPECT_EQ(tierPicture(c), "") << "level 0 loads nothing";
        // The levels outside 1 to 100 stand last on purpose of the check: 0, 101 and -3 must each
        // leave the tier 10 picture that level 100 put there.
        const struct {
            int64_t level;
            int picture;
        } steps[] = {{10, c.tier1},   {11, c.tier2}, {90, c.tier9},   {91, c.tier10},
                     {100, c.tier10}, {0, c.tier10}, {101, c.tier10}, {-3, c.tier10}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.level);
            reply(c, levelBody(c, s.level));
            EXPECT_EQ(tierPicture(c), c.folder + std::to_string(s.picture) + ".png");
        }
        closeMember(c);
    }
}

TEST_F(StarUpScreens, EveryLevelShowsTheMembersOwnEffectAndASameEffectIsNeverRestarted) {
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        reply(c, levelBody(c, 1));
        auto fx = child(c, "contentBox", StarUpScreen::kEffectSprite);
        ASSERT_TRUE(fx);
        auto run = playing(fx);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->id, c.effect);
        EXPECT_EQ(run->loops, 1000);
        EXPECT_FLOAT_EQ(run->delayPerUnit, 4 / 30.f);
        EXPECT_EQ(label(c, "labChName"), c.effectName);
        auto box = widget(c.module, "contentBox");
        // Taken right after the first reply, as the zero point for the float measured half a
        // second later.
        const float restY = box->getPositionY();
        seconds(0.5);
        EXPECT_NEAR(box->getPositionY(), restY + 5, 0.5) << "the box floats up";
        // Another level, the same effect: nothing restarts and the name is not written again.
        widget<host::Text>(c.module, "labChName")->setString("旧");
        // The marker text written just before would be lost if the name were set again. The levels
        // cross tiers and leave their range at 150 and 0, yet sprite and animation have to stay
        // the very same objects.
        for (int64_t level : {55, 100, 150, 0}) {
            reply(c, levelBody(c, level));
            EXPECT_EQ(child(c, "contentBox", StarUpScreen::kEffectSprite), fx);
            EXPECT_EQ(playing(fx), run) << level;
        }
        EXPECT_EQ(label(c, "labChName"), "旧");
        const float before = box->getPositionY();
        seconds(0.25);
        EXPECT_GT(box->getPositionY(), before) << "the float goes on where it was";
        closeMember(c);
    }
}

TEST_F(StarUpScreens, TheEffectRemovesItselfAfterItsRuns) {
    const StarUpCase& c = starUpCases().front();
    openMember(c);
    reply(c, levelBody(c, 1));
    ASSERT_TRUE(child(c, "contentBox", StarUpScreen::kEffectSprite));
    // Two frames of 4/30 s, 1000 times: 266.7 seconds.
    seconds(266);
    EXPECT_TRUE(child(c, "contentBox", StarUpScreen::kEffectSprite)) << "still in its last run";
    // Brings the total to 267 seconds, a third of a second past the end of the last run at 266.7.
    seconds(1);
    EXPECT_FALSE(child(c, "contentBox", StarUpScreen::kEffectSprite));
}

TEST_F(StarUpScreens, ALevelReplyLackingAFieldOrWithOneOfAnotherKindIsIgnoredWhole) {
    const struct {
        const char* what;
        const char* field;
        // An empty optional and a json null are different cases here: the first removes the field,
        // the second sends it with the value null.
        std::optional<json> value; // none: removed
    } cases[] = {
        {"no curTable", "curTable", std::nullopt},
        {"no starNum", "starNum", std::nullopt},
        {"no ownChip", "ownChip", std::nullopt},
        {"no needChip", "needChip", std::nullopt},
        {"no level", "level", std::nullopt},
        {"curTable a text", "curTable", "攻击"},
        {"starNum a fraction", "starNum", 2.5},
        {"level a fraction", "level", 10.5},
        {"level a word", "level", "十"},
        {"ownChip null", "ownChip", nullptr},
        {"needChip a list", "needChip", json::array({1})},
    };
    for (const auto& c : starUpCases()) {
        SCOPED_TRACE(c.module);
        openMember(c);
        // The state every bad reply must leave alone: level 10 for tier 1, three stars, and 151 of
        // 302 for a bar at 50 percent.
        reply(c, levelBody(c, 10, 3, 151, 302));
        auto bar = widget<host::LoadingBar>(c.module, "bar");
        for (const auto& bad : cases) {
            SCOPED_TRACE(bad.what);
            // Every value differs from the state above: tier 2, seven stars, a full bar and a
            // changed first line. A reply applied in part before its bad field is noticed would
            // therefore show.
            json body = levelBody(c, 11, 7, 1, 1);
            body["curTable"][0] = "变了";
            if (bad.value)
                body[bad.field] = *bad.value;
            else
                body.erase(bad.field);
            reply(c, body);
            EXPECT_EQ(label(c, "labCur1"), "攻击:10-20");
            EXPECT_EQ(litStars(c), (std::vector<int>{1, 2, 3}));
            EXPECT_NEAR(bar->getPercent(), 50, 1e-4);
            EXPECT_EQ(label(c, "labbar"), c.owned + "151");
            EXPECT_EQ(tierPicture(c), c.folder + std::to_string(c.tier1) + ".png");
        }
        // Other pushes: another member's type, another cmd, no JSON.
        const StarUpCase& other = &c == &starUpCases().front() ? starUpCases().back() : starUpCases().front();
        // This body is valid for the other member, so only its type and cmd keep the open screen
        // from taking it.
        push(other.module, levelBody(other, 11, 7).dump());
        json wrongCmd = levelBody(c, 11, 7);
        wrongCmd["cmd"] = "checkRedPoint";
        push(c.module, wrongCmd);
        push(c.module, std::string("{\"cmd\":"));
        settle();
        EXPECT_EQ(litStars(c), (std::vector<int>{1, 2, 3}));
        // Numbers as text are numbers.
        reply(c, levelBody(c, 11, "7", "1", "2"));
        EXPECT_EQ(litStars(c).size(), 7u);
        // "1" of "2" is half of 302, so 151 pixels. This accepted reply also shows that the screen
        // was still listening after all the ignored ones.
        EXPECT_NEAR(bar->getPercent(), 151 * 100.0 / 302, 1e-4);
        closeMember(c);
    }
}

// Tier pictures missing from the device are fetched, and the fetches land when the test says.
class StarUpLateLoads : public StarUpScreens, public screentest::HeldDownloads {
protected:
    // Lets the held requests finish, then passes the results on. The answers must come first,
    // because the downloader's update has nothing to hand on until something has landed.
    void arrive() {
        transport->answerAll();
        // A fetched file is handed on a frame after it lands, then loads like any other.
        for (int i = 0; i < 3; ++i) {
            core::Downloader::getInstance().update();
            settle(1);
        }
    }
};

TEST_F(StarUpLateLoads, AFetchedTierPictureLandsUnlessANewerOneWasAskedForMeanwhile) {
    const StarUpCase& c = starUpCases().front();
    // Neither file is put on the device by the fixture, so asking for level 25 (tier 3) or level
    // 35 (tier 4) starts a fetch.
    const std::string tier3 = c.folder + "88903.png", tier4 = c.folder + "88904.png";
    transport->files[tier3] = "png";
    transport->files[tier4] = "png";
    openMember(c);
    // Alone, a fetched picture shows when it lands.
    reply(c, levelBody(c, 35));
    EXPECT_EQ(tierPicture(c), "") << "still on its way";
    arrive();
    EXPECT_EQ(tierPicture(c), tier4);
    // A slow tier 3, then tier 2 from the device: tier 3 landing last does not cover tier 2.
    reply(c, levelBody(c, 25));
    // The order is the point: tier 3 is still being fetched when tier 2 is asked for, and tier 2
    // shows at once from the device.
    reply(c, levelBody(c, 15));
    EXPECT_EQ(tierPicture(c), c.folder + std::to_string(c.tier2) + ".png");
    arrive();
    EXPECT_EQ(tierPicture(c), c.folder + std::to_string(c.tier2) + ".png");
    // It is on the device now: asked again, it shows at once.
    reply(c, levelBody(c, 25));
    // Read without arrive(), so the picture can't have come from a second answered fetch.
    EXPECT_EQ(tierPicture(c), tier3);
}

TEST_F(StarUpLateLoads, APictureLandingAfterTheCloseIsNotSet) {
    const StarUpCase& c = starUpCases().front();
    transport->files[c.folder + "88903.png"] = "png";
    openMember(c);
    reply(c, levelBody(c, 25));
    // The test holds its own pointer, so the sprite outlives the screen and can still be read
    // after the late picture lands.
    auto sprite = child(c, c.holder, c.sprite);
    ASSERT_TRUE(sprite);
    closeMember(c);
    arrive();
    EXPECT_EQ(sprite->getPictureName(), "");
}

} // namespace star_up_screen_test
