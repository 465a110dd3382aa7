// The worship of the castle lord: the opening request and looks, one request per button and
// nothing changed by a tap, the multiplier marks and labels, the bar, the lord's name and the
// daily award only for the lord, the statue (one lord from his looks, two default statues without
// one, looks that are no whole number read 0, loads that land late), the sparkle, the top-level
// refresh refused at the top and confirmed below it (once, when the box is ticked), the two
// press-and-hold buttons, pushes of another kind, and the layout's named nodes.
#include "app/panels/events/PanelWorship.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UILoadingBar.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/HeldDownloads.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_worship_test {

using nlohmann::json;
using utiltest::tapThrough;

// The same text serves here as the panel's key for opening and looking up widgets, while
// worshipPush writes it out again as the push type.
constexpr const char* kWorshipKey = "PanelWorship";
// Requests go to this script path, and sent() filters on it, so traffic to other scripts does not
// disturb the exact comparisons in the tests.
constexpr const char* kWorshipPath = "npc.statue.onPanelData";
// The player's own name. A push that carries it as "name" makes the player the lord; the tests use
// other names for somebody else.
constexpr const char* kWorshipMe = "城主甲";

class WorshipScreen : public screentest::ScreenFixture {
protected:
    // The order matters: the atlas file and the role must be in place before openWorship(),
    // because the panel is opened here and each test starts with it already on screen. The
    // remembered checkboxes live in the global NetClient, so a tick left by an earlier test is
    // cleared first.
    WorshipScreen() {
        NetClient.AlertCheckbox.clear();
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        std::filesystem::create_directories(folder);
        // A single 8 by 8 frame is enough for effect 65300 to load as a real animation, which lets
        // the sparkle test count running actions.
        std::ofstream(folder + "/65300.atlas") << "frame sparkle 0 0 8 8\n";
        worshipRole(kWorshipMe);
        openWorship();
    }
    // Clears the global ticks again, so a test that remembered "tentimescheckbox" does not pass it
    // on to whatever runs next.
    ~WorshipScreen() override { NetClient.AlertCheckbox.clear(); }

    // Replaces the role with a fresh ghost that carries the given name. It can be called while the
    // panel is open, as the daily award test does to try a player with an empty name.
    void worshipRole(const std::string& name) {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_name, name);
        role = std::make_shared<core::PixesGhost>(ghost);
    }
    // The icon is given apart from the id so that a picture path tells which of the two was used:
    // cloth 30001 with icon 555 must show 555.png, while the unregistered 30002 shows 30002.png.
    static void worshipItem(int id, int icon) {
        ItemCfg c;
        c.Id = id;
        c.Name = "城主" + std::to_string(id);
        c.IconId = icon;
        ItemConfig.LoadConfig(c);
    }
    void openWorship() {
        open(kWorshipKey);
        settle();
    }
    // Takes the body by value because it adds the "cmd" the panel expects. The body must be an
    // object or null, since a string key cannot be set on an array; malformed pushes therefore go
    // through push() directly.
    void worshipPush(json body) {
        body["cmd"] = "worshipPanel";
        push("PanelWorship", body);
        settle();
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kWorshipKey, name);
        return t ? t->getString() : "<none>";
    }
    // Reads the enabled state of btn_times1 to btn_times4 in that order. A missing button reads as
    // false, the same as a disabled one, so the cases that expect true are the ones that prove the
    // widgets exist.
    std::vector<bool> marks() {
        std::vector<bool> out;
        for (int i = 1; i <= 4; ++i) {
            auto mark = widget(kWorshipKey, "btn_times" + std::to_string(i));
            out.push_back(mark && mark->isEnabled());
        }
        return out;
    }
    // The statue parts are plain sprites hung directly under panelbg, not widgets of the layout,
    // so they are found through the holder. The result is null when the holder or the child is
    // missing, or when the child is no sprite.
    host::SpritePtr statue(const char* name) {
        auto holder = widget(kWorshipKey, "panelbg");
        return holder ? std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName(name)) : nullptr;
    }
    // What a statue sprite shows: its picture when visible, "" when it shows none.
    std::string look(const char* name) {
        // There are three outcomes to tell apart: no sprite at all, a sprite that is hidden, and a
        // visible one with its picture. Expecting "" therefore also proves that the sprite exists.
        auto s = statue(name);
        if (!s)
            return "<no sprite>";
        return s->isVisible() ? s->getPictureName() : "";
    }
    // The -1 for a missing sprite matches none of the expected positions 352, 468 and 552.
    float lookX(const char* name) {
        auto s = statue(name);
        return s ? s->getPositionX() : -1;
    }
    std::vector<json> sent() { return scriptsTo(kWorshipPath); }

    // Animations run as real actions, so a loop left running or started twice shows.
    screentest::DeviceFiles art;
};

TEST_F(WorshipScreen, OpeningAsksForThePanelAndSetsItsLooks) {
    // This request comes from the opening in the fixture's constructor, so it has to be checked
    // before the panel is closed and opened again below.
    EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", "worshipPanel"}})});
    art.file("needload/bg_max2.png");
    art.file("needload/img_imperical_bg.png");
    // The first opening happened before the two pictures were on the device. Opening again with
    // the files present lets the texture names be checked.
    close(kWorshipKey);
    openWorship();
    const std::pair<const char*, const char*> pictures[] = {{"panelboard", "needload/bg_max2.png"},
                                                            {"panelbg", "needload/img_imperical_bg.png"}};
    for (const auto& [name, path] : pictures) {
        auto image = widget<host::ImageView>(kWorshipKey, name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->getTextureName(), path);
    }
    // No push has arrived yet, so these are the looks the panel gives itself: no mark lit, the bar
    // at 0 with its label hidden, and no daily award.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
    for (int i = 1; i <= 4; ++i) {
        auto picture = widget(kWorshipKey, "img_time" + std::to_string(i));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getPosition(), (host::Vec2{45, 29}));
    }
    auto bar = widget<UILoadingBar>(kWorshipKey, "bar");
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 0);
    ASSERT_TRUE(bar->getLabel());
    EXPECT_FALSE(bar->getLabel()->isVisible());
    EXPECT_FALSE(shown(kWorshipKey, "btn_dailyaward"));
}

TEST_F(WorshipScreen, EachButtonSendsItsRequestAndChangesNothingByItself) {
    // The player is the lord and awardget is 0, so btn_dailyaward is visible and enabled and can
    // be tapped like the other three. Level 1 and 6 worships give values that a tap could visibly
    // disturb.
    worshipPush({{"name", kWorshipMe}, {"awardget", 0}, {"worshipTimes", 6}, {"expTimes", 1}});
    const std::pair<const char*, const char*> cases[] = {
        {"btn_mobai", "mobai"}, {"btn_bishi", "bishi"}, {"btn_fresh", "freshexp"}, {"btn_dailyaward", "getdailyaward"}};
    for (const auto& [button, cmd] : cases) {
        SCOPED_TRACE(button);
        // Requests are dropped before each tap, so the exact comparison below sees this button's
        // request and not the one before it.
        forgetRequests();
        screentest::PlayedSounds sounds;
        tapThrough(widget(kWorshipKey, button));
        frames(1);
        EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", cmd}})});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
        // The count, the marks and the award button still show the last push after the tap. A
        // panel that counted down to 5 by itself would fail here.
        EXPECT_EQ(label("lbl_left_times"), "6");
        EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false}));
        EXPECT_TRUE(widget(kWorshipKey, "btn_dailyaward")->isEnabled());
    }
}

TEST_F(WorshipScreen, TheMarksFollowTheLevelAndTheLabelsTheirAwards) {
    struct Case {
        const char* what;
        // JSON null stands for a missing field in this table; the loop then leaves the key out of
        // the body instead of pushing a null.
        json expTimes; // null: left out
        std::vector<bool> marks;
    };
    // The order brings out stale marks: level 0 follows level 2, and the missing field follows
    // level 1, so marks have to go out as well as light up. A text such as "x" counts as no level.
    const Case cases[] = {
        {"level 2", 2, {true, true, false, false}},
        {"level 0", 0, {false, false, false, false}},
        {"level 4", 4, {true, true, true, true}},
        {"level 1", 1, {true, false, false, false}},
        {"left out", nullptr, {false, false, false, false}},
        {"a text", "x", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = json::object();
        if (!c.expTimes.is_null())
            body["expTimes"] = c.expTimes;
        worshipPush(body);
        EXPECT_EQ(marks(), c.marks);
    }

    // An award may be a whole number, a text or a fraction, and each is written after the prefix
    // as it came: 4000.5 keeps its fraction and "2万" stays text.
    worshipPush({{"expAward", {{{"exp", 1000}}, {{"exp", "2万"}}, {{"exp", 4000.5}}, {{"exp", 8000}}}}});
    EXPECT_EQ(label("lblexp1"), "经验:1000");
    EXPECT_EQ(label("lblexp2"), "经验:2万");
    EXPECT_EQ(label("lblexp3"), "经验:4000.5");
    EXPECT_EQ(label("lblexp4"), "经验:8000");
    // A shorter list, or records without a usable exp, leave their labels.
    worshipPush({{"expAward", {{{"exp", 1}}, "x", {{"exp", json::object()}}}}});
    // The first record is usable and changes its label. The second is no object, the third has an
    // object as its exp and the fourth is absent, so those three keep the texts of the push
    // before.
    EXPECT_EQ(label("lblexp1"), "经验:1");
    EXPECT_EQ(label("lblexp2"), "经验:2万");
    EXPECT_EQ(label("lblexp3"), "经验:4000.5");
    EXPECT_EQ(label("lblexp4"), "经验:8000");
    // A value that is no list at all leaves the labels alone too.
    worshipPush({{"expAward", "x"}});
    EXPECT_EQ(label("lblexp1"), "经验:1");
}

TEST_F(WorshipScreen, TheLabelsAndTheBarShowThePush) {
    worshipPush({{"percent", 40},
                 {"name", "别人"},
                 {"activity_time", "每日20:00-21:00"},
                 {"needcoin", 100},
                 {"worshipTimes", 7}});
    EXPECT_DOUBLE_EQ(widget<UILoadingBar>(kWorshipKey, "bar")->getPercent(), 40);
    EXPECT_EQ(label("lbl_city_name"), "别人");
    EXPECT_EQ(widget(kWorshipKey, "lbl_city_name")->getLocalZOrder(), 10);
    EXPECT_EQ(label("lbl_time"), "每日20:00-21:00");
    EXPECT_EQ(label("lbl_needcoin"), "100");
    EXPECT_EQ(label("lbl_left_times"), "7");

    // Absent fields: no lord, an empty bar, ten worships; the time and cost keep their texts.
    worshipPush(json::object());
    // The absent fields fall into two groups: percent, name and worshipTimes go back to defaults
    // (0, "无" and 10), while activity_time and needcoin keep what the last push wrote.
    EXPECT_DOUBLE_EQ(widget<UILoadingBar>(kWorshipKey, "bar")->getPercent(), 0);
    EXPECT_EQ(label("lbl_city_name"), "无");
    EXPECT_EQ(label("lbl_time"), "每日20:00-21:00");
    EXPECT_EQ(label("lbl_needcoin"), "100");
    EXPECT_EQ(label("lbl_left_times"), "10");
    // Fields of the wrong kind act like absent ones: the array gives 10 worships and "x" an empty
    // bar, and an empty name counts as no lord. The cost is different, as a text is shown as it
    // stands.
    worshipPush({{"needcoin", "50金币"}, {"name", ""}, {"worshipTimes", json::array()}, {"percent", "x"}});
    EXPECT_EQ(label("lbl_needcoin"), "50金币");
    EXPECT_EQ(label("lbl_city_name"), "无");
    EXPECT_EQ(label("lbl_left_times"), "10");
    EXPECT_DOUBLE_EQ(widget<UILoadingBar>(kWorshipKey, "bar")->getPercent(), 0);
}

TEST_F(WorshipScreen, OnlyTheLordSeesTheDailyAwardEnabledUntilTaken) {
    struct Case {
        const char* what;
        json name;     // null: left out
        json awardget; // null: left out
        // The enabled column counts only in rows where the button is shown; the loop does not look
        // at it for a hidden button.
        bool shown, enabled;
    };
    // Being shown depends on the name matching the player's, and being enabled on awardget being
    // present and 0. A missing awardget therefore disables the button and does not read as "not
    // taken".
    const Case cases[] = {
        {"the lord, not taken", kWorshipMe, 0, true, true},
        {"the lord, taken", kWorshipMe, 1, true, false},
        {"the lord, no awardget", kWorshipMe, nullptr, true, false},
        {"another lord", "别人", 0, false, true},
        {"no lord", nullptr, 0, false, true},
        {"a name that is no text", 12, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = json::object();
        if (!c.name.is_null())
            body["name"] = c.name;
        if (!c.awardget.is_null())
            body["awardget"] = c.awardget;
        worshipPush(body);
        auto award = widget(kWorshipKey, "btn_dailyaward");
        ASSERT_TRUE(award);
        EXPECT_EQ(award->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(award->isEnabled(), c.enabled);
        }
    }
    // A player whose name is not set never matches a lord's name, not even the empty one.
    worshipRole("");
    // Both names are empty and so equal as texts, yet the button must stay hidden. A bare
    // comparison of the two would show it.
    worshipPush({{"name", ""}, {"awardget", 0}});
    EXPECT_FALSE(shown(kWorshipKey, "btn_dailyaward"));
}

TEST_F(WorshipScreen, ALordStandsAloneWithHisLooks) {
    // Both registered items have icons that differ from their ids, so the expected paths 555.png
    // and 300.png can be reached only through the item table.
    worshipItem(30001, 555);
    worshipItem(20001, 300);
    for (const char* p : {"vipassana/cloth/10000000.png", "vipassana/cloth/10000001.png", "vipassana/cloth/555.png",
                          "vipassana/cloth/30002.png", "vipassana/weapon/300.png", "vipassana/wing/1005.png"})
        art.file(p);
    struct Case {
        const char* what;
        json looks;
        std::string body, weapon, wing;
    };
    // A cloth other than 0 decides the body picture and overrides the gender. Without one the
    // gender does: 200 gives 10000000.png, 201 gives 10000001.png, and a missing gender gives the
    // latter as well, as "wing 5 alone" shows. The wing picture is 1000 plus the number, so 5
    // becomes 1005.png. One usable look is enough to count as a lord. Digits in a text and
    // fractions such as 200.0 are read as whole numbers.
    const Case cases[] = {
        {"gender 201 bare", {{"gender", 201}, {"cloth", 0}}, "vipassana/cloth/10000001.png", "", ""},
        {"gender 200 bare", {{"gender", 200}, {"cloth", 0}}, "vipassana/cloth/10000000.png", "", ""},
        {"gender alone", {{"gender", 200}}, "vipassana/cloth/10000000.png", "", ""},
        {"a known cloth", {{"cloth", 30001}, {"gender", 200}}, "vipassana/cloth/555.png", "", ""},
        {"an unknown cloth", {{"cloth", 30002}}, "vipassana/cloth/30002.png", "", ""},
        {"texts of digits", {{"cloth", "30001"}, {"gender", "200"}}, "vipassana/cloth/555.png", "", ""},
        {"a known weapon",
         {{"weapon", 20001}, {"gender", 201}},
         "vipassana/cloth/10000001.png",
         "vipassana/weapon/300.png",
         ""},
        {"an unknown weapon", {{"weapon", 20009}, {"gender", 200}}, "vipassana/cloth/10000000.png", "", ""},
        {"wing 5 alone", {{"wing", 5}}, "vipassana/cloth/10000001.png", "", "vipassana/wing/1005.png"},
        {"a whole fraction",
         {{"gender", 200.0}, {"wing", 5.0}},
         "vipassana/cloth/10000000.png",
         "",
         "vipassana/wing/1005.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        worshipPush(c.looks);
        // The picture readyfornull belongs to the case without a lord, so its being hidden shows
        // that the panel took these looks for a lord.
        EXPECT_FALSE(shown(kWorshipKey, "readyfornull"));
        EXPECT_EQ(look("img_role"), c.body);
        EXPECT_FLOAT_EQ(lookX("img_role"), 468);
        // The second statue's sprites are still there but show nothing, and the lord's own parts
        // all stand at x 468 instead of at the side positions.
        EXPECT_EQ(look("femaleCloth"), "");
        EXPECT_EQ(look("img_weapon"), c.weapon);
        EXPECT_FLOAT_EQ(lookX("img_weapon"), 468);
        EXPECT_EQ(look("femaleWeapon"), "");
        EXPECT_EQ(look("img_wing"), c.wing);
        EXPECT_FLOAT_EQ(lookX("img_wing"), 468);
        // All five sprites share one height, whether or not they show a picture.
        for (const char* name : {"img_role", "img_wing", "img_weapon", "femaleCloth", "femaleWeapon"})
            EXPECT_FLOAT_EQ(statue(name)->getPositionY(), 410) << name;
    }
}

TEST_F(WorshipScreen, WithoutALordTwoDefaultStatuesStandSideBySide) {
    // The default statues' weapon is looked up through item 11115011, whose icon 777 gives the
    // picture 777.png expected on both.
    worshipItem(11115011, 777);
    for (const char* p : {"vipassana/cloth/11116021.png", "vipassana/cloth/11116091.png", "vipassana/weapon/777.png",
                          "vipassana/cloth/10000000.png"})
        art.file(p);
    // Each row must come out as no looks at all. The telling one is 4294967496, which is 2^32 +
    // 200: cut down to 32 bits it would leave 200, a real gender, and a lord would appear.
    // Likewise 200.5 must not be rounded to 200, and true must not count as 1.
    const std::pair<const char*, json> cases[] = {
        {"no looks", json::object()},
        {"all zero", {{"cloth", 0}, {"weapon", 0}, {"wing", 0}, {"gender", 0}}},
        {"below zero", {{"cloth", -1}, {"gender", -200}}},
        {"texts", {{"cloth", "cloth"}, {"gender", "male"}, {"wing", "five"}}},
        {"fractions", {{"gender", 200.5}, {"weapon", 0.5}}},
        {"other kinds", {{"gender", true}, {"cloth", json::object()}, {"wing", json::array({5})}}},
        {"past 32 bits", {{"gender", 4294967496LL}, {"wing", 1e300}}},
    };
    for (const auto& [what, looks] : cases) {
        SCOPED_TRACE(what);
        // A lord first, so that every default statue is drawn again.
        worshipPush({{"gender", 200}});
        // With the lord from the line before still standing, this push has to move img_role from x
        // 468 to 552, change its picture and bring back the second pair.
        worshipPush(looks);
        EXPECT_TRUE(shown(kWorshipKey, "readyfornull"));
        EXPECT_EQ(look("img_role"), "vipassana/cloth/11116021.png");
        EXPECT_FLOAT_EQ(lookX("img_role"), 552);
        EXPECT_EQ(look("femaleCloth"), "vipassana/cloth/11116091.png");
        EXPECT_FLOAT_EQ(lookX("femaleCloth"), 352);
        EXPECT_EQ(look("img_weapon"), "vipassana/weapon/777.png");
        EXPECT_FLOAT_EQ(lookX("img_weapon"), 552);
        EXPECT_EQ(look("femaleWeapon"), "vipassana/weapon/777.png");
        EXPECT_FLOAT_EQ(lookX("femaleWeapon"), 352);
        EXPECT_EQ(look("img_wing"), "");
    }
}

TEST_F(WorshipScreen, TheStatueSpritesAreMadeOnceInTheirPlaces) {
    worshipPush(json::object());
    auto holder = widget(kWorshipKey, "panelbg");
    ASSERT_TRUE(holder);
    // Collects the names of the holder's sprite children in their order and leaves out children of
    // other kinds, such as layout widgets.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& child : holder->getChildren())
            if (std::dynamic_pointer_cast<host::Sprite>(child))
                out.push_back(child->getName());
        return out;
    };
    const std::vector<std::string> made = names();
    EXPECT_EQ(made, (std::vector<std::string>{"img_wing", "img_role", "femaleCloth", "img_weapon", "femaleWeapon"}));
    // Keeps the object itself. After a change to a lord and back, equal names alone would not
    // reveal a sprite that was removed and made anew under the same name; the pointer comparison
    // at the end does.
    auto body = statue("img_role");
    worshipPush({{"gender", 200}, {"wing", 3}});
    worshipPush(json::object());
    EXPECT_EQ(names(), made);
    EXPECT_EQ(statue("img_role"), body);
}

// Pictures missing from the device are fetched, and the fetches are answered when the test says.
class WorshipLateLoads : public WorshipScreen, public screentest::HeldDownloads {
protected:
    // Answers the fetches held so far. A path listed in transport->files arrives, and one that is
    // not listed fails, which the retry test uses for its first attempt.
    void arrive() {
        transport->answerAll();
        settle();
        settle();
    }
    // The statue pictures being fetched.
    std::vector<std::string> fetches() const {
        // Other pictures of the panel may be waiting as well, so only paths that begin with
        // "vipassana/" are kept; rfind with position 0 is a test for that beginning.
        std::vector<std::string> out;
        for (const auto& [path, done] : transport->open)
            if (path.rfind("vipassana/", 0) == 0)
                out.push_back(path);
        return out;
    }
};

TEST_F(WorshipLateLoads, APictureLandingAfterTheLordChangedIsNotShown) {
    // The picture for gender 200 is on the server but not on the device, while the one for 201 is
    // on the device. The first look therefore has to wait and the second shows at once.
    transport->files["vipassana/cloth/10000000.png"] = "png";
    art.file("vipassana/cloth/10000001.png");
    worshipPush({{"gender", 200}});
    EXPECT_EQ(look("img_role"), "");
    worshipPush({{"gender", 201}});
    EXPECT_EQ(look("img_role"), "vipassana/cloth/10000001.png");
    // The picture for 200 lands now, after the statue has moved on to 201. It must be dropped,
    // because the sprite no longer wants it.
    arrive();
    EXPECT_EQ(look("img_role"), "vipassana/cloth/10000001.png");
}

TEST_F(WorshipLateLoads, AFailedFetchIsAskedForAgainByTheNextPush) {
    worshipPush({{"gender", 200}});
    EXPECT_EQ(fetches(), std::vector<std::string>{"vipassana/cloth/10000000.png"});
    // Nothing is listed in transport->files yet, so this answer is a failure and the body stays
    // empty.
    arrive();
    EXPECT_EQ(look("img_role"), "");
    // The same picture again, now on the server.
    transport->files["vipassana/cloth/10000000.png"] = "png";
    // The looks are the same as in the push that failed. If the panel had noted them as drawn, it
    // would skip them here and the statue would stay bare for good.
    worshipPush({{"gender", 200}});
    EXPECT_EQ(fetches(), std::vector<std::string>{"vipassana/cloth/10000000.png"});
    arrive();
    EXPECT_EQ(look("img_role"), "vipassana/cloth/10000000.png");
    // Once shown, the same look asks for nothing.
    worshipPush({{"gender", 200}});
    // This is the other side of the retry: a look that did arrive is not fetched again when the
    // server repeats it.
    EXPECT_EQ(fetches(), std::vector<std::string>{});
    EXPECT_EQ(look("img_role"), "vipassana/cloth/10000000.png");
}

TEST_F(WorshipScreen, TheSparkleFollowsShowEffectOnBothButtons) {
    struct Case {
        json on;
        bool sparkles;
    };
    // Again after true, and back on after false: one loop each time, never two.
    const Case cases[] = {
        {true, true}, {true, true}, {false, false}, {true, true},     {1, true},
        {true, true}, {0, false},   {"0", false},   {nullptr, false}, {"true", false},
    };
    // Holds the two sprites of the first round, one per button. Later rounds must find one of
    // these same objects, so turning the effect off hides a sprite and does not replace it.
    std::vector<host::NodePtr> first;
    for (const auto& [on, sparkles] : cases) {
        SCOPED_TRACE(on.dump());
        worshipPush({{"showEffect", on}});
        for (const char* name : {"btn_bishi", "btn_mobai"}) {
            SCOPED_TRACE(name);
            auto button = widget(kWorshipKey, name);
            ASSERT_TRUE(button);
            auto sprite = std::dynamic_pointer_cast<host::Sprite>(button->getChildByName("effectSprite"));
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->isVisible(), sparkles);
            const host::Size s = button->getContentSize();
            EXPECT_EQ(sprite->getPosition(), (host::Vec2{s.width / 2, s.height / 2}));
            if (sparkles) {
                // The running animation is kept in the sprite's user data. Both the slot and the
                // pointer inside it may be empty, so both are checked before the group and id are
                // read.
                const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
                ASSERT_TRUE(anim && *anim);
                EXPECT_EQ((*anim)->group, AVATAR_RES::EFFECT);
                EXPECT_EQ((*anim)->id, 65300);
            }
            // A repeated true must leave one action, where a second start would give 2, and false
            // must stop the loop and not merely hide it.
            EXPECT_EQ(sprite->getNumberOfRunningActions(), sparkles ? 1u : 0u);
            // Looking up by name returns a single child, so duplicates are counted by hand.
            int count = 0;
            for (const auto& child : button->getChildren())
                count += child && child->getName() == "effectSprite";
            EXPECT_EQ(count, 1);
            if (first.size() < 2)
                first.push_back(sprite);
            else
                EXPECT_TRUE(sprite == first[0] || sprite == first[1]);
        }
    }
}

class WorshipTopRefresh : public WorshipScreen {
protected:
    // The tips manager is shared across tests, so it is reset before init() builds this test's
    // own. Its widget has to be in the scene, because confirmTip() searches its children and the
    // buttons there must take taps.
    WorshipTopRefresh() {
        UITipsManager::reset();
        tips = UITipsManager::init();
        scene->addChild(tips, 105);
        frames(1);
    }
    ~WorshipTopRefresh() override { UITipsManager::reset(); }

    // A question that is hidden but still attached does not count, so a null result means that
    // none is on screen.
    host::NodePtr confirmTip() const {
        for (const auto& c : tips->getChildren())
            if (c && c->isVisible() && c->findByName("btnConfirm"))
                return c;
        return nullptr;
    }
    // Keeps only alerts of type "alert" and returns their texts. They come from the recorded
    // events, so a test clears events first when it wants the notices of one tap.
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            if (e.get<std::string>("type") == "alert")
                out.push_back(e.get<std::string>("msg"));
        return out;
    }
    void tapTen() {
        tapThrough(widget(kWorshipKey, "btn_ten"));
        frames(1);
    }

    host::WidgetPtr tips;
};

TEST_F(WorshipTopRefresh, AtTheTopLevelTheRefreshIsRefusedWithOrWithoutTheRememberedBox) {
    for (bool remembered : {false, true}) {
        SCOPED_TRACE(remembered);
        // The tick is set in the second round and stays for the rest of it; the fixture's
        // destructor clears it.
        if (remembered)
            NetClient.AlertCheckbox["tentimescheckbox"] = true;
        // Level 5 lies above the four marks and is refused like level 4, so the limit is "4 or
        // more" and not "exactly 4".
        for (const json& level : {json(4), json(5)}) {
            worshipPush({{"expTimes", level}});
            forgetRequests();
            events.clear();
            tapTen();
            EXPECT_EQ(notices(), std::vector<std::string>{"已刷新至最高倍率"});
            EXPECT_FALSE(confirmTip());
            EXPECT_EQ(sent(), std::vector<json>{});
        }
    }
}

TEST_F(WorshipTopRefresh, BelowTheTopTheRefreshAsksFirstAndATickedBoxSkipsTheQuestion) {
    // Level 3 is the highest that still allows a refresh.
    worshipPush({{"expTimes", 3}});
    forgetRequests();
    tapTen();
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "将要消耗100金币刷新至顶级奖励");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnConfirm"))->getTitleText(), "购买一次");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnCancel"))->getTitleText(), "取消");
    EXPECT_TRUE(w(tip, "checkBox")->isVisible());
    // Cancelling closes the question and sends nothing, and the next tap asks again.
    tapThrough(w(tip, "btnCancel"));
    frames(1);
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(sent(), std::vector<json>{});

    tapTen();
    tip = confirmTip();
    ASSERT_TRUE(tip);
    tapThrough(w(tip, "btnConfirm"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", "ten"}})});
    // The lookup uses count(), since indexing the map with [] would itself create the entry.
    EXPECT_FALSE(NetClient.AlertCheckbox.count("tentimescheckbox")) << "not ticked, not remembered";

    // Ticked and confirmed: from then on the refresh goes at once.
    forgetRequests();
    tapTen();
    tip = confirmTip();
    ASSERT_TRUE(tip);
    auto box = std::dynamic_pointer_cast<AlertCheckbox>(tip->findByName("checkBox"));
    ASSERT_TRUE(box);
    // The box is ticked while the question is open, and the tick is to be remembered with the
    // confirmation that follows.
    box->setSelected(true);
    tapThrough(w(tip, "btnConfirm"));
    frames(1);
    // Drops whatever the confirmation sent, so the "ten" expected below can only come from the
    // next tap, which must bring up no question.
    forgetRequests();
    tapTen();
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(sent(), std::vector<json>{json({{"cmd", "ten"}})});
    // The level comes only from the server: the screen still asks below the top.
    EXPECT_EQ(notices(), std::vector<std::string>{});
}

TEST_F(WorshipScreen, TheStampAndTheHelpShowOnlyWhileHeld) {
    // Gives the names of the lines in the help box, or an empty list when the box is gone or
    // hidden anywhere up its tree. The weak pointer is locked first because the box may already
    // have been destroyed.
    auto boxLines = [] {
        std::vector<std::string> out;
        auto tips = LayerAlert::state().tips.lock();
        if (!tips || !tips->isVisibleInTree())
            return out;
        if (auto list = std::dynamic_pointer_cast<host::ListView>(tips->findByName("tipsList")))
            for (const auto& item : list->getItems())
                out.push_back(item->getName());
        return out;
    };
    // Touches are sent by hand because the press and the release must be seen apart; a tap would
    // join the two and hide what happens in between.
    auto& touches = host::TouchDispatcher::shared();
    auto centre = [](const host::WidgetPtr& w) {
        const host::Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    };
    forgetRequests();
    // A hold can end by release or by cancellation, for example when the system takes the touch
    // away. Both must put the tip away, or it would stay on screen.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        screentest::PlayedSounds sounds;
        auto stamp = widget(kWorshipKey, "btn_cityking_stamp");
        ASSERT_TRUE(stamp);
        events.clear();
        touches.touchBegan(1, centre(stamp));
        frames(1);
        auto shownTips = named(Notify::EVENT_SHOW_TIPS);
        ASSERT_EQ(shownTips.size(), 1u);
        EXPECT_EQ(shownTips[0].get<std::string>("str"), "kingcity");
        // While the finger is still down no hide may have been sent; it must come after the touch
        // ends, with the same "kingcity" as the show.
        EXPECT_TRUE(named(Notify::EVENT_HIDE_TIPS).empty());
        if (cancelled)
            touches.touchCancelled(1, centre(stamp));
        else
            touches.touchEnded(1, centre(stamp));
        frames(1);
        auto hidden = named(Notify::EVENT_HIDE_TIPS);
        ASSERT_EQ(hidden.size(), 1u);
        EXPECT_EQ(hidden[0].get<std::string>("str"), "kingcity");

        auto info = widget(kWorshipKey, "btn_info");
        ASSERT_TRUE(info);
        events.clear();
        touches.touchBegan(1, centre(info));
        frames(1);
        EXPECT_FLOAT_EQ(info->getScale(), 0.88f);
        auto raised = named(Notify::EVENT_PANEL_ON_ALERT);
        // More than one alert event may be raised by the press, so the last one is read and it
        // must carry the help text.
        ASSERT_FALSE(raised.empty());
        EXPECT_EQ(raised.back().get<std::string>("panel"), "tips");
        EXPECT_EQ(raised.back().fields["infoTable"],
                  json({"<font color=#E7BA52 size=18>膜拜城主说明：</font>",
                        "<font color=#f1e8d0>1.活动开启后可进行膜拜/鄙视城主,每人每天最多可膜拜/鄙视10次</font>",
                        "<font color=#f1e8d0>2.刷新奖励后再进行膜拜可获得更多奖励,刷新失败不掉倍率</font>",
                        "<font color=#f1e8d0>3.活动期间内在砾镇安全区每5秒获得一次经验奖励,等级越高经验越多</font>"}));
        // One title and three rules make four lines, which shows that the text reached the box and
        // not just the event.
        EXPECT_EQ(boxLines().size(), 4u);
        if (cancelled)
            touches.touchCancelled(1, centre(info));
        else
            touches.touchEnded(1, centre(info));
        frames(1);
        EXPECT_FLOAT_EQ(info->getScale(), 1.f);
        EXPECT_EQ(boxLines(), std::vector<std::string>{});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{}) << "holding plays no click";
        // Leaves the dispatcher with no open touch before the next round uses touch id 1 again.
        touches.cancelAllTouches();
    }
    EXPECT_EQ(sent(), std::vector<json>{}) << "holding asks nothing";
}

TEST_F(WorshipScreen, PushesOfAnotherKindChangeNothing) {
    // Sets values that differ from the ones in the pushes below, so a push that got through would
    // show in the name or the marks.
    worshipPush({{"name", "先前"}, {"expTimes", 2}, {"worshipTimes", 3}});
    forgetRequests();
    // The rows are another push type, another cmd, no cmd, JSON cut off in the middle, and a list
    // where an object is expected. They are raw texts because the cut-off one could not be built
    // as a json value.
    const std::pair<std::string, std::string> pushes[] = {
        {"PanelImpericalCity", R"({"cmd":"worshipPanel","name":"别的","expTimes":4})"},
        {"PanelWorship", R"({"cmd":"mobai","name":"别的","expTimes":4})"},
        {"PanelWorship", R"({"name":"别的","expTimes":4})"},
        {"PanelWorship", R"({"cmd":"worshipPanel","name":"别)"},
        {"PanelWorship", R"([{"cmd":"worshipPanel"}])"},
    };
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(body);
        // Goes around worshipPush, which would put the right "cmd" into the body and undo the
        // case.
        push(type, body);
        settle();
        EXPECT_EQ(label("lbl_city_name"), "先前");
        EXPECT_EQ(label("lbl_left_times"), "3");
        EXPECT_EQ(marks(), (std::vector<bool>{true, true, false, false}));
    }
    EXPECT_EQ(sent(), std::vector<json>{});
}

// Works on the layout file without opening the panel, so a node renamed or moved there shows up
// here by name. The other tests look their widgets up by these same names.
TEST(WorshipLayout, TheLayoutHoldsItsNamedNodes) {
    enum { kImage = 1, kButton = 2, kText = 3 };
    const char* file = "uilayout/PanelWorship.uif";
    const std::string root = "PanelWorship";
    std::vector<screentest::LayoutNode> nodes{
        {file, "panelboard", root, kImage, std::nullopt, true},
        {file, "panelbg", root, kImage, std::nullopt, true},
        {file, "readyfornull", root, kImage, std::nullopt, true},
        {file, "lbl_city_name", root, kText, "无", true},
        {file, "lbl_time", root, kText, "", true},
        {file, "lbl_needcoin", root, kText, "", true},
        {file, "lbl_left_times", root, kText, "10", true},
        {file, "bar", root, kImage, std::nullopt, true, "UILoadingBar"},
        {file, "btn_mobai", root, kButton, "膜拜", true},
        {file, "btn_bishi", root, kButton, "鄙视", true},
        {file, "btn_fresh", root, kButton, "刷新奖励", true},
        {file, "btn_ten", root, kButton, "一键顶级", true},
        {file, "btn_cityking_stamp", root, kButton, std::nullopt, true},
        {file, "btn_dailyaward", root, kButton, "城主奖励", false},
        {file, "btn_info", root, kButton, std::nullopt, true},
        {file, "panel_close", root, kButton, std::nullopt, true},
    };
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        nodes.push_back({file, "btn_times" + n, root, kButton, std::nullopt, true});
        // The picture of each mark hangs under its btn_times button and not under the root, so the
        // position (45, 29) checked at opening is relative to that button.
        nodes.push_back({file, "img_time" + n, "btn_times" + n, kImage, std::nullopt, true});
        nodes.push_back({file, "lblexp" + n, root, kText, "经验:0", true});
    }
    screentest::expectLayoutRows(file, root, nodes);
    screentest::expectBuiltRoot(file, root, 1000, 620);
}

} // namespace panel_worship_test
